/*
 * Builds the web request that carries one row's change to its table's endpoint, without sending
 * it. An added row is POSTed to the base address; a changed one is PUT and a deleted one DELETEd
 * at that address with the row's key appended. A destination other than the web, a missing address
 * or key, or an invalid URL ends in no request.
 */
#include "storage/WriteBackRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace kv {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The characters a URL path may hold besides letters, digits and "-._~"; "/" among them, so a
// key with a slash reaches further down the path.
const QByteArray kPathAllowed = QByteArrayLiteral("!$&'()*+,;=:@/");

} // namespace

std::optional<WriteBackRequest> WriteBackRequest::make(WriteBack::Change change,
                                                       const QMap<QString, QString>& row,
                                                       const DatabaseTable& table,
                                                       const std::optional<QString>& token)
{
    const TableSource& source = table.source;
    const WriteBack& writeBack = source.writeBack;
    if (writeBack.to != WriteBack::Destination::web) return std::nullopt;
    const QString base = writeBack.address.isEmpty() ? source.url : writeBack.address;
    if (base.isEmpty()) return std::nullopt;

    QString key;
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (sameName(it.key(), writeBack.keyColumn)) {
            key = it.value();
            break;
        }
    }

    QString address = base;
    if (change != WriteBack::Change::added) {
        // Without a key the request would go to the table's own address instead of one row's.
        if (key.isEmpty()) return std::nullopt;
        if (!address.endsWith(u'/')) address += u'/';
        // With a base ending in "items", the key "a b/c" gives "items/a%20b/c"; "?" and "#" are
        // encoded too, so a key cannot start a query or fragment.
        address += QString::fromUtf8(QUrl::toPercentEncoding(key, kPathAllowed));
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty()) return std::nullopt;

    WriteBackRequest out;
    out.request = QNetworkRequest(url);
    out.request.setTransferTimeout(60 * 1000);
    switch (change) {
    case WriteBack::Change::added:
        out.method = QByteArrayLiteral("POST");
        break;
    case WriteBack::Change::changed:
        out.method = QByteArrayLiteral("PUT");
        break;
    case WriteBack::Change::deleted:
        out.method = QByteArrayLiteral("DELETE");
        break;
    }
    // These come first because setRawHeader replaces a header of the same name: a token wins over
    // the source's own Authorization.
    for (auto it = source.headers.begin(); it != source.headers.end(); ++it)
        out.request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    if (token && !token->isEmpty())
        out.request.setRawHeader(QByteArrayLiteral("Authorization"), (u"Bearer "_qs + *token).toUtf8());
    if (change != WriteBack::Change::deleted) {
        out.request.setRawHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
        QJsonObject body;
        // A column without a mapping keeps its own name, and values go as JSON strings: 42 arrives
        // as "42".
        for (auto it = row.begin(); it != row.end(); ++it)
            body.insert(source.fieldMap.value(it.key(), it.key()), it.value());
        out.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    return out;
}

} // namespace kv
