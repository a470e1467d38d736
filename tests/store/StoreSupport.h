#pragma once

// Doubles of the store's outside services and small fixtures shared by the store's tests.

#include "ai/PaperFactory.h"
#include "analysis/ExportProblem.h"
#include "core/models/project/DataSituation.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/TestResult.h"
#include "devices/DeviceRunner.h"
#include "devices/LiveRun.h"
#include "devices/PhoneReport.h"
#include "devices/StoreLiveRun.h"
#include "import/ModelImport.h"
#include "platform/DesktopOpener.h"
#include "platform/Prompter.h"
#include "preview/RunningAppAnswers.h"
#include "preview/WorkProgress.h"
#include "storage/TableDataSource.h"
#include "store/PendingImport.h"
#include "platform/FilePicker.h"
#include "store/ProjectStore.h"
#include "store/StorePreview.h"
#include "store/TestSentenceReader.h"

#include "support/Eventually.h"
#include "support/FakeDeviceTooling.h"
#include "support/TestFiles.h"
#include <QSettings>

#include <QTemporaryDir>

#include <deque>

namespace kv::test {

// Answers each question with the next scripted button; records what was asked.
class ScriptedPrompter final : public Prompter
{
public:
    std::deque<std::optional<qsizetype>> answers;
    QList<Question> asked;

    std::optional<qsizetype> ask(const Question& question) override;
};

// Answers each panel with the next scripted path (none: cancelled); records the requests.
class ScriptedPicker final : public FilePicker
{
public:
    std::deque<std::optional<QString>> answers;
    QList<Request> requests;

    std::optional<QString> choose(const Request& request) override;
};

class RecordingPreview final : public StorePreview
{
public:
    std::optional<QString> folder;
    QList<std::pair<KelvasterProjectPtr, QUuid>> starts;

    std::optional<QString> projectURL() const override { return folder; }
    void setProjectURL(const std::optional<QString>& f) override { folder = f; }
    QCoro::Task<> start(KelvasterProjectPtr project, QUuid screenID) override;
};

class RecordingLiveRun final : public StoreLiveRun
{
public:
    QList<qint64> revisions;
    void pushIfChanged(qint64 revision) override { revisions.append(revision); }
};

class RecordingDesktop final : public DesktopOpener
{
public:
    QStringList revealed, opened;
    bool answers = true;
    // What the desktop calls when it learns later that no program answered the last path.
    Unanswered late;
    bool reveal(const QString& path, const Unanswered& unanswered) override
    {
        revealed.append(path);
        late = unanswered;
        return answers;
    }
    bool open(const QString& path, const Unanswered& unanswered) override
    {
        opened.append(path);
        late = unanswered;
        return answers;
    }
};

// A store with every service doubled, a fixed clock and its settings in a temporary folder.
struct StoreFixture
{
    QTemporaryDir dir;
    bool plays = false;
    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
    std::shared_ptr<ScriptedPicker> picker = std::make_shared<ScriptedPicker>();
    std::shared_ptr<RecordingPreview> preview = std::make_shared<RecordingPreview>();
    std::shared_ptr<RecordingLiveRun> live = std::make_shared<RecordingLiveRun>();
    std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();
    std::shared_ptr<FakeDeviceTooling> devices = std::make_shared<FakeDeviceTooling>();
    std::unique_ptr<ProjectStore> store;

    // `plays`: the store keeps its own preview runtime, with the step performer, instead of the
    // recording double.
    explicit StoreFixture(KelvasterProjectPtr project = nullptr, std::optional<QString> folder = std::nullopt,
                          bool plays = false);
    ProjectStore::Services services();
    // A path inside the temporary folder.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Moves the clock on by that many milliseconds.
    void wait(qint64 milliseconds) { clock->advance(milliseconds); }
};

// Runs the event loop until `done` holds (the tests' one wait, test::eventually).
::testing::AssertionResult spinUntil(const std::function<bool()>& done);

// Runs the event loop until the task has finished.
::testing::AssertionResult finish(QCoro::Task<> task);

// Texts of the log's entries, newest first.
QStringList logMessages(const ProjectStore& store);

DatabaseTable makeTable(const QString& name, const QStringList& columns, QList<QStringList> rows = {});

// A project of two screens, "Orders" and "Detail", whose flows reach three levels deep in a
// button's handler, in a module and in the app object's handlers; see the .cpp for its parts.
struct NestedFixture
{
    KelvasterProjectPtr project;
    KScreenPtr orders;
    KScreenPtr detail;
    KelvasterObjectPtr button;
    // The deepest step of each owner: under a branch's then-list, a loop's then-list.
    ActionRulePtr buttonDeep;
    ActionRulePtr moduleDeep;
    ActionRulePtr appDeep;

    NestedFixture();
};

} // namespace kv::test
