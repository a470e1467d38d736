#pragma once

#include "core/values/EnumTable.h"

namespace kv {

// The fields of a step (`ActionRule`), in the order the step declares them, so that per-verb
// tables can say which field a gap fills or a new step sets without holding a pointer to a member.
// The raw text is the field's key in the project file.
enum class StepField {
    id,
    verb,
    targetObjectID,
    sourceObjectID,
    targetTable,
    stringValue,
    boolValue,
    numberValue,
    condition,
    valueRef,
    position,
    columnName,
    resultColumn,
    targetPreference,
    thenSteps,
    elseSteps,
    place,
    confirms,
    areaID,
    option,
    paperName,
    moduleID,
    arguments
};

template <> struct EnumTable<StepField>
{
    static constexpr auto rows = std::to_array<EnumRow<StepField>>({
        {StepField::id, u"id"},
        {StepField::verb, u"verb"},
        {StepField::targetObjectID, u"targetObjectID"},
        {StepField::sourceObjectID, u"sourceObjectID"},
        {StepField::targetTable, u"targetTable"},
        {StepField::stringValue, u"stringValue"},
        {StepField::boolValue, u"boolValue"},
        {StepField::numberValue, u"numberValue"},
        {StepField::condition, u"condition"},
        {StepField::valueRef, u"valueRef"},
        {StepField::position, u"position"},
        {StepField::columnName, u"columnName"},
        {StepField::resultColumn, u"resultColumn"},
        {StepField::targetPreference, u"targetPreference"},
        {StepField::thenSteps, u"thenSteps"},
        {StepField::elseSteps, u"elseSteps"},
        {StepField::place, u"place"},
        {StepField::confirms, u"confirms"},
        {StepField::areaID, u"areaID"},
        {StepField::option, u"option"},
        {StepField::paperName, u"paperName"},
        {StepField::moduleID, u"moduleID"},
        {StepField::arguments, u"arguments"},
    });
};
static_assert(tableIsInDeclarationOrder<StepField>());

// Whether a verb's gaps may fill the field: every field but the step's identity, its place on the
// wiring board and its else-steps, which belong to the step itself, and its condition and the
// flag for asking first, which the condition editor fills for every verb alike.
constexpr bool isGapField(StepField field)
{
    switch (field) {
    case StepField::id:
    case StepField::verb:
    case StepField::position:
    case StepField::elseSteps:
    case StepField::condition:
    case StepField::confirms:
        return false;
    default:
        return true;
    }
}

} // namespace kv
