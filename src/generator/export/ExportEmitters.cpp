#include "generator/export/ProjectExporter.h"

#include "generator/steps/StepEmitters.h"

namespace kv {

// The emitters of the screen files, print sheets, model board and document test join here as
// they are written; until then the file list leaves their entries out. The emitters read the
// analysis, which the caller keeps alive while it uses them.
swiftgen::LaterEmitters ProjectExporter::emitters(const SwiftGenerator& analysis)
{
    swiftgen::LaterEmitters later;
    later.modulesFile = [&analysis] { return swiftgen::modulesFile(analysis); };
    return later;
}

} // namespace kv
