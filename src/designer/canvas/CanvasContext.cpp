/*
 * Answers, for code that draws or handles the canvas, what the store's mode makes of an object:
 * whether it shows, whether it is enabled, and what a click or trigger does. Each answer first
 * asks for the mode; preview then consults the runtime and falls back to the object's own flag
 * when there is none. Selection goes to the store, triggers go to the runtime.
 */
#include "designer/canvas/CanvasContext.h"

#include "preview/PostTask.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"
#include "store/RuntimePreview.h"

namespace kv {

bool CanvasContext::isPreview() const
{
    return store && store->mode() == DesignerMode::preview;
}

// The plain pointer does not keep the runtime alive, so it suits a lookup within one call. Work
// that runs later takes sharedRuntime instead, as fireInRunMode does.
PreviewRuntime* CanvasContext::runtime() const
{
    return store ? runtimeOf(*store).get() : nullptr;
}

std::shared_ptr<PreviewRuntime> CanvasContext::sharedRuntime() const
{
    return store ? runtimeOf(*store) : nullptr;
}

std::shared_ptr<PreviewRuntime> runtimeOf(const ProjectStore& store)
{
    // A store that plays through another kind of runtime fails this cast, and callers get null.
    const auto preview = std::dynamic_pointer_cast<RuntimePreview>(store.runtime());
    return preview ? preview->runtime() : nullptr;
}

bool isEffectivelyVisible(const KelvasterObject& object, const CanvasContext& context)
{
    if (!context.isPreview()) return object.isVisible;
    const auto* runtime = context.runtime();
    return runtime ? runtime->visibleOverrides().value(object.id, object.isVisible) : object.isVisible;
}

bool isEffectivelyEnabled(const KelvasterObject& object, const CanvasContext& context)
{
    if (!context.isPreview()) return object.isEnabled;
    const auto* runtime = context.runtime();
    return runtime ? runtime->enabledOverrides().value(object.id, object.isEnabled) : object.isEnabled;
}

void selectOnCanvas(const KelvasterObjectPtr& object, const CanvasContext& context, bool commandHeld)
{
    if (!context.store || !object) return;
    // Command with an object that is not a form kind falls through and selects it alone.
    if (commandHeld && isFormKind(object->kind())) return context.store->toggleSelection(object);
    // The switch to the tab bar needs the item to be the sole selection; within a larger selection
    // a click first narrows it to the item.
    if (object->kind() == ObjectKind::tabItem && context.screen && context.screen->tabBar &&
        context.store->selectedObjectID() == object->id && context.store->selectionIDs().size() <= 1)
        return context.store->select(context.screen->tabBar);
    context.store->select(object);
}

void fireInRunMode(ActionTrigger trigger, const KelvasterObjectPtr& object, std::optional<qint64> value,
                   const CanvasContext& context)
{
    if (!context.isPreview() || !object) return;
    auto runtime = context.sharedRuntime();
    if (!runtime) return;
    auto screen = context.screen;
    // A button is busy while its tap runs, as it is in the exported app.
    if (trigger == ActionTrigger::tapped &&
        (object->kind() == ObjectKind::button || object->kind() == ObjectKind::barButton))
        return runtime->tap(object, screen);
    // The task holds its own copies of the shared pointers, so runtime, object and screen outlive
    // the caller and its context.
    postTask(runtime.get(), [runtime, trigger, object, screen, value] {
        // The returned task is not awaited: a QCoro task starts when it is called, and nothing
        // here needs its end.
        QCoro::Task<> run = runtime->fire(trigger, object, screen, value);
        Q_UNUSED(run);
    });
}

const QList<ObjectKind>& formKinds()
{
    // Built once on first use; the returned reference stays valid for the life of the program.
    static const QList<ObjectKind> kinds = {
        ObjectKind::label,         ObjectKind::textField,    ObjectKind::textArea,   ObjectKind::button,
        ObjectKind::switchControl, ObjectKind::slider,       ObjectKind::datePicker, ObjectKind::picker,
        ObjectKind::imageView,     ObjectKind::divider,      ObjectKind::spacer,     ObjectKind::listBox,
        ObjectKind::calendar,      ObjectKind::chart,        ObjectKind::photoGrid,  ObjectKind::canvas,
        ObjectKind::gantt,         ObjectKind::camera,       ObjectKind::document,   ObjectKind::map,
        ObjectKind::model,         ObjectKind::settingsList, ObjectKind::areaGrid,
    };
    return kinds;
}

bool isFormKind(ObjectKind kind)
{
    return formKinds().contains(kind);
}

} // namespace kv
