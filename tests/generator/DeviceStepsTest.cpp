// The statements of the device verbs: camera, documents, location, reminders, tags, the calendar,
// contacts and photos, and sharing a picture of a board.

#include "GeneratorSupport.h"

#include "generator/Templates.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KTextField.h"
#include "preview/PreviewRuntime.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

using namespace kv;
using namespace kv::generatortest;

namespace {

// One screen with a control for each kind of device step. Address and echo are both text fields,
// but only echo has a handler for changed text. Comparing the two shows when a step that writes a
// field must also run that field's handler.
struct Visit
{
    // The name Visit turns up twice in the expected Swift: as visit, the state of this screen, and
    // as Visit, the row type of the table Visits.
    KScreenPtr home = screen(u"Visit"_qs);
    std::shared_ptr<KTextField> address = place<KTextField>(home, u"Address"_qs, QString(), u"Address"_qs);
    std::shared_ptr<KTextField> echo = place<KTextField>(home, u"Echo"_qs);
    std::shared_ptr<KDatePicker> when = place<KDatePicker>(home, u"When"_qs, u"When"_qs);
    std::shared_ptr<KMap> map = place<KMap>(home, u"Map"_qs);
    // The scanner is bound to Captures, which is why clearing its captures empties
    // database.captures and also resets the control's selection.
    std::shared_ptr<KCamera> scanner = place<KCamera>(home, u"Scanner"_qs, u"Captures"_qs);
    std::shared_ptr<KDocument> viewer = place<KDocument>(home, u"Viewer"_qs);
    std::shared_ptr<KCalendar> diary = place<KCalendar>(home, u"Diary"_qs, u"Visits"_qs);
    KelvasterProjectPtr app = project(u"Field Notes"_qs, {home});

    Visit()
    {
        // The calendar's columns are found by name: the event's title goes into Subject, and a day
        // or time into the column of that name. Tests that rename a column or rebind the calendar
        // depend on these names.
        app->schema.tables = {table(u"Captures"_qs, {u"Kind"_qs}),
                              table(u"Visits"_qs, {u"Date"_qs, u"Time"_qs, u"Subject"_qs})};
        // What the step does is unimportant. Its presence gives the screen an echoTextChanged
        // method, which steps that fill echo then have to call.
        handle(*echo, ActionTrigger::textChanged, {step(ActionVerb::showAlert)});
    }

    // Makes a new step and a new analysis for each call, so changes to the fixture take effect.
    // The step's id stays inside, which is why the reminder test builds its own.
    QStringList code(ActionVerb verb, const std::function<void(ActionRule&)>& setup = {}) const
    {
        const SwiftGenerator analysis(*app);
        return swiftgen::stepCode(analysis, *step(verb, setup), *home, {}).lines;
    }
};

// Sets the target, the text and the option together. The text and the option are assigned even
// when left out, so a case that omits them runs with an empty text and no option, and the verb's
// default choice shows in the expected lines.
std::function<void(ActionRule&)> deviceOn(const KelvasterObject& target, const QString& value = {},
                                    std::optional<QString> option = {})
{
    // Copied out so that the returned function depends on the id alone and not on the lifetime of
    // the target.
    const QUuid id = target.id;
    return [id, value, option](ActionRule& r) {
        r.targetObjectID = id;
        r.stringValue = value;
        r.option = option;
    };
}

} // namespace

