#pragma once

// The walks through a project's behaviour, written once: every handler of every object of every
// screen, every step list (handlers, modules, the app object's handlers), every step at every depth
// with where it runs, and every design object.
//
// A visit may return bool: true stops the walk, which then answers true ("found"); a visit that
// returns nothing sees everything and the walk answers false.

#include "core/models/project/KelvasterProject.h"

#include <functional>
#include <type_traits>

namespace kv {

namespace walk_detail {
template <class Visit, class... Args> bool stops(Visit& visit, const Args&... args)
{
    if constexpr (std::is_same_v<std::invoke_result_t<Visit&, const Args&...>, bool>)
        return visit(args...);
    else {
        visit(args...);
        return false;
    }
}
} // namespace walk_detail

// visit(screen, object, handler) for every handler of every object of every screen, in walk order.
template <class Visit> bool walkScreenHandlers(const QList<KScreenPtr>& screens, Visit&& visit)
{
    for (const auto& screen : screens)
        for (const auto& object : screen->allObjects())
            for (const auto& handler : std::as_const(object->handlers))
                if (walk_detail::stops(visit, screen, object, handler)) return true;
    return false;
}

// visit(steps) for the top-level steps of every handler of every screen's objects, then of every
// module, then of every handler of the app object.
template <class Visit> bool walkStepLists(const KelvasterProject& project, Visit&& visit)
{
    const auto lists = [&visit](const KScreenPtr&, const KelvasterObjectPtr&, const EventHandlerPtr& handler) {
        return walk_detail::stops(visit, handler->steps);
    };
    if (walkScreenHandlers(project.screens, lists)) return true;
    for (const auto& module : project.modules)
        if (walk_detail::stops(visit, module->steps)) return true;
    if (project.app)
        for (const auto& handler : std::as_const(project.app->handlers))
            if (walk_detail::stops(visit, handler->steps)) return true;
    return false;
}

// Where a step runs: the screen and module whose variables are in its sight.
struct StepContext
{
    std::optional<QUuid> screen;
    std::optional<QUuid> module;
};

// Calls `visit` with every step of the project, nested steps included, each with its context:
// the modules' steps (in the sight of the module and its home screen), the handlers of every
// object of every screen (in the sight of that screen), then the app object's handlers (in the
// sight of the start screen, else the first screen).
void forEachStep(const KelvasterProject& project,
                 const std::function<void(ActionRule& step, const StepContext& context)>& visit);

// Every design object of the project: the app object, then every screen's objects in walk order.
QList<KelvasterObjectPtr> allObjects(const KelvasterProject& project);

} // namespace kv
