// Records built from a form, saved, updated and deleted, and forms filled from a list's row.

#include "GeneratorSupport.h"

#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// A list of customers on one screen and the form that edits them on another.
struct Office
{
    // Members are initialised in the order they are declared. The screens must therefore stay
    // above the controls that are placed on them, and app comes after both screens because the
    // project is built from them.
    KScreenPtr home = screen(u"HomeScreen"_qs);
    KScreenPtr edit = screen(u"CustomerScreen"_qs);
    // The list and the calendar are both bound to Customers on the same screen, but the generated
    // code reads them differently. The list has rows of its own, home.people, while a fill from
    // the calendar indexes database.customers directly.
    std::shared_ptr<KListBox> list = place<KListBox>(home, u"People"_qs, u"Customers"_qs);
    std::shared_ptr<KCalendar> calendar = place<KCalendar>(home, u"Visits"_qs, u"Customers"_qs);
    KelvasterProjectPtr app = project(u"Office"_qs, {home, edit});

    // Gives the project its two tables. Customers has to stay at index 0 because writesBack()
    // reaches it by position, so tests append further tables behind it. Empty has no columns at
    // all, which gives the case of a table without a key column.
    Office()
    {
        app->schema.tables = {table(u"Customers"_qs, {u"Name"_qs, u"City"_qs, u"Since"_qs}),
                              table(u"Empty"_qs, {})};
    }

    // Lets a row chosen in a control fill the edit screen. The two ids read the other way round
    // from what their names suggest: targetObjectID is the control that gives the row, and
    // sourceObjectID is the screen whose form is filled.
    void fillsEditFrom(const KelvasterObject& source)
    {
        // The handler hangs on list whichever control is passed as source. Calling this twice
        // therefore adds two fill steps to the same list, in call order, and one test depends on
        // that order.
        handle(*list, ActionTrigger::rowSelected, {step(ActionVerb::fillFormFromRow, [&](ActionRule& r) {
            r.targetObjectID = source.id;
            r.sourceObjectID = edit->id;
        })});
    }
    // Turns on write-back for Customers with Name as its key column. The generated update and
    // delete code then ends its branches with WriteBack.send lines, so expectations written
    // without those lines must run before this call.
    void writesBack()
    {
        DatabaseTable& customers = app->schema.tables[0];
        customers.source.kind = TableSource::Kind::cloud;
        customers.source.writeBack.to = WriteBack::Destination::cloud;
        customers.source.writeBack.keyColumn = u"Name"_qs;
    }

    // Returns the Swift lines generated for one step, as if the step ran on the given screen. The
    // screen matters: a delete without a list works on the record that this screen is showing.
    QStringList code(ActionVerb verb, const std::function<void(ActionRule&)>& setup,
                     const KScreenPtr& on) const
    {
        // The analysis is built anew on each call, so controls, handlers and tables that a test
        // adds between two calls are taken into account by the second.
        const SwiftGenerator analysis(*app);
        return swiftgen::stepCode(analysis, *step(verb, setup), *on, {}).lines;
    }
};

// Makes the setup for a record step. Without a list the target object stays unset and the step
// works on the record of its own screen; with a list's id, a delete takes the row selected in that
// list instead.
std::function<void(ActionRule&)> into(const QString& table, std::optional<QUuid> list = {})
{
    // Captures by value, because the returned function is run after this call has ended and a
    // reference to the parameters would dangle by then.
    return [=](ActionRule& r) {
        r.targetTable = table;
        r.targetObjectID = list;
    };
}

} // namespace

