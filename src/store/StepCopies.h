#pragma once

// Copies of steps made together, as a paste, a duplicate or a copied screen makes them: every
// copy has fresh ids at every depth, and a step of the copied set that took its value from
// another step of the set takes it from that step's copy.

#include "core/models/behaviour/ActionRule.h"

#include <QHash>

namespace kv {

class StepCopies
{
public:
    // Deep copies of the steps, recorded for finish().
    QList<ActionRulePtr> copy(const QList<ActionRulePtr>& steps);

    // Points the references inside the copies at the copies: step references always, and
    // object references by `objectIDs` (old id → new id).
    void finish(const QHash<QUuid, QUuid>& objectIDs = {}) const;

    const QHash<QUuid, QUuid>& stepIDs() const { return m_stepIDs; }

private:
    QHash<QUuid, QUuid> m_stepIDs;
    QList<ActionRulePtr> m_made;
};

} // namespace kv
