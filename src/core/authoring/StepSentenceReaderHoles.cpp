// How each hole of a step sentence is read into the step and told again: the names of the
// project's things, the values and references, the numbers and places, the steps nested in it.

#include "core/authoring/StepSentenceReader.h"

#include "core/authoring/NewStep.h"
#include "core/authoring/StepsByKind.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/papers/PaperScope.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/MapOptions.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

using Hole = StepPhrases::Hole;
using StepPhrases::Lacking;
using StepPhrases::Part;
using SentenceText::sameWords;
using SentenceText::startsWithWords;

// Holes whose words are a name, which a person may write with an article before it.
bool namesAThing(Hole hole)
{
    // holeSays retries these holes with the article stripped, so "the Dogs" still agrees with a
    // step that tells "Dogs". Holes left out here get no such second try.
    return hole == Hole::target || hole == Hole::source || hole == Hole::table || hole == Hole::module ||
           hole == Hole::area || hole == Hole::subject;
}

std::optional<double> numberIn(QStringView words)
{
    bool ok = false;
    const double number = words.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

// "250" passes, while "2.5", an empty text and a value too large for 64 bits come back as nullopt.
// A minus sign is let through, so callers that need a positive number check that themselves.
std::optional<qint64> wholeNumberIn(QStringView words)
{
    bool ok = false;
    const qint64 number = words.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number;
}

// The pattern is compiled once, at the first call, and shared after that. It wants two numbers
// parted by a comma, each with an optional minus and decimals behind a point: "52.5, -13.4"
// matches, "52.5 13.4" does not.
const QRegularExpression& coordinatePattern()
{
    static const QRegularExpression pattern(u"^-?\\d+(?:\\.\\d+)?,\\s*-?\\d+(?:\\.\\d+)?$"_qs);
    return pattern;
}

// The words a menu of places or scopes tells its texts in, with the text each names.
struct Named
{
    // Only english or german is compared with the sentence, picked by the tongue; text is what the
    // step stores, the same for both.
    std::u16string_view english;
    std::u16string_view german;
    std::u16string_view text;
};

// The third text of a row becomes step.option, so changing it changes what a read step holds,
// while changing the first two changes which sentences are understood.
constexpr std::array centres{
    Named{u"around the phone", u"um das Telefon", u"Around me"},
    Named{u"around the selected pin", u"um die gewählte Nadel", u"Around the selected pin"},
    Named{u"around what the map shows", u"um die Kartenmitte", u"Around the map's centre"},
};

constexpr std::array scopes{
    Named{u"the record on this screen", u"den Datensatz dieses Screens", u"The record on this screen"},
    Named{u"the rows the list has found", u"die Zeilen, die die Liste gefunden hat", u"The rows the list has found"},
    Named{u"every row", u"jede Zeile", u"Every row in the table"},
};

// "um das Telefon" read as German gives "Around me", the same option that "around the phone" gives
// in English. The other tongue is not tried, so a German phrase in an English sentence gives
// nullopt.
template <std::size_t N>
std::optional<QString> namedText(const std::array<Named, N>& named, QStringView words, Tongue tongue)
{
    for (const Named& each : named)
        if (sameWords(toView(tongue == Tongue::german ? each.german : each.english), words))
            return staticText(each.text);
    return std::nullopt;
}

// Gives the words a sentence shows where the step has nothing for a hole. holeSays compares them
// with what was written, so a gap left in a sentence agrees with a step that still lacks that
// part.
QString lackingText(const Part& part)
{
    switch (part.lacking) {
    case Lacking::dash:
        return u"—"_qs;
    case Lacking::part:
    case Lacking::sentence:
        return StepSentence::missing(part.lackingWords);
    case Lacking::words:
    case Lacking::none:
        return part.lackingWords;
    }
    return QString();
}

} // namespace

