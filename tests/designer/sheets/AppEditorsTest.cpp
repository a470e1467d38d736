#include "SheetsSupport.h"

#include "../DesignerFixtures.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KScrollForm.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/sheets/AppEventsEditor.h"
#include "designer/sheets/AreasEditor.h"
#include "designer/sheets/PreferencesEditor.h"
#include "designer/kit/SymbolBrowser.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kv {
namespace {

using test::SheetsFixture;

KelvasterProjectPtr appEventsProject()
{
    return test::projectWith({{u"Orders"_qs, {}}, {u"Order"_qs, {}}, {u"Stock"_qs, {}}});
}

TEST(AppEventsEditorTest, ANewProjectShowsEveryEventUnlitWithItsExplanation)
{
    SheetsFixture f(appEventsProject());
    f.project().app->handlers.clear();
    auto* editor = f.show(new AppEventsEditor(*f.store));
    ASSERT_EQ(editor->eventRows().size(), 9);
    QStringList titles;
    for (const auto& row : editor->eventRows()) {
        titles << row.title->text();
        EXPECT_FALSE(row.dot->property("lit").toBool());
        EXPECT_EQ(row.summary->text(), AppEventsEditor::explanation(row.trigger));
        EXPECT_EQ(row.tag != nullptr, row.trigger == ActionTrigger::ended);
    }
    EXPECT_EQ(titles, (QStringList{u"Launched"_qs, u"Put Away"_qs, u"Came Back"_qs, u"Turned"_qs,
                                   u"Appearance Changed"_qs, u"Network Changed"_qs, u"Battery Low"_qs,
                                   u"Memory Low"_qs, u"Ended"_qs}));
    EXPECT_EQ(editor->eventRows().last().tag->text(), u"not always reported"_qs);
    EXPECT_EQ(editor->caption()->text(), u"This is where the app opens. Add steps to Launched below to open more "
                                         u"than one — the app then starts on a stack."_qs);
    EXPECT_EQ(editor->startMenu()->shownText(), u"Orders"_qs);
    QStringList conditions;
    for (const auto& fact : editor->factRows()) {
        conditions << fact.condition->text();
        EXPECT_FALSE(fact.value->isVisible()) << "no values while designing";
    }
    EXPECT_EQ(conditions.first(), u"only if App · Dark"_qs);
    EXPECT_EQ(conditions.last(), u"only if App · Screen"_qs);
}

TEST(AppEventsEditorTest, TheStartCaptionNamesTheScreensLaunchedOpensNestedOnesIncluded)
{
    SheetsFixture f(appEventsProject());
    const auto screens = f.project().screens;
    auto branch = ActionRule::make(ActionVerb::branch);
    auto open = ActionRule::make(ActionVerb::openScreen);
    open->targetObjectID = screens[0]->id;
    branch->thenSteps << open;
    auto modal = ActionRule::make(ActionVerb::presentModal);
    modal->targetObjectID = screens[1]->id;
    auto aimless = ActionRule::make(ActionVerb::openScreen);
    f.project().app->handlers = {EventHandler::make(ActionTrigger::launched, {branch, modal, aimless})};
    auto* editor = f.show(new AppEventsEditor(*f.store));
    EXPECT_EQ(editor->caption()->text(), u"Launched then opens Orders, then Order on top of it."_qs);
    EXPECT_TRUE(editor->eventRows().first().dot->property("lit").toBool());
    EXPECT_FALSE(editor->eventRows().first().summary->text().isEmpty());

    // Choosing another start screen is one change of the project.
    editor->startMenu()->choose(2);
    EXPECT_EQ(f.project().startScreenID, screens[2]->id);
    EXPECT_EQ(editor->startMenu()->shownText(), u"Stock"_qs);
    f.store->undo();
    EXPECT_EQ(f.project().startScreenID, screens[0]->id);
    EXPECT_EQ(editor->startMenu()->shownText(), u"Orders"_qs);

    f.project().startScreenID = QUuid::createUuid();
    kv::test::markChanged(*f.store);
    EXPECT_EQ(editor->startMenu()->shownText(), u"Choose a screen"_qs);
}

TEST(AppEventsEditorTest, ClickingAnEventSelectsTheAppAndAsksForItsBoardEveryTime)
{
    SheetsFixture f(appEventsProject());
    auto* editor = f.show(new AppEventsEditor(*f.store));
    QList<ProjectStore::FlowTarget> asked;
    QObject::connect(f.store.get(), &ProjectStore::flowTargetChanged, [&] {
        if (const auto& target = f.store->flowTarget()) {
            asked << *target;
            f.store->setFlowTarget(std::nullopt);
        }
    });
    for (int i = 0; i < 2; ++i)
        test::click(editor->eventRows()[2].row);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].objectID, f.project().app->id);
    EXPECT_EQ(asked[0].trigger, ActionTrigger::cameBack);
    EXPECT_EQ(f.store->selectedObject(), f.project().app);
    EXPECT_EQ(f.store->selectedTrigger(), ActionTrigger::cameBack);
}

