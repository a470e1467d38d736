/*
 * Checks the pieces the example's database is made of: table definitions, column types, sample
 * rows and rates. The tables come in a fixed order, the first 20 reading CSV files and the other 9
 * being local. Several tests rely on that order and use positions, such as 0 to 19 for the file
 * tables and 22 for HallPlan, so moving a table means changing them as well. One test also writes
 * the real data files, to hold their header lines against the column names of the tables.
 */
#include "samples/VidozoExample.h"
#include "samples/VidozoData.h"
#include "samples/VidozoDataSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kv;

namespace {

// Returns the first table with exactly this name, or null when there is none. The pointer leads
// into the caller's list, so that list must outlive it and stay unchanged while the pointer is
// used.
const DatabaseTable* find(const QList<DatabaseTable>& tables, const QString& name)
{
    for (const DatabaseTable& table : tables)
        if (table.name == name) return &table;
    return nullptr;
}

// Two builds differ only in their ids.
DatabaseTable withoutIds(DatabaseTable table)
{
    // The table came in by value, so clearing its ids and those of its columns leaves the caller's
    // table as it was. Afterwards == compares content alone.
    table.id = QUuid();
    for (DatabaseColumn& column : table.columns)
        column.id = QUuid();
    return table;
}

} // namespace

TEST(VidozoExampleTables, SchemaHasTwentyNineTablesInOrder)
{
    const QList<DatabaseTable> small = VidozoExample::tables(true);
    const QList<DatabaseTable> full = VidozoExample::tables(false);
    const QStringList names = {
        "Customers",      "Quotes",          "Orders",        "DeliveryNotes", "DeliveryItems", "Invoices",
        "InvoiceItems",   "Tickets",         "TicketEntries", "ExpenseClaims", "ExpenseLines",  "Receipts",
        "Employees",      "Stampings",       "WorkDays",      "Balances",      "Payslips",      "Projects",
        "Jobs",           "TimeEntries",     "ReceiptScans",  "Parts",         "HallPlan",      "Messages",
        "RevenueByMonth", "LetterTemplates", "TravelRates",   "ForeignRates",  "PayrollRates"};
    ASSERT_EQ(small.size(), 29);
    ASSERT_EQ(full.size(), 29);
    for (qsizetype i = 0; i < 29; ++i) {
        EXPECT_EQ(small[i].name, names[i]);
        // Positions 0 to 19, Customers to TimeEntries, read a data file; 20 to 28, ReceiptScans to
        // PayrollRates, are local.
        const bool fromFile = i < 20;
        EXPECT_EQ(small[i].source.kind, fromFile ? TableSource::Kind::file : TableSource::Kind::local);
        EXPECT_EQ(small[i].source.method, u"GET"_qs);
        EXPECT_TRUE(small[i].source.delimiter.isEmpty());
        if (fromFile) {
            EXPECT_TRUE(small[i].sampleRows.isEmpty());
            // The full scale is a thousand times the small one in each file table, for instance
            // 1000 and 1000000 rows of InvoiceItems.
            EXPECT_EQ(full[i].source.knownRowCount, small[i].source.knownRowCount * 1000);
        } else {
            EXPECT_EQ(small[i].source.knownRowCount, 0);
            // The scale has no effect on local tables, so the two lists must agree here once the
            // ids are out of the way.
            EXPECT_EQ(withoutIds(small[i]), withoutIds(full[i]));
        }
        for (const DatabaseColumn& column : small[i].columns) {
            EXPECT_EQ(column.scale, 2);
            // Columns of the small set are held against the tables of the full one, so an id may
            // not be used again for another kind of thing either.
            for (const DatabaseTable& other : full)
                EXPECT_NE(column.id, other.id);
        }
        // Each call of tables makes new ids, so a table must be found by its name and not by an id
        // kept from an earlier call.
        EXPECT_NE(small[i].id, full[i].id);
    }
    const DatabaseTable* items = find(small, u"InvoiceItems"_qs);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->source.knownRowCount, 1000);
    EXPECT_EQ(find(full, u"InvoiceItems"_qs)->source.knownRowCount, 1000000);
    EXPECT_EQ(items->source.fileName, u"invoice-items.csv"_qs);
    // Collects every column that points at another table, written as Table.Column>Target in the
    // order of the schema. Comparing the whole list also catches a pointer that was added by
    // accident.
    QStringList pointers;
    for (const DatabaseTable& table : small)
        for (const DatabaseColumn& column : table.columns)
            if (!column.pointsAt.isEmpty())
                pointers.append(table.name + u'.' + column.name + u'>' + column.pointsAt);
    EXPECT_EQ(pointers, (QStringList{"InvoiceItems.Article>Articles", "InvoiceItems.Invoice>Invoices"}));
}

