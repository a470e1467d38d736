#pragma once

// One table per enumeration: every case with its persisted raw text (and whatever else the
// enumeration carries). Lookups in both directions derive from that table.
//
//   template <> struct EnumTable<ObjectKind> {
//       static constexpr std::array rows = std::to_array<EnumRow<ObjectKind>>({ ... });
//   };
//
// The rows are listed in declaration order, so a case's row is rows[index of the case].

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kv {

template <class E> struct EnumTable;

// The minimal row: the case and its raw text. Richer rows add fields after these two.
template <class E> struct EnumRow
{
    E value;
    std::u16string_view raw;
};

inline QStringView toView(std::u16string_view text)
{
    return QStringView(text.data(), qsizetype(text.size()));
}

// A QString over the static text, without copying it.
inline QString staticText(std::u16string_view text)
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

template <class E> constexpr const auto& enumRow(E value)
{
    return EnumTable<E>::rows[static_cast<std::size_t>(value)];
}

template <class E> QString rawText(E value)
{
    return staticText(enumRow(value).raw);
}

template <class E> std::optional<E> enumFromRaw(QStringView text)
{
    for (const auto& row : EnumTable<E>::rows)
        if (toView(row.raw) == text) return row.value;
    return std::nullopt;
}

template <class E> constexpr std::size_t enumCount()
{
    return EnumTable<E>::rows.size();
}

// Every case in declaration order.
template <class E> constexpr std::array<E, EnumTable<E>::rows.size()> allCases()
{
    std::array<E, EnumTable<E>::rows.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = EnumTable<E>::rows[i].value;
    return cases;
}

template <class E> constexpr bool tableIsInDeclarationOrder()
{
    for (std::size_t i = 0; i < EnumTable<E>::rows.size(); ++i)
        if (static_cast<std::size_t>(EnumTable<E>::rows[i].value) != i) return false;
    return true;
}

} // namespace kv
