#include "store/StoreSupport.h"
#include "support/Eventually.h"
#include "support/StoreMarks.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "preview/AppTestRunner.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KelvasterObjectFactory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

AppTest appTest(const QString& sentence, QList<TestStep> steps)
{
    AppTest t;
    t.id = QUuid::createUuid();
    t.sentence = sentence;
    t.date = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
    t.steps = std::move(steps);
    return t;
}

TestStep expectScreen(const QString& name)
{
    TestStep step;
    step.id = QUuid::createUuid();
    step.kind = TestStep::Kind::expectScreen;
    step.target = name;
    return step;
}

TestStep tap(const QString& name)
{
    TestStep step;
    step.id = QUuid::createUuid();
    step.kind = TestStep::Kind::tap;
    step.target = name;
    return step;
}

TestStep alert(const QString& text)
{
    TestStep step;
    step.id = QUuid::createUuid();
    step.kind = TestStep::Kind::expectAlert;
    step.text = text;
    return step;
}

TestStep open(const QString& name)
{
    TestStep step;
    step.id = QUuid::createUuid();
    step.kind = TestStep::Kind::open;
    step.target = name;
    return step;
}

// Reads every sentence as the one expectation that the start screen is on show.
class ReaderDouble final : public TestSentenceReader
{
public:
    std::optional<QString> failure;
    QCoro::Task<std::expected<Reading, QString>> read(QString, KelvasterProjectPtr project) override
    {
        if (failure) co_return std::unexpected(*failure);
        co_return Reading{{expectScreen(project->screens.first()->name)}, {u"please"_qs}};
    }
};

// An order desk: Home holds the required field OrderNo, the button Button10 captioned Save that
// saves an order, and the list of the orders, which holds two.
struct OrderDesk
{
    std::shared_ptr<KScreen> home = KScreen::make(u"Home"_qs, u"Orders"_qs);
    std::shared_ptr<KTextField> orderNo = std::make_shared<KTextField>(u"TextFieldOrderNo"_qs, QString(), u"OrderNo"_qs);
    std::shared_ptr<KButton> save = std::make_shared<KButton>(u"Button10"_qs, u"Save"_qs);
    std::shared_ptr<KListBox> list = std::make_shared<KListBox>(u"ListBoxOrders"_qs, u"Orders"_qs);
    std::unique_ptr<StoreFixture> f;

    OrderDesk()
    {
        orderNo->isRequired = true;
        list->columnHeadings = {u"OrderNo"_qs};
        for (const KelvasterObjectPtr& field : QList<KelvasterObjectPtr>{orderNo, save, list})
            home->scrollForm->append(field);
        save->setHandler(EventHandler::make(ActionTrigger::tapped, savingSteps()));
        KelvasterProject::Parts parts;
        parts.screens << home;
        parts.startScreenID = home->id;
        auto project = KelvasterProject::make(u"Desk"_qs, u"com.example.desk"_qs, parts);
        project->schema.tables = {makeTable(u"Orders"_qs, {u"OrderNo"_qs}, {{u"1"_qs}, {u"2"_qs}})};
        f = std::make_unique<StoreFixture>(project);
    }
    // Saves the order and loads the list again.
    QList<ActionRulePtr> savingSteps() const
    {
        auto saving = ActionRule::make(ActionVerb::saveRecord);
        saving->targetTable = u"Orders"_qs;
        auto loading = ActionRule::make(ActionVerb::loadRecords);
        loading->targetObjectID = list->id;
        loading->targetTable = u"Orders"_qs;
        return {saving, loading};
    }
    ProjectStore& store() { return *f->store; }
    // The test said, once it has its first verdict; each a step of its own in the history.
    AppTest said(const QString& sentence)
    {
        f->wait(5000);
        std::optional<std::expected<AppTest, QString>> added;
        EXPECT_TRUE(finish(store().addTest(sentence, false).then([&](auto result) { added = result; })));
        if (!added || !*added) return {};
        const QUuid id = (*added)->id;
        EXPECT_TRUE(eventually([&] { return store().testResults().contains(id); }));
        return **added;
    }
    TestResult ran(const QUuid& id)
    {
        const auto& tests = store().project()->tests;
        const auto test = std::ranges::find(tests, id, &AppTest::id);
        TestResult result;
        EXPECT_TRUE(finish(store().runTest(*test).then([&](TestResult made) { result = made; })));
        return result;
    }
    const AppTest& held(const QUuid& id)
    {
        static const AppTest none;
        const auto& tests = store().project()->tests;
        const auto found = std::ranges::find(tests, id, &AppTest::id);
        EXPECT_NE(found, tests.end());
        return found == tests.end() ? none : *found;
    }
};

} // namespace

