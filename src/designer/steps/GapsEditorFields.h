#pragma once

// The fields that fill the gaps of a step, one maker for every kind of gap. A field shows the
// step it is given on each refresh and writes through its view's store commands.

#include "core/authoring/GapRules.h"
#include "core/models/behaviour/VerbSlots.h"

#include <QWidget>

#include <functional>

class QMenu;

namespace kv {

class ActionRule;
class StepGapsView;

struct GapsEditorField
{
    QWidget* widget = nullptr;
    // Shows the step as it is now, the field's lists taken afresh from the project.
    std::function<void(const ActionRule&)> refresh;
};

// Fills a wire menu afresh with the choices, section by section, each cell of a selected row in its
// control's submenu; `pick` takes the reference chosen. "On this screen" stands even when the
// screen has no fields, but not where the step has no screen at all.
void fillWireMenu(QMenu* menu, const QList<WireChoice>& choices, bool hasScreen,
                  const std::function<void(const ValueRef&)>& pick);

// The field of the slot for the view's step; `warn` shows the sentence refusing a typed value.
GapsEditorField makeGapsEditorField(StepGapsView& view, const VerbSlot& slot,
                                    const std::function<void(const QString&)>& warn);

} // namespace kv
