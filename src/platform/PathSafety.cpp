/*
 * Decides whether a name may become a file name or a path inside a folder, and words the refusal
 * when it may not. The checks build on each other: isSingleComponent() judges one piece,
 * isPlainRelative() applies it between slashes, and resolveInside() adds staysInside(), which
 * follows symbolic links. Only that last step looks at the disk; the others judge the text alone.
 */
#include "platform/PathSafety.h"

#include <QDir>
#include <QFileInfo>

namespace kv::PathSafety {

QString Failure::description() const
{
    switch (kind) {
    case Kind::noName:
        return u"%1 has no name, so it cannot be stored as a file."_qs.arg(what);
    case Kind::notAComponent:
        return u"%1 cannot be stored as a file: a name may not be “.” or “..” or hold “/”, “\\” or NUL."_qs
            .arg(what);
    case Kind::tooLong:
        return u"%1 cannot be stored as a file: its name is %2 bytes long, and a file name may be at most %3."_qs
            .arg(what)
            .arg(bytes)
            .arg(longestComponentBytes);
    case Kind::noFileName:
        return u"%1 has no file name."_qs.arg(what);
    case Kind::outside:
        break;
    }
    return u"%1 points outside its folder, so it is not used."_qs.arg(what);
}

bool isSingleComponent(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() == 0) return false;
    return true;
}

std::expected<QString, Failure> component(const QString& name, const QString& what)
{
    if (isSingleComponent(name)) {
        // The limit counts bytes, not characters: 200 times "ä" is 400 bytes of UTF-8 and is
        // refused.
        const qsizetype bytes = name.toUtf8().size();
        if (bytes > longestComponentBytes) return std::unexpected(Failure{Failure::Kind::tooLong, what, bytes});
        return name;
    }
    if (name.isEmpty()) return std::unexpected(Failure{Failure::Kind::noName, what});
    return std::unexpected(Failure{Failure::Kind::notAComponent, what});
}

std::optional<QString> storedNameRefusal(const QString& name, QStringView suffix)
{
    if (name.isEmpty()) return std::nullopt; // empty names have their own refusal where they are typed
    if (!isSingleComponent(name))
        return u"A name may not be “.” or “..” or hold “/”, “\\” or NUL: the project keeps it as a file "
               "name."_qs;
    // The suffix shares the same file name, so ".module.json" (12 bytes) leaves 243 of the 255 for
    // the name.
    const qsizetype most = longestComponentBytes - suffix.toUtf8().size();
    const qsizetype bytes = name.toUtf8().size();
    if (bytes > most)
        return u"A name may be at most %1 bytes long (this one has %2): the project keeps it as a file name."_qs
            .arg(most)
            .arg(bytes);
    return std::nullopt;
}

// The canonical form of the longest existing leading part of the path, with the rest appended.
static QString canonicalPrefix(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    // Missing pieces move from the end of the path into the rest until something exists. If
    // "/p/link" leads to "/q", "/p/link/new/a.png" gives "/q/new/a.png".
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0) return QDir::cleanPath(path);
        rest = existing.mid(slash) + rest;
        existing.truncate(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

bool staysInside(const QString& folder, const QString& path)
{
    // Both sides are made canonical, otherwise a folder that is itself reached through a link
    // would not match its own contents.
    const QString base = canonicalPrefix(QFileInfo(folder).absoluteFilePath());
    const QString target = canonicalPrefix(QFileInfo(path).absoluteFilePath());
    // The added slash keeps "/p/ab" from counting as inside "/p/a".
    return target == base || target.startsWith(base + u'/');
}

bool isPlainRelative(QStringView name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar(0))) return false;
    // Empty pieces are skipped, so "a//b/" passes here; resolveInside() tidies it to "a/b" at its
    // end.
    const auto pieces = name.split(u'/', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return false;
    for (QStringView piece : pieces)
        if (!isSingleComponent(piece)) return false;
    return true;
}

std::expected<QString, Failure> resolveInside(const QString& folder, const QString& name, const QString& what)
{
    const Failure refused{Failure::Kind::outside, what};
    if (name.isEmpty()) return std::unexpected(Failure{Failure::Kind::noFileName, what});
    if (!isPlainRelative(name)) return std::unexpected(refused);
    const QString path = QDir(folder).absoluteFilePath(name);
    // The text check cannot see links: "pics/a.png" is plain, yet "pics" may lead elsewhere.
    if (!staysInside(folder, path)) return std::unexpected(refused);
    // The path returned is cleaned but not canonical, so links that stay inside the folder remain
    // in it.
    return QDir::cleanPath(path);
}

} // namespace kv::PathSafety
