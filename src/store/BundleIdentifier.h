#pragma once

#include <QString>

namespace kv {

// The bundle identifier of a new project, made from its name: "com.example." followed by the
// name's letters and digits, lower case and in plain ASCII (ä → ae, ö → oe, ü → ue, ß → ss, other
// accents dropped), or "app" when nothing of the name is left. Phones and the app stores accept
// nothing else in an identifier.
QString bundleIdentifierFor(const QString& name);

} // namespace kv
