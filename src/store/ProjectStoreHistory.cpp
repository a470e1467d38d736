// The change mark and the undo history: whole-project snapshots, rapid changes folded into one step,
// the marks of a change batch held back until its end.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"
#include "store/ProjectReferences.h"
#include "store/StoreCore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kv {

namespace {

// The archive's frame without the screen shown and the object selected, which tell how the window
// stood rather than what the project holds.
QJsonObject frameWithoutView(const QByteArray& archive)
{
    QJsonObject frame = QJsonDocument::fromJson(archive).object();
    frame.remove(u"currentScreenID"_qs);
    frame.remove(u"selectedObjectID"_qs);
    return frame;
}

// Whether two states hold the same project, whichever screen each showed and object it selected.
bool sameProject(const StoreSnapshot& a, const StoreSnapshot& b)
{
    if (a.shownScreenID == b.shownScreenID && a.selectedObjectID == b.selectedObjectID) return a.sameStateAs(b);
    const QJsonObject frame = frameWithoutView(a.archive);
    if (frame.isEmpty() || frame != frameWithoutView(b.archive)) return false;
    StoreSnapshot asShown = b;
    asShown.archive = a.archive;
    asShown.shownScreenID = a.shownScreenID;
    asShown.selectedObjectID = a.selectedObjectID;
    return a.sameStateAs(asShown);
}

// Whether two states hold the same app, their tests aside: an Undo of a test added changes no
// verdict of the others.
bool sameAppBesideTests(const StoreSnapshot& a, const StoreSnapshot& b)
{
    StoreSnapshot withTests = b;
    withTests.tests = a.tests;
    return sameProject(a, withTests);
}

// The screen to show after a step between two states: the one shown when the step changed it, else
// the first screen the step changed (one it brings back among them); none, for a step that changed
// no screen: the state's own.
std::optional<QUuid> screenTheStepChanged(const StoreSnapshot& restored, const QList<StoreSnapshot::Screen>& leaving,
                                          const QUuid& shown)
{
    QHash<QUuid, const StoreSnapshot::Screen*> before;
    before.reserve(leaving.size());
    for (const auto& screen : leaving)
        before.insert(screen.id, &screen);
    std::optional<QUuid> first;
    for (const auto& screen : restored.screens) {
        const auto* was = before.value(screen.id);
        if (was && *was == screen) continue;
        if (screen.id == shown) return shown;
        if (!first) first = screen.id;
    }
    return first;
}

} // namespace

// --- Change batches

ProjectStore::ChangeBatch::ChangeBatch(ProjectStore& store) : m_store(&store)
{
    store.d->history.marks.open();
}

ProjectStore::ChangeBatch::~ChangeBatch()
{
    if (!m_store) return;
    const auto mark = m_store->d->history.marks.close();
    if (!mark) return;
    m_store->recordChange(*mark);
}

// --- The change mark

void ProjectStore::markChange(const StoreChange& touched)
{
    StoreChange mark = touched;
    // A mark made while a property is written may leave the project as it was.
    mark.mayLeaveAsItWas = d->history.propertyWrites > 0;
    if (d->history.marks.isOpen()) {
        d->history.marks.note(mark);
        return;
    }
    recordChange(mark);
}

void StoreCore::markChanged()
{
    markChange(StoreChange::everything());
}

namespace {

// The change of the object: of its screen's content when it is a screen, else of the object on
// its screen (or the app's object, on none); anything for an object on no screen.
StoreChange objectChange(const KelvasterProject& project, const KelvasterObject& touched, const QString& key)
{
    if (touched.id == project.app->id) return StoreChange::described(StoreEdit::ofObject(touched.id, QUuid(), key));
    const KScreenPtr screen = project.screenContaining(touched.id);
    if (!screen) return StoreChange::everything();
    if (screen->id == touched.id) return StoreChange::described(StoreEdit::ofScreen(screen->id));
    return StoreChange::described(StoreEdit::ofObject(touched.id, screen->id, key));
}

} // namespace

void StoreCore::markChanged(const KelvasterObject& touched)
{
    markChange(objectChange(*m_store.project(), touched, {}));
}

void StoreCore::markChanged(const KelvasterObject& touched, const QString& key)
{
    markChange(objectChange(*m_store.project(), touched, key));
}

void StoreCore::markEdited(const StoreEdit& edit)
{
    markChange(StoreChange::described(edit));
}

void StoreCore::markChangedBesideScreens(const QSet<QUuid>& alsoScreens)
{
    markChange(StoreChange::of(alsoScreens));
}

