#include "core/authoring/PropertyTable.h"

#include <QLocale>

namespace kv::PropertyTable {

std::optional<QString> textRefusal(const PropertyValue& value, qsizetype longest)
{
    const auto* text = std::get_if<QString>(&value);
    if (!text || text->size() <= longest) return std::nullopt;
    return u"A text here may hold at most %1 characters, and this one has %2. Keep a longer text in a table "
           "or a document."_qs.arg(QLocale().toString(longest), QLocale().toString(text->size()));
}

} // namespace kv::PropertyTable
