/*
 * Runs the writers for customers, quotes, orders, deliveries, invoices and tickets into a
 * temporary folder, then reads the CSV files back and checks their rows. The writers take counts
 * rather than each other's files, so a pointer's range follows from the count of the file it
 * points at. Items and invoices are tied more closely: writeInvoiceItems returns one net total per
 * invoice, and writeInvoices must be given these totals for the two files to agree. The values
 * worked out by hand hold only while the seed and the order of the draws stay the same.
 */
#include "samples/VidozoData.h"
#include "samples/VidozoDataSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

using namespace kv;
using namespace kv::VidozoData;
using kv::test::cents;
using kv::test::csvColumn;
using kv::test::day;
using kv::test::readCsv;

TEST(VidozoDataSales, CountZeroWritesTheHeaderAlone)
{
    QTemporaryDir folder;
    const FixedClock clock = test::mondayClock();
    const QString path = folder.path();
    struct Case
    {
        const char* file;
        // One bool() signature lets a single table hold writers with different parameter lists.
        // The lambdas capture path and clock by reference, and both outlive the loop that runs
        // them.
        std::function<bool()> write;
        const char* header;
    };
    const Case cases[] = {
        {"customers.csv", [&] { return bool(writeCustomers(path, 0, clock)); },
         "Number,Name,City,Country,VAT ID,Customer Since,Payment Terms,Marketing Consent,Keep Until,Address,"
         "Latitude,Longitude"},
        {"quotes.csv", [&] { return bool(writeQuotes(path, 0, 0, clock)); },
         "Number,Customer,Date,Valid Until,Net,VAT,Gross,Status"},
        {"orders.csv", [&] { return bool(writeOrders(path, 0, 0, 0, clock)); },
         "Number,Customer,Quote,Date,Net,Status"},
        {"delivery-notes.csv", [&] { return bool(writeDeliveryNotes(path, 0, 0, 0, clock)); },
         "Number,Customer,Order,Date,Carrier,Tracking,Status"},
        {"delivery-items.csv", [&] { return bool(writeDeliveryItems(path, 0, 0)); },
         "Position,Description,Quantity,Unit,Article,Delivery Note"},
        {"invoice-items.csv", [&] { return bool(writeInvoiceItems(path, 0, 0, true)); },
         "Position,Description,Net,Quantity,Unit,Unit Price,VAT Rate,Article,Invoice"},
        {"invoices.csv", [&] { return bool(writeInvoices(path, 0, 0, 0, {}, clock)); },
         "Number,Customer,Order,Date,Due,Net,VAT Rate,VAT,Gross,Status,Keep Until"},
        {"tickets.csv", [&] { return bool(writeTickets(path, 0, 0, 0, clock)); },
         "Number,Customer,Opened,Subject,Priority,Status,Assignee,Due,Closed"},
        {"ticket-entries.csv", [&] { return bool(writeTicketEntries(path, 0, 0, 0, clock)); },
         "At,Author,Note,Kind,Minutes,Ticket"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.write()) << c.file;
        QFile file(folder.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        // The whole file is compared byte by byte, so a stray row fails as surely as a missing or
        // doubled line feed.
        EXPECT_EQ(file.readAll(), QByteArray(c.header) + '\n') << c.file;
    }
}

TEST(VidozoDataSales, CustomersAreNumberedAndAddressed)
{
    QTemporaryDir folder;
    const FixedClock clock = test::mondayClock();
    ASSERT_TRUE(writeCustomers(folder.path(), 60, clock));
    const auto rows = readCsv(folder.filePath(u"customers.csv"_qs));
    ASSERT_EQ(rows.size(), 61);
    EXPECT_EQ(rows[1][0], u"K-100000"_qs);
    // Numbering starts at 100000 for index 0, so the sixtieth customer is 100000 + 59.
    EXPECT_EQ(rows[60][0], u"K-100059"_qs);
    // Row 0 by hand: the seed's first draw 413 of 901 days, the second 36 of 41 cities (Kassel), the next two
    // move it by (0.409276 - 0.5) x 0.08 and by its own fraction x 0.12.
    EXPECT_EQ(rows[1][5], QString(dateText(413, 0, clock.today()).toString()));
    EXPECT_EQ(rows[1][2], u"Kassel"_qs);
    EXPECT_EQ(rows[1][10], u"51.3054"_qs);
    EXPECT_EQ(rows[1][11], u"9.4466"_qs);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        ASSERT_EQ(row.size(), 12);
        EXPECT_EQ(row[4].size(), 11) << row[4].toStdString();
        EXPECT_TRUE(row[4].startsWith(u"DE"_qs));
        // A comma is written as a blank, so the comma and blank between street and postcode come
        // back as two blanks, and the row still splits into 12 cells.
        EXPECT_TRUE(row[9].contains(u"  "_qs)) << row[9].toStdString();
        EXPECT_TRUE(row[9].endsWith(u' ' + row[2]));
        EXPECT_TRUE(row[7] == u"yes"_qs || row[7] == u"no"_qs);
        // QDate::addYears ends a 29 February on the 28th when the new year has none, which is also
        // the rule shiftYear keeps.
        EXPECT_EQ(day(row[8]), day(row[5]).addYears(10));
        // The text after the point is measured, so trailing zeros must be written too.
        EXPECT_EQ(row[10].section(u'.', 1).size(), 4);
    }
}

