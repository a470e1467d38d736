// A person tests a small app in the Tests tab: the tab opened from the File menu and from the
// console's line about a project without tests, a test said in English and one in German, both run
// green, the app broken by taking a step off the wiring board, the failure read and clicked to find
// the list it names, and a test removed and brought back with Undo.

#include "JourneySupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/AppTest.h"
#include "core/models/project/TestResult.h"
#include "designer/apptests/TestWindow.h"
#include "designer/apptests/TestsView.h"
#include "designer/console/ConsoleView.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowWindow.h"
#include "designer/flow/WireBoardView.h"
#include "designer/kit/ChromeButton.h"
#include "designer/shell/DesignerWindow.h"
#include "store/UndoHistory.h"

#include "support/QStringPrinting.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

QStringList testsTabTexts(const QList<QLabel*>& labels)
{
    QStringList texts;
    for (const auto* label : labels) texts << label->text();
    return texts;
}

// The tests of the project, by sentence, oldest first.
QStringList testsTabSentences(const ProjectStore& store)
{
    QStringList sentences;
    for (const auto& test : store.project()->tests) sentences << test.sentence;
    return sentences;
}

bool testsTabAllRan(const ProjectStore& store, TestResult::Verdict verdict)
{
    const auto& tests = store.project()->tests;
    return !tests.isEmpty() && std::ranges::all_of(tests, [&](const AppTest& test) {
        return store.testResults().contains(test.id) && store.testResults().value(test.id).verdict == verdict;
    });
}

} // namespace

