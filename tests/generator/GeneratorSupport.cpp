/*
 * Shared helpers for the generator tests: they build a project from screens, play it in a preview,
 * and pick apart generated text and file lists. The text helpers work on plain values and keep no
 * state, while the export check runs the whole exporter on a project and returns what went wrong
 * as strings.
 */
#include "GeneratorSupport.h"

#include "generator/export/ProjectExporter.h"
#include "platform/Clock.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewRuntime.h"
#include "preview/PreviewStepPerformer.h"
#include "support/ExportCheck.h"
#include "support/ExportedModel.h"
#include "support/TaskResult.h"

#include <QTemporaryDir>

namespace kv::generatortest {

KelvasterProjectPtr project(const QString& name, const QList<KScreenPtr>& screens)
{
    // Only the screens are set here; a test that needs tables or modules adds them to the returned
    // project.
    KelvasterProject::Parts parts;
    parts.screens = screens;
    return KelvasterProject::make(name, u"com.example.app"_qs, std::move(parts));
}

std::shared_ptr<PreviewRuntime> playing(const KelvasterProjectPtr& app, const QUuid& start)
{
    PreviewRuntime::Services services;
    services.performer = PreviewStepPerformer::make();
    services.defaults = std::make_shared<MemoryPreviewDefaults>();
    services.clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 3), QTime(9, 30), QTimeZone::utc()));
    auto runtime = PreviewRuntime::make(std::move(services));
    test::finish(runtime->start(app, start));
    return runtime;
}

QStringList linesOf(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // Only one empty piece goes: "a\n\n" gives "a" and an empty line, and empty text gives no
    // lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool holdsRun(const QStringList& lines, const QStringList& run)
{
    if (run.isEmpty()) return true;
    // With 5 lines and a run of 2, starts 0 to 3 are tried; a run longer than the lines is never
    // compared.
    for (qsizetype start = 0; start + run.size() <= lines.size(); ++start)
        if (lines.mid(start, run.size()) == run) return true;
    return false;
}

QStringList pathsOf(const QList<GeneratedFile>& files)
{
    QStringList paths;
    for (const auto& file : files)
        paths.append(file.path);
    return paths;
}

QString contentsOf(const QList<GeneratedFile>& files, const QString& path)
{
    // The first file with the path wins, and an empty answer may also mean a file with no
    // contents.
    for (const auto& file : files)
        if (file.path == path) return file.contents;
    return {};
}

QStringList exportFaultsOf(KelvasterProject& project, ModelRun run)
{
    // The folder is deleted on return, so every check that reads the export must finish inside
    // this function.
    QTemporaryDir dir;
    const auto exported = ProjectExporter::exportProject(project, dir.path(), std::nullopt);
    if (!exported) return {exported.error().description()};
    QStringList faults = test::exportFaults(exported->folderURL);
    // What compiles is run: the app model beside the preview. The caller keeps the project alive.
    if (faults.isEmpty() && run == ModelRun::played)
        faults << test::exportedModelFaults(std::shared_ptr<KelvasterProject>(&project, [](KelvasterProject*) {}),
                                            exported->folderURL);
    return faults;
}

} // namespace kv::generatortest
