#pragma once

#include "core/values/EnumTable.h"

namespace kv {

// The families into which the step picker sorts the verbs. Never persisted.
enum class ActionVerbGroup { navigation, data, feedback, system, intelligence, modules, flow };

struct ActionVerbGroupRow
{
    ActionVerbGroup value;
    std::u16string_view raw;
    std::u16string_view title;  // the family's heading in the step picker
    std::u16string_view symbol; // SF Symbols name
    std::u16string_view colour; // six hex digits
};

template <> struct EnumTable<ActionVerbGroup>
{
    static constexpr auto rows = std::to_array<ActionVerbGroupRow>({
        {ActionVerbGroup::navigation, u"Navigation", u"Navigation", u"arrow.turn.down.right", u"0A6CFF"},
        {ActionVerbGroup::data, u"Data", u"Data", u"tablecells", u"1C7C4A"},
        {ActionVerbGroup::feedback, u"Feedback", u"Show & say", u"bubble.left", u"B3541E"},
        {ActionVerbGroup::system, u"Access", u"The phone", u"iphone", u"7A3FC4"},
        {ActionVerbGroup::intelligence, u"Intelligence", u"Understand", u"sparkles", u"C2185B"},
        {ActionVerbGroup::modules, u"Modules", u"Modules", u"cube", u"5C6470"},
        {ActionVerbGroup::flow, u"Flow", u"Which way", u"arrow.triangle.branch", u"8A6D1F"},
    });
};
static_assert(tableIsInDeclarationOrder<ActionVerbGroup>());

} // namespace kv
