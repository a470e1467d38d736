/*
 * Flattens nested step lists and hands each step to a callback with the screen and module it runs
 * in, and gathers the project's design objects into one list. Modules, screen handlers and app
 * handlers each build their own StepContext, then share one flattening helper. The callback
 * returns nothing, so no visit can end the walk early.
 */
#include "core/models/project/ProjectWalk.h"

namespace kv {

namespace {

void visitSteps(const QList<ActionRulePtr>& steps, const StepContext& context,
                const std::function<void(ActionRule&, const StepContext&)>& visit)
{
    for (const auto& step : flattenSteps(steps))
        visit(*step, context);
}

} // namespace

void forEachStep(const KelvasterProject& project, const std::function<void(ActionRule&, const StepContext&)>& visit)
{
    for (const auto& m : project.modules)
        visitSteps(m->steps, StepContext{m->homeScreenID, m->id}, visit);
    walkScreenHandlers(project.screens, [&](const KScreenPtr& s, const KelvasterObjectPtr&, const EventHandlerPtr& h) {
        visitSteps(h->steps, StepContext{s->id, std::nullopt}, visit);
    });
    std::optional<QUuid> appScreen = project.startScreenID;
    // Without a start screen the first screen stands in; a project with no screens leaves the
    // context's screen empty.
    if (!appScreen && !project.screens.isEmpty()) appScreen = project.screens.first()->id;
    if (project.app)
        for (const auto& h : std::as_const(project.app->handlers))
            visitSteps(h->steps, StepContext{appScreen, std::nullopt}, visit);
}

QList<KelvasterObjectPtr> allObjects(const KelvasterProject& project)
{
    QList<KelvasterObjectPtr> objects;
    if (project.app) objects.append(project.app);
    for (const auto& s : project.screens)
        objects.append(s->allObjects());
    return objects;
}

} // namespace kv
