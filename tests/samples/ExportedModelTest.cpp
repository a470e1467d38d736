// The three samples' exported app models, built from the files their exports ship and played on
// Linux beside the preview: every app test of the sample and the walk over every control of every
// screen agree on both sides after every step (support/ExportedModel.h).

#include "samples/AddressBookExample.h"
#include "samples/SampleProject.h"
#include "samples/VidozoExampleBuilder.h"

#include "generator/export/ProjectExporter.h"
#include "support/ExportedModel.h"
#include "support/QStringPrinting.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

ModelComparison expectAgreement(const std::shared_ptr<KelvasterProject>& project,
                                const std::optional<QString>& projectFolder, const QList<ModelScript>& extra = {})
{
    QTemporaryDir dir;
    const auto exported = ProjectExporter::exportProject(*project, dir.filePath(u"Export"_qs), projectFolder);
    EXPECT_TRUE(exported) << exported.error().description().toStdString();
    if (!exported) return {};
    const ModelComparison comparison = compareExportedModel(project, exported->folderURL, projectFolder, extra);
    if (!comparison.skipped.isEmpty()) return comparison;
    EXPECT_EQ(comparison.faults, QStringList());
    // Every screen is walked and every step compared.
    EXPECT_GE(comparison.scripts, qsizetype(project->screens.size() + project->tests.size() + extra.size()));
    EXPECT_GT(comparison.steps, comparison.scripts);
    return comparison;
}

ModelStep on(const KelvasterProject& project, ModelStep::Kind kind, const QString& name, const QString& text = {},
             qint64 index = 0)
{
    for (const auto& screen : project.screens)
        if (const auto object = screen->object(name)) return {kind, object->id, text, index, {}};
    ADD_FAILURE() << "no " << name.toStdString();
    return {};
}

QStringList cellsOf(const ModelComparison& comparison, const QString& script, const QString& table, qsizetype column)
{
    QStringList cells;
    for (const auto& row : comparison.endedWith.value(script).value(u"tables"_qs).toObject().value(table).toArray())
        cells << row.toArray().at(column).toString();
    return cells;
}

} // namespace

// Beside the walk: a contact added and then edited on its own screen keeps the edit (the export
// showed another copy of it in the list, which no edit could reach), and an appointment saved with a
// double tap while the phone's calendar answers is saved once.
TEST(ExportedModel, TheContactsDemoPlaysAsThePreview)
{
    const auto project = SampleProject::build(QDate(2026, 3, 4));
    const KelvasterProject& p = *project;
    using Kind = ModelStep::Kind;
    const QString added = u"a contact added, then its company changed"_qs;
    const QString booked = u"an appointment saved with a double tap"_qs;
    const qsizetype contacts = p.schema.table(u"Contacts"_qs)->sampleRows.size();
    const ModelComparison comparison = expectAgreement(
        project, std::nullopt,
        {{added,
          {on(p, Kind::tap, u"BarButtonAddContact"_qs), on(p, Kind::type, u"TextFieldName"_qs, u"Dora Finch"_qs),
           on(p, Kind::type, u"TextFieldCompany"_qs, u"Acme"_qs), on(p, Kind::type, u"TextFieldCity"_qs, u"Bonn"_qs),
           on(p, Kind::tap, u"ButtonSaveContact"_qs), on(p, Kind::row, u"ListBoxContacts"_qs, {}, contacts),
           on(p, Kind::type, u"TextFieldDetailCompany"_qs, u"Birch Ltd"_qs),
           on(p, Kind::submit, u"TextFieldDetailCompany"_qs)},
          std::nullopt},
         {booked,
          {on(p, Kind::open, u"ScreenNewAppointment"_qs), on(p, Kind::type, u"TextFieldAppointmentSubject"_qs, u"Visit"_qs),
           on(p, Kind::doubleTap, u"ButtonSaveAppointment"_qs)},
          std::nullopt}});
    if (!comparison.skipped.isEmpty()) GTEST_SKIP() << comparison.skipped.toStdString();
    const qsizetype company = 1;
    EXPECT_EQ(cellsOf(comparison, added, u"Contacts"_qs, company).value(contacts), u"Birch Ltd"_qs);
    EXPECT_EQ(cellsOf(comparison, added, u"Contacts"_qs, company).size(), contacts + 1);
    EXPECT_EQ(cellsOf(comparison, booked, u"Appointments"_qs, 1).count(u"Visit"_qs), 1);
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
