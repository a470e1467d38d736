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

// A table whose rows come from a file of the app: what the person saves into it is kept apart, in
// Documents/, and done again on every reading of the file.
bool keepsChanges(const DatabaseTable& table)
{
    return table.source.keepsChangesApart();
}

bool savesToDocuments(const DatabaseTable& table)
{
    return isSavingTable(table) || keepsChanges(table);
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

// The assignment of a table's starting rows, each made from its cells in the order of the columns.
void startingLines(Code& code, const SwiftGenerator& analysis, const DatabaseTable& table)
{
    const QString property = analysis.tableProperty(table.name);
    const QString rowType = analysis.rowType(table.name);
    const QString rows = property + u" = (starting["_qs + quoted(property) + u"] ?? []).map"_qs;
    if (table.columnNames().isEmpty()) {
        code.line(rows + u" { _ in "_qs + rowType + u"() }"_qs);
        return;
    }
    code.line(rows + u'(' + rowType + u".init(values:))"_qs);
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

// The reading of the starting rows: the file as it is written, an object of tables whose rows are
// arrays of texts, is read a byte at a time (twenty thousand rows of eight columns in a few tens of
// milliseconds, where the decoder of keyed rows took most of a second); any other JSON is read the
// general way. Either way each value is read on its own.
QStringList startingRowsLines()
{
    const QString file = startingRowsPath();
    QString text = uR"swift(/// The rows each table came with, by table, out of {{file}} in the app: each row
/// its cells in the order of the table's columns. Each value is read on its own: one that cannot be
/// read leaves its cell empty, and says so, and every other cell and table comes as it was.
private static func startingRows() -> [String: [[String]]] {
    guard let url = Bundle.main.url(forResource: "{{name}}", withExtension: "{{extension}}"),
          let data = try? Data(contentsOf: url) else { return [:] }
    let read: [String: StartingTable]
    if let quick = data.withUnsafeBytes({ StartingRowsReader.tables(in: $0) }) {
        read = quick
    } else {
        do {
            read = try StartingRowsReader.tables(parsing: data)
        } catch {
            print("{{file}} could not be read, so every table starts empty: \(error)")
            return [:]
        }
    }
    var rows: [String: [[String]]] = [:]
    for (table, held) in read {
        rows[table] = held.rows
        if held.unread > 0 { print("{{file}}: \(held.unread) of the values of \(table) could not be read; they start empty.") }
    }
    return rows
}

/// A table's rows out of {{file}}, and how many of its values could not be read.
private struct StartingTable {
    var rows: [[String]] = []
    var unread = 0
}

/// Reads {{file}}: as it is written, an object of tables, each an array of rows, each an array
/// of texts, a byte at a time; any other JSON the general way.
private struct StartingRowsReader {
    let bytes: UnsafeBufferPointer<UInt8>
    var at = 0
    /// Whether the text read last could not be read: an escaped half of a character without its other half.
    var broken = false

    /// The tables of a file of the shape it is written in; nil for any other.
    static func tables(in raw: UnsafeRawBufferPointer) -> [String: StartingTable]? {
        var reader = StartingRowsReader(bytes: raw.bindMemory(to: UInt8.self))
        return reader.object()
    }

    /// The tables of any JSON object of arrays of rows; a value that is not a text is not read.
    static func tables(parsing data: Data) throws -> [String: StartingTable] {
        guard let object = try JSONSerialization.jsonObject(with: data) as? [String: Any] else {
            throw CocoaError(.coderReadCorrupt)
        }
        var tables: [String: StartingTable] = [:]
        for (name, value) in object {
            var table = StartingTable()
            for row in value as? [Any] ?? [] {
                var cells: [String] = []
                for cell in row as? [Any] ?? [] {
                    if let text = cell as? String {
                        cells.append(text)
                    } else {
                        cells.append("")
                        table.unread += 1
                    }
                }
                table.rows.append(cells)
            }
            tables[name] = table
        }
        return tables
    }

    private mutating func blanks() {
        while at < bytes.count, bytes[at] == 0x20 || bytes[at] == 0x0A || bytes[at] == 0x0D || bytes[at] == 0x09 { at += 1 }
    }

    private mutating func take(_ byte: UInt8) -> Bool {
        blanks()
        guard at < bytes.count, bytes[at] == byte else { return false }
        at += 1
        return true
    }

    private mutating func object() -> [String: StartingTable]? {
        var tables: [String: StartingTable] = [:]
        guard take(0x7B) else { return nil }
        if !take(0x7D) {
            repeat {
                var table = StartingTable()
                guard let name = text(), !broken, take(0x3A), rows(into: &table) else { return nil }
                tables[name] = table
            } while take(0x2C)
            guard take(0x7D) else { return nil }
        }
        blanks()
        return at == bytes.count ? tables : nil
    }

    private mutating func rows(into table: inout StartingTable) -> Bool {
        guard take(0x5B) else { return false }
        if take(0x5D) { return true }
        repeat {
            guard take(0x5B) else { return false }
            var cells: [String] = []
            if !take(0x5D) {
                repeat {
                    guard let cell = text() else { return false }
                    if broken {
                        broken = false
                        table.unread += 1
                    }
                    cells.append(cell)
                } while take(0x2C)
                guard take(0x5D) else { return false }
            }
            table.rows.append(cells)
        } while take(0x2C)
        return take(0x5D)
    }

    /// A JSON text; nil where there is none. Empty, and broken, for an escaped half of a character alone.
    private mutating func text() -> String? {
        guard take(0x22) else { return nil }
        let start = at
        while at < bytes.count, bytes[at] != 0x22, bytes[at] != 0x5C { at += 1 }
        guard at < bytes.count else { return nil }
        if bytes[at] == 0x22 {
            at += 1
            return String(decoding: UnsafeBufferPointer(rebasing: bytes[start ..< at - 1]), as: UTF8.self)
        }
        var units = Array(bytes[start ..< at])
        while at < bytes.count {
            let byte = bytes[at]
            at += 1
            if byte == 0x22 { return broken ? "" : String(decoding: units, as: UTF8.self) }
            if byte != 0x5C {
                units.append(byte)
                continue
            }
            guard at < bytes.count else { return nil }
            let escaped = bytes[at]
            at += 1
            switch escaped {
            case 0x22, 0x5C, 0x2F: units.append(escaped)
            case 0x62: units.append(0x08)
            case 0x66: units.append(0x0C)
            case 0x6E: units.append(0x0A)
            case 0x72: units.append(0x0D)
            case 0x74: units.append(0x09)
            case 0x75:
                guard let unit = hex() else { return nil }
                var value = unit
                if unit >= 0xD800, unit < 0xDC00, at + 1 < bytes.count, bytes[at] == 0x5C, bytes[at + 1] == 0x75 {
                    let back = at
                    at += 2
                    if let low = hex(), low >= 0xDC00, low < 0xE000 {
                        value = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)
                    } else {
                        at = back
                    }
                }
                if let scalar = Unicode.Scalar(value) {
                    units.append(contentsOf: String(scalar).utf8)
                } else {
                    broken = true
                }
            default: return nil
            }
        }
        return nil
    }

    private mutating func hex() -> UInt32? {
        guard at + 4 <= bytes.count else { return nil }
        var value: UInt32 = 0
        for _ in 0 ..< 4 {
            let byte = bytes[at]
            at += 1
            switch byte {
            case 0x30 ... 0x39: value = value << 4 | UInt32(byte - 0x30)
            case 0x41 ... 0x46: value = value << 4 | UInt32(byte - 0x37)
            case 0x61 ... 0x66: value = value << 4 | UInt32(byte - 0x57)
            default: return nil
            }
        }
        return value
    }
}
)swift"_qs;
    text.replace(u"{{file}}"_qs, file);
    text.replace(u"{{name}}"_qs, startingRowsName.toString());
    text.replace(u"{{extension}}"_qs, startingRowsExtension.toString());
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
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
            u"closing the app. A table read from a file of the app keeps what the person saved, changed "
            u"and deleted in it apart, in Documents/ too, and does it again on every reading of the file, "
            u"which never takes a change."_qs,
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
        QString save;
        if (isSavingTable(table))
            save = u"Self.save("_qs + quoted(property) + u") { [weak self] in self?."_qs + reading + u" }"_qs;
        else if (keepsChanges(table))
            save = u"Self.save("_qs + quoted(property + u".changes"_qs) +
                   u") { [weak self] in self.map { [$0."_qs + property + u"Changes] } }"_qs;
        const QString head = u"var "_qs + property + u": "_qs + rows + u" = []"_qs;
        if (held) values.append({property, rows, {head}, holder, save});
        else values.append({property, rows, {save.isEmpty() ? head : head + u" { didSet { "_qs + save + u" } }"_qs}, holder});
        if (readsThroughWindow(table))
            values.append({property + u"Total"_qs,
                           u"Int"_qs,
                           {u"/// What the file really holds, which is not what is in memory."_qs,
                            u"var "_qs + property + u"Total = 0"_qs},
                           holder});
        if (keepsChanges(table)) {
            values.append({property + u"Read"_qs,
                           rows,
                           {u"/// The rows as the file gave them when it was last read."_qs,
                            u"var "_qs + property + u"Read: "_qs + rows + u" = []"_qs},
                           holder});
            const QString changes = u"BulkRows.Changes<"_qs + analysis.rowType(table.name) + u'>';
            values.append(
                {property + u"Carried"_qs,
                 changes,
                 {u"/// What the person changed that the file's last reading has not taken in: all"_qs,
                  u"/// of it before the first reading of a launch, then the deleted rows it lacked."_qs,
                  u"var "_qs + property + u"Carried = "_qs + changes + u"()"_qs},
                 holder});
        }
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
    if (!starts && std::ranges::none_of(tables, savesToDocuments)) return;
    code.line({});
    code.line(u"/// Each table starts with what the person saved last time, else with the rows it came with."_qs);
    // With holders, the tables of each holder are filled by a method of the extension of their own,
    // out of the class the observation macro reads.
    const bool held = !analysis.tableHolders.properties.isEmpty();
    const QStringList& fillers = analysis.tableHolders.fillers;
    const QString takes = starts ? u"_ starting: [String: [[String]]]"_qs : QString();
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
        if (keepsChanges(table)) {
            // The rows it came with count as read; what the person changed before the app was last
            // closed is done on the file's rows once they are read.
            if (hasStartingRows(table)) startingLines(filling, analysis, table);
            filling.line(property + u"Read = "_qs + property);
            filling.line(u"if let saved: [BulkRows.Changes<"_qs + rowType + u">] = Self.load("_qs +
                         quoted(property + u".changes"_qs) + u"), let last = saved.first { "_qs + property +
                         u"Carried = last }"_qs);
            continue;
        }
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
    if (std::ranges::any_of(tables, savesToDocuments)) extension.append(documentsStoreLines());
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
