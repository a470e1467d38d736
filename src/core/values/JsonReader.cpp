/*
 * Reads checked values out of a JSON object by key, from a JsonTape over the raw bytes or, without
 * one, from a QJsonObject. A read finds the value in either backing, checks its type in typed and
 * then converts it. Child readers normally share their parent's State, so the first failure is
 * kept with its key path and later typed reads yield nothing; a caller can read a whole record and
 * check ok() at the end. Values that are cut or left out are noted there as adjustments and do not
 * fail the read.
 */
#include "core/values/JsonReader.h"

#include "core/values/JsonTape.h"
#include "core/values/JsonTextBounds.h"
#include "core/values/StoredDates.h"
#include "core/values/TextRules.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

#include <array>
#include <cmath>

namespace kv {

namespace {

// Below this many keys the object's own look-up costs no more than indexing the keys.
constexpr qsizetype kIndexedFrom = 9;

// The value of each ASCII hexadecimal digit, -1 for every other character below 128.
constexpr auto kHexValues = [] {
    std::array<qint8, 128> values{};
    // Filled with -1 first, since the zeros of the initialisation would make every character read
    // as the digit 0.
    for (auto& value : values)
        value = -1;
    for (int c = 0; c < 10; ++c)
        values[size_t('0' + c)] = qint8(c);
    for (int c = 0; c < 6; ++c)
        values[size_t('a' + c)] = values[size_t('A' + c)] = qint8(10 + c);
    return values;
}();

int hexValue(char16_t c)
{
    // The comparison keeps the index inside the table for characters beyond ASCII.
    return c < 128 ? kHexValues[c] : -1;
}

char16_t unitOf(QChar c)
{
    return c.unicode();
}

char16_t unitOf(char c)
{
    // The cast keeps a byte at 0 to 255; where char is signed, 0xC3 would otherwise widen to
    // 0xFFC3.
    return static_cast<unsigned char>(c);
}

// The UUID of 8-4-4-4-12 hexadecimal digits in any letter case, read straight into its sixteen
// bytes; QUuid's own reading would also take braces, and costs more than the rest of a step's
// decoding. Over the characters of a text or the bytes of a plain one.
template <class Text> std::optional<QUuid> uuidOf(const Text& text)
{
    // The length is settled first, so the fixed positions below all lie inside the text.
    if (text.size() != 36) return std::nullopt;
    if (unitOf(text[8]) != u'-' || unitOf(text[13]) != u'-' || unitOf(text[18]) != u'-' ||
        unitOf(text[23]) != u'-')
        return std::nullopt;
    // Where each of the sixteen bytes starts: two digits, between the dashes.
    static constexpr std::array<quint8, 16> starts{0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    quint8 bytes[16] = {};
    for (size_t b = 0; b < 16; ++b) {
        const int high = hexValue(unitOf(text[starts[b]]));
        const int low = hexValue(unitOf(text[starts[b] + 1]));
        // Either value being -1 sets the sign bit of the two together, so one test covers both
        // digits.
        if ((high | low) < 0) return std::nullopt;
        // "a7" gives 10 << 4 | 7, which is 167.
        bytes[b] = static_cast<quint8>(high << 4 | low);
    }
    // Joins bytes with the first one highest, the order in which a UUID is written: 0x12 and 0x34
    // give 0x1234.
    const auto word = [&](int at, int length) {
        uint value = 0;
        for (int i = at; i < at + length; ++i)
            value = value << 8 | bytes[i];
        return value;
    };
    return QUuid(word(0, 4), static_cast<ushort>(word(4, 2)), static_cast<ushort>(word(6, 2)), bytes[8],
                 bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

// The key paths of the elements of a list (or the entries of a map), one after the other in one
// text rewritten in place: "list" gives "list[0]", then "list[1]", and so on. A reader handed the
// text for an element has let go of it by the next one, so the text is written without a new
// allocation for every element, and the path of a failure is still the whole path.
class ElementPaths
{
public:
    // The length comes from m_path because `base` has been moved from by then; this needs m_path
    // to be declared before m_base.
    explicit ElementPaths(QString base)
        : m_path(std::move(base)), m_base(m_path.size())
    {
    }

    // Writes the digits from the back of the array, so 12 puts down '2', then '1', and gives
    // "[12]". The 24 places are enough for the 20 digits of the largest quint64.
    const QString& index(qsizetype i)
    {
        char16_t digits[24];
        qsizetype first = qsizetype(std::size(digits));
        auto n = quint64(i);
        // The body runs before the test, so that index 0 still gets its digit.
        do {
            digits[--first] = char16_t(u'0' + n % 10);
            n /= 10;
        } while (n);
        return place(u'[', QStringView(digits + first, digits + std::size(digits)), u"]");
    }

    // For a map at "styles", the name "title" gives "styles.title".
    const QString& entry(QStringView name) { return place(u'.', name, u""); }

private:
    const QString& place(QChar opening, QStringView name, QStringView closing)
    {
        // Room for most places once, at the first one; an empty list costs nothing.
        if (!m_grown) m_path.reserve(m_base + 16);
        m_grown = true;
        // Drops the place of the previous element and keeps the base. The returned reference shows
        // the new path from here on, so a caller that needs the old one must have copied it.
        m_path.truncate(m_base);
        m_path.append(opening);
        m_path.append(name);
        m_path.append(closing);
        return m_path;
    }

    QString m_path;
    qsizetype m_base = 0;
    bool m_grown = false;
};

} // namespace

// A reader for a whole record: an empty path, so that keys stand alone in messages, and a State of
// its own.
JsonReader::JsonReader(QJsonObject object)
    : JsonReader(std::move(object), QString(), std::make_shared<State>())
{
}

JsonReader::JsonReader(QJsonObject object, QString path, std::shared_ptr<State> state)
    : m_object(std::move(object)), m_path(std::move(path)), m_state(std::move(state))
{
}

// The tape is held by a plain pointer and not owned, so it has to outlive this reader and the
// children made from it.
JsonReader::JsonReader(const JsonTape* tape, quint32 node, QString path, std::shared_ptr<State> state)
    : m_tape(tape), m_node(node), m_path(std::move(path)), m_state(std::move(state))
{
}

const QJsonObject& JsonReader::object() const
{
    // Built from the tape at the first call and kept for later ones. An empty m_object is the sign
    // that nothing was built yet, so an object without keys is built again at each call.
    if (m_tape && m_object.isEmpty()) m_object = m_tape->json(m_node).toObject();
    return m_object;
}

// The returned error tells only that the bytes could not be read as a JSON object. What goes wrong
// with single values inside `read` stays in the reader, and `read` has to check it there.
std::optional<JsonError> JsonReader::readBytes(const QByteArray& bytes,
                                               const std::function<void(JsonReader&)>& read)
{
    // The plain forms are read straight from the bytes; QJsonDocument reads the rest, and tells
    // every error.
    JsonTape tape;
    if (tape.read(bytes)) {
        // The tape is local to this block, so no reader made from it may be kept after `read`
        // returns.
        JsonReader reader(&tape, 0, QString(), std::make_shared<State>());
        read(reader);
        return std::nullopt;
    }
    auto object = parseObject(bytes);
    if (!object) return object.error();
    JsonReader reader(std::move(*object));
    read(reader);
    return std::nullopt;
}

QString JsonReader::childPath(QStringView key) const
{
    // At the top level the key is the whole path; below it, "fields[3]" and "minimum" give
    // "fields[3].minimum".
    if (m_path.isEmpty()) return key.toString();
    QString path;
    path.reserve(m_path.size() + 1 + key.size());
    path.append(QStringView(m_path));
    path.append(u'.');
    path.append(key);
    return path;
}

void JsonReader::failAt(JsonError::Kind kind, const QString& path, const QString& detail)
{
    // The first failure wins, so the message points at the place where reading went wrong and not
    // at something that followed from it.
    if (!m_state->error) m_state->error = JsonError{kind, path, detail};
}

void JsonReader::fail(JsonError::Kind kind, QStringView key, const QString& detail)
{
    // An empty key stands for this object itself, so its own path is reported.
    failAt(kind, key.isEmpty() ? m_path : childPath(key), detail);
}

// The look-up for the QJsonObject backing. Larger objects get a hash table at their first look-up,
// with a colliding key moved on to the next free slot; there `at` is the position of the key in
// m_objectKeys. It is not rebuilt, so m_object must not change afterwards.
QJsonValue JsonReader::valueOf(QStringView key) const
{
    const qsizetype count = m_object.size();
    if (count < kIndexedFrom) return m_object.value(key);
    if (m_keys.empty()) {
        // A power of two at least twice the number of keys: 9 keys need 18, so 16 becomes 32. At
        // least half the slots stay free, which is what ends the probing loops.
        size_t capacity = 16;
        while (capacity < static_cast<size_t>(count) * 2)
            capacity *= 2;
        m_keys.resize(capacity);
        m_objectKeys = m_object.keys();
        for (qint32 at = 0; at < qint32(m_objectKeys.size()); ++at) {
            const QString& name = m_objectKeys[at];
            const quint32 hash = JsonTape::keyHash(name);
            // The mask replaces a division and wraps at the end: with 32 slots, a hash of 0x5F
            // starts at slot 31 and goes on at slot 0.
            for (size_t slot = hash & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
                KeySlot& taken = m_keys[slot];
                if (taken.at < 0) {
                    taken = KeySlot{at, hash, 0};
                    break;
                }
                // A key written twice answers with its first place, as the object's own look-up does.
                if (taken.hash == hash && m_objectKeys[taken.at] == name) break;
            }
        }
    }
    const size_t mask = m_keys.size() - 1;
    const quint32 hash = JsonTape::keyHash(key);
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const KeySlot& taken = m_keys[slot];
        // A free slot ends the search: the key would have been placed here or earlier.
        if (taken.at < 0) return QJsonValue(QJsonValue::Undefined);
        // The hashes are compared first, so texts are compared only where a match is likely.
        // keys() follows the order of iteration, so a position in it also finds the value.
        if (taken.hash == hash && QStringView(m_objectKeys[taken.at]) == key)
            return (m_object.constBegin() + taken.at).value();
    }
}

// Finds a value in either backing. With a tape, the result carries a node number and a type;
// without one, it carries the QJsonValue. Code that uses a Found therefore has to ask m_tape which
// of the two to read.
JsonReader::Found JsonReader::find(QStringView key) const
{
    Found found;
    if (!m_tape) {
        found.value = valueOf(key);
        found.type = found.value->type();
        return found;
    }
    // A key written twice answers with its last value, as QJsonDocument keeps it.
    const JsonTape::Node& record = m_tape->node(m_node);
    qsizetype at = -1;
    if (record.count < kIndexedFrom) {
        // A member is a key node with its value node right behind it, and the `next` of the value
        // leads to the following key, past anything nested in the value.
        quint32 member = m_node + 1;
        for (quint32 i = 0; i < record.count; ++i) {
            // The scan goes on after a match, so that a later member with the same key replaces
            // it.
            if (m_tape->textEquals(member, key)) at = member + 1;
            member = m_tape->node(member + 1).next;
        }
    } else {
        // Built once, at the first look-up in a larger object. Here `at` is the number of the
        // value node, not a position as in valueOf; m_tape decides which meaning the table has.
        if (m_keys.empty()) {
            size_t capacity = 16;
            while (capacity < size_t(record.count) * 2)
                capacity *= 2;
            m_keys.resize(capacity);
            quint32 member = m_node + 1;
            for (quint32 i = 0; i < record.count; ++i) {
                const quint32 hash = m_tape->textHash(member);
                for (size_t slot = hash & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
                    KeySlot& taken = m_keys[slot];
                    if (taken.at < 0) {
                        taken.at = qint32(member + 1);
                        taken.hash = hash;
                        taken.keyNode = member;
                        break;
                    }
                    if (taken.hash == hash && m_tape->text(taken.keyNode) == m_tape->text(member)) {
                        // The slot keeps its first key node, whose text is the same, and moves on
                        // to the later value.
                        taken.at = qint32(member + 1);
                        break;
                    }
                }
                member = m_tape->node(member + 1).next;
            }
        }
        const size_t mask = m_keys.size() - 1;
        const quint32 hash = JsonTape::keyHash(key);
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const KeySlot& taken = m_keys[slot];
            // The key is not in the object, and `at` stays -1.
            if (taken.at < 0) break;
            if (taken.hash == hash && m_tape->textEquals(taken.keyNode, key)) {
                at = taken.at;
                break;
            }
        }
    }
    if (at >= 0) {
        found.node = quint32(at);
        found.type = m_tape->type(found.node);
    }
    return found;
}

QJsonValue JsonReader::json(QStringView key) const
{
    const Found found = find(key);
    if (!m_tape) return *found.value;
    // Without a value there is no node to build from, so this has to come before the tape is
    // asked.
    if (found.type == QJsonValue::Undefined) return QJsonValue(QJsonValue::Undefined);
    return m_tape->json(found.node);
}

// The type must have been checked before: on a tape the node is read as a text whatever it holds.
QString JsonReader::textOf(const Found& found) const
{
    return m_tape ? m_tape->text(found.node) : found.value->toString();
}

double JsonReader::numberOf(const Found& found) const
{
    return m_tape ? m_tape->node(found.node).number : found.value->toDouble();
}

// A null counts as absent, and a value of the wrong type as present. Nothing is recorded as a
// failure here.
bool JsonReader::has(QStringView key) const
{
    const QJsonValue::Type type = find(key).type;
    return type != QJsonValue::Undefined && type != QJsonValue::Null;
}

// The gate for typed reads. Nothing comes back after an earlier failure, for an absent or null
// value, or for a wrong type, and only the last of these records a failure. A caller that must
// tell them apart has to look at ok().
std::optional<JsonReader::Found> JsonReader::typed(QStringView key, QJsonValue::Type type, const char16_t* expected)
{
    if (!ok()) return std::nullopt;
    Found found = find(key);
    if (found.type == QJsonValue::Undefined || found.type == QJsonValue::Null) return std::nullopt;
    if (found.type != type) {
        fail(JsonError::Kind::wrongType, key, QString::fromUtf16(expected));
        return std::nullopt;
    }
    return found;
}

std::optional<JsonReader> JsonReader::childObject(QStringView key)
{
    const Found found = find(key);
    if (found.type == QJsonValue::Undefined || found.type == QJsonValue::Null || !ok()) return std::nullopt;
    if (found.type != QJsonValue::Object) {
        fail(JsonError::Kind::wrongType, key, u"an object"_qs);
        return std::nullopt;
    }
    // The child gets the same State, so a failure inside it also stops the reads of this reader.
    if (m_tape) return JsonReader(m_tape, found.node, childPath(key), m_state);
    return JsonReader(found.value->toObject(), childPath(key), m_state);
}

// An absent or null list is no failure: `each` is simply not called. `expected` describes the
// elements, not the list.
void JsonReader::eachElement(QStringView key, QJsonValue::Type type, const char16_t* expected,
                             const std::function<void(const Found&, const QString& at)>& each)
{
    const auto listed = typed(key, QJsonValue::Array, u"a list");
    if (!listed) return;
    const Found& found = *listed;
    // An empty list needs no key path.
    if (m_tape ? m_tape->node(found.node).count == 0 : found.value->toArray().isEmpty()) return;
    eachElementOf(found, childPath(key), type, expected, each);
}

// Walks a list that has already been found, which lets textRows use it for a list inside a list.
// It ends at the first element of the wrong type, or once `each` has recorded a failure, which the
// ok() in the loops sees.
void JsonReader::eachElementOf(const Found& list, const QString& base, QJsonValue::Type type,
                               const char16_t* expected,
                               const std::function<void(const Found&, const QString& at)>& each)
{
    ElementPaths paths(base);
    // Gives one element to `each` after checking its type; false where it failed.
    const auto visit = [&](const Found& element, qsizetype i) {
        const QString& at = paths.index(i);
        if (element.type != type) {
            // The path is already complete here, so failAt is used instead of fail, which would
            // put a key behind it.
            failAt(JsonError::Kind::wrongType, at, QString::fromUtf16(expected));
            return false;
        }
        each(element, at);
        return true;
    };
    if (m_tape) {
        const quint32 count = m_tape->node(list.node).count;
        quint32 node = list.node + 1;
        for (quint32 i = 0; i < count && ok(); ++i) {
            Found element;
            element.node = node;
            element.type = m_tape->type(node);
            if (!visit(element, i)) return;
            // Goes past the element together with anything nested in it.
            node = m_tape->node(node).next;
        }
        return;
    }
    const QJsonArray array = list.value->toArray();
    for (qsizetype i = 0; i < array.size() && ok(); ++i) {
        Found element;
        element.value = array.at(i);
        element.type = element.value->type();
        if (!visit(element, i)) return;
    }
}

// The texts may arrive shortened, since they go through boundedText with the limit for listed
// texts under this key.
void JsonReader::eachText(QStringView key, const char16_t* expected,
                          const std::function<void(const QString&, const QString& at)>& each)
{
    eachElement(key, QJsonValue::String, expected,
                [&](const Found& element, const QString& at) { each(boundedText(element, key, true, at), at); });
}

QString JsonReader::Adjustment::sentence() const
{
    // `change` is the rest of a sentence that starts with the value, such as "had 300
    // characters…".
    return u"The value “%1” %2."_qs.arg(path, change);
}

// Gives the text, cut where it exceeds the limit for its key. Length counts UTF-16 units. `at` is
// the finished path of a list element; when it is empty the path is made from the key, and only if
// there is a cut to report.
QString JsonReader::boundedText(const Found& found, QStringView key, bool listed, const QString& at)
{
    QString text = textOf(found);
    const qsizetype longest = JsonTextBounds::longestUnder(key, listed);
    if (text.size() <= longest) return text;
    // Cut between characters, never inside one that takes two units.
    qsizetype kept = longest;
    // If the limit is 10 and the tenth unit is the first half of a pair, nine are kept, so no lone
    // surrogate is left at the end.
    if (text.at(kept - 1).isHighSurrogate()) --kept;
    const QLocale locale;
    // Chooses the wording of the message only; the cut is the same.
    const bool name = longest == JsonTextBounds::longestName;
    // The message needs the old length, so it is made before the text is truncated.
    m_state->adjustments->append(
        {at.isEmpty() ? childPath(key) : at,
         u"had %1 characters, more than %2 may have, and was cut to its first %3"_qs.arg(
             locale.toString(text.size()), name ? u"a name"_qs : u"a text"_qs, locale.toString(kept))});
    text.truncate(kept);
    return text;
}

void JsonReader::eachObject(QStringView key, const std::function<void(JsonReader&)>& each)
{
    // The children share the State of this reader, so the first object that fails ends the walk.
    eachElement(key, QJsonValue::Object, u"an object", [&](const Found& element, const QString& at) {
        JsonReader child = m_tape ? JsonReader(m_tape, element.node, at, m_state)
                                  : JsonReader(element.value->toObject(), at, m_state);
        each(child);
    });
}

// Like eachObject, but an element that fails is put into `unread` with its error, and the walk
// goes on. `each` has already run for such an element, so it has to check the reader's ok() before
// it stores what it read.
void JsonReader::eachObjectKeeping(QStringView key, const std::function<void(JsonReader&)>& each,
                                   QList<Unread>& unread)
{
    const auto listed = typed(key, QJsonValue::Array, u"a list");
    if (!listed) return;
    const Found& found = *listed;
    ElementPaths paths(childPath(key));
    // `child` makes the reader and `written` gives the element as JSON. Both are callables, so the
    // JSON of a tape element is built only for one that failed.
    const auto keep = [&](qsizetype i, QJsonValue::Type type, auto&& child, auto&& written) {
        const QString& at = paths.index(i);
        if (type != QJsonValue::Object) {
            unread.append({written(), JsonError{JsonError::Kind::wrongType, at, u"an object"_qs}});
            return;
        }
        JsonReader reader = child(at);
        // The element has a failure of its own, but what it changed is the record's: an element
        // that cannot be read is kept as written, and changed nothing.
        const qsizetype before = m_state->adjustments->size();
        reader.m_state->adjustments = m_state->adjustments;
        each(reader);
        if (!reader.ok()) {
            unread.append({written(), reader.error()});
            m_state->adjustments->resize(before);
        }
    };
    if (m_tape) {
        const JsonTape::Node& list = m_tape->node(found.node);
        quint32 node = found.node + 1;
        // No ok() in this loop: each element has a State with its own error, so with three
        // elements and a bad second one the third is still read.
        for (quint32 i = 0; i < list.count; ++i) {
            keep(
                i, m_tape->type(node),
                [&](const QString& at) { return JsonReader(m_tape, node, at, std::make_shared<State>()); },
                [&] { return m_tape->json(node); });
            node = m_tape->node(node).next;
        }
        return;
    }
    const QJsonArray array = found.value->toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        keep(
            i, element.type(),
            [&](const QString& at) { return JsonReader(element.toObject(), at, std::make_shared<State>()); },
            [&] { return element; });
    }
}

// Gives each object in a map with its name, in key order. The entries share the State of this
// reader, so the first failure ends the walk.
void JsonReader::eachEntry(QStringView key, const std::function<void(const QString&, JsonReader&)>& each)
{
    const auto listed = typed(key, QJsonValue::Object, u"an object");
    if (!listed) return;
    const Found& found = *listed;
    ElementPaths paths(childPath(key));
    const auto entry = [&](const QString& name, QJsonValue::Type type, auto&& child) {
        const QString& at = paths.entry(name);
        if (type != QJsonValue::Object) {
            failAt(JsonError::Kind::wrongType, at, u"an object"_qs);
            return;
        }
        // The reader takes its own copy of the path, so rewriting the text for the next entry does
        // not change it.
        JsonReader reader = child(at);
        each(name, reader);
    };
    if (m_tape) {
        // In the order of their keys, the last of a key written twice, as QJsonDocument keeps them.
        const JsonTape::Node& map = m_tape->node(found.node);
        std::vector<std::pair<QString, quint32>> entries;
        entries.reserve(map.count);
        quint32 member = found.node + 1;
        for (quint32 i = 0; i < map.count; ++i) {
            // Notes the value node beside the name; the member after it is reached through the
            // value.
            entries.emplace_back(m_tape->text(member), member + 1);
            member = m_tape->node(member + 1).next;
        }
        // The sort has to be stable: equal names stay in written order, so the last of them is the
        // one written last.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < entries.size() && ok(); ++i) {
            // Skips a name that comes again right behind: b, a, a sorts to a, a, b, and the second
            // a and the b are read.
            if (i + 1 < entries.size() && entries[i + 1].first == entries[i].first) continue;
            const quint32 node = entries[i].second;
            entry(entries[i].first, m_tape->type(node),
                  [&](const QString& at) { return JsonReader(m_tape, node, at, m_state); });
            if (m_tape->type(node) != QJsonValue::Object) break;
        }
        return;
    }
    const QJsonObject map = found.value->toObject();
    for (auto it = map.begin(); it != map.end() && ok(); ++it) {
        const QJsonValue value = it.value();
        entry(it.key(), value.type(), [&](const QString& at) { return JsonReader(value.toObject(), at, m_state); });
        if (!value.isObject()) break;
    }
}