StoreChange ProjectStore::screensMentioning(const QString& text) const
{
    return d->history.writer.screensMentioning(*d->project, text);
}

void ProjectStore::markOwnerChanged(const StepOwner& owner)
{
    // A module's steps are the module's own, written beside the screens.
    if (owner.isModule()) {
        d->core.markEdited(StoreEdit::ofModule(owner.id));
        return;
    }
    const KelvasterObjectPtr object = d->project->object(owner.id);
    if (object)
        d->core.markChanged(*object);
    else
        d->core.markChanged();
}

std::optional<ProjectStore::Snapshot> ProjectStore::writeSnapshot(const StoreChange& touched)
{
    return writeSnapshot(touched, d->currentScreenID, d->selection.selectedObjectID);
}

std::optional<ProjectStore::Snapshot> ProjectStore::writeSnapshot(const StoreChange& touched, const QUuid& shown,
                                                                  const std::optional<QUuid>& selected)
{
    auto snapshot = d->history.writer.write(*d->project, shown, selected, touched);
#ifndef NDEBUG
    // A command that names less than it changed (or a change made behind the store's back) would
    // leave an undo step that brings back a project that never was: the debug builds compare every
    // partial snapshot with a whole one, say so, and keep the whole one.
    if (snapshot && !touched.everyScreen) {
        ProjectArchive whole = ProjectArchive::make(*d->project, shown, selected);
        for (auto& table : whole.schema.tables)
            table.sampleRows.clear();
        if (snapshot->bytes() != whole.snapshot()) {
            qWarning("An undo snapshot missed a change: a command marked fewer screens than it changed.");
            d->history.writer.forget();
            snapshot = d->history.writer.write(*d->project, shown, selected);
        }
    }
#endif
    return snapshot;
}

std::optional<ProjectStore::Snapshot> ProjectStore::snapshotOfChange(const StoreChange& touched, bool* asItWas)
{
    *asItWas = false;
    const auto& last = d->history.steps.lastSnapshot();
    if (!touched.mayLeaveAsItWas || !last) return writeSnapshot(touched);
    // Written with the screen and selection of the state before, the project compares by its bytes:
    // a property given the value it had changes nothing, whatever was selected since.
    const QUuid shownBefore = last->shownScreenID;
    const std::optional<QUuid> selectedBefore = last->selectedObjectID;
    auto asBefore = writeSnapshot(touched, shownBefore, selectedBefore);
    if (asBefore && asBefore->sameStateAs(*last)) {
        *asItWas = true;
        return asBefore;
    }
    if (!asBefore || (shownBefore == d->currentScreenID && selectedBefore == d->selection.selectedObjectID))
        return asBefore;
    // The parts the change touched are written now; only the frame with the screen and selection
    // is written again.
    StoreEdit nothingMore;
    nothingMore.anything = false;
    return writeSnapshot(StoreChange{false, {}, nothingMore});
}

void ProjectStore::recordChange(const StoreChange& touched)
{
    // The change has been made: the state before it is the one its folder holds.
    if (!d->history.isRestoring) d->core.writeHistoryBase(true);
    if (touched.everyScreen || d->history.isRestoring) d->history.writer.forget();
    auto recorded = UndoHistory::Recorded::folded;
    if (!d->history.isRestoring) {
        const QDateTime now = d->services.clock->now();
        bool asItWas = false;
        auto snapshot = snapshotOfChange(touched, &asItWas);
        // Nothing changed: nothing to undo, nothing to save, nothing for the views to show.
        if (asItWas) return;
        if (snapshot) snapshot->renamed = touched.renamed;
        const bool unsavedBefore = d->hasUnsavedChanges;
        recorded = d->history.steps.record(std::move(snapshot), now, touched.mayLeaveAsItWas);
        if (recorded == UndoHistory::Recorded::stepBegun) d->history.unsavedBeforeStep = unsavedBefore;
        setUndoCount(d->history.steps.undoStack().size());
        setRedoCount(d->history.steps.redoStack().size());
    }
    if (!d->walk.tryOutcomes.isEmpty()) setTryOutcomes({});
    countSnapshotRevision(touched.edit);
    // A step that ended where it began leaves the project as saved as it was before it.
    if (recorded == UndoHistory::Recorded::undone) setHasUnsavedChanges(d->history.unsavedBeforeStep);
}

