#pragma once

// Where a table sends the rows the app adds, changes and deletes: the table's own setting,
// kept inside its source. A step only says that a row changed; this record decides whether
// and how the change travels.

#include "core/models/EnumTable.h"
#include "core/models/JsonReader.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkRequest>
#include <QString>

#include <optional>

namespace kv {

struct DatabaseTable;

struct WriteBack
{
    enum class Destination { none, web, calendar, cloud };
    enum class Change { added, changed, deleted };

    // One changed row on its way to a web endpoint. The network request carries the address,
    // the headers and the time-out; the method and the body travel beside it.
    struct Request
    {
        QNetworkRequest request;
        QByteArray method;
        std::optional<QByteArray> body;
    };

    Destination to = Destination::none;
    QString keyColumn;
    QString address;
    QString tokenName;
    QString changedColumn;

    bool operator==(const WriteBack&) const = default;

    // The one sentence that says what is wrong with the table's write-back; none when nothing is.
    std::optional<QString> problem(const DatabaseTable& table) const;

    // The web request for one changed row (column name to cell text), using the write-back of
    // the table's own source; none when the change cannot travel to the web.
    static std::optional<Request> request(Change change, const QMap<QString, QString>& row,
                                          const DatabaseTable& table, const std::optional<QString>& token);

    // The notice for the server's answer; none for success.
    static std::optional<QString> answer(int status, const QString& tableName);

    static WriteBack decode(JsonReader& reader);
    QJsonObject encode() const;
};

size_t qHash(const WriteBack& writeBack, size_t seed = 0);

template <> struct EnumTable<WriteBack::Destination>
{
    static constexpr std::array rows = std::to_array<EnumRow<WriteBack::Destination>>({
        {WriteBack::Destination::none, u"None"},
        {WriteBack::Destination::web, u"Web"},
        {WriteBack::Destination::calendar, u"Calendar"},
        {WriteBack::Destination::cloud, u"Cloud"},
    });
};
static_assert(tableIsInDeclarationOrder<WriteBack::Destination>());

} // namespace kv
