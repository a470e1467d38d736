#pragma once

// The fields that fill the gaps of a step, one maker for every kind of gap. A field shows the
// step it is given on each refresh and writes through its view's store commands.

#include "core/models/behaviour/VerbSlots.h"

#include <QWidget>

#include <functional>

namespace kv {

class ActionRule;
class StepGapsView;

struct GapsEditorField
{
    QWidget* widget = nullptr;
    // Shows the step as it is now, the field's lists taken afresh from the project.
    std::function<void(const ActionRule&)> refresh;
};

// The field of the slot for the view's step; `warn` shows the sentence refusing a typed value.
GapsEditorField makeGapsEditorField(StepGapsView& view, const VerbSlot& slot,
                                    const std::function<void(const QString&)>& warn);

} // namespace kv
