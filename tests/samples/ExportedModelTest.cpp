// The three samples' exported app models, built from the files their exports ship and played on
// Linux beside the preview: every app test of the sample and the walk over every control of every
// screen agree on both sides after every step (support/ExportedModel.h).

#include "samples/AddressBookExample.h"
#include "samples/SampleProject.h"
#include "samples/VidozoExampleBuilder.h"

#include "generator/export/ProjectExporter.h"
#include "support/ExportedModel.h"
#include "support/QStringPrinting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

void expectAgreement(const std::shared_ptr<KelvasterProject>& project, const std::optional<QString>& projectFolder)
{
    QTemporaryDir dir;
    const auto exported = ProjectExporter::exportProject(*project, dir.filePath(u"Export"_qs), projectFolder);
    ASSERT_TRUE(exported) << exported.error().description().toStdString();
    const ModelComparison comparison = compareExportedModel(project, exported->folderURL, projectFolder);
    if (!comparison.skipped.isEmpty()) GTEST_SKIP() << comparison.skipped.toStdString();
    EXPECT_EQ(comparison.faults, QStringList());
    // Every screen is walked and every step compared.
    EXPECT_GE(comparison.scripts, qsizetype(project->screens.size() + project->tests.size()));
    EXPECT_GT(comparison.steps, comparison.scripts);
}

} // namespace

TEST(ExportedModel, TheContactsDemoPlaysAsThePreview)
{
    expectAgreement(SampleProject::build(QDate(2026, 3, 4)), std::nullopt);
}

TEST(ExportedModel, TheAddressBookPlaysAsThePreview)
{
    expectAgreement(AddressBookExample::build(QDate(2026, 3, 4)), std::nullopt);
}

TEST(ExportedModel, TheTradingExamplePlaysAsThePreview)
{
    QTemporaryDir dir;
    auto opened = VidozoExample::openOrBuildIn(dir.filePath(u"Samples"_qs), true, {}, {});
    ASSERT_TRUE(opened) << opened.error().toStdString();
    expectAgreement(*opened, dir.filePath(u"Samples/Vidozo.kelvaster"_qs));
}