std::optional<QString> JsonReader::optString(QStringView key)
{
    // The empty path makes boundedText build one from the key if it has to report a cut.
    if (auto v = typed(key, QJsonValue::String, u"a text")) return boundedText(*v, key, false, QString());
    return std::nullopt;
}

QString JsonReader::string(QStringView key, const QString& fallback)
{
    // The fallback also stands in after a wrong type or an earlier failure, so getting it does not
    // mean that the key was absent.
    return optString(key).value_or(fallback);
}

QString JsonReader::requiredString(QStringView key)
{
    // The ok() keeps an older failure from being followed by a needless one. Once the failure is
    // recorded, the read below yields its fallback.
    if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
    return string(key);
}

std::optional<bool> JsonReader::optBool(QStringView key)
{
    // On a tape, the `plain` of a Bool node is the truth value itself.
    if (auto v = typed(key, QJsonValue::Bool, u"true or false"))
        return m_tape ? m_tape->node(v->node).plain : v->value->toBool();
    return std::nullopt;
}

bool JsonReader::boolean(QStringView key, bool fallback)
{
    return optBool(key).value_or(fallback);
}

bool JsonReader::requiredBool(QStringView key)
{
    if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
    // False here may also mean a failed read; ok() tells which.
    return boolean(key, false);
}

