#pragma once

// The image under the pointer while a kind, a control, a step or a module is dragged: a blue
// capsule with the symbol and the name, the same in light and dark appearance.

#include "core/models/objects/ObjectKind.h"

#include <QPixmap>
#include <QString>

#include <optional>

namespace kv {

class DragChip
{
public:
    // The chip of a kind or a control: its name, or the kind's raw value when it has none.
    static QString title(ObjectKind kind, const std::optional<QString>& name);
    static QPixmap forKind(ObjectKind kind, const std::optional<QString>& name = std::nullopt,
                           double ratio = 2);
    // The chip of a step or a module row: its symbol and title.
    static QPixmap forPayload(const QString& title, const QString& symbol, double ratio = 2);
};

} // namespace kv
