#pragma once

// The app's tests: adding one from a sentence, removing, running one or all.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

#include <qcoro/qcorotask.h>

namespace kv {

class StoreTestCommands : public StoreCommandFamily<StoreTestCommands>
{
public:
    // The longest sentence a test is read from, in characters: far more than anyone says as one
    // test, far less than would hold the window while it is read.
    static constexpr qsizetype longestSentence = 2000;
    // Why a sentence is not read as a test (it is longer than that); none when it is read.
    static std::optional<QString> sentenceRefusal(const QString& sentence);

    // Reads the sentence into test steps, appends the test, marks the change and runs it once in a
    // task of its own; fails with the reader's sentence, changing nothing.
    QCoro::Task<std::expected<AppTest, QString>> addTest(QString sentence, bool spoken);
    void removeTest(const QUuid& id);
    // Reads the test's sentence again against the app as it stands now (after a rename, a control
    // removed): its steps and unclear parts become the new reading, one undo step, and it runs
    // once; fails with the reader's sentence, changing nothing.
    QCoro::Task<std::expected<AppTest, QString>> readTestAgain(QUuid id);
    // The sentences of the tests whose steps name one of the controls or screens.
    QStringList testsNaming(const QStringList& names) const;
    // A control or screen renamed from `from` to `to`: the tests' steps that named it name it so
    // now, and their sentences say the new name where they said the old one. Nothing when another
    // control (or screen) still has the old name. The caller marks the change; true when a test
    // changed.
    bool renameInTests(const QString& from, const QString& to, bool screen);
    // Plays the test on the app as it is now and keeps its verdict; testRunEnded follows every run,
    // whatever its verdict.
    QCoro::Task<TestResult> runTest(AppTest test);
    // Runs the tests there are now, one after another, and sums them up in the log; the red ones.
    // The window takes its turn between two tests, so it answers however many there are; the run
    // shows how far it is (testRunProgress) and ends after the test under way when Stop is asked.
    QCoro::Task<QList<AppTest>> runAllTests();
    // Asks every full run under way to stop after the test it is running.
    void stopTestRuns();
    // Selects what the step at which the test's last run failed names: its control on its screen,
    // or the screen itself; false when that run did not fail or the step names nothing designed.
    bool showTestFailure(const QUuid& testID);

    // The most red tests a full run names in the log one by one; a line after them counts the rest,
    // which the Tests tab shows. A log holds 200 entries, and a line for each of thousands would
    // push the run's own summary out of it.
    static constexpr qsizetype namedFailures = 10;

    // The log's line after a full run of a project without tests.
    static QString noTestsLine() { return u"No tests yet — say one in the Tests tab."_qs; }
};

} // namespace kv
