/*
 * Generates benchmark input from fixed random seeds through three independent writers: two stream
 * CSV text, one assembles a workbook. The CSV writers collect lines in a buffer of 1 MiB and write
 * it out whenever it is nearly full, so memory use does not grow with the row count. The workbook
 * writer instead builds its string table and its sheet completely in memory, zips them with the
 * fixed package parts and writes the result in one call. Each writer returns false when the file
 * cannot be opened or a write comes up short, and a failed write can leave a partial file behind.
 */
#pragma once

// The generated data the import and big-table benchmarks share: one million orders as CSV (quoted
// notes with commas, non-ASCII cities) and a workbook of 100,000 rows by 10 columns laid out the
// way spreadsheet programs write them (shared strings, styled dates, cell references).

#include "support/ZipWriter.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <random>

namespace kv::bench {

// Formats each row into a stack buffer and gathers the rows in a chunk. With rows = 0 the file
// holds just the header line. An existing file at the path is replaced, since opening with
// WriteOnly truncates it.
inline bool writeOrdersCsv(const QString& path, int rows = 1'000'000)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Berlin stands at both ends of the list, so a draw of random() % 10 picks it twice as often
    // as any other city. The modulus below has to match the number of entries.
    const char* cities[] = {"Berlin",   "Köln", "München", "Zürich",     "Wien",
                            "Nürnberg", "Graz", "Basel",   "Heidelberg", "Berlin"};
    std::mt19937 random(42);
    QByteArray chunk;
    chunk.reserve(1 << 20);
    chunk += "id,customer,amount,city,note\n";
    for (int i = 0; i < rows; ++i) {
        char line[256];
        // Amounts are drawn as whole cents from 0 to 999,999 and split with integer arithmetic,
        // which avoids rounding: 123405 becomes 1234 and 05, written as 1234.05. The %02d keeps
        // the leading zero of the cents.
        const int cents = int(random() % 1'000'000);
        // n counts bytes, not characters, so the two UTF-8 bytes of an umlaut are both appended
        // below. The note is quoted because it contains commas, and it repeats the id so that no
        // two notes are equal.
        const int n =
            std::snprintf(line, sizeof line,
                          "%d,Customer %07d,%d.%02d,%s,\"Delivery note %d, left at the door, signed by "
                          "the neighbour\"\n",
                          i, int(random() % 10'000'000), cents / 100, cents % 100, cities[random() % 10], i);
        chunk.append(line, n);
        // A line is at most 255 bytes long, so flushing above 1 MiB - 256 leaves room for the next
        // one, and the chunk never outgrows its reserved capacity.
        if (chunk.size() > (1 << 20) - 256) {
            if (file.write(chunk) != chunk.size()) return false;
            chunk.clear();
        }
    }
    // Writes the rows gathered since the last flush. If the last row triggered a flush, the chunk
    // is empty and 0 == 0 still reports success.
    return file.write(chunk) == chunk.size();
}

