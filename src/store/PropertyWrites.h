#pragma once

// The one way every property command of the store writes through a property table (an object's
// too): it finds the row by key, writes the value with the row's rule, says a refusal in the status
// line, and marks the edit once, naming the key. Inside the store's folder only.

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
    // Whether a field's choice the row no longer offers is refused (a menu opened before its table
    // or column went away).
    bool goneChoicesRefused = false;
};

// Writes through the row found (null: a key the table lacks) and, once it took the value, marks the
// edit through `mark`, which may do in the same undo step what the row's write leaves to do. False,
// with nothing marked, for no row, a row the options pass over, or a value the row refuses. A value
// taken that leaves the project as it was is no change: the mark then records nothing, whichever
// window or command wrote it.
template <class Target, class Mark>
bool writeRow(ProjectStore& store, const PropertyRowOf<Target>* row, Target& target, QStringView key,
              const PropertyValue& value, Mark&& mark, const Options& options = {})
{
    if (!row || (options.offeredOnly && !row->isOffered(*store.project(), target))) {
        if (!options.missing.isEmpty())
            store.setStatusMessage(options.missing.arg(key), StoreStatusKind::warning);
        return false;
    }
    std::optional<QString> refused;
    if (options.mode == PropertyWriteMode::field && options.goneChoicesRefused)
        refused = PropertyTable::goneChoice(*row, *store.project(), target, value);
    if (!refused)
        if (const auto written = PropertyTable::write(*row, *store.project(), target, value, options.mode); !written)
            refused = written.error();
    if (refused) {
        store.setStatusMessage(*refused, StoreStatusKind::warning);
        return false;
    }
    const StoreCore::PropertyWrite writing(StoreCore::of(store));
    mark();
    return true;
}

// False, with nothing marked, for a key the table lacks or a value its row refuses.
template <class Target>
bool write(ProjectStore& store, const QList<PropertyRowOf<Target>>& table, Target& target, QStringView key,
           const PropertyValue& value, const StoreEdit& edit, const Options& options = {})
{
    return writeRow(store, PropertyTable::find(table, key), target, key, value,
                    [&] { StoreCore::of(store).markEdited(edit); }, options);
}

} // namespace kv::PropertyWrites
