// The findings of a screen's flows, on a shop whose flows nest three levels deep (a branch, a
// loop, a Depending On) and call modules, beside an app handler that opens a screen.

#include "AnalysisSupport.h"

#include "analysis/Finding.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::analysistest;

namespace {

using V = ActionVerb;

struct Shop
{
    KelvasterProjectPtr project;
    KScreenPtr orders = screen(QStringLiteral("Orders"));
    KScreenPtr edit = screen(QStringLiteral("Edit"));
    KScreenPtr lost = screen(QStringLiteral("Lost"));
    std::shared_ptr<KButton> sync;
    std::shared_ptr<KTextField> notes;

    Shop()
    {
        auto help = std::make_shared<KBarButton>(QStringLiteral("Help"), QStringLiteral("Help"));
        orders->navigationBar->rightButtons.append(help);
        handle(*help, ActionTrigger::tapped, {});
        auto orderList = place<KListBox>(orders, QStringLiteral("OrderList"), QStringLiteral("Orders"));
        auto rateList = place<KListBox>(orders, QStringLiteral("RateList"), QStringLiteral("Rates"));
        auto partsMap = place<KMap>(orders, QStringLiteral("PartsMap"), QStringLiteral("Parts"));
        auto agenda = place<KCalendar>(orders, QStringLiteral("Agenda"), QStringLiteral("Notes"));
        auto rate = place<KLabel>(orders, QStringLiteral("Rate"), QString());
        auto newOrder = place<KButton>(orders, QStringLiteral("New"), QString());
        place<KButton>(orders, QStringLiteral("Idle"), QString());
        sync = place<KButton>(orders, QStringLiteral("Sync"), QString());
        auto fetch = place<KButton>(orders, QStringLiteral("Fetch"), QString());

        auto refresh = KelvaModule::make(QStringLiteral("Refresh"));
        refresh->steps = {step(V::loadRecords, [&](ActionRule& r) { r.targetObjectID = partsMap->id; })};

        handle(*newOrder, ActionTrigger::tapped,
               {step(V::presentModal, [&](ActionRule& r) { r.targetObjectID = edit->id; })});
        // Three levels down: a branch, a loop over the orders, a Depending On and its arm.
        const auto photo = step(V::takePhoto);
        const auto arm = step(V::whenValue, [&](ActionRule& r) {
            r.stringValue = QStringLiteral("open");
            r.thenSteps = {photo};
        });
        const auto loop = step(V::forEachRow, [&](ActionRule& r) {
            r.targetObjectID = orderList->id;
            r.thenSteps = {step(V::callModule, [&](ActionRule& c) { c.moduleID = refresh->id; }),
                           step(V::choose, [&](ActionRule& c) { c.thenSteps = {arm}; })};
        });
        handle(*sync, ActionTrigger::tapped,
               {step(V::branch,
                     [&](ActionRule& r) {
                         r.thenSteps = {loop};
                         r.elseSteps = {
                             step(V::setText, [&](ActionRule& s) { s.targetObjectID = rate->id; })};
                     }),
                step(V::fetchURL, [&](ActionRule& r) { r.targetObjectID = rate->id; })});
        handle(*fetch, ActionTrigger::tapped,
               {step(V::loadRecords,
                     [&](ActionRule& r) {
                         r.targetObjectID = rateList->id;
                         r.targetTable = QStringLiteral("Rates");
                     }),
                step(V::showAlert),
                step(V::filterList, [&](ActionRule& r) { r.targetObjectID = rateList->id; })});

        notes = place<KTextField>(edit, QStringLiteral("Notes"), QString(), QStringLiteral("Remarks"));
        place<KTextField>(edit, QStringLiteral("customerEmail"));
        place<KTextField>(edit, QStringLiteral("Find"))->isSearch = true;
        place<KTextArea>(edit, QStringLiteral("Comment"), QString(), QStringLiteral("AMOUNT"));
        auto save = place<KButton>(edit, QStringLiteral("Save"), QString());
        handle(*save, ActionTrigger::tapped,
               {step(V::saveRecord, [](ActionRule& r) { r.targetTable = QStringLiteral("Orders"); })});

        KelvasterProject::Parts parts;
        parts.screens = {orders, edit, lost};
        parts.modules = {refresh};
        parts.schema.tables = {
            table(QStringLiteral("Orders"),
                  {QStringLiteral("Name"), QStringLiteral("Email"), QStringLiteral("Amount")}),
            table(QStringLiteral("Rates"), {QStringLiteral("Code")}, TableSource::Kind::web),
            table(QStringLiteral("Parts"), {QStringLiteral("Name")}, TableSource::Kind::file),
            table(QStringLiteral("Notes"), {QStringLiteral("Date")}, TableSource::Kind::cloud)};
        project = KelvasterProject::make(QStringLiteral("Shop"), QStringLiteral("com.example.shop"),
                                         std::move(parts));
        // Steps of the app's own handlers neither load a list nor lead to a screen.
        handle(*project->app, ActionTrigger::launched,
               {step(V::loadRecords, [&](ActionRule& r) { r.targetObjectID = agenda->id; }),
                step(V::openScreen, [&](ActionRule& r) { r.targetObjectID = lost->id; })});
    }
};

QStringList lines(const QList<Finding>& findings, const QString& screenName)
{
    QStringList result;
    for (const auto& finding : findings) {
        EXPECT_EQ(finding.screenName, screenName);
        result.append(rawText(finding.kind) + u'|' + finding.objectName + u'|' + finding.text);
    }
    return result;
}

} // namespace

