// The export checks of the project, kept per revision, and the Export command.
#include "store/ProjectStore.h"

#include "analysis/SwiftGenerator.h"

namespace kv {

QList<ExportProblem> ProjectStore::checkProject() const
{
    // The analysis lives only as long as the checks need it.
    const SwiftGenerator analysis(*m_project);
    return exportProblems(*m_project, analysis);
}

const QList<ExportProblem>& ProjectStore::currentProblems()
{
    if (m_problemsRevision != m_revision) {
        setProblems(checkProject());
        setProblemsRevision(m_revision);
    }
    return m_problems;
}

QCoro::Task<> ProjectStore::exportProject()
{
    const auto problems = checkProject();
    if (!problems.isEmpty()) {
        const qsizetype count = problems.size();
        m_log->add(ActivityLog::Kind::failure, u"Export refused — "_qs + QString::number(count) +
                                                   (count == 1 ? u" thing"_qs : u" things"_qs) +
                                                   u" in the way"_qs);
        for (const auto& problem : problems.mid(0, 20)) {
            ActivityLog::Entry entry;
            entry.time = m_services.clock->now();
            entry.kind = ActivityLog::Kind::failure;
            entry.indent = 1;
            entry.message = problem.location + u": "_qs + problem.reason;
            m_log->add(entry);
        }
        setStatusMessage(u"Export refused — see the Console."_qs);
        co_return;
    }
    // Nothing stands in the way, but this build has no writer for the Xcode project yet: say so
    // plainly rather than ask for a folder and write nothing into it.
    const QString why = u"Export is not available yet: this build cannot write the Xcode project."_qs;
    m_log->add(ActivityLog::Kind::info, why);
    setStatusMessage(why);
}

} // namespace kv
