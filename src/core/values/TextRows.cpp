#include "core/values/TextRows.h"

namespace kv::TextRows {

QList<QStringList> read(JsonReader& r, QStringView key)
{
    return r.textRows(key);
}

QJsonArray json(const QList<QStringList>& rows)
{
    QJsonArray array;
    for (const QStringList& row : rows)
        array.append(QJsonArray::fromStringList(row));
    return array;
}

} // namespace kv::TextRows
