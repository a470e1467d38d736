/*
 * Checks that records are read from JSON by key, with a failure that names the whole path to the
 * bad value, and that values are written in the expected form. A read function takes a JsonReader,
 * asks it for keys and returns a value; the reader remembers a failure, and decode or decodeBytes
 * then gives the error in place of the value. The same documents are often read from raw bytes and
 * from a parsed QJsonObject, since both ways must agree. The later tests aim at the byte reader:
 * escapes, long runs, numbers, broken input and deep nesting.
 */
#include "core/values/JsonReader.h"
#include "core/values/JsonWriter.h"
#include "support/JsonText.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTimeZone>

#include <functional>

using namespace kv;

namespace {

struct Field
{
    QString name;
    double minimum = 0;
};

struct Form
{
    QString title;
    QList<Field> fields;
};

// A value is returned even when a read fails, because the failure is held by the reader and not by
// the Field. The braces evaluate from left to right, so name is asked for before minimum.
Field readField(JsonReader& r)
{
    return Field{r.requiredString(u"name"), r.number(u"minimum", 0)};
}

Form readForm(JsonReader& r)
{
    Form form;
    form.title = r.string(u"title");
    // readField gets a reader for each entry of the list, and a failure in there reaches this form
    // with fields and the index in front of its path.
    form.fields = r.objectList(u"fields", readField);
    return form;
}

using kv::test::parse;

} // namespace

TEST(JsonReader, FailureNamesTheKeyPathAndFailsTheWholeRecord)
{
    // The fourth field is the bad one, which is index 3. The three good fields before it do not
    // survive, as the result holds either a whole Form or an error.
    const auto result = JsonReader::decode(
        parse(
            R"({"title":"T","fields":[{"name":"a"},{"name":"b"},{"name":"c"},{"name":"d","minimum":"x"}]})"),
        readForm);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().path, u"fields[3].minimum"_qs);
    EXPECT_EQ(result.error().kind, JsonError::Kind::wrongType);
    EXPECT_EQ(result.error().sentence(), u"The value “fields[3].minimum” should be a number."_qs);
}

TEST(JsonReader, NullIsAbsentAndUnknownKeysAreIgnored)
{
    // A null title and a null minimum take their fallbacks just as missing keys would, and the key
    // other is never asked for, so its value does no harm.
    const auto result = JsonReader::decode(
        parse(R"({"title":null,"other":5,"fields":[{"name":"a","minimum":null}]})"), readForm);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->title, QString());
    EXPECT_EQ(result->fields.size(), 1);
}

TEST(JsonReader, MissingRequiredKey)
{
    // name is a required key, so its absence is a failure, with a sentence different from the one
    // for a wrong type.
    const auto result = JsonReader::decode(parse(R"({"fields":[{"minimum":1}]})"), readForm);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().sentence(), u"The value “fields[0].name” is missing."_qs);
}

TEST(JsonReader, Integers)
{
    struct Case
    {
        const char* json;
        bool ok;
        qint64 value;
    };
    // -9007199254740992 is -2^53, the end of the range in which a double holds every whole number
    // exactly. A fraction, a number far beyond 64 bits and a number written as text are refused,
    // not rounded or converted.
    const Case cases[] = {{R"({"n":3})", true, 3},
                          {R"({"n":-9007199254740992})", true, -9007199254740992LL},
                          {R"({"n":3.5})", false, 0},
                          {R"({"n":1e300})", false, 0},
                          {R"({"n":"3"})", false, 0}};
    for (const auto& c : cases) {
        JsonReader r(parse(c.json));
        const qint64 n = r.integer(u"n", 0);
        EXPECT_EQ(r.ok(), c.ok) << c.json;
        // After a failure the returned number means nothing, so it is compared only for the good
        // cases.
        if (c.ok) {
            EXPECT_EQ(n, c.value) << c.json;
        }
    }
}

