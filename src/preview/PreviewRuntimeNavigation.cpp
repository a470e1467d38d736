// The moves of the playing app between screens: back, opening and closing screens, areas entered
// from a hub and left again, tabs and area tabs. Each move waits for the handlers it fires, so a
// screen's `disappears` handler has finished before the stack changes.

#include "preview/PreviewRuntime.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

// Waits for the `disappears` handlers and only then resets the screen's variables, so the handlers
// still find their values. The return does not tell whether the play changed meanwhile, so callers
// compare m_play themselves.
QCoro::Task<> PreviewRuntime::leaveScreen(std::shared_ptr<KScreen> screen)
{
    const auto keep = shared_from_this();
    // Taken before the wait and compared after it. If m_play has changed, the rest of the move is
    // dropped, so an old move does not alter the state of a newer play. The other moves use the
    // same check.
    const quint64 play = m_play;
    auto pending = fire(ActionTrigger::disappears, screen, screen);
    co_await pending;
    if (m_play != play) co_return;
    resetScreenVariables(screen->id);
}

// Takes the top screen off the stack: with [A, B], B disappears, the stack becomes [A] and A is
// opened again. A stack of one screen stays as it is.
QCoro::Task<> PreviewRuntime::goBack(std::shared_ptr<KelvasterProject> project)
{
    const auto keep = shared_from_this();
    const quint64 play = m_play;
    if (m_navigationStack.size() < 2) co_return;
    // A modal screen sits over the stack: going back closes it, and the stack underneath, which the
    // person cannot see, gets no event.
    if (m_modalScreenID) {
        auto pending = dismissModal(project);
        co_await pending;
        co_return;
    }
    if (const auto shown = project->screen(currentScreenID())) {
        auto pending = leaveScreen(shown);
        co_await pending;
        if (m_play != play) co_return;
    }
    // Read again after the wait, because the handlers may have changed the stack. The size check
    // at the top no longer holds here, hence the tests for an empty list before and after the
    // removal.
    QList<QUuid> stack = m_navigationStack;
    if (stack.isEmpty()) co_return;
    stack.removeLast();
    setNavigationStack(stack);
    if (stack.isEmpty()) co_return;
    if (const auto top = project->screen(stack.last())) {
        auto awaited = screenOpened(top);
        co_await awaited;
    }
}

QCoro::Task<> PreviewRuntime::openScreen(std::optional<QUuid> screenID,
                                         std::shared_ptr<KelvasterProject> project)
{
    const auto keep = shared_from_this();
    const quint64 play = m_play;
    const auto target = project->screen(screenID);
    // Tested before the shown screen is left, so an id that leads nowhere fires no `disappears`.
    if (!target) co_return;
    if (const auto shown = project->screen(currentScreenID())) {
        auto pending = leaveScreen(shown);
        co_await pending;
        if (m_play != play) co_return;
    }
    setModalScreenID(std::nullopt);
    // The target is added even if it is on the stack already: opening A from [A, B] gives [A, B,
    // A], and going back leads to B. The stack is changed before the screen's opening runs.
    m_navigationStack.append(target->id);
    announce(Field::navigationStack);
    auto pending = screenOpened(target);
    co_await pending;
}

// The modal's id is cleared after its handlers have finished, so it still counts as open while
// they run. The stack is not touched, and the screen underneath is not opened anew.
QCoro::Task<> PreviewRuntime::dismissModal(std::shared_ptr<KelvasterProject> project)
{
    const auto keep = shared_from_this();
    const quint64 play = m_play;
    const auto modal = project->screen(m_modalScreenID);
    if (!modal) co_return;
    auto pending = fire(ActionTrigger::disappears, modal, modal);
    co_await pending;
    if (m_play != play) co_return;
    setModalScreenID(std::nullopt);
}

// Leaves the hub, then starts a fresh stack with the area's first screen. An area whose first
// screen is not in the project is not entered, and the hub gets no event.
QCoro::Task<> PreviewRuntime::enterArea(std::shared_ptr<AppArea> area,
                                        std::shared_ptr<KelvasterProject> project,
                                        std::optional<qint64> index)
{
    const auto keep = shared_from_this();
    const quint64 play = m_play;
    const auto target = project->screen(area->firstScreenID());
    if (!target) co_return;
    if (!m_navigationStack.isEmpty())
        if (const auto hub = project->screen(m_navigationStack.last())) {
            // The top screen is remembered as the hub for leaveArea, since the new stack no longer
            // contains it.
            setHubScreenID(hub->id);
            auto pending = leaveScreen(hub);
            co_await pending;
            if (m_play != play) co_return;
        }
    setDivingFromIndex(index);
    setCurrentAreaID(area->id);
    // A counter rather than a flag: entering and leaving both raise it, so even entering the same
    // area twice in a row gives a new value.
    setAreaTransition(m_areaTransition + 1);
    setModalScreenID(std::nullopt);
    // With one screen on the stack, goBack does nothing here; the way out to the hub is leaveArea.
    // Area, modal and stack are all set before the target opens, so its handlers meet the finished
    // state.
    setNavigationStack({target->id});
    auto pending = screenOpened(target);
    co_await pending;
}

