// The rule chain that reads one clause of a step sentence into one step: the first rule whose words
// the clause holds decides the verb and what the step works on.
#include "ai/SentenceParser.h"

#include "ai/ScreenFactory.h"

#include "core/authoring/suggestions/StepSuggestions.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/TestSentenceParser.h"

namespace kv::SentenceParser {

namespace {

using V = ActionVerb;
using Words = QStringList;

bool isTextField(const KelvasterObjectPtr& object)
{
    return object && (object->kind() == ObjectKind::textField || object->kind() == ObjectKind::textArea);
}

KelvasterObjectPtr firstOf(const QList<KelvasterObjectPtr>& objects)
{
    return objects.isEmpty() ? nullptr : objects.first();
}

std::optional<QUuid> idOf(const KelvasterObjectPtr& object)
{
    return object ? std::optional(object->id) : std::nullopt;
}

std::optional<QUuid> idOf(const KScreenPtr& screen)
{
    return screen ? std::optional(screen->id) : std::nullopt;
}

template <class... Pointers> auto firstOf(const Pointers&... candidates)
{
    std::common_type_t<Pointers...> found;
    ((found = found ? found : candidates), ...);
    return found;
}

// Everything the rules look at in one clause.
struct Context
{
    const QString& clause;
    QString t;
    std::optional<QString> quoted;
    const QSet<ActionVerb>& allowed;
    const KelvasterObjectPtr& eventObject; // the object whose event the sentence is about
    const KelvasterProject& project;
    QList<KelvasterObjectPtr> formFields, formTextFields, formLabels, formListBoxes, formMaps, formImageViews,
        formCameras, formDatePickers, all;
    bool sheet = false;
    // Whether a row fills the screen's form (a Fill Form From Row names it).
    bool filledFromRow = false;
    const DatabaseTable* table = nullptr;
    KelvasterObjectPtr listBox;
    KScreenPtr detail;
    KelvasterObjectPtr namedField, namedMapObject, namedImage;
    KScreenPtr namedScreenObject;

