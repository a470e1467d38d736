/*
 * Checks which screens a play opens, shows and leaves when it goes back, closes a modal, enters an
 * area or changes tabs. Every screen logs its own opening, appearing and disappearing, so the log
 * gives the order of a move. A test sets up its screens, starts the play, empties the log with
 * events(), makes a move inside finish(), and then compares the log with the navigation stack and
 * the modal and area state. Reading the log also clears it, so an events() call whose result is
 * dropped marks where the next check begins.
 */
#include "PreviewSupport.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/project/AppArea.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Screens whose opening, appearing and disappearing are all recorded.
struct Moves : Play
{
    // These initialisers call screen(), which adds to the project of the base class; that works
    // because the base is built first.
    std::shared_ptr<KScreen> a = screen(u"A"_qs);
    std::shared_ptr<KScreen> b = screen(u"B"_qs);
    std::shared_ptr<KScreen> modal = screen(u"M"_qs);

    std::shared_ptr<KScreen> screen(const QString& name)
    {
        auto made = addScreen(name);
        on(*made, ActionTrigger::opening, {name + u" opening"_qs});
        on(*made, ActionTrigger::appears, {name + u" appears"_qs});
        on(*made, ActionTrigger::disappears, {name + u" disappears"_qs});
        // A variable that belongs to the screen. A test overwrites it and later looks for fresh,
        // which shows that leaving the screen has reset it.
        ProjectVariable note;
        note.name = name + u" note"_qs;
        note.scope = ProjectVariable::Scope::screen(made->id);
        note.startValue = u"fresh"_qs;
        project->variables.append(note);
        return made;
    }
    QStringList events()
    {
        QStringList out;
        // Keeps what follows the first colon of each logged line and drops the part before it.
        for (const QString& line : performer->performed)
            out.append(line.section(u':', 1));
        performer->performed.clear();
        return out;
    }
    // Adds an area with one tab for each entry. An empty entry makes a tab without a screen, and
    // an id need not belong to any screen.
    std::shared_ptr<AppArea> area(const QString& name, QList<std::optional<QUuid>> screens)
    {
        QList<AreaTab> tabs;
        for (const auto& screenID : screens) {
            AreaTab tab;
            tab.screenID = screenID;
            tabs.append(tab);
        }
        auto made = std::make_shared<AppArea>(QUuid::createUuid(), name, QString(), QString(), QString(),
                                              tabs, QString());
        project->areas.append(made);
        return made;
    }
};

TEST(Navigation, BackWithAModalUpClosesTheModal)
{
    Moves m;
    m.start(m.a);
    finish(m.runtime->openScreen(m.b->id, m.project));
    m.runtime->setModalScreenID(m.modal->id);
    m.runtime->setVariableValues({{u"B note"_qs, u"typed"_qs}});
    m.events();

    // The first step back closes only the modal: B stays on the stack and keeps its typed note.
    // The second one leaves B, which resets the note and opens A again.
    finish(m.runtime->goBack(m.project));
    EXPECT_EQ(m.events(), QStringList{u"M disappears"_qs});
    EXPECT_FALSE(m.runtime->modalScreenID());
    EXPECT_EQ(m.runtime->navigationStack(), (QList<QUuid>{m.a->id, m.b->id}));
    EXPECT_EQ(m.runtime->variableValues().value(u"B note"_qs), u"typed");

    finish(m.runtime->goBack(m.project));
    EXPECT_EQ(m.events(), (QStringList{u"B disappears"_qs, u"A opening"_qs, u"A appears"_qs}));
    EXPECT_EQ(m.runtime->navigationStack(), QList<QUuid>{m.a->id});
    EXPECT_EQ(m.runtime->variableValues().value(u"B note"_qs), u"fresh");

    // With A alone on the stack there is nothing to go back to, and the modal stays up as well.
    m.runtime->setModalScreenID(m.modal->id);
    finish(m.runtime->goBack(m.project));
    EXPECT_TRUE(m.events().isEmpty());
    EXPECT_EQ(m.runtime->modalScreenID(), m.modal->id);
}

