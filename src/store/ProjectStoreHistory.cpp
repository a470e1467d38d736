// The change mark and the undo history: whole-project snapshots, rapid changes folded into one step.
#include "store/ProjectStore.h"

#include "storage/ProjectArchive.h"

namespace kv {

namespace {

constexpr qint64 foldMilliseconds = 700;
constexpr qsizetype keptSteps = 60;

// Before anything that can be undone: the first change after it always makes its own step.
QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

} // namespace

void ProjectStore::markChanged()
{
    if (!m_tryOutcomes.isEmpty()) setTryOutcomes({});
    recordSnapshot();
    countRevision();
}

void ProjectStore::countRevision()
{
    if (!m_tryOutcomes.isEmpty()) setTryOutcomes({});
    ++m_revision;
    emit revisionChanged();
    setHasUnsavedChanges(true);
    if (m_services.live)
        m_services.live->pushIfChanged(m_revision);
    else
        m_live->pushIfChanged(m_revision);
}

std::optional<ProjectStore::Snapshot> ProjectStore::makeSnapshot() const
{
    ProjectArchive archive = ProjectArchive::make(*m_project, m_currentScreenID, m_selectedObjectID);
    Snapshot snapshot;
    // Encoding twenty thousand rows on every keystroke would take far longer than a frame; the rows
    // are kept as they are, shared with the project until either changes them.
    for (auto& table : archive.schema.tables) {
        snapshot.rows.append(table.sampleRows);
        table.sampleRows.clear();
    }
    snapshot.archive = archive.snapshot();
    if (snapshot.archive.isEmpty()) return std::nullopt;
    return snapshot;
}

void ProjectStore::recordSnapshot()
{
    if (m_isRestoring) return;
    const QDateTime now = m_services.clock->now();
    if (m_lastSnapshot) {
        const qint64 elapsed = m_lastSnapshotTime.msecsTo(now);
        const bool folds = elapsed <= foldMilliseconds && !m_undoStack.isEmpty();
        if (!folds) {
            if (m_undoStack.size() >= keptSteps) m_undoStack.removeFirst();
            m_undoStack.append(*m_lastSnapshot);
            m_redoStack.clear();
        }
    }
    m_lastSnapshot = makeSnapshot();
    m_lastSnapshotTime = now;
    setUndoCount(m_undoStack.size());
    setRedoCount(m_redoStack.size());
}

void ProjectStore::resetHistory()
{
    m_undoStack.clear();
    m_redoStack.clear();
    setUndoCount(0);
    setRedoCount(0);
    m_lastSnapshot = makeSnapshot();
    m_lastSnapshotTime = distantPast();
}

void ProjectStore::restoreSnapshot(const Snapshot& snapshot)
{
    auto archive = ProjectArchive::fromSnapshot(snapshot.archive);
    if (!archive || archive->schema.tables.size() != snapshot.rows.size()) return;
    for (qsizetype i = 0; i < snapshot.rows.size(); ++i)
        archive->schema.tables[i].sampleRows = snapshot.rows[i];
    m_isRestoring = true;
    setProject(archive->restore());
    if (archive->currentScreenID)
        setCurrentScreenID(*archive->currentScreenID);
    else if (!m_project->screens.isEmpty())
        setCurrentScreenID(m_project->screens.first()->id);
    setSelectedObjectID(archive->selectedObjectID);
    if (m_mode == DesignerMode::preview) {
        m_services.preview->setProjectURL(m_documentURL);
        startPlayLater();
    }
    m_lastSnapshot = snapshot;
    // A restore starts a new fold: a quick edit after an Undo is a step of its own, so the redo
    // stack never sits beside a state it no longer leads from.
    m_lastSnapshotTime = distantPast();
    setUndoCount(m_undoStack.size());
    setRedoCount(m_redoStack.size());
    m_isRestoring = false;
    ++m_revision;
    emit revisionChanged();
    setHasUnsavedChanges(true);
}

void ProjectStore::undo()
{
    if (m_undoStack.isEmpty()) return;
    const Snapshot taken = m_undoStack.takeLast();
    if (auto now = makeSnapshot()) m_redoStack.append(*now);
    restoreSnapshot(taken);
    setStatusMessage(u"Undo"_qs);
}

void ProjectStore::redo()
{
    if (m_redoStack.isEmpty()) return;
    const Snapshot taken = m_redoStack.takeLast();
    if (auto now = makeSnapshot()) m_undoStack.append(*now);
    restoreSnapshot(taken);
    setStatusMessage(u"Redo"_qs);
}

} // namespace kv
