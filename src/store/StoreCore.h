#pragma once

// What the store's command families reach beside the store's public face, for this folder's own
// source files only. A family reads and changes the store through its public methods (the project,
// the selection, the log, the status line, the other commands); the few things that face does not
// offer come through its core():
// - the outside services the store was made with, the device host and the clock host;
// - the change marks, which only the store's commands make (nothing outside this folder includes
//   this header), and the revision count of a project that arrives whole;
// - taking a whole project in, the opening screen, the log's line for an opened project and the
//   play's start once the caller has returned;
// - the clipboard's contents and the work under way that overlapping requests must find (the
//   import and the file read for it, the switch of mode, the walk through a flow, a drag of steps).
// The core is the store's one friend; the families are not: nothing else of the store's private
// state is theirs to touch.
//
// It also brings in what the commands work with, so that the public header can stay light.

#include "store/ProjectStore.h"

#include <QSet>

#include <atomic>
#include <memory>

#include "ai/PaperFactory.h"
#include "analysis/ExportProblem.h"
#include "core/authoring/CanvasTemplate.h"
#include "core/authoring/ObjectProperties.h"
#include "core/models/project/DataSituation.h"
#include "core/models/project/DeviceSize.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ProjectVariable.h"
#include "core/models/project/TestResult.h"
#include "devices/DeviceRunner.h"
#include "devices/DeviceTooling.h"
#include "devices/LiveRun.h"
#include "devices/PhoneReport.h"
#include "devices/StoreLiveRun.h"
#include "generator/export/ProjectExporter.h"
#include "import/ModelImport.h"
#include "import/TableImport.h"
#include "platform/DesktopOpener.h"
#include "platform/FilePicker.h"
#include "platform/Prompter.h"
#include "preview/RunningAppAnswers.h"
#include "preview/WorkProgress.h"
#include "storage/BulkRows.h"
#include "storage/ProjectArchive.h"
#include "storage/TableDataSource.h"
#include "store/PendingImport.h"
#include "store/StoreDeviceHost.h"
#include "store/StorePreview.h"
#include "store/TestSentenceReader.h"

namespace kv {

class ClockHostView;
class ExportChecks;

// The import under way and the file being read for one: a new request stops the one before.
struct StoreImportWork
{
    std::shared_ptr<std::atomic<bool>> importStop; // the stop flag of the import under way
    std::shared_ptr<std::atomic<bool>> readStop;   // the stop flag of the file being read for import
    QString readingFile;                           // the name of that file
    std::optional<QString> intoTable;              // the table the file is read for, if one was chosen
    // The files of the project folder's "data" that a table read until an edit let go of them (the
    // table deleted, given another file): a save takes away the ones no table reads then.
    QSet<QString> dataFilesLetGo;
};

// A switch between design and preview under way. Overlapping switches: the latest one counts.
struct StoreModeSwitch
{
    bool enteringPreview = false;
    quint64 generation = 0;
};

class StoreCore
{
public:
    explicit StoreCore(ProjectStore& store) : m_store(store) {}
    StoreCore(const StoreCore&) = delete;
    StoreCore& operator=(const StoreCore&) = delete;

    // The core of the store (what a family's core() gives).
    static StoreCore& of(ProjectStore& store);
    static const StoreCore& of(const ProjectStore& store);

    // --- Services

    // The outside services the store was made with; the clock and the preview are also on its face.
    const ProjectStoreServices& services() const;
    // What a run on a phone reads of this window.
    const std::shared_ptr<StoreDeviceHost>& deviceHost() const;
    // The view that keeps the play's clock going; null when the preview plays nothing.
    ClockHostView* clockHost() const;

    // --- Change marks and revisions

    // Marks a change of anything: the snapshot writes every screen afresh.
    void markChanged();
    // The same for a change that touched only the object's screen (the object and its handlers):
    // the snapshot writes that screen afresh and keeps the bytes of the others from the last one.
    // The app object is on no screen: its change writes none.
    void markChanged(const KelvasterObject& touched);
    // The same for a change of one property of the object, which the views can show in place.
    void markChanged(const KelvasterObject& touched, const QString& key);
    // The same for a change of the project's own parts beside its screens (its name, settings,
    // tables, modules, variables, areas, papers, the list of screens: one added, removed or moved)
    // and of the screens named: the snapshot writes those screens, and screens new to it. A change
    // of the app tests alone is marked as an edit of them (StoreEdit::ofTests).
    void markChangedBesideScreens(const QSet<QUuid>& alsoScreens = {});
    // The mark of a change the command describes (a paper's, a module's...): what the snapshot
    // writes afresh and what the views are told follow from it.
    void markEdited(const StoreEdit& edit);
    // The mark of a change: held back by an open batch, else recorded.
    void markChange(const StoreChange& touched);
    // Marks a change of the owner's steps: of its object's screen, or of anything for a module.
    void markOwnerChanged(const StepOwner& owner);
    // While one is held, the changes marked are those of a property written: one that leaves the
    // project as it was (the value it had, written again) is no change, neither an undo step nor
    // a revision nor an unsaved mark.
    class PropertyWrite
    {
    public:
        explicit PropertyWrite(StoreCore& core);
        ~PropertyWrite();
        PropertyWrite(const PropertyWrite&) = delete;
        PropertyWrite& operator=(const PropertyWrite&) = delete;

