#pragma once

// The app's tests: adding one from a sentence, removing, running one or all.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

#include <qcoro/qcorotask.h>

namespace kv {

class StoreTestCommands : public StoreCommandFamily<StoreTestCommands>
{
public:
    // Reads the sentence into test steps, appends the test, marks the change and runs it once in a
    // task of its own; fails with the reader's sentence, changing nothing.
    QCoro::Task<std::expected<AppTest, QString>> addTest(QString sentence, bool spoken);
    void removeTest(const QUuid& id);
    QCoro::Task<TestResult> runTest(AppTest test);
    // Runs the tests there are now, one after another, and sums them up in the log; the red ones.
    QCoro::Task<QList<AppTest>> runAllTests();
    // Selects what the step at which the test's last run failed names: its control on its screen,
    // or the screen itself; false when that run did not fail or the step names nothing designed.
    bool showTestFailure(const QUuid& testID);

    // The log's line after a full run of a project without tests.
    static QString noTestsLine() { return u"No tests yet — say one in the Tests tab."_qs; }
};

} // namespace kv
