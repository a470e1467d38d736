#pragma once

// Strict reading of one JSON record.
//
// A reader walks a JSON object and remembers the first failure together with its key path;
// after a failure every further read answers a default, so decoding code reads straight
// through and checks ok() once at the end. Children share the failure with their parent: a
// failure anywhere in a nested record fails every record that contains it.
//
// Rules: a key holding null counts as absent; a value of the wrong JSON type fails; unknown
// keys are ignored; UUIDs are read in any letter case but braces are refused.

#include "core/values/EnumTable.h"
#include "core/values/JsonError.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace kv {

class JsonTape;

class JsonReader
{
public:
    explicit JsonReader(QJsonObject object);

    // A value read in another form than it was written, where that costs the value alone and the
    // record reads on: a text longer than its place keeps (JsonTextBounds) is cut to its first
    // characters, a date no project keeps (StoredDates) is left out.
    struct Adjustment
    {
        QString path;
        QString change; // words that follow the path ("had 1,001 characters, …, and was cut to its first 1,000")
        bool operator==(const Adjustment&) const = default;

        // "The value “name” had 1,001 characters, more than a name may have, and was cut to its first 1,000."
        QString sentence() const;
    };

    bool ok() const { return !m_state->error; }
    // Every adjustment of the record and the records inside it, in reading order.
    const QList<Adjustment>& adjustments() const { return *m_state->adjustments; }
    const JsonError& error() const { return *m_state->error; }
    // The record as QJsonDocument reads it.
    const QJsonObject& object() const;
    const QString& path() const { return m_path; }

    // Records a failure at a key of this record (the first failure wins).
    void fail(JsonError::Kind kind, QStringView key, const QString& detail = {});
    // Records a failure with a reason for a key that held a value of the right type but an unusable content.
    void failValue(QStringView key, const QString& reason) { fail(JsonError::Kind::badValue, key, reason); }

    // Present and not null.
    bool has(QStringView key) const;

    // Texts.
    std::optional<QString> optString(QStringView key);
    QString string(QStringView key, const QString& fallback = {});
    QString requiredString(QStringView key);

    // Flags.
    std::optional<bool> optBool(QStringView key);
    bool boolean(QStringView key, bool fallback);
    bool requiredBool(QStringView key);

    // Numbers: any JSON number.
    std::optional<double> optNumber(QStringView key);
    double number(QStringView key, double fallback);
    double requiredNumber(QStringView key);

    // Integers: a JSON number without a fractional part that fits 64 bits.
    std::optional<qint64> optInteger(QStringView key);
    qint64 integer(QStringView key, qint64 fallback);
    qint64 requiredInteger(QStringView key);

    // UUIDs.
    std::optional<QUuid> optUuid(QStringView key);
    QUuid uuidOrNew(QStringView key); // absent gives a fresh random UUID
    QUuid requiredUuid(QStringView key);

    // Dates as ISO-8601 texts.
    std::optional<QDateTime> optDate(QStringView key);
    QDateTime requiredDate(QStringView key);

    // Lists and maps of plain values.
    QStringList stringList(QStringView key);
    std::optional<QStringList> optStringList(QStringView key);
    QList<double> numberList(QStringView key);
    QList<QUuid> uuidList(QStringView key);
    QMap<QString, QString> stringMap(QStringView key);
    // A list of lists of texts; an element of another type fails at its place ("rows[1][0]").
    QList<QStringList> textRows(QStringView key);

    // Enumerations persisted as raw texts (matched exactly).
    template <class E> std::optional<E> optEnum(QStringView key)
    {
        const auto text = optString(key);
        if (!text) return std::nullopt;
        if (auto value = enumFromRaw<E>(*text)) return value;
        failValue(key, u"“%1” is not one of its known values"_qs.arg(*text));
        return std::nullopt;
    }
    template <class E> E enumeration(QStringView key, E fallback)
    {
        return optEnum<E>(key).value_or(fallback);
    }
    template <class E> E requiredEnum(QStringView key, E fallback)
    {
        if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
        return enumeration<E>(key, fallback);
    }
    template <class E> QList<E> enumList(QStringView key)
    {
        QList<E> out;
        eachText(key, u"a text", [&](const QString& text, const QString& at) {
            if (auto value = enumFromRaw<E>(text))
                out.append(*value);
            else
                failAt(JsonError::Kind::badValue, at, u"“%1” is not one of its known values"_qs.arg(text));
        });
        return out;
    }

