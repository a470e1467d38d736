#include "import/USDZReader.h"

#include <QFileInfo>

// The one file that knows the checkout's folder (KV_OPENUSD_PYTHON, src/CMakeLists.txt), so that the
// other files of this library compile alike in every checkout and share the compiler's cache.

namespace kv {

std::optional<QString> USDZReader::installedPython()
{
    const QFileInfo python(QStringLiteral(KV_OPENUSD_PYTHON));
    if (!python.isFile() || !python.isExecutable()) return std::nullopt;
    return python.absoluteFilePath();
}

} // namespace kv
