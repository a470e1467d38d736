// What the played phone draws: the app's tab bar on every tab, lit at the tab on show, and a
// chart's bars read as the exported app reads them.

#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KChart.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "designer/canvas/ControlValues.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "generator/SwiftEmitters.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// One tab bar on the start screen, its tabs leading to three screens of their own without a bar: the
// play comes up at the first tab, not at the empty start screen with the designer's hint; the app's
// bar stays on every tab, lit at the tab on show, and leads back.
TEST(CanvasPreview, TheAppsTabBarStaysOnEveryTabAndLightsTheTabOnShow)
{
    Played p;
    QList<KScreenPtr> tabs;
    QList<std::shared_ptr<KTabItem>> items;
    for (const QString& name : {u"Members"_qs, u"Events"_qs, u"Fees"_qs}) {
        auto screen = KScreen::make(name, name);
        screen->showTabBar = false;
        auto item = std::make_shared<KTabItem>(u"Tab"_qs + name, name);
        item->linkedScreenID = screen->id;
        items.append(item);
        tabs.append(screen);
        p.f.project->screens.append(screen);
    }
    p.f.screen->showTabBar = true;
    p.f.screen->tabBar = std::make_shared<KTabBar>(u"Tabs"_qs, 0, items);
    const auto bar = p.f.screen->tabBar;
    p.start();
    const auto texts = [&] {
        p.stage().refresh();
        QStringList out;
        for (const PaintedText& text : p.stage().paintedTexts()) out.append(text.text);
        return out;
    };
    EXPECT_EQ(p.f.runtime->currentScreenID(), tabs[0]->id);
    EXPECT_TRUE(swiftgen::appModelFile(SwiftGenerator(*p.f.project)).contains(u"var selectedTab: Route = .members\n"_qs))
        << "the exported app comes up at the same tab";
    EXPECT_FALSE(texts().contains(u"Drag controls in from the palette"_qs));
    for (const QString& caption : {u"Members"_qs, u"Events"_qs, u"Fees"_qs}) EXPECT_TRUE(texts().contains(caption));
    EXPECT_EQ(p.f.runtime->shownTab(*bar), 0);

    p.tap(CanvasHit::Action::tab, bar, 1);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentScreenID() == tabs[1]->id; }));
    EXPECT_TRUE(p.hit(CanvasHit::Action::tab, bar, 0)) << "the bar stays on the tab's screen";
    EXPECT_EQ(p.f.runtime->shownTab(*bar), 1);
    p.tap(CanvasHit::Action::tab, bar, 0);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentScreenID() == tabs[0]->id; }));
    EXPECT_EQ(p.f.runtime->shownTab(*bar), 0);
}

// A bar on each screen: Members, then Events, then Members again lights Members, not the Events
// the first bar was left by.
TEST(CanvasPreview, ComingBackByAnotherScreensBarLightsTheTabOnShow)
{
    Played p;
    auto events = KScreen::make(u"Events"_qs, u"Events"_qs);
    p.f.project->screens.append(events);
    const auto barOn = [&](const KScreenPtr& owner) {
        auto toMembers = std::make_shared<KTabItem>(u"Members"_qs + owner->name, u"Members"_qs);
        toMembers->linkedScreenID = p.f.screen->id;
        auto toEvents = std::make_shared<KTabItem>(u"Events"_qs + owner->name, u"Events"_qs);
        toEvents->linkedScreenID = events->id;
        owner->showTabBar = true;
        owner->tabBar = std::make_shared<KTabBar>(u"Bar"_qs + owner->name, 0, QList<std::shared_ptr<KTabItem>>{toMembers, toEvents});
    };
    barOn(p.f.screen);
    barOn(events);
    p.start();
    p.tap(CanvasHit::Action::tab, p.f.screen->tabBar, 1);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentScreenID() == events->id; }));
    p.tap(CanvasHit::Action::tab, p.f.screen->tabBar, 0);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentScreenID() == p.f.screen->id; }));
    EXPECT_EQ(p.f.runtime->shownTab(*p.f.screen->tabBar), 0) << "Members is lit";
    EXPECT_EQ(p.f.runtime->tabSelection().value(p.f.screen->tabBar->id), 0);
}

// A chart's bars are read by the one rule the exported app's bars take: digits and points, a
// leading minus, everything else dropped; a text that is no number is nought.
TEST(CanvasPreview, AChartReadsItsValuesAsTheExportedAppDoes)
{
    CanvasFixture f;
    DatabaseTable prices;
    prices.name = u"Prices"_qs;
    DatabaseColumn item, price;
    item.name = u"Item"_qs;
    price.name = u"Price"_qs;
    prices.columns = {item, price};
    prices.sampleRows = {{u"Tea"_qs, u"€ 1,50"_qs}, {u"Rice"_qs, u"12 kg"_qs}, {u"Debt"_qs, u"-3.5"_qs},
                         {u"Odd"_qs, u"1.2.3"_qs},  {u"Gift"_qs}};
    f.project->schema.tables = {prices};
    auto chart = std::static_pointer_cast<KChart>(f.add(ObjectKind::chart));
    chart->boundTable = u"Prices"_qs;
    chart->valueColumn = u"Price"_qs;
    const auto points = ControlValues::chartPoints(*chart, {f.store.get(), f.screen, 0});
    ASSERT_EQ(points.size(), 5);
    EXPECT_EQ(points[0], (ChartPoint{0, u"Tea"_qs, 150}));
    EXPECT_EQ(points[1].value, 12);
    EXPECT_EQ(points[2].value, -3.5);
    EXPECT_EQ(points[3].value, 0);
    EXPECT_EQ(points[4].value, 0);
}

// A chart whose height names no column counts the rows of each name of its Bars column: members per
// level, one bar per level in the order the levels first come.
TEST(CanvasPreview, AChartWithoutAHeightColumnCountsTheRowsOfEachBar)
{
    CanvasFixture f;
    DatabaseTable members;
    members.name = u"Members"_qs;
    for (const QString& name : {u"Name"_qs, u"Level"_qs, u"Fee"_qs}) {
        DatabaseColumn column;
        column.name = name;
        members.columns.append(column);
    }
    members.sampleRows = {{u"Ann"_qs, u"Gold"_qs, u"30"_qs},
                          {u"Bob"_qs, u"Silver"_qs, u"20"_qs},
                          {u"Cy"_qs, u"Gold"_qs, u"30"_qs},
                          {u"Di"_qs, u"Bronze"_qs, u"10"_qs},
                          {u"Ed"_qs, u"Gold"_qs, u"30"_qs}};
    f.project->schema.tables = {members};
    auto chart = std::static_pointer_cast<KChart>(f.add(ObjectKind::chart));
    chart->boundTable = u"Members"_qs;
    chart->labelColumn = u"Level"_qs;
    EXPECT_EQ(ControlValues::chartPoints(*chart, {f.store.get(), f.screen, 0}),
              (QList<ChartPoint>{{0, u"Gold"_qs, 3}, {1, u"Silver"_qs, 1}, {2, u"Bronze"_qs, 1}}));
}

} // namespace
} // namespace kv::test
