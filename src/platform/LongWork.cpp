#include "platform/LongWork.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace kv {

namespace {

QThreadPool* makeLongWork()
{
    auto* pool = new QThreadPool();
    // At least two, so that one long read does not hold up the next piece of work. A piece that
    // waits on something outside the program lends its place meanwhile (LongWorkWait), so one that
    // never comes back does not count here.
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

void startLongWork(std::function<void()> work)
{
    longWork()->start(std::move(work));
}

LongWorkWait::LongWorkWait() : m_lent(longWork()->contains(QThread::currentThread()))
{
    // Giving back a thread that was never reserved raises the pool's limit by one until it is
    // reserved again; a queued piece of work starts at once on a further thread.
    if (m_lent) longWork()->releaseThread();
}

LongWorkWait::~LongWorkWait()
{
    if (m_lent) longWork()->reserveThread();
}

} // namespace kv
