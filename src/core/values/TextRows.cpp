#include "core/values/TextRows.h"

namespace kv::TextRows {

QList<QStringList> read(JsonReader& r, QStringView key)
{
    if (!r.has(key) || !r.ok()) return {};
    const QJsonValue value = r.object().value(key);
    if (!value.isArray()) {
        r.fail(JsonError::Kind::wrongType, key, u"a list"_qs);
        return {};
    }
    const QJsonArray outer = value.toArray();
    QList<QStringList> rows;
    rows.reserve(outer.size());
    for (qsizetype i = 0; i < outer.size(); ++i) {
        const QString rowKey = key.toString() + u'[' + QString::number(i) + u']';
        if (!outer.at(i).isArray()) {
            r.fail(JsonError::Kind::wrongType, rowKey, u"a list"_qs);
            return {};
        }
        const QJsonArray inner = outer.at(i).toArray();
        QStringList row;
        row.reserve(inner.size());
        for (qsizetype j = 0; j < inner.size(); ++j) {
            if (!inner.at(j).isString()) {
                r.fail(JsonError::Kind::wrongType, rowKey + u'[' + QString::number(j) + u']', u"a text"_qs);
                return {};
            }
            row.append(inner.at(j).toString());
        }
        rows.append(row);
    }
    return rows;
}

QJsonArray json(const QList<QStringList>& rows)
{
    QJsonArray array;
    for (const QStringList& row : rows)
        array.append(QJsonArray::fromStringList(row));
    return array;
}

} // namespace kv::TextRows
