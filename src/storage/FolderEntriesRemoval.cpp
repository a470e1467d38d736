// The removal of folders: a tree removed at once, its folders on a few threads side by side, or
// handed over to be removed on a thread of its own while the caller goes on.

#include "storage/FolderEntries.h"
#include "storage/FolderEntriesPrivate.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

namespace kv::FolderEntries {

using posix::Descriptor;
using posix::entriesOf;
using posix::failed;
using posix::failedNow;
using posix::native;

namespace {

// Removes everything in an open folder, links removed, never followed; its own folders are opened
// through it, so no path is looked up again. With `sideBySide`, the folders in it are removed on a
// few threads at once: each removal mostly waits for the file system's journal, and several waits
// overlap (a save's replaced screens are hundreds of folders).
Result<> emptyFolder(int fd, bool sideBySide)
{
    auto found = entriesOf(fd);
    if (!found) return std::unexpected(found.error());
    // A folder with everything in it; side by side inside it too when this folder's folders are few.
    const auto removeFolder = [fd](const QByteArray& name, bool innerSideBySide) -> Result<> {
        Descriptor inner(::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!inner) return errno == ENOENT ? Result<>() : failedNow();
        if (auto ok = emptyFolder(inner.get(), innerSideBySide); !ok) return ok;
        if (::unlinkat(fd, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT) return failedNow();
        return {};
    };
    std::vector<QByteArray> folders;
    for (const Entry& entry : *found) {
        const QByteArray name = native(entry.name);
        if (entry.kind == Kind::folder)
            folders.push_back(name);
        else if (::unlinkat(fd, name.constData(), 0) != 0 && errno != ENOENT)
            return failedNow();
    }
    static constexpr std::size_t perHelper = 8;
    static constexpr std::size_t mostHelpers = 7;
    const std::size_t helpers = sideBySide ? std::min(folders.size() / perHelper, mostHelpers) : 0;
    if (helpers == 0) {
        for (const QByteArray& name : folders)
            if (auto ok = removeFolder(name, sideBySide); !ok) return ok;
        return {};
    }
    std::atomic<std::size_t> next = 0;
    std::atomic<int> error = 0;
    const auto run = [&] {
        for (std::size_t i = next++; i < folders.size() && error == 0; i = next++)
            if (auto ok = removeFolder(folders[i], false); !ok) {
                int none = 0;
                error.compare_exchange_strong(none, ok.error().error);
            }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(helpers);
        for (std::size_t t = 0; t < helpers; ++t)
            threads.emplace_back(run);
        run();
    }
    return error == 0 ? Result<>() : failed(error);
}

} // namespace

Result<> removeTree(const QString& path)
{
    const Kind kind = kindOf(path);
    if (kind == Kind::missing) return {};
    if (kind == Kind::folder) {
        Descriptor fd(::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd) return failedNow();
        if (auto ok = emptyFolder(fd.get(), true); !ok) return ok;
        fd = Descriptor();
        if (::rmdir(native(path).constData()) != 0) return failedNow();
        return {};
    }
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT) return failedNow();
    return {};
}

namespace {

// A folder handed over to be removed, open, with the folder that holds it.
struct LaterRemoval
{
    Descriptor parent;
    Descriptor folder;
    QByteArray name;
    dev_t device = 0;
    ino_t inode = 0;
};

// The removals handed over, made one after another on a thread started at the first.
class LaterRemovals
{
public:
    LaterRemovals() = default;
    LaterRemovals(const LaterRemovals&) = delete;
    LaterRemovals& operator=(const LaterRemovals&) = delete;

    // Finishes what was handed over, then ends the thread.
    ~LaterRemovals()
    {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    void add(LaterRemoval removal)
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(removal));
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
        m_changed.notify_all();
    }

    bool holds(dev_t device, ino_t inode)
    {
        std::lock_guard lock(m_mutex);
        if (m_busy && *m_busy == std::pair(device, inode)) return true;
        return std::any_of(m_waiting.begin(), m_waiting.end(), [&](const LaterRemoval& removal) {
            return removal.device == device && removal.inode == inode;
        });
    }

    void waitUntilDone()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting.empty() && !m_busy; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_ending || !m_waiting.empty(); });
            if (m_waiting.empty()) return;
            LaterRemoval removal = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_busy = std::pair(removal.device, removal.inode);
            lock.unlock();
            remove(std::move(removal));
            lock.lock();
            m_busy.reset();
            m_changed.notify_all();
        }
    }

    // Empties the folder through its descriptor, then removes its name from the folder holding it
    // when that name still stands for it.
    static void remove(LaterRemoval removal)
    {
        if (!emptyFolder(removal.folder.get(), true)) return;
        removal.folder = Descriptor();
        struct stat info;
        if (::fstatat(removal.parent.get(), removal.name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            info.st_dev == removal.device && info.st_ino == removal.inode)
            (void)::unlinkat(removal.parent.get(), removal.name.constData(), AT_REMOVEDIR);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<LaterRemoval> m_waiting;
    std::optional<std::pair<dev_t, ino_t>> m_busy;
    bool m_ending = false;
    std::thread m_thread;
};

// The process's removals. A child made by fork has none of its parent's threads, and the parent
// finishes its own removals: the child starts afresh at its first use and leaves its copy of the
// parent's alone.
LaterRemovals& processRemovals()
{
    struct Shared
    {
        pid_t process = ::getpid();
        LaterRemovals* removals = new LaterRemovals;
        // In a child, the parent's removals, kept and never deleted: deleting them would wait for
        // a thread the child does not have.
        LaterRemovals* parentsInChild = nullptr;
        ~Shared() { delete removals; }
    };
    static Shared shared;
    if (shared.process != ::getpid()) {
        shared.process = ::getpid();
        shared.parentsInChild = shared.removals;
        shared.removals = new LaterRemovals;
    }
    return *shared.removals;
}

std::optional<std::pair<dev_t, ino_t>> folderIdentity(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    return std::pair(info.st_dev, info.st_ino);
}

} // namespace

void removeTreeLater(const QString& path)
{
    const QFileInfo place(QDir::cleanPath(path));
    LaterRemoval removal;
    removal.parent = Descriptor(::open(native(place.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!removal.parent) return;
    removal.name = native(place.fileName());
    removal.folder = Descriptor(::openat(removal.parent.get(), removal.name.constData(),
                                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!removal.folder) return;
    const auto identity = folderIdentity(removal.folder.get());
    if (!identity) return;
    std::tie(removal.device, removal.inode) = *identity;
    processRemovals().add(std::move(removal));
}

bool isBeingRemoved(const QString& path)
{
    struct stat info;
    if (::lstat(native(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    return processRemovals().holds(info.st_dev, info.st_ino);
}

void waitForRemovals()
{
    processRemovals().waitUntilDone();
}

} // namespace kv::FolderEntries
