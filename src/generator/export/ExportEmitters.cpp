#include "generator/export/ProjectExporter.h"

namespace kv {

// The emitters of the screen files, modules, print sheets, model board and document test join
// here as they are written; until then the file list leaves their entries out.
swiftgen::LaterEmitters ProjectExporter::emitters(const SwiftGenerator& analysis)
{
    Q_UNUSED(analysis);
    return {};
}

} // namespace kv
