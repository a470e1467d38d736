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

// A Double literal in the C locale, as short as it reads back exactly.
QString paperHintNumber(double number)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

// The ends and start values of a block's number properties, written from the block's rows so the
// copied model and painter hold a block as the designer does.
QStringList paperHints(const QString& readers)
{
    QStringList hints;
    for (const PaperBlockProperty& row : PaperBlockProperties::rows()) {
        if (row.field != PropertyField::number) continue;
        const auto hint = [&](const QString& name, std::optional<double> number) {
            // Only the hints the copied model and painter read.
            if (number && std::isfinite(*number) && readers.contains(u"PaperHints."_qs + row.key + name))
                hints.append(u"static let "_qs + row.key + name + u": Double = "_qs +
                             paperHintNumber(*number));
        };
        hint(u"Least"_qs, row.minimum);
        hint(u"Most"_qs, row.maximum);
        const auto* start = row.initial ? std::get_if<double>(&*row.initial) : nullptr;
        hint(u"Start"_qs, start ? std::optional<double>(*start) : std::nullopt);
    }
    return hints;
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
    // A dictionary literal with a key twice stops the app when it is first read; the first paper
    // of a name is the one a step prints, as in the designer.
    QStringList sheets;
    QSet<QString> written;
    for (const auto& paper : analysis.project.papers) {
        if (written.contains(paper->name)) continue;
        written.insert(paper->name);
        sheets.append(SwiftGenerator::literal(paper->name) + u": "_qs +
                      SwiftGenerator::literal(sheetJson(*paper)) + u","_qs);
    }
    const auto text =
        filledTemplate(u"Sheets.swift"_qs, {.blocks = {{u"sheets"_qs, sheets}, {u"hints"_qs, paperHints(readers)}}});
    return text.value_or(QString());
}

QString sheetDataFile(const SwiftGenerator& analysis)
{
    const QList<DatabaseTable> tables = sheetTables(analysis);
    Code records;
    QStringList rowCases;
    QStringList typeCases;
    for (const auto& table : tables) {
        records.open(u"static func record(_ row: "_qs + analysis.rowType(table.name) +
                     u") -> [String: String] {"_qs);
        if (table.columns.isEmpty()) {
            records.line(u"[:]"_qs);
        } else {
            records.line(u"["_qs);
            for (const QString& column : table.columnNames())
                records.line(u"    "_qs + SwiftGenerator::literal(column) + u": row."_qs +
                             analysis.columnProperty(table.name, column) + u","_qs);
            records.line(u"]"_qs);
        }
        records.close(u"}"_qs);
        rowCases.append(u"case "_qs + SwiftGenerator::literal(table.name) + u":"_qs);
        rowCases.append(u"    all = database."_qs + analysis.tableProperty(table.name) +
                        u".prefix(DataLimits.rowsHeld).map(record)"_qs);
        for (const auto& column : table.columns)
            if (column.type != ColumnType::text)
                typeCases.append(u"case "_qs + SwiftGenerator::literal(table.name + u'.' + column.name) +
                                 u": return ."_qs + rawText(column.type));
    }
    // The limit is declared by the big-table support file; an app without one gets it here, and the
    // template does not hold it, so no two templates declare it.
    Code limits;
    if (!needsBulkRows(analysis)) {
        limits.line({});
        limits.open(u"enum DataLimits {"_qs);
        limits.line(u"/// The most rows of one table printed at once."_qs);
        limits.line(u"static let rowsHeld = "_qs + QString::number(rowsHeld));
        limits.close(u"}"_qs);
    }
    const auto text = filledTemplate(u"SheetData.swift"_qs, {.blocks = {{u"records"_qs, records.lines},
                                                                        {u"rowCases"_qs, rowCases},
                                                                        {u"typeCases"_qs, typeCases},
                                                                        {u"dataLimits"_qs, limits.lines}}});
    return text.value_or(QString());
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
