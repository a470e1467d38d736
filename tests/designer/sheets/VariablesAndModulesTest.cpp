/*
 * Works the variable editors, the Modules sheet and the side windows as a person would, then reads
 * the project and the store behind them. Input goes to a widget, the editor writes through the
 * store, and the checks look at the model as well as at what the widgets show afterwards. Flows
 * built straight in the model are announced with markChanged when the widgets have to take them
 * in. The clock is moved on with settle() where two edits must be separate undo steps, and the
 * queued events are run where a layout has to be finished first.
 */
#include "SheetsSupport.h"

#include "analysis/ExportProblem.h"
#include "analysis/SwiftGenerator.h"
#include "core/authoring/WireLayout.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/ModuleParameter.h"
#include "core/values/ColumnType.h"
#include "designer/flow/FlowSidePanel.h"
#include "designer/flow/WireBoardView.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/common/VariableRow.h"
#include "designer/sessions/ProjectSessions.h"
#include "designer/sheets/ModuleInputsAndSchedule.h"
#include "designer/sheets/ModuleSheetView.h"
#include "designer/sheets/ModuleWindow.h"
#include "designer/common/OwnerVariablesEditors.h"
#include "designer/common/VariableRow.h"
#include "designer/sheets/VariableWindow.h"
#include "designer/sheets/VariablesEditor.h"
#include "designer/kit/SymbolBrowser.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kv {
namespace {

using test::SheetsFixture;

TEST(VariablesEditorTest, AddsAppVariablesAndTellsWhereKeptValuesAreWritten)
{
    SheetsFixture f;
    // The demo's own variables go, so that the empty state shows and the new names start from
    // Value.
    f.project().variables.clear();
    f.project().bundleIdentifier = u"com.example.contacts"_qs;
    QStringList revealed;
    // The callback only collects the paths, so no file manager opens during the test.
    auto* editor = f.show(new VariablesEditor(*f.store, [&](const QString& path) { revealed << path; }));
    EXPECT_TRUE(editor->emptyText()->isVisible());
    EXPECT_TRUE(editor->emptyText()->text().startsWith(u"Nothing yet. A variable is the app's own note"_qs));
    EXPECT_FALSE(editor->headings()->isVisible());
    EXPECT_FALSE(editor->keepExplanation()->isVisible());

    test::click(editor->addButton());
    test::click(editor->addButton());
    ASSERT_EQ(editor->rows().size(), 2);
    EXPECT_EQ(editor->rows()[0]->variable().name, u"Value"_qs);
    // Value is taken by the first variable, so the second gets a number after it.
    EXPECT_EQ(editor->rows()[1]->variable().name, u"Value2"_qs);
    EXPECT_TRUE(editor->keepExplanation()->isVisible());
    // While no variable is kept, the line takes the first one as its example. Once Value2 is kept,
    // the line names that one instead, as checked below.
    EXPECT_EQ(editor->keyLine()->text(), u"Under the key kelvaster.com.example.contacts.kelvaster.variable.Value"_qs);

    test::click(editor->rows()[1]->keepSwitch());
    EXPECT_TRUE(f.project().variables[1].isRemembered);
    EXPECT_EQ(editor->rows()[1]->keepSwitch()->toolTip(), u"Kept on the device between runs."_qs);
    EXPECT_EQ(editor->keyLine()->text(), u"Under the key kelvaster.com.example.contacts.kelvaster.variable.Value2"_qs);

    EXPECT_EQ(editor->showButton()->title(), u"Show in File Manager"_qs) << "the Finder is not on this desktop";
    test::click(editor->showButton());
    ASSERT_EQ(revealed.size(), 1);
    // The revealed path only has to be the beginning of the preferences path, so a folder above
    // the file passes as well as the file itself.
    EXPECT_TRUE(VariablesEditor::previewPreferencesURL().startsWith(revealed[0]));

    const QString home = QDir::homePath();
    // The home folder is folded into one part, ~, and the rest gives one part for each folder and
    // one for the file.
    EXPECT_EQ(VariablesEditor::pathParts(home + u"/Library/Preferences/x.plist"_qs),
              (QStringList{u"~"_qs, u"Library"_qs, u"Preferences"_qs, u"x.plist"_qs}));
}

namespace {

// The variables editor shown over a project whose only variables are two new ones.
VariablesEditor* editorWithTwoVariables(SheetsFixture& f)
{
    f.project().variables.clear();
    auto* editor = f.show(new VariablesEditor(*f.store, [](const QString&) {}));
    test::click(editor->addButton());
    test::click(editor->addButton());
    // Keeps the two additions apart from the test's first edit in the undo history.
    f.settle();
    return editor;
}

} // namespace

// Follows one row through type, places, start value, name and deletion. After each input the model
// is read, not only the widget, which shows that the row writes to the store's project.
TEST(VariablesEditorTest, ARowEditsThroughTheStoreAndRefusesATakenName)
{
    SheetsFixture f;
    auto* editor = editorWithTwoVariables(f);
    auto* row = editor->rows()[1];
    // The menu lists the types in the order of the enum, so a type's number is also its place in
    // the menu.
    row->typeMenu()->menu()->actions()[int(ColumnType::amount)]->trigger();
    EXPECT_EQ(f.project().variables[1].type, ColumnType::amount);
    // The row is asked for anew after a write, so the check does not depend on the earlier row
    // widget still being the one shown.
    EXPECT_TRUE(editor->rows()[1]->placesBlock()->isVisible());
    EXPECT_EQ(editor->rows()[1]->startField()->edit()->placeholderText(), u"0.00"_qs);

    // Typed places are cut to a whole number and held between 0 and 6: 2.7 gives 2, -1 gives 0 and
    // 9 gives 6.
    const std::pair<QString, qint64> places[] = {{u"2.7"_qs, 2}, {u"-1"_qs, 0}, {u"9"_qs, 6}};
    for (const auto& [typed, stored] : places) {
        test::retype(editor->rows()[1]->placesField()->edit(), typed, true);
        EXPECT_EQ(f.project().variables[1].scale, stored) << qPrintable(typed);
    }
    // Text has no places, so their block hides, while the 6 left by the last entry stays in the
    // model for a later change of type.
    editor->rows()[1]->typeMenu()->menu()->actions()[int(ColumnType::text)]->trigger();
    EXPECT_FALSE(editor->rows()[1]->placesBlock()->isVisible());
    EXPECT_EQ(f.project().variables[1].scale, 6) << "the places stay with the variable";

    // Return is not pressed here: the start value reaches the model while it is being typed.
    test::typeInto(editor->rows()[1]->startField()->edit(), u"ab"_qs);
    EXPECT_EQ(f.project().variables[1].startValue, u"ab"_qs);
    // Value belongs to the first row, so this rename is refused and Value2 stays. The next one is
    // free and goes in with the blanks around it trimmed.
    test::retype(editor->rows()[1]->nameField()->edit(), u"Value"_qs, true);
    EXPECT_EQ(f.project().variables[1].name, u"Value2"_qs) << "another variable has that name";
    test::retype(editor->rows()[1]->nameField()->edit(), u" Customer "_qs, true);
    EXPECT_EQ(f.project().variables[1].name, u"Customer"_qs);
    // Without this pause the undo below could take back the rename together with the deletion.
    f.settle();

    test::click(editor->rows()[0]->deleteButton());
    ASSERT_EQ(editor->rows().size(), 1);
    EXPECT_EQ(editor->rows()[0]->variable().name, u"Customer"_qs);
    f.store->undo();
    EXPECT_EQ(editor->rows().size(), 2);
}

TEST(VariablesEditorTest, ANameTakenInAnotherLetterCaseIsRefusedWithItsReasonUnderTheField)
{
    SheetsFixture f;
    auto* editor = editorWithTwoVariables(f);
    // The first row takes the name with a capital, so that the second row's count differs from it
    // in letter case only.
    test::retype(editor->rows()[0]->nameField()->edit(), u"Count"_qs, true);
    f.settle();
    ASSERT_EQ(f.project().variables[0].name, u"Count"_qs);
    auto* row = editor->rows()[1];
    EXPECT_FALSE(row->nameRefusal()->isVisible());
    test::retype(row->nameField()->edit(), u"count"_qs, true);
    f.settle();
    // The row is fetched again before its refusal is read, as the attempt may have replaced the
    // widget.
    row = editor->rows()[1];
    EXPECT_EQ(f.project().variables[1].name, u"Value2"_qs);
    EXPECT_TRUE(row->nameRefusal()->isVisible());
    EXPECT_EQ(row->nameRefusal()->text(), u"There is already a variable called Count: names that differ only in "
                                          u"letter case are one name in the app."_qs);
    // The same sentence goes to the store's status message, so the two texts must not drift apart.
    EXPECT_EQ(f.store->statusMessage(), row->nameRefusal()->text());
    // Typing again takes the reason away; a free name is taken.
    test::retype(row->nameField()->edit(), u"Total"_qs, true);
    f.settle();
    EXPECT_EQ(f.project().variables[1].name, u"Total"_qs);
    EXPECT_FALSE(editor->rows()[1]->nameRefusal()->isVisible());
}

TEST(OwnerVariablesEditorTest, AScreenAndAModuleListOnlyTheirOwnVariables)
{
    SheetsFixture f;
    f.project().variables.clear();
    // An app variable comes first and takes the name Value. It must not appear in the screen's
    // list, and it forces the screen's first variable to be called Value2.
    f.store->addVariable(ProjectVariable::Scope::app());
    const auto screen = f.project().screens[0];
    auto* screens = f.show(new ScreenVariablesEditor(*f.store, screen->id));
    // An empty list has the long button title and a hint. The first variable shortens the title to
    // Add and hides the hint, and deleting the last one brings both back, as the module's editor
    // shows at the end.
    EXPECT_EQ(screens->addButton()->title(), u"Add a variable"_qs);
    EXPECT_TRUE(screens->hint()->isVisible());
    EXPECT_TRUE(screens->rows().isEmpty());
    test::click(screens->addButton());
    ASSERT_EQ(screens->rows().size(), 1);
    EXPECT_EQ(screens->rows()[0]->variable().name, u"Value2"_qs) << "names are unique over the project";
    EXPECT_EQ(screens->addButton()->title(), u"Add"_qs);
    EXPECT_FALSE(screens->hint()->isVisible());

    auto* row = screens->rows()[0];
    EXPECT_FALSE(row->isOpen());
    EXPECT_FALSE(row->startBlock()->isVisible());
    // A new row starts closed. Opening it shows the start value but not the places, which this
    // variable's type does not have.
    test::click(row->disclosure());
    EXPECT_TRUE(row->startBlock()->isVisible());
    EXPECT_FALSE(row->placesBlock()->isVisible());
    EXPECT_EQ(row->disclosure()->toolTip(), u"Hide what it starts at"_qs);
    EXPECT_EQ(row->keepSwitch(), nullptr) << "only app variables are kept";

    const auto module = f.store->addModule();
    auto* modules = new ModuleVariablesEditor(*f.store, module->id);
    // The screen's editor stays in the window beside this one, so the test can check later that
    // the module's variables do not reach it.
    f.place(modules);
    for (int i = 0; i < 3; ++i)
        test::click(modules->addButton());
    ASSERT_EQ(modules->rows().size(), 3);
    // The widths are right only after the queued layout requests have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(modules->rows()[2]->width(), 210);
    EXPECT_EQ(screens->rows().size(), 1);
    // The rows move up after each deletion, so deleting the first one three times empties the
    // list.
    for (int i = 0; i < 3; ++i)
        test::click(modules->rows()[0]->deleteButton());
    EXPECT_EQ(modules->addButton()->title(), u"Add a variable"_qs);
    EXPECT_TRUE(modules->hint()->isVisible());
    // The hint is the last visible label of the emptied editor, so its text is the last line.
    EXPECT_EQ(test::shownTexts(modules).split(u'\n').last(),
              u"Something the module keeps while it works — a running total, the row it is on. It starts afresh "
              u"on every call, so two callers cannot tread on each other."_qs);
}

// A module's variable of a long name shows its name whole in its chip, which grows for it; one of
// a short name keeps the chip's usual width.
TEST(OwnerVariablesEditorTest, AModuleVariablesChipShowsItsNameWhole)
{
    SheetsFixture f;
    f.project().variables.clear();
    const auto module = f.store->addModule();
    auto* modules = new ModuleVariablesEditor(*f.store, module->id);
    f.place(modules);
    test::click(modules->addButton());
    test::click(modules->addButton());
    ASSERT_EQ(modules->rows().size(), 2);
    // The rename goes through the store and not through the field, so the chip has to grow for a
    // change made elsewhere. An empty result means the name was accepted.
    ASSERT_FALSE(f.store->renameVariable(modules->rows()[0]->variable(), u"PeopleCountedToday"_qs).has_value());
    QCoreApplication::processEvents();
    auto* row = modules->rows()[0];
    EXPECT_EQ(row->nameField()->shownText(), u"PeopleCountedToday"_qs);
    EXPECT_GT(row->width(), 210);
    // The growth belongs to the one chip: its neighbour keeps the width of 210.
    EXPECT_EQ(modules->rows()[1]->width(), 210);
    EXPECT_EQ(modules->rows()[1]->nameField()->shownText(), modules->rows()[1]->variable().name);
}

// Takes two modules from the empty state through naming, calling and removal back to the empty
// state. The calls are placed by hand in a button's handler, so that the removal has a caller to
// name.
TEST(ModuleSheetViewTest, AddsListsAndRemovesModulesSayingWhatCalledThem)
{
    SheetsFixture f;
    f.project().modules.clear();
    auto* editor = f.show(new ModuleSheetView({}, *f.store, 1.0));
    EXPECT_TRUE(editor->emptyState()->isVisible());
    EXPECT_FALSE(editor->removeButton()->isVisible());
    test::click(editor->addButton());
    test::click(editor->addButton());
    ASSERT_EQ(f.project().modules.size(), 2);
    EXPECT_EQ(f.project().modules[1]->name, u"Module2"_qs);
    // A module just added becomes the current one.
    EXPECT_EQ(editor->currentModule(), f.project().modules[1]);
    EXPECT_TRUE(editor->moduleRows()[1]->property("isShown").toBool());

    // A screen's handler calls Module twice and a nested call does not count.
    const auto module = f.project().modules[0];
    auto call = ActionRule::make(ActionVerb::callModule);
    call->moduleID = module->id;
    auto again = ActionRule::make(ActionVerb::callModule);
    again->moduleID = module->id;
    auto button = f.project().screens[0]->allObjects().last();
    button->handlers = {EventHandler::make(ActionTrigger::tapped, {call, again})};
    module->steps = {ActionRule::make(ActionVerb::showAlert)};
    // The handler and the steps were written straight into the model, so the change is announced
    // before the sheet's labels are read.
    kv::test::markChanged(*f.store);
    // Both calls stand in one handler, so the use count is 1: it counts callers and not calls.
    EXPECT_EQ(ModuleSheetView::subtitle(*module, *f.store), u"1 step · 0 in · used 1×"_qs);
    EXPECT_EQ(editor->moduleRows()[0]->findChild<QLabel*>(u"moduleSubtitle"_qs)->text(), u"1 step · 0 in · used 1×"_qs);

    test::click(editor->moduleRows()[0]);
    EXPECT_EQ(f.store->editingModuleID(), module->id);
    // Trimmed, this is the other module's name. The rename is refused, the name stays Module, and
    // the reason goes to the status message.
    test::retype(editor->nameField()->edit(), u"  Module2 "_qs, true);
    EXPECT_EQ(f.store->statusMessage(), u"A module called Module2 already exists."_qs);
    EXPECT_EQ(module->name, u"Module"_qs);
    test::typeInto(editor->summaryField()->edit(), u"Sends"_qs);
    EXPECT_EQ(module->summary, u"Sends"_qs);
    // The chip opens the symbol browser inside the field, and a click on a cell writes the icon to
    // the module.
    test::click(editor->iconField()->chip());
    ASSERT_TRUE(editor->iconField()->isBrowsing());
    ASSERT_TRUE(editor->iconField()->browser()->cell(u"star"_qs));
    test::click(editor->iconField()->browser()->cell(u"star"_qs));
    EXPECT_EQ(module->icon, u"star"_qs);
    EXPECT_EQ(editor->iconField()->shownName(), u"star"_qs);

    test::click(editor->removeButton());
    EXPECT_EQ(f.project().modules.size(), 1);
    // Removal empties the id in the calling steps and leaves the steps themselves in the flow. The
    // test still holds one of them and can look.
    EXPECT_FALSE(call->moduleID.has_value());
    ASSERT_TRUE(f.store->statusMessage().has_value());
    EXPECT_EQ(*f.store->statusMessage(),
              u"Module was called from "_qs + button->name + u" · Tapped — those steps now call nothing."_qs);
    // The module that is left moves to the front and becomes current, so the next click on the
    // remove button takes that one.
    EXPECT_EQ(editor->currentModule(), f.project().modules[0]);
    test::click(editor->removeButton());
    EXPECT_TRUE(editor->emptyState()->isVisible());
}

// Every place in a flow a module call can stand, derived from the verbs that hold steps of their
// own: the top of a flow, and under each such verb (each way of an If, the arm of a Depending On),
// one level and two levels deep. A verb that comes to hold steps without a place here fails the
// test until it has one.
QList<QList<ActionRulePtr>> callPlaces(const QUuid& moduleID)
{
    // Makes a new rule on every call, so that no two places share one step object.
    const auto call = [&] {
        auto made = ActionRule::make(ActionVerb::callModule);
        made->moduleID = moduleID;
        return made;
    };
    // The ways a step list can stand inside a verb that holds steps, each wrapping the list.
    QList<std::function<ActionRulePtr(QList<ActionRulePtr>)>> wraps;
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        if (!holdsSteps(verb)) continue;
        switch (verb) {
        case ActionVerb::forEachRow:
            wraps.append([](QList<ActionRulePtr> steps) {
                auto loop = ActionRule::make(ActionVerb::forEachRow);
                loop->thenSteps = std::move(steps);
                return loop;
            });
            break;
        case ActionVerb::branch:
            // A branch gives two wraps, one for each list. The flag is captured by value because
            // the lambda is run long after this loop has ended.
            for (const bool yes : {true, false})
                wraps.append([yes](QList<ActionRulePtr> steps) {
                    auto branch = ActionRule::make(ActionVerb::branch);
                    (yes ? branch->thenSteps : branch->elseSteps) = std::move(steps);
                    return branch;
                });
            break;
        case ActionVerb::choose:
            // The steps do not stand directly under the choose verb: an arm for the value Yes lies
            // between them and carries the list.
            wraps.append([](QList<ActionRulePtr> steps) {
                auto arm = ActionRule::make(ActionVerb::whenValue);
                arm->stringValue = u"Yes"_qs;
                arm->thenSteps = std::move(steps);
                auto choose = ActionRule::make(ActionVerb::choose);
                choose->thenSteps = {arm};
                return choose;
            });
            break;
        case ActionVerb::whenValue:
            break; // an arm stands only in a Depending On, which is a place above
        default:
            ADD_FAILURE() << "no place for a call under " << rawText(verb).toStdString();
        }
    }
    QList<QList<ActionRulePtr>> places{{call()}};
    // Four wraps give 1 + 4 × (1 + 4) = 21 places: the top, four of one level and sixteen of two.
    // The top stays first and a two-level place comes last, which the test below relies on when it
    // takes first() and last().
    for (const auto& wrap : wraps) {
        // An alert goes in front, so that the step holding the call is not always the first of its
        // flow.
        places.append({ActionRule::make(ActionVerb::showAlert), wrap({call()})});
        for (const auto& inner : wraps) places.append({wrap({inner({call()})})});
    }
    return places;
}