// Checks the rule that matches form controls to table columns: a control that names a column gets
// it, and positions count just when no control names one. City comes first in the columns, so
// position 0 means City and position 1 means Name.
TEST(FormValues, ControlsTakeTheColumnTheyNameElseTheirPosition)
{
    const QStringList columns{u"City"_qs, u"Name"_qs, u"Note"_qs};
    // Text fields, and a switch that names its column or none.
    const auto entry = [](const QString& caption, const QString& expression) {
        // The last value tells whether the entry may be matched by position. It is true for text
        // fields and false for the switches below, which can get a column by name but are skipped
        // when positions are counted.
        return swiftgen::Entry{caption, u"field"_qs, expression, true};
    };
    const auto toggle = [](const QString& caption, const QString& expression) {
        return swiftgen::Entry{caption, u"toggle"_qs, expression, false};
    };
    struct Case
    {
        const char* what;
        QList<swiftgen::Entry> entries;
        QHash<QString, QString> values;
    };
    // Names are compared without regard to case or outer spaces, so " city " fills City. In the
    // case with a switch X and fields Y and Z, the switch is not counted: Y is position 0 and
    // fills City, Z is position 1 and fills Name. As soon as one entry names a column, unnamed
    // ones are dropped, even when their position is free.
    const QList<Case> cases{
        {"by caption",
         {entry(u"Name"_qs, u"a"_qs), entry(u" city "_qs, u"b"_qs)},
         {{u"Name"_qs, u"a"_qs}, {u"City"_qs, u"b"_qs}}},
        {"by position, when no field names a column",
         {entry(u"X"_qs, u"a"_qs), entry(u"Y"_qs, u"b"_qs)},
         {{u"City"_qs, u"a"_qs}, {u"Name"_qs, u"b"_qs}}},
        {"a field that names no column fills none beside one that does",
         {entry(u"File"_qs, u"a"_qs), entry(u"Note"_qs, u"b"_qs)},
         {{u"Note"_qs, u"b"_qs}}},
        {"only text fields go by position, counted among themselves",
         {toggle(u"X"_qs, u"s"_qs), entry(u"Y"_qs, u"a"_qs), entry(u"Z"_qs, u"b"_qs)},
         {{u"City"_qs, u"a"_qs}, {u"Name"_qs, u"b"_qs}}},
        {"a switch that names its column stops the positions",
         {toggle(u"Note"_qs, u"s"_qs), entry(u"Y"_qs, u"a"_qs)},
         {{u"Note"_qs, u"s"_qs}}},
        {"a named column takes the position",
         {entry(u"Name"_qs, u"a"_qs), entry(u"Y"_qs, u"b"_qs)},
         {{u"Name"_qs, u"a"_qs}}},
        {"a named first position",
         {entry(u"X"_qs, u"a"_qs), entry(u"City"_qs, u"b"_qs)},
         {{u"City"_qs, u"b"_qs}}},
        {"the later of two fills the column",
         {entry(u"Note"_qs, u"a"_qs), entry(u"note"_qs, u"b"_qs)},
         {{u"Note"_qs, u"b"_qs}}},
        {"nothing to fill", {}, {}},
    };
    // The expected values are hashes, so their order plays no part. The text in what is printed on
    // failure and is the way to tell which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(swiftgen::entriesByColumn(c.entries, columns), c.values) << c.what;
    // Both look-ups end in an empty Swift literal, so the generated call still has an argument to
    // pass. An unset column name gives it even though the hash holds a value under the empty name,
    // and so does a column that no control fills.
    EXPECT_EQ(swiftgen::expressionForColumn({}, {{QString(), u"a"_qs}}), u"\"\""_qs);
    EXPECT_EQ(swiftgen::expressionForColumn(u"City"_qs, {}), u"\"\""_qs);
}

