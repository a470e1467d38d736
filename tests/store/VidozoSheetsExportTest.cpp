// The trading-business example prints letters and invoices: its exported sources carry the paper
// model and painter whole, with no line that stops the build.

#include "generator/SwiftEmitters.h"
#include "generator/export/ProjectExporter.h"
#include "samples/VidozoExampleBuilder.h"

#include "core/models/project/KelvasterProject.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(VidozoSheetsExport, ThePrintingExampleExportsNoStopLine)
{
    const KelvasterProjectPtr project = VidozoExample::build(true);
    ASSERT_NE(KelvasterPaper::named(project->papers, u"Letter"_qs), nullptr);
    const SwiftGenerator analysis(*project);
    const QList<GeneratedFile> files = swiftgen::files(analysis);
    QStringList paths;
    for (const GeneratedFile& file : files) {
        paths.append(file.path);
        EXPECT_FALSE(file.contents.contains(u"#error"_qs)) << file.path.toStdString();
    }
    for (const QString& sheetFile : {u"Sheet.swift"_qs, u"SheetPainter.swift"_qs, u"SheetBridge.swift"_qs,
                                     u"Sheets.swift"_qs, u"SheetData.swift"_qs})
        EXPECT_TRUE(paths.contains(sheetFile)) << sheetFile.toStdString();
}
