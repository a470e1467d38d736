// The rule chain that reads one clause a person typed into one step: the first rule whose words
// the clause holds decides the verb, and the step is made only when the clause says what it works
// on. A rule that would have to guess a control, a table or a text the clause does not name gives
// no step, and the clause is reported as not understood.
#include "ai/SentenceParser.h"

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

using V = ActionVerb;
using Words = QStringList;

constexpr std::initializer_list<ObjectKind> textKinds{ObjectKind::label, ObjectKind::textField, ObjectKind::textArea};

bool isTextField(const KelvasterObjectPtr& object)
{
    return object && (object->kind() == ObjectKind::textField || object->kind() == ObjectKind::textArea);
}

KelvasterObjectPtr firstOf(const QList<KelvasterObjectPtr>& objects)
{
    return objects.isEmpty() ? nullptr : objects.first();
}

// The one object of the list, when it holds exactly one: what a clause means by "the list" on a
// screen with a single list. None when there are none or several to choose from.
KelvasterObjectPtr onlyOne(const QList<KelvasterObjectPtr>& objects)
{
    return objects.size() == 1 ? objects.first() : nullptr;
}

std::optional<QUuid> idOf(const KelvasterObjectPtr& object)
{
    return object ? std::optional(object->id) : std::nullopt;
}

template <class... Pointers> auto firstOf(const Pointers&... candidates)
{
    std::common_type_t<Pointers...> found;
    ((found = found ? found : candidates), ...);
    return found;
}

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

// Everything the rules look at in one clause.
struct Context
{
    const QString& clause;
    // The clause lower-cased with a space at each end, quoted texts and names written as one
    // joined word (SaveButton) standing in as "¤", so that no verb word is found inside them.
    QString t;
    // The same without its quoted texts, names kept: where the things it names are looked for.
    QString plain;
    // The clause's own words, names and all.
    QStringList words;
    std::optional<QString> quoted;
    const QSet<ActionVerb>& allowed;
    const KelvasterObjectPtr& eventObject; // the object whose event the sentence is about
    const KScreenPtr& screen;
    const KelvasterProject& project;
    QList<KelvasterObjectPtr> formFields, formTextFields, formLabels, formListBoxes, formMaps, formImageViews,
        formCameras, formDatePickers, all;
    bool sheet = false;
    // Whether a row fills the screen's form (a Fill Form From Row names it).
    bool filledFromRow = false;
    // The table the clause names, else the one the screen's fields belong to; none when neither.
    const DatabaseTable* table = nullptr;
    KelvasterObjectPtr listBox;
    KScreenPtr detail;
    KelvasterObjectPtr namedField, namedMapObject, namedImage;
    KScreenPtr namedScreenObject;

    bool has(const Words& list) const { return containsAnyWord(list, t); }
    bool names(const QString& name) const { return SentenceText::namesWhole(words, name); }
    KelvasterObjectPtr eventIf(ObjectKind kind) const
    {
        return eventObject->kind() == kind ? eventObject : nullptr;
    }
    KelvasterObjectPtr eventTextField() const { return isTextField(eventObject) ? eventObject : nullptr; }
    ActionRulePtr make(ActionVerb verb, const std::function<void(ActionRule&)>& configure = {}) const
    {
        return makeStep(verb, allowed, configure);
    }
    // The object of the kinds the clause names, this screen's first, then any screen's.
    KelvasterObjectPtr named(std::initializer_list<ObjectKind> kinds) const
    {
        for (const auto& pool : {screen->allObjects(), all})
            for (const auto& object : pool)
                if (std::ranges::find(kinds, object->kind()) != kinds.end() && names(object->name)) return object;
        return nullptr;
    }
    // The object of the kinds the clause names right after one of the words ("into InfoLabel",
    // "in die NotesArea"), an article between them aside; none when it names none there.
    KelvasterObjectPtr after(std::initializer_list<QStringView> leads, std::initializer_list<ObjectKind> kinds) const
    {
        static const QSet<QString> articles{u"the"_qs, u"der"_qs, u"die"_qs, u"das"_qs, u"den"_qs, u"dem"_qs};
        for (qsizetype i = 0; i + 1 < words.size(); ++i) {
            if (std::ranges::find(leads, QStringView(words.at(i))) == leads.end()) continue;
            qsizetype next = i + 1;
            if (articles.contains(words.at(next)) && next + 1 < words.size()) ++next;
            for (const auto& pool : {screen->allObjects(), all})
                for (const auto& object : pool)
                    if (std::ranges::find(kinds, object->kind()) != kinds.end() &&
                        object->name.toLower() == words.at(next))
                        return object;
        }
        return nullptr;
    }
    // What the clause names to take a value from: "the text of NameField", "NameField's text",
    // "the value of SizeSlider"; the first that is not the one object the step works on ("set the
    // text of InfoLabel to the text of NameField"); none when it names none.
    std::optional<ValueRef> spokenValue(const KelvasterObjectPtr& besides = nullptr) const;
    // The step takes the value the clause names, else the text it quotes: one of them is there.
    void giveValue(ActionRule& step, const std::optional<ValueRef>& ref) const
    {
        if (ref)
            step.valueRef = ref;
        else
            step.stringValue = *quoted;
    }
};