// Each kind of control turns its value into text in its own way, because the record's columns hold
// strings. The label Hint gives no argument at all, since it is not something the user fills in.
TEST(FormValues, EachControlGivesItsValueAsText)
{
    Office o;
    place<KTextField>(o.edit, u"Who"_qs, QString(), u"Name"_qs);
    place<KLabel>(o.edit, u"Hint"_qs, u"Fill in"_qs);
    place<KDatePicker>(o.edit, u"Since"_qs, u"Since"_qs, QDateTime(), KDatePicker::Mode::time);
    auto photo = place<KImageView>(o.edit, u"Face"_qs);
    place<KSlider>(o.edit, u"Visits"_qs);
    place<KSwitch>(o.edit, u"Active"_qs, u"Active"_qs);
    auto city = place<KPicker>(o.edit, u"City"_qs, QStringList{u"Rome"_qs});
    // This step makes Face a picture that can be chosen while the app runs, and the record then
    // reads it from customer.facePhoto. It has to be in place before the analysis is built.
    handle(*o.list, ActionTrigger::tapped,
           {step(ActionVerb::pickPhoto, [&](ActionRule& r) { r.targetObjectID = photo->id; })});
    const SwiftGenerator analysis(*o.app);
    // The arguments follow this column order and not the order in which the controls were placed:
    // City was placed last but comes second. Swift needs this, because the arguments of an
    // initialiser must be in the order of its parameters.
    const QStringList columns{u"Name"_qs, u"City"_qs, u"Since"_qs, u"Face"_qs, u"Visits"_qs, u"Active"_qs};
    // A slider holds a number and goes through Calc.text, and a switch becomes "yes" or "no". The
    // field Who fills Name through the column it was given, while its property, customer.who,
    // still comes from its own name.
    EXPECT_EQ(
        swiftgen::recordArguments(analysis, *o.edit, u"Customers"_qs, columns),
        (QStringList{u"name: customer.who"_qs, u"city: "_qs + analysis.textProperty(*city, *o.edit, false),
                     u"since: customer.since"_qs, u"face: customer.facePhoto"_qs,
                     u"visits: Calc.text(customer.visits)"_qs,
                     u"active: (customer.active ? \"yes\" : \"no\")"_qs}));
    // The values for a calendar event come from the same form but leave out sliders and pictures.
    // The switch is looked up afterwards to show that it is still there, with the same yes or no
    // text as in a record.
    const auto event = swiftgen::calendarFormValues(analysis, *o.edit, columns);
    EXPECT_FALSE(event.contains(u"Visits"_qs)) << "a calendar event knows no sliders";
    EXPECT_FALSE(event.contains(u"Face"_qs)) << "nor pictures";
    EXPECT_EQ(swiftgen::expressionForColumn(u"Active"_qs, event), u"(customer.active ? \"yes\" : \"no\")"_qs);
}

