#pragma once

#include "core/models/behaviour/ValueRef.h"

namespace kv {

// The value handed to one parameter of a called module: a fixed text, or where the value comes from.
struct ModuleArgument
{
    QString literal;
    std::optional<ValueRef> valueRef;

    static ModuleArgument decode(JsonReader& reader);
    QJsonObject encode() const;

    bool operator==(const ModuleArgument&) const = default;
};

size_t qHash(const ModuleArgument& argument, size_t seed = 0);

} // namespace kv