TEST(Findings, NestedFlowsOfAShop)
{
    const Shop shop;
    EXPECT_EQ(
        lines(Finding::findings(*shop.orders, *shop.project), "Orders"),
        QStringList({
            "dead|Help|Help does nothing yet.",
            "dead|Idle|Idle does nothing yet.",
            "unloaded|Agenda|Agenda is bound to Notes, which comes from a web address, but nothing loads it "
            "— "
            "it will stay empty.",
            "capability|Sync|Take Photo on Sync needs Camera under App ▸ Access, which the app has not "
            "declared.",
            "missing|Sync|Take Photo on Sync has nothing to point at yet.",
            "unreachable|Sync|Take Photo on Sync answers later, so Set Text of, Fetch URL into runs before "
            "the "
            "answer arrives. It writes what it finds itself; anything that has to see the answer belongs on "
            "what happens next.",
            "unreachable|Fetch|Fetch fetches Rates, and the rows arrive after the flow has finished — so "
            "Filter List by runs on what was there before and is undone a moment later. Whatever narrows or "
            "reads Rates reads the file itself and needs no fetch in front of it.",
        }));
    EXPECT_EQ(
        lines(Finding::findings(*shop.edit, *shop.project), "Edit"),
        QStringList({
            "unsaved|Notes|Notes is never saved: Orders has no column called Remarks.",
            "uncleared|Edit|The form is saved but never cleared — the second time this sheet opens, the last "
            "record is still in it.",
        }));
    EXPECT_EQ(lines(Finding::findings(*shop.lost, *shop.project), "Lost"),
              QStringList(
                  {"unreachable|Lost|Lost is reachable from nowhere: no step opens it, no tab or area shows "
                   "it."}));
}

TEST(Findings, NarrowedToOneTarget)
{
    const Shop shop;
    const auto kindsFor = [&](const KScreen& screen, const KelvasterObject& target) {
        QStringList kinds;
        for (const auto& finding : Finding::findings(screen, *shop.project, &target))
            kinds.append(rawText(finding.kind) + u'|' + finding.objectName);
        return kinds;
    };
    EXPECT_EQ(kindsFor(*shop.orders, *shop.sync),
              QStringList({"capability|Sync", "missing|Sync", "unreachable|Sync"}));
    EXPECT_EQ(kindsFor(*shop.edit, *shop.edit), QStringList({"uncleared|Edit"}));
    EXPECT_EQ(kindsFor(*shop.edit, *shop.notes), QStringList({"unsaved|Notes"}));
    EXPECT_TRUE(kindsFor(*shop.orders, *shop.orders).isEmpty());
}

