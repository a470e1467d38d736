#include "generator/Code.h"
#include "generator/SwiftEmitters.h"

#include <QLocale>

#include <set>

namespace kv::swiftgen {

namespace {

// More baked-in rows than this make the Swift compiler work for many minutes and then give up.
constexpr qsizetype bakedRowCap = 2000;

bool isSavingTable(const DatabaseTable& table)
{
    return table.source.kind == TableSource::Kind::local && table.sampleRows.size() <= bakedRowCap;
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

// The rows a table starts with, one statement each: an array literal of them is checked by the Swift
// compiler as one expression, which costs far more than the rows one at a time.
QStringList bakedRows(const SwiftGenerator& analysis, const DatabaseTable& table, const QString& name)
{
    const QString rowType = analysis.rowType(table.name);
    const qsizetype count = std::min(table.sampleRows.size(), bakedRowCap);
    const QStringList columns = table.columnNames();
    Code code;
    code.line(u"/// The rows of "_qs + table.name + u" the app starts with."_qs);
    code.open(u"nonisolated private static func "_qs + name + u"() -> ["_qs + rowType + u"] {"_qs);
    code.line(u"var rows: ["_qs + rowType + u"] = []"_qs);
    code.line(u"rows.reserveCapacity("_qs + QString::number(count) + u')');
    for (qsizetype r = 0; r < count; ++r) {
        const QStringList& cells = table.sampleRows.at(r);
        QStringList arguments;
        for (qsizetype c = 0; c < std::min(columns.size(), cells.size()); ++c)
            arguments.append(analysis.columnProperty(table.name, columns.at(c)) + u": "_qs +
                             SwiftGenerator::literal(cells.at(c)));
        code.line(u"rows.append("_qs + rowType + u'(' + arguments.join(u", "_qs) + u"))"_qs);
    }
    code.line(u"return rows"_qs);
    code.close(u"}"_qs);
    return code.lines;
}

} // namespace

QStringList documentsStoreLines()
{
    Code code;
    code.open(u"private static func fileURL(_ name: String) -> URL {"_qs);
    code.line(u"let base = FileManager.default.urls(for: .documentDirectory, in: .userDomainMask)[0]"_qs);
    code.line(u"return base.appendingPathComponent(name + \".json\")"_qs);
    code.close(u"}"_qs);
    code.open(u"private static func save<Row: Encodable>(_ name: String, _ rows: [Row]) {"_qs);
    code.line(u"guard let data = try? JSONEncoder().encode(rows) else { return }"_qs);
    code.line(u"try? data.write(to: fileURL(name), options: .atomic)"_qs);
    code.close(u"}"_qs);
    code.open(u"private static func load<Row: Decodable>(_ name: String) -> [Row]? {"_qs);
    code.line(u"guard let data = try? Data(contentsOf: fileURL(name)) else { return nil }"_qs);
    code.line(u"return try? JSONDecoder().decode([Row].self, from: data)"_qs);
    code.close(u"}"_qs);
    return code.lines;
}

QString databaseFile(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    const QList<DatabaseTable>& tables = project.schema.tables;
    Code code;
    code.line(u"//"_qs);
    code.line(u"//  Database.swift"_qs);
    code.line(u"//"_qs);
    code.explain(
        u"The app's tables, one type per table. Rows typed in the designer are baked in as the "
        u"starting data; a table with a source loads on top of that. A local table also saves itself "
        u"to Documents/ and reads it back on launch, so what the person adds survives closing the app."_qs,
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

    for (const auto& table : tables) {
        code.line(u"/// One row of "_qs + table.name + u'.');
        code.open(u"struct "_qs + analysis.rowType(table.name) + u": Identifiable, Hashable, Codable {"_qs);
        code.line(u"var id = UUID()"_qs);
        for (const auto& column : table.columnNames())
            code.line(u"var "_qs + analysis.columnProperty(table.name, column) + u" = \"\""_qs);
        code.close(u"}"_qs);
        code.line({});
    }

    // Only the stored tables stand in the class: the observation macro reads the class's whole text
    // once for each member it tracks, so everything else (the baked-in rows, the saved copy's
    // reading and writing, the loaders) is in an extension after it.
    QList<QStringList> extension;
    code.line(u"@MainActor"_qs);
    code.line(u"@Observable"_qs);
    code.open(u"final class Database {"_qs);
    const QLocale locale;
    for (const auto& table : tables) {
        const QString rowType = analysis.rowType(table.name);
        const QString property = analysis.tableProperty(table.name);
        const qsizetype count = table.sampleRows.size();
        const QString saveSuffix = isSavingTable(table) ? u" { didSet { Self.save("_qs + quoted(property) +
                                                              u", "_qs + property + u") } }"_qs
                                                        : QString();
        if (table.source.kind == TableSource::Kind::local && count > bakedRowCap) {
            code.line(u"// "_qs + locale.toString(qint64(count)) + u" rows in the design; the first "_qs +
                      locale.toString(qint64(bakedRowCap)) + u" are baked in."_qs);
            code.line(
                u"// A Swift array literal of the rest does not fail to compile — it compiles for twenty "
                u"minutes and then fails."_qs);
        }
        if (count == 0) {
            code.line(u"var "_qs + property + u": ["_qs + rowType + u"] = []"_qs + saveSuffix);
        } else {
            const QString baked = u"baked"_qs + analysis.tableSuffix(table.name);
            code.line(u"var "_qs + property + u": ["_qs + rowType + u"] = Database."_qs + baked + u"()"_qs + saveSuffix);
            extension.append(bakedRows(analysis, table, baked));
        }
        if (readsThroughWindow(table)) {
            code.line(u"/// What the file really holds, which is not what is in memory."_qs);
            code.line(u"var "_qs + property + u"Total = 0"_qs);
        }
    }

    if (analysis.usesAreas) {
        code.line({});
        code.line(u"/// Row counts for the hub's badges, by table name."_qs);
        std::set<QString> names;
        for (const auto& area : project.areas)
            if (!area->badgeTable.isEmpty() && project.schema.table(area->badgeTable))
                names.insert(area->badgeTable);
        if (names.empty()) {
            code.line(u"var areaCounts: [String: Int] { [:] }"_qs);
        } else {
            code.line(u"// Careful: a bulk table's count is what the *file* holds, not"_qs);
            code.line(u"// what is loaded — the window is 20,000 rows, and a tile that"_qs);
            code.line(u"// says 20,000 of a million is worse than no tile at all."_qs);
            code.open(u"var areaCounts: [String: Int] {"_qs);
            code.open(u"["_qs);
            for (const auto& name : names) {
                const auto table = project.schema.table(name);
                const QString property = analysis.tableProperty(name);
                const QString count = readsThroughWindow(*table)
                                          ? u"max("_qs + property + u"Total, "_qs + property + u".count)"_qs
                                          : property + u".count"_qs;
                code.line(SwiftGenerator::literal(name) + u": "_qs + count + u',');
            }
            code.close(u"]"_qs);
            code.close(u"}"_qs);
        }
    }

    if (std::ranges::any_of(tables, isSavingTable)) {
        code.line({});
        code.line(u"/// Read what the person saved last time, over the baked-in rows."_qs);
        code.open(u"init() {"_qs);
        for (const auto& table : tables)
            if (isSavingTable(table)) {
                const QString property = analysis.tableProperty(table.name);
                code.line(u"if let saved: ["_qs + analysis.rowType(table.name) + u"] = Self.load("_qs +
                          quoted(property) + u") { "_qs + property + u" = saved }"_qs);
            }
        code.close(u"}"_qs);
        extension.append(documentsStoreLines());
    }
    code.close(u"}"_qs);
    for (const auto& table : tables)
        if (isSourcedTable(table)) extension.append(loaderLines(analysis, table));
    if (std::ranges::any_of(tables, isSourcedTable)) extension.append(dotPathLines());
    if (!extension.isEmpty()) {
        code.line({});
        code.open(u"extension Database {"_qs);
        for (qsizetype i = 0; i < extension.size(); ++i) {
            if (i > 0) code.line({});
            code.addLines(extension.at(i));
        }
        code.close(u"}"_qs);
    }
    return code.text();
}

} // namespace kv::swiftgen
