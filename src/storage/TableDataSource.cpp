/*
 * Turns a table's source into one page of rows, delivered through a queued call on the
 * application's thread. Requests are clamped and sent by source kind: files are read on a worker,
 * web replies are collected piece by piece under a size bound. Web replies, small files and JSON
 * files meet in pageFromPayload, which tries JSON first and falls back to delimited text; larger
 * files of other kinds go to BulkRows directly. The JSON path builds all rows before it cuts the
 * page, so the total counts the whole source. Each way out of a load must pass through deliver
 * once.
 */
#include "storage/TableDataSource.h"
#include "storage/SharedNetwork.h"

#include "core/values/CsvText.h"
#include "core/values/TextRules.h"
#include "platform/LongWork.h"
#include "platform/PathSafety.h"
#include "platform/RegularFile.h"
#include "storage/KeychainItem.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <charconv>
#include <cmath>
#include <limits>

namespace kv {

namespace {

// Runs the completion later on the main thread.
void deliver(const std::function<void(TableRowsAnswer)>& completion, TableRowsAnswer answer)
{
    // Queued even when already on the main thread, so the completion can't run inside the call
    // that started the load. From a worker, the same call carries the answer across threads.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion, answer = std::move(answer)]() { completion(answer); },
        Qt::QueuedConnection);
}

// The total is the full row count, whatever the page holds. With 25 rows, offset 20 and limit 10
// give the last 5; an offset of 25 or more gives no rows but still a total of 25. Both numbers
// must already be non-negative.
TableRowsAnswer pageOf(const QList<QStringList>& all, qint64 offset, qint64 limit)
{
    BulkRows::Page page;
    page.offset = offset;
    page.total = all.size();
    if (offset < all.size()) page.rows = all.mid(offset, std::min<qint64>(limit, all.size() - offset));
    return page;
}

QString trimmedPath(QStringView path)
{
    return trimBlanks(path).toString();
}

// A JSON number as a cell: a whole number as its digits (exactly, when the payload wrote one that
// fits 64 bits), another in plain digits down to 0.0001 and in exponent form below, the shortest
// text that reads back.
QString numberText(const QJsonValue& number)
{
    // Must come before the conversion to double, which holds whole numbers exactly only up to
    // 2^53: 9007199254740993 would come out as 9007199254740992.
    if (const QVariant exact = number.toVariant(); exact.typeId() == QMetaType::LongLong)
        return QString::number(exact.toLongLong());
    const double value = number.toDouble();
    // Room for the longest case: the largest double written in fixed form has 309 digits and
    // perhaps a sign.
    char buffer[400];
    std::to_chars_result result;
    if (std::isfinite(value) && value == std::round(value)) {
        // The bound lies just under 2^63 (about 9.223e18), so the cast to long long can't
        // overflow. Larger whole values are printed in fixed form without decimals.
        if (std::abs(value) < 9.2e18)
            result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        else
            result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    } else if (std::abs(value) >= 1e-4) {
        // 0.00025 stays "0.00025" here, while 0.00001 goes to the next branch and becomes "1e-05".
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// A request method is one token of letters, digits and the few marks HTTP allows; anything else
// could smuggle further lines into the request.
bool isMethodToken(const QString& method)
{
    static const QRegularExpression token(u"^[A-Za-z0-9!#$%&'*+.^_`|~-]+$"_qs,
                                          QRegularExpression::UseUnicodePropertiesOption);
    return token.match(method).hasMatch();
}

// A line break would end the header early and let the rest of the text pass as another header, so
// names and values are both checked.
bool isHeaderSafe(const QString& text)
{
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; });
}

// The rows of a data file, read on the calling thread.
TableRowsAnswer fileRows(const DatabaseTable& table, const QString& path, qint64 offset, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) return std::unexpected(DataSourceError::missingFile(table.source.fileName));
    // Size counts only for files not named .json: a 600,000 byte .csv is paged by BulkRows, while
    // a .json of that size is read whole, since JSON must be parsed as one document. At 524288
    // bytes or less any file is read whole, and its content, not its suffix, decides how it is
    // parsed.
    if (info.size() > wholeFileLimit && info.suffix().toLower() != u"json")
        return BulkRows::read(path, table, offset, limit);
    QFile file(path);
    if (const auto opened = RegularFile::open(file); !opened)
        return std::unexpected(DataSourceError::system(opened.error()));
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so without this check a broken read would
    // pass as a complete, shorter table.
    if (file.error() != QFileDevice::NoError) return std::unexpected(DataSourceError::system(file.errorString()));
    return TableDataSource::pageFromPayload(bytes, table, offset, limit);
}

