#pragma once

// What every canvas drawing of a design object is given: the window's store, the screen being
// drawn and the store's revision when the drawing began. The designer mode and the preview
// runtime are reached through the store, and the helpers here decide by that mode at the point
// of use, so no drawing keeps a mode of its own.

#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KelvasterObject.h"

#include <memory>
#include <optional>

namespace kv {

class PreviewRuntime;
class ProjectStore;

struct CanvasContext
{
    ProjectStore* store = nullptr;
    KScreenPtr screen;
    qint64 revision = 0;

    bool isPreview() const;
    // The runtime that plays the store's project; none when the store plays through a stand-in.
    PreviewRuntime* runtime() const;
    std::shared_ptr<PreviewRuntime> sharedRuntime() const;
};

// The runtime of a store, when the store plays its project through the real runtime.
std::shared_ptr<PreviewRuntime> runtimeOf(const ProjectStore& store);

// In design mode the object's own flag; in preview the runtime's override when a step set one.
bool isEffectivelyVisible(const KelvasterObject& object, const CanvasContext& context);
bool isEffectivelyEnabled(const KelvasterObject& object, const CanvasContext& context);

// A click on the canvas in design mode: with the Command key a form control is toggled in the
// multi-selection, anything else is selected alone. A tab bar's items fill the bar, so a click on
// the tab item already selected selects its tab bar (and the next click the item again).
void selectOnCanvas(const KelvasterObjectPtr& object, const CanvasContext& context, bool commandHeld = false);

// Starts the trigger's handlers for the object in the runtime after the caller has returned;
// nothing in design mode.
void fireInRunMode(ActionTrigger trigger, const KelvasterObjectPtr& object, std::optional<qint64> value,
                   const CanvasContext& context);

// Whether a kind can be dropped into a form as a new control, in the palette's order.
bool isFormKind(ObjectKind kind);
const QList<ObjectKind>& formKinds();

} // namespace kv
