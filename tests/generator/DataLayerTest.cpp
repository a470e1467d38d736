// The database of the exported app: row types, the starting rows it carries, the saved copy, the
// loaders of sourced tables and the write-back.

#include "GeneratorSupport.h"

#include "generator/export/ProjectExporter.h"
#include "preview/PreviewRuntime.h"
#include "support/ExportCheck.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// Builds a project with the single screen Home, then replaces its whole table list. The order of
// the list is kept, and later tests count on it when they change a table through tables[0] or
// tables[2]. The returned pointer may be const in a test while the project behind it is still
// edited.
KelvasterProjectPtr shopWith(const QList<DatabaseTable>& tables)
{
    auto shop = project(u"Shop"_qs, {screen(u"Home"_qs)});
    shop->schema.tables = tables;
    return shop;
}

// Makes a new SwiftGenerator for each call, so a test can change the project and call again to see
// the output for its new state; the area count test does this. The lines come back by value, so
// passing a project that lives only for the call, as in databaseLines(*shopWith({})), is fine.
QStringList databaseLines(const KelvasterProject& project)
{
    return linesOf(swiftgen::databaseFile(SwiftGenerator(project)));
}

// Takes the table by value and hands back the extended copy, so the caller's table stays as it
// was. The cells are numbered from zero: a count of 12500 gives r0 to r12499, and a count of 0
// adds nothing. A row has one cell, which suits a table of one column.
DatabaseTable withRows(DatabaseTable table, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        table.sampleRows.append({u"r"_qs + QString::number(i)});
    return table;
}

} // namespace

TEST(Database, EmptySchemaHasAnEmptyClass)
{
    // The temporary project lives until the end of the full expression, long enough for
    // databaseLines to copy the text out of it.
    const QStringList lines = databaseLines(*shopWith({}));
    EXPECT_EQ(lines.mid(0, 3), (QStringList{u"//"_qs, u"//  Database.swift"_qs, u"//"_qs}));
    EXPECT_EQ(lines.at(3), u"// The app's tables, one type per table. Rows typed in the designer"_qs);
    EXPECT_EQ(lines.at(4), u"// come with the app in StartingRows.json as the starting data; a table"_qs);
    EXPECT_TRUE(lines.contains(u"// Why: Every field is a String because that is what the project"_qs));
    // mid without a length runs to the end of the list, so this compares everything from the first
    // import to the last line of the file. A row type, an init or a saving helper written for a
    // schema without tables would make it fail.
    EXPECT_EQ(lines.mid(lines.indexOf(u"import Foundation"_qs)),
              (QStringList{u"import Foundation"_qs, u"import Observation"_qs, u""_qs, u"@MainActor"_qs, u"@Observable"_qs,
                           u"final class Database {"_qs, u"}"_qs}));
}