TEST(VidozoDataSales, FullScaleCustomersEndAtTheLastKey)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeCustomers(folder.path(), 60000, test::mondayClock()));
    // 60000 keys from 100000 end at 159999, still six digits wide, so the full file keeps its keys
    // at one length.
    const QStringList numbers = csvColumn(folder.filePath(u"customers.csv"_qs), u"Number"_qs);
    ASSERT_EQ(numbers.size(), 60000);
    EXPECT_EQ(numbers.last(), u"K-159999"_qs);
}

TEST(VidozoDataSales, PointersStayInsideTheFilesTheyPointAt)
{
    QTemporaryDir folder;
    const FixedClock clock = test::mondayClock();
    // The row count comes first, then the sizes of the files pointed at: 110 orders refer to 60
    // customers and 120 quotes. No customers.csv is written here, so the keys have to come from
    // the counts alone.
    ASSERT_TRUE(writeQuotes(folder.path(), 120, 60, clock));
    ASSERT_TRUE(writeOrders(folder.path(), 110, 60, 120, clock));
    ASSERT_TRUE(writeDeliveryNotes(folder.path(), 150, 60, 110, clock));
    ASSERT_TRUE(writeInvoices(folder.path(), 200, 60, 110, {}, clock));
    ASSERT_TRUE(writeTickets(folder.path(), 90, 60, 2, clock));
    struct Case
    {
        const char* file;
        const char* column;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"quotes.csv", "Customer", "K-100000", "K-100059"},
        {"orders.csv", "Customer", "K-100000", "K-100059"},
        {"orders.csv", "Quote", "AN-1000000", "AN-1000119"},
        {"delivery-notes.csv", "Customer", "K-100000", "K-100059"},
        {"delivery-notes.csv", "Order", "AB-2000000", "AB-2000109"},
        {"invoices.csv", "Customer", "K-100000", "K-100059"},
        {"invoices.csv", "Order", "AB-2000000", "AB-2000109"},
        {"tickets.csv", "Customer", "K-100000", "K-100059"},
        {"tickets.csv", "Assignee", "P-10000", "P-10001"},
    };
    for (const Case& c : cases) {
        const QStringList values =
            csvColumn(folder.filePath(QString::fromLatin1(c.file)), QString::fromLatin1(c.column));
        // csvColumn gives an empty list for a missing file or an unknown title, and the loop below
        // would then check nothing.
        ASSERT_FALSE(values.isEmpty()) << c.file;
        for (const QString& value : values) {
            // Text order matches number order only at equal length. K-1000005 would sort between
            // K-100000 and K-100059, which is why the length is checked as well.
            EXPECT_GE(value, QString::fromLatin1(c.first)) << c.file << " " << c.column;
            EXPECT_LE(value, QString::fromLatin1(c.last)) << c.file << " " << c.column;
            EXPECT_EQ(value.size(), qsizetype(std::strlen(c.first)));
        }
    }
    for (const QString& tracking : csvColumn(folder.filePath(u"delivery-notes.csv"_qs), u"Tracking"_qs)) {
        EXPECT_EQ(tracking.size(), 12);
        EXPECT_TRUE(tracking.startsWith(u"000"_qs));
    }
    const auto quotes = readCsv(folder.filePath(u"quotes.csv"_qs));
    // Whole cents are compared because two-decimal amounts such as 0.10 and 0.20 do not add up
    // exactly as doubles.
    for (qsizetype i = 1; i < quotes.size(); ++i)
        EXPECT_EQ(cents(quotes[i][6]), cents(quotes[i][4]) + cents(quotes[i][5]));
}

