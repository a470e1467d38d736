/*
 * Drives the inspector sections of six object kinds through their own menus, fields, toggles and
 * buttons, then checks the model object, the store and what the inspector shows. Each test puts
 * its objects in an InspectorFixture, prepares the project, selects one object and acts on its
 * rows. Setup written straight into the project comes before the selection; where the inspector
 * must notice a later direct write, markChanged follows it. Menus are driven by position, so the
 * order of their items matters. Rows and toggles are mostly fetched again after a change, and
 * objects are fetched again by name after an undo, so that no check rests on an outdated pointer.
 */
#include "designer/inspector/InspectorSupport.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/AppPreference.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/KindRows.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Adds a table of text columns with the sample rows to the fixture's project.
void tableSectionsAddTable(InspectorFixture& f, const QString& name, const QStringList& columns,
                           const QList<QStringList>& rows = {})
{
    // The table goes straight into the schema with no store edit, so callers add their tables
    // before selecting the object whose menus should list them.
    DatabaseTable table;
    table.name = name;
    for (const QString& column : columns)
        table.columns.append(DatabaseColumn{QUuid::createUuid(), column, ColumnType::text, QString(), 2});
    // Rows are stored as given, without matching their length to the columns.
    table.sampleRows = rows;
    f.store->project()->schema.tables.append(table);
}

// Lists the titles in menu order, so a title's position here is the index that choose() takes.
QStringList tableSectionsTitles(const InspectorMenu* menu)
{
    QStringList titles;
    for (const auto& item : menu->items())
        titles.append(item.title);
    return titles;
}

// Gives null when the selected object has no row for the key. Most callers use the result at once,
// so the key must belong to a row that is shown.
InspectorMenu* tableSectionsMenu(const InspectorFixture& f, const QString& key)
{
    auto* row = f.inspector->row(key);
    return row ? row->menu() : nullptr;
}

// A missing help label gives an empty string, so a comparison with the expected text fails instead
// of dereferencing null.
QString tableSectionsHelp(const InspectorFixture& f)
{
    auto* help = f.inspector->findChild<QLabel*>(u"sectionHelp"_qs);
    return help ? help->text() : QString();
}