// Compares two separate accounts of the same calls: the sentence the sheet gives on removal and
// the problems the export checks find afterwards. If one of them missed a kind of nesting, the
// lists would no longer agree.
TEST(ModuleSheetViewTest, AModuleCalledAnywhereInAFlowCountsAndIsNamedWhereTheExportChecksFindIt)
{
    SheetsFixture f;
    KelvasterProject& app = f.project();
    const auto fee = KelvaModule::make(u"Fee"_qs);
    fee->steps = {ActionRule::make(ActionVerb::showAlert)};
    app.modules = {fee};
    const auto screen = app.screens.first();
    // Each place stands in a flow of its own: a button's tap; and the top and the deepest place also
    // in another module and in the app's own handlers.
    const QList<QList<ActionRulePtr>> places = callPlaces(fee->id);
    // The two lists grow together, one entry for each calling flow: callers holds the names as the
    // sheet's sentence gives them, flowPlaces the beginnings of the locations the export checks
    // report.
    QStringList callers;
    QStringList flowPlaces;
    const auto other = KelvaModule::make(u"Tally"_qs);
    other->steps = callPlaces(fee->id).last();
    app.modules.append(other);
    callers << other->name;
    flowPlaces << u"Module Tally, step "_qs;
    for (qsizetype i = 0; i < places.size(); ++i) {
        auto button = std::make_shared<KButton>(u"Place"_qs + QString::number(i + 1), u"Go"_qs);
        button->handlers = {EventHandler::make(ActionTrigger::tapped, places.at(i))};
        screen->scrollForm->append(button);
        callers << button->name + u" · Tapped"_qs;
        // The text runs on past the button's name, so that Place1 does not also match Place10.
        flowPlaces << screen->name + u" · "_qs + button->name + u" · Tapped, step "_qs;
    }
    app.app->handlers = {EventHandler::make(ActionTrigger::cameBack, callPlaces(fee->id).first())};
    // The app's handler is added last because the sentence lists the callers in this order: the
    // other module, the screen's buttons, then the app.
    callers << app.app->name + u" · "_qs + title(ActionTrigger::cameBack);
    flowPlaces << u"App · CameBack, step "_qs;
    kv::test::markChanged(*f.store);

    const QString gone = u"CallModule points at a module that is gone."_qs;
    const auto goneAt = [&] {
        QStringList at;
        // The checks run afresh on every call, so the same lambda serves before and after the
        // removal.
        for (const ExportProblem& problem : exportProblems(app, SwiftGenerator(app)))
            if (problem.reason == gone) at << problem.location;
        return at;
    };
    // Nothing may point at a missing module yet, or the later finds could not be put down to the
    // removal.
    ASSERT_EQ(goneAt(), QStringList());

    auto* editor = f.show(new ModuleSheetView({}, *f.store, 1.0));
    // With 21 places this reads 23: one for Tally, one for each button and one for the app's
    // handler.
    const QString used = u"1 step · 0 in · used "_qs + QString::number(callers.size()) + u"×"_qs;
    EXPECT_EQ(ModuleSheetView::subtitle(*fee, *f.store), used);
    EXPECT_EQ(editor->moduleRows()[0]->findChild<QLabel*>(u"moduleSubtitle"_qs)->text(), used);

    // The remove button acts on the current module, so Fee is picked first and Tally is left
    // alone.
    test::click(editor->moduleRows()[0]);
    ASSERT_EQ(editor->currentModule(), fee);
    test::click(editor->removeButton());
    ASSERT_EQ(app.modules.size(), 1);
    const QString sentence = u"Fee was called from "_qs + callers.join(u", "_qs) + u" — those steps now call nothing."_qs;
    EXPECT_EQ(f.store->statusMessage().value_or(QString()), sentence);
    // Said in the window where the module was removed, too.
    EXPECT_TRUE(editor->removalNote()->isVisible());
    EXPECT_EQ(editor->removalNote()->text(), sentence);
    // The flows the sentence names are the flows the export checks find calling nothing, one call
    // each, and no step calls the module any more.
    const QStringList found = goneAt();
    // Equal sizes, together with exactly one match for each expected beginning, mean that neither
    // list holds a flow the other lacks.
    EXPECT_EQ(found.size(), flowPlaces.size()) << found.join(u'\n').toStdString();
    for (const QString& place : flowPlaces)
        EXPECT_EQ(std::ranges::count_if(found, [&](const QString& at) { return at.startsWith(place); }), 1)
            << place.toStdString();
    // Tally holds its call two levels down, so the steps are flattened before the id is looked
    // for.
    for (const auto& step : flattenSteps(other->steps))
        EXPECT_FALSE(step->moduleID == fee->id);
}

