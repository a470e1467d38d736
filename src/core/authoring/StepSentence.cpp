/*
 * Tells a stored step as an English or German sentence. sentence() asks formOf() for the first
 * form of the verb that fits the step, and formSentence() fills that form's holes with
 * holeWords(), which reads the step's fields and resolves ids against the screen and the project.
 * told() adds the condition and flow() joins many steps; nested steps come back through told(), so
 * the telling goes as deep as the steps do. Each object keeps references to its project and screen
 * and takes the screen's object list once, at construction, so both must outlive it and stay
 * unchanged while it is used.
 */
#include "core/authoring/StepSentence.h"

#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/papers/PaperScope.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ProjectWalk.h"
#include "core/models/rich/MapOptions.h"
#include "core/values/TextRules.h"

#include <charconv>
#include <cmath>
#include <typeinfo>

namespace kv {

namespace {

using Hole = StepPhrases::Hole;
using StepPhrases::Lacking;

const QString sentenceDash = u"—"_qs;

// Folds an empty text into none, so a hole built on it falls to its lacking words instead of
// telling empty quotes.
std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

// The whole part of a number, when it has one that a 64-bit integer holds. Converting NaN,
// infinity or a value out of range would be undefined, so such numbers do not fit.
std::optional<qint64> wholePart(double number)
{
    if (!std::isfinite(number)) return std::nullopt;
    // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
    const double whole = std::trunc(number);
    // The bounds differ on purpose: -2^63 fits a qint64 but 2^63 does not. The largest qint64 has
    // no exact double, so the upper limit is the power of two itself, left out by >= below.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (whole < -limit || whole >= limit) return std::nullopt;
    return qint64(whole);
}

QString digitsOrDash(const std::optional<qint64>& number)
{
    return number ? QString::number(*number) : sentenceDash;
}

// A setValue number: whole numbers bare, others with two decimals, always with a full stop.
QString numberWords(double number)
{
    if (!std::isfinite(number)) return sentenceDash;
    // The rounding only tests whether the number is whole; a number with a fraction keeps its own
    // value for the formatting below.
    const double rounded = std::round(number);
    // A whole number too large for 64 bits, such as 1e300, is told as the dash.
    if (number == rounded) return digitsOrDash(wholePart(rounded));
    // A double with a fraction lies below 2^52 in size, so it has at most 16 digits before the
    // stop, and 64 characters are plenty. to_chars ignores the locale, which keeps the full stop
    // in German too: 3.14159 gives 3.14.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 2);
    if (result.ec != std::errc()) return sentenceDash;
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString lowerFirst(QString text)
{
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

} // namespace

StepSentence::Index::Index(const KelvasterProject& project)
{
    // QHash::insert would replace an earlier entry, so contains() is asked first. With a repeated
    // id the first step keeps its place, as it does in the walk that stops at its first hit.
    const auto addSteps = [this](const QList<ActionRulePtr>& steps) {
        for (const auto& step : flattenSteps(steps))
            if (!stepVerbs.contains(step->id)) stepVerbs.insert(step->id, step->verb);
    };
    // The order of these loops decides which of two equal ids wins. It has to stay that of the
    // walks in findObject() and stepResultWording(), or sentences would differ with and without an
    // index.
    for (const auto& screen : project.screens) {
        for (const auto& object : screen->allObjects()) {
            if (!objects.contains(object->id)) objects.insert(object->id, object);
            for (const auto& handler : std::as_const(object->handlers))
                addSteps(handler->steps);
        }
    }
    for (const auto& module : project.modules)
        addSteps(module->steps);
    if (project.app)
        for (const auto& handler : std::as_const(project.app->handlers))
            addSteps(handler->steps);
}

// The index is not owned: it must outlive this object and be built from the same project. With
// null, each look-up beyond the screen walks the project instead.
StepSentence::StepSentence(const KelvasterProject& project, const KScreen& screen, const Index* index,
                           Tongue tongue)
    : m_project(project), m_screen(screen), m_index(index), m_tongue(tongue), m_screenObjects(screen.allObjects())
{
}

// Static, so it knows no tongue and speaks English; lacking() is the one that follows the tongue.
QString StepSentence::missing(const QString& part)
{
    return u"— "_qs + part + u" is still missing —"_qs;
}

QString StepSentence::lacking(const QString& part) const
{
    if (m_tongue == Tongue::german) return u"— "_qs + part + u" fehlt noch —"_qs;
    return missing(part);
}

QString StepSentence::quoted(const QString& text) const
{
    const auto& joints = StepPhrases::joints(m_tongue);
    return joints.openQuote + text + joints.closeQuote;
}

// This screen's objects are asked before the index, because the index keeps the first object in
// project order. If an id occurs on two screens, the one on this screen must win.
KelvasterObjectPtr StepSentence::findObject(const std::optional<QUuid>& id) const
{
    if (!id) return nullptr;
    for (const auto& object : m_screenObjects)
        if (object->id == *id) return object;
    // An unknown id gives a default-built pointer, which is null, the same answer the walk below
    // ends with.
    if (m_index) return m_index->objects.value(*id);
    for (const auto& other : m_project.screens)
        for (const auto& object : other->allObjects())
            if (object->id == *id) return object;
    return nullptr;
}

std::optional<QString> StepSentence::objectName(const std::optional<QUuid>& id) const
{
    if (const auto object = findObject(id)) return object->name;
    return std::nullopt;
}

std::optional<QString> StepSentence::screenTitle(const std::optional<QUuid>& id,
                                                 const KelvasterProject& project)
{
    if (const auto screen = project.screen(id)) return screen->title;
    return std::nullopt;
}

// Names a result by the title of the step that wrote it. If no step has the id, the sentence falls
// back to general words rather than a dash.
QString StepSentence::stepResultWording(const QUuid& stepID) const
{
    std::optional<ActionVerb> verb;
    if (m_index) {
        if (const auto found = m_index->stepVerbs.constFind(stepID); found != m_index->stepVerbs.constEnd())
            verb = *found;
    } else {
        // The walk may hand over more lists after the hit, so the early return keeps the first
        // verb found from being overwritten.
        const auto search = [&](const QList<ActionRulePtr>& steps) {
            if (verb) return;
            if (const auto step = findStep(steps, stepID)) verb = step->verb;
        };
        walkStepLists(m_project, search);
    }
    const bool german = m_tongue == Tongue::german;
    if (!verb) return german ? u"was ein früherer Schritt schrieb"_qs : u"what an earlier step wrote"_qs;
    return (german ? u"was "_qs : u"what "_qs) + title(*verb) + (german ? u" schrieb"_qs : u" wrote"_qs);
}

// The first field that is set decides the words. The event fact has to be tested before the
// object, since such a reference carries the object's id as well and would otherwise be told as an
// object's property.
QString StepSentence::wording(const ValueRef& ref) const
{
    const auto& joints = StepPhrases::joints(m_tongue);
    const bool german = m_tongue == Tongue::german;
    if (ref.parameterName) return *ref.parameterName;
    if (ref.preferenceName) return joints.setting + quoted(*ref.preferenceName);
    // The fact is told in lower case, so a fact named Row reads "the row this event gave".
    if (ref.eventFact)
        return german ? u"der Wert "_qs + ref.eventFact->toLower() + u" dieses Ereignisses"_qs
                      : u"the "_qs + ref.eventFact->toLower() + u" this event gave"_qs;
    if (ref.variableName) return joints.variable + *ref.variableName;
    if (ref.stepID) return stepResultWording(*ref.stepID);
    if (const auto object = findObject(ref.objectID)) {
        if (ref.property == ValueRef::Property::cell) {
            // A cell without a column has only the generic words, such as "DogsList.Cell". With
            // the column Breed it reads "DogsList’s Breed", or "Breed von DogsList" in German.
            if (!ref.column || ref.column->isEmpty()) return object->name + u".Cell"_qs;
            return german ? *ref.column + u" von "_qs + object->name : object->name + u"’s "_qs + *ref.column;
        }
        return object->name + u'.' + rawText(ref.property);
    }
    return sentenceDash;
}

std::optional<QString> StepSentence::valueWording(const ActionRule& step) const
{
    if (!step.valueRef) {
        if (step.stringValue.isEmpty()) return std::nullopt;
        return quoted(step.stringValue);
    }
    const QString words = wording(*step.valueRef);
    // The text counts beside a reference only when it holds "{}". "Hi {}" is quoted as "Hi …" and
    // followed by the reference's words; a text without the braces is left out and the reference
    // told alone. The reader turns the "…" back into "{}", so the two must change together.
    if (step.stringValue.contains(u"{}")) {
        const auto& joints = StepPhrases::joints(m_tongue);
        QString text = step.stringValue;
        text.replace(u"{}"_qs, u"…"_qs);
        return quoted(text) + joints.with + words + joints.inPlaceOf;
    }
    return words;
}

std::optional<QString> StepSentence::fromWording(const ActionRule& step) const
{
    auto words = valueWording(step);
    // Only a reference gets the lead word, which goes before the whole wording, a quoted text with
    // "…" included. The reader relies on this to tell the two cases apart.
    if (words && step.valueRef) return StepPhrases::joints(m_tongue).from + *words;
    return words;
}

// Static and therefore English in either tongue. A missing value leaves a dash, while a missing
// column drops the whole clause.
std::optional<QString> StepSentence::whoseClause(const std::optional<QString>& column,
                                                 const std::optional<QString>& valueWording)
{
    if (!column) return std::nullopt;
    return u" whose "_qs + *column + u" is "_qs + valueWording.value_or(sentenceDash);
}

std::optional<QString> StepSentence::argumentWording(const ModuleParameter& parameter,
                                                     const ActionRule& step) const
{
    const auto argument = step.arguments.constFind(parameter.name);
    if (argument == step.arguments.constEnd()) return std::nullopt;
    // A reference wins over a literal. An empty literal counts as nothing handed, so the parameter
    // is left out of the sentence.
    if (argument->valueRef) return wording(*argument->valueRef);
    if (!argument->literal.isEmpty()) return quoted(argument->literal);
    return std::nullopt;
}

QStringList StepSentence::argumentWordings(const QList<ModuleParameterPtr>& parameters,
                                           const ActionRule& step) const
{
    QStringList wordings;
    for (const auto& parameter : parameters)
        if (const auto words = argumentWording(*parameter, step))
            wordings.append(*words + StepPhrases::joints(m_tongue).as + parameter->name);
    return wordings;
}

// Looks only at the list it is given, not inside nested steps. Steps of other verbs in that list
// are left out of what the arms hole tells.
QList<ActionRulePtr> StepSentence::arms(const QList<ActionRulePtr>& steps)
{
    QList<ActionRulePtr> found;
    for (const auto& step : steps)
        if (step->verb == ActionVerb::whenValue) found.append(step);
    return found;
}

// Uses told() rather than sentence(), so that a nested step's own condition stays with it.
QStringList StepSentence::nestedSentences(const QList<ActionRulePtr>& steps) const
{
    QStringList sentences;
    sentences.reserve(steps.size());
    for (const auto& step : steps)
        sentences.append(lowerFirst(told(*step)));
    return sentences;
}

// The subject is the first of variable, parameter, preference and object that is set. An empty
// name counts as unset and passes the turn to the next.
std::optional<QString> StepSentence::conditionWords(const ActionCondition& condition) const
{
    QString subject;
    if (condition.variableName && !condition.variableName->isEmpty()) {
        subject = *condition.variableName;
    } else if (condition.parameterName && !condition.parameterName->isEmpty()) {
        subject = *condition.parameterName;
    } else if (condition.preferenceName && !condition.preferenceName->isEmpty()) {
        subject = *condition.preferenceName;
    } else {
        // Without a subject there are no words at all, so the question hole reports itself lacking
        // and told() leaves the condition out.
        const auto object = findObject(condition.subjectObjectID);
        if (!object) return std::nullopt;
        if (!condition.column)
            subject = object->name;
        else
            subject = m_tongue == Tongue::german ? *condition.column + u" von "_qs + object->name
                                                 : object->name + u"'s "_qs + *condition.column;
    }
    for (const StepPhrases::ConditionForm& form : StepPhrases::conditionForms()) {
        if (form.test != condition.test) continue;
        QString words;
        // These holes are filled here because holeWords() sees only a step and answers none for
        // them. The value is quoted for comparedText and stands bare in the other holes.
        for (const StepPhrases::Part& part : StepPhrases::parts(form, m_tongue)) {
            if (!part.hole)
                words += part.literal;
            else if (*part.hole == Hole::subject)
                words += subject;
            else if (*part.hole == Hole::comparedText)
                words += quoted(condition.value);
            else
                words += condition.value;
        }
        return words;
    }
    return std::nullopt;
}

std::optional<QString> StepSentence::conditionPhrase(const ActionCondition& condition) const
{
    const auto words = conditionWords(condition);
    if (!words) return std::nullopt;
    return StepPhrases::joints(m_tongue).onlyIf + *words;
}

// Gathers what the forms' tests may ask. A target or source counts only when its id resolves, so a
// step that points at a deleted object is told like one without any.
StepPhrases::StepLook StepSentence::lookAt(const ActionRule& step) const
{
    StepPhrases::StepLook look{step};
    const KelvasterObjectPtr target = findObject(step.targetObjectID);
    look.target = target != nullptr;
    look.source = findObject(step.sourceObjectID) != nullptr;
    look.value = valueWording(step).has_value();
    if (target) {
        look.targetKind = target->kind();
        // typeid compares the exact class, so an object of a class derived from KSwitch would not
        // count as a switch here.
        look.switchTarget = typeid(*target) == typeid(KSwitch);
    }
    if (step.verb == ActionVerb::callModule)
        if (const auto module = m_project.moduleWithID(step.moduleID))
            look.arguments = !argumentWordings(module->parameters, step).isEmpty();
    return look;
}

// The order of a verb's forms matters: a form without a test fits every step and hides the forms
// after it. The reader compares the returned address with the form it is reading, so this must
// point at the shared form and not at a copy.
const StepPhrases::Form* StepSentence::formOf(const ActionRule& step) const
{
    const StepPhrases::StepLook look = lookAt(step);
    for (const StepPhrases::Form& form : StepPhrases::forms(step.verb))
        if (!form.tells || form.tells(look)) return &form;
    return nullptr;
}

// Works in two passes. The first collects the words of all parts, because one part that the
// sentence cannot do without replaces the whole sentence; only then does the second join them.
QString StepSentence::formSentence(const StepPhrases::Form& form, const ActionRule& step) const
{
    const auto& parts = StepPhrases::parts(form, m_tongue);
    QList<std::optional<QString>> said;
    said.reserve(parts.size());
    for (const StepPhrases::Part& part : parts) {
        if (!part.hole) {
            said.append(part.literal);
            continue;
        }
        auto words = holeWords(*part.hole, step);
        // A part the whole sentence needs: the sentence says only that it is missing.
        if (!words && part.lacking == Lacking::sentence) return lacking(part.lackingWords);
        said.append(std::move(words));
    }
    QString sentence;
    // Both lists have one entry for each part, literals included, so one index serves for both.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (said.at(i)) {
            sentence += *said.at(i);
            continue;
        }
        switch (parts.at(i).lacking) {
        case Lacking::dash:
            sentence += sentenceDash;
            break;
        case Lacking::part:
        // The first pass has already returned for this case; it stands here so that the switch
        // covers it.
        case Lacking::sentence:
            sentence += lacking(parts.at(i).lackingWords);
            break;
        case Lacking::words:
        case Lacking::none:
            // These words read on in the sentence without dashes, such as "nothing" or "this
            // screen".
            sentence += parts.at(i).lackingWords;
            break;
        }
    }
    return sentence;
}

QString StepSentence::asking(const ActionRule& step) const
{
    if (!step.confirms) return QString();
    const auto& joints = StepPhrases::joints(m_tongue);
    // A confirming step asks with its own text when it has one, as the running app does.
    if (!step.stringValue.isEmpty()) return joints.ask + quoted(step.stringValue) + joints.ifYes;
    return joints.askFirst;
}

// A verb without forms gives an empty sentence of its own, though the asking is still told. The
// first letter is lowered only when the asking stands before it.
QString StepSentence::sentence(const ActionRule& step) const
{
    const StepPhrases::Form* form = formOf(step);
    const QString own = form ? formSentence(*form, step) : QString();
    const QString asks = asking(step);
    return asks.isEmpty() ? own : asks + lowerFirst(own);
}

// A condition whose subject cannot be found adds nothing, so the sentence then reads as if the
// step ran unconditionally.
QString StepSentence::told(const ActionRule& step) const
{
    QString words = sentence(step);
    // A branch's sentence already asks its question.
    if (step.condition && step.verb != ActionVerb::branch)
        if (const auto condition = conditionPhrase(*step.condition)) words += u", "_qs + *condition;
    return words;
}

// Only the first step keeps its capital letter, since the others read on after the joint. No steps
// give an empty text.
QString StepSentence::flow(const QList<ActionRulePtr>& steps) const
{
    QStringList sentences;
    for (qsizetype i = 0; i < steps.size(); ++i)
        sentences.append(i == 0 ? told(*steps.at(i)) : lowerFirst(told(*steps.at(i))));
    return sentences.join(StepPhrases::joints(m_tongue).then);
}

// The missing-place words are built into the answer, so a step around a place without a name still
// gets words here and the hole does not count as lacking.
std::optional<QString> StepSentence::placeWords(const ActionRule& step, bool watching) const
{
    const bool german = m_tongue == Tongue::german;
    const std::optional<QString> place = nonEmpty(step.place);
    const QString placeOrLacking = place ? quoted(*place) : lacking(german ? u"ein Ort"_qs : u"a place"_qs);
    // An option that names no centre is treated like no option.
    const auto centre = step.option ? enumFromRaw<NearbyCentre>(*step.option) : std::nullopt;
    // Watching knows two answers, the selected pin or a place. With no option it tells the pin,
    // while the other branch tells the phone. The reader's centres and watchCentre holes compare
    // against these very words.
    if (watching) {
        if (!centre || *centre == NearbyCentre::aroundSelectedPin)
            return german ? u"die gewählte Nadel"_qs : u"the selected pin"_qs;
        return placeOrLacking;
    }
    switch (centre.value_or(NearbyCentre::aroundMe)) {
    case NearbyCentre::aroundMe:
        return german ? u"um das Telefon"_qs : u"around the phone"_qs;
    case NearbyCentre::aroundSelectedPin:
        return german ? u"um die gewählte Nadel"_qs : u"around the selected pin"_qs;
    case NearbyCentre::aroundMapCentre:
        return german ? u"um die Kartenmitte"_qs : u"around what the map shows"_qs;
    case NearbyCentre::aroundPlace:
        return (german ? u"um "_qs : u"around "_qs) + placeOrLacking;
    }
    return std::nullopt;
}

// numberValue holds the column's position counted from 0, while people read it counted from 1.
// With 2, a list whose table has a third column says that column's name; any other target says
// "column 3".
std::optional<QString> StepSentence::sortColumnWords(const ActionRule& step) const
{
    const auto whole = wholePart(step.numberValue);
    // Leaving out the largest integer keeps the + 1 below from overflowing.
    const bool fits = whole && *whole < std::numeric_limits<qint64>::max();
    // A list sorted by a column of its table says the column's name.
    if (fits && *whole >= 0)
        if (const KelvasterObjectPtr list = findObject(step.targetObjectID))
            if (const auto tableName = boundTable(*list))
                if (const auto table = m_project.schema.table(*tableName); table && *whole < table->columns.size())
                    return table->columns.at(*whole).name;
    return (m_tongue == Tongue::german ? u"Spalte "_qs : u"column "_qs) +
           (fits ? QString::number(*whole + 1) : sentenceDash);
}

// The reader's table of scopes holds the same words in both tongues; a change here has to be made
// there too, or such sentences stop being read.
std::optional<QString> StepSentence::scopeWords(const ActionRule& step) const
{
    const bool german = m_tongue == Tongue::german;
    switch (paperScopeOfStep(step)) {
    case PaperScope::record:
        return german ? u"den Datensatz dieses Screens"_qs : u"the record on this screen"_qs;
    case PaperScope::shown:
        return german ? u"die Zeilen, die die Liste gefunden hat"_qs : u"the rows the list has found"_qs;
    case PaperScope::wholeTable:
        return german ? u"jede Zeile"_qs : u"every row"_qs;
    }
    return std::nullopt;
}

// None means the step lacks the value, and the form's part then decides what is said instead. Some
// holes, such as the numbers, answer with a dash of their own and so never count as lacking.
std::optional<QString> StepSentence::holeWords(Hole hole, const ActionRule& step) const
{
    const double number = step.numberValue;
    switch (hole) {
    case Hole::target:
        return objectName(step.targetObjectID);
    case Hole::source:
        return objectName(step.sourceObjectID);
    case Hole::table:
        return step.targetTable;
    case Hole::column:
        return step.columnName;
    case Hole::result:
        return step.resultColumn;
    case Hole::variable:
        // A variable's name is kept in the step's columnName, which is why this reads the same
        // field as the column hole.
        return nonEmpty(step.columnName);
    case Hole::value:
        return valueWording(step);
    case Hole::from:
        return fromWording(step);
    case Hole::option: {
        // A step that has chosen no option is told with its verb's default. Without a menu for the
        // verb there is nothing to say.
        const auto menu = StepPhrases::menuOf(step.verb);
        if (!menu) return std::nullopt;
        return StepPhrases::optionWords(*menu, step.option.value_or(VerbSlots::optionDefault(step.verb)), m_tongue);
    }
    case Hole::number:
        return numberWords(number);
    case Hole::place:
        if (const auto place = nonEmpty(step.place)) return quoted(*place);
        return std::nullopt;
    case Hole::coordinate:
        return nonEmpty(step.place);
    case Hole::setting:
        if (const auto setting = nonEmpty(step.targetPreference)) return quoted(*setting);
        return std::nullopt;
    case Hole::area:
        if (const auto area = m_project.area(step.areaID)) return area->name;
        return std::nullopt;
    case Hole::module:
        if (const auto module = m_project.moduleWithID(step.moduleID)) return module->name;
        return std::nullopt;
    case Hole::arguments:
        // The ", " between arguments is also where the reader splits them.
        if (const auto module = m_project.moduleWithID(step.moduleID))
            if (const QStringList wordings = argumentWordings(module->parameters, step); !wordings.isEmpty())
                return wordings.join(u", "_qs);
        return std::nullopt;
    case Hole::steps:
        if (step.thenSteps.isEmpty()) return std::nullopt;
        return nestedSentences(step.thenSteps).join(StepPhrases::joints(m_tongue).nested);
    case Hole::elseSteps:
        if (step.elseSteps.isEmpty()) return std::nullopt;
        return nestedSentences(step.elseSteps).join(StepPhrases::joints(m_tongue).nested);
    case Hole::arms:
        // The reader splits arms at this same "; ".
        if (const auto found = arms(step.thenSteps); !found.isEmpty()) return nestedSentences(found).join(u"; "_qs);
        return std::nullopt;
    case Hole::question:
        if (step.condition) return conditionWords(*step.condition);
        return std::nullopt;
    case Hole::paper:
        if (const auto paper = nonEmpty(step.paperName)) return quoted(*paper);
        return std::nullopt;
    case Hole::scope:
        return scopeWords(step);
    case Hole::screenTitle:
        // For this hole the step's sourceObjectID is a screen's id, not an object's.
        return screenTitle(step.sourceObjectID, m_project);
    case Hole::formula: {
        // A blank formula counts as lacking. One that does not parse is told as it was typed, so
        // the person sees their own text, and formulaError tells what is wrong with it.
        if (trimSpacesAndTabs(step.stringValue).isEmpty()) return std::nullopt;
        const Formula formula(step.stringValue);
        if (formula.error) return step.stringValue;
        return formula.root ? Formula::describe(*formula.root) : formula.source;
    }
    case Hole::formulaError:
        return Formula(step.stringValue).error;
    case Hole::sound:
        if (step.stringValue.isEmpty()) return std::nullopt;
        return step.stringValue;
    case Hole::apart:
        return std::isfinite(number) ? Formula::numberText(number) : sentenceDash;
    case Hole::centre:
        return placeWords(step, false);
    case Hole::watchCentre:
        return placeWords(step, true);
    case Hole::radius:
        return digitsOrDash(wholePart(number));
    case Hole::metres:
        // Metres are at least 1: 0.4 gives 1 and 12.7 gives 12. NaN is passed on as it is and ends
        // as the dash, as infinity does.
        return digitsOrDash(wholePart(std::isnan(number) ? number : std::max(number, 1.0)));
    case Hole::sortColumn:
        return sortColumnWords(step);
    case Hole::whenText:
        if (step.stringValue.isEmpty()) return std::nullopt;
        return quoted(step.stringValue);
    // These belong to a condition and are filled in conditionWords(), which has the condition at
    // hand.
    case Hole::subject:
    case Hole::comparedText:
    case Hole::comparedWords:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kv
