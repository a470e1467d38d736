// The export checks of the project, kept per revision, and the Export command.
#include "store/ProjectStore.h"

#include "analysis/SwiftGenerator.h"
#include "generator/export/ProjectExporter.h"

namespace kv {

// Finds what stands in the way of an export and runs the Export command. The checks run on a fresh
// analysis of the project; currentProblems keeps their result until the revision moves, while
// exportProject runs them anew before it asks for a folder. Its outcome goes to the activity log
// and the status line.
QList<ExportProblem> ProjectStore::checkProject() const
{
    // The analysis lives only as long as the checks need it.
    const SwiftGenerator analysis(*m_project);
    return exportProblems(*m_project, analysis);
}

const QList<ExportProblem>& ProjectStore::currentProblems()
{
    // Any counted change moves the revision, so the checks run at most once per revision however
    // often the list is asked for.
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
        // Only the first 20 problems are listed, though the line above gives the full count: 35
        // problems log "35 things" and 20 entries.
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
    FilePicker::Request request;
    request.mode = FilePicker::Request::Mode::openFolder;
    request.prompt = u"Export"_qs;
    request.message = u"Where should the Xcode project go?"_qs;
    const auto folder = choose(request);
    if (!folder) co_return;

    // Started after the folder is chosen, so the logged duration leaves out the time spent in the
    // picker.
    const QDateTime start = m_services.clock->now();
    const auto exported = ProjectExporter::exportProject(*m_project, *folder, m_documentURL);
    ActivityLog::Entry entry;
    entry.time = m_services.clock->now();
    // Milliseconds to seconds: 1500 becomes 1.5.
    entry.duration = double(start.msecsTo(entry.time)) / 1000.0;
    if (!exported) {
        entry.kind = ActivityLog::Kind::failure;
        entry.message = exported.error().description();
        m_log->add(entry);
        setStatusMessage(entry.message);
        co_return;
    }
    const QString files = QString::number(exported->fileCount);
    entry.kind = ActivityLog::Kind::success;
    entry.message = u"Exported "_qs + files + u" files · build "_qs + exported->build;
    entry.attachment = exported->projectURL;
    m_log->add(entry);
    // The exporter has moved the project on to its next build number.
    markChanged();
    setStatusMessage(u"Exported build "_qs + exported->build + u" — "_qs + files + u" files."_qs);
}

} // namespace kv
