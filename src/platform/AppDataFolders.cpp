/*
 * Builds the paths of the program's own folders and makes the missing ones with mode 0700. Folders
 * under the data location go through ensure(), while temporary work goes through
 * privateTemporaryFolder(), which also checks a folder that was already there. No result is kept
 * between calls, so a folder deleted meanwhile is made again at the next request. Failures come
 * back as values, and description() turns them into a sentence.
 */
#include "platform/AppDataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

QString folderName(AppDataFolders::Folder folder)
{
    switch (folder) {
    case AppDataFolders::Folder::samples:
        return u"Samples"_qs;
    case AppDataFolders::Folder::remote:
        return u"Remote"_qs;
    case AppDataFolders::Folder::reports:
        return u"Reports"_qs;
    case AppDataFolders::Folder::player:
        return u"Player"_qs;
    case AppDataFolders::Folder::unsaved:
        return u"Unsaved"_qs;
    }
    return {};
}

} // namespace

QString AppDataFolders::root()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Kelvaster Zoruri"_qs;
}

QString AppDataFolders::path(Folder folder)
{
    return root() + u'/' + folderName(folder);
}

QString AppDataFolders::Failure::description() const
{
    if (kind == Kind::cannotMake)
        return u"The folder “%1” could not be made."_qs.arg(QDir::toNativeSeparators(folder));
    // Both texts go into one arg() call, so a "%2" inside the folder's name is not taken for a
    // placeholder.
    return u"The temporary folder “%1” cannot be used: %2"_qs.arg(folder, why);
}

bool AppDataFolders::makePrivate(const QString& folder)
{
    const QString cleaned = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(cleaned).isDir()) return true;
    const QString parent = QFileInfo(cleaned).absolutePath();
    // mkdir makes one level only, so the parents come first. With only "/a" there, "/a/b/c"
    // recurses up to "/a", then makes "b", then "c". At the root the parent equals the folder
    // itself, which ends the recursion.
    if (parent != cleaned && !makePrivate(parent)) return false;
    // EEXIST is accepted because another process may have made the folder since the check above;
    // the last line still tells a folder from a file.
    if (::mkdir(QFile::encodeName(cleaned).constData(), 0700) != 0 && errno != EEXIST) return false;
    return QFileInfo(cleaned).isDir();
}

std::expected<QString, AppDataFolders::Failure> AppDataFolders::ensure(Folder folder)
{
    const QString wanted = path(folder);
    if (!makePrivate(wanted)) return std::unexpected(Failure{Failure::Kind::cannotMake, wanted, {}});
    return wanted;
}

std::expected<QString, AppDataFolders::Failure> AppDataFolders::privateTemporaryFolder()
{
    const QString folder =
        QDir::tempPath() + u"/kelvaster-zoruri-%1"_qs.arg(static_cast<qulonglong>(::getuid()));
    const QByteArray native = QFile::encodeName(folder);
    const auto refused = [&folder](const QString& why) {
        return std::unexpected(Failure{Failure::Kind::unusableTemporary, folder, why});
    };

    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return refused(QString::fromLocal8Bit(std::strerror(errno)) + u'.');
    struct stat info
    {
    };
    // lstat looks at a symbolic link itself, not its target, so a link fails the folder test
    // below.
    if (::lstat(native.constData(), &info) != 0)
        return refused(QString::fromLocal8Bit(std::strerror(errno)) + u'.');
    if (!S_ISDIR(info.st_mode)) return refused(u"it is not a folder."_qs);
    if (info.st_uid != ::getuid()) return refused(u"it belongs to another user."_qs);
    // An own folder with wider rights is narrowed, and refused only if that fails: 0755 & 077
    // leaves 055, so chmod runs.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return refused(u"others may enter it."_qs);
    return folder;
}

std::expected<QString, AppDataFolders::Failure> AppDataFolders::triedPapersFolder()
{
    // The parent's checks must come first: makePrivate() accepts an existing folder whatever its
    // owner or mode.
    const auto temporary = privateTemporaryFolder();
    if (!temporary) return temporary;
    const QString folder = *temporary + u"/papers"_qs;
    if (!makePrivate(folder)) return std::unexpected(Failure{Failure::Kind::cannotMake, folder, {}});
    return folder;
}

} // namespace kv
