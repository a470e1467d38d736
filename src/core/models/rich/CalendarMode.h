#pragma once

// What a calendar control shows; the raw text is both the persisted form and the label of
// the mode switcher.

#include "core/values/EnumTable.h"

namespace kv {

enum class CalendarMode { month, week, day };

template <> struct EnumTable<CalendarMode>
{
    static constexpr std::array rows = std::to_array<EnumRow<CalendarMode>>({
        {CalendarMode::month, u"Month"},
        {CalendarMode::week, u"Week"},
        {CalendarMode::day, u"Day"},
    });
};
static_assert(tableIsInDeclarationOrder<CalendarMode>());

} // namespace kv
