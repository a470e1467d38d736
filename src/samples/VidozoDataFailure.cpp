/*
 * Pairs each way a data file can fail with its finished sentence, so that a caller hands over only
 * the name and the reason.
 */
#include "samples/VidozoDataFailure.h"

namespace kv {

VidozoDataFailure VidozoDataFailure::folderNotCreated(const QString& folder, const QString& reason)
{
    // Passing both values to one arg() call fills them in together, so a "%2" inside the folder
    // name stays as it is.
    return {Kind::folderNotCreated, u"Could not create the data folder “%1”: %2"_qs.arg(folder, reason)};
}

VidozoDataFailure VidozoDataFailure::fileNotOpened(const QString& fileName, const QString& reason)
{
    return {Kind::fileNotOpened, u"Could not open “%1” for writing: %2"_qs.arg(fileName, reason)};
}

VidozoDataFailure VidozoDataFailure::fileNotWritten(const QString& fileName, const QString& reason)
{
    return {Kind::fileNotWritten, u"Could not write “%1”: %2"_qs.arg(fileName, reason)};
}

VidozoDataFailure VidozoDataFailure::fileNotFinished(const QString& fileName, const QString& reason)
{
    return {Kind::fileNotFinished, u"Could not finish “%1”: %2"_qs.arg(fileName, reason)};
}

} // namespace kv