// Runs through the record steps in two stages. At first no list fills the edit screen, so an
// update can find its row just by the key column Name. After fillsEditFrom() and writesBack(), the
// screen knows the record it shows, and changes are sent on as well.
TEST(RecordSteps, SavingUpdatingAndDeleting)
{
    Office o;
    place<KTextField>(o.edit, u"Name"_qs);
    place<KTextField>(o.edit, u"Town"_qs, QString(), u"City"_qs);
    // Both lines build a record from the form alone, and they differ in the constant's name. Since
    // is not on the form, so it is left out of the call; that is why an update copies single
    // columns instead of storing this value as the row.
    const QString record = u"let record = Customer(name: customer.name, city: customer.town)"_qs;
    const QString form = u"let form = Customer(name: customer.name, city: customer.town)"_qs;
    // The stored row is written over with the form's columns only; what the form does not show stays.
    const auto updated = [](const QStringList& more) {
        // The lines in more come after the row has been stored, so they work with the finished
        // record, including the columns that the form does not show.
        return QStringList{u"    record = database.customers[index]"_qs, u"    record.name = form.name"_qs,
                           u"    record.city = form.city"_qs, u"    database.customers[index] = record"_qs} +
               more;
    };
    const QString updatedAlert = u"    alert = \"Updated 1 record in Customers.\""_qs;
    const QString nothing = u"    alert = \"Nothing was updated: this screen shows no record of Customers.\""_qs;
    // Every list of the table shows the record changed in place, with nothing selected, as in the
    // preview; a new record, the table again.
    const QStringList changedInList{
        u"    home.people = home.people.map { (shown: Customer) -> Customer in shown.id == record.id ? record : shown }"_qs,
        u"    home.peopleSelection = nil"_qs};
    // Used after a row was added. The list takes the whole table again, and its selection is
    // cleared because an index chosen in the old rows may point to a different row in the new
    // ones.
    const QStringList refreshed{u"    home.people = database.customers"_qs, u"    home.peopleSelection = nil"_qs};
    // Saving appends without looking for a row with the same name, so saving the same form twice
    // gives two rows. Finding an existing row is what the update step does.
    EXPECT_EQ(o.code(ActionVerb::saveRecord, into(u"Customers"_qs), o.edit),
              (QStringList{record, u"database.customers.append(record)"_qs,
                           u"alert = \"Saved 1 record to Customers.\""_qs}));
    // With no record shown, the name on the form decides. Say the table holds Ann from Rome: a
    // form with Ann and Oslo changes that row's city and leaves Since alone, a form with Ben adds
    // a row, and a form with an empty name just shows the alert.
    EXPECT_EQ(o.code(ActionVerb::updateRecord, into(u"Customers"_qs), o.edit),
              (QStringList{form, u"var record = form"_qs,
                           u"if let index = database.customers.firstIndex(where: { $0.name == form.name }) {"_qs} +
               updated(changedInList + QStringList{updatedAlert}) +
               QStringList{u"} else if !form.name.isEmpty {"_qs, u"    database.customers.append(record)"_qs,
                           u"    alert = \"Saved 1 record to Customers.\""_qs} +
               refreshed + QStringList{u"} else {"_qs, nothing, u"}"_qs}));
    // A delete without a list needs the record that the screen is editing. That exists once a row
    // has filled the screen, which is not yet the case here, so the step gives no code.
    EXPECT_TRUE(o.code(ActionVerb::deleteRecord, into(u"Customers"_qs), o.edit).isEmpty())
        << "no record is being edited";
    EXPECT_EQ(o.code(ActionVerb::updateRecord, into(u"Empty"_qs), o.edit),
              (QStringList{u"alert = \"Nothing was updated: this screen shows no record of Empty.\""_qs}))
        << "no row can be found again, and no nameless record is added";
    // An empty setup leaves the step without a target table. That and a name in the wrong case
    // both give no lines, rather than code that refers to a table the app does not have.
    for (const auto verb : {ActionVerb::saveRecord, ActionVerb::updateRecord, ActionVerb::deleteRecord}) {
        EXPECT_TRUE(o.code(verb, into(u"customers"_qs), o.edit).isEmpty()) << "the table's name is exact";
        EXPECT_TRUE(o.code(verb, {}, o.edit).isEmpty());
    }

    // From here on the shared office is changed for good, so the expectations above must stay
    // before these two calls and the ones below after them.
    o.fillsEditFrom(*o.list);
    o.writesBack();
    const QString changed = u"    WriteBack.send(.changed, row: record.writeBackRecord, table: \"Customers\")"_qs;
    // Every screen that shows the record, this one among them, shows it as it is now.
    const QStringList shown{u"    if customer.editingRecord?.id == record.id {"_qs, u"        customer.name = record.name"_qs,
                            u"        customer.town = record.city"_qs, u"        customer.editingRecord = record"_qs,
                            u"    }"_qs};
    // The shown record is looked up by id first, so a customer can be renamed: with Ann on screen
    // and Anna typed in, the row is still found and its name changes. If that id has gone from the
    // table, the search falls back to the name, and then to adding a row. The first branch also
    // stores the new state as the screen's editing record.
    EXPECT_EQ(o.code(ActionVerb::updateRecord, into(u"Customers"_qs), o.edit),
              (QStringList{form, u"var record = form"_qs, u"if let showing = customer.editingRecord,"_qs,
                           u"   let index = database.customers.firstIndex(where: { $0.id == showing.id }) {"_qs} +
               updated(QStringList{u"    customer.editingRecord = record"_qs} + shown + changedInList +
                       QStringList{updatedAlert, changed}) +
               QStringList{u"} else if let index = database.customers.firstIndex(where: { $0.name == "
                           u"form.name }) {"_qs} +
               updated(shown + changedInList + QStringList{updatedAlert, changed}) +
               QStringList{u"} else if !form.name.isEmpty {"_qs, u"    database.customers.append(record)"_qs,
                           u"    alert = \"Saved 1 record to Customers.\""_qs,
                           u"    WriteBack.send(.added, row: record.writeBackRecord, table: \"Customers\")"_qs} +
               refreshed + QStringList{u"} else {"_qs, nothing, u"}"_qs}));
    // The record shown is let go and the lists show it no more, also when it is gone from the table.
    EXPECT_EQ(
        o.code(ActionVerb::deleteRecord, into(u"Customers"_qs), o.edit),
        (QStringList{u"if let showing = customer.editingRecord {"_qs,
                     u"    if let index = database.customers.firstIndex(where: { $0.id == showing.id }) {"_qs,
                     u"        database.customers.remove(at: index)"_qs, u"    }"_qs,
                     u"    customer.editingRecord = nil"_qs,
                     u"    home.people.removeAll { (shown: Customer) -> Bool in shown.id == showing.id }"_qs,
                     u"    home.peopleSelection = nil"_qs,
                     u"    WriteBack.send(.deleted, row: showing.writeBackRecord, table: \"Customers\")"_qs,
                     u"}"_qs}));
    // The selection is checked against the list's rows before use, so a stale index removes
    // nothing. The table row is removed by id and the list row by index, because a list has rows
    // of its own and the same index may mean another record in the table.
    EXPECT_EQ(
        o.code(ActionVerb::deleteRecord, into(u"Customers"_qs, o.list->id), o.home),
        (QStringList{u"if let index = home.peopleSelection, home.people.indices.contains(index) {"_qs,
                     u"    let picked = home.people[index]"_qs,
                     u"    database.customers.removeAll { $0.id == picked.id }"_qs,
                     u"    home.people.remove(at: index)"_qs, u"    home.peopleSelection = nil"_qs,
                     u"    _ = picked.name"_qs,
                     u"    WriteBack.send(.deleted, row: picked.writeBackRecord, table: \"Customers\")"_qs,
                     u"}"_qs}));
    // The calendar shows the same table but is not accepted as the list to delete from, and
    // neither is an id that belongs to no object. Both give no code.
    EXPECT_TRUE(o.code(ActionVerb::deleteRecord, into(u"Customers"_qs, o.calendar->id), o.home).isEmpty());
    EXPECT_TRUE(
        o.code(ActionVerb::deleteRecord, into(u"Customers"_qs, QUuid::createUuid()), o.home).isEmpty());

    // Appended behind the others, so Customers keeps index 0. The alert is the third line of a
    // save, and value(2) returns an empty string if there are fewer lines, so a short result fails
    // the comparison instead of stopping the run.
    o.app->schema.tables.append(table(u"Say \"hi\""_qs, {u"Word"_qs}));
    EXPECT_EQ(o.code(ActionVerb::saveRecord, into(u"Say \"hi\""_qs), o.edit).value(2),
              u"alert = \"Saved 1 record to Say \\\"hi\\\".\""_qs)
        << "a quote in a table's name stays inside the literal";
}