TEST(Database, RowTypesStartingRowsAndTheSavedCopy)
{
    // The property for the column Count is expected as countField, and the same name must turn up
    // in the initializer, in the list of coding names and in the encoder. A rename in one of these
    // places alone would break reading back what was saved.
    auto customers = table(u"Customers"_qs, {u"Name"_qs, u"City"_qs, u"Count"_qs});
    // The rows differ in length on purpose of the check: four cells for three columns, one cell,
    // and none. None of this shows in the generated code, because init(values:) takes cells from
    // an iterator: a row that runs out gives empty strings, and a fourth cell is simply not asked
    // for.
    customers.sampleRows = {{u"Ann"_qs, u"Bern"_qs, u"1"_qs, u"extra"_qs}, {u"Bo \"B\""_qs}, {}};
    // Tags has rows but no columns, while Notes below has neither. That separates two outcomes in
    // init: Tags needs an else branch that makes one empty Tag per starting row, whereas Notes
    // gets the one-line load, having no rows to fall back on.
    auto tags = table(u"Tags"_qs, {});
    tags.sampleRows = {{}, {u"beyond every column"_qs}};
    // Feed and Later are both cloud tables, but Feed alone has rows. So Feed is assigned its
    // starting rows in init, with no saved copy looked up, and Later stays at its empty default
    // and is not mentioned there. Neither has a didSet that saves.
    auto feed = table(u"Feed"_qs, {u"Title"_qs}, TableSource::Kind::cloud);
    feed.sampleRows = {{u"First"_qs}};
    const auto shop = shopWith({customers, table(u"Notes"_qs, {}), tags, feed,
                                table(u"Later"_qs, {u"Title"_qs}, TableSource::Kind::cloud)});
    const QStringList lines = databaseLines(*shop);
    // Each row type makes its rows out of values in column order, its starting rows among them, and
    // codes itself by its properties' names, the id first.
    EXPECT_TRUE(holdsRun(
        lines, {u"/// One row of Customers."_qs,
                u"struct Customer: Identifiable, Hashable, Codable {"_qs,
                u"    var id = UUID()"_qs,
                u"    var name = \"\""_qs,
                u"    var city = \"\""_qs,
                u"    var countField = \"\""_qs,
                u"}"_qs,
                u""_qs,
                u"extension Customer {"_qs,
                u"    /// A row out of the values read for it, in the order of the table's columns."_qs,
                u"    init(values: [String]) {"_qs,
                u"        var rest = values.makeIterator()"_qs,
                u"        func cell() -> String { rest.next() ?? \"\" }"_qs,
                u"        self.name = cell()"_qs,
                u"        self.city = cell()"_qs,
                u"        self.countField = cell()"_qs,
                u"    }"_qs,
                u"    init(from decoder: Decoder) throws {"_qs,
                u"        let read = try RowCoding.read([\"name\", \"city\", \"countField\"], from: decoder)"_qs,
                u"        self.init(values: read.values)"_qs,
                u"        self.id = read.id"_qs,
                u"    }"_qs,
                u"    func encode(to encoder: Encoder) throws {"_qs,
                u"        try RowCoding.write(self.id, [self.name, self.city, self.countField], "
                u"[\"name\", \"city\", \"countField\"], to: encoder)"_qs,
                u"    }"_qs,
                u"}"_qs,
                u""_qs,
                u"/// One row of Notes."_qs,
                u"struct Note: Identifiable, Hashable, Codable {"_qs,
                u"    var id = UUID()"_qs,
                u"}"_qs,
                u""_qs,
                u"extension Note {"_qs,
                u"    /// A row out of the values read for it, in the order of the table's columns."_qs,
                u"    init(values: [String]) {}"_qs,
                u"    init(from decoder: Decoder) throws {"_qs,
                u"        let read = try RowCoding.read([], from: decoder)"_qs}));
    // No row is written into the code: a local table starts with what was saved, else with its rows
    // out of the file the app carries; a sourced table starts with its rows and loads over them.
    EXPECT_TRUE(holdsRun(
        lines,
        {u"final class Database {"_qs,
         u"    var customers: [Customer] = [] { didSet { Self.save(\"customers\") { [weak self] in self?.customers } } }"_qs,
         u"    var notes: [Note] = [] { didSet { Self.save(\"notes\") { [weak self] in self?.notes } } }"_qs,
         u"    var tags: [Tag] = [] { didSet { Self.save(\"tags\") { [weak self] in self?.tags } } }"_qs,
         u"    var feed: [Feed] = []"_qs,
         u"    var later: [Later] = []"_qs,
         u""_qs,
         u"    /// Each table starts with what the person saved last time, else with the rows it came with."_qs,
         u"    init() {"_qs,
         u"        let starting = Self.startingRows()"_qs,
         u"        if let saved: [Customer] = Self.load(\"customers\") {"_qs,
         u"            customers = saved"_qs,
         u"        } else {"_qs,
         u"            customers = (starting[\"customers\"] ?? []).map(Customer.init(values:))"_qs,
         u"        }"_qs,
         u"        if let saved: [Note] = Self.load(\"notes\") { notes = saved }"_qs,
         u"        if let saved: [Tag] = Self.load(\"tags\") {"_qs,
         u"            tags = saved"_qs,
         u"        } else {"_qs,
         u"            tags = (starting[\"tags\"] ?? []).map { _ in Tag() }"_qs,
         u"        }"_qs,
         u"        feed = (starting[\"feed\"] ?? []).map(Feed.init(values:))"_qs,
         u"    }"_qs,
         u"}"_qs,
         u""_qs,
         u"extension Database {"_qs,
         u"    /// The rows each table came with, by table, out of StartingRows.json in the app: each row"_qs,
         u"    /// its cells in the order of the table's columns. Each value is read on its own: one that cannot be"_qs,
         u"    /// read leaves its cell empty, and says so, and every other cell and table comes as it was."_qs,
         u"    private static func startingRows() -> [String: [[String]]] {"_qs,
         u"        guard let url = Bundle.main.url(forResource: \"StartingRows\", withExtension: \"json\"),"_qs,
         u"              let data = try? Data(contentsOf: url) else { return [:] }"_qs,
         u"        let read: [String: StartingTable]"_qs,
         u"        if let quick = data.withUnsafeBytes({ StartingRowsReader.tables(in: $0) }) {"_qs,
         u"            read = quick"_qs,
         u"        } else {"_qs,
         u"            do {"_qs,
         u"                read = try StartingRowsReader.tables(parsing: data)"_qs,
         u"            } catch {"_qs,
         u"                print(\"StartingRows.json could not be read, so every table starts empty: \\(error)\")"_qs,
         u"                return [:]"_qs,
         u"            }"_qs,
         u"        }"_qs,
         u"        var rows: [String: [[String]]] = [:]"_qs,
         u"        for (table, held) in read {"_qs,
         u"            rows[table] = held.rows"_qs,
         u"            if held.unread > 0 { print(\"StartingRows.json: \\(held.unread) of the values of \\(table) could "
         u"not be read; they start empty.\") }"_qs,
         u"        }"_qs,
         u"        return rows"_qs,
         u"    }"_qs,
         u""_qs,
         u"    /// A table's rows out of StartingRows.json, and how many of its values could not be read."_qs,
         u"    private struct StartingTable {"_qs}));
    // The file as it is written is read a byte at a time; any other JSON the general way.
    EXPECT_TRUE(lines.contains(u"    private struct StartingRowsReader {"_qs));
    // This reader returns an optional, and nil is its way of declining the data. The generated
    // startingRows then turns to the parsing reader checked next, which throws instead; only when
    // that fails too does the app print the error and return an empty dictionary.
    EXPECT_TRUE(lines.contains(u"        static func tables(in raw: UnsafeRawBufferPointer) -> [String: StartingTable]? {"_qs));
    EXPECT_TRUE(lines.contains(u"        static func tables(parsing data: Data) throws -> [String: StartingTable] {"_qs));
    // save writes nothing itself. It stores a closure under the table's name and starts one task
    // when the list was empty, so the isEmpty test has to come before the insertion. Three changes
    // to customers before the task runs leave one entry and cause one write, with the rows as they
    // are at that moment. saveChanged empties the list before it writes, so a change made later
    // starts a new task. If the database is gone, the weak reference gives nil and no file is
    // touched.
    EXPECT_TRUE(holdsRun(
        lines,
        {u"    private static func fileURL(_ name: String) -> URL {"_qs,
         u"        let base = FileManager.default.urls(for: .documentDirectory, in: .userDomainMask)[0]"_qs,
         u"        return base.appendingPathComponent(name + \".json\")"_qs,
         u"    }"_qs,
         u"    /// The tables changed since they were last saved, each with how to read its rows then."_qs,
         u"    private static var unsaved: [String: @MainActor () -> Data?] = [:]"_qs,
         u"    private static func save<Row: Encodable>(_ name: String, _ rows: @escaping @MainActor () -> [Row]?) {"_qs,
         u"        if unsaved.isEmpty { Task { @MainActor in Database.saveChanged() } }"_qs,
         u"        unsaved[name] = { rows().flatMap { try? JSONEncoder().encode($0) } }"_qs,
         u"    }"_qs,
         u"    /// Writes the saved copy of every table changed since the last time."_qs,
         u"    static func saveChanged() {"_qs,
         u"        let waiting = unsaved"_qs,
         u"        unsaved = [:]"_qs,
         u"        for (name, rows) in waiting {"_qs,
         u"            if let data = rows() { try? data.write(to: fileURL(name), options: .atomic) }"_qs,
         u"        }"_qs,
         u"    }"_qs,
         u"    private static func load<Row: Decodable>(_ name: String) -> [Row]? {"_qs,
         u"        guard let data = try? Data(contentsOf: fileURL(name)) else { return nil }"_qs,
         u"        return try? JSONDecoder().decode([Row].self, from: data)"_qs,
         u"    }"_qs}));
    // A sourced table also gets the readers of records, once.
    EXPECT_EQ(lines.count(u"    static func array(at path: String, in json: Any) -> [Any] {"_qs), 1);
    // With two cloud tables in the schema, a helper written once per table would be counted twice
    // here and in the check before it.
    EXPECT_EQ(lines.count(u"    static func cells(of record: Any, keys: [String]) -> [String] {"_qs), 1);

    // Without a row anywhere the app reads no file of starting rows.
    const QStringList bare = databaseLines(*shopWith({table(u"Notes"_qs, {u"Text"_qs})}));
    // The run leads from init straight through the end of the class to fileURL as the first member
    // of the extension. This shows that neither the line reading the starting rows nor the
    // function behind it stands in between.
    EXPECT_TRUE(holdsRun(bare, {u"    init() {"_qs,
                                u"        if let saved: [Note] = Self.load(\"notes\") { notes = saved }"_qs,
                                u"    }"_qs, u"}"_qs, u""_qs, u"extension Database {"_qs,
                                u"    private static func fileURL(_ name: String) -> URL {"_qs}));
    // The lines are joined because QStringList::contains compares whole lines, and this must find
    // the name inside a longer one.
    EXPECT_FALSE(bare.join(u'\n').contains(u"startingRows"_qs));
}