TEST(ModuleSheetViewTest, ZoomTidyInputsAndSchedule)
{
    SheetsFixture f;
    f.project().modules.clear();
    auto* editor = f.show(new ModuleSheetView({}, *f.store, 1.0));
    QStringList labels;
    // Each press adds 0.15 and the zoom stops at 2. The text cuts the fraction off: 1.15 is held
    // as slightly less than that in binary, so it reads 114%, and the seventh press reaches the
    // limit of 200%.
    for (int i = 0; i < 8; ++i) {
        editor->zoomIn();
        labels << editor->zoomText()->text();
    }
    EXPECT_EQ(labels, (QStringList{u"114%"_qs, u"129%"_qs, u"144%"_qs, u"159%"_qs, u"174%"_qs, u"189%"_qs,
                                   u"200%"_qs, u"200%"_qs}));

    test::click(editor->addButton());
    const auto module = f.project().modules[0];
    auto nested = ActionRule::make(ActionVerb::showAlert);
    // Both the branch and the alert inside it are given a position, so tidying has to reach nested
    // steps as well as the top ones.
    nested->position = WirePosition{10, 20};
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->position = WirePosition{1, 2};
    branch->thenSteps << nested;
    module->steps = {branch};
    f.settle();
    const auto undos = f.store->undoCount();
    editor->tidy();
    EXPECT_FALSE(branch->position.has_value());
    EXPECT_FALSE(nested->position.has_value());
    // Clearing both positions is a single undo step, however many steps were moved by hand.
    EXPECT_EQ(f.store->undoCount(), undos + 1);

    auto* schedule = editor->scheduleRow();
    EXPECT_EQ(schedule->menu()->shownText().endsWith(u"Only when it is called"_qs), true);
    EXPECT_FALSE(schedule->footnote()->isVisible());
    // The 3 chosen here is a place in the menu, while the 3 in the expected schedule is the hour a
    // daily schedule starts with.
    schedule->menu()->choose(3);
    EXPECT_EQ(module->schedule, ModuleSchedule::daily(3, 0));
    // Typed hours are cut to a whole number and held between 0 and 23: 24 gives 23, -5 gives 0 and
    // 7.9 gives 7.
    const std::pair<QString, qint64> hours[] = {{u"24"_qs, 23}, {u"-5"_qs, 0}, {u"7.9"_qs, 7}};
    for (const auto& [typed, stored] : hours) {
        test::retype(editor->scheduleRow()->hourField()->edit(), typed, true);
        EXPECT_EQ(module->schedule.hour, stored) << qPrintable(typed);
    }
    // The minutes stop at 59, so 75 becomes 59, and the hour stays at the 7 left by the last
    // entry.
    test::retype(editor->scheduleRow()->minuteField()->edit(), u"75"_qs, true);
    EXPECT_EQ(module->schedule, ModuleSchedule::daily(7, 59));
    // The menu says when the module runs: its own time, not the time a daily schedule starts at.
    EXPECT_TRUE(editor->scheduleRow()->menu()->shownText().endsWith(u"Once a day, at 07:59"_qs))
        << editor->scheduleRow()->menu()->shownText().toStdString();
    EXPECT_TRUE(editor->scheduleRow()->footnote()->isVisible());

    test::click(editor->inputButton());
    test::click(editor->inputButton());
    EXPECT_EQ(module->parameters[1]->name, u"input2"_qs);
    // With inputs present a sentence takes the menu's place, yet the schedule stays in the model
    // unchanged.
    EXPECT_TRUE(editor->scheduleRow()->inputsSentence()->isVisible());
    EXPECT_FALSE(editor->scheduleRow()->menu()->isVisible());
    EXPECT_EQ(module->schedule, ModuleSchedule::daily(7, 59)) << "the schedule is kept";
    test::click(editor->inputsStrip()->chips()[0].remove);
    // Only input2 is left after the removal. The new input is the second again, but that name is
    // taken, so it becomes input3.
    test::click(editor->inputButton());
    EXPECT_EQ(module->parameters[1]->name, u"input3"_qs);
    // The keys go to the end of the first chip's name, which turns input2 into input2x.
    test::typeInto(editor->inputsStrip()->chips()[0].name->edit(), u"x"_qs);
    EXPECT_EQ(module->parameters[0]->name, u"input2x"_qs);
    editor->inputsStrip()->chips()[0].kind->choose(2);
    EXPECT_EQ(module->parameters[0]->kind, ModuleParameter::Kind::boolean);
}

