#pragma once

// The fields of a step that its gaps and its condition edit, one row per field, keyed by the field's
// stored name ("targetObjectID", "numberValue", "place", "condition.test" …). Each row reads and
// writes the step with the rule of its gap: a radius the step watches is no distance below nothing,
// a typed coordinate must read as one (GapRules), an area is named by its id, and a text a menu
// leaves empty stores none where the step keeps none. The step editor binds its gaps to these keys
// and writes through the store's setStepProperty, so the rules hold without a window.

#include "core/authoring/PropertyTable.h"
#include "core/models/behaviour/ValueRef.h"

#include <memory>

namespace kv {

class ActionRule;
class KScreen;
using KScreenPtr = std::shared_ptr<KScreen>;

// A step with the screen its gaps look at (the owner's screen, or the one shown).
struct StepGap
{
    ActionRule& step;
    KScreenPtr screen;
    // The module the step belongs to; none for a handler's step.
    std::optional<QUuid> module = std::nullopt;
};

using StepProperty = PropertyRowOf<StepGap>;

// The fields a command gives a new step at once (the remote control's flow and module commands),
// each written only when given; the others keep what the step holds. A module given by a name no
// module has is none: the step calls nothing.
struct StepArguments
{
    std::optional<QUuid> targetObjectID;
    std::optional<QString> targetTable;
    std::optional<QUuid> sourceObjectID;
    std::optional<QString> stringValue;
    std::optional<bool> boolValue;
    std::optional<double> numberValue;
    std::optional<QString> option;
    std::optional<QString> columnName;
    std::optional<QString> place;
    std::optional<ValueRef> valueRef;
    std::optional<std::optional<QUuid>> moduleID;

    void applyTo(ActionRule& step) const;
    // Why the step's gaps would refuse these fields once applied to it (a radius below nothing, a
    // coordinate that does not read), asked of the gap rules; none when every field stands.
    std::optional<QString> refusal(const ActionRule& step, const KelvasterProject& project) const;
};

namespace StepProperties {

const QList<StepProperty>& rows();
// The row by key; null when no row has it.
const StepProperty* find(QStringView key);
// An optional id as a row reads and writes it: the id without braces, the empty text for none.
QString idText(const std::optional<QUuid>& id);

} // namespace StepProperties

} // namespace kv
