#pragma once

// The rows the designer prints a paper over when there is no running app: a table's sample rows
// kept in the project, or the first rows of its data file, narrowed to one key. Every answer is
// kept for the rest of the print, so a paper that asks the same question once per record reads
// the data once. Made for one print and dropped after it; used on the main thread only.

#include "core/values/ColumnType.h"
#include "core/values/DatabaseSchema.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kv {

class PaperSampleRows
{
public:
    // Column name → cell text; a cell the row does not have is absent, not empty.
    using Row = QHash<QString, QString>;

    // The most rows a question reads from a data file, and answers when it is not narrowed to a key.
    static constexpr qsizetype rowLimit = 40;

    // `dataFolder` is the project's "data" folder; none for a project that was never saved.
    PaperSampleRows(DatabaseSchema schema, std::optional<QString> dataFolder);

    // The rows of the table whose key column holds the key value (every row without a key column),
    // answered from the cache when the same question was asked before. Never fails: whatever cannot
    // be read gives no rows.
    QList<Row> rows(const QString& table, const QString& keyColumn, const QString& keyValue);

    // The same answer, worked out afresh.
    QList<Row> readRows(const QString& table, const QString& keyColumn, const QString& keyValue) const;

    // The path of the table's data file inside the data folder, when the table reads one and it is there.
    std::optional<QString> dataFileURL(const DatabaseTable& table) const;

    // The type of a column of a table, by exact names; none when either is missing.
    static std::optional<ColumnType> columnType(const QString& table, const QString& column,
                                                const QList<DatabaseTable>& tables);

    const DatabaseSchema& schema() const { return m_schema; }
    const std::optional<QString>& dataFolder() const { return m_data; }

private:
    DatabaseSchema m_schema;
    std::optional<QString> m_data;
    QHash<QString, QList<Row>> m_cache;
};

} // namespace kv