// Measures the undo count around each kind of field. The count shows that one edit makes one step,
// and the undo that follows shows that the step brings the earlier value back.
TEST(ModuleSheetViewTest, TheSummaryScheduleAndInputFieldsWriteOneUndoStepEachThatUndoes)
{
    SheetsFixture f;
    f.project().modules.clear();
    auto* editor = f.show(new ModuleSheetView({}, *f.store, 1.0));
    test::click(editor->addButton());
    const auto module = f.project().modules[0];
    f.settle();

    auto undos = f.store->undoCount();
    test::typeInto(editor->summaryField()->edit(), u"S"_qs);
    EXPECT_EQ(module->summary, u"S"_qs);
    EXPECT_EQ(f.store->undoCount(), undos + 1);
    f.store->undo();
    // After an undo the module is reached through the store again, as the pointer taken earlier
    // may no longer be the object the project holds.
    EXPECT_EQ(f.store->project()->modules[0]->summary, QString());
    f.settle();

    undos = f.store->undoCount();
    editor->scheduleRow()->menu()->choose(3);
    EXPECT_EQ(f.store->project()->modules[0]->schedule, ModuleSchedule::daily(3, 0));
    EXPECT_EQ(f.store->undoCount(), undos + 1);
    // Sets the choice from the menu apart from the typed hour, which is why the count below rises
    // by two in all.
    f.settle();
    test::retype(editor->scheduleRow()->hourField()->edit(), u"9"_qs, true);
    EXPECT_EQ(f.store->project()->modules[0]->schedule, ModuleSchedule::daily(9, 0));
    EXPECT_EQ(f.store->undoCount(), undos + 2);
    // One undo takes back the hour alone: 9 returns to 3 and the schedule stays daily.
    f.store->undo();
    EXPECT_EQ(f.store->project()->modules[0]->schedule, ModuleSchedule::daily(3, 0));
    f.settle();
    EXPECT_EQ(editor->scheduleRow()->hourField()->edit()->text(), u"3"_qs) << "the field shows the undone hour";

    test::click(editor->inputButton());
    // The added input is closed off as a step of its own before the count is taken, so the change
    // of kind is measured alone.
    f.settle();
    undos = f.store->undoCount();
    ASSERT_EQ(editor->inputsStrip()->chips().size(), 1);
    editor->inputsStrip()->chips()[0].kind->choose(2);
    // This reference is read only before the undo. Afterwards the parameter is looked up again
    // through the store.
    const auto& input = *f.store->project()->modules[0]->parameters[0];
    EXPECT_EQ(input.kind, ModuleParameter::Kind::boolean);
    EXPECT_EQ(f.store->undoCount(), undos + 1);
    f.store->undo();
    EXPECT_EQ(f.store->project()->modules[0]->parameters[0]->kind, ModuleParameter::Kind::text);
}