void loadFile(const DatabaseTable& table, const std::optional<QString>& projectFolder, qint64 offset,
              qint64 limit, const std::function<void(TableRowsAnswer)>& completion)
{
    const QString& fileName = table.source.fileName;
    if (!projectFolder) return deliver(completion, std::unexpected(DataSourceError::missingFile(fileName)));
    // The name comes from the project: it must stay inside the data folder.
    const auto path =
        PathSafety::resolveInside(QDir(*projectFolder).filePath(u"data"_qs), fileName, u"The data file"_qs);
    // A name that doesn't resolve gets the same answer as a file that isn't there; the resolver's
    // own reason is not passed on.
    if (!path) return deliver(completion, std::unexpected(DataSourceError::missingFile(fileName)));
    // A big file takes a whole read to count its rows: the window's thread goes on meanwhile.
    (void)QtConcurrent::run(longWork(), [table, path = *path, offset, limit, completion] {
        // Runs on the worker after loadFile has returned, so the lambda owns copies of the table,
        // path and completion instead of references to them.
        deliver(completion, fileRows(table, path, offset, limit));
    });
}

// Shared by the two places that find the bound passed. The division turns the byte limit into the
// number shown: 33554432 becomes 32.
DataSourceError tooLargeAnswer()
{
    return DataSourceError::unreadable(
        u"the server sent more than %1 MB, far more than a table is read from, so "
        "the request was stopped."_qs.arg(largestWebAnswer / (1024 * 1024)));
}

void loadWeb(const DatabaseTable& table, qint64 offset, qint64 limit,
             const std::function<void(TableRowsAnswer)>& completion, QNetworkAccessManager& network)
{
    const TableSource& source = table.source;
    // Strict parsing makes a malformed address invalid instead of quietly repairing it into a
    // different one.
    const QUrl url(source.url, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only the web: a table must not read local files or other schemes through its URL.
    if (!url.isValid() || url.scheme().isEmpty() || (scheme != u"http" && scheme != u"https") ||
        url.host().isEmpty())
        return deliver(completion, std::unexpected(DataSourceError::badURL(source.url)));
    const QString method = source.method.isEmpty() ? u"GET"_qs : source.method;
    if (!isMethodToken(method))
        return deliver(completion, std::unexpected(DataSourceError::system(
                                       u"“%1” is not a request method."_qs.arg(method))));

    QNetworkRequest request(url);
    request.setTransferTimeout(webTimeoutMilliseconds);
    // A header with an empty name or a forbidden character is left out without an error; the
    // others are still sent.
    for (auto it = source.headers.begin(); it != source.headers.end(); ++it)
        if (!it.key().isEmpty() && isHeaderSafe(it.key()) && isHeaderSafe(it.value()))
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

    QNetworkReply* reply = network.sendCustomRequest(request, method.toUtf8());
    // The network thread hears of the buffer's size only once the request has started, on a later
    // turn of the event loop: said now, and again once that turn has come.
    reply->setReadBufferSize(webReadBuffer);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(webReadBuffer); }, Qt::QueuedConnection);
    // The transfer time-out only watches for silence; a reply that trickles in is cut off too.
    QTimer::singleShot(webTimeoutMilliseconds, reply, [reply]() {
        // Aborting still makes the reply finish, so the completion gets its answer from the
        // finished handler. The reply is the timer's context, so nothing fires once it is deleted.
        if (reply->isRunning()) reply->abort();
    });
    // The answer is taken as it comes, and given up once it passes the bound; a refusal's body is
    // not waited for.
    struct Answer
    {
        // State shared by the two handlers below; each holds a shared pointer to it, so it lives
        // as long as their connections.
        QByteArray body;
        bool tooLarge = false;
    };
    const auto answer = std::make_shared<Answer>();
    const auto refused = [reply] {
        // With no status yet, or when no server was reached, the attribute is invalid and this is
        // no refusal; the reply's error then tells what happened. A 204 passes, while 304 and 404
        // are refusals.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() && (status.toInt() < 200 || status.toInt() > 299);
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, answer, refused] {
        if (answer->tooLarge) return;
        if (refused()) return reply->abort();
        answer->body += reply->readAll();
        if (answer->body.size() <= largestWebAnswer) return;
        // Set before the abort, because finished can be emitted from within abort and its handler
        // reads this flag. The body is dropped first, as none of it will be used.
        answer->tooLarge = true;
        answer->body = QByteArray();
        reply->abort();
    });
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, answer, refused, table, offset, limit, completion]() {
            reply->deleteLater();
            // The size and status checks come before the general error check: both cases may have
            // ended in an abort, whose "canceled" error would otherwise hide the real reason.
            if (answer->tooLarge) return deliver(completion, std::unexpected(tooLargeAnswer()));
            if (refused())
                return deliver(completion,
                               std::unexpected(DataSourceError::http(
                                   reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())));
            if (reply->error() != QNetworkReply::NoError) {
                // The network's own words may repeat the address, keys and passwords included.
                QString words = reply->errorString();
                // The address can appear readable, percent-encoded or as typed in the table, and
                // after a redirect the reply's address may differ from the table's, so each form
                // is replaced.
                for (const QString& written :
                     {reply->url().toString(), reply->url().toString(QUrl::FullyEncoded), table.source.url})
                    if (!written.isEmpty()) words.replace(written, shownAddress(written));
                return deliver(completion, std::unexpected(DataSourceError::system(words)));
            }
            // Takes bytes that arrived since the last readyRead, which is why the bound is checked
            // again.
            answer->body += reply->readAll();
            if (answer->body.size() > largestWebAnswer)
                return deliver(completion, std::unexpected(tooLargeAnswer()));
            const QByteArray body = std::exchange(answer->body, QByteArray());
            // A successful reply without a body, such as a 204, is reported as an error rather
            // than as a table with no rows.
            if (body.isEmpty()) return deliver(completion, std::unexpected(DataSourceError::emptyPayload()));
            deliver(completion, TableDataSource::pageFromPayload(body, table, offset, limit));
        });
}

} // namespace

