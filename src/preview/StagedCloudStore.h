#pragma once

// The cloud store of the preview: the Mac has no iCloud container to talk to, so rows are kept in
// memory, per table and per key, for as long as the runtime lives. It behaves like a real store
// in its one rule: a row must have a key. Nothing here ever waits.

#include "preview/CloudStoring.h"

#include <QHash>
#include <QMap>

namespace kv {

class StagedCloudStore final : public CloudStoring
{
public:
    QCoro::Task<std::expected<Page, CloudError>> fetchRows(DatabaseTable table, std::optional<QString> cursor,
                                                           qint64 limit) override;
    QCoro::Task<std::expected<void, CloudError>> saveRow(QStringList row, DatabaseTable table) override;
    QCoro::Task<std::expected<void, CloudError>> deleteRow(QString key, DatabaseTable table) override;

    // The same operations without the coroutine around them.
    std::expected<Page, CloudError> fetch(const DatabaseTable& table, const std::optional<QString>& cursor,
                                          qint64 limit) const;
    std::expected<void, CloudError> save(const QStringList& row, const DatabaseTable& table);
    std::expected<void, CloudError> remove(const QString& key, const DatabaseTable& table);

    // The row's cell in the table's key column; none without a key column or an empty cell.
    static std::optional<QString> rowKey(const QStringList& row, const DatabaseTable& table);

    const QHash<QString, QHash<QString, QStringList>>& rows() const { return m_rows; }

private:
    QHash<QString, QHash<QString, QStringList>> m_rows; // table name → key → cells
};

} // namespace kv
