#include "core/values/WriteBack.h"

#include "core/values/JsonWriter.h"

#include <QHash>

namespace kv {

std::optional<QString> WriteBack::answer(int status, const QString& tableName)
{
    if (status >= 200 && status <= 299) return std::nullopt;
    switch (status) {
    case 401:
    case 403:
        return tableName + u" would not take the change: not allowed. Check the credential."_qs;
    case 404:
        return tableName + u" has no such row on the server any more."_qs;
    case 409:
    case 412:
        return u"Somebody else changed that row in "_qs + tableName + u" first — nothing was sent."_qs;
    default:
        return tableName + u" would not take the change ("_qs + QString::number(status) + u")."_qs;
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
    return qHashMulti(seed, static_cast<int>(writeBack.to), writeBack.keyColumn, writeBack.address,
                      writeBack.tokenName, writeBack.changedColumn);
}

} // namespace kv
