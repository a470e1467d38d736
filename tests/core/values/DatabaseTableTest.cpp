/*
 * Checks the table model from its column types up to the schema: decoding and encoding as JSON,
 * look-up and naming of tables, row totals, source summaries and pasting of delimited text. The
 * decoding tests show two levels of failure, as a bad table is set aside while the rest of the
 * schema is read. The paste tests start from a table with given columns, call pasteRows and
 * compare the columns and rows it leaves. Most expectations rest on tableWith, whose columns start
 * as text and so are open to a type found by pasting.
 */
#include "core/values/DatabaseTable.h"
#include "core/values/DatabaseSchema.h"
#include "core/values/JsonWriter.h"
#include "core/values/TableRowTotal.h"
#include "support/JsonText.h"

#include <gtest/gtest.h>

#include <QDebug>

using namespace kv;

namespace {

using kv::test::parse;

DatabaseColumn column(const QString& name, ColumnType type = ColumnType::text)
{
    DatabaseColumn c;
    c.name = name;
    c.type = type;
    return c;
}

// The table has no rows and keeps the default source. Tests that look tables up by name must set
// their own, since each table made here is called People.
DatabaseTable tableWith(const QStringList& names)
{
    DatabaseTable t;
    t.name = u"People"_qs;
    for (const QString& n : names)
        t.columns.append(column(n));
    return t;
}

} // namespace

TEST(ColumnType, RawTextsTitlesAndSymbols)
{
    struct Case
    {
        ColumnType type;
        QString raw, title, symbol;
    };
    // The order of the rows matters: the loop compares row i with the i-th entry of allCases, and
    // isNumeric is expected for positions 1 to 3, which are integer, decimal and amount.
    const Case cases[] = {
        {ColumnType::text, u"text"_qs, u"Text"_qs, u"textformat"_qs},
        {ColumnType::integer, u"integer"_qs, u"Number (integer)"_qs, u"number"_qs},
        {ColumnType::decimal, u"decimal"_qs, u"Number (decimal)"_qs, u"textformat.123"_qs},
        {ColumnType::amount, u"amount"_qs, u"Amount"_qs, u"eurosign"_qs},
        {ColumnType::date, u"date"_qs, u"Date"_qs, u"calendar"_qs},
        {ColumnType::time, u"time"_qs, u"Time"_qs, u"clock"_qs},
        {ColumnType::timestamp, u"timestamp"_qs, u"Timestamp"_qs, u"calendar.badge.clock"_qs},
        {ColumnType::boolean, u"boolean"_qs, u"Yes/No"_qs, u"checkmark.square"_qs},
        {ColumnType::image, u"image"_qs, u"Image"_qs, u"photo"_qs},
        {ColumnType::file, u"file"_qs, u"File"_qs, u"doc"_qs},
        {ColumnType::uuid, u"uuid"_qs, u"Unique identifier"_qs, u"key"_qs},
    };
    // Has to stop the test on a mismatch, since the loop indexes allCases with the row numbers of
    // this table. A type added to the enum without a row here fails at this point.
    ASSERT_EQ(std::size(cases), allCases<ColumnType>().size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(allCases<ColumnType>()[i], c.type);
        EXPECT_EQ(rawText(c.type), c.raw);
        EXPECT_EQ(title(c.type), c.title);
        EXPECT_EQ(symbol(c.type), c.symbol);
        EXPECT_EQ(enumFromRaw<ColumnType>(c.raw), c.type);
        EXPECT_EQ(isNumeric(c.type), i >= 1 && i <= 3) << c.raw.toStdString();
    }
    // The stored text is matched with its exact case. Words typed by people go through
    // columnTypeFromWord instead, which ignores case.
    EXPECT_EQ(enumFromRaw<ColumnType>(u"Text"), std::nullopt);
}