TEST(Navigation, OpeningAndClosingScreens)
{
    Moves m;
    m.start(m.a);
    m.runtime->setModalScreenID(m.modal->id);
    m.events();
    // Opening a screen takes the modal down first. A is only covered and stays on the stack, so it
    // logs no disappearing.
    finish(m.runtime->openScreen(m.b->id, m.project));
    EXPECT_EQ(m.events(), (QStringList{u"M disappears"_qs, u"B opening"_qs, u"B appears"_qs}));
    EXPECT_EQ(m.runtime->navigationStack(), (QList<QUuid>{m.a->id, m.b->id}));
    EXPECT_FALSE(m.runtime->modalScreenID());

    // An id that no screen has is ignored.
    finish(m.runtime->openScreen(QUuid::createUuid(), m.project));
    EXPECT_TRUE(m.events().isEmpty());

    m.runtime->setModalScreenID(m.modal->id);
    finish(m.runtime->dismissModal(m.project));
    EXPECT_EQ(m.events(), QStringList{u"M disappears"_qs});
    EXPECT_EQ(m.runtime->currentScreenID(), m.b->id);
}

TEST(Navigation, AreasEnteredAndLeft)
{
    Moves m;
    // The first tab has no screen, so entering the area lands on B, the first tab that has one.
    auto first = m.area(u"Sales"_qs, {std::nullopt, m.b->id});
    auto gone = m.area(u"Gone"_qs, {QUuid::createUuid()});
    m.start(m.a);
    m.events();

    // No tab of this area leads to a screen, so entering does nothing and the transition counter
    // stays at 0.
    finish(m.runtime->enterArea(gone, m.project));
    EXPECT_TRUE(m.events().isEmpty());
    EXPECT_EQ(m.runtime->areaTransition(), 0);

    m.runtime->setModalScreenID(m.modal->id);
    // Entering replaces the stack with B instead of adding to it, and remembers A as the hub to
    // return to. The modal goes too, but without logging that it disappears. The 1 passed in is
    // kept as the index dived from.
    finish(m.runtime->enterArea(first, m.project, 1));
    EXPECT_EQ(m.events(), (QStringList{u"A disappears"_qs, u"B opening"_qs, u"B appears"_qs}));
    EXPECT_EQ(m.runtime->hubScreenID(), m.a->id);
    EXPECT_EQ(m.runtime->currentAreaID(), first->id);
    EXPECT_EQ(m.runtime->divingFromIndex(), 1);
    EXPECT_EQ(m.runtime->areaTransition(), 1);
    EXPECT_FALSE(m.runtime->modalScreenID());
    EXPECT_EQ(m.runtime->navigationStack(), QList<QUuid>{m.b->id});

    finish(m.runtime->leaveArea(m.project));
    EXPECT_EQ(m.events(), (QStringList{u"B disappears"_qs, u"A opening"_qs, u"A appears"_qs}));
    EXPECT_FALSE(m.runtime->currentAreaID());
    EXPECT_FALSE(m.runtime->hubScreenID());
    EXPECT_EQ(m.runtime->areaTransition(), 2);
    EXPECT_EQ(m.runtime->navigationStack(), QList<QUuid>{m.a->id});

    // Outside an area leaving does nothing, so the counter stays at 2.
    finish(m.runtime->leaveArea(m.project));
    EXPECT_TRUE(m.events().isEmpty());
    EXPECT_EQ(m.runtime->areaTransition(), 2);
}

TEST(Navigation, LeavingWithoutAHub)
{
    Moves m;
    auto area = m.area(u"Sales"_qs, {m.b->id});
    auto grid = std::make_shared<KAreaGrid>(u"Tiles"_qs);
    m.modal->scrollForm->append(grid);
    m.start(m.a);
    // With an empty stack there is no current screen to remember, so the area is entered without a
    // hub.
    m.runtime->setNavigationStack({});
    finish(m.runtime->enterArea(area, m.project));
    EXPECT_FALSE(m.runtime->hubScreenID());
    m.events();

    // Without a hub the way back is the screen that holds an area grid, here M.
    finish(m.runtime->leaveArea(m.project));
    EXPECT_EQ(m.events(), (QStringList{u"B disappears"_qs, u"M opening"_qs, u"M appears"_qs}));
    EXPECT_EQ(m.runtime->navigationStack(), QList<QUuid>{m.modal->id});

    // Without an area grid the start screen is the way back.
    m.modal->scrollForm->fields.clear();
    finish(m.runtime->enterArea(area, m.project));
    // Cleared by hand so that leaving cannot simply return to a remembered screen.
    m.runtime->setHubScreenID(std::nullopt);
    m.events();
    finish(m.runtime->leaveArea(m.project));
    EXPECT_EQ(m.events(), (QStringList{u"B disappears"_qs, u"A opening"_qs, u"A appears"_qs}));
}

