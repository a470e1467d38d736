#include "store/ImportedFile.h"

#include "core/values/TextRules.h"
#include "platform/PathSafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace kv::ImportedFile {

namespace {

bool isSameItem(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QString fileSystemReason(const std::error_code& error)
{
    return QString::fromStdString(error.message());
}

// Copies the source to a fresh name beside the destination, then moves it into place.
std::expected<void, QString> copyAndSwap(const QString& source, const QString& destination)
{
    namespace fs = std::filesystem;
    const QFileInfo target(destination);
    const QString temporary = target.dir().filePath(u"."_qs + target.fileName() + u".importing-"_qs +
                                                    QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::error_code error;
    const fs::path from = QFile::encodeName(source).toStdString();
    const fs::path to = QFile::encodeName(temporary).toStdString();
    const fs::path into = QFile::encodeName(destination).toStdString();
    fs::copy(from, to, fs::copy_options::recursive, error);
    if (error) {
        fs::remove_all(to);
        return std::unexpected(fileSystemReason(error));
    }
    // A file is replaced in one step; a package folder that was there goes only once the new copy
    // is complete.
    if (fs::is_directory(into, error)) {
        fs::remove_all(into, error);
        if (error) {
            fs::remove_all(to);
            return std::unexpected(fileSystemReason(error));
        }
    }
    fs::rename(to, into, error);
    if (error) {
        fs::remove_all(to);
        return std::unexpected(fileSystemReason(error));
    }
    return {};
}

} // namespace

QString portableName(const QString& name)
{
    QString portable = name;
    for (QChar& c : portable)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = u' ';
    portable = portable.trimmed();
    return portable.isEmpty() ? u"file"_qs : portable;
}

bool keepAll(const QString&)
{
    return true;
}

QString numberedName(const QString& name, int n)
{
    const qsizetype dot = name.indexOf(u'.', 1);
    if (dot < 0) return u"%1 %2"_qs.arg(name).arg(n);
    return u"%1 %2%3"_qs.arg(name.left(dot)).arg(n).arg(name.mid(dot));
}

bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!QFileInfo(a).isFile() || !QFileInfo(b).isFile() || fa.size() != fb.size()) return false;
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 chunk = 1 << 20;
    while (!fa.atEnd()) {
        if (fa.read(chunk) != fb.read(chunk)) return false;
    }
    return fb.atEnd();
}

std::expected<QString, QString> copyInto(const QString& source, const QString& folder,
                                         const MustKeep& mustKeep)
{
    const QString original = QFileInfo(source).fileName();
    auto name = PathSafety::component(portableName(original), u"The file “%1”"_qs.arg(original));
    if (!name) return std::unexpected(name.error().description());
    if (!QFileInfo::exists(source)) return std::unexpected(u"The file “%1” does not exist."_qs.arg(original));
    if (!QDir().mkpath(folder))
        return std::unexpected(u"The folder %1 could not be made."_qs.arg(QFileInfo(folder).fileName()));
    // The names the folder holds in any letter case, and as each is written.
    QHash<QString, QString> held;
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                       QDir::NoDotAndDotDot))
        held.insert(nameKey(entry), entry);
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? *name : numberedName(*name, n);
        auto destination = PathSafety::resolveInside(folder, candidate, u"The file “%1”"_qs.arg(candidate));
        if (!destination) return std::unexpected(destination.error().description());
        // A file picked from inside the folder is the destination itself: it is used as it is.
        if (isSameItem(source, *destination)) return candidate;
        if (QFileInfo::exists(*destination) || QFileInfo(*destination).isSymLink()) {
            if (sameContent(source, *destination)) return candidate;
            if (mustKeep(*destination)) continue;
        } else if (const auto twin = held.constFind(nameKey(candidate)); twin != held.constEnd()) {
            // The same name in other letters: the same file again is the one there, any other
            // takes a name of its own.
            if (sameContent(source, QDir(folder).filePath(*twin))) return *twin;
            continue;
        }
        if (auto copied = copyAndSwap(source, *destination); !copied) return std::unexpected(copied.error());
        return candidate;
    }
}

} // namespace kv::ImportedFile
