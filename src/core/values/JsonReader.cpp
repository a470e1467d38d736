#include "core/values/JsonReader.h"

#include "core/values/TextRules.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace kv {

namespace {

// Below this many keys the object's own look-up costs no more than indexing the keys.
constexpr qsizetype kIndexedFrom = 9;

quint32 keyHash(QStringView key)
{
    quint32 hash = 2166136261u;
    for (const QChar c : key) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

} // namespace

JsonReader::JsonReader(QJsonObject object)
    : JsonReader(std::move(object), QString(), std::make_shared<State>())
{
}

JsonReader::JsonReader(QJsonObject object, QString path, std::shared_ptr<State> state)
    : m_object(std::move(object)), m_path(std::move(path)), m_state(std::move(state))
{
}

QString JsonReader::childPath(QStringView key) const
{
    if (m_path.isEmpty()) return key.toString();
    return m_path + u'.' + key.toString();
}

void JsonReader::failAt(JsonError::Kind kind, const QString& path, const QString& detail)
{
    if (!m_state->error) m_state->error = JsonError{kind, path, detail};
}

void JsonReader::fail(JsonError::Kind kind, QStringView key, const QString& detail)
{
    failAt(kind, key.isEmpty() ? m_path : childPath(key), detail);
}

QJsonValue JsonReader::valueOf(QStringView key) const
{
    const qsizetype count = m_object.size();
    if (count < kIndexedFrom) return m_object.value(key);
    if (m_keys.empty()) {
        size_t capacity = 16;
        while (capacity < static_cast<size_t>(count) * 2)
            capacity *= 2;
        m_keys.resize(capacity);
        qsizetype at = 0;
        for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it, ++at) {
            QString name = it.key();
            const quint32 hash = keyHash(name);
            for (size_t slot = hash & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
                KeySlot& taken = m_keys[slot];
                if (taken.at < 0) {
                    taken = KeySlot{at, hash, std::move(name)};
                    break;
                }
                // A key written twice answers with its first place, as the object's own look-up does.
                if (taken.hash == hash && taken.key == name) break;
            }
        }
    }
    const size_t mask = m_keys.size() - 1;
    const quint32 hash = keyHash(key);
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const KeySlot& taken = m_keys[slot];
        if (taken.at < 0) return QJsonValue(QJsonValue::Undefined);
        if (taken.hash == hash && QStringView(taken.key) == key) return (m_object.constBegin() + taken.at).value();
    }
}

bool JsonReader::has(QStringView key) const
{
    const QJsonValue v = valueOf(key);
    return !v.isUndefined() && !v.isNull();
}

std::optional<QJsonValue> JsonReader::typed(QStringView key, QJsonValue::Type type, const char16_t* expected)
{
    if (!ok()) return std::nullopt;
    const QJsonValue v = valueOf(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (v.type() != type) {
        fail(JsonError::Kind::wrongType, key, QString::fromUtf16(expected));
        return std::nullopt;
    }
    return v;
}

std::optional<QString> JsonReader::optString(QStringView key)
{
    if (auto v = typed(key, QJsonValue::String, u"a text")) return v->toString();
    return std::nullopt;
}

QString JsonReader::string(QStringView key, const QString& fallback)
{
    return optString(key).value_or(fallback);
}

QString JsonReader::requiredString(QStringView key)
{
    if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
    return string(key);
}

std::optional<bool> JsonReader::optBool(QStringView key)
{
    if (auto v = typed(key, QJsonValue::Bool, u"true or false")) return v->toBool();
    return std::nullopt;
}

bool JsonReader::boolean(QStringView key, bool fallback)
{
    return optBool(key).value_or(fallback);
}

bool JsonReader::requiredBool(QStringView key)
{
    if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
    return boolean(key, false);
}

std::optional<double> JsonReader::optNumber(QStringView key)
{
    if (auto v = typed(key, QJsonValue::Double, u"a number")) return v->toDouble();
    return std::nullopt;
}

double JsonReader::number(QStringView key, double fallback)
{
    return optNumber(key).value_or(fallback);
}

double JsonReader::requiredNumber(QStringView key)
{
    if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
    return number(key, 0);
}

std::optional<qint64> JsonReader::optInteger(QStringView key)
{
    const auto v = typed(key, QJsonValue::Double, u"a whole number");
    if (!v) return std::nullopt;
    const double d = v->toDouble();
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
        fail(JsonError::Kind::wrongType, key, u"a whole number"_qs);
        return std::nullopt;
    }
    return static_cast<qint64>(d);
}

qint64 JsonReader::integer(QStringView key, qint64 fallback)
{
    return optInteger(key).value_or(fallback);
}

