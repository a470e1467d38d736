#include "platform/LongWork.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace kv {

namespace {

QThreadPool* makeLongWork()
{
    auto* pool = new QThreadPool();
    // At least two, so that one long read does not hold up the next piece of work.
    pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    // Idle threads wait for the next piece of work rather than ending on their own, so that none is
    // ever halfway out when the program ends.
    pool->setExpiryTimeout(-1);
    return pool;
}

} // namespace

QThreadPool* longWork()
{
    // Kept to the end of the program: a read still running then is not waited for.
    static QThreadPool* const pool = makeLongWork();
    return pool;
}

} // namespace kv