TEST(JsonReader, UuidsInAnyCaseWithoutBraces)
{
    const QString lower = u"5f0c2c1e-8d5b-4f0e-9a59-2b3c4d5e6f70"_qs;
    JsonReader r(QJsonObject{{u"id"_qs, lower}});
    const QUuid id = r.uuidOrNew(u"id");
    ASSERT_TRUE(r.ok());
    // uuidText writes upper case without braces, whatever case was read.
    EXPECT_EQ(uuidText(id), lower.toUpper());

    JsonReader braces(QJsonObject{{u"id"_qs, u"{"_qs + lower + u"}"_qs}});
    braces.uuidOrNew(u"id");
    EXPECT_FALSE(braces.ok());

    JsonReader absent(QJsonObject{});
    // A missing id gives a new UUID on every call, even on the same reader, so a caller must keep
    // the first result and not ask again.
    EXPECT_NE(absent.uuidOrNew(u"id"), absent.uuidOrNew(u"id"));
}

TEST(JsonReader, KeysAreFoundAlikeInSmallAndLargeRecords)
{
    // The same look-ups in a record of a few keys and in one of many, which is read through an
    // index of its keys: present, absent, null, near misses and keys outside ASCII.
    for (const int plain : {2, 40}) {
        // Five special keys come before the numbered ones, so the two records hold 7 and 45 keys.
        QString text = uR"({"Größe":"groß","blank":null,"":7,"ключ":true,"alpha":5)"_qs;
        for (int i = 0; i < plain; ++i)
            text += u",\"k%1\":%1"_qs.arg(i);
        JsonReader r(parse((text + u'}').toUtf8().constData()));
        // This is k1 or k39. With a 0 added it is k10 or k390, a near miss that the record at hand
        // does not hold.
        const QString last = u"k%1"_qs.arg(plain - 1);
        EXPECT_EQ(r.optNumber(u"k0"), 0.0) << plain;
        EXPECT_EQ(r.optNumber(u"k1"), 1.0) << plain;
        EXPECT_EQ(r.optNumber(last), plain - 1.0) << plain;
        EXPECT_EQ(r.optNumber(u""), 7.0) << plain;
        EXPECT_EQ(r.optString(u"Größe"), u"groß"_qs) << plain;
        EXPECT_EQ(r.optBool(u"ключ"), true) << plain;
        EXPECT_EQ(r.optNumber(u"alpha"), 5.0) << plain;
        // "azpza" has the length of "alpha" and its first, middle and last letters.
        for (const QString& absent :
             {u"blank"_qs, u"K0"_qs, u"k"_qs, u"k0 "_qs, u"Grösse"_qs, last + u'0', u"azpza"_qs})
            EXPECT_FALSE(r.has(absent)) << plain << ' ' << absent.toStdString();
        // Asking for absent keys, or for one that is null, is no failure and leaves the reader
        // usable.
        EXPECT_TRUE(r.ok()) << plain;
        // A wrong type is still told, with its key.
        r.optString(u"k1");
        ASSERT_FALSE(r.ok()) << plain;
        EXPECT_EQ(r.error().path, u"k1"_qs);
    }
}

TEST(JsonReader, AKeyWrittenTwiceReadsAsTheParsedObjectHoldsIt)
{
    // With 30 more keys the record is a large one, so the doubled key is looked up the way large
    // records are.
    QString text = uR"({"a":1,"a":2)"_qs;
    for (int i = 0; i < 30; ++i)
        text += u",\"k%1\":%1"_qs.arg(i);
    const QJsonObject object = parse((text + u'}').toUtf8().constData());
    JsonReader r(object);
    // The expected value comes from the parsed object and not from a literal: the reader has to
    // agree with whatever QJsonObject kept of the two.
    EXPECT_EQ(r.optNumber(u"a"), object.value(u"a").toDouble());
    EXPECT_EQ(r.optNumber(u"k29"), 29.0);
}

