#include "generator/export/SheetFiles.h"

#include "generator/Code.h"
#include "generator/SwiftEmitters.h"
#include "generator/Templates.h"

#include "core/authoring/PaperProperties.h"
#include "core/models/papers/KelvasterPaper.h"

#include <charconv>

#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>

namespace kv::swiftgen {

namespace {

// A copied file: the resource's text under a note where it comes from, or, without a readable
// resource, a line that stops the exported project from building until the file is supplied.
QString copiedFile(const ResourceReader& resources, const QString& resource, const QString& source)
{
    const auto bytes = resources ? resources(resource + u".txt"_qs) : std::nullopt;
    if (bytes) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(*bytes);
        if (!utf8.hasError())
            return u"// Copied unchanged from "_qs + source + u" in Kelvaster Zoruri.\n"_qs +
                   u"// Do not edit here: edit it there and export again.\n\n"_qs + text;
    }
    return u"#error(\""_qs + resource + u".txt is missing from the app bundle.\")\n"_qs;
}

// "//", the file's name and what it holds, "//", then its one import.
void fileHead(Code& code, const QString& name, const QString& about)
{
    code.line(u"//"_qs);
    code.line(u"//  "_qs + name);
    code.line(u"//  "_qs + about);
    code.line(u"//"_qs);
    code.line({});
    code.line(u"import Foundation"_qs);
    code.line({});
}

// A Double literal in the C locale, as short as it reads back exactly.
QString paperHintNumber(double number)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

// The ends and start values of a block's number properties, written from the block's rows so the
// copied model and painter hold a block as the designer does.
void paperHints(Code& code, const QString& readers)
{
    code.line({});
    code.line(u"/// What a paper block's numbers start at and are held between."_qs);
    code.open(u"enum PaperHints {"_qs);
    for (const PaperBlockProperty& row : PaperBlockProperties::rows()) {
        if (row.field != PropertyField::number) continue;
        const auto hint = [&](const QString& name, std::optional<double> number) {
            // Only the hints the copied model and painter read.
            if (number && std::isfinite(*number) && readers.contains(u"PaperHints."_qs + row.key + name))
                code.line(u"static let "_qs + row.key + name + u": Double = "_qs + paperHintNumber(*number));
        };
        hint(u"Least"_qs, row.minimum);
        hint(u"Most"_qs, row.maximum);
        const auto* start = row.initial ? std::get_if<double>(&*row.initial) : nullptr;
        hint(u"Start"_qs, start ? std::optional<double>(*start) : std::nullopt);
    }
    code.close(u"}"_qs);
}

QString sheetJson(const KelvasterPaper& paper)
{
    return QString::fromUtf8(QJsonDocument(paper.encode()).toJson(QJsonDocument::Compact));
}

} // namespace

std::optional<QByteArray> designerResource(const QString& fileName)
{
    return Templates::bytes(fileName);
}

QList<DatabaseTable> sheetTables(const SwiftGenerator& analysis)
{
    QSet<QString> named;
    for (const auto& paper : analysis.project.papers) {
        named.insert(paper->tableName);
        for (const auto& block : flattenBlocks(paper->blocks))
            if (!block->table.isEmpty()) named.insert(block->table);
    }
    QList<DatabaseTable> tables;
    for (const auto& table : analysis.project.schema.tables)
        if (named.contains(table.name)) tables.append(table);
    return tables;
}

QString sheetsFile(const SwiftGenerator& analysis)
{
    return sheetsFile(analysis, copiedFile(designerResource, u"KelvasterPaperTwin"_qs, u"Core/Models/KelvasterPaper"_qs) +
                                    copiedFile(designerResource, u"PaperPainterTwin"_qs, u"Core/Preview/PaperPainter"_qs));
}

QString sheetsFile(const SwiftGenerator& analysis, const QString& readers)
{
    Code code;
    fileHead(code, u"Sheets.swift"_qs, u"The sheets this app prints, exactly as they were designed."_qs);
    code.open(u"enum Sheets {"_qs);
    code.line(u"/// Name to JSON. A sheet is decoded when it is first printed, not at launch,"_qs);
    code.line(u"/// so an app with many sheets starts as fast as one with none."_qs);
    code.open(u"private static let json: [String: String] = ["_qs);
    // A dictionary literal with a key twice stops the app when it is first read; the first paper
    // of a name is the one a step prints, as in the designer.
    QSet<QString> written;
    for (const auto& paper : analysis.project.papers) {
        if (written.contains(paper->name)) continue;
        written.insert(paper->name);
        code.line(u"    "_qs + SwiftGenerator::literal(paper->name) + u": "_qs +
                  SwiftGenerator::literal(sheetJson(*paper)) + u","_qs);
    }
    code.close(u"]"_qs);
    code.line({});
    code.line(u"@MainActor private static var decoded: [String: KelvasterPaper] = [:]"_qs);
    code.line({});
    code.line(u"/// The sheet of that name; nil when there is none or its JSON does not decode."_qs);
    code.open(u"@MainActor static func named(_ name: String) -> KelvasterPaper? {"_qs);
    code.line(u"if let paper = decoded[name] { return paper }"_qs);
    code.line(u"guard let text = json[name],"_qs);
    code.line(u"      let paper = try? JSONDecoder().decode(KelvasterPaper.self, from: Data(text.utf8))"_qs);
    code.line(u"else { return nil }"_qs);
    code.line(u"decoded[name] = paper"_qs);
    code.line(u"return paper"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);
    paperHints(code, readers);
    return code.text();
}