TEST(Findings, ReachingAScreen)
{
    struct Case
    {
        const char* what;
        std::function<void(KelvasterProject&, const KScreenPtr& first, const KScreenPtr& second)> leadIn;
        bool reported;
    };
    const Case cases[] = {
        {"no start screen, nothing leads in",
         [](KelvasterProject& p, auto, auto) { p.startScreenID.reset(); }, true},
        {"start screen", [](KelvasterProject&, auto, auto) {}, false},
        {"tab item of another screen",
         [](KelvasterProject& p, const KScreenPtr& first, const KScreenPtr& second) {
             p.startScreenID.reset();
             auto item = std::make_shared<KTabItem>(QStringLiteral("Tab"), QStringLiteral("Tab"));
             item->linkedScreenID = first->id;
             second->tabBar = std::make_shared<KTabBar>(QStringLiteral("Bar"), 0, QList{item});
         },
         false},
        {"area tab",
         [](KelvasterProject& p, const KScreenPtr& first, auto) {
             p.startScreenID.reset();
             auto area = AppArea::fresh(QStringLiteral("Sales"), {});
             area->tabs = {AreaTab{.caption = "First", .screenID = first->id}};
             p.areas = {area};
         },
         false},
        {"a fill form step of another screen names it",
         [](KelvasterProject& p, const KScreenPtr& first, const KScreenPtr& second) {
             p.startScreenID.reset();
             handle(*second, ActionTrigger::opening,
                    {step(V::fillFormFromRow, [&](ActionRule& r) { r.sourceObjectID = first->id; })});
         },
         false},
    };
    for (const auto& c : cases) {
        KelvasterProject::Parts parts;
        auto first = screen(QStringLiteral("First"));
        auto second = screen(QStringLiteral("Second"));
        parts.screens = {first, second};
        auto project =
            KelvasterProject::make(QStringLiteral("Shop"), QStringLiteral("com.example.shop"), parts);
        c.leadIn(*project, first, second);
        const auto findings = Finding::findings(*first, *project);
        EXPECT_EQ(!findings.isEmpty() && findings.first().kind == Finding::Kind::unreachable, c.reported)
            << c.what;
    }
}

TEST(Findings, TwinsShareAnIdAndKindsReadTheirRawValues)
{
    KelvasterProject::Parts parts;
    auto home = screen(QStringLiteral("Home"));
    auto shot = place<KButton>(home, QStringLiteral("Shot"), QString());
    auto label = place<KLabel>(home, QStringLiteral("Seen"), QString());
    const auto picture = [&] {
        return step(V::pickPhoto, [&](ActionRule& r) { r.targetObjectID = label->id; });
    };
    handle(*shot, ActionTrigger::tapped, {picture(), picture()});
    parts.screens = {home};
    const auto project =
        KelvasterProject::make(QStringLiteral("Shop"), QStringLiteral("com.example.shop"), parts);
    const auto findings = Finding::findings(*home, *project);
    ASSERT_EQ(findings.size(), 3); // two capability twins, then the late answer
    EXPECT_EQ(findings[0], findings[1]);
    EXPECT_EQ(findings[0].id(), "capability|Shot|Home");
    EXPECT_EQ(qHash(findings[0]), qHash(findings[1]));
    EXPECT_EQ(findings[2].kind, Finding::Kind::unreachable);

    for (const auto kind : allCases<Finding::Kind>())
        EXPECT_EQ(enumFromRaw<Finding::Kind>(rawText(kind)), kind);
    EXPECT_EQ(enumFromRaw<Finding::Kind>(u"Dead"), std::nullopt);
}