std::optional<double> JsonReader::optNumber(QStringView key)
{
    if (auto v = typed(key, QJsonValue::Double, u"a number")) return numberOf(*v);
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
    const double d = numberOf(*v);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
        fail(JsonError::Kind::wrongType, key, u"a whole number"_qs);
        return std::nullopt;
    }
    // The range was tested above because converting a double that does not fit a qint64 is
    // undefined.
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
    return uuidOf(text);
}

std::optional<QUuid> JsonReader::optUuid(QStringView key)
{
    const auto v = typed(key, QJsonValue::String, u"a UUID text");
    if (!v) return std::nullopt;
    // A UUID is plain ASCII: read from the bytes as they are, without a text made for it.
    if (m_tape)
        if (const QByteArrayView plain = m_tape->plainText(v->node); !plain.isNull())
            if (auto uuid = uuidOf(plain)) return uuid;
    // Reached without a tape, for a text with no plain bytes, and for plain bytes that are no
    // UUID; the last needs the text for its message.
    const QString text = textOf(*v);
    if (auto uuid = parseUuid(text)) return uuid;
    fail(JsonError::Kind::badValue, key, u"“%1” is not a UUID"_qs.arg(text));
    return std::nullopt;
}

// A malformed id also gets a new one, but its failure is recorded. The new id is random, so
// reading an absent key twice gives two different ids.
QUuid JsonReader::uuidOrNew(QStringView key)
{
    if (auto uuid = optUuid(key)) return *uuid;
    return QUuid::createUuid();
}

