#pragma once

// What the parts of FolderEntries share, for FolderEntries' own files only: a descriptor that
// closes itself, the failure of the system call just made, a path in the system's own encoding, and
// the entries of an open folder.

#include "storage/FolderEntries.h"

#include <QFile>

#include <cerrno>
#include <expected>
#include <unistd.h>
#include <utility>

namespace kv::FolderEntries::posix {

// Closes its descriptor when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Descriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    explicit operator bool() const { return m_fd >= 0; }
    // Closes now and tells whether the close reported an error (which can be a lost write).
    int close()
    {
        const int result = ::close(std::exchange(m_fd, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

inline std::unexpected<Failure> failed(int error)
{
    return std::unexpected(Failure{error, {}});
}

inline std::unexpected<Failure> failedNow()
{
    return failed(errno);
}

inline QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The entries of an open folder from its start, with the kinds its listing gives.
Result<QList<Entry>> entriesOf(int fd);

} // namespace kv::FolderEntries::posix