// Steps that get their answer later, from the location, a tag or a place search, continue in a
// closure. There the state is reached through self, and a missing answer leaves the closure early,
// in most of them after a notice.
TEST(DeviceSteps, VerbsWriteTheirLines)
{
    Visit v;
    // Defaults show where a case gives no option: Coordinates for the location, Selected row for
    // the map, Text or link for a tag. A page that is not a number becomes 1. Each request to
    // centre the map raises the serial by one, starting from 0 when there was none, so asking for
    // the same place twice still makes two different requests. The awaited echoTextChanged runs in
    // a main actor task, since the closure it is called from is not asynchronous.
    const VerbCase cases[] = {
        {"take a photo", ActionVerb::takePhoto, deviceOn(*v.scanner), {u"CameraShutters.take(\"Scanner\")"_qs}},
        {"scan", ActionVerb::startScanning, deviceOn(*v.scanner), {u"visit.scannerScanning = true"_qs}},
        {"stop scanning", ActionVerb::stopScanning, deviceOn(*v.scanner), {u"visit.scannerScanning = false"_qs}},
        {"clear captures",
         ActionVerb::clearCaptures,
         deviceOn(*v.scanner),
         {u"database.captures.removeAll()"_qs, u"visit.scannerSelection = nil"_qs}},
        {"show a document",
         ActionVerb::showDocument,
         deviceOn(*v.viewer, u"guide.pdf"_qs),
         {u"visit.viewerAddress = \"guide.pdf\""_qs}},
        {"turn a page",
         ActionVerb::goToPage,
         deviceOn(*v.viewer, u"3"_qs),
         {u"visit.viewerPage = Int(\"3\") ?? 1"_qs}},
        {"search a document",
         ActionVerb::findInDocument,
         deviceOn(*v.viewer, u"tax"_qs),
         {u"visit.viewerQuery = \"tax\""_qs}},
        {"print a document",
         ActionVerb::printDocument,
         deviceOn(*v.viewer),
         {u"DocumentPrinters.print(\"Viewer\")"_qs}},
        {"cancel reminders",
         ActionVerb::cancelReminders,
         {},
         {u"Reminders.cancelAll()"_qs, u"notice = \"Cancelled every reminder.\""_qs}},
        {"where the phone is",
         ActionVerb::useLocation,
         deviceOn(*v.echo),
         {u"LocationReader.shared.current { coordinate in"_qs,
          u"    guard let coordinate else { self.notice = \"Location is not available.\"; return }"_qs,
          u"    Task { @MainActor in"_qs,
          u"        self.visit.echo = await LocationText.text(for: coordinate, as: \"Coordinates\")"_qs,
          u"        await self.echoTextChanged()"_qs, u"    }"_qs, u"}"_qs}},
        {"directions",
         ActionVerb::openDirections,
         deviceOn(*v.address, {}, u"Walking"_qs),
         {u"Directions.open(to: MapPlace(text: visit.address), mode: \"Walking\")"_qs}},
        {"centre on a place without a place text",
         ActionVerb::centerMap,
         deviceOn(*v.map, u"Bern"_qs, u"A place"_qs),
         {u"MapPlaces.resolve(text: \"Bern\") { place in"_qs,
          u"    guard let place else { self.notice = \"The place could not be found.\"; return }"_qs,
          u"    self.visit.mapFocus = MapFocusRequest(focus: \"A place\", serial: "
          u"(self.visit.mapFocus?.serial ?? 0) "
          u"+ 1, latitude: place.latitude, longitude: place.longitude)"_qs,
          u"}"_qs}},
        {"centre without a choice",
         ActionVerb::centerMap,
         deviceOn(*v.map),
         {u"visit.mapFocus = MapFocusRequest(focus: \"Selected row\", serial: (visit.mapFocus?.serial ?? 0) + 1)"_qs}},
        {"distance",
         ActionVerb::distanceTo,
         [&](ActionRule& r) {
             // The target receives the distance and the source supplies the place. Both are
             // needed, and the place is read from the address field before the location is asked
             // for.
             r.targetObjectID = v.echo->id;
             r.sourceObjectID = v.address->id;
         },
         {u"let there = MapPlace(text: visit.address).coordinate"_qs,
          u"LocationReader.shared.current { here in"_qs, u"    guard let here, let there else { return }"_qs,
          u"    self.visit.echo = LocationText.distance(from: here, to: there, form: \"As read\")"_qs,
          u"}"_qs}},
        {"look up a place",
         ActionVerb::lookUpPlace,
         deviceOn(*v.address, u"Bern"_qs, u"Address"_qs),
         {u"let place = \"Bern\".trimmingCharacters(in: .whitespacesAndNewlines)"_qs, u"if place.isEmpty {"_qs,
          u"    notice = \"Nothing to look up.\""_qs, u"} else {"_qs, u"    Task { @MainActor in"_qs,
          u"        if let answer = await LocationText.lookUp(place, as: \"Address\") {"_qs,
          u"            self.visit.address = answer"_qs, u"        } else {"_qs,
          u"            self.notice = place + \" could not be found.\""_qs, u"        }"_qs, u"    }"_qs, u"}"_qs}},
        {"read a tag into a field with a handler",
         ActionVerb::readTag,
         deviceOn(*v.echo),
         {u"TagReader.shared.read(part: \"Text or link\") { value in"_qs,
          u"    guard let value else { self.notice = \"No tag was read.\"; return }"_qs,
          u"    self.visit.echo = value"_qs, u"    Task { @MainActor in"_qs,
          u"        await self.echoTextChanged()"_qs, u"    }"_qs, u"}"_qs}},
        {"read a tag into a field without one",
         ActionVerb::readTag,
         deviceOn(*v.address),
         {u"TagReader.shared.read(part: \"Text or link\") { value in"_qs,
          u"    guard let value else { self.notice = \"No tag was read.\"; return }"_qs,
          u"    self.visit.address = value"_qs, u"}"_qs}},
        {"load the calendar",
         ActionVerb::loadCalendar,
         deviceOn(*v.diary),
         {u"let events = await CalendarBridge.loadEvents()"_qs, u"for event in events {"_qs,
          u"    database.visits.append(Visit(date: event[\"date\"] ?? \"\", time: event[\"time\"] ?? "
          u"\"\", "
          u"subject: event[\"title\"] ?? \"\"))"_qs,
          u"}"_qs}},
    };
    // The fixture is shared by all the cases, so none of them may depend on a change made by
    // another.
    expectVerbLines(v, cases);
}

