// The rows the exported app's tables start with, as a JSON file the app carries. A Swift array
// literal of rows costs the compiler time and memory that grow with the square of the rows, so the
// rows travel as data and the app decodes them when it starts, whatever their number. Every value is
// whole text: a surrogate without its other half (which no UTF-8 file can hold) is written as U+FFFD,
// or the app's decoder would refuse the file around it.

#include "generator/SwiftEmitters.h"

#include "core/values/TextRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kv::swiftgen {

bool hasStartingRows(const DatabaseTable& table)
{
    return !table.sampleRows.isEmpty();
}

std::optional<QString> startingRowsFile(const SwiftGenerator& analysis)
{
    QJsonObject tables;
    for (const auto& table : analysis.project.schema.tables) {
        if (!hasStartingRows(table)) continue;
        QStringList properties;
        for (const QString& column : table.columnNames())
            properties.append(analysis.columnProperty(table.name, column));
        QJsonArray rows;
        for (const QStringList& cells : table.sampleRows) {
            // A cell past the last column has nowhere to go; a column past the last cell starts
            // empty in the app.
            QJsonObject row;
            for (qsizetype c = 0; c < std::min(properties.size(), cells.size()); ++c)
                row.insert(properties.at(c), withoutLoneSurrogates(cells.at(c)));
            rows.append(row);
        }
        tables.insert(analysis.tableProperty(table.name), rows);
    }
    if (tables.isEmpty()) return std::nullopt;
    return QString::fromUtf8(QJsonDocument(tables).toJson(QJsonDocument::Indented));
}

} // namespace kv::swiftgen