TEST(VidozoExampleTables, FileTablesNameTheColumnsOfTheirFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(VidozoData::write(folder.path(), true, std::nullopt, {}, test::mondayClock()));
    const QList<DatabaseTable> tables = VidozoExample::tables(true);
    for (qsizetype i = 0; i < 20; ++i) {
        const QString path = folder.filePath(tables[i].source.fileName);
        const auto rows = test::readCsv(path);
        ASSERT_FALSE(rows.isEmpty()) << tables[i].name.toStdString();
        // The first line of a data file is its header. It must match the column names in wording
        // and in order, so a column renamed or moved on one side has to be changed on the other as
        // well.
        EXPECT_EQ(rows.first(), tables[i].columnNames()) << tables[i].name.toStdString();
    }
    const DatabaseTable* customers = find(tables, u"Customers"_qs);
    // These positions count from 0 in the column list, so a column inserted further forward shifts
    // them.
    EXPECT_EQ(customers->columns[5].type, ColumnType::date);
    EXPECT_EQ(customers->columns[7].type, ColumnType::boolean);
    EXPECT_EQ(find(tables, u"Receipts"_qs)->columns[8].type, ColumnType::image);
}

TEST(VidozoExampleTables, RuledColumnTypes)
{
    const QList<DatabaseTable> tables = VidozoExample::tables(true);
    struct Case
    {
        const char* table;
        const char* column;
        ColumnType type;
    };
    // Some types do not follow from the look of the name: Width of HallPlan is text, while X of
    // Parts and Value of HallPlan are decimals.
    const Case cases[] = {
        {"Parts", "X", ColumnType::decimal},
        {"Parts", "Visible", ColumnType::boolean},
        {"Parts", "Color", ColumnType::text},
        {"Parts", "Rotation", ColumnType::decimal},
        {"HallPlan", "Width", ColumnType::text},
        {"HallPlan", "Opacity", ColumnType::decimal},
        {"HallPlan", "Draggable", ColumnType::boolean},
        {"HallPlan", "Value", ColumnType::decimal},
        {"Messages", "Received", ColumnType::timestamp},
        {"ReceiptScans", "Count", ColumnType::integer},
    };
    for (const Case& c : cases) {
        const DatabaseTable* table = find(tables, QString::fromLatin1(c.table));
        ASSERT_NE(table, nullptr);
        const auto column =
            std::find_if(table->columns.begin(), table->columns.end(),
                         [&](const DatabaseColumn& col) { return col.name == QLatin1String(c.column); });
        // Reading the type through the end iterator would be undefined, so a missing column has to
        // stop the test first.
        ASSERT_NE(column, table->columns.end()) << c.column;
        EXPECT_EQ(column->type, c.type) << c.table << "." << c.column;
    }
    EXPECT_EQ(find(tables, u"Parts"_qs)->columns.size(), 15);
    EXPECT_EQ(find(tables, u"HallPlan"_qs)->columns.size(), 27);
}

