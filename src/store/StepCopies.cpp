/*
 * Duplicates lists of rule steps, then repoints the references inside the duplicates. Every copy()
 * call adds to one id map and one flat list of copies, which finish() then walks. So finish()
 * belongs after the last copy() call, and can join steps copied in separate calls.
 */
#include "store/StepCopies.h"

#include "core/models/project/KelvasterProject.h"

namespace kv {

QList<ActionRulePtr> StepCopies::copy(const QList<ActionRulePtr>& steps)
{
    QList<ActionRulePtr> copies;
    copies.reserve(steps.size());
    for (const auto& step : steps)
        copies.append(step->copy());
    // A copy has the shape of its original, so both walks meet the steps in the same order.
    const auto originals = flattenSteps(steps);
    const auto made = flattenSteps(copies);
    for (qsizetype i = 0; i < originals.size() && i < made.size(); ++i)
        m_stepIDs.insert(originals[i]->id, made[i]->id);
    m_made.append(made);
    return copies;
}

// An id missing from the maps is left as it is, so a copy still points at a step or object outside
// the copied set.
void StepCopies::finish(const QHash<QUuid, QUuid>& objectIDs) const
{
    const auto renewObject = [&](std::optional<QUuid>& id) {
        if (id && objectIDs.contains(*id)) id = objectIDs.value(*id);
    };
    const auto renewRef = [&](std::optional<ValueRef>& ref) {
        if (!ref) return;
        if (ref->stepID && m_stepIDs.contains(*ref->stepID)) ref->stepID = m_stepIDs.value(*ref->stepID);
        renewObject(ref->objectID);
    };
    for (const auto& step : m_made) {
        renewObject(step->targetObjectID);
        renewObject(step->sourceObjectID);
        if (step->condition) renewObject(step->condition->subjectObjectID);
        renewRef(step->valueRef);
        for (auto& argument : step->arguments)
            renewRef(argument.valueRef);
    }
}

} // namespace kv