std::optional<ValueRef> Context::spokenValue(const KelvasterObjectPtr& besides) const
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

// The control whose picked row a form is filled from: a list (else another control that shows
// rows) bound to the table the clause names by its name or its record noun ("the selected dog" of
// Dogs), else to the table this screen's fields belong to; this screen's first, then any screen's.
KelvasterObjectPtr pickedRowSource(const Context& c)
{
    const DatabaseTable* table = nullptr;
    for (const auto& candidate : c.project.schema.tables)
        if (c.names(candidate.name) || c.names(ScreenFactory::singular(candidate.name))) {
            table = &candidate;
            break;
        }
    if (!table) table = c.table;
    if (!table) return c.namedField ? nullptr : onlyOne(c.formListBoxes);
    static constexpr ObjectKind rowKinds[] = {ObjectKind::listBox,  ObjectKind::calendar, ObjectKind::photoGrid,
                                              ObjectKind::map,      ObjectKind::canvas,   ObjectKind::gantt,
                                              ObjectKind::camera};
    for (const ObjectKind kind : rowKinds)
        for (const auto& pool : {c.formFields, c.all})
            for (const auto& object : pool)
                if (object->kind() == kind && boundTable(*object) == table->name) return object;
    return nullptr;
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

// The control a clause means by its name, or by "the button" on a button's own event.
KelvasterObjectPtr meantControl(const Context& c)
{
    if (const KelvasterObjectPtr control = controlNamed(c.plain, c.formFields)) return control;
    if (const KelvasterObjectPtr named = c.named({ObjectKind::button, ObjectKind::label, ObjectKind::textField,
                                                  ObjectKind::textArea, ObjectKind::switchControl,
                                                  ObjectKind::slider, ObjectKind::picker, ObjectKind::datePicker,
                                                  ObjectKind::imageView, ObjectKind::listBox, ObjectKind::map}))
        return named;
    if (c.eventObject->kind() == ObjectKind::button &&
        c.has({u"the button"_qs, u"this button"_qs, u"den knopf"_qs, u"diesen knopf"_qs, u"den button"_qs,
               u"diesen button"_qs}))
        return c.eventObject;
    return nullptr;
}

// A record saved, updated or deleted, rows loaded or filtered.
std::optional<ActionRulePtr> recordRules(const Context& c)
{
    if (c.has({u"aktualisier"_qs, u"ändern"_qs, u"update"_qs, u"überschreib"_qs, u"änder "_qs}) &&
        c.has({u"speicher"_qs, u"sicher"_qs, u"save"_qs, u"record"_qs, u"datensatz"_qs, u"aktualisier"_qs,
               u"update"_qs})) {
        if (!c.table) return nullptr;
        return c.make(V::updateRecord, [&](ActionRule& s) { configureTable(s, c.table); });
    }
    if ((c.has({u"speicher"_qs, u"sicher"_qs, u" save "_qs, u" saves "_qs, u" saved "_qs, u" saving "_qs,
                u"anlegen"_qs, u" store"_qs, u"ablegen"_qs}) ||
         (c.has({u" leg"_qs, u" lege "_qs, u" legt "_qs}) && c.t.endsWith(u" an "_qs))) &&
        !c.has({u"einstellung"_qs, u"setting"_qs, u"gespeichert ist"_qs, u"is saved"_qs})) {
        if (!c.table) return nullptr;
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
        const auto bound = c.listBox ? static_cast<const KListBox&>(*c.listBox).boundTable : std::nullopt;
        if (!bound && !c.table) return nullptr;
        return c.make(V::deleteRecord, [&](ActionRule& s) { configureDelete(s, c.listBox, c.table, c.t); });
    }
    if (c.has({u"lade"_qs, u"laden"_qs, u"load"_qs, u"hole"_qs, u"fetch the rows"_qs, u"refresh"_qs})) {
        if (!c.listBox) return nullptr;
        const auto bound = static_cast<const KListBox&>(*c.listBox).boundTable;
        if (!bound && !namedTable(c.project, c.plain)) return nullptr;
        return c.make(V::loadRecords, [&](ActionRule& s) { configureLoad(s, c.listBox, c.project, c.plain); });
    }
    if (c.has({u"filter"_qs, u"such"_qs, u"search"_qs, u"finde "_qs, u"eingrenz"_qs}) && c.listBox) {
        const DatabaseTable* table =
            tableNamedExactly(static_cast<const KListBox&>(*c.listBox).boundTable, c.project);
        if (!table) return nullptr;
        std::optional<QString> column = firstNameContained(table->columnNames(), c.plain);
        if (!column && !table->columns.isEmpty()) column = table->columns.first().name;
        // The text filtered by: the clause's own quoted text, else the field it names or types in.
        const KelvasterObjectPtr field =
            c.quoted ? nullptr : firstOf(c.eventTextField(), c.namedField, searchField(c.formTextFields));
        if (!c.quoted && !field) return nullptr;
        return c.make(V::filterList, [&](ActionRule& s) {
            configureFilter(s, c.listBox, table, column, field);
            if (c.quoted) s.stringValue = *c.quoted;
        });
    }
    return std::nullopt;
}

// The clause fills a form, closes, goes back, clears or buzzes.
std::optional<ActionRulePtr> formAndFlowRules(const Context& c)
{
    // "Fill this screen from the selected dog": the form takes the row picked in a list of that
    // table, wherever the list stands, and fills this screen unless the clause names another.
    if (c.has({u"fill"_qs, u"füll"_qs}) &&
        c.has({u"selected"_qs, u"ausgewählt"_qs, u"gewählt"_qs, u"this screen"_qs, u"this form"_qs,
               u"diesen screen"_qs, u"dieses formular"_qs, u"diese maske"_qs})) {
        const KelvasterObjectPtr source = pickedRowSource(c);
        if (!source) return nullptr;
        return c.make(V::fillFormFromRow, [&](ActionRule& s) {
            s.targetObjectID = source->id;
            // The screen filled is the one the clause names right after its verb ("fill
            // ScreenDetail from …"); a screen named later is only where the list stands.
            const QString lowered = u' ' + c.clause.toLower() + u' ';
            for (const auto& screen : c.project.screens)
                for (const QString& verb : {u" fill "_qs, u" fülle "_qs, u" füll "_qs})
                    if (lowered.contains(verb + screen->name.toLower() + u' ')) s.sourceObjectID = screen->id;
        });
    }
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
               u"leere alle"_qs, u"all fields"_qs, u"all the fields"_qs, u"every field"_qs}))
        return c.make(V::clearForm);
    if (c.has({u"vibrier"_qs, u"haptic"_qs, u"brumm"_qs, u"buzz"_qs, u"vibration"_qs}))
        return c.make(V::playHaptic);
    return std::nullopt;
}

