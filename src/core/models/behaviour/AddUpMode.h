#pragma once

#include "core/values/EnumTable.h"

#include <QList>

namespace kv {

// What an Add Up step makes of the numbers of the matching rows; kept in the step's option text.
enum class AddUpMode { total, howMany, average, smallest, largest };

template <> struct EnumTable<AddUpMode>
{
    static constexpr auto rows = std::to_array<EnumRow<AddUpMode>>({
        {AddUpMode::total, u"Total"},
        {AddUpMode::howMany, u"How many"},
        {AddUpMode::average, u"Average"},
        {AddUpMode::smallest, u"Smallest"},
        {AddUpMode::largest, u"Largest"},
    });
};
static_assert(tableIsInDeclarationOrder<AddUpMode>());

// The result over the numbers in list order; 0 for no numbers, whatever the mode.
double apply(AddUpMode mode, const QList<double>& numbers);

// A step that counts writes its result as a whole number.
constexpr bool isCount(AddUpMode mode)
{
    return mode == AddUpMode::howMany;
}

} // namespace kv
