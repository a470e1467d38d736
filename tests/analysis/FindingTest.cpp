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

// Everything hangs together through ids: the screens exist from the member initializers, the
// constructor puts controls and handlers on them, and the project is made last from the finished
// parts. The tests compare whole lists of findings in order, so another control or step here can
// add a line to the expected lists of several tests.
struct Shop
{
    KelvasterProjectPtr project;
    KScreenPtr orders = screen(u"Orders"_qs);
    KScreenPtr edit = screen(u"Edit"_qs);
    KScreenPtr lost = screen(u"Lost"_qs);
    // Kept as members only because the narrowing test hands these two controls to the check as its
    // target; the other controls are reached through their screens.
    std::shared_ptr<KButton> sync;
    std::shared_ptr<KTextField> notes;

    Shop()
    {
        // A bar button sits in the navigation bar and not among the placed controls, so this one
        // proves that the check looks there too.
        auto help = std::make_shared<KBarButton>(u"Help"_qs, u"Help"_qs);
        orders->navigationBar->rightButtons.append(help);
        // A handler with no steps counts as doing nothing, so Help is reported as dead just like
        // Idle, which has no handler at all.
        handle(*help, ActionTrigger::tapped, {});
        // The last argument binds the control to a table. OrderList is never the target of a load
        // step, yet no finding is expected for it, because Orders is given no web, file or cloud
        // source.
        auto orderList = place<KListBox>(orders, u"OrderList"_qs, u"Orders"_qs);
        auto rateList = place<KListBox>(orders, u"RateList"_qs, u"Rates"_qs);
        auto partsMap = place<KMap>(orders, u"PartsMap"_qs, u"Parts"_qs);
        // Notes is a cloud table and the only step that loads Agenda belongs to the app's launch
        // handler, which does not count. That leaves Agenda as the one unloaded control of the
        // screen.
        auto agenda = place<KCalendar>(orders, u"Agenda"_qs, u"Notes"_qs);
        auto rate = place<KLabel>(orders, u"Rate"_qs, QString());
        auto newOrder = place<KButton>(orders, u"New"_qs, QString());
        place<KButton>(orders, u"Idle"_qs, QString());
        sync = place<KButton>(orders, u"Sync"_qs, QString());
        auto fetch = place<KButton>(orders, u"Fetch"_qs, QString());

        // The load of PartsMap exists only inside this module. The map stays out of the unloaded
        // findings only if the check follows the call that sits in the loop of Sync's flow.
        auto refresh = KelvaModule::make(u"Refresh"_qs);
        refresh->steps = {step(V::loadRecords, [&](ActionRule& r) { r.targetObjectID = partsMap->id; })};

        // This step is what leads to Edit. Without it the Edit screen would gain an unreachable
        // finding, as Lost has.
        handle(*newOrder, ActionTrigger::tapped,
               {step(V::presentModal, [&](ActionRule& r) { r.targetObjectID = edit->id; })});
        // Three levels down: a branch, a loop over the orders, a Depending On and its arm.
        const auto photo = step(V::takePhoto);
        // The photo step has no target and the project declares no capabilities, so this one step
        // gives Sync both its capability and its missing finding, from the deepest level of the
        // flow.
        const auto arm = step(V::whenValue, [&](ActionRule& r) {
            r.stringValue = u"open"_qs;
            r.thenSteps = {photo};
        });
        // The loop carries the module call beside the Depending On, so one nested list tests both
        // the search for loads and the search for steps that need access.
        const auto loop = step(V::forEachRow, [&](ActionRule& r) {
            r.targetObjectID = orderList->id;
            r.thenSteps = {step(V::callModule, [&](ActionRule& c) { c.moduleID = refresh->id; }),
                           step(V::choose, [&](ActionRule& c) { c.thenSteps = {arm}; })};
        });
        // Fetch URL stands after the whole branch, while the photo is buried inside it. The late
        // answer finding must therefore look past the end of the nested lists to the steps that
        // follow at the outer level.
        handle(*sync, ActionTrigger::tapped,
               {step(V::branch,
                     [&](ActionRule& r) {
                         r.thenSteps = {loop};
                         r.elseSteps = {
                             step(V::setText, [&](ActionRule& s) { s.targetObjectID = rate->id; })};
                     }),
                step(V::fetchURL, [&](ActionRule& r) { r.targetObjectID = rate->id; })});
        // Rates is a web table, so its rows come in after the flow is done. Filter List works on
        // the same list and is named in the finding; Show Alert stands between the two, has no
        // target and is not named.
        handle(*fetch, ActionTrigger::tapped,
               {step(V::loadRecords,
                     [&](ActionRule& r) {
                         r.targetObjectID = rateList->id;
                         r.targetTable = u"Rates"_qs;
                     }),
                step(V::showAlert),
                step(V::filterList, [&](ActionRule& r) { r.targetObjectID = rateList->id; })});

        // The last argument names the column the field is saved to. Orders has Name, Email and
        // Amount but no Remarks, so this field is the unsaved one.
        notes = place<KTextField>(edit, u"Notes"_qs, QString(), u"Remarks"_qs);
        // No column is called customerEmail, yet no finding is expected: Orders has an Email
        // column.
        place<KTextField>(edit, u"customerEmail"_qs);
        // Orders has no column called Find either, but a search field holds no data of the record
        // and must not be reported as unsaved.
        place<KTextField>(edit, u"Find"_qs)->isSearch = true;
        // The column is Amount in the table and AMOUNT here; the missing finding shows that column
        // names are matched without regard to case.
        place<KTextArea>(edit, u"Comment"_qs, QString(), u"AMOUNT"_qs);
        auto save = place<KButton>(edit, u"Save"_qs, QString());
        // The flow ends with the save and has no Clear Form step, which is what brings up the
        // uncleared finding on Edit.
        handle(*save, ActionTrigger::tapped,
               {step(V::saveRecord, [](ActionRule& r) { r.targetTable = u"Orders"_qs; })});

        KelvasterProject::Parts parts;
        parts.screens = {orders, edit, lost};
        parts.modules = {refresh};
        // The source kind decides whether a bound control needs a load step: Rates, Parts and
        // Notes name one, Orders keeps the default of the helper.
        parts.schema.tables = {table(u"Orders"_qs, {u"Name"_qs, u"Email"_qs, u"Amount"_qs}),
                               table(u"Rates"_qs, {u"Code"_qs}, TableSource::Kind::web),
                               table(u"Parts"_qs, {u"Name"_qs}, TableSource::Kind::file),
                               table(u"Notes"_qs, {u"Date"_qs}, TableSource::Kind::cloud)};
        // The parts are moved from here on and must not be read again. The app handler has to
        // follow this line because the app object is reached through the project.
        project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, std::move(parts));
        // Steps of the app's own handlers neither load a list nor lead to a screen.
        handle(*project->app, ActionTrigger::launched,
               {step(V::loadRecords, [&](ActionRule& r) { r.targetObjectID = agenda->id; }),
                step(V::openScreen, [&](ActionRule& r) { r.targetObjectID = lost->id; })});
    }
};

