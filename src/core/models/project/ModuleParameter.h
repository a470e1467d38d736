#pragma once

#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"

#include <memory>

namespace kv {

// One input of a module. A call step keeps the value for it under its name.
class ModuleParameter
{
public:
    enum class Kind { text, number, boolean };

    QUuid id;
    QString name;
    Kind kind = Kind::text;
    QString defaultValue;

    ModuleParameter(QString name, Kind kind = Kind::text, QString defaultValue = {});

    static std::shared_ptr<ModuleParameter> decode(JsonReader& reader);
    QJsonObject encode() const;
};

using ModuleParameterPtr = std::shared_ptr<ModuleParameter>;

// The raw text is what a module file and the remote control carry; the title is what the designer
// shows, in the words a column of a table uses for the same kind of value.
struct ModuleParameterKindRow
{
    ModuleParameter::Kind value;
    std::u16string_view raw;
    std::u16string_view title;
};

template <> struct EnumTable<ModuleParameter::Kind>
{
    static constexpr auto rows = std::to_array<ModuleParameterKindRow>({
        {ModuleParameter::Kind::text, u"Text", u"Text"},
        {ModuleParameter::Kind::number, u"Number", u"Number"},
        {ModuleParameter::Kind::boolean, u"Boolean", u"Yes/No"},
    });
};
static_assert(tableIsInDeclarationOrder<ModuleParameter::Kind>());

inline QString title(ModuleParameter::Kind kind)
{
    return staticText(enumRow(kind).title);
}

} // namespace kv
