/*
 * Answers which rows a paper prints for a table, and optionally for one key value. A question goes
 * first to the cache, then to readRows, which takes the raw cells from the project's sample rows
 * or the data file, turns them into rows by column name and narrows them to the key. Failures on
 * the way end as an empty list.
 */
#include "storage/PaperSampleRows.h"

#include "platform/PathSafety.h"
#include "storage/BulkRows.h"

#include <QFileInfo>

namespace kv {

namespace {

QList<PaperSampleRows::Row> firstRows(const QList<PaperSampleRows::Row>& rows)
{
    return rows.mid(0, PaperSampleRows::rowLimit);
}

} // namespace

PaperSampleRows::PaperSampleRows(DatabaseSchema schema, std::optional<QString> dataFolder)
    : m_schema(std::move(schema)), m_data(std::move(dataFolder))
{
}

QList<PaperSampleRows::Row> PaperSampleRows::rows(const QString& table, const QString& keyColumn,
                                                  const QString& keyValue)
{
    // NUL cannot be typed into a name, so no two questions share a key.
    const QString key = table + QChar(u'\0') + keyColumn + QChar(u'\0') + keyValue;
    // Empty answers are kept as well, so a file that could not be read is not tried again for the
    // same question.
    if (const auto found = m_cache.constFind(key); found != m_cache.constEnd()) return found.value();
    QList<Row> answer = readRows(table, keyColumn, keyValue);
    m_cache.insert(key, answer);
    return answer;
}

QList<PaperSampleRows::Row> PaperSampleRows::readRows(const QString& tableName, const QString& keyColumn,
                                                      const QString& keyValue) const
{
    const std::optional<DatabaseTable> table = m_schema.table(tableName);
    if (!table) return {};
    const QStringList columns = table->columnNames();

    QList<QStringList> raw;
    // Sample rows win over a data file: with even one of them the file is not opened.
    if (!table->sampleRows.isEmpty()) {
        raw = table->sampleRows;
    } else if (const std::optional<QString> path = dataFileURL(*table)) {
        // A file that cannot be read prints as no rows; the print itself goes on.
        if (!keyColumn.isEmpty() && !keyValue.isEmpty()) {
            // The key is looked for by findMatching, not among the first 40 rows, so a match
            // further down the file can still be printed.
            if (const auto hits = BulkRows::findMatching(*path, *table, keyColumn, keyValue))
                if (auto read = BulkRows::hitRows(*path, *table, *hits, 0, rowLimit)) raw = std::move(*read);
        } else if (auto page = BulkRows::read(*path, *table, 0, rowLimit)) {
            raw = std::move(page->rows);
        }
    }

    QList<Row> rows;
    rows.reserve(raw.size());
    for (const QStringList& cells : raw) {
        Row row;
        // The shorter of the two lists sets the end: with three columns and two cells, the third
        // column is absent from the row.
        for (qsizetype i = 0; i < columns.size() && i < cells.size(); ++i)
            row.insert(columns[i], cells[i]); // a later column of the same name wins
        rows.append(std::move(row));
    }

    if (keyColumn.isEmpty()) return firstRows(rows);
    QList<Row> matching;
    for (const Row& row : rows)
        if (row.value(keyColumn) == keyValue) matching.append(row);
    // Matches are not cut to rowLimit here, so 60 matching sample rows all come back. Without a
    // match, an empty key value falls back to the first rows, while a real value gives none. An
    // absent cell compares equal to an empty key value.
    if (!matching.isEmpty()) return matching;
    return keyValue.isEmpty() ? firstRows(rows) : QList<Row>{};
}

std::optional<QString> PaperSampleRows::dataFileURL(const DatabaseTable& table) const
{
    if (table.source.kind != TableSource::Kind::file || table.source.fileName.isEmpty() || !m_data)
        return std::nullopt;
    // The file name comes from the project: it must not lead out of the data folder.
    const auto path = PathSafety::resolveInside(*m_data, table.source.fileName, u"The data file"_qs);
    if (!path || !QFileInfo(*path).isFile()) return std::nullopt;
    return *path;
}

std::optional<ColumnType> PaperSampleRows::columnType(const QString& tableName, const QString& columnName,
                                                      const QList<DatabaseTable>& tables)
{
    for (const DatabaseTable& table : tables) {
        // The first table of this name decides; a later one of the same name is not searched.
        if (table.name != tableName) continue;
        for (const DatabaseColumn& column : table.columns)
            if (column.name == columnName) return column.type;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kv