// A message shown, a switch turned on or off.
std::optional<ActionRulePtr> messageAndSwitchRules(const Context& c)
{
    if (c.has({u"meldung"_qs, u"hinweis"_qs, u"message"_qs, u"alert"_qs, u"nachricht"_qs, u"bescheid"_qs,
               u"informier"_qs, u"tell the user"_qs, u"sag dem"_qs, u"sage dem"_qs}) ||
        (c.has({u"zeig"_qs, u"show"_qs, u"sag "_qs}) && c.quoted)) {
        // The message is the clause's quoted text, a field it names ("with the text of NameField"),
        // or the words after "message"; without any of them there is nothing to show.
        const auto ref = c.spokenValue();
        const auto words = c.quoted || ref ? std::nullopt : messageText(c.clause);
        if (!c.quoted && !ref && !words) return nullptr;
        return c.make(V::showAlert, [&](ActionRule& s) {
            if (c.quoted)
                s.stringValue = *c.quoted;
            else if (ref)
                s.valueRef = ref;
            else
                s.stringValue = *words;
        });
    }
    // A switch turned on or off, called by its name or by the words beside it ("turn on Paid").
    if (const auto toggle = switchNamed(c.plain, c.formFields);
        toggle && c.has({u"turn on"_qs, u"switch on"_qs, u"turn off"_qs, u"switch off"_qs, u"einschalt"_qs,
                         u"anschalt"_qs, u"ausschalt"_qs, u"schalte"_qs, u"tick "_qs, u"untick"_qs,
                         u"uncheck"_qs}))
        return c.make(V::setValue, [&](ActionRule& s) {
            s.targetObjectID = toggle->id;
            s.boolValue = !c.has({u"turn off"_qs, u"switch off"_qs, u"ausschalt"_qs, u" aus "_qs,
                                  u"untick"_qs, u"uncheck"_qs});
        });
    return std::nullopt;
}