// When several steps fill one screen, the first decides which table its record belongs to. Here
// that is Visits, so updating Customers cannot use the shown record and goes by the name.
TEST(RecordSteps, UpdatingFollowsTheFirstStepThatFillsTheScreen)
{
    Office o;
    o.app->schema.tables.append(table(u"Visits"_qs, {u"When"_qs}));
    auto other = place<KListBox>(o.home, u"Other"_qs, u"Visits"_qs);
    // The order of these two calls is what the test is about. With Customers first, the third line
    // would begin with a look at customer.editingRecord instead of the search by name.
    o.fillsEditFrom(*other);
    o.fillsEditFrom(*o.list);
    place<KTextField>(o.edit, u"Name"_qs);
    const QStringList lines = o.code(ActionVerb::updateRecord, into(u"Customers"_qs), o.edit);
    EXPECT_EQ(lines.value(2),
              u"if let index = database.customers.firstIndex(where: { $0.name == form.name }) {"_qs);
}

// Without a field of the key column no stored row can be found by its key: a form of the city
// alone on a screen that no list fills says that nothing was updated, as the preview does; it never
// writes over a row whose key happens to be empty, nor adds a record without a name.
TEST(RecordSteps, UpdatingWithoutTheKeyOnTheFormWritesNothing)
{
    Office o;
    place<KTextField>(o.edit, u"Town"_qs, QString(), u"City"_qs);
    // The alert is the whole result: no form value is built and no search is written, since City
    // alone cannot identify a row.
    EXPECT_EQ(o.code(ActionVerb::updateRecord, into(u"Customers"_qs), o.edit),
              (QStringList{u"alert = \"Nothing was updated: this screen shows no record of Customers.\""_qs}));
}

