#pragma once

// What one print hands the paper painter: where rows, named values, column types, the currency
// and picture files come from. The store's print command makes one over the design-time rows,
// the preview's print step one over the running app's rows.

#include "core/values/ColumnType.h"
#include "platform/Clock.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kv {

struct PaperSource
{
    // Column name → cell text; a cell the row does not have is absent, not empty.
    using Row = QHash<QString, QString>;

    // The rows of the named table; with a key column, only those whose cell there equals the key
    // value. An unknown table gives no rows.
    std::function<QList<Row>(const QString& table, const QString& keyColumn, const QString& keyValue)> rows;
    // The value of a name that no row in scope holds; none when the name is unknown.
    std::function<std::optional<QString>(const QString& name)> lookup;
    // The type of a column, used to show its cells; none for an unknown table or column.
    std::function<std::optional<ColumnType>(const QString& table, const QString& column)> type;
    // The project's currency setting (possibly empty).
    QString currency;
    // The project's "assets" folder; none when the project has no folder.
    std::optional<QString> assets;
    // Where "today" comes from for the date placeholders.
    std::shared_ptr<Clock> clock = Clock::system();
};

// One row in scope while a paper is laid out, with the table it belongs to.
struct PaperScopeRow
{
    QString table;
    PaperSource::Row row;
};

} // namespace kv
