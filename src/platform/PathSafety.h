#pragma once

// Turning names from a project, an import or a remote command into paths that stay where they
// belong: one function makes a single path component, one resolves a name inside its folder.

#include <QString>

#include <expected>
#include <optional>

namespace kv {

namespace PathSafety {

// Why a name cannot become a path, told about the item `what` names ("The screen “a/b”").
struct Failure
{
    enum class Kind {
        noName,        // an empty name where a file is made from it
        notAComponent, // ".", "..", or a name holding "/", "\" or NUL
        tooLong,       // longer than a file system keeps for one name
        noFileName,    // an empty name where a file is looked up
        outside,       // a name that leads outside its folder
    };
    Kind kind = Kind::outside;
    QString what;
    qsizetype bytes = 0; // for tooLong: the name's length in bytes of UTF-8

    // The whole sentence for the person.
    QString description() const;
    bool operator==(const Failure&) const = default;
};

// The longest name one file or folder may have on the file systems a project is kept on, in
// bytes of UTF-8 (255 on ext4, XFS, Btrfs and APFS).
inline constexpr qsizetype longestComponentBytes = 255;

// A name usable as one path component: not empty, not "." or "..", and without "/", "\" or NUL.
bool isSingleComponent(QStringView name);

// The name as one path component, or why it cannot be one (also when it is longer than
// `longestComponentBytes`).
// `what` names the item in that sentence ("The screen “a/b”").
std::expected<QString, Failure> component(const QString& name, const QString& what);

// Why a name a person gives cannot be kept on disk, where the project stores it as a file or
// folder name followed by `suffix` (".module.json"); the sentence states the rule. None when it
// can be kept.
std::optional<QString> storedNameRefusal(const QString& name, QStringView suffix = {});

// The absolute path of `name` inside `folder`, where `name` may hold sub-folders separated by
// "/" (each one a single component). Refused: absolute names, "." or ".." pieces, backslashes,
// NUL, and any existing path whose canonical form (symbolic links followed) leaves the folder.
std::expected<QString, Failure> resolveInside(const QString& folder, const QString& name,
                                              const QString& what);

// Whether `name` is a relative path of single components separated by "/": what `resolveInside`
// asks of a name before it follows the links on the way. A name of that form stays inside a folder
// that holds no symbolic link, such as one just made and written only by its maker.
bool isPlainRelative(QStringView name);

// Whether `path` (canonicalised where it exists) lies inside `folder`.
bool staysInside(const QString& folder, const QString& path);

} // namespace PathSafety

} // namespace kv
