/*
 * Turns a successful reply into the session's new state and checks the plan that came with it.
 * apply() compares the new screen and table names with those of the previous plan, stores the
 * plan, runs the check, and then records the round and its tokens. The order matters: the
 * comparison needs the old names, and the check reads the stored plan.
 */
#include "ai/AIDesignSession.h"

#include "ai/AIPlanBuilder.h"
#include "analysis/ExportProblem.h"
#include "analysis/SwiftGenerator.h"

namespace kv {

namespace {

// The names of `names` that `other` lacks, in the order of `names`, each as often as it stands there.
QStringList missingFrom(const QStringList& names, const QStringList& other)
{
    // Only presence counts: a name that stands twice in one list and once in the other is not
    // missing.
    QStringList missing;
    for (const QString& name : names)
        if (!other.contains(name)) missing.append(name);
    return missing;
}

} // namespace

void AIDesignSession::apply(const AIDesigner::Answer& reply, Round::Kind kind, const QString& ask)
{
    Shape shape;
    for (const auto& screen : reply.plan.screens)
        shape.screens.append(screen.name);
    for (const auto& table : reply.plan.tables)
        shape.tables.append(table.name);

    // A first plan has nothing to be compared with. Names are all that is compared, so renaming
    // the screen List to Detail reads as "added screen Detail" and "removed screen List".
    if (m_plan) {
        QStringList lines;
        for (const QString& name : missingFrom(shape.screens, m_previousShape.screens))
            lines.append(u"added screen "_qs + name);
        for (const QString& name : missingFrom(m_previousShape.screens, shape.screens))
            lines.append(u"removed screen "_qs + name);
        for (const QString& name : missingFrom(shape.tables, m_previousShape.tables))
            lines.append(u"added table "_qs + name);
        for (const QString& name : missingFrom(m_previousShape.tables, shape.tables))
            lines.append(u"removed table "_qs + name);
        if (lines.isEmpty()) lines.append(u"the same screens and tables, changed inside"_qs);
        assign(m_changes, lines, &AIDesignSession::changesChanged);
    }
    m_previousShape = shape;
    emit previousShapeChanged();
    m_plan = reply.plan;
    emit planChanged();

    // Runs after planChanged, so a slot on that signal still sees the notes and problems of the
    // plan before.
    const BuildReport report = m_check(*m_plan);
    assign(m_notes, report.notes, &AIDesignSession::notesChanged);
    assign(m_problems, report.problems, &AIDesignSession::problemsChanged);

    m_rounds.append(Round{QUuid::createUuid(), ask, m_plan->summary, kind});
    emit roundsChanged();
    // Usage adds up over the rounds, while m_lastOutputTokens holds just the latest count above
    // zero, which progressFraction() uses as the expected size.
    m_usage += reply.usage;
    emit usageChanged();
    if (reply.usage.output > 0)
        assign(m_lastOutputTokens, reply.usage.output, &AIDesignSession::lastOutputTokensChanged);
}

AIDesignSession::BuildReport AIDesignSession::checkPlan(const AIDesigner::Plan& plan)
{
    // The result must live until the end of the function, since the analysis and the checks both
    // work on the project it holds.
    const auto built = AIPlanBuilder::build(plan);
    BuildReport report{built.notes, {}};
    // The project and its analysis are only needed for the checks.
    const SwiftGenerator analysis(*built.project);
    for (const ExportProblem& problem : exportProblems(*built.project, analysis))
        report.problems.append(problem.text());
    return report;
}

} // namespace kv