    private:
        StoreCore& m_core;
    };
    // Counts a new revision without recording an undo step, for projects that arrive whole.
    void countRevision();
    // The history afresh for a project just read from the folder, before it is shown: writing the
    // state its first step goes back to waits until the window has had its first frame (until then
    // the store has no last snapshot), and a change made before that takes the state from the
    // folder instead.
    void resetHistoryAsRead(const QString& folder);
    // Writes the state the first step goes back to, if it waits: the project as it stands when it
    // is still the one read and no change is being made, else as its folder holds it.
    void writeHistoryBase(bool changing);

    // --- The history's writers: the project, the revision, the unsaved flag and the undo history,
    // which only the store's commands set (tests reach them here, as they reach the marks).
    void setProject(KelvasterProjectPtr project);
    void setRevision(qint64 revision);
    void setHasUnsavedChanges(bool unsaved);
    void setUndoCount(qint64 count);
    void recordSnapshot();
    void resetHistory();
    void restoreSnapshot(const StoreSnapshot& snapshot, const std::optional<StoreRename>& rename = std::nullopt);

    // --- What a project file keeps (JsonTextBounds.h): true, with the reason on the status line,
    // for a name or a text a file cannot keep, which the command then refuses.
    bool refusesName(QStringView name);
    bool refusesText(QStringView text);

    // --- Edit envelopes: a change made by a function over one part, marked once as one undo step.
    // The named commands are built on them; no window or remote command hands the store a function.

    // The project's settings and other parts beside its screens.
    void editSettings(const std::function<void(KelvasterProject&)>& edit);
    // The object and its handlers; false for none.
    bool editObject(const KelvasterObjectPtr& object, const std::function<void(KelvasterObject&)>& edit);
    // The same where the edit says whether it changed anything: nothing is marked when it did not.
    bool editObjectIf(const KelvasterObjectPtr& object, const std::function<bool(KelvasterObject&)>& edit);
    // A paper; false for none.
    bool editPaper(const KelvasterPaperPtr& paper, const std::function<void(KelvasterPaper&)>& edit);
    // The module of that id; false when there is none.
    bool editModule(const QUuid& id, const std::function<void(KelvaModule&)>& edit);
    // The owner's step of that id, nested steps included; false, with nothing marked, when it is gone.
    bool editStep(const StepOwner& owner, const QUuid& stepID, const std::function<void(ActionRule&)>& edit);

    // --- Taking a project in

    // Puts a whole project into the window: history afresh, the folder as its document and the
    // preview's, the opening screen current and, with `selectsScreen`, selected; no multi-selection.
    void takeIn(KelvasterProjectPtr project, const std::optional<QString>& folder, bool selectsScreen = true);
    // The first screen of a project that opens first: its start screen, else its first screen,
    // else a fresh id that names no screen.
    static QUuid openingScreenID(const KelvasterProject& project);
    // What an opened project selects: its opening screen, or nothing when that id names no screen.
    static std::optional<QUuid> openingSelection(const KelvasterProject& project, const QUuid& screen);
    // "Opened <title> — n screens, n tables, n areas": the log's line for a built project.
    static QString openedEntry(const QString& title, const KelvasterProject& project);
    // Starts a play of the project on the current screen once the caller has returned.
    void startPlayLater();

    // --- The clipboard and work under way

    // Replaces the clipboard's contents (read on the store's face); canPaste is the caller's.
    void setPasteboard(QList<QByteArray> clippings);
    StoreImportWork& importWork();
    // The export checks the store keeps between revisions, told of every edit.
    ExportChecks& exportChecks();
    const StoreImportWork& importWork() const;
    StoreModeSwitch& modeSwitch();
    // Counts the walk steps through a flow: a step that finds a later count drops its results.
    quint64& walkGeneration();
    // Whether the last walk step found the flow ended; the mode the window had when the walk began.
    bool& walkReachedTheEnd();
    std::optional<DesignerMode>& walkModeBefore();
    // Whose steps a drag on the wiring board has moved since it began; marked once when it ends.
    std::optional<StepOwner>& placing();
    // The full runs of the tests started and the Stops asked for.
    quint64& testRunsStarted();
    quint64& testRunStops();

private:
    ProjectStore& m_store;
};

} // namespace kv