// Turns each finding into one line of kind, object and text, so that a single list comparison
// checks content, number and order together. For a module the expected screen name is an empty
// string.
QStringList lines(const QList<Finding>& findings, const QString& screenName)
{
    QStringList result;
    for (const auto& finding : findings) {
        // A wrong screen name is recorded as a failure without ending the loop, so the list
        // comparison still runs and shows its differences.
        EXPECT_EQ(finding.screenName, screenName);
        result.append(rawText(finding.kind) + u'|' + finding.objectName + u'|' + finding.text);
    }
    return result;
}

} // namespace

// The expected order is part of the test: dead controls come first, then unloaded ones, then the
// findings of each flow, Sync before Fetch.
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
    // Only Notes is listed among the fields; the other three each stand for a case that must stay
    // silent.
    EXPECT_EQ(
        lines(Finding::findings(*shop.edit, *shop.project), "Edit"),
        QStringList({
            "unsaved|Notes|Notes is never saved: Orders has no column called Remarks.",
            "uncleared|Edit|The form is saved but never cleared — the second time this sheet opens, the last "
            "record is still in it.",
        }));
    // Lost is opened by the app's launch handler alone, and the finding is still expected.
    EXPECT_EQ(lines(Finding::findings(*shop.lost, *shop.project), "Lost"),
              QStringList(
                  {"unreachable|Lost|Lost is reachable from nowhere: no step opens it, no tab or area shows "
                   "it."}));
}

