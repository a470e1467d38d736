// The wiring board's side panel by keyboard: from the board Tab comes to the chosen step's own
// fields first, then its condition and its edits, each stop ringed and none that takes keys without
// a mark; "Only if…" hands the keyboard to the condition it makes.

#include "designer/flow/FlowSupport.h"

#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowSidePanel.h"
#include "designer/flow/FlowWindow.h"
#include "designer/flow/WireBoardView.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/sessions/ProjectSessions.h"
#include "designer/steps/ConditionEditor.h"
#include "designer/steps/StepGapsView.h"
#include "support/TabWalk.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

struct FlowKeysFixture : FlowFixture
{
    ProjectSessions sessions;
    QUuid session = QUuid::createUuid();
    std::unique_ptr<WireWindow> window;

    FlowKeysFixture()
    {
        sessions.registerStore(store.get(), session);
        window = std::make_unique<WireWindow>(sessions, StoreFlowTarget{session, save->id, ActionTrigger::tapped});
        window->resize(1100, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        flowSettle();
    }
    ~FlowKeysFixture() { window.reset(); }
    WireBoardView* board() const { return window->sheet()->board(); }
    WireInspectorView* panel() const { return window->sheet()->inspector(); }
    void choose(const ActionRulePtr& step)
    {
        store->selectStep(step->id, false);
        flowSettle();
        board()->setFocus(Qt::TabFocusReason);
        flowSettle();
    }
};

} // namespace

// From the board, Tab goes to what the step does (its text, the wire beside it), then "Only if…"
// and "Ask first…", then the edits; every stop shows the ring, and typing at the first one writes
// the step's text.
TEST(FlowKeyboard, FromTheBoardTabReachesTheStepsTextFirstThenItsConditionAndEdits)
{
    FlowKeysFixture f;
    f.choose(f.alert);
    StepGapsView* gaps = f.panel()->gapsView();
    ASSERT_FALSE(gaps->rows().isEmpty());
    QWidget* text = gaps->rows().first()->field();
    auto* field = text->findChild<InspectorTextField*>();
    ASSERT_NE(field, nullptr);
    ConditionEditor* condition = gaps->conditionEditor();

    QList<QWidget*> wanted{field->edit(), text->findChild<QWidget*>(u"wireMenu"_qs), condition->onlyIfButton(),
                           condition->askFirstButton()};
    for (ChromeButton* edit : {f.panel()->earlierButton(), f.panel()->laterButton(), f.panel()->duplicateButton(),
                               f.panel()->removeButton()})
        if (edit->isEnabled()) wanted << edit;
    QList<QWidget*> seen;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const QImage before = f.window->grab().toImage();
        pressKey(Qt::Key_Tab);
        flowSettle();
        seen << QApplication::focusWidget();
        EXPECT_TRUE(showsMark(seen.last(), before)) << "stop " << i;
    }
    EXPECT_EQ(seen, wanted);

    // Back to the text by Shift+Tab, where typing writes the step's text.
    while (QApplication::focusWidget() != field->edit() && seen.size() < 40) {
        pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        seen << QApplication::focusWidget();
    }
    ASSERT_EQ(QApplication::focusWidget(), field->edit());
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(u"Saved!"_qs);
    flowSettle();
    EXPECT_EQ(f.alert->stringValue, u"Saved!"_qs);
}

// "Only if…" pressed by Return makes the condition and hands the keyboard to its first menu, not to
// the button under it; the condition's x takes it away and gives the keyboard back to "Only if…".
TEST(FlowKeyboard, OnlyIfHandsTheKeyboardToTheConditionItMakes)
{
    FlowKeysFixture f;
    f.choose(f.alert);
    ConditionEditor* condition = f.panel()->gapsView()->conditionEditor();
    condition->onlyIfButton()->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Return);
    flowSettle();
    ASSERT_NE(f.alert->condition, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), condition->subjectMenu());

    condition->removeButton()->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Space);
    flowSettle();
    EXPECT_EQ(f.alert->condition, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), condition->onlyIfButton());
}