// Compares the generated code for different row counts with the code for one row, then checks that
// the separate rows file really holds the full number. Both halves are needed: equal code alone
// would also result if the rows were dropped.
TEST(Database, NoTableStopsSavingAndNoRowIsLeftOutWhateverTheirNumber)
{
    // The code is the same for one row and for 12,500: the rows travel beside it, every one.
    const auto log = [](qsizetype count, TableSource::Kind kind) {
        // The project lives just for this expression, and the lambda returns its own list of
        // lines, so the results for several counts can be held side by side.
        return databaseLines(*shopWith({withRows(table(u"Log"_qs, {u"Line"_qs}, kind), count)}));
    };
    // A local table has a saved copy and a web table has a loader, so the two kinds take different
    // paths through the database file. Both are compared with their own one-row output, not with
    // each other.
    for (const TableSource::Kind kind : {TableSource::Kind::local, TableSource::Kind::web}) {
        const QStringList one = log(1, kind);
        // The counts 2000 and 2001 are neighbours, so code that switched its form between them
        // would differ in one of these two comparisons, and 12500 covers a much larger table.
        EXPECT_EQ(log(2000, kind), one);
        EXPECT_EQ(log(2001, kind), one);
        EXPECT_EQ(log(12500, kind), one);
        // A row written into the code would appear as a call of the row type with its column as
        // the argument label, and this searches for the beginning of such a call.
        EXPECT_FALSE(one.join(u'\n').contains(u"Log(line:"_qs));
    }
    const QStringList local = log(12500, TableSource::Kind::local);
    // Equality with the one-row output does not say what that output is. These two checks pin it
    // down: even with 12500 rows the table still saves on change and still looks for its saved
    // copy first.
    EXPECT_TRUE(local.contains(u"    var log: [Log] = [] { didSet { Self.save(\"log\") { [weak self] in self?.log } } }"_qs));
    EXPECT_TRUE(local.contains(u"        if let saved: [Log] = Self.load(\"log\") {"_qs));

    const auto shop = shopWith({withRows(table(u"Log"_qs, {u"Line"_qs}), 12500)});
    const auto rows = swiftgen::startingRowsFile(SwiftGenerator(*shop));
    // The result is dereferenced on the next line, so the test has to stop here when there is no
    // file text.
    ASSERT_TRUE(rows);
    // The table is looked up under log, the name of its property in the Database class, and not
    // under the table name Log. Text that is not JSON, or a missing key, ends up as an empty array
    // here and is caught by the size check.
    const QJsonArray held = QJsonDocument::fromJson(rows->toUtf8()).object().value(u"log"_qs).toArray();
    // An assertion rather than an expectation, because first and last below need an array that is
    // not empty. Checking both ends also shows that the rows kept their order: r0 in front and
    // r12499 at the back.
    ASSERT_EQ(held.size(), 12500);
    EXPECT_EQ(held.first().toArray(), (QJsonArray{u"r0"_qs}));
    EXPECT_EQ(held.last().toArray(), (QJsonArray{u"r12499"_qs}));
}

TEST(Database, AreaCountsOfBadgeTables)
{
    const auto home = screen(u"Home"_qs);
    place<KAreaGrid>(home, u"Hub"_qs);
    const auto shop = project(u"Shop"_qs, {home});
    auto big = table(u"Orders"_qs, {u"Name"_qs}, TableSource::Kind::file);
    // The extension is in capitals, and the table must still be treated as one read in windows.
    // The expected count of Orders further down, which involves ordersTotal, depends on that.
    big.source.fileName = u"Orders.CSV"_qs;
    shop->schema.tables = {big, table(u"Customers"_qs, {u"Name"_qs})};
    // The areas differ in their badge, the last argument, which names the table to count. A new id
    // is made for each so that no two areas are the same one.
    const auto area = [](const QString& badge) {
        return std::make_shared<AppArea>(QUuid::createUuid(), u"A"_qs, QString(), u"star"_qs, u"3D8BFF"_qs,
                                         QList<AreaTab>{}, badge);
    };
    // Five areas lead to two counts. Orders is named twice but may appear once, since a Swift
    // dictionary literal with a repeated key stops the program when it runs. The area without a
    // badge and the one naming Gone, which is no table of the schema, add nothing. Customers is
    // expected before Orders although both the areas and the schema put Orders first, so the
    // entries are sorted by name.
    shop->areas = {area(u"Orders"_qs), area(u"Customers"_qs), area(u"Orders"_qs), area(QString()),
                   area(u"Gone"_qs)};
    // Customers is a local table and its rows in memory are its count. For Orders the larger of
    // two numbers is taken: with 20,000 rows loaded out of 1,000,000 the total wins, and while the
    // total is still 0 the rows in memory are counted instead.
    EXPECT_TRUE(holdsRun(databaseLines(*shop),
                         {u""_qs, u"    /// Row counts for the hub's badges, by table name."_qs,
                          u"    // Careful: a bulk table's count is what the *file* holds, not"_qs,
                          u"    // what is loaded — the window is 20,000 rows, and a tile that"_qs,
                          u"    // says 20,000 of a million is worse than no tile at all."_qs,
                          u"    var areaCounts: [String: Int] {"_qs, u"        ["_qs,
                          u"            \"Customers\": customers.count,"_qs,
                          u"            \"Orders\": max(ordersTotal, orders.count),"_qs, u"        ]"_qs,
                          u"    }"_qs}));
    // With no valid badge left, the property must still exist and return an empty dictionary. It
    // is written as [:] because Swift reads [] as an array literal and would not accept it for
    // this type.
    shop->areas = {area(u"Gone"_qs)};
    EXPECT_TRUE(databaseLines(*shop).contains(u"    var areaCounts: [String: Int] { [:] }"_qs));
}