TEST(JsonReader, UuidTextsAreReadExactly)
{
    const QUuid sample(0x5f0c2c1e, 0x8d5b, 0x4f0e, 0x9a, 0x59, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f, 0x70);
    struct Case
    {
        QString text;
        std::optional<QUuid> uuid;
    };
    // The all-zero UUID is a valid text and gives a null QUuid, which is why the result is
    // optional: only nullopt means unreadable. One refused text has the right length of 36 but
    // lacks its first dash, and another ends in an Arabic digit, which is a digit to Unicode but
    // not a hexadecimal one here.
    const Case cases[] = {
        {u"5f0c2c1e-8d5b-4f0e-9a59-2b3c4d5e6f70"_qs, sample},
        {u"5F0C2C1E-8D5B-4F0E-9A59-2B3C4D5E6F70"_qs, sample},
        {u"5f0C2c1E-8d5B-4f0E-9a59-2B3c4D5e6F70"_qs, sample},
        {u"ffffffff-ffff-ffff-ffff-ffffffffffff"_qs,
         QUuid(0xffffffff, 0xffff, 0xffff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff)},
        {u"00000000-0000-0000-0000-000000000000"_qs, QUuid()},
        {u"{5f0c2c1e-8d5b-4f0e-9a59-2b3c4d5e6f70}"_qs, std::nullopt},
        {u"5f0c2c1e-8d5b-4f0e-9a59-2b3c4d5e6f7"_qs, std::nullopt},
        {u"5f0c2c1e-8d5b-4f0e-9a59-2b3c4d5e6f700"_qs, std::nullopt},
        {u"5f0c2c1e8d5b-4f0e-9a59-2b3c4d5e6f70a"_qs, std::nullopt},
        {u"5f0c2c1e-8d5b-4f0e-9a59-2b3c4d5e6f7g"_qs, std::nullopt},
        {u"5f0c2c1e-8d5b-4f0e-9a59-2b3c4d5e6f7٣"_qs, std::nullopt},
        {u"5f0c2c1e-8d5b-4f0e-9a59 2b3c4d5e6f70"_qs, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonReader::parseUuid(c.text), c.uuid) << c.text.toStdString();
}

TEST(JsonReader, DatesRoundTripInUtc)
{
    const QDateTime when(QDate(2024, 5, 1), QTime(9, 30), QTimeZone::utc());
    JsonWriter w;
    w.set(u"when", when);
    // Whole seconds are written without a fraction, and the Z marks the text as UTC, so reading it
    // back gives the same moment.
    EXPECT_EQ(w.object().value(u"when").toString(), u"2024-05-01T09:30:00Z"_qs);
    JsonReader r(w.object());
    EXPECT_EQ(r.optDate(u"when"), when);
}

TEST(JsonWriter, OnlyWhenPresentAndOnlyWhenNotDefault)
{
    // Absent values and values equal to their default leave no key at all, not even a null: of the
    // four calls only b and d write something.
    JsonWriter w;
    w.setIfPresent(u"a", std::optional<QString>());
    w.setIfPresent(u"b", std::optional<QString>(u"x"_qs));
    w.setUnlessDefault(u"c", false, false);
    w.setUnlessDefault(u"d", true, false);
    EXPECT_EQ(w.object(), (QJsonObject{{u"b"_qs, u"x"_qs}, {u"d"_qs, true}}));
    // Files are indented by four spaces, end in a line break and keep a slash without a backslash.
    EXPECT_EQ(jsonFileBytes(QJsonObject{{u"p"_qs, u"a/b"_qs}}), QByteArray("{\n    \"p\": \"a/b\"\n}\n"));
}

namespace {

// One value read from a document's bytes and from the same document parsed beforehand: both
// readings must give the value written here.
template <class T, class Read>
void expectBothReadings(const QByteArray& json, const T& expected, Read read)
{
    // An ASSERT in here ends only this helper, so the caller goes on with its next case. The read
    // function runs twice, once for each way, and must give the same result both times.
    const auto fromBytes = JsonReader::decodeBytes(json, read);
    ASSERT_TRUE(fromBytes.has_value()) << json.constData() << ' ' << fromBytes.error().sentence().toStdString();
    EXPECT_EQ(*fromBytes, expected) << json.constData();
    const auto parsed = JsonReader::parseObject(json);
    ASSERT_TRUE(parsed.has_value()) << json.constData();
    const auto fromObject = JsonReader::decode(*parsed, read);
    ASSERT_TRUE(fromObject.has_value()) << json.constData();
    EXPECT_EQ(*fromObject, expected) << json.constData();
}

// Twelve more keys, k0 to k11, turn a small record into a larger one, so a case can be tried at
// both sizes. The members are passed without braces and must not be empty, because a comma follows
// them directly.
QByteArray manyKeys(const QByteArray& members)
{
    QByteArray text = "{" + members;
    for (int i = 0; i < 12; ++i)
        text += ",\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    return text + "}";
}

} // namespace