// Fills one control of each kind from a row, with some that match a column and some that do not.
// The step itself just checks the selection and calls a method; the assignments are checked in
// that method's text.
TEST(FillForm, EachControlTakesItsColumnInItsOwnWay)
{
    Office o;
    o.fillsEditFrom(*o.list);
    auto city = place<KTextField>(o.edit, u"Town"_qs, QString(), u"City"_qs);
    // Remark names no column, and Town beside it does, so Remark gets nothing by position either
    // and is missing from the expected lines.
    place<KTextField>(o.edit, u"Remark"_qs);
    place<KDatePicker>(o.edit, u"Start"_qs, QString());
    place<KDatePicker>(o.edit, u"Since"_qs, QString(), QDateTime(), KDatePicker::Mode::dateAndTime);
    place<KPicker>(o.edit, u"State"_qs, QStringList{u"Open"_qs, u"Closed"_qs});
    auto town = place<KPicker>(o.edit, u"Place"_qs, QStringList{u"Rome"_qs}, u"City"_qs);
    place<KSlider>(o.edit, u"Level"_qs);
    place<KSlider>(o.edit, u"Years"_qs, u"Since"_qs);
    place<KSwitch>(o.edit, u"Vip"_qs, QString());
    place<KSwitch>(o.edit, u"Known"_qs, u"Name"_qs);
    // The first label placed takes the row's first column, Name, and the second label gets no
    // line. The picture below needs no column setting: its own name, Name, is the match.
    auto first = place<KLabel>(o.edit, u"Title"_qs, QString());
    place<KLabel>(o.edit, u"Other"_qs, QString());
    auto face = place<KImageView>(o.edit, u"Name"_qs);
    handle(*city, ActionTrigger::tapped,
           {step(ActionVerb::setText, [&](ActionRule& r) { r.targetObjectID = first->id; }),
            step(ActionVerb::pickPhoto, [&](ActionRule& r) { r.targetObjectID = face->id; })});
    const SwiftGenerator analysis(*o.app);
    const auto fill = [&](const KelvasterObject& from) {
        return swiftgen::stepCode(analysis,
                                  *step(ActionVerb::fillFormFromRow,
                                        [&](ActionRule& r) {
                                            r.targetObjectID = from.id;
                                            r.sourceObjectID = o.edit->id;
                                        }),
                                  *o.home, {})
            .lines;
    };
    // The date picker "Start", the picker "State", the slider "Level" and the switch "Vip" name no
    // column and keep their values, as in the preview.
    const QString options = analysis.optionsProperty(*town, *o.edit, false);
    // The lines are grouped by kind of control, not by placement, which is why the picture comes
    // before the sliders. The picker looks for an option equal to the cell, ignoring case: "rome"
    // selects Rome at index 0, and a city that is not among the options leaves the choice as it
    // was.
    const QStringList controls{
        u"    customer.town = row.city"_qs,
        u"    customer.since = row.since"_qs,
        u"    if let match = "_qs + options + u".firstIndex(where: {"_qs,
        u"        $0.compare(row.city, options: .caseInsensitive) == .orderedSame }) {"_qs,
        u"        customer.place = match"_qs,
        u"    }"_qs,
        u"    customer.namePhoto = row.name"_qs,
        u"    customer.years = Calc.number(row.since)"_qs,
        u"    customer.known = [\"yes\", \"y\", \"true\", \"1\", \"on\", \"ja\", \"wahr\", \"x\", \"✓\"].contains("
        u"row.name.trimmingCharacters(in: .whitespaces).lowercased())"_qs,
        u"    customer.title = row.name"_qs,
    };
    // The form's one filling from the table is a method of the app model, which each step calls.
    const auto filled = [&](const QString& selection, const QString& rows) {
        // The index is checked against the same rows that are then read, so a selection left over
        // from a longer list does nothing.
        return QStringList{u"if let picked = "_qs + selection + u", "_qs + rows + u".indices.contains(picked) {"_qs,
                           u"    fillCustomer(from: "_qs + rows + u"[picked])"_qs, u"}"_qs};
    };
    EXPECT_EQ(fill(*o.list), filled(u"home.peopleSelection"_qs, u"home.people"_qs));
    EXPECT_EQ(fill(*o.calendar), filled(u"home.visitsSelection"_qs, u"database.customers"_qs))
        << "the screen is filled from the same table";
    // The method sits inside an extension, hence four more spaces before each line. Its last step
    // keeps the row as the editing record, which is what later update and delete steps on this
    // screen work with.
    QStringList body{u"    func fillCustomer(from row: Customer) {"_qs};
    for (const QString& line : controls + QStringList{u"    customer.editingRecord = row"_qs}) body << u"    "_qs + line;
    const QStringList method = swiftgen::formFillers(analysis, *o.edit);
    EXPECT_TRUE(holdsRun(method, body + QStringList{u"    }"_qs, u"}"_qs})) << method.join(u'\n').toStdString();
}

