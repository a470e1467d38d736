/*
 * Checks how a preference gets its starting value, its section and its free name, and how it is
 * stored as JSON. Decoding runs through readPreference, which passes bytes to JsonReader and
 * returns a preference or an error. Grouping and naming work on plain lists handed in by the
 * caller, so each test builds its own input. Text comparison is exact throughout: capitals matter
 * for groups, names and kinds alike.
 */
#include "core/models/project/AppPreference.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace kv;

namespace {

std::expected<AppPreference, JsonError> readPreference(const char* json)
{
    return JsonReader::decodeBytes(QByteArray(json), AppPreference::decode);
}

// Sets only what grouping looks at, plus a new id. The kind stays at its initial value, which the
// Json test below sees written as "Switch".
AppPreference preference(QString name, QString group)
{
    AppPreference p;
    p.id = QUuid::createUuid();
    p.name = std::move(name);
    p.group = std::move(group);
    return p;
}

} // namespace

TEST(AppPreference, StartValue)
{
    using K = AppPreference::Kind;
    // An empty default value gives way to the kind's own start: "no", "0", empty text, or the
    // first option, and empty again for a choice without options. Anything else is returned as it
    // stands, even when it does not fit: "perhaps" for a toggle, "Monthly" outside the options, a
    // single blank for a number.
    const struct
    {
        K kind;
        QStringList options;
        QString defaultValue;
        QString start;
    } cases[] = {
        {K::toggle, {}, {}, "no"},
        {K::toggle, {}, "yes", "yes"},
        {K::toggle, {}, "perhaps", "perhaps"},
        {K::number, {}, {}, "0"},
        {K::text, {}, {}, {}},
        {K::choice, {"Daily", "Weekly"}, {}, "Daily"},
        {K::choice, {}, {}, {}},
        {K::choice, {"Daily", "Weekly"}, "Monthly", "Monthly"},
        {K::number, {}, " ", " "},
        {K::text, {}, " ", " "},
    };
    for (const auto& c : cases) {
        AppPreference p;
        p.kind = c.kind;
        p.options = c.options;
        p.defaultValue = c.defaultValue;
        EXPECT_EQ(p.startValue(), c.start)
            << rawText(c.kind).toStdString() << " " << c.defaultValue.toStdString();
    }
}

TEST(AppPreference, GroupedKeepsFirstSeenOrder)
{
    // "c" joins the section opened by "a" although "b" stands between them, so equal groups need
    // not be neighbours. The empty group is a section like the others, and "a" is not merged into
    // "A".
    const QList<AppPreference> list{preference("a", "A"), preference("b", ""), preference("c", "A"),
                                    preference("d", "B"), preference("e", "a")};
    const auto sections = AppPreference::grouped(list);
    QStringList seen;
    for (const auto& [group, members] : sections) {
        QStringList names;
        for (const auto& p : members)
            names << p.name;
        seen << group + u':' + names.join(u',');
    }
    EXPECT_EQ(seen, QStringList({"A:a,c", ":b", "B:d", "a:e"}));
    EXPECT_TRUE(AppPreference::grouped({}).isEmpty());
}

TEST(AppPreference, Json)
{
    // The name is the one required key; without a kind the preference is a toggle.
    const auto onlyName = readPreference(R"({"name":"reminders"})");
    ASSERT_TRUE(onlyName.has_value());
    EXPECT_FALSE(onlyName->id.isNull());
    EXPECT_EQ(onlyName->name, u"reminders"_qs);
    EXPECT_EQ(onlyName->kind, AppPreference::Kind::toggle);
    EXPECT_EQ(onlyName->title, QString());
    EXPECT_EQ(onlyName->group, QString());
    EXPECT_EQ(onlyName->defaultValue, QString());
    EXPECT_EQ(onlyName->footnote, QString());
    EXPECT_TRUE(onlyName->options.isEmpty());

    AppPreference p = preference("interval", "Sync");
    // Replaces the random id so that the bytes below can be written out in full.
    p.id = QUuid("{0A1B2C3D-0000-4000-8000-00000000000A}");
    EXPECT_EQ(
        QJsonDocument(p.encode()).toJson(QJsonDocument::Compact),
        QByteArray(
            R"({"defaultValue":"","footnote":"","group":"Sync","id":"0A1B2C3D-0000-4000-8000-00000000000A",)"
            R"("kind":"Switch","name":"interval","options":[],"title":""})"));
    // The round trip uses a choice with options and a footnote, so values other than the defaults
    // have to survive as well.
    p.kind = AppPreference::Kind::choice;
    p.options = QStringList{"Hourly", "Daily"};
    p.footnote = "How often the app fetches jobs.";
    EXPECT_EQ(JsonReader::decode(p.encode(), AppPreference::decode), p);

    // "toggle" is refused because the stored word for that kind is "Switch". One number among the
    // options is enough to refuse the whole preference.
    const char* refused[] = {R"({"title":"No name"})", R"({"name":null})", R"({"name":"x","kind":"toggle"})",
                             R"({"name":"x","options":["a",1]})"};
    for (const char* json : refused)
        EXPECT_FALSE(readPreference(json).has_value()) << json;
}

TEST(AppPreference, KindRawTexts)
{
    QStringList raws;
    for (auto kind : allCases<AppPreference::Kind>())
        raws << rawText(kind);
    EXPECT_EQ(raws, QStringList({"Switch", "Text", "Number", "Choice"}));
}

TEST(AppPreference, FreshNameIsFirstFree)
{
    // The bare word counts as the first name and numbering starts at 2. The lowest gap is taken,
    // not the number after the highest: with Setting, Setting2 and Setting4 in use, the result is
    // Setting3. A "setting" in small letters does not block "Setting".
    const struct
    {
        QStringList inUse;
        QString name;
    } cases[] = {
        {{}, "Setting"},
        {{"Setting"}, "Setting2"},
        {{"Setting", "Setting2", "Setting4"}, "Setting3"},
        {{"setting"}, "Setting"},
    };
    for (const auto& c : cases) {
        const AppPreference p = AppPreference::fresh(c.inUse, "General");
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.group, u"General"_qs);
        EXPECT_EQ(p.kind, AppPreference::Kind::toggle);
    }
}
