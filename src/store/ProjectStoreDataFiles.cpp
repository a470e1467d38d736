// Where the rows of a table kept in a data file are read from, for the views that page through them.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

#include "platform/PathSafety.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

std::optional<QString> StoreTableCommands::tableDataFile(const DatabaseTable& table) const
{
    if (table.source.kind != TableSource::Kind::file || table.source.fileName.isEmpty()) return std::nullopt;
    const auto folder = self().dataFolder();
    if (!folder) return std::nullopt;
    // The name comes from the project: it must stay inside the data folder.
    const auto path = PathSafety::resolveInside(*folder, table.source.fileName, u"The data file"_qs);
    if (!path) return std::nullopt;
    const QFileInfo info(*path);
    if (!info.isFile() || info.suffix().compare(u"json"_qs, Qt::CaseInsensitive) == 0) return std::nullopt;
    return *path;
}

} // namespace kv
