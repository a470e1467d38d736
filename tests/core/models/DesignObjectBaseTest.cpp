/*
 * Checks what design objects have in common: the base keys read from and written to JSON, the
 * order of the event handlers, and the triggers offered for a kind of object. readBase runs the
 * base decoding alone on a plain object, so the JSON tests see its result without that of a
 * particular kind.
 */
#include "core/models/objects/KelvasterObject.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Gives null when decoding is refused, so a test can check for refusal and success with a plain
// truth test.
std::shared_ptr<KelvasterObject> readBase(const QJsonObject& json)
{
    auto result = JsonReader::decode(json, [](JsonReader& r) {
        auto object = std::make_shared<KelvasterObject>(QString());
        // The using declaration makes decodeBase public under the name of this struct. The pointer
        // taken through it still has the type of a KelvasterObject member, so it can be called on
        // a plain object and no Access is ever created.
        struct Access : KelvasterObject
        {
            using KelvasterObject::decodeBase;
        };
        (object.get()->*(&Access::decodeBase))(r);
        return object;
    });
    return result ? *result : nullptr;
}

EventHandlerPtr handlerFor(ActionTrigger trigger)
{
    return EventHandler::make(trigger);
}

} // namespace

TEST(DesignObjectBase, BaseKeys)
{
    auto object = readBase(QJsonObject{{u"kind"_qs, u"Divider"_qs}, {u"name"_qs, u"Line"_qs}});
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->isVisible);
    EXPECT_TRUE(object->isEnabled);
    EXPECT_FALSE(object->fillsHeight);
    // An id alone is not enough to read an object, whereas the kind and name above are.
    EXPECT_FALSE(readBase(QJsonObject{{u"id"_qs, QUuid::createUuid().toString(QUuid::WithoutBraces)}}));

    KelvasterObject plain(u"x"_qs);
    // The key is written only when the flag is set, which fits its default of false on reading.
    EXPECT_FALSE(plain.encode().contains(u"fillsHeight"));
    plain.fillsHeight = true;
    EXPECT_TRUE(plain.encode().value(u"fillsHeight").toBool());
    plain.setHandler(handlerFor(ActionTrigger::tapped));
    auto back = readBase(plain.encode());
    ASSERT_TRUE(back);
    // Base decoding brings back the id but not the handler set above.
    EXPECT_TRUE(back->handlers.isEmpty());
    EXPECT_EQ(back->id, plain.id);
    EXPECT_EQ(plain.kindName(), u"Label"_qs);
}

TEST(DesignObjectBase, HandlersStayInTriggerOrder)
{
    KelvasterObject object(u"o"_qs);
    auto firstTapped = handlerFor(ActionTrigger::tapped);
    auto secondTapped = handlerFor(ActionTrigger::tapped);
    auto shown = handlerFor(ActionTrigger::appears);
    // Assigning the list directly allows two handlers for one trigger, which the checks below rely
    // on.
    object.handlers = {firstTapped, secondTapped, shown};

    auto replacement = handlerFor(ActionTrigger::tapped);
    // Only the first handler of the trigger is replaced, in its place; the second one stays.
    object.setHandler(replacement);
    EXPECT_EQ(object.handlers, (QList<EventHandlerPtr>{replacement, secondTapped, shown}));

    auto opening = handlerFor(ActionTrigger::opening);
    auto rowSelected = handlerFor(ActionTrigger::rowSelected);
    // The handlers are set in the reverse of their expected order, so the position must come from
    // the trigger and not from the call.
    object.setHandler(opening);
    object.setHandler(rowSelected);
    EXPECT_EQ(object.handlers,
              (QList<EventHandlerPtr>{replacement, secondTapped, rowSelected, opening, shown}));
    EXPECT_EQ(object.handler(ActionTrigger::tapped), replacement);

    EXPECT_FALSE(object.removeHandler(ActionTrigger::ticks));
    EXPECT_EQ(object.handlers.size(), 5);
    // Removal takes every handler of the trigger: five become three, as both tapped handlers go.
    EXPECT_TRUE(object.removeHandler(ActionTrigger::tapped));
    EXPECT_EQ(object.handlers, (QList<EventHandlerPtr>{rowSelected, opening, shown}));
    EXPECT_EQ(object.handler(ActionTrigger::tapped), nullptr);
}

TEST(DesignObjectBase, OfferedTriggers)
{
    EXPECT_TRUE(KelvasterObject::offeredTriggers(ObjectKind::timer).isEmpty());
    EXPECT_TRUE(KelvasterObject::offeredTriggers(ObjectKind::label).isEmpty());
    EXPECT_TRUE(KelvasterObject::offeredTriggers(ObjectKind::chart).isEmpty());
    const auto app = KelvasterObject::offeredTriggers(ObjectKind::app);
    ASSERT_EQ(app.size(), 9);
    EXPECT_EQ(app.front(), ActionTrigger::launched);
    EXPECT_EQ(app.back(), ActionTrigger::ended);
    EXPECT_EQ(KelvasterObject::offeredTriggers(ObjectKind::map).size(), 8);
    // Not even the timer offers ticks; its list is empty, as checked above.
    for (ObjectKind kind : allCases<ObjectKind>())
        EXPECT_FALSE(KelvasterObject::offeredTriggers(kind).contains(ActionTrigger::ticks));
}
