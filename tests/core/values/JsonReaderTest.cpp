#include "core/values/JsonReader.h"
#include "core/values/JsonWriter.h"
#include "support/JsonText.h"

#include <gtest/gtest.h>

#include <QTimeZone>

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

Field readField(JsonReader& r)
{
    return Field{r.requiredString(u"name"), r.number(u"minimum", 0)};
}

Form readForm(JsonReader& r)
{
    Form form;
    form.title = r.string(u"title");
    form.fields = r.objectList(u"fields", readField);
    return form;
}

using kv::test::parse;

} // namespace

TEST(JsonReader, FailureNamesTheKeyPathAndFailsTheWholeRecord)
{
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
    const auto result = JsonReader::decode(
        parse(R"({"title":null,"other":5,"fields":[{"name":"a","minimum":null}]})"), readForm);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->title, QString());
    EXPECT_EQ(result->fields.size(), 1);
}

TEST(JsonReader, MissingRequiredKey)
{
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
    const Case cases[] = {{R"({"n":3})", true, 3},
                          {R"({"n":-9007199254740992})", true, -9007199254740992LL},
                          {R"({"n":3.5})", false, 0},
                          {R"({"n":1e300})", false, 0},
                          {R"({"n":"3"})", false, 0}};
    for (const auto& c : cases) {
        JsonReader r(parse(c.json));
        const qint64 n = r.integer(u"n", 0);
        EXPECT_EQ(r.ok(), c.ok) << c.json;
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
    EXPECT_EQ(uuidText(id), lower.toUpper());

    JsonReader braces(QJsonObject{{u"id"_qs, u"{"_qs + lower + u"}"_qs}});
    braces.uuidOrNew(u"id");
    EXPECT_FALSE(braces.ok());

    JsonReader absent(QJsonObject{});
    EXPECT_NE(absent.uuidOrNew(u"id"), absent.uuidOrNew(u"id"));
}

TEST(JsonReader, KeysAreFoundAlikeInSmallAndLargeRecords)
{
    // The same look-ups in a record of a few keys and in one of many, which is read through an
    // index of its keys: present, absent, null, near misses and keys outside ASCII.
    for (const int plain : {2, 40}) {
        QString text = uR"({"Größe":"groß","blank":null,"":7,"ключ":true)"_qs;
        for (int i = 0; i < plain; ++i)
            text += u",\"k%1\":%1"_qs.arg(i);
        JsonReader r(parse((text + u'}').toUtf8().constData()));
        const QString last = u"k%1"_qs.arg(plain - 1);
        EXPECT_EQ(r.optNumber(u"k0"), 0.0) << plain;
        EXPECT_EQ(r.optNumber(u"k1"), 1.0) << plain;
        EXPECT_EQ(r.optNumber(last), plain - 1.0) << plain;
        EXPECT_EQ(r.optNumber(u""), 7.0) << plain;
        EXPECT_EQ(r.optString(u"Größe"), u"groß"_qs) << plain;
        EXPECT_EQ(r.optBool(u"ключ"), true) << plain;
        for (const QString& absent : {u"blank"_qs, u"K0"_qs, u"k"_qs, u"k0 "_qs, u"Grösse"_qs, last + u'0'})
            EXPECT_FALSE(r.has(absent)) << plain << ' ' << absent.toStdString();
        EXPECT_TRUE(r.ok()) << plain;
        // A wrong type is still told, with its key.
        r.optString(u"k1");
        ASSERT_FALSE(r.ok()) << plain;
        EXPECT_EQ(r.error().path, u"k1"_qs);
    }
}

TEST(JsonReader, AKeyWrittenTwiceReadsAsTheParsedObjectHoldsIt)
{
    QString text = uR"({"a":1,"a":2)"_qs;
    for (int i = 0; i < 30; ++i)
        text += u",\"k%1\":%1"_qs.arg(i);
    const QJsonObject object = parse((text + u'}').toUtf8().constData());
    JsonReader r(object);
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
    EXPECT_EQ(w.object().value(u"when").toString(), u"2024-05-01T09:30:00Z"_qs);
    JsonReader r(w.object());
    EXPECT_EQ(r.optDate(u"when"), when);
}

TEST(JsonWriter, OnlyWhenPresentAndOnlyWhenNotDefault)
{
    JsonWriter w;
    w.setIfPresent(u"a", std::optional<QString>());
    w.setIfPresent(u"b", std::optional<QString>(u"x"_qs));
    w.setUnlessDefault(u"c", false, false);
    w.setUnlessDefault(u"d", true, false);
    EXPECT_EQ(w.object(), (QJsonObject{{u"b"_qs, u"x"_qs}, {u"d"_qs, true}}));
    EXPECT_EQ(jsonFileBytes(QJsonObject{{u"p"_qs, u"a/b"_qs}}), QByteArray("{\n    \"p\": \"a/b\"\n}\n"));
}