TEST(ModuleSheetViewTest, WritesRefreshTheValuesInPlaceAndTheFieldTypedIntoKeepsItsFocus)
{
    SheetsFixture f;
    f.project().modules.clear();
    auto* editor = f.show(new ModuleSheetView({}, *f.store, 1.0));
    test::click(editor->addButton());
    const auto module = f.project().modules[0];
    // These widgets are remembered and compared at the end: the same pointers mean that the sheet
    // was refreshed and not built again.
    auto* summary = editor->summaryField();
    auto* board = editor->board();
    auto* detail = editor->findChild<QWidget*>(u"moduleDetail"_qs);

    // Two keys are needed here. If the first write replaced the field, the second key would be
    // lost with the old one.
    test::typeInto(summary->edit(), u"ab"_qs);
    EXPECT_EQ(module->summary, u"ab"_qs) << "both keys land in the same field";
    EXPECT_TRUE(summary->edit()->hasFocus());

    // Writes from elsewhere show at once, the rows and the focus left as they are.
    ASSERT_TRUE(f.store->setModuleProperty(module->id, u"icon", u"star"_qs));
    ASSERT_TRUE(f.store->setScheduleProperty(module->id, u"kind", u"everyHour"_qs));
    EXPECT_EQ(editor->iconField()->shownName(), u"star"_qs);
    EXPECT_TRUE(editor->scheduleRow()->menu()->shownText().endsWith(u"Every hour"_qs));
    EXPECT_TRUE(editor->scheduleRow()->footnote()->isVisible());
    ASSERT_TRUE(f.store->setModuleProperty(module->id, u"icon", QString()));
    EXPECT_EQ(editor->iconField()->shownName(), u"cube"_qs) << "no icon is the default icon";
    EXPECT_EQ(editor->summaryField(), summary);
    EXPECT_EQ(editor->board(), board);
    EXPECT_EQ(editor->findChild<QWidget*>(u"moduleDetail"_qs), detail);
    EXPECT_TRUE(summary->edit()->hasFocus());
    EXPECT_EQ(summary->edit()->cursorPosition(), 2);
}

