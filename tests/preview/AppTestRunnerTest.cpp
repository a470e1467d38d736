/*
 * Plays scripted app tests against small projects built in memory and compares the verdict, the
 * failing step, the sentence given as the reason and the trail. A fixture builds the project, the
 * helpers turn short calls into steps with ids of their own, and run hands them to a new
 * AppTestRunner and waits for the TestResult. The reasons are compared word for word, so a change
 * to the runner's wording has to be made here too. The trail records what the app's own rules did,
 * not the steps of the test.
 */
#include "PreviewSupport.h"

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "preview/AppTestRunner.h"
#include "support/GuestHouseHub.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A fresh id for each step lets a test tell which one failed by comparing it with failedStepID.
// The count stays unset unless given, which is different from asking for 0.
TestStep testStep(TestStep::Kind kind, const QString& target = {}, const QString& text = {},
                  std::optional<qint64> count = std::nullopt)
{
    TestStep made;
    made.id = QUuid::createUuid();
    made.kind = kind;
    made.target = target;
    made.text = text;
    made.count = count;
    return made;
}

AppTest appTest(QList<TestStep> steps)
{
    AppTest made;
    made.id = QUuid::createUuid();
    made.steps = std::move(steps);
    return made;
}

// A shop with one screen and an Orders table of two rows, Ann and Bob. Save writes a record to
// Orders, but Name is required, so tapping Save on an empty field brings an alert instead of a
// third row. Members are shared pointers that the project holds too, so a test can change a
// control or a handler after construction and the next run plays the change.
struct Shop
{
    std::shared_ptr<KelvasterProject> project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs);
    std::shared_ptr<KScreen> home = KScreen::make(u"Home"_qs, u"Orders"_qs);
    std::shared_ptr<KListBox> list = std::make_shared<KListBox>(u"Orders"_qs, u"Orders"_qs);
    std::shared_ptr<KTextField> name = std::make_shared<KTextField>(u"entryName"_qs, QString(), u"Name"_qs);
    std::shared_ptr<KButton> save = std::make_shared<KButton>(u"ButtonSave"_qs, u"Save"_qs);
    std::shared_ptr<KSwitch> member = std::make_shared<KSwitch>(u"Member"_qs, u"Member"_qs);

    Shop()
    {
        project->schema.tables.append(table(u"Orders"_qs, {column(u"Name"_qs)}, {{u"Ann"_qs}, {u"Bob"_qs}}));
        list->columnHeadings = {u"Name"_qs};
        name->isRequired = true;
        // The list type is spelled out because the four pointers have different classes and a bare
        // braced list could not settle on one.
        for (const KelvasterObjectPtr& field : QList<KelvasterObjectPtr>{list, name, save, member})
            home->scrollForm->append(field);
        auto saving = ActionRule::make(ActionVerb::saveRecord);
        saving->targetTable = u"Orders"_qs;
        save->setHandler(EventHandler::make(ActionTrigger::tapped, {saving}));
        project->screens.append(home);
    }
    // Can be called several times on one shop: what a run saves stays in that run, and the next
    // starts again from the project's two rows.
    TestResult run(QList<TestStep> steps)
    {
        return finish(AppTestRunner().run(appTest(std::move(steps)), project, std::nullopt));
    }
};

} // namespace

TEST(AppTestRunner, VerdictsWithoutSteps)
{
    auto empty = KelvasterProject::make(u"Empty"_qs, u"com.example.empty"_qs);
    // With no screen to start on, no step is to blame, so the failing step is unset although the
    // test has one.
    const TestResult noScreen = finish(
        AppTestRunner().run(appTest({testStep(TestStep::Kind::open, u"Home"_qs)}), empty, std::nullopt));
    EXPECT_EQ(noScreen,
              (TestResult{
                  TestResult::Verdict::failed, std::nullopt, u"The app has no screen to start on."_qs, {}}));

    Shop shop;
    // The tap could be played, but without a step that checks something the verdict is neither
    // passed nor failed. The trail is empty too, so the save behind the button leaves no mark.
    EXPECT_EQ(shop.run({testStep(TestStep::Kind::tap, u"Save"_qs)}),
              (TestResult{TestResult::Verdict::unproven,
                          std::nullopt,
                          u"The test checks nothing \u2014 say what has to be true at the end."_qs,
                          {}}));
}

