#pragma once

#include "core/models/behaviour/ActionTrigger.h"

#include <QHashFunctions>
#include <QUuid>

namespace kv {

// The step list a step belongs to: the handler of an object for a trigger, or a module. Never stored.
struct StepOwner
{
    enum class Kind { handler, module };

    Kind kind = Kind::handler;
    QUuid id; // the object's id for a handler, the module's id for a module
    ActionTrigger trigger = ActionTrigger::tapped;

    static StepOwner handler(const QUuid& objectID, ActionTrigger trigger)
    {
        return {Kind::handler, objectID, trigger};
    }
    static StepOwner module(const QUuid& moduleID) { return {Kind::module, moduleID, ActionTrigger::tapped}; }

    bool isModule() const { return kind == Kind::module; }

    bool operator==(const StepOwner& other) const
    {
        return kind == other.kind && id == other.id && (kind == Kind::module || trigger == other.trigger);
    }
};

inline size_t qHash(const StepOwner& owner, size_t seed = 0)
{
    if (owner.isModule()) return qHashMulti(seed, 1, owner.id);
    return qHashMulti(seed, 0, owner.id, rawText(owner.trigger));
}

} // namespace kv
