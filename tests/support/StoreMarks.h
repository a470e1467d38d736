#pragma once

// A test that changes the project directly, standing in for a command, marks the change as the
// store's commands do: through the store's core, which nothing of the program outside the store
// reaches (only the store marks). The history's writers (resetHistory, setHasUnsavedChanges, ...)
// and the edit envelopes (editObject, editStep, editSettings, ...) are reached the same way:
// StoreCore::of(store).resetHistory().

#include "store/StoreCore.h"

namespace kv::test {

inline void markChanged(ProjectStore& store)
{
    StoreCore::of(store).markChanged();
}

inline void markChanged(ProjectStore& store, const KelvasterObject& touched)
{
    StoreCore::of(store).markChanged(touched);
}

} // namespace kv::test
