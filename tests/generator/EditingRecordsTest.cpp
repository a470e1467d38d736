// A record edited on a form of its own, played in the preview beside what the export writes: the
// edit form fills itself from the row picked in the list, its Update writes each field into the
// column it names and nothing else, and every screen that shows the record shows the new values.

#include "GeneratorSupport.h"

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "preview/PreviewRuntime.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;
using kv::test::finish;

namespace {

// A members' club: the list of members, a member's detail screen with an Edit button, and the form
// that edits the member. The table's Open column (yes/no) has no field on the edit form, where a
// field captioned File stands at its place.
struct Club
{
    KScreenPtr members = screen(u"ScreenMembers"_qs);
    KScreenPtr detail = screen(u"ScreenMemberDetail"_qs);
    KScreenPtr edit = screen(u"ScreenEditMember"_qs);
    std::shared_ptr<KListBox> list = place<KListBox>(members, u"ListBoxMembers"_qs, u"Members"_qs);
    std::shared_ptr<KLabel> name = place<KLabel>(detail, u"LabelMemberName"_qs, u"Name"_qs);
    std::shared_ptr<KTextField> level = place<KTextField>(detail, u"TextFieldMemberLevel"_qs, QString(), u"Level"_qs);
    std::shared_ptr<KTextField> fee = place<KTextField>(detail, u"TextFieldMemberFee"_qs, QString(), u"Fee"_qs);
    std::shared_ptr<KButton> editButton = place<KButton>(detail, u"ButtonEdit"_qs, u"Edit"_qs);
    std::shared_ptr<KTextField> editName = place<KTextField>(edit, u"TextFieldEditName"_qs, QString(), u"Name"_qs);
    std::shared_ptr<KTextField> editFile = place<KTextField>(edit, u"TextFieldEditFile"_qs, QString(), u"File"_qs);
    std::shared_ptr<KTextField> editLevel = place<KTextField>(edit, u"TextFieldEditLevel"_qs, QString(), u"Level"_qs);
    std::shared_ptr<KTextField> editFee = place<KTextField>(edit, u"TextFieldEditFee"_qs, QString(), u"Fee"_qs);
    std::shared_ptr<KButton> save = place<KButton>(edit, u"ButtonSave"_qs, u"Save"_qs);
    KelvasterProjectPtr app = project(u"Club"_qs, {members, detail, edit});
    // "Fill this screen from the selected member", on the edit form as it opens.
    ActionRulePtr fillsItself = step(ActionVerb::fillFormFromRow, [&](ActionRule& r) { r.targetObjectID = list->id; });
    ActionRulePtr update = step(ActionVerb::updateRecord, [](ActionRule& r) { r.targetTable = u"Members"_qs; });
    std::shared_ptr<PreviewRuntime> runtime;

    Club()
    {
        DatabaseTable table = test::table(u"Members"_qs, {u"Name"_qs, u"Open"_qs, u"Level"_qs, u"Fee"_qs});
        table.columns[1].type = ColumnType::boolean;
        table.sampleRows = {{u"Ann"_qs, u"yes"_qs, u"Gold"_qs, u"30.00"_qs}, {u"Bob"_qs, u"no"_qs, u"Silver"_qs, u"20.00"_qs}};
        app->schema.tables = {table};
        list->columnHeadings = {u"Name"_qs, u"Level"_qs, u"Fee"_qs};
        test::openRowInDetail(*list, *detail);
        handle(*editButton, ActionTrigger::tapped,
               {step(ActionVerb::openScreen, [&](ActionRule& r) { r.targetObjectID = edit->id; })});
        handle(*edit, ActionTrigger::opening, {fillsItself});
        handle(*save, ActionTrigger::tapped, {update, step(ActionVerb::goBack)});
    }

    void play()
    {
        runtime = playing(app, members->id);
    }
    void tap(const KelvasterObjectPtr& object, const KScreenPtr& on) { finish(runtime->fire(ActionTrigger::tapped, object, on)); }
    void pick(qint64 row)
    {
        runtime->selectRow(*list, row);
        finish(runtime->fire(ActionTrigger::rowSelected, list, members, row));
    }
    QString rows() const
    {
        QStringList out;
        for (const Record& row : runtime->database().value(u"Members"_qs))
            out.append(row.value(u"Name"_qs) + u'/' + row.value(u"Open"_qs) + u'/' + row.value(u"Level"_qs) + u'/' +
                       row.value(u"Fee"_qs));
        return out.join(u", "_qs);
    }
    QStringList exported(const ActionRulePtr& step, const KScreenPtr& on) const
    {
        // With the methods that fill a form, which the step may call.
        const SwiftGenerator analysis(*app);
        QStringList lines;
        QStringList written = swiftgen::stepLines(analysis, *step, *on, {}).lines;
        for (const auto& screen : app->screens) written << swiftgen::formFillers(analysis, *screen);
        for (const QString& line : written) lines.append(line.trimmed());
        return lines;
    }
};

} // namespace

