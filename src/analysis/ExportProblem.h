#pragma once

// One thing that stops a project's export: where it is, in the designer's words, and what is
// wrong there. Beside the record, the checks of single steps: whether a step has what the
// generated app needs in order to do it.

#include "analysis/SwiftGenerator.h"
#include "core/models/project/AppCapability.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace kv {

struct ExportProblem
{
    QUuid id; // fresh for every problem made; two runs over one project give different ids
    QString location;
    QString reason;

    static ExportProblem make(QString location, QString reason);
    static void add(QList<ExportProblem>& problems, QString location, QString reason);

    // The problem as it is shown everywhere: the location, ": " and the reason.
    QString text() const { return location + u": "_qs + reason; }

    bool operator==(const ExportProblem&) const = default;

    // The problems of every step of every handler of the object, the handler's steps numbered
    // over their flattened list.
    static QList<ExportProblem> objectStepProblems(const KelvasterObject& object, const KScreen& screen,
                                                   const SwiftGenerator& analysis);
    // The problems of one step at a ready location; `screen` is null for a module step.
    static QList<ExportProblem> stepProblems(const ActionRule& step, const QString& location,
                                             const KScreen* screen, const SwiftGenerator& analysis);

    // The requirement checks several verbs share; each appends at most one problem.
    static void requireTarget(const ActionRule& step, const SwiftGenerator& analysis,
                              QList<ExportProblem>& problems, const QString& location);
    static void requireTable(const ActionRule& step, const SwiftGenerator& analysis,
                             QList<ExportProblem>& problems, const QString& location);
    static void requireAccess(const ActionRule& step, const SwiftGenerator& analysis,
                              QList<ExportProblem>& problems, const QString& location,
                              AppCapability::Kind kind);
    static void requireCalendar(const ActionRule& step, const SwiftGenerator& analysis,
                                QList<ExportProblem>& problems, const QString& location);
    static void requireRowSource(const ActionRule& step, const SwiftGenerator& analysis,
                                 QList<ExportProblem>& problems, const QString& location);

    // The first table of exactly that name, or null.
    static const DatabaseTable* tableNamed(const std::optional<QString>& name,
                                           const SwiftGenerator& analysis);
    static KelvaModulePtr moduleWithID(const std::optional<QUuid>& id, const SwiftGenerator& analysis);

    // Whether that very step (not an equal one) is an arm of some Depending On of the screens'
    // objects or of the modules.
    static bool isDependingOnArm(const ActionRule& step, const SwiftGenerator& analysis);
    // Whether the list holds, at any depth, a Depending On with that very step among its arms.
    static bool holdsArm(const QList<ActionRulePtr>& steps, const ActionRule& step);
    static bool allArmsEmpty(const QList<ActionRulePtr>& arms);
    // Whether some Fill Form From Row of the screens' handlers fills that screen's form.
    static bool formIsFilled(const KScreen& screen, const SwiftGenerator& analysis);
    // The first preference of that name, letter case ignored.
    static std::optional<AppPreference> preferenceNamed(const std::optional<QString>& name,
                                                        const SwiftGenerator& analysis);
    // " in scope on " and the screen's name.
    static QString scopeSuffix(const KScreen& screen);

private:
    // The checks of the flow, data and sheet verbs, which look past the step's own target.
    static void flowStepProblems(const ActionRule& step, const QString& location, const KScreen* screen,
                                 const SwiftGenerator& analysis, QList<ExportProblem>& problems);
};

// Every problem that stops the project's export, in a fixed order; empty when it may be exported.
// `analysis` must have been made from this same project just before.
QList<ExportProblem> exportProblems(const KelvasterProject& project, const SwiftGenerator& analysis);

// The three parts exportProblems joins, in its order: the checks of the project's own parts (its
// identity, modules, tables and the names it generates), the checks of each screen in turn, and
// the checks of the modules' steps. A screen's part reads that screen, the analysis and the
// project's own parts; of another screen's controls it reads what identifies them (their ids,
// kinds, names and tables), never their words or looks.
namespace ExportCheckSections {
QList<ExportProblem> beforeScreens(const KelvasterProject& project, const SwiftGenerator& analysis);
QList<ExportProblem> ofScreen(const KelvasterProject& project, const KScreen& screen, const SwiftGenerator& analysis);
QList<ExportProblem> afterScreens(const KelvasterProject& project, const SwiftGenerator& analysis);
} // namespace ExportCheckSections

} // namespace kv