void loadTableRows(const DatabaseTable& table, const std::optional<QString>& projectFolder, qint64 offset,
                   qint64 limit, std::function<void(TableRowsAnswer)> completion,
                   QNetworkAccessManager* network)
{
    // Negative input is raised to 0 before the kinds part ways, so both the file and web loaders
    // can rely on it.
    offset = std::max<qint64>(offset, 0);
    limit = std::max<qint64>(limit, 0);
    switch (table.source.kind) {
    case TableSource::Kind::local:
    case TableSource::Kind::cloud:
        // These kinds have no outside source to load from. The error still goes through deliver,
        // so it arrives later like any other answer.
        return deliver(completion, std::unexpected(DataSourceError::noSource()));
    case TableSource::Kind::file:
        return loadFile(table, projectFolder, offset, limit, completion);
    case TableSource::Kind::web:
        return loadWeb(table, offset, limit, completion, network ? *network : sharedNetwork());
    }
}

QString pageNotice(qint64 shown, qint64 total)
{
    // Also covers an empty table, where 0 of 0 needs no notice.
    if (shown >= total) return QString();
    return u"Showing "_qs + groupedCount(shown) + u" of "_qs + groupedCount(total) +
           u" — the rest stays on disk."_qs;
}

QStringList headerLines(const QMap<QString, QString>& headers)
{
    QStringList lines;
    // QMap iterates in key order, so the lines come out sorted by header name.
    for (auto it = headers.begin(); it != headers.end(); ++it)
        lines.append(it.key() + u": "_qs + it.value());
    return lines;
}

namespace TableDataSource {

TableRowsAnswer pageFromPayload(const QByteArray& bytes, const DatabaseTable& table, qint64 offset,
                                qint64 limit)
{
    // Clamped here too, since this function can be called without going through loadTableRows;
    // pageOf relies on it.
    offset = std::max<qint64>(offset, 0);
    limit = std::max<qint64>(limit, 0);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error == QJsonParseError::NoError && (document.isArray() || document.isObject())) {
        const QJsonValue root =
            document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        auto rows = rowsFromJSON(root, table);
        // Once the bytes parse as JSON, a missing records array is final: the text is not tried
        // again as delimited rows.
        if (!rows) return std::unexpected(rows.error());
        return pageOf(*rows, offset, limit);
    }
    // QBuffer needs a pointer to a non-const array. The copy is cheap, as QByteArray shares its
    // data until one side writes.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    auto page = BulkRows::readDevice(buffer, table, offset, limit);
    // No rows but skipped lines means that there was content and none of it was usable. Empty
    // input skips nothing and stays a valid page with no rows.
    if (page && page->total == 0 && page->skippedLines > 0)
        return std::unexpected(DataSourceError::unreadable(u"not text, and not JSON"_qs));
    return page;
}

