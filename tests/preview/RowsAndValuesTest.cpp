/*
 * Checks what a started preview answers about its rows and its control values. Each test builds on
 * a project with a Home screen and an Orders table, starts the runtime on Home, puts state in
 * through the runtime's setters and reads it back through its query methods. The thread through
 * the tests is which source wins: a value stored while running goes before the designed one, even
 * when the stored value is empty, and the design answers where nothing is stored. Several tests
 * read controls that sit on no form, since stored values are keyed by the control's id.
 */
#include "PreviewSupport.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTimer.h"

#include "core/values/CellText.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A project with the start screen Home and a table Orders without rows, its columns in the order
// Name, Phone; the expected rows below rest on that order. Tests add their own tables and form
// controls before they call start().
struct Rows : Play
{
    // addScreen can run here because the base Play, and with it the project, is built before this
    // member.
    std::shared_ptr<KScreen> home = addScreen(u"Home"_qs);
    Rows() { project->schema.tables.append(table(u"Orders"_qs, {column(u"Name"_qs), column(u"Phone"_qs)})); }
};

// Records become rows in the order of the schema's columns. Table names are matched with their
// case, so refreshing Orders must leave the list bound to "orders" alone.
TEST(Rows, ShownRowsAndRefresh)
{
    Rows r;
    auto wide = std::make_shared<KListBox>(u"Wide"_qs, u"Orders"_qs);
    // Three headings over a table of two columns, so a refreshed row has to be filled up with one
    // empty cell.
    wide->columnHeadings = {u"A"_qs, u"B"_qs, u"C"_qs};
    auto other = std::make_shared<KListBox>(u"Other"_qs, u"orders"_qs);
    r.home->scrollForm->append(wide);
    r.home->scrollForm->append(other);
    r.start(r.home);

    // The record has no Name: its row gets an empty first cell, and 12 stays in the second column.
    r.runtime->setTableRows(u"Orders"_qs, {Record{{u"Phone"_qs, u"12"_qs}}});
    EXPECT_EQ(r.runtime->rowsOfTable(u"Orders"_qs), (QList<QStringList>{{QString(), u"12"_qs}}));
    EXPECT_TRUE(r.runtime->rowsOfTable(u"orders"_qs).isEmpty());

    // Selected before the refresh so that there is a selection for the refresh to drop.
    r.runtime->selectRow(*wide, 0);
    r.runtime->setListRows({{other->id, {{u"kept"_qs}}}});
    r.runtime->refreshLists(u"Orders"_qs);
    EXPECT_EQ(r.runtime->listRows().value(wide->id), (QList<QStringList>{{QString(), u"12"_qs, QString()}}));
    EXPECT_FALSE(r.runtime->selectedRows().contains(wide->id));
    EXPECT_EQ(r.runtime->listRows().value(other->id), QList<QStringList>{{u"kept"_qs}});
}

// Stored rows and table records exist side by side here. rowsForBoundControl gives the stored
// rows, whatever table name comes with the call, while rowsForControl gives the gantt the rows of
// its table.
TEST(Rows, WhatEachControlShows)
{
    Rows r;
    r.start(r.home);
    r.runtime->setTableRows(u"Orders"_qs, {Record{{u"Name"_qs, u"Ann"_qs}}});
    auto chart = std::make_shared<KChart>(u"Chart"_qs, u"Orders"_qs);
    auto gantt = std::make_shared<KGantt>(u"Plan"_qs, u"Orders"_qs);
    r.runtime->setListRows({{chart->id, {{u"set"_qs}}}, {gantt->id, {{u"set"_qs}}}});
    EXPECT_EQ(r.runtime->rowsForBoundControl(*chart, u"Anything"_qs), QList<QStringList>{{u"set"_qs}});
    EXPECT_EQ(r.runtime->rowsForControl(*gantt), (QList<QStringList>{{u"Ann"_qs, QString()}}));
    EXPECT_EQ(r.runtime->rowsForBoundControl(*gantt, std::nullopt), QList<QStringList>{{u"set"_qs}});
    auto unset = std::make_shared<KChart>(u"Empty"_qs);
    EXPECT_TRUE(r.runtime->rowsForBoundControl(*unset, std::nullopt).isEmpty());

    // shiftCell finds the key without regard to case and keeps its spelling: 120 + 10.5 under X is
    // written back to x as 130.5. A decimal comma is read but comes back as a point, so 1,5 + 1
    // gives 2.5. The missing Z is not created.
    Record row{{u"x"_qs, u"120"_qs}, {u"Y"_qs, u"1,5"_qs}};
    PreviewRuntime::shiftCell(row, u"X"_qs, 10.5);
    PreviewRuntime::shiftCell(row, u"y"_qs, 1);
    PreviewRuntime::shiftCell(row, u"Z"_qs, 1);
    EXPECT_EQ(row, (Record{{u"x"_qs, u"130.5"_qs}, {u"Y"_qs, u"2.5"_qs}}));
}

