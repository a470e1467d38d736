#pragma once

// One changed row on its way to a table's web endpoint. The network request carries the
// address, the headers and the time-out; the method and the body travel beside it.

#include "core/values/DatabaseTable.h"
#include "core/values/WriteBack.h"

#include <QByteArray>
#include <QMap>
#include <QNetworkRequest>

#include <optional>

namespace kv {

struct WriteBackRequest
{
    QNetworkRequest request;
    QByteArray method;
    std::optional<QByteArray> body;

    // The web request for one changed row (column name to cell text), using the write-back of
    // the table's own source; none when the change cannot travel to the web.
    static std::optional<WriteBackRequest> make(WriteBack::Change change, const QMap<QString, QString>& row,
                                                const DatabaseTable& table,
                                                const std::optional<QString>& token);
};

} // namespace kv