// The verb and field pick a slot, and the slot decides where the name is sought. A screen picker
// searches screens alone; otherwise controls are searched, those of m_screen first and then those
// of the project's screens in order. Letter case is ignored and the first match wins, so of two
// controls named alike the one on m_screen is taken.
std::optional<QUuid> StepSentenceReader::objectNamed(QStringView written, ActionVerb verb, StepField field) const
{
    const QString name = SentenceText::withoutArticle(written).toString();
    if (name.isEmpty() || name.contains(u'\u0001')) return std::nullopt;
    const VerbSlot* slot = VerbSlots::find(verb, field);
    if (slot && slot->gap == GapField::screenPicker) {
        for (const auto& screen : m_project.screens)
            if (screen->name.compare(name, Qt::CaseInsensitive) == 0) return screen->id;
        return std::nullopt;
    }
    // Kinds narrow the search only for a control picker that lists some. With no slot, another gap
    // or an empty list, a control of any kind suits.
    const bool kindsCount = slot && slot->gap == GapField::controlPicker && !slot->kinds.empty();
    const auto suits = [&](const KelvasterObjectPtr& object) {
        return object->name.compare(name, Qt::CaseInsensitive) == 0 && (!kindsCount || slot->offers(object->kind()));
    };
    for (const auto& object : m_screen.allObjects())
        if (suits(object)) return object->id;
    for (const auto& screen : m_project.screens)
        for (const auto& object : screen->allObjects())
            if (suits(object)) return object->id;
    return std::nullopt;
}

// Tries the forms of a reference in a fixed order: setting, event fact, variable, property of an
// object, cell of a picked row. A setting or variable lead commits to that form, so an unknown
// name after it ends the search; the other forms fall through to the next. Names in the result
// have the project's spelling, not the written one.
std::optional<ValueRef> StepSentenceReader::reference(QStringView words, Tongue tongue) const
{
    const auto& joints = StepPhrases::joints(tongue);
    const QStringView text = words.trimmed();
    ValueRef ref;
    if (startsWithWords(text, joints.setting)) {
        const auto name = SentenceText::onlyQuote(text.sliced(joints.setting.size()), m_masked.quotes);
        if (!name || !m_project.preference(*name)) return std::nullopt;
        ref.preferenceName = m_project.preference(*name)->name;
        return ref;
    }
    // Of the forms read here only a setting's name is quoted, so from this point on a mark means
    // the words are no reference.
    if (text.contains(u'\u0001') || text.isEmpty()) return std::nullopt;
    // "the row this event gave": a fact the event's object hands over on one of its events.
    const QString factLead = tongue == Tongue::german ? u"der Wert "_qs : u"the "_qs;
    const QString factTail = tongue == Tongue::german ? u" dieses Ereignisses"_qs : u" this event gave"_qs;
    if (m_eventObject && startsWithWords(text, factLead) && text.endsWith(factTail, Qt::CaseInsensitive)) {
        // "the row this event gave" has 23 characters; taking off 4 for the lead and 16 for the
        // tail leaves the 3 of "row". facts() offers it as "Row", hence the comparison without
        // letter case.
        const QStringView fact = text.sliced(factLead.size(), text.size() - factLead.size() - factTail.size());
        for (const ActionTrigger trigger : m_eventObject->offeredTriggers())
            for (const ActionTriggerFact& offered : facts(trigger, m_eventObject->kind()))
                if (offered.name.compare(fact, Qt::CaseInsensitive) == 0) {
                    ref.objectID = m_eventObject->id;
                    ref.eventFact = offered.name;
                    return ref;
                }
    }
    if (startsWithWords(text, joints.variable)) {
        const QStringView name = text.sliced(joints.variable.size()).trimmed();
        for (const ProjectVariable& variable : m_project.variables)
            if (variable.name.compare(name, Qt::CaseInsensitive) == 0) {
                ref.variableName = variable.name;
                return ref;
            }
        return std::nullopt;
    }
    // The last dot parts the property from the object, so an object's name may hold dots itself:
    // in "Form.Name.text" the object is "Form.Name". If the property or the object is unknown, the
    // cell form below still gets its turn.
    if (const qsizetype dot = text.lastIndexOf(u'.'); dot > 0) {
        const QStringView property = text.sliced(dot + 1);
        for (const auto& row : EnumTable<ValueRef::Property>::rows)
            if (toView(row.raw).compare(property, Qt::CaseInsensitive) == 0)
                if (const auto object = objectNamed(text.first(dot), ActionVerb::branch, StepField::targetObjectID)) {
                    ref.objectID = object;
                    ref.property = row.value;
                    return ref;
                }
    }
    // A cell of the row picked in a list: "DogsList's Breed", "Breed von DogsList", a column of
    // the table the list shows.
    const bool german = tongue == Tongue::german;
    // Each tongue takes the joint nearest to the owner, so a column name may contain the joint. In
    // "DogsList's Breed" it is at 8: the owner is the first 8 characters and the column starts at
    // 8 + 3 = 11. The German joint is 5 characters long.
    const qsizetype joint = german ? text.lastIndexOf(u" von "_qs) : text.indexOf(u"'s "_qs);
    if (joint > 0) {
        const QStringView owner = german ? text.sliced(joint + 5) : text.first(joint);
        const QStringView column = (german ? text.first(joint) : text.sliced(joint + 3)).trimmed();
        const auto object = objectNamed(owner, ActionVerb::branch, StepField::targetObjectID);
        const KelvasterObjectPtr list = object ? m_project.object(*object) : nullptr;
        if (list)
            if (const auto table = m_project.schema.table(boundTable(*list)))
                for (const QString& name : table->columnNames())
                    if (name.compare(column, Qt::CaseInsensitive) == 0) {
                        ref.objectID = object;
                        ref.property = ValueRef::Property::cell;
                        ref.column = name;
                        return ref;
                    }
    }
    return std::nullopt;
}

