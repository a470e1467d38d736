// The contacts demo played as a person plays it, beside what its export writes: a contact's
// company and city typed on its screen are kept, a contact opened from the gallery shows its own
// appointments and notes, and the list's footer counts a contact just added.

#include "samples/SampleProject.h"

#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KTextField.h"
#include "generator/SwiftEmitters.h"
#include "core/models/project/DataSituation.h"
#include "platform/Clock.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewRuntime.h"
#include "preview/PreviewStepPerformer.h"
#include "support/QStringPrinting.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// One play of the contacts demo: the project, a preview runtime of its own and helpers that find
// things by name. Tests call play first, then set values and fire triggers, and read the result
// from the runtime. The same project is given to the generator, so the play and the export are
// checked from one source.
struct Contacts
{
    // The same day as the runtime's clock below; if they differed, the demo's dates would not fit
    // what the play takes for today.
    KelvasterProjectPtr project = SampleProject::build(QDate(2026, 3, 4));
    std::shared_ptr<PreviewRuntime> runtime = PreviewRuntime::make(
        {PreviewStepPerformer::make(), std::make_shared<MemoryPreviewDefaults>(),
         std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 4), QTime(9, 0), QTimeZone::utc())), {}, {}});

    // Gives the first object of that name in screen order. The cast is unchecked, so T must be the
    // object's real type or a base of it. An unknown name records a failure and gives null, which
    // does not stop the test.
    template <class T> std::shared_ptr<T> named(const QString& name) const
    {
        for (const auto& screen : project->screens)
            if (auto object = screen->object(name)) return std::static_pointer_cast<T>(object);
        ADD_FAILURE() << "no " << name.toStdString();
        return nullptr;
    }
    // Gives null for an unknown name, and play uses the result straight away, so the name must
    // exist.
    KScreenPtr screen(const QString& name) const
    {
        for (const auto& screen : project->screens)
            if (screen->name == name) return screen;
        return nullptr;
    }
    // Hands the task to finish, so that a test can read the runtime's state on the next line.
    void play(const QString& start) { finish(runtime->start(project, screen(start)->id)); }
    // The screen is named separately because the trigger is played in its context; value carries
    // the row number for a selection and stays empty for a tap.
    void fire(ActionTrigger trigger, const KelvasterObjectPtr& object, const QString& on,
              std::optional<qint64> value = std::nullopt)
    {
        finish(runtime->fire(trigger, object, screen(on), value));
    }
    // A wrong table, row or column gives an empty text instead of an error, so a misspelt name
    // shows only as a failed comparison.
    QString cell(const QString& table, qsizetype row, const QString& column) const
    {
        return runtime->database().value(table).value(row).value(column);
    }
    // The exported method of the object's handler for the trigger.
    QString exportedHandler(const QString& object, const QString& trigger) const
    {
        const SwiftGenerator analysis(*project);
        // For TextFieldDetailCompany and EditingEnded this looks for "func
        // textFieldDetailCompanyEditingEnded(".
        const QString head = u"func "_qs + SwiftGenerator::lowerCamel(object) + trigger + u'(';
        for (const auto& file : swiftgen::files(analysis)) {
            const qsizetype at = file.contents.indexOf(head);
            // Cuts at the first closing brace indented by four spaces, which ends the method;
            // braces of inner blocks are indented further and stay in the text.
            if (at >= 0) return file.contents.mid(at, file.contents.indexOf(u"\n    }\n"_qs, at) - at);
        }
        // With no such method the text is empty, and the callers' checks for its contents fail.
        return {};
    }
};

} // namespace

