#pragma once

// The one way every property command of the store writes through a property table: it finds the
// row by key, writes the value with the row's rule, says a refusal in the status line, and marks
// the edit once, naming the key. Inside the store's folder only.

#include "core/authoring/PropertyTable.h"
#include "store/StoreCore.h"

namespace kv::PropertyWrites {

struct Options
{
    PropertyWriteMode mode = PropertyWriteMode::field;
    // The sentence the status line says for a key the table lacks, "%1" standing for the key;
    // empty: the command is refused without one.
    QString missing;
    // Whether a row the target does not offer now counts as one the table lacks.
    bool offeredOnly = false;
};

// False, with nothing marked, for a key the table lacks or a value its row refuses.
template <class Target>
bool write(ProjectStore& store, const QList<PropertyRowOf<Target>>& table, Target& target, QStringView key,
           const PropertyValue& value, const StoreEdit& edit, const Options& options = {})
{
    const auto* row = PropertyTable::find(table, key);
    if (!row || (options.offeredOnly && !row->isOffered(*store.project(), target))) {
        if (!options.missing.isEmpty())
            store.setStatusMessage(options.missing.arg(key), StoreStatusKind::warning);
        return false;
    }
    const auto written = PropertyTable::write(*row, *store.project(), target, value, options.mode);
    if (!written) {
        store.setStatusMessage(written.error(), StoreStatusKind::warning);
        return false;
    }
    StoreCore::of(store).markEdited(edit);
    return true;
}

} // namespace kv::PropertyWrites