// Accepts a single quote as a literal, a quote followed by the reference that fills its gap, or a
// bare reference. Each form writes to the step only once it is complete, so a false return leaves
// stringValue and valueRef as they were.
bool StepSentenceReader::readValue(Span span, Tongue tongue, ActionRule& step) const
{
    const QStringView text = spanText(span);
    if (const auto quote = SentenceText::onlyQuote(text, m_masked.quotes)) {
        step.stringValue = *quote;
        return true;
    }
    // "“Hi …”, with the variable who in place of …"
    const auto& joints = StepPhrases::joints(tongue);
    if (text.startsWith(u'\u0001')) {
        // A quote is framed by two marks, so the second one ends it and the remaining words start
        // right behind.
        const qsizetype markEnd = text.indexOf(u'\u0001', 1);
        const auto quote = markEnd > 0 ? SentenceText::onlyQuote(text.first(markEnd + 1), m_masked.quotes) : std::nullopt;
        const QStringView rest = markEnd > 0 ? text.sliced(markEnd + 1) : QStringView();
        if (!quote || !startsWithWords(rest, joints.with) || !rest.endsWith(joints.inPlaceOf, Qt::CaseInsensitive))
            return false;
        const auto ref = reference(rest.sliced(joints.with.size(), rest.size() - joints.with.size() - joints.inPlaceOf.size()),
                                   tongue);
        if (!ref) return false;
        step.stringValue = *quote;
        // The sentence shows the gap as an ellipsis and the step keeps it as braces: "Hi …"
        // becomes "Hi {}". This applies to every ellipsis in the quote.
        step.stringValue.replace(u"…"_qs, u"{}"_qs);
        step.valueRef = ref;
        return true;
    }
    const auto ref = reference(text, tongue);
    if (!ref) return false;
    step.valueRef = ref;
    return true;
}

// step.moduleID has to be set already, since the parameters are looked up in that module. Pieces
// before a failing one are already in step.arguments, so a false return does not mean an unchanged
// step.
bool StepSentenceReader::readArguments(Span span, Tongue tongue, ActionRule& step) const
{
    const auto module = m_project.moduleWithID(step.moduleID);
    if (!module) return false;
    const QString as = StepPhrases::joints(tongue).as;
    for (const QStringView piece : spanText(span).split(u", "_qs)) {
        // The parameter's name follows the last joint, so the value in front may contain the
        // joint's words. A joint at 0, or none at all, leaves no value.
        const qsizetype joint = piece.lastIndexOf(as, -1, Qt::CaseInsensitive);
        if (joint <= 0) return false;
        const QStringView name = piece.sliced(joint + as.size()).trimmed();
        const auto parameter = std::ranges::find_if(module->parameters, [&](const ModuleParameterPtr& p) {
            return p->name.compare(name, Qt::CaseInsensitive) == 0;
        });
        // An unknown parameter and one given a second time both refuse the whole hole, so no value
        // silently replaces another.
        if (parameter == module->parameters.end() || step.arguments.contains((*parameter)->name)) return false;
        const QStringView value = piece.first(joint);
        ModuleArgument argument;
        if (const auto literal = SentenceText::onlyQuote(value, m_masked.quotes))
            argument.literal = *literal;
        else if (const auto ref = reference(value, tongue))
            argument.valueRef = ref;
        else
            return false;
        step.arguments.insert((*parameter)->name, argument);
    }
    return !step.arguments.isEmpty();
}

