#include "core/values/JsonReader.h"

#include "core/values/TextRules.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace kv {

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

bool JsonReader::has(QStringView key) const
{
    const QJsonValue v = m_object.value(key);
    return !v.isUndefined() && !v.isNull();
}

std::optional<QJsonValue> JsonReader::typed(QStringView key, QJsonValue::Type type, const char16_t* expected)
{
    if (!ok()) return std::nullopt;
    const QJsonValue v = m_object.value(key);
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
    // 8-4-4-4-12 hexadecimal digits; QUuid itself would also take braces.
    if (text.size() != 36) return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const QChar c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != u'-' : !isHexDigit(c)) return std::nullopt;
    }
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text != u"00000000-0000-0000-0000-000000000000") return std::nullopt;
    return uuid;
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
