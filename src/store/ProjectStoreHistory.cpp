// The change mark and the undo history: whole-project snapshots, rapid changes folded into one step,
// the marks of a change batch held back until its end.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

namespace kv {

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
    const KScreenPtr screen = mark->screenID ? m_store->d->project->screen(*mark->screenID) : nullptr;
    m_store->recordChange(screen.get());
}

// --- The change mark

void ProjectStore::markChanged()
{
    if (d->history.marks.isOpen()) {
        d->history.marks.note(std::nullopt);
        return;
    }
    recordChange(nullptr);
}

void ProjectStore::markChanged(const KelvasterObject& touched)
{
    const KScreenPtr screen =
        touched.id == d->project->app->id ? nullptr : d->project->screenContaining(touched.id);
    if (d->history.marks.isOpen()) {
        d->history.marks.note(screen ? std::optional(screen->id) : std::nullopt);
        return;
    }
    recordChange(d->history.isRestoring ? nullptr : screen.get());
}

void ProjectStore::markOwnerChanged(const StepOwner& owner)
{
    const KelvasterObjectPtr object = owner.isModule() ? nullptr : d->project->object(owner.id);
    if (object)
        markChanged(*object);
    else
        markChanged();
}

void ProjectStore::recordChange(const KScreen* touched)
{
    if (!touched) d->history.writer.forget();
    if (!d->walk.tryOutcomes.isEmpty()) setTryOutcomes({});
    if (!d->history.isRestoring) {
        const QDateTime now = d->services.clock->now();
        d->history.steps.record(d->history.writer.write(*d->project, d->currentScreenID,
                                                        d->selection.selectedObjectID, touched),
                                now);
        setUndoCount(d->history.steps.undoStack().size());
        setRedoCount(d->history.steps.redoStack().size());
    }
    countSnapshotRevision();
}

void ProjectStore::countRevision()
{
    // A change made without a snapshot: no screen's kept bytes can be trusted any longer.
    d->history.writer.forget();
    countSnapshotRevision();
}

void ProjectStore::countSnapshotRevision()
{
    if (!d->walk.tryOutcomes.isEmpty()) setTryOutcomes({});
    ++d->revision;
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
    const QDateTime now = d->services.clock->now();
    d->history.steps.record(makeSnapshot(), now);
    setUndoCount(d->history.steps.undoStack().size());
    setRedoCount(d->history.steps.redoStack().size());
}

void ProjectStore::resetHistory()
{
    d->history.writer.forget();
    d->history.steps.reset(makeSnapshot());
    setUndoCount(0);
    setRedoCount(0);
}

void ProjectStore::restoreSnapshot(const Snapshot& snapshot)
{
    d->history.writer.forget();
    auto archive = ProjectArchive::fromSnapshot(snapshot.archive);
    if (!archive || archive->schema.tables.size() != snapshot.rows.size()) return;
    for (qsizetype i = 0; i < snapshot.rows.size(); ++i)
        archive->schema.tables[i].sampleRows = snapshot.rows[i];
    d->history.isRestoring = true;
    setProject(archive->restore());
    if (archive->currentScreenID)
        setCurrentScreenID(*archive->currentScreenID);
    else if (!d->project->screens.isEmpty())
        setCurrentScreenID(d->project->screens.first()->id);
    setSelectedObjectID(archive->selectedObjectID);
    if (d->mode == DesignerMode::preview) {
        d->services.preview->setProjectURL(d->documentURL);
        startPlayLater();
    }
    // A restore starts a new fold: a quick edit after an Undo is a step of its own.
    d->history.steps.restored(snapshot);
    setUndoCount(d->history.steps.undoStack().size());
    setRedoCount(d->history.steps.redoStack().size());
    d->history.isRestoring = false;
    ++d->revision;
    emit revisionChanged();
    setHasUnsavedChanges(true);
}

void ProjectStore::undo()
{
    if (d->history.steps.undoStack().isEmpty()) return;
    d->history.writer.forget();
    const auto taken = d->history.steps.takeUndo(makeSnapshot());
    restoreSnapshot(*taken);
    setStatusMessage(u"Undo"_qs);
}

void ProjectStore::redo()
{
    if (d->history.steps.redoStack().isEmpty()) return;
    d->history.writer.forget();
    const auto taken = d->history.steps.takeRedo(makeSnapshot());
    restoreSnapshot(*taken);
    setStatusMessage(u"Redo"_qs);
}

} // namespace kv
