#pragma once

// The undo history of a project window: the states before the changes, the states undone, and the
// state now. Changes that follow one another quickly fold into one step, and only the latest steps
// are kept.

#include "store/StoreTypes.h"

#include <QDateTime>

namespace kv {

class UndoHistory
{
public:
    // A change this soon after the one before belongs to the same step.
    static constexpr qint64 foldMilliseconds = 700;
    static constexpr qsizetype keptSteps = 60;

    const QList<StoreSnapshot>& undoStack() const { return m_undoStack; }
    const QList<StoreSnapshot>& redoStack() const { return m_redoStack; }
    const std::optional<StoreSnapshot>& lastSnapshot() const { return m_lastSnapshot; }
    const QDateTime& lastSnapshotTime() const { return m_lastSnapshotTime; }

    // What recording a change did to the steps.
    enum class Recorded {
        stepBegun, // the state before became an undo step
        folded,    // the change folded into the step before
        undone,    // it folded into the step before and ended at the state that step began from:
                   // the step is gone, as though neither change had been made
    };
    // A change has been made and `now` is its state: the state before becomes an undo step unless
    // the change folds into the step before, and nothing is left to redo. A change that `takesBack`
    // (a property's value written again) and ends where the step it folds into began leaves no step.
    Recorded record(std::optional<StoreSnapshot> now, const QDateTime& when, bool takesBack = false);
    // Forgets every step; `now` is the state the next change starts from.
    void reset(std::optional<StoreSnapshot> now);
    // The state to go back to, with `now` kept for redo; none when there is nothing to undo.
    std::optional<StoreSnapshot> takeUndo(std::optional<StoreSnapshot> now);
    // The state to go forward to, with `now` kept for undo; none when there is nothing to redo.
    std::optional<StoreSnapshot> takeRedo(std::optional<StoreSnapshot> now);
    // The window shows the state now; the next change is a step of its own, so the redo steps
    // never sit beside a state they no longer lead from.
    void restored(const StoreSnapshot& state);

private:
    QList<StoreSnapshot> m_undoStack;
    QList<StoreSnapshot> m_redoStack;
    std::optional<StoreSnapshot> m_lastSnapshot;
    QDateTime m_lastSnapshotTime;
};

} // namespace kv
