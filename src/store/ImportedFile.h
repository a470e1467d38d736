#pragma once

// Bringing a picked file (or package folder) into one of the project's own folders ("assets",
// "data") without ever losing a file: the name becomes one safe path component, the copy is
// written beside its destination and renamed into place only when complete, a file that already
// is the destination is used as it is, and a different file of the same name that must stay is
// kept while the new one gets a free name ("Robot 2.usdz").

#include <QString>

#include <expected>
#include <functional>

namespace kv::ImportedFile {

// Whether the file already at a destination must stay (true: the import takes a free name).
using MustKeep = std::function<bool(const QString& existingPath)>;

// Keeps every different file that is there: what is already in a folder may be used elsewhere.
bool keepAll(const QString& existingPath);

// The file name an exported app can carry: a line break or another control character becomes a
// blank (blanks at the ends go), and a name left empty is "file".
QString portableName(const QString& name);

// Copies `source` into `folder` (made when missing) under its own file name made portable, or a
// free one: a name that only differs in letter case from one the folder holds is taken (a Mac's
// disk keeps such names as one); gives the name it is stored under, or the sentence of what failed.
std::expected<QString, QString> copyInto(const QString& source, const QString& folder,
                                         const MustKeep& mustKeep = keepAll);

// "Robot.usdz", 2 → "Robot 2.usdz"; the first dot of a name not at its start begins its extension.
QString numberedName(const QString& name, int n);

// Whether two files hold the same bytes.
bool sameContent(const QString& a, const QString& b);

} // namespace kv::ImportedFile
