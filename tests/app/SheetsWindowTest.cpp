// A project window's request for its sheets opens the paper window on its own store.

#include "app/AppWindowsFixture.h"

#include "analysis/ExportProblem.h"
#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/ManualTimer.h"
#include "designer/papers/PaperBlockCard.h"
#include "designer/papers/PaperEditor.h"
#include "designer/papers/PaperRunsField.h"
#include "designer/papers/PaperWindow.h"
#include "designer/shell/DesignerToolbar.h"
#include "samples/VidozoExampleBuilder.h"
#include "support/StoreMarks.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

TEST(SheetsWindowTest, AProjectWindowOpensItsSheets)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(window, nullptr);
    window->store().setWantsPaperWindow(true);
    test::AppWindowsFixture::settle();
    auto* sheets = qobject_cast<PaperWindow*>(f.app->sideWindow(Shell::SideWindow::sheets, window->sessionID()));
    ASSERT_NE(sheets, nullptr);
    EXPECT_FALSE(window->store().wantsPaperWindow());
    EXPECT_EQ(sheets->store(), &window->store());
    EXPECT_EQ(sheets->windowTitle(), u"Sheets — "_qs + window->store().project()->name);
    EXPECT_TRUE(sheets->isVisible());
}

// Typing in a card of the invoice changes that card in place: the column keeps every card widget
// and the field keeps its focus, the block holds the whole text, and the keystrokes are one undo
// step. The export checks of the toolbar, which walk the whole project, run once after the burst:
// a change of the settings made just before it, which the checks have not seen yet, is in them.
TEST(SheetsWindowTest, TypingInTheInvoiceKeepsTheCardsAndIsOneUndoStep)
{
    // The keys come within the moment that folds them, however slow the machine.
    const auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
    // The windows' waits move only when the test moves them.
    const auto waits = std::make_shared<test::ManualClock>();
    QList<test::ManualTimer*> timers;
    test::AppWindowsFixture f([clock, waits, &timers](KelvasterZoruriApp::Services& services) {
        services.storeServices = [made = services.storeServices, clock](QWidget* window) {
            ProjectStore::Services store = made(window);
            store.clock = clock;
            return store;
        };
        services.context.makeTimer = [waits, &timers] {
            auto made = std::make_unique<test::ManualTimer>(waits);
            timers << made.get();
            return made;
        };
    });
    f.app->openProjectWindow(
        f.sessions.enqueue(ProjectSessions::Launch{ProjectSessions::Launch::Project{VidozoExample::build(true)}}));
    test::AppWindowsFixture::settle();
    ProjectWindow* window = f.app->lastOpened();
    ASSERT_NE(window, nullptr);
    window->show();
    ProjectStore& store = window->store();
    for (const auto& paper : store.project()->papers)
        if (paper->name.contains(u"Invoice"_qs)) store.setCurrentPaperID(paper->id);
    ASSERT_TRUE(store.currentPaperID().has_value());
    store.setWantsPaperWindow(true);
    test::AppWindowsFixture::settle();
    auto* sheets = qobject_cast<PaperWindow*>(f.app->sideWindow(Shell::SideWindow::sheets, window->sessionID()));
    ASSERT_NE(sheets, nullptr);
    PaperEditor* editor = sheets->editor();
    PaperBlockCard* card = nullptr;
    for (PaperBlockCard* each : editor->cards())
        if (!card && each->block()->kind == PaperBlockKind::heading) card = each;
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->titleLabel(), Qt::LeftButton);
    test::AppWindowsFixture::settle();
    ASSERT_EQ(card->runsFields().size(), 1);
    auto* words = qobject_cast<RunTextField*>(card->runsFields().first()->runView(0));
    ASSERT_NE(words, nullptr);
    sheets->activateWindow();
    words->setFocus();
    words->end(false);
    const QString before = words->text();
    const QList<PaperBlockCard*> cards = editor->allCards();
    auto* toolbar = window->findChild<DesignerToolbar*>();
    ASSERT_NE(toolbar, nullptr);
    const QString noBundle = u"No bundle identifier. Set one in App Settings."_qs;
    const auto reasons = [toolbar] {
        QStringList all;
        for (const ExportProblem& problem : toolbar->problems())
            all.append(problem.reason);
        all.sort();
        return all;
    };
    const QStringList problemsBefore = reasons();
    ASSERT_FALSE(problemsBefore.contains(noBundle));
    StoreCore::of(store).editSettings([](KelvasterProject& project) { project.bundleIdentifier.clear(); });
    const qsizetype undoSteps = store.undoStack().size();
    const qint64 revisionBefore = store.revision();

    clock->advance(10'000); // a pause before the typing starts
    const QString typed = u" for the spring season, paid"_qs + u"!!"_qs;
    ASSERT_EQ(typed.size(), 30);
    QTest::keyClicks(words, typed);

    EXPECT_EQ(editor->allCards(), cards) << "no card was made again";
    EXPECT_EQ(card->runsFields().first()->runView(0), words);
    EXPECT_TRUE(words->hasFocus());
    ASSERT_EQ(card->block()->text.size(), 1);
    EXPECT_EQ(card->block()->text.first().text, before + typed);
    EXPECT_EQ(store.undoStack().size(), undoSteps + 1) << "typing in a row folds into one undo step";
    EXPECT_GE(store.revision(), revisionBefore + 30);
    // The export checks wait for the burst to end, then run on the project as it is after it.
    test::AppWindowsFixture::settle();
    for (test::ManualTimer* timer : timers)
        timer->advanceTo(waits->now + DesignerToolbar::checkPauseMilliseconds);
    QStringList problemsAfter = problemsBefore + QStringList{noBundle};
    problemsAfter.sort();
    EXPECT_EQ(reasons(), problemsAfter);
    const QUuid block = card->block()->id;
    store.undo();
    test::AppWindowsFixture::settle();
    QString undone;
    for (const auto& each : store.currentPaper()->blocks)
        if (each->id == block && !each->text.isEmpty()) undone = each->text.first().text;
    EXPECT_EQ(undone, before) << "one undo takes the whole typing back";
}