TEST(ContactsPlay, ACompanyTypedOnAContactIsKept)
{
    Contacts c;
    c.play(u"ScreenContacts"_qs);
    const auto list = c.named<KListBox>(u"ListBoxContacts"_qs);
    // Choosing a row takes two calls: selectRow marks it, and firing rowSelected plays the handler
    // with the same index.
    c.runtime->selectRow(*list, 2);
    c.fire(ActionTrigger::rowSelected, list, u"ScreenContacts"_qs, 2);
    // Stops here if the contact did not open, since the fields read next belong to its screen.
    ASSERT_EQ(c.runtime->currentScreenID(), c.screen(u"ScreenContactDetail"_qs)->id);
    const auto company = c.named<KTextField>(u"TextFieldDetailCompany"_qs);
    const auto city = c.named<KTextField>(u"TextFieldDetailCity"_qs);
    EXPECT_EQ(c.runtime->textValue(*company), u"Ferncastle Logic"_qs);
    // Kept from before the edits, to show later that saving the other fields left this column
    // alone.
    const QString favourite = c.cell(u"Contacts"_qs, 2, u"Favourite"_qs);
    // Setting the text does not play the field's handler; the editingEnded fired after it does.
    c.runtime->setTextValue(u"Ferncastle Systems"_qs, *company);
    c.fire(ActionTrigger::editingEnded, company, u"ScreenContactDetail"_qs);
    c.runtime->setTextValue(u"Cambridge"_qs, *city);
    c.fire(ActionTrigger::editingEnded, city, u"ScreenContactDetail"_qs);
    EXPECT_EQ(c.cell(u"Contacts"_qs, 2, u"Company"_qs), u"Ferncastle Systems"_qs);
    EXPECT_EQ(c.cell(u"Contacts"_qs, 2, u"City"_qs), u"Cambridge"_qs);
    EXPECT_EQ(c.cell(u"Contacts"_qs, 2, u"Favourite"_qs), favourite) << "the relationship picker writes no column";
    // The message speaks of one record updated, so the edit changed the opened contact and not
    // others.
    EXPECT_EQ(c.runtime->alertMessage(), u"Updated 1 record in Contacts."_qs);
    finish(c.runtime->goBack(c.project));
    // The row is still third in the list, and the list shows the new city without the contact
    // being opened again.
    EXPECT_TRUE(c.runtime->rows(*list).value(2).contains(u"Cambridge"_qs));

    // The exported fields keep what is typed in them the same way.
    for (const QString& field : {u"TextFieldDetailCompany"_qs, u"TextFieldDetailCity"_qs}) {
        const QString method = c.exportedHandler(field, u"EditingEnded"_qs);
        EXPECT_TRUE(method.contains(u"contactDetail.editingRecord"_qs)) << method.toStdString();
        // The company line is expected in the city's method too: either field saves the form's
        // values, not just its own column.
        EXPECT_TRUE(method.contains(u"record.company = form.company"_qs)) << method.toStdString();
    }
}

TEST(ContactsPlay, AContactOpenedFromTheGalleryShowsItsOwnAppointmentsAndNotes)
{
    Contacts c;
    c.play(u"ScreenContacts"_qs);
    // First the list's first contact, then the gallery's fourth.
    const auto list = c.named<KListBox>(u"ListBoxContacts"_qs);
    // Opening another contact first fills the detail screen with that person's rows, which the
    // gallery must then replace; without this, rows left over could not be noticed.
    c.runtime->selectRow(*list, 0);
    c.fire(ActionTrigger::rowSelected, list, u"ScreenContacts"_qs, 0);
    finish(c.runtime->openScreen(c.screen(u"ScreenGallery"_qs)->id, c.project));
    const auto grid = c.named<KPhotoGrid>(u"PhotoGridPortraits"_qs);
    c.runtime->selectRow(*grid, 3);
    c.fire(ActionTrigger::rowSelected, grid, u"ScreenGallery"_qs, 3);
    ASSERT_EQ(c.runtime->currentScreenID(), c.screen(u"ScreenContactDetail"_qs)->id);
    // The name is held as UTF-16 with its length, so the size is passed along instead of relying
    // on a closing zero.
    const QString person = QString::fromUtf16(SampleProject::personNames[3].data(), SampleProject::personNames[3].size());
    EXPECT_EQ(c.runtime->labelText(*c.named<KLabel>(u"LabelContactName"_qs)), person);
    const auto appointments = c.runtime->rows(*c.named<KListBox>(u"ListBoxAppointments"_qs));
    // The loop below would pass on an empty list without checking anything.
    ASSERT_FALSE(appointments.isEmpty());
    for (const QStringList& row : appointments) EXPECT_EQ(row.value(0), person);
    for (const QStringList& row : c.runtime->rows(*c.named<KListBox>(u"ListBoxNotes"_qs))) EXPECT_EQ(row.value(0), person);

    const QString method = c.exportedHandler(u"PhotoGridPortraits"_qs, u"RowSelected"_qs);
    // Counts the filters on both tables together: the exported method has to narrow appointments
    // and notes to the person, as the play does.
    EXPECT_EQ(method.count(u"= database.appointments.filter"_qs) + method.count(u"= database.notes.filter"_qs), 2)
        << method.toStdString();
}