TEST(EditingRecords, AnEditFormFillsItselfUpdatesItsRecordAndEveryScreenShowsTheNewValues)
{
    Club club;
    club.play();
    club.pick(0);
    EXPECT_EQ(club.runtime->currentScreenID(), club.detail->id);
    EXPECT_EQ(club.runtime->textValue(*club.level), u"Gold"_qs);

    // The edit form opens filled with the member picked in the list on the first screen.
    club.tap(club.editButton, club.detail);
    ASSERT_EQ(club.runtime->currentScreenID(), club.edit->id);
    EXPECT_EQ(club.runtime->textValue(*club.editName), u"Ann"_qs);
    EXPECT_EQ(club.runtime->textValue(*club.editLevel), u"Gold"_qs);
    EXPECT_EQ(club.runtime->textValue(*club.editFile), QString()) << "File names no column";
    const QStringList fill = club.exported(club.fillsItself, club.edit);
    for (const QString& line : {u"if let picked = members.listBoxMembersSelection, members.listBoxMembers.indices.contains(picked) {"_qs,
                                u"editMember.textFieldEditLevel = row.level"_qs, u"editMember.editingRecord = row"_qs})
        EXPECT_TRUE(fill.contains(line)) << "missing: " << line.toStdString() << "\n" << fill.join(u'\n').toStdString();

    // Update writes the member it was filled with, each field into its own column: Open keeps its
    // yes, which the File field standing at its place never writes over.
    club.runtime->setTextValue(u"Silver"_qs, *club.editLevel);
    club.runtime->setTextValue(u"35.00"_qs, *club.editFee);
    club.tap(club.save, club.edit);
    EXPECT_EQ(club.rows(), u"Ann/yes/Silver/35.00, Bob/no/Silver/20.00"_qs);
    EXPECT_EQ(club.runtime->alertMessage(), u"Updated 1 record in Members."_qs);
    const QStringList update = club.exported(club.update, club.edit);
    EXPECT_TRUE(update.contains(u"let form = Member(name: editMember.textFieldEditName, level: editMember.textFieldEditLevel, "
                                u"fee: editMember.textFieldEditFee)"_qs))
        << update.join(u'\n').toStdString();

    // Back on the detail screen the member shows the new values, and so does the list.
    ASSERT_EQ(club.runtime->currentScreenID(), club.detail->id);
    EXPECT_EQ(club.runtime->textValue(*club.level), u"Silver"_qs);
    EXPECT_EQ(club.runtime->textValue(*club.fee), u"35.00"_qs);
    EXPECT_EQ(club.runtime->rows(*club.list).value(0), (QStringList{u"Ann"_qs, u"yes"_qs, u"Silver"_qs, u"35.00"_qs}));
    for (const QString& line : {u"if memberDetail.editingRecord?.id == record.id {"_qs,
                                u"memberDetail.textFieldMemberLevel = record.level"_qs,
                                u"memberDetail.textFieldMemberFee = record.fee"_qs,
                                u"memberDetail.editingRecord = record"_qs})
        EXPECT_TRUE(update.contains(line)) << "missing: " << line.toStdString() << "\n" << update.join(u'\n').toStdString();
    EXPECT_EQ(exportFaultsOf(*club.app), QStringList());
}

// An Update on a form that was filled from no record, with no key typed, has nothing to find the
// record by: it adds no nameless record and says so, in the preview and in the export alike.
TEST(EditingRecords, AnUpdateWithNoRecordToFindAddsNoNamelessRecord)
{
    Club club;
    club.edit->handlers.clear();
    club.play();
    finish(club.runtime->openScreen(club.edit->id, club.app));
    club.runtime->setTextValue(u"Bronze"_qs, *club.editLevel);
    club.tap(club.save, club.edit);
    EXPECT_EQ(club.rows(), u"Ann/yes/Gold/30.00, Bob/no/Silver/20.00"_qs);
    const QString said = u"Nothing was updated: this screen shows no record of Members."_qs;
    EXPECT_EQ(club.runtime->alertMessage(), said);
    const QStringList update = club.exported(club.update, club.edit);
    EXPECT_TRUE(update.contains(u"} else if !form.name.isEmpty {"_qs)) << update.join(u'\n').toStdString();
    EXPECT_TRUE(update.contains(u"alert = "_qs + SwiftGenerator::literal(said))) << update.join(u'\n').toStdString();
}