QString sheetDataFile(const SwiftGenerator& analysis)
{
    const QList<DatabaseTable> tables = sheetTables(analysis);
    Code code;
    fileHead(code, u"SheetData.swift"_qs, u"The app's rows, as the painter asks for them."_qs);
    code.open(u"extension Sheets {"_qs);

    code.line(u"/// One row as column-name to text."_qs);
    for (const auto& table : tables) {
        code.open(u"static func record(_ row: "_qs + analysis.rowType(table.name) +
                  u") -> [String: String] {"_qs);
        if (table.columns.isEmpty()) {
            code.line(u"[:]"_qs);
        } else {
            code.line(u"["_qs);
            for (const QString& column : table.columnNames())
                code.line(u"    "_qs + SwiftGenerator::literal(column) + u": row."_qs +
                          analysis.columnProperty(table.name, column) + u","_qs);
            code.line(u"]"_qs);
        }
        code.close(u"}"_qs);
    }

    code.line({});
    code.line(u"/// The rows of a table, filtered by a key. An empty key"_qs);
    code.line(u"/// column means the whole table — the report case, and the"_qs);
    code.line(u"/// same rule `Add Up` has."_qs);
    code.line(u"@MainActor"_qs);
    code.open(u"static func rows(_ table: String, _ keyColumn: String, _ keyValue: String,"_qs);
    code.line(u"                 in database: Database) -> [[String: String]] {"_qs);
    code.line(u"let all: [[String: String]]"_qs);
    code.open(u"switch table {"_qs);
    for (const auto& table : tables) {
        code.line(u"case "_qs + SwiftGenerator::literal(table.name) + u":"_qs);
        code.line(u"    all = database."_qs + analysis.tableProperty(table.name) +
                  u".prefix(DataLimits.rowsHeld).map(record)"_qs);
    }
    code.line(u"default: return []"_qs);
    code.close(u"}"_qs);
    code.line(u"guard !keyColumn.isEmpty else { return all }"_qs);
    code.open(u"return all.filter { (row: [String: String]) -> Bool in"_qs);
    code.line(u"let cell: String = row[keyColumn] ?? \"\""_qs);
    code.line(u"return cell == keyValue"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);

    code.line({});
    code.line(u"/// How a cell is spelled. Read from the design, so a date"_qs);
    code.line(u"/// on the paper looks like a date on the screen."_qs);
    code.open(u"static func type(_ table: String, _ column: String) -> DatabaseColumn.ColumnType? {"_qs);
    code.open(u"switch \"\\(table).\\(column)\" {"_qs);
    for (const auto& table : tables)
        for (const auto& column : table.columns)
            if (column.type != ColumnType::text)
                code.line(u"case "_qs + SwiftGenerator::literal(table.name + u'.' + column.name) +
                          u": return ."_qs + rawText(column.type));
    code.line(u"default: return nil"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);

    code.line({});
    code.line(u"/// Everything the painter has to ask of the app."_qs);
    code.line(u"@MainActor"_qs);
    code.open(u"static func source(in database: Database,"_qs);
    code.line(u"                   lookup: @escaping (String) -> String? = { _ in nil })"_qs);
    code.line(u"    -> PaperSource {"_qs);
    code.open(u"PaperSource(rows: { table, keyColumn, keyValue in"_qs);
    code.line(u"rows(table, keyColumn, keyValue, in: database)"_qs);
    code.outdent();
    code.line(u"}, lookup: lookup, type: { type($0, $1) },"_qs);
    code.line(u"   currency: ColumnValue.currency,"_qs);
    code.line(u"   assets: try? FileManager.default.url(for: .documentDirectory,"_qs);
    code.line(u"                                        in: .userDomainMask,"_qs);
    code.line(u"                                        appropriateFor: nil, create: false))"_qs);
    code.close(u"}"_qs);
    code.close(u"}"_qs);

    // The limit is declared by the big-table support file; an app without one gets it here.
    if (!needsBulkRows(analysis)) {
        code.line({});
        code.open(u"enum DataLimits {"_qs);
        code.line(u"/// The most rows of one table printed at once."_qs);
        code.line(u"static let rowsHeld = "_qs + QString::number(rowsHeld));
        code.close(u"}"_qs);
    }
    return code.text();
}

QList<GeneratedFile> sheetFiles(const SwiftGenerator& analysis, const ResourceReader& resources)
{
    const QString model = copiedFile(resources, u"KelvasterPaperTwin"_qs, u"Core/Models/KelvasterPaper"_qs);
    const QString painter = copiedFile(resources, u"PaperPainterTwin"_qs, u"Core/Preview/PaperPainter"_qs);
    return {
        {u"Sheet.swift"_qs, model},
        {u"SheetPainter.swift"_qs, painter},
        {u"SheetBridge.swift"_qs, Templates::text(u"SheetBridge.swift"_qs)},
        {u"Sheets.swift"_qs, sheetsFile(analysis, model + painter)},
        {u"SheetData.swift"_qs, sheetDataFile(analysis)},
    };
}

} // namespace kv::swiftgen
