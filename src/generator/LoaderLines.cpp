/*
 * Writes the lines of Swift that fill one table of the exported app from its source, and the JSON
 * helpers the decoders call. loaderLines picks a shape from the table's source, gathers the
 * table's generated names once, and passes both to small writers that append to one Code buffer.
 * Tables read from a bundled file keep the person's changes apart from the last reading, so that
 * each load can lay them over fresh rows; web and cloud loads replace the rows outright. Delimited
 * files are held as a window, so their look-up, sort and search go back to the file.
 */
#include "generator/Code.h"
#include "generator/SwiftEmitters.h"

#include "core/values/TextRules.h"

namespace kv::swiftgen {

namespace {

// The shape of the Swift loader: a delimited file read through BulkRows, a JSON file read whole, a
// web request, or a page out of iCloud.
enum class LoaderKind { window, bundledJson, web, cloud };

LoaderKind loaderKind(const DatabaseTable& table)
{
    // Only web and cloud are told by the source's kind. Whatever else a table has is judged by its
    // file name.
    switch (table.source.kind) {
    case TableSource::Kind::web:
        return LoaderKind::web;
    case TableSource::Kind::cloud:
        return LoaderKind::cloud;
    default: {
        // Lowered for the test alone, so "Orders.CSV" counts as delimited while the bundle is
        // still asked for the name as spelled. A name with none of the three endings is read as
        // JSON.
        const QString name = table.source.fileName.toLower();
        const bool delimited = name.endsWith(u".csv") || name.endsWith(u".tsv") || name.endsWith(u".txt");
        return delimited ? LoaderKind::window : LoaderKind::bundledJson;
    }
    }
}

// The file name as a bundle resource: the name without its extension, and the extension.
std::pair<QString, QString> resourceParts(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // No extension is split off when there is no dot, when the last dot belongs to a folder, or
    // when it begins the file name. "data/orders.csv" has its slash at 4 and its dot at 11 and
    // gives "data/orders" and "csv"; "data/.rows" has them at 4 and 5 and stays whole.
    if (dot <= slash + 1) return {fileName, QString()};
    return {fileName.left(dot), fileName.mid(dot + 1)};
}

// The Swift names of one table, worked out once so that all writers agree on them.
// columnProperties runs parallel to columns: entry i of one belongs to entry i of the other, and
// the generated code finds cells by that same place.
struct TableNames
{
    QString rowType;
    QString property;
    QString suffix; // ends every function name of the table
    QStringList columns;
    QStringList columnProperties;
};

TableNames namesOf(const SwiftGenerator& analysis, const DatabaseTable& table)
{
    // Filled by position, so the values must follow the order of the fields. The property names
    // start empty because they are made from the columns just stored.
    TableNames names{analysis.rowType(table.name),
                     analysis.tableProperty(table.name),
                     analysis.tableSuffix(table.name),
                     table.columnNames(),
                     {}};
    for (const auto& column : names.columns)
        names.columnProperties.append(analysis.columnProperty(table.name, column));
    return names;
}

// The elements of a Swift array without its brackets, which the callers add: the columns id and
// total give "id", "total".
QString columnLiterals(const QStringList& columns)
{
    QStringList literals;
    for (const auto& column : columns)
        literals.append(SwiftGenerator::literal(column));
    return literals.join(u", "_qs);
}

// The rows out of the values read for them, made by the row type's initialiser.
QString rowsFromValues(const TableNames& names)
{
    // Begins with a dot because it is appended straight to an expression that yields rows of
    // cells, as in page.rows.map(Order.init(values:)).
    return u".map("_qs + names.rowType + u".init(values:))"_qs;
}

// A row's cells in the order of its table's columns, which is how a reading of the file and the
// person's changes to it are told apart.
void cellsLines(Code& code, const TableNames& names)
{
    // The order must stay that of names.columns: look-up, search and the sorting in of changes
    // find a column's index in that list and use it on what this Swift function returns.
    QStringList cells;
    for (const QString& property : names.columnProperties) cells.append(u"row."_qs + property);
    code.line(u"/// A row's cells, in the order of the columns."_qs);
    code.line(u"nonisolated static func cells"_qs + names.suffix + u"(_ row: "_qs + names.rowType +
              u") -> [String] { ["_qs + cells.join(u", "_qs) + u"] }"_qs);
}

// What the person changed in the table since its file was read, the changes carried over from the
// last launch first.
void changesLines(Code& code, const TableNames& names)
{
    code.line({});
    code.line(u"/// What the person saved, changed and deleted in the table since its file was read."_qs);
    // A computed property, worked out anew at each reading from Carried, Read and the rows now in
    // the table. It has to be read before a load overwrites any of the three.
    code.open(u"var "_qs + names.property + u"Changes: BulkRows.Changes<"_qs + names.rowType + u"> {"_qs);
    code.line(names.property + u"Carried.then(BulkRows.Changes(read: "_qs + names.property +
              u"Read, now: "_qs + names.property + u", cells: Self.cells"_qs + names.suffix + u"))"_qs);
    code.close(u"}"_qs);
}

// The rows read out of the file become the table's rows, with the person's changes done on them
// again: the file never takes a change, so a record saved since the last reading stays, and a row
// deleted that this reading lacks stays carried for the next.
void readLines(Code& code, const TableNames& names, const QString& read)
{
    // Taken first, since the lines after it replace everything the Changes property is computed
    // from.
    code.line(u"let changes = "_qs + names.property + u"Changes"_qs);
    code.line(u"let read: ["_qs + names.rowType + u"] = "_qs + read);
    // The bare reading is kept as the base of the next comparison. With A and B in the file and C
    // saved by the person, Read holds A and B while the table holds A, B and C, so the next load
    // finds C as a change again.
    code.line(names.property + u"Read = read"_qs);
    code.line(names.property + u"Carried = changes.unfound(in: read, cells: Self.cells"_qs + names.suffix +
              u')');
    code.line(names.property + u" = changes.applied(to: read, cells: Self.cells"_qs + names.suffix + u')');
}

// The bundle look-up as a bare expression, for a guard that has other conditions beside it;
// resourceLines writes the whole guard instead.
QString resourceURL(const DatabaseTable& table)
{
    const auto [name, extension] = resourceParts(table.source.fileName);
    return u"Bundle.main.url(forResource: "_qs + SwiftGenerator::literal(name) + u", withExtension: "_qs +
           SwiftGenerator::literal(extension) + u')';
}

// The ending either finishes the guard, as " else { return }" does, or is a comma, after which the
// caller must write the next condition and the else itself.
void resourceLines(Code& code, const DatabaseTable& table, const QString& ending)
{
    const auto [name, extension] = resourceParts(table.source.fileName);
    code.line(u"guard let url = Bundle.main.url(forResource: "_qs + SwiftGenerator::literal(name) + u',');
    code.line(u"                                withExtension: "_qs + SwiftGenerator::literal(extension) +
              u')' + ending);
}

void decoderLines(Code& code, const DatabaseTable& table, const TableNames& names)
{
    // One key per column, in column order, because the cells come back by place. A column in the
    // field map is read at its mapped path, any other under its own name: total mapped to
    // amount.value gives "amount.value".
    QStringList keys;
    for (const auto& column : names.columns)
        keys.append(SwiftGenerator::literal(table.source.fieldMap.value(column, column)));
    code.line({});
    code.line(u"/// Reads the payload into rows. Column names may be dot paths."_qs);
    code.open(u"static func decode"_qs + names.suffix + u"(_ data: Data) -> ["_qs + names.rowType +
              u"] {"_qs);
    // A payload that is not JSON gives no rows rather than an error.
    code.line(u"guard let json = try? JSONSerialization.jsonObject(with: data) else { return [] }"_qs);
    // Blanks around the path are cut off here, since array(at:) compares each key exactly. With no
    // path it takes no step, and the payload itself has to be the array.
    code.line(u"let records = Self.array(at: "_qs +
              SwiftGenerator::literal(trimBlanks(table.source.recordsPath).toString()) + u", in: json)"_qs);
    code.open(u"return records.map { (record: Any) -> "_qs + names.rowType + u" in"_qs);
    code.line(names.rowType + u"(values: Self.cells(of: record, keys: ["_qs + keys.join(u", "_qs) + u"]))"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
}

// The argument that names the file's delimiter, where it is not a comma.
QString delimiterArgument(const DatabaseTable& table)
{
    // An empty delimiter counts as a comma as well. The text returned carries its own leading
    // comma, so it can follow another argument directly, and when it is empty the call relies on
    // the reader's default.
    const QString& delimiter = table.source.delimiter;
    return delimiter.isEmpty() || delimiter == u","_qs ? QString()
                                                       : u", delimiter: "_qs + SwiftGenerator::literal(delimiter);
}

// Declared ahead because windowLines, which decides whether each is written, stands before them.
void relatedLines(Code& code, const DatabaseTable& table, const TableNames& names);
void sortedLines(Code& code, const DatabaseTable& table, const TableNames& names);
void searchingLines(Code& code, const DatabaseTable& table, const TableNames& names);

// The loader of a table read in windows out of its file, and the look-up, sort and search that read
// the whole file, each only where a step calls it.
void windowLines(const SwiftGenerator& analysis, Code& code, const DatabaseTable& table, const TableNames& names)
{
    const QString delimiterPart = delimiterArgument(table);
    const QString literals = columnLiterals(names.columns);

    code.line(u"/// Loads a window of "_qs + table.name + u" from the bundled "_qs + table.source.fileName);
    code.open(u"func load"_qs + names.suffix + u"() async {"_qs);
    resourceLines(code, table, u" else { return }"_qs);
    code.line(u"let page = BulkRows.page(of: url, columns: ["_qs + literals + u']' + delimiterPart + u')');
    readLines(code, names, u"page.rows"_qs + rowsFromValues(names));
    // The count of the whole file, not of the window. The look-up and the search compare it with
    // the rows in hand to decide whether the file must be read.
    code.line(names.property + u"Total = page.total"_qs);
    code.close(u"}"_qs);
    // Written for every windowed table, even one without look-up, sort or search, because the
    // loader above already uses both the Changes property and the cells function.
    changesLines(code, names);
    code.line({});
    cellsLines(code, names);
    if (analysis.relatedTables.contains(table.name)) relatedLines(code, table, names);
    if (analysis.sortedTables.contains(table.name)) sortedLines(code, table, names);
    if (analysis.searchedTables.contains(table.name)) searchingLines(code, table, names);
}

// With every row of the file in hand (or no file to read), the rows in hand are the answer, as in
// the preview.
QString inHandTest(const TableNames& names)
{
    // True while the file has more rows than are in hand: 20000 of 1000000 sends the generated
    // function to the file, 300 of 300 lets it filter in memory.
    return names.property + u".count < "_qs + names.property + u"Total"_qs;
}

void relatedLines(Code& code, const DatabaseTable& table, const TableNames& names)
{
    const QString delimiterPart = delimiterArgument(table);
    const QString literals = columnLiterals(names.columns);
    code.line({});
    code.line(u"/// The rows whose `column` holds `value`, read out of the file."_qs);
    code.line(u"///"_qs);
    code.line(u"/// \"Show me the lines of this invoice\" is the commonest thing a"_qs);
    code.line(u"/// business app does, and the obvious answer — load the table, then"_qs);
    code.line(u"/// filter it — is exactly what cannot be done when the table is a"_qs);
    code.line(u"/// million line items. So the filter happens while reading, and"_qs);
    code.line(u"/// what the person saved since, which the file knows nothing of, is"_qs);
    code.line(u"/// put in with it."_qs);
    code.open(u"func related"_qs + names.suffix + u"(_ column: String, _ value: String) -> ["_qs +
              names.rowType + u"] {"_qs);
    code.line(u"let columns: [String] = ["_qs + literals + u']');
    // A column the table does not have gives no rows. The index found here serves both the file's
    // columns and the cells of a row in memory.
    code.line(u"guard let index = columns.firstIndex(of: column) else { return [] }"_qs);
    // Written ahead of the guard because both ways out need it: the filter over the rows in hand,
    // and the changes laid over the rows found in the file.
    code.open(u"let holds = { (row: "_qs + names.rowType + u") -> Bool in"_qs);
    code.line(u"Self.cells"_qs + names.suffix +
              u"(row)[index].caseInsensitiveCompare(value) == .orderedSame"_qs);
    code.close(u"}"_qs);
    // An empty value never starts a reading of the file; it is answered from the rows in hand, as
    // is a file missing from the bundle.
    code.line(u"guard !value.isEmpty, "_qs + inHandTest(names) + u","_qs);
    code.line(u"      let url = "_qs + resourceURL(table) + u" else {"_qs);
    code.line(u"    return "_qs + names.property + u".filter(holds)"_qs);
    code.line(u"}"_qs);
    // Swift takes labelled arguments only in their declared order, so the delimiter has to stand
    // between columns and at here, though the loader's own call ends with it.
    code.line(u"let found = BulkRows.matching(of: url, columns: columns"_qs + delimiterPart +
              u", at: index, value: value)"_qs + rowsFromValues(names));
    // The rows found come from the file alone, so the changes are put over them with the same
    // test, and a match means the same whether rows come from memory or from the file.
    code.line(u"return "_qs + names.property + u"Changes.applied(to: found, cells: Self.cells"_qs +
              names.suffix + u", keeping: holds)"_qs);
    code.close(u"}"_qs);
}

// The sorting of the whole file, and the sorted page with the person's changes sorted in.
void sortedLines(Code& code, const DatabaseTable& table, const TableNames& names)
{
    const QString delimiterPart = delimiterArgument(table);
    const QString literals = columnLiterals(names.columns);
    // One flag per entry of table.columns, read in Swift with an index found in the list of names,
    // so both must run in the same order. A text column followed by a number column gives [false,
    // true].
    QStringList numeric;
    for (const auto& column : table.columns)
        numeric.append(isNumeric(column.type) ? u"true"_qs : u"false"_qs);
    code.line({});
    code.line(u"/// The first 20000 rows of the file in the order of `column`."_qs);
    code.line(u"///"_qs);
    code.line(u"/// Sorting the rows in memory would sort a window and call it the"_qs);
    code.line(u"/// answer. So the whole file is read for its keys and only the first"_qs);
    code.line(u"/// page of the order is held; static, so that a handler can run it"_qs);
    code.line(u"/// off the main thread."_qs);
    code.line(u"///"_qs);
    code.line(u"/// `nonisolated` because `Database` is `@MainActor`, which its statics"_qs);
    code.line(u"/// would inherit, and then the detached task that calls this would"_qs);
    code.line(u"/// not compile."_qs);
    code.open(u"nonisolated static func sorted"_qs + names.suffix +
              u"(_ column: String, ascending: Bool) -> (rows: ["_qs + names.rowType + u"], total: Int) {"_qs);
    // A missing file and an unknown column give the same answer, no rows and a total of 0, so a
    // caller cannot tell them apart.
    resourceLines(code, table, u" else { return ([], 0) }"_qs);
    code.line(u"let columns: [String] = ["_qs + literals + u']');
    code.line(u"let numeric: [Bool] = ["_qs + numeric.join(u", "_qs) + u']');
    code.line(u"guard let index = columns.firstIndex(of: column) else { return ([], 0) }"_qs);
    // The flag of the chosen column goes along because text order would put "10" before "9".
    code.line(u"let page = BulkRows.sorted(of: url, columns: columns, at: index, numeric: numeric[index], "
              u"ascending: ascending"_qs +
              delimiterPart + u')');
    code.line(u"return (page.rows"_qs + rowsFromValues(names) + u", page.total)"_qs);
    code.close(u"}"_qs);

    code.line({});
    code.line(u"/// The first rows of the file in the order of `column` (what `sorted"_qs + names.suffix +
              u"` gives),"_qs);
    code.line(u"/// with what the person saved, changed and deleted since sorted in."_qs);
    // An instance method, unlike the static sorted function, because it reads the table's Changes.
    // It expects the rows that function gave, with the same column and direction.
    code.open(u"func kept"_qs + names.suffix + u"(_ rows: ["_qs + names.rowType +
              u"], sortedBy column: String, ascending: Bool) -> ["_qs + names.rowType + u"] {"_qs);
    code.line(u"let changes = "_qs + names.property + u"Changes"_qs);
    code.line(u"let columns: [String] = ["_qs + literals + u']');
    code.line(u"let numeric: [Bool] = ["_qs + numeric.join(u", "_qs) + u']');
    // With nothing changed, the rows are already in order and go back untouched, which spares a
    // second sort. An unknown column leaves them as they came too.
    code.line(u"guard !changes.isEmpty, let index = columns.firstIndex(of: column) else { return rows }"_qs);
    code.line(u"let all = changes.applied(to: rows, cells: Self.cells"_qs + names.suffix + u')');
    // Applying the changes need not leave the rows in order, so all of them are ordered again, by
    // the same index for the key and for the numeric flag.
    code.line(u"return BulkRows.ordered(all, by: { Self.cells"_qs + names.suffix +
              u"($0)[index] }, numeric: numeric[index], ascending: ascending)"_qs);
    code.close(u"}"_qs);
}

void searchingLines(Code& code, const DatabaseTable& table, const TableNames& names)
{
    const QString delimiterPart = delimiterArgument(table);
    const QString literals = columnLiterals(names.columns);
    code.line({});
    code.line(u"/// The rows whose `column` contains `needle`, read out of the file."_qs);
    code.line(u"///"_qs);
    code.line(u"/// Searching the twenty thousand rows in memory and calling that the"_qs);
    code.line(u"/// answer is the worst kind of wrong: it looks like a result, and the"_qs);
    code.line(u"/// row somebody was looking for is simply not in it."_qs);
    code.open(u"func searching"_qs + names.suffix + u"(_ column: String, _ needle: String) -> ["_qs +
              names.rowType + u"] {"_qs);
    code.line(u"let columns: [String] = ["_qs + literals + u']');
    code.line(u"guard let index = columns.firstIndex(of: column) else { return [] }"_qs);
    // The counterpart of the test in the look-up function: part of the cell is enough here, where
    // the look-up wants the whole cell, and capitals count in neither.
    code.open(u"let holds = { (row: "_qs + names.rowType + u") -> Bool in"_qs);
    code.line(u"Self.cells"_qs + names.suffix + u"(row)[index].localizedCaseInsensitiveContains(needle)"_qs);
    code.close(u"}"_qs);
    code.line(u"guard "_qs + inHandTest(names) + u","_qs);
    code.line(u"      let url = "_qs + resourceURL(table) + u" else {"_qs);
    code.line(u"    return "_qs + names.property + u".filter(holds)"_qs);
    code.line(u"}"_qs);
    code.line(u"let found = BulkRows.containing(of: url, columns: columns"_qs + delimiterPart +
              u", at: index, needle: needle)"_qs + rowsFromValues(names));
    code.line(u"return "_qs + names.property + u"Changes.applied(to: found, cells: Self.cells"_qs +
              names.suffix + u", keeping: holds)"_qs);
    code.close(u"}"_qs);
}

} // namespace

// Writes the loader and what belongs to it for one table. The switch writes the load function, and
// the web and JSON loaders call a decode function that is written after it.
QStringList loaderLines(const SwiftGenerator& analysis, const DatabaseTable& table)
{
    const TableNames names = namesOf(analysis, table);
    const TableSource& source = table.source;
    Code code;
    switch (loaderKind(table)) {
    case LoaderKind::window:
        windowLines(analysis, code, table, names);
        // Leaves before the decoder is written: the bulk reader already hands over cells in column
        // order, so there is no JSON to decode.
        return code.lines;
    case LoaderKind::web:
        code.line(u"/// Loads "_qs + table.name + u" from "_qs + source.url);
        code.open(u"func load"_qs + names.suffix + u"() async {"_qs);
        code.line(u"guard let url = URL(string: "_qs + SwiftGenerator::literal(source.url) +
                  u") else { return }"_qs);
        code.line(u"var request = URLRequest(url: url)"_qs);
        // A source without a method is asked with GET; any other method is passed on as it is
        // spelled.
        code.line(u"request.httpMethod = "_qs +
                  SwiftGenerator::literal(source.method.isEmpty() ? u"GET"_qs : source.method));
        // Swift's setValue takes the value first and the field second, so each pair is written the
        // other way round: Accept with text/csv becomes setValue("text/csv", forHTTPHeaderField:
        // "Accept").
        for (auto header = source.headers.cbegin(); header != source.headers.cend(); ++header)
            code.line(u"request.setValue("_qs + SwiftGenerator::literal(header.value()) +
                      u", forHTTPHeaderField: "_qs + SwiftGenerator::literal(header.key()) + u')');
        code.open(u"do {"_qs);
        code.line(u"let (bytes, _) = try await URLSession.shared.data(for: request)"_qs);
        // Reached only when the request did not throw, so a failed request leaves the table's rows
        // alone. No Read or Carried is kept for a web table.
        code.line(names.property + u" = Self.decode"_qs + names.suffix + u"(bytes)"_qs);
        // This close ends the do block's depth and begins the catch in one line. The two lines
        // after it are indented by hand, so the next close belongs to the function, not to the
        // catch.
        code.close(u"} catch {"_qs);
        code.line(u"    // Keep whatever is already on screen."_qs);
        code.line(u"}"_qs);
        code.close(u"}"_qs);
        break;
    case LoaderKind::bundledJson:
        code.line(u"/// Loads "_qs + table.name + u" from the bundled "_qs + source.fileName);
        code.open(u"func load"_qs + names.suffix + u"() async {"_qs);
        // The comma keeps the guard open for the reading of the bytes. If the file is missing or
        // unreadable, the load returns before the table, its Read or its Carried is touched.
        resourceLines(code, table, u","_qs);
        code.line(u"      let bytes = try? Data(contentsOf: url) else { return }"_qs);
        // Uses the same steps as a windowed table but sets no Total, because the file is decoded
        // whole and nothing remains outside memory.
        readLines(code, names, u"Self.decode"_qs + names.suffix + u"(bytes)"_qs);
        code.close(u"}"_qs);
        changesLines(code, names);
        code.line({});
        cellsLines(code, names);
        break;
    case LoaderKind::cloud: {
        const QString indent(39, u' ');
        code.line(u"/// Loads "_qs + table.name + u" from iCloud."_qs);
        code.open(u"func load"_qs + names.suffix + u"() async {"_qs);
        code.line(u"let page = await CloudStore.shared.page(of: "_qs + SwiftGenerator::literal(table.name) +
                  u',');
        // Without a record type of its own the table's name is used, so a table Orders asks for
        // records of type Orders.
        code.line(indent + u"recordType: "_qs +
                  SwiftGenerator::literal(source.recordType.isEmpty() ? table.name : source.recordType) +
                  u',');
        code.line(indent + u"columns: ["_qs + columnLiterals(names.columns) + u"],"_qs);
        code.line(indent + u"limit: 1000)"_qs);
        code.open(names.property + u" = page.map { row in"_qs);
        code.line(u"var made = "_qs + names.rowType + u"()"_qs);
        // Property and column are paired by index. A record lacking the column gives an empty cell
        // instead of stopping the load.
        for (qsizetype i = 0; i < names.columns.size(); ++i)
            code.line(u"made."_qs + names.columnProperties.at(i) + u" = row["_qs +
                      SwiftGenerator::literal(names.columns.at(i)) + u"] ?? \"\""_qs);
        code.line(u"return made"_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        break;
    }
    }
    decoderLines(code, table, names);
    return code.lines;
}

// Takes no table, because the text is the same for all of them. The functions build on one
// another: a table's decoder calls array and cells, cells calls text for an object's keys, and
// cellText turns each value found into a string.
QStringList dotPathLines()
{
    Code code;
    code.line(u"/// Walks a dot path such as `data.items` to the array of records."_qs);
    code.open(u"static func array(at path: String, in json: Any) -> [Any] {"_qs);
    code.line(u"var current: Any? = json"_qs);
    code.open(u"for key in path.split(separator: \".\") {"_qs);
    // A step into anything but an object, or to a key that is absent, gives nil, and nil lasts
    // through the remaining keys, so the function ends with an empty array. Swift's split drops
    // empty parts, so "data..items" walks as "data.items".
    code.line(u"current = (current as? [String: Any])?[String(key)]"_qs);
    code.close(u"}"_qs);
    code.line(u"return (current as? [Any]) ?? []"_qs);
    code.close(u"}"_qs);
    code.line({});
    code.line(u"/// A record's cell for each key: an object's by name, an array's by"_qs);
    code.line(u"/// place, any other value the first cell."_qs);
    code.open(u"static func cells(of record: Any, keys: [String]) -> [String] {"_qs);
    code.line(u"let found: [String]"_qs);
    code.open(u"switch record {"_qs);
    code.line(u"case let object as [String: Any]: found = keys.map { text(at: $0, in: object) }"_qs);
    // An array's items are taken by place and the keys' names play no part.
    code.line(u"case let items as [Any]: found = items.map { cellText($0) }"_qs);
    code.line(u"default: found = [cellText(record)]"_qs);
    code.close(u"}"_qs);
    // Always gives as many cells as there are keys: the array [1, 2] read for three columns
    // becomes "1", "2" and an empty cell, and items beyond the last column are dropped.
    code.line(u"return (0..<keys.count).map { $0 < found.count ? found[$0] : \"\" }"_qs);
    code.close(u"}"_qs);
    code.line({});
    code.line(u"/// One value out of a record: the key as it is spelled, else a dot path"_qs);
    code.line(u"/// into nested objects, else the key in any capitals."_qs);
    code.open(u"static func text(at key: String, in record: [String: Any]) -> String {"_qs);
    // Tried first so that a record with a key actually spelled "a.b" is read by that key and not
    // walked as a path.
    code.line(u"if let value = record[key] { return cellText(value) }"_qs);
    code.open(u"if key.contains(\".\") {"_qs);
    code.line(u"var current: Any? = record"_qs);
    code.open(u"for part in key.split(separator: \".\") {"_qs);
    code.line(u"current = (current as? [String: Any])?[String(part)]"_qs);
    code.close(u"}"_qs);
    // A key with a dot ends here whether or not its path was found; it never reaches the
    // comparison without capitals below.
    code.line(u"return current.map { cellText($0) } ?? \"\""_qs);
    code.close(u"}"_qs);
    code.line(u"let lowered = key.lowercased()"_qs);
    // If several keys differ only in capitals, which one is taken is not fixed, as a Swift
    // dictionary has no order.
    code.line(u"return record.first { $0.key.lowercased() == lowered }.map { cellText($0.value) } ?? \"\""_qs);
    code.close(u"}"_qs);
    code.line({});
    code.line(u"/// A JSON value as a cell: a yes or no as \"true\" or \"false\", a whole"_qs);
    code.line(u"/// number without a point, a list or an object as compact JSON."_qs);
    code.open(u"static func cellText(_ value: Any) -> String {"_qs);
    code.open(u"switch value {"_qs);
    code.line(u"case let text as String: return text"_qs);
    // Opened without a brace of its own, so a bare outdent ends it further down where other blocks
    // use close.
    code.open(u"case let number as NSNumber:"_qs);
    code.line(u"let kind = String(cString: number.objCType)"_qs);
    // JSONSerialization delivers booleans as NSNumber too, and the type code "c" marks them. This
    // has to come before stringValue, which would turn true into "1".
    code.line(u"if kind == \"c\" { return number.boolValue ? \"true\" : \"false\" }"_qs);
    // Whole numbers leave here with all their digits; going through a Double would lose some
    // beyond 2 to the 53rd.
    code.line(u"guard kind == \"d\" || kind == \"f\" else { return number.stringValue }"_qs);
    code.line(u"let real = number.doubleValue"_qs);
    // 12.5 has a fraction and is returned as "12.5"; 12.0 equals its rounded self and goes on to
    // become "12".
    code.line(u"guard real == real.rounded() else { return \"\\(real)\" }"_qs);
    // Int64 ends near 9.22e18 and Swift stops the app on a conversion beyond it, so larger values
    // are formatted as reals without decimals.
    code.line(u"return abs(real) < 9.2e18 ? String(Int64(real)) : String(format: \"%.0f\", real)"_qs);
    code.outdent();
    code.line(u"case is [Any], is [String: Any]:"_qs);
    code.indent();
    // Sorted keys make equal objects give equal text, whatever order the dictionary holds them in,
    // and slashes stay plain instead of being written with a backslash.
    code.line(u"let options: JSONSerialization.WritingOptions = [.sortedKeys, .withoutEscapingSlashes]"_qs);
    code.line(u"guard let data = try? JSONSerialization.data(withJSONObject: value, options: options) else { return \"\" }"_qs);
    code.line(u"return String(decoding: data, as: UTF8.self)"_qs);
    code.outdent();
    // A JSON null arrives as NSNull, matches no case above and becomes an empty cell.
    code.line(u"default: return \"\""_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
