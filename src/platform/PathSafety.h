#pragma once

// Turning names from a project, an import or a remote command into paths that stay where they
// belong: one function makes a single path component, one resolves a name inside its folder.

#include <QString>

#include <expected>

namespace kv {

namespace PathSafety {

// A name usable as one path component: not empty, not "." or "..", and without "/", "\" or NUL.
bool isSingleComponent(QStringView name);

// The name as one path component, or a sentence that says why it cannot be one.
// `what` names the item in that sentence ("The screen “a/b”").
std::expected<QString, QString> component(const QString& name, const QString& what);

// The absolute path of `name` inside `folder`, where `name` may hold sub-folders separated by
// "/" (each one a single component). Refused: absolute names, "." or ".." pieces, backslashes,
// NUL, and any existing path whose canonical form (symbolic links followed) leaves the folder.
std::expected<QString, QString> resolveInside(const QString& folder, const QString& name, const QString& what);

// Whether `path` (canonicalised where it exists) lies inside `folder`.
bool staysInside(const QString& folder, const QString& path);

} // namespace PathSafety

} // namespace kv