// A step that refers to something missing must leave no trace in the export. A line naming a
// member that does not exist would stop the whole app from compiling.
TEST(DeviceSteps, StepsWhoseReferencesDoNotResolveWriteNothing)
{
    Visit v;
    // A freshly made id that no object in the project carries, as when a control was deleted after
    // the step was set up.
    const QUuid gone = QUuid::createUuid();
    const auto nowhere = [gone](ActionRule& r) { r.targetObjectID = gone; };
    // Cancelling reminders is not in this loop: it needs no target and writes its lines with an
    // empty setup, as the test above shows. The verb's name is added to the message because one
    // expectation serves the whole loop.
    for (const ActionVerb verb :
         {ActionVerb::takePhoto,    ActionVerb::startScanning, ActionVerb::clearCaptures,
          ActionVerb::showDocument, ActionVerb::goToPage,      ActionVerb::printDocument,
          ActionVerb::makeDocument, ActionVerb::useLocation,   ActionVerb::openDirections,
          ActionVerb::centerMap,    ActionVerb::distanceTo,    ActionVerb::lookUpPlace,
          ActionVerb::readTag,      ActionVerb::addPin,        ActionVerb::removePins,
          ActionVerb::zoomMap,      ActionVerb::addToCalendar, ActionVerb::loadCalendar,
          ActionVerb::pickPhoto,    ActionVerb::shareImage,    ActionVerb::setModelView,
          ActionVerb::colorPart})
        EXPECT_TRUE(v.code(verb, nowhere).isEmpty()) << rawText(verb).toStdString();
    // The right object of the wrong class.
    EXPECT_TRUE(v.code(ActionVerb::takePhoto, deviceOn(*v.viewer)).isEmpty());
    // The id resolves in these checks, so an emitter that looked no further would go on to write
    // lines for a control of the wrong kind.
    EXPECT_TRUE(v.code(ActionVerb::printDocument, deviceOn(*v.scanner)).isEmpty());
    EXPECT_TRUE(v.code(ActionVerb::addPin, deviceOn(*v.address)).isEmpty());
    EXPECT_TRUE(v.code(ActionVerb::loadCalendar, deviceOn(*v.map)).isEmpty());
    EXPECT_TRUE(v.code(ActionVerb::shareImage, deviceOn(*v.map)).isEmpty());
    // Changed last, because the fixture is shared and the calendar has no table in the schema from
    // here on. The class is right this time; it is the table that cannot be found.
    v.diary->boundTable = u"Gone"_qs;
    EXPECT_TRUE(v.code(ActionVerb::addToCalendar, deviceOn(*v.diary)).isEmpty()) << "a table not in the schema";
}