TEST(VidozoExampleRates, RateTablesHoldTheirRows)
{
    const DatabaseTable foreign = VidozoExample::foreignRates();
    ASSERT_EQ(foreign.sampleRows.size(), 215);
    EXPECT_EQ(foreign.sampleRows.first(),
              (QStringList{"Germany", "28.00", "14.00", "20.00", "§9 (4a) EStG, unchanged for 2026"}));
    EXPECT_EQ(foreign.sampleRows.last().first(), u"Cyprus"_qs);
    // Picks rows by country with their first four cells; the fifth, the source, is checked in the
    // loop below. The place after the dash is part of the name, so one country can have several
    // rows.
    const QStringList telling[] = {
        {"Egypt", "50.00", "33.00", "112.00"},
        {"Australia — Canberra", "74.00", "49.00", "186.00"},
        {"China — Hong Kong", "83.00", "56.00", "209.00"},
        {"Canada — Toronto", "54.00", "36.00", "392.00"},
        {"United States — Washington, D. C.", "66.00", "44.00", "203.00"},
        {"Belarus", "21.00", "14.00", "148.00"},
    };
    QStringList countries;
    for (const QStringList& row : foreign.sampleRows) {
        ASSERT_EQ(row.size(), 5);
        countries.append(row.first());
        // Takes what follows the first point, so 28.00 gives 00 with a size of 2. A cell such as
        // 28 or 28.0 would fail with a size of 0 or 1.
        for (int cell = 1; cell <= 3; ++cell)
            EXPECT_EQ(row[cell].section(u'.', 1).size(), 2) << row.first().toStdString();
        if (row.first() != u"Germany"_qs) {
            EXPECT_EQ(row[4], u"BMF letter of 5 Dec 2025, rates for 2026"_qs);
        }
    }
    for (const QStringList& expected : telling) {
        // indexOf gives -1 for a name that is not there, which must not be used as an index two
        // lines further on.
        const qsizetype at = countries.indexOf(expected.first());
        ASSERT_GE(at, 0) << expected.first().toStdString();
        EXPECT_EQ(foreign.sampleRows[at].mid(0, 4), expected);
    }
    for (const char* name : {"Côte d'Ivoire", "São Tomé and Príncipe", "Türkiye — Izmir", "Poland — Wrocław"})
        EXPECT_TRUE(countries.contains(QString::fromUtf8(name))) << name;
    // The order fits the German names of the countries and not the English ones: Ägypten stands
    // near the top, Österreich follows Norwegen, and Zypern comes last. Sorting by the English
    // names would break this.
    EXPECT_EQ(countries.indexOf(u"Austria"_qs), countries.indexOf(u"Norway"_qs) + 1);
    EXPECT_EQ(countries[1], u"Egypt"_qs);

    const DatabaseTable travel = VidozoExample::travelRates();
    ASSERT_EQ(travel.sampleRows.size(), 11);
    // This row is a pointer for the reader and not a rate: its amount is 0.00 and its text leads
    // to the other table.
    EXPECT_EQ(travel.sampleRows[9],
              (QStringList{"Abroad: use the country rate, not 14 / 28 €", "0.00",
                           "see the Foreign Rates table", "BMF letter of 5 Dec 2025, for 2026"}));
    const DatabaseTable payroll = VidozoExample::payrollRates();
    ASSERT_EQ(payroll.sampleRows.size(), 11);
    EXPECT_EQ(payroll.sampleRows[7], (QStringList{"Income tax: second zone up to", "17799.00", "0.00", "0.00",
                                                  "§32a (1) EStG, 2026"}));
    EXPECT_EQ(payroll.columnNames(),
              (QStringList{"Item", "Rate", "Employee Share", "Monthly Ceiling", "Source"}));
    // Even the same function called twice gives two tables with different ids.
    EXPECT_NE(VidozoExample::foreignRates().id, foreign.id);
}