std::optional<QJsonValue> jsonValueAtPath(const QJsonValue& root, QStringView path)
{
    QJsonValue current = root;
    const QString trimmed = trimmedPath(path);
    // Empty parts are dropped, so "data..items" equals "data.items" and an empty path returns the
    // root. Only objects can be stepped into: "items.0" finds nothing when items is an array. A
    // key that is present with null gives a null value, not a missing one.
    for (const QString& key : trimmed.split(u'.', Qt::SkipEmptyParts)) {
        if (!current.isObject()) return std::nullopt;
        const QJsonObject object = current.toObject();
        const auto found = object.constFind(key);
        if (found == object.constEnd()) return std::nullopt;
        current = *found;
    }
    return current;
}

QString jsonCellText(const std::optional<QJsonValue>& value)
{
    // A missing value and a JSON null both end as an empty cell, so the cell can't tell them
    // apart.
    if (!value) return QString();
    switch (value->type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QString();
    case QJsonValue::String:
        return value->toString();
    case QJsonValue::Bool:
        return value->toBool() ? u"true"_qs : u"false"_qs;
    case QJsonValue::Double:
        return numberText(*value);
    case QJsonValue::Array:
        // Nested arrays and objects are kept as compact JSON on one line, such as {"a":1}.
        return QString::fromUtf8(QJsonDocument(value->toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value->toObject()).toJson(QJsonDocument::Compact));
    }
    return QString();
}

std::expected<QList<QStringList>, DataSourceError> rowsFromJSON(const QJsonValue& root,
                                                                const DatabaseTable& table)
{
    const QString& recordsPath = table.source.recordsPath;
    const auto records = jsonValueAtPath(root, recordsPath);
    // An empty array is accepted and gives no rows; only a missing path or a value that isn't an
    // array is an error.
    if (!records || !records->isArray())
        return std::unexpected(DataSourceError::unreadable(
            u"no array at '"_qs + (recordsPath.isEmpty() ? u"the top level"_qs : recordsPath) + u'\''));

    const QStringList columns = table.columnNames();
    QList<QStringList> rows;
    for (const QJsonValue element : records->toArray()) {
        QStringList cells;
        if (element.isObject()) {
            const QJsonObject record = element.toObject();
            for (const QString& column : columns) {
                // A column without an entry in the field map is looked up under its own name.
                const QString key = table.source.fieldMap.value(column, column);
                std::optional<QJsonValue> value;
                // The exact key is tried first, so a field literally named "user.name" wins over
                // name inside user.
                if (const auto found = record.constFind(key); found != record.constEnd()) {
                    value = *found;
                } else if (key.contains(u'.')) {
                    // Starts from the element itself, not the root. A dotted key that fails here
                    // stays empty; letter case is not relaxed for it.
                    value = jsonValueAtPath(element, key);
                } else {
                    // Last resort for plain keys: letter case is ignored and the first match in
                    // the object's key order wins. For "name", a record holding both "NAME" and
                    // "Name" gives the value of "NAME".
                    const QString lowered = key.toLower();
                    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
                        if (it.key().toLower() == lowered) {
                            value = it.value();
                            break;
                        }
                    }
                }
                cells.append(jsonCellText(value));
            }
        } else if (element.isArray()) {
            // Array elements fill cells by position; column names and the field map play no part.
            for (const QJsonValue item : element.toArray())
                cells.append(jsonCellText(item));
        } else {
            // A bare value becomes a row with one cell, so [1,2] gives two rows.
            cells.append(jsonCellText(element));
        }
        // Records bring one cell per column, but arrays and bare values may bring more or fewer,
        // so every row goes through fitRow before it is kept.
        rows.append(table.fitRow(cells));
    }
    return rows;
}

} // namespace TableDataSource

} // namespace kv
