#pragma once

#include "core/models/project/KelvasterProject.h"
#include "core/models/project/TestResult.h"
#include "storage/ProjectIOError.h"

namespace kv {

// Writing a project into its folder and reading it back.
//
// Layout: "project.json" (the manifest), "data/schema.json" (tables; data files of file tables
// beside it), "tests.json" (only with tests), "modules/<name>.module.json", "papers/<name>.paper.json",
// "screens/<name>/screen.json" with one "<object>.action.json" per object that has handlers, and
// "assets" (imported files). A save never touches "assets" or the data files.
//
// A save is all or nothing at every instant (SaveSwap): a failure, a crash or a power cut leaves
// exactly the previous project or exactly the saved one, and a failure says why. Nothing inside the
// folder is followed when it is a link; a link where a file or folder belongs is reported and left
// as it is. A file that cannot be read on opening is never deleted: it is renamed with ".damaged",
// kept through later saves, and the load result says so; a screen whose screen.json cannot be read
// is kept as it is.
class ProjectIO
{
public:
    // One handler as stored in a handler file or in the manifest's app handlers.
    struct HandlerRecord
    {
        ActionTrigger trigger = ActionTrigger::tapped;
        QList<ActionRulePtr> steps;
        QList<HandlerNote> notes;
        QList<JsonReader::Unread> unreadSteps; // kept as written; see EventHandler

        static HandlerRecord from(const EventHandler& handler);
        EventHandlerPtr toHandler() const; // a fresh handler id every time
        static HandlerRecord decode(JsonReader& reader);
        QJsonObject encode() const;
        void encodeFields(JsonWriter& writer) const;
    };

    // The older handler format: one single-step handler per record.
    struct LegacyHandlerRecord
    {
        static EventHandlerPtr decode(JsonReader& reader);
    };

    // "project.json".
    struct Manifest
    {
        QString name;
        QString bundleIdentifier;
        QList<DeviceSize> supportedDeviceSizes;
        AppSettings appSettings;
        QList<AppPreference> preferences;
        QList<ProjectVariable> variables;
        QList<AppCapability> capabilities;
        QStringList screenOrder;
        std::optional<QStringList> moduleOrder;
        QStringList screenFolders;
        QList<AppAreaPtr> areas;
        QList<HandlerRecord> appHandlers;
        std::optional<QString> startScreen;
        std::optional<QUuid> appID; // kept so that steps naming the app object survive reopening
        // The app object's own flags, written only where they differ from a new project's.
        bool appIsVisible = false;
        bool appIsEnabled = true;
        bool appFillsHeight = false;

        // `screenFolders`: where the screens are kept (storedNames); none: under their names.
        static Manifest from(const KelvasterProject& project, const QStringList& screenFolders = {});
        static Manifest decode(JsonReader& reader);
        QJsonObject encode() const;
    };

    // The latest verdict of each app test, by test id; written beside its test in "tests.json".
    using TestResults = QHash<QUuid, TestResult>;

    struct LoadResult
    {
        KelvasterProjectPtr project;
        // One sentence for every file that was left out or set aside.
        QStringList notes;
        // The verdicts the tests were saved with; a verdict that cannot be read is left out.
        TestResults testResults;
    };

    // The handler file name of an object, without ".action.json": "object" for an empty name,
    // else the name with its first character in lower case.
    static QString handlerFileName(const QString& objectName);
    static void sortHandlers(QList<EventHandlerPtr>& handlers);
    // The schema as stored: outside tables keep at most 300 rows and remember their full count.
    static QJsonObject storedSchema(const DatabaseSchema& schema);

    // The file names a save gives: each screen's folder, each module's and paper's file (without
    // their endings) and, per screen, each object's handler file (without ".action.json") by the
    // object's id. A name that can be one file name, apart from the others of its folder in any
    // letter case, is used as it is; any other item gets one made from its name, so that no name
    // ever keeps a project from being saved.
    struct StoredNames
    {
        QStringList screenFolders;
        QList<QHash<QUuid, QString>> handlerFiles;
        QStringList moduleFiles;
        QStringList paperFiles;
    };
    static StoredNames storedNames(const KelvasterProject& project);

    static std::expected<void, ProjectIOError> save(const KelvasterProject& project, const QString& folder,
                                                    const TestResults& results = {});
    // Saves, then carries imported files and data files over when the project came from another folder.
    static std::expected<void, ProjectIOError> saveProject(const KelvasterProject& project,
                                                           const QString& folder,
                                                           const std::optional<QString>& previousFolder,
                                                           const TestResults& results = {});
    static std::expected<void, ProjectIOError>
    copyAssets(const QString& previousFolder, const QString& destination, const KelvasterProject& project);
    static std::expected<LoadResult, ProjectIOError> load(const QString& folder);

    // The handler files of one screen's objects, under the names of storedNames.
    static std::expected<void, ProjectIOError> writeHandlers(const KScreen& screen,
                                                             const QString& screenFolder,
                                                             const QHash<QUuid, QString>& names = {});
    // Replaces the handlers of every object of the screen with those of its handler file; notes
    // every file that could not be read.
    static void readHandlers(const KScreen& screen, const QString& screenFolder,
                             QStringList* notes = nullptr);

    // Where the built-in samples are kept.
    static QString samplesFolder();
};

} // namespace kv
