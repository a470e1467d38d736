#include "generator/export/ProjectExporter.h"
#include "generator/export/SheetFiles.h"

#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

namespace kv {

// The screen files, with their handlers' steps from the step compiler (which also answer whether
// the app shows documents), the modules file, the model board and the print sheets. The emitters
// read the analysis, which the caller keeps alive while it uses them.
swiftgen::LaterEmitters ProjectExporter::emitters(const SwiftGenerator& analysis)
{
    swiftgen::LaterEmitters later;
    swiftgen::ScreenOptions screens;
    screens.stepLines = [&analysis](const ActionRule& step, const KScreen& screen) {
        return swiftgen::stepLines(analysis, step, screen, {}).lines;
    };
    screens.cellExpression = [&analysis](const KelvasterObject& source, const QString& column) {
        return swiftgen::cellExpression(analysis, source, column);
    };
    swiftgen::addScreenEmitters(later, analysis, std::move(screens));
    later.modulesFile = [&analysis] { return swiftgen::modulesFile(analysis); };
    later.modelBoardFile = [] { return swiftgen::modelBoardFile(); };
    later.sheetFiles = [&analysis] { return swiftgen::sheetFiles(analysis); };
    return later;
}

} // namespace kv
