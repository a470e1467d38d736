#pragma once

// Where the rows of a table kept in iCloud are read and written. Each operation either takes effect
// completely or fails with a `CloudError`.

#include "core/values/DatabaseTable.h"
#include "preview/CloudError.h"

#include <qcoro/qcorotask.h>

#include <expected>
#include <optional>

namespace kv {

class CloudStoring
{
public:
    struct Page
    {
        QList<QStringList> rows;     // cells in the table's column order
        qint64 total = 0;            // rows stored for the table in all
        std::optional<QString> next; // the cursor of the next page; none at the end

        bool operator==(const Page&) const = default;
    };

    virtual ~CloudStoring() = default;

    // A page of the table's rows in key order, from the cursor on, at most `limit` rows.
    virtual QCoro::Task<std::expected<Page, CloudError>>
    fetchRows(DatabaseTable table, std::optional<QString> cursor, qint64 limit) = 0;
    // Stores the row under its key, replacing a row with the same key.
    virtual QCoro::Task<std::expected<void, CloudError>> saveRow(QStringList row, DatabaseTable table) = 0;
    // Removes the row stored under the key.
    virtual QCoro::Task<std::expected<void, CloudError>> deleteRow(QString key, DatabaseTable table) = 0;
};

} // namespace kv