QUuid JsonReader::requiredUuid(QStringView key)
{
    if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
    // A null UUID stands for a failed read.
    return optUuid(key).value_or(QUuid());
}

namespace {

std::optional<QDateTime> storedDate(const QString& text)
{
    // The form with milliseconds is tried first and the plain ISO form only if that gives no valid
    // date.
    QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid()) date = QDateTime::fromString(text, Qt::ISODate);
    if (!StoredDates::holds(date)) return std::nullopt;
    return date;
}

} // namespace

// A date that cannot be kept is an adjustment here and not a failure, unlike in requiredDate; a
// value that is not a text still fails in typed.
std::optional<QDateTime> JsonReader::optDate(QStringView key)
{
    const auto v = typed(key, QJsonValue::String, u"a date text");
    if (!v) return std::nullopt;
    const QString text = textOf(*v);
    if (auto date = storedDate(text)) return date;
    // A date no project keeps costs only itself: the value reads as absent.
    const QString shown = text.size() > 40 ? text.left(40) + u'…' : text;
    // The change starts with the text in brackets, since Adjustment::sentence puts it right behind
    // the path. The C locale gives the months in English whatever the system's language.
    m_state->adjustments->append(
        {childPath(key), u"(“%1”) is no date a project keeps, which lie between %2 and %3 (in UTC time), and was "
                         "left out"_qs.arg(shown, QLocale::c().toString(StoredDates::earliestDay(), u"d MMMM yyyy"_qs),
                                            QLocale::c().toString(StoredDates::latestDay(), u"d MMMM yyyy"_qs))});
    return std::nullopt;
}

