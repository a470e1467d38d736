/*
 * Opens the path with POSIX calls, checks the descriptor and hands that same descriptor to the
 * QFile, which closes it from then on.
 */
#include "platform/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::RegularFile {

namespace {

// A descriptor of a regular file, opened without waiting and then set back to blocking reads.
std::expected<int, QString> openRegular(const QString& path)
{
    // O_NONBLOCK lets the open of a FIFO without a writer return at once; O_CLOEXEC keeps the
    // descriptor out of programs started later.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::unexpected(qt_error_string(errno));
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        // close may overwrite errno, so the reason is kept first.
        const int saved = errno;
        ::close(fd);
        return std::unexpected(qt_error_string(saved));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::unexpected(u"it is not a regular file"_qs);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace

std::expected<void, QString> open(QFile& file)
{
    const auto fd = openRegular(file.fileName());
    if (!fd) return std::unexpected(fd.error());
    // Until this open succeeds the descriptor belongs to this function, which closes it on
    // failure.
    if (!file.open(*fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(*fd);
        return std::unexpected(file.errorString());
    }
    return {};
}

} // namespace kv::RegularFile