// The generated code tests the moment in three steps: a time that is past or exactly now is
// refused, a later one is scheduled, and a text that holds no time gets its own notice. The
// expression is evaluated separately in the first two conditions.
TEST(DeviceSteps, RemindersAtAFieldsTimeOrAMinuteAhead)
{
    Visit v;
    // The blanks around the name must be gone in the reminder's title. The title comes from this
    // setting and not from the project's name, Field Notes.
    v.app->appSettings.displayName = u"  Notes  "_qs;
    // Returns the step's id along with its lines, since the expected text contains it. Each call
    // makes a new step, so the three ids differ and cannot be written down in advance.
    const auto lines = [&](const std::function<void(ActionRule&)>& setup) {
        ActionRulePtr made = step(ActionVerb::scheduleReminder, setup);
        const SwiftGenerator analysis(*v.app);
        // The id has to be written as the generator writes it: capitals, no braces.
        const QString id = made->id.toString(QUuid::WithoutBraces).toUpper();
        return std::pair{swiftgen::stepCode(analysis, *made, *v.home, {}).lines, id};
    };
    // The field's name appears in two different notices, and the moment's expression in both
    // conditions, so these are parameters. The rest of the text is the same for all three steps.
    const auto expected = [](const QString& when, const QString& id, const QString& name) {
        return QStringList{
            u"if let when = "_qs + when + u", when <= Date() {"_qs,
            u"    notice = \""_qs + name +
                u"\" + \" holds \\(Reminders.text(when)), which has passed: a reminder needs a time still to come.\""_qs,
            u"} else if let when = "_qs + when + u" {"_qs,
            u"    Reminders.schedule(\"Call back\", title: \"Notes\", at: when, id: \""_qs + id + u"\")"_qs,
            u"    notice = \"Reminder set for \\(Reminders.text(when)): \\(\"Call back\")\""_qs,
            u"} else {"_qs,
            u"    notice = \""_qs + name + u" does not hold a time a reminder could use.\""_qs,
            u"}"_qs};
    };
    // With no target the reminder is set 60 seconds ahead and the notice speaks of "The field".
    // The date is wrapped in Optional because Swift's if let accepts nothing but an optional, and
    // the same statement has to serve a field's text, which may hold no date.
    auto [ahead, id1] = lines([](ActionRule& r) { r.stringValue = u"Call back"_qs; });
    EXPECT_EQ(ahead, expected(u"Optional(Date().addingTimeInterval(60))"_qs, id1, u"The field"_qs));
    // A date picker and a typed field go through the same Reminders.date call on their text, so
    // the two results differ in member, name and id alone.
    auto [picked, id2] = lines(deviceOn(*v.when, u"Call back"_qs));
    EXPECT_EQ(picked, expected(u"Reminders.date(text: visit.when)"_qs, id2, u"When"_qs));
    auto [typed, id3] = lines(deviceOn(*v.address, u"Call back"_qs));
    EXPECT_EQ(typed, expected(u"Reminders.date(text: visit.address)"_qs, id3, u"Address"_qs));
    // The support file declares the call as the steps write it.
    EXPECT_TRUE(Templates::text(u"Reminders.swift"_qs).contains(u"static func date(text: String,"_qs));
}