// Follows one repair all the way round: the empty state, the button that makes a table, a single
// undo back to the same picture, and a redo that leaves the name taken for the second calendar.
TEST(TableSections, ACalendarWithoutATableOffersToMakeOneAndOneUndoTakesItBack)
{
    InspectorFixture f({{ObjectKind::calendar, u"Diary"_qs}, {ObjectKind::calendar, u"Rota"_qs}});
    const auto diary = std::static_pointer_cast<KCalendar>(f.named(u"Diary"_qs));
    // A calendar starts with column names such as Date, so they are cleared here to bring up the
    // text that each menu shows for no column.
    diary->timeColumn.clear();
    diary->subtitleColumn.clear();
    diary->dateColumn.clear();
    diary->titleColumn.clear();
    f.select(diary);
    EXPECT_EQ(f.inspector->classSection()->title(), u"Calendar");
    EXPECT_EQ(f.inspector->rowLabels(),
              (QStringList{u"Name"_qs, u"Visible"_qs, u"Enabled"_qs, u"Table"_qs, u"Date"_qs, u"Time"_qs,
                           u"Title"_qs, u"Subtitle"_qs, u"Opens on"_qs, u"Week numbers"_qs, u"Fill"_qs,
                           u"Height"_qs}));
    // The text for an empty choice depends on the column: date and title show a dash, while time
    // reads All day and subtitle reads None, since an entry can do without them.
    EXPECT_EQ(tableSectionsMenu(f, u"boundTable"_qs)->shownText(), u"None");
    EXPECT_EQ(tableSectionsMenu(f, u"dateColumn"_qs)->shownText(), u"—");
    EXPECT_EQ(tableSectionsMenu(f, u"timeColumn"_qs)->shownText(), u"All day");
    EXPECT_EQ(tableSectionsMenu(f, u"titleColumn"_qs)->shownText(), u"—");
    EXPECT_EQ(tableSectionsMenu(f, u"subtitleColumn"_qs)->shownText(), u"None");
    EXPECT_EQ(tableSectionsHelp(f), u"A date reads as 2026-03-14 and a time as 09:30. An entry whose time "
                                    u"cannot be read still shows, as all-day.");
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"hintText"_qs)->text(),
              u"A calendar draws a table: every row an entry.");
    // Kept as the baseline: the picture must differ after the repair and be identical again after
    // the undo.
    const QImage before = f.picture();

    auto* make = f.inspector->findChild<ChromeButton*>(u"hintRepair"_qs);
    ASSERT_TRUE(make);
    EXPECT_EQ(make->text(), u"Make an Appointments table");
    // One click has to create the table, bind the calendar to it and fill in the column names that
    // were cleared above.
    make->click();
    EXPECT_EQ(diary->boundTable, u"Appointments");
    EXPECT_EQ(tableSectionsMenu(f, u"boundTable"_qs)->shownText(), u"Appointments");
    // The menu now lists the four columns of the new table after its own None entry, which shows
    // that it was refilled from the bound table.
    EXPECT_EQ(tableSectionsTitles(tableSectionsMenu(f, u"subtitleColumn"_qs)),
              (QStringList{u"None"_qs, u"Date"_qs, u"Time"_qs, u"Subject"_qs, u"Where"_qs}));
    EXPECT_EQ(tableSectionsMenu(f, u"titleColumn"_qs)->shownText(), u"Subject");
    // The hint goes as soon as the bound table has a column for the dates.
    EXPECT_FALSE(f.inspector->findChild<QWidget*>(u"calendarHint"_qs));
    EXPECT_NE(f.picture(), before);

    // Creating the table and binding the calendar form one history step, so a single undo must
    // remove both.
    f.store->undo();
    EXPECT_TRUE(f.store->project()->schema.tables.isEmpty());
    // The calendar is looked up by name again because the pointer from before the undo may no
    // longer be the project's object.
    EXPECT_FALSE(std::static_pointer_cast<KCalendar>(f.named(u"Diary"_qs))->boundTable);
    EXPECT_EQ(f.picture(), before);

    // The redo brings the Appointments table back, so the repair for Rota finds that name in use
    // and has to take Appointments2.
    f.store->redo();
    const auto rota = std::static_pointer_cast<KCalendar>(f.named(u"Rota"_qs));
    f.select(rota);
    f.inspector->findChild<ChromeButton*>(u"hintRepair"_qs)->click();
    EXPECT_EQ(rota->boundTable, u"Appointments2");
}

// With the default date column missing from the table, the hint looks for a column typed as a date
// or timestamp and offers to read that one; without such a column it offers to add columns.
TEST(TableSections, TheCalendarHintFindsADateColumnByItsTypeAndOffersToReadIt)
{
    InspectorFixture f({{ObjectKind::calendar, u"Diary"_qs}});
    // Builds a table with Title and one more column, then changes the type of that last column,
    // since the helper makes text columns only.
    const auto typed = [&](const QString& name, const QString& column, ColumnType type) {
        tableSectionsAddTable(f, name, {u"Title"_qs, column});
        f.store->project()->schema.tables.last().columns.last().type = type;
    };
    typed(u"Tasks"_qs, u"Due"_qs, ColumnType::date);
    typed(u"Log"_qs, u"Stamp"_qs, ColumnType::timestamp);
    typed(u"Notes"_qs, u"Body"_qs, ColumnType::text);
    const auto diary = std::static_pointer_cast<KCalendar>(f.named(u"Diary"_qs));
    f.select(diary);
    // The table number is a position in the table menu. Position 0 is None, so 1, 2 and 3 are
    // Tasks, Log and Notes in the order they were added.
    const struct
    {
        int table;
        const char16_t* hint;
        const char16_t* repair;
    } cases[] = {
        {1, u"Tasks keeps its dates in Due.", u"Read the dates from Due"},
        {2, u"Log keeps its dates in Stamp.", u"Read the dates from Stamp"},
        {3, u"Notes has no date column.", u"Add the entry columns"},
    };
    for (const auto& c : cases) {
        // Choosing a table leaves the date column at its default, Date, which none of the three
        // tables has, so the hint shows in every case.
        tableSectionsMenu(f, u"boundTable"_qs)->choose(c.table);
        SCOPED_TRACE(diary->boundTable->toStdString());
        ASSERT_TRUE(f.inspector->findChild<QLabel*>(u"hintText"_qs));
        EXPECT_EQ(f.inspector->findChild<QLabel*>(u"hintText"_qs)->text(), QString::fromUtf16(c.hint));
        EXPECT_EQ(f.inspector->findChild<ChromeButton*>(u"hintRepair"_qs)->text(), QString::fromUtf16(c.repair));
    }

    // Back to Tasks, where the repair only points the calendar at the existing Due column. The
    // table must keep its two columns, as checked below.
    tableSectionsMenu(f, u"boundTable"_qs)->choose(1);
    f.inspector->findChild<ChromeButton*>(u"hintRepair"_qs)->click();
    EXPECT_EQ(diary->dateColumn, u"Due");
    EXPECT_EQ(tableSectionsMenu(f, u"dateColumn"_qs)->shownText(), u"Due");
    EXPECT_FALSE(f.inspector->findChild<QWidget*>(u"calendarHint"_qs));
    EXPECT_EQ(f.store->project()->schema.table(u"Tasks"_qs)->columnNames(), (QStringList{u"Title"_qs, u"Due"_qs}));
    // The undo restores the earlier column name, Date, and does not leave the column empty.
    f.store->undo();
    EXPECT_EQ(std::static_pointer_cast<KCalendar>(f.named(u"Diary"_qs))->dateColumn, u"Date");
}