TEST(ContactsPlay, TheFooterCountsAContactJustAdded)
{
    Contacts c;
    c.play(u"ScreenContacts"_qs);
    const auto footer = c.named<KLabel>(u"LabelContactCount"_qs);
    const auto list = c.named<KListBox>(u"ListBoxContacts"_qs);
    // Takes the expected number from the list itself, so the footer is compared with what is
    // shown.
    EXPECT_EQ(c.runtime->labelText(*footer), QString::number(c.runtime->rows(*list).size()) + u" contacts"_qs);
    c.fire(ActionTrigger::tapped, c.named<KelvasterObject>(u"BarButtonAddContact"_qs), u"ScreenContacts"_qs);
    ASSERT_EQ(c.runtime->currentScreenID(), c.screen(u"ScreenNewContact"_qs)->id);
    c.runtime->setTextValue(u"Ada Thornby"_qs, *c.named<KTextField>(u"TextFieldName"_qs));
    c.fire(ActionTrigger::tapped, c.named<KelvasterObject>(u"ButtonSaveContact"_qs), u"ScreenNewContact"_qs);
    ASSERT_EQ(c.runtime->currentScreenID(), c.screen(u"ScreenContacts"_qs)->id);
    // Seven after one was added, so the demo starts with six contacts.
    EXPECT_EQ(c.runtime->rows(*list).size(), 7);
    // The footer has to be worked out again on the return to the list; one set only at the start
    // would still say 6.
    EXPECT_EQ(c.runtime->labelText(*footer), u"7 contacts"_qs);
    QString modules;
    for (const auto& file : swiftgen::files(SwiftGenerator(*c.project)))
        if (file.path.endsWith(u"Modules.swift"_qs)) modules = file.contents;
    // The exported line must count the list when it runs; a number written into the text would go
    // stale after the next contact.
    EXPECT_TRUE(modules.contains(u"contacts.labelContactCount = String(contacts.listBoxContacts.count) + \" contacts\""_qs))
        << modules.toStdString();
}

// Without a network the leads are not fetched: the play says so, and the page does not say they
// were loaded.
TEST(ContactsPlay, TheLeadsPageNamesWhereTheLeadsComeFromWhetherOrNotTheyCame)
{
    Contacts c;
    // Set before the play starts, so that a fetch made while the page opens fails as well.
    c.runtime->setSituation(DataSituation::failingNetwork);
    c.play(u"ScreenLeads"_qs);
    const auto list = c.named<KListBox>(u"ListBoxLeads"_qs);
    c.fire(ActionTrigger::pulledToRefresh, list, u"ScreenLeads"_qs);
    // Makes sure the fetch really failed, since otherwise the hint below would prove nothing about
    // that situation.
    ASSERT_EQ(c.runtime->notice(), u"Leads: no network (pretending)"_qs);
    const QString hint = c.runtime->labelText(*c.named<KLabel>(u"LabelLeadsHint"_qs));
    EXPECT_FALSE(hint.startsWith(u"Loaded"_qs)) << hint.toStdString();
    // The hint names the source and how to try again, which holds whether or not the rows arrived.
    EXPECT_EQ(hint, u"The leads come from jsonplaceholder.typicode.com. Pull down to fetch them again."_qs);
}
