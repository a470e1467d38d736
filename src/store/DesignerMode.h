#pragma once

#include "core/values/EnumTable.h"

namespace kv {

// Whether a project window shows the design or plays it.
enum class DesignerMode { design, preview };

template <> struct EnumTable<DesignerMode>
{
    static constexpr auto rows = std::to_array<EnumRow<DesignerMode>>({
        {DesignerMode::design, u"Design"},
        {DesignerMode::preview, u"Preview"},
    });
};
static_assert(tableIsInDeclarationOrder<DesignerMode>());

} // namespace kv