// A value looked up or worked out, a text translated, summarized, read aloud or dictated.
std::optional<ActionRulePtr> textRules(const Context& c)
{
    if (c.has({u"nachschlag"_qs, u"look up"_qs, u"lookup"_qs, u"schlag "_qs, u"nachschau"_qs})) {
        const KelvasterObjectPtr input = firstOf(c.eventTextField(), c.namedField, firstOf(c.formTextFields));
        KelvasterObjectPtr output = c.namedField && c.namedField != input ? c.namedField : nullptr;
        if (!output) output = firstOf(firstOther(c.formTextFields, input), firstOf(c.formLabels));
        const DatabaseTable* named = namedTable(c.project, c.plain);
        const DatabaseTable* table = named ? named : firstWideTable(c.project.schema.tables);
        if (!input || !output || !table) return nullptr;
        return c.make(V::lookupValue, [&](ActionRule& s) { configureLookup(s, output, table, input); });
    }
    if (c.has({u"rechne"_qs, u"berechn"_qs, u"calculat"_qs, u"formel"_qs, u"formula"_qs, u" mal "_qs,
               u" times "_qs, u"summe"_qs, u" plus "_qs})) {
        const KelvasterObjectPtr target =
            firstOf(c.namedField, firstOf(c.formLabels),
                    c.formTextFields.isEmpty() ? nullptr : c.formTextFields.last());
        if (!target) return nullptr;
        return c.make(V::calculate, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.stringValue = c.quoted ? *c.quoted : formula(c.clause);
        });
    }
    if (c.has({u"übersetz"_qs, u"translat"_qs})) {
        const auto language = languageNamed(translationLanguages(), c.t);
        // The text translated: the clause's quoted text, else the field it names first.
        const KelvasterObjectPtr input =
            c.quoted ? nullptr : firstOf(c.namedField, c.eventTextField(), firstOf(c.formTextFields));
        const KelvasterObjectPtr output =
            c.quoted ? firstOf(c.after({u"into", u"in", u"ins"}, {ObjectKind::label, ObjectKind::textField, ObjectKind::textArea}),
                               onlyOne(c.formLabels))
                     : firstOf(firstOther(c.formTextFields, input), firstOf(c.formLabels));
        if ((!c.quoted && !input) || !output) return nullptr;
        return c.make(V::translate, [&](ActionRule& s) {
            s.targetObjectID = idOf(output);
            s.option = language ? language->code : u"device"_qs;
            if (c.quoted)
                s.stringValue = *c.quoted;
            else
                s.valueRef = textOf(input);
        });
    }
    if (c.has({u"zusammenfass"_qs, u"kurzfass"_qs, u"summar"_qs})) {
        const KelvasterObjectPtr input = c.quoted ? nullptr : firstOf(c.namedField, firstOf(c.formTextFields));
        const KelvasterObjectPtr output = firstOf(firstOf(c.formLabels), firstOther(c.formTextFields, input));
        if ((!c.quoted && !input) || !output) return nullptr;
        QString length = u"One sentence"_qs;
        if (c.has({u"three points"_qs, u"3 points"_qs, u"drei punkte"_qs, u"3 punkte"_qs, u"bullet"_qs}))
            length = u"Three points"_qs;
        else if (c.has({u"paragraph"_qs, u"absatz"_qs}))
            length = u"A paragraph"_qs;
        return c.make(V::summarize, [&](ActionRule& s) {
            s.targetObjectID = idOf(output);
            s.option = length;
            if (c.quoted)
                s.stringValue = *c.quoted;
            else
                s.valueRef = textOf(input);
        });
    }
    if (c.has({u"vorles"_qs, u"read aloud"_qs, u"speak"_qs, u"sprich "_qs})) {
        const KelvasterObjectPtr source = c.quoted ? nullptr : firstOf(c.namedField, firstOf(c.formTextFields));
        if (!c.quoted && !source) return nullptr;
        return c.make(V::speak, [&](ActionRule& s) {
            if (c.quoted)
                s.stringValue = *c.quoted;
            else
                s.valueRef = textOf(source);
            s.option = u"device"_qs;
        });
    }
    if (c.has({u"diktier"_qs, u"dictat"_qs})) {
        const KelvasterObjectPtr target =
            firstOf(c.namedField, c.eventTextField(), firstOf(c.formTextFields));
        if (!target) return nullptr;
        return c.make(V::dictate, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.option = u"device"_qs;
        });
    }
    return std::nullopt;
}