// A red test says what stopped it: the alert the play showed is named beside the count it missed.
TEST(AppTestRunsTest, ARedTestNamesTheAlertThatStoppedItsSave)
{
    OrderDesk desk;
    const AppTest refused = desk.said(u"tap Save, then ListBoxOrders has 3 rows"_qs);
    EXPECT_EQ(desk.store().testResults().value(refused.id).reason,
              u"ListBoxOrders has 2 rows, not 3 \u2014 it shows 1, 2. On the way the app showed an alert: "
              u"\u201CPlease fill in OrderNo.\u201D."_qs);
    const AppTest saved = desk.said(u"type 42 into OrderNo, then tap Save and ListBoxOrders has 3 rows"_qs);
    EXPECT_EQ(desk.store().testResults().value(saved.id).verdict, TestResult::Verdict::passed)
        << desk.store().testResults().value(saved.id).reason.toStdString();
}

// A control renamed is renamed in the tests that name it, in the same undo step: their steps
// follow, a sentence that said the old name says the new one, and they stay green.
TEST(AppTestRunsTest, ARenameFollowsIntoTheTestsInOneUndoStep)
{
    OrderDesk desk;
    auto& store = desk.store();
    const AppTest byCaption = desk.said(u"type 42 into OrderNo, then tap Save and ListBoxOrders has 3 rows"_qs);
    const AppTest byName = desk.said(u"type 7 into OrderNo, tap Button10 and ListBoxOrders has 3 rows"_qs);
    desk.f->wait(5000);
    const qint64 undos = store.undoCount();
    ASSERT_TRUE(store.renameObject(desk.save, u"ButtonSave"_qs));
    EXPECT_EQ(store.undoCount(), undos + 1);
    EXPECT_EQ(desk.held(byCaption.id).steps.at(1).target, u"ButtonSave"_qs);
    EXPECT_EQ(desk.held(byCaption.id).sentence, byCaption.sentence) << "it said the caption, which stays";
    EXPECT_EQ(desk.held(byName.id).steps.at(1).target, u"ButtonSave"_qs);
    EXPECT_EQ(desk.held(byName.id).sentence, u"type 7 into OrderNo, tap ButtonSave and ListBoxOrders has 3 rows"_qs);
    for (const QUuid& id : {byCaption.id, byName.id}) {
        EXPECT_TRUE(AppTestRunner::outdated(desk.held(id), *store.project()).isEmpty());
        EXPECT_EQ(desk.ran(id).verdict, TestResult::Verdict::passed);
    }
    store.undo();
    EXPECT_EQ(store.project()->object(desk.save->id)->name, u"Button10"_qs);
    EXPECT_EQ(desk.held(byName.id), byName);
    EXPECT_EQ(desk.held(byCaption.id), byCaption);
}

// A caption renamed under a test, or its control removed, is said at once (the card's outdated
// lines, the removal's status line) and turns the test red with its own words; reading the
// sentence again takes it as the app stands.
TEST(AppTestRunsTest, AControlChangedUnderATestIsSaidAndReadAgain)
{
    OrderDesk desk;
    auto& store = desk.store();
    const AppTest test = desk.said(u"type 42 into OrderNo, then tap Save and ListBoxOrders has 3 rows"_qs);
    ASSERT_EQ(store.testResults().value(test.id).verdict, TestResult::Verdict::passed);

    desk.f->wait(5000);
    ASSERT_TRUE(store.setObjectProperty(desk.save, u"caption", u"Store"_qs));
    EXPECT_EQ(AppTestRunner::outdated(desk.held(test.id), *store.project()),
              QStringList{u"\u201CSave\u201D no longer names Button10, which reads \u201CStore\u201D now."_qs});
    const TestResult renamed = desk.ran(test.id);
    EXPECT_EQ(renamed.verdict, TestResult::Verdict::failed);
    EXPECT_EQ(renamed.reason, u"\u201CSave\u201D no longer names Button10, which reads \u201CStore\u201D now. Read the "
                              u"test again to take its sentence as the app stands."_qs);
    store.undo();
    EXPECT_TRUE(AppTestRunner::outdated(desk.held(test.id), *store.project()).isEmpty());

    desk.f->wait(5000);
    store.select(store.project()->object(desk.save->id));
    store.deleteSelection();
    EXPECT_EQ(store.statusMessage(), u"Removed Button10 \u2014 the app test \u201C"_qs + test.sentence +
                                         u"\u201D names it and will fail until it is read again."_qs);
    EXPECT_EQ(AppTestRunner::outdated(desk.held(test.id), *store.project()),
              QStringList{u"Nothing is called Button10 any more \u2014 the sentence calls it \u201CSave\u201D."_qs});
    EXPECT_EQ(desk.ran(test.id).reason,
              u"There is nothing called Button10 on Home. The sentence calls it \u201CSave\u201D."_qs);

    // A new button captioned Save: the test read again taps it, as one undo step, and runs green.
    auto again = std::make_shared<KButton>(u"ButtonStore"_qs, u"Save"_qs);
    again->setHandler(EventHandler::make(ActionTrigger::tapped, desk.savingSteps()));
    store.project()->screens.first()->scrollForm->append(again);
    desk.f->wait(5000);
    markChanged(store);
    desk.f->wait(5000);
    const qint64 undos = store.undoCount();
    std::optional<std::expected<AppTest, QString>> read;
    ASSERT_TRUE(finish(store.readTestAgain(test.id).then([&](auto result) { read = result; })));
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->id, test.id);
    EXPECT_EQ((*read)->sentence, test.sentence);
    EXPECT_EQ(desk.held(test.id).steps.at(1).target, u"ButtonStore"_qs);
    EXPECT_EQ(store.undoCount(), undos + 1);
    ASSERT_TRUE(eventually([&] { return store.testResults().contains(test.id); }));
    EXPECT_EQ(store.testResults().value(test.id).verdict, TestResult::Verdict::passed);
}