TEST(ColumnType, LooseWords)
{
    struct Case
    {
        QString word;
        std::optional<ColumnType> type;
    };
    // English and German words are both known, in any case, but the word is not trimmed: " text"
    // with a blank in front is not found. An unknown word gives nullopt, so the caller decides
    // what to fall back to.
    const Case cases[] = {
        {u"BeTrAg"_qs, ColumnType::amount},   {u"zeitstempel"_qs, ColumnType::timestamp},
        {u"Decimal"_qs, ColumnType::decimal}, {u"Zahl"_qs, ColumnType::decimal},
        {u"int"_qs, ColumnType::integer},     {u"Ja/Nein"_qs, ColumnType::boolean},
        {u"uhrzeit"_qs, ColumnType::time},    {u"Photo"_qs, ColumnType::image},
        {u"Document"_qs, ColumnType::file},   {u"GUID"_qs, ColumnType::uuid},
        {u"String"_qs, ColumnType::text},     {u"datum"_qs, ColumnType::date},
        {u" text"_qs, std::nullopt},          {u"colour"_qs, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columnTypeFromWord(c.word), c.type) << c.word.toStdString();
}

TEST(DatabaseTable, DecodingRulesAndFailures)
{
    struct Case
    {
        const char* json;
        QString failurePath; // empty: decodes
    };
    // An unknown type word such as colour is let through, but a type that is no text, such as 5,
    // fails. Indexes in the paths count from 0: the 2 in the second sample row is
    // sampleRows[1][1]. A writeBack that is present must name its keyColumn, while a table without
    // one decodes.
    const Case cases[] = {
        {R"({"tables":[{"name":"T","columns":[{"name":"a","type":"BETRAG"}]}]})", {}},
        {R"({"tables":[{"name":"T","columns":[{"name":"a","type":"colour"}]}]})", {}},
        {R"({"tables":[{"name":"T","columns":[{"name":"a","type":5}]}]})", u"tables[0].columns[0].type"_qs},
        {R"({"tables":[{"name":"T","columns":[{"name":"a","scale":"2"}]}]})",
         u"tables[0].columns[0].scale"_qs},
        {R"({"tables":[{"name":"T","columns":[{"type":"text"}]}]})", u"tables[0].columns[0].name"_qs},
        {R"({"tables":[{"columns":[]}]})", u"tables[0].name"_qs},
        {R"({"tables":[{"name":"T","id":"nope"}]})", u"tables[0].id"_qs},
        {R"({"tables":[{"name":"T","source":{"kind":"web"}}]})", u"tables[0].source.kind"_qs},
        {R"({"tables":[{"name":"T","source":{"headers":{"a":1}}}]})", u"tables[0].source.headers.a"_qs},
        {R"({"tables":[{"name":"T","source":{"writeBack":{"to":"Web"}}}]})",
         u"tables[0].source.writeBack.keyColumn"_qs},
        {R"({"tables":[{"name":"T","sampleRows":[["a"],["b",2]]}]})", u"tables[0].sampleRows[1][1]"_qs},
        {R"({"tables":[{"name":"T","sampleRows":["a"]}]})", u"tables[0].sampleRows[0]"_qs},
    };
    // A table that fails costs only itself: it is kept as written, with the path that failed.
    for (const Case& c : cases) {
        const auto schema = JsonReader::decode(parse(c.json), DatabaseSchema::decode);
        // Holds for the failing cases too: a bad table does not make the schema itself fail.
        ASSERT_TRUE(schema.has_value()) << c.json;
        if (c.failurePath.isEmpty()) {
            EXPECT_EQ(schema->tables.size(), 1) << c.json;
            EXPECT_TRUE(schema->unreadTables.isEmpty()) << c.json;
        } else {
            EXPECT_TRUE(schema->tables.isEmpty()) << c.json;
            ASSERT_EQ(schema->unreadTables.size(), 1) << c.json;
            EXPECT_EQ(schema->unreadTables[0].why.path, c.failurePath) << c.json;
            EXPECT_EQ(schema->unreadTables[0].written, parse(c.json).value(u"tables").toArray().at(0)) << c.json;
            // The unread table is written back in place, so loading a schema and saving it again
            // does not lose a table that could not be understood.
            EXPECT_EQ(schema->encode(), parse(c.json)) << c.json;
        }
    }
    // A list that is no list still fails the schema.
    const auto notAList = JsonReader::decode(parse(R"({"tables":7})"), DatabaseSchema::decode);
    ASSERT_FALSE(notAList.has_value());
    EXPECT_EQ(notAList.error().path, u"tables"_qs);
    // Decodes a table by itself, to see which type each word became: BETRAG is amount, the unknown
    // colour falls back to text, and a missing scale is 2.
    const auto lenient = JsonReader::decode(
        parse(R"({"name":"T","columns":[{"name":"a","type":"BETRAG"},{"name":"b","type":"colour"}]})"),
        DatabaseTable::decode);
    ASSERT_TRUE(lenient.has_value());
    EXPECT_EQ(lenient->columns[0].type, ColumnType::amount);
    EXPECT_EQ(lenient->columns[1].type, ColumnType::text);
    EXPECT_EQ(lenient->columns[1].scale, 2);
}

TEST(DatabaseTable, OnlyANameGivesTheDefaults)
{
    // The two texts differ only in the null source, which must count as absent.
    const auto a = JsonReader::decode(parse(R"({"name":"Orders"})"), DatabaseTable::decode);
    const auto b = JsonReader::decode(parse(R"({"name":"Orders","source":null})"), DatabaseTable::decode);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->id.isNull());
    // A table without an id gets a new one on each decoding, so reading the same text twice gives
    // tables that are not equal.
    EXPECT_NE(a->id, b->id);
    EXPECT_TRUE(a->columns.isEmpty());
    EXPECT_TRUE(a->sampleRows.isEmpty());
    EXPECT_EQ(a->source, TableSource{});
    EXPECT_EQ(a->source.kind, TableSource::Kind::local);
    EXPECT_EQ(a->source.method, u"GET"_qs);
    EXPECT_EQ(a->source.writeBack, WriteBack{});
}

