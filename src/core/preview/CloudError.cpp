/*
 * Turns an error's kind into a message: detail begins the key-column sentence, is the whole
 * refused message, and is ignored when nobody is signed in.
 */
#include "core/preview/CloudError.h"

namespace kv {

QString CloudError::description() const
{
    switch (kind) {
    case Kind::noKeyColumn:
        return detail +
               QStringLiteral(" has no key column, so a row could be written and never changed again.");
    case Kind::refused:
        return detail;
    case Kind::notSignedIn:
        return QStringLiteral("Nobody is signed in to iCloud on this device.");
    }
    return detail;
}

} // namespace kv