TEST(Loaders, WebTableRequestsAndDecodes)
{
    auto feed = table(u"Feed"_qs, {u"Title"_qs, u"Email"_qs});
    feed.source.kind = TableSource::Kind::web;
    feed.source.url = u"https://example.com/feed"_qs;
    // An empty method stands for GET in the generated request.
    feed.source.method = QString();
    // The headers are given with X-B first and expected with Accept first. They are written in the
    // order of their names, so the output does not depend on the order in which they were entered.
    feed.source.headers = {{u"X-B"_qs, u"two"_qs}, {u"Accept"_qs, u"application/json"_qs}};
    feed.source.recordsPath = u"data.items"_qs;
    // Email is read from the path contact.email, while Title has no entry and is read under its
    // own column name. The generated key list stays in column order, Title and then contact.email.
    // That order matters because init(values:) assigns cells by position: swapping two keys would
    // put the address into the title without an error.
    feed.source.fieldMap = {{u"Email"_qs, u"contact.email"_qs}};
    const auto shop = shopWith({feed});
    // The expected loader assigns the rows after the request has returned. A request that throws
    // jumps to the catch branch before the assignment, which is why the rows already there stay.
    // Decoding is a static function that takes just the data, so it depends on no state of the
    // database.
    EXPECT_EQ(swiftgen::loaderLines(SwiftGenerator(*shop), feed),
              (QStringList{
                  u"/// Loads Feed from https://example.com/feed"_qs,
                  u"func loadFeed() async {"_qs,
                  u"    guard let url = URL(string: \"https://example.com/feed\") else { return }"_qs,
                  u"    var request = URLRequest(url: url)"_qs,
                  u"    request.httpMethod = \"GET\""_qs,
                  u"    request.setValue(\"application/json\", forHTTPHeaderField: \"Accept\")"_qs,
                  u"    request.setValue(\"two\", forHTTPHeaderField: \"X-B\")"_qs,
                  u"    do {"_qs,
                  u"        let (bytes, _) = try await URLSession.shared.data(for: request)"_qs,
                  u"        feed = Self.decodeFeed(bytes)"_qs,
                  u"    } catch {"_qs,
                  u"        // Keep whatever is already on screen."_qs,
                  u"    }"_qs,
                  u"}"_qs,
                  u""_qs,
                  u"/// Reads the payload into rows. Column names may be dot paths."_qs,
                  u"static func decodeFeed(_ data: Data) -> [Feed] {"_qs,
                  u"    guard let json = try? JSONSerialization.jsonObject(with: data) else { return [] }"_qs,
                  u"    let records = Self.array(at: \"data.items\", in: json)"_qs,
                  u"    return records.map { (record: Any) -> Feed in"_qs,
                  u"        Feed(values: Self.cells(of: record, keys: [\"Title\", \"contact.email\"]))"_qs,
                  u"    }"_qs,
                  u"}"_qs,
              }));
    // The records' cells are read through the dot-path helpers beside the loaders.
    EXPECT_TRUE(databaseLines(*shop).contains(u"    static func cells(of record: Any, keys: [String]) -> [String] {"_qs));
}

TEST(Loaders, FileTablesChooseTheirLoaderByName)
{
    // The table name, column and source kind are fixed here, so the file name alone decides which
    // loader comes out.
    const auto fileTable = [](const QString& fileName) {
        auto made = table(u"Orders"_qs, {u"Name"_qs}, TableSource::Kind::file);
        made.source.fileName = fileName;
        return made;
    };
    // Five lines are enough to tell the loaders apart: the first names the kind of loading, and
    // the following ones show how the file name was split. The project is built around the very
    // table that is passed on, so both arguments agree.
    const auto firstLines = [](const DatabaseTable& t) {
        const auto shop = shopWith({t});
        return swiftgen::loaderLines(SwiftGenerator(*shop), t).mid(0, 5);
    };
    // A .json file is read whole into bytes, and the name is split at its extension into the two
    // arguments that Bundle expects.
    EXPECT_EQ(
        firstLines(fileTable(u"orders.json"_qs)),
        (QStringList{u"/// Loads Orders from the bundled orders.json"_qs, u"func loadOrders() async {"_qs,
                     u"    guard let url = Bundle.main.url(forResource: \"orders\","_qs,
                     u"                                    withExtension: \"json\"),"_qs,
                     u"          let bytes = try? Data(contentsOf: url) else { return }"_qs}));
    // A name without a dot keeps its full text as the resource and gets an empty extension. value
    // returns an empty string for an index past the end, so output that is too short fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(firstLines(fileTable(u"orders"_qs)).value(3),
              u"                                    withExtension: \"\"),"_qs);
    // TSV files go through the window loader as CSV files do, whatever the case of the extension,
    // and the comment in the generated code keeps the spelling of the file name.
    EXPECT_EQ(firstLines(fileTable(u"Orders.TSV"_qs)).value(0),
              u"/// Loads a window of Orders from the bundled Orders.TSV"_qs);
}

