#include "core/values/JsonWriter.h"

#include <QJsonDocument>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>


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

JsonWriter JsonWriter::text(int depth)
{
    JsonWriter w;
    w.m_text = std::make_unique<TextState>();
    w.m_text->depth = depth;
    w.m_text->entries.reserve(16);
    w.m_text->keys.reserve(160);
    w.m_text->values.reserve(512);
    return w;
}

QByteArray& JsonWriter::startValue(QStringView key)
{
    TextState& t = *m_text;
    if (t.open >= 0) t.entries[t.open].valueEnd = t.values.size();
    t.entries.append({qsizetype(t.keys.size()), key.size(), t.values.size(), -1});
    t.keys.append(reinterpret_cast<const char16_t*>(key.utf16()), size_t(key.size()));
    t.open = t.entries.size() - 1;
    return t.values;
}

void JsonWriter::openList(QByteArray& out, bool empty) const
{
    out.append("[\n");
    if (empty) IndentedJson::appendIndent(out, m_text->depth + 1);
}

void JsonWriter::closeList(QByteArray& out, bool empty) const
{
    if (!empty) IndentedJson::appendIndent(out, m_text->depth + 1);
    out.append(']');
}

void JsonWriter::appendText(QByteArray& out) const
{
    TextState& t = *m_text;
    if (t.open >= 0) {
        t.entries[t.open].valueEnd = t.values.size();
        t.open = -1;
    }
    const auto keyOf = [&t](const TextEntry& e) {
        return std::u16string_view(t.keys.data() + e.keyAt, size_t(e.keySize));
    };
    // Keys in the order of their UTF-16 units; of a key written twice, the last value stands.
    // A record has a few dozen keys at most: sorted by insertion, which keeps equal keys in order.
    QVarLengthArray<qsizetype, 48> order;
    order.reserve(t.entries.size());
    for (qsizetype i = 0; i < t.entries.size(); ++i) {
        const std::u16string_view key = keyOf(t.entries[i]);
        qsizetype at = order.size();
        order.append(i);
        for (; at > 0 && key < keyOf(t.entries[order[at - 1]]); --at)
            order[at] = order[at - 1];
        order[at] = i;
    }
    // Written through a pointer into room for the most it can take, then cut to what it took.
    qsizetype most = out.size() + t.values.size() + 4 * qsizetype(t.depth) + 4;
    for (const TextEntry& e : t.entries)
        most += 4 * qsizetype(t.depth + 1) + 6 * e.keySize + 6;
    const qsizetype start = out.size();
    if (out.capacity() < most) out.reserve(std::max(most, 2 * out.capacity()));
    out.resize(most);
    char* at = out.data() + start;
    const auto indent = [&at](int depth) {
        std::memset(at, ' ', size_t(4 * depth));
        at += 4 * depth;
    };
    *at++ = '{';
    *at++ = '\n';
    bool first = true;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const TextEntry& e = t.entries[order[i]];
        if (i + 1 < order.size() && keyOf(t.entries[order[i + 1]]) == keyOf(e)) continue;
        if (!first) {
            *at++ = ',';
            *at++ = '\n';
        }
        first = false;
        indent(t.depth + 1);
        const std::u16string_view key = keyOf(e);
        if (std::ranges::all_of(key, [](char16_t c) { return c >= 0x20 && c < 0x7f && c != u'"' && c != u'\\'; })) {
            *at++ = '"';
            for (char16_t c : key)
                *at++ = char(c);
            *at++ = '"';
        } else {
            // A key that needs escaping: written by the text writer, then on through the pointer.
            out.resize(at - out.constData());
            IndentedJson::appendString(out, QStringView(key.data(), qsizetype(key.size())));
            const qsizetype written = out.size();
            out.resize(most + 6 * qsizetype(key.size()));
            at = out.data() + written;
        }
        *at++ = ':';
        *at++ = ' ';
        std::memcpy(at, t.values.constData() + e.valueAt, size_t(e.valueEnd - e.valueAt));
        at += e.valueEnd - e.valueAt;
    }
    if (!first) *at++ = '\n';
    indent(t.depth);
    *at++ = '}';
    out.resize(at - out.constData());
}