TEST(DatabaseTable, EncodesEveryKeyAndReadsBackEqual)
{
    // Many fields are moved away from their defaults, because a key lost on the way out or in
    // would otherwise read back as its default and go unnoticed.
    DatabaseTable table = tableWith({u"Name"_qs, u"Price"_qs});
    table.columns[1].type = ColumnType::amount;
    table.columns[1].scale = 3;
    table.columns[1].pointsAt = u"Prices"_qs;
    table.source.kind = TableSource::Kind::cloud;
    table.source.recordType = u"Item"_qs;
    table.source.keyColumn = u"Name"_qs;
    table.source.headers = {{u"X-Key"_qs, u"secret"_qs}};
    table.source.fieldMap = {{u"Name"_qs, u"title"_qs}};
    table.source.knownRowCount = 12;
    table.source.writeBack.to = WriteBack::Destination::cloud;
    table.source.writeBack.keyColumn = u"Name"_qs;
    table.sampleRows = {{u"Tea"_qs, u"2.500"_qs}, {u"Cake"_qs, QString()}};

    const QJsonObject json = table.encode();
    // QJsonObject keeps its keys sorted, so the expected list is alphabetical and says nothing
    // about the order in which encode sets them.
    EXPECT_EQ(json.keys(),
              (QStringList{u"columns"_qs, u"id"_qs, u"name"_qs, u"sampleRows"_qs, u"source"_qs}));
    EXPECT_EQ(json[u"columns"].toArray()[1].toObject(),
              parse(uR"({"id":"%1","name":"Price","type":"amount","scale":3,"pointsAt":"Prices"})"_qs
                        .arg(uuidText(table.columns[1].id))
                        .toUtf8()));
    // Fields left at their defaults are written as well: the count stays 13 although only some of
    // the source was set above.
    EXPECT_EQ(json[u"source"].toObject().keys().size(), 13);
    EXPECT_EQ(json[u"source"].toObject()[u"writeBack"].toObject(),
              parse(R"({"to":"Cloud","keyColumn":"Name","address":"","tokenName":"","changedColumn":""})"));

    const auto back = JsonReader::decode(json, DatabaseTable::decode);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, table);
    // Equal tables must hash alike, or a table read back would not be found in a QSet or QHash.
    EXPECT_EQ(qHash(*back), qHash(table));
    // These two are compared by themselves, since the comparison above vouches only for the fields
    // that operator== looks at.
    EXPECT_EQ(back->source.recordType, u"Item"_qs);
    EXPECT_EQ(back->source.keyColumn, u"Name"_qs);

    DatabaseTable other = table;
    // A change in a single cell must make the tables differ, so equality has to reach into the
    // sample rows.
    other.sampleRows[1][1] = u"x"_qs;
    EXPECT_NE(other, table);
}

