#pragma once

// The threads for work that may run for long: reading and copying an imported file, a device's
// delivery, a build, and the like. They are the program's own, apart from Qt's shared pool, which
// Qt's painting also hands its fills to and waits for: with that pool's few threads held by a long
// read (one, on a machine of one core), every window would stop painting until the read ended.
//
//     QFuture<Result> reading = QtConcurrent::run(longWork(), read, path);
//
// Nothing waits for these threads when the program ends: a piece of work still running then is
// left where it is.

#include <functional>
#include <utility>

class QThreadPool;

namespace kv {

QThreadPool* longWork();

// Runs the work on one of longWork()'s threads.
void startLongWork(std::function<void()> work);

// Lets go of a value on one of those threads: a table's page of many thousand records takes the
// window's thread longer than a frame to free. The value's parts may be shared with what the
// caller keeps (Qt's shared data counts its holders atomically).
template <typename T> void releaseAsLongWork(T value)
{
    startLongWork([held = std::move(value)] { (void)held; });
}

// Held by a piece of long work while it waits on something outside the program that may never
// answer (a descriptor, another program, a device): meanwhile its thread is not counted against the
// pool's limit, so the work queued behind it still gets a thread. Elsewhere than on one of
// longWork()'s threads it does nothing.
class LongWorkWait
{
public:
    LongWorkWait();
    ~LongWorkWait();
    LongWorkWait(const LongWorkWait&) = delete;
    LongWorkWait& operator=(const LongWorkWait&) = delete;

private:
    bool m_lent = false;
};

} // namespace kv
