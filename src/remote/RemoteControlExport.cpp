// Export by command: the Xcode project folder written where the command says, and on request
// the exported project built for the simulator, to show that the code the designer wrote compiles.

#include "devices/DeviceRunner.h"
#include "devices/DeviceTooling.h"
#include "generator/export/ProjectExporter.h"
#include "platform/LongWork.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

namespace {

constexpr qsizetype mostErrorLines = 8;

// Writes the project into "to", else into the Downloads folder, and marks the change: the export
// moved the project on to its next build number.
std::expected<ProjectExporter::Result, QString> exportInto(const QJsonObject& command, ProjectStore& store)
{
    const QString destination =
        text(command, u"to"_qs)
            .value_or(QStandardPaths::standardLocations(QStandardPaths::DownloadLocation).value(0));
    if (destination.isEmpty()) return std::unexpected(u"Nowhere to write to"_qs);
    const auto exported = store.exportInto(destination);
    if (!exported) return std::unexpected(exported.error().description());
    return *exported;
}

QJsonObject exportedView(const ProjectExporter::Result& exported)
{
    return QJsonObject{{u"project"_qs, exported.projectURL},
                       {u"folder"_qs, exported.folderURL},
                       {u"files"_qs, exported.fileCount},
                       {u"build"_qs, exported.build}};
}

} // namespace

QJsonObject RemoteControl::Commands::exportProject(RemoteControl&, const QJsonObject& command,
                                                   ProjectStore& store)
{
    const auto exported = exportInto(command, store);
    if (!exported) return errorAnswer(exported.error());
    return okAnswer(exportedView(*exported));
}

ProcessRunner::Result remote::buildCheck(DeviceTooling& tooling, const QString& projectURL,
                                         const QString& scheme)
{
    // Built for any simulator and unsigned: the check is whether the code compiles, not a run.
    return tooling.runTool(u"/usr/bin/xcrun"_qs,
                           {u"xcodebuild"_qs, u"-project"_qs, projectURL, u"-scheme"_qs, scheme, u"-sdk"_qs,
                            u"iphonesimulator"_qs, u"-destination"_qs, u"generic/platform=iOS Simulator"_qs,
                            u"CODE_SIGNING_ALLOWED=NO"_qs, u"build"_qs},
                           std::nullopt);
}

QStringList remote::buildErrors(const ProcessRunner::Result& built, const QString& folder)
{
    const QString output = built.outputText() + u'\n' + built.errorText;
    QStringList errors = errorLines(output.split(u'\n', Qt::SkipEmptyParts)).mid(0, mostErrorLines);
    // File names read relative to the exported folder.
    for (QString& line : errors)
        line.remove(folder + u'/');
    return errors;
}

QCoro::Task<QJsonObject> RemoteControl::Commands::buildCheck(RemoteControl&, QJsonObject command,
                                                             ProjectStore* store)
{
    const auto exported = exportInto(command, *store);
    if (!exported) co_return errorAnswer(exported.error());
    const QString scheme = QFileInfo(exported->projectURL).completeBaseName();
    const std::shared_ptr<Clock> clock = store->clock();
    const std::shared_ptr<DeviceTooling> tooling = store->devices().tooling();
    const QDateTime start = clock->now();
    // A build takes minutes: it blocks a worker thread, never the designer.
    QFuture<ProcessRunner::Result> building =
        QtConcurrent::run(longWork(), [tooling, project = exported->projectURL, scheme] {
            return remote::buildCheck(*tooling, project, scheme);
        });
    const ProcessRunner::Result built = co_await building;
    QJsonObject result = exportedView(*exported);
    result.insert(u"built"_qs, built.status == 0);
    result.insert(u"seconds"_qs, start.secsTo(clock->now()));
    result.insert(u"errors"_qs, QJsonArray::fromStringList(buildErrors(built, exported->folderURL)));
    co_return okAnswer(result);
}

} // namespace kv