// A verdict is of the app as it stood when the test ran. A change makes it one from before the
// change, an Undo too (it changes the app back to a state the verdict was not made on); a test
// added, or its addition undone, leaves the others' verdicts as they are. A save keeps only the
// verdicts of the app as saved, and they are as current when the project is opened again.
TEST(AppTestRunsTest, AVerdictAfterAChangeOrAnUndoIsFromBeforeIt)
{
    OrderDesk desk;
    auto& store = desk.store();
    const AppTest test = desk.said(u"type 42 into OrderNo, then tap Save and ListBoxOrders has 3 rows"_qs);
    EXPECT_TRUE(store.testResultIsCurrent(test.id));

    const AppTest other = desk.said(u"tap Save, then ListBoxOrders has 3 rows"_qs);
    EXPECT_TRUE(store.testResultIsCurrent(test.id)) << "a test added changes no other verdict";
    store.undo();
    EXPECT_TRUE(store.testResultIsCurrent(test.id)) << "nor does its addition undone";
    store.redo();
    EXPECT_TRUE(store.testResultIsCurrent(test.id));

    desk.f->wait(5000);
    ASSERT_TRUE(store.setObjectProperty(store.project()->object(desk.orderNo->id), u"caption", u"Order number"_qs));
    EXPECT_FALSE(store.testResultIsCurrent(test.id));
    EXPECT_EQ(store.testResults().value(test.id).verdict, TestResult::Verdict::passed) << "the verdict stays, as it was";
    store.undo();
    EXPECT_FALSE(store.testResultIsCurrent(test.id)) << "an undo is a change of the app";
    EXPECT_EQ(desk.ran(test.id).verdict, TestResult::Verdict::passed);
    EXPECT_TRUE(store.testResultIsCurrent(test.id));
    EXPECT_FALSE(store.testResultIsCurrent(other.id));

    const QString folder = desk.f->path(u"Desk.kelvaster"_qs);
    desk.f->picker->answers.push_back(folder);
    ASSERT_TRUE(store.saveAs());
    StoreFixture reopened;
    ASSERT_TRUE(reopened.store->openProject(folder, false));
    EXPECT_TRUE(reopened.store->testResultIsCurrent(test.id));
    EXPECT_FALSE(reopened.store->testResults().contains(other.id)) << "a verdict of another app is not kept";
}

