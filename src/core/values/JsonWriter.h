#pragma once

// Writing one JSON record. Keys come out sorted (as QJsonObject keeps them); optional values
// are written only when present, and some keys only when they differ from their default.

#include "core/values/EnumTable.h"
#include "core/values/IndentedJson.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>
#include <string>

namespace kv {

// "8-4-4-4-12" in upper case, without braces.
QString uuidText(const QUuid& uuid);
// ISO-8601 in UTC, seconds precision ("2024-05-01T09:30:00Z").
QString dateText(const QDateTime& date);
// The bytes of a file: indented, keys sorted, slashes unescaped.
QByteArray jsonFileBytes(const QJsonObject& object);

// Writes an object either as a QJsonObject or, made by text(), straight as the bytes an indented
// QJsonDocument would hold for it. A key written twice keeps its last value.
class JsonWriter
{
public:
    JsonWriter() = default;
    explicit JsonWriter(QJsonObject start) : m_object(std::move(start)) {}
    // A writer of text: the object as it stands in an indented document, its closing brace at
    // `depth` levels of indent (0 for the document's own object).
    static JsonWriter text(int depth);
    bool writesText() const { return m_text != nullptr; }

    void set(QStringView key, const QString& value);
    void set(QStringView key, const char16_t* value) { set(key, QString::fromUtf16(value)); }
    void set(QStringView key, bool value);
    void set(QStringView key, double value);
    void set(QStringView key, int value) { set(key, qint64(value)); }
    void set(QStringView key, qint64 value);
    void set(QStringView key, const QUuid& value);
    void set(QStringView key, const QDateTime& value) { set(key, dateText(value)); }
    void set(QStringView key, const QStringList& value);
    void set(QStringView key, const QList<QStringList>& rows);
    void set(QStringView key, const QJsonObject& value) { set(key, QJsonValue(value)); }
    void set(QStringView key, const QJsonArray& value) { set(key, QJsonValue(value)); }
    void set(QStringView key, const QJsonValue& value);
    void set(QStringView key, const QList<QUuid>& value);
    void set(QStringView key, const QList<double>& value);
    void set(QStringView key, const QMap<QString, QString>& value);

    template <class E>
    requires std::is_enum_v<E>
    void set(QStringView key, E value) { set(key, rawText(value)); }

    template <class E>
    requires std::is_enum_v<E>
    void set(QStringView key, const QList<E>& values)
    {
        QStringList texts;
        texts.reserve(values.size());
        for (E v : values)
            texts.append(rawText(v));
        set(key, texts);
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
        if (m_text) {
            QByteArray& out = startValue(key);
            openList(out, values.isEmpty());
            for (qsizetype i = 0; i < values.size(); ++i) {
                IndentedJson::appendIndent(out, m_text->depth + 2);
                IndentedJson::appendValue(out, QJsonValue(encodeOne(values[i])), m_text->depth + 2);
                out.append(i + 1 < values.size() ? ",\n" : "\n");
            }
            closeList(out, values.isEmpty());
            return;
        }
        QJsonArray array;
        for (const auto& v : values)
            array.append(encodeOne(v));
        m_object.insert(key, array);
    }

    // An object under the key, written by `write(JsonWriter&)`.
    template <class F> void setObject(QStringView key, F&& write)
    {
        if (m_text) {
            QByteArray& out = startValue(key);
            JsonWriter child = text(m_text->depth + 1);
            write(child);
            child.appendText(out);
            return;
        }
        JsonWriter child;
        write(child);
        m_object.insert(key, child.take());
    }

    // A list of objects under the key, each written by `writeOne(JsonWriter&, const T&)`, and then
    // the values of `after` as they are.
    template <class T, class F>
    void setObjectList(QStringView key, const QList<T>& values, F&& writeOne, const QJsonArray& after = {})
    {
        if (m_text) {
            QByteArray& out = startValue(key);
            const qsizetype count = values.size() + after.size();
            openList(out, count == 0);
            for (qsizetype i = 0; i < values.size(); ++i) {
                IndentedJson::appendIndent(out, m_text->depth + 2);
                JsonWriter child = text(m_text->depth + 2);
                writeOne(child, values[i]);
                child.appendText(out);
                out.append(i + 1 < count ? ",\n" : "\n");
            }
            for (qsizetype i = 0; i < after.size(); ++i) {
                IndentedJson::appendIndent(out, m_text->depth + 2);
                IndentedJson::appendValue(out, after[i], m_text->depth + 2);
                out.append(values.size() + i + 1 < count ? ",\n" : "\n");
            }
            closeList(out, count == 0);
            return;
        }
        QJsonArray array;
        for (const auto& v : values) {
            JsonWriter child;
            writeOne(child, v);
            array.append(child.take());
        }
        for (const QJsonValue& v : after)
            array.append(v);
        m_object.insert(key, array);
    }

    // The object; only for a writer that is not one of text.
    const QJsonObject& object() const { return m_object; }
    QJsonObject take() { return std::move(m_object); }
    // The object's text, keys sorted: from its opening brace to its closing one.
    QByteArray takeText();
    void appendText(QByteArray& out) const;

private:
    struct TextEntry
    {
        qsizetype keyAt;
        qsizetype keySize;
        qsizetype valueAt;
        qsizetype valueEnd;
    };
    struct TextState
    {
        int depth = 0;
        QByteArray values;
        std::u16string keys;
        QList<TextEntry> entries;
        qsizetype open = -1; // the entry whose value is being written
    };

    // The value bytes of a new entry under the key; they end where the next entry starts.
    QByteArray& startValue(QStringView key);
    void openList(QByteArray& out, bool empty) const;
    void closeList(QByteArray& out, bool empty) const;

    QJsonObject m_object;
    std::unique_ptr<TextState> m_text;
};

// The bytes of a file whose object `write(JsonWriter&)` writes: the same as jsonFileBytes() of
// the object.
template <class F> QByteArray jsonFileText(F&& write)
{
    JsonWriter w = JsonWriter::text(0);
    write(w);
    QByteArray text = w.takeText();
    text += '\n';
    return text;
}

} // namespace kv
