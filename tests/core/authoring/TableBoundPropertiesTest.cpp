/*
 * Checks that edits to an object's stored data end up in the form the model keeps: numbers held to
 * limits, an unknown view replaced, a place sorted into the slots of a pin, a full list stored
 * empty. Number, view and switch edits go through a property found by its key, which is written
 * and, for numbers, read back on the same object. The pin helpers change the map in place by
 * index, while the list helper returns the new list.
 */
#include "core/authoring/MapPinEdits.h"
#include "core/authoring/MembershipChoices.h"
#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(TableBoundProperties, NumberSettersOfTheRichControlsHoldTheirLimits)
{
    struct Case
    {
        ObjectKind kind;
        QString key;
        double given;
        double stored;
    };
    // The limit belongs to kind and key together: an area grid cuts 7 columns to 4, while a photo
    // grid keeps 12. A fraction is cut, not rounded, so 2.7 gives 2. The two heights pass through
    // unchanged, even −40.
    const QList<Case> cases{
        {ObjectKind::photoGrid, u"columns"_qs, 0, 1},      {ObjectKind::photoGrid, u"columns"_qs, 2.7, 2},
        {ObjectKind::photoGrid, u"columns"_qs, 12, 12},    {ObjectKind::areaGrid, u"columns"_qs, 7, 4},
        {ObjectKind::areaGrid, u"columns"_qs, -3, 1},      {ObjectKind::camera, u"minimumConfidence"_qs, 1.5, 1},
        {ObjectKind::camera, u"minimumConfidence"_qs, -0.2, 0}, {ObjectKind::canvas, u"penWidth"_qs, 0, 1},
        {ObjectKind::calendar, u"height"_qs, -40, -40},   {ObjectKind::gantt, u"height"_qs, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((rawText(c.kind) + u"."_qs + c.key).toStdString());
        const auto object = KelvasterObjectFactory::makeNew(c.kind, u"Thing"_qs);
        const auto* property = ObjectProperties::find(*object, c.key);
        // An assertion, because the lines below dereference the pointer.
        ASSERT_TRUE(property);
        ASSERT_TRUE(ObjectProperties::write(*property, *object, c.given).has_value());
        EXPECT_EQ(std::get<double>(property->read(*object)), c.stored);
    }
    // A view that is no view opens at the iso view.
    KModel model(u"Printer"_qs);
    const auto* view = ObjectProperties::find(model, u"startView"_qs);
    ASSERT_TRUE(ObjectProperties::write(*view, model, u"sideways"_qs).has_value());
    EXPECT_EQ(model.startView, ModelView::iso);
    // Showing the phone's place asks for the location; hiding it does not.
    KMap map(u"Stores"_qs);
    const auto* location = ObjectProperties::find(map, u"showsUserLocation"_qs);
    EXPECT_EQ(ObjectProperties::write(*location, map, true), PropertyFollowUp::askLocation);
    EXPECT_EQ(ObjectProperties::write(*location, map, false), PropertyFollowUp::none);
}

TEST(TableBoundProperties, APlaceIsACoordinateWithFiveDecimalsOrElseAnAddress)
{
    KMap map(u"Stores"_qs);
    map.pins = {{u"Home"_qs}};
    // Both numbers carry a decimal comma, so the text holds three commas but only two numbers.
    // They land in slots 2 and 3, and the one-cell pin grows to six cells.
    ASSERT_TRUE(MapPinEdits::setPlace(map, 0, u"48,137, 11,575"_qs));
    EXPECT_EQ(map.pins[0], (QStringList{u"Home"_qs, {}, u"48.13700"_qs, u"11.57500"_qs, {}, {}}));
    EXPECT_EQ(MapPinEdits::place(map, 0), u"48.13700, 11.57500");
    ASSERT_TRUE(MapPinEdits::setPlace(map, 0, u"Main Street 4, Springfield"_qs));
    // The address goes to slot 4 and the earlier coordinate is emptied. Its own comma does not
    // make it a coordinate.
    EXPECT_EQ(map.pins[0].mid(2, 3), (QStringList{{}, {}, u"Main Street 4, Springfield"_qs}));
    ASSERT_TRUE(MapPinEdits::setPlace(map, 0, QString()));
    EXPECT_EQ(MapPinEdits::place(map, 0), QString());
    // A pin that is gone is left alone.
    EXPECT_FALSE(MapPinEdits::setTitle(map, 3, u"Lost"_qs));
    MapPinEdits::add(map);
    MapPinEdits::add(map);
    MapPinEdits::remove(map, 1);
    MapPinEdits::add(map);
    // The count runs 1, 2, 3, back to 2, then 3, and the new title matches that last count.
    EXPECT_EQ(map.pins.last().first(), u"Pin 3");
}

TEST(TableBoundProperties, ASwitchedListThatHoldsEveryItemInOrderIsStoredEmpty)
{
    const QStringList every{u"A"_qs, u"B"_qs, u"C"_qs};
    // An empty stored list stands for every item, so switching A off has to write out the
    // remaining two.
    EXPECT_EQ(MembershipChoices::switched<QString>({}, every, u"A"_qs, false), (QStringList{u"B"_qs, u"C"_qs}));
    // A returns at the end, and B, C, A is not the full order, so the list stays written out.
    EXPECT_EQ(MembershipChoices::switched<QString>({u"B"_qs, u"C"_qs}, every, u"A"_qs, true),
              (QStringList{u"B"_qs, u"C"_qs, u"A"_qs}));
    EXPECT_EQ(MembershipChoices::switched<QString>({u"A"_qs, u"B"_qs}, every, u"C"_qs, true), QStringList());
    // A stale entry keeps the list from ever being every item.
    EXPECT_EQ(MembershipChoices::switched<QString>({u"X"_qs, u"A"_qs}, every, u"A"_qs, false),
              (QStringList{u"X"_qs}));
}

} // namespace
} // namespace kv
