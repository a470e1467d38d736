#include "core/values/JsonWriter.h"

#include <QJsonDocument>

namespace kv {

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString dateText(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODate);
}

QByteArray jsonFileBytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

void JsonWriter::set(QStringView key, const QList<QUuid>& value)
{
    QJsonArray array;
    for (const QUuid& id : value)
        array.append(uuidText(id));
    m_object.insert(key, array);
}

void JsonWriter::set(QStringView key, const QList<double>& value)
{
    QJsonArray array;
    for (double d : value)
        array.append(d);
    m_object.insert(key, array);
}

void JsonWriter::set(QStringView key, const QMap<QString, QString>& value)
{
    QJsonObject map;
    for (auto it = value.begin(); it != value.end(); ++it)
        map.insert(it.key(), it.value());
    m_object.insert(key, map);
}

} // namespace kv