// A text that gives no usable date fails the record, and the caller gets an invalid QDateTime.
QDateTime JsonReader::requiredDate(QStringView key)
{
    if (!has(key) && ok()) fail(JsonError::Kind::missingKey, key);
    const auto v = typed(key, QJsonValue::String, u"a date text");
    if (!v) return QDateTime();
    const QString text = textOf(*v);
    if (auto date = storedDate(text)) return *date;
    fail(JsonError::Kind::badValue, key, u"“%1” is not an ISO-8601 date"_qs.arg(text));
    return QDateTime();
}

QStringList JsonReader::stringList(QStringView key)
{
    QStringList out;
    eachText(key, u"a text", [&](const QString& text, const QString&) { out.append(text); });
    // Whatever was gathered before a failure is dropped, so a caller does not get half a list.
    return ok() ? out : QStringList();
}

// Tells an absent list from an empty one: null or no key gives nothing, while [] gives an empty
// list.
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
    eachElement(key, QJsonValue::Double, u"a number",
                [&](const Found& element, const QString&) { out.append(numberOf(element)); });
    return ok() ? out : QList<double>();
}

QList<QUuid> JsonReader::uuidList(QStringView key)
{
    QList<QUuid> out;
    // Each element is tried from its plain bytes first and as a text after that, as in optUuid. A
    // bad one is reported under its own path, such as "ids[2]", and that failure ends the walk.
    eachElement(key, QJsonValue::String, u"a UUID text", [&](const Found& element, const QString& at) {
        if (m_tape)
            if (const QByteArrayView plain = m_tape->plainText(element.node); !plain.isNull())
                if (auto uuid = uuidOf(plain)) {
                    out.append(*uuid);
                    return;
                }
        const QString text = textOf(element);
        if (auto uuid = parseUuid(text))
            out.append(*uuid);
        else
            failAt(JsonError::Kind::badValue, at, u"“%1” is not a UUID"_qs.arg(text));
    });
    return ok() ? out : QList<QUuid>();
}