// The exported README tells each test's last verdict as the window has it: a red one with its
// reason, one from before the app last changed as such; it never says that every test ran green.
TEST(AppTestRunsTest, TheExportedReadmeTellsEachTestsLastVerdict)
{
    OrderDesk desk;
    auto& store = desk.store();
    const AppTest red = desk.said(u"tap Save, then ListBoxOrders has 3 rows"_qs);
    const AppTest green = desk.said(u"type 42 into OrderNo, then tap Save and ListBoxOrders has 3 rows"_qs);
    const auto exported = store.exportInto(desk.f->path(u"exports"_qs));
    ASSERT_TRUE(exported) << exported.error().description().toStdString();
    QFile file(exported->folderURL + u"/README.md"_qs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(readme.contains(u"ran green"_qs));
    EXPECT_TRUE(readme.contains(u"At this export: 1 green, 1 red."_qs)) << readme.toStdString();
    EXPECT_TRUE(readme.contains(u"**"_qs + red.sentence + u"** (typed on "_qs));
    EXPECT_TRUE(readme.contains(u") \u2014 red in the preview: "_qs + store.testResults().value(red.id).reason + u'\n'));
    EXPECT_TRUE(readme.contains(u"**"_qs + green.sentence));
    // The export moved the build number on, which no test ran on: the verdicts still stand.
    EXPECT_TRUE(store.testResultIsCurrent(green.id));
}

TEST(AppTestRunsTest, AFullRunCountsGreenRedAndProvingNothing)
{
    auto project = ProjectStore::untitledProject();
    const auto red = appTest(u"It opens on Nowhere"_qs, {expectScreen(u"Nowhere"_qs)});
    project->tests = {appTest(u"It opens"_qs, {expectScreen(u"Screen1"_qs)}), red,
                      appTest(u"Just open it"_qs, {open(u"Screen1"_qs)}),
                      appTest(u"It still opens"_qs, {expectScreen(u"Screen1"_qs)})};
    StoreFixture f(project);
    auto& store = *f.store;
    const qint64 revision = store.revision();

    QList<AppTest> failed;
    ASSERT_TRUE(finish(store.runAllTests().then([&](QList<AppTest> result) { failed = result; })));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().id, red.id);
    EXPECT_EQ(store.testResults().size(), 4);
    const auto messages = logMessages(store);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], u"Tests: 2 green, 1 red, 1 proving nothing"_qs);
    EXPECT_EQ(store.log().entries()[1].kind, ActivityLog::Kind::failure);
    EXPECT_EQ(messages[0], u"“It opens on Nowhere” — "_qs + store.testResults().value(red.id).reason);
    EXPECT_EQ(store.log().entries()[0].indent, 1);
    EXPECT_EQ(store.lastTestRun(), f.clock->now());
    EXPECT_EQ(store.revision(), revision) << "running changes nothing";

    store.removeTest(red.id);
    EXPECT_FALSE(store.testResults().contains(red.id));
    ASSERT_TRUE(finish(store.runAllTests().then([](QList<AppTest>) {})));
    EXPECT_EQ(logMessages(store).first(), u"Tests: 2 green, 0 red, 1 proving nothing"_qs);
    EXPECT_EQ(store.log().entries().first().kind, ActivityLog::Kind::success);
}

TEST(AppTestRunsTest, WithoutTestsTheRunSaysHowToMakeOne)
{
    StoreFixture f;
    ASSERT_TRUE(finish(f.store->runAllTests().then([](QList<AppTest>) {})));
    EXPECT_EQ(logMessages(*f.store), QStringList{u"No tests yet — say one in the Tests tab."_qs});
    EXPECT_TRUE(f.store->lastTestRun().has_value());
}

TEST(AppTestRunsTest, AnAddedTestIsKeptAndRunOnce)
{
    StoreFixture f;
    auto reader = std::make_shared<ReaderDouble>();
    auto services = f.services();
    services.testReader = reader;
    ProjectStore store(ProjectStore::untitledProject(), std::nullopt, services);

    std::optional<std::expected<AppTest, QString>> added;
    ASSERT_TRUE(finish(store.addTest(u" It opens "_qs, true).then([&](auto result) { added = result; })));
    ASSERT_TRUE(added && *added);
    const AppTest& made = **added;
    EXPECT_EQ(made.sentence, u" It opens "_qs);
    EXPECT_TRUE(made.spoken);
    EXPECT_EQ(made.unclear, QStringList{u"please"_qs});
    EXPECT_EQ(store.project()->tests.size(), 1);
    EXPECT_TRUE(store.hasUnsavedChanges());
    ASSERT_TRUE(spinUntil([&] { return store.testResults().contains(made.id); }));
    EXPECT_EQ(store.testResults().value(made.id).verdict, TestResult::Verdict::passed);
    EXPECT_EQ(store.lastTestRun(), std::nullopt) << "a single run is not a full run";

    reader->failure = u"The model is busy."_qs;
    const qint64 revision = store.revision();
    ASSERT_TRUE(finish(store.addTest(u"Another"_qs, false).then([&](auto result) { added = result; })));
    EXPECT_EQ(added->error(), u"The model is busy."_qs);
    EXPECT_EQ(store.project()->tests.size(), 1);
    EXPECT_EQ(store.revision(), revision);
}

// A full run of many tests lets the window take its turn between two tests: it shows how far it is,
// and Stop ends it after the test under way, saying so; the verdicts so far are kept.
TEST(AppTestRunsTest, AFullRunShowsHowFarItIsAndStopsWhenAsked)
{
    auto project = ProjectStore::untitledProject();
    for (int i = 0; i < 400; ++i)
        project->tests.append(appTest(u"It opens "_qs + QString::number(i), {expectScreen(u"Screen1"_qs)}));
    StoreFixture f(project);
    auto& store = *f.store;

    bool ended = false;
    auto run = store.runAllTests().then([&](QList<AppTest>) { ended = true; });
    EXPECT_FALSE(ended) << "the run waits for the window's next turn";
    ASSERT_TRUE(test::eventually([&] { return store.testResults().size() >= 3; }));
    ASSERT_TRUE(store.testRunProgress().has_value());
    EXPECT_EQ(store.testRunProgress()->total, 400);
    EXPECT_EQ(store.testRunProgress()->done, store.testResults().size());
    store.stopTestRuns();
    const qsizetype ranBefore = store.testResults().size();
    ASSERT_TRUE(finish(std::move(run)));
    EXPECT_TRUE(ended);
    const qsizetype ran = store.testResults().size();
    EXPECT_LE(ran, ranBefore + 1) << "only the test under way ends";
    EXPECT_LT(ran, 400);
    EXPECT_EQ(store.testRunProgress(), std::nullopt);
    const auto messages = logMessages(store);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], u"Run All stopped after "_qs + QString::number(ran) + u" of 400 tests."_qs);
    EXPECT_EQ(messages[0], u"Tests: "_qs + QString::number(ran) + u" green, 0 red"_qs);
    EXPECT_EQ(store.lastTestRun(), std::nullopt) << "not every test ran";
}