TEST(Findings, NarrowedToOneTarget)
{
    const Shop shop;
    // Passes the target as the optional third argument and drops the texts, since the first test
    // already compares the sentences.
    const auto kindsFor = [&](const KScreen& screen, const KelvasterObject& target) {
        QStringList kinds;
        for (const auto& finding : Finding::findings(screen, *shop.project, &target))
            kinds.append(rawText(finding.kind) + u'|' + finding.objectName);
        return kinds;
    };
    EXPECT_EQ(kindsFor(*shop.orders, *shop.sync),
              QStringList({"capability|Sync", "missing|Sync", "unreachable|Sync"}));
    // A screen as the target yields what is said about the screen itself, not about its controls:
    // the unsaved finding on Notes is left out.
    EXPECT_EQ(kindsFor(*shop.edit, *shop.edit), QStringList({"uncleared|Edit"}));
    EXPECT_EQ(kindsFor(*shop.edit, *shop.notes), QStringList({"unsaved|Notes"}));
    // Orders has plenty of findings, but each belongs to one of its controls, so nothing remains
    // for the screen itself.
    EXPECT_TRUE(kindsFor(*shop.orders, *shop.orders).isEmpty());
}

TEST(Findings, AModuleIsToldOnlyOfItsOwnSteps)
{
    const Shop shop;
    // The module's load has its target: nothing worth knowing, whatever its callers' screen holds.
    EXPECT_TRUE(Finding::findings(*shop.project->modules.first(), *shop.project).isEmpty());

    // The module is never added to the project; the check takes it by reference and uses the
    // project only for what surrounds it.
    auto module = KelvaModule::make(u"Snap"_qs);
    // The photo sits inside a branch and the alert after it, so the late answer must be carried
    // out of the nested list here as well.
    module->steps = {step(V::branch, [](ActionRule& r) { r.thenSteps = {step(V::takePhoto)}; }),
                     step(V::showAlert)};
    EXPECT_EQ(lines(Finding::findings(*module, *shop.project), QString()),
              QStringList({
                  "capability|Snap|Take Photo on Snap needs Camera under App ▸ Access, which the app has not "
                  "declared.",
                  "missing|Snap|Take Photo on Snap has nothing to point at yet.",
                  "unreachable|Snap|Take Photo on Snap answers later, so Show Alert runs before the answer "
                  "arrives. It writes what it finds itself; anything that has to see the answer belongs on what "
                  "happens next.",
              }));
}

// A module made on Screen1 from "Set the text of Label1" and "Save Record", called from Screen2:
// its steps act on Label1 of Screen1 whichever screen calls it, while the save reads the calling
// screen's form. Both the module and the button that calls it from Screen2 say so; a call from the
// module's own screen says nothing.
TEST(Findings, AModuleCalledFromAnotherScreenActsOnItsHomeScreensControls)
{
    KelvasterProject::Parts parts;
    auto first = screen(u"Screen1"_qs);
    auto second = screen(u"Screen2"_qs);
    auto label = place<KLabel>(first, u"Label1"_qs, QString());
    auto here = place<KButton>(first, u"ButtonHere"_qs, QString());
    auto there = place<KButton>(second, u"ButtonThere"_qs, QString());
    parts.screens = {first, second};
    const auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    auto keep = KelvaModule::make(u"Keep"_qs);
    // The home screen is what the check compares each caller with; Label1 lives on that same
    // screen.
    keep->homeScreenID = first->id;
    keep->steps = {step(V::setText, [&](ActionRule& r) { r.targetObjectID = label->id; }),
                   step(V::saveRecord, [](ActionRule& r) { r.targetTable = u"Orders"_qs; })};
    // The module needs the id of a screen and joins the project after it is made, so the checks
    // must read the project's current module list.
    project->modules = {keep};
    // Makes a new step at each use, so the two buttons do not share one rule object.
    const auto call = [&] { return step(V::callModule, [&](ActionRule& r) { r.moduleID = keep->id; }); };
    // Besides calling the module, this button opens Screen2. That keeps Screen2 reachable, so its
    // list further down holds the elsewhere finding alone.
    handle(*here, ActionTrigger::tapped,
           {call(), step(V::openScreen, [&](ActionRule& r) { r.targetObjectID = second->id; })});
    EXPECT_TRUE(Finding::findings(*keep, *project).isEmpty()) << "called from its own screen only";
    EXPECT_TRUE(Finding::findings(*first, *project).isEmpty());

    // The only change between the two halves of the test is this second caller; the findings above
    // were empty and must now appear for the module and for Screen2.
    handle(*there, ActionTrigger::tapped, {call()});
    EXPECT_EQ(lines(Finding::findings(*keep, *project), QString()),
              QStringList{u"elsewhere|Keep|Called from Screen2, Keep still acts on Label1 of Screen1, its home "
                          u"screen. Its steps that save a record read the fields of the screen that calls it."_qs});
    EXPECT_EQ(lines(Finding::findings(*second, *project), u"Screen2"_qs),
              QStringList{u"elsewhere|ButtonThere|ButtonThere calls Keep, whose steps act on Label1 of Screen1, "
                          u"not on the controls of Screen2."_qs});
    EXPECT_TRUE(Finding::findings(*first, *project).isEmpty());
}

