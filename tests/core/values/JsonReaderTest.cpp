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