TEST(AppTestRunner, APassingTestAndItsTrail)
{
    Shop shop;
    // Names and texts are matched without regard to case, and the alert needs to contain just the
    // text asked for. The table starts with two rows and the save adds Cy, hence 3. The switch
    // starts off, so one toggle leaves it on, although the step's text says Off.
    const TestResult result = shop.run({
        testStep(TestStep::Kind::type, u"name"_qs, u"Cy"_qs),
        testStep(TestStep::Kind::tap, u"save"_qs),
        testStep(TestStep::Kind::expectAlert, {}, u"saved 1 record"_qs),
        testStep(TestStep::Kind::expectTableCount, u"orders"_qs, {}, 3),
        testStep(TestStep::Kind::expectTableContains, u"Orders"_qs, u"cy"_qs),
        testStep(TestStep::Kind::toggle, u"Member"_qs, u"Off"_qs),
        testStep(TestStep::Kind::expectText, u"Member"_qs, u"on"_qs),
    });
    EXPECT_EQ(result.verdict, TestResult::Verdict::passed);
    EXPECT_EQ(result.reason, QString());
    // Seven steps were played but a single rule of the app ran, the save, so the trail has one
    // entry.
    ASSERT_EQ(result.trail.size(), 1);
    EXPECT_TRUE(result.trail.first().endsWith(u" [ran]"_qs)) << result.trail.first().toStdString();
}

TEST(AppTestRunner, FailureSentences)
{
    using Kind = TestStep::Kind;
    // An empty reason marks a case that has to pass.
    struct Case
    {
        TestStep step;
        QString reason;
    };
    // The reasons give a control's own name, not the one the step used: asking for Name is
    // answered with entryName. The case without a reason passes because Orders is the title of the
    // screen named Home. The row holding "an" is Ann, again without regard to case.
    const Case cases[] = {
        {testStep(Kind::tap, u"Nothing"_qs), u"There is nothing called Nothing on Home."_qs},
        {testStep(Kind::tap, u"Orders"_qs, {}, 5), u"Orders has 2 rows, so there is no row 5 to tap."_qs},
        {testStep(Kind::pick, u"Member"_qs, u"red"_qs), u"There is no picker called Member on Home."_qs},
        {testStep(Kind::type, u"Member"_qs, u"x"_qs), u"Member is a Switch, not a field to type into."_qs},
        {testStep(Kind::selectRow, u"Orders"_qs, u"Zed"_qs), u"No row of Orders holds \u201CZed\u201D."_qs},
        {testStep(Kind::back), u"There is nowhere to go back to from Home."_qs},
        {testStep(Kind::dismiss), u"No sheet is open on Home."_qs},
        {testStep(Kind::confirm), u"Nothing asked a question."_qs},
        {testStep(Kind::open, u"Nowhere"_qs), u"There is no screen called Nowhere."_qs},
        {testStep(Kind::expectWholeText, u"Name"_qs, u"Cy"_qs),
         u"entryName reads \u201C\u201D, not \u201CCy\u201D."_qs},
        {testStep(Kind::expectText, u"Name"_qs, u"Cy"_qs),
         u"entryName reads \u201C\u201D, which does not contain \u201CCy\u201D."_qs},
        {testStep(Kind::expectEmpty, u"Member"_qs), u"Member reads \u201Coff\u201D, not nothing."_qs},
        {testStep(Kind::expectRowCount, u"Orders"_qs, {}, 1),
         u"Orders has 2 rows, not 1 \u2014 it shows Ann, Bob."_qs},
        {testStep(Kind::expectRowContains, u"Orders"_qs, u"Zed"_qs),
         u"No row of Orders holds \u201CZed\u201D \u2014 it shows Ann, Bob."_qs},
        {testStep(Kind::expectRowMissing, u"Orders"_qs, u"an"_qs),
         u"A row of Orders holds \u201Can\u201D."_qs},
        {testStep(Kind::expectRowCount, u"Save"_qs), u"ButtonSave is a Button, not a list."_qs},
        {testStep(Kind::expectScreen, u"Orders"_qs, {}), QString()},
        {testStep(Kind::expectAlert), u"No alert is up."_qs},
        {testStep(Kind::expectHidden, u"Save"_qs), u"ButtonSave is visible."_qs},
        {testStep(Kind::expectDisabled, u"Save"_qs), u"ButtonSave is enabled."_qs},
        {testStep(Kind::expectTableCount, u"orders"_qs, {}, 5), u"The table Orders holds 2 rows, not 5."_qs},
        {testStep(Kind::expectTableContains, u"Clients"_qs, u"x"_qs),
         u"There is no table called Clients."_qs},
    };
    for (const Case& c : cases) {
        // A new shop for each case keeps one case from changing the project under the next.
        Shop shop;
        // Steps such as tap or back check nothing themselves, so this check is added to keep the
        // verdict from turning on a missing check. Its id also differs from the id of the case's
        // step, which shows that the run stopped at the first one.
        const TestStep after = testStep(Kind::expectNoAlert);
        const TestResult result = shop.run({c.step, after});
        SCOPED_TRACE(c.reason.toStdString());
        if (c.reason.isEmpty()) {
            EXPECT_EQ(result.verdict, TestResult::Verdict::passed);
            continue;
        }
        EXPECT_EQ(result.verdict, TestResult::Verdict::failed);
        EXPECT_EQ(result.failedStepID, c.step.id);
        EXPECT_EQ(result.reason, c.reason);
    }

    // A refused step ends the trail, and the steps after the failing one are not played.
    Shop shop;
    // The tap itself succeeds, even though the app refuses the save because Name is empty. The
    // alert that this brings is what fails the next step, so that step is the one named.
    const TestStep failing = testStep(Kind::expectNoAlert);
    const TestResult refused =
        shop.run({testStep(Kind::tap, u"Save"_qs), failing, testStep(Kind::type, u"Name"_qs, u"later"_qs)});
    EXPECT_EQ(refused.failedStepID, failing.id);
    EXPECT_EQ(refused.reason, u"An alert is up: \u201CPlease fill in Name.\u201D."_qs);
    ASSERT_FALSE(refused.trail.isEmpty());
    EXPECT_TRUE(refused.trail.last().endsWith(u" [refused]"_qs));
}