TEST(VidozoExampleSampleRows, PartsHallPlanAndInbox)
{
    const QList<QStringList> parts = VidozoExample::partRows();
    ASSERT_EQ(parts.size(), 6);
    // A part has 15 cells, all of them text, in the order of the 15 columns of Parts.
    EXPECT_EQ(parts[0], (QStringList{"Housing", "", "box", "500.0", "500.0", "500.0", "420.0", "300.0",
                                     "300.0", "0", "1", "8A94A6", "yes", "HOU", "42"}));
    EXPECT_EQ(parts[4][13], u"INL"_qs);
    EXPECT_EQ(parts[5][13], u"SEA"_qs);
    EXPECT_EQ(parts[5][14], u"0"_qs);

    const QList<QStringList> hall = VidozoExample::hallPlanRows();
    ASSERT_EQ(hall.size(), 14);
    for (const QStringList& row : hall)
        EXPECT_EQ(row.size(), 27);
    const auto cell = [](const QStringList& row, const char* column) {
        // Index 22 is HallPlan. The names are static, so the tables are built once and not for
        // each cell. An unknown column gives index -1, for which value returns an empty text, so a
        // misspelt name looks like an empty cell.
        static const QStringList columns = VidozoExample::tables(true)[22].columnNames();
        return row.value(columns.indexOf(QString::fromLatin1(column)));
    };
    EXPECT_EQ(cell(hall[0], "Tag"), u"Hall"_qs);
    EXPECT_EQ(cell(hall[0], "Text"), QString());
    EXPECT_EQ(cell(hall[1], "Text"), u"Loading bay"_qs);
    // The racks follow the hall and the loading bay, four to a letter: A1 is row 2, B3 is 2 + 4 +
    // 2 = 8 and C4 is 2 + 8 + 3 = 13. The letter sets X in steps of 300 from 200, the number sets
    // Y in steps of 170 from 260, so B3 lies at 500 and 600.
    const std::tuple<int, const char*, const char*, const char*, const char*> racks[] = {
        {2, "A1", "200.0", "260.0", "92.0"},
        {13, "C4", "800.0", "770.0", "88.0"},
        {8, "B3", "500.0", "600.0", "96.0"}};
    for (const auto& [index, text, x, y, value] : racks) {
        EXPECT_EQ(cell(hall[index], "Text"), QString::fromLatin1(text));
        EXPECT_EQ(cell(hall[index], "Tag"), QString::fromLatin1(text));
        EXPECT_EQ(cell(hall[index], "X"), QString::fromLatin1(x));
        EXPECT_EQ(cell(hall[index], "Y"), QString::fromLatin1(y));
        EXPECT_EQ(cell(hall[index], "Value"), QString::fromLatin1(value));
        EXPECT_EQ(cell(hall[index], "Tappable"), u"yes"_qs);
    }
    QStringList row = hall[0];
    // A column that does not exist is passed over: the row keeps its cells and its length.
    VidozoExample::setHallCell(u"Nowhere"_qs, u"x"_qs, row);
    EXPECT_EQ(row, hall[0]);

    const QList<QStringList> messages = VidozoExample::messageRows();
    ASSERT_EQ(messages.size(), 8);
    for (const QStringList& message : messages) {
        ASSERT_EQ(message.size(), 6);
        // The ending .example is reserved for documentation, so none of these senders can be a
        // real address.
        EXPECT_TRUE(message[1].endsWith(u".example"_qs));
        EXPECT_TRUE(message[5].isEmpty());
    }
    EXPECT_EQ(messages[0][0], u"2026-09-01 07:42"_qs);
    EXPECT_EQ(messages[5][4], u"it"_qs);
}

TEST(VidozoExampleSampleRows, RevenueAndLetters)
{
    const QList<QStringList> revenue = VidozoExample::revenueRows();
    // Three years of twelve months, oldest first: December 2026 is at 2 * 12 + 11 = 35.
    ASSERT_EQ(revenue.size(), 36);
    EXPECT_EQ(revenue[0], (QStringList{"Jan 2024", "376833", "32756"}));
    EXPECT_EQ(revenue[1], (QStringList{"Feb 2024", "430658", "51049"}));
    EXPECT_EQ(revenue[2], (QStringList{"Mar 2024", "495248", "70836"}));
    EXPECT_EQ(revenue[35], (QStringList{"Dec 2026", "409500", "50652"}));
    // A second call gives the same figures, so they may not depend on the time or on an unseeded
    // random source.
    EXPECT_EQ(VidozoExample::revenueRows(), revenue);

    const QList<QStringList> letters = VidozoExample::letterRows();
    ASSERT_EQ(letters.size(), 3);
    EXPECT_EQ(letters[2][0], u"Invitation"_qs);
    EXPECT_TRUE(letters[2][2].startsWith(u"we would like to invite you"_qs));
    EXPECT_TRUE(letters[2][2].contains(
        u"questions.\n\nNo need to register — simply come.\n\nWith kind regards\n"_qs));
    // Counts the lines from the end: -2 is the last but one, so exactly one line follows the
    // greeting. A line break added at the end of a letter would shift this.
    for (const QStringList& letter : letters)
        EXPECT_EQ(letter[2].section(u'\n', -2, -2), u"With kind regards"_qs);
    // Whole numbers keep one decimal place, which is the form of the cells checked above, such as
    // 500.0 for a part.
    EXPECT_EQ(VidozoExample::decimalText(500), u"500.0"_qs);
    EXPECT_EQ(VidozoExample::decimalText(0.1), u"0.1"_qs);
}
