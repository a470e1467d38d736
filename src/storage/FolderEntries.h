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
// the same file system too.
Result<> syncTogether(const QStringList& files, const QStringList& folders);

// Renames an entry (a link is moved as the link); never replaces an entry at `to`.
Result<> move(const QString& from, const QString& to);
// Puts two entries in each other's places at one instant; where the file system cannot, it says
// so with EINVAL, and nothing has moved.
Result<> exchange(const QString& first, const QString& second);
// Removes an entry; a folder with everything in it, links removed, never followed. A missing entry
// counts as removed.
Result<> removeTree(const QString& path);
// Copies a file or a folder with everything in it; each file is written under a temporary name and
// renamed into place. A link anywhere fails as a link.
Result<> copyTree(const QString& from, const QString& to);

// Whether every piece of `relative` but the last is a real folder below `folder` (or missing).
bool noLinkOnTheWay(const QString& folder, const QString& relative);

} // namespace kv::FolderEntries
