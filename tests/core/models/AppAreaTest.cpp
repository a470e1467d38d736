/*
 * Checks an app area and its tabs: the tint picked for a new area, the screen it starts with, the
 * JSON it reads and writes, and when two areas count as holding the same. The JSON tests go
 * through JsonReader, which gives back either a value or an error with the path to the wrong key.
 * Ids are fixed where exact text is compared and random where they only have to differ.
 */
#include "core/models/project/AppArea.h"
#include "support/JsonText.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSet>

#include <functional>

using namespace kv;

namespace {

using kv::test::parse;

// QJsonObject keeps its keys sorted, so the text is the same on every run and can be compared byte
// for byte.
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// The first tint not in use is taken, in a fixed order of eight. Matching is exact: "3d8bff" and
// "#3D8BFF" do not count as 3D8BFF being in use. When all eight are taken, the number of entries
// decides, counted round the eight: 8 entries give the first tint again, 9 the second and 10 the
// third, with repeats and unknown entries counted too.
TEST(AppArea, NextTint)
{
    const struct
    {
        QStringList inUse;
        QString tint;
    } cases[] = {
        {{}, "3D8BFF"},
        {{"3D8BFF", "8B5CF6"}, "0EA5A4"},
        {{"3d8bff"}, "3D8BFF"},
        {{"#3D8BFF"}, "3D8BFF"},
        {{"CA8A04", "0284C7", "16A34A", "E11D48", "F97316", "8B5CF6", "0EA5A4", "3D8BFF"}, "3D8BFF"},
        {{"3D8BFF", "0EA5A4", "8B5CF6", "F97316", "E11D48", "16A34A", "0284C7", "CA8A04", "3D8BFF"},
         "0EA5A4"},
        {{"3D8BFF", "0EA5A4", "8B5CF6", "F97316", "E11D48", "16A34A", "0284C7", "CA8A04", "x", "y"},
         "8B5CF6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppArea::nextTint(c.inUse), c.tint) << c.inUse.join(u',').toStdString();
}

// Tabs without a screen are skipped, so an empty tab followed by one showing s gives s. Where
// several have a screen, the order of the tabs decides.
TEST(AppArea, FirstScreenID)
{
    const QUuid s = QUuid::createUuid();
    const QUuid t = QUuid::createUuid();
    const AreaTab empty = AreaTab::fresh();
    const AreaTab showsS{QUuid::createUuid(), "List", "list.bullet", s};
    const AreaTab showsT{QUuid::createUuid(), "Map", "map", t};
    const struct
    {
        QList<AreaTab> tabs;
        std::optional<QUuid> first;
    } cases[] = {
        {{}, std::nullopt},
        {{empty, empty}, std::nullopt},
        {{empty, showsS}, s},
        {{showsT, showsS}, t},
    };
    for (const auto& c : cases) {
        const AppArea area(QUuid::createUuid(), "Area", {}, "square.grid.2x2", "3D8BFF", c.tabs, {});
        EXPECT_EQ(area.firstScreenID(), c.first);
    }
}

TEST(AppArea, EmptyObjectGivesDefaults)
{
    const auto area = JsonReader::decode(parse("{}"), AppArea::decode);
    ASSERT_TRUE(area.has_value());
    // Decoded a second time to show that a missing id is made up anew on each read and is not a
    // fixed default.
    const auto other = JsonReader::decode(parse("{}"), AppArea::decode);
    EXPECT_FALSE((*area)->id.isNull());
    EXPECT_NE((*area)->id, (*other)->id);
    EXPECT_EQ((*area)->name, u"Area"_qs);
    EXPECT_EQ((*area)->subtitle, QString());
    EXPECT_EQ((*area)->symbol, u"square.grid.2x2"_qs);
    EXPECT_EQ((*area)->tint, u"3D8BFF"_qs);
    EXPECT_TRUE((*area)->tabs.isEmpty());
    EXPECT_EQ((*area)->badgeTable, QString());

    const auto tab = JsonReader::decode(parse("{}"), AreaTab::decode);
    ASSERT_TRUE(tab.has_value());
    EXPECT_FALSE(tab->id.isNull());
    EXPECT_EQ(tab->caption, u"Tab"_qs);
    EXPECT_EQ(tab->icon, u"square"_qs);
    // A missing screen stays missing; unlike the id, it gets no made-up value.
    EXPECT_EQ(tab->screenID, std::nullopt);
}

TEST(AppArea, WritesEveryKeyAndTabScreenOnlyWhenChosen)
{
    const QUuid areaID("{0A1B2C3D-0000-4000-8000-000000000001}");
    const QUuid tabID("{0A1B2C3D-0000-4000-8000-000000000002}");
    const QUuid screenID("{0A1B2C3D-0000-4000-8000-000000000003}");
    const AppArea bare(areaID, "Area", {}, "square.grid.2x2", "3D8BFF", {}, {});
    // The empty texts and the empty tab list are written out too. Ids appear in capitals and
    // without the braces used to build them above.
    EXPECT_EQ(compact(bare.encode()),
              QByteArray(R"({"badgeTable":"","id":"0A1B2C3D-0000-4000-8000-000000000001","name":"Area",)"
                         R"("subtitle":"","symbol":"square.grid.2x2","tabs":[],"tint":"3D8BFF"})"));

    AreaTab tab{tabID, "Jobs", "hammer", std::nullopt};
    // The screenID key is left out altogether when no screen is chosen, rather than written as
    // empty or null.
    EXPECT_EQ(
        compact(tab.encode()),
        QByteArray(R"({"caption":"Jobs","icon":"hammer","id":"0A1B2C3D-0000-4000-8000-000000000002"})"));

    AreaTab shown = tab;
    shown.screenID = screenID;
    // One tab without a screen and one with a screen go through the round trip together, so both
    // forms are read back.
    const AppArea full(areaID, "Service", "Jobs and visits", "wrench", "0EA5A4", {tab, shown}, "Jobs");
    const auto back = JsonReader::decode(full.encode(), AppArea::decode);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)->encode(), full.encode());
    EXPECT_EQ((*back)->tabs, full.tabs);
    EXPECT_EQ((*back)->tabs[1].screenID, screenID);
    // The two tabs differ in screenID alone, so the hash has to take it in.
    EXPECT_NE(qHash(tab), qHash(shown));
}

// One bad value in one tab fails the whole area, and the path counts tabs from 0. In the second
// case the first tab is fine with just a caption, and the second fails because an id in braces is
// not accepted in JSON.
TEST(AppArea, WrongTypeFailsTheArea)
{
    const struct
    {
        const char* json;
        const char* path;
    } cases[] = {
        {R"({"subtitle":5})", "subtitle"},
        {R"({"tabs":[{"caption":"A"},{"screenID":"{0A1B2C3D-0000-4000-8000-000000000003}"}]})",
         "tabs[1].screenID"},
        {R"({"tabs":[{"icon":true}]})", "tabs[0].icon"},
    };
    for (const auto& c : cases) {
        const auto area = JsonReader::decode(parse(c.json), AppArea::decode);
        // Stops the test if decoding worked, because the next line reads the error.
        ASSERT_FALSE(area.has_value()) << c.json;
        EXPECT_EQ(area.error().path, QString::fromUtf8(c.path));
    }
}

TEST(AppArea, FreshAreaAndTab)
{
    // With the first tint in use, the new area gets the second one.
    const auto area = AppArea::fresh("Area2", {"3D8BFF"});
    EXPECT_EQ(area->name, u"Area2"_qs);
    EXPECT_EQ(area->tint, u"0EA5A4"_qs);
    EXPECT_EQ(area->symbol, u"square.grid.2x2"_qs);
    EXPECT_TRUE(area->tabs.isEmpty());
    const AreaTab tab = AreaTab::fresh();
    EXPECT_EQ(tab.caption, u"Tab"_qs);
    EXPECT_EQ(tab.icon, u"square"_qs);
    EXPECT_EQ(tab.screenID, std::nullopt);
}

// An area holds the same as another exactly when it writes the same: each change below touches a key
// it writes, and together they touch every one, so a value added to the area without being compared
// fails here.
TEST(AppArea, HoldsTheSameAsWhatItWrites)
{
    // Each value here has to differ from the one its change sets. The subtitle and the badge
    // table, for example, must not be empty, or clearing them would change nothing.
    const AreaTab tab{QUuid("{0A1B2C3D-0000-4000-8000-000000000002}"), "Jobs", "hammer", std::nullopt};
    const AppArea area(QUuid("{0A1B2C3D-0000-4000-8000-000000000001}"), "Service", "Jobs and visits", "wrench",
                       "0EA5A4", {tab}, "Jobs");
    // Eight changes cover seven keys, as tabs is touched twice: once inside a tab and once by
    // adding one.
    const std::function<void(AppArea&)> changes[] = {
        [](AppArea& a) { a.id = QUuid("{0A1B2C3D-0000-4000-8000-000000000009}"); },
        [](AppArea& a) { a.name = "Sales"; },
        [](AppArea& a) { a.subtitle = {}; },
        [](AppArea& a) { a.symbol = "cart"; },
        [](AppArea& a) { a.tint = "3D8BFF"; },
        [](AppArea& a) { a.tabs[0].caption = "Visits"; },
        [](AppArea& a) { a.tabs.append(AreaTab::fresh()); },
        [](AppArea& a) { a.badgeTable = {}; },
    };
    EXPECT_TRUE(area.holdsTheSameAs(AppArea(area)));
    QSet<QString> touched;
    for (const auto& change : changes) {
        // Starts from a new copy each time, so every comparison sees exactly one change.
        AppArea changed = area;
        change(changed);
        // Asked both ways round, so that the answer cannot depend on which area does the
        // comparing.
        EXPECT_FALSE(area.holdsTheSameAs(changed)) << compact(changed.encode()).constData();
        EXPECT_FALSE(changed.holdsTheSameAs(area)) << compact(changed.encode()).constData();
        const QJsonObject before = area.encode();
        const QJsonObject after = changed.encode();
        for (const QString& key : before.keys())
            if (before.value(key) != after.value(key)) touched.insert(key);
    }
    // Kept in a variable because begin and end must come from the same list, and each call of
    // keys() returns a new one.
    const QStringList keys = area.encode().keys();
    EXPECT_EQ(touched, QSet<QString>(keys.begin(), keys.end()));
}
