#include "generator/steps/StepEmitters.h"

#include "core/models/project/Formula.h"

namespace kv::swiftgen {

namespace {

using Test = ActionCondition::Test;

// The value read strictly, as Swift's Double(text) reads it: the whole text a number, else 0.
double strictNumber(const QString& text)
{
    static const QRegularExpression number(uR"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"_qs);
    if (!number.match(text).hasMatch()) return 0;
    return text.toDouble();
}

// The tests every text subject answers alike; none for the tests the caller answers itself.
std::optional<QString> textTest(Test test, const QString& subject, const QString& literal)
{
    switch (test) {
    case Test::isEmpty:
        return subject + u".isEmpty"_qs;
    case Test::isNotEmpty:
        return u'!' + subject + u".isEmpty"_qs;
    case Test::equals:
        return subject + u".compare("_qs + literal + u", options: .caseInsensitive) == .orderedSame"_qs;
    case Test::notEquals:
        return subject + u".compare("_qs + literal + u", options: .caseInsensitive) != .orderedSame"_qs;
    case Test::isOn:
        return yesWordTest(subject);
    case Test::isOff:
        return u'!' + yesWordTest(subject);
    case Test::contains:
        return subject + u".range(of: "_qs + literal + u", options: .caseInsensitive) != nil"_qs;
    default:
        return std::nullopt;
    }
}

// A test on a value: greater and less compare its number (`number`, the value read as one) with the
// bound; a row chosen or not asks the list's selection where the value has one; any other test
// compares the text.
std::optional<QString> valueTest(Test test, const QString& subject, const QString& number, const QString& literal,
                                 const QString& bound, const std::optional<std::pair<QString, QString>>& selection)
{
    switch (test) {
    case Test::isGreater:
        return number + u" > "_qs + bound;
    case Test::isLess:
        return number + u" < "_qs + bound;
    case Test::hasSelection:
        if (selection) return selection->first;
        return std::nullopt;
    case Test::hasNoSelection:
        if (selection) return selection->second;
        return std::nullopt;
    default:
        return textTest(test, subject, literal);
    }
}

// A cell's text as a number: a text that is none reads as nought.
std::optional<QString> cellTest(Test test, const QString& cell, const QString& literal, const QString& bound,
                                const std::optional<std::pair<QString, QString>>& selection)
{
    return valueTest(test, cell, u"(Double("_qs + cell + u") ?? 0)"_qs, literal, bound, selection);
}

} // namespace

std::optional<QString> conditionExpression(const SwiftGenerator& analysis, const ActionCondition& condition,
                                           const QStringList& inputs, const std::optional<QUuid>& stepID)
{
    const QString literal = SwiftGenerator::literal(condition.value);
    const Test test = condition.test;
    const KelvasterProject& project = analysis.project;

    // A value of its own: a variable, an input of the module (the empty text out of the module, as
    // the preview reads it there) or a setting.
    std::optional<QString> own;
    if (condition.variableName &&
        std::ranges::any_of(project.variables,
                            [&](const ProjectVariable& v) { return v.name == *condition.variableName; }))
        own = u"variables."_qs + analysis.variableNamed(*condition.variableName, stepID);
    else if (condition.variableName)
        own = std::nullopt;
    else if (condition.parameterName)
        own = inputs.contains(*condition.parameterName) ? analysis.inputName(*condition.parameterName) : u"\"\""_qs;
    else if (condition.preferenceName) {
        const auto preference = project.preference(condition.preferenceName);
        own = preference ? u"preferences."_qs + analysis.preferenceProperty(*preference) : u"\"\""_qs;
    }
    if (own) {
        // A value of its own has no selection: a row chosen or not is never so.
        return valueTest(test, *own, u"Calc.number("_qs + *own + u')', literal,
                         doubleLiteral(Formula::readNumber(condition.value)), std::pair{u"false"_qs, u"false"_qs});
    }

    // The app object stands on no screen, so it has no path; its facts are read as cells.
    if (project.app && condition.subjectObjectID == project.app->id && condition.column)
        if (const auto fact = cellExpression(analysis, *project.app, *condition.column))
            return cellTest(test, *fact, literal, doubleLiteral(strictNumber(condition.value)), std::nullopt);

    const auto object = analysis.object(condition.subjectObjectID);
    const auto path = object ? analysis.controlPath(object->id) : std::nullopt;
    if (!path) return std::nullopt;
    const QString bound = doubleLiteral(strictNumber(condition.value));
    const QString selected = *path + u"Selection != nil"_qs;
    const QString unselected = *path + u"Selection == nil"_qs;

    if (condition.column)
        if (const auto cell = cellExpression(analysis, *object, *condition.column))
            return cellTest(test, *cell, literal, bound, std::pair{selected, unselected});

    switch (test) {
    case Test::isOn:
        if (object->kind() == ObjectKind::switchControl) return *path;
        return std::nullopt;
    case Test::isOff:
        if (object->kind() == ObjectKind::switchControl) return u'!' + *path;
        return std::nullopt;
    case Test::isGreater:
    case Test::isLess:
        if (const auto number = numberExpression(analysis, *object))
            return *number + (test == Test::isGreater ? u" > "_qs : u" < "_qs) + bound;
        return std::nullopt;
    case Test::hasSelection:
        if (object->kind() == ObjectKind::listBox) return selected;
        return std::nullopt;
    case Test::hasNoSelection:
        if (object->kind() == ObjectKind::listBox) return unselected;
        return std::nullopt;
    case Test::notEquals: {
        const auto text = textExpression(analysis, *object);
        if (!text) return std::nullopt;
        return u"!("_qs + *text + u".compare("_qs + literal + u", options: .caseInsensitive) == .orderedSame)"_qs;
    }
    default: {
        const auto text = textExpression(analysis, *object);
        if (!text) return std::nullopt;
        return textTest(test, *text, literal);
    }
    }
}

} // namespace kv::swiftgen
