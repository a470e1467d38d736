/*
 * Builds the sentence for a failed read from its kind, its key path and its detail, with an empty
 * path named as the top level.
 */
#include "core/values/JsonError.h"

namespace kv {

QString JsonError::sentence() const
{
    const QString where = path.isEmpty() ? u"the top level"_qs : path;
    switch (kind) {
    case Kind::notJson:
        return u"The file is not readable JSON: %1."_qs.arg(detail);
    case Kind::missingKey:
        return u"The value “%1” is missing."_qs.arg(where);
    case Kind::wrongType:
        return u"The value “%1” should be %2."_qs.arg(where, detail);
    case Kind::badValue:
        break;
    }
    // Both texts go in with one arg call, so a "%2" inside a key path is not taken for a
    // placeholder.
    return u"The value “%1” cannot be read: %2."_qs.arg(where, detail);
}

} // namespace kv
