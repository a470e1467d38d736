// The rule chain that reads one clause a person typed into one step: the first rule whose words
// the clause holds decides the verb, and the step is made only when the clause says what it works
// on. A rule that would have to guess a control, a table or a text the clause does not name gives
// no step, and the clause is reported as not understood.
#include "ai/SentenceParser.h"
#include "ai/SentenceRuleContext.h"

#include "ai/ScreenFactory.h"

#include "core/authoring/NewStep.h"
#include "core/authoring/SentenceText.h"
#include "core/authoring/suggestions/StepSuggestions.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/TestSentenceParser.h"

#include <QRegularExpression>

namespace kv::SentenceParser {

namespace {

using namespace clauses;

QList<KelvasterObjectPtr> ofKinds(const QList<KelvasterObjectPtr>& objects, std::initializer_list<ObjectKind> kinds)
{
    QList<KelvasterObjectPtr> out;
    for (const auto& object : objects)
        if (std::ranges::find(kinds, object->kind()) != kinds.end()) out.append(object);
    return out;
}

// The clause without its quoted texts, each taken whole as the step sentences take them.
QString unquotedWords(const QString& clause)
{
    static const QRegularExpression mark(u"\u0001\\d+\u0001"_qs);
    QString text = SentenceText::mask(clause).text;
    return text.replace(mark, u" "_qs);
}

} // namespace

std::optional<ValueRef> clauses::Context::spokenValue(const KelvasterObjectPtr& besides) const
{
    static const QRegularExpression reference(
        u"(?:\\b(?:the\\s+)?(text|value|wert)\\s+(?:of|in|from|von|aus|im)\\s+(?:the\\s+|dem\\s+|der\\s+)?"
        u"([\\p{L}\\p{N}_]+)|\\b(?:der|den)\\s+(?:text|inhalt)\\s+(?:von|aus)\\s+([\\p{L}\\p{N}_]+)|"
        u"\\b([\\p{L}\\p{N}_]+)(?:'s|’s)\\s+(text|value))"_qs,
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
    for (auto it = reference.globalMatch(unquotedWords(clause)); it.hasNext();) {
        const auto match = it.next();
        const QString name = !match.captured(2).isEmpty()   ? match.captured(2)
                             : !match.captured(3).isEmpty() ? match.captured(3)
                                                            : match.captured(4);
        for (const auto& pool : {screen->allObjects(), all})
            for (const auto& object : pool)
                if (object->name.compare(name, Qt::CaseInsensitive) == 0 && object != besides) {
                    ValueRef ref;
                    ref.objectID = object->id;
                    const QString property = (match.captured(1) + match.captured(5)).toLower();
                    ref.property = property == u"text"_qs || isTextField(object) || object->kind() == ObjectKind::label
                                       ? ValueRef::Property::text
                                       : ValueRef::Property::value;
                    return ref;
                }
    }
    return std::nullopt;
}

namespace {

// The words the clause is read by: lower-cased, its quoted texts and joined-word names standing
// in as "¤".
QString ruleText(const QString& clause, const KelvasterProject& project)
{
    QSet<QString> joinedNames;
    const auto note = [&](const QString& name) {
        if (SentenceText::isCompoundName(name)) joinedNames.insert(name.toLower());
    };
    for (const auto& screen : project.screens) {
        note(screen->name);
        for (const auto& object : screen->allObjects())
            note(object->name);
    }
    for (const auto& table : project.schema.tables)
        note(table.name);
    for (const auto& module : project.modules)
        note(module->name);
    for (const auto& variable : project.variables)
        note(variable.name);

    const SentenceText::Masked masked = SentenceText::mask(clause);
    static const QRegularExpression mark(u"\u0001\\d+\u0001"_qs);
    QString text = masked.text;
    text.replace(mark, u" ¤ "_qs);
    static const QRegularExpression word(u"[\\p{L}\\p{N}_]+"_qs, QRegularExpression::UseUnicodePropertiesOption);
    QString out;
    qsizetype from = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        out += text.mid(from, match.capturedStart() - from);
        out += joinedNames.contains(match.captured(0).toLower()) ? u"¤"_qs : match.captured(0);
        from = match.capturedEnd();
    }
    out += text.mid(from);
    return u' ' + out.toLower() + u' ';
}

std::optional<ActionRulePtr> mapRules(const Context& c)
{
    KelvasterObjectPtr map = c.namedMapObject;
    if (!map) map = c.eventIf(ObjectKind::map);
    if (!map && c.has({u"karte"_qs, u" map"_qs, u"nadel"_qs, u"pin "_qs, u"pins"_qs, u"pin."_qs}))
        map = onlyOne(c.formMaps);
    if (!map) return std::nullopt;
    const QUuid mapID = map->id;
    const Words myLocation{u"standort"_qs, u"position"_qs, u"wo ich bin"_qs, u"my location"_qs,
                           u"where i am"_qs};
    const Words pinWords{u"nadel"_qs, u"pin"_qs, u"markier"_qs, u"mark "_qs};

    if (c.has(myLocation + Words{u"mich"_qs, u" me "_qs, u"mir"_qs}) && c.has(pinWords))
        return c.make(V::addPin, [&](ActionRule& s) {
            s.targetObjectID = mapID;
            s.option = u"My location"_qs;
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
        const auto term = c.quoted ? c.quoted : searchTerm(c.clause);
        if (!term) return nullptr;
        const double distance = distanceInMetres(c.t).value_or(u"2000"_qs).toDouble();
        return c.make(V::searchPlaces, [&](ActionRule& s) {
            s.targetObjectID = mapID;
            s.stringValue = *term;
            s.option = u"Around me"_qs;
            s.numberValue = distance;
        });
    }
    if (c.has(pinWords))
        if (const auto place = c.quoted ? c.quoted : placeName(c.clause))
            return c.make(V::addPin, [&](ActionRule& s) {
                s.targetObjectID = mapID;
                // A place of two numbers is a coordinate, any other an address.
                static const QRegularExpression coordinate(u"^-?\\d+(?:\\.\\d+)?\\s*,\\s*-?\\d+(?:\\.\\d+)?$"_qs);
                s.option = coordinate.match(*place).hasMatch() ? u"A coordinate"_qs : u"An address"_qs;
                s.place = *place;
                s.stringValue = *place;
            });
    return std::nullopt;
}

// A module called, a value remembered in a variable.
std::optional<ActionRulePtr> callAndRememberRules(const Context& c)
{
    // "call GroomingPrice", "rufe GroomingPrice auf", "run the module GroomingPrice"
    if (c.has({u"call "_qs, u"rufe"_qs, u" ruf "_qs, u"run "_qs, u"führe"_qs, u"modul"_qs, u"module"_qs}))
        for (const auto& module : c.project.modules)
            if (c.names(module->name))
                return c.make(V::callModule, [&](ActionRule& s) { s.moduleID = module->id; });

    // "remember "Rex" in Seen", "set the variable Seen to "Rex"", "merke „Rex“ in Seen"
    if (c.has({u"remember"_qs, u"merk"_qs, u"variable"_qs, u"keep "_qs, u"behalte"_qs}))
        for (const ProjectVariable& variable : c.project.variables)
            if (c.names(variable.name)) {
                const auto ref = c.spokenValue();
                if (!c.quoted && !ref) return nullptr;
                return c.make(V::setVariable, [&](ActionRule& s) {
                    s.columnName = variable.name;
                    c.giveValue(s, ref);
                });
            }
    return std::nullopt;
}

// A timer started, stopped or reset; a camera scanning; a document printed or searched.
std::optional<ActionRulePtr> timerCameraDocumentRules(const Context& c)
{
    const QList<KelvasterObjectPtr> screenObjects = c.screen->allObjects();
    // Timers: "start WashTimer", "stop the timer", "reset WashTimer"
    if (const KelvasterObjectPtr timer =
            firstOf(c.named({ObjectKind::timer}),
                    c.has({u"timer"_qs}) ? onlyOne(ofKinds(screenObjects, {ObjectKind::timer})) : nullptr)) {
        std::optional<ActionVerb> verb;
        if (c.has({u"reset"_qs, u"zurücksetz"_qs, u"setze "_qs, u"nought"_qs, u"zero"_qs, u" null"_qs}))
            verb = V::resetTimer;
        else if (c.has({u"stop"_qs, u"halt"_qs, u"anhalt"_qs, u"pause"_qs}))
            verb = V::stopTimer;
        else if (c.has({u"start"_qs, u"los"_qs}))
            verb = V::startTimer;
        if (verb) return c.make(*verb, [&](ActionRule& s) { s.targetObjectID = timer->id; });
    }
    // A camera's scanning
    if (c.has({u"scan"_qs}))
        if (const KelvasterObjectPtr camera = firstOf(c.named({ObjectKind::camera}), onlyOne(c.formCameras))) {
            const bool stops = c.has({u"stop"_qs, u"beende"_qs, u"halt"_qs, u" aus"_qs});
            return c.make(stops ? V::stopScanning : V::startScanning,
                          [&](ActionRule& s) { s.targetObjectID = camera->id; });
        }
    // Documents: "print Manual", "find "brake" in Manual"
    if (const KelvasterObjectPtr document =
            firstOf(c.named({ObjectKind::document}),
                    c.has({u"document"_qs, u"dokument"_qs, u" pdf"_qs})
                        ? onlyOne(ofKinds(c.formFields, {ObjectKind::document}))
                        : nullptr)) {
        if (c.has({u"print"_qs, u"druck"_qs}))
            return c.make(V::printDocument, [&](ActionRule& s) { s.targetObjectID = document->id; });
        if (c.has({u"find"_qs, u"such"_qs, u"search"_qs}) && c.quoted)
            return c.make(V::findInDocument, [&](ActionRule& s) {
                s.targetObjectID = document->id;
                s.stringValue = *c.quoted;
            });
    }
    return std::nullopt;
}

// A switch toggled, a value copied, a list sorted or given a row, a mail written, rows counted.
std::optional<ActionRulePtr> controlValueRules(const Context& c)
{
    // "toggle VaccinatedSwitch", "schalte VaccinatedSwitch um"
    if (c.has({u"toggle"_qs, u"flip"_qs, u"umschalt"_qs}) ||
        (c.has({u"schalte"_qs}) && c.t.endsWith(u" um "_qs)))
        if (const KelvasterObjectPtr toggle = c.named({ObjectKind::switchControl}))
            return c.make(V::toggleValue, [&](ActionRule& s) { s.targetObjectID = toggle->id; });
    // "copy the value of SizeSlider into InfoLabel"
    if (c.has({u"copy the value"_qs, u"kopiere den wert"_qs})) {
        static const QRegularExpression copy(
            u"(?:of|von)\\s+(?:the\\s+|dem\\s+)?([\\p{L}\\p{N}_]+)\\s+(?:into|to|in|nach)\\s+(?:the\\s+|das\\s+|den\\s+)?([\\p{L}\\p{N}_]+)"_qs,
            QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
        const auto match = copy.match(c.clause);
        const auto objectNamed = [&](const QString& name) -> KelvasterObjectPtr {
            for (const auto& object : c.all)
                if (object->name.compare(name, Qt::CaseInsensitive) == 0) return object;
            return nullptr;
        };
        const KelvasterObjectPtr from = match.hasMatch() ? objectNamed(match.captured(1)) : nullptr;
        const KelvasterObjectPtr into = match.hasMatch() ? objectNamed(match.captured(2)) : nullptr;
        if (!from || !into) return nullptr;
        return c.make(V::copyValue, [&](ActionRule& s) {
            s.sourceObjectID = from->id;
            s.targetObjectID = into->id;
        });
    }
    // "sort DogsList by Age": the column of the list's table the clause names
    if (c.has({u"sort"_qs}) && !c.has({u"likeness"_qs, u"ähnlich"_qs})) {
        const KelvasterObjectPtr list = firstOf(c.named({ObjectKind::listBox}), onlyOne(c.formListBoxes));
        const auto table = list ? c.project.schema.table(boundTable(*list)) : std::nullopt;
        if (!table) return nullptr;
        const QStringList columns = table->columnNames();
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (c.names(columns.at(i)))
                return c.make(V::sortList, [&](ActionRule& s) {
                    s.targetObjectID = list->id;
                    s.numberValue = double(i);
                });
        return nullptr;
    }
    // "add a row to DogsList", "füge eine Zeile hinzu"
    if (c.has({u"add a row"_qs, u"add row"_qs, u"new row"_qs, u"eine zeile"_qs, u"neue zeile"_qs}) &&
        c.has({u"add"_qs, u"füg"_qs, u"neue"_qs, u"new"_qs, u"hinzu"_qs})) {
        const KelvasterObjectPtr list = firstOf(c.named({ObjectKind::listBox}), onlyOne(c.formListBoxes));
        if (!list) return nullptr;
        const auto ref = c.spokenValue(list);
        return c.make(V::addRow, [&](ActionRule& s) {
            s.targetObjectID = list->id;
            s.targetTable = boundTable(*list);
            if (c.quoted) s.stringValue = *c.quoted;
            else if (ref) s.valueRef = ref;
        });
    }
    // "send a mail", "write an e-mail to EmailField": the mail app, addressed from the field
    if (c.has({u" mail"_qs, u"e-mail"_qs, u"email"_qs}) &&
        c.has({u"send"_qs, u"sende"_qs, u"write"_qs, u"schreib"_qs, u"open"_qs, u"öffne"_qs})) {
        QList<KelvasterObjectPtr> mailFields;
        for (const auto& field : c.formTextFields)
            if (field->name.contains(u"mail"_qs, Qt::CaseInsensitive)) mailFields.append(field);
        const KelvasterObjectPtr field = firstOf(c.namedField, onlyOne(mailFields));
        return c.make(V::openURL, [&](ActionRule& s) {
            s.stringValue = field ? u"mailto:{}"_qs : u"mailto:"_qs;
            s.valueRef = textOf(field);
        });
    }
    // "put the number of dogs into CountLabel", "zähle die Dogs in CountLabel"
    if (c.has({u"number of"_qs, u"how many"_qs, u"count"_qs, u"anzahl"_qs, u"wie viele"_qs, u"zähl"_qs})) {
        const DatabaseTable* counted = nullptr;
        for (const auto& candidate : c.project.schema.tables)
            if (c.names(candidate.name) || c.names(ScreenFactory::singular(candidate.name))) {
                counted = &candidate;
                break;
            }
        const KelvasterObjectPtr into =
            firstOf(c.after({u"into", u"in", u"ins"}, {ObjectKind::label, ObjectKind::textField}), onlyOne(c.formLabels));
        if (!counted || !into) return nullptr;
        return c.make(V::addUp, [&](ActionRule& s) {
            s.targetObjectID = into->id;
            s.targetTable = counted->name;
            s.option = u"How many"_qs;
        });
    }
    return std::nullopt;
}

// A switch, slider, picker or date picker set to a value.
std::optional<ActionRulePtr> setValueRules(const Context& c)
{
    // "set VaccinatedSwitch to on", "set SizeSlider to 7", "set CoatPicker to Long"
    if (c.has({u"set "_qs, u"setze"_qs, u"stelle"_qs, u"schalte"_qs}))
        if (const KelvasterObjectPtr control = c.named(
                {ObjectKind::switchControl, ObjectKind::slider, ObjectKind::picker, ObjectKind::datePicker})) {
            static const QRegularExpression number(u"(?:to|auf)\\s+(-?\\d+(?:[.,]\\d+)?)\\b"_qs);
            switch (control->kind()) {
            case ObjectKind::switchControl:
                if (c.has({u" on "_qs, u" an "_qs, u" ein "_qs, u" yes "_qs}))
                    return c.make(V::setValue, [&](ActionRule& s) { s.targetObjectID = control->id; });
                if (c.has({u" off "_qs, u" aus "_qs, u" no "_qs}))
                    return c.make(V::setValue, [&](ActionRule& s) {
                        s.targetObjectID = control->id;
                        s.boolValue = false;
                    });
                return nullptr;
            case ObjectKind::slider: {
                const auto match = number.match(c.clause);
                if (!match.hasMatch()) return nullptr;
                return c.make(V::setValue, [&](ActionRule& s) {
                    s.targetObjectID = control->id;
                    s.numberValue = match.captured(1).replace(u',', u'.').toDouble();
                });
            }
            case ObjectKind::picker: {
                std::optional<QString> option = c.quoted;
                if (!option)
                    for (const QString& each : static_cast<const KPicker&>(*control).options)
                        if (c.names(each)) option = each;
                if (!option) return nullptr;
                return c.make(V::setValue, [&](ActionRule& s) {
                    s.targetObjectID = control->id;
                    s.stringValue = *option;
                });
            }
            default: {
                const auto ref = c.spokenValue(control);
                if (!c.quoted && !ref) return nullptr;
                return c.make(V::setValue, [&](ActionRule& s) {
                    s.targetObjectID = control->id;
                    c.giveValue(s, ref);
                });
            }
            }
        }
    return std::nullopt;
}

// Reminders cancelled, a place looked up, a web page opened.
std::optional<ActionRulePtr> outsideRules(const Context& c)
{
    // "cancel every reminder", "lösche alle Erinnerungen"
    if (c.has({u"erinnerung"_qs, u"reminder"_qs}) &&
        c.has({u"cancel"_qs, u"lösch"_qs, u"entfern"_qs, u"remove"_qs, u"delete"_qs, u"forget"_qs, u"vergiss"_qs}))
        return c.make(V::cancelReminders);
    // "look up "Bergen" and put its coordinates into InfoLabel": a place, not a table row
    if (c.has({u"look up"_qs, u"lookup"_qs, u"nachschlag"_qs, u"schlag"_qs}) &&
        c.has({u"coordinat"_qs, u"koordinat"_qs, u"address"_qs, u"adresse"_qs, u"latitude"_qs, u"longitude"_qs,
               u"breitengrad"_qs, u"längengrad"_qs})) {
        const KelvasterObjectPtr into =
            c.after({u"into", u"in", u"ins"}, {ObjectKind::label, ObjectKind::textField, ObjectKind::textArea});
        const auto ref = c.spokenValue(into);
        if ((!c.quoted && !ref) || !into) return nullptr;
        QString part = u"Coordinates"_qs;
        if (c.has({u"address"_qs, u"adresse"_qs}))
            part = u"Address"_qs;
        else if (c.has({u"latitude"_qs, u"breitengrad"_qs}))
            part = u"Latitude"_qs;
        else if (c.has({u"longitude"_qs, u"längengrad"_qs}))
            part = u"Longitude"_qs;
        return c.make(V::lookUpPlace, [&](ActionRule& s) {
            s.targetObjectID = into->id;
            s.option = part;
            c.giveValue(s, ref);
        });
    }
    // "open the web page https://…": an address opens outside the app
    if (const auto address = webAddress(unquotedWords(c.clause));
        address && c.has({u"open"_qs, u"öffne"_qs, u"go to"_qs, u"gehe zu"_qs, u"visit"_qs, u"besuche"_qs}))
        return c.make(V::openURL, [&](ActionRule& s) { s.stringValue = *address; });
    return std::nullopt;
}

// The steps a person names by what they do to a named thing: a module called, a variable
// remembered, a timer, a camera, a document, a list sorted or added to, a switch, a slider or a
// picker set. Checked before the general rules, whose words the names could hold.
std::optional<ActionRulePtr> namedThingRules(const Context& c)
{
    for (const auto rules : {callAndRememberRules, timerCameraDocumentRules, controlValueRules, setValueRules,
                             outsideRules})
        if (auto decided = rules(c)) return decided;
    return std::nullopt;
}

} // namespace

ActionRulePtr readClause(const QString& clause, const QSet<ActionVerb>& allowed,
                         const KelvasterObjectPtr& object, const KScreenPtr& screen,
                         const KelvasterProject& project)
{
    const KScreenPtr context = screen ? screen : KScreen::make(QString(), QString());
    const QString unquoted = unquotedWords(clause);
    Context c{clause,
              ruleText(clause, project),
              u' ' + unquoted.toLower() + u' ',
              SentenceText::words(unquoted),
              SentenceText::firstQuote(clause),
              allowed,
              object,
              context,
              project};
    if (c.has({u" nicht "_qs, u" not "_qs, u" kein "_qs, u" no "_qs}) &&
        !c.has({u"meldung"_qs, u"message"_qs, u"alert"_qs}))
        return nullptr;

    if (context->scrollForm) c.formFields = context->scrollForm->fields;
    c.formTextFields = textFieldObjects(c.formFields);
    c.formLabels = labelObjects(c.formFields);
    c.formListBoxes = listBoxObjects(c.formFields);
    c.formMaps = mapObjects(c.formFields);
    c.formImageViews = imageViewObjects(c.formFields);
    c.formCameras = cameraObjects(c.formFields);
    c.formDatePickers = datePickerObjects(c.formFields);
    c.all = allObjects(project.screens);
    c.sheet = isShownAsSheet(project.screens, *context);
    c.filledFromRow = StepSuggestions::handlersFillScreen(project.screens, context) ||
                      StepSuggestions::modulesFillScreen(project.modules, context);
    c.table = namedTable(project, c.plain);
    // Else the table the screen's fields belong to; a project of one table has no other.
    if (!c.table) {
        const DatabaseTable* best = bestTableForForm(project.schema.tables, c.formTextFields);
        if (best && (matchingFieldCount(*best, c.formTextFields) > 0 || project.schema.tables.size() == 1))
            c.table = best;
    }
    c.listBox = firstOf(namedListBox(c.all, c.plain), onlyOne(c.formListBoxes));
    c.detail = firstOf(detailScreen(project.screens, context), screenWithTextField(project.screens, context));
    c.namedField = namedTextField(c.formTextFields, c.plain);
    c.namedMapObject = namedMap(c.all, c.plain);
    c.namedImage = namedImageView(c.all, c.plain);
    c.namedScreenObject = namedScreen(project, c.plain);

    if (auto named = namedThingRules(c)) return *named;
    if (auto mapped = mapRules(c)) return *mapped;
    return generalRules(c);
}

} // namespace kv::SentenceParser
