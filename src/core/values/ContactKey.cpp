/*
 * Finds the contact key for a caption by testing it for known word parts, where the first hit in
 * table order decides.
 */
#include "core/values/ContactKey.h"

#include <QStringView>

#include <utility>

namespace kv {

std::optional<QString> contactKey(const QString& caption)
{
    static const std::pair<QStringView, QStringView> tests[] = {
        {u"first", u"firstName"},      {u"last", u"lastName"},       {u"surname", u"lastName"},
        {u"company", u"organization"}, {u"organi", u"organization"}, {u"firma", u"organization"},
        {u"phone", u"phone"},          {u"tel", u"phone"},           {u"zoruri", u"phone"},
        {u"email", u"email"},          {u"mail", u"email"},          {u"name", u"name"},
    };
    const QString lower = caption.toLower();
    // Order matters: "First name" also contains "name", so that general row stands last and
    // firstName wins.
    for (const auto& [word, key] : tests)
        if (lower.contains(word)) return key.toString();
    return std::nullopt;
}

} // namespace kv
