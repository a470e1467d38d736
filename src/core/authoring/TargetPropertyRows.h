#pragma once

// The rows the property tables of the edited things beside the design objects are made of (the
// project's settings, the app's preferences, …): a row over one member of the target, reached
// through a lambda over a target of either constness (`[](auto& p) -> auto& { return p.title; }`).

#include "core/authoring/ObjectPropertyRows.h"

namespace kv::trow {

// A row whose value `typed` reads as the member's type (prow::propertyText, prow::propertyFlag)
// and stores as it is.
template <class Target, class Member, class Typed>
PropertyRowOf<Target> memberRow(QString key, QString label, PropertyField field, Member member, Typed typed)
{
    PropertyRowOf<Target> row{std::move(key), std::move(label), field};
    row.read = [member](const Target& target) -> PropertyValue { return member(target); };
    row.write = [member, typed](KelvasterProject&, Target& target,
                                const PropertyValue& value) -> std::expected<void, QString> {
        const auto read = typed(value);
        if (!read) return std::unexpected(read.error());
        member(target) = *read;
        return {};
    };
    return row;
}

template <class Target, class Member> PropertyRowOf<Target> textRow(QString key, QString label, Member member)
{
    return memberRow<Target>(std::move(key), std::move(label), PropertyField::text, member, &prow::propertyText);
}

template <class Target, class Member>
PropertyRowOf<Target> flagRow(QString key, QString label, QString caption, Member member)
{
    auto row = memberRow<Target>(std::move(key), std::move(label), PropertyField::flag, member, &prow::propertyFlag);
    row.caption = std::move(caption);
    return row;
}

// A choice among the cases of an enumeration, by raw text.
template <class Target, class E, class Member>
PropertyRowOf<Target> enumRow(QString key, QString label, Member member)
{
    PropertyRowOf<Target> row{std::move(key), std::move(label), PropertyField::choice};
    row.choices = prow::enumChoices<E>();
    row.read = [member](const Target& target) -> PropertyValue { return rawText(member(target)); };
    row.write = [member](KelvasterProject&, Target& target, const PropertyValue& value) -> std::expected<void, QString> {
        const auto text = prow::propertyText(value);
        if (!text) return std::unexpected(text.error());
        const auto chosen = enumFromRaw<E>(*text);
        if (!chosen) return std::unexpected(u"“"_qs + *text + u"” is not one of the choices."_qs);
        member(target) = *chosen;
        return {};
    };
    return row;
}

} // namespace kv::trow