// The list's selection reaches the model through the table they share, until the model is given a
// row itself.
TEST(Rows, ModelsFollowTheSelectionOfTheirTable)
{
    Rows r;
    auto model = std::make_shared<KModel>(u"Model"_qs, u"Parts"_qs, u"own.stl"_qs);
    auto list = std::make_shared<KListBox>(u"List"_qs, u"Parts"_qs);
    r.home->scrollForm->append(model);
    r.home->scrollForm->append(list);
    r.project->schema.tables.append(
        table(u"Parts"_qs, {column(u"Name"_qs), column(u"File"_qs), column(u"X"_qs)},
              {{u"Lid"_qs, QString(), u"700"_qs}, {u"Box"_qs, u"box.stl"_qs, u"300"_qs}, {u"Pin"_qs}}));
    r.start(r.home);
    EXPECT_FALSE(r.runtime->selectedRow(*model, *r.home));
    r.runtime->selectRow(*list, 1);
    EXPECT_EQ(r.runtime->selectedRow(*model, *r.home), 1);
    // Row 1 names box.stl in its File cell, yet the model keeps its own file: a selection does not
    // change modelFile.
    EXPECT_EQ(r.runtime->modelFile(*model), u"own.stl");
    r.runtime->selectRow(*model, 0);
    EXPECT_EQ(r.runtime->selectedRow(*model, *r.home), 0);
    EXPECT_EQ(r.runtime->modelFile(*model), u"own.stl");

    // One part for each table row. Pin is a short row without an X cell and lands on 500.
    QList<ModelPart> parts = r.runtime->modelParts(*model);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts.at(2).x, 500);
    // Index 7 belongs to none of the three parts and must do no harm; index 1 colours Box.
    r.runtime->setModelColors({{model->id, {{7, u"FF0000"_qs}, {1, u"00FF00"_qs}}}});
    r.runtime->setModelIsolated({{model->id, 1}});
    r.runtime->setModelExplode({{model->id, 1.0}});
    parts = r.runtime->modelParts(*model);
    EXPECT_EQ(parts.at(1).color, u"00FF00");
    EXPECT_EQ(QList<bool>({parts.at(0).visible, parts.at(1).visible, parts.at(2).visible}),
              (QList<bool>{false, true, false}));
    // With an explode of 1.0 the distance from 500 doubles: 700 lies 200 above it and goes to 900,
    // 300 lies 200 below it and goes to 100.
    EXPECT_EQ(parts.at(0).x, 900);
    EXPECT_EQ(parts.at(1).x, 100);
    // An isolated index without a part hides all three instead of counting as no isolation.
    r.runtime->setModelIsolated({{model->id, 5}});
    for (const ModelPart& part : r.runtime->modelParts(*model))
        EXPECT_FALSE(part.visible);

    // A file set while running replaces the table's parts by a single one, named after the file
    // without its ending and with the underscore as a space. It is visible although index 5 was
    // isolated just before, and at 500 the explode has no distance to stretch.
    r.runtime->setModelFiles({{model->id, u"front_panel.stl"_qs}});
    parts = r.runtime->modelParts(*model);
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts.first().name, u"front panel");
    EXPECT_EQ(parts.first().w, 700);
    EXPECT_TRUE(parts.first().visible);
    EXPECT_EQ(parts.first().x, 500);

    // A binding to a table the schema lacks gives no parts, even with an own file; without a
    // binding the own file gives one.
    auto lost = std::make_shared<KModel>(u"Lost"_qs, u"Nowhere"_qs, u"own.stl"_qs);
    EXPECT_TRUE(r.runtime->modelParts(*lost).isEmpty());
    auto own = std::make_shared<KModel>(u"Own"_qs, std::nullopt, u"own.stl"_qs);
    EXPECT_EQ(r.runtime->modelParts(*own).size(), 1);
}