// A run with many red tests names the first ten, each under the summary, and counts the rest in
// one line: the summary stays in the log, however many tests are red.
TEST(AppTestRunsTest, ManyRedTestsAreNamedUpToTenAndTheRestCounted)
{
    auto project = ProjectStore::untitledProject();
    const qsizetype red = ActivityLog::limit + 5;
    for (qsizetype i = 0; i < red; ++i)
        project->tests.append(appTest(u"Red "_qs + QString::number(i), {expectScreen(u"Nowhere"_qs)}));
    StoreFixture f(project);
    auto& store = *f.store;
    store.log().add(ActivityLog::Kind::info, u"Before"_qs);
    QList<AppTest> failed;
    ASSERT_TRUE(finish(store.runAllTests().then([&](QList<AppTest> result) { failed = result; })));
    EXPECT_EQ(failed.size(), red);
    const auto messages = logMessages(store);
    ASSERT_EQ(messages.size(), 13);
    const QString reason = store.testResults().value(failed.first().id).reason;
    EXPECT_EQ(messages[0], u"… and 195 more red tests — the Tests tab shows each."_qs);
    EXPECT_EQ(messages[1], u"“Red 9” — "_qs + reason);
    EXPECT_EQ(messages[10], u"“Red 0” — "_qs + reason);
    EXPECT_EQ(messages[11], u"Tests: 0 green, 205 red"_qs);
    EXPECT_EQ(messages[12], u"Before"_qs);
    EXPECT_EQ(store.log().entries()[0].indent, 1);
    EXPECT_EQ(store.log().entries()[0].kind, ActivityLog::Kind::failure);
}

// A sentence longer than anyone says as one test is refused with a sentence that says so, before
// it is read; one of the longest length is read.
TEST(AppTestRunsTest, ATestSentenceLongerThanItMayBeIsRefusedUnread)
{
    StoreFixture f;
    auto reader = std::make_shared<ReaderDouble>();
    auto services = f.services();
    services.testReader = reader;
    ProjectStore store(ProjectStore::untitledProject(), std::nullopt, services);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    std::optional<std::expected<AppTest, QString>> added;
    const QString clauses = u"tap Save and "_qs.repeated(100000);
    ASSERT_TRUE(finish(store.addTest(clauses, false).then([&](auto result) { added = result; })));
    ASSERT_TRUE(added.has_value());
    ASSERT_FALSE(added->has_value());
    EXPECT_EQ(added->error(),
              u"A test is said in at most 2,000 characters, and this sentence has 1,300,000. Say "
              "it in fewer words, or as two tests."_qs);
    EXPECT_TRUE(store.project()->tests.isEmpty());

    ASSERT_TRUE(finish(store.addTest(QString(2000, u'a'), false).then([&](auto result) { added = result; })));
    EXPECT_TRUE(added->has_value());
    EXPECT_EQ(store.project()->tests.size(), 1);
}

TEST(AppTestRunsTest, WithoutAReaderOfItsOwnTheStoreReadsSentencesByTheRules)
{
    StoreFixture f;
    auto& store = *f.store;
    const QString screen = store.project()->screens.first()->name;
    std::optional<std::expected<AppTest, QString>> added;
    ASSERT_TRUE(finish(
        store.addTest(u"Open "_qs + screen + u" and the weather is fine"_qs, false).then([&](auto result) {
            added = result;
        })));
    ASSERT_TRUE(added && *added);
    ASSERT_EQ((*added)->steps.size(), 1);
    EXPECT_EQ((*added)->steps.first().kind, TestStep::Kind::open);
    EXPECT_EQ((*added)->steps.first().target, screen);
    EXPECT_EQ((*added)->unclear, QStringList{u"the weather is fine"_qs});
    EXPECT_EQ(store.project()->tests.size(), 1);
}

