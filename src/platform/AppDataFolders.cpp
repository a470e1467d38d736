#include "platform/AppDataFolders.h"

#include <QDir>
#include <QFile>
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
        return QStringLiteral("Samples");
    case AppDataFolders::Folder::remote:
        return QStringLiteral("Remote");
    case AppDataFolders::Folder::reports:
        return QStringLiteral("Reports");
    case AppDataFolders::Folder::player:
        return QStringLiteral("Player");
    }
    return {};
}

} // namespace

QString AppDataFolders::root()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Kelvaster Zoruri");
}

QString AppDataFolders::path(Folder folder)
{
    return root() + u'/' + folderName(folder);
}

QString AppDataFolders::Failure::description() const
{
    if (kind == Kind::cannotMake)
        return QStringLiteral("The folder “%1” could not be made.").arg(QDir::toNativeSeparators(folder));
    return QStringLiteral("The temporary folder “%1” cannot be used: %2").arg(folder, why);
}

std::expected<QString, AppDataFolders::Failure> AppDataFolders::ensure(Folder folder)
{
    const QString wanted = path(folder);
    if (!QDir().mkpath(wanted))
        return std::unexpected(Failure{Failure::Kind::cannotMake, wanted, {}});
    return wanted;
}

std::expected<QString, AppDataFolders::Failure> AppDataFolders::privateTemporaryFolder()
{
    const QString folder =
        QDir::tempPath() + QStringLiteral("/kelvaster-zoruri-%1").arg(static_cast<qulonglong>(::getuid()));
    const QByteArray native = QFile::encodeName(folder);
    const auto refused = [&folder](const QString& why) {
        return std::unexpected(Failure{Failure::Kind::unusableTemporary, folder, why});
    };

    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return refused(QString::fromLocal8Bit(std::strerror(errno)) + u'.');
    struct stat info
    {
    };
    if (::lstat(native.constData(), &info) != 0)
        return refused(QString::fromLocal8Bit(std::strerror(errno)) + u'.');
    if (!S_ISDIR(info.st_mode)) return refused(QStringLiteral("it is not a folder."));
    if (info.st_uid != ::getuid()) return refused(QStringLiteral("it belongs to another user."));
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return refused(QStringLiteral("others may enter it."));
    return folder;
}

} // namespace kv
