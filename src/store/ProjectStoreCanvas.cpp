/*
 * Switches the designer mode, starting the preview on entry to preview mode, and appends new steps
 * to a module or to an object's event handler.
 */
#include "store/ProjectStore.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KApp.h"
#include "core/models/project/KelvaModule.h"

namespace kv {

QCoro::Task<> ProjectStore::switchMode(DesignerMode mode)
{
    if (mode == m_mode) co_return;
    setMode(mode);
    if (mode != DesignerMode::preview) co_return;
    // This shared copy keeps the preview alive while the coroutine is suspended in start().
    const auto preview = m_services.preview;
    preview->setProjectURL(m_documentURL);
    const auto screen = currentScreen();
    co_await preview->start(m_project, screen ? screen->id : m_currentScreenID);
}

ActionRulePtr ProjectStore::addStep(ActionVerb verb, const StepOwner& owner)
{
    auto step = ActionRule::make(verb);
    if (owner.isModule()) {
        auto module = m_project->module(owner.id);
        if (!module) return nullptr;
        module->steps.append(step);
    } else {
        // The app can own steps too, so its id is tried before the project's objects.
        KelvasterObjectPtr object =
            m_project->app && m_project->app->id == owner.id ? m_project->app : m_project->object(owner.id);
        if (!object) return nullptr;
        // The first step for a trigger creates its handler; later ones join the end.
        if (auto handler = object->handler(owner.trigger))
            handler->steps.append(step);
        else
            object->setHandler(EventHandler::make(owner.trigger, {step}));
    }
    // Reached only once the step is attached: an unknown owner returns null earlier and marks no
    // change.
    markChanged();
    return step;
}

} // namespace kv
