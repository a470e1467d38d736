#pragma once

#include <QString>

namespace kv {

// A web address as a sentence or a summary may show it: the user name and password, and every value
// of the query and of the fragment, replaced with "•••"; the rest as written. Works on the text, so
// an address that is no valid URL is masked too.
QString shownAddress(const QString& address);

} // namespace kv