TEST(AppTestRunner, AScreenThatOpensItselfSpendsTheBudgetAndFails)
{
    Shop shop;
    // Opening Home runs its appears handler, which opens Home again, so the app never comes to
    // rest by itself. The runner's limit of 250 steps is what ends the play.
    auto again = ActionRule::make(ActionVerb::openScreen);
    again->targetObjectID = shop.home->id;
    shop.home->setHandler(EventHandler::make(ActionTrigger::appears, {again}));
    const TestResult result = shop.run({testStep(TestStep::Kind::expectScreen, u"Home"_qs)});
    EXPECT_EQ(result.verdict, TestResult::Verdict::failed);
    EXPECT_EQ(result.reason, u"The app ran more than 250 steps without coming to rest \u2014 a screen or a "
                             u"module probably opens itself again and again."_qs);
    // The trail is kept short: 6 entries, not one for each of the 250 steps.
    EXPECT_EQ(result.trail.size(), 6);
}

TEST(AppTestRunner, FindingScreensAndControlsByName)
{
    Shop shop;
    auto entry = KScreen::make(u"ScreenNewOrder"_qs, u"Order Entry"_qs);
    shop.project->screens.append(entry);
    // Spaces around the name and its case do not count.
    EXPECT_EQ(AppTestRunner::screenNamed(*shop.project, u"  home "_qs), shop.home);
    // Found by its title; its name is ScreenNewOrder.
    EXPECT_EQ(AppTestRunner::screenNamed(*shop.project, u"order entry"_qs), entry);
    // Matches neither the name nor the title as written, but the name ScreenNewOrder once the
    // leading Screen, the case and the space are set aside.
    EXPECT_EQ(AppTestRunner::screenNamed(*shop.project, u"new order"_qs), entry);
    EXPECT_EQ(AppTestRunner::controlNamed(*shop.home, u"save"_qs), shop.save);
    // A blank name finds nothing rather than the first control, and the screen's own name is not
    // taken for a control.
    EXPECT_EQ(AppTestRunner::controlNamed(*shop.home, u" "_qs), nullptr);
    EXPECT_EQ(AppTestRunner::controlNamed(*shop.home, u"Home"_qs), nullptr);

    // A control on a screen that a step presents comes up as a sheet.
    auto sheetButton = std::make_shared<KButton>(u"ButtonClose"_qs, u"Close"_qs);
    entry->scrollForm->append(sheetButton);
    auto present = ActionRule::make(ActionVerb::presentModal);
    present->targetObjectID = entry->id;
    shop.save->setHandler(EventHandler::make(ActionTrigger::tapped, {present}));
    // No step taps Save. Close stands on the entry screen alone, so looking for it from Home has
    // to bring that screen up, and because a rule presents the screen as a modal, dismiss can
    // close it and lead back to Home.
    EXPECT_EQ(
        shop.run({testStep(TestStep::Kind::expectVisible, u"Close"_qs),
                  testStep(TestStep::Kind::expectScreen, u"Order Entry"_qs),
                  testStep(TestStep::Kind::dismiss), testStep(TestStep::Kind::expectScreen, u"Home"_qs)})
            .verdict,
        TestResult::Verdict::passed);
}

