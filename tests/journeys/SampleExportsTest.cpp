// The samples' exported screens show and read what their preview shows: the picked record in the
// controls a filled form writes, and the live text of a label wherever a step reads it. And the
// samples' exports read as a Swift developer would keep them: nothing declared that nothing reads,
// names in Swift's own spelling, and no part of a split named by a number.

#include "ai/ScreenFactory.h"
#include "generator/SwiftEmitters.h"
#include "generator/export/ProjectExporter.h"
#include "samples/AddressBookExample.h"
#include "samples/SampleProject.h"
#include "samples/VidozoExampleBuilder.h"

#include "support/QStringPrinting.h"
#include "support/SwiftDeclarations.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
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
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(exported->folderURL).relativeFilePath(it.filePath()).section(u'/', 1),
                         QString::fromUtf8(file.readAll()));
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
        QString text;
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            if (it.key() == e.file || it.key().endsWith(u'/' + e.file)) text = it.value();
        ASSERT_FALSE(text.isEmpty());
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
                  {u"var labelContactName = "_qs, u"contactDetail.labelContactName = row.name"_qs},
                  {u".contains(row.contact.lowercased())"_qs}},
                 {u"Modules.swift"_qs, {u"fillContactDetail(from: "_qs}, {designedName}}});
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

namespace {

// The three samples' exports, each by the sample's name.
QList<std::pair<std::string, QHash<QString, QString>>> sampleExports(const QTemporaryDir& dir)
{
    QList<std::pair<std::string, QHash<QString, QString>>> exports;
    auto contacts = SampleProject::build(QDate(2026, 3, 4));
    exports.append({"contacts demo", exportedSwift(*contacts)});
    auto addressBook = AddressBookExample::build(QDate(2026, 3, 4));
    exports.append({"address book", exportedSwift(*addressBook)});
    auto trading = VidozoExample::openOrBuildIn(dir.filePath(u"Samples"_qs), true, {}, {});
    if (!trading) ADD_FAILURE() << trading.error().toStdString();
    else exports.append({"trading example", exportedSwift(**trading, dir.filePath(u"Samples/Vidozo.kelvaster"_qs))});
    return exports;
}

} // namespace

// What the generator writes for a design declares nothing that nothing reads: every property and
// function of its files is named somewhere besides its own declaration. The stored templates are
// the same for every app and out of this; the app model and the app's events are filled from their
// templates for each app, and keep a member only where something reads it.
TEST(SampleExports, NothingTheyDeclareGoesUnread)
{
    QTemporaryDir dir;
    QStringList templates = swiftgen::templateNames();
    templates.removeAll(u"AppModel.swift"_qs);
    templates.removeAll(u"AppEvents.swift"_qs);
    for (const auto& [sample, files] : sampleExports(dir)) {
        SCOPED_TRACE(sample);
        ASSERT_FALSE(files.isEmpty());
        const test::UnreadDeclarations found = test::unreadDeclarations(
            files, [&](const QString& file) { return !templates.contains(file.section(u'/', -1)); });
        EXPECT_EQ(found.unread, QStringList());
        EXPECT_GT(found.checked, 50);
    }
}

// The names read as Swift spells them: an acronym that opens a name is lowered whole ("vatID", not
// "vATID"), a plural is English ("ticketEntries", not "ticketEntrys"), and the parts of a split are
// named by what they hold, never by a number ("Tables3", "Part2", "Group4", "Section1").
TEST(SampleExports, TheirNamesReadAsSwift)
{
    QTemporaryDir dir;
    static const QRegularExpression halfLowered(u"^[a-z][A-Z]{2}"_qs);
    static const QRegularExpression wrongPlural(u"[^aeiouAEIOU]ys(?:[A-Z0-9]|$)"_qs);
    static const QRegularExpression numberedPart(u"(?:Part|Steps|Tables|tables|Group|Held|held|Section|Setting)[0-9]+$"_qs);
    static const QRegularExpression numberedLabel(u"\\bfunc \\w+\\((?:[^)]*, )?[a-z]\\w*[0-9]:"_qs);
    for (const auto& [sample, files] : sampleExports(dir)) {
        SCOPED_TRACE(sample);
        qsizetype checked = 0;
        for (const auto& [file, name] : test::declaredMembers(files)) {
            if (swiftgen::templateNames().contains(file.section(u'/', -1))) continue;
            ++checked;
            EXPECT_FALSE(halfLowered.match(name).hasMatch()) << file.toStdString() << ": " << name.toStdString();
            EXPECT_FALSE(wrongPlural.match(name).hasMatch()) << file.toStdString() << ": " << name.toStdString();
            EXPECT_FALSE(numberedPart.match(name).hasMatch()) << file.toStdString() << ": " << name.toStdString();
        }
        EXPECT_GT(checked, 50);
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_FALSE(numberedLabel.match(it.value()).hasMatch()) << it.key().toStdString();
    }
    // Each of the trading example's tables is a list screen named by the table's own plural.
    auto trading = VidozoExample::openOrBuildIn(dir.filePath(u"Samples"_qs), true, {}, {});
    ASSERT_TRUE(trading) << trading.error().toStdString();
    const auto files = exportedSwift(**trading, dir.filePath(u"Samples/Vidozo.kelvaster"_qs));
    qsizetype lists = 0;
    for (const auto& table : (*trading)->schema.tables) {
        const QString detail = u"Screen"_qs + ScreenFactory::singular(table.name) + u"Detail"_qs;
        if (std::ranges::none_of((*trading)->screens, [&](const KScreenPtr& s) { return s->name == detail; })) continue;
        ++lists;
        EXPECT_TRUE(std::ranges::any_of(files.keys(), [&](const QString& file) {
            return file.endsWith(u"Screens/"_qs + QString(table.name).remove(u' ') + u"State.swift"_qs);
        })) << table.name.toStdString();
    }
    EXPECT_GE(lists, 20);
}