TEST(TestsTabJourney, TestsAreSaidRunBrokenFoundRemovedAndUndone)
{
    JourneyApp j;
    ProjectWindow* window = j.open(
        ProjectSessions::Launch{ProjectSessions::Launch::Starter{ProjectStarter::listAndDetail, u"Parts"_qs}});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(journeyWaitFor([&] { return window->designer() != nullptr; }));
    JourneyApp::settle();
    ProjectStore& store = window->store();
    ASSERT_TRUE(store.project()->tests.isEmpty());

    // --- The File menu opens the tab; with no test yet, Run All leaves the console's line.
    QAction* item = journeyMenuItem(window, u"File"_qs, u"App Tests"_qs);
    ASSERT_NE(item, nullptr);
    item->trigger();
    JourneyApp::settle();
    QPointer<TestWindow> tab = qobject_cast<TestWindow*>(j.app->sideWindow(Shell::SideWindow::tests, window->sessionID()));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->isVisible());
    EXPECT_EQ(tab->windowTitle(), u"Tests \u2014 Parts"_qs);
    TestsView* view = tab->view();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->findChild<QLabel*>(u"empty"_qs)->isVisible());
    QTest::mouseClick(view->runAllButton(), Qt::LeftButton);
    ASSERT_TRUE(journeyWaitFor([&] { return store.lastTestRun().has_value() && !view->isRunning(); }));
    ASSERT_FALSE(store.log().entries().isEmpty());
    EXPECT_EQ(store.log().entries().first().message, u"No tests yet \u2014 say one in the Tests tab."_qs);
    QApplication::setActiveWindow(tab);
    tab->activateWindow();
    ASSERT_TRUE(journeyWaitFor([&] { return QApplication::activeWindow() == tab; }));
    QTest::keyClick(tab, Qt::Key_Escape);
    JourneyApp::settle();
    ASSERT_TRUE(journeyWaitFor([&] { return tab.isNull() || !tab->isVisible(); }));

    // The console's line leads back to the tab.
    ConsoleView* console = window->designer()->console();
    ASSERT_NE(console, nullptr);
    QWidget* line = nullptr;
    for (auto* entry : console->findChildren<QWidget*>(u"entry"_qs))
        if (auto* message = entry->findChild<QLabel*>(u"message"_qs);
            message && message->text() == u"No tests yet \u2014 say one in the Tests tab."_qs)
            line = entry;
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line, Qt::LeftButton);
    ASSERT_TRUE(journeyWaitFor([&] {
        tab = qobject_cast<TestWindow*>(j.app->sideWindow(Shell::SideWindow::tests, window->sessionID()));
        return tab && tab->isVisible();
    }));
    view = tab->view();
    ASSERT_NE(view, nullptr);

    // --- A test in English and one in German, each said with Return; both run green on their own.
    const QString english =
        u"Open Items, tap Add, type Desk Lamp into Name, tap Save Item and the list shows Desk Lamp"_qs;
    const QString german =
        u"Öffne Items, tippe auf Add, gib „Mutter M8“ in Name ein, tippe auf Save Item, dann zeigt die Liste Mutter M8"_qs;
    for (const QString& sentence : {english, german}) {
        const qsizetype before = store.project()->tests.size();
        // QTest types ASCII keys only: the German letters and quotes arrive as a dictated text would.
        if (std::ranges::all_of(sentence, [](QChar c) { return c.unicode() < 0x80; })) {
            journeyType(view->field(), sentence);
        } else {
            view->field()->setText(sentence);
            QTest::keyClick(view->field(), Qt::Key_Return);
        }
        ASSERT_TRUE(journeyWaitFor([&] { return store.project()->tests.size() == before + 1 && !view->isReading(); }))
            << view->problem().value_or(QString()).toStdString();
        EXPECT_TRUE(view->field()->text().isEmpty());
    }
    ASSERT_EQ(testsTabSentences(store), (QStringList{english, german}));
    const AppTest englishTest = store.project()->tests.at(0);
    const AppTest germanTest = store.project()->tests.at(1);
    EXPECT_TRUE(englishTest.unclear.isEmpty()) << englishTest.unclear.join(u" | "_qs).toStdString();
    EXPECT_TRUE(germanTest.unclear.isEmpty()) << germanTest.unclear.join(u" | "_qs).toStdString();
    ASSERT_TRUE(journeyWaitFor([&] { return testsTabAllRan(store, TestResult::Verdict::passed); }));
    JourneyApp::settle();
    QWidget* germanCard = view->card(germanTest.id);
    ASSERT_NE(germanCard, nullptr);
    EXPECT_EQ(testsTabTexts(TestsView::labels(germanCard, u"sentence"_qs)), QStringList{german});
    EXPECT_EQ(testsTabTexts(TestsView::labels(germanCard, u"verdict"_qs)), QStringList{u"green"_qs});
    EXPECT_EQ(testsTabTexts(TestsView::labels(germanCard, u"step"_qs)),
              (QStringList{u"Open ScreenItems"_qs, u"Tap BarButtonAddItem"_qs,
                           u"Type \u201CMutter M8\u201D into TextFieldNewItemName"_qs, u"Tap ButtonSaveItem"_qs,
                           u"Expect ListBoxItems to have a row with \u201CMutter M8\u201D"_qs}));
    EXPECT_TRUE(TestsView::labels(germanCard, u"failure"_qs).isEmpty());
    journeyShot(tab, u"tests-1-green"_qs);

    // --- Run All: both green, and the console's summary is the store's.
    // When the run writes its summary it is still under way, and the tab shows so.
    QList<bool> busyAtEachVerdict;
    const auto watch = QObject::connect(&store.log(), &ActivityLog::entriesChanged, view, [&] {
        busyAtEachVerdict << (view->isRunning() && view->progress()->isVisible() && !view->runAllButton()->isEnabled());
    });
    QTest::mouseClick(view->runAllButton(), Qt::LeftButton);
    ASSERT_TRUE(journeyWaitFor([&] { return !view->isRunning(); }));
    QObject::disconnect(watch);
    EXPECT_EQ(busyAtEachVerdict, QList<bool>{true});
    EXPECT_EQ(store.log().entries().first().message, u"Tests: 2 green, 0 red"_qs);
    EXPECT_FALSE(view->progress()->isVisible());

    // --- The app broken: the Save button's saving step taken off on the wiring board.
    const auto save = journeyObject(*store.project(), u"ButtonSaveItem"_qs);
    ASSERT_TRUE(save);
    KScreenPtr form;
    for (const auto& screen : store.project()->screens)
        if (screen->name == u"ScreenNewItem"_qs) form = screen;
    ASSERT_TRUE(form);
    journeyShowScreen(*window, form);
    const StepOwner owner = StepOwner::handler(save->id, ActionTrigger::tapped);
    WireWindow* wire = journeyOpenFlow(*window, save, u"Tapped"_qs);
    ASSERT_NE(wire, nullptr);
    WireBoardView* board = wire->sheet()->board();
    const auto steps = store.ownerSteps(owner);
    const auto saving = std::ranges::find(steps, ActionVerb::saveRecord, [](const ActionRulePtr& step) { return step->verb; });
    ASSERT_NE(saving, steps.end());
    journeyBoardClick(board, board->layout().frames.value((*saving)->id).center());
    ASSERT_EQ(store.selectedStepIDs(), QSet<QUuid>{(*saving)->id});
    QTest::mouseClick(wire->sheet()->removeButton(), Qt::LeftButton);
    JourneyApp::settle();
    ASSERT_EQ(store.ownerSteps(owner).size(), steps.size() - 1);
    QTest::mouseClick(wire->sheet()->closeButton(), Qt::LeftButton);
    JourneyApp::settle();

    // --- Run again: both red, each saying where it failed; a click on the failure finds the list.
    tab->raise();
    QTest::mouseClick(view->runAllButton(), Qt::LeftButton);
    ASSERT_TRUE(journeyWaitFor([&] { return !view->isRunning(); }));
    ASSERT_TRUE(testsTabAllRan(store, TestResult::Verdict::failed));
    EXPECT_EQ(store.log().entries().at(2).message, u"Tests: 0 green, 2 red"_qs);
    JourneyApp::settle();
    QWidget* englishCard = view->card(englishTest.id);
    ASSERT_NE(englishCard, nullptr);
    EXPECT_EQ(testsTabTexts(TestsView::labels(englishCard, u"verdict"_qs)), QStringList{u"red"_qs});
    const auto failures = TestsView::labels(englishCard, u"failure"_qs);
    ASSERT_EQ(failures.size(), 1);
    const QString expectation = u"Expect ListBoxItems to have a row with \u201CDesk Lamp\u201D: "_qs;
    EXPECT_TRUE(failures.first()->text().startsWith(expectation)) << failures.first()->text().toStdString();
    EXPECT_GT(failures.first()->text().size(), expectation.size()) << "the failure says no reason";
    journeyShot(tab, u"tests-2-red"_qs);
    const auto list = journeyObject(*store.project(), u"ListBoxItems"_qs);
    ASSERT_TRUE(list);
    store.select(nullptr);
    QTest::mouseClick(failures.first(), Qt::LeftButton);
    JourneyApp::settle();
    EXPECT_EQ(store.selectedObjectID(), list->id);
    ASSERT_TRUE(store.currentScreen());
    EXPECT_EQ(store.currentScreen()->name, u"ScreenItems"_qs);
    journeyShot(window, u"tests-3-failure-shown"_qs);

    // --- A test removed from its card, and brought back with Undo.
    j.seamsOf(window).clock->advance(UndoHistory::foldMilliseconds + 100);
    ChromeButton* remove = TestsView::cardButton(view->card(germanTest.id), u"Remove"_qs);
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    JourneyApp::settle();
    ASSERT_EQ(testsTabSentences(store), QStringList{english});
    EXPECT_EQ(view->card(germanTest.id), nullptr);
    QAction* undo = journeyMenuItem(window, u"Edit"_qs, u"Undo"_qs);
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    JourneyApp::settle();
    EXPECT_EQ(testsTabSentences(store), (QStringList{english, german}));
    EXPECT_NE(view->card(germanTest.id), nullptr);
    EXPECT_EQ(store.ownerSteps(owner).size(), steps.size() - 1) << "the undo took back more than the removal";
}
