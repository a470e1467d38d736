// Fields made from the rows of any property table: each takes its caption, hint, choices and ends
// from its row, shows what the row reads, and hands what the person does to the window's command by
// key.

#include "designer/kit/FieldKit.h"
#include "designer/kit/PropertyFields.h"

#include "core/authoring/RowBuilders.h"
#include "core/models/project/KelvasterProject.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

namespace {

struct Lamp
{
    QString name;
    bool isOn = false;
    QString room;
    double level = 0.5;
};

const QList<PropertyRowOf<Lamp>>& lampRows()
{
    static const QList<PropertyRowOf<Lamp>> rows = [] {
        QList<PropertyRowOf<Lamp>> made;
        auto name = rowkit::textRow<Lamp>(u"name"_qs, u"Name"_qs, &Lamp::name);
        name.hint = u"Desk lamp"_qs;
        made.append(name);
        made.append(rowkit::flagRow<Lamp>(u"isOn"_qs, u"Switch"_qs, u"Lit"_qs, &Lamp::isOn));
        auto room = rowkit::textRow<Lamp>(u"room"_qs, u"Room"_qs, &Lamp::room);
        room.field = PropertyField::choice;
        // The rooms depend on the lamp as it is now: the menu must read them at every show.
        room.choicesIn = [](const KelvasterProject&, const Lamp& lamp) {
            QList<PropertyChoice> choices{{u"hall"_qs, u"Hall"_qs, {}}};
            if (lamp.isOn) choices.append({u"attic"_qs, u"Attic"_qs, {}});
            return choices;
        };
        made.append(room);
        auto level = rowkit::clampedRow<Lamp>(u"level"_qs, u"Level"_qs, &Lamp::level, 2.0, 12.0);
        level.unit = u"lx"_qs;
        made.append(level);
        return made;
    }();
    return rows;
}

struct Bench
{
    KelvasterProject project{u"Lamps"_qs, u"com.example.lamps"_qs};
    Lamp lamp;
    QWidget owner;
    QList<std::pair<QString, PropertyValue>> written;
    PropertyFields fields{PropertyFields::over<Lamp>(
                              lampRows(), [this] { return &project; }, [this] { return &lamp; }),
                          [this](const QString& key, const PropertyValue& value) { written.append({key, value}); },
                          &owner};
};

} // namespace

TEST(PropertyFieldsTest, TextToggleAndMenuTakeTheirRowsAndWriteByKey)
{
    Bench b;
    b.lamp = {u"Reading"_qs, false, u"hall"_qs, 4.0};
    InspectorTextField* name = b.fields.text(u"name"_qs);
    InspectorToggle* lit = b.fields.toggle(u"isOn"_qs);
    InspectorMenu* room = b.fields.menu(u"room"_qs);
    b.fields.show();

    EXPECT_EQ(name->edit()->placeholderText(), u"Desk lamp"_qs);
    EXPECT_EQ(name->text(), u"Reading"_qs);
    EXPECT_EQ(lit->caption(), u"Lit"_qs);
    EXPECT_FALSE(lit->isOn());
    EXPECT_EQ(room->items().size(), 1);
    EXPECT_EQ(room->selection(), u"hall"_qs);
    EXPECT_EQ(b.fields.labelled(u"room"_qs, new QWidget)->label(), u"Room"_qs);

    QTest::keyClick(name->edit(), Qt::Key_End);
    QTest::keyClick(name->edit(), Qt::Key_S);
    lit->click();
    room->choose(0);
    ASSERT_EQ(b.written.size(), 3);
    EXPECT_EQ(b.written[0], (std::pair<QString, PropertyValue>{u"name"_qs, u"Readings"_qs}));
    EXPECT_EQ(b.written[1], (std::pair<QString, PropertyValue>{u"isOn"_qs, true}));
    EXPECT_EQ(b.written[2], (std::pair<QString, PropertyValue>{u"room"_qs, u"hall"_qs}));

    // What the store then holds comes back in place at the next show, the menu's choices too.
    b.lamp = {u"Attic light"_qs, true, u"attic"_qs, 4.0};
    b.fields.show();
    EXPECT_EQ(name->text(), u"Attic light"_qs);
    EXPECT_TRUE(lit->isOn());
    ASSERT_EQ(room->items().size(), 2);
    EXPECT_EQ(room->items()[1].title, u"Attic"_qs);
    EXPECT_EQ(room->selection(), u"attic"_qs);
}

TEST(PropertyFieldsTest, ASliderRunsBetweenItsRowsEndsAndReadsOutTheUnit)
{
    Bench b;
    b.lamp.level = 7.0;
    QSlider* track = nullptr;
    QLabel* readout = nullptr;
    b.fields.slider(u"level"_qs, {}, &track, &readout);
    ASSERT_NE(track, nullptr);
    b.fields.show();
    EXPECT_EQ(track->value(), track->maximum() / 2) << "7 lies halfway between 2 and 12";
    EXPECT_EQ(readout->text(), u"7 lx"_qs);

    track->setValue(track->minimum());
    track->setValue(track->maximum());
    ASSERT_EQ(b.written.size(), 2);
    EXPECT_EQ(b.written[0], (std::pair<QString, PropertyValue>{u"level"_qs, 2.0}));
    EXPECT_EQ(b.written[1], (std::pair<QString, PropertyValue>{u"level"_qs, 12.0}));

    // Showing the value again moves the slider without writing it back.
    b.lamp.level = 2.0;
    b.fields.show();
    EXPECT_EQ(track->value(), track->minimum());
    EXPECT_EQ(b.written.size(), 2);
}