void ProjectStore::countRevision()
{
    // A change made without a snapshot: no screen's kept bytes can be trusted any longer.
    d->history.writer.forget();
    countSnapshotRevision();
}

void ProjectStore::countSnapshotRevision(const StoreEdit& edit)
{
    if (!d->walk.tryOutcomes.isEmpty()) setTryOutcomes({});
    // A test added, read again or removed changes nothing the other tests ran on.
    const bool testsAlone = !edit.anything && edit.tests && !edit.projectParts && edit.papers.isEmpty() &&
                            edit.modules.isEmpty() && edit.screens.isEmpty() && edit.objects.isEmpty() &&
                            edit.written.isEmpty();
    if (!testsAlone) ++d->testRuns.appRevision;
    ++d->revision;
    emit edited(edit);
    emit revisionChanged();
    setHasUnsavedChanges(true);
    if (d->services.live)
        d->services.live->pushIfChanged(d->revision);
    else
        d->devices.live->pushIfChanged(d->revision);
}

// --- Snapshots and the history

std::optional<ProjectStore::Snapshot> ProjectStore::makeSnapshot() const
{
    return d->history.writer.write(*d->project, d->currentScreenID, d->selection.selectedObjectID);
}

void ProjectStore::recordSnapshot()
{
    if (d->history.isRestoring) return;
    d->core.writeHistoryBase(true);
    const QDateTime now = d->services.clock->now();
    d->history.steps.record(makeSnapshot(), now);
    setUndoCount(d->history.steps.undoStack().size());
    setRedoCount(d->history.steps.redoStack().size());
}

void ProjectStore::resetHistory()
{
    d->history.unwrittenBase.reset();
    d->history.saved.reset();
    d->history.savedIsBase = false;
    d->history.writer.forget();
    d->history.steps.reset(makeSnapshot());
    setUndoCount(0);
    setRedoCount(0);
}

void ProjectStore::restoreSnapshot(const Snapshot& snapshot, const std::optional<StoreRename>& rename,
                                   const QList<StoreSnapshot::Screen>* leaving)
{
    const std::optional<QUuid> showing =
        leaving ? screenTheStepChanged(snapshot, *leaving, d->currentScreenID) : std::nullopt;
    // A screen whose bytes are those of a screen of the project now is that screen as it stands:
    // it is taken over as it is; so is one whose bytes the rename gives, the rename made on it.
    // Only the others are read back from their bytes.
    QList<KScreenPtr> taken;
    QSet<const KScreen*> takenOnce; // a screen is taken over for one part at most
    QList<KScreenPtr> toRename;
    QList<ProjectArchive::ScreenText> toRead;
    taken.reserve(snapshot.screens.size());
    takenOnce.reserve(snapshot.screens.size());
    for (const auto& part : snapshot.screens) {
        KScreenPtr screen = d->history.writer.keptScreen(part);
        if (screen && takenOnce.contains(screen.get())) screen = nullptr;
        if (!screen && rename) {
            // Every place the old name stands in its bytes must be a field the rename changes.
            const auto [renamed, times] = d->history.writer.screenRenamedInto(part, *rename);
            if (renamed && !takenOnce.contains(renamed.get()) &&
                ProjectReferences::tableNamesOn(*renamed, rename->from) == times) {
                screen = renamed;
                toRename.append(renamed);
            }
        }
        if (!screen) toRead.append({part.screen.joined(), part.handlers.joined()});
        if (screen) takenOnce.insert(screen.get());
        taken.append(screen);
    }
    d->history.writer.forget();
    auto archive =
        ProjectArchive::fromSnapshot(ProjectArchive::joinedSnapshot({snapshot.restText(), snapshot.appHandlers}, toRead));
    if (!archive || archive->schema.tables.size() != snapshot.rows.size() || archive->screens.size() != toRead.size())
        return;
    for (qsizetype i = 0; i < snapshot.rows.size(); ++i)
        archive->schema.tables[i].sampleRows = snapshot.rows[i];
    for (const auto& screen : toRename)
        ProjectReferences::renameTableOn(*screen, rename->from, rename->to);
#ifndef NDEBUG
    for (qsizetype i = 0; i < taken.size(); ++i)
        if (toRename.contains(taken[i])) {
            const auto text = ProjectArchive::screenText(*taken[i]);
            if (snapshot.screens[i].screen != PiecedText(text.screen) ||
                snapshot.screens[i].handlers != PiecedText(text.handlers))
                qWarning("A screen renamed in place on Undo or Redo differs from the state it was to bring back.");
        }
#endif
    qsizetype read = 0;
    for (auto& screen : taken)
        if (!screen) screen = archive->screens[read++];
    archive->screens = taken;
    d->history.isRestoring = true;
    setProject(archive->restore());
    const bool shownElsewhere = showing && *showing != archive->currentScreenID;
    if (shownElsewhere) {
        // Another screen than the state's own: a selection on the state's screen gives way to the
        // screen shown.
        setCurrentScreenID(*showing);
        const auto selected = archive->selectedObjectID;
        const auto on = selected ? d->project->screenContaining(*selected) : nullptr;
        setSelectedObjectID(on && on->id == *showing ? selected : std::optional<QUuid>(*showing));
    } else {
        if (archive->currentScreenID)
            setCurrentScreenID(*archive->currentScreenID);
        else if (!d->project->screens.isEmpty())
            setCurrentScreenID(d->project->screens.first()->id);
        setSelectedObjectID(archive->selectedObjectID);
    }
    if (d->mode == DesignerMode::preview) {
        d->services.preview->setProjectURL(d->documentURL);
        startPlayLater();
    }
    // A restore starts a new fold: a quick edit after an Undo is a step of its own.
    d->history.steps.restored(snapshot);
    setUndoCount(d->history.steps.undoStack().size());
    setRedoCount(d->history.steps.redoStack().size());
    d->history.isRestoring = false;
    // The project now is the snapshot's state: the next change writes only what it touches.
    d->history.writer.adopt(*d->project, snapshot);
    // Shown on another screen than the state's own, the state now is the snapshot's project in a
    // frame written again with the screen and the selection shown.
    if (shownElsewhere) {
        StoreEdit nothingMore;
        nothingMore.anything = false;
        if (const auto framed = writeSnapshot(StoreChange{false, {}, nothingMore})) d->history.steps.restored(*framed);
    }
    ++d->revision;
    emit edited(StoreEdit::everything());
    emit revisionChanged();
    // Back at the project as saved, there is nothing to save: the window asks nothing on closing.
    const bool backToSaved = d->history.saved && sameProject(snapshot, *d->history.saved);
    if (!backToSaved) return setHasUnsavedChanges(true);
    if (!std::exchange(d->hasUnsavedChanges, false)) return;
    emit hasUnsavedChangesChanged();
}