TEST(VidozoDataSales, DeliveryItemsRestartTheirPositionsPerNote)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeDeliveryItems(folder.path(), 400, 150));
    const auto rows = readCsv(folder.filePath(u"delivery-items.csv"_qs));
    ASSERT_EQ(rows.size(), 401);
    // Item i belongs to note i x 150 / 400 rounded down: item 2 gives 0.75 and stays with note 0,
    // item 3 gives 1.125 and opens note 1. The last item, 399, gives 149.625 and so LS-3000149.
    const std::pair<const char*, const char*> expected[] = {{"1", "LS-3000000"}, {"2", "LS-3000000"},
                                                            {"3", "LS-3000000"}, {"1", "LS-3000001"},
                                                            {"2", "LS-3000001"}, {"3", "LS-3000001"}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i + 1][0], QString::fromLatin1(expected[i].first)) << i;
        EXPECT_EQ(rows[i + 1][5], QString::fromLatin1(expected[i].second)) << i;
    }
    EXPECT_EQ(rows[400][5], u"LS-3000149"_qs);
    // The comma of "Frequenzumrichter 2,2 kW" reaches the file as a blank.
    for (qsizetype i = 1; i < rows.size(); ++i)
        ASSERT_EQ(rows[i].size(), 6);
}

TEST(VidozoDataInvoices, EachInvoiceNetIsTheSumOfItsItems)
{
    QTemporaryDir folder;
    // 1000 items over 200 invoices make five each. The totals are in invoice order, and
    // writeInvoices takes its nets from them.
    const auto totals = writeInvoiceItems(folder.path(), 1000, 200, true);
    ASSERT_TRUE(totals);
    ASSERT_EQ(totals->size(), 200u);
    ASSERT_TRUE(writeInvoices(folder.path(), 200, 60, 110, *totals, test::mondayClock()));

    const auto items = readCsv(folder.filePath(u"invoice-items.csv"_qs));
    QMap<QString, qint64> itemSums;
    QMap<QString, QStringList> positions;
    for (qsizetype i = 1; i < items.size(); ++i) {
        // An invoice not seen before starts at 0 cents here and with an empty list below, so its
        // first item needs no special case.
        itemSums[items[i][8]] += cents(items[i][2]);
        positions[items[i][8]].append(items[i][0]);
        EXPECT_EQ(items[i][6], u"19.00"_qs);
        // Quantity and unit price are read back from the file, so their printed decimals must be
        // enough to reproduce the net.
        EXPECT_EQ(cents(items[i][2]), std::llround(items[i][3].toDouble() * items[i][5].toDouble() * 100));
    }
    const auto invoices = readCsv(folder.filePath(u"invoices.csv"_qs));
    ASSERT_EQ(invoices.size(), 201);
    int reduced = 0;
    for (qsizetype i = 1; i < invoices.size(); ++i) {
        const QStringList& row = invoices[i];
        // Positions were collected in file order, so this checks their sequence as well as their
        // number.
        EXPECT_EQ(positions[row[0]], (QStringList{"1", "2", "3", "4", "5"})) << row[0].toStdString();
        EXPECT_EQ(cents(row[5]), itemSums[row[0]]) << row[0].toStdString();
        EXPECT_EQ(day(row[4]), day(row[3]).addDays(30));
        EXPECT_EQ(day(row[10]), day(row[3]).addYears(10));
        EXPECT_EQ(cents(row[8]), cents(row[5]) + cents(row[7]));
        // The comparison adds 1 for a reduced rate and 0 otherwise. An invoice may carry 7.00
        // while its items say 19.00, so the two files are compared by net alone.
        reduced += row[6] == u"7.00"_qs;
        EXPECT_TRUE(row[6] == u"19.00"_qs || row[6] == u"7.00"_qs);
    }
    // The bounds allow 3 to 29 reduced invoices out of 200: the rate has to occur but stay rare,
    // without pinning the exact draws.
    EXPECT_GT(reduced, 2);
    EXPECT_LT(reduced, 30);

    // The totals do not depend on whether the items file is written.
    QTemporaryDir other;
    const auto unwritten = writeInvoiceItems(other.path(), 1000, 200, false);
    ASSERT_TRUE(unwritten);
    // The totals are compared without a tolerance, so leaving out the file must not change an
    // amount even slightly.
    EXPECT_EQ(*unwritten, *totals);
    EXPECT_TRUE(QDir(other.path()).entryList(QDir::Files).isEmpty());
}

