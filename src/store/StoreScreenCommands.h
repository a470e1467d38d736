#pragma once

// Screens: the current one, adding and duplicating one, and the flow shown for an object.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

class StoreScreenCommands : public StoreCommandFamily<StoreScreenCommands>
{
public:
    // The screen shown: the current one, else the first; none in a project without screens.
    KScreenPtr currentScreen() const;
    KScreenPtr addScreen();
    // A copy right after the source, with fresh ids and handlers of its own; none when it failed.
    KScreenPtr duplicateScreen(const KScreenPtr& screen);
    // Selects the object and shows its flow for the trigger (the one shown, else its first).
    void showFlow(const KelvasterObjectPtr& object, std::optional<ActionTrigger> trigger = std::nullopt);
    std::optional<ActionTrigger> shownTrigger(const KelvasterObject& object) const;
};

} // namespace kv