TEST(ControlValues, StoredOrDesigned)
{
    Rows r;
    r.start(r.home);
    struct Slider
    {
        double value, minimum, maximum, shown;
    };
    // The designed value is held within the range: 150 becomes 100, -5 becomes 0. When the maximum
    // is not above the minimum, the minimum is shown; the last case has its bounds the wrong way
    // round, which std::clamp does not allow.
    for (const auto& c : {Slider{150, 0, 100, 100}, Slider{-5, 0, 100, 0}, Slider{40, 0, 100, 40},
                          Slider{40, 10, 10, 10}, Slider{40, 10, 5, 10}}) {
        KSlider slider(u"s"_qs, QString(), c.value, c.minimum, c.maximum);
        EXPECT_EQ(r.runtime->numberValue(slider), c.shown);
    }
    KSlider slider(u"s"_qs, QString(), 150, 0, 100);
    // A stored value is not held within the range as the designed one is: 150 stays 150 over a
    // maximum of 100.
    r.runtime->setNumberValue(150, slider);
    EXPECT_EQ(r.runtime->numberValue(slider), 150);
    EXPECT_EQ(r.runtime->currentValueText(slider), u"150.0");

    KSwitch toggle(u"t"_qs, u"On"_qs, true);
    EXPECT_EQ(r.runtime->currentValueText(toggle), u"true");
    r.runtime->setBoolValue(false, toggle);
    EXPECT_FALSE(r.runtime->boolValue(toggle));

    KTextField field(u"f"_qs, QString(), QString(), u"designed"_qs);
    r.runtime->setInvalidFields({field.id});
    // Storing an empty text counts as a value, so "designed" does not come back, and it takes the
    // field off the invalid ones.
    r.runtime->setTextValue(QString(), field);
    EXPECT_EQ(r.runtime->textValue(field), QString());
    EXPECT_TRUE(r.runtime->invalidFields().isEmpty());

    // Until it is turned, the picker shows the time it was designed with.
    KDatePicker time(u"d"_qs, QString(), QDateTime(QDate(2025, 3, 3), QTime(14, 30), QTimeZone::utc()),
                     KDatePicker::Mode::time);
    EXPECT_EQ(r.runtime->currentValueText(time), u"14:30");
    // Reading the picker stores nothing; pickerText gets its entry from setDateValue, with hour
    // and minute in two digits.
    EXPECT_FALSE(r.runtime->pickerText().contains(time.id));
    r.runtime->setDateValue(QDateTime(QDate(2025, 3, 3), QTime(9, 5), QTimeZone::utc()), time);
    EXPECT_EQ(r.runtime->pickerText().value(time.id), u"09:05");
    EXPECT_EQ(r.runtime->currentValueText(time), u"09:05");

    KListBox list(u"l"_qs);
    list.rows = {{u"a"_qs}};
    // Stored rows that are empty still go before the designed row "a".
    r.runtime->setListRows({{list.id, {}}});
    EXPECT_TRUE(r.runtime->rows(list).isEmpty());

    KTimer timer(u"clock"_qs);
    // 5400 / 3600 = 1.5, written with two decimals.
    r.runtime->setTimerElapsed({{timer.id, 5400}});
    EXPECT_EQ(r.runtime->currentValueText(timer), u"1.50");
    KMap map(u"m"_qs);
    EXPECT_EQ(r.runtime->currentValueText(map), QString());
    r.runtime->setMapTaps({{map.id, MapCoordinate{10.5, -3.25}}});
    EXPECT_EQ(r.runtime->currentValueText(map), u"10.50000, -3.25000");
    KLabel label(u"l"_qs, u"designed"_qs);
    r.runtime->storeTextValue(QString(), label.id);
    EXPECT_EQ(r.runtime->currentValueText(label), QString());
}

// Options from a table leave out blanks and repeats but keep spellings that differ in case: five
// rows give Red, Blue, red.
TEST(ControlValues, PickerOptions)
{
    Rows r;
    r.project->schema.tables.append(
        table(u"Colours"_qs, {column(u"Name"_qs)},
              {{u"Red"_qs}, {QString()}, {u"Blue"_qs}, {u"Red"_qs}, {u"red"_qs}}));
    r.start(r.home);
    KPicker fromTable(u"p"_qs);
    fromTable.optionsTable = u"Colours"_qs;
    fromTable.optionsColumn = u"Name"_qs;
    EXPECT_EQ(r.runtime->pickerOptions(fromTable), (QStringList{u"Red"_qs, u"Blue"_qs, u"red"_qs}));
    // Beyond the three options, so the text is empty.
    fromTable.selectedIndex = 5;
    EXPECT_EQ(r.runtime->currentValueText(fromTable), QString());
    // The index counts in the shortened list: 1 is Blue there, while row 1 of the table is blank.
    r.runtime->setIndexValue(1, fromTable);
    EXPECT_EQ(r.runtime->currentValueText(fromTable), u"Blue");

    // An entry for the table without records means no options. Once the database has no entry at
    // all, the designed rows answer again.
    r.runtime->setTableRows(u"Colours"_qs, {});
    EXPECT_TRUE(r.runtime->pickerOptions(fromTable).isEmpty());
    r.runtime->setDatabase({});
    EXPECT_EQ(r.runtime->pickerOptions(fromTable), (QStringList{u"Red"_qs, u"Blue"_qs, u"red"_qs}));

    // Without a column name the picker falls back to its own options, which keep their repeats and
    // blanks.
    KPicker own(u"o"_qs, {u"A"_qs, u"A"_qs, QString()});
    own.optionsTable = u"Colours"_qs;
    own.optionsColumn = QString();
    EXPECT_EQ(r.runtime->pickerOptions(own), (QStringList{u"A"_qs, u"A"_qs, QString()}));
}

