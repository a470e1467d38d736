#pragma once

// Why the example's data files could not be written; each case carries the sentence shown to
// the person, with the file system's own reason at its end.

#include <QString>

namespace kv {

struct VidozoDataFailure
{
    enum class Kind { folderNotCreated, fileNotOpened, fileNotWritten, fileNotFinished };

    Kind kind = Kind::fileNotOpened;
    QString message;

    static VidozoDataFailure folderNotCreated(const QString& folder, const QString& reason);
    static VidozoDataFailure fileNotOpened(const QString& fileName, const QString& reason);
    static VidozoDataFailure fileNotWritten(const QString& fileName, const QString& reason);
    static VidozoDataFailure fileNotFinished(const QString& fileName, const QString& reason);

    bool operator==(const VidozoDataFailure&) const = default;
};

} // namespace kv