// Follows two windows as their sessions come and go. A window shows the project of its own id
// while that is open, then another open one, and a plain text when none is left.
TEST(SideWindowTest, WindowsShowTheirProjectOrTheFrontOneOrNone)
{
    const SideWindowTarget target{QUuid::createUuid()};
    EXPECT_EQ(SideWindowTarget::fromJSON(target.toJSON()), target);
    // A missing sessionID and a value that is no id both give no target at all, rather than a
    // target with a null id.
    EXPECT_FALSE(SideWindowTarget::fromJSON(R"({"session":"x"})").has_value());
    EXPECT_FALSE(SideWindowTarget::fromJSON(R"({"sessionID":"not an id"})").has_value());

    ProjectSessions sessions;
    {
        ModuleWindow lonely(target, sessions);
        // The window itself is not shown, so isVisible() would be false in any case. isVisibleTo
        // asks whether the text would appear along with the window.
        EXPECT_TRUE(lonely.noProjectText()->isVisibleTo(&lonely));
        EXPECT_EQ(lonely.noProjectText()->text(), u"No project is open."_qs);
    }
    SheetsFixture a;
    SheetsFixture b;
    a.project().name = u"Vidozo"_qs;
    b.project().name = QString();
    const QUuid aID = QUuid::createUuid();
    const QUuid bID = QUuid::createUuid();
    // The sessions get a bare pointer: the fixtures go on owning the stores.
    sessions.registerStore(a.store.get(), aID);
    sessions.registerStore(b.store.get(), bID);
    ModuleWindow modules(SideWindowTarget{aID}, sessions);
    VariableWindow variables(SideWindowTarget{bID}, sessions);
    EXPECT_EQ(modules.windowTitle(), u"Modules — Vidozo"_qs);
    // An empty project name leaves the title ending in the dash and its blank.
    EXPECT_EQ(variables.windowTitle(), u"Variables — "_qs);
    ASSERT_NE(modules.editor(), nullptr);
    ASSERT_NE(variables.editor(), nullptr);
    EXPECT_EQ(modules.shownStore(), a.store.get());

    sessions.close(aID);
    EXPECT_EQ(modules.shownStore(), b.store.get()) << "the front project once its own window closed";
    EXPECT_EQ(modules.windowTitle(), u"Modules — "_qs);
    // With the last session closed there is nothing to fall back on, so the store is null and the
    // text comes out of hiding.
    sessions.close(bID);
    EXPECT_EQ(variables.shownStore(), nullptr);
    EXPECT_FALSE(variables.noProjectText()->isHidden());
}

} // namespace

