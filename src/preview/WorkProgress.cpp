/*
 * Turns two counts into a line: 0 and 12 give "0 of 12", 12 and 12 give "12".
 */
#include "preview/WorkProgress.h"

#include "storage/KeychainItem.h"

namespace kv {

QString WorkProgress::countText(qint64 done, qint64 total)
{
    if (done <= 0 && total <= 0) return QString();
    if (done >= total) return groupedCount(done);
    return groupedCount(done) + u" of "_qs + groupedCount(total);
}

} // namespace kv