// Does nothing outside an area. Otherwise the shown screen is left first, while the area is still
// current for its handlers.
QCoro::Task<> PreviewRuntime::leaveArea(std::shared_ptr<KelvasterProject> project)
{
    const auto keep = shared_from_this();
    const quint64 play = m_play;
    if (!m_currentAreaID) co_return;
    if (!m_navigationStack.isEmpty())
        if (const auto shown = project->screen(m_navigationStack.last())) {
            auto pending = leaveScreen(shown);
            co_await pending;
            if (m_play != play) co_return;
        }
    setCurrentAreaID(std::nullopt);
    setAreaTransition(m_areaTransition + 1);
    setModalScreenID(std::nullopt);

    // The remembered hub comes first, then the screen of the project's first area grid, then the
    // start screen.
    std::optional<QUuid> back = m_hubScreenID;
    if (!back) {
        const auto grids = project->areaGrids();
        if (!grids.isEmpty()) back = grids.first().first->id;
    }
    if (!back) back = project->startScreenID;
    if (!back) co_return;
    if (const auto screen = project->screen(back)) {
        setNavigationStack({screen->id});
        auto pending = screenOpened(screen);
        co_await pending;
        if (m_play != play) co_return;
    }
    setHubScreenID(std::nullopt);
}

// The project's screen order decides: the first screen that shows a tab bar with at least one item
// is the holder. Null means there is none, which callers must test.
std::shared_ptr<KScreen> PreviewRuntime::tabHolder(const KelvasterProject& project)
{
    for (const auto& screen : project.screens)
        if (screen->showTabBar && screen->tabBar && !screen->tabBar->items.isEmpty()) return screen;
    return nullptr;
}

// Replaces the screen only if it is the tab holder and none of its own tabs leads back to it. With
// holder H, tabs to A and B and start screen B, asking for H gives B; if no tab leads to the start
// screen, it gives A.
QUuid PreviewRuntime::startingScreen(const KelvasterProject& project, const QUuid& screenID)
{
    const auto holder = tabHolder(project);
    if (!holder || holder->id != screenID) return screenID;
    const auto& items = holder->tabBar->items;
    const auto leadsTo = [&](const std::optional<QUuid>& id) {
        // Items without a link are ruled out first, because two empty optionals compare as equal
        // and an empty id would seem to match.
        return std::ranges::any_of(
            items, [&](const auto& item) { return item->linkedScreenID && item->linkedScreenID == id; });
    };
    if (leadsTo(holder->id)) return screenID;
    // As the exported app comes up: at the tab of the start screen, else at the first tab.
    if (project.startScreenID && leadsTo(project.startScreenID) && project.screen(project.startScreenID))
        return *project.startScreenID;
    // Tabs whose screen the project does not have are passed over; if none is left, the holder
    // itself is used.
    for (const auto& item : items)
        if (const auto linked = project.screen(item->linkedScreenID)) return linked->id;
    return screenID;
}

std::shared_ptr<KTabBar> PreviewRuntime::tabBarOnShow(const KelvasterProject& project, const KScreen& shown) const
{
    const auto own = [&]() -> std::shared_ptr<KTabBar> {
        return shown.showTabBar && shown.tabBar ? shown.tabBar : nullptr;
    };
    // A modal shows its own bar or none, whatever the stack underneath holds.
    if (m_modalScreenID) return own();
    const auto holder = tabHolder(project);
    if (!holder) return own();
    // The bottom of the stack decides, not the shown screen: with [A, Detail] and a tab leading to
    // A, the holder's bar stays while Detail is shown. With an empty stack the shown screen stands
    // in for the bottom.
    const QUuid root = m_navigationStack.isEmpty() ? shown.id : m_navigationStack.first();
    const bool onATab = std::ranges::any_of(holder->tabBar->items, [&](const auto& item) {
        return item->linkedScreenID && *item->linkedScreenID == root;
    });
    return onATab ? holder->tabBar : own();
}

// The tab leading to the bottom of the stack wins over the stored selection. With tabs to A and B
// and the stack [B, C] the result is 1, even if 0 is stored. Without a match the stored index
// counts, then the bar's designed one.
qint64 PreviewRuntime::shownTab(const KTabBar& bar) const
{
    if (!m_navigationStack.isEmpty())
        for (qsizetype i = 0; i < bar.items.size(); ++i)
            if (bar.items.at(i)->linkedScreenID == m_navigationStack.first()) return i;
    return m_tabSelection.value(bar.id, bar.selectedIndex);
}