    bool has(const Words& words) const { return containsAnyWord(words, t); }
    KelvasterObjectPtr eventIf(ObjectKind kind) const
    {
        return eventObject->kind() == kind ? eventObject : nullptr;
    }
    KelvasterObjectPtr eventTextField() const { return isTextField(eventObject) ? eventObject : nullptr; }
    ActionRulePtr make(ActionVerb verb, const std::function<void(ActionRule&)>& configure = {}) const
    {
        return makeStep(verb, allowed, configure);
    }
};

std::optional<ActionRulePtr> mapRules(const Context& c)
{
    KelvasterObjectPtr map = c.namedMapObject;
    if (!map) map = c.eventIf(ObjectKind::map);
    if (!map && c.has({u"karte"_qs, u" map"_qs, u"nadel"_qs, u"pin "_qs, u"pins"_qs, u"pin."_qs}))
        map = firstOf(c.formMaps);
    if (!map) return std::nullopt;
    const QUuid mapID = map->id;
    const Words myLocation{u"standort"_qs, u"position"_qs, u"wo ich bin"_qs, u"my location"_qs,
                           u"where i am"_qs};
    const Words pinWords{u"nadel"_qs, u"pin"_qs, u"markier"_qs, u"mark "_qs};

    if (c.has(myLocation + Words{u"mich"_qs, u" me "_qs, u"mir"_qs}) && c.has(pinWords))
        return c.make(V::addPin, [&](ActionRule& s) {
            s.targetObjectID = mapID;
            s.stringValue = c.quoted.value_or(u"My location"_qs);
        });
    if (c.has(myLocation) &&
        c.has(
            {u"zeig"_qs, u"show"_qs, u"karte"_qs, u" map"_qs, u"zentrier"_qs, u"center"_qs, u"anzeig"_qs}) &&
        !c.namedField)
        return c.make(V::centerMap, [&](ActionRule& s) {
            s.targetObjectID = mapID;
            s.option = u"My location"_qs;
        });
    const Words searchWords{u"such"_qs, u"search"_qs, u"finde"_qs, u"find"_qs};
    if (c.has({u"näher als"_qs, u"innerhalb"_qs, u"umkreis"_qs, u"radius"_qs, u"within"_qs, u"closer than"_qs,
               u"in der nähe von"_qs, u"nearby"_qs}) &&
        !c.has(searchWords)) {
        const double radius = distanceInMetres(c.t).value_or(u"200"_qs).toDouble();
        return c.make(V::watchRadius, [&](ActionRule& s) {
            s.targetObjectID = mapID;
            s.option = u"Around the selected pin"_qs;
            s.numberValue = radius;
        });
    }
    if (c.has({u"zoom"_qs, u"heran"_qs, u"weiter weg"_qs, u"zoom out"_qs, u"zoom in"_qs}) ||
        (c.has({u"näher"_qs, u"closer"_qs}) &&
         !c.has({u"näher als"_qs, u"closer than"_qs, u"näher an"_qs, u"near"_qs}))) {
        QString level = u"City"_qs;
        if (c.has({u"straße"_qs, u"street"_qs, u"nah"_qs, u"close"_qs}))
            level = u"Street"_qs;
        else if (c.has({u"region"_qs, u"umland"_qs}))
            level = u"Region"_qs;
        else if (c.has({u"land"_qs, u"country"_qs}))
            level = u"Country"_qs;
        return c.make(V::zoomMap, [&](ActionRule& s) {
            s.targetObjectID = mapID;
            s.option = level;
        });
    }
    if (c.has(pinWords) &&
        c.has({u"entfern"_qs, u"lösch"_qs, u"weg"_qs, u"remove"_qs, u"clear"_qs, u"delete"_qs})) {
        QString which = u"All pins"_qs;
        if (c.has({u"alle"_qs, u"all"_qs, u"jede"_qs, u"every"_qs}))
            which = u"All pins"_qs;
        else if (c.has({u"gewählt"_qs, u"selected"_qs, u"diese"_qs, u"this"_qs}))
            which = u"The selected pin"_qs;
        return c.make(V::removePins, [&](ActionRule& s) {
            s.targetObjectID = mapID;
            s.option = which;
        });
    }
    if (c.has({u"folg"_qs, u"follow"_qs, u"tracking"_qs, u"verfolg"_qs}))
        return c.make(V::followMe, [&](ActionRule& s) {
            s.targetObjectID = mapID;
            s.option = c.has({u"nicht mehr"_qs, u"stop"_qs, u"aus"_qs, u"off"_qs, u"beende"_qs}) ? u"Off"_qs
                                                                                                 : u"On"_qs;
        });
    if (c.has(
            {u"such"_qs, u"search"_qs, u"finde "_qs, u"find "_qs, u"zeig mir alle"_qs, u"show me all"_qs})) {
        const QString term = searchTerm(c.clause).value_or(u"Café"_qs);
        const double distance = distanceInMetres(c.t).value_or(u"2000"_qs).toDouble();
        return c.make(V::searchPlaces, [&](ActionRule& s) {
            s.targetObjectID = mapID;
            s.stringValue = term;
            s.option = u"Around me"_qs;
            s.numberValue = distance;
        });
    }
    if (c.has(pinWords))
        if (const auto place = placeName(c.clause))
            return c.make(V::addPin, [&](ActionRule& s) {
                s.targetObjectID = mapID;
                s.option = u"An address"_qs;
                s.place = *place;
                s.stringValue = c.quoted.value_or(*place);
            });
    return std::nullopt;
}

// The control whose picked row a form is filled from: a list (else another control that shows
// rows) bound to the table the clause names by its name or its record noun ("the selected member"
// of Members), this screen's first, then any screen's; else the list the clause names, or the
// screen's first list.
KelvasterObjectPtr pickedRowSource(const Context& c)
{
    // A word names the table when it is the table's name or its record noun, or one of them with
    // an ending of up to two letters more or less ("member" of Members, "Kunde" of Kunden).
    const QStringList words = c.t.split(u' ', Qt::SkipEmptyParts);
    const auto names = [&](const QString& wanted) {
        return std::ranges::any_of(words, [&](const QString& word) {
            const QString& shorter = word.size() < wanted.size() ? word : wanted;
            const QString& longer = word.size() < wanted.size() ? wanted : word;
            return shorter.size() >= 4 && longer.size() - shorter.size() <= 2 && longer.startsWith(shorter);
        });
    };
    const DatabaseTable* table = nullptr;
    for (const auto& candidate : c.project.schema.tables)
        if (names(candidate.name.toLower()) || names(ScreenFactory::singular(candidate.name).toLower())) {
            table = &candidate;
            break;
        }
    if (!table) return c.listBox;
    static constexpr ObjectKind rowKinds[] = {ObjectKind::listBox,  ObjectKind::calendar, ObjectKind::photoGrid,
                                              ObjectKind::map,      ObjectKind::canvas,   ObjectKind::gantt,
                                              ObjectKind::camera};
    for (const ObjectKind kind : rowKinds)
        for (const auto& pool : {c.formFields, c.all})
            for (const auto& object : pool)
                if (object->kind() == kind && boundTable(*object) == table->name) return object;
    return nullptr;
}

ActionRulePtr generalRules(const Context& c)
{
    // "Fill this screen from the selected member": the form takes the row picked in a list of that
    // table, wherever the list stands, and fills this screen unless the clause names another.
    if (c.has({u"fill"_qs, u"füll"_qs}) &&
        c.has({u"selected"_qs, u"ausgewählt"_qs, u"gewählt"_qs, u"this screen"_qs, u"this form"_qs,
               u"diesen screen"_qs, u"dieses formular"_qs, u"diese maske"_qs}))
        if (const KelvasterObjectPtr source = pickedRowSource(c))
            return c.make(V::fillFormFromRow, [&](ActionRule& s) {
                s.targetObjectID = source->id;
                // The screen filled is the one the clause names right after its verb ("fill
                // ScreenDetail from …"); a screen named later is only where the list stands.
                for (const auto& screen : c.project.screens)
                    for (const QString& verb : {u" fill "_qs, u" fülle "_qs, u" füll "_qs})
                        if (c.t.contains(verb + screen->name.toLower() + u' ')) s.sourceObjectID = screen->id;
            });
    if (c.has({u"blatt schließ"_qs, u"blatt zu"_qs, u"close the sheet"_qs, u"sheet schließ"_qs, u"dismiss"_qs,
               u"modal schließ"_qs, u"close sheet"_qs}))
        return c.make(V::dismissModal);
    if (c.has({u"zurück"_qs, u" back"_qs, u"return to"_qs}) && !c.has({u"zurücksetz"_qs, u"reset"_qs}))
        return c.make(c.sheet && c.has({u"schließ"_qs, u"close"_qs}) ? V::dismissModal : V::goBack);
    if (c.has({u"schließ"_qs, u"close"_qs, u"zumachen"_qs, u"zu machen"_qs}) ||
        (c.has({u"mach"_qs}) && c.t.endsWith(u" zu "_qs)))
        return c.make(c.sheet ? V::dismissModal : V::goBack);
    if (c.has({u"formular leer"_qs, u"felder leer"_qs, u"clear the form"_qs, u"clear form"_qs,
               u"alle felder"_qs, u"clear every"_qs, u"formular zurücksetz"_qs, u"leere das formular"_qs,
               u"leere alle"_qs}))
        return c.make(V::clearForm);
    if (c.has({u"vibrier"_qs, u"haptic"_qs, u"brumm"_qs, u"buzz"_qs, u"vibration"_qs}))
        return c.make(V::playHaptic);
    if (c.has({u"meldung"_qs, u"hinweis"_qs, u"message"_qs, u"alert"_qs, u"nachricht"_qs, u"bescheid"_qs,
               u"informier"_qs, u"tell the user"_qs, u"sag dem"_qs, u"sage dem"_qs}) ||
        (c.has({u"zeig"_qs, u"show"_qs, u"sag "_qs}) && c.quoted))
        return c.make(V::showAlert, [&](ActionRule& s) {
            s.stringValue = c.quoted ? *c.quoted : messageText(c.clause).value_or(u"Done."_qs);
        });
    // A switch turned on or off, called by its name or by the words beside it ("turn on Paid").
    if (const auto toggle = switchNamed(c.t, c.formFields);
        toggle && c.has({u"turn on"_qs, u"switch on"_qs, u"turn off"_qs, u"switch off"_qs, u"einschalt"_qs,
                         u"anschalt"_qs, u"ausschalt"_qs, u"schalte"_qs, u"tick "_qs, u"untick"_qs,
                         u"uncheck"_qs}))
        return c.make(V::setValue, [&](ActionRule& s) {
            s.targetObjectID = toggle->id;
            s.boolValue = !c.has({u"turn off"_qs, u"switch off"_qs, u"ausschalt"_qs, u" aus "_qs,
                                  u"untick"_qs, u"uncheck"_qs});
        });
    if (c.has({u"aktualisier"_qs, u"ändern"_qs, u"update"_qs, u"überschreib"_qs, u"änder "_qs}) &&
        c.has({u"speicher"_qs, u"sicher"_qs, u"save"_qs, u"record"_qs, u"datensatz"_qs, u"aktualisier"_qs,
               u"update"_qs}))
        return c.make(V::updateRecord, [&](ActionRule& s) { configureTable(s, c.table); });
    if ((c.has({u"speicher"_qs, u"sicher"_qs, u" save"_qs, u"anlegen"_qs, u"store"_qs, u"ablegen"_qs}) ||
         (c.has({u" leg"_qs, u" lege "_qs, u" legt "_qs}) && c.t.endsWith(u" an "_qs))) &&
        !c.has({u"einstellung"_qs, u"setting"_qs, u"gespeichert ist"_qs, u"is saved"_qs})) {
        // On a screen a row fills, saving means that row, unless the clause asks for a new one.
        const bool newOne = c.has({u" new "_qs, u" neu"_qs, u" another "_qs, u"anlegen"_qs, u" add"_qs}) ||
                            (c.has({u" leg"_qs, u" lege "_qs, u" legt "_qs}) && c.t.endsWith(u" an "_qs));
        return c.make(c.filledFromRow && !newOne ? V::updateRecord : V::saveRecord,
                      [&](ActionRule& s) { configureTable(s, c.table); });
    }
    if (c.has({u"lösch"_qs, u"delete"_qs, u"entfern"_qs, u"remove"_qs}) &&
        !c.has({u"entfernung"_qs, u"distance"_qs})) {
        if (c.has({u"zeile"_qs, u"row"_qs}) && !c.has({u"datensatz"_qs, u"record"_qs}) && c.listBox)
            return c.make(V::deleteSelectedRow, [&](ActionRule& s) { s.targetObjectID = c.listBox->id; });
        return c.make(V::deleteRecord, [&](ActionRule& s) { configureDelete(s, c.listBox, c.table, c.t); });
    }
    if (c.has({u"lade"_qs, u"laden"_qs, u"load"_qs, u"hole"_qs, u"fetch the rows"_qs, u"refresh"_qs}))
        return c.make(V::loadRecords, [&](ActionRule& s) { configureLoad(s, c.listBox, c.project, c.t); });
    if (c.has({u"filter"_qs, u"such"_qs, u"search"_qs, u"finde "_qs, u"eingrenz"_qs}) && c.listBox) {
        const DatabaseTable* table =
            tableNamedExactly(static_cast<const KListBox&>(*c.listBox).boundTable, c.project);
        std::optional<QString> column;
        if (table) {
            column = firstNameContained(table->columnNames(), c.t);
            if (!column && !table->columns.isEmpty()) column = table->columns.first().name;
        }
        const KelvasterObjectPtr field =
            firstOf(c.eventTextField(), c.namedField, searchField(c.formTextFields));
        return c.make(V::filterList,
                      [&](ActionRule& s) { configureFilter(s, c.listBox, table, column, field); });
    }
    if (c.has({u"nachschlag"_qs, u"look up"_qs, u"lookup"_qs, u"schlag "_qs, u"nachschau"_qs})) {
        const KelvasterObjectPtr input = firstOf(c.eventTextField(), c.namedField, firstOf(c.formTextFields));
        KelvasterObjectPtr output = c.namedField && c.namedField != input ? c.namedField : nullptr;
        if (!output) output = firstOf(firstOther(c.formTextFields, input), firstOf(c.formLabels));
        const DatabaseTable* named = namedTable(c.project, c.t);
        const DatabaseTable* table = named ? named : firstWideTable(c.project.schema.tables);
        return c.make(V::lookupValue, [&](ActionRule& s) { configureLookup(s, output, table, input); });
    }
    if (c.has({u"rechne"_qs, u"berechn"_qs, u"calculat"_qs, u"formel"_qs, u"formula"_qs, u" mal "_qs,
               u" times "_qs, u"summe"_qs, u" plus "_qs})) {
        const KelvasterObjectPtr target =
            firstOf(c.namedField, firstOf(c.formLabels),
                    c.formTextFields.isEmpty() ? nullptr : c.formTextFields.last());
        return c.make(V::calculate, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.stringValue = c.quoted ? *c.quoted : formula(c.clause);
        });
    }
    if (c.has({u"übersetz"_qs, u"translat"_qs})) {
        const auto language = languageNamed(translationLanguages(), c.t);
        const KelvasterObjectPtr input = firstOf(c.namedField, c.eventTextField(), firstOf(c.formTextFields));
        const KelvasterObjectPtr output = firstOf(firstOther(c.formTextFields, input), firstOf(c.formLabels));
        return c.make(V::translate, [&](ActionRule& s) {
            s.targetObjectID = idOf(output);
            s.option = language ? language->code : u"device"_qs;
            s.valueRef = textOf(input);
        });
    }
    if (c.has({u"zusammenfass"_qs, u"kurzfass"_qs, u"summar"_qs})) {
        const KelvasterObjectPtr input = firstOf(c.namedField, firstOf(c.formTextFields));
        const KelvasterObjectPtr output = firstOf(firstOf(c.formLabels), firstOther(c.formTextFields, input));
        return c.make(V::summarize, [&](ActionRule& s) {
            s.targetObjectID = idOf(output);
            s.option = u"One sentence"_qs;
            s.valueRef = textOf(input);
        });
    }
    if (c.has({u"vorles"_qs, u"read aloud"_qs, u"speak"_qs, u"sprich "_qs})) {
        const KelvasterObjectPtr source = firstOf(c.namedField, firstOf(c.formTextFields));
        return c.make(V::speak, [&](ActionRule& s) {
            s.valueRef = textOf(source);
            s.option = u"device"_qs;
        });
    }
    if (c.has({u"diktier"_qs, u"dictat"_qs})) {
        const KelvasterObjectPtr target =
            firstOf(c.namedField, c.eventTextField(), firstOf(c.formTextFields));
        return c.make(V::dictate, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.option = u"device"_qs;
        });
    }
    const Words directionWords{u"wegbeschreib"_qs, u"route"_qs, u"navig"_qs};
    if (c.has({u"standort"_qs, u"position"_qs, u"gps"_qs, u"wo ich bin"_qs, u"my location"_qs, u"location"_qs,
               u"koordinat"_qs}) &&
        !c.has(directionWords)) {
        const KelvasterObjectPtr target =
            firstOf(c.namedField, c.eventTextField(), locationField(c.formTextFields),
                    c.formTextFields.isEmpty() ? nullptr : c.formTextFields.last());
        return c.make(V::useLocation, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.option = c.has({u"adresse"_qs, u"address"_qs}) ? u"Address"_qs : u"Coordinates"_qs;
        });
    }
    if (c.has(directionWords + Words{u"directions"_qs, u"hinfahr"_qs, u"maps"_qs})) {
        const KelvasterObjectPtr target = firstOf(c.namedMapObject, c.listBox, c.namedField);
        QString how = u"Driving"_qs;
        if (c.has({u"zu fuß"_qs, u"walk"_qs, u"laufen"_qs}))
            how = u"Walking"_qs;
        else if (c.has({u"bahn"_qs, u"bus"_qs, u"transit"_qs, u"öffentlich"_qs}))
            how = u"Transit"_qs;
        return c.make(V::openDirections, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.option = how;
        });
    }
    if (c.has({u"entfernung"_qs, u"distanz"_qs, u"distance"_qs, u"wie weit"_qs})) {
        const KelvasterObjectPtr origin =
            firstOf(c.namedMapObject, c.eventIf(ObjectKind::map), firstOf(c.formMaps), c.listBox);
        const KelvasterObjectPtr display = firstOf(firstOf(c.formLabels), c.namedField);
        return c.make(V::distanceTo, [&](ActionRule& s) {
            s.targetObjectID = idOf(display);
            s.sourceObjectID = idOf(origin);
            s.option = u"As read"_qs;
        });
    }
    if (c.has({u"erinner"_qs, u"remind"_qs, u"wecker"_qs, u"benachrichtig"_qs, u"notification"_qs})) {
        const KelvasterObjectPtr target =
            firstOf(c.namedField, firstOf(c.formDatePickers), dueField(c.formTextFields));
        return c.make(V::scheduleReminder, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.stringValue = c.quoted.value_or(u"Reminder"_qs);
        });
    }
    if (c.has({u"nfc"_qs, u" tag"_qs, u"chip"_qs})) {
        const KelvasterObjectPtr target =
            firstOf(c.namedField, c.eventTextField(), firstOf(c.formTextFields));
        return c.make(V::readTag, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.option = u"Serial number"_qs;
        });
    }
    if (c.has({u"foto"_qs, u"photo"_qs, u"bild"_qs, u"picture"_qs}) && !c.has({u"teil"_qs, u"share"_qs})) {
        if (const auto camera = firstOf(c.formCameras);
            camera && c.has({u"aufnehm"_qs, u"take"_qs, u"auslös"_qs, u"shutter"_qs}))
            return c.make(V::takePhoto, [&](ActionRule& s) { s.targetObjectID = camera->id; });
        const KelvasterObjectPtr image = firstOf(c.namedImage, firstOf(c.formImageViews));
        return c.make(V::pickPhoto, [&](ActionRule& s) { s.targetObjectID = idOf(image); });
    }
    if (c.has({u"teil"_qs, u"share"_qs, u"versend"_qs, u"weiterleit"_qs})) {
        const KelvasterObjectPtr source = firstOf(c.namedField, firstOf(c.formTextFields));
        return c.make(V::share, [&](ActionRule& s) {
            s.valueRef = textOf(source);
            s.stringValue = c.quoted.value_or(QString());
        });
    }
    if (c.has({u"link"_qs, u"url"_qs, u"webseite"_qs, u"website"_qs, u"browser"_qs, u"safari"_qs}))
        return c.make(V::openURL, [&](ActionRule& s) {
            s.stringValue = c.quoted ? *c.quoted : webAddress(c.clause).value_or(u"https://"_qs);
        });
    if (c.has({u"pin "_qs, u"pin."_qs, u"nadel"_qs, u"markier"_qs}) &&
        (c.namedMapObject || c.eventIf(ObjectKind::map) || c.has({u"karte"_qs, u" map"_qs}))) {
        const KelvasterObjectPtr map =
            firstOf(c.namedMapObject, c.eventIf(ObjectKind::map), firstOf(c.formMaps));
        return c.make(V::addPin, [&](ActionRule& s) {
            s.targetObjectID = idOf(map);
            s.stringValue = c.quoted.value_or(u"New place"_qs);
        });
    }
    if (c.has({u"karte zentrier"_qs, u"center the map"_qs, u"center map"_qs, u"zentrier"_qs})) {
        const KelvasterObjectPtr map = firstOf(c.namedMapObject, firstOf(c.formMaps));
        return c.make(V::centerMap, [&](ActionRule& s) {
            s.targetObjectID = idOf(map);
            s.option = c.has({u"mich"_qs, u" me"_qs, u"mir"_qs}) ? u"My location"_qs : u"Selected row"_qs;
        });
    }
    if (c.has({u"detail"_qs, u"zeile öffn"_qs, u"open the row"_qs, u"mit der zeile"_qs, u"with the row"_qs,
               u"zeile kopier"_qs})) {
        const KelvasterObjectPtr source =
            firstOf(c.eventIf(ObjectKind::listBox), c.listBox, c.eventIf(ObjectKind::map));
        if (source && c.detail)
            return c.make(V::fillFormFromRow, [&](ActionRule& s) {
                s.targetObjectID = source->id;
                s.sourceObjectID = c.detail->id;
            });
    }
    if (c.has({u"als blatt"_qs, u"as a sheet"_qs, u"von unten"_qs, u"modal"_qs, u"present "_qs}))
        return c.make(V::presentModal, [&](ActionRule& s) {
            s.targetObjectID = idOf(firstOf(c.namedScreenObject, c.detail));
        });
    if (c.has({u"öffne"_qs, u"öffnen"_qs, u"open"_qs, u"gehe zu"_qs, u"go to"_qs, u"zeige den screen"_qs,
               u"show the screen"_qs, u"wechsel"_qs})) {
        if (const auto area = areaNamed(c.project.areas, c.t); area && c.allowed.contains(V::openArea))
            return c.make(V::openArea, [&](ActionRule& s) { s.areaID = area->id; });
        return c.make(V::openScreen, [&](ActionRule& s) {
            s.targetObjectID = idOf(firstOf(c.namedScreenObject, c.detail));
        });
    }
    const KelvasterObjectPtr control = controlNamed(c.t, c.formFields);
    if (c.has({u"verstecke"_qs, u"ausblend"_qs, u"hide"_qs, u"unsichtbar"_qs}))
        return c.make(V::setVisible, [&](ActionRule& s) {
            s.targetObjectID = idOf(control);
            s.boolValue = false;
        });
    if (c.has({u"einblend"_qs, u"sichtbar"_qs, u"anzeigen"_qs, u"show "_qs}) && control &&
        control->kind() != ObjectKind::listBox)
        return c.make(V::setVisible, [&](ActionRule& s) {
            s.targetObjectID = control->id;
            s.boolValue = true;
        });
    if (c.has({u"sperr"_qs, u"deaktivier"_qs, u"disable"_qs, u"grau"_qs}))
        return c.make(V::setEnabled, [&](ActionRule& s) {
            s.targetObjectID = idOf(control);
            s.boolValue = false;
        });
    if (c.has({u"aktivier"_qs, u"enable"_qs, u"freischalt"_qs}))
        return c.make(V::setEnabled, [&](ActionRule& s) {
            s.targetObjectID = idOf(control);
            s.boolValue = true;
        });
    if (c.has({u"leere"_qs, u"leer "_qs, u"clear"_qs}))
        return c.make(V::clearText, [&](ActionRule& s) {
            s.targetObjectID = idOf(firstOf(c.namedField, firstOf(c.formTextFields)));
        });
    if (c.has({u"setze"_qs, u"schreib"_qs, u"set "_qs, u"write"_qs, u"trage"_qs}) &&
        (c.namedField || containsLabel(c.formFields))) {
        const KelvasterObjectPtr target = firstOf(c.namedField, firstOf(c.formLabels));
        return c.make(V::setText, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.stringValue = c.quoted.value_or(QString());
        });
    }
    if (c.has({u"modul"_qs, u"module"_qs})) {
        KelvaModulePtr module = moduleNamed(c.project.modules, c.t);
        if (!module && !c.project.modules.isEmpty()) module = c.project.modules.first();
        return c.make(V::callModule,
                      [&](ActionRule& s) { s.moduleID = module ? std::optional(module->id) : std::nullopt; });
    }
    if (c.has({u"kopier"_qs, u"clipboard"_qs, u"zwischenablage"_qs})) {
        const KelvasterObjectPtr source = firstOf(c.namedField, firstOf(c.formTextFields));
        return c.make(V::copyToClipboard, [&](ActionRule& s) { s.valueRef = textOf(source); });
    }
    if (c.has({u"ton"_qs, u"sound"_qs, u"klang"_qs, u"piep"_qs})) return c.make(V::playSound);
    return nullptr;
}

} // namespace