QByteArray JsonWriter::takeText()
{
    QByteArray out;
    appendText(out);
    m_text.reset();
    return out;
}

void JsonWriter::set(QStringView key, const QString& value)
{
    if (m_text)
        IndentedJson::appendString(startValue(key), value);
    else
        m_object.insert(key, value);
}

void JsonWriter::set(QStringView key, bool value)
{
    if (m_text)
        startValue(key).append(value ? "true" : "false");
    else
        m_object.insert(key, value);
}

void JsonWriter::set(QStringView key, double value)
{
    if (m_text)
        IndentedJson::appendNumber(startValue(key), value);
    else
        m_object.insert(key, value);
}

void JsonWriter::set(QStringView key, qint64 value)
{
    if (m_text)
        IndentedJson::appendInteger(startValue(key), value);
    else
        m_object.insert(key, value);
}

void JsonWriter::set(QStringView key, const QUuid& value)
{
    if (!m_text) {
        m_object.insert(key, uuidText(value));
        return;
    }
    // "8-4-4-4-12" upper-case hex digits, quoted.
    static constexpr char digits[] = "0123456789ABCDEF";
    char text[38];
    char* at = text;
    const auto hex = [&at](quint64 v, int count) {
        for (int shift = 4 * (count - 1); shift >= 0; shift -= 4)
            *at++ = digits[(v >> shift) & 0xf];
    };
    *at++ = '"';
    hex(value.data1, 8);
    *at++ = '-';
    hex(value.data2, 4);
    *at++ = '-';
    hex(value.data3, 4);
    *at++ = '-';
    hex(quint64(value.data4[0]) << 8 | value.data4[1], 4);
    *at++ = '-';
    for (int i = 2; i < 8; ++i)
        hex(value.data4[i], 2);
    *at++ = '"';
    startValue(key).append(text, at - text);
}

void JsonWriter::set(QStringView key, const QStringList& value)
{
    if (!m_text) {
        m_object.insert(key, QJsonArray::fromStringList(value));
        return;
    }
    QByteArray& out = startValue(key);
    openList(out, value.isEmpty());
    for (qsizetype i = 0; i < value.size(); ++i) {
        IndentedJson::appendIndent(out, m_text->depth + 2);
        IndentedJson::appendString(out, value[i]);
        out.append(i + 1 < value.size() ? ",\n" : "\n");
    }
    closeList(out, value.isEmpty());
}

void JsonWriter::set(QStringView key, const QList<QStringList>& rows)
{
    if (!m_text) {
        QJsonArray array;
        for (const QStringList& row : rows)
            array.append(QJsonArray::fromStringList(row));
        m_object.insert(key, array);
        return;
    }
    QByteArray& out = startValue(key);
    const int depth = m_text->depth;
    openList(out, rows.isEmpty());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        IndentedJson::appendIndent(out, depth + 2);
        out.append("[\n");
        if (row.isEmpty()) IndentedJson::appendIndent(out, depth + 2);
        for (qsizetype i = 0; i < row.size(); ++i) {
            IndentedJson::appendIndent(out, depth + 3);
            IndentedJson::appendString(out, row[i]);
            out.append(i + 1 < row.size() ? ",\n" : "\n");
        }
        if (!row.isEmpty()) IndentedJson::appendIndent(out, depth + 2);
        out.append(r + 1 < rows.size() ? "],\n" : "]\n");
    }
    closeList(out, rows.isEmpty());
}

void JsonWriter::set(QStringView key, const QJsonValue& value)
{
    if (m_text)
        IndentedJson::appendValue(startValue(key), value, m_text->depth + 1);
    else
        m_object.insert(key, value);
}

void JsonWriter::set(QStringView key, const QList<QUuid>& value)
{
    if (m_text) {
        QStringList texts;
        texts.reserve(value.size());
        for (const QUuid& id : value)
            texts.append(uuidText(id));
        set(key, texts);
        return;
    }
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
    set(key, QJsonValue(array));
}

void JsonWriter::set(QStringView key, const QMap<QString, QString>& value)
{
    QJsonObject map;
    for (auto it = value.begin(); it != value.end(); ++it)
        map.insert(it.key(), it.value());
    set(key, QJsonValue(map));
}

} // namespace kv
