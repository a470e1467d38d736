/*
 * Checks the store's helpers that give an object a table to show, by making a sample table, adding
 * missing columns, filling from a template or binding, and the declaring of capabilities. Most
 * tests write schema.tables straight into the project, call a helper, then read back the table and
 * the fields set on the object. The revision or the log shows whether a call registered.
 */
#include "store/StoreSupport.h"

#include "core/authoring/CanvasTemplate.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

TEST(SampleDataTest, AppointmentsForACalendar)
{
    StoreFixture f;
    auto& store = *f.store;
    // Letter case counts when this helper looks for a free name: Appointments and Appointments2
    // are taken, while appointments3 does not block Appointments3. The BoardShapes test further
    // down expects a template to ignore case.
    store.project()->schema.tables = {makeTable(u"Appointments"_qs, {}), makeTable(u"Appointments2"_qs, {}),
                                      makeTable(u"appointments3"_qs, {})};
    KCalendar calendar(u"Diary"_qs);
    store.makeAppointmentsTable(calendar);
    const auto table = store.project()->schema.tables.last();
    EXPECT_EQ(table.name, "Appointments3");
    EXPECT_EQ(table.columnNames(), (QStringList{"Date", "Time", "Subject", "Where"}));
    // The dates hang on the fixture's clock. Yesterday is 2026-03-01, as checked below, so today
    // is 2026-03-02 and the rows fall on today, one day later and three days later.
    EXPECT_EQ(table.sampleRows, (QList<QStringList>{{"2026-03-02", "09:30:00", "Standup", "Room 2"},
                                                    {"2026-03-03", "14:00:00", "Customer call", "Teams"},
                                                    {"2026-03-05", "", "Deadline", ""}}));
    EXPECT_EQ(calendar.boundTable, "Appointments3");
    EXPECT_EQ(logMessages(store).first(), "Made the Appointments3 table for Diary");
    EXPECT_EQ(store.dayKeyFromToday(-1), "2026-03-01");
}

TEST(SampleDataTest, PlacesKeepCoordinatesToSixDecimals)
{
    StoreFixture f;
    auto& store = *f.store;
    KMap map(u"Shops"_qs);
    store.makePlacesTable(map);
    const auto table = store.project()->schema.tables.last();
    EXPECT_EQ(table.name, "Places");
    EXPECT_EQ(table.columns[2].type, ColumnType::decimal);
    EXPECT_EQ(table.columns[2].scale, 6);
    EXPECT_EQ(table.columns[3].scale, 6);
    // The scale of six is an upper bound and no padding: this value has five decimals and gets no
    // zero added.
    EXPECT_EQ(table.sampleRows.first()[2], "48.13743");
    EXPECT_EQ(map.boundTable, "Places");
    EXPECT_EQ(map.titleColumn, "Name");
    EXPECT_EQ(map.colorColumn, "Color");

    // The table has one of the five columns and one row of one cell. Name is reused, four columns
    // are added and the row grows to five cells, one for each column.
    store.project()->schema.tables.append(makeTable(u"Stores"_qs, {u"Name"_qs}, {{u"Corner"_qs}}));
    store.addPlaceColumns(u"Stores"_qs);
    const auto stores = store.project()->schema.tables.last();
    EXPECT_EQ(stores.columnNames(), (QStringList{"Name", "Address", "Latitude", "Longitude", "Color"}));
    EXPECT_EQ(stores.columns[2].scale, 6);
    EXPECT_EQ(stores.sampleRows.first().size(), 5);
}

TEST(SampleDataTest, CalendarColumnsReuseWhatTheTableHas)
{
    StoreFixture f;
    auto& store = *f.store;
    // The column date stands in for Date, letter case aside, and keeps its spelling; the
    // calendar's own titleColumn, Customer, takes the place of Subject. Three columns are new, so
    // the row gets three empty cells.
    store.project()->schema.tables = {makeTable(u"Visits"_qs, {u"date"_qs}, {{u"2026-01-01"_qs}})};
    KCalendar calendar(u"Diary"_qs);
    calendar.titleColumn = u"Customer"_qs;
    store.addCalendarColumns(u"Visits"_qs, calendar);
    const auto table = store.project()->schema.tables.first();
    EXPECT_EQ(table.columnNames(), (QStringList{"date", "Time", "Customer", "Where"}));
    EXPECT_EQ(table.columns[1].type, ColumnType::time);
    EXPECT_EQ(calendar.dateColumn, "date");
    EXPECT_EQ(table.sampleRows.first(), (QStringList{"2026-01-01", "", "", ""}));
}