// Unlike the texts of string and stringList, these values are kept at full length.
QMap<QString, QString> JsonReader::stringMap(QStringView key)
{
    QMap<QString, QString> out;
    const auto v = typed(key, QJsonValue::Object, u"an object");
    if (!v) return out;
    // A tape object is turned into a QJsonObject first, so both backings go through the same loop.
    const QJsonObject map = m_tape ? m_tape->json(v->node).toObject() : v->value->toObject();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it.value().isString()) {
            failAt(JsonError::Kind::wrongType, childPath(key) + u'.' + it.key(), u"a text"_qs);
            // One value that is not a text empties the whole result, including what was already
            // inserted.
            return {};
        }
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

// Reads a list of lists of texts. The cells come straight from textOf, so they are not shortened.
QList<QStringList> JsonReader::textRows(QStringView key)
{
    QList<QStringList> rows;
    eachElement(key, QJsonValue::Array, u"a list", [&](const Found& row, const QString& at) {
        QStringList cells;
        // The inner walk takes a copy of the row's path as its base, so a bad cell is reported as
        // "rows[2][0]" and the outer path stays as it is.
        eachElementOf(row, at, QJsonValue::String, u"a text",
                      [&](const Found& cell, const QString&) { cells.append(textOf(cell)); });
        // A row cut short by a bad cell is added too, but the check of ok() at the end then drops
        // all the rows.
        rows.append(std::move(cells));
    });
    return ok() ? rows : QList<QStringList>();
}

std::expected<QJsonObject, JsonError> JsonReader::parseObject(const QByteArray& bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(
            JsonError{JsonError::Kind::notJson, QString(),
                      u"%1 at character %2"_qs.arg(parseError.errorString()).arg(parseError.offset)});
    // Valid JSON with another top level, such as a list, is a wrong type and not unreadable; its
    // empty path is shown as the top level.
    if (!document.isObject())
        return std::unexpected(JsonError{JsonError::Kind::wrongType, QString(), u"an object"_qs});
    return document.object();
}

} // namespace kv