// Places, reminders, tags, photos, sharing, links and pins.
std::optional<ActionRulePtr> placeRules(const Context& c)
{
    const Words directionWords{u"wegbeschreib"_qs, u"route"_qs, u"navig"_qs};
    if (c.has({u"standort"_qs, u"position"_qs, u"gps"_qs, u"wo ich bin"_qs, u"my location"_qs, u"location"_qs,
               u"koordinat"_qs}) &&
        !c.has(directionWords)) {
        const KelvasterObjectPtr target =
            firstOf(c.namedField, c.eventTextField(), locationField(c.formTextFields),
                    c.formTextFields.isEmpty() ? nullptr : c.formTextFields.last());
        if (!target) return nullptr;
        return c.make(V::useLocation, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.option = c.has({u"adresse"_qs, u"address"_qs}) ? u"Address"_qs : u"Coordinates"_qs;
        });
    }
    if (c.has(directionWords + Words{u"directions"_qs, u"hinfahr"_qs, u"maps"_qs})) {
        const KelvasterObjectPtr target = firstOf(c.namedMapObject, c.listBox, c.namedField);
        if (!target) return nullptr;
        QString how = u"Driving"_qs;
        if (c.has({u"zu fuß"_qs, u"walk"_qs, u"laufen"_qs, u"on foot"_qs}))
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
            firstOf(c.namedMapObject, c.eventIf(ObjectKind::map), onlyOne(c.formMaps), c.listBox);
        const KelvasterObjectPtr display =
            firstOf(c.after({u"into", u"in", u"ins"}, {ObjectKind::label, ObjectKind::textField}), onlyOne(c.formLabels));
        if (!origin || !display) return nullptr;
        QString unit = u"As read"_qs;
        if (c.has({u"kilomet"_qs, u" km "_qs}))
            unit = u"Kilometres"_qs;
        else if (c.has({u"metres"_qs, u"meters"_qs, u"metern"_qs}))
            unit = u"Metres"_qs;
        return c.make(V::distanceTo, [&](ActionRule& s) {
            s.targetObjectID = idOf(display);
            s.sourceObjectID = idOf(origin);
            s.option = unit;
        });
    }
    if (c.has({u"erinner"_qs, u"remind"_qs, u"wecker"_qs, u"benachrichtig"_qs, u"notification"_qs})) {
        const KelvasterObjectPtr target =
            firstOf(c.namedField, onlyOne(c.formDatePickers), dueField(c.formTextFields));
        if (!target) return nullptr;
        return c.make(V::scheduleReminder, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.stringValue = c.quoted.value_or(u"Reminder"_qs);
        });
    }
    if (c.has({u"nfc"_qs, u" tag"_qs, u"chip"_qs})) {
        const KelvasterObjectPtr target =
            firstOf(c.namedField, c.eventTextField(), firstOf(c.formTextFields));
        if (!target) return nullptr;
        return c.make(V::readTag, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.option = u"Serial number"_qs;
        });
    }
    if (c.has({u" foto"_qs, u" photo"_qs, u" bild"_qs, u" picture"_qs}) && !c.has({u"teil"_qs, u"share"_qs})) {
        if (const auto camera = onlyOne(c.formCameras);
            camera && c.has({u"aufnehm"_qs, u"take"_qs, u"auslös"_qs, u"shutter"_qs}))
            return c.make(V::takePhoto, [&](ActionRule& s) { s.targetObjectID = camera->id; });
        const KelvasterObjectPtr image = firstOf(c.namedImage, onlyOne(c.formImageViews));
        if (!image) return nullptr;
        return c.make(V::pickPhoto, [&](ActionRule& s) { s.targetObjectID = idOf(image); });
    }
    if (c.has({u"teil"_qs, u"share"_qs, u"versend"_qs, u"weiterleit"_qs})) {
        const KelvasterObjectPtr source = c.quoted ? nullptr : firstOf(c.namedField, firstOf(c.formTextFields));
        if (!c.quoted && !source) return nullptr;
        return c.make(V::share, [&](ActionRule& s) {
            s.valueRef = textOf(source);
            s.stringValue = c.quoted.value_or(QString());
        });
    }
    if (c.has({u"link"_qs, u"url"_qs, u"webseite"_qs, u"website"_qs, u"web page"_qs, u"webpage"_qs, u"browser"_qs,
               u"safari"_qs})) {
        const auto address = c.quoted ? c.quoted : webAddress(c.clause);
        if (!address) return nullptr;
        return c.make(V::openURL, [&](ActionRule& s) { s.stringValue = *address; });
    }
    if (c.has({u"pin "_qs, u"pin."_qs, u"nadel"_qs, u"markier"_qs}) &&
        (c.namedMapObject || c.eventIf(ObjectKind::map) || c.has({u"karte"_qs, u" map"_qs}))) {
        const KelvasterObjectPtr map =
            firstOf(c.namedMapObject, c.eventIf(ObjectKind::map), onlyOne(c.formMaps));
        if (!map) return nullptr;
        return c.make(V::addPin, [&](ActionRule& s) {
            s.targetObjectID = idOf(map);
            s.stringValue = c.quoted.value_or(u"New place"_qs);
        });
    }
    if (c.has({u"karte zentrier"_qs, u"center the map"_qs, u"center map"_qs, u"zentrier"_qs})) {
        const KelvasterObjectPtr map = firstOf(c.namedMapObject, onlyOne(c.formMaps));
        if (!map) return nullptr;
        return c.make(V::centerMap, [&](ActionRule& s) {
            s.targetObjectID = idOf(map);
            s.option = c.has({u"mich"_qs, u" me"_qs, u"mir"_qs}) ? u"My location"_qs : u"Selected row"_qs;
        });
    }
    return std::nullopt;
}

