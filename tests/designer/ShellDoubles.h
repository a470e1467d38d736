#pragma once

// Scripted stand-ins for the desktop's dialogs and the application around a project window.

#include "designer/shell/Shell.h"
#include "platform/Clock.h"
#include "platform/DesktopOpener.h"
#include "platform/FilePicker.h"
#include "platform/Prompter.h"
#include "store/ProjectStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <deque>

namespace kv::test {

// Answers each question with the next scripted button position and keeps what was asked.
class ScriptedPrompter final : public Prompter
{
public:
    std::deque<std::optional<qsizetype>> answers;
    QList<Question> asked;
    std::optional<qsizetype> ask(const Question& question) override
    {
        asked << question;
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class ScriptedPicker final : public FilePicker
{
public:
    std::deque<std::optional<QString>> answers;
    int asked = 0;
    std::optional<QString> choose(const Request&) override
    {
        ++asked;
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class RecordingOpener final : public DesktopOpener
{
public:
    QStringList revealed, opened;
    bool answers = true;
    // What the desktop calls when it learns later that no program answered the last path.
    Unanswered late;
    bool reveal(const QString& path, const Unanswered& unanswered) override
    {
        revealed << path;
        late = unanswered;
        return answers;
    }
    bool open(const QString& path, const Unanswered& unanswered) override
    {
        opened << path;
        late = unanswered;
        return answers;
    }
};

// The machine's clock, which a test moves on: a person's pause between two changes is a step of
// the clock, not a wait.
class MovableClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc().addMSecs(m_ahead); }
    void advance(qint64 milliseconds) { m_ahead += milliseconds; }

private:
    qint64 m_ahead = 0;
};

// The seams of one store over a private settings file.
struct StoreSeams
{
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
    std::shared_ptr<ScriptedPicker> picker = std::make_shared<ScriptedPicker>();
    std::shared_ptr<RecordingOpener> desktop = std::make_shared<RecordingOpener>();
    std::shared_ptr<MovableClock> clock = std::make_shared<MovableClock>();
    std::shared_ptr<QSettings> settings;
    QString samplesFolder; // the examples open from and are written to here, not the user's folder

    explicit StoreSeams(const QString& folder)
        : settings(std::make_shared<QSettings>(folder + u"/settings.ini"_qs, QSettings::IniFormat)),
          samplesFolder(folder + u"/Samples"_qs)
    {
    }
    ProjectStore::Services services() const
    {
        ProjectStore::Services made;
        made.prompter = prompter;
        made.filePicker = picker;
        made.desktop = desktop;
        made.clock = clock;
        made.settings = settings;
        made.samplesFolder = samplesFolder;
        return made;
    }
};

// A shell that records what windows were asked for and opens none.
class RecordingShell final : public Shell
{
public:
    QList<std::optional<QUuid>> projectWindows;
    QStringList windows;
    QList<std::pair<SideWindow, QUuid>> sideWindows;
    QList<QUuid> closedSides;
    bool sideWindowsExist = true;

    void openProjectWindow(std::optional<QUuid> launchID) override { projectWindows << launchID; }
    void openWindow(const QString& identifier) override { windows << identifier; }
    bool openSideWindow(SideWindow kind, const QUuid& sessionID) override
    {
        sideWindows.append({kind, sessionID});
        return sideWindowsExist;
    }
    void closeSideWindows(const QUuid& sessionID) override { closedSides << sessionID; }
    void installMenus(QMainWindow&) override {}
    void lendMenuKeys(QWidget&, ProjectStore*) override {}
    bool remoteIsRunning() const override { return false; }
};

} // namespace kv::test
