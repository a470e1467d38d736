// The file-system operations on a project folder's entries: what stands at a path, reading files
// and listings without following a link, making folders and files, putting them on the disk, moving
// and copying them. Removing them is FolderEntriesRemoval.cpp.

#include "storage/FolderEntries.h"
#include "storage/FolderEntriesPrivate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace kv::FolderEntries {

using posix::Descriptor;
using posix::entriesOf;
using posix::failed;
using posix::failedNow;
using posix::native;

namespace {

// Writes all of `bytes`, retrying short writes; 0 or the error.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        data += written;
        left -= written;
    }
    return 0;
}

// Makes the file, writes it whole, syncs it when asked, closes it; removes it again on any failure.
Result<> writeFile(const QString& path, const QByteArray& bytes, bool sync)
{
    const QByteArray name = native(path);
    Descriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) return failedNow();
    int error = writeAll(fd.get(), bytes);
    if (!error && sync && ::fsync(fd.get()) != 0) error = errno;
    const int closing = fd.close();
    if (!error) error = closing;
    if (error) {
        ::unlink(name.constData());
        return failed(error);
    }
    return {};
}

Result<> syncPath(const QString& path, int flags)
{
    Descriptor fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC | flags));
    if (!fd) return failedNow();
    if (::fsync(fd.get()) != 0) return failedNow();
    return {};
}

} // namespace

QString Failure::reason() const
{
    if (!detail.isEmpty()) return detail;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return u"the disk is full"_qs;
    case EFBIG:
        return u"a file would be larger than this system allows"_qs;
    case EACCES:
    case EPERM:
        return u"permission was denied"_qs;
    case EROFS:
        return u"the disk is read-only"_qs;
    case EIO:
        return u"the disk reported an error"_qs;
    case ENAMETOOLONG:
        return u"a name is too long for the disk"_qs;
    case ELOOP:
        return u"a link stands where a file or folder belongs, and links are never followed"_qs;
    case ENOTDIR:
        return u"a file stands where a folder belongs"_qs;
    case EISDIR:
        return u"a folder stands where a file belongs"_qs;
    case EINVAL:
        return u"something other than a file or folder stands where one belongs"_qs;
    case EEXIST:
    case ENOTEMPTY:
        return u"something of the same name is in the way"_qs;
    case ENOENT:
        return u"a file or folder is missing"_qs;
    case EMFILE:
    case ENFILE:
        return u"too many files are open"_qs;
    case EBUSY:
        return u"a file or folder is in use"_qs;
    default:
        break;
    }
    QString text = QString::fromLocal8Bit(std::strerror(error));
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

bool Failure::isLink() const
{
    return error == ELOOP;
}

bool Failure::isMissing() const
{
    return error == ENOENT;
}

Kind kindOf(const QString& path)
{
    struct stat info;
    if (::lstat(native(path).constData(), &info) != 0) return Kind::missing;
    if (S_ISLNK(info.st_mode)) return Kind::link;
    if (S_ISDIR(info.st_mode)) return Kind::folder;
    if (S_ISREG(info.st_mode)) return Kind::file;
    return Kind::other;
}

