#include "store/StoreCore.h"
#include "store/ProjectStorePrivate.h"

#include "core/values/JsonTextBounds.h"
#include "core/values/TextRules.h"
#include "storage/ProjectIO.h"

#include <QTimer>

namespace kv {

StoreCore& StoreCore::of(ProjectStore& store) { return store.d->core; }
const StoreCore& StoreCore::of(const ProjectStore& store) { return store.d->core; }

// --- Services

const ProjectStoreServices& StoreCore::services() const { return m_store.d->services; }
const std::shared_ptr<StoreDeviceHost>& StoreCore::deviceHost() const { return m_store.d->devices.host; }
ClockHostView* StoreCore::clockHost() const { return m_store.d->clockHost; }

// --- Change marks and revisions

void StoreCore::markChange(const StoreChange& touched) { m_store.markChange(touched); }
void StoreCore::markOwnerChanged(const StepOwner& owner) { m_store.markOwnerChanged(owner); }
void StoreCore::countRevision() { m_store.countRevision(); }

StoreCore::PropertyWrite::PropertyWrite(StoreCore& core) : m_core(core) { ++core.m_store.d->history.propertyWrites; }
StoreCore::PropertyWrite::~PropertyWrite() { --m_core.m_store.d->history.propertyWrites; }

// --- Taking a project in

void StoreCore::takeIn(KelvasterProjectPtr project, const std::optional<QString>& folder, bool selectsScreen)
{
    // The console tells of the project the window shows: what it said of the one before is gone.
    m_store.log().clear();
    m_store.setProject(std::move(project));
    m_store.resetHistory();
    m_store.setDocumentURL(folder);
    m_store.d->importWork.dataFilesLetGo.clear();
    const QUuid screen = openingScreenID(*m_store.project());
    m_store.setCurrentScreenID(screen);
    m_store.setSelectedObjectID(selectsScreen ? openingSelection(*m_store.project(), screen) : std::nullopt);
    m_store.setSelectionIDs({});
    m_store.runtime()->setProjectURL(folder);
    // While the preview plays, the project taken in is played from its start: the play of the one
    // it replaces (its screens on the stack, its tables) has nothing to do with it.
    if (m_store.mode() == DesignerMode::preview) startPlayLater();
}

namespace {

// Long enough for the window showing a project just read to draw its first frame first.
constexpr int historyBaseDelayMs = 100;

} // namespace

// --- The history's writers

void StoreCore::setProject(KelvasterProjectPtr project) { m_store.setProject(std::move(project)); }
void StoreCore::setRevision(qint64 revision) { m_store.setRevision(revision); }
void StoreCore::setHasUnsavedChanges(bool unsaved) { m_store.setHasUnsavedChanges(unsaved); }
void StoreCore::setUndoCount(qint64 count) { m_store.setUndoCount(count); }
void StoreCore::recordSnapshot() { m_store.recordSnapshot(); }
void StoreCore::resetHistory() { m_store.resetHistory(); }
void StoreCore::restoreSnapshot(const StoreSnapshot& snapshot, const std::optional<StoreRename>& rename)
{
    m_store.restoreSnapshot(snapshot, rename);
}

// --- What a project file keeps

namespace {

bool refuses(ProjectStore& store, const std::optional<QString>& refusal)
{
    if (refusal) store.setStatusMessage(*refusal, ProjectStore::StatusKind::warning);
    return refusal.has_value();
}

} // namespace

bool StoreCore::refusesName(QStringView name)
{
    return refuses(m_store, JsonTextBounds::nameRefusal(name));
}

bool StoreCore::refusesText(QStringView text)
{
    return refuses(m_store, JsonTextBounds::textRefusal(text));
}

// --- Edit envelopes

void StoreCore::editSettings(const std::function<void(KelvasterProject&)>& edit)
{
    const ProjectStore::ChangeBatch batch(m_store);
    edit(*m_store.project());
    markChangedBesideScreens();
}

bool StoreCore::editObject(const KelvasterObjectPtr& object, const std::function<void(KelvasterObject&)>& edit)
{
    if (!object) return false;
    const ProjectStore::ChangeBatch batch(m_store);
    edit(*object);
    markChanged(*object);
    return true;
}

bool StoreCore::editObjectIf(const KelvasterObjectPtr& object, const std::function<bool(KelvasterObject&)>& edit)
{
    if (!object) return false;
    const ProjectStore::ChangeBatch batch(m_store);
    if (!edit(*object)) return false;
    markChanged(*object);
    return true;
}

bool StoreCore::editPaper(const KelvasterPaperPtr& paper, const std::function<void(KelvasterPaper&)>& edit)
{
    if (!paper) return false;
    const ProjectStore::ChangeBatch batch(m_store);
    edit(*paper);
    // A sheet is one of the project's own parts, no screen's: the undo step keeps every screen's
    // written text, so a keystroke in a sheet does not write the whole project again.
    markEdited(StoreEdit::ofPaper(paper->id));
    return true;
}

bool StoreCore::editModule(const QUuid& id, const std::function<void(KelvaModule&)>& edit)
{
    for (const auto& module : m_store.project()->modules)
        if (module->id == id) {
            edit(*module);
            markEdited(StoreEdit::ofModule(id));
            return true;
        }
    return false;
}

bool StoreCore::editStep(const StepOwner& owner, const QUuid& stepID, const std::function<void(ActionRule&)>& edit)
{
    const ActionRulePtr step = m_store.ownedStep(owner, stepID);
    if (!step) return false;
    edit(*step);
    // A handler's steps live on its object's screen, a module's in the module: only that needs
    // writing afresh.
    markOwnerChanged(owner);
    return true;
}

void StoreCore::resetHistoryAsRead(const QString& folder)
{
    StoreHistory& history = m_store.d->history;
    history.writer.forget();
    history.steps.reset(std::nullopt);
    history.saved.reset();
    history.savedIsBase = false;
    history.unwrittenBase = StoreHistory::UnwrittenBase{folder, m_store.d->project};
    m_store.setUndoCount(0);
    m_store.setRedoCount(0);
    QTimer::singleShot(historyBaseDelayMs, &m_store, [this] { writeHistoryBase(false); });
}

void StoreCore::writeHistoryBase(bool changing)
{
    StoreHistory& history = m_store.d->history;
    if (!history.unwrittenBase) return;
    const auto base = *std::exchange(history.unwrittenBase, std::nullopt);
    const auto keepSaved = [&history] {
        if (!std::exchange(history.savedIsBase, false)) return;
        history.saved = history.steps.lastSnapshot();
    };
    if (!changing && base.project.lock() == m_store.d->project) {
        history.steps.reset(m_store.makeSnapshot());
        keepSaved();
        return;
    }
    // The project is changing or has changed since it was read: the state before is the folder's,
    // written by a writer of its own so that the kept bytes of the project as it stands stay.
    std::optional<StoreSnapshot> before;
    if (auto read = ProjectIO::load(base.folder); read && read->project)
        before = SnapshotWriter().write(*read->project, m_store.d->currentScreenID,
                                        m_store.d->selection.selectedObjectID);
    history.steps.reset(std::move(before));
    keepSaved();
}

QUuid StoreCore::openingScreenID(const KelvasterProject& project) { return ProjectStore::openingScreenID(project); }

std::optional<QUuid> StoreCore::openingSelection(const KelvasterProject& project, const QUuid& screen)
{
    if (!project.screen(screen)) return std::nullopt;
    return screen;
}

QString StoreCore::openedEntry(const QString& title, const KelvasterProject& project)
{
    return u"Opened %1 — %2, %3, %4"_qs.arg(title,
                                                countedNoun(project.screens.size(), u"screen", u"screens"),
                                                countedNoun(project.schema.tables.size(), u"table", u"tables"),
                                                countedNoun(project.areas.size(), u"area", u"areas"));
}

void StoreCore::startPlayLater() { m_store.startPlayLater(); }

// --- The clipboard and work under way

void StoreCore::setPasteboard(QList<QByteArray> clippings) { m_store.d->pasteboard = std::move(clippings); }
StoreImportWork& StoreCore::importWork() { return m_store.d->importWork; }
ExportChecks& StoreCore::exportChecks() { return m_store.d->exportChecks; }
const StoreImportWork& StoreCore::importWork() const { return m_store.d->importWork; }
StoreModeSwitch& StoreCore::modeSwitch() { return m_store.d->modeSwitch; }
quint64& StoreCore::walkGeneration() { return m_store.d->walk.generation; }
bool& StoreCore::walkReachedTheEnd() { return m_store.d->walk.reachedTheEnd; }
std::optional<DesignerMode>& StoreCore::walkModeBefore() { return m_store.d->walk.modeBefore; }
std::optional<StepOwner>& StoreCore::placing() { return m_store.d->history.placing; }
quint64& StoreCore::testRunsStarted() { return m_store.d->testRuns.started; }
quint64& StoreCore::testRunStops() { return m_store.d->testRuns.stops; }

} // namespace kv