TEST(DeviceSteps, ContactsAndPhotosFillTheForm)
{
    Visit v;
    // The state is called person: the word Screen at the end is dropped, as it is for the orders
    // form in the other test file.
    const auto form = screen(u"Person Screen"_qs);
    // Contact details are matched by the wording Surname and E-mail, while the members written are
    // family and mail, after the controls' names. Remark corresponds to nothing in a contact, so
    // the note field gets no line.
    place<KTextField>(form, u"Family"_qs, QString(), u"Surname"_qs);
    place<KTextField>(form, u"Mail"_qs, QString(), u"E-mail"_qs);
    place<KTextField>(form, u"Note"_qs, QString(), u"Remark"_qs);
    const auto face = place<KImageView>(form, u"Photo"_qs);
    const auto people = place<KListBox>(v.home, u"People"_qs, u"People"_qs);
    // The form has to be part of the project before a step can refer to it by its id, and the
    // People table must exist before a row of it can be updated.
    v.app->screens.append(form);
    v.app->schema.tables.append(table(u"People"_qs, {u"Name"_qs, u"Photo"_qs}));

    // Each value is written only if the contact has it and it is not empty, so a contact without
    // an e-mail address leaves that field as it was. The handler is set before the picker is
    // shown, so that it is in place when a contact is chosen.
    EXPECT_EQ(
        v.code(ActionVerb::pickContact, [&](ActionRule& r) { r.targetObjectID = form->id; }),
        (QStringList{
            u"contactHandler = { [weak self] contact in"_qs, u"    guard let self else { return }"_qs,
            u"    if let value = contact[\"lastName\"], !value.isEmpty { self.person.family = value }"_qs,
            u"    if let value = contact[\"email\"], !value.isEmpty { self.person.mail = value }"_qs, u"}"_qs,
            u"showContactPicker = true"_qs}));

    // The picked data is stored first and the state keeps just the resulting name. If storing
    // fails there is no name, and the guard leaves the form's current picture alone.
    const QStringList plain = {
        u"photoHandler = { [weak self] data in"_qs,
        u"    guard let self, let name = kelvasterStorePickedPhoto(data) else { return }"_qs,
        u"    self.person.photoPhoto = name"_qs, u"}"_qs, u"showPhotoPicker = true"_qs};
    EXPECT_EQ(v.code(ActionVerb::pickPhoto, deviceOn(*face)), plain) << "no step fills the form";

    // From here on, selecting a person fills the form, so the form can be showing a stored record.
    // The target is the list the row comes from, and the source is the form to fill.
    handle(*people, ActionTrigger::rowSelected, {step(ActionVerb::fillFormFromRow, [&](ActionRule& r) {
        r.targetObjectID = people->id;
        r.sourceObjectID = form->id;
    })});
    // The new picture must now reach the record as well. The code changes a copy of it, writes
    // that copy into the table at the row with the same id, and then back into editingRecord.
    // Without the last step the form would go on holding the record with its old picture. A record
    // no longer in the table is skipped there but still updated in the form.
    EXPECT_EQ(
        v.code(ActionVerb::pickPhoto, deviceOn(*face)),
        (QStringList{
            u"photoHandler = { [weak self] data in"_qs,
            u"    guard let self, let name = kelvasterStorePickedPhoto(data) else { return }"_qs,
            u"    self.person.photoPhoto = name"_qs, u"    if var showing = self.person.editingRecord {"_qs,
            u"        showing.photo = name"_qs,
            u"        if let index = self.database.people.firstIndex(where: { $0.id == showing.id }) {"_qs,
            u"            self.database.people[index] = showing"_qs, u"        }"_qs,
            u"        self.person.editingRecord = showing"_qs, u"    }"_qs, u"}"_qs,
            u"showPhotoPicker = true"_qs}));
    // A picture has nowhere to show but in an image view: on a field the step writes nothing (the
    // field's state has no picture to hold it, and the compiler refused the line).
    EXPECT_TRUE(v.code(ActionVerb::pickPhoto, deviceOn(*v.echo)).isEmpty());
}