TEST(VidozoDataInvoices, InvoicesWithoutItemsDrawTheirNet)
{
    QTemporaryDir folder;
    // Without invoices there are no totals, even though three items were asked for, and the call
    // still succeeds.
    const auto none = writeInvoiceItems(folder.path(), 3, 0, false);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // With no invoice to point at, all six items fall back to the first key.
    ASSERT_TRUE(writeInvoiceItems(folder.path(), 6, 0, true));
    for (const QString& invoice : csvColumn(folder.filePath(u"invoice-items.csv"_qs), u"Invoice"_qs))
        EXPECT_EQ(invoice, u"RE-4000000"_qs);

    // Ten items reach at most ten of the 50 invoices, so at least 40 totals are 0 and their
    // invoices take the second branch below.
    const auto totals = writeInvoiceItems(folder.path(), 10, 50, false);
    ASSERT_TRUE(totals);
    ASSERT_TRUE(writeInvoices(folder.path(), 50, 60, 110, *totals, test::mondayClock()));
    const auto invoices = readCsv(folder.filePath(u"invoices.csv"_qs));
    for (qsizetype i = 1; i < invoices.size(); ++i) {
        // Row 0 is the header, so row i belongs to total i - 1.
        const double total = (*totals)[std::size_t(i - 1)];
        if (total > 0) {
            EXPECT_EQ(cents(invoices[i][5]), std::llround(total * 100));
        } else {
            // A total of 0 makes writeInvoices draw a net of its own, at least 120.00.
            EXPECT_GE(cents(invoices[i][5]), 12000);
        }
    }
}

TEST(VidozoDataInvoices, TicketsCloseOnlyWhenDone)
{
    QTemporaryDir folder;
    const FixedClock clock = test::mondayClock();
    // With a single employee, P-10000 is the sole possible assignee.
    ASSERT_TRUE(writeTickets(folder.path(), 900, 60, 1, clock));
    const auto rows = readCsv(folder.filePath(u"tickets.csv"_qs));
    int done = 0;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        EXPECT_EQ(row[6], u"P-10000"_qs);
        const qint64 due = day(row[2]).daysTo(day(row[7]));
        EXPECT_GE(due, 1);
        EXPECT_LE(due, 14);
        if (row[5] == u"Resolved"_qs || row[5] == u"Closed"_qs) {
            ++done;
            const qint64 closed = day(row[2]).daysTo(day(row[8]));
            EXPECT_GE(closed, 1);
            EXPECT_LE(closed, 21);
        } else {
            EXPECT_TRUE(row[8].isEmpty());
        }
    }
    // Without a finished ticket among the 900, the range of closing days would go unchecked.
    EXPECT_GT(done, 0);

    // Entry i belongs to ticket i x 90 / 250 rounded down: entry 2 gives 0.72 and stays with
    // ticket 0, entry 3 gives 1.08 and moves on to ticket 1. Zero employees still yield P-10000 as
    // the author.
    ASSERT_TRUE(writeTicketEntries(folder.path(), 250, 90, 0, clock));
    const auto entries = readCsv(folder.filePath(u"ticket-entries.csv"_qs));
    EXPECT_EQ(entries[1][5], u"TI-5000000"_qs);
    EXPECT_EQ(entries[3][5], u"TI-5000000"_qs);
    EXPECT_EQ(entries[4][5], u"TI-5000001"_qs);
    for (qsizetype i = 1; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i][1], u"P-10000"_qs);
        EXPECT_GE(entries[i][4].toInt(), 5);
        EXPECT_LE(entries[i][4].toInt(), 240);
    }
}