// Checks that the sheet, its board and its inspector follow one another: the board draws the
// current module's flow, the inspector follows the selected step, and the zoom passes from the
// sheet to the board.
TEST(ModuleSheetViewTest, TheModulesFlowIsOnTheWiringBoardWithItsInspector)
{
    SheetsFixture f;
    f.project().modules.clear();
    auto* editor = f.show(new ModuleSheetView({}, *f.store, 1.0));
    test::click(editor->addButton());
    const auto module = f.project().modules[0];
    auto alert = ActionRule::make(ActionVerb::showAlert);
    auto back = ActionRule::make(ActionVerb::goBack);
    module->steps = {alert, back};
    kv::test::markChanged(*f.store);
    f.settle();
    QCoreApplication::processEvents();

    ASSERT_NE(editor->board(), nullptr);
    EXPECT_EQ(editor->board()->scope().module, module);
    // The module's own node and one card per step, laid out again after the edit.
    QStringList kinds;
    // Each node is named by the step it stands for, so an unexpected one would show up as other
    // and a missing one would shorten the list.
    for (const auto& node : editor->board()->layout().nodes)
        kinds << (node.kind == WireNode::Kind::module ? u"module"_qs
                  : node.step == alert               ? u"alert"_qs
                  : node.step == back                ? u"back"_qs
                                                     : u"other"_qs);
    EXPECT_EQ(kinds, (QStringList{u"module"_qs, u"alert"_qs, u"back"_qs}));
    // With no step selected the inspector gives the narration of the flow.
    EXPECT_EQ(editor->flowInspector()->panel(), WireInspectorView::Panel::narration);

    // Picking a step shows it in the inspector; the board zooms with the sheet.
    f.store->selectStep(alert->id, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->flowInspector()->panel(), WireInspectorView::Panel::step);
    editor->zoomIn();
    // One press adds 0.15 to the starting zoom of 1.0, and the board has to take on the same
    // value.
    EXPECT_DOUBLE_EQ(editor->board()->zoom(), 1.15);

    // A second module swaps the board's flow.
    test::click(editor->addButton());
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->board()->scope().module, f.project().modules[1]);
}

} // namespace kv