// A row opened, a screen presented or opened, an area gone into.
std::optional<ActionRulePtr> screenRules(const Context& c)
{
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
    if (c.has({u"als blatt"_qs, u"as a sheet"_qs, u"von unten"_qs, u"modal"_qs, u"present "_qs})) {
        const KScreenPtr shown = firstOf(c.namedScreenObject, c.detail);
        if (!shown) return nullptr;
        return c.make(V::presentModal, [&](ActionRule& s) { s.targetObjectID = shown->id; });
    }
    if (c.has({u"öffne"_qs, u"öffnen"_qs, u"open"_qs, u"gehe zu"_qs, u"go to"_qs, u"zeige den screen"_qs,
               u"show the screen"_qs, u"wechsel"_qs})) {
        if (const auto area = areaNamed(c.project.areas, c.plain); area && c.allowed.contains(V::openArea))
            return c.make(V::openArea, [&](ActionRule& s) { s.areaID = area->id; });
        // The screen the clause names; the detail screen only when it says "details".
        const KScreenPtr opened = firstOf(c.namedScreenObject, c.has({u"detail"_qs}) ? c.detail : nullptr);
        if (!opened) return nullptr;
        return c.make(V::openScreen, [&](ActionRule& s) { s.targetObjectID = opened->id; });
    }
    return std::nullopt;
}

