/*
 * Turns the editable fields of a step into a table of rows that read them as a PropertyValue and
 * write them back with a refusal in words. Small factories make the rows for ids, flags, optional
 * texts and parts of the condition. A write first checks what kind of value it was handed, then
 * stores it; optional texts and the number also pass GapRules on a copy before the step changes.
 * StepArguments is a second way in, for several fields at once: refusal() tries them on a copy,
 * and applyTo() writes them without asking, so the caller asks first.
 */
#include "core/authoring/StepProperties.h"

#include "core/authoring/ConditionRules.h"
#include "core/authoring/GapRules.h"
#include "core/values/JsonTextBounds.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include <cmath>

namespace kv {

namespace {

using StepWritten = std::expected<void, QString>;

// The value must already hold a text: a number or a flag is refused, not converted. The rows for
// ids, texts and choices all start here, so they refuse with the same words.
std::expected<QString, QString> stepText(const PropertyValue& value)
{
    const auto* text = std::get_if<QString>(&value);
    if (!text) return std::unexpected(u"That is not a text."_qs);
    return *text;
}

// The value stored into a copy of the step first: a gap whose rule refuses it leaves the step as
// it was.
StepWritten checkedStepWrite(const KelvasterProject& project, ActionRule& step, StepField field,
                     const std::function<void(ActionRule&)>& store)
{
    // The rule judges a whole step, not a loose value, so the new value has to sit among the
    // step's other fields before it can be asked.
    ActionRule probe = step;
    store(probe);
    if (const auto refusal = GapRules::fieldRefusal(probe, field, project)) return std::unexpected(*refusal);
    // This is the second run of store, the first being on the probe. It must therefore do the same
    // both times and touch nothing but the step it is handed.
    store(step);
    return {};
}

// The field must be one that idField knows as an id, because its result is dereferenced in both
// directions. The raw name of the field becomes the key the row is found by.
StepProperty stepIdRow(StepField field)
{
    StepProperty row{rawText(field), rawText(field), PropertyField::choice};
    // The field is captured by value because the row lives on in the static table long after this
    // call has returned.
    row.read = [field](const StepGap& gap) -> PropertyValue {
        return StepProperties::idText(*gap.step.idField(field));
    };
    row.write = [field](KelvasterProject&, StepGap& gap, const PropertyValue& value) -> StepWritten {
        const auto text = stepText(value);
        if (!text) return std::unexpected(text.error());
        const QUuid id = QUuid::fromString(*text);
        // fromString gives a null id for a text it cannot parse, so null from a non-empty text is
        // an error, while null from the empty text clears the field. Whether the id belongs to
        // anything in the project is not asked here.
        if (!text->isEmpty() && id.isNull()) return std::unexpected(u"That names nothing."_qs);
        *gap.step.idField(field) = id.isNull() ? std::nullopt : std::optional<QUuid>(id);
        return {};
    };
    return row;
}

// The pointer to member lets one factory serve both boolValue and confirms. A flag is stored
// directly, without asking GapRules.
StepProperty stepFlagRow(QString key, bool ActionRule::*member)
{
    StepProperty row{key, key, PropertyField::flag};
    row.read = [member](const StepGap& gap) -> PropertyValue { return gap.step.*member; };
    row.write = [member](KelvasterProject&, StepGap& gap, const PropertyValue& value) -> StepWritten {
        const auto* on = std::get_if<bool>(&value);
        if (!on) return std::unexpected(u"That is neither on nor off."_qs);
        gap.step.*member = *on;
        return {};
    };
    return row;
}

// An optional text of the step; where the step keeps none for the empty text, it stores none, and
// an empty text given to a step holding none leaves none (both read as the empty text).
StepProperty stepOptionalTextRow(StepField field, bool emptyIsNone)
{
    StepProperty row{rawText(field), rawText(field), PropertyField::text};
    row.read = [field](const StepGap& gap) -> PropertyValue {
        return gap.step.optionalTextField(field)->value_or(QString());
    };
    row.write = [field, emptyIsNone](KelvasterProject& project, StepGap& gap, const PropertyValue& value) -> StepWritten {
        const auto text = stepText(value);
        if (!text) return std::unexpected(text.error());
        // With emptyIsNone false the result depends on what the step holds now: a step holding "A"
        // that is given "" keeps an empty text, while one holding none stays at none. With
        // emptyIsNone true, "" gives none in both cases. Reading a none and writing it straight
        // back thus changes nothing.
        const bool none = emptyIsNone || !*gap.step.optionalTextField(field);
        const std::optional<QString> stored = none && text->isEmpty() ? std::nullopt : std::optional<QString>(*text);
        return checkedStepWrite(project, gap.step, field,
                            [&](ActionRule& step) { *step.optionalTextField(field) = stored; });
    };
    return row;
}

// A part of the step's condition; a step without one refuses.
StepProperty stepConditionRow(QString key, PropertyField field,
                          std::function<PropertyValue(const ActionCondition&)> read,
                          std::function<StepWritten(const KelvasterProject&, const StepGap&, ActionCondition&,
                                                const PropertyValue&)>
                              write)
{
    StepProperty row{key, key, field};
    row.read = [read](const StepGap& gap) -> PropertyValue {
        // Without a condition each part reads as the empty text, even a choice, so a reader need
        // not look at the condition first; writing is stricter and refuses.
        return gap.step.condition ? read(*gap.step.condition) : PropertyValue(QString());
    };
    row.write = [write](KelvasterProject& project, StepGap& gap, const PropertyValue& value) -> StepWritten {
        if (!gap.step.condition) return std::unexpected(u"The step has no condition."_qs);
        // The condition is handed over by reference and changed in place, so a write has to finish
        // its checks before it assigns anything.
        return write(project, gap, *gap.step.condition, value);
    };
    return row;
}

QList<StepProperty> makeStepRows()
{
    StepProperty text{u"stringValue"_qs, u"stringValue"_qs, PropertyField::text};
    text.read = [](const StepGap& gap) -> PropertyValue { return gap.step.stringValue; };
    text.write = [](KelvasterProject&, StepGap& gap, const PropertyValue& value) -> StepWritten {
        const auto typed = stepText(value);
        if (!typed) return std::unexpected(typed.error());
        gap.step.stringValue = *typed;
        return {};
    };

    // A radius the step watches is no distance below nothing.
    StepProperty number{u"numberValue"_qs, u"numberValue"_qs, PropertyField::number};
    number.read = [](const StepGap& gap) -> PropertyValue { return gap.step.numberValue; };
    number.write = [](KelvasterProject& project, StepGap& gap, const PropertyValue& value) -> StepWritten {
        const auto* given = std::get_if<double>(&value);
        if (!given) return std::unexpected(u"That is not a number."_qs);
        // This stops infinity and NaN ahead of the gap's rule. NaN makes every ordered comparison
        // false, so a range test could let it through, and JSON has no number for either.
        if (!std::isfinite(*given)) return std::unexpected(u"That number is too large to keep."_qs);
        return checkedStepWrite(project, gap.step, StepField::numberValue,
                            [&](ActionRule& step) { step.numberValue = *given; });
    };

    // On: a condition of its own (the screen's first field is not empty; without a screen, the
    // first value the step can see) unless it has one; off: none.
    StepProperty condition{u"condition"_qs, u"condition"_qs, PropertyField::flag};
    condition.read = [](const StepGap& gap) -> PropertyValue { return gap.step.condition != nullptr; };
    condition.write = [](KelvasterProject& project, StepGap& gap, const PropertyValue& value) -> StepWritten {
        const auto* on = std::get_if<bool>(&value);
        if (!on) return std::unexpected(u"That is neither on nor off."_qs);
        if (!*on) {
            // Switching off drops the condition with its subject, column, test and value;
            // switching on again starts from a fresh one. Switching on a step that already has a
            // condition leaves that one untouched.
            gap.step.condition.reset();
        } else if (!gap.step.condition) {
            gap.step.condition = ConditionRules::fresh(gap.screen);
            const auto subjects = ConditionRules::subjects(project, gap.screen, gap.module);
            // A fresh condition that names no subject object takes the first subject on offer. If
            // there is none either, the condition still exists, just without a subject object.
            if (!gap.step.condition->subjectObjectID && !subjects.isEmpty())
                ConditionRules::setSubject(*gap.step.condition, subjects.first().key, project, gap.screen, gap.module);
        }
        return {};
    };

    return {
        stepIdRow(StepField::targetObjectID),
        stepIdRow(StepField::sourceObjectID),
        stepIdRow(StepField::areaID),
        stepOptionalTextRow(StepField::targetTable, false),
        text,
        stepFlagRow(u"boolValue"_qs, &ActionRule::boolValue),
        number,
        stepOptionalTextRow(StepField::columnName, true),
        stepOptionalTextRow(StepField::resultColumn, false),
        stepOptionalTextRow(StepField::targetPreference, false),
        stepOptionalTextRow(StepField::place, false),
        stepOptionalTextRow(StepField::option, false),
        stepOptionalTextRow(StepField::paperName, true),
        stepFlagRow(u"confirms"_qs, &ActionRule::confirms),
        condition,
        stepConditionRow(
            u"condition.subject"_qs, PropertyField::choice,
            [](const ActionCondition& c) -> PropertyValue { return ConditionRules::subjectKey(c); },
            [](const KelvasterProject& project, const StepGap& gap, ActionCondition& c, const PropertyValue& value) -> StepWritten {
                const auto key = stepText(value);
                if (!key) return std::unexpected(key.error());
                // A key says nothing by itself about where its subject is found, so the project,
                // the screen and the module go along with it.
                ConditionRules::setSubject(c, *key, project, gap.screen, gap.module);
                return {};
            }),
        stepConditionRow(
            u"condition.column"_qs, PropertyField::choice,
            [](const ActionCondition& c) -> PropertyValue { return c.column.value_or(QString()); },
            [](const KelvasterProject&, const StepGap&, ActionCondition& c, const PropertyValue& value) -> StepWritten {
                const auto choice = stepText(value);
                if (!choice) return std::unexpected(choice.error());
                c.column = ConditionRules::columnOfChoice(*choice);
                return {};
            }),
        stepConditionRow(
            u"condition.test"_qs, PropertyField::choice,
            [](const ActionCondition& c) -> PropertyValue { return rawText(c.test); },
            [](const KelvasterProject&, const StepGap&, ActionCondition& c, const PropertyValue& value) -> StepWritten {
                const auto key = stepText(value);
                if (!key) return std::unexpected(key.error());
                // The read gives the raw name of the test, so what was read can be written back.
                // An unknown name is refused before the assignment, and the old test stays.
                const auto test = enumFromRaw<ActionCondition::Test>(*key);
                if (!test) return std::unexpected(u"“"_qs + *key + u"” is not one of the tests."_qs);
                c.test = *test;
                return {};
            }),
        stepConditionRow(
            u"condition.value"_qs, PropertyField::text,
            [](const ActionCondition& c) -> PropertyValue { return c.value; },
            [](const KelvasterProject&, const StepGap&, ActionCondition& c, const PropertyValue& value) -> StepWritten {
                const auto typed = stepText(value);
                if (!typed) return std::unexpected(typed.error());
                c.value = *typed;
                return {};
            }),
    };
}

} // namespace

namespace StepProperties {

const QList<StepProperty>& rows()
{
    // Built on the first call and never changed afterwards, so the rows stay at their addresses
    // for the rest of the run.
    static const QList<StepProperty> table = makeStepRows();
    return table;
}

const StepProperty* find(QStringView key)
{
    return PropertyTable::find(rows(), key);
}

QString idText(const std::optional<QUuid>& id)
{
    // QUuid::fromString also reads the form without braces, so the id row takes back what this
    // gives.
    return id ? id->toString(QUuid::WithoutBraces) : QString();
}

} // namespace StepProperties

// Each given field overwrites the step's own and the rest stay. A given text is stored as it is,
// even when empty, unlike in the rows where an empty text can become none. moduleID is doubly
// optional: the outer none leaves the module alone, an inner none takes it away.
void StepArguments::applyTo(ActionRule& step) const
{
    if (targetObjectID) step.targetObjectID = *targetObjectID;
    if (targetTable) step.targetTable = *targetTable;
    if (sourceObjectID) step.sourceObjectID = *sourceObjectID;
    if (stringValue) step.stringValue = *stringValue;
    if (boolValue) step.boolValue = *boolValue;
    if (numberValue) step.numberValue = *numberValue;
    if (option) step.option = *option;
    if (columnName) step.columnName = *columnName;
    if (place) step.place = *place;
    if (valueRef) step.valueRef = *valueRef;
    if (moduleID) step.moduleID = *moduleID;
}

// Gives the first reason found, texts before gap rules, and leaves the step itself unchanged.
std::optional<QString> StepArguments::refusal(const ActionRule& step, const KelvasterProject& project) const
{
    // Each text is one a project file keeps.
    for (const auto* text : {&targetTable, &stringValue, &option, &columnName, &place})
        if (*text)
            if (auto refused = JsonTextBounds::textRefusal(**text)) return refused;
    // All given fields go onto the copy before a rule is asked, so a number is judged beside the
    // option or target that came with it. The rules see the whole probe, so a number or place the
    // step already held is judged too, even when neither was given.
    const ActionRulePtr probe = step.copy();
    applyTo(*probe);
    for (const StepField field : {StepField::numberValue, StepField::place})
        if (auto refused = GapRules::fieldRefusal(*probe, field, project)) return refused;
    return std::nullopt;
}

} // namespace kv