// Covers the repair that adds columns to an existing table, then the fill toggle, the mode menu
// and the button that opens the data window.
TEST(TableSections, ATableWithoutADateColumnGetsTheEntryColumnsAndFillGreysTheHeight)
{
    InspectorFixture f({{ObjectKind::calendar, u"Diary"_qs}});
    // The sample row has two cells, so that the repair can be seen to widen existing rows along
    // with the columns.
    tableSectionsAddTable(f, u"Visits"_qs, {u"When"_qs, u"Who"_qs}, {{u"2026-03-02"_qs, u"Ann"_qs}});
    tableSectionsAddTable(f, u"Shifts"_qs, {u"date"_qs, u"Who"_qs});
    const auto diary = std::static_pointer_cast<KCalendar>(f.named(u"Diary"_qs));
    f.select(diary);
    tableSectionsMenu(f, u"boundTable"_qs)->choose(1);
    EXPECT_EQ(diary->boundTable, u"Visits");
    EXPECT_EQ(diary->dateColumn, u"Date"); // only the table changed
    EXPECT_EQ(tableSectionsMenu(f, u"dateColumn"_qs)->shownText(), u"—");
    // Neither named Date nor typed as a date, and not chosen: the table has no date column.
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"hintText"_qs)->text(), u"Visits has no date column.");
    // Position 0 is the dash, so When is at 1. It is a text column, yet an explicit choice is
    // enough to make it the date column.
    tableSectionsMenu(f, u"dateColumn"_qs)->choose(1); // "When"
    EXPECT_EQ(diary->dateColumn, u"When");
    EXPECT_FALSE(f.inspector->findChild<QWidget*>(u"calendarHint"_qs)); // the chosen column holds the days
    // The dash stores an empty string, which brings the hint and its button back.
    tableSectionsMenu(f, u"dateColumn"_qs)->choose(0); // "—"
    EXPECT_EQ(diary->dateColumn, QString());
    auto* add = f.inspector->findChild<ChromeButton*>(u"hintRepair"_qs);
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), u"Add the entry columns");
    add->click();
    const auto visits = *f.store->project()->schema.table(u"Visits"_qs);
    // The empty date and subtitle take their default names.
    EXPECT_EQ(visits.columnNames(),
              (QStringList{u"When"_qs, u"Who"_qs, u"Date"_qs, u"Time"_qs, u"Subject"_qs, u"Where"_qs}));
    // The row had two cells and the table gained four columns, so it must now have six, or its
    // cells would no longer line up with the columns.
    EXPECT_EQ(visits.sampleRows.first().size(), 6);
    EXPECT_EQ(diary->dateColumn, u"Date");
    EXPECT_FALSE(f.inspector->findChild<QWidget*>(u"calendarHint"_qs));

    tableSectionsMenu(f, u"boundTable"_qs)->choose(2); // "Shifts": a lower-case date column is enough
    EXPECT_FALSE(f.inspector->findChild<QWidget*>(u"calendarHint"_qs));
    // None leaves the binding without a value, which differs from being bound to an empty name.
    tableSectionsMenu(f, u"boundTable"_qs)->choose(0);
    EXPECT_FALSE(diary->boundTable.has_value());

    // While the calendar fills the height, its number field is disabled but keeps its value: after
    // switching off again it still reads 420.
    auto* height = f.inspector->row(u"height"_qs)->numberField();
    EXPECT_TRUE(height->isEnabled());
    f.inspector->row(u"fillsHeight"_qs)->toggle()->click();
    EXPECT_TRUE(diary->fillsHeight);
    EXPECT_FALSE(f.inspector->row(u"height"_qs)->numberField()->isEnabled());
    f.inspector->row(u"fillsHeight"_qs)->toggle()->click();
    EXPECT_TRUE(f.inspector->row(u"height"_qs)->numberField()->isEnabled());
    EXPECT_EQ(f.inspector->row(u"height"_qs)->numberField()->edit()->text(), u"420");
    f.inspector->row(u"mode"_qs)->menu()->choose(1);
    EXPECT_EQ(diary->mode, CalendarMode::week);

    // The button asks for the data window even without a bound table. This runs before Shifts is
    // chosen, so that no table name has been handed over yet.
    f.inspector->findChild<ChromeButton*>(u"editData"_qs)->click();
    EXPECT_TRUE(f.store->wantsDataWindow());
    EXPECT_EQ(f.store->dataWindowTable(), std::nullopt); // bound to no table: whichever the window shows
    tableSectionsMenu(f, u"boundTable"_qs)->choose(2); // "Shifts", the second table
    f.inspector->findChild<ChromeButton*>(u"editData"_qs)->click();
    EXPECT_EQ(f.store->dataWindowTable(), u"Shifts");
}