TEST(Loaders, BulkTableReadsThroughTheWindow)
{
    auto items = table(u"Line Items"_qs, {u"Name"_qs, u"Qty"_qs, u"Price"_qs}, TableSource::Kind::file);
    // The types of the second and third columns do not change the row type, whose fields are
    // strings. They show up in the numeric list of the sort function, expected below as false,
    // true, true.
    items.columns[1].type = ColumnType::integer;
    items.columns[2].type = ColumnType::amount;
    items.source.fileName = u"items.csv"_qs;
    // A delimiter other than the comma has to be passed to every reading function. Missing it in
    // one of them would make that function split the lines differently from the rest.
    items.source.delimiter = u";"_qs;
    const auto shop = shopWith({items});
    // The look-up, the sort and the search that read the whole file are written only for a table
    // some step calls them on.
    const QStringList alone = swiftgen::loaderLines(SwiftGenerator(*shop), items);
    // This runs before the button gets its steps, so the project has the table but nothing that
    // calls these functions. The same project is generated again afterwards, which ties their
    // appearance to the steps alone.
    for (const QString& function : {u"func relatedLineItems"_qs, u"func sortedLineItems"_qs, u"func searchingLineItems"_qs})
        EXPECT_FALSE(alone.join(u'\n').contains(function)) << function.toStdString();
    const KScreenPtr home = shop->screens.first();
    const auto list = place<KListBox>(home, u"Lines"_qs, u"Line Items"_qs);
    const auto go = place<KButton>(home, u"Go"_qs, u"Go"_qs);
    // Makes a step of the given verb aimed at both the list on the screen and its table. The
    // lambda refers to list by reference, so it must be used while this test is running.
    const auto onItems = [&](ActionVerb verb) {
        return step(verb, [&](ActionRule& r) {
            r.targetObjectID = list->id;
            r.targetTable = u"Line Items"_qs;
        });
    };
    // The three steps share one button and one trigger, and together they bring in all three
    // functions that were absent above.
    handle(*go, ActionTrigger::tapped,
           {onItems(ActionVerb::loadRelated), onItems(ActionVerb::filterList), onItems(ActionVerb::sortList)});
    // A new generator is made from the changed project, and the result is kept in a second list,
    // so the output from before the steps stays untouched.
    const QStringList lines = swiftgen::loaderLines(SwiftGenerator(*shop), items);
    // The order inside the loader matters. The person's changes are taken into a constant before
    // lineItemsRead and lineItems are replaced, and those same changes are then applied to the
    // rows just read. Reading the changes after the assignments would compare the new rows with
    // each other's state instead of with what was on screen. The total comes from the page and not
    // from the number of rows in it.
    EXPECT_TRUE(holdsRun(
        lines, {u"/// Loads a window of Line Items from the bundled items.csv"_qs,
                u"func loadLineItems() async {"_qs,
                u"    guard let url = Bundle.main.url(forResource: \"items\","_qs,
                u"                                    withExtension: \"csv\") else { return }"_qs,
                u"    let page = BulkRows.page(of: url, columns: [\"Name\", \"Qty\", \"Price\"], "
                u"delimiter: \";\")"_qs,
                // What the person changed since the last reading is done again on the rows read.
                u"    let changes = lineItemsChanges"_qs,
                u"    let read: [LineItem] = page.rows.map(LineItem.init(values:))"_qs,
                u"    lineItemsRead = read"_qs,
                u"    lineItemsCarried = changes.unfound(in: read, cells: Self.cellsLineItems)"_qs,
                u"    lineItems = changes.applied(to: read, cells: Self.cellsLineItems)"_qs,
                u"    lineItemsTotal = page.total"_qs, u"}"_qs}));
    // The count and the reading are stored, so they stand in the class itself, beside the rows, and
    // every change of the rows is saved as the changes to the file's.
    EXPECT_TRUE(holdsRun(
        databaseLines(*shop),
        {u"final class Database {"_qs,
         u"    var lineItems: [LineItem] = [] { didSet { Self.save(\"lineItems.changes\") { [weak self] in "
         u"self.map { [$0.lineItemsChanges] } } } }"_qs,
         u"    /// What the file really holds, which is not what is in memory."_qs, u"    var lineItemsTotal = 0"_qs,
         u"    /// The rows as the file gave them when it was last read."_qs,
         u"    var lineItemsRead: [LineItem] = []"_qs}));
    // Rows in memory suffice when the value is empty, when the whole file is loaded, or when the
    // file is not found. With 300 rows of 300 the filter runs in memory; with 20,000 of 50,000 the
    // file is searched. What the file gives is then passed through the person's changes with the
    // same condition, so an edited row is judged by its present cells. A column name that is not
    // in the list returns no rows.
    EXPECT_TRUE(holdsRun(
        lines, {u"func relatedLineItems(_ column: String, _ value: String) -> [LineItem] {"_qs,
                u"    let columns: [String] = [\"Name\", \"Qty\", \"Price\"]"_qs,
                u"    guard let index = columns.firstIndex(of: column) else { return [] }"_qs,
                u"    let holds = { (row: LineItem) -> Bool in"_qs,
                u"        Self.cellsLineItems(row)[index].caseInsensitiveCompare(value) == .orderedSame"_qs,
                u"    }"_qs,
                u"    guard !value.isEmpty, lineItems.count < lineItemsTotal,"_qs,
                u"          let url = Bundle.main.url(forResource: \"items\", withExtension: \"csv\") else {"_qs,
                u"        return lineItems.filter(holds)"_qs,
                u"    }"_qs,
                u"    let found = BulkRows.matching(of: url, columns: columns, delimiter: \";\", at: index, "
                u"value: value).map(LineItem.init(values:))"_qs,
                u"    return lineItemsChanges.applied(to: found, cells: Self.cellsLineItems, keeping: holds)"_qs}));
    // Being nonisolated and static, the sort cannot touch the rows held by the database; it
    // returns its rows and the total for the caller to store. The numeric list runs parallel to
    // the columns, so both must keep the same order and length: sorting by Qty finds index 1 and
    // numeric[1] is true. Compared as text, 10 would come before 9.
    EXPECT_TRUE(holdsRun(
        lines,
        {u"nonisolated static func sortedLineItems(_ column: String, ascending: Bool) -> "
         u"(rows: [LineItem], total: Int) {"_qs,
         u"    guard let url = Bundle.main.url(forResource: \"items\","_qs,
         u"                                    withExtension: \"csv\") else { return ([], 0) }"_qs,
         u"    let columns: [String] = [\"Name\", \"Qty\", \"Price\"]"_qs,
         u"    let numeric: [Bool] = [false, true, true]"_qs,
         u"    guard let index = columns.firstIndex(of: column) else { return ([], 0) }"_qs,
         u"    let page = BulkRows.sorted(of: url, columns: columns, at: index, numeric: "
         u"numeric[index], ascending: ascending, delimiter: \";\")"_qs,
         u"    return (page.rows.map(LineItem.init(values:)), page.total)"_qs}));
    EXPECT_TRUE(
        lines.contains(u"    let found = BulkRows.containing(of: url, columns: columns, delimiter: \";\", at: "
                       u"index, needle: needle).map(LineItem.init(values:))"_qs));
    // This comment heads the decoder that web and cloud tables get. A delimited file has its cells
    // in column order already, so no payload has to be decoded.
    EXPECT_FALSE(lines.contains(u"/// Reads the payload into rows. Column names may be dot paths."_qs));
    // A file read in windows has no records to walk: the dot-path helpers stay out.
    EXPECT_FALSE(databaseLines(*shop).contains(u"    static func cells(of record: Any, keys: [String]) -> [String] {"_qs));

    // This changes the test's own table and not the copy in the project, which still has the
    // semicolon. The loader is expected to follow the table it is handed. For a comma the argument
    // is left out altogether.
    items.source.delimiter = u","_qs;
    EXPECT_TRUE(
        swiftgen::loaderLines(SwiftGenerator(*shop), items)
            .contains(u"    let page = BulkRows.page(of: url, columns: [\"Name\", \"Qty\", \"Price\"])"_qs));
}

TEST(Loaders, CloudTableAsksTheStore)
{
    auto stock = table(u"Stock"_qs, {u"Item"_qs}, TableSource::Kind::cloud);
    const auto shop = shopWith({stock});
    // Cloud rows come from the shared store by record type, here the same text as the table name,
    // and not through a URL. They are assigned field by field from a dictionary keyed by column
    // name, so a record without Item gives an empty string.
    const QStringList lines = swiftgen::loaderLines(SwiftGenerator(*shop), stock);
    EXPECT_EQ(lines.mid(0, 12),
              (QStringList{u"/// Loads Stock from iCloud."_qs, u"func loadStock() async {"_qs,
                           u"    let page = await CloudStore.shared.page(of: \"Stock\","_qs,
                           u"                                           recordType: \"Stock\","_qs,
                           u"                                           columns: [\"Item\"],"_qs,
                           u"                                           limit: 1000)"_qs,
                           u"    stock = page.map { row in"_qs, u"        var made = Stock()"_qs,
                           u"        made.item = row[\"Item\"] ?? \"\""_qs, u"        return made"_qs,
                           u"    }"_qs, u"}"_qs}));
    // The loader takes up indexes 0 to 11, so the decoder's comment at index 13 leaves one line
    // between the two functions. A cloud table gets this decoder as well, although its loader does
    // not call it.
    EXPECT_EQ(lines.value(13), u"/// Reads the payload into rows. Column names may be dot paths."_qs);
}