// Fires `tabSelected` for the bar and then for the item, each waited for, before any screen
// changes. The selection is stored first, so the handlers already find the new tab.
QCoro::Task<> PreviewRuntime::selectTab(qint64 index, std::shared_ptr<KTabBar> tabBar,
                                        std::shared_ptr<KScreen> screen,
                                        std::shared_ptr<KelvasterProject> project)
{
    const auto keep = shared_from_this();
    const quint64 play = m_play;
    m_tabSelection.insert(tabBar->id, index);
    announce(Field::tabSelection);
    auto onBar = fire(ActionTrigger::tabSelected, tabBar, screen);
    co_await onBar;
    if (m_play != play || index < 0 || index >= tabBar->items.size()) co_return;
    const auto item = tabBar->items.at(index);
    auto onItem = fire(ActionTrigger::tabSelected, item, screen);
    co_await onItem;
    if (m_play != play) co_return;
    // A tab with no link, or one leading to the screen it was tapped on, ends here: its events
    // have run, but nothing is opened again.
    if (!item->linkedScreenID || *item->linkedScreenID == screen->id) co_return;
    // Every tab bar leading to the tab's screen lights its tab, so coming back by another screen's
    // bar never leaves the first bar lit at the tab it was left by.
    for (const auto& each : project->screens)
        if (each->tabBar)
            for (qsizetype i = 0; i < each->tabBar->items.size(); ++i)
                if (each->tabBar->items.at(i)->linkedScreenID == item->linkedScreenID) {
                    // The search stops at a bar's first match, the same tab shownTab would pick.
                    m_tabSelection.insert(each->tabBar->id, i);
                    break;
                }
    announce(Field::tabSelection);
    // The whole stack is replaced, so going back does not lead to the tab shown before.
    setNavigationStack({*item->linkedScreenID});
    setModalScreenID(std::nullopt);
    if (const auto linked = project->screen(item->linkedScreenID)) {
        auto awaited = screenOpened(linked);
        co_await awaited;
    }
}

// Moves to a screen as a tab would, without firing `tabSelected`. In each bar the first tab
// leading to it is lit, even if the screen is already on show.
QCoro::Task<> PreviewRuntime::goToTab(std::shared_ptr<KScreen> screen, std::shared_ptr<KelvasterProject> project)
{
    const auto keep = shared_from_this();
    const quint64 play = m_play;
    for (const auto& each : project->screens) {
        if (!each->tabBar) continue;
        const auto& items = each->tabBar->items;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items.at(i)->linkedScreenID == screen->id) {
                m_tabSelection.insert(each->tabBar->id, i);
                break;
            }
    }
    announce(Field::tabSelection);
    const auto shown = project->screen(currentScreenID());
    // Already shown and alone on the stack, the screen is not left and reopened. With [A, B] and
    // target A the move goes on: B is left, the stack becomes [A] and A opens.
    if (shown && shown->id == screen->id && m_navigationStack.size() == 1) co_return;
    if (shown) {
        auto pending = leaveScreen(shown);
        co_await pending;
        if (m_play != play) co_return;
    }
    setNavigationStack({screen->id});
    setModalScreenID(std::nullopt);
    auto opened = screenOpened(screen);
    co_await opened;
}

// The index counts the areas this grid shows, not those of the project. The row is selected and
// its handlers finish before the area is entered.
QCoro::Task<> PreviewRuntime::tapAreaTile(qint64 index, std::shared_ptr<KAreaGrid> grid,
                                          std::shared_ptr<KScreen> screen,
                                          std::shared_ptr<KelvasterProject> project)
{
    const auto keep = shared_from_this();
    const quint64 play = m_play;
    // Taken once, before the event, so the area entered is the one tapped even if a handler
    // changes the project's areas meanwhile.
    const auto tiles = grid->shownAreas(project->areas);
    if (index < 0 || index >= tiles.size()) co_return;
    selectRow(*grid, index);
    auto selected = fire(ActionTrigger::rowSelected, grid, screen, index);
    co_await selected;
    if (m_play != play) co_return;
    auto entering = enterArea(tiles.at(index), project, index);
    co_await entering;
}

QCoro::Task<> PreviewRuntime::selectAreaTab(qint64 index, std::shared_ptr<AppArea> area,
                                            std::shared_ptr<KelvasterProject> project)
{
    const auto keep = shared_from_this();
    const quint64 play = m_play;
    if (index < 0 || index >= area->tabs.size()) co_return;
    const auto target = project->screen(area->tabs.at(index).screenID);
    if (!target) co_return;
    // Compared with the top of the stack, not the bottom: with [A, B] a tap on A's tab still leads
    // back to A alone, while with [A] it does nothing.
    if (!m_navigationStack.isEmpty() && m_navigationStack.last() == target->id) co_return;
    if (!m_navigationStack.isEmpty())
        if (const auto shown = project->screen(m_navigationStack.last())) {
            auto pending = leaveScreen(shown);
            co_await pending;
            if (m_play != play) co_return;
        }
    setModalScreenID(std::nullopt);
    // The stack is replaced after the old screen's handlers and before the new screen's, so each
    // set runs with its own screen on the stack.
    setNavigationStack({target->id});
    auto pending = screenOpened(target);
    co_await pending;
}

} // namespace kv
