/*
 * Checks a table's write-back settings, turns a row change into a web request, and words the
 * server's answer. problem reports a setup that can't work, request builds the message without
 * sending it, and answer maps the resulting status to a text or to nothing on success. request
 * doesn't call problem; it makes its own checks and returns nothing when no request can be built.
 * Cloud and calendar destinations are checked here but get no request.
 */
#include "core/models/WriteBack.h"

#include "core/models/DatabaseTable.h"
#include "core/models/JsonWriter.h"

#include <QHash>
#include <QJsonDocument>
#include <QUrl>

namespace kv {

namespace {

// Shared by the check and the request, so a key column set as "id" finds a column "ID" in both.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasColumn(const DatabaseTable& table, const QString& name)
{
    return std::ranges::any_of(table.columns,
                               [&](const DatabaseColumn& c) { return sameName(c.name, name); });
}

// The characters a URL path may hold besides letters, digits and "-._~"; "/" among them, so a
// key with a slash reaches further down the path.
const QByteArray kPathAllowed = QByteArrayLiteral("!$&'()*+,;=:@/");

} // namespace

std::optional<QString> WriteBack::problem(const DatabaseTable& table) const
{
    const QString& name = table.name;
    // Comes first so that a table that doesn't write back is never faulted for its key column. The
    // first problem found is the only one returned.
    if (to == Destination::none) return std::nullopt;
    if (keyColumn.isEmpty())
        return name +
               QStringLiteral(
                   " writes back but names no key column — nothing says which row the other side means.");
    if (!hasColumn(table, keyColumn))
        return name + QStringLiteral(" writes back on the column ") + keyColumn +
               QStringLiteral(", which the table does not have.");
    switch (to) {
    case Destination::cloud:
        if (table.source.kind == TableSource::Kind::cloud) return std::nullopt;
        return name + QStringLiteral(" writes back to iCloud but does not read from it — the rows would go "
                                     "up and never come down.");
    case Destination::calendar:
        // Watching a column is optional: an empty name passes, a name the table lacks doesn't.
        if (changedColumn.isEmpty() || hasColumn(table, changedColumn)) return std::nullopt;
        return name + QStringLiteral(" watches the column ") + changedColumn +
               QStringLiteral(" for changes, which the table does not have.");
    case Destination::web:
        if (!address.isEmpty() || !table.source.url.isEmpty()) return std::nullopt;
        return name + QStringLiteral(" writes back to the web with no address.");
    case Destination::none:
        break;
    }
    return std::nullopt;
}

std::optional<WriteBack::Request> WriteBack::request(Change change, const QMap<QString, QString>& row,
                                                     const DatabaseTable& table,
                                                     const std::optional<QString>& token)
{
    const TableSource& source = table.source;
    const WriteBack& writeBack = source.writeBack;
    if (writeBack.to != Destination::web) return std::nullopt;
    // The write-back's own address wins; without one, changes go to where the rows are read from.
    const QString base = writeBack.address.isEmpty() ? source.url : writeBack.address;
    if (base.isEmpty()) return std::nullopt;

    QString key;
    // The map is sorted with capitals first, so if a row held both "ID" and "id", the value of
    // "ID" would be the key.
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (sameName(it.key(), writeBack.keyColumn)) {
            key = it.value();
            break;
        }
    }

    QString address = base;
    if (change != Change::added) {
        // Without a key the request would address the whole collection instead of one row. An
        // added row goes to the base address and needs no key.
        if (key.isEmpty()) return std::nullopt;
        if (!address.endsWith(u'/')) address += u'/';
        // A base ending in "/items" and the key "A 7" give "/items/A%207". A "?" or "#" in the key
        // is encoded too, so it can't begin a query or fragment.
        address += QString::fromUtf8(QUrl::toPercentEncoding(key, kPathAllowed));
    }
    // Strict parsing refuses a malformed address instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty()) return std::nullopt;

    Request out;
    out.request = QNetworkRequest(url);
    // In milliseconds, so one minute.
    out.request.setTransferTimeout(60 * 1000);
    switch (change) {
    case Change::added:
        out.method = QByteArrayLiteral("POST");
        break;
    case Change::changed:
        out.method = QByteArrayLiteral("PUT");
        break;
    case Change::deleted:
        out.method = QByteArrayLiteral("DELETE");
        break;
    }
    for (auto it = source.headers.begin(); it != source.headers.end(); ++it)
        out.request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    // Set after the table's headers because setting a header again replaces it: the token
    // overrides an Authorization entry there. A missing or empty token leaves that entry in place.
    if (token && !token->isEmpty())
        out.request.setRawHeader(QByteArrayLiteral("Authorization"),
                                 (QStringLiteral("Bearer ") + *token).toUtf8());
    if (change != Change::deleted) {
        out.request.setRawHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
        QJsonObject body;
        // Columns go out under their mapped field name, or their own if unmapped. Values are all
        // JSON strings, so 5 is sent as "5".
        for (auto it = row.begin(); it != row.end(); ++it)
            body.insert(source.fieldMap.value(it.key(), it.key()), it.value());
        out.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    return out;
}

std::optional<QString> WriteBack::answer(int status, const QString& tableName)
{
    // Any status outside 200 to 299 counts as a refusal, redirects included; those without wording
    // of their own show the number, such as "(500)".
    if (status >= 200 && status <= 299) return std::nullopt;
    switch (status) {
    case 401:
    case 403:
        return tableName + QStringLiteral(" would not take the change: not allowed. Check the credential.");
    case 404:
        return tableName + QStringLiteral(" has no such row on the server any more.");
    case 409:
    case 412:
        return QStringLiteral("Somebody else changed that row in ") + tableName +
               QStringLiteral(" first — nothing was sent.");
    default:
        return tableName + QStringLiteral(" would not take the change (") + QString::number(status) +
               QStringLiteral(").");
    }
}

WriteBack WriteBack::decode(JsonReader& reader)
{
    WriteBack out;
    out.to = reader.requiredEnum<Destination>(u"to", Destination::none);
    out.keyColumn = reader.requiredString(u"keyColumn");
    out.address = reader.requiredString(u"address");
    out.tokenName = reader.requiredString(u"tokenName");
    out.changedColumn = reader.requiredString(u"changedColumn");
    return out;
}

QJsonObject WriteBack::encode() const
{
    JsonWriter w;
    w.set(u"to", to);
    w.set(u"keyColumn", keyColumn);
    w.set(u"address", address);
    w.set(u"tokenName", tokenName);
    w.set(u"changedColumn", changedColumn);
    return w.take();
}

size_t qHash(const WriteBack& writeBack, size_t seed)
{
    // Covers the same five fields that decode and encode handle.
    return qHashMulti(seed, static_cast<int>(writeBack.to), writeBack.keyColumn, writeBack.address,
                      writeBack.tokenName, writeBack.changedColumn);
}

} // namespace kv