// A failure shows what its step names: the control on its screen, or the screen; nothing for a
// run that did not fail or a step that names nothing designed.
TEST(AppTestRunsTest, AFailureSelectsWhatItsStepNames)
{
    KelvasterProject::Parts parts;
    for (const auto& [screenName, labelName] :
         {std::pair{u"Orders"_qs, u"LabelTotal"_qs}, std::pair{u"Customers"_qs, u"LabelGreeting"_qs}}) {
        auto screen = KScreen::make(screenName, screenName);
        screen->scrollForm->append(KelvasterObjectFactory::makeNew(ObjectKind::label, labelName));
        parts.screens << screen;
    }
    parts.startScreenID = parts.screens.first()->id;
    const auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    TestStep greeting;
    greeting.id = QUuid::createUuid();
    greeting.kind = TestStep::Kind::expectText;
    greeting.target = u"LabelGreeting"_qs;
    greeting.text = u"Hello Anna"_qs;
    struct Case
    {
        const char* what;
        AppTest test;
        bool shows;
        QString selected; // the name of the selected object, empty for the selection left as it was
        QString screen;   // the screen in sight afterwards
    };
    const QList<Case> cases{
        {"a control on another screen", appTest(u"Greets"_qs, {greeting}), true, u"LabelGreeting"_qs, u"Customers"_qs},
        {"a screen", appTest(u"Stays"_qs, {open(u"Customers"_qs), expectScreen(u"Orders"_qs)}), true, u"Orders"_qs,
         u"Orders"_qs},
        {"nothing designed", appTest(u"Elsewhere"_qs, {expectScreen(u"Nowhere"_qs)}), false, QString(), u"Orders"_qs},
        {"an expectation of the whole app: the last tap before it",
         appTest(u"Says it"_qs, {open(u"Customers"_qs), tap(u"LabelGreeting"_qs), alert(u"Saved"_qs)}), true,
         u"LabelGreeting"_qs, u"Customers"_qs},
        {"an expectation of the whole app without a tap", appTest(u"Says it at once"_qs, {alert(u"Saved"_qs)}),
         false, QString(), u"Orders"_qs},
        {"a green run", appTest(u"Opens"_qs, {expectScreen(u"Orders"_qs)}), false, QString(), u"Orders"_qs},
    };
    for (const Case& c : cases) {
        project->tests = {c.test};
        StoreFixture f(project);
        auto& store = *f.store;
        ASSERT_TRUE(finish(store.runTest(c.test).then([](TestResult) {}))) << c.what;
        const auto before = store.selectedObjectID();
        EXPECT_EQ(store.showTestFailure(c.test.id), c.shows) << c.what;
        if (c.selected.isEmpty()) {
            EXPECT_EQ(store.selectedObjectID(), before) << c.what;
        } else {
            ASSERT_TRUE(store.selectedObject()) << c.what;
            EXPECT_EQ(store.selectedObject()->name, c.selected) << c.what;
        }
        ASSERT_TRUE(store.currentScreen()) << c.what;
        EXPECT_EQ(store.currentScreen()->name, c.screen) << c.what;
        if (c.test.sentence == u"Says it at once") {
            EXPECT_EQ(store.statusMessage(),
                      u"Nothing to show: the failed step names no control, and no tap comes before it."_qs)
                << c.what;
        }
    }
}

TEST(AppTestRunsTest, RemovingATestIsOneUndoStep)
{
    auto project = ProjectStore::untitledProject();
    const auto first = appTest(u"It opens"_qs, {expectScreen(u"Screen1"_qs)});
    const auto second = appTest(u"It still opens"_qs, {expectScreen(u"Screen1"_qs)});
    project->tests = {first, second};
    StoreFixture f(project);
    auto& store = *f.store;
    store.removeTest(first.id);
    ASSERT_EQ(store.project()->tests, QList<AppTest>{second});
    ASSERT_EQ(store.undoCount(), 1);
    store.undo();
    EXPECT_EQ(store.project()->tests, (QList<AppTest>{first, second}));
    EXPECT_EQ(store.undoCount(), 0);
}

// Each test added is one undo step that tells the views it changed the tests and nothing else;
// Undo brings back the very tests there were before it, one test at a time, and Redo each again.
TEST(AppTestRunsTest, TestsAddedOneByOneAreUndoneAndRedoneOneAtATime)
{
    StoreFixture f;
    auto services = f.services();
    services.testReader = std::make_shared<ReaderDouble>();
    auto project = ProjectStore::untitledProject();
    project->tests = {appTest(u"It opens"_qs, {expectScreen(u"Screen1"_qs)})};
    ProjectStore store(project, std::nullopt, services);
    QList<StoreEdit> edits;
    QObject::connect(&store, &ProjectStore::edited, &store, [&](const StoreEdit& edit) { edits.append(edit); });

    QList<QList<AppTest>> states{store.project()->tests};
    for (const QString& sentence : {u"It opens again"_qs, u"It opens once more"_qs, u"It still opens"_qs}) {
        f.wait(5000);
        edits.clear();
        ASSERT_TRUE(finish(store.addTest(sentence, false).then([](auto) {})));
        EXPECT_EQ(edits, QList<StoreEdit>{StoreEdit::ofTests()}) << sentence.toStdString();
        states.append(store.project()->tests);
        EXPECT_EQ(store.undoCount(), states.size() - 1);
    }
    ASSERT_EQ(states.last().size(), 4);
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        store.undo();
        EXPECT_EQ(store.project()->tests, states[i]) << "after undo to " << i;
    }
    for (qsizetype i = 1; i < states.size(); ++i) {
        store.redo();
        EXPECT_EQ(store.project()->tests, states[i]) << "after redo to " << i;
    }
}