// Eight typed columns as a shop's export writes them: two dates, a quantity, a decimal price, money
// amounts with a currency sign and thousands grouping, and texts.
inline bool writeTypedOrdersCsv(const QString& path, int rows = 1'000'000)
{
    // Buffers and flushes in the same way as writeOrdersCsv, but with its own seed, so changing
    // one generator leaves the other's data alone.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const char* cities[] = {"Berlin", "Köln", "München", "Zürich", "Wien", "Nürnberg", "Graz", "Basel"};
    std::mt19937 random(11);
    QByteArray chunk;
    chunk.reserve(1 << 20);
    chunk += "id,placed,shipped,customer,quantity,price,total,city\n";
    for (int i = 0; i < rows; ++i) {
        // Spreads 730 values over months of 28 days, so each date is valid, February included. Day
        // 400 gives month 400 / 28 % 12 + 1 = 3, day 400 % 28 + 1 = 9 and year 2024 + 1, hence
        // 2025-03-09. The mapping is not a running calendar: day 336 wraps round to 2024-01-01.
        const int day = int(random() % 730);
        const int month = day / 28 % 12 + 1;
        const int placedDay = day % 28 + 1;
        const int year = 2024 + day / 365;
        // Shipping comes zero to three days after placing and is capped at 28, so it stays in the
        // same month and never precedes the order: placed on the 27th plus 3 gives 28, not 30.
        const int shippedDay = std::min(28, placedDay + int(random() % 4));
        const int quantity = int(random() % 40) + 1;
        // Prices run from 0.99 to 200.98. With at most 40 pieces a total reaches no more than
        // 8,039.20, so a single thousands separator is enough below.
        const int priceCents = int(random() % 20'000) + 99;
        const long long totalCents = (long long)priceCents * quantity;
        const long long euros = totalCents / 100;
        char total[64];
        // From 1000 up the total contains a comma and must be quoted to stay one field: 200507
        // cents become "€ 2,005.07", where %03lld keeps the zeros after the separator. Smaller
        // totals have no comma and go unquoted, so the column mixes both forms.
        if (euros >= 1000)
            std::snprintf(total, sizeof total, "\"€ %lld,%03lld.%02lld\"", euros / 1000, euros % 1000,
                          totalCents % 100);
        else
            std::snprintf(total, sizeof total, "€ %lld.%02lld", euros, totalCents % 100);
        char line[256];
        const int n = std::snprintf(
            line, sizeof line, "%d,%04d-%02d-%02d,%04d-%02d-%02d,Customer %06d,%d,%d.%02d,%s,%s\n", i, year,
            month, placedDay, year, month, shippedDay, int(random() % 1'000'000), quantity, priceCents / 100,
            priceCents % 100, total, cities[random() % 8]);
        chunk.append(line, n);
        if (chunk.size() > (1 << 20) - 256) {
            if (file.write(chunk) != chunk.size()) return false;
            chunk.clear();
        }
    }
    return file.write(chunk) == chunk.size();
}

// Turns a zero-based column index into spreadsheet letters. The letters have no zero digit, which
// is why 1 is subtracted before each division: index 27 starts with n = 28, yields B, continues
// with n = 1, yields A, and gives AB. Index 25 is Z and 26 is AA.
inline QByteArray columnName(int index)
{
    QByteArray name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        name.prepend(char('A' + (n - 1) % 26));
    return name;
}

// Text cells hold indexes into the shared string table, so that table is laid out first and the
// sheet is generated against its positions. The row count excludes the header.
inline bool writeOrdersWorkbook(const QString& path, int rows = 100'000)
{
    const char* cities[] = {"Berlin", "Köln", "München", "Zürich", "Wien", "Nürnberg", "Graz", "Basel"};
    // The order of appending fixes the indexes: headers take 0 to 9, cities 10 to 17 and customers
    // 18 to 5017. Inserting an entry anywhere shifts all that follow, so the bases below must move
    // with it.
    QByteArray strings = "<sst count=\"0\">";
    const QList<QByteArray> header = {"Id",          "Customer", "City", "Placed", "Amount",
                                      "Amount paid", "Quantity", "Note", "Done",   "Time"};
    for (const auto& name : header)
        strings += "<si><t>" + name + "</t></si>";
    const int cityBase = int(header.size());
    for (const char* city : cities)
        strings += QByteArray("<si><t>") + city + "</t></si>";
    // The 8 is the number of cities and is used again in the draw for the City column; both must
    // change together with the array.
    const int customerBase = cityBase + 8;
    for (int c = 0; c < 5000; ++c)
        strings += "<si><t>Customer " + QByteArray::number(c) + "</t></si>";
    strings += "</sst>";

    std::mt19937 random(7);
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
                       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    // Appends one cell to the row currently open in sheet, so calls must come in column order
    // between the row tags. Attributes need their leading space, and inner goes in verbatim, so
    // its text must already be escaped for XML.
    const auto cell = [&](int column, int row, const QByteArray& attributes, const QByteArray& inner) {
        sheet += "<c r=\"" + columnName(column) + QByteArray::number(row) + "\"" + attributes + ">" + inner +
                 "</c>";
    };
    sheet += "<row r=\"1\">";
    for (int c = 0; c < header.size(); ++c)
        cell(c, 1, " t=\"s\"", "<v>" + QByteArray::number(c) + "</v>");
    sheet += "</row>";
    for (int i = 0; i < rows; ++i) {
        // Sheet rows count from 1 and the header occupies row 1, so the record with i = 0 lands in
        // row 2.
        const int r = i + 2;
        sheet += "<row r=\"" + QByteArray::number(r) + "\">";
        cell(0, r, "", "<v>" + QByteArray::number(i + 1) + "</v>");
        cell(1, r, " t=\"s\"", "<v>" + QByteArray::number(customerBase + int(random() % 5000)) + "</v>");
        cell(2, r, " t=\"s\"", "<v>" + QByteArray::number(cityBase + int(random() % 8)) + "</v>");
        // The s attribute is a zero-based position in the cellXfs list of styles.xml: 1 is the
        // date format, 2 the time and 3 the euro amount. Reordering that list would change how
        // these columns are read. The date itself is stored as a plain day number.
        cell(3, r, " s=\"1\"", "<v>" + QByteArray::number(44927 + int(random() % 700)) + "</v>");
        const int cents = int(random() % 10'000'000);
        cell(4, r, " s=\"3\"", "<v>" + QByteArray::number(cents / 100.0, 'f', 2) + "</v>");
        // A third of the amount, written with up to 15 significant digits, gives values with long
        // fractions beside the two-decimal amounts: 100 cents yield 1.00 and 0.333333333333333.
        cell(5, r, " s=\"3\"", "<v>" + QByteArray::number(cents / 300.0, 'g', 15) + "</v>");
        cell(6, r, "", "<v>" + QByteArray::number(int(random() % 50)) + "</v>");
        // The note sits in the cell itself instead of the shared table, so a reader meets both
        // ways of storing text. Each note differs by its parcel number.
        cell(7, r, " t=\"inlineStr\"",
             "<is><t>Left at the door &amp; signed, parcel " + QByteArray::number(i) + "</t></is>");
        cell(8, r, " t=\"b\"", random() % 2 ? "<v>1</v>" : "<v>0</v>");
        // Times are fractions of a day in whole minutes: minute 720 of 1440 is stored as 0.5.
        cell(9, r, " s=\"2\"",
             "<v>" + QByteArray::number(double(random() % 1440) / 1440.0, 'g', 15) + "</v>");
        sheet += "</row>";
    }
    sheet +=
        "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
        "footer=\"0.3\"/></worksheet>";
    // The parts refer to each other by name and id: the workbook's rId1 resolves through
    // workbook.xml.rels to sheet1.xml, and the content types list the same paths. Renaming a part
    // means changing each of these places.
    const QByteArray bytes = kv::test::makeZip({
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Orders\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
         "Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + strings},
        {"xl/styles.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"1\">"
         "<numFmt numFmtId=\"164\" formatCode=\"#,##0.00\\ &quot;€&quot;\"/></numFmts>"
         "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
         "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"20\" applyNumberFormat=\"1\"/><xf numFmtId=\"164\" "
         "applyNumberFormat=\"1\"/></cellXfs>"
         "</styleSheet>"},
    });
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace kv::bench
