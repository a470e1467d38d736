/*
 * Turns each kind of cloud failure into the sentence a person reads, built from the failure's
 * detail where that is needed.
 */
#include "preview/CloudError.h"

namespace kv {

QString CloudError::description() const
{
    switch (kind) {
    case Kind::noKeyColumn:
        return detail + u" has no key column, so a row could be written and never changed again."_qs;
    case Kind::refused:
        return detail;
    case Kind::notSignedIn:
        return u"Nobody is signed in to iCloud on this device."_qs;
    }
    return detail;
}

} // namespace kv