// The constants are read from the form first, with an empty text for each part no field supplies.
// An empty end time becomes nil instead of being parsed, and a day that cannot be read leads to
// the notice in the last branch.
TEST(DeviceSteps, AddToCalendarReadsTheFormByColumn)
{
    Visit v;
    v.diary->endTimeColumn = u"Until"_qs; // no such column
    // The picker is named When, which matches no column of Visits. This caption alone ties it to
    // Date, so the member in the expected line is still visit.when.
    v.when->caption = u"Date"_qs;
    // The date picker fills Date by its caption; the fields that name no column fill none, not even
    // the Time at their place. The steps after it wait for the calendar, and it answers in a notice.
    EXPECT_EQ(
        v.code(ActionVerb::addToCalendar, deviceOn(*v.diary)),
        (QStringList{
            u"let day = visit.when"_qs, u"let endText = \"\""_qs, u"let time = \"\""_qs,
            u"let title = \"\""_qs, u"let place = \"\""_qs,
            u"if let start = CalendarBridge.moment(day: day, time: time) {"_qs,
            u"    let end = endText.isEmpty ? nil : CalendarBridge.moment(day: day, time: endText)"_qs,
            u"    if await CalendarBridge.addEvent(title: title, location: place, start: start, end: end) {"_qs,
            u"        notice = title.isEmpty ? \"Added an appointment without a title to your calendar.\" : "
            u"\"Added “\\(title)” to your calendar.\""_qs,
            u"    } else {"_qs,
            u"        notice = \"The calendar is closed to this app: allow it in the phone's Settings.\""_qs,
            u"    }"_qs,
            u"} else {"_qs,
            u"    notice = \"Nothing was added to the calendar: the form gives the appointment no day.\""_qs,
            u"}"_qs}));
}