TEST(SampleDataTest, AddingColumnsTwiceAddsNothingButStillCounts)
{
    StoreFixture f;
    auto& store = *f.store;
    store.project()->schema.tables = {makeTable(u"Parts"_qs, {u"name"_qs})};
    store.addPartColumns(u"Parts"_qs);
    // A copy, so that the table can be compared after the second call. One column was there
    // before, so 14 were added.
    const auto once = store.project()->schema.tables.first();
    EXPECT_EQ(once.columns.size(), 15);
    EXPECT_EQ(once.columns[3].name, "X");
    EXPECT_EQ(once.columns[3].type, ColumnType::decimal);
    const qint64 revision = store.revision();
    store.addPartColumns(u"Parts"_qs);
    EXPECT_EQ(store.project()->schema.tables.first(), once);
    EXPECT_EQ(store.revision(), revision + 1);

    // No table has this name, so the revision stays where the second call left it.
    store.addCaptureColumns(u"Nothing"_qs);
    EXPECT_EQ(store.revision(), revision + 1);
}

TEST(SampleDataTest, TemplatesAppendTheirRows)
{
    StoreFixture f;
    auto& store = *f.store;
    store.project()->schema.tables = {makeTable(u"Board"_qs, {})};
    KCanvas canvas(u"Canvas1"_qs);
    store.fillFromTemplate(CanvasTemplate::whiteboard, u"Board"_qs, &canvas);
    const qsizetype once = store.project()->schema.tables.first().sampleRows.size();
    // Needed for the doubling check below, which zero rows would pass as well.
    EXPECT_GT(once, 0);
    EXPECT_TRUE(canvas.isDrawable);
    store.fillFromTemplate(CanvasTemplate::whiteboard, u"Board"_qs);
    EXPECT_EQ(store.project()->schema.tables.first().sampleRows.size(), 2 * once);
    EXPECT_EQ(logMessages(store).first(), "Filled Board from the Whiteboard template");
}

TEST(SampleDataTest, AnUnboundBoardGetsATableNoOtherNameMatchesInAnyCase)
{
    StoreFixture f;
    auto& store = *f.store;
    // This name differs from BoardShapes by case alone and still blocks it, so the new table gets
    // the number 2.
    store.project()->schema.tables = {makeTable(u"boardshapes"_qs, {})};
    KCanvas canvas(u"Board"_qs);
    store.fillFromTemplate(CanvasTemplate::whiteboard, QString(), &canvas);
    ASSERT_EQ(store.project()->schema.tables.size(), 2);
    EXPECT_EQ(store.project()->schema.tables.last().name, "BoardShapes2");
    EXPECT_EQ(canvas.boundTable, "BoardShapes2");
    EXPECT_FALSE(store.project()->schema.tables.last().sampleRows.isEmpty());
}

TEST(SampleDataTest, CapabilitiesAreDeclaredOnce)
{
    StoreFixture f;
    f.store->declareCapability(AppCapability::Kind::camera);
    f.store->declareCapability(AppCapability::Kind::camera);
    EXPECT_EQ(f.store->project()->capabilities.size(), 1);
    EXPECT_EQ(logMessages(*f.store), QStringList{"Declared Camera access"});
}

TEST(SampleDataTest, BindingAListBox)
{
    StoreFixture f;
    auto& store = *f.store;
    store.project()->schema.tables = {makeTable(u"Orders"_qs, {u"A"_qs, u"B"_qs, u"C"_qs}),
                                      makeTable(u"Empty"_qs, {})};
    KListBox list(u"List"_qs);
    // One row is shorter and one longer than the three columns. Binding fills the short one up
    // with empty cells and leaves the fourth cell of the other in place.
    list.rows = {{u"1"_qs}, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}};
    store.bindTable(list, u"Orders"_qs);
    EXPECT_EQ(list.columnHeadings, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(list.rows, (QList<QStringList>{{"1", "", ""}, {"1", "2", "3", "4"}}));

    // A table without columns is bound all the same, but the headings from before stay.
    store.bindTable(list, u"Empty"_qs);
    EXPECT_EQ(list.boundTable, "Empty");
    EXPECT_EQ(list.columnHeadings, (QStringList{"A", "B", "C"}));

    const qint64 revision = store.revision();
    store.bindTable(list, QString());
    EXPECT_FALSE(list.boundTable);
    EXPECT_EQ(store.revision(), revision + 1);
}

TEST(SampleDataTest, EnsureColumnIgnoresLetterCase)
{
    auto table = makeTable(u"T"_qs, {u"Subject"_qs});
    // The first name is the wanted one, the second the fallback. A match returns the table's own
    // spelling and adds nothing; an empty wanted name falls back to Where, which is then added.
    EXPECT_EQ(ProjectStore::ensureColumn(u"subject"_qs, u"Title"_qs, ColumnType::text, table), "Subject");
    EXPECT_EQ(table.columns.size(), 1);
    EXPECT_EQ(ProjectStore::ensureColumn(QString(), u"Where"_qs, ColumnType::text, table), "Where");
    EXPECT_EQ(table.columnNames(), (QStringList{"Subject", "Where"}));
}