// A control hidden, shown, disabled, enabled, cleared or given a text; a module run, a text put on the clipboard, a sound played.
std::optional<ActionRulePtr> controlRules(const Context& c)
{
    const KelvasterObjectPtr control = meantControl(c);
    if (c.has({u"verstecke"_qs, u"ausblend"_qs, u"hide"_qs, u"unsichtbar"_qs}) ||
        (c.has({u"blende"_qs}) && c.t.endsWith(u" aus "_qs))) {
        if (!control) return nullptr;
        return c.make(V::setVisible, [&](ActionRule& s) {
            s.targetObjectID = control->id;
            s.boolValue = false;
        });
    }
    if ((c.has({u"einblend"_qs, u"sichtbar"_qs, u"anzeigen"_qs, u"show "_qs, u"zeige "_qs}) ||
         (c.has({u"blende"_qs}) && c.t.endsWith(u" ein "_qs))) &&
        control && control->kind() != ObjectKind::listBox)
        return c.make(V::setVisible, [&](ActionRule& s) {
            s.targetObjectID = control->id;
            s.boolValue = true;
        });
    if (c.has({u"sperr"_qs, u"deaktivier"_qs, u"disable"_qs, u"grau"_qs})) {
        if (!control) return nullptr;
        return c.make(V::setEnabled, [&](ActionRule& s) {
            s.targetObjectID = control->id;
            s.boolValue = false;
        });
    }
    if (c.has({u"aktivier"_qs, u"enable"_qs, u"freischalt"_qs})) {
        if (!control) return nullptr;
        return c.make(V::setEnabled, [&](ActionRule& s) {
            s.targetObjectID = control->id;
            s.boolValue = true;
        });
    }
    if (c.has({u"leere"_qs, u"leer "_qs, u"clear"_qs})) {
        const KelvasterObjectPtr field = firstOf(c.namedField, onlyOne(c.formTextFields));
        if (!field) return nullptr;
        return c.make(V::clearText, [&](ActionRule& s) { s.targetObjectID = field->id; });
    }
    if (c.has({u"setze"_qs, u"schreib"_qs, u"set "_qs, u"write"_qs, u"trage"_qs, u"put "_qs})) {
        // A text written into a field or label the clause names, else into the form's only label.
        const KelvasterObjectPtr target =
            firstOf(c.after({u"into", u"in", u"ins"}, textKinds), c.after({u"of", u"von"}, textKinds), c.namedField,
                    c.named({ObjectKind::label}), onlyOne(c.formLabels));
        const auto ref = c.spokenValue(target);
        if (!target || (!c.quoted && !ref)) return nullptr;
        return c.make(V::setText, [&](ActionRule& s) {
            s.targetObjectID = target->id;
            if (c.quoted)
                s.stringValue = *c.quoted;
            else
                s.valueRef = ref;
        });
    }
    if (c.has({u"modul"_qs, u"module"_qs})) {
        KelvaModulePtr module = moduleNamed(c.project.modules, c.plain);
        if (!module && c.project.modules.size() == 1) module = c.project.modules.first();
        if (!module) return nullptr;
        return c.make(V::callModule, [&](ActionRule& s) { s.moduleID = module->id; });
    }
    if (c.has({u"kopier"_qs, u"clipboard"_qs, u"zwischenablage"_qs})) {
        const KelvasterObjectPtr source = c.quoted ? nullptr : firstOf(c.namedField, firstOf(c.formTextFields));
        if (!c.quoted && !source) return nullptr;
        return c.make(V::copyToClipboard, [&](ActionRule& s) {
            if (c.quoted)
                s.stringValue = *c.quoted;
            else
                s.valueRef = textOf(source);
        });
    }
    if (c.has({u"ton"_qs, u"sound"_qs, u"klang"_qs, u"piep"_qs})) {
        std::optional<QString> sound;
        for (const QString& name : systemSoundNames())
            if (c.names(name) || c.quoted == name) sound = name;
        return c.make(V::playSound, [&](ActionRule& s) { s.stringValue = sound.value_or(QString()); });
    }
    return std::nullopt;
}

ActionRulePtr generalRules(const Context& c)
{
    for (const auto phase : {formAndFlowRules, messageAndSwitchRules, recordRules, textRules, placeRules,
                             screenRules, controlRules})
        if (auto decided = phase(c)) return *decided;
    return nullptr;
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
