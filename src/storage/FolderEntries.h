#pragma once

// The few file-system operations a project folder needs, done on the entries themselves: nothing
// here follows a symbolic link, every write and close is checked, and every failure keeps the
// system's reason so that the person can be told why.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <expected>

namespace kv::FolderEntries {

// Why an operation on the disk failed.
struct Failure
{
    int error = 0;  // the system's error number
    QString detail; // when set, the reason itself (for failures that are not the system's)
    // The reason as the end of a sentence for the person, without a full stop: "the disk is full".
    QString reason() const;
    bool isLink() const;
    bool isMissing() const;
};

template <typename T = void> using Result = std::expected<T, Failure>;

// What stands at a path, the entry itself: a link is reported as a link, never as what it names.
enum class Kind { missing, file, folder, link, other };
Kind kindOf(const QString& path);

// The bytes of the file `relative` ("screens/Home/screen.json") below `folder`, opened one folder at
// a time without following a link on the way or at the end (a link anywhere fails as a link).
Result<QByteArray> read(const QString& folder, const QString& relative);
// Whether that file opens for reading, read the same way; nothing of it is read.
Result<> opens(const QString& folder, const QString& relative);
// Whether that file holds exactly `bytes`, read the same way; a file of another size is not read.
Result<bool> holds(const QString& folder, const QString& relative, QByteArrayView bytes);

// The names in a folder that is not a link, sorted by code point; "." and ".." left out.
Result<QStringList> list(const QString& folder);

// An entry of a folder: its name, and what it is itself (a link as a link).
struct Entry
{
    QString name;
    Kind kind = Kind::missing;
    bool operator==(const Entry&) const = default;
};

// The entries of a folder that is not a link, sorted by name as list() sorts; the kinds come with
// the listing where the file system gives them, and are looked up one by one only where it does not.
Result<QList<Entry>> entries(const QString& folder);

// A folder opened once, reached one folder at a time from a project folder without following a link
// on the way or at the end; its entries are then listed and read through it, with no path looked up
// again. For many files of one folder, cheaper than read() and holds() on each.
class OpenFolder
{
public:
    // The folder `relative` ("screens/Home") below `folder`; empty for `folder` itself, which may be
    // reached through a link: it is the person's own choice.
    static Result<OpenFolder> below(const QString& folder, const QString& relative);
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder();

    // As entries().
    Result<QList<Entry>> entries() const;
    // As opens() and holds(), for a file `name` of this folder (one name, no folder in it).
    Result<> opens(const QString& name) const;
    Result<bool> holds(const QString& name, QByteArrayView bytes) const;

private:
    explicit OpenFolder(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

// Makes one folder; an existing folder (not a link) counts as made.
Result<> makeFolder(const QString& path);
// Makes a folder with its missing parents.
Result<> makeFolderPath(const QString& path);

// Makes a new file holding `bytes`, never over an existing entry or through a link.
Result<> writeNew(const QString& path, const QByteArray& bytes);
// Writes `bytes` to a new file beside `path`, syncs it and renames it over `path`.
Result<> replaceDurably(const QString& path, const QByteArray& bytes);

// Puts the entries of a folder on the disk.
Result<> syncFolder(const QString& path);
// Puts each file's bytes, then each folder's entries, on the disk, and nothing else. Each entry is
// opened once; the files are synced a few at a time, so that their waits for the disk overlap; the
// first failure is returned, after every sync begun has ended.
Result<> syncEach(const QStringList& files, const QStringList& folders);

// Puts the files and folders on the disk with one wait for all of them: the file system they lie
// on is synced whole (syncfs), where it is one that does so durably (ext4, XFS, Btrfs, F2FS,
// bcachefs, overlays, memory); elsewhere (a network or user-space file system) they are synced as
// syncEach does. Each entry is looked at where it stands, not opened: a missing one, a link for a
// file or anything but a folder (links followed) for a folder fails the request, and nothing is
// synced. Fewer waits than syncEach, at the price of waiting for every other program's writes to
// the same file system too. The entries below `within` (a folder this program made, and every entry
// below it) are taken to lie on its file system without a look each: a save's thousand new files
// cost no look at all where their file system is synced whole.
Result<> syncTogether(const QStringList& files, const QStringList& folders, const QString& within = {});

// Renames an entry (a link is moved as the link); never replaces an entry at `to`.
Result<> move(const QString& from, const QString& to);
// Puts two entries in each other's places at one instant; where the file system cannot, it says
// so with EINVAL, and nothing has moved.
Result<> exchange(const QString& first, const QString& second);
// Removes an entry; a folder with everything in it, links removed, never followed. A missing entry
// counts as removed. A folder of many folders has them removed on a few threads at once.
Result<> removeTree(const QString& path);
// Hands a folder over to be removed with everything in it, as removeTree does, on a thread of its
// own, and returns at once: for what nothing reads any more and whose removal only waits for the
// disk (a save's replaced items). The folder and the one holding it are opened here, so a rename of
// either afterwards does not lead the removal elsewhere; a folder that cannot be opened here, or
// that is not one, is left as it is. A process that ends by returning from main or calling exit (a
// quit, the termination request) finishes every removal handed over before it ends; only one that
// is killed or crashes leaves the rest in place. A child process made by fork starts with none
// handed over.
void removeTreeLater(const QString& path);
// Whether the folder at `path` (looked at where it stands, a link not followed) is handed over to
// removeTreeLater and not yet removed.
bool isBeingRemoved(const QString& path);
// Waits until every removal handed over to removeTreeLater so far has ended.
void waitForRemovals();
// Copies a file or a folder with everything in it; each file is written under a temporary name and
// renamed into place. A link anywhere fails as a link.
Result<> copyTree(const QString& from, const QString& to);

// Whether every piece of `relative` but the last is a real folder below `folder` (or missing).
bool noLinkOnTheWay(const QString& folder, const QString& relative);

} // namespace kv::FolderEntries
