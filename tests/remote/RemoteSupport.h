#pragma once

// A remote control on a temporary folder in front of a store opened on the contacts demo, and the
// means to drop command files into it and read the answers back.

#include "ai/AIDesignSession.h"
#include "ai/PaperFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/TestResult.h"
#include "devices/DeviceRunner.h"
#include "devices/PhoneReport.h"
#include "remote/RemoteControl.h"
#include "remote/RemoteAnswers.h"
#include "store/StorePreview.h"

#include "ai/MessagesServer.h"
#include "support/Eventually.h"
#include "support/TestFiles.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace kv::test {

// Plays nothing: the commands under test never need the preview.
class SilentPreview final : public StorePreview
{
public:
    std::optional<QString> projectURL() const override { return m_folder; }
    void setProjectURL(const std::optional<QString>& folder) override { m_folder = folder; }
    QCoro::Task<> start(KelvasterProjectPtr project, QUuid screenID) override;

private:
    std::optional<QString> m_folder;
};

struct RemoteFixture
{
    QTemporaryDir dir;
    std::unique_ptr<ProjectStore> store;
    bool projectOpen = true;
    bool offersNewProject = true;
    int windowsOpened = 0;
    // The design session the "design" commands drive: no key and no service until a test gives them.
    ClientSettings design{u"http://127.0.0.1:1"_qs, QString()};
    AIDesignSession designSession{design.settings, &design.network, {},
                                  AIDesignSession::Timing{std::chrono::milliseconds(20), std::chrono::milliseconds(30),
                                                          std::chrono::milliseconds(5)}};
    int designWindowsOpened = 0;
    std::unique_ptr<RemoteControl> remote;
    RemoteControl::Host host;
    std::optional<uint> owner;

    // The store is opened on the contacts demo dated 14 December 2026; `user` stands in for the
    // owner the folder and its files must have. The control is started unless told not to be.
    // With `plays` the store plays its design in a real preview runtime; `tooling` stands in for
    // the developer tools (none: this system's own).
    explicit RemoteFixture(std::optional<uint> user = std::nullopt, bool startNow = true, bool plays = false,
                           std::shared_ptr<DeviceTooling> tooling = nullptr);

    // Makes the control anew as if the designer had started at `startedAt`, not started yet.
    void remake(const QDateTime& startedAt);

    QString folder() const { return dir.filePath(u"Remote"_qs); }
    QString inPath(const QString& name) const { return folder() + u"/in/"_qs + name; }
    QString outPath(const QString& name) const { return folder() + u"/out/"_qs + name; }

    // Writes a command file into "in" without polling.
    void drop(const QString& name, const QByteArray& bytes) const;
    // Drops the command, polls once, lets the command run and gives back its answer (an empty
    // object when none was written).
    QJsonObject send(const QByteArray& command, const QString& name = u"job.json"_qs);
    // The same for a command that waits for the preview: the event loop turns until the answer is
    // written or the time is up.
    QJsonObject sendAndWait(const QByteArray& command, const QString& name = u"job.json"_qs,
                            int milliseconds = 60000);
    // Turns the event loop until the condition holds (the tests' one wait, test::eventually). The
    // time is generous: reading a picture takes long on a busy machine, and a held condition ends it.
    static ::testing::AssertionResult spinUntil(const std::function<bool()>& condition,
                                                int milliseconds = 60000);
    // Polls once and runs every command it took.
    void pollAndRun();
    // The answer file's object, or an empty object when there is none.
    QJsonObject answerOf(const QString& name) const;
};

// Whether every key of `expected` is in `actual` with the same value; objects nested in
// `expected` are compared the same way, arrays and plain values exactly.
bool containsSubset(const QJsonValue& actual, const QJsonValue& expected);

QJsonObject parse(const QByteArray& json);
// The answer on one line, for failure messages.
std::string compact(const QJsonObject& answer);

} // namespace kv::test