TEST(PreferencesEditorTest, AddingSettingsAndGroupsNamesThemAndOpensTheNewOne)
{
    SheetsFixture f;
    f.project().preferences.clear();
    auto* editor = f.show(new PreferencesEditor(*f.store));
    EXPECT_TRUE(editor->groups().isEmpty());
    ASSERT_TRUE(editor->addSettingButton()->isVisible());
    EXPECT_TRUE(editor->addSettingButton()->isProminent());
    test::click(editor->addSettingButton());
    ASSERT_EQ(f.project().preferences.size(), 1);
    const auto first = f.project().preferences[0];
    EXPECT_EQ(first.name, u"Setting"_qs);
    EXPECT_EQ(first.group, u"General"_qs);
    EXPECT_EQ(first.kind, AppPreference::Kind::toggle);
    EXPECT_EQ(editor->editing(), first.id);
    EXPECT_FALSE(editor->addSettingButton()->isVisible());
    ASSERT_NE(editor->row(first.id)->editor, nullptr);
    EXPECT_EQ(editor->row(first.id)->usage->text(), u"unused"_qs);
    EXPECT_EQ(editor->row(first.id)->usage->toolTip(), u"Nothing reads this yet."_qs);

    test::click(editor->addGroupButton());
    test::click(editor->addGroupButton());
    QStringList groups;
    for (const auto& block : editor->groups())
        groups << block.name->value();
    EXPECT_EQ(groups, (QStringList{u"General"_qs, u"New Group"_qs, u"New Group 2"_qs}));
    EXPECT_EQ(editor->editing(), f.project().preferences.last().id);

    test::click(editor->groups()[0].add);
    EXPECT_EQ(f.project().preferences[1].name, u"Setting4"_qs) << "lands after the last of its group";
    EXPECT_EQ(f.project().preferences[1].group, u"General"_qs);
}

TEST(PreferencesEditorTest, TheOpenSettingIsEditedFieldByFieldAndRenamedOnReturn)
{
    SheetsFixture f;
    f.project().preferences.clear();
    auto* editor = f.show(new PreferencesEditor(*f.store));
    test::click(editor->addSettingButton());
    const QUuid id = f.project().preferences[0].id;
    f.settle();

    auto* row = editor->row(id);
    test::typeInto(row->shownAs->edit(), u"Show totals"_qs);
    EXPECT_EQ(f.project().preferences[0].title, u"Show totals"_qs);
    EXPECT_EQ(editor->row(id)->title->text(), u"Show totals"_qs);
    f.settle();

    // A switch's default reads Ja as on; turning it writes yes or no.
    f.project().preferences[0].defaultValue = u" Ja"_qs;
    kv::test::markChanged(*f.store);
    EXPECT_TRUE(editor->row(id)->defaultSwitch->isOn());
    test::click(editor->row(id)->defaultSwitch);
    test::click(editor->row(id)->defaultSwitch);
    EXPECT_EQ(f.project().preferences[0].defaultValue, u"yes"_qs);

    editor->row(id)->kindMenu->choose(3);
    ASSERT_EQ(f.project().preferences[0].kind, AppPreference::Kind::choice);
    ASSERT_NE(editor->row(id)->choices, nullptr);
    test::click(editor->row(id)->choices->addButton());
    test::click(editor->row(id)->choices->addButton());
    EXPECT_EQ(f.project().preferences[0].options, (QStringList{u"Choice 1"_qs, u"Choice 2"_qs}));
    // The start value a switch left is none of the choices: it becomes the first, which the menu shows.
    EXPECT_EQ(f.project().preferences[0].defaultValue, u"Choice 1"_qs);
    EXPECT_EQ(editor->row(id)->defaultMenu->shownText(), u"Choice 1"_qs);
    editor->row(id)->defaultMenu->choose(1);
    EXPECT_EQ(f.project().preferences[0].defaultValue, u"Choice 2"_qs);

    test::retype(editor->row(id)->nameField->edit(), u"  Speed\t"_qs, true);
    EXPECT_EQ(f.project().preferences[0].name, u"Speed"_qs);
    test::retype(editor->row(id)->nameField->edit(), u"speed"_qs, true);
    EXPECT_EQ(f.project().preferences[0].name, u"Speed"_qs) << "its own name in another case is taken";
    EXPECT_FALSE(editor->row(id)->duplicate->isVisible());
}

