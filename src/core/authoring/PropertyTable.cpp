#include "core/authoring/PropertyTable.h"

namespace kv::PropertyTable {

std::optional<QString> textRefusal(const PropertyValue& value, qsizetype longest)
{
    if (const auto* text = std::get_if<QString>(&value)) return JsonTextBounds::textRefusal(*text, longest);
    // Each text of a list is kept as a text of its own, under the same bound.
    if (const auto* texts = std::get_if<QStringList>(&value))
        for (const QString& text : *texts)
            if (auto refused = JsonTextBounds::textRefusal(text, longest)) return refused;
    return std::nullopt;
}

} // namespace kv::PropertyTable