namespace {

// The file `relative` below `folder` opened for reading, one folder at a time without following a
// link on the way or at the end; `size` is what it holds.
Result<Descriptor> openBelow(const QString& folder, const QString& relative, qint64& size)
{
    // The project folder itself may be reached through a link: it is the person's own choice.
    Descriptor dir(::open(native(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return failedNow();
    const QStringList pieces = relative.split(u'/', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return failed(EISDIR);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QByteArray piece = native(pieces[i]);
        const bool last = i + 1 == pieces.size();
        struct stat info;
        if (::fstatat(dir.get(), piece.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return failedNow();
        if (S_ISLNK(info.st_mode)) return failed(ELOOP);
        if (!last) {
            if (!S_ISDIR(info.st_mode)) return failed(ENOTDIR);
            Descriptor next(
                ::openat(dir.get(), piece.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!next) return failedNow();
            dir = std::move(next);
            continue;
        }
        if (S_ISDIR(info.st_mode)) return failed(EISDIR);
        // A pipe or a device must not make reading wait for ever.
        if (!S_ISREG(info.st_mode)) return failed(EINVAL);
        Descriptor file(
            ::openat(dir.get(), piece.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file) return failedNow();
        if (::fstat(file.get(), &info) != 0) return failedNow();
        if (!S_ISREG(info.st_mode)) return failed(EINVAL);
        size = qint64(info.st_size);
        return file;
    }
    return failed(ENOENT);
}

// Everything an open file holds from where it stands.
Result<QByteArray> readAll(const Descriptor& file, qint64 size)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failedNow();
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    return bytes;
}

// Whether a file just opened, of `size` bytes, holds exactly `bytes`.
Result<bool> openedHolds(const Result<Descriptor>& file, qint64 size, QByteArrayView bytes)
{
    if (!file) return std::unexpected(file.error());
    if (size != bytes.size()) return false;
    auto held = readAll(*file, size);
    if (!held) return std::unexpected(held.error());
    return QByteArrayView(*held) == bytes;
}

} // namespace

Result<QByteArray> read(const QString& folder, const QString& relative)
{
    qint64 size = 0;
    auto file = openBelow(folder, relative, size);
    if (!file) return std::unexpected(file.error());
    return readAll(*file, size);
}

Result<> opens(const QString& folder, const QString& relative)
{
    qint64 size = 0;
    auto file = openBelow(folder, relative, size);
    if (!file) return std::unexpected(file.error());
    return {};
}

Result<bool> holds(const QString& folder, const QString& relative, QByteArrayView bytes)
{
    qint64 size = 0;
    const auto file = openBelow(folder, relative, size);
    return openedHolds(file, size, bytes);
}

namespace {

// Calls `take(name, type)` for each entry of an open folder from where its listing stands, "." and
// ".." left out, with the type the listing gives (DT_UNKNOWN where the file system keeps none). The
// listing is read straight into a buffer of our own: a directory stream would allocate one per
// listing. A failure `take` returns ends the listing with it.
template <class Take> Result<> eachListed(int fd, Take&& take)
{
    alignas(8) char buffer[8192];
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failedNow();
        }
        if (got == 0) return {};
        for (long offset = 0; offset < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            if (Result<> taken = take(name, entry->d_type); !taken) return taken;
        }
    }
}

} // namespace

Result<QStringList> list(const QString& folder)
{
    Descriptor fd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) return failedNow();
    QStringList names;
    const Result<> listed = eachListed(fd.get(), [&names](const char* name, unsigned char) -> Result<> {
        names.append(QFile::decodeName(name));
        return {};
    });
    if (!listed) return std::unexpected(listed.error());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

Kind kindOfMode(mode_t mode)
{
    if (S_ISLNK(mode)) return Kind::link;
    if (S_ISDIR(mode)) return Kind::folder;
    if (S_ISREG(mode)) return Kind::file;
    return Kind::other;
}


// The regular file `name` of an open folder opened for reading, without following a link; `size`
// is what it holds. A pipe or a device is refused before it is opened.
Result<Descriptor> openFileIn(int folder, const QString& name, qint64& size)
{
    const QByteArray piece = native(name);
    if (name.isEmpty() || name.contains(u'/')) return failed(EINVAL);
    struct stat info;
    if (::fstatat(folder, piece.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return failedNow();
    if (S_ISLNK(info.st_mode)) return failed(ELOOP);
    if (S_ISDIR(info.st_mode)) return failed(EISDIR);
    if (!S_ISREG(info.st_mode)) return failed(EINVAL);
    Descriptor file(::openat(folder, piece.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file) return failedNow();
    if (::fstat(file.get(), &info) != 0) return failedNow();
    if (!S_ISREG(info.st_mode)) return failed(EINVAL);
    size = qint64(info.st_size);
    return file;
}

} // namespace

// The entries of an open folder from its start, with the kinds its listing gives.
Result<QList<Entry>> posix::entriesOf(int fd)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) return failedNow();
    QList<Entry> found;
    const Result<> listed = eachListed(fd, [fd, &found](const char* name, unsigned char type) -> Result<> {
        Kind kind = Kind::other;
        switch (type) {
        case DT_LNK:
            kind = Kind::link;
            break;
        case DT_DIR:
            kind = Kind::folder;
            break;
        case DT_REG:
            kind = Kind::file;
            break;
        case DT_UNKNOWN: {
            // A file system that keeps no kinds in its listings: look at the entry itself.
            struct stat info;
            if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) return {}; // gone since the listing
                return failedNow();
            }
            kind = kindOfMode(info.st_mode);
            break;
        }
        default:
            break;
        }
        found.append({QFile::decodeName(name), kind});
        return {};
    });
    if (!listed) return std::unexpected(listed.error());
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return found;
}

Result<QList<Entry>> entries(const QString& folder)
{
    Descriptor fd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) return failedNow();
    return entriesOf(fd.get());
}

Result<OpenFolder> OpenFolder::below(const QString& folder, const QString& relative)
{
    Descriptor dir(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return failedNow();
    for (const QString& piece : relative.split(u'/', Qt::SkipEmptyParts)) {
        // A link fails as a link, a file as a file where a folder belongs.
        const QByteArray name = native(piece);
        Descriptor next(::openat(dir.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            const int error = errno;
            struct stat info;
            if ((error == ENOTDIR || error == ELOOP) && ::fstatat(dir.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
                return failed(S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR);
            return failed(error);
        }
        dir = std::move(next);
    }
    return OpenFolder(dir.release());
}

OpenFolder::OpenFolder(OpenFolder&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept
{
    std::swap(m_fd, other.m_fd);
    return *this;
}

OpenFolder::~OpenFolder()
{
    if (m_fd >= 0) ::close(m_fd);
}

Result<QList<Entry>> OpenFolder::entries() const
{
    return entriesOf(m_fd);
}

Result<> OpenFolder::opens(const QString& name) const
{
    qint64 size = 0;
    auto file = openFileIn(m_fd, name, size);
    if (!file) return std::unexpected(file.error());
    return {};
}

Result<bool> OpenFolder::holds(const QString& name, QByteArrayView bytes) const
{
    qint64 size = 0;
    const auto file = openFileIn(m_fd, name, size);
    return openedHolds(file, size, bytes);
}

Result<> makeFolder(const QString& path)
{
    if (::mkdir(native(path).constData(), 0777) == 0) return {};
    const int error = errno;
    if (error == EEXIST) {
        switch (kindOf(path)) {
        case Kind::folder:
            return {};
        case Kind::link:
            return failed(ELOOP);
        default:
            return failed(ENOTDIR);
        }
    }
    return failed(error);
}

Result<> makeFolderPath(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString built;
    for (const QString& piece : clean.split(u'/', Qt::SkipEmptyParts)) {
        built += u'/' + piece;
        struct stat info;
        // The folders on the way to the project are the person's: following their links is fine.
        if (::stat(native(built).constData(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return failed(ENOTDIR);
            continue;
        }
        if (::mkdir(native(built).constData(), 0777) != 0 && errno != EEXIST) return failedNow();
    }
    return {};
}

Result<> writeNew(const QString& path, const QByteArray& bytes)
{
    return writeFile(path, bytes, false);
}

Result<> replaceDurably(const QString& path, const QByteArray& bytes)
{
    const QString part = path + u".part"_qs;
    if (::unlink(native(part).constData()) != 0 && errno != ENOENT) return failedNow();
    if (auto ok = writeFile(part, bytes, true); !ok) return ok;
    if (::rename(native(part).constData(), native(path).constData()) != 0) {
        const int error = errno;
        ::unlink(native(part).constData());
        return failed(error);
    }
    return syncFolder(QFileInfo(path).path());
}

Result<> syncFolder(const QString& path)
{
    return syncPath(path, O_DIRECTORY);
}

Result<> syncEach(const QStringList& files, const QStringList& folders)
{
    // The first error seen, 0 while none.
    std::atomic<int> error = 0;
    const auto note = [&error](int seen) {
        int none = 0;
        error.compare_exchange_strong(none, seen);
    };
    // Runs `work` for every index below `count` until an error is seen. Each sync mostly waits for
    // the disk: several at once let the file system commit them together.
    const auto overlapping = [&error](qsizetype count, const auto& work) {
        std::atomic<qsizetype> next = 0;
        const auto run = [&] {
            for (qsizetype i = next++; i < count && error == 0; i = next++) work(i);
        };
        static constexpr qsizetype perHelper = 16;
        static constexpr qsizetype mostHelpers = 7;
        const qsizetype helpers = std::clamp<qsizetype>((count - 1) / perHelper, 0, mostHelpers);
        std::vector<std::jthread> threads;
        threads.reserve(size_t(helpers));
        for (qsizetype t = 0; t < helpers; ++t)
            threads.emplace_back(run);
        run();
    };
    // Each file is opened once. Its writing to the disk is started as it is opened, none waited
    // for; then every file is synced on the same descriptor, so the syncs find the bytes written and
    // mostly share one commit of the file system rather than waiting for one each. A batch at a time
    // keeps the descriptors held few.
    static constexpr qsizetype batch = 256;
    for (qsizetype from = 0; from < files.size() && error == 0; from += batch) {
        std::vector<Descriptor> opened;
        const qsizetype count = std::min(batch, files.size() - from);
        opened.reserve(size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            Descriptor fd(::open(native(files[from + i]).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            if (!fd) {
                note(errno);
                break;
            }
            (void)::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
            opened.push_back(std::move(fd));
        }
        if (error != 0) break;
        overlapping(qsizetype(opened.size()), [&](qsizetype i) {
            if (::fsync(opened[size_t(i)].get()) != 0) note(errno);
        });
    }
    if (error == 0)
        overlapping(folders.size(), [&](qsizetype i) {
            if (auto ok = syncPath(folders[i], O_DIRECTORY); !ok) note(ok.error().error);
        });
    return error == 0 ? Result<>() : failed(error);
}

namespace {

// Whether a sync of the whole file system puts every entry on it on the disk and reports a failed
// write: the local file systems that journal or copy on write, and those that keep nothing.
bool syncsWholeDurably(int fd)
{
    struct statfs info;
    if (::fstatfs(fd, &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // XFS
    case 0x9123683EUL: // Btrfs
    case 0xF2F52010UL: // F2FS
    case 0xCA451A4EUL: // bcachefs
    case 0x794C7630UL: // an overlay: its upper file system is synced
    case 0x01021994UL: // tmpfs
    case 0x858458F6UL: // ramfs
        return true;
    default:
        return false;
    }
}

} // namespace

Result<> syncTogether(const QStringList& files, const QStringList& folders, const QString& within)
{
    const QString inside = within.isEmpty() ? QString() : within + u'/';
    const auto isInside = [&inside](const QString& path) { return !inside.isEmpty() && path.startsWith(inside); };
    // The entries by the file system they lie on, in the order first met.
    struct OnDevice
    {
        dev_t device;
        QStringList files;
        QStringList folders;
    };
    std::vector<OnDevice> devices;
    const auto place = [&devices](dev_t device) -> OnDevice& {
        for (auto& on : devices)
            if (on.device == device) return on;
        return devices.emplace_back(OnDevice{device, {}, {}});
    };
    std::optional<dev_t> withinDevice;
    if (std::any_of(files.begin(), files.end(), isInside) || std::any_of(folders.begin(), folders.end(), isInside)) {
        struct stat info;
        if (::stat(native(within).constData(), &info) != 0) return failedNow();
        if (!S_ISDIR(info.st_mode)) return failed(ENOTDIR);
        withinDevice = info.st_dev;
    }
    for (const QString& file : files) {
        if (withinDevice && isInside(file)) {
            place(*withinDevice).files.append(file);
            continue;
        }
        struct stat info;
        if (::lstat(native(file).constData(), &info) != 0) return failedNow();
        if (S_ISLNK(info.st_mode)) return failed(ELOOP);
        place(info.st_dev).files.append(file);
    }
    for (const QString& folder : folders) {
        if (withinDevice && isInside(folder)) {
            place(*withinDevice).folders.append(folder);
            continue;
        }
        struct stat info;
        if (::stat(native(folder).constData(), &info) != 0) return failedNow();
        if (!S_ISDIR(info.st_mode)) return failed(ENOTDIR);
        place(info.st_dev).folders.append(folder);
    }
    for (const OnDevice& on : devices) {
        const bool viaFolder = !on.folders.isEmpty();
        Descriptor fd(::open(native(viaFolder ? on.folders.first() : on.files.first()).constData(),
                             O_RDONLY | O_CLOEXEC | (viaFolder ? O_DIRECTORY : O_NOFOLLOW)));
        if (!fd) return failedNow();
        if (syncsWholeDurably(fd.get())) {
            // It also reports a write to that file system that failed unnoticed (Linux 5.8 on).
            if (::syncfs(fd.get()) != 0) return failedNow();
        } else if (auto ok = syncEach(on.files, on.folders); !ok) {
            return ok;
        }
    }
    return {};
}

Result<> move(const QString& from, const QString& to)
{
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS) return failedNow();
    // A file system without the no-replace rename: look first, then rename.
    if (kindOf(to) != Kind::missing) return failed(EEXIST);
    if (::rename(source.constData(), target.constData()) != 0) return failedNow();
    return {};
}

Result<> exchange(const QString& first, const QString& second)
{
    if (::renameat2(AT_FDCWD, native(first).constData(), AT_FDCWD, native(second).constData(), RENAME_EXCHANGE) != 0)
        return failedNow();
    return {};
}

Result<> copyTree(const QString& from, const QString& to)
{
    switch (kindOf(from)) {
    case Kind::missing:
        return failed(ENOENT);
    case Kind::link:
        return failed(ELOOP);
    case Kind::other:
        return failed(EINVAL);
    case Kind::folder: {
        if (auto ok = makeFolder(to); !ok) return ok;
        auto names = list(from);
        if (!names) return std::unexpected(names.error());
        for (const QString& name : *names)
            if (auto ok = copyTree(from + u'/' + name, to + u'/' + name); !ok) return ok;
        return {};
    }
    case Kind::file:
        break;
    }
    // Read through a descriptor that was checked to be an ordinary file, in pieces: assets can be big.
    Descriptor source(::open(native(from).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!source) return failedNow();
    struct stat info;
    if (::fstat(source.get(), &info) != 0) return failedNow();
    if (!S_ISREG(info.st_mode)) return failed(EINVAL);
    const QString part =
        QFileInfo(to).path() + u"/.kelvaster-copy-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray partName = native(part);
    Descriptor target(
        ::open(partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!target) return failedNow();
    int error = 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer.data(), size_t(buffer.size()));
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (got == 0) break;
        if ((error = writeAll(target.get(), QByteArray::fromRawData(buffer.constData(), got)))) break;
    }
    const int closing = target.close();
    if (!error) error = closing;
    if (!error) {
        if (auto moved = move(part, to); !moved) error = moved.error().error;
    }
    if (error) {
        ::unlink(partName.constData());
        return failed(error);
    }
    return {};
}

bool noLinkOnTheWay(const QString& folder, const QString& relative)
{
    const QStringList pieces = relative.split(u'/', Qt::SkipEmptyParts);
    QString path = folder;
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        path += u'/' + pieces[i];
        switch (kindOf(path)) {
        case Kind::folder:
            break;
        case Kind::missing:
            return true;
        default:
            return false;
        }
    }
    return true;
}

} // namespace kv::FolderEntries
