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
    m_screenTextsHold = false;
    if (!m_tryOutcomes.isEmpty()) setTryOutcomes({});
    recordSnapshot();
    countSnapshotRevision();
}

void ProjectStore::markChanged(const KelvasterObject& touched)
{
    const KScreenPtr screen =
        touched.id == m_project->app->id ? nullptr : m_project->screenContaining(touched.id);
    if (!screen || m_isRestoring) {
        markChanged();
        return;
    }
    m_touchedScreen = screen.get();
    if (!m_tryOutcomes.isEmpty()) setTryOutcomes({});
    recordSnapshot();
    m_touchedScreen = nullptr;
    countSnapshotRevision();
}

void ProjectStore::countRevision()
{
    // A change made without a snapshot: no screen's kept bytes can be trusted any longer.
    m_screenTextsHold = false;
    countSnapshotRevision();
}

void ProjectStore::countSnapshotRevision()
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
    const bool keep = m_screenTextsHold;
    QHash<const KScreen*, KeptScreenText> written;
    snapshot.archive = archive.snapshot([&](const KScreenPtr& screen) {
        if (keep && screen.get() != m_touchedScreen) {
            const auto kept = m_screenTexts.constFind(screen.get());
            if (kept != m_screenTexts.constEnd() && kept->screen.lock() == screen) {
                written.insert(screen.get(), *kept);
                return kept->text;
            }
        }
        auto text = ProjectArchive::screenText(*screen);
        written.insert(screen.get(), {screen, text});
        return text;
    });
    m_screenTexts = std::move(written);
    m_screenTextsHold = true;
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
    m_screenTextsHold = false;
    m_undoStack.clear();
    m_redoStack.clear();
    setUndoCount(0);
    setRedoCount(0);
    m_lastSnapshot = makeSnapshot();
    m_lastSnapshotTime = distantPast();
}

void ProjectStore::restoreSnapshot(const Snapshot& snapshot)
{
    m_screenTextsHold = false;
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
    m_screenTextsHold = false;
    if (auto now = makeSnapshot()) m_redoStack.append(*now);
    restoreSnapshot(taken);
    setStatusMessage(u"Undo"_qs);
}

void ProjectStore::redo()
{
    if (m_redoStack.isEmpty()) return;
    const Snapshot taken = m_redoStack.takeLast();
    m_screenTextsHold = false;
    if (auto now = makeSnapshot()) m_undoStack.append(*now);
    restoreSnapshot(taken);
    setStatusMessage(u"Redo"_qs);
}

} // namespace kv