// Without any field that names a column, fields and columns are paired in order. There are four
// fields and three columns, so Fourth gets no line.
TEST(FillForm, TextFieldsGoByPositionOnlyWhenNoneNamesAColumn)
{
    Office o;
    place<KTextField>(o.edit, u"First"_qs);
    place<KTextField>(o.edit, u"Second"_qs);
    place<KTextField>(o.edit, u"Third"_qs);
    place<KTextField>(o.edit, u"Fourth"_qs);
    // The step is emitted on the edit screen with no screen named to fill, and the assignments
    // then stand inline after "let row" instead of in a call of fillCustomer. The analysis is
    // rebuilt on each call, so the field added further down is seen.
    const auto fill = [&](const std::optional<QUuid>& from) {
        const SwiftGenerator analysis(*o.app);
        return swiftgen::fillFormCode(
                   analysis,
                   *step(ActionVerb::fillFormFromRow, [&](ActionRule& r) { r.targetObjectID = from; }),
                   *o.edit)
            .lines;
    };
    EXPECT_EQ(
        fill(o.list->id),
        (QStringList{u"if let picked = home.peopleSelection, home.people.indices.contains(picked) {"_qs,
                     u"    let row = home.people[picked]"_qs, u"    customer.first = row.name"_qs,
                     u"    customer.second = row.city"_qs, u"    customer.third = row.since"_qs, u"}"_qs}));
    // A field called homeCity counts as naming City, which ends the pairing by position for the
    // other four. The first two lines, the selection check and the row, are skipped by mid(2).
    place<KTextField>(o.edit, u"homeCity"_qs);
    EXPECT_EQ(fill(o.list->id).mid(2), (QStringList{u"    customer.homeCity = row.city"_qs, u"}"_qs}))
        << "only the field that names a column";

    // Sources that cannot give a row: a camera, although it is bound to Customers, a model on a
    // table that is not in the schema, a list without a table, an unknown id and no id. Each gives
    // an empty result.
    auto camera = place<KCamera>(o.home, u"Lens"_qs, u"Customers"_qs);
    auto model = place<KModel>(o.home, u"Shape"_qs, u"Gone"_qs);
    auto loose = place<KListBox>(o.home, u"Loose"_qs);
    for (const auto& id : {std::optional(camera->id), std::optional(model->id), std::optional(loose->id),
                           std::optional(QUuid::createUuid()), std::optional<QUuid>()})
        EXPECT_TRUE(fill(id).isEmpty());
}