TEST(JsonReader, TextsFromBytesReadAsWritten)
{
    struct Case
    {
        QByteArray json;
        QString text;
    };
    // A surrogate pair becomes one character, while a lone half is kept as it stands. The text
    // with a zero character needs its length of 3 spelled out, or it would end after the a. A raw
    // tab inside a text is accepted. Of two equal keys the last wins, and a key written with an
    // escape is the same key as the plain one.
    const Case cases[] = {
        {R"({"s":"a\"b\\c\/d\b\f\n\r\t"})", u"a\"b\\c/d\b\f\n\r\t"_qs},
        {R"({"s":"caf\u00e9 \u00E9"})", u"café é"_qs},
        {R"({"s":"\ud83d\ude00!"})", u"\U0001F600!"_qs},
        {QByteArray("{\"s\":\"\xe2\x80\x9cq\xe2\x80\x9d \xf0\x9f\x98\x80\"}"), u"“q” \U0001F600"_qs},
        {R"({"s":"\ud800"})", QString(QChar(0xD800))},
        {R"({"s":"a\u0000b"})", QStringView(u"a\0b", 3).toString()},
        {"{\"s\":\"x\ty\"}", u"x\ty"_qs},
        {R"(  {"s" : "spaced" }  )", u"spaced"_qs},
        {"\r\n{\r\n\t\"s\":\"lines\"\r\n}\r\n", u"lines"_qs},
        {R"({"s":"first","s":"second"})", u"second"_qs},
        {manyKeys(R"("s":"first","s":"second")"), u"second"_qs},
        {R"({"\u0073":"escaped key"})", u"escaped key"_qs},
        {manyKeys(R"("\u0073":"escaped key")"), u"escaped key"_qs},
        {R"({"s":null})", u"fallback"_qs},
        {R"({"t":"other"})", u"fallback"_qs},
        {R"({"s":""})", QString()},
    };
    for (const auto& c : cases)
        expectBothReadings(c.json, c.text, [](JsonReader& r) { return r.string(u"s", u"fallback"_qs); });
    expectBothReadings(QByteArray("{\"caf\xc3\xa9\":1}"), 1.0, [](JsonReader& r) { return r.number(u"café", 0); });
}

// Long texts and indents are looked through many bytes at a time: an escape, a character outside
// ASCII, a raw control character or the end of the text is found wherever it falls among them, and
// so is the end of an indent of any length and of any of the four spaces.
TEST(JsonReader, LongTextsAndIndentsFromBytesReadAsWritten)
{
    struct Mark
    {
        QByteArray written;
        QString read;
    };
    // Each mark pairs the bytes as they stand in the document with the text they must read as.
    const Mark marks[] = {
        {R"(\")", u"\""_qs}, {R"(\u00e9)", u"é"_qs}, {"\xc3\xa9", u"é"_qs},
        {"\t", u"\t"_qs},     {"\x7f", u"\x7f"_qs},     {"", QString()},
    };
    for (const auto& mark : marks)
        for (int at = 0; at <= 40; ++at) {
            // There are always 40 plain letters, at of them before the mark and the rest behind
            // it. Moving it from 0 to 40 puts the mark on both sides of any block boundary in that
            // stretch.
            const QByteArray before(at, 'a');
            const QByteArray after(40 - at, 'b');
            const QByteArray json =
                "{\"s\":\"" + before + mark.written + after + "\"" + QByteArray(20, ' ') + "}";
            expectBothReadings(json, QString::fromLatin1(before) + mark.read + QString::fromLatin1(after),
                               [](JsonReader& r) { return r.string(u"s"); });
        }
    for (const char space : {' ', '\t', '\r', '\n'})
        for (int length = 0; length <= 40; ++length) {
            const QByteArray indent(length, space);
            // The same run of one space character stands between all the tokens and after the last
            // brace, so a run that is skipped one byte short or long breaks the document or loses
            // a number.
            const QByteArray json = "{" + indent + "\"n\"" + indent + ":" + indent + "[" + indent + "1" +
                                    indent + "," + indent + "2" + indent + "]" + indent + "}" + indent;
            expectBothReadings(json, QList<double>{1, 2}, [](JsonReader& r) { return r.numberList(u"n"); });
        }
}

