#include "generator/Code.h"
#include "generator/SwiftEmitters.h"

namespace kv::swiftgen {

namespace {

QString screenCall(const SwiftGenerator& analysis, const KScreen& screen)
{
    return analysis.screenBaseOf(screen) + u"Screen()"_qs;
}

} // namespace

KScreenPtr tabScreen(const KelvasterProject& project, const KTabItem& item)
{
    if (auto linked = project.screen(item.linkedScreenID)) return linked;
    return project.screens.isEmpty() ? nullptr : project.screens.first();
}

KScreenPtr tabHolder(const KelvasterProject& project)
{
    KScreenPtr holder;
    for (const auto& screen : project.screens)
        if (screen->showTabBar && screen->tabBar && !screen->tabBar->items.isEmpty()) {
            holder = screen;
            break;
        }
    if (!holder) return nullptr;
    // The app starts under the tab bar only where the preview does: at the screen that holds it or
    // at one of its tabs. A tab bar further in (on a screen of an area behind a hub, on a screen
    // opened later) never takes the place of the screen the app starts at.
    KScreenPtr start = project.screen(project.startScreenID);
    if (!start && !project.screens.isEmpty()) start = project.screens.first();
    if (!start || start->id == holder->id) return holder;
    const bool startsOnATab = std::ranges::any_of(holder->tabBar->items, [&](const auto& item) {
        return item->linkedScreenID && *item->linkedScreenID == start->id;
    });
    return startsOnATab ? holder : nullptr;
}

QStringList rootNavigation(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    const KScreenPtr holder = tabHolder(project);
    Code code;
    if (holder) {
        // Choosing a tab goes through the model, which tells the tab bar and brings the tab's
        // screen up alone; each tab has a stack of its own.
        code.open(u"TabView(selection: Binding(get: { model.selectedTab },"_qs);
        code.line(u"                       set: { tab in Task { @MainActor in await model.chooseTab(tab) } })) {"_qs);
        for (const auto& item : holder->tabBar->items) {
            const KScreenPtr shown = tabScreen(project, *item);
            const QString route = analysis.route(*shown);
            code.open(u"NavigationStack(path: model.stack(of: ."_qs + route + u")) {"_qs);
            code.line(screenCall(analysis, *shown));
            code.line(u"    .navigationDestination(for: Route.self) { screenView(for: $0) }"_qs);
            code.close(u"}"_qs);
            code.line(u".tabItem { Label("_qs + SwiftGenerator::literal(item->caption) +
                      u", systemImage: "_qs + SwiftGenerator::literal(item->icon) + u") }"_qs);
            code.line(u".tag(Route."_qs + route + u")"_qs);
        }
        code.close(u"}"_qs);
        return code.lines;
    }

    KScreenPtr start = project.screen(project.startScreenID);
    if (!start && !project.screens.isEmpty()) start = project.screens.first();
    // With areas the hub's stack keeps its screens while an area is open.
    code.open(analysis.usesAreas ? u"NavigationStack(path: $model.hubPath) {"_qs : u"NavigationStack(path: $model.path) {"_qs);
    if (start) code.line(screenCall(analysis, *start));
    code.line(u"    .navigationDestination(for: Route.self) { screenView(for: $0) }"_qs);
    code.close(u"}"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