TEST(WriteBack, WebOnlyFileAndItsCall)
{
    auto orders = table(u"Orders"_qs, {u"Order No"_qs, u"Name"_qs}, TableSource::Kind::web);
    orders.source.url = u"https://example.com/orders"_qs;
    orders.source.writeBack.to = WriteBack::Destination::web;
    // The key column is written in lower case while the table's column is Order No. The generated
    // code keeps this spelling in the wire and compares without regard to case when it looks for
    // the key in a row, so the two still meet.
    orders.source.writeBack.keyColumn = u"order no"_qs;
    orders.source.writeBack.tokenName = u"shop token"_qs;
    // Notes has no write-back settings and is there to be left out: of the tables to write back,
    // of the wires, and of the calls asked for further down.
    const auto shop = shopWith({orders, table(u"Notes"_qs, {u"Text"_qs})});
    const SwiftGenerator analysis(*shop);
    EXPECT_EQ(swiftgen::writeBackTables(analysis).size(), 1);
    const QStringList lines = linesOf(swiftgen::writeBackFile(analysis));
    EXPECT_EQ(lines.mid(0, 5),
              (QStringList{u"//"_qs, u"//  WriteBack.swift"_qs,
                           u"//  Generated by Kelvaster Zoruri. Yours to change from here on."_qs, u"//"_qs,
                           u"// A table that came from somewhere is written back to that somewhere."_qs}));
    // The generated file carries the parts its tables need. With a web destination alone there is
    // no calendar import and, two checks down, no branch for the cloud.
    EXPECT_FALSE(lines.contains(u"import EventKit"_qs));
    EXPECT_FALSE(lines.contains(u"enum CalendarDates {"_qs));
    EXPECT_FALSE(lines.contains(u"        if wire.to == \"Cloud\" {"_qs));
    EXPECT_TRUE(
        holdsRun(lines, {u"    static let wires: [String: Wire] = ["_qs,
                         u"        \"Orders\": Wire(to: \"Web\", keyColumn: \"order no\", address: "
                         u"\"https://example.com/orders\", tokenName: \"shop token\", changedColumn: \"\", "
                         u"recordType: \"\", headers: [:], fieldMap: [:]),"_qs,
                         u"    ]"_qs}));
    // Two conditions must hold before anything is sent: there is an address, and either the row is
    // new or its key is filled. An added row may have an empty key. A changed or deleted one may
    // not, since nothing would say which record is meant.
    EXPECT_TRUE(holdsRun(
        lines,
        {u"    static func send(_ change: Change, row: [String: String], table: String) {"_qs,
         u"        guard let wire = wires[table] else { return }"_qs,
         u"        let key = row.first { $0.key.caseInsensitiveCompare(wire.keyColumn) == "
         u".orderedSame }?.value ?? \"\""_qs,
         u"        guard !wire.address.isEmpty, change == .added || !key.isEmpty else { return }"_qs}));
    EXPECT_TRUE(lines.contains(
        u"            request.setValue(\"Bearer \\(token)\", forHTTPHeaderField: \"Authorization\")"_qs));
    // The record uses the column names as keys and the Swift properties as values, so Order No
    // maps to orderNo. send searches these keys for the key column, which is why they must be the
    // names from the table and not those of the properties.
    EXPECT_TRUE(
        holdsRun(lines, {u""_qs, u"extension Order {"_qs, u"    var writeBackRecord: [String: String] {"_qs,
                         u"        [\"Order No\": orderNo, \"Name\": name]"_qs, u"    }"_qs, u"}"_qs}));

    // The table name goes into the call as the key for the wires dictionary, so it has to be
    // spelled exactly as it is there.
    EXPECT_EQ(swiftgen::writeBackCall(analysis, WriteBack::Change::changed, u"Orders"_qs, u"row"_qs),
              u"WriteBack.send(.changed, row: row.writeBackRecord, table: \"Orders\")"_qs);
    EXPECT_EQ(swiftgen::writeBackCall(analysis, WriteBack::Change::added, u"Notes"_qs, u"row"_qs),
              std::nullopt);
    // Unlike the key column, the table name is matched with its case: orders does not find Orders,
    // and no call is written.
    EXPECT_EQ(swiftgen::writeBackCall(analysis, WriteBack::Change::added, u"orders"_qs, u"row"_qs),
              std::nullopt);
    // Without a key column a deleted row could not be identified, so no call is made at all. The
    // generator is built anew for this check because the project has just changed.
    shop->schema.tables[0].source.writeBack.keyColumn.clear();
    EXPECT_EQ(
        swiftgen::writeBackCall(SwiftGenerator(*shop), WriteBack::Change::deleted, u"Orders"_qs, u"row"_qs),
        std::nullopt);
}

TEST(WriteBack, CalendarAndCloudBranches)
{
    // The table itself is local. Where rows are written back to is set apart from where they come
    // from, so a table without any source can still feed the calendar.
    auto events = table(u"Events"_qs, {u"id"_qs, u"title"_qs, u"date"_qs}, TableSource::Kind::local);
    events.source.writeBack.to = WriteBack::Destination::calendar;
    events.source.writeBack.keyColumn = u"id"_qs;
    auto stock = table(u"Stock"_qs, {u"Item"_qs}, TableSource::Kind::cloud);
    stock.source.writeBack.to = WriteBack::Destination::cloud;
    stock.source.writeBack.keyColumn = u"Item"_qs;
    const auto shop = shopWith({events, stock});
    const QStringList lines = linesOf(swiftgen::writeBackFile(SwiftGenerator(*shop)));
    EXPECT_TRUE(holdsRun(lines, {u"import Foundation"_qs, u"import Security"_qs, u"import EventKit"_qs}));
    // The calendar and cloud branches both end in a return, so neither goes on to the code after
    // them. An empty record type falls back to the table name, giving Stock here. Deleting is a
    // case of its own, while added and changed rows share the save, which receives the key in both
    // cases.
    EXPECT_TRUE(holdsRun(
        lines,
        {u"        if wire.to == \"Calendar\" {"_qs,
         u"            calendar(change, row: row, wire: wire, identifier: key)"_qs, u"            return"_qs,
         u"        }"_qs, u"        if wire.to == \"Cloud\" {"_qs,
         u"            let recordType = wire.recordType.isEmpty ? table : wire.recordType"_qs,
         u"            Task { @MainActor in"_qs, u"                if change == .deleted {"_qs,
         u"                    _ = await CloudStore.shared.delete(recordType: recordType, key: key)"_qs,
         u"                } else {"_qs,
         u"                    _ = await CloudStore.shared.save(row, recordType: recordType, key: key)"_qs,
         u"                }"_qs, u"            }"_qs, u"            return"_qs, u"        }"_qs}));
    // The end of an event comes from its end cell when that can be read as a moment. Otherwise it
    // is counted in seconds from the start: 86,400, one day, if the time cell is empty, or 3,600,
    // one hour, if a time is given. An event at 14:00 without an end thus lasts until 15:00.
    EXPECT_TRUE(holdsRun(
        lines,
        {u"                event.endDate = CalendarDates.moment(day: cell(\"date\"), time: cell(\"end\"))"_qs,
         u"                    ?? start.addingTimeInterval(cell(\"time\").isEmpty ? 86_400 : 3_600)"_qs}));
    EXPECT_TRUE(lines.contains(u"    enum CalendarDates {"_qs));
    EXPECT_TRUE(holdsRun(lines, {u"    enum Credential {"_qs,
                                 u"        static func value(named account: String) -> String? {"_qs}));
}