TEST(JsonReader, NumbersFromBytesReadAsWritten)
{
    struct Case
    {
        QByteArray json;
        double number;
    };
    // 9007199254740993 is 2^53 + 1, which no double can hold, so it rounds to the even neighbour
    // that ends in 2. The integer of 21 digits is beyond 64 bits and is read as a double. A point
    // without digits before or behind it is accepted, whereas a leading zero or plus is refused in
    // the test of broken bytes.
    const Case cases[] = {
        {R"({"n":0})", 0.0},
        {R"({"n":-17})", -17.0},
        {R"({"n":1.5e-3})", 0.0015},
        {R"({"n":0.1})", 0.1},
        {R"({"n":1E+2})", 100.0},
        {R"({"n":2.5e2})", 250.0},
        {R"({"n":9007199254740993})", 9007199254740992.0},
        {R"({"n":123456789012345678901})", 123456789012345678901.0},
        {R"({"n":-9223372036854775808})", -9223372036854775808.0},
        {R"({"n":1.7976931348623157e308})", 1.7976931348623157e308},
        {R"({"n":.5})", 0.5},
        {R"({"n":1.})", 1.0},
        {R"({"n":1,"n":2})", 2.0},
    };
    // The number is required, so a lost key fails here instead of passing as the expected 0 of the
    // first case.
    for (const auto& c : cases)
        expectBothReadings(c.json, c.number, [](JsonReader& r) { return r.requiredNumber(u"n"); });
    // A negative zero is held as zero.
    for (const char* zero : {R"({"n":-0})", R"({"n":-0.0})"})
        expectBothReadings(QByteArray(zero), false, [](JsonReader& r) { return std::signbit(r.requiredNumber(u"n")); });
    // 1e5 is a whole number although it is written with an exponent, so it can be read as an
    // integer.
    expectBothReadings(QByteArray(R"({"n":1e5,"f":true,"g":false})"), std::tuple<qint64, bool, bool>{100000, true, false},
                       [](JsonReader& r) {
                           return std::tuple<qint64, bool, bool>{r.requiredInteger(u"n"), r.requiredBool(u"f"),
                                                                 r.requiredBool(u"g")};
                       });
}

