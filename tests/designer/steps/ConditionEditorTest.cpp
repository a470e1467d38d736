/*
 * Exercises the condition part of a step's editor by clicking its buttons and choosing from its
 * menus, then checks both the stored step and what the editor shows. GapsEditorFixture supplies
 * the store, the step and the view around the ConditionEditor. A choice travels from the menu into
 * the step's condition, and the editor then shows or hides its value field, column menu and remove
 * button to suit. The cases cover a screen's objects, variables, a branch, subjects and columns
 * that disappear, and a module's inputs and settings.
 */
#include "designer/steps/GapsEditorSupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ModuleParameter.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/steps/ConditionEditor.h"
#include "support/StoreMarks.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

TEST(ConditionEditorTest, AddEditAndRemoveAConditionAndAskFirst)
{
    GapsEditorFixture f(ActionVerb::showAlert);
    ConditionEditor* editor = f.view->conditionEditor();
    // The editor has two faces that replace each other: the pair of buttons while there is no
    // condition, and the stack once there is one. isVisibleTo asks about visibility relative to
    // the view, so the answer does not depend on the window being on screen.
    EXPECT_TRUE(editor->buttons()->isVisibleTo(f.view));
    EXPECT_FALSE(editor->stack()->isVisibleTo(f.view));
    EXPECT_EQ(editor->onlyIfButton()->title(), u"Only if\u2026"_qs);
    EXPECT_EQ(editor->askFirstButton()->title(), u"Ask first\u2026"_qs);

    QTest::mouseClick(editor->askFirstButton(), Qt::LeftButton);
    EXPECT_TRUE(f.step()->confirms);
    EXPECT_EQ(editor->askFirstButton()->title(), u"Asks first \u2713"_qs);

    f.tick();
    QTest::mouseClick(editor->onlyIfButton(), Qt::LeftButton);
    ASSERT_TRUE(f.step()->condition);
    // A new condition starts out complete, with the screen's Label as its subject and a test that
    // needs no value, so it can be evaluated before anything is chosen.
    EXPECT_EQ(f.step()->condition->subjectObjectID, f.named(u"Label"_qs)->id);
    EXPECT_EQ(f.step()->condition->test, ActionCondition::Test::isNotEmpty);
    EXPECT_TRUE(editor->stack()->isVisibleTo(f.view));
    EXPECT_FALSE(editor->buttons()->isVisibleTo(f.view));
    EXPECT_EQ(editor->header()->text(), u"ONLY IF"_qs);
    EXPECT_TRUE(editor->removeButton()->isVisibleTo(f.view));
    // Just the ending is compared, which leaves room for text in front of the object's name.
    EXPECT_EQ(editor->subjectMenu()->shownText().endsWith(u"Label"_qs), true);
    EXPECT_EQ(editor->testMenu()->shownText(), u"is not empty"_qs);
    // "is not empty" compares with nothing and a label has no columns, so both extra controls stay
    // hidden.
    EXPECT_FALSE(editor->valueField()->isVisibleTo(f.view));
    EXPECT_FALSE(editor->columnMenu()->isVisibleTo(f.view));

    f.tick();
    GapsEditorFixture::choose(editor->testMenu(), u"contains"_qs);
    EXPECT_EQ(f.step()->condition->test, ActionCondition::Test::contains);
    ASSERT_TRUE(editor->valueField()->isVisibleTo(f.view));
    f.tick();
    editor->valueField()->edit()->setFocus();
    QTest::keyClicks(editor->valueField()->edit(), u"VIP"_qs);
    // Typing reaches the step without Return or a change of focus.
    EXPECT_EQ(f.step()->condition->value, u"VIP"_qs);
    f.tick();
    GapsEditorFixture::choose(editor->testMenu(), u"is empty"_qs);
    EXPECT_FALSE(editor->valueField()->isVisibleTo(f.view));
    // Choosing a test without a value hides the field but keeps the text in the step, so "VIP" is
    // still there if a comparing test is chosen again.
    EXPECT_EQ(f.step()->condition->value, u"VIP"_qs);

    // A list box bound to a table offers its own text and the table's columns.
    f.tick();
    GapsEditorFixture::choose(editor->subjectMenu(), u"ListBox"_qs);
    ASSERT_TRUE(editor->columnMenu()->isVisibleTo(f.view));
    EXPECT_EQ(GapsEditorFixture::titles(editor->columnMenu()),
              (QStringList{u"its text"_qs, u"Name"_qs, u"Price"_qs}));
    f.tick();
    GapsEditorFixture::choose(editor->columnMenu(), u"Price"_qs);
    EXPECT_EQ(f.step()->condition->column, u"Price"_qs);
    f.tick();
    GapsEditorFixture::choose(editor->columnMenu(), u"its text"_qs);
    // "its text" is stored as no column at all and not as a column of that name.
    EXPECT_FALSE(f.step()->condition->column);

    f.tick();
    QTest::mouseClick(editor->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(f.step()->condition);
    // Asking first belongs to the step and not to its condition, so removing the condition leaves
    // it on.
    EXPECT_TRUE(f.step()->confirms);
    EXPECT_TRUE(editor->buttons()->isVisibleTo(f.view));

    // Each change was one undo step.
    f.store->undo();
    // A single undo brings back the removed condition with the last test chosen. The step is
    // fetched again through f.step() and not held across the undo.
    ASSERT_TRUE(f.step()->condition);
    EXPECT_EQ(editor->testMenu()->shownText(), u"is empty"_qs);
}

TEST(ConditionEditorTest, AVariableSubjectOffersNineTestsAndNoColumns)
{
    GapsEditorFixture f(ActionVerb::showAlert);
    ConditionEditor* editor = f.view->conditionEditor();
    QTest::mouseClick(editor->onlyIfButton(), Qt::LeftButton);
    f.tick();
    GapsEditorFixture::choose(editor->subjectMenu(), u"ListBox"_qs);
    f.tick();
    // This test makes sense for a list alone. It is chosen here so that the next change of subject
    // leaves it without meaning.
    GapsEditorFixture::choose(editor->testMenu(), u"has a selected row"_qs);
    f.tick();
    GapsEditorFixture::choose(editor->subjectMenu(), u"total"_qs);
    EXPECT_EQ(f.step()->condition->variableName, u"total"_qs);
    // A subject is either an object or a variable: choosing the variable clears the object's id,
    // so the condition never names both.
    EXPECT_FALSE(f.step()->condition->subjectObjectID);
    // "has a selected row" does not apply to a variable, so the condition falls back to the test a
    // new one starts with.
    EXPECT_EQ(f.step()->condition->test, ActionCondition::Test::isNotEmpty);
    EXPECT_EQ(editor->testMenu()->items().size(), 9);
    EXPECT_FALSE(GapsEditorFixture::titles(editor->testMenu()).contains(u"has a selected row"_qs));
    EXPECT_FALSE(editor->columnMenu()->isVisibleTo(f.view));
}

TEST(ConditionEditorTest, ABranchsQuestionCannotBeRemovedAndADeletedSubjectShowsAsMissing)
{
    GapsEditorFixture f(ActionVerb::branch);
    ConditionEditor* editor = f.view->conditionEditor();
    // A branch has no gaps of its own to fill in; the condition is all there is to edit.
    EXPECT_TRUE(f.view->rows().isEmpty());
    QTest::mouseClick(editor->onlyIfButton(), Qt::LeftButton);
    EXPECT_EQ(editor->header()->text(), u"THE QUESTION"_qs);
    // Without its question a branch would have nothing to decide on, so the button that removes a
    // condition from other steps is hidden.
    EXPECT_FALSE(editor->removeButton()->isVisibleTo(f.view));

    f.tick();
    GapsEditorFixture::choose(editor->subjectMenu(), u"ListBox"_qs);
    f.tick();
    GapsEditorFixture::choose(editor->columnMenu(), u"Price"_qs);
    // The id is noted while the list still exists, to be compared with what the step holds after
    // the deletion.
    const QUuid list = f.named(u"ListBox"_qs)->id;
    EXPECT_EQ(editor->columnMenu()->shownText(), u"Price"_qs);

    // The column is dropped from the table elsewhere: the menu says a column is wanted, the step keeps it.
    f.tick();
    // Price is the last of the two columns, Name and Price, so removeLast() takes exactly the one
    // the condition uses.
    f.store->project()->schema.tableNamed(u"Orders"_qs)->columns.removeLast();
    // The schema was edited directly and not through a store method, so the store has to be told
    // before the editor shows the change.
    kv::test::markChanged(*f.store);
    EXPECT_EQ(GapsEditorFixture::titles(editor->columnMenu()), (QStringList{u"its text"_qs, u"Name"_qs}));
    EXPECT_EQ(editor->columnMenu()->shownText(), u"\u2014"_qs);
    EXPECT_EQ(f.step()->condition->column, u"Price"_qs);
    f.tick();
    f.store->select(f.named(u"ListBox"_qs));
    f.store->deleteSelection();
    // Deleting the list does not rewrite the step: the condition keeps the old id, and the menu
    // asks for a new choice because nothing on the screen answers to it.
    EXPECT_EQ(f.step()->condition->subjectObjectID, list);
    EXPECT_EQ(editor->subjectMenu()->shownText(), u"Choose one"_qs);
    EXPECT_FALSE(editor->columnMenu()->isVisibleTo(f.view));
    EXPECT_FALSE(GapsEditorFixture::titles(editor->subjectMenu()).contains(u"ListBox"_qs));
}

// A step of a module computes from the module's inputs: its Only if offers the module's inputs,
// the module's own variables and the app's settings beside the screen's fields, and choosing one
// asks about it; a Calculate keeps its result in the module's own variable.
TEST(ConditionEditorTest, AModuleStepAsksAboutItsInputsVariablesAndSettingsAndKeepsResults)
{
    GapsEditorFixture f(ActionVerb::showAlert);
    // A module with two inputs and a variable of its own, made as a person makes them.
    const KelvaModulePtr module = f.store->addModule(u"Fees"_qs);
    // The two calls create the inputs that appear below under their default names, input1 and
    // input2.
    f.store->addModuleParameter(module);
    f.store->addModuleParameter(module);
    f.store->addVariable(VariableScope::module(module->id));
    // The variable just added is the last in the project's list, which is how it is found for
    // renaming.
    f.store->setVariableName(f.store->project()->variables.last().id, u"Due"_qs);
    const StepOwner owner = StepOwner::module(module->id);
    const ActionRulePtr step = f.store->addStep(ActionVerb::calculate, owner);
    // Turns the fixture's view to the module's step. From here on the step is looked up by its
    // owner and id.
    f.view->showStep(owner, step->id);

    // Calculate keeps the result in a variable the module sees, its own among them.
    auto* keep = qobject_cast<InspectorMenu*>(f.view->field(u"Keep in"_qs)->findChild<InspectorMenu*>());
    // The gap may be a container with the menu inside or the menu itself. The child is tried
    // first, then the field.
    if (!keep) keep = qobject_cast<InspectorMenu*>(f.view->field(u"Keep in"_qs));
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(GapsEditorFixture::titles(keep).contains(u"Due"_qs)) << GapsEditorFixture::titles(keep).join(u", "_qs).toStdString();
    f.tick();
    ASSERT_TRUE(GapsEditorFixture::choose(keep, u"Due"_qs));
    // For a Calculate the step's columnName holds the name of the variable that receives the
    // result.
    EXPECT_EQ(f.store->ownedStep(owner, step->id)->columnName, u"Due"_qs);

    ConditionEditor* editor = f.view->conditionEditor();
    f.tick();
    QTest::mouseClick(editor->onlyIfButton(), Qt::LeftButton);
    ASSERT_TRUE(f.store->ownedStep(owner, step->id)->condition);
    const QStringList subjects = GapsEditorFixture::titles(editor->subjectMenu());
    // Several sources meet in one menu: the module's two inputs, its own variable Due, and total
    // and units, which were there before the module.
    for (const QString& wanted : {u"input1"_qs, u"input2"_qs, u"Due"_qs, u"total"_qs, u"units"_qs})
        EXPECT_TRUE(subjects.contains(wanted)) << wanted.toStdString() << " in " << subjects.join(u", "_qs).toStdString();
    f.tick();
    ASSERT_TRUE(GapsEditorFixture::choose(editor->subjectMenu(), u"input2"_qs));
    const ActionConditionPtr asked = f.store->ownedStep(owner, step->id)->condition;
    EXPECT_EQ(asked->parameterName, u"input2"_qs);
    // An input is stored by name, and the object the new condition may have started with is
    // cleared.
    EXPECT_FALSE(asked->subjectObjectID);
    EXPECT_FALSE(GapsEditorFixture::titles(editor->testMenu()).contains(u"has a selected row"_qs));
    f.tick();
    ASSERT_TRUE(GapsEditorFixture::choose(editor->subjectMenu(), u"units"_qs));
    EXPECT_EQ(f.store->ownedStep(owner, step->id)->condition->preferenceName, u"units"_qs);
    // Moving from an input to a setting clears the input's name. The condition is fetched anew
    // because the earlier pointer was taken before this choice.
    EXPECT_FALSE(f.store->ownedStep(owner, step->id)->condition->parameterName);
    EXPECT_EQ(editor->subjectMenu()->shownText().endsWith(u"units"_qs), true);
}
