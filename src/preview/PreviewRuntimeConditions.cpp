// Whether a step's condition holds in the playing app, and the values and numbers that steps and
// conditions read: a value reference resolved in a run, a step's text, a control's number.

#include "preview/PreviewRuntime.h"

#include "core/models/behaviour/ActionCondition.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/RichCells.h"

namespace kv {

namespace {

using Test = ActionCondition::Test;

// Answers the questions a running step asks: whether its condition holds, and which text or number
// a reference stands for. conditionHolds looks for something to test in a fixed order, first a
// value of its own, then a cell of the subject, then the subject control itself, and shares
// textTest between them. resolveValue walks a similar order for references, and stepText puts its
// answer into the step's text. All of them are const and only read the play's state, so they can
// be called at any point in a run.
bool isOn(const QString& text)
{
    return RichCells::isTruthyWord(RichCells::trimmed(text).toString().toLower());
}

// Text that cannot be read as a number counts as 0, so "greater than abc" compares with 0.
double strictNumber(const QString& text)
{
    return RichCells::readDouble(text).value_or(0);
}

// The tests that read a text the same way whatever the text came from.
bool textTest(Test test, const QString& text, const QString& value)
{
    switch (test) {
    case Test::isEmpty:
        // The text is not trimmed here, so a single space is not empty, whereas isOn trims before
        // it looks.
        return text.isEmpty();
    case Test::isNotEmpty:
        return !text.isEmpty();
    case Test::equals:
        return equalIgnoringCase(text, value);
    case Test::notEquals:
        return !equalIgnoringCase(text, value);
    case Test::isOn:
        return isOn(text);
    case Test::isOff:
        return !isOn(text);
    case Test::contains:
        return containsIgnoringCase(text, value);
    // The number and selection tests end up here; callers answer those themselves before handing
    // over the rest.
    default:
        return false;
    }
}

} // namespace

// Decides whether a step may run. A step without a condition runs, and so does one whose condition
// names no subject or a subject the project no longer has.
bool PreviewRuntime::conditionHolds(const ActionCondition* condition, const KelvasterProject& project,
                                    const EventFacts& facts) const
{
    if (!condition) return true;
    const Test test = condition->test;
    const QString& value = condition->value;

    // A value of its own: a variable, an input of the module the step runs in, or a setting.
    std::optional<QString> own;
    // The first name that is set decides, and the others are ignored. A name without a stored
    // value reads as empty text but still counts as found, so isEmpty holds for it and the subject
    // is not consulted.
    if (condition->variableName)
        own = m_variableValues.value(*condition->variableName);
    else if (condition->parameterName)
        own = facts.value(*condition->parameterName);
    else if (condition->preferenceName)
        own = m_preferenceValues.value(*condition->preferenceName);
    if (own) {
        const QString& text = *own;
        switch (test) {
        case Test::isGreater:
            return Formula::readNumber(text) > Formula::readNumber(value);
        case Test::isLess:
            return Formula::readNumber(text) < Formula::readNumber(value);
        // A plain value has no rows to select, so both selection tests fail.
        case Test::hasSelection:
        case Test::hasNoSelection:
            return false;
        default:
            return textTest(test, text, value);
        }
    }

    if (!condition->subjectObjectID) return true;
    const auto subject = project.object(*condition->subjectObjectID);
    if (!subject) return true;

    if (condition->column) {
        const QString cell = cellValue(*subject, *condition->column);
        switch (test) {
        case Test::isGreater:
            // The cell is read by Formula::readNumber, the condition's value by strictNumber.
            return Formula::readNumber(cell) > strictNumber(value);
        case Test::isLess:
            return Formula::readNumber(cell) < strictNumber(value);
        case Test::hasSelection:
            // Asks about the subject's selected row as a whole; the column plays no part in it.
            return m_selectedRows.contains(subject->id);
        case Test::hasNoSelection:
            return !m_selectedRows.contains(subject->id);
        default:
            return textTest(test, cell, value);
        }
    }

    // These two flags make a test fail on the wrong kind of control. A label is neither on nor
    // off, and on a slider hasSelection and hasNoSelection are both false.
    const bool isList = subject->kind() == ObjectKind::listBox;
    const bool isSwitch = subject->kind() == ObjectKind::switchControl;
    switch (test) {
    case Test::isEmpty:
    case Test::isNotEmpty: {
        // The first source that fits supplies the text: what a text entry holds, then a text
        // stored for the control during play, then a label's designed text. Another control
        // without a stored text stays empty, so isEmpty holds for it.
        QString text;
        if (isTextEntry(subject->kind()))
            text = textValue(static_cast<const KTextField&>(*subject));
        else if (const auto stored = m_textValues.constFind(subject->id); stored != m_textValues.constEnd())
            text = *stored;
        else if (subject->kind() == ObjectKind::label)
            text = static_cast<const KLabel&>(*subject).text;
        return test == Test::isEmpty ? text.isEmpty() : !text.isEmpty();
    }
    case Test::equals:
    case Test::notEquals:
    case Test::contains:
        return textTest(test, currentValueText(*subject), value);
    case Test::isOn:
        return isSwitch && boolValue(static_cast<const KSwitch&>(*subject));
    case Test::isOff:
        return isSwitch && !boolValue(static_cast<const KSwitch&>(*subject));
    case Test::isGreater:
        return controlNumber(*subject) > strictNumber(value);
    case Test::isLess:
        return controlNumber(*subject) < strictNumber(value);
    case Test::hasSelection:
        return isList && m_selectedRows.contains(subject->id);
    case Test::hasNoSelection:
        return isList && !m_selectedRows.contains(subject->id);
    }
    return true;
}

// Gives the number that isGreater and isLess compare for a control. Kinds without a number of
// their own count as 0.
double PreviewRuntime::controlNumber(const KelvasterObject& object) const
{
    switch (object.kind()) {
    case ObjectKind::slider:
        return numberValue(static_cast<const KSlider&>(object));
    case ObjectKind::picker:
        // A picker counts by the index of its choice, not by its text, and by its designed index
        // until another is stored.
        return double(m_indexValues.value(object.id, static_cast<const KPicker&>(object).selectedIndex));
    case ObjectKind::textField:
    case ObjectKind::textArea:
        return strictNumber(textValue(static_cast<const KTextField&>(object)));
    case ObjectKind::timer:
        // The elapsed time is divided by 3600, so 5400 reads as 1.5, and a condition on a timer
        // has to be written in that unit.
        return m_timerElapsed.value(object.id, 0.0) / 3600.0;
    case ObjectKind::listBox:
        // A list's number is how many rows it has.
        return double(rows(static_cast<const KListBox&>(object)).size());
    default:
        return 0;
    }
}

// Finds the text a reference stands for. The sources are tried from top to bottom and the first
// one set wins, even if its value is empty; whatever cannot be resolved gives empty text rather
// than an error.
QString PreviewRuntime::resolveValue(const ValueRef& ref, const KelvasterProject& project,
                                     const EventFacts& facts) const
{
    if (ref.parameterName) return facts.value(*ref.parameterName);
    // Event facts share the map with the module's inputs, and the prefix keeps them apart: the
    // fact "row" is looked up as "event:row".
    if (ref.eventFact) return facts.value(u"event:"_qs + *ref.eventFact);
    if (ref.preferenceName) return m_preferenceValues.value(*ref.preferenceName);
    if (ref.variableName) return m_variableValues.value(*ref.variableName);
    if (ref.property == ValueRef::Property::result && ref.stepID) return m_stepResults.value(*ref.stepID);
    if (!ref.objectID) return QString();
    const auto object = project.object(*ref.objectID);
    if (!object) return QString();
    switch (ref.property) {
    case ValueRef::Property::text:
        return currentValueText(*object);
    case ValueRef::Property::value:
        // For a document the value is its current page, which is 1 until another has been stored.
        if (object->kind() == ObjectKind::document)
            return QString::number(m_documentPages.value(object->id, 1));
        return currentValueText(*object);
    case ValueRef::Property::selectedIndex:
        // Empty text, not 0, marks a control that has no index, so it cannot be mistaken for a
        // real one.
        if (object->kind() != ObjectKind::picker) return QString();
        return QString::number(
            m_indexValues.value(object->id, static_cast<const KPicker&>(*object).selectedIndex));
    case ValueRef::Property::selectedRow:
        if (object->kind() != ObjectKind::listBox) return QString();
        // A list with nothing selected gives -1, which no row position can be.
        return QString::number(m_selectedRows.value(object->id, -1));
    case ValueRef::Property::rowCount:
        // A list box is counted even without a bound table; any other control needs one.
        if (!boundTable(*object) && object->kind() != ObjectKind::listBox) return QString();
        return QString::number(rowsForControl(*object).size());
    case ValueRef::Property::cell:
        return cellValue(*object, ref.column.value_or(QString()));
    case ValueRef::Property::result:
        // Reached by a result reference that names an object but no step, as one with a step was
        // answered above.
        return QString();
    }
    return QString();
}

// Without a reference the step's own text is used as it stands. With one, the resolved value
// replaces every "{}" in it: "Total: {}" and 12 give "Total: 12". If the text has no "{}", the
// value is returned alone and the text is ignored.
QString PreviewRuntime::stepText(const ActionRule& step, const KelvasterProject& project,
                                 const EventFacts& facts) const
{
    if (!step.valueRef) return step.stringValue;
    const QString resolved = resolveValue(*step.valueRef, project, facts);
    if (!step.stringValue.contains(u"{}")) return resolved;
    // Copied first, because replace changes the string it is called on and the step must keep its
    // placeholder for the next run.
    QString text = step.stringValue;
    return text.replace(u"{}"_qs, resolved);
}

} // namespace kv