TEST(JsonReader, BrokenBytesAreRefusedWithTheirKeyPath)
{
    struct Inner
    {
        double n = 0;
        bool operator==(const Inner&) const = default;
    };
    const auto inner = [](JsonReader& r) { return Inner{r.number(u"n", 0)}; };
    // The returned value does not matter: a failure kept in the reader is what makes decodeBytes
    // give an error. The top-level n is not asked for, so a case such as n with 01 is refused
    // because the whole document is checked and not just the keys that are read.
    const auto readAll = [&](JsonReader& r) {
        r.objectList(u"list", inner);
        r.objectMap(u"map", inner);
        r.uuidList(u"ids");
        r.stringList(u"names");
        r.optObject(u"one", inner);
        return true;
    };
    struct Case
    {
        QByteArray json;
        JsonError::Kind kind;
        QString path;
    };
    // An array at the top is JSON of the wrong type, while a bare number there is refused as no
    // JSON. The length of 8 brings the zero byte behind the closing brace into the data. The three
    // byte sequences are invalid UTF-8: a byte that never occurs, an overlong form and an encoded
    // surrogate. An id of x is a text, so it is a bad value and not a wrong type.
    const Case cases[] = {
        {R"({"list":[{"n":1},{"n":"x"}]})", JsonError::Kind::wrongType, u"list[1].n"_qs},
        {R"({"list":[{"n":1},3]})", JsonError::Kind::wrongType, u"list[1]"_qs},
        {R"({"list":{"n":1}})", JsonError::Kind::wrongType, u"list"_qs},
        // The entries of a map are read in the order of their keys.
        {R"({"map":{"b":5,"a":{"n":"x"}}})", JsonError::Kind::wrongType, u"map.a.n"_qs},
        {R"({"map":{"b":{"n":1},"a":{"n":2},"c":[]}})", JsonError::Kind::wrongType, u"map.c"_qs},
        {R"({"ids":["5f0c2c1e-8d5b-4f0e-9a59-2b3c4d5e6f70","x"]})", JsonError::Kind::badValue, u"ids[1]"_qs},
        {R"({"names":["a",2]})", JsonError::Kind::wrongType, u"names[1]"_qs},
        {R"({"one":{"n":{}}})", JsonError::Kind::wrongType, u"one.n"_qs},
        {R"({"one":[]})", JsonError::Kind::wrongType, u"one"_qs},
        {R"([{"n":1}])", JsonError::Kind::wrongType, QString()},
        {R"({"n":1)", JsonError::Kind::notJson, QString()},
        {R"({"n":1} x)", JsonError::Kind::notJson, QString()},
        {QByteArray("{\"n\":1}\0", 8), JsonError::Kind::notJson, QString()},
        {R"({"n":01})", JsonError::Kind::notJson, QString()},
        {R"({"n":+1})", JsonError::Kind::notJson, QString()},
        {R"({"n":1e400})", JsonError::Kind::notJson, QString()},
        {R"({"n":"\u12g4"})", JsonError::Kind::notJson, QString()},
        {QByteArray("{\"n\":\"\xff\"}"), JsonError::Kind::notJson, QString()},
        {QByteArray("{\"n\":\"\xc0\xaf\"}"), JsonError::Kind::notJson, QString()},
        {QByteArray("{\"n\":\"\xed\xa0\x80\"}"), JsonError::Kind::notJson, QString()},
        {R"({"n":tru})", JsonError::Kind::notJson, QString()},
        {R"({"n" 1})", JsonError::Kind::notJson, QString()},
        {R"({"n":1,})", JsonError::Kind::notJson, QString()},
        {R"(1)", JsonError::Kind::notJson, QString()},
        {"", JsonError::Kind::notJson, QString()},
        {"{\"n\":" + QByteArray(5000, '[') + QByteArray(5000, ']') + "}", JsonError::Kind::notJson, QString()},
    };
    for (const auto& c : cases) {
        const auto result = JsonReader::decodeBytes(c.json, readAll);
        // Only the first 80 bytes are printed, since the case of deep nesting is 10000 brackets
        // long.
        ASSERT_FALSE(result.has_value()) << c.json.left(80).constData();
        EXPECT_EQ(result.error().kind, c.kind) << c.json.left(80).constData();
        EXPECT_EQ(result.error().path, c.path) << c.json.left(80).constData();
        // A document that is no JSON has no key to name, so its path is empty and the detail gives
        // the position instead.
        if (c.kind == JsonError::Kind::notJson) {
            EXPECT_TRUE(result.error().detail.contains(u"at character"_qs)) << result.error().detail.toStdString();
        }
    }
    // Nesting up to a depth QJsonDocument takes is read.
    const QByteArray deep = "{\"one\":{\"n\":" + QByteArray(300, '[') + QByteArray(300, ']') + "}}";
    EXPECT_FALSE(JsonReader::decodeBytes(deep, readAll).has_value());
    EXPECT_EQ(JsonReader::decodeBytes(deep, readAll).error().path, u"one.n"_qs);
}

TEST(JsonReader, RecordsKeptAsWrittenFromBytes)
{
    const QByteArray json = R"({"steps":[{"n":1},7,{"n":"x","k":[1,2.5,"é"]},{"n":2}],"rest":{"b":[true,null]}})";
    QList<JsonReader::Unread> unread;
    QJsonValue rest;
    const auto read = JsonReader::decodeBytes(json, [&](JsonReader& r) {
        // rest stands after steps in the text but is asked for first: keys can be read in any
        // order.
        rest = r.json(u"rest");
        // Entries that fail go to unread and are left out of the list, and the decoding as a whole
        // still succeeds: of four steps, 1 and 2 are returned.
        return r.objectListKeeping(u"steps", [](JsonReader& s) { return s.requiredNumber(u"n"); }, unread);
    });
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, (QList<double>{1, 2}));
    ASSERT_EQ(unread.size(), 2);
    EXPECT_EQ(unread[0].written, QJsonValue(7));
    EXPECT_EQ(unread[0].why.path, u"steps[1]"_qs);
    // The entry is kept whole, with the key k that the read function never asked for, so it can be
    // written back without loss.
    EXPECT_EQ(unread[1].written,
              QJsonValue(QJsonObject{{u"n"_qs, u"x"_qs}, {u"k"_qs, QJsonArray{1, 2.5, u"é"_qs}}}));
    // The index is the place in the written list, not in unread, where this entry is number 1.
    EXPECT_EQ(unread[1].why.path, u"steps[2].n"_qs);
    EXPECT_EQ(rest, QJsonValue(QJsonObject{{u"b"_qs, QJsonArray{true, QJsonValue()}}}));
}

