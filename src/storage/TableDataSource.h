#pragma once

// The one loader of a table's rows from its outside source: a data file in the project's "data"
// folder, or a web endpoint answering JSON or delimited text. The loader changes nothing; the
// caller decides what to keep.

#include "core/values/DatabaseTable.h"
#include "storage/BulkRows.h"
#include "storage/DataSourceError.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace kv {

using TableRowsAnswer = std::expected<BulkRows::Page, DataSourceError>;

// Data files above this size that are not JSON are paged through BulkRows instead of read whole.
inline constexpr qint64 wholeFileLimit = 524288;
// A web request gives up after this long.
inline constexpr int webTimeoutMilliseconds = 20000;
// The most a web source's answer may bring, as a design reply may: far above the rows a table is
// read from; the request is stopped when the answer passes it.
inline constexpr qint64 largestWebAnswer = qint64(32) * 1024 * 1024;
// What the network may hold unread for one web source between two reads: a server that sends
// faster than the answer is read costs no more than this, and the bound above is met within it.
inline constexpr qint64 webReadBuffer = 256 * 1024;

// Loads rows offset, offset + 1, … (at most limit; negative values count as 0) of a file or web
// table. The completion is called exactly once, always later, on the main thread, also for
// failures known at once. File tables are read on a worker thread (a big file is read whole to
// count its rows); web tables answer when the reply has come. `network` defaults to one shared manager of the application.
void loadTableRows(const DatabaseTable& table, const std::optional<QString>& projectFolder, qint64 offset,
                   qint64 limit, std::function<void(TableRowsAnswer)> completion,
                   QNetworkAccessManager* network = nullptr);

// "Showing 1,000 of 25,000 — the rest stays on disk." when fewer rows are shown than the table
// holds; else empty.
QString pageNotice(qint64 shown, qint64 total);

// The source's request headers, one "name: value" text each, for the source editor. Never for a
// log, a summary or an error sentence: values may be secrets.
QStringList headerLines(const QMap<QString, QString>& headers);

// The steps of a load, open for tests.
namespace TableDataSource {

// Rows from a file's or a reply's bytes: JSON when they parse as a JSON array or object, else
// delimited text read with the rules of BulkRows; a page from offset, at most limit.
TableRowsAnswer pageFromPayload(const QByteArray& bytes, const DatabaseTable& table, qint64 offset,
                                qint64 limit);

// The rows of a JSON document: the array at the source's records path, one row per element.
std::expected<QList<QStringList>, DataSourceError> rowsFromJSON(const QJsonValue& root,
                                                                const DatabaseTable& table);

// The value at a dotted key path ("data.items"), trimmed; an empty path is the root itself.
std::optional<QJsonValue> jsonValueAtPath(const QJsonValue& root, QStringView path);

// The text of one JSON value in a cell.
QString jsonCellText(const std::optional<QJsonValue>& value);

} // namespace TableDataSource

} // namespace kv
