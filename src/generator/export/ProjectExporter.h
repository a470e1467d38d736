#pragma once

// Turns a project into an ordinary Xcode project folder that builds without the designer: the
// generated sources, the asset catalogue, the documents and data files the app reads, the
// entitlements, the project file, the shared scheme and a README. The project store's Export
// command and the remote control call it.
//
// The whole folder is written beside its destination under a hidden name first and renamed into
// place only when every file is written, so a failed export leaves the previous export as it was
// and never half of a new one.

#include "analysis/ExportProblem.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/TestResult.h"
#include "generator/SwiftEmitters.h"
#include "storage/FolderEntries.h"

#include <QList>
#include <QMap>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

namespace kv {

// Why an export did not happen.
struct ExportError
{
    enum class Kind {
        refused,       // the export checks found problems; nothing was touched
        couldNotWrite, // the disk or a name stood in the way; the destination is as it was
    };
    Kind kind = Kind::couldNotWrite;
    QList<ExportProblem> problems; // refused
    QString detail;                // couldNotWrite: what failed and why

    static ExportError refusal(QList<ExportProblem> problems);
    static ExportError writeFailure(QString detail);

    // The sentence shown to the person.
    QString description() const;
    bool operator==(const ExportError&) const = default;
};

// What the designer knows of an app test when the app is exported: the verdict of its last run in
// the preview, its reason, and whether the app has changed since that run.
struct ExportedVerdict
{
    TestResult::Verdict verdict = TestResult::Verdict::unproven;
    QString reason;
    bool beforeLastChange = false;
    bool operator==(const ExportedVerdict&) const = default;
};
// By test id; a test without an entry has not run in the designer.
using ExportedVerdicts = QHash<QUuid, ExportedVerdict>;

// What an export wrote.
struct ExportResult
{
    QString projectURL; // the ".xcodeproj" folder
    QString folderURL;  // the exported folder, holding "Sources", the project and "README.md"
    qint64 fileCount = 0; // generated source files; copies, catalogue and project files not counted
    qint64 writtenCount = 0; // every file the export wrote, its list of them included
    QString build;      // the build text this export carried
    bool operator==(const ExportResult&) const = default;
};

class ProjectExporter
{
public:
    using Result = ExportResult;

    // Exports the project into a folder named after it inside `folder`; `projectFolder` is the
    // saved project folder whose "assets" and "data" are copied, none for a project never saved.
    // On success the project's build number has advanced.
    // `verdicts`: what each test last showed, which the README tells beside the test.
    static std::expected<Result, ExportError> exportProject(KelvasterProject& project, const QString& folder,
                                                            const std::optional<QString>& projectFolder,
                                                            const ExportedVerdicts& verdicts = {});

    // What puts the files and folders an export wrote on the disk: FolderEntries::syncTogether, unless a
    // test puts its own in its place to see what is synced or to have it fail. An empty one restores
    // the real sync.
    using SyncSeam = std::function<FolderEntries::Result<>(const QStringList& files, const QStringList& folders)>;
    static void setSyncSeam(SyncSeam seam);

    // The name of the exported folder, target and scheme as one safe path component, or the
    // sentence saying why the project's name cannot give one.
    static std::expected<QString, QString> folderName(const QString& name);

    // The text of "project.pbxproj".
    static QString projectFile(const QString& name, const QString& folder, const AppSettings& settings,
                               const QString& bundleIdentifier, const QString& shown,
                               const QList<AppCapability>& capabilities,
                               const QMap<QString, QString>& extraInfoKeys,
                               const std::optional<QString>& entitlementsPath, const QString& team);
    // The text of the shared scheme "<name>.xcscheme".
    static QString scheme(const QString& name);
    // The text of the exported "README.md".
    static QString readme(const KelvasterProject& project, const QString& name, const ExportedVerdicts& verdicts = {});
    // The section listing the app's tests, each with what its last run in the designer showed;
    // empty without tests.
    static QString testNotes(const KelvasterProject& project, const ExportedVerdicts& verdicts = {});
};

// The extensions of pictures that become image sets, lower case.
const QStringList& imageFileExtensions();
// The extensions of files copied into the sources for the document viewer, lower case.
const QStringList& documentFileExtensions();

} // namespace kv