TEST(Navigation, TabsAndAreaTiles)
{
    Moves m;
    auto home = std::make_shared<KTabItem>(u"home"_qs, u"Home"_qs);
    home->linkedScreenID = m.a->id;
    auto other = std::make_shared<KTabItem>(u"other"_qs, u"Other"_qs);
    other->linkedScreenID = m.b->id;
    auto bar = std::make_shared<KTabBar>(u"Tabs"_qs, 0, QList<std::shared_ptr<KTabItem>>{home, other});
    on(*bar, ActionTrigger::tabSelected, {u"bar"_qs});
    on(*home, ActionTrigger::tabSelected, {u"home tab"_qs});
    on(*other, ActionTrigger::tabSelected, {u"other tab"_qs});
    m.start(m.a);
    m.events();

    // Index 5 lies beyond the two tabs. It is still stored and the bar's own step runs, but no tab
    // step follows and no screen opens.
    finish(m.runtime->selectTab(5, bar, m.a, m.project));
    EXPECT_EQ(m.events(), QStringList{u"bar"_qs});
    EXPECT_EQ(m.runtime->tabSelection().value(bar->id), 5);

    // The steps run from the bar to the tab. The tab links to A, which is already shown, so
    // nothing is opened.
    finish(m.runtime->selectTab(0, bar, m.a, m.project));
    EXPECT_EQ(m.events(), (QStringList{u"bar"_qs, u"home tab"_qs}));

    // A tab replaces the stack instead of adding to it, so there is no way back from B to A.
    finish(m.runtime->selectTab(1, bar, m.a, m.project));
    EXPECT_EQ(m.events(), (QStringList{u"bar"_qs, u"other tab"_qs, u"B opening"_qs, u"B appears"_qs}));
    EXPECT_EQ(m.runtime->navigationStack(), QList<QUuid>{m.b->id});

    auto sales = m.area(u"Sales"_qs, {m.a->id});
    auto grid = std::make_shared<KAreaGrid>(u"Tiles"_qs);
    m.b->scrollForm->append(grid);
    // The value -1 stands for no selection. The callback reads the row while the step runs, which
    // shows that the selection is stored before the grid's steps start and not after them.
    qint64 selectedWhenRun = -1;
    m.performer->onStep = [&](PreviewRuntime& rt, const StepRequest&) {
        selectedWhenRun = rt.selectedRows().value(grid->id, -1);
    };
    on(*grid, ActionTrigger::rowSelected, {u"tile"_qs});
    // There is one area, so tile 1 does not exist and the tap is ignored.
    finish(m.runtime->tapAreaTile(1, grid, m.b, m.project));
    EXPECT_TRUE(m.events().isEmpty());
    finish(m.runtime->tapAreaTile(0, grid, m.b, m.project));
    EXPECT_EQ(selectedWhenRun, 0);
    EXPECT_EQ(m.events(), (QStringList{u"tile@0"_qs, u"B disappears"_qs, u"A opening"_qs, u"A appears"_qs}));
    EXPECT_EQ(m.runtime->currentAreaID(), sales->id);
    EXPECT_EQ(m.runtime->divingFromIndex(), 0);
}

TEST(Navigation, AreaTabs)
{
    Moves m;
    // Tab 0 leads to A, which is shown already, and tab 1 to B; tab 2 has no screen and tab 3 an
    // unknown one.
    auto area = m.area(u"Sales"_qs, {m.a->id, m.b->id, std::nullopt, QUuid::createUuid()});
    m.start(m.a);
    m.runtime->setModalScreenID(m.modal->id);
    m.events();
    // Tries the shown tab, the two without a usable screen and an index past either end. None of
    // them moves, and the modal stays up.
    for (const qint64 index : {0, 2, 3, 4, -1})
        finish(m.runtime->selectAreaTab(index, area, m.project));
    EXPECT_TRUE(m.events().isEmpty());
    EXPECT_EQ(m.runtime->modalScreenID(), m.modal->id);

    m.runtime->setVariableValues({{u"A note"_qs, u"typed"_qs}});
    // A real change of tab resets the note of A, closes the modal without logging it and leaves B
    // alone on the stack.
    finish(m.runtime->selectAreaTab(1, area, m.project));
    EXPECT_EQ(m.events(), (QStringList{u"A disappears"_qs, u"B opening"_qs, u"B appears"_qs}));
    EXPECT_EQ(m.runtime->variableValues().value(u"A note"_qs), u"fresh");
    EXPECT_FALSE(m.runtime->modalScreenID());
    EXPECT_EQ(m.runtime->navigationStack(), QList<QUuid>{m.b->id});
}

} // namespace