// Sends a hole to the reader for its sort of words and returns whether the words fit. Some holes
// rely on what is already in the step: the option needs step.verb, a column its table, the
// arguments their module. Holes must therefore be read in an order that fills those first.
bool StepSentenceReader::readHole(Hole hole, Span span, Tongue tongue, ActionRule& step) const
{
    const QStringView text = spanText(span);
    switch (hole) {
    case Hole::target:
    case Hole::source:
    case Hole::table:
    case Hole::column:
    case Hole::result:
    case Hole::variable:
    case Hole::setting:
    case Hole::area:
    case Hole::module:
    case Hole::paper:
    case Hole::screenTitle:
    case Hole::sound:
    case Hole::sortColumn:
        return readName(hole, span, tongue, step);
    case Hole::place:
    case Hole::coordinate:
    case Hole::centre:
    case Hole::watchCentre:
    case Hole::radius:
    case Hole::metres:
        return readPlace(hole, span, tongue, step);
    case Hole::value:
        return readValue(span, tongue, step);
    // The joint word decides what must follow. With it the value has to bring a reference, so a
    // plain quote is refused; without it a reference is refused. The second test looks at
    // step.valueRef itself, which therefore has to be unset beforehand.
    case Hole::from: {
        const QString from = StepPhrases::joints(tongue).from;
        if (startsWithWords(text, from))
            return readValue(Span{span.from + from.size(), span.to}, tongue, step) && step.valueRef;
        return readValue(span, tongue, step) && !step.valueRef;
    }
    case Hole::option: {
        // The words are matched against the menu of step.verb; for a verb without a menu the
        // option is emptied and the hole fails.
        const auto menu = StepPhrases::menuOf(step.verb);
        step.option = menu ? StepPhrases::optionNamed(*menu, text, tongue) : std::nullopt;
        return step.option.has_value();
    }
    case Hole::number:
        if (const auto number = numberIn(text)) {
            step.numberValue = *number;
            return true;
        }
        return false;
    case Hole::apart:
        // Unlike a plain number this one must be above zero: "0.5" is taken, "0" and "-2" are
        // refused.
        if (const auto number = numberIn(text); number && *number > 0) {
            step.numberValue = *number;
            return true;
        }
        return false;
    case Hole::arguments:
        return readArguments(span, tongue, step);
    case Hole::steps:
    case Hole::elseSteps: {
        // Both branches are read alike, and only the list that receives the steps differs. If one
        // nested step cannot be read, neither list is touched.
        const auto steps = stepList(span.from, span.to, {StepPhrases::joints(tongue).nested}, false);
        if (!steps) return false;
        (hole == Hole::steps ? step.thenSteps : step.elseSteps) = *steps;
        return true;
    }
    case Hole::arms: {
        // Arms are parted by a semicolon and a blank, and land in thenSteps, the same list that
        // ordinary nested steps use.
        const auto arms = stepList(span.from, span.to, {u"; "_qs}, true);
        if (!arms) return false;
        step.thenSteps = *arms;
        return true;
    }
    case Hole::question:
        step.condition = condition(span.from, span.to);
        return step.condition != nullptr;
    case Hole::scope:
        step.option = namedText(scopes, text, tongue);
        return step.option.has_value();
    case Hole::formula: {
        // Typographic signs become operators before parsing, and the changed text is what the step
        // keeps: "3 × 2 − 1" is stored as "3 * 2 - 1". A text with an error or without a root is
        // refused before anything is written.
        QString source = text.toString();
        source.replace(u'×', u'*').replace(u'÷', u'/').replace(u'−', u'-');
        const Formula formula(source);
        if (formula.error || !formula.root) return false;
        step.stringValue = source;
        return true;
    }
    case Hole::whenText: {
        const auto quote = SentenceText::onlyQuote(text, m_masked.quotes);
        // An empty quote is refused here, although readValue takes one as a literal.
        if (!quote || quote->isEmpty()) return false;
        step.stringValue = *quote;
        return true;
    }
    // These holes put nothing into the step through this method, so meeting one here counts as not
    // understood.
    case Hole::formulaError:
    case Hole::subject:
    case Hole::comparedText:
    case Hole::comparedWords:
        return false;
    }
    return false;
}