// A red run names the alerts the play showed on its way: the reason a count is short is the save
// the app refused, which the person saw ("Please fill in Name.") and the count alone leaves out.
TEST(AppTestRunner, AFailedRunNamesTheAlertsItMet)
{
    using Kind = TestStep::Kind;
    Shop shop;
    // Name is empty, so the save is refused and the count stays at 2. The sentence about the alert
    // is added after the step's own reason.
    const TestResult counted = shop.run({testStep(Kind::tap, u"Save"_qs), testStep(Kind::expectRowCount, u"Orders"_qs, {}, 3)});
    EXPECT_EQ(counted.verdict, TestResult::Verdict::failed);
    EXPECT_EQ(counted.reason, u"Orders has 2 rows, not 3 \u2014 it shows Ann, Bob. On the way the app showed an "
                              u"alert: \u201CPlease fill in Name.\u201D."_qs);

    // Two refused saves, then a text: each alert once; an alert step quotes the alert itself.
    const TestResult twice = shop.run({testStep(Kind::tap, u"Save"_qs), testStep(Kind::type, u"Name"_qs, u"Cy"_qs),
                                       testStep(Kind::tap, u"Save"_qs), testStep(Kind::expectText, u"Member"_qs, u"yes"_qs)});
    EXPECT_EQ(twice.reason, u"Member reads \u201Coff\u201D, which does not contain \u201Cyes\u201D. On the way the app "
                            u"showed 2 alerts: \u201CPlease fill in Name.\u201D, \u201CSaved 1 record to Orders.\u201D."_qs);
    // The reason already quotes the alert, so the sentence about alerts met on the way is left
    // off.
    const TestResult alerted = shop.run({testStep(Kind::tap, u"Save"_qs), testStep(Kind::expectAlert, {}, u"Saved"_qs)});
    EXPECT_EQ(alerted.reason, u"The alert says \u201CPlease fill in Name.\u201D and does not mention \u201CSaved\u201D."_qs);
    // The run before last saved a third record, yet this one counts two rows: neither rows nor
    // alerts carry over from one run to the next.
    EXPECT_EQ(shop.run({testStep(Kind::expectRowCount, u"Orders"_qs, {}, 3)}).reason,
              u"Orders has 2 rows, not 3 \u2014 it shows Ann, Bob."_qs)
        << "a run that met no alert says nothing of one";
}

namespace {

// The guest house with a hub (support/GuestHouseHub.h), run.
struct GuestHouse
{
    KelvasterProjectPtr project = guestHouseWithHub();

    TestResult run(QList<TestStep> steps)
    {
        return finish(AppTestRunner().run(appTest(std::move(steps)), project, std::nullopt));
    }
};

} // namespace