TEST(PreferencesEditorTest, TheOpenSettingShowsItsFieldsAndFollowsEditsMadeElsewhereInPlace)
{
    SheetsFixture f;
    AppPreference greeting{QUuid::createUuid(), u"Greeting"_qs, {}, u"General"_qs, AppPreference::Kind::text, {}, u"Hi"_qs,
                           u"Shown on the first screen"_qs};
    f.project().preferences = {greeting};
    auto* editor = f.show(new PreferencesEditor(*f.store));
    editor->setEditing(greeting.id);
    const auto* row = editor->row(greeting.id);
    ASSERT_NE(row->editor, nullptr);
    EXPECT_EQ(row->footnote->text(), u"Shown on the first screen"_qs);
    EXPECT_EQ(row->defaultText->text(), u"Hi"_qs);

    auto* typed = row->footnote->edit();
    test::typeInto(typed, u"!"_qs);
    EXPECT_EQ(f.project().preferences[0].footnote, u"Shown on the first screen!"_qs);
    ASSERT_TRUE(typed->hasFocus());
    ASSERT_TRUE(f.store->setPreferenceProperty(greeting.id, u"title", u"Welcome"_qs));
    ASSERT_TRUE(f.store->setPreferenceProperty(greeting.id, u"defaultValue", u"Hello"_qs));
    EXPECT_EQ(editor->row(greeting.id)->footnote, row->footnote) << "the open editor stays";
    EXPECT_EQ(row->shownAs->text(), u"Welcome"_qs);
    EXPECT_EQ(row->title->text(), u"Welcome"_qs);
    EXPECT_EQ(row->defaultText->text(), u"Hello"_qs);
    EXPECT_TRUE(typed->hasFocus());
    EXPECT_EQ(typed->text(), u"Shown on the first screen!"_qs);
}

// The label of the line a field stands in, as the person reads it.
QString labelBeside(const QWidget* field)
{
    for (const QWidget* up = field; up; up = up->parentWidget())
        if (const auto* line = qobject_cast<const InspectorRow*>(up)) return line->label();
    return {};
}

TEST(PreferencesEditorTest, EachTextFieldIsLabelledAsItsRowAndAKeyTypedIsOneUndoStep)
{
    SheetsFixture f;
    AppPreference greeting{QUuid::createUuid(), u"Greeting"_qs, {}, u"General"_qs, AppPreference::Kind::text, {},
                           u"Hi"_qs, u"Note"_qs};
    f.project().preferences = {greeting};
    auto* editor = f.show(new PreferencesEditor(*f.store));
    editor->setEditing(greeting.id);
    f.settle();
    struct Case
    {
        QString label;
        InspectorTextField* PreferencesEditor::SettingRow::*field;
        QString AppPreference::*member;
        QString before;
    };
    const Case cases[] = {
        {u"Shows as"_qs, &PreferencesEditor::SettingRow::shownAs, &AppPreference::title, QString()},
        {u"Default"_qs, &PreferencesEditor::SettingRow::defaultText, &AppPreference::defaultValue, u"Hi"_qs},
        {u"Footnote"_qs, &PreferencesEditor::SettingRow::footnote, &AppPreference::footnote, u"Note"_qs},
    };
    for (const auto& c : cases) {
        const auto* row = editor->row(greeting.id);
        ASSERT_NE(row, nullptr);
        auto* field = row->*c.field;
        ASSERT_NE(field, nullptr) << c.label.toStdString();
        EXPECT_EQ(labelBeside(field), c.label);
        const auto undos = f.store->undoCount();
        test::typeInto(field->edit(), u"!"_qs);
        EXPECT_EQ(f.store->project()->preferences[0].*c.member, c.before + u"!"_qs) << c.label.toStdString();
        EXPECT_EQ(f.store->undoCount(), undos + 1) << c.label.toStdString();
        f.store->undo();
        EXPECT_EQ(f.store->project()->preferences[0].*c.member, c.before) << c.label.toStdString();
        f.settle();
    }
    // The kind's menu, made from its row, writes one step too; the start value then gets a switch.
    const auto undos = f.store->undoCount();
    EXPECT_EQ(labelBeside(editor->row(greeting.id)->kindMenu), u"Kind"_qs);
    editor->row(greeting.id)->kindMenu->choose(0);
    EXPECT_EQ(f.store->project()->preferences[0].kind, AppPreference::Kind::toggle);
    EXPECT_EQ(f.store->undoCount(), undos + 1);
}