namespace kv {
namespace {

// An input added to a module shows whole in the inputs row, its name field and its kind menu at
// their full height, and the kinds read as a table's columns read them.
TEST(ModuleSheetViewTest, AnAddedInputShowsWholeAndItsKindsReadAsColumnTypesDo)
{
    SheetsFixture f;
    f.project().modules.clear();
    auto* editor = f.show(new ModuleSheetView({}, *f.store, 1.0));
    editor->window()->resize(1280, 800);
    test::click(editor->addButton());
    QApplication::processEvents();
    // The checks run after the first input and again after the second, since a later chip could
    // squeeze an earlier one.
    for (int added = 1; added <= 2; ++added) {
        SCOPED_TRACE(added);
        test::click(editor->inputButton());
        QApplication::processEvents();
        auto* strip = editor->inputsStrip();
        ASSERT_EQ(strip->chips().size(), added);
        for (const auto& chip : strip->chips()) {
            ASSERT_TRUE(chip.chip->isVisible());
            // The size hint is the height a widget asks for, so anything less would cut off part
            // of the chip.
            EXPECT_GE(chip.chip->height(), chip.chip->sizeHint().height());
            EXPECT_GE(chip.name->height(), chip.name->minimumSizeHint().height());
            EXPECT_GE(chip.kind->height(), chip.kind->sizeHint().height());
            // The chip lies inside the strip's row, nothing of it cut off below.
            const QRect inStrip(chip.chip->mapTo(strip, QPoint(0, 0)), chip.chip->size());
            EXPECT_TRUE(strip->rect().contains(inStrip)) << inStrip.height() << " in " << strip->height();
        }
    }
    // Text, a number, and the yes-or-no a column calls Yes/No.
    QStringList kinds;
    for (const auto& item : editor->inputsStrip()->chips()[0].kind->items()) kinds << item.title;
    // This is also the order the menu's choose() counts in, so entry 2 is the yes-or-no kind. Two
    // of the titles are taken from the column types, which ties the wording of the two menus
    // together.
    EXPECT_EQ(kinds, (QStringList{title(ColumnType::text), u"Number"_qs, title(ColumnType::boolean)}));
    EXPECT_EQ(kinds.last(), u"Yes/No"_qs);
}

} // namespace
} // namespace kv

namespace kv {
namespace {

// On a laptop's screen at twice the scale (1920 by 1080 pixels, 960 by 540 points) the Modules
// sheet fits: it asks for no more than the screen holds, and in a window of that room its Close
// and every input of four, which wrap onto a second row, lie inside the window.
TEST(ModuleSheetViewTest, TheSheetAndFourInputsFitAScreenAtTwiceTheScale)
{
    test::SheetsFixture f;
    f.project().modules.clear();
    auto* editor = f.show(new ModuleSheetView({}, *f.store, 1.0));
    // The screen's room less a window manager's title bar.
    const QSize room(960, 540 - 24);
    // The larger of the two sizes counts in each direction, so a minimum set by hand is held to
    // the limit as well as the one the layout asks for.
    const QSize least = editor->minimumSizeHint().expandedTo(editor->minimumSize());
    EXPECT_LE(least.width(), room.width());
    EXPECT_LE(least.height(), room.height());
    // The window is made 940 by 516 before the inputs are added, so they have to find their places
    // within that width.
    editor->window()->resize(room.width() - 20, room.height());
    test::click(editor->addButton());
    for (int i = 0; i < 4; ++i) test::click(editor->inputButton());
    QApplication::processEvents();
    QWidget* window = editor->window();
    ASSERT_EQ(editor->inputsStrip()->chips().size(), 4);
    for (const auto& chip : editor->inputsStrip()->chips()) {
        ASSERT_TRUE(chip.chip->isVisible());
        // The chip's corner is mapped to window coordinates first, as its own position is relative
        // to its parent. The whole rectangle has to lie inside, not just the corner.
        const QRect inWindow(chip.chip->mapTo(window, QPoint(0, 0)), chip.chip->size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << chip.name->text().toStdString();
    }
    const auto buttons = window->findChildren<ChromeButton*>();
    const auto close = std::ranges::find_if(buttons, [](ChromeButton* b) { return b->title() == u"Close"_qs; });
    // The search gives end() when no button has that title, and this stops the test before end()
    // is read.
    ASSERT_NE(close, buttons.end());
    EXPECT_TRUE(window->rect().contains(QRect((*close)->mapTo(window, QPoint(0, 0)), (*close)->size())));
}

} // namespace
} // namespace kv
