// The samples' exported screens show and read what their preview shows: the picked record in the
// controls a filled form writes, and the live text of a label wherever a step reads it.

#include "generator/export/ProjectExporter.h"
#include "samples/AddressBookExample.h"
#include "samples/SampleProject.h"
#include "samples/VidozoExampleBuilder.h"

#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace kv;

namespace {

// The text of every Swift file of the project's export, by file name.
QHash<QString, QString> exportedSwift(KelvasterProject& project, const std::optional<QString>& projectFolder = {})
{
    QTemporaryDir dir;
    const auto exported = ProjectExporter::exportProject(project, dir.filePath(u"Export"_qs), projectFolder);
    if (!exported) {
        ADD_FAILURE() << exported.error().description().toStdString();
        return {};
    }
    QHash<QString, QString> files;
    for (QDirIterator it(exported->folderURL, {u"*.swift"_qs}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) files.insert(it.fileName(), QString::fromUtf8(file.readAll()));
    }
    return files;
}

struct Expectation
{
    QString file;
    QStringList holds;
    QStringList lacks;
};

void expectFiles(const QHash<QString, QString>& files, const QList<Expectation>& expectations)
{
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.file.toStdString());
        ASSERT_TRUE(files.contains(e.file));
        const QString& text = files.value(e.file);
        for (const QString& piece : e.holds)
            EXPECT_TRUE(text.contains(piece)) << "lacks " << piece.toStdString();
        for (const QString& piece : e.lacks)
            EXPECT_FALSE(text.contains(piece)) << "holds " << piece.toStdString();
    }
}

} // namespace

TEST(SampleExports, TheContactsDemoShowsAndReadsThePickedContact)
{
    auto project = SampleProject::build(QDate(2026, 3, 4));
    const QString designedName = u"\""_qs + QStringView(SampleProject::personNames[0]).toString() + u'"';
    expectFiles(exportedSwift(*project),
                {{u"ContactDetailScreen.swift"_qs,
                  {u"Text(model.contactDetail.labelContactName)"_qs},
                  {u"Text("_qs + designedName + u')'}},
                 {u"ContactDetailState.swift"_qs,
                  {u"var labelContactName = "_qs},
                  {u".contains(row.contact.lowercased())"_qs}},
                 {u"Modules.swift"_qs,
                  {u"contactDetail.labelContactName = row.name"_qs},
                  {designedName}}});
}

TEST(SampleExports, TheAddressBookShowsAndReadsThePickedContact)
{
    auto project = AddressBookExample::build(QDate(2026, 3, 4));
    expectFiles(exportedSwift(*project),
                {{u"ContactDetailScreen.swift"_qs,
                  {u"Text(model.contactDetail.labelContactName)"_qs},
                  {u"Text(\"Contact\")"_qs}},
                 {u"ContactDetailState.swift"_qs,
                  {u"newPhoto.textFieldNewPhotoContact = contactDetail.labelContactName"_qs,
                   u"newMeeting.textFieldNewMeetingContact = contactDetail.labelContactName"_qs},
                  {u"Contact = \"Contact\""_qs}}});
}

TEST(SampleExports, TheTradingExampleLooksUpTheRowsOfTheNoteOnScreen)
{
    QTemporaryDir dir;
    auto opened = VidozoExample::openOrBuildIn(dir.filePath(u"Samples"_qs), true, {}, {});
    ASSERT_TRUE(opened) << opened.error().toStdString();
    expectFiles(exportedSwift(**opened, dir.filePath(u"Samples/Vidozo.kelvaster"_qs)),
                {{u"DeliveryNoteDetailScreen.swift"_qs,
                  {u"Text(model.deliveryNoteDetail.labelDeliveryNoteName)"_qs},
                  {u"\"Number\")"_qs}},
                 {u"DeliveryNoteDetailState.swift"_qs,
                  {u"relatedDeliveryItems(\"Delivery Note\", deliveryNoteDetail.labelDeliveryNoteName)"_qs},
                  {u"\"Number\")"_qs, u": \"Number\","_qs}},
                 {u"ExpenseClaimDetailState.swift"_qs,
                  {u"relatedExpenseLines(\"Claim\", expenseClaimDetail.labelExpenseClaimName)"_qs,
                   u"relatedReceipts(\"Claim\", expenseClaimDetail.labelExpenseClaimName)"_qs},
                  {u"\"Number\")"_qs}}});
}