TEST(PreferencesEditorTest, MovingAndRemovingWorkOnTheFlatList)
{
    SheetsFixture f;
    auto& preferences = f.project().preferences;
    preferences = {AppPreference{QUuid::createUuid(), u"A1"_qs, {}, u"A"_qs, AppPreference::Kind::text, {}, {}, {}},
                   AppPreference{QUuid::createUuid(), u"B1"_qs, {}, u"B"_qs, AppPreference::Kind::text, {}, {}, {}},
                   AppPreference{QUuid::createUuid(), u"unit"_qs, {}, u"A"_qs, AppPreference::Kind::text, {}, {}, {}},
                   AppPreference{QUuid::createUuid(), u"Unit"_qs, {}, u"B"_qs, AppPreference::Kind::text, {}, {}, {}}};
    auto* editor = f.show(new PreferencesEditor(*f.store));
    test::click(editor->row(preferences[0].id)->up);
    EXPECT_EQ(preferences[0].name, u"A1"_qs) << "nothing above the first";
    test::click(editor->row(preferences[2].id)->up);
    EXPECT_EQ(preferences[1].name, u"unit"_qs);
    EXPECT_EQ(preferences[2].name, u"B1"_qs);

    const QUuid unit = preferences[1].id;
    test::click(editor->row(unit)->summary);
    EXPECT_EQ(editor->editing(), unit);
    EXPECT_TRUE(editor->row(unit)->duplicate->isVisible());
    EXPECT_EQ(editor->row(unit)->duplicate->text(), u"Another setting is called that — a wire would not know which."_qs);

    test::retype(editor->groups()[1].name->edit(), u"A"_qs, true);
    EXPECT_EQ(editor->groups().size(), 1) << "renaming a group to another's text merges them";
    test::click(editor->row(unit)->trash);
    EXPECT_EQ(preferences.size(), 3);
    EXPECT_EQ(editor->row(unit), nullptr);
}

TEST(AreasEditorTest, AddingAreasNamesTintsAndSelectsThem)
{
    SheetsFixture f(appEventsProject());
    f.project().areas.clear();
    auto* editor = f.show(new AreasEditor(*f.store));
    EXPECT_TRUE(editor->emptyState()->isVisible());
    EXPECT_FALSE(editor->removeButton()->isVisible());
    EXPECT_FALSE(editor->hubWarning()->isVisible());

    test::click(editor->addButton());
    test::click(editor->addButton());
    ASSERT_EQ(f.project().areas.size(), 2);
    EXPECT_EQ(f.project().areas[0]->name, u"Area"_qs);
    EXPECT_EQ(f.project().areas[0]->tint, u"3D8BFF"_qs);
    EXPECT_EQ(f.project().areas[0]->symbol, u"square.grid.2x2"_qs);
    EXPECT_EQ(f.project().areas[1]->name, u"Area2"_qs);
    EXPECT_EQ(f.project().areas[1]->tint, u"0EA5A4"_qs);
    EXPECT_EQ(editor->selectedArea(), f.project().areas[1]);
    EXPECT_TRUE(editor->areaRows()[1].row->property("isCurrent").toBool());
    EXPECT_TRUE(editor->hubWarning()->isVisible());
    EXPECT_TRUE(editor->hubWarning()->text().endsWith(u"No hub yet — drop an Areas control on a screen"_qs));

    test::typeInto(editor->nameField()->edit(), u"s"_qs);
    EXPECT_EQ(f.project().areas[1]->name, u"Area2s"_qs);
    EXPECT_EQ(editor->areaRows()[1].name->text(), u"Area2s"_qs);
    EXPECT_EQ(editor->symbolField()->shownName(), u"square.grid.2x2"_qs);
    test::click(editor->symbolField()->chip());
    ASSERT_TRUE(editor->symbolField()->isBrowsing());
    ASSERT_TRUE(editor->symbolField()->browser()->cell(u"cart"_qs));
    test::click(editor->symbolField()->browser()->cell(u"cart"_qs));
    EXPECT_EQ(f.project().areas[1]->symbol, u"cart"_qs);
    EXPECT_FALSE(editor->symbolField()->isBrowsing());
    EXPECT_EQ(editor->symbolField()->shownName(), u"cart"_qs);
    test::click(editor->swatches()[4]);
    EXPECT_EQ(f.project().areas[1]->tint, u"E11D48"_qs);
    EXPECT_EQ(editor->badgeMenu()->items().first().title, u"None"_qs);

    // Tabs link the screens not yet linked, then "Tab" with none.
    EXPECT_EQ(editor->areaRows()[1].count->text(), u"no tabs"_qs);
    for (int i = 0; i < 4; ++i)
        test::click(editor->addTabButton());
    const auto& tabs = f.project().areas[1]->tabs;
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(tabs[0].screenID, f.project().screens[0]->id);
    EXPECT_EQ(tabs[2].screenID, f.project().screens[2]->id);
    EXPECT_EQ(tabs[3].caption, u"Tab"_qs);
    EXPECT_FALSE(tabs[3].screenID.has_value());
    EXPECT_EQ(editor->tabRows()[3].screen->shownText(), u"Choose a screen"_qs);
    EXPECT_EQ(editor->areaRows()[1].count->text(), u"4 tabs"_qs);
    editor->tabRows()[3].screen->choose(1);
    EXPECT_EQ(tabs[3].screenID, f.project().screens[1]->id);
    test::click(editor->tabRows()[0].remove);
    EXPECT_EQ(tabs.size(), 3);
}

