// App tests: adding one from a sentence, removing one, running one or all with a summary in the log.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "ai/SpokenTestPlan.h"
#include "preview/AppTestRunner.h"
#include "preview/PostTask.h"

#include "core/models/objects/KScreen.h"

#include <QLocale>
#include <QRegularExpression>
#include <QPointer>

#include <qcoro/qcorotimer.h>

namespace kv {

namespace {

// The rules, and the on-device model for what they leave unclear; this system has no such model.
class SpokenTestReader final : public TestSentenceReader
{
public:
    QCoro::Task<std::expected<Reading, QString>> read(QString sentence, KelvasterProjectPtr project) override
    {
        auto reading = SpokenTestPlan::read(sentence, project, std::make_shared<NoOnDeviceModel>());
        auto read = co_await reading;
        if (!read) co_return std::unexpected(read.error());
        co_return Reading{read->steps, read->unclear};
    }
};

// The reader the store was given, else the rules.
std::shared_ptr<TestSentenceReader> readerOf(const StoreCore& core)
{
    return core.services().testReader ? core.services().testReader : std::make_shared<SpokenTestReader>();
}

// Runs the test, which has just been read, once the edit has been told, while the store lives.
void runSoon(const QPointer<ProjectStore>& alive, const AppTest& test)
{
    postTask(alive.data(), [alive, test] {
        if (!alive) return;
        QCoro::Task<TestResult> run = alive->runTest(test);
        Q_UNUSED(run);
    });
}

} // namespace

std::optional<QString> StoreTestCommands::sentenceRefusal(const QString& sentence)
{
    if (sentence.size() <= longestSentence) return std::nullopt;
    return u"A test is said in at most %1 characters, and this sentence has %2. Say it in fewer words, or as "
           "two tests."_qs.arg(QLocale().toString(longestSentence), QLocale().toString(sentence.size()));
}

QCoro::Task<std::expected<AppTest, QString>> StoreTestCommands::addTest(QString sentence, bool spoken)
{
    if (auto refused = sentenceRefusal(sentence)) co_return std::unexpected(*refused);
    const std::shared_ptr<TestSentenceReader> reader = readerOf(core());
    QPointer<ProjectStore> alive(&self());
    const auto project = self().project();
    auto read = co_await reader->read(sentence, project);
    if (!read) co_return std::unexpected(read.error());
    if (!alive) co_return std::unexpected(u"The window closed before the test was added."_qs);
    AppTest test;
    test.id = QUuid::createUuid();
    test.sentence = sentence;
    test.date = self().clock()->now();
    test.spoken = spoken;
    test.steps = read->steps;
    test.unclear = read->unclear;
    project->tests.append(test);
    // Only the tests changed: the undo step writes the new test alone, and the views that show
    // nothing of the tests (the navigator, the phone) stay as they are.
    core().markEdited(StoreEdit::ofTests());
    runSoon(alive, test);
    co_return test;
}

void StoreTestCommands::removeTest(const QUuid& id)
{
    self().project()->tests.removeIf([&](const AppTest& t) { return t.id == id; });
    self().removeTestResult(id);
    core().markEdited(StoreEdit::ofTests());
}

QCoro::Task<std::expected<AppTest, QString>> StoreTestCommands::readTestAgain(QUuid id)
{
    const auto& tests = self().project()->tests;
    const auto held = std::ranges::find(tests, id, &AppTest::id);
    if (held == tests.end()) co_return std::unexpected(u"That test is no longer in the project."_qs);
    const AppTest before = *held;
    const std::shared_ptr<TestSentenceReader> reader = readerOf(core());
    QPointer<ProjectStore> alive(&self());
    const auto project = self().project();
    auto read = co_await reader->read(before.sentence, project);
    if (!read) co_return std::unexpected(read.error());
    if (!alive) co_return std::unexpected(u"The window closed before the test was read again."_qs);
    auto& now = self().project()->tests;
    const auto at = std::ranges::find(now, id, &AppTest::id);
    if (at == now.end()) co_return std::unexpected(u"That test was removed while it was read again."_qs);
    at->steps = read->steps;
    at->unclear = read->unclear;
    const AppTest test = *at;
    // The steps are the test's own now: its old verdict was of other steps.
    self().removeTestResult(id);
    core().markEdited(StoreEdit::ofTests());
    runSoon(alive, test);
    co_return test;
}

QStringList StoreTestCommands::testsNaming(const QStringList& names) const
{
    QStringList sentences;
    for (const AppTest& test : self().project()->tests)
        if (std::ranges::any_of(test.steps, [&](const TestStep& step) {
                return !step.target.isEmpty() && names.contains(step.target, Qt::CaseInsensitive);
            }))
            sentences.append(test.sentence);
    return sentences;
}

bool StoreTestCommands::renameInTests(const QString& from, const QString& to, bool screen)
{
    if (from.isEmpty() || from == to) return false;
    // Another control or screen that keeps the old name may be the one a test means.
    const auto& project = *self().project();
    qsizetype holders = 0;
    for (const auto& each : project.screens) {
        if (screen) holders += each->name.compare(from, Qt::CaseInsensitive) == 0;
        if (!screen)
            for (const auto& object : each->allObjects())
                holders += object->name.compare(from, Qt::CaseInsensitive) == 0;
    }
    if (holders > 0) return false;
    const auto namesScreen = [](TestStep::Kind kind) {
        return kind == TestStep::Kind::open || kind == TestStep::Kind::expectScreen ||
               kind == TestStep::Kind::expectScreenText;
    };
    // The sentence says the new name where it said the old one as a whole word, as the steps do.
    const QRegularExpression word(u"(?<![\\p{L}\\p{N}])"_qs + QRegularExpression::escape(from) + u"(?![\\p{L}\\p{N}])"_qs,
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    bool changed = false;
    for (AppTest& test : self().project()->tests) {
        bool named = false;
        for (TestStep& step : test.steps) {
            if (namesScreen(step.kind) != screen || step.target.compare(from, Qt::CaseInsensitive) != 0) continue;
            step.target = to;
            if (step.named == from.toLower()) step.named = to.toLower();
            named = true;
        }
        if (!named) continue;
        test.sentence.replace(word, to);
        changed = true;
    }
    return changed;
}

QCoro::Task<TestResult> StoreTestCommands::runTest(AppTest test)
{
    QPointer<ProjectStore> alive(&self());
    const auto project = self().project();
    const auto folder = self().documentURL();
    // The verdict is of the app as it stands when the run begins; a change meanwhile outdates it.
    const qint64 madeOn = self().appRevision();
    const TestResult result = co_await AppTestRunner().run(test, project, folder);
    if (alive) {
        self().setTestResult(test.id, result, madeOn);
        emit self().testRunEnded();
    }
    co_return result;
}

QCoro::Task<QList<AppTest>> StoreTestCommands::runAllTests()
{
    QPointer<ProjectStore> alive(&self());
    const QList<AppTest> tests = self().project()->tests;
    const quint64 run = ++core().testRunsStarted();
    const quint64 stops = core().testRunStops();
    const qint64 total = tests.size();
    const auto progress = [total](qint64 done) { return WorkProgress{u"Running tests"_qs, done, total}; };
    self().setTestRunProgress(progress(0));
    QList<AppTest> failed;
    qint64 done = 0;
    for (const auto& test : tests) {
        // The window's turn between two tests: what it was asked meanwhile (a click, a save, Stop)
        // is answered, and the verdicts so far are shown.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!alive) co_return failed;
        if (core().testRunStops() != stops) break;
        const TestResult result = co_await self().runTest(test);
        if (!alive) co_return failed;
        if (result.verdict == TestResult::Verdict::failed) failed.append(test);
        ++done;
        if (core().testRunsStarted() == run) self().setTestRunProgress(progress(done));
    }
    const bool stopped = done < total;

    // The entries of the report, in the order they are added; the log keeps the newest of them.
    QList<ActivityLog::Entry> added;
    const auto entry = [&](ActivityLog::Kind kind, const QString& message, qint64 indent = 0) {
        ActivityLog::Entry made;
        made.time = self().clock()->now();
        made.kind = kind;
        made.message = message;
        made.indent = indent;
        added.append(made);
    };
    if (stopped)
        entry(ActivityLog::Kind::info, u"Run All stopped after "_qs + QString::number(done) + u" of "_qs +
                                           QString::number(total) + u" tests."_qs);
    if (self().project()->tests.isEmpty()) {
        entry(ActivityLog::Kind::info, noTestsLine());
    } else {
        qint64 green = 0, nothing = 0;
        for (const auto& test : self().project()->tests) {
            const auto found = self().testResults().constFind(test.id);
            if (found == self().testResults().constEnd()) continue;
            if (found->verdict == TestResult::Verdict::passed) ++green;
            if (found->verdict == TestResult::Verdict::unproven) ++nothing;
        }
        QString message = u"Tests: "_qs + QString::number(green) + u" green, "_qs +
                          QString::number(failed.size()) + u" red"_qs;
        if (nothing > 0) message += u", "_qs + QString::number(nothing) + u" proving nothing"_qs;
        entry(failed.isEmpty() ? ActivityLog::Kind::success : ActivityLog::Kind::failure, message);
    }
    for (qsizetype i = 0; i < std::min(failed.size(), namedFailures); ++i) {
        const AppTest& test = failed[i];
        const auto found = self().testResults().constFind(test.id);
        entry(ActivityLog::Kind::failure,
              u"“"_qs + test.sentence + u"” — "_qs +
                  (found != self().testResults().constEnd() ? found->reason : u"failed"_qs),
              1);
    }
    if (failed.size() > namedFailures)
        entry(ActivityLog::Kind::failure,
              u"… and "_qs + QString::number(failed.size() - namedFailures) +
                  u" more red tests — the Tests tab shows each."_qs,
              1);
    // Added at once, newest first, as one by one: the log is told once, not once a red test.
    QList<ActivityLog::Entry> entries;
    for (auto made = added.crbegin(); made != added.crend() && entries.size() < ActivityLog::limit; ++made)
        entries.append(*made);
    for (const auto& kept : self().log().entries()) {
        if (entries.size() >= ActivityLog::limit) break;
        entries.append(kept);
    }
    self().log().setEntries(entries);
    if (!stopped) self().setLastTestRun(self().clock()->now());
    if (core().testRunsStarted() == run) self().setTestRunProgress(std::nullopt);
    co_return failed;
}

void StoreTestCommands::stopTestRuns()
{
    ++core().testRunStops();
}

bool StoreTestCommands::showTestFailure(const QUuid& testID)
{
    const auto result = self().testResults().constFind(testID);
    if (result == self().testResults().constEnd() || !result->failedStepID) return false;
    const auto& tests = self().project()->tests;
    const auto test = std::ranges::find(tests, testID, &AppTest::id);
    if (test == tests.end()) return false;
    auto step = std::ranges::find(test->steps, *result->failedStepID, &TestStep::id);
    if (step == test->steps.end()) return false;
    if (step->target.isEmpty()) {
        // An expectation of the whole app ("No alert is up."): the flow that should have made it
        // is the last tap's before it.
        const auto failed = step;
        auto tap = std::make_reverse_iterator(failed);
        tap = std::find_if(tap, test->steps.rend(), [](const TestStep& each) {
            return each.kind == TestStep::Kind::tap && !each.target.isEmpty();
        });
        if (tap == test->steps.rend()) {
            self().setStatusMessage(u"Nothing to show: the failed step names no control, and no tap comes before it."_qs);
            return false;
        }
        step = std::prev(tap.base());
    }
    const auto& project = *self().project();
    if (step->kind == TestStep::Kind::open || step->kind == TestStep::Kind::expectScreen) {
        const auto screen = AppTestRunner::screenNamed(project, step->target);
        if (!screen) return false;
        self().selectObjectByID(screen, screen);
        return true;
    }
    // The screen in sight first, as a person reading the failure looks there first.
    QList<KScreenPtr> screens = project.screens;
    if (const auto current = self().currentScreen()) {
        screens.removeAll(current);
        screens.prepend(current);
    }
    for (const auto& screen : screens)
        if (const auto control = AppTestRunner::controlNamed(*screen, step->target)) {
            self().selectObjectByID(control, screen);
            return true;
        }
    return false;
}

} // namespace kv
