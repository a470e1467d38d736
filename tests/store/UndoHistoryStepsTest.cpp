#include "store/UndoHistory.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace kv;

namespace {

StoreSnapshot undoStepsState(const char* text)
{
    return StoreSnapshot{QByteArray(text), {}};
}

QDateTime undoStepsAt(qint64 milliseconds)
{
    return QDateTime(QDate(2026, 1, 1), QTime(9, 0), QTimeZone::utc()).addMSecs(milliseconds);
}

QByteArrayList undoStepsTexts(const QList<StoreSnapshot>& states)
{
    QByteArrayList texts;
    for (const auto& state : states)
        texts.append(state.archive);
    return texts;
}

} // namespace

TEST(UndoHistoryStepsTest, AChangeKeepsTheStateBeforeItUnlessItFoldsIntoTheStepBefore)
{
    struct Case
    {
        qint64 gap; // between the second and third change
        QByteArrayList undo;
    };
    for (const auto& [gap, undo] : {Case{0, {"start", "a"}}, Case{700, {"start", "a"}},
                                    Case{701, {"start", "a", "b"}}, Case{5000, {"start", "a", "b"}}}) {
        UndoHistory history;
        history.reset(undoStepsState("start"));
        history.record(undoStepsState("a"), undoStepsAt(0)); // the first change after a reset: own step
        history.record(undoStepsState("b"), undoStepsAt(2000));
        history.record(undoStepsState("c"), undoStepsAt(2000 + gap));
        EXPECT_EQ(undoStepsTexts(history.undoStack()), undo) << gap << " ms";
        EXPECT_EQ(history.lastSnapshot()->archive, "c");
    }
}

TEST(UndoHistoryStepsTest, UndoAndRedoTradeTheStateNowForTheStepTaken)
{
    UndoHistory history;
    history.reset(undoStepsState("start"));
    history.record(undoStepsState("a"), undoStepsAt(0));
    history.record(undoStepsState("b"), undoStepsAt(1000));

    const auto back = history.takeUndo(undoStepsState("b"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->archive, "a");
    history.restored(*back);
    EXPECT_EQ(undoStepsTexts(history.undoStack()), QByteArrayList{"start"});
    EXPECT_EQ(undoStepsTexts(history.redoStack()), QByteArrayList{"b"});

    const auto forward = history.takeRedo(undoStepsState("a"));
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->archive, "b");
    EXPECT_EQ(undoStepsTexts(history.undoStack()), (QByteArrayList{"start", "a"}));
    EXPECT_TRUE(history.redoStack().isEmpty());
    EXPECT_FALSE(history.takeRedo(undoStepsState("b")));
}

TEST(UndoHistoryStepsTest, AChangeRightAfterARestoreIsAStepOfItsOwnAndEndsRedo)
{
    UndoHistory history;
    history.reset(undoStepsState("start"));
    history.record(undoStepsState("a"), undoStepsAt(0));
    history.record(undoStepsState("b"), undoStepsAt(1000));
    const auto back = history.takeUndo(undoStepsState("b"));
    history.restored(*back);
    // Within the fold time of the last change, yet after a restore: its own step.
    history.record(undoStepsState("c"), undoStepsAt(1100));
    EXPECT_EQ(undoStepsTexts(history.undoStack()), (QByteArrayList{"start", "a"}));
    EXPECT_TRUE(history.redoStack().isEmpty());
}

TEST(UndoHistoryStepsTest, OnlyTheLatestStepsAreKeptAndAResetForgetsThemAll)
{
    UndoHistory history;
    history.reset(undoStepsState("0"));
    for (int i = 1; i <= UndoHistory::keptSteps + 5; ++i)
        history.record(undoStepsState(QByteArray::number(i).constData()), undoStepsAt(i * 1000));
    ASSERT_EQ(history.undoStack().size(), UndoHistory::keptSteps);
    EXPECT_EQ(history.undoStack().first().archive, "5");
    EXPECT_EQ(history.undoStack().last().archive, QByteArray::number(UndoHistory::keptSteps + 4));

    history.reset(undoStepsState("fresh"));
    EXPECT_TRUE(history.undoStack().isEmpty());
    EXPECT_FALSE(history.takeUndo(undoStepsState("fresh")));
    history.record(undoStepsState("x"), undoStepsAt(0));
    EXPECT_EQ(undoStepsTexts(history.undoStack()), QByteArrayList{"fresh"});
}

// A step whose changes end at the state it began from, the last a property written back, is gone,
// and the change after it begins a step of its own rather than folding into the step before.
TEST(UndoHistoryStepsTest, AStepThatEndsWhereItBeganIsGone)
{
    UndoHistory history;
    history.reset(undoStepsState("start"));
    EXPECT_EQ(history.record(undoStepsState("a"), undoStepsAt(0)), UndoHistory::Recorded::stepBegun);
    EXPECT_EQ(history.record(undoStepsState("b"), undoStepsAt(2000)), UndoHistory::Recorded::stepBegun);
    EXPECT_EQ(history.record(undoStepsState("c"), undoStepsAt(2300), true), UndoHistory::Recorded::folded);
    // Only a change that may take the step back does: a command that reads the project in afresh
    // (a reload) is a change whatever it reads.
    EXPECT_EQ(history.record(undoStepsState("b"), undoStepsAt(2400)), UndoHistory::Recorded::folded);
    EXPECT_EQ(history.record(undoStepsState("a"), undoStepsAt(2600), true), UndoHistory::Recorded::undone);
    EXPECT_EQ(undoStepsTexts(history.undoStack()), QByteArrayList{"start"});
    EXPECT_EQ(history.lastSnapshot()->archive, "a");

    EXPECT_EQ(history.record(undoStepsState("d"), undoStepsAt(2700)), UndoHistory::Recorded::stepBegun);
    EXPECT_EQ(undoStepsTexts(history.undoStack()), (QByteArrayList{"start", "a"}));
}