TEST(AreasEditorTest, WritesRefreshTheValuesInPlaceAndTheFieldTypedIntoKeepsItsFocus)
{
    SheetsFixture f(appEventsProject());
    f.project().areas.clear();
    auto* editor = f.show(new AreasEditor(*f.store));
    test::click(editor->addButton());
    test::click(editor->addTabButton());
    const QUuid area = f.project().areas[0]->id;
    auto* caption = editor->tabRows()[0].caption;
    auto* detail = editor->findChild<QWidget*>(u"areaDetail"_qs);
    ASSERT_NE(detail, nullptr);

    const QString typed = f.project().areas[0]->tabs[0].caption + u"ab"_qs;
    test::typeInto(caption->edit(), u"ab"_qs);
    EXPECT_EQ(f.project().areas[0]->tabs[0].caption, typed) << "both keys land in the same field";
    EXPECT_EQ(editor->tabRows()[0].caption, caption);
    EXPECT_TRUE(caption->edit()->hasFocus());

    // A write from elsewhere (the remote control, a test) shows at once, the focus left where it is.
    ASSERT_TRUE(f.store->setAreaProperty(area, u"name", u"Sales"_qs));
    ASSERT_TRUE(f.store->setAreaProperty(area, u"symbol", QString()));
    EXPECT_EQ(editor->nameField()->edit()->text(), u"Sales"_qs);
    EXPECT_EQ(editor->areaRows()[0].name->text(), u"Sales"_qs);
    EXPECT_EQ(editor->symbolField()->shownName(), u"square.grid.2x2"_qs);
    EXPECT_EQ(editor->findChild<QWidget*>(u"areaDetail"_qs), detail) << "the rows are not made again";
    EXPECT_TRUE(caption->edit()->hasFocus());
    EXPECT_EQ(caption->edit()->cursorPosition(), int(typed.size()));
}

TEST(AreasEditorTest, RemovingTheCurrentAreaStripsItFromEveryHub)
{
    SheetsFixture f(appEventsProject());
    f.project().areas.clear();
    auto* editor = f.show(new AreasEditor(*f.store));
    test::click(editor->addButton());
    test::click(editor->addButton());
    const QUuid first = f.project().areas[0]->id;
    const QUuid second = f.project().areas[1]->id;
    auto grid = std::make_shared<KAreaGrid>(u"Hub"_qs, QList<QUuid>{second, first, second});
    f.project().screens[0]->scrollForm->append(grid);
    kv::test::markChanged(*f.store);
    EXPECT_FALSE(editor->hubWarning()->isVisible());

    editor->areaRows()[0].menu->actions()[1]->trigger();
    EXPECT_EQ(f.project().areas[0]->id, second);
    EXPECT_FALSE(editor->areaRows()[0].menu->actions()[0]->isEnabled());
    EXPECT_FALSE(editor->areaRows()[1].menu->actions()[1]->isEnabled());

    test::click(editor->areaRows()[0].row);
    test::click(editor->removeButton());
    EXPECT_EQ(grid->areaIDs, QList<QUuid>{first});
    EXPECT_EQ(editor->selectedArea()->id, first);
    f.settle();
    test::click(editor->removeButton());
    EXPECT_TRUE(editor->emptyState()->isVisible());
    f.store->undo();
    EXPECT_EQ(f.project().areas.size(), 1);
    EXPECT_EQ(editor->areaRows().size(), 1);
}

} // namespace
} // namespace kv