    // The value under a key as QJsonDocument reads it; undefined where absent.
    QJsonValue json(QStringView key) const;

    // A nested record: decode(JsonReader&) reads it. Absent gives none.
    template <class F>
    auto optObject(QStringView key, F&& decode) -> std::optional<std::invoke_result_t<F, JsonReader&>>
    {
        std::optional<JsonReader> child = childObject(key);
        if (!child) return std::nullopt;
        auto value = decode(*child);
        if (!ok()) return std::nullopt;
        return value;
    }

    template <class F>
    auto requiredObject(QStringView key, F&& decode) -> std::optional<std::invoke_result_t<F, JsonReader&>>
    {
        if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
        return optObject(key, std::forward<F>(decode));
    }

    // A list of records; absent gives an empty list.
    template <class F>
    auto objectList(QStringView key, F&& decode) -> QList<std::invoke_result_t<F, JsonReader&>>
    {
        QList<std::invoke_result_t<F, JsonReader&>> out;
        eachObject(key, [&](JsonReader& child) {
            auto value = decode(child);
            if (ok()) out.append(std::move(value));
        });
        if (!ok()) out.clear();
        return out;
    }

    // A map from text to records; absent gives an empty map.
    template <class F>
    auto objectMap(QStringView key, F&& decode) -> QMap<QString, std::invoke_result_t<F, JsonReader&>>
    {
        QMap<QString, std::invoke_result_t<F, JsonReader&>> out;
        eachEntry(key, [&](const QString& name, JsonReader& child) {
            auto value = decode(child);
            if (ok()) out.insert(name, std::move(value));
        });
        if (!ok()) out.clear();
        return out;
    }

    // One element of a list that could not be read: the element as it was written and why.
    struct Unread
    {
        QJsonValue written;
        JsonError why;

        bool operator==(const Unread&) const = default;

        // The list as written: the elements that were read, then the unread ones as they were.
        static QJsonArray appendedTo(QJsonArray read, const QList<Unread>& unread)
        {
            for (const auto& element : unread)
                read.append(element.written);
            return read;
        }
    };

    // A list of records where one that cannot be read does not fail the others: it goes into
    // `unread` as it was written, with its failure (the key path counted from this record), and
    // the rest are read. A value under the key that is no list fails this record as usual.
    template <class F>
    auto objectListKeeping(QStringView key, F&& decode, QList<Unread>& unread)
        -> QList<std::invoke_result_t<F, JsonReader&>>
    {
        QList<std::invoke_result_t<F, JsonReader&>> out;
        eachObjectKeeping(key, [&](JsonReader& child) {
            auto value = decode(child);
            if (child.ok()) out.append(std::move(value));
        }, unread);
        return out;
    }

    // Reads a whole record: decode(JsonReader&) gives the value, or the first failure.
    template <class F>
    static auto decode(const QJsonObject& object, F&& decode)
        -> std::expected<std::invoke_result_t<F, JsonReader&>, JsonError>
    {
        JsonReader reader(object);
        auto value = decode(reader);
        if (!reader.ok()) return std::unexpected(reader.error());
        return value;
    }

