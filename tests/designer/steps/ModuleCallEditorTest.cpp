/*
 * Tests the editor of a step that calls a module: choosing or making the module, giving its inputs
 * typed text or a binding, and cutting a binding again. CallFixture puts a screen, two modules and
 * a store together and shows the editor; the tests act on its menus, buttons and setters and read
 * the outcome from the step. A module has to be chosen first, because the input rows come from its
 * parameters. After an undo the step must be fetched from the store again. The last test reaches
 * the same editor through StepGapsView.
 */
#include "designer/steps/ModuleCallEditor.h"
#include "designer/steps/StepGapsView.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "store/ProjectStore.h"
#include "support/ProjectFixtures.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace kv {
namespace {

using V = ActionVerb;

KelvaModulePtr moduleWith(const QString& name, QList<ModuleParameterPtr> parameters = {})
{
    auto module = std::make_shared<KelvaModule>(name);
    module->parameters = std::move(parameters);
    return module;
}

// The step holds the module's id and not a pointer, so two modules can call each other without
// owning each other.
ActionRulePtr callOf(const KelvaModulePtr& module)
{
    return test::step(V::callModule, [&](ActionRule& s) { s.moduleID = module->id; });
}

// A button on a screen with a name field and a list, whose Tapped handler calls a module.
struct CallFixture
{
    // Members are initialised in the order they are declared, so the screen comes before the
    // controls placed on it. Their order, NameField, Lines, Go, is also the order the binding menu
    // is expected to list.
    KScreenPtr screen = test::screen(u"Orders"_qs);
    std::shared_ptr<KTextField> name = test::place<KTextField>(screen, u"NameField"_qs);
    std::shared_ptr<KListBox> list = test::place<KListBox>(screen, u"Lines"_qs);
    std::shared_ptr<KButton> button = test::place<KButton>(screen, u"Go"_qs, u"Go"_qs);
    // The three inputs differ on purpose: one with a name alone, a number with the default "1",
    // and a boolean without a default. Their placeholders are told apart by this.
    KelvaModulePtr greet = moduleWith(u"Greet"_qs, {std::make_shared<ModuleParameter>(u"Who"_qs),
                                                    std::make_shared<ModuleParameter>(u"Times"_qs,
                                                                                      ModuleParameter::Kind::number, u"1"_qs),
                                                    std::make_shared<ModuleParameter>(u"Loud"_qs,
                                                                                      ModuleParameter::Kind::boolean)});
    // Shares the input name Who with Greet, so a change of module can show what becomes of an
    // argument already given.
    KelvaModulePtr other = moduleWith(u"Other"_qs, {std::make_shared<ModuleParameter>(u"Who"_qs)});
    ActionRulePtr step = test::step(V::callModule);
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<ModuleCallEditor> editor;

