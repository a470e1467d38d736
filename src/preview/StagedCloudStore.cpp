/*
 * Keeps the rows of cloud tables in memory, by table name and then by the value in the table's key
 * column, and serves them through the same calls as a cloud store. Saving and deleting change that
 * shared map, and fetching reads it in sorted pages. A table must name a key column before its
 * rows can be saved or fetched. The coroutine methods only pass on to the plain ones and finish
 * without waiting.
 */
#include "preview/StagedCloudStore.h"

#include "core/values/RichCells.h"

#include <algorithm>

namespace kv {

namespace {

// Keys in order of their Unicode scalar values after canonical composition, so "10" sorts
// before "9" and "B" before "a", whatever the locale says.
bool keyBefore(const QString& a, const QString& b)
{
    // Whole code points are compared because UTF-16 units would put U+1F600, stored as D83D DE00,
    // before U+FF01.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace

// The column name matches whatever its case. A row too short to reach that column, or with an
// empty cell there, has no key.
std::optional<QString> StagedCloudStore::rowKey(const QStringList& row, const DatabaseTable& table)
{
    const QString& keyColumn = table.source.keyColumn;
    if (keyColumn.isEmpty()) return std::nullopt;
    const QStringList names = table.columnNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(keyColumn, Qt::CaseInsensitive) != 0) continue;
        if (i >= row.size() || row.at(i).isEmpty()) return std::nullopt;
        return row.at(i);
    }
    return std::nullopt;
}

std::expected<CloudStoring::Page, CloudError>
StagedCloudStore::fetch(const DatabaseTable& table, const std::optional<QString>& cursor, qint64 limit) const
{
    if (table.source.keyColumn.isEmpty()) return std::unexpected(CloudError::noKeyColumn(table.name));
    const QHash<QString, QStringList> stored = m_rows.value(table.name);
    QStringList keys = stored.keys();
    // A hash has no fixed order, so without the sort a cursor could repeat or miss rows between
    // pages.
    std::sort(keys.begin(), keys.end(), keyBefore);

    qint64 start = 0;
    // The cursor is an offset written as a number. One that cannot be read starts at 0, and one
    // past the end gives an empty page.
    if (cursor)
        if (const auto offset = RichCells::readInteger(*cursor)) start = *offset;
    start = std::clamp<qint64>(start, 0, keys.size());
    const qint64 end = std::min<qint64>(keys.size(), start + std::max<qint64>(limit, 0));

    Page page;
    page.total = keys.size();
    for (qint64 i = start; i < end; ++i)
        page.rows.append(stored.value(keys.at(i)));
    // With 5 rows and a limit of 2, cursor "2" gives the third and fourth rows and next "4";
    // cursor "4" gives the last row and no next, which ends the paging.
    if (end < page.total) page.next = QString::number(end);
    return page;
}

std::expected<void, CloudError> StagedCloudStore::save(const QStringList& row, const DatabaseTable& table)
{
    const auto key = rowKey(row, table);
    if (!key) return std::unexpected(CloudError::noKeyColumn(table.name));
    // A row with the same key is replaced, so saving twice leaves one row.
    m_rows[table.name].insert(*key, row);
    return {};
}

std::expected<void, CloudError> StagedCloudStore::remove(const QString& key, const DatabaseTable& table)
{
    if (key.isEmpty()) return std::unexpected(CloudError::noKeyColumn(table.name));
    // Removing a key or table that is not there succeeds, and find avoids creating an empty table
    // on the way.
    const auto found = m_rows.find(table.name);
    if (found != m_rows.end()) found->remove(key);
    return {};
}

QCoro::Task<std::expected<CloudStoring::Page, CloudError>>
StagedCloudStore::fetchRows(DatabaseTable table, std::optional<QString> cursor, qint64 limit)
{
    co_return fetch(table, cursor, limit);
}

QCoro::Task<std::expected<void, CloudError>> StagedCloudStore::saveRow(QStringList row, DatabaseTable table)
{
    co_return save(row, table);
}

QCoro::Task<std::expected<void, CloudError>> StagedCloudStore::deleteRow(QString key, DatabaseTable table)
{
    co_return remove(key, table);
}

} // namespace kv
