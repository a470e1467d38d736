#pragma once

#include "core/models/project/KelvasterProject.h"

#include <functional>

namespace kv {

// A whole-project snapshot for undo: everything the project holds, the handlers of all its
// objects gathered in one list, and the editor's current screen and selected object.
struct ProjectArchive
{
    // A handler kept beside its object; also what the clipboard carries with copied controls.
    struct HandlerRecord
    {
        QUuid objectID;
        ActionTrigger trigger = ActionTrigger::tapped;
        QList<ActionRulePtr> steps;
        std::optional<QList<HandlerNote>> notes;
        QList<JsonReader::Unread> unreadSteps; // kept as written; see EventHandler

        static HandlerRecord decode(JsonReader& reader);
        QJsonObject encode() const;
        void encodeFields(JsonWriter& writer) const;
    };

    QString name;
    QString bundleIdentifier;
    AppSettings appSettings;
    QList<AppPreference> preferences;
    QList<ProjectVariable> variables;
    QList<AppCapability> capabilities;
    QStringList screenFolders;
    QList<AppAreaPtr> areas;
    QList<AppTest> tests;
    QList<DeviceSize> supportedDeviceSizes;
    QList<KScreenPtr> screens;
    QList<HandlerRecord> handlers;
    QList<KelvaModulePtr> modules;
    QList<KelvasterPaperPtr> papers;
    DatabaseSchema schema;
    std::shared_ptr<KApp> app;
    std::optional<QUuid> startScreenID;
    std::optional<QUuid> currentScreenID;
    std::optional<QUuid> selectedObjectID;

    static ProjectArchive make(const KelvasterProject& project, std::optional<QUuid> currentScreenID = {},
                               std::optional<QUuid> selectedObjectID = {});
    // A new project built from the archive, its handlers attached again.
    KelvasterProjectPtr restore() const;

    static ProjectArchive decode(JsonReader& reader);
    QJsonObject encode() const;
    void encodeFields(JsonWriter& writer) const;

    // The snapshot bytes: the archive's JSON as the project files are written.
    QByteArray snapshot() const;

    // A screen's share of the snapshot bytes: the screen's JSON and its objects' handlers, each as
    // it stands in the whole archive's text, so that a screen that did not change between two
    // snapshots is written once.
    struct ScreenText
    {
        QByteArray screen;
        QByteArray handlers; // empty when none of its objects has a handler
    };
    static ScreenText screenText(const KScreen& screen);
    // The same bytes as snapshot(), each screen written by `textOf` (its screenText, or one kept
    // from before); the handlers of the screens' objects are taken from those texts, not from the
    // archive.
    QByteArray snapshot(const std::function<ScreenText(const KScreenPtr&)>& textOf) const;

    // The snapshot bytes without the screens: everything else the archive holds, with empty lists
    // of screens and handlers, and the app object's handlers as they stand in the whole text.
    struct RestText
    {
        QByteArray text;
        QByteArray appHandlers; // empty when the app object has no handler
    };
    RestText restText() const;
    // The whole snapshot's bytes joined from a rest text and the screens' texts in their order;
    // empty when the rest does not have the shape restText() gives.
    static QByteArray joinedSnapshot(const RestText& rest, const QList<ScreenText>& screens);
    static std::expected<ProjectArchive, JsonError> fromSnapshot(const QByteArray& bytes);

    // The rest text in pieces, so that a part that did not change keeps its text from one snapshot
    // to the next. The frame is the archive with everything but its screens, modules, papers,
    // tables and tests (the tables stay in it while some could not be read: they are written after
    // the others); each module's, paper's, table's and test's text is as it stands in the whole text.
    static ProjectArchive frameOf(const KelvasterProject& project, std::optional<QUuid> currentScreenID,
                                  std::optional<QUuid> selectedObjectID);
    // Whether the frame leaves the tables to pieces of their own.
    bool tablesApart() const { return schema.tables.isEmpty() && schema.unreadTables.isEmpty(); }
    static QByteArray moduleText(const KelvaModule& module);
    static QByteArray paperText(const KelvasterPaper& paper);
    static QByteArray tableText(const DatabaseTable& table); // the table as given, rows included if any
    static QByteArray testText(const AppTest& test);
    struct RestPieces
    {
        QByteArray frame;
        QList<QByteArray> modules;
        QList<QByteArray> papers;
        QList<QByteArray> tables;
        QList<QByteArray> tests;
    };
    // The rest text the pieces make, the same bytes as restText() gives; empty when the frame does
    // not have the shape frameOf() gives.
    static QByteArray joinedRest(const RestPieces& pieces);
};

} // namespace kv
