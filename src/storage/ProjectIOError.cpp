/*
 * Builds the error for a folder without a manifest, showing only the folder's last path part.
 */
#include "storage/ProjectIOError.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

ProjectIOError ProjectIOError::notAProjectFolder(const QString& folder)
{
    // Without cleanPath a trailing slash would leave fileName() empty; "/a/Shop/" becomes
    // "/a/Shop" and gives "Shop".
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    return {Kind::notAProjectFolder, name + u" does not contain a project.json."_qs};
}

} // namespace kv