ActionRulePtr readClause(const QString& clause, const QSet<ActionVerb>& allowed,
                         const KelvasterObjectPtr& object, const KScreenPtr& screen,
                         const KelvasterProject& project)
{
    Context c{clause, u' ' + clause.toLower() + u' ', quotedText(clause), allowed, object, project};
    if (c.has({u" nicht "_qs, u" not "_qs, u" kein "_qs, u" no "_qs}) &&
        !c.has({u"meldung"_qs, u"message"_qs, u"alert"_qs}))
        return nullptr;

    if (screen && screen->scrollForm) c.formFields = screen->scrollForm->fields;
    c.formTextFields = textFieldObjects(c.formFields);
    c.formLabels = labelObjects(c.formFields);
    c.formListBoxes = listBoxObjects(c.formFields);
    c.formMaps = mapObjects(c.formFields);
    c.formImageViews = imageViewObjects(c.formFields);
    c.formCameras = cameraObjects(c.formFields);
    c.formDatePickers = datePickerObjects(c.formFields);
    c.all = allObjects(project.screens);
    c.sheet = screen && isShownAsSheet(project.screens, *screen);
    c.filledFromRow = screen && (StepSuggestions::handlersFillScreen(project.screens, screen) ||
                                 StepSuggestions::modulesFillScreen(project.modules, screen));
    c.table = namedTable(project, c.t);
    if (!c.table) c.table = bestTableForForm(project.schema.tables, c.formTextFields);
    c.listBox = firstOf(namedListBox(c.all, c.t), firstOf(c.formListBoxes));
    c.detail = firstOf(detailScreen(project.screens, screen), screenWithTextField(project.screens, screen));
    c.namedField = namedTextField(c.formTextFields, c.t);
    c.namedMapObject = namedMap(c.all, c.t);
    c.namedImage = namedImageView(c.all, c.t);
    c.namedScreenObject = namedScreen(project, c.t);

    if (auto mapped = mapRules(c)) return *mapped;
    return generalRules(c);
}

} // namespace kv::SentenceParser
