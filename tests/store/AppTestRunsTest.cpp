#include "store/StoreSupport.h"

#include "core/models/objects/KScreen.h"
#include "core/models/objects/KelvasterObjectFactory.h"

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

} // namespace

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
