#include "samples/VidozoDataFailure.h"

namespace kv {

VidozoDataFailure VidozoDataFailure::folderNotCreated(const QString& folder, const QString& reason)
{
    return {Kind::folderNotCreated,
            QStringLiteral("Could not create the data folder “%1”: %2").arg(folder, reason)};
}

VidozoDataFailure VidozoDataFailure::fileNotOpened(const QString& fileName, const QString& reason)
{
    return {Kind::fileNotOpened, QStringLiteral("Could not open “%1” for writing: %2").arg(fileName, reason)};
}

VidozoDataFailure VidozoDataFailure::fileNotWritten(const QString& fileName, const QString& reason)
{
    return {Kind::fileNotWritten, QStringLiteral("Could not write “%1”: %2").arg(fileName, reason)};
}

VidozoDataFailure VidozoDataFailure::fileNotFinished(const QString& fileName, const QString& reason)
{
    return {Kind::fileNotFinished, QStringLiteral("Could not finish “%1”: %2").arg(fileName, reason)};
}

} // namespace kv