// The appointment Add to Calendar adds is the one the preview says it would add: its parts from the
// columns the calendar draws its entries from, read off the form alike. A calendar whose title column
// is not in its table shows, and adds, the title its entries show (the second column).
TEST(DeviceSteps, AddToCalendarAddsTheAppointmentThePreviewSaysItWouldAdd)
{
    using test::finish;
    // A default constructed QLocale holds the current default, which is put back at the end. The
    // checks in between are expectations that do not end the test, so a failing one does not skip
    // the restoring line.
    const QLocale before;
    // The preview's sentence contains a formatted date. A fixed locale makes it read 14 Mar 2026
    // on any machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const KScreenPtr booking = screen(u"Booking"_qs);
    // Names and captions differ on purpose: the captions match the table's columns, while the
    // names become the Swift members, such as datePickerArrival. A match by name would find
    // nothing.
    const auto arrival = place<KDatePicker>(booking, u"DatePickerArrival"_qs, u"Arrival"_qs);
    const auto guest = place<KTextField>(booking, u"TextFieldGuest"_qs, QString(), u"Guest"_qs);
    const auto room = place<KTextField>(booking, u"TextFieldRoom"_qs, QString(), u"Room"_qs);
    const auto stays = place<KCalendar>(booking, u"Stays"_qs, u"Bookings"_qs);
    // This column provides the place of the appointment, so Room ends up after the word "at" in
    // the preview and in the constant place in the export.
    stays->subtitleColumn = u"Room"_qs;
    const auto add = place<KButton>(booking, u"Add"_qs, u"Add"_qs);
    // The same step is kept for both sides: the button fires it in the preview, and the generator
    // writes its code.
    const ActionRulePtr adding = step(ActionVerb::addToCalendar, deviceOn(*stays));
    handle(*add, ActionTrigger::tapped, {adding});
    const KelvasterProjectPtr app = project(u"Guesthouse"_qs, {booking});
    app->schema.tables = {table(u"Bookings"_qs, {u"Arrival"_qs, u"Guest"_qs, u"Room"_qs})};
    app->capabilities = {AppCapability::switchedOn(AppCapability::Kind::calendar)};
    // These values are seen by the preview alone. The generated lines refer to the form's members
    // and contain none of them.
    guest->text = u"Anna Muster"_qs;
    room->text = u"Room 4"_qs;
    arrival->setValueText(u"2026-03-14"_qs);

    const SwiftGenerator analysis(*app);
    const QStringList lines = swiftgen::stepCode(analysis, *adding, *booking, {}).lines;
    // The first five lines are the constants that hold the parts of the appointment, and they are
    // enough to compare with the preview's sentence. The statements after them are covered by the
    // test before this one.
    EXPECT_EQ(lines.mid(0, 5),
              (QStringList{u"let day = booking.datePickerArrival"_qs, u"let endText = \"\""_qs,
                           u"let time = \"\""_qs, u"let title = booking.textFieldGuest"_qs,
                           u"let place = booking.textFieldRoom"_qs}));

    const auto runtime = playing(app, booking->id);
    // Firing returns a task, so it has to be finished before the notice is read.
    finish(runtime->fire(ActionTrigger::tapped, add, booking));
    EXPECT_EQ(runtime->notice().value_or(QString()),
              u"Would add “Anna Muster” on 14 Mar 2026 at Room 4 to the phone's calendar."_qs);
    // Without a day the app adds nothing, and both say so.
    runtime->setPickerText({{arrival->id, QString()}});
    // The button is pressed again with the day emptied. The notice must change to the refusal, and
    // must not stay at the sentence from the first press.
    finish(runtime->fire(ActionTrigger::tapped, add, booking));
    EXPECT_EQ(runtime->notice().value_or(QString()),
              u"Nothing was added to the calendar: the form gives the appointment no day."_qs);
    // The sentence is compared word for word with the one the preview gave, including the
    // indentation of the branch it stands in.
    EXPECT_TRUE(lines.contains(u"    notice = \"Nothing was added to the calendar: the form gives the appointment no day.\""_qs));
    EXPECT_EQ(exportFaultsOf(*app), QStringList());
    QLocale::setDefault(before);
}

// A reminder for a moment gone by would never come: the preview sets none and says so, and the
// export says the same; a moment still to come is set, in both.
TEST(DeviceSteps, AReminderForAMomentGoneByIsRefusedWithASentence)
{
    using test::finish;
    // Kept so that the last line can restore it, since the default locale is shared by every test
    // in the process.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Visit v;
    const auto call = place<KButton>(v.home, u"Remind"_qs, u"Remind"_qs);
    // Held in a variable because it is used twice, once by the button in the preview and once to
    // generate the lines at the end.
    const ActionRulePtr reminding = step(ActionVerb::scheduleReminder, deviceOn(*v.when, u"Call back"_qs));
    handle(*call, ActionTrigger::tapped, {reminding});
    v.app->capabilities = {AppCapability::switchedOn(AppCapability::Kind::notifications)};
    // The played clock stands at 3 Mar 2025, 09:30.
    const auto runtime = playing(v.app, v.home->id);
    // Two months before the played clock, so the step must refuse it.
    runtime->setDateValue(QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()), *v.when);
    finish(runtime->fire(ActionTrigger::tapped, call, v.home));
    EXPECT_TRUE(runtime->reminders().isEmpty());
    const QString passed = runtime->notice().value_or(QString());
    // The start and end are checked separately because the time of day stands between them, and
    // its exact wording is not part of this test.
    EXPECT_TRUE(passed.startsWith(u"When holds 1 Jan 2025, "_qs)) << passed.toStdString();
    EXPECT_TRUE(passed.endsWith(u", which has passed: a reminder needs a time still to come."_qs)) << passed.toStdString();
    // Eight in the morning is earlier than the clock's 09:30, but it is on the next day. The whole
    // moment has to be compared, not the time alone.
    runtime->setDateValue(QDateTime(QDate(2025, 3, 4), QTime(8, 0), QTimeZone::utc()), *v.when);
    finish(runtime->fire(ActionTrigger::tapped, call, v.home));
    // Exactly one: the refused attempt must not have left a reminder behind.
    EXPECT_EQ(runtime->reminders().size(), 1);
    EXPECT_TRUE(runtime->notice().value_or(QString()).startsWith(u"Reminder set for 4 Mar 2025, "_qs));

    const QStringList lines = swiftgen::stepCode(SwiftGenerator(*v.app), *reminding, *v.home, {}).lines;
    EXPECT_TRUE(lines.contains(u"    notice = \"When\" + \" holds \\(Reminders.text(when)), which has passed: a reminder "
                               u"needs a time still to come.\""_qs))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(exportFaultsOf(*v.app), QStringList());
    QLocale::setDefault(before);
}