TEST(DatabaseSchema, LookupsAndNames)
{
    DatabaseSchema schema;
    EXPECT_EQ(schema.newTableName(), u"Table1"_qs);
    schema.tables.append(tableWith({}));
    schema.tables[0].name = u"Table2"_qs;
    // The lowest free number is not what is given, as Table1 is free here. The results fit a count
    // that starts at the number of tables plus one: with one table, 2 is taken, so 3; with two
    // tables, 3 is taken, so 4.
    EXPECT_EQ(schema.newTableName(), u"Table3"_qs);
    schema.tables.append(tableWith({}));
    schema.tables[1].name = u"Table3"_qs;
    EXPECT_EQ(schema.newTableName(), u"Table4"_qs);
    schema.tables.append(tableWith({}));
    schema.tables[2].name = u"Orders"_qs;

    EXPECT_EQ(schema.tableNames(), (QStringList{u"Table2"_qs, u"Table3"_qs, u"Orders"_qs}));
    EXPECT_EQ(schema.table(u"Orders"_qs)->id, schema.tables[2].id);
    // Look-up by name is exact in case, unlike the check for a free name further down.
    EXPECT_EQ(schema.table(u"orders"_qs), std::nullopt);
    EXPECT_EQ(schema.table(std::nullopt), std::nullopt);
    // The pointer leads into the schema's own list and not to a copy, so it must not be kept
    // across a change of that list.
    EXPECT_EQ(schema.tableNamed(u"Orders"_qs), &schema.tables[2]);

    EXPECT_EQ(schema.uniqueTableName(u"Items"_qs), u"Items"_qs);
    // A name counts as taken whatever its case, yet the result keeps the spelling asked for:
    // ORDERS collides with Orders and becomes ORDERS2.
    EXPECT_EQ(schema.uniqueTableName(u"ORDERS"_qs), u"ORDERS2"_qs);
    schema.tables.append(tableWith({}));
    schema.tables[3].name = u"orders2"_qs;
    // Orders is taken and so is orders2, again regardless of case, which leaves 3 as the first
    // free number.
    EXPECT_EQ(schema.uniqueTableName(u"Orders"_qs), u"Orders3"_qs);
    EXPECT_EQ(DatabaseSchema::freeTableName(u"orders"_qs, schema.tables), u"orders3"_qs);
}

TEST(DatabaseTable, FitRow)
{
    struct Case
    {
        int columns;
        QStringList row;
        QStringList fitted;
    };
    // Short rows are filled with empty cells and long ones are cut. A table without columns still
    // gets rows of one cell, so a fitted row is never without a cell.
    const Case cases[] = {
        {3, {u"a"_qs}, {u"a"_qs, QString(), QString()}},
        {3, {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}, {u"a"_qs, u"b"_qs, u"c"_qs}},
        {0, {}, {QString()}},
        {0, {u"a"_qs, u"b"_qs}, {u"a"_qs}},
    };
    for (const Case& c : cases) {
        QStringList names;
        for (int i = 0; i < c.columns; ++i)
            names.append(QString::number(i));
        EXPECT_EQ(tableWith(names).fitRow(c.row), c.fitted);
    }
}

// The rows a table has: those held here, or those its data file was counted to hold; none said
// for rows that live elsewhere and were never counted.
TEST(DatabaseTable, TheRowTotalCountsTheRowsOfItsDataFile)
{
    using Kind = TableSource::Kind;
    struct Case
    {
        Kind kind;
        int held;
        qint64 known;
        QString lastLoaded;
        std::optional<qint64> total;
    };
    // The larger of the two counts wins: 5 rows held against 2 known gives 5, and 1000 held
    // against 60000 known gives 60000. With both at zero, a local table has 0 rows, while another
    // kind has 0 only once lastLoaded is set and is unknown before that.
    const Case cases[] = {
        {Kind::local, 0, 0, {}, 0},
        {Kind::local, 3, 0, {}, 3},
        {Kind::file, 0, 60000, {}, 60000},
        {Kind::file, 1000, 60000, u"2026-03-02"_qs, 60000},
        {Kind::file, 5, 2, {}, 5},
        {Kind::file, 0, 0, {}, std::nullopt},
        {Kind::web, 0, 0, {}, std::nullopt},
        {Kind::cloud, 0, 0, {}, std::nullopt},
        {Kind::file, 0, 0, u"2026-03-02"_qs, 0},
        {Kind::web, 4, 0, {}, 4},
    };
    for (const Case& c : cases) {
        DatabaseTable table = tableWith({u"Name"_qs});
        table.source.kind = c.kind;
        table.source.knownRowCount = c.known;
        table.source.lastLoaded = c.lastLoaded;
        table.sampleRows = QList<QStringList>(c.held, QStringList{u"x"_qs});
        EXPECT_EQ(rowTotal(table), c.total) << int(c.kind) << " " << c.held << " " << c.known;
    }
}

