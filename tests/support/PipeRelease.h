#pragma once

// Releases whoever waits on a named pipe: when the code under test has not come back within the
// limit, the pipe's other end is opened and closed, so a reader that waits on it sees its end and
// the test fails instead of hanging.

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace kv::test {

class PipeRelease
{
public:
    PipeRelease(const QString& path, std::chrono::seconds limit)
        : m_thread([this, name = QFile::encodeName(path), limit] {
              std::unique_lock lock(m_mutex);
              if (m_woken.wait_for(lock, limit, [this] { return m_returned; })) return;
              m_released = true;
              const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd >= 0) ::close(fd);
          })
    {
    }
    PipeRelease(const PipeRelease&) = delete;
    PipeRelease& operator=(const PipeRelease&) = delete;
    ~PipeRelease() { returned(); }
    // The code under test came back; says whether it needed the release to do so.
    bool returned()
    {
        {
            std::lock_guard lock(m_mutex);
            m_returned = true;
        }
        m_woken.notify_all();
        if (m_thread.joinable()) m_thread.join();
        return m_released;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_returned = false;
    bool m_released = false;
    std::thread m_thread;
};

} // namespace kv::test
