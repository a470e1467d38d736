#pragma once

#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/ObjectKind.h"
#include "core/values/JsonReader.h"
#include "core/values/JsonWriter.h"

#include <QList>

#include <memory>

namespace kv {

// The base of every design object: identity, visibility, the layout flag and the event handlers.
// Objects are shared by reference and equal only when they are the same instance.
//
// Coding pattern of every class: one flat JSON object. A class decodes its own keys first and then
// the base keys (decodeBase); it encodes the base first (so "kind" and the base keys come first)
// and then its own keys. Handlers are never part of an object's JSON: whatever stores objects keeps
// their handlers apart and attaches them after reading.
class KelvasterObject : public std::enable_shared_from_this<KelvasterObject>
{
public:
    QUuid id;
    QString name;
    bool isVisible = true;
    bool isEnabled = true;
    bool fillsHeight = false;
    QList<EventHandlerPtr> handlers;

    static constexpr ObjectKind classKind = ObjectKind::label;

    explicit KelvasterObject(QString name);
    virtual ~KelvasterObject() = default;
    KelvasterObject(const KelvasterObject&) = delete;
    KelvasterObject& operator=(const KelvasterObject&) = delete;

    // The kind of the object's dynamic class.
    virtual ObjectKind kind() const { return classKind; }
    QString kindName() const { return rawText(kind()); }

    // The first handler for the trigger, in list order.
    EventHandlerPtr handler(ActionTrigger trigger) const;
    // Removes every handler of the trigger; true when the list changed.
    bool removeHandler(ActionTrigger trigger);
    // Replaces the first handler of the same trigger or appends, then keeps handlers in trigger order.
    void setHandler(EventHandlerPtr handler);

    // The triggers the object's kind offers.
    QList<ActionTrigger> offeredTriggers() const { return offeredTriggers(kind()); }
    static QList<ActionTrigger> offeredTriggers(ObjectKind kind);

    // The object's JSON, without its handlers.
    QJsonObject encode() const;
    virtual void encodeFields(JsonWriter& writer) const;

protected:
    // Reads the base keys ("id", "name", "isVisible", "isEnabled", "fillsHeight").
    void decodeBase(JsonReader& reader);
};

using KelvasterObjectPtr = std::shared_ptr<KelvasterObject>;

// Declares the kind of a design-object class.
#define KV_OBJECT_KIND(kindCase)                                                                             \
    static constexpr ObjectKind classKind = ObjectKind::kindCase;                                            \
    ObjectKind kind() const override                                                                         \
    {                                                                                                        \
        return classKind;                                                                                    \
    }

} // namespace kv
