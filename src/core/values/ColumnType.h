#pragma once

// The kinds of value a table column holds. The raw text is what a project file stores; the
// title and the symbol are what the designer shows for the type.

#include "core/values/EnumTable.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace kv {

enum class ColumnType { text, integer, decimal, amount, date, time, timestamp, boolean, image, file, uuid };

struct ColumnTypeRow
{
    ColumnType value;
    std::u16string_view raw;
    std::u16string_view title;
    std::u16string_view symbol;
};

template <> struct EnumTable<ColumnType>
{
    static constexpr std::array rows = std::to_array<ColumnTypeRow>({
        {ColumnType::text, u"text", u"Text", u"textformat"},
        {ColumnType::integer, u"integer", u"Number (integer)", u"number"},
        {ColumnType::decimal, u"decimal", u"Number (decimal)", u"textformat.123"},
        {ColumnType::amount, u"amount", u"Amount", u"eurosign"},
        {ColumnType::date, u"date", u"Date", u"calendar"},
        {ColumnType::time, u"time", u"Time", u"clock"},
        {ColumnType::timestamp, u"timestamp", u"Timestamp", u"calendar.badge.clock"},
        {ColumnType::boolean, u"boolean", u"Yes/No", u"checkmark.square"},
        {ColumnType::image, u"image", u"Image", u"photo"},
        {ColumnType::file, u"file", u"File", u"doc"},
        {ColumnType::uuid, u"uuid", u"Unique identifier", u"key"},
    });
};
static_assert(tableIsInDeclarationOrder<ColumnType>());

inline QString title(ColumnType type)
{
    return staticText(enumRow(type).title);
}

inline QString symbol(ColumnType type)
{
    return staticText(enumRow(type).symbol);
}

// True for integer, decimal and amount.
bool isNumeric(ColumnType type);

// The type a loose word names ("Betrag", "zahl", "yes/no", a raw text in any capitals); none for a
// word it does not know. Used when reading project files, plans and remote commands.
std::optional<ColumnType> columnTypeFromWord(QStringView word);

} // namespace kv