// Binds a chart, styles it and checks that a typed caption is undone without touching the styling
// made before it.
TEST(TableSections, AChartIsBoundAndStyledThroughItsRows)
{
    InspectorFixture f({{ObjectKind::chart, u"Sales"_qs}});
    tableSectionsAddTable(f, u"Months"_qs, {u"Month"_qs, u"Total"_qs},
                          {{u"Jan"_qs, u"120"_qs}, {u"Feb"_qs, u"80"_qs}});
    const auto chart = std::static_pointer_cast<KChart>(f.named(u"Sales"_qs));
    // Set before a table is bound, to show that the name is kept while the menu cannot resolve it
    // and appears once Months is chosen.
    chart->labelColumn = u"Month"_qs;
    f.select(chart);
    // The first three rows are Name, Visible and Enabled, as the calendar test lists them, so only
    // the rows after them are compared.
    EXPECT_EQ(f.inspector->rowLabels().mid(3),
              (QStringList{u"Style"_qs, u"Table"_qs, u"Bars"_qs, u"Height by"_qs, u"Caption"_qs, u"Colour"_qs,
                           u"Fill"_qs, u"Height"_qs}));
    EXPECT_EQ(tableSectionsMenu(f, u"boundTable"_qs)->shownText(), u"None");
    EXPECT_EQ(tableSectionsMenu(f, u"labelColumn"_qs)->shownText(), u"—");
    EXPECT_EQ(tableSectionsMenu(f, u"valueColumn"_qs)->shownText(), u"Number of rows");
    EXPECT_EQ(tableSectionsHelp(f), u"The Bars column names each bar; Height by is read as a number — "
                                    u"€1.240 counts as 1240, a word as 0. With Number of rows, each bar counts "
                                    u"the rows that share its name.");
    const QImage before = f.picture();

    tableSectionsMenu(f, u"boundTable"_qs)->choose(1);
    EXPECT_EQ(chart->boundTable, u"Months");
    EXPECT_EQ(tableSectionsMenu(f, u"labelColumn"_qs)->shownText(), u"Month");
    EXPECT_EQ(tableSectionsTitles(tableSectionsMenu(f, u"valueColumn"_qs)),
              (QStringList{u"Number of rows"_qs, u"Month"_qs, u"Total"_qs}));
    // The items are Number of rows, Month and Total, so position 2 is Total.
    f.inspector->row(u"valueColumn"_qs)->menu()->choose(2);
    EXPECT_EQ(chart->valueColumn, u"Total");
    f.inspector->row(u"style"_qs)->menu()->choose(1);
    EXPECT_EQ(chart->style, KChart::Style::line);
    // The colour is stored in one form: the leading # is dropped and the letters become upper
    // case, so #ff8800 is kept as FF8800.
    f.type(u"tint"_qs, u"#ff8800"_qs, true);
    EXPECT_EQ(chart->tint, u"FF8800");
    EXPECT_NE(f.picture(), before);
    // Clearing the history here leaves the caption as the only thing to undo, so the picture must
    // return to the styled state and not to the unstyled one.
    StoreCore::of(*f.store).resetHistory();
    const QImage styled = f.picture();
    f.type(u"caption"_qs, u"Per month"_qs);
    EXPECT_EQ(chart->caption, u"Per month");
    f.store->undo();
    EXPECT_EQ(std::static_pointer_cast<KChart>(f.named(u"Sales"_qs))->caption, QString());
    EXPECT_EQ(f.picture(), styled);
}