// The form's first label shows the row's first cell once a list fills the screen, so a step that
// reads its text reads the row's value, never the text it was designed with; a second label keeps
// its own text.
TEST(FillForm, TheFirstLabelShowsTheRowAndIsReadLive)
{
    Office o;
    o.fillsEditFrom(*o.list);
    auto heading = place<KLabel>(o.edit, u"Heading"_qs, u"Number"_qs);
    auto hint = place<KLabel>(o.edit, u"Hint"_qs, u"Fill in"_qs);
    const SwiftGenerator analysis(*o.app);
    // Asks for the expression a step would use to read a label's text. The first label answers
    // with the property that the row was written to, the second with its designed text as a
    // literal.
    const auto reading = [&](const KLabel& label) {
        return swiftgen::valueExpression(analysis, *step(ActionVerb::loadRelated, [&](ActionRule& r) {
            r.valueRef = ValueRef{.objectID = label.id, .property = ValueRef::Property::text};
        }), {});
    };
    EXPECT_EQ(reading(*heading), u"customer.heading"_qs);
    EXPECT_EQ(reading(*hint), u"\"Fill in\""_qs);
    // This step names the screen to fill, so the second line is a call of fillCustomer; the
    // assignment to the heading has to be looked for in the method from formFillers().
    const QStringList filled =
        swiftgen::fillFormCode(analysis,
                               *step(ActionVerb::fillFormFromRow,
                                     [&](ActionRule& r) {
                                         r.targetObjectID = o.list->id;
                                         r.sourceObjectID = o.edit->id;
                                     }),
                               *o.home)
            .lines;
    EXPECT_EQ(filled.value(1), u"    fillCustomer(from: home.people[picked])"_qs);
    const QStringList method = swiftgen::formFillers(analysis, *o.edit);
    EXPECT_TRUE(method.contains(u"        customer.heading = row.name"_qs)) << method.join(u'\n').toStdString();
}

TEST(FillForm, TheFormsFirstLabelShowsTheRowAndIsReadAsItShows)
{
    Office o;
    o.fillsEditFrom(*o.list);
    auto title = place<KLabel>(o.edit, u"Title"_qs, u"Customer"_qs, KLabel::Style::heading);
    auto echo = place<KLabel>(o.edit, u"Echo"_qs, u"Nobody yet"_qs);
    auto copy = place<KTextField>(o.edit, u"Copy"_qs);
    ValueRef shown;
    shown.objectID = title->id;
    shown.property = ValueRef::Property::text;
    // For a copy, sourceObjectID is the control that is read and targetObjectID the one that is
    // written, so Title goes into Echo. This is unlike the fill step, where the target gives the
    // data.
    handle(*copy, ActionTrigger::tapped,
           {step(ActionVerb::copyValue, [&](ActionRule& r) {
               r.targetObjectID = echo->id;
               r.sourceObjectID = title->id;
           })});
    const SwiftGenerator analysis(*o.app);

    // Only the fill step writes the first label, and only the copy step the second: both hold a
    // text that changes while the app runs, which the screen shows and every reference reads.
    const QStringList state = swiftgen::screenState(analysis, *o.edit);
    EXPECT_TRUE(state.contains(u"    var title = \"Customer\""_qs)) << state.join(u'\n').toStdString();
    EXPECT_TRUE(state.contains(u"    var echo = \"Nobody yet\""_qs)) << state.join(u'\n').toStdString();
    // The designed texts are just the start values of the two properties. The views read the
    // properties through model, so a text written by a step appears on screen.
    EXPECT_TRUE(swiftgen::controlView(analysis, *title, *o.edit).value(0).startsWith(u"Text(model.customer.title)."_qs));
    EXPECT_TRUE(swiftgen::controlView(analysis, *echo, *o.edit).value(0).startsWith(u"Text(model.customer.echo)."_qs));
    const QStringList fill = swiftgen::formFillers(analysis, *o.edit);
    EXPECT_TRUE(fill.contains(u"        customer.title = row.name"_qs)) << fill.join(u'\n').toStdString();
    // The copy reads customer.title and not the literal "Customer", so Echo receives what Title
    // shows at that moment.
    EXPECT_EQ(swiftgen::stepCode(analysis, *copy->handlers.first()->steps.first(), *o.edit, {}).lines,
              QStringList{u"customer.echo = customer.title"_qs});

    // The rule carries both a fixed string and a reference. The reference wins, so the result is
    // the live property even though the string equals the label's designed text.
    ActionRule read(ActionVerb::setText);
    read.stringValue = u"Customer"_qs;
    read.valueRef = shown;
    EXPECT_EQ(swiftgen::valueExpression(analysis, read, {}), u"customer.title"_qs);
}
