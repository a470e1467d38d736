#pragma once

// The fixed recipes of the step picker: short runs of steps for common jobs, aimed at the first
// fitting objects of the screen being edited.

#include "core/authoring/suggestions/StepOffer.h"
#include "core/models/behaviour/StepOwner.h"

#include <memory>

namespace kv {

class KelvasterProject;
class KScreen;

struct StepRecipes
{
    // At most twelve, in their fixed order; the owner does not change them. The offers' makers read
    // the project, which must outlive them.
    static QList<StepOffer> recipes(const StepOwner& owner, const std::shared_ptr<KScreen>& screen,
                                    const KelvasterProject& project);
};

} // namespace kv
