#pragma once

// The designer window's toolbar: undo and redo, the unsaved and remote marks, what would stop an
// export, find, open, save and export.

#include "analysis/ExportProblem.h"
#include "designer/kit/SingleShotTimer.h"
#include "store/ProjectStore.h"

#include <QPushButton>
#include <QWidget>

#include <functional>

class QLabel;

namespace kv {

class ChromeButton;
class RunMenu;

class DesignerToolbar final : public QWidget
{
    Q_OBJECT
public:
    // The tooltip of the Remote mark: where this machine's remote-control folder is.
    static QString remoteHelp();
    struct Hooks
    {
        std::function<bool()> remoteIsRunning; // none: the window has no remote control
        std::function<void()> exportProject;   // started and left to run
        std::function<std::unique_ptr<SingleShotTimer>()> makeTimer; // none: the system's
    };

    // How long the project rests after a change before the export checks run on it: keys typed
    // in a row are one burst, checked once when it ends. A project just opened waits as long.
    static constexpr int checkPauseMilliseconds = 400;

    DesignerToolbar(ProjectStore& store, Hooks hooks, QWidget* parent = nullptr);

    // The first line of the export-problem listing: "3 things to clear up before this can be exported".
    static QString problemsHeadline(qsizetype count);
    // Adds the problems to the log: the headline, then at most the first twenty, each as
    // "location: reason".
    static void listProblems(ActivityLog& log, const QList<ExportProblem>& problems);

    // What the last run of the checks found (nothing before the first).
    const QList<ExportProblem>& problems() const { return m_problems; }
    ChromeButton* button(const QString& name) const;
    QWidget* unsavedMark() const { return m_unsaved; }
    QWidget* remoteMark() const { return m_remote; }
    QWidget* problemsButton() const { return m_problemsButton; }
    RunMenu* runMenu() const { return m_runMenu; }
    void refresh();
    // Runs the export checks now when the project changed since they last ran.
    void checkProblems();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the bar is narrower than its buttons with their words, the buttons that open, save and
    // export show their symbols alone, each word in its tooltip.
    void fitRow();
    struct Titled
    {
        ChromeButton* button;
        QString title;
        QString help;
    };
    QList<Titled> m_titled;
    bool m_symbolsAlone = false;
    QString saveTitle() const;
    QString titleOf(const Titled& titled) const;

    bool problemsAreCurrent() const;

    ProjectStore& m_store;
    Hooks m_hooks;
    QList<ExportProblem> m_problems;
    qint64 m_problemsRevision = -1;
    const KelvasterProject* m_problemsProject = nullptr;
    std::unique_ptr<SingleShotTimer> m_checkTimer;
    QWidget* m_unsaved = nullptr;
    QWidget* m_remote = nullptr;
    QPushButton* m_problemsButton = nullptr;
    RunMenu* m_runMenu = nullptr;
};

} // namespace kv
