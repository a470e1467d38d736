#include "store/UndoHistory.h"

#include <QTimeZone>

namespace kv {

namespace {

// Before anything that can be undone: the first change after it always makes its own step.
QDateTime undoHistoryDistantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

} // namespace

void UndoHistory::record(std::optional<StoreSnapshot> now, const QDateTime& when)
{
    if (m_lastSnapshot) {
        const qint64 elapsed = m_lastSnapshotTime.msecsTo(when);
        const bool folds = elapsed <= foldMilliseconds && !m_undoStack.isEmpty();
        if (!folds) {
            if (m_undoStack.size() >= keptSteps) m_undoStack.removeFirst();
            m_undoStack.append(*m_lastSnapshot);
            m_redoStack.clear();
        }
    }
    m_lastSnapshot = std::move(now);
    m_lastSnapshotTime = when;
}

void UndoHistory::reset(std::optional<StoreSnapshot> now)
{
    m_undoStack.clear();
    m_redoStack.clear();
    m_lastSnapshot = std::move(now);
    m_lastSnapshotTime = undoHistoryDistantPast();
}

std::optional<StoreSnapshot> UndoHistory::takeUndo(std::optional<StoreSnapshot> now)
{
    if (m_undoStack.isEmpty()) return std::nullopt;
    StoreSnapshot taken = m_undoStack.takeLast();
    if (now) m_redoStack.append(std::move(*now));
    return taken;
}

std::optional<StoreSnapshot> UndoHistory::takeRedo(std::optional<StoreSnapshot> now)
{
    if (m_redoStack.isEmpty()) return std::nullopt;
    StoreSnapshot taken = m_redoStack.takeLast();
    if (now) m_undoStack.append(std::move(*now));
    return taken;
}

void UndoHistory::restored(const StoreSnapshot& state)
{
    m_lastSnapshot = state;
    m_lastSnapshotTime = undoHistoryDistantPast();
}

} // namespace kv
