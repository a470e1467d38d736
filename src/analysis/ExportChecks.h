#pragma once

// The export checks of one window's project kept from one run to the next, so that a window can
// show them while the project is edited: the problems of each screen, of the project's own parts
// and of its modules, and the analysis they were found with. Told what changed since the last
// run, a run after a change of words, looks or starting values of some controls checks only the
// screens that hold them; a change of papers runs no check again unless it changed what the checks
// read of them (their names and the tables they print over); anything else runs every check again.
// Either way a run gives exactly what exportProblems gives for the project as it then stands (only
// the problems' fresh ids differ).

#include "analysis/ExportProblem.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

#include <memory>
#include <utility>

namespace kv {

class ExportChecks
{
public:
    ExportChecks();
    ~ExportChecks();
    ExportChecks(const ExportChecks&) = delete;
    ExportChecks& operator=(const ExportChecks&) = delete;

    // Whether a property of a control of that key is read by no check but those of the control's
    // own screen, and not by the analysis the checks share: a control's words, looks and starting
    // values. Its name, its table, its handlers and whatever points at another part of the project
    // are not among them.
    static bool isReadOnItsScreenAlone(const QString& key);

    // What changed since the last run: anything at all.
    void noteAnything();
    // Properties of a control of the screen changed, those of the keys named; none named: any part
    // of the control, its handlers or the controls it holds. A null screen (the app's own object)
    // counts as anything.
    void noteControl(const QUuid& screen, const QSet<QString>& keys);
    // Papers changed, in any part: added, removed, renamed or edited within.
    void notePapers();

    // The problems of the project as it now stands, checking what changed since the last run:
    // every check for a project other than the last one run. The project must be the one the
    // notes speak of.
    const QList<ExportProblem>& run(const KelvasterProjectPtr& project);
    const QList<ExportProblem>& problems() const { return m_problems; }

    // How many screens the last run checked, and whether it checked the whole project.
    qsizetype screensCheckedLastRun() const { return m_screensChecked; }
    bool lastRunWasWhole() const { return m_lastWhole; }

private:
    void runWhole(const KelvasterProjectPtr& project);
    bool runScreens();
    void join();
    // What the checks read of the papers: each one's name and the table it prints over, in order
    // (a step that makes a PDF names a paper; the first of that name is the one it prints).
    static QList<std::pair<QString, QString>> paperReading(const KelvasterProject& project);

    KelvasterProjectPtr m_project;
    // The analysis of the last whole run: a change the screens alone follow leaves it as it was.
    std::unique_ptr<SwiftGenerator> m_analysis;
    QList<ExportProblem> m_before;
    QList<QUuid> m_screenOrder;
    QHash<QUuid, QList<ExportProblem>> m_ofScreen;
    QList<ExportProblem> m_after;
    QList<ExportProblem> m_problems;

    bool m_anything = true;
    bool m_papersTouched = false;
    QList<std::pair<QString, QString>> m_paperReading; // of the last whole run
    QSet<QUuid> m_touchedScreens;
    qsizetype m_screensChecked = 0;
    bool m_lastWhole = true;
};

} // namespace kv