TEST(WriteBack, DictionaryEntriesKeepTheMapOrder)
{
    // B is entered first and expected last, so the entries follow the sorted order of the map's
    // keys. The quotes inside the first key must be escaped, or they would end the Swift string
    // literal early.
    EXPECT_EQ(swiftgen::dictionaryEntries({{u"B"_qs, u"2"_qs}, {u"A \"q\""_qs, u"1"_qs}}),
              (QStringList{u"\"A \\\"q\\\"\": \"1\""_qs, u"\"B\": \"2\""_qs}));
    EXPECT_TRUE(swiftgen::dictionaryEntries({}).isEmpty());
}

namespace {

// Rows a person may well type: quotes, backslashes, line breaks of every kind, a tab, emoji with
// joiners, a combining accent, a NUL and other control characters, text that looks like JSON, an
// empty cell, a row shorter than the columns, one longer, and an empty one.
QList<QStringList> awkwardRows()
{
    // The six rows have 3, 3, 3, 2, 4 and 0 cells for a table of three columns. The text after the
    // NUL is part of the test too: a C++ literal operator receives the length of the string, so
    // the value does not end at that character.
    return {
        {u"Bo \"B\""_qs, u"C:\\temp\\"_qs, u"two\nlines"_qs},
        {u"🦊 👨‍👩‍👧"_qs, u"Cafe\u0301"_qs, u"crlf\r\nand\u2028separator\ttab"_qs},
        {u"{\"a\": [1]}"_qs, QString(), u"nul\u0000inside"_qs},
        {u"short"_qs, u"ctl\u0001\b\f/\u001f"_qs},
        {u"long"_qs, u"row"_qs, u"than"_qs, u"the columns"_qs},
        {},
    };
}

// The shop whose customers hold the awkward rows, beside a table without rows and a web table with
// two.
KelvasterProjectPtr awkwardShop()
{
    auto customers = table(u"Customers"_qs, {u"Name"_qs, u"City"_qs, u"Note"_qs});
    customers.sampleRows = awkwardRows();
    auto prices = table(u"Prices"_qs, {u"Item"_qs}, TableSource::Kind::web);
    prices.source.url = u"https://example.com/prices"_qs;
    prices.sampleRows = {{u"tea"_qs}, {u"coffee"_qs}};
    // The places in this list matter: the test that builds the app changes Prices through
    // tables[2]. The table in the middle has a column but no rows, so it must be missing from the
    // starting rows.
    return shopWith({customers, table(u"Empty"_qs, {u"Text"_qs}), prices});
}

// A row as the file holds it for the app's row type, in the order of the columns: a cell for each
// column the row reaches, and nothing past the last column.
QJsonArray rowCells(qsizetype columns, const QStringList& cells)
{
    // With three columns, the row of four cells is cut to three, the row of two keeps two, and the
    // empty row becomes an empty array. Short rows are not filled up in the file; the generated
    // init(values:) supplies the missing cells.
    return QJsonArray::fromStringList(cells.mid(0, std::min(columns, cells.size())));
}

} // namespace