TEST(TableSource, SummaryAndSecrets)
{
    struct Case
    {
        TableSource::Kind kind;
        QString value; // fileName, url or recordType by kind
        QString summary;
    };
    // A file name of one blank still counts as chosen, since the name is not trimmed. Both query
    // values are masked, page=2 as much as api_key, and user and password collapse into a single
    // mark. The names of the parameters stay readable.
    const Case cases[] = {
        {TableSource::Kind::local, u"x"_qs, u"Local"_qs},
        {TableSource::Kind::file, u"orders.csv"_qs, u"data/orders.csv"_qs},
        {TableSource::Kind::file, QString(), u"No file chosen"_qs},
        {TableSource::Kind::file, u" "_qs, u"data/ "_qs},
        {TableSource::Kind::web, u"https://example.com/rows"_qs, u"https://example.com/rows"_qs},
        {TableSource::Kind::web, QString(), u"No URL yet"_qs},
        // Keys and passwords of an address are never shown.
        {TableSource::Kind::web, u"https://me:pw@example.com/rows?api_key=abc&page=2"_qs,
         u"https://•••@example.com/rows?api_key=•••&page=•••"_qs},
        {TableSource::Kind::web, u"https://example.com/rows#token=abc"_qs,
         u"https://example.com/rows#token=•••"_qs},
        {TableSource::Kind::cloud, u"Order"_qs, u"iCloud · Order"_qs},
        {TableSource::Kind::cloud, QString(), u"iCloud"_qs},
    };
    for (const Case& c : cases) {
        TableSource source;
        source.kind = c.kind;
        // The same text goes into all three fields, as each kind reads its own.
        source.fileName = source.url = source.recordType = c.value;
        if (c.kind == TableSource::Kind::local) source.fileName = source.url = source.recordType = QString();
        EXPECT_EQ(source.summary(), c.summary);
    }

    TableSource web;
    web.kind = TableSource::Kind::web;
    web.url = u"https://example.com/rows"_qs;
    web.headers = {{u"Authorization"_qs, u"Bearer s3cr3t"_qs}};
    QString logged;
    // The temporary QDebug ends with this statement, so the text in logged is complete before it
    // is checked. Header names may appear there, their values may not.
    QDebug(&logged) << web;
    EXPECT_TRUE(logged.contains(u"Authorization"));
    EXPECT_FALSE(logged.contains(u"s3cr3t")) << logged.toStdString();
    EXPECT_FALSE(web.summary().contains(u"s3cr3t"));
}

TEST(DatabaseTable, PasteSkipsAMatchingHeaderAndTypesTextColumns)
{
    DatabaseTable t = tableWith({u"name"_qs, u"age"_qs});
    // These rows must be gone afterwards: pasting replaces the rows of a table and does not append
    // to them.
    t.sampleRows = {{u"old"_qs, u"1"_qs}, {u"older"_qs, u"2"_qs}};
    // Name;Age equals the column names apart from case, so it is taken as a header and not as a
    // row. Cells lose their outer blanks before the type is found, which lets " 42" make the
    // second column an integer.
    t.pasteRows(u"Name;Age\nAnn ; 42\n");
    EXPECT_EQ(t.columns[0].type, ColumnType::text);
    EXPECT_EQ(t.columns[1].type, ColumnType::integer);
    EXPECT_EQ(t.sampleRows, (QList<QStringList>{{u"Ann"_qs, u"42"_qs}}));
}

TEST(DatabaseTable, PasteIntoATableWithoutColumnsNamesThemFromTheFirstLine)
{
    DatabaseTable t = tableWith({});
    // The first line supplies the names, and the empty one at index 1 becomes the column letter B.
    // The comma inside the quoted 1,50 belongs to the cell and does not make a fourth column.
    t.pasteRows(u"Code,,Price\r\n01067,x,\"1,50\"\n10115,y,2\n");
    ASSERT_EQ(t.columnNames(), (QStringList{u"Code"_qs, u"B"_qs, u"Price"_qs}));
    // A 0 in front of another digit is a code, not a number: it keeps its zero.
    EXPECT_EQ(t.columns[0].type, ColumnType::text);
    EXPECT_EQ(t.columns[0].scale, 2);
    EXPECT_EQ(t.sampleRows[0][0], u"01067"_qs);
    EXPECT_EQ(t.sampleRows.size(), 2);
    EXPECT_TRUE(isNumeric(t.columns[2].type));
}