    // Parses a JSON document that must hold an object, then reads it; the adjustments made on the
    // way go into `adjustments` where given.
    template <class F>
    static auto decodeBytes(const QByteArray& bytes, F&& decodeFn, QList<Adjustment>* adjustments = nullptr)
        -> std::expected<std::invoke_result_t<F, JsonReader&>, JsonError>
    {
        std::optional<std::invoke_result_t<F, JsonReader&>> value;
        std::optional<JsonError> failure;
        if (auto unparsed = readBytes(bytes, [&](JsonReader& reader) {
                value.emplace(decodeFn(reader));
                if (!reader.ok()) failure = reader.error();
                if (adjustments) *adjustments = reader.adjustments();
            }))
            failure = std::move(unparsed);
        if (failure) return std::unexpected(std::move(*failure));
        return std::move(*value);
    }

    static std::expected<QJsonObject, JsonError> parseObject(const QByteArray& bytes);

    // The UUID of a text in any letter case, without braces; none for anything else.
    static std::optional<QUuid> parseUuid(QStringView text);

private:
    struct State
    {
        std::optional<JsonError> error;
        std::shared_ptr<QList<Adjustment>> adjustments = std::make_shared<QList<Adjustment>>();
    };

    JsonReader(QJsonObject object, QString path, std::shared_ptr<State> state);
    JsonReader(const JsonTape* tape, quint32 node, QString path, std::shared_ptr<State> state);

    // Runs read over the document's object (a failure to parse is answered instead); read
    // records its own failure.
    static std::optional<JsonError> readBytes(const QByteArray& bytes, const std::function<void(JsonReader&)>& read);

    // A value under a key: a node of the tape, or the object's own value (none for the tape's, so
    // that a look-up in the tape makes and moves no QJsonValue).
    struct Found
    {
        QJsonValue::Type type = QJsonValue::Undefined;
        quint32 node = 0;
        std::optional<QJsonValue> value;
    };
    Found find(QStringView key) const;
    QString childPath(QStringView key) const;
    // The value under a key, as the object's own look-up gives it; a record of many keys is
    // indexed at its first look-up, since a decoder reads most of its keys and the object's own
    // look-up compares texts along a binary search at every read.
    QJsonValue valueOf(QStringView key) const;
    void failAt(JsonError::Kind kind, const QString& path, const QString& detail);
    // Looks up a key of one JSON type; records a type failure for any other type.
    std::optional<Found> typed(QStringView key, QJsonValue::Type type, const char16_t* expected);
    QString textOf(const Found& found) const;
    double numberOf(const Found& found) const;
    // A text cut to the bound of its place (JsonTextBounds), recorded as an adjustment.
    QString boundedText(const Found& found, QStringView key, bool listed, const QString& at);

    std::optional<JsonReader> childObject(QStringView key);
    // The elements of a list under a key, each with its key path; absent gives none, anything but
    // a list fails, and so does an element of another type.
    void eachElement(QStringView key, QJsonValue::Type type, const char16_t* expected,
                     const std::function<void(const Found&, const QString& at)>& each);
    void eachElementOf(const Found& list, const QString& base, QJsonValue::Type type, const char16_t* expected,
                       const std::function<void(const Found&, const QString& at)>& each);
    void eachText(QStringView key, const char16_t* expected,
                  const std::function<void(const QString&, const QString& at)>& each);
    void eachObject(QStringView key, const std::function<void(JsonReader&)>& each);
    void eachObjectKeeping(QStringView key, const std::function<void(JsonReader&)>& each, QList<Unread>& unread);
    void eachEntry(QStringView key, const std::function<void(const QString&, JsonReader&)>& each);

    // A slot of the index, small and plain: an index is made for most records a file holds.
    struct KeySlot
    {
        qint32 at = -1; // the key's place among the object's keys, or its value's node; -1 for an empty slot
        quint32 hash = 0;
        quint32 keyNode = 0; // the tape's keys
    };

    mutable QJsonObject m_object; // read from the tape at the first call of object()
    const JsonTape* m_tape = nullptr;
    quint32 m_node = 0;
    QString m_path;
    std::shared_ptr<State> m_state;
    mutable std::vector<KeySlot> m_keys; // open addressing by hash; empty until indexed
    mutable QStringList m_objectKeys;    // the object's own keys, in their places, once indexed
};

} // namespace kv
