#pragma once

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/behaviour/HandlerNote.h"

namespace kv {

// A trigger and the steps it runs, with what was said about it. Shared by reference.
class EventHandler
{
public:
    QUuid id;
    ActionTrigger trigger = ActionTrigger::tapped;
    QList<ActionRulePtr> steps;
    QList<HandlerNote> notes;
    // Steps of its file that could not be read (a verb this designer does not know), as they were
    // written: never run or shown, and written back after the others, so a save keeps them.
    QList<JsonReader::Unread> unreadSteps;

    explicit EventHandler(ActionTrigger trigger, QList<ActionRulePtr> steps = {},
                          QList<HandlerNote> notes = {});
    static std::shared_ptr<EventHandler> make(ActionTrigger trigger, QList<ActionRulePtr> steps = {})
    {
        return std::make_shared<EventHandler>(trigger, std::move(steps));
    }

    static std::shared_ptr<EventHandler> decode(JsonReader& reader);
    QJsonObject encode() const;
};

using EventHandlerPtr = std::shared_ptr<EventHandler>;

} // namespace kv