// The column count is cut to a whole number and held at 1 or more; input that gives no usable
// number changes nothing.
TEST(TableSections, APhotoGridKeepsAtLeastOneColumnAndRefusesWhatIsNoNumber)
{
    InspectorFixture f({{ObjectKind::photoGrid, u"Team"_qs}});
    const auto grid = std::static_pointer_cast<KPhotoGrid>(f.named(u"Team"_qs));
    grid->captionColumn.clear();
    f.select(grid);
    EXPECT_EQ(f.inspector->rowLabels().mid(3), (QStringList{u"Table"_qs, u"Picture"_qs, u"Caption"_qs,
                                                           u"Header"_qs, u"Columns"_qs, u"Fill"_qs,
                                                           u"Height"_qs}));
    EXPECT_EQ(tableSectionsMenu(f, u"captionColumn"_qs)->shownText(), u"None");
    EXPECT_EQ(tableSectionsHelp(f), u"The Picture column holds an image name — an SF Symbol like "
                                    u"person.circle, or an imported file. Caption is the label under each tile.");
    // Fractions are cut off, not rounded, so 2.7 becomes 2. Zero and negative numbers are raised
    // to 1, and 12 passes unchanged. The last case leaves the count at 1 for the checks below.
    const QList<std::pair<QString, qint64>> cases{{u"0"_qs, 1}, {u"2.7"_qs, 2}, {u"12"_qs, 12}, {u"-4"_qs, 1}};
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed.toStdString());
        f.type(u"columns"_qs, typed, true);
        EXPECT_EQ(grid->columns, stored);
    }
    // Taken after the accepted values, so that it moves only if one of the two refused inputs is
    // written.
    const qint64 revision = f.store->revision();
    // 1e309 is beyond the range of a double, so it has no finite value to store and is refused
    // like a word.
    f.type(u"columns"_qs, u"1e309"_qs, true);
    f.type(u"columns"_qs, u"three"_qs, true);
    EXPECT_EQ(grid->columns, 1);
    EXPECT_EQ(f.store->revision(), revision);
    EXPECT_EQ(f.store->statusMessage(), u"“three” is not a number.");
}

