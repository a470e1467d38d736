/*
 * Gives the screen objects their common base: identity, visibility, event handlers and the shared
 * JSON keys. encode makes a writer and calls the overridden encodeFields, where a derived class
 * first calls this version and then adds its own keys. Reading goes the other way round: a derived
 * decode makes an object with a placeholder name, and decodeBase then fills in the real id and
 * name. setHandler keeps the handlers in trigger order, one per trigger as long as they are added
 * through it.
 */
#include "core/models/objects/KelvasterObject.h"

#include <algorithm>

namespace kv {

// Each new object starts with an id of its own; decodeBase replaces it when an object is read.
KelvasterObject::KelvasterObject(QString name) : id(QUuid::createUuid()), name(std::move(name)) {}

EventHandlerPtr KelvasterObject::handler(ActionTrigger trigger) const
{
    for (const auto& h : handlers)
        if (h->trigger == trigger) return h;
    return nullptr;
}

bool KelvasterObject::removeHandler(ActionTrigger trigger)
{
    // Removes every handler of the trigger, not just the first, and tells whether there was one.
    return handlers.removeIf([trigger](const EventHandlerPtr& h) { return h->trigger == trigger; }) > 0;
}

void KelvasterObject::setHandler(EventHandlerPtr newHandler)
{
    // The new handler is dereferenced during the search and the sort, so it must not be null.
    auto same = std::find_if(handlers.begin(), handlers.end(),
                             [&](const EventHandlerPtr& h) { return h->trigger == newHandler->trigger; });
    if (same != handlers.end())
        *same = std::move(newHandler);
    else
        handlers.append(std::move(newHandler));
    // Sorting by the enum's values makes the order independent of the order in which handlers were
    // set. Reordering ActionTrigger would therefore reorder the handlers as well.
    std::stable_sort(handlers.begin(), handlers.end(),
                     [](const EventHandlerPtr& a, const EventHandlerPtr& b) {
                         return static_cast<int>(a->trigger) < static_cast<int>(b->trigger);
                     });
}

QList<ActionTrigger> KelvasterObject::offeredTriggers(ObjectKind kind)
{
    using T = ActionTrigger;
    // There is no default branch, so a compiler that warns about unhandled enum values can point
    // out a new kind; the return after the switch serves values outside the enum.
    switch (kind) {
    case ObjectKind::screen:
        return {T::opening, T::appears, T::disappears};
    case ObjectKind::barButton:
    case ObjectKind::button:
        return {T::tapped};
    case ObjectKind::tabBar:
    case ObjectKind::tabItem:
        return {T::tabSelected};
    case ObjectKind::textField:
    case ObjectKind::textArea:
        return {T::textChanged, T::editingEnded};
    case ObjectKind::switchControl:
    case ObjectKind::slider:
    case ObjectKind::datePicker:
    case ObjectKind::picker:
        return {T::valueChanged};
    case ObjectKind::listBox:
        return {T::appears, T::rowSelected, T::headerTapped, T::pulledToRefresh};
    case ObjectKind::calendar:
        return {T::appears, T::dateSelected, T::rowSelected};
    case ObjectKind::photoGrid:
        return {T::appears, T::rowSelected};
    case ObjectKind::canvas:
        return {T::rowSelected, T::rowMoved, T::rowHeld, T::strokeEnded};
    case ObjectKind::gantt:
        return {T::rowSelected, T::rowMoved, T::rowHeld};
    case ObjectKind::camera:
        return {T::appears, T::recognized, T::rowSelected, T::photoTaken};
    case ObjectKind::document:
        return {T::appears, T::documentOpened, T::pageChanged, T::linkTapped};
    case ObjectKind::map:
        return {T::appears, T::rowSelected,   T::rowMoved,        T::mapTapped,
                T::mapHeld, T::regionChanged, T::locationChanged, T::nearby};
    case ObjectKind::model:
        return {T::appears, T::rowSelected, T::rowHeld, T::regionChanged};
    case ObjectKind::areaGrid:
        return {T::rowSelected};
    case ObjectKind::app:
        return {T::launched,       T::putAway,    T::cameBack,  T::turned, T::appearanceChanged,
                T::networkChanged, T::batteryLow, T::memoryLow, T::ended};
    // These kinds offer no triggers; the timer is among them, so its ticks are not offered as an
    // event here.
    case ObjectKind::navigationBar:
    case ObjectKind::scrollForm:
    case ObjectKind::label:
    case ObjectKind::imageView:
    case ObjectKind::divider:
    case ObjectKind::spacer:
    case ObjectKind::chart:
    case ObjectKind::timer:
    case ObjectKind::settingsList:
        return {};
    }
    return {};
}

QJsonObject KelvasterObject::encode() const
{
    JsonWriter writer;
    encodeFields(writer);
    return writer.take();
}

void KelvasterObject::encodeFields(JsonWriter& w) const
{
    w.set(u"kind", kind());
    w.set(u"id", id);
    w.set(u"name", name);
    w.set(u"isVisible", isVisible);
    w.set(u"isEnabled", isEnabled);
    // Written only when set; without the key, decodeBase falls back on the object's current value.
    if (fillsHeight) w.set(u"fillsHeight", true);
}

void KelvasterObject::decodeBase(JsonReader& r)
{
    // The id handed out by the constructor is overwritten here, so an id taken from the object
    // before this call no longer matches it.
    id = r.uuidOrNew(u"id");
    name = r.requiredString(u"name");
    isVisible = r.boolean(u"isVisible", isVisible);
    isEnabled = r.boolean(u"isEnabled", isEnabled);
    fillsHeight = r.boolean(u"fillsHeight", fillsHeight);
}

} // namespace kv