TEST(StartingRows, TheFileHoldsEveryRowOfEveryTableThatHasRows)
{
    const auto shop = awkwardShop();
    const QList<GeneratedFile> files = swiftgen::files(SwiftGenerator(*shop));
    // The file must exist before its contents are fetched, so a missing one ends the test here
    // with a clear reason.
    ASSERT_TRUE(pathsOf(files).contains(u"StartingRows.json"_qs));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(contentsOf(files, u"StartingRows.json"_qs).toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject tables = document.object();
    // QJsonObject returns its keys sorted, so this says which tables are in the file but not in
    // what order they were written. The keys are the property names, and the table Empty has none.
    EXPECT_EQ(tables.keys(), (QStringList{u"customers"_qs, u"prices"_qs}));

    const QJsonArray customers = tables.value(u"customers"_qs).toArray();
    const QList<QStringList> rows = awkwardRows();
    // Equal sizes are required before the loop reads both lists by the same index. They also show
    // that the row without cells was kept: dropping it would leave five rows instead of six.
    ASSERT_EQ(customers.size(), rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
        EXPECT_EQ(customers.at(r).toArray(), rowCells(3, rows.at(r))) << "row " << r;
    EXPECT_EQ(tables.value(u"prices"_qs).toArray(), (QJsonArray{QJsonArray{u"tea"_qs}, QJsonArray{u"coffee"_qs}}));

    // Without a row anywhere there is no such file, and nothing reads one.
    const auto bare = shopWith({table(u"Empty"_qs, {u"Text"_qs}),
                                table(u"Prices"_qs, {u"Item"_qs}, TableSource::Kind::web)});
    const QList<GeneratedFile> bareFiles = swiftgen::files(SwiftGenerator(*bare));
    EXPECT_FALSE(pathsOf(bareFiles).contains(u"StartingRows.json"_qs));
    // Looks for the call and not just the function, since a call without its function would keep
    // the generated class from compiling.
    EXPECT_FALSE(contentsOf(bareFiles, u"Database.swift"_qs).contains(u"Self.startingRows()"_qs));
}

TEST(StartingRows, TwoThousandRowsOfEightColumnsExportAndTypeCheck)
{
    const auto home = screen(u"Home"_qs);
    place<KListBox>(home, u"Orders"_qs, u"Orders"_qs);
    const auto shop = project(u"Shop"_qs, {home});
    const QStringList columns{u"Number"_qs, u"Customer"_qs, u"City"_qs, u"Day"_qs,
                              u"Item"_qs,   u"Quantity"_qs, u"Price"_qs, u"Note"_qs};
    // Fills 2000 rows of eight cells, 16,000 values in all. Each one holds its column name and row
    // number, such as City 7, so no two cells of the table are alike.
    auto orders = table(u"Orders"_qs, columns);
    for (int r = 0; r < 2000; ++r) {
        QStringList cells;
        for (const QString& column : columns) cells.append(column + u' ' + QString::number(r));
        orders.sampleRows.append(cells);
    }
    shop->schema.tables = {orders};
    // The folder and everything exported into it are removed when this object goes out of scope,
    // so it has to outlive the checks on the exported files below.
    const QTemporaryDir folder;
    const auto exported = ProjectExporter::exportProject(*shop, folder.path(), std::nullopt);
    // The result holds either the export or an error. The test must stop on an error, because the
    // paths of the export are read from it right after this.
    ASSERT_TRUE(exported) << exported.error().description().toStdString();
    // Beside the Swift, in the folder the Xcode project takes whole, so that it lands in the app.
    QFile rows(exported->folderURL + u"/Sources/StartingRows.json"_qs);
    ASSERT_TRUE(rows.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(rows.readAll()).object().value(u"orders"_qs).toArray().size(), 2000);
    // The project takes that folder whole, resources and all, and keeps nothing of it out.
    QFile project(exported->projectURL + u"/project.pbxproj"_qs);
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    const QString projectText = QString::fromUtf8(project.readAll());
    EXPECT_TRUE(projectText.contains(u"isa = PBXFileSystemSynchronizedRootGroup;\n\t\t\tpath = Sources;"_qs));
    EXPECT_FALSE(projectText.contains(u"membershipExceptions"_qs));
    // Comparing with an empty list, rather than testing whether it is empty, makes a failure print
    // the faults themselves.
    EXPECT_EQ(test::exportFaults(exported->folderURL), QStringList());
    // The database, on its own with the wrapper its holders watch their tables through, compiles
    // clean in Swift 6 too, isolation included.
    const QTemporaryDir alone;
    // Just these two files go into the second folder, so the check that follows cannot lean on a
    // type from elsewhere in the export. If the database came to need another file, this test
    // would fail until that file is copied as well.
    ASSERT_TRUE(QFile::copy(exported->folderURL + u"/Sources/Database.swift"_qs, alone.path() + u"/Database.swift"_qs));
    ASSERT_TRUE(QFile::copy(exported->folderURL + u"/Sources/Tracked.swift"_qs, alone.path() + u"/Tracked.swift"_qs));
    EXPECT_EQ(test::swiftTypeFaults(alone.path(), test::SwiftMode::swift6Clean), QStringList());
}

// The app built from the export's Database.swift and its starting rows, with a driver that prints
// every row of both tables and, when told, adds a customer; run twice over one home.
TEST(StartingRows, TheAppStartsWithThePreviewsRowsAndKeepsWhatIsAdded)
{
    // Without a Swift compiler on the machine the test is skipped, with the reason shown, before
    // any file is written.
    if (!test::swiftCompilerFound()) GTEST_SKIP() << test::swiftCompilerAbsence().toStdString();
    const auto shop = awkwardShop();
    // A table in a file the app carries reads like a web one here and needs no network to build.
    auto& prices = shop->schema.tables[2];
    // Resetting the whole source first drops the web address set by awkwardShop, so nothing of it
    // is left beside the new kind and file name. This has to happen before the files are generated
    // below, as they are made from the project as it stands then.
    prices.source = TableSource{};
    prices.source.kind = TableSource::Kind::file;
    prices.source.fileName = u"prices.json"_qs;
    const QTemporaryDir folder;
    const QList<GeneratedFile> files = swiftgen::files(SwiftGenerator(*shop));
    // The file is closed when the lambda ends, so its text is on disk before the compiler reads
    // it. A failed open is reported, but the assertion leaves just the lambda; the test itself
    // goes on.
    const auto write = [&folder](const QString& name, const QString& text) {
        QFile file(folder.path() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    write(u"Database.swift"_qs, contentsOf(files, u"Database.swift"_qs));
    write(u"Tracked.swift"_qs, contentsOf(files, u"Tracked.swift"_qs));
    // The file's reader, which keeps what the person changes in the table of the file.
    write(u"BulkRows.swift"_qs, contentsOf(files, u"BulkRows.swift"_qs));
    write(u"StartingRows.json"_qs, contentsOf(files, u"StartingRows.json"_qs));
    // The driver prints before it adds, so a run shows the state it started with and the added
    // customer first appears in the run after it. With no input readLine gives nil and nothing is
    // added. Appending to customers only notes the table as changed, so saveChanged at the end is
    // what puts the row on disk.
    write(u"main.swift"_qs, uR"swift(import Foundation

func json(_ value: Any) -> String {
    String(data: try! JSONSerialization.data(withJSONObject: value), encoding: .utf8)!
}

MainActor.assumeIsolated {
    let database = Database()
    print(json([database.customers.map { [$0.name, $0.city, $0.note] }, database.prices.map { [$0.item] }]))
    if readLine() == "add" {
        var row = Customer()
        row.name = "Added"
        database.customers.append(row)
    }
    // The app writes its saved copies once the work that changed them lets go of the main actor;
    // a program that ends at once writes them itself.
    Database.saveChanged()
}
)swift"_qs);
    const test::SwiftProgram program = test::buildSwiftProgram(folder.path(), u"Shop"_qs);
    // Stops when the program does not compile, since the steps below would have nothing to run.
    ASSERT_EQ(program.faults, QStringList());

    // The preview serves as the yardstick: the app must show the same cells as the preview does
    // for the same project. As the driver prints three cells for each customer, the preview's rows
    // have to have three as well, short and long rows included.
    const auto preview = playing(shop, shop->screens.first()->id);
    const auto asJson = [](const QList<QStringList>& rows) {
        QJsonArray array;
        for (const QStringList& row : rows) array.append(QJsonArray::fromStringList(row));
        return array;
    };
    QList<QStringList> customers = preview->rowsOfTable(u"Customers"_qs);
    const QList<QStringList> priceRows = preview->rowsOfTable(u"Prices"_qs);
    // Guards against a comparison that holds because both sides are empty: six customers and two
    // prices must really be there.
    ASSERT_EQ(customers.size(), awkwardRows().size());
    ASSERT_EQ(priceRows.size(), 2);
    const QTemporaryDir home;
    // The saved copies go to the documents folder, and the generated code ignores a failed write.
    // Without this folder the first run would lose its row silently, and the second would show six
    // customers instead of seven.
    ASSERT_TRUE(QDir(home.path()).mkpath(u"Documents"_qs));
    // Runs the program over the same home at each call, which is how the second run can see what
    // the first one saved. The lambda returns a value, so it uses EXPECT; the ASSERT macros need a
    // function that returns nothing.
    const auto run = [&](const QByteArray& input) {
        const test::SwiftProgramRun ran = test::runSwiftProgram(program.path, input, home.path());
        EXPECT_EQ(ran.failure, QString());
        return QJsonDocument::fromJson(ran.output.toUtf8()).array();
    };
    // The order of the two runs is essential. The first finds no saved copy, prints the six
    // starting customers and then saves seven. The second gets no input and must print those
    // seven, with the added one last. The expected list grows in place by the same row, whose
    // empty city and note are written as empty strings.
    EXPECT_EQ(run("add\n"), (QJsonArray{asJson(customers), asJson(priceRows)}));
    // The customer added is saved and read back over the starting rows; the sourced table is not.
    EXPECT_EQ(run({}), (QJsonArray{asJson(customers << QStringList{u"Added"_qs, QString(), QString()}),
                                   asJson(priceRows)}));
}