// Compares the menus of columns the gantt needs with those it can do without, and checks that a
// column name is matched exactly and that repeating a choice is no edit.
TEST(TableSections, TheGanttsColumnMenusOfferTheEmptyChoiceOnlyWhereAColumnMayBeNone)
{
    InspectorFixture f({{ObjectKind::gantt, u"Plan"_qs}});
    tableSectionsAddTable(f, u"Jobs"_qs, {u"Task"_qs, u"Begins"_qs, u"Ends"_qs});
    const auto gantt = std::static_pointer_cast<KGantt>(f.named(u"Plan"_qs));
    f.select(gantt);
    EXPECT_EQ(f.inspector->rowLabels().mid(3),
              (QStringList{u"Table"_qs, u"Title"_qs, u"Start"_qs, u"End"_qs, u"Lane"_qs, u"Progress"_qs,
                           u"After"_qs, u"Colour"_qs, u"Locked"_qs, u"Scale"_qs, u"Header"_qs, u"Bars"_qs,
                           u"Today"_qs, u"Fill"_qs, u"Height"_qs}));
    // With no table bound, a required column has nothing to offer and shows the dash, while an
    // optional one already reads None.
    EXPECT_TRUE(tableSectionsMenu(f, u"titleColumn"_qs)->items().isEmpty());
    EXPECT_EQ(tableSectionsMenu(f, u"titleColumn"_qs)->shownText(), u"—");
    EXPECT_EQ(tableSectionsMenu(f, u"groupColumn"_qs)->shownText(), u"None");
    EXPECT_EQ(tableSectionsMenu(f, u"boundTable"_qs)->shownText(), QString());
    ASSERT_TRUE(f.inspector->findChild<ChromeButton*>(u"editData"_qs));

    tableSectionsMenu(f, u"boundTable"_qs)->choose(1);
    EXPECT_EQ(gantt->titleColumn, u"Title"); // the columns keep their texts
    // Title, start and end are required, so their menus hold just the columns and position 0 is
    // Task.
    for (const QString& key : {u"titleColumn"_qs, u"startColumn"_qs, u"endColumn"_qs})
        EXPECT_EQ(tableSectionsTitles(tableSectionsMenu(f, key)),
                  (QStringList{u"Task"_qs, u"Begins"_qs, u"Ends"_qs}));
    // The optional menus put None first, which moves each column up by one: Task is at 1 here but
    // at 0 in the menus above.
    for (const QString& key : {u"groupColumn"_qs, u"progressColumn"_qs, u"afterColumn"_qs, u"colorColumn"_qs,
                              u"lockedColumn"_qs})
        EXPECT_EQ(tableSectionsTitles(tableSectionsMenu(f, key)),
                  (QStringList{u"None"_qs, u"Task"_qs, u"Begins"_qs, u"Ends"_qs}));

    gantt->titleColumn = u"task"_qs; // letter case counts
    // The name was written past the store, so the change has to be announced before the inspector
    // shows it.
    kv::test::markChanged(*f.store);
    EXPECT_EQ(tableSectionsMenu(f, u"titleColumn"_qs)->shownText(), u"—");
    tableSectionsMenu(f, u"titleColumn"_qs)->choose(0);
    EXPECT_EQ(gantt->titleColumn, u"Task");

    // Position 2 is Begins because None takes position 0. Choosing 0 afterwards stores an empty
    // string.
    tableSectionsMenu(f, u"afterColumn"_qs)->choose(2);
    EXPECT_EQ(gantt->afterColumn, u"Begins");
    tableSectionsMenu(f, u"afterColumn"_qs)->choose(0);
    EXPECT_EQ(gantt->afterColumn, QString());
    EXPECT_EQ(tableSectionsMenu(f, u"afterColumn"_qs)->shownText(), u"None");

    tableSectionsMenu(f, u"progressColumn"_qs)->choose(1);
    // Read after the first choice, so that it isolates the repeated one, which must not add a
    // revision.
    const qint64 revision = f.store->revision();
    tableSectionsMenu(f, u"progressColumn"_qs)->choose(1); // the same column again is no change
    EXPECT_EQ(f.store->revision(), revision);
    // The choices made in the other column menus must not have reached the group column or the
    // table binding.
    EXPECT_EQ(gantt->groupColumn, QString());
    EXPECT_EQ(gantt->boundTable, u"Jobs");

    tableSectionsMenu(f, u"scale"_qs)->choose(1);
    EXPECT_EQ(gantt->scale, KGantt::Scale::weeks);
    // The toggle starts on, so one click turns dragging off; the today marker is checked to show
    // that its neighbour was left alone.
    f.inspector->row(u"isDraggable"_qs)->toggle()->click();
    EXPECT_FALSE(gantt->isDraggable);
    EXPECT_TRUE(gantt->showsToday);
    EXPECT_TRUE(tableSectionsHelp(f).startsWith(u"Start and End are ISO days (2026-09-14)."));
}

