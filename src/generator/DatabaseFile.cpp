#include "generator/Code.h"
#include "generator/SwiftEmitters.h"

#include <set>

namespace kv::swiftgen {

namespace {

bool isSavingTable(const DatabaseTable& table)
{
    return table.source.kind == TableSource::Kind::local;
}

bool isSourcedTable(const DatabaseTable& table)
{
    return table.source.kind != TableSource::Kind::local;
}

bool readsThroughWindow(const DatabaseTable& table)
{
    if (table.source.kind != TableSource::Kind::file) return false;
    const QString name = table.source.fileName.toLower();
    return name.endsWith(u".csv") || name.endsWith(u".tsv") || name.endsWith(u".txt");
}

QString quoted(const QString& property)
{
    return u'"' + property + u'"';
}

// The assignment of a table's starting rows, each made from its cells by property name.
void startingLines(Code& code, const SwiftGenerator& analysis, const DatabaseTable& table)
{
    const QString property = analysis.tableProperty(table.name);
    const QString rowType = analysis.rowType(table.name);
    const QString rows = property + u" = (starting["_qs + quoted(property) + u"] ?? []).map"_qs;
    if (table.columnNames().isEmpty()) {
        code.line(rows + u" { _ in "_qs + rowType + u"() }"_qs);
        return;
    }
    code.line(rows + u'(' + rowType + u".init(cells:))"_qs);
}

// The row type's initialisers that make a row out of what a table reads (the values of a line of
// its file or of a record of its source, in the order of its columns; its starting cells by
// property name), and its coding. Each is written once for its row type and called wherever rows
// are read: a closure that builds the row where it is read costs the type checker its whole body
// at every such place. The row keeps its memberwise initialiser, since these stand in an extension;
// every field is set and read through self, so that no column's property is hidden by what the
// initialiser or the coding declares, and a field the values or cells lack stays empty.
//
// The coding goes through RowCoding with the same keys in the same order as the compiler's own
// would, so a saved table reads and writes the same JSON; the compiler's own cost the type checker
// a coding-key enumeration and a reading of every field for each row type.
void rowInitializerLines(Code& code, const SwiftGenerator& analysis, const DatabaseTable& table)
{
    const QStringList columns = table.columnNames();
    QStringList properties;
    QStringList keys;
    for (const QString& column : columns) {
        properties.append(analysis.columnProperty(table.name, column));
        keys.append(quoted(properties.last()));
    }
    code.line({});
    code.open(u"extension "_qs + analysis.rowType(table.name) + u" {"_qs);
    code.line(u"/// A row out of the values read for it, in the order of the table's columns."_qs);
    if (columns.isEmpty()) {
        code.line(u"init(values: [String]) {}"_qs);
    } else {
        code.open(u"init(values: [String]) {"_qs);
        code.line(u"var rest = values.makeIterator()"_qs);
        code.line(u"func cell() -> String { rest.next() ?? \"\" }"_qs);
        for (const QString& property : properties)
            code.line(u"self."_qs + property + u" = cell()"_qs);
        code.close(u"}"_qs);
    }
    if (hasStartingRows(table) && !columns.isEmpty()) {
        code.line(u"/// A row out of its starting cells, by property name."_qs);
        code.open(u"init(cells: [String: String]) {"_qs);
        code.line(u"func cell(_ key: String) -> String { cells[key] ?? \"\" }"_qs);
        for (qsizetype i = 0; i < properties.size(); ++i)
            code.line(u"self."_qs + properties.at(i) + u" = cell("_qs + keys.at(i) + u')');
        code.close(u"}"_qs);
    }
    code.open(u"init(from decoder: Decoder) throws {"_qs);
    code.line(u"let read = try RowCoding.read(["_qs + keys.join(u", "_qs) + u"], from: decoder)"_qs);
    code.line(u"self.init(values: read.values)"_qs);
    code.line(u"self.id = read.id"_qs);
    code.close(u"}"_qs);
    code.open(u"func encode(to encoder: Encoder) throws {"_qs);
    QStringList values;
    for (const QString& property : properties) values.append(u"self."_qs + property);
    code.line(u"try RowCoding.write(self.id, ["_qs + values.join(u", "_qs) + u"], ["_qs + keys.join(u", "_qs) +
              u"], to: encoder)"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
}

QStringList rowCodingLines()
{
    Code code;
    code.line(u"/// How a row is saved and read back: an object of its fields by name, the id"_qs);
    code.line(u"/// first, every field a string, key for key what the compiler would write."_qs);
    code.open(u"enum RowCoding {"_qs);
    code.open(u"struct Key: CodingKey {"_qs);
    code.line(u"let stringValue: String"_qs);
    code.line(u"var intValue: Int? { nil }"_qs);
    code.line(u"init(_ name: String) { stringValue = name }"_qs);
    code.line(u"init?(stringValue: String) { self.stringValue = stringValue }"_qs);
    code.line(u"init?(intValue: Int) { return nil }"_qs);
    code.close(u"}"_qs);
    code.line({});
    code.line(u"/// The row's id and the values of its fields, in the order of the keys;"_qs);
    code.line(u"/// a field missing or not a string fails the row, as the compiler's own reading does."_qs);
    code.open(u"static func read(_ keys: [String], from decoder: Decoder) throws -> (id: UUID, values: [String]) {"_qs);
    code.line(u"let fields = try decoder.container(keyedBy: Key.self)"_qs);
    code.line(u"let id = try fields.decode(UUID.self, forKey: Key(\"id\"))"_qs);
    code.line(u"var values: [String] = []"_qs);
    code.line(u"values.reserveCapacity(keys.count)"_qs);
    code.line(u"for key in keys { values.append(try fields.decode(String.self, forKey: Key(key))) }"_qs);
    code.line(u"return (id, values)"_qs);
    code.close(u"}"_qs);
    code.line({});
    code.open(u"static func write(_ id: UUID, _ values: [String], _ keys: [String], to encoder: Encoder) throws {"_qs);
    code.line(u"var fields = encoder.container(keyedBy: Key.self)"_qs);
    code.line(u"try fields.encode(id, forKey: Key(\"id\"))"_qs);
    code.line(u"for (key, value) in zip(keys, values) { try fields.encode(value, forKey: Key(key)) }"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    code.line({});
    return code.lines;
}

} // namespace

QStringList startingRowsLines()
{
    Code code;
    const QString file = startingRowsPath();
    code.line(u"/// The rows each table came with, by table, out of "_qs + startingRowsPath() +
              u" in the app."_qs);
    code.line(u"/// Each value is read on its own: one the decoder refuses leaves its cell"_qs);
    code.line(u"/// empty, and says so, and every other cell and table comes as it was."_qs);
    code.open(u"private static func startingRows() -> [String: [[String: String]]] {"_qs);
    code.line(u"guard let url = Bundle.main.url(forResource: \""_qs + startingRowsName.toString() +
              u"\", withExtension: \""_qs + startingRowsExtension.toString() + u"\"),"_qs);
    code.line(u"      let data = try? Data(contentsOf: url) else { return [:] }"_qs);
    code.open(u"do {"_qs);
    code.line(u"let tables = try JSONDecoder().decode([String: [StartingRow]].self, from: data)"_qs);
    code.line(u"var rows: [String: [[String: String]]] = [:]"_qs);
    code.open(u"for (table, read) in tables {"_qs);
    code.line(u"rows[table] = read.map { $0.cells }"_qs);
    code.line(u"let unread = read.reduce(0) { $0 + $1.unread }"_qs);
    code.line(u"if unread > 0 { print(\""_qs + file +
              u": \\(unread) of the values of \\(table) could not be read; they start empty.\") }"_qs);
    code.close(u"}"_qs);
    code.line(u"return rows"_qs);
    code.close(u"} catch {"_qs);
    code.indent();
    code.line(u"print(\""_qs + file + u" could not be read, so every table starts empty: \\(error)\")"_qs);
    code.line(u"return [:]"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    code.line({});
    code.line(u"/// One row of "_qs + startingRowsPath() + u", read a value at a time."_qs);
    code.open(u"private struct StartingRow: Decodable {"_qs);
    code.line(u"var cells: [String: String] = [:]"_qs);
    code.line(u"var unread = 0"_qs);
    code.open(u"init(from decoder: Decoder) throws {"_qs);
    code.line(u"let fields = try decoder.container(keyedBy: RowCoding.Key.self)"_qs);
    code.open(u"for key in fields.allKeys {"_qs);
    code.open(u"if let value = try? fields.decode(String.self, forKey: key) {"_qs);
    code.line(u"cells[key.stringValue] = value"_qs);
    code.close(u"} else {"_qs);
    code.indent();
    code.line(u"unread += 1"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    return code.lines;
}

QStringList documentsStoreLines()
{
    Code code;
    code.open(u"private static func fileURL(_ name: String) -> URL {"_qs);
    code.line(u"let base = FileManager.default.urls(for: .documentDirectory, in: .userDomainMask)[0]"_qs);
    code.line(u"return base.appendingPathComponent(name + \".json\")"_qs);
    code.close(u"}"_qs);
    // A saved copy is written once the work that changed its table lets go of the main actor: a loop
    // of many changes writes its table once, not once a change, and nothing keeps a copy of the rows
    // meanwhile (which would make the next change copy the whole table).
    code.line(u"/// The tables changed since they were last saved, each with how to read its rows then."_qs);
    code.line(u"private static var unsaved: [String: @MainActor () -> Data?] = [:]"_qs);
    code.open(u"private static func save<Row: Encodable>(_ name: String, _ rows: @escaping @MainActor () -> [Row]?) {"_qs);
    code.line(u"if unsaved.isEmpty { Task { @MainActor in Database.saveChanged() } }"_qs);
    code.line(u"unsaved[name] = { rows().flatMap { try? JSONEncoder().encode($0) } }"_qs);
    code.close(u"}"_qs);
    code.line(u"/// Writes the saved copy of every table changed since the last time."_qs);
    code.open(u"static func saveChanged() {"_qs);
    code.line(u"let waiting = unsaved"_qs);
    code.line(u"unsaved = [:]"_qs);
    code.open(u"for (name, rows) in waiting {"_qs);
    code.line(u"if let data = rows() { try? data.write(to: fileURL(name), options: .atomic) }"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    code.open(u"private static func load<Row: Decodable>(_ name: String) -> [Row]? {"_qs);
    code.line(u"guard let data = try? Data(contentsOf: fileURL(name)) else { return nil }"_qs);
    code.line(u"return try? JSONDecoder().decode([Row].self, from: data)"_qs);
    code.close(u"}"_qs);
    return code.lines;
}

namespace {

// The file's head: what the tables are and why every field is a text.
void databaseHead(Code& code)
{
    code.line(u"//"_qs);
    code.line(u"//  Database.swift"_qs);
    code.line(u"//"_qs);
    code.explain(
        u"The app's tables, one type per table. Rows typed in the designer come with the app in "_qs +
            startingRowsPath() +
            u" as the starting data; a table with a source loads on top of that. A local table also "
            u"saves itself to Documents/ and reads it back on launch, so what the person adds survives "
            u"closing the app."_qs,
        u"Every field is a String because that is what the project file holds. A date is an ISO "
        u"string like 2026-03-14, which sorts correctly as text and is read by the calendar."_qs,
        u"Changing a field to Date or Int will compile but breaks sorting and filtering, which both "
        u"work on the stored text."_qs,
        u"Typed properties would be nicer to use and would mean parsing on the way in and formatting "
        u"on the way out at every edge — including the web sources, which send whatever they like."_qs);
    code.line(u"//"_qs);
    code.line({});
    code.line(u"import Foundation"_qs);
    // The model is observed: the macro comes with Observation, which Foundation alone does not bring.
    code.line(u"import Observation"_qs);
    code.line({});
}

// Each table's row type with its initialisers and coding, then the coding they share.
void rowTypes(Code& code, const SwiftGenerator& analysis)
{
    const QList<DatabaseTable>& tables = analysis.project.schema.tables;
    for (const auto& table : tables) {
        code.line(u"/// One row of "_qs + table.name + u'.');
        code.open(u"struct "_qs + analysis.rowType(table.name) + u": Identifiable, Hashable, Codable {"_qs);
        code.line(u"var id = UUID()"_qs);
        for (const auto& column : table.columnNames())
            code.line(u"var "_qs + analysis.columnProperty(table.name, column) + u" = \"\""_qs);
        code.close(u"}"_qs);
        rowInitializerLines(code, analysis, table);
        code.line({});
    }
    if (!tables.isEmpty()) code.addLines(rowCodingLines());
}

// The stored tables of the class, or the properties of their holders; what stands after the class
// (the holders' classes) is returned.
QStringList storedTables(Code& code, const SwiftGenerator& analysis)
{
    const QList<DatabaseTable>& tables = analysis.project.schema.tables;
    // With holders the tables are stored in them, and a saving table's holder saves through the
    // class's own saved copy.
    const bool held = !analysis.tableHolders.properties.isEmpty();
    QList<HeldValue> values;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const DatabaseTable& table = tables.at(i);
        const QString property = analysis.tableProperty(table.name);
        const QString rows = u"["_qs + analysis.rowType(table.name) + u']';
        const qsizetype holder = i / SwiftGenerator::tablesPerHolder;
        // A saving table saves after every change; held, through the database's own property.
        const QString reading = held ? analysis.tableHolders.properties.value(holder) + u'.' + property : property;
        const QString save = isSavingTable(table) ? u"Self.save("_qs + quoted(property) + u") { [weak self] in self?."_qs +
                                                        reading + u" }"_qs
                                                  : QString();
        const QString head = u"var "_qs + property + u": "_qs + rows + u" = []"_qs;
        if (held) values.append({property, rows, {head}, holder, save});
        else values.append({property, rows, {save.isEmpty() ? head : head + u" { didSet { "_qs + save + u" } }"_qs}, holder});
        if (readsThroughWindow(table))
            values.append({property + u"Total"_qs,
                           u"Int"_qs,
                           {u"/// What the file really holds, which is not what is in memory."_qs,
                            u"var "_qs + property + u"Total = 0"_qs},
                           holder});
    }
    return heldValues(code, u"Database"_qs, analysis.tableHolders, values, true);
}

// The row counts the area hub's badges show.
void areaCountLines(Code& code, const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    code.line({});
    code.line(u"/// Row counts for the hub's badges, by table name."_qs);
    std::set<QString> names;
    for (const auto& area : project.areas)
        if (!area->badgeTable.isEmpty() && project.schema.table(area->badgeTable)) names.insert(area->badgeTable);
    if (names.empty()) {
        code.line(u"var areaCounts: [String: Int] { [:] }"_qs);
        return;
    }
    code.line(u"// Careful: a bulk table's count is what the *file* holds, not"_qs);
    code.line(u"// what is loaded — the window is 20,000 rows, and a tile that"_qs);
    code.line(u"// says 20,000 of a million is worse than no tile at all."_qs);
    code.open(u"var areaCounts: [String: Int] {"_qs);
    code.open(u"["_qs);
    for (const auto& name : names) {
        const auto table = project.schema.table(name);
        const QString property = analysis.tableProperty(name);
        const QString count = readsThroughWindow(*table) ? u"max("_qs + property + u"Total, "_qs + property + u".count)"_qs
                                                         : property + u".count"_qs;
        code.line(SwiftGenerator::literal(name) + u": "_qs + count + u',');
    }
    code.close(u"]"_qs);
    code.close(u"}"_qs);
}

// The initialiser that fills each table with what was saved last time, else with its starting rows;
// with holders, the methods that fill each holder's tables, which it calls. Its lines are written in
// the class; what goes in the extension after it is added to `extension`.
void fillingLines(Code& code, const SwiftGenerator& analysis, QList<QStringList>& extension)
{
    const QList<DatabaseTable>& tables = analysis.project.schema.tables;
    const bool starts = std::ranges::any_of(tables, hasStartingRows);
    if (!starts && std::ranges::none_of(tables, isSavingTable)) return;
    code.line({});
    code.line(u"/// Each table starts with what the person saved last time, else with the rows it came with."_qs);
    // With holders, the tables of each holder are filled by a method of the extension of their own,
    // out of the class the observation macro reads.
    const bool held = !analysis.tableHolders.properties.isEmpty();
    const QStringList& fillers = analysis.tableHolders.fillers;
    const QString takes = starts ? u"_ starting: [String: [[String: String]]]"_qs : QString();
    Code filling;
    if (held) {
        code.open(u"init() {"_qs);
        if (starts) code.line(u"let starting = Self.startingRows()"_qs);
        for (const QString& filler : fillers) code.line(filler + (starts ? u"(starting)"_qs : u"()"_qs));
        code.close(u"}"_qs);
    } else {
        filling.depth = code.depth;
        filling.open(u"init() {"_qs);
        if (starts) filling.line(u"let starting = Self.startingRows()"_qs);
    }
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const DatabaseTable& table = tables.at(i);
        if (held && i % SwiftGenerator::tablesPerHolder == 0) {
            if (i > 0) filling.close(u"}"_qs);
            filling.open(u"private func "_qs + fillers.value(i / SwiftGenerator::tablesPerHolder) + u'(' + takes +
                         u") {"_qs);
        }
        const QString property = analysis.tableProperty(table.name);
        const QString rowType = analysis.rowType(table.name);
        const QString saved = u"if let saved: ["_qs + rowType + u"] = Self.load("_qs + quoted(property) + u')';
        if (!hasStartingRows(table)) {
            if (isSavingTable(table)) filling.line(saved + u" { "_qs + property + u" = saved }"_qs);
            continue;
        }
        if (isSavingTable(table)) {
            filling.open(saved + u" {"_qs);
            filling.line(property + u" = saved"_qs);
            filling.outdent();
            filling.open(u"} else {"_qs);
        }
        startingLines(filling, analysis, table);
        if (isSavingTable(table)) filling.close(u"}"_qs);
    }
    filling.close(u"}"_qs);
    if (held) extension.append(filling.lines);
    else code.lines.append(filling.lines);
    if (starts) extension.append(startingRowsLines());
    if (std::ranges::any_of(tables, isSavingTable)) extension.append(documentsStoreLines());
}

// The extension after the class: the filling of the holders, the starting rows, the saved copies,
// the loaders of the tables with a source and the dot paths their records are read through.
void extensionLines(Code& code, const SwiftGenerator& analysis, QList<QStringList> extension)
{
    const QList<DatabaseTable>& tables = analysis.project.schema.tables;
    for (const auto& table : tables)
        if (isSourcedTable(table)) extension.append(loaderLines(analysis, table));
    // Only a source that sends records is read through the dot paths; a file read in windows is not.
    if (std::ranges::any_of(tables, [](const DatabaseTable& table) {
            return isSourcedTable(table) && !readsThroughWindow(table);
        }))
        extension.append(dotPathLines());
    if (extension.isEmpty()) return;
    code.line({});
    code.open(u"extension Database {"_qs);
    for (qsizetype i = 0; i < extension.size(); ++i) {
        if (i > 0) code.line({});
        code.addLines(extension.at(i));
    }
    code.close(u"}"_qs);
}

} // namespace

QString databaseFile(const SwiftGenerator& analysis)
{
    Code code;
    databaseHead(code);
    rowTypes(code, analysis);
    // Only the stored tables stand in the class: the observation macro reads the class's whole text
    // once for each member it tracks, so everything else (reading the starting rows, the saved copy's
    // reading and writing, the loaders) is in an extension after it.
    code.line(u"@MainActor"_qs);
    code.line(u"@Observable"_qs);
    code.open(u"final class Database {"_qs);
    const QStringList holderClasses = storedTables(code, analysis);
    if (analysis.usesAreas) areaCountLines(code, analysis);
    QList<QStringList> extension;
    fillingLines(code, analysis, extension);
    code.close(u"}"_qs);
    code.addLines(holderClasses);
    extensionLines(code, analysis, std::move(extension));
    return code.text();
}

} // namespace kv::swiftgen