TEST(ControlValues, PrintedScreen)
{
    Rows r;
    r.project->appSettings.currency = u"EUR"_qs;
    auto heading = std::make_shared<KLabel>(u"Title"_qs, u"Invoice"_qs, KLabel::Style::heading);
    auto list = std::make_shared<KListBox>(u"Lines"_qs);
    list->columnHeadings = {u"A"_qs, u"B"_qs, u"C"_qs};
    for (int i = 0; i < 450; ++i)
        list->rows.append({QString::number(i), u"x"_qs});
    auto hidden = std::make_shared<KTextField>(u"hidden"_qs, QString(), u"Hidden"_qs, u"h"_qs);
    auto shown = std::make_shared<KTextField>(u"shown"_qs, QString(), u"Shown"_qs, u"s"_qs);
    shown->isVisible = false;
    auto amount = std::make_shared<KTextField>(u"amount"_qs, QString(), u"Amount"_qs, u"12.5"_qs);
    amount->type = ColumnType::amount;
    auto note = std::make_shared<KTextArea>(u"note"_qs);
    note->text = u"12.5"_qs;
    auto paid = std::make_shared<KSwitch>(u"paid"_qs, u"Paid"_qs, true);
    auto slider = std::make_shared<KSlider>(u"level"_qs, u"Level"_qs);
    // The parts come in the order of the form, and the indexes below count on it. Of these nine
    // controls the hidden field and the map print nothing, which leaves seven.
    for (const auto& field : QList<KelvasterObjectPtr>{heading, list, hidden, shown, amount, note, paid,
                                                       slider, std::make_shared<KMap>(u"map"_qs)})
        r.home->scrollForm->append(field);
    r.start(r.home);
    // An override goes before the designed visibility in both directions: one field disappears,
    // the other, designed as invisible, is printed.
    r.runtime->setVisibleOverrides({{hidden->id, false}, {shown->id, true}});

    const QList<PaperMakerPart> parts = r.runtime->screenPaperParts(*r.home, *r.project);
    ASSERT_EQ(parts.size(), 7);
    EXPECT_EQ(parts.at(0), PaperMakerPart::heading(u"Invoice"_qs));
    // Every row the list holds is printed, the last one too.
    ASSERT_EQ(parts.at(1).rows.size(), 450);
    EXPECT_EQ(parts.at(1).rows.first(), (QStringList{u"0"_qs, u"x"_qs, QString()}));
    EXPECT_EQ(parts.at(1).rows.last(), (QStringList{u"449"_qs, u"x"_qs, QString()}));
    EXPECT_EQ(parts.at(2), PaperMakerPart::field(u"Shown"_qs, u"s"_qs));
    EXPECT_EQ(parts.at(3),
              PaperMakerPart::field(u"Amount"_qs, displayText(ColumnType::amount, u"12.5", 2, u"EUR")));
    // The same 12.5 as in the amount field, but a text area has no column type and prints it as
    // typed.
    EXPECT_EQ(parts.at(4), PaperMakerPart::note(u"12.5"_qs));
    EXPECT_EQ(parts.at(5), PaperMakerPart::field(u"Paid"_qs, u"\u2713"_qs));
    EXPECT_EQ(parts.at(6), PaperMakerPart::field(u"Level"_qs, u"50.0"_qs));
}

TEST(ControlValues, CalendarDays)
{
    Rows r;
    KCalendar first(u"first"_qs);
    KCalendar second(u"second"_qs);
    // With no day shown yet, the calendar takes the day of the fixed clock, at midnight instead of
    // 9:30.
    EXPECT_EQ(r.runtime->calendarDay(first), QDateTime(QDate(2025, 3, 3), QTime(0, 0), QTimeZone::utc()));
    // The time 17:45 is cut off as well. The day belongs to the first calendar, the week mode to
    // the second, and neither may reach the other.
    r.runtime->showCalendarDay(QDateTime(QDate(2025, 3, 10), QTime(17, 45), QTimeZone::utc()), first);
    r.runtime->setCalendarMode(CalendarMode::week, second);
    EXPECT_EQ(r.runtime->calendarDay(first), QDateTime(QDate(2025, 3, 10), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(r.runtime->currentValueText(first), u"2025-03-10");
    EXPECT_EQ(r.runtime->currentValueText(second), u"2025-03-03");
    EXPECT_FALSE(r.runtime->calendarModes().contains(first.id));
}

} // namespace