    CallFixture()
    {
        // The handler gets the very step the fixture keeps, so tests can read f.step directly as
        // long as no undo has replaced it.
        test::handle(*button, ActionTrigger::tapped, {step});
        store = std::make_unique<ProjectStore>(
            KelvasterProject::make(u"Shop"_qs, u"s"_qs, {.screens = {screen}, .modules = {greet, other}}), std::nullopt);
        StoreCore::of(*store).resetHistory();
        // The editor refers to the store. It is declared after it and therefore destroyed before
        // it.
        editor = std::make_unique<ModuleCallEditor>(*store, StepOwner::handler(button->id, ActionTrigger::tapped), step,
                                                    screen);
        editor->show();
        QApplication::setActiveWindow(editor.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
};

TEST(ModuleCallEditor, ChoosesAModuleAndShowsOneRowPerInput)
{
    CallFixture f;
    EXPECT_EQ(f.editor->moduleMenu()->shownText(), u"Choose a module"_qs);
    EXPECT_EQ(f.editor->moduleButton()->title(), u"New Module"_qs);
    EXPECT_TRUE(f.editor->inputNames().isEmpty());
    const auto before = f.store->undoCount();
    // Entry 0 is Greet, the first module of the project. The pick must cost exactly one undo step.
    f.editor->moduleMenu()->choose(0);
    EXPECT_EQ(f.step->moduleID, f.greet->id);
    EXPECT_EQ(f.store->undoCount(), before + 1);
    EXPECT_EQ(f.editor->moduleButton()->title(), u"Open"_qs);
    EXPECT_EQ(f.editor->inputNames(), (QStringList{u"Who"_qs, u"Times"_qs, u"Loud"_qs}));
    EXPECT_EQ(f.editor->literalField(u"Who"_qs)->edit()->placeholderText(), u"Text"_qs);
    // A default is shown as the placeholder; without one the input's kind decides, giving "Text"
    // or "Yes/No".
    EXPECT_EQ(f.editor->literalField(u"Times"_qs)->edit()->placeholderText(), u"1"_qs);
    EXPECT_EQ(f.editor->literalField(u"Loud"_qs)->edit()->placeholderText(), u"Yes/No"_qs);

    // The same button that would have made a module now opens the chosen one, as its title has
    // changed to Open.
    QTest::mouseClick(f.editor->moduleButton(), Qt::LeftButton);
    EXPECT_EQ(f.store->editingModuleID(), f.greet->id);
    EXPECT_TRUE(f.store->wantsModuleWindow());
}

TEST(ModuleCallEditor, TypedTextIsStoredKeystrokeByKeystrokeWithoutLosingTheCaret)
{
    CallFixture f;
    f.editor->chooseModule(f.greet->id);
    auto* field = f.editor->literalField(u"Who"_qs);
    ASSERT_NE(field, nullptr);
    field->edit()->setFocus();
    // Each keystroke is one change mark (the store may fold quick ones into one undo step).
    const auto before = f.store->revision();
    QTest::keyClicks(field->edit(), u"Ann"_qs);
    EXPECT_EQ(f.step->arguments.value(u"Who"_qs).literal, u"Ann"_qs);
    EXPECT_FALSE(f.step->arguments.value(u"Who"_qs).valueRef.has_value());
    // Three letters give three revisions, so the text is stored at each key and not when the field
    // is left.
    EXPECT_EQ(f.store->revision(), before + 3);
    // The same pointer means the row was not rebuilt by its own edit. A rebuild would replace the
    // field in mid-word and take the focus and caret with it.
    EXPECT_EQ(f.editor->literalField(u"Who"_qs), field);
    EXPECT_TRUE(field->edit()->hasFocus());
}

TEST(ModuleCallEditor, BindsAnInputToAFieldOfTheScreenAndCutsTheBinding)
{
    CallFixture f;
    f.editor->chooseModule(f.greet->id);
    // Typed text is put in first so that the check further down can show that binding clears it.
    f.editor->setLiteral(u"Who"_qs, u"typed"_qs);
    auto* menu = f.editor->bindingMenu(u"Who"_qs);
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (auto* action : menu->actions())
        if (!action->isSeparator()) titles.append(action->text());
    // Each control is offered with one property: the text of the field and the button, the
    // selected row of the list.
    EXPECT_EQ(titles, (QStringList{u"NameField.Text"_qs, u"Lines.SelectedRow"_qs, u"Go.Text"_qs}));
    for (auto* action : menu->actions())
        if (action->text() == u"Lines.SelectedRow"_qs) action->trigger();
    const auto argument = f.step->arguments.value(u"Who"_qs);
    ASSERT_TRUE(argument.valueRef.has_value());
    // The binding is stored as the object's id and a property; the title "Lines.SelectedRow" is
    // just how it is shown.
    EXPECT_EQ(argument.valueRef->objectID, f.list->id);
    EXPECT_EQ(argument.valueRef->property, ValueRef::Property::selectedRow);
    EXPECT_TRUE(argument.literal.isEmpty());
    ASSERT_NE(f.editor->boundLabel(u"Who"_qs), nullptr);
    EXPECT_EQ(f.editor->boundLabel(u"Who"_qs)->text(), u"Lines.SelectedRow"_qs);

    // Cutting leaves the input empty. The text typed before the binding does not come back, and
    // the row shows a literal field again.
    QTest::mouseClick(f.editor->cutButton(u"Who"_qs), Qt::LeftButton);
    EXPECT_FALSE(f.step->arguments.value(u"Who"_qs).valueRef.has_value());
    EXPECT_TRUE(f.step->arguments.value(u"Who"_qs).literal.isEmpty());
    ASSERT_NE(f.editor->literalField(u"Who"_qs), nullptr);
    EXPECT_TRUE(f.editor->literalField(u"Who"_qs)->text().isEmpty());
}

TEST(ModuleCallEditor, ArgumentsStayWhenAnotherModuleIsChosen)
{
    CallFixture f;
    f.editor->chooseModule(f.greet->id);
    f.editor->setLiteral(u"Who"_qs, u"Ann"_qs);
    // Arguments are kept under the input's name. Other has an input Who as well, so "Ann" appears
    // there without being typed again.
    f.editor->chooseModule(f.other->id);
    EXPECT_EQ(f.editor->inputNames(), QStringList{u"Who"_qs});
    EXPECT_EQ(f.editor->literalField(u"Who"_qs)->text(), u"Ann"_qs);
}

TEST(ModuleCallEditor, AfterUndoItEditsTheStepOfTheRestoredProject)
{
    CallFixture f;
    const auto owner = StepOwner::handler(f.button->id, ActionTrigger::tapped);
    f.editor->chooseModule(f.greet->id);
    // The history began after the step was in place, so this takes back the choice of module and
    // leaves the step itself.
    f.store->undo();
    ASSERT_EQ(f.store->ownerSteps(owner).size(), 1);
    EXPECT_FALSE(f.store->ownerSteps(owner).first()->moduleID.has_value());
    EXPECT_EQ(f.editor->moduleButton()->title(), u"New Module"_qs);
    f.editor->chooseModule(f.other->id);
    // Read through the store and not from f.step, which may no longer belong to the project. An
    // editor still holding the old step would leave this one without a module.
    EXPECT_EQ(f.store->ownerSteps(owner).first()->moduleID, f.other->id);
}

TEST(ModuleCallEditor, NewModuleIsMadeCalledAndOpened)
{
    CallFixture f;
    QTest::mouseClick(f.editor->moduleButton(), Qt::LeftButton);
    // The fixture has two modules; the new one is added at the end, and the step calls it at once.
    ASSERT_EQ(f.store->project()->modules.size(), 3);
    EXPECT_EQ(f.step->moduleID, f.store->project()->modules.last()->id);
    EXPECT_TRUE(f.store->wantsModuleWindow());
    EXPECT_EQ(f.editor->moduleButton()->title(), u"Open"_qs);
}

TEST(ModuleCallEditor, AModuleIsNotOfferedWhatLeadsBackToIt)
{
    // The calls are B to A, C to B, and D and E to each other; A calls nothing.
    auto a = moduleWith(u"A"_qs), b = moduleWith(u"B"_qs), c = moduleWith(u"C"_qs), d = moduleWith(u"D"_qs),
         e = moduleWith(u"E"_qs);
    b->steps = {callOf(a)};
    c->steps = {callOf(b)};
    d->steps = {callOf(e)};
    e->steps = {callOf(d)};
    const auto project = KelvasterProject::make(u"P"_qs, u"p"_qs, {.modules = {a, b, c, d, e}});
    const auto names = [&](const StepOwner& owner) {
        QStringList result;
        for (const auto& module : ModuleCallEditor::offeredModules(*project, owner)) result.append(module->name);
        return result;
    };
    // A is left out itself, B calls it, and C reaches it through B. D and E lead only to each
    // other, so they are offered, and the search has to end in spite of their circle.
    EXPECT_EQ(names(StepOwner::module(a->id)), (QStringList{u"D"_qs, u"E"_qs}));
    // A handler is not a module, so no call can lead back to it and all five are offered.
    EXPECT_EQ(names(StepOwner::handler(QUuid::createUuid(), ActionTrigger::tapped)).size(), 5);
    // A call inside a branch arm does not count.
    auto branch = test::step(V::branch);
    branch->thenSteps = {callOf(a)};
    // B now calls A from within an arm alone. That frees B, and with it C, whose only way to A
    // went through B; A itself stays out.
    b->steps = {branch};
    EXPECT_EQ(names(StepOwner::module(a->id)), (QStringList{u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}));
}

TEST(ModuleCallEditor, BoundTextNamesTheInputTheObjectOrNothing)
{
    CallFixture f;
    ValueRef input;
    input.parameterName = u"Amount"_qs;
    EXPECT_EQ(ModuleCallEditor::boundText(input, *f.store->project()), u"Amount"_qs);
    ValueRef object;
    // The property is left at its default, which reads as Text for this field.
    object.objectID = f.name->id;
    EXPECT_EQ(ModuleCallEditor::boundText(object, *f.store->project()), u"NameField.Text"_qs);
    // An id that no object has stands for a deleted control, and the text falls back to a dash.
    object.objectID = QUuid::createUuid();
    EXPECT_EQ(ModuleCallEditor::boundText(object, *f.store->project()), u"—"_qs);
}

} // namespace
} // namespace kv

namespace kv {
namespace {

TEST(ModuleCallEditor, TheStepGapsOfACallModuleStepAreThisEditor)
{
    CallFixture f;
    // Declared after the fixture, so the view is destroyed before the store it refers to.
    StepGapsView gaps(*f.store, StepOwner::handler(f.button->id, ActionTrigger::tapped), f.step->id);
    gaps.show();
    auto* editor = gaps.findChild<ModuleCallEditor*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->moduleMenu()->shownText(), u"Choose a module"_qs);
    const auto before = f.store->undoCount();
    editor->moduleMenu()->choose(0);
    EXPECT_EQ(f.store->ownedStep(StepOwner::handler(f.button->id, ActionTrigger::tapped), f.step->id)->moduleID,
              f.greet->id);
    // Inside the gaps view the pick must still be one undo step, the same as in the editor on its
    // own.
    EXPECT_EQ(f.store->undoCount(), before + 1);
}

} // namespace
} // namespace kv
