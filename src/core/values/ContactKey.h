#pragma once

#include <QString>

#include <optional>

namespace kv {

// The key of a picked contact that a form field's caption asks for, by the words the caption
// contains ("firstName", "lastName", "organization", "phone", "email", "name"); none when it asks
// for none. The preview fills forms with it, and the exported app fills them alike.
std::optional<QString> contactKey(const QString& caption);

} // namespace kv