// A test said as a sentence about a club list: the quoted name is read whole, apostrophes and all,
// and "shows" holds only for the text the label shows, not for one it merely contains; "contains"
// asks for a part. A test that must fail fails.
TEST(AppTestRunsTest, AQuotedTextIsReadWholeAndShowsMeansTheWholeText)
{
    auto screen = KScreen::make(u"Clubs"_qs, u"Clubs"_qs);
    auto list = std::make_shared<KListBox>(u"ListBoxClubs"_qs);
    list->columnHeadings = {u"Name"_qs};
    for (int i = 1; i <= 12; ++i)
        list->rows.append({i == 11 ? u"Rock'n'Swing Club"_qs : u"Club "_qs + QString::number(i)});
    auto name = std::make_shared<KLabel>(u"LabelClubName"_qs, QString());
    screen->scrollForm->append(list);
    screen->scrollForm->append(name);
    auto fill = ActionRule::make(ActionVerb::fillFormFromRow);
    fill->targetObjectID = list->id;
    list->setHandler(EventHandler::make(ActionTrigger::rowSelected, {fill}));
    KelvasterProject::Parts parts;
    parts.screens << screen;
    parts.startScreenID = screen->id;
    StoreFixture f(KelvasterProject::make(u"Clubs"_qs, u"com.example.clubs"_qs, parts), std::nullopt, true);
    auto& store = *f.store;
    const struct
    {
        const char* sentence;
        TestStep::Kind kind;
        const char* text;
        TestResult::Verdict verdict;
    } cases[] = {
        {"tap row 11 of ListBoxClubs, then LabelClubName shows \"Rock'n'Roll Club\"", TestStep::Kind::expectWholeText,
         "Rock'n'Roll Club", TestResult::Verdict::failed},
        {"tap row 11 of ListBoxClubs, then LabelClubName shows \"Rock'n'Swing Club\"", TestStep::Kind::expectWholeText,
         "Rock'n'Swing Club", TestResult::Verdict::passed},
        {"tap row 11 of ListBoxClubs, then LabelClubName shows 'Rock'n'Swing'", TestStep::Kind::expectWholeText,
         "Rock'n'Swing", TestResult::Verdict::failed},
        {"tap row 11 of ListBoxClubs, then LabelClubName contains \"Swing\"", TestStep::Kind::expectText,
         "Swing", TestResult::Verdict::passed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        std::optional<std::expected<AppTest, QString>> added;
        ASSERT_TRUE(finish(store.addTest(QString::fromUtf8(c.sentence), false).then([&](auto result) { added = result; })));
        ASSERT_TRUE(added && *added);
        ASSERT_EQ((*added)->steps.size(), 2);
        const TestStep& expected = (*added)->steps.last();
        EXPECT_EQ(expected.kind, c.kind);
        EXPECT_EQ(expected.target, u"LabelClubName"_qs);
        EXPECT_EQ(expected.text, QString::fromUtf8(c.text));
        ASSERT_TRUE(eventually([&] { return store.testResults().contains((*added)->id); }));
        EXPECT_EQ(store.testResults().value((*added)->id).verdict, c.verdict);
    }
}

// A test's last verdict is kept with the saved project: opened again, in this window or a new one,
// the test still reads green or red, and a test without a run still has none.
TEST(AppTestRunsTest, VerdictsAreSavedWithTheTestsAndReadBackOnOpening)
{
    auto project = ProjectStore::untitledProject();
    const auto green = appTest(u"It opens"_qs, {expectScreen(u"Screen1"_qs)});
    const auto red = appTest(u"It opens on Nowhere"_qs, {expectScreen(u"Nowhere"_qs)});
    const auto later = appTest(u"It opens again"_qs, {expectScreen(u"Screen1"_qs)});
    project->tests = {green, red};
    StoreFixture f(project);
    ASSERT_TRUE(finish(f.store->runAllTests().then([](QList<AppTest>) {})));
    const auto ran = f.store->testResults();
    ASSERT_EQ(ran.value(green.id).verdict, TestResult::Verdict::passed);
    ASSERT_EQ(ran.value(red.id).verdict, TestResult::Verdict::failed);
    ASSERT_TRUE(ran.value(red.id).failedStepID.has_value());
    f.store->project()->tests.append(later);
    const QString folder = f.path(u"Shop.kelvaster"_qs);
    f.picker->answers.push_back(folder);
    ASSERT_TRUE(f.store->saveAs());

    StoreFixture reopened;
    ASSERT_TRUE(reopened.store->openProject(folder, false));
    EXPECT_EQ(reopened.store->testResults().size(), 2);
    EXPECT_EQ(reopened.store->testResults().value(green.id), ran.value(green.id));
    EXPECT_EQ(reopened.store->testResults().value(red.id), ran.value(red.id));
    EXPECT_FALSE(reopened.store->testResults().contains(later.id));
    EXPECT_FALSE(reopened.store->hasUnsavedChanges());

    // What an older designer wrote (no verdict) and a verdict a newer one wrote in a form this one
    // cannot read both leave the test itself as it was, without a verdict.
    QFile file(QDir(folder).filePath(u"tests.json"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonArray tests = QJsonDocument::fromJson(file.readAll()).array();
    file.close();
    ASSERT_EQ(tests.size(), 3);
    EXPECT_EQ(tests[0].toObject().value(u"lastResult"_qs).toObject().value(u"verdict"_qs).toString(), u"passed"_qs);
    QJsonObject first = tests[0].toObject();
    first.remove(u"lastResult"_qs);
    tests[0] = first;
    QJsonObject second = tests[1].toObject();
    second.insert(u"lastResult"_qs, QJsonObject{{u"verdict"_qs, u"flaky"_qs}});
    tests[1] = second;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(tests).toJson());
    file.close();
    StoreFixture older;
    ASSERT_TRUE(older.store->openProject(folder, false));
    EXPECT_EQ(older.store->project()->tests.size(), 3);
    EXPECT_TRUE(older.store->testResults().isEmpty());
}

// A test saved before "shows" meant the whole text keeps its meaning: its expectText asks for a
// part of the text, as it did then, and says so in its step; "shows" said now asks for the whole.
TEST(AppTestRunsTest, ATestSavedBeforeShowsMeantTheWholeTextKeepsItsMeaning)
{
    auto project = ProjectStore::untitledProject();
    auto status = std::make_shared<KLabel>(u"LabelStatus"_qs, u"Order 1042 shipped"_qs);
    project->screens.first()->scrollForm->append(status);
    StoreFixture f(project);
    const QString folder = f.path(u"Shop.kelvaster"_qs);
    f.picker->answers.push_back(folder);
    ASSERT_TRUE(f.store->saveAs());
    const auto stored = [](const char* id, const char* sentence, const char* kind, const char* text) {
        return QJsonObject{{u"id"_qs, QString::fromUtf8(id)},
                           {u"sentence"_qs, QString::fromUtf8(sentence)},
                           {u"steps"_qs, QJsonArray{QJsonObject{{u"id"_qs, u"0A1B2C3D-0000-4000-8000-0000000000A1"_qs},
                                                                {u"kind"_qs, QString::fromUtf8(kind)},
                                                                {u"target"_qs, u"LabelStatus"_qs},
                                                                {u"text"_qs, QString::fromUtf8(text)}}}}};
    };
    QFile file(QDir(folder).filePath(u"tests.json"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(QJsonArray{
                                 stored("0A1B2C3D-0000-4000-8000-000000000001", "LabelStatus shows 1042", "expectText", "1042"),
                                 stored("0A1B2C3D-0000-4000-8000-000000000002", "LabelStatus contains shipped",
                                        "expectTextContains", "shipped"),
                             })
                   .toJson());
    file.close();

    StoreFixture opened;
    ASSERT_TRUE(opened.store->openProject(folder, false));
    ASSERT_EQ(opened.store->project()->tests.size(), 2);
    EXPECT_EQ(opened.store->project()->tests[0].steps.first().sentence(), u"Expect LabelStatus to contain \u201C1042\u201D"_qs);
    EXPECT_EQ(opened.store->project()->tests[1].steps.first().kind, TestStep::Kind::expectText);
    std::optional<std::expected<AppTest, QString>> added;
    ASSERT_TRUE(finish(opened.store->addTest(u"LabelStatus shows 1042"_qs, false).then([&](auto result) { added = result; })));
    ASSERT_TRUE(added && *added);
    EXPECT_EQ((*added)->steps.first().kind, TestStep::Kind::expectWholeText);
    ASSERT_TRUE(finish(opened.store->runAllTests().then([](QList<AppTest>) {})));
    const auto& tests = opened.store->project()->tests;
    EXPECT_EQ(opened.store->testResults().value(tests[0].id).verdict, TestResult::Verdict::passed);
    EXPECT_EQ(opened.store->testResults().value(tests[1].id).verdict, TestResult::Verdict::passed);
    EXPECT_EQ(opened.store->testResults().value(tests[2].id).reason,
              u"LabelStatus reads \u201COrder 1042 shipped\u201D, not \u201C1042\u201D."_qs);
}
