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

template <> struct EnumTable<ModuleParameter::Kind>
{
    static constexpr auto rows = std::to_array<EnumRow<ModuleParameter::Kind>>({
        {ModuleParameter::Kind::text, u"Text"},
        {ModuleParameter::Kind::number, u"Number"},
        {ModuleParameter::Kind::boolean, u"Boolean"},
    });
};

} // namespace kv