qint64 JsonReader::requiredInteger(QStringView key)
{
    if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
    return integer(key, 0);
}

std::optional<QUuid> JsonReader::parseUuid(QStringView text)
{
    // 8-4-4-4-12 hexadecimal digits, read straight into the sixteen bytes; QUuid's own reading
    // would also take braces, and costs more than the rest of a step's decoding.
    if (text.size() != 36) return std::nullopt;
    quint8 bytes[16] = {};
    int filled = 0;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-') return std::nullopt;
            continue;
        }
        const int digit = hexValue(c);
        if (digit < 0) return std::nullopt;
        bytes[filled / 2] = static_cast<quint8>(filled % 2 ? bytes[filled / 2] | digit : digit << 4);
        ++filled;
    }
    const auto word = [&](int at, int length) {
        uint value = 0;
        for (int i = at; i < at + length; ++i)
            value = value << 8 | bytes[i];
        return value;
    };
    return QUuid(word(0, 4), static_cast<ushort>(word(4, 2)), static_cast<ushort>(word(6, 2)), bytes[8],
                 bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

std::optional<QUuid> JsonReader::optUuid(QStringView key)
{
    const auto v = typed(key, QJsonValue::String, u"a UUID text");
    if (!v) return std::nullopt;
    if (auto uuid = parseUuid(v->toString())) return uuid;
    fail(JsonError::Kind::badValue, key, u"“%1” is not a UUID"_qs.arg(v->toString()));
    return std::nullopt;
}

QUuid JsonReader::uuidOrNew(QStringView key)
{
    if (auto uuid = optUuid(key)) return *uuid;
    return QUuid::createUuid();
}

QUuid JsonReader::requiredUuid(QStringView key)
{
    if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
    return optUuid(key).value_or(QUuid());
}

std::optional<QDateTime> JsonReader::optDate(QStringView key)
{
    const auto v = typed(key, QJsonValue::String, u"a date text");
    if (!v) return std::nullopt;
    QDateTime date = QDateTime::fromString(v->toString(), Qt::ISODateWithMs);
    if (!date.isValid()) date = QDateTime::fromString(v->toString(), Qt::ISODate);
    if (!date.isValid()) {
        fail(JsonError::Kind::badValue, key, u"“%1” is not an ISO-8601 date"_qs.arg(v->toString()));
        return std::nullopt;
    }
    return date;
}

QDateTime JsonReader::requiredDate(QStringView key)
{
    if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
    return optDate(key).value_or(QDateTime());
}

QStringList JsonReader::stringList(QStringView key)
{
    QStringList out;
    forEachElement(key, QJsonValue::String, u"a text",
                   [&](const QJsonValue& v, const QString&) { out.append(v.toString()); });
    return ok() ? out : QStringList();
}

std::optional<QStringList> JsonReader::optStringList(QStringView key)
{
    if (!has(key)) return std::nullopt;
    QStringList list = stringList(key);
    if (!ok()) return std::nullopt;
    return list;
}

QList<double> JsonReader::numberList(QStringView key)
{
    QList<double> out;
    forEachElement(key, QJsonValue::Double, u"a number",
                   [&](const QJsonValue& v, const QString&) { out.append(v.toDouble()); });
    return ok() ? out : QList<double>();
}

QList<QUuid> JsonReader::uuidList(QStringView key)
{
    QList<QUuid> out;
    forEachElement(key, QJsonValue::String, u"a UUID text", [&](const QJsonValue& v, const QString& at) {
        if (auto uuid = parseUuid(v.toString()))
            out.append(*uuid);
        else
            failAt(JsonError::Kind::badValue, at, u"“%1” is not a UUID"_qs.arg(v.toString()));
    });
    return ok() ? out : QList<QUuid>();
}

QMap<QString, QString> JsonReader::stringMap(QStringView key)
{
    QMap<QString, QString> out;
    const auto v = typed(key, QJsonValue::Object, u"an object");
    if (!v) return out;
    const QJsonObject map = v->toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it.value().isString()) {
            failAt(JsonError::Kind::wrongType, childPath(key) + u'.' + it.key(), u"a text"_qs);
            return {};
        }
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

std::expected<QJsonObject, JsonError> JsonReader::parseObject(const QByteArray& bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(
            JsonError{JsonError::Kind::notJson, QString(),
                      u"%1 at character %2"_qs.arg(parseError.errorString()).arg(parseError.offset)});
    if (!document.isObject())
        return std::unexpected(JsonError{JsonError::Kind::wrongType, QString(), u"an object"_qs});
    return document.object();
}

} // namespace kv
