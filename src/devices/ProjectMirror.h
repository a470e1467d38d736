#pragma once

// Hands a project folder to the player by mirroring it into the folder the player reads: only
// files that differ are copied, files gone from the project are removed from the copy, and
// folders left empty go too. It keeps no state; every sync lists both sides again.

#include <QSet>
#include <QString>

#include <expected>

namespace kv::ProjectMirror {

// What one sync did.
struct Report
{
    qint64 filesCopied = 0;
    qint64 filesRemoved = 0;
    qint64 bytesCopied = 0; // the sizes of the copied files
    qint64 filesKept = 0;   // left alone because the copy was the same

    // "Sent 3 files (12 KB), 1 removed, 40 already there."
    QString summary() const;
    bool operator==(const Report&) const = default;
};

// The paths, relative to `root` and joined with "/", of the regular files below it; hidden
// files and whatever lies in hidden folders are left out.
QSet<QString> relativeFiles(const QString& root);

// Both files have the same size and modification dates less than a second apart.
bool isSameFile(const QString& a, const QString& b);

// Removes the folders below `root` that are empty, deepest first; `root` itself stays.
void removeEmptyFolders(const QString& root);

// Mirrors `source` into `destination`; the failure's sentence when a step that must work failed.
std::expected<Report, QString> sync(const QString& source, const QString& destination);

} // namespace kv::ProjectMirror
