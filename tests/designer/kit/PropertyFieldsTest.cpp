// Fields made from the rows of any property table: each takes its caption, hint, choices and ends
// from its row, shows what the row reads, and hands what the person does to the window's command by
// key.

#include "designer/kit/FieldKit.h"
#include "designer/kit/PropertyFields.h"

#include "core/authoring/AreaProperties.h"
#include "core/authoring/ModuleProperties.h"
#include "core/authoring/PreferenceProperties.h"
#include "core/authoring/RowBuilders.h"
#include "core/authoring/SettingsProperties.h"
#include "core/authoring/TableProperties.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvaModule.h"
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

namespace {

// Each row of the table makes the field its kind asks for, labelled with the row's label and
// showing what the row reads; a kind that needs a window's own editor (a list, a date, a symbol,
// a number without both ends) makes none.
template <class Target>
void expectEveryRowMakesItsField(const char* table, const QList<PropertyRowOf<Target>>& rows,
                                 const KelvasterProject& project, const Target& target)
{
    for (const PropertyRowOf<Target>& row : rows) {
        const std::string where = std::string(table) + "." + row.key.toStdString();
        QWidget owner;
        PropertyFields fields(PropertyFields::over<Target>(
                                  rows, [&project] { return &project; }, [&target] { return &target; }),
                              [](const QString&, const PropertyValue&) {}, &owner);
        QWidget* field = fields.field(row.key);
        fields.show();
        EXPECT_EQ(fields.label(row.key), row.label) << where;
        EXPECT_EQ(fields.binds(row.key), field != nullptr) << where;
        const PropertyValue value = row.valueIn(project, target);
        const QString* text = std::get_if<QString>(&value);
        switch (row.field) {
        case PropertyField::text:
        case PropertyField::optionalText:
        case PropertyField::colour: {
            const auto* edit = dynamic_cast<InspectorTextField*>(field);
            ASSERT_NE(edit, nullptr) << where;
            ASSERT_NE(text, nullptr) << where;
            EXPECT_EQ(edit->text(), *text) << where;
            break;
        }
        case PropertyField::flag: {
            const auto* toggle = dynamic_cast<InspectorToggle*>(field);
            ASSERT_NE(toggle, nullptr) << where;
            EXPECT_EQ(toggle->isOn(), std::get<bool>(value)) << where;
            break;
        }
        case PropertyField::choice: {
            const auto* menu = dynamic_cast<InspectorMenu*>(field);
            ASSERT_NE(menu, nullptr) << where;
            ASSERT_NE(text, nullptr) << where;
            EXPECT_EQ(menu->selection(), *text) << where;
            break;
        }
        case PropertyField::number:
        case PropertyField::wholeNumber:
            if (row.minimum && row.maximum)
                EXPECT_NE(field ? field->findChild<QSlider*>() : nullptr, nullptr) << where;
            else
                EXPECT_EQ(field, nullptr) << where;
            break;
        case PropertyField::date:
        case PropertyField::textList:
        case PropertyField::symbol:
        case PropertyField::optionalSymbol:
            EXPECT_EQ(field, nullptr) << where;
            break;
        }
    }
}

} // namespace

// Every row of every table whose fields a window makes with PropertyFields.
TEST(PropertyFieldsTest, EveryRowOfEveryTableMakesItsField)
{
    const KelvasterProject project(u"Shop"_qs, u"com.example.shop"_qs);
    DatabaseTable table;
    table.name = u"Stock"_qs;
    table.columns = {DatabaseColumn{}};
    table.columns[0].name = u"Count"_qs;
    const auto area = AppArea::fresh(u"Sales"_qs, {});
    const KelvaModule module(u"Nightly"_qs);
    // A text setting: the default's row reads a flag for a switch, whose editor makes a toggle of it.
    AppPreference setting;
    setting.kind = AppPreference::Kind::text;
    setting.defaultValue = u"Bonn"_qs;
    expectEveryRowMakesItsField("settings", SettingsProperties::rows(), project, project);
    expectEveryRowMakesItsField("preference", PreferenceProperties::rows(), project, setting);
    expectEveryRowMakesItsField("area", AreaProperties::rows(), project, *area);
    expectEveryRowMakesItsField("area tab", AreaProperties::tabRows(), project, AreaTab::fresh());
    expectEveryRowMakesItsField("module", ModuleProperties::rows(), project, module);
    expectEveryRowMakesItsField("module input", ModuleProperties::inputRows(), project,
                                ModuleParameter(u"Count"_qs));
    expectEveryRowMakesItsField("module schedule", ModuleProperties::scheduleRows(), project, module);
    expectEveryRowMakesItsField("table", TableProperties::rows(), project, table);
    expectEveryRowMakesItsField("column", ColumnProperties::rows(), project, TableColumn{&table, 0});
}

// A field of a key its table lacks stops the program with the key named, in every build: it is a
// defect of the window, never a field of nothing.
TEST(PropertyFieldsDeathTest, AKeyTheTableLacksStopsWithItsName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Bench b;
            b.fields.text(u"colour"_qs);
        },
        "\"colour\", which its table does not have");
}