// What a person does beyond a control: a tile of the hub enters its area, the app is put away and
// brought back (its handlers for both run), the staged calendar's notice is read, and a text is
// looked for anywhere on the screen on show.
TEST(AppTestRunner, TilesTheAppPutAwayNoticesAndTheScreensTexts)
{
    using Kind = TestStep::Kind;
    GuestHouse g;
    // In tapArea the target is the grid and the text is the tile. Checks still work while the app
    // is put away, which is how the label set by the handler can be read before bringBack;
    // touching a control then is refused, as the last case below shows.
    const TestResult entered = g.run({testStep(Kind::tapArea, u"AreaGrid1"_qs, u"Bookings"_qs),
                                      testStep(Kind::expectScreen, u"ScreenBookings"_qs),
                                      testStep(Kind::expectScreenText, {}, u"Rock'n'Roll Club"_qs),
                                      testStep(Kind::tap, u"ButtonAdd"_qs),
                                      testStep(Kind::expectNotice, {}, u"Would add this appointment"_qs),
                                      testStep(Kind::putAway),
                                      testStep(Kind::expectWholeText, u"LabelState"_qs, u"Away"_qs),
                                      testStep(Kind::bringBack),
                                      testStep(Kind::expectWholeText, u"LabelState"_qs, u"Back again"_qs)});
    EXPECT_EQ(entered.verdict, TestResult::Verdict::passed) << entered.reason.toStdString();

    struct Case
    {
        QList<TestStep> steps;
        QString reason;
    };
    // Cases whose last action checks nothing end in expectNoAlert, so that they do not count as
    // tests without a check. A target on expectScreenText names the screen that has to be on show,
    // and a wrong screen is reported before the text. An expectNotice without a text asks for any
    // notice at all.
    const QList<Case> cases{
        {{testStep(Kind::tapArea, u"AreaGrid1"_qs, u"Spa"_qs), testStep(Kind::expectNoAlert)},
         u"AreaGrid1 shows the areas Bookings, Services \u2014 not \u201CSpa\u201D."_qs},
        {{testStep(Kind::tapArea, u"Bookings"_qs, u"Bookings"_qs), testStep(Kind::expectNoAlert)},
         u"There is no area grid called Bookings on Screen1."_qs},
        {{testStep(Kind::tapArea, u"AreaGrid1"_qs, u"Bookings"_qs),
          testStep(Kind::expectScreenText, {}, u"Rock'n'Roll Bar"_qs)},
         u"Nothing on ScreenBookings reads \u201CRock'n'Roll Bar\u201D \u2014 it shows \u201CBookings\u201D, "
         u"\u201CAdd to calendar\u201D, \u201CRock'n'Roll Club\u201D."_qs},
        {{testStep(Kind::expectScreenText, u"ScreenBookings"_qs, u"Rock'n'Roll Club"_qs)},
         u"The screen on show is Screen1, not ScreenBookings."_qs},
        {{testStep(Kind::expectNotice)}, u"No notice was shown on Screen1."_qs},
        {{testStep(Kind::tapArea, u"AreaGrid1"_qs, u"Bookings"_qs), testStep(Kind::tap, u"ButtonAdd"_qs),
          testStep(Kind::expectNotice, {}, u"Reminder"_qs)},
         u"The notice says \u201CWould add this appointment to the phone's calendar.\u201D and does not mention "
         u"\u201CReminder\u201D."_qs},
        {{testStep(Kind::bringBack), testStep(Kind::expectNoAlert)},
         u"The app is in front \u2014 put it away before bringing it back."_qs},
        {{testStep(Kind::putAway), testStep(Kind::tapArea, u"AreaGrid1"_qs, u"Bookings"_qs),
          testStep(Kind::expectNoAlert)},
         u"The app is put away \u2014 bring it back before touching it."_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        // The play above ended on ScreenBookings, but each run starts over on Screen1 with the app
        // in front.
        const TestResult result = g.run(c.steps);
        EXPECT_EQ(result.verdict, TestResult::Verdict::failed);
        EXPECT_EQ(result.reason, c.reason);
    }
}