TEST(DeviceSteps, SharedPicturesOfBoards)
{
    Visit v;
    // A Gantt plan and a canvas take their picture sizes from different rules: the plan's height
    // follows the control, while the canvas is expected at a fixed 1000 by 700.
    const auto plan = place<KGantt>(v.home, u"Plan"_qs, u"Visits"_qs);
    const auto sketch = place<KCanvas>(v.home, u"Sketch"_qs, u"Visits"_qs);
    // Returns the last two lines, the frame and the closing call, since what lies between depends
    // on the board's content.
    const auto frameOf = [&](const KelvasterObject& board) {
        const QStringList lines = v.code(ActionVerb::shareImage, deviceOn(board));
        // Guards the calls below: first() on an empty list is not allowed. The empty result then
        // fails the caller's comparison, so a missing picture is still reported.
        if (lines.size() < 3) return QStringList{};
        EXPECT_EQ(lines.first(), u"Feedback.share(image: ImageRenderer(content:"_qs);
        return lines.mid(lines.size() - 2);
    };
    // Below the smallest height: 250 is raised to 300, while the width stays at 1400.
    plan->height = 250;
    EXPECT_EQ(frameOf(*plan),
              (QStringList{u"        .frame(width: 1400, height: 300)"_qs, u").uiImage)"_qs}));
    // Above the minimum the height is kept and its fraction dropped, so 520.7 gives 520.
    plan->height = 520.7;
    EXPECT_EQ(frameOf(*plan),
              (QStringList{u"        .frame(width: 1400, height: 520)"_qs, u").uiImage)"_qs}));
    // NaN has to be caught before it is turned into a whole number, because that conversion is
    // undefined in C++. It ends at the minimum of 300.
    plan->height = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(frameOf(*plan),
              (QStringList{u"        .frame(width: 1400, height: 300)"_qs, u").uiImage)"_qs}));
    sketch->keepsAspect = false;
    EXPECT_EQ(frameOf(*sketch),
              (QStringList{u"        .frame(width: 1000, height: 700)"_qs, u").uiImage)"_qs}));

    // Both pictures shared from a button: the export, the image renderer among it, type-checks.
    v.app->schema.tables.append(table(u"Tasks"_qs, {u"Title"_qs, u"Start"_qs, u"End"_qs}));
    v.app->schema.tables.append(table(u"Shapes"_qs, {u"Kind"_qs, u"X"_qs, u"Y"_qs}));
    // Both boards move from Visits to tables with columns that suit them, dates for the plan and
    // positions for the canvas, so that the complete export is generated from fitting data.
    plan->boundTable = u"Tasks"_qs;
    sketch->boundTable = u"Shapes"_qs;
    const auto share = place<KButton>(v.home, u"Share"_qs, u"Share"_qs);
    // Two pictures in one handler put both statements into the same Swift function, which a check
    // of single steps would not cover.
    handle(*share, ActionTrigger::tapped,
           {step(ActionVerb::shareImage, deviceOn(*plan)), step(ActionVerb::shareImage, deviceOn(*sketch))});
    EXPECT_EQ(exportFaultsOf(*v.app), QStringList());
}