// The state now, for the other stack: the project's own parts afresh and its screens' kept bytes,
// which hold while every change since the last snapshot was marked; it keeps the rename that made
// it, which is also given apart.
std::pair<std::optional<ProjectStore::Snapshot>, std::optional<StoreRename>> ProjectStore::snapshotLeaving()
{
    auto now = writeSnapshot(StoreChange::of({}));
    const auto& last = d->history.steps.lastSnapshot();
    std::optional<StoreRename> rename = last ? last->renamed : std::nullopt;
    if (now) now->renamed = rename;
    return {std::move(now), std::move(rename)};
}

void ProjectStore::undo()
{
    // A drag on the wiring board under way ends here: the move so far is the step taken back.
    if (const auto placing = d->history.placing) endPlacingSteps(*placing);
    if (d->history.steps.undoStack().isEmpty()) return;
    const auto [now, rename] = snapshotLeaving();
    const QList<StoreSnapshot::Screen> leaving = now ? now->screens : QList<StoreSnapshot::Screen>();
    const auto taken = d->history.steps.takeUndo(now);
    // Counted before the views hear of the state brought back.
    if (!(now && taken && sameAppBesideTests(*now, *taken))) ++d->testRuns.appRevision;
    // The rename that made the state now is taken back.
    restoreSnapshot(*taken, rename ? std::optional(StoreRename{rename->to, rename->from}) : std::nullopt,
                    now ? &leaving : nullptr);
    setStatusMessage(u"Undo"_qs, StatusKind::undo);
}

void ProjectStore::redo()
{
    if (const auto placing = d->history.placing) endPlacingSteps(*placing);
    if (d->history.steps.redoStack().isEmpty()) return;
    auto now = snapshotLeaving().first;
    const QList<StoreSnapshot::Screen> leaving = now ? now->screens : QList<StoreSnapshot::Screen>();
    const bool known = now.has_value();
    const auto taken = d->history.steps.takeRedo(std::move(now));
    // The rename that made the state brought back is made again.
    restoreSnapshot(*taken, taken->renamed, known ? &leaving : nullptr);
    setStatusMessage(u"Redo"_qs, StatusKind::redo);
}

} // namespace kv
