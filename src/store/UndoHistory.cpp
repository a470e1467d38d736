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

UndoHistory::Recorded UndoHistory::record(std::optional<StoreSnapshot> now, const QDateTime& when, bool takesBack)
{
    Recorded recorded = Recorded::folded;
    if (m_lastSnapshot) {
        const qint64 elapsed = m_lastSnapshotTime.msecsTo(when);
        const bool folds = elapsed <= foldMilliseconds && !m_undoStack.isEmpty();
        if (!folds) {
            if (m_undoStack.size() >= keptSteps) m_undoStack.removeFirst();
            m_undoStack.append(*m_lastSnapshot);
            m_redoStack.clear();
            recorded = Recorded::stepBegun;
        } else if (takesBack && now && now->sameStateAs(m_undoStack.last())) {
            // Typed and taken back within one step: the state is the step's start again.
            m_undoStack.removeLast();
            recorded = Recorded::undone;
        }
    }
    m_lastSnapshot = std::move(now);
    // The next change after a step taken back begins one of its own rather than folding into the
    // step before.
    m_lastSnapshotTime = recorded == Recorded::undone ? undoHistoryDistantPast() : when;
    return recorded;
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