// A choice is checked against the columns that exist when it is made, not those that existed when
// the menu was filled.
TEST(TableSections, AColumnDeletedWhileItsMenuWasOpenIsRefusedAndTheOldColumnStays)
{
    InspectorFixture f({{ObjectKind::chart, u"Sales"_qs}});
    tableSectionsAddTable(f, u"Months"_qs, {u"Month"_qs, u"Total"_qs});
    const auto chart = std::static_pointer_cast<KChart>(f.named(u"Sales"_qs));
    chart->boundTable = u"Months"_qs;
    // A real column other than Total, so that a refused choice can be told from one that cleared
    // or replaced the value.
    chart->valueColumn = u"Month"_qs;
    f.select(chart);
    auto* menu = tableSectionsMenu(f, u"valueColumn"_qs);
    // The column goes while the menu still offers it.
    f.store->project()->schema.tables[0].columns.removeLast();
    const qint64 revision = f.store->revision();
    // The menu still holds Number of rows, Month and Total, so position 2 is the deleted column.
    // The refusal must name it, keep Month and add no revision.
    menu->choose(2);
    EXPECT_EQ(chart->valueColumn, u"Month");
    EXPECT_EQ(f.store->statusMessage(), u"“Total” is no longer one of the choices.");
    EXPECT_EQ(f.store->revision(), revision);
}

// Renaming a table carries its bindings along, while a menu filled before the rename must not be
// able to bind the old name again.
TEST(TableSections, ATableRenamedWhileItsSectionIsOpenIsFollowedAndTheOldNameIsRefused)
{
    InspectorFixture f({{ObjectKind::chart, u"Sales"_qs}});
    tableSectionsAddTable(f, u"Months"_qs, {u"Month"_qs, u"Total"_qs});
    const auto chart = std::static_pointer_cast<KChart>(f.named(u"Sales"_qs));
    chart->boundTable = u"Months"_qs;
    f.select(chart);
    // The menu was opened on the old name, then the table was renamed.
    const QPointer<InspectorMenu> stale = tableSectionsMenu(f, u"boundTable"_qs);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->shownText(), u"Months");
    // The position is looked up while the old menu still lists Months, because the same position
    // is chosen in that menu after the rename.
    const qsizetype months = tableSectionsTitles(stale).indexOf(u"Months"_qs);
    ASSERT_GE(months, 0);
    // The chart is not touched here, so its new binding shows that the rename itself updates the
    // objects bound to the table.
    ASSERT_TRUE(f.store->renameTable(u"Months"_qs, u"Periods"_qs));
    EXPECT_EQ(chart->boundTable, u"Periods");
    // Fetched again after the rename, since the check is about what the inspector offers now and
    // not about the menu held above.
    auto* menu = tableSectionsMenu(f, u"boundTable"_qs);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->shownText(), u"Periods");
    EXPECT_FALSE(tableSectionsTitles(menu).contains(u"Months"_qs));

    // Read after the rename, so that only the refused choice is measured.
    const qint64 revision = f.store->revision();
    // The pointer turns null if the rename destroyed the old menu, so it is checked again before
    // use.
    ASSERT_TRUE(stale);
    stale->choose(months);
    EXPECT_EQ(f.store->statusMessage(), u"“Months” is no longer one of the choices.");
    EXPECT_EQ(chart->boundTable, u"Periods");
    EXPECT_EQ(f.store->revision(), revision);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Returns the toggles as they stand now. Tests call it again after a click, as the section may
// have been rebuilt, and an object with a shownItems widget must be selected.
QList<InspectorToggle*> tableSectionsShownToggles(const InspectorFixture& f)
{
    return f.inspector->findChild<QWidget*>(u"shownItems"_qs)->findChildren<InspectorToggle*>();
}

