#pragma once

#include "core/values/EnumTable.h"

namespace kv {

// The view a 3D stage turns to; the phrase tells it in a step's sentence.
enum class ModelView { iso, top, front, side, selection };

struct ModelViewRow
{
    ModelView value;
    std::u16string_view raw;
    std::u16string_view phrase;
};

template <> struct EnumTable<ModelView>
{
    static constexpr auto rows = std::to_array<ModelViewRow>({
        {ModelView::iso, u"iso", u"Iso"},
        {ModelView::top, u"top", u"From above"},
        {ModelView::front, u"front", u"From the front"},
        {ModelView::side, u"side", u"From the side"},
        {ModelView::selection, u"selection", u"On the selected part"},
    });
};
static_assert(tableIsInDeclarationOrder<ModelView>());

inline QString phrase(ModelView view)
{
    return staticText(enumRow(view).phrase);
}

} // namespace kv