TEST(DatabaseTable, PasteKeepsCellsThatDoNotFitAndFitsRows)
{
    DatabaseTable t = tableWith({u"Day"_qs, u"Note"_qs});
    t.columns[0].type = ColumnType::date;
    // The delimiter holds two characters; the rows are still expected to split at the semicolon.
    t.source.delimiter = u";x"_qs;
    // The first line does not match the column names, so it is a row. Its third cell is dropped
    // for want of a column. A date that can be read is stored as year, month and day; someday
    // cannot, so it stays as text and the column stays a date.
    t.pasteRows(u"31.12.2024;a;extra\n someday ;b\n ;c\n");
    EXPECT_EQ(t.columns[0].type, ColumnType::date);
    EXPECT_EQ(
        t.sampleRows,
        (QList<QStringList>{{u"2024-12-31"_qs, u"a"_qs}, {u"someday"_qs, u"b"_qs}, {QString(), u"c"_qs}}));
}

TEST(DatabaseTable, PasteKeepsLineBreaksInsideQuotedCells)
{
    DatabaseTable t = tableWith({u"Name"_qs, u"Address"_qs});
    // Three lines of text make two rows: the break inside the quotes is kept in the cell and does
    // not end the row.
    t.pasteRows(u"Ann,\"Main Street 1\n10115 Berlin\"\nBob,Harbour Road 2\n");
    EXPECT_EQ(t.sampleRows, (QList<QStringList>{{u"Ann"_qs, u"Main Street 1\n10115 Berlin"_qs},
                                                {u"Bob"_qs, u"Harbour Road 2"_qs}}));
}

TEST(DatabaseTable, PastingNothingChangesNothing)
{
    for (const QString& text : {QString(), u"\n\r\n\u2028"_qs}) {
        DatabaseTable t = tableWith({u"a"_qs});
        // Pasting replaces rows when there are some, so text without any must leave early, before
        // the old rows are cleared.
        t.sampleRows = {{u"kept"_qs}};
        const DatabaseTable before = t;
        t.pasteRows(text);
        EXPECT_EQ(t, before);
    }
    // A line of blanks is no row, wherever it stands; one of delimiters is a row of empty cells.
    DatabaseTable blanks = tableWith({u"a"_qs});
    blanks.sampleRows = {{u"kept"_qs}};
    const DatabaseTable before = blanks;
    blanks.pasteRows(u"  \n");
    EXPECT_EQ(blanks, before);
    DatabaseTable between = tableWith({u"name"_qs, u"age"_qs});
    // The last line holds a no-break space, which counts as a blank too. The lone semicolon splits
    // into two empty cells and is therefore kept as a row.
    between.pasteRows(u"Ann;41\n   \n;\nBo;7\n \u00a0 \n");
    EXPECT_EQ(between.sampleRows,
              (QList<QStringList>{{u"Ann"_qs, u"41"_qs}, {QString(), QString()}, {u"Bo"_qs, u"7"_qs}}));
}

TEST(DatabaseTable, PastedTimestampsAreLocalTimesUnlessTheyNameTheirZone)
{
    DatabaseTable t = tableWith({u"At"_qs});
    t.columns[0].type = ColumnType::timestamp;
    t.pasteRows(u"2024-05-01 10:30\n2024-05-01T10:30:00Z\nsoon\n");
    // The expected text is worked out in the zone of the machine, so the test holds wherever it
    // runs: at two hours ahead of UTC, 10:30 becomes 08:30. The line that ends in Z must not be
    // shifted.
    const QDateTime local(QDate(2024, 5, 1), QTime(10, 30), Qt::LocalTime);
    EXPECT_EQ(t.sampleRows, (QList<QStringList>{{local.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")},
                                                {u"2024-05-01T10:30:00.000Z"_qs},
                                                {u"soon"_qs}}));
}