// An empty list of areas stands for all of them, so the toggles have to convert between that state
// and a written-out choice.
TEST(TableSections, AnAreaGridChoosesItsAreasWhereNoChoiceMeansEveryArea)
{
    InspectorFixture f({{ObjectKind::areaGrid, u"Hub"_qs}});
    auto& project = *f.store->project();
    for (const QString& name : {u"Sales"_qs, u"Stock"_qs, u"Staff"_qs})
        project.areas.append(std::make_shared<AppArea>(QUuid::createUuid(), name, QString(), u"star"_qs,
                                                       u"3D8BFF"_qs, QList<AreaTab>(), QString()));
    const QUuid sales = project.areas[0]->id, stock = project.areas[1]->id, staff = project.areas[2]->id;
    const auto grid = std::static_pointer_cast<KAreaGrid>(f.named(u"Hub"_qs));
    f.select(grid);
    EXPECT_EQ(f.inspector->classSection()->title(), u"Areas");
    EXPECT_EQ(f.inspector->rowLabels().mid(3),
              (QStringList{u"Style"_qs, u"Across"_qs, u"Subtitle"_qs, u"Shows"_qs, u"Areas"_qs}));
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"itemCount"_qs)->text(), u"3");
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"shownHeader"_qs)->text(), u"Every area");

    // From the empty list, switching one area off has to write out the others, which leaves Stock
    // and Staff.
    tableSectionsShownToggles(f)[0]->click(); // Sales off
    EXPECT_EQ(grid->areaIDs, (QList<QUuid>{stock, staff}));
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"shownHeader"_qs)->text(), u"Chosen areas");
    // The toggles stay in project order, so position 0 is still Sales although the stored list now
    // puts it last.
    tableSectionsShownToggles(f)[0]->click(); // back on: at the end, so it stays a choice
    EXPECT_EQ(grid->areaIDs, (QList<QUuid>{stock, staff, sales}));
    // Goes back to the empty list directly, so the next two clicks start from every area.
    grid->areaIDs.clear();
    kv::test::markChanged(*f.store);
    // Staff off gives Sales, Stock; on again appends it and gives Sales, Stock, Staff. That equals
    // the project's own order, so it is stored as the empty list.
    tableSectionsShownToggles(f)[2]->click();
    tableSectionsShownToggles(f)[2]->click(); // the last off and on again is every area once more
    EXPECT_TRUE(grid->areaIDs.isEmpty());
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"shownHeader"_qs)->text(), u"Every area");

    // The count is cut to a whole number and held between 1 and 4, so 1.9 becomes 1 and 7 becomes
    // 4.
    const QList<std::pair<QString, qint64>> cases{{u"0"_qs, 1}, {u"1.9"_qs, 1}, {u"7"_qs, 4}, {u"-3"_qs, 1}};
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed.toStdString());
        f.type(u"columns"_qs, typed, true);
        EXPECT_EQ(grid->columns, stored);
    }
    // The second style has no column count and its row disappears, so this has to follow the cases
    // that type into that row.
    f.inspector->row(u"style"_qs)->menu()->choose(1);
    EXPECT_FALSE(f.inspector->row(u"columns"_qs));
    f.inspector->findChild<ChromeButton*>(u"editItems"_qs)->click();
    EXPECT_TRUE(f.store->showsAppSheet());
}

// Preferences are chosen by group, and those without a group share one toggle of their own.
TEST(TableSections, ASettingsListChoosesItsGroupsIncludingThePreferencesWithoutOne)
{
    InspectorFixture f({{ObjectKind::settingsList, u"Prefs"_qs}});
    auto& project = *f.store->project();
    // Three preferences but two distinct groups: units and theme share Display, and sound has
    // none. The item count is therefore 3 while there are two toggles.
    const QList<std::pair<QString, QString>> preferences{
        {u"units"_qs, u"Display"_qs}, {u"sound"_qs, QString()}, {u"theme"_qs, u"Display"_qs}};
    for (const auto& [name, group] : preferences) {
        AppPreference preference;
        preference.id = QUuid::createUuid();
        preference.name = name;
        preference.title = name;
        preference.group = group;
        project.preferences.append(preference);
    }
    const auto list = std::static_pointer_cast<KSettingsList>(f.named(u"Prefs"_qs));
    f.select(list);
    EXPECT_EQ(f.inspector->classSection()->title(), u"Settings");
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"itemCount"_qs)->text(), u"3");
    const auto toggles = tableSectionsShownToggles(f);
    // Stops the test here if the number is wrong, since both toggles are reached by position
    // below.
    ASSERT_EQ(toggles.size(), 2);
    EXPECT_EQ(toggles[0]->caption(), u"Display");
    EXPECT_EQ(toggles[1]->caption(), u"(no group)");
    const qint64 revision = f.store->revision();
    // Starting from every group, switching off the one without a name leaves Display written out
    // as the only choice, in a single revision.
    toggles[1]->click();
    EXPECT_EQ(list->groups, (QStringList{u"Display"_qs}));
    EXPECT_EQ(f.store->revision(), revision + 1);
    // Display is the last group still on. Removing it empties the list, and an empty list already
    // means every group, so a state that shows none cannot be stored.
    tableSectionsShownToggles(f)[0]->click(); // every group off reads as every group
    EXPECT_TRUE(list->groups.isEmpty());
    EXPECT_EQ(f.inspector->findChild<QLabel*>(u"shownHeader"_qs)->text(), u"Every group");
}

} // namespace
} // namespace kv::test
