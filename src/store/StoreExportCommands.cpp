// The export checks of the project, kept per revision, and the Export command.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "analysis/ExportChecks.h"
#include "analysis/SwiftGenerator.h"
#include "generator/export/ProjectExporter.h"

namespace kv {

QList<ExportProblem> StoreExportCommands::checkProject() const
{
    // The analysis lives only as long as the checks need it.
    const SwiftGenerator analysis(*self().project());
    return exportProblems(*self().project(), analysis);
}

const QList<ExportProblem>& StoreExportCommands::currentProblems()
{
    if (self().problemsRevision() != self().revision()) {
        self().setProblems(core().exportChecks().run(self().project()));
        self().setProblemsRevision(self().revision());
    }
    return self().problems();
}

void StoreExportCommands::noteForChecks(const StoreEdit& edit)
{
    // No check reads the app tests.
    if (edit.onlyTests()) return;
    ExportChecks& checks = core().exportChecks();
    // Controls' properties are followed screen by screen, and papers by what the checks read of
    // them; a step, a table, a module or the list of screens reaches checks anywhere.
    const bool onPapers = std::ranges::all_of(edit.written, [](const WrittenProperty& written) {
        return written.target == PropertyTarget::paper || written.target == PropertyTarget::paperBand ||
               written.target == PropertyTarget::paperBlock;
    });
    if (edit.anything || edit.projectParts || !edit.modules.isEmpty() || !edit.screens.isEmpty() || !onPapers ||
        (edit.objects.isEmpty() && edit.papers.isEmpty())) {
        checks.noteAnything();
        return;
    }
    if (!edit.papers.isEmpty()) checks.notePapers();
    for (auto it = edit.objects.cbegin(); it != edit.objects.cend(); ++it)
        checks.noteControl(it->screen, self().project()->object(it.key()).get(), it->keys);
}

QCoro::Task<> StoreExportCommands::exportProject()
{
    const auto problems = self().checkProject();
    if (!problems.isEmpty()) {
        const qsizetype count = problems.size();
        self().log().add(ActivityLog::Kind::failure, u"Export refused — "_qs + QString::number(count) +
                                                   (count == 1 ? u" thing"_qs : u" things"_qs) +
                                                   u" in the way"_qs);
        for (const auto& problem : problems.mid(0, 20)) {
            ActivityLog::Entry entry;
            entry.time = self().clock()->now();
            entry.kind = ActivityLog::Kind::failure;
            entry.indent = 1;
            entry.message = problem.location + u": "_qs + problem.reason;
            self().log().add(entry);
        }
        self().setStatusMessage(u"Export refused — see the Console."_qs);
        co_return;
    }
    FilePicker::Request request;
    request.mode = FilePicker::Request::Mode::openFolder;
    request.prompt = u"Export"_qs;
    request.kind = u"export"_qs;
    request.message = u"Where should the Xcode project go?"_qs;
    const auto folder = self().choose(request);
    if (!folder) co_return;

    const QDateTime start = self().clock()->now();
    const auto exported = exportInto(*folder);
    ActivityLog::Entry entry;
    entry.time = self().clock()->now();
    entry.duration = double(start.msecsTo(entry.time)) / 1000.0;
    if (!exported) {
        entry.kind = ActivityLog::Kind::failure;
        entry.message = exported.error().description();
        self().log().add(entry);
        self().setStatusMessage(entry.message);
        co_return;
    }
    // Every file written, the project, catalogue and copies among them: what the folder now holds.
    const QString files = QString::number(exported->writtenCount);
    entry.kind = ActivityLog::Kind::success;
    entry.message = u"Exported "_qs + files + u" files · build "_qs + exported->build;
    entry.attachment = exported->projectURL;
    self().log().add(entry);
    self().setStatusMessage(u"Exported build "_qs + exported->build + u" — "_qs + files + u" files."_qs, ProjectStore::StatusKind::success);
}

std::expected<ProjectExporter::Result, ExportError> StoreExportCommands::exportInto(const QString& folder)
{
    // The README tells each test's last verdict as it stands, a red one and one not run included.
    ExportedVerdicts verdicts;
    for (auto result = self().testResults().cbegin(); result != self().testResults().cend(); ++result)
        verdicts.insert(result.key(), ExportedVerdict{result->verdict, result->reason,
                                                      !self().testResultIsCurrent(result.key())});
    auto exported = ProjectExporter::exportProject(*self().project(), folder, self().documentURL(), verdicts);
    // The exporter has moved the project on to its next build number, which no test runs on.
    if (exported) {
        const QList<QUuid> current = self().currentTestResults().keys();
        core().markChanged();
        self().carryTestResults(current);
    }
    return exported;
}

} // namespace kv
