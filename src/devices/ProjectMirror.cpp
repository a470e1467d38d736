/*
 * Brings a destination folder into line with a source folder. sync() has two ways: if the
 * destination is already a real folder, it compares file by file, copies what differs, deletes
 * what the source no longer has and then clears empty folders; otherwise it removes whatever
 * stands there and copies the whole tree. The comparison goes by size and date, so it depends on
 * copyFile() carrying dates over. relativeFiles() supplies the lists for comparing, removing and
 * counting, and leaves hidden entries out of all three.
 */
#include "devices/ProjectMirror.h"

#include "devices/LiveRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace kv::ProjectMirror {

namespace {

// Copies a file and carries its modification date over, so that the next sync finds it the same.
bool copyFile(const QString& from, const QString& to)
{
    // QFile::copy() does not overwrite, so the target must be gone before this call; sync() sees
    // to that with removeAnything().
    if (!QFile::copy(from, to)) return false;
    QFile copy(to);
    // The date can only be set on an open file, and ReadWrite opens it without emptying it as
    // WriteOnly alone would. If the date is not set, the file still counts as copied, and the next
    // sync may copy it again.
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

// Goes down the tree and stops at the first failure; what was copied until then stays.
bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to)) return false;
    const QDir source(from);
    for (const QFileInfo& item :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(item.fileName());
        // Must come before isDir(), which follows links: a link to a folder would be descended
        // into, possibly in a circle.
        if (item.isSymLink()) continue;
        if (item.isDir() ? !copyFolder(item.filePath(), target) : !copyFile(item.filePath(), target))
            return false;
    }
    return true;
}

bool removeAnything(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so the link itself is asked for too.
    // Nothing there counts as success.
    if (!info.exists() && !info.isSymLink()) return true;
    // Only a real folder is emptied; a link falls through to remove(), which takes the link and
    // leaves its target.
    if (info.isDir() && !info.isSymLink()) return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// True for "a/.b/c" as well as ".c", since one hidden piece is enough. Empty pieces are skipped,
// so a leading "/" does no harm.
bool isHiddenBelow(const QString& relative)
{
    for (const QString& piece : relative.split(u'/', Qt::SkipEmptyParts))
        if (piece.startsWith(u'.')) return true;
    return false;
}

} // namespace

QString Report::summary() const
{
    if (filesCopied == 0 && filesRemoved == 0) return u"Nothing had changed — nothing was sent."_qs;
    QStringList parts;
    if (filesCopied > 0)
        parts.append(QString::number(filesCopied) + u" file"_qs + (filesCopied == 1 ? u""_qs : u"s"_qs) +
                     u" ("_qs + LiveRun::byteCountText(bytesCopied) + u")"_qs);
    if (filesRemoved > 0) parts.append(QString::number(filesRemoved) + u" removed"_qs);
    if (filesKept > 0) parts.append(QString::number(filesKept) + u" already there"_qs);
    return u"Sent "_qs + parts.join(u", "_qs) + u"."_qs;
}

QSet<QString> relativeFiles(const QString& root)
{
    QSet<QString> files;
    const QString prefix = QDir(root).absolutePath();
    QDirIterator items(prefix, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (items.hasNext()) {
        const QString path = QDir::cleanPath(items.next());
        if (!path.startsWith(prefix)) continue;
        // With root "/p", the file "/p/a/b.txt" leaves "/a/b.txt" here and "a/b.txt" after the
        // loop.
        QString relative = path.mid(prefix.size());
        while (relative.startsWith(u'/'))
            relative.remove(0, 1);
        if (!relative.isEmpty() && !isHiddenBelow(relative)) files.insert(relative);
    }
    return files;
}

bool isSameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (!first.exists() || !second.exists()) return false;
    const QDateTime firstDate = first.lastModified();
    const QDateTime secondDate = second.lastModified();
    if (!firstDate.isValid() || !secondDate.isValid()) return false;
    // Contents are not read. The tolerance lets a copy match whose file system stores coarser
    // times: 999 ms apart is the same, 1000 ms is not.
    return first.size() == second.size() && std::abs(firstDate.msecsTo(secondDate)) < 1000;
}

void removeEmptyFolders(const QString& root)
{
    const QString top = QDir(root).absolutePath();
    QStringList folders;
    QDirIterator items(top, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
    while (items.hasNext()) {
        const QString path = items.next();
        if (!isHiddenBelow(path.mid(top.size()))) folders.append(path);
    }
    // More slashes mean deeper: "/p/a/b" is tried before "/p/a", so a parent left empty by its
    // child's removal is seen as empty in the same pass.
    std::ranges::stable_sort(
        folders, [](const QString& a, const QString& b) { return a.count(u'/') > b.count(u'/'); });
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // Hidden entries count here, so a folder holding only a hidden file stays.
        if (dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
            QDir().rmdir(folder);
    }
}

std::expected<Report, QString> sync(const QString& source, const QString& destination)
{
    const QString parent = QFileInfo(destination).absolutePath();
    if (!QDir().mkpath(parent)) return std::unexpected(u"The folder “%1” could not be made."_qs.arg(parent));
    Report report;
    const QFileInfo there(destination);
    // A link to a folder does not qualify; it is removed further down and replaced by a real
    // folder.
    if (there.isDir() && !there.isSymLink()) {
        const QSet<QString> sourceFiles = relativeFiles(source);
        for (const QString& relative : sourceFiles) {
            const QString from = QDir(source).filePath(relative);
            const QString to = QDir(destination).filePath(relative);
            if (isSameFile(from, to)) {
                ++report.filesKept;
                continue;
            }
            // The old entry, even a folder of the same name, has to go before copyFile() can
            // write. After a failure the files already copied stay, and the next sync can keep
            // them.
            if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !removeAnything(to) || !copyFile(from, to))
                return std::unexpected(u"“%1” could not be copied."_qs.arg(relative));
            ++report.filesCopied;
            report.bytesCopied += QFileInfo(from).size();
        }
        for (const QString& relative : relativeFiles(destination)) {
            if (sourceFiles.contains(relative)) continue;
            QFile::remove(QDir(destination).filePath(relative));
            ++report.filesRemoved;
        }
        // Runs after the removals, which are what can leave folders empty.
        removeEmptyFolders(destination);
        return report;
    }
    if (!removeAnything(destination))
        return std::unexpected(u"“%1” could not be replaced."_qs.arg(destination));
    if (!copyFolder(source, destination))
        return std::unexpected(u"The project could not be copied to “%1”."_qs.arg(destination));
    // Counted from the source's list after copying, so hidden files are copied by copyFolder() but
    // not counted.
    for (const QString& relative : relativeFiles(source)) {
        ++report.filesCopied;
        report.bytesCopied += QFileInfo(QDir(source).filePath(relative)).size();
    }
    return report;
}

} // namespace kv::ProjectMirror
