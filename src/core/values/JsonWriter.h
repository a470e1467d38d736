#pragma once

// Writing one JSON record. Keys come out sorted (QJsonObject keeps them so); optional values
// are written only when present, and some keys only when they differ from their default.

#include "core/values/EnumTable.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace kv {

// "8-4-4-4-12" in upper case, without braces.
QString uuidText(const QUuid& uuid);
// ISO-8601 in UTC, seconds precision ("2024-05-01T09:30:00Z").
QString dateText(const QDateTime& date);
// The bytes of a file: indented, keys sorted, slashes unescaped.
QByteArray jsonFileBytes(const QJsonObject& object);

class JsonWriter
{
public:
    JsonWriter() = default;
    explicit JsonWriter(QJsonObject start) : m_object(std::move(start)) {}

    void set(QStringView key, const QString& value) { m_object.insert(key, value); }
    void set(QStringView key, const char16_t* value) { m_object.insert(key, QString::fromUtf16(value)); }
    void set(QStringView key, bool value) { m_object.insert(key, value); }
    void set(QStringView key, double value) { m_object.insert(key, value); }
    void set(QStringView key, int value) { m_object.insert(key, value); }
    void set(QStringView key, qint64 value) { m_object.insert(key, value); }
    void set(QStringView key, const QUuid& value) { m_object.insert(key, uuidText(value)); }
    void set(QStringView key, const QDateTime& value) { m_object.insert(key, dateText(value)); }
    void set(QStringView key, const QStringList& value)
    {
        m_object.insert(key, QJsonArray::fromStringList(value));
    }
    void set(QStringView key, const QJsonObject& value) { m_object.insert(key, value); }
    void set(QStringView key, const QJsonArray& value) { m_object.insert(key, value); }
    void set(QStringView key, const QJsonValue& value) { m_object.insert(key, value); }
    void set(QStringView key, const QList<QUuid>& value);
    void set(QStringView key, const QList<double>& value);
    void set(QStringView key, const QMap<QString, QString>& value);

    template <class E>
    requires std::is_enum_v<E>
    void set(QStringView key, E value) { m_object.insert(key, rawText(value)); }

    template <class E>
    requires std::is_enum_v<E>
    void set(QStringView key, const QList<E>& values)
    {
        QJsonArray array;
        for (E v : values)
            array.append(rawText(v));
        m_object.insert(key, array);
    }

    template <class T> void setIfPresent(QStringView key, const std::optional<T>& value)
    {
        if (value) set(key, *value);
    }

    template <class T, class D> void setUnlessDefault(QStringView key, const T& value, const D& fallback)
    {
        if (!(value == fallback)) set(key, value);
    }

    // Writes a text only when it is not empty.
    void setIfNotEmpty(QStringView key, const QString& value)
    {
        if (!value.isEmpty()) set(key, value);
    }

    template <class T, class F> void setList(QStringView key, const QList<T>& values, F&& encodeOne)
    {
        QJsonArray array;
        for (const auto& v : values)
            array.append(encodeOne(v));
        m_object.insert(key, array);
    }

    const QJsonObject& object() const { return m_object; }
    QJsonObject take() { return std::move(m_object); }

private:
    QJsonObject m_object;
};

} // namespace kv