// Finds the named thing in the project and stores the project's own spelling or id, so the step
// does not depend on how the person typed it. Tables, modules and areas are compared without their
// article, and objectNamed strips it for target and source; columns, variables, screen titles and
// sounds are compared as written, letter case aside.
bool StepSentenceReader::readName(Hole hole, Span span, Tongue tongue, ActionRule& step) const
{
    const QStringView text = spanText(span);
    const auto quote = SentenceText::onlyQuote(text, m_masked.quotes);
    const QStringView name = SentenceText::withoutArticle(text);
    // The first of the things whose name (as `nameOf` gives it) is the one written, letter case aside.
    const auto named = [](const auto& things, QStringView written, auto nameOf) {
        return std::ranges::find_if(things, [&](const auto& thing) {
            return nameOf(thing).compare(written, Qt::CaseInsensitive) == 0;
        });
    };
    // Columns are sought in one table, so no table means no column. The iterator points into the
    // local list, so the name is copied out before that list goes away.
    const auto columnOf = [&](const std::optional<QString>& tableName) -> std::optional<QString> {
        const auto table = m_project.schema.table(tableName);
        if (!table) return std::nullopt;
        const QStringList columns = table->columnNames();
        const auto found = named(columns, text, [](const QString& column) { return column; });
        return found == columns.end() ? std::nullopt : std::optional<QString>(*found);
    };
    // Depends on targetObjectID, so the target hole has to be read before a hole that asks for its
    // table.
    const auto targetTable = [&]() -> std::optional<QString> {
        if (const auto object = m_project.object(step.targetObjectID.value_or(QUuid()))) return boundTable(*object);
        return std::nullopt;
    };
    switch (hole) {
    case Hole::target:
        step.targetObjectID = objectNamed(text, step.verb, StepField::targetObjectID);
        return step.targetObjectID.has_value();
    case Hole::source:
        step.sourceObjectID = objectNamed(text, step.verb, StepField::sourceObjectID);
        return step.sourceObjectID.has_value();
    case Hole::table: {
        const auto& tables = m_project.schema.tables;
        const auto table = named(tables, name, [](const DatabaseTable& t) { return t.name; });
        if (table == tables.end()) return false;
        step.targetTable = table->name;
        return true;
    }
    case Hole::column:
        // For findSimilar the column belongs to the table the target shows. Every other verb looks
        // in step.targetTable, which has to be filled first.
        step.columnName = columnOf(step.verb == ActionVerb::findSimilar ? targetTable() : step.targetTable);
        return step.columnName.has_value();
    case Hole::result:
        step.resultColumn = columnOf(step.targetTable);
        return step.resultColumn.has_value();
    case Hole::variable: {
        const auto& variables = m_project.variables;
        const auto variable = named(variables, text, [](const ProjectVariable& v) { return v.name; });
        if (variable == variables.end()) return false;
        // The variable's name is kept in columnName, the same field that a column hole fills.
        step.columnName = variable->name;
        return true;
    }
    case Hole::setting:
        if (!quote || !m_project.preference(*quote)) return false;
        step.targetPreference = m_project.preference(*quote)->name;
        return true;
    case Hole::area:
        if (const auto area = m_project.areaNamed(name.toString())) {
            step.areaID = area->id;
            return true;
        }
        return false;
    case Hole::module: {
        const auto& modules = m_project.modules;
        const auto module = named(modules, name, [](const auto& m) { return m->name; });
        if (module == modules.end()) return false;
        step.moduleID = (*module)->id;
        return true;
    }
    case Hole::paper:
        // A paper's name must be quoted and match in letter case as well, unlike the names sought
        // through `named`.
        if (!quote || std::ranges::none_of(m_project.papers, [&](const KelvasterPaperPtr& p) { return p->name == *quote; }))
            return false;
        step.paperName = quote;
        return true;
    case Hole::screenTitle: {
        const auto& screens = m_project.screens;
        // Screens are matched by title here, whereas objectNamed goes by their name.
        const auto screen = named(screens, text, [](const KScreenPtr& s) { return s->title; });
        if (screen == screens.end()) return false;
        step.sourceObjectID = (*screen)->id;
        return true;
    }
    case Hole::sound: {
        const QStringList sounds = systemSoundNames();
        const auto sound = named(sounds, text, [](const QString& s) { return s; });
        if (sound == sounds.end()) return false;
        step.stringValue = *sound;
        return true;
    }
    case Hole::sortColumn: {
        // A column's name wins over a numbered column. The step keeps a position counted from
        // zero: with the columns Name, Breed and Age, "Breed" gives 1.
        if (const auto column = columnOf(targetTable())) {
            step.numberValue = double(m_project.schema.table(targetTable())->columnNames().indexOf(*column));
            return true;
        }
        const QString word = tongue == Tongue::german ? u"Spalte "_qs : u"column "_qs;
        // "column 3" is stored as 2. The table is not consulted for this form, so it also works
        // where the target's table is unknown.
        const auto number = startsWithWords(text, word) ? wholeNumberIn(text.sliced(word.size())) : std::nullopt;
        if (!number || *number < 1) return false;
        step.numberValue = double(*number - 1);
        return true;
    }
    default:
        return false;
    }
}

