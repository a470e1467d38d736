/*
 * Builds event handlers and turns them into JSON and back, leaving the steps to ActionRule and the
 * notes to HandlerNote.
 */
#include "core/models/behaviour/EventHandler.h"

#include "core/values/JsonWriter.h"

namespace kv {

EventHandler::EventHandler(ActionTrigger trigger, QList<ActionRulePtr> steps, QList<HandlerNote> notes)
    : id(QUuid::createUuid()), trigger(trigger), steps(std::move(steps)), notes(std::move(notes))
{
}

std::shared_ptr<EventHandler> EventHandler::decode(JsonReader& r)
{
    const QUuid id = r.uuidOrNew(u"id");
    const ActionTrigger trigger = r.requiredEnum(u"trigger", ActionTrigger::tapped);
    auto handler = std::make_shared<EventHandler>(trigger);
    // The constructor has just made a fresh id; this replaces it with the one obtained from the
    // reader, so a stored handler keeps its identity.
    handler->id = id;
    handler->steps = ActionRule::decodeList(r, u"steps");
    handler->notes = r.objectList(u"notes", HandlerNote::decode);
    return handler;
}

QJsonObject EventHandler::encode() const
{
    JsonWriter w;
    w.set(u"id", id);
    w.set(u"trigger", trigger);
    ActionRule::writeList(w, u"steps", steps);
    // With no notes the key is left out entirely.
    if (!notes.isEmpty()) w.setList(u"notes", notes, [](const HandlerNote& n) { return n.encode(); });
    return w.take();
}

} // namespace kv