TEST(JsonReader, AFailureDeepInListsAndMapsNamesItsWholeKeyPath)
{
    // Each record may hold a list, a map and a record of its own kind, and lists of texts and UUIDs:
    // the failure is met after siblings that were read, so the path of every earlier one is gone.
    std::function<bool(JsonReader&)> read = [&](JsonReader& r) {
        // The function calls itself for nested records, which is why it is a std::function that
        // captures its own name by reference; an auto lambda could not refer to itself. The
        // recursion ends where a record has no list, map or one.
        r.number(u"n", 0);
        r.objectList(u"list", read);
        r.objectMap(u"map", read);
        r.optObject(u"one", read);
        r.uuidList(u"ids");
        r.textRows(u"rows");
        return true;
    };
    // Ends in a comma, so another record must follow; that one has index 10, the first with two
    // digits.
    const QByteArray ten = R"({"n":1},{"n":1},{"n":1},{"n":1},{"n":1},{"n":1},{"n":1},{"n":1},{"n":1},{"n":1},)";
    const QByteArray id = "\"5f0c2c1e-8d5b-4f0e-9a59-2b3c4d5e6f70\"";
    struct Case
    {
        QByteArray json;
        JsonError::Kind kind;
        QString path;
    };
    // In the first case ten records and one more good one take indexes 0 to 10, so the bad one is
    // list[11]. In the map with the long name, b comes first in key order, and its inner d is a 7
    // where a record belongs, which gives map.b.map.d.
    const Case cases[] = {
        {R"({"list":[)" + ten + R"({"n":1},{"n":"x"}]})", JsonError::Kind::wrongType, u"list[11].n"_qs},
        {R"({"list":[{"list":[{"n":1},{"n":1}]},{"list":[{"n":1},{"n":1},{"n":"x"}]}]})", JsonError::Kind::wrongType,
         u"list[1].list[2].n"_qs},
        {R"({"map":{"a":{"n":1},"bb":{"one":{"rows":[["a"],["b",3]]}}}})", JsonError::Kind::wrongType,
         u"map.bb.one.rows[1][1]"_qs},
        {R"({"map":{"long name":{"n":1},"b":{"map":{"c":{"n":1},"d":7}}}})", JsonError::Kind::wrongType, u"map.b.map.d"_qs},
        {R"({"list":[{"ids":[)" + id + R"(]},{"ids":[)" + id + R"(,"x"]}]})", JsonError::Kind::badValue,
         u"list[1].ids[1]"_qs},
        {R"({"one":{"list":[)" + ten + R"({"map":{"a":{"list":3}}}]}})", JsonError::Kind::wrongType,
         u"one.list[10].map.a.list"_qs},
    };
    for (const auto& c : cases) {
        // From the bytes, and from the object QJsonDocument reads.
        const auto fromBytes = JsonReader::decodeBytes(c.json, read);
        // A text QJsonDocument cannot parse would give an empty object here. That reads without a
        // failure, so the ASSERT below would report it.
        const auto fromObject = JsonReader::decode(QJsonDocument::fromJson(c.json).object(), read);
        // Both results need the same type to stand in one braced list, which holds as both come
        // from the same read function.
        for (const auto& result : {fromBytes, fromObject}) {
            ASSERT_FALSE(result.has_value()) << c.json.constData();
            EXPECT_EQ(result.error().kind, c.kind) << c.json.constData();
            EXPECT_EQ(result.error().path, c.path) << c.json.constData();
        }
    }
}