// Fills step.place, step.option or step.numberValue, depending on the hole. Some cases assign
// before they test, so these fields may have changed even when the result is false.
bool StepSentenceReader::readPlace(Hole hole, Span span, Tongue tongue, ActionRule& step) const
{
    const QStringView text = spanText(span);
    const auto quote = SentenceText::onlyQuote(text, m_masked.quotes);
    const bool german = tongue == Tongue::german;
    switch (hole) {
    case Hole::place:
        step.place = quote;
        return quote.has_value();
    case Hole::coordinate:
        if (!coordinatePattern().match(text).hasMatch()) return false;
        step.place = text.toString();
        return true;
    case Hole::centre: {
        // The fixed phrases have to be tried first: "around the phone" also starts with "around ",
        // but has no quote behind it and would be refused by the general form below.
        if (const auto centre = namedText(centres, text, tongue)) {
            step.option = centre;
            return true;
        }
        const QString around = german ? u"um "_qs : u"around "_qs;
        if (!startsWithWords(text, around)) return false;
        step.place = SentenceText::onlyQuote(text.sliced(around.size()), m_masked.quotes);
        step.option = u"Around a place"_qs;
        return step.place.has_value();
    }
    case Hole::watchCentre:
        // The pin is written without "around" in this hole, and the other phrases of `centres` are
        // not accepted; anything else must be a quoted place.
        if (sameWords(text, german ? u"die gewählte Nadel" : u"the selected pin")) {
            step.option = u"Around the selected pin"_qs;
            return true;
        }
        step.place = quote;
        step.option = u"Around a place"_qs;
        return quote.has_value();
    case Hole::radius:
    case Hole::metres:
        // Only whole numbers above zero pass: "250" is stored as 250.0, while "0" and "250.5" are
        // refused.
        if (const auto whole = wholeNumberIn(text); whole && *whole > 0) {
            step.numberValue = double(*whole);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Checks a reading by telling it again: the step is asked what it would say in this hole, and that
// must agree with what was written. A mismatch means the step holds something other than the
// person's words.
bool StepSentenceReader::holeSays(Hole hole, const Part& part, Span span, Tongue tongue, const ActionRule& step) const
{
    const StepSentence& told = sentences(tongue);
    const auto words = told.holeWords(hole, step);
    // Nested steps were each read back as their own sentences.
    if (words && (hole == Hole::steps || hole == Hole::elseSteps || hole == Hole::arms)) return true;
    // Without words from the step the hole is a gap, so the written text has to be the sign or
    // phrase for that gap.
    const QString said = words ? *words : lackingText(part);
    const QString wrote = written(span);
    if (sameWords(wrote, said)) return true;
    if (namesAThing(hole) && sameWords(SentenceText::withoutArticle(wrote), said)) return true;
    // Numbers whose spelling differs are compared by value, so "2.50" agrees with "2.5". If either
    // side does not parse, the hole does not agree.
    if (hole == Hole::number || hole == Hole::apart) {
        const auto a = numberIn(wrote);
        const auto b = numberIn(said);
        return a && b && *a == *b;
    }
    return false;
}

} // namespace kv