TEST(Findings, ReachingAScreen)
{
    struct Case
    {
        const char* what;
        // Changes the project after it is made, so each case starts from the same two screens and
        // alters just the lead to the first one.
        std::function<void(KelvasterProject&, const KScreenPtr& first, const KScreenPtr& second)> leadIn;
        bool reported;
    };
    // The start screen case changes nothing and expects silence, while the case above it only
    // resets the start screen and expects a report. Together they show that a new project starts
    // on the first screen here.
    const Case cases[] = {
        {"no start screen, nothing leads in",
         [](KelvasterProject& p, auto, auto) { p.startScreenID.reset(); }, true},
        {"start screen", [](KelvasterProject&, auto, auto) {}, false},
        {"tab item of another screen",
         [](KelvasterProject& p, const KScreenPtr& first, const KScreenPtr& second) {
             p.startScreenID.reset();
             auto item = std::make_shared<KTabItem>(u"Tab"_qs, u"Tab"_qs);
             // The bar sits on Second and its item points at First; with the start screen reset,
             // this link is the only lead.
             item->linkedScreenID = first->id;
             second->tabBar = std::make_shared<KTabBar>(u"Bar"_qs, 0, QList{item});
         },
         false},
        {"area tab",
         [](KelvasterProject& p, const KScreenPtr& first, auto) {
             p.startScreenID.reset();
             auto area = AppArea::fresh(u"Sales"_qs, {});
             // An area counts through its tabs, so the tab must hold the id of the first screen.
             area->tabs = {AreaTab{.caption = "First", .screenID = first->id}};
             p.areas = {area};
         },
         false},
        {"a fill form step of another screen names it",
         [](KelvasterProject& p, const KScreenPtr& first, const KScreenPtr& second) {
             p.startScreenID.reset();
             // Nothing here opens First; naming it as the source of a fill form step is enough to
             // count as a lead.
             handle(*second, ActionTrigger::opening,
                    {step(V::fillFormFromRow, [&](ActionRule& r) { r.sourceObjectID = first->id; })});
         },
         false},
    };
    for (const auto& c : cases) {
        KelvasterProject::Parts parts;
        auto first = screen(u"First"_qs);
        auto second = screen(u"Second"_qs);
        parts.screens = {first, second};
        auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
        c.leadIn(*project, first, second);
        const auto findings = Finding::findings(*first, *project);
        // The emptiness test has to come first, because first() may not be called on an empty
        // list. Only the leading finding is looked at, so others may follow without upsetting a
        // case.
        EXPECT_EQ(!findings.isEmpty() && findings.first().kind == Finding::Kind::unreachable, c.reported)
            << c.what;
    }
}

TEST(Findings, TwinsShareAnIdAndKindsReadTheirRawValues)
{
    KelvasterProject::Parts parts;
    auto home = screen(u"Home"_qs);
    auto shot = place<KButton>(home, u"Shot"_qs, QString());
    auto label = place<KLabel>(home, u"Seen"_qs, QString());
    // Two separate steps with the same content are needed: each lacks the Photos access, which
    // gives two findings with equal values from different steps.
    const auto picture = [&] {
        return step(V::pickPhoto, [&](ActionRule& r) { r.targetObjectID = label->id; });
    };
    handle(*shot, ActionTrigger::tapped, {picture(), picture()});
    parts.screens = {home};
    const auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    const auto findings = Finding::findings(*home, *project);
    // Stops the test on a wrong count, since the lines below read fixed positions. Only the first
    // pick has a step after it, hence one late answer and not two.
    ASSERT_EQ(findings.size(), 3); // two capability twins, then the late answer
    EXPECT_EQ(findings[0], findings[1]);
    // The id is built from kind, object and screen, so twins on one control share it and it cannot
    // tell them apart.
    EXPECT_EQ(findings[0].id(), "capability|Shot|Home");
    EXPECT_EQ(qHash(findings[0]), qHash(findings[1]));
    EXPECT_EQ(findings[2].kind, Finding::Kind::unreachable);

    // Each kind must survive the way to its raw text and back, so a new kind without a distinct
    // raw value fails here.
    for (const auto kind : allCases<Finding::Kind>())
        EXPECT_EQ(enumFromRaw<Finding::Kind>(rawText(kind)), kind);
    // Raw values are matched with their exact case: "dead" is a kind and "Dead" is not.
    EXPECT_EQ(enumFromRaw<Finding::Kind>(u"Dead"), std::nullopt);
}
