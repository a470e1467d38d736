/*
 * Builds the address book's screens as trees of named controls and attaches the action steps that
 * run when something is tapped, typed or opened. Steps point at objects by id, so a screen must
 * exist before another screen's steps can name it: the detail screen comes first, then the sheets,
 * the contact list and the map that take it as an argument, and its own wiring last. Separate
 * functions find each other's controls by exact name, so a renamed control has to be renamed in
 * each lookup as well. The contact's name, read from a label or field, is what ties photos and
 * meetings to a person.
 */
#include "samples/AddressBookExample.h"
#include "samples/SampleScreenFrame.h"

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"
#include "core/models/rich/MapOptions.h"

namespace kv::AddressBookExample {

namespace {

using V = ActionVerb;
using T = ActionTrigger;
using SampleScreenFrame::BarButtons;

std::shared_ptr<KBarButton> barButton(const QString& name, const QString& caption, const QString& icon)
{
    auto b = std::make_shared<KBarButton>(name, caption);
    b->icon = icon;
    b->style = BarButtonStyle::plain;
    return b;
}

using SampleScreenFrame::screen;

// Colours are written as six hex digits without a leading #.
std::shared_ptr<KImageView> imageView(const QString& name, const QString& symbol, double height)
{
    auto view = std::make_shared<KImageView>(name, symbol, height, ImageShape::circle);
    view->symbolColor = u"0A84FF"_qs;
    view->backgroundColor = u"E9E9EB"_qs;
    return view;
}

// A required field has to be asked for; only the new contact's name, a photo's caption and a
// meeting's subject do so here.
std::shared_ptr<KTextField> textField(const QString& name, const QString& placeholder, const QString& caption,
                                      bool required = false)
{
    auto f = std::make_shared<KTextField>(name, placeholder, caption);
    f->isRequired = required;
    return f;
}

std::shared_ptr<KTextArea> noteArea(const QString& name)
{
    return std::make_shared<KTextArea>(name, u"Note"_qs, u"Note"_qs);
}

std::shared_ptr<KButton> button(const QString& name, const QString& caption,
                                ButtonStyle style = ButtonStyle::filled)
{
    return std::make_shared<KButton>(name, caption, style);
}

std::shared_ptr<KLabel> label(const QString& name, const QString& text,
                              KLabel::Style style = KLabel::Style::body)
{
    return std::make_shared<KLabel>(name, text, style);
}

// The list starts with no rows and takes them from the table named here. Height is a starting
// value of 200; a caller that wants the list to fill the screen sets fillsHeight on the result.
std::shared_ptr<KListBox> listBox(const QString& name, const QString& table, QStringList headings)
{
    auto l = std::make_shared<KListBox>(name, table);
    l->columnHeadings = std::move(headings);
    l->columnWidths = {};
    l->rows = {};
    l->height = 200;
    l->showsHeader = true;
    l->groupByColumn = std::nullopt;
    l->sortsOnHeaderTap = true;
    return l;
}

// Both maps read the same columns of Contacts and differ only in the arguments: the detail
// screen's map is 200 high without user location or pin fitting, the full map is 420 high with
// both. Column names must match the table's headings exactly.
std::shared_ptr<KMap> contactsMap(const QString& name, double height, bool showsUser, bool fitsPins)
{
    auto m = std::make_shared<KMap>(name, u"Contacts"_qs);
    m->caption = {};
    m->height = height;
    m->latitudeColumn = u"Latitude"_qs;
    m->longitudeColumn = u"Longitude"_qs;
    m->addressColumn = u"Address"_qs;
    m->titleColumn = u"Name"_qs;
    m->subtitleColumn = u"Company"_qs;
    m->colorColumn = {};
    m->style = KMap::Style::standard;
    m->showsUserLocation = showsUser;
    m->fitsPins = fitsPins;
    m->showsRoute = false;
    m->pinsDraggable = false;
    m->pins = {};
    m->startPlace = {};
    return m;
}

// Only the target's id is stored, so the rule does not keep the object alive. With a null target
// or no table that part stays unset, which suits steps such as clearForm that name neither.
ActionRulePtr step(V verb, const KelvasterObjectPtr& target = nullptr, std::optional<QString> table = {})
{
    auto rule = ActionRule::make(verb);
    if (target) rule->targetObjectID = target->id;
    rule->targetTable = std::move(table);
    return rule;
}

// Changes the rule it is given and hands the same one back, so calls can be nested inside a list
// of steps. Pass a freshly made rule, not one already used elsewhere.
ActionRulePtr withOption(ActionRulePtr rule, const QString& option)
{
    rule->option = option;
    return rule;
}

// Stores a reference to the object's text, not the text it has now, so the rule can be built
// before any contact is picked. Like withOption, it changes and returns the given rule.
ActionRulePtr readingText(ActionRulePtr rule, const KelvasterObject& from)
{
    ValueRef ref;
    ref.objectID = from.id;
    ref.property = ValueRef::Property::text;
    rule->valueRef = ref;
    return rule;
}

// Reloads `list` with the rows of `table` whose "Contact" cell equals the text of `name`.
ActionRulePtr loadForContact(const KelvasterObjectPtr& list, const QString& table,
                             const KelvasterObject& name)
{
    auto rule = step(V::loadRelated, list, table);
    // Photos and meetings carry the person's name in this column instead of an id, so the match
    // works only while the text is the same in both tables.
    rule->columnName = u"Contact"_qs;
    return readingText(rule, name);
}

void attach(KelvasterObject& object, T trigger, QList<ActionRulePtr> steps)
{
    object.setHandler(EventHandler::make(trigger, std::move(steps)));
}

// Null when the name is not found, so callers check the result or hand it to a function that
// accepts null. Only the scroll form is searched, which is why bar buttons are wired through local
// variables instead.
KelvasterObjectPtr own(const KScreen& s, const QString& name)
{
    return fieldNamed(s, name);
}

// Save, haptic, the reload of the detail screen's list when it exists, clear, close.
QList<ActionRulePtr> sheetSaveSteps(const QString& table, const KelvasterObjectPtr& list,
                                    const KelvasterObject& contactField)
{
    // The order matters: the record is saved first so that the reload can include it, and the
    // reload reads the contact field, so it must come before the form is cleared. With a list
    // there are five steps, without one four.
    QList<ActionRulePtr> steps{step(V::saveRecord, nullptr, table), step(V::playHaptic)};
    if (list) steps.append(loadForContact(list, table, contactField));
    steps.append(step(V::clearForm));
    steps.append(step(V::dismissModal));
    return steps;
}

// Clearing before closing keeps half-typed input from showing up the next time the sheet opens.
// New rules are made on each call, so no two buttons share a step.
QList<ActionRulePtr> closeSteps()
{
    return {step(V::clearForm), step(V::dismissModal)};
}

} // namespace

KelvasterObjectPtr contactPhotoView()
{
    return imageView(u"ImageViewContactPhoto"_qs, u"person.crop.circle.fill"_qs, 132);
}

// The text of this label is the key for everything tied to the person: photos and meetings are
// loaded by it, and both sheets copy it into their contact field. The name given here must stay
// the one the lookups use.
KelvasterObjectPtr contactNameLabel()
{
    return label(u"LabelContactName"_qs, u"Contact"_qs, KLabel::Style::heading);
}

// Returned without any handlers, because its buttons open the two sheets and those sheets need
// this screen's lists for their own steps. wireContactDetail closes that circle once all three
// exist.
KScreenPtr contactDetailScreen()
{
    using S = ButtonStyle;
    auto photos =
        std::make_shared<KPhotoGrid>(u"PhotoGridContact"_qs, u"Photos"_qs, u"Photo"_qs, u"Caption"_qs, 3);
    photos->caption = {};
    photos->height = 210;
    return screen(
        u"ContactDetail"_qs, u"Contact"_qs, false,
        {contactPhotoView(), contactNameLabel(),
         button(u"ButtonContactPickPhoto"_qs, u"Pick a photo"_qs, S::tinted),
         textField(u"TextFieldContactCompany"_qs, {}, u"Company"_qs),
         textField(u"TextFieldContactPhone"_qs, {}, u"Phone"_qs),
         textField(u"TextFieldContactEmail"_qs, {}, u"Email"_qs),
         textField(u"TextFieldContactAddress"_qs, {}, u"Address"_qs), noteArea(u"TextAreaContactNote"_qs),
         contactsMap(u"MapContact"_qs, 200, false, false),
         button(u"ButtonContactRoute"_qs, u"Directions from where I am"_qs, S::filled),
         label(u"LabelContactPhotos"_qs, u"Photos"_qs, KLabel::Style::heading), photos,
         button(u"ButtonContactAddPhoto"_qs, u"Add a photo"_qs, S::tinted),
         label(u"LabelContactMeetings"_qs, u"Meetings"_qs, KLabel::Style::heading),
         listBox(u"ListBoxContactMeetings"_qs, u"Meetings"_qs, {u"Date"_qs, u"Time"_qs, u"Subject"_qs}),
         button(u"ButtonContactAddMeeting"_qs, u"Add a meeting"_qs, S::tinted),
         button(u"ButtonContactSave"_qs, u"Save"_qs, S::filled)});
}

// Needs no other screen: its steps name just the Contacts table. The save and cancel buttons are
// kept in variables so that handlers can be attached after they are placed on the screen.
KScreenPtr newContactScreen()
{
    auto cancel = barButton(u"BarButtonNewContactCancel"_qs, u"Cancel"_qs, u"xmark"_qs);
    auto save = button(u"ButtonNewContactSave"_qs, u"Save the contact"_qs);
    auto s = screen(
        u"NewContact"_qs, u"New Contact"_qs, false,
        {imageView(u"ImageViewNewContactBadge"_qs, u"person.crop.circle.badge.plus"_qs, 96),
         textField(u"TextFieldNewContactName"_qs, u"First and last name"_qs, u"Name"_qs, true),
         textField(u"TextFieldNewContactCompany"_qs, {}, u"Company"_qs),
         textField(u"TextFieldNewContactPhone"_qs, u"+49 …"_qs, u"Phone"_qs),
         textField(u"TextFieldNewContactEmail"_qs, {}, u"Email"_qs),
         textField(u"TextFieldNewContactAddress"_qs, u"Street and number, postcode, town"_qs, u"Address"_qs),
         noteArea(u"TextAreaNewContactNote"_qs), save},
        {cancel});
    attach(*save, T::tapped,
           {step(V::saveRecord, nullptr, u"Contacts"_qs), step(V::playHaptic), step(V::clearForm),
            step(V::dismissModal)});
    attach(*cancel, T::tapped, closeSteps());
    return s;
}

// Takes the detail screen so that saving can reload the photo grid there. The contact field is
// filled by the detail screen's button before the sheet is shown, and its text becomes the key of
// the reload.
KScreenPtr newPhotoScreen(const KScreen& detail)
{
    auto cancel = barButton(u"BarButtonNewPhotoCancel"_qs, u"Cancel"_qs, u"xmark"_qs);
    auto picture = imageView(u"ImageViewNewPhotoPicture"_qs, u"photo.badge.plus"_qs, 150);
    auto pick = button(u"ButtonNewPhotoPick"_qs, u"Choose a picture"_qs);
    auto contactField = textField(u"TextFieldNewPhotoContact"_qs, {}, u"Contact"_qs);
    auto save = button(u"ButtonNewPhotoSave"_qs, u"Save the photo"_qs);
    auto s =
        screen(u"NewPhoto"_qs, u"Add a photo"_qs, false,
               {picture, pick,
                textField(u"TextFieldNewPhotoCaption"_qs, u"What is in the picture"_qs, u"Caption"_qs, true),
                std::make_shared<KDatePicker>(u"DatePickerNewPhotoDate"_qs, u"Date"_qs), contactField, save},
               {cancel});
    attach(*pick, T::tapped, {step(V::pickPhoto, picture)});
    // The same table name serves for the save and the reload. If the detail screen has no such
    // grid, the lookup gives null and the reload is left out.
    attach(*save, T::tapped,
           sheetSaveSteps(u"Photos"_qs, own(detail, u"PhotoGridContact"_qs), *contactField));
    attach(*cancel, T::tapped, closeSteps());
    return s;
}

// Follows the photo sheet's pattern, with the meetings list of the detail screen as the one to
// reload. It must be given the same detail screen that goes into the project, since a second build
// would have other ids.
KScreenPtr newMeetingScreen(const KScreen& detail)
{
    auto cancel = barButton(u"BarButtonNewMeetingCancel"_qs, u"Cancel"_qs, u"xmark"_qs);
    auto contactField = textField(u"TextFieldNewMeetingContact"_qs, {}, u"Contact"_qs);
    auto save = button(u"ButtonNewMeetingSave"_qs, u"Save the meeting"_qs);
    auto s = screen(u"NewMeeting"_qs, u"New Meeting"_qs, false,
                    {imageView(u"ImageViewNewMeetingBadge"_qs, u"calendar.badge.plus"_qs, 96),
                     std::make_shared<KDatePicker>(u"DatePickerNewMeetingDate"_qs, u"Date"_qs),
                     textField(u"TextFieldNewMeetingTime"_qs, u"14:30"_qs, u"Time"_qs),
                     textField(u"TextFieldNewMeetingSubject"_qs, u"What it is about"_qs, u"Subject"_qs, true),
                     textField(u"TextFieldNewMeetingWhere"_qs, u"Where"_qs, u"Where"_qs), contactField, save},
                    {cancel});
    attach(*save, T::tapped,
           sheetSaveSteps(u"Meetings"_qs, own(detail, u"ListBoxContactMeetings"_qs), *contactField));
    attach(*cancel, T::tapped, closeSteps());
    return s;
}

// Works for a list as well as a map, since it uses nothing but the id of the tapped object. With
// all three controls found it gives four steps: fill, load photos, load meetings, open. Without
// the name label only fill and open remain, because there is nothing to match rows by.
QList<ActionRulePtr> openContactSteps(const KelvasterObject& tapped, const KScreen& detail)
{
    const auto name = own(detail, u"LabelContactName"_qs);
    const auto photos = own(detail, u"PhotoGridContact"_qs);
    const auto meetings = own(detail, u"ListBoxContactMeetings"_qs);

    auto fill = ActionRule::make(V::fillFormFromRow);
    // The target is the object holding the picked row, and the source field holds the screen to be
    // filled. Swapping the two would point the step the wrong way.
    fill->targetObjectID = tapped.id;
    fill->sourceObjectID = detail.id;
    QList<ActionRulePtr> steps{fill};
    // Loading comes after the fill because it matches on the name label, which has to show the new
    // contact by then. Both pointers are checked since the name is dereferenced.
    if (photos && name) steps.append(loadForContact(photos, u"Photos"_qs, *name));
    if (meetings && name) steps.append(loadForContact(meetings, u"Meetings"_qs, *name));
    // Opening comes last, so the detail screen's own opening steps find the address already filled
    // in.
    auto open = ActionRule::make(V::openScreen);
    open->targetObjectID = detail.id;
    steps.append(open);
    return steps;
}

// Takes the other two screens only for their ids, so both must be the very objects that end up in
// the project.
KScreenPtr contactsScreen(const KScreen& detail, const KScreen& newContact)
{
    auto add = barButton(u"BarButtonAddContact"_qs, u"New"_qs, u"plus"_qs);
    auto search = textField(u"TextFieldContactsSearch"_qs, u"Search by name"_qs, {});
    search->isSearch = true;
    auto list = listBox(u"ListBoxContacts"_qs, u"Contacts"_qs, {u"Name"_qs, u"Company"_qs, u"Phone"_qs});
    list->fillsHeight = true;
    auto badge = imageView(u"ImageViewContactsBadge"_qs, u"person.2.circle.fill"_qs, 96);
    auto s = screen(
        u"Contacts"_qs, u"Contacts"_qs, true,
        {badge,
         label(
             u"LabelContactsHint"_qs,
             u"Search, tap, and the contact is there with their photo, their pictures, the map and the meetings."_qs),
         search, list},
        {}, {add});

    // Runs on each change of the search text and compares it with the Name column. The list stays
    // bound to Contacts; the step names the table again as its own target.
    auto filter = readingText(step(V::filterList, list, u"Contacts"_qs), *search);
    filter->columnName = u"Name"_qs;
    attach(*search, T::textChanged, {filter});
    auto present = ActionRule::make(V::presentModal);
    present->targetObjectID = newContact.id;
    attach(*add, T::tapped, {present});
    attach(*list, T::rowSelected, openContactSteps(*list, detail));
    return s;
}

KScreenPtr datesScreen()
{
    auto calendar = std::make_shared<KCalendar>(u"CalendarDates"_qs, u"Meetings"_qs);
    calendar->dateColumn = u"Date"_qs;
    calendar->timeColumn = u"Time"_qs;
    calendar->endTimeColumn = {};
    calendar->titleColumn = u"Subject"_qs;
    calendar->subtitleColumn = u"Contact"_qs;
    calendar->mode = CalendarMode::month;
    calendar->height = 430;
    calendar->showsWeekNumbers = true;
    auto picked = label(u"LabelDatesPicked"_qs, u"Tap a date to see what is on it."_qs);
    auto s = screen(u"Dates"_qs, u"Dates"_qs, true,
                    {imageView(u"ImageViewDatesBadge"_qs, u"calendar.circle.fill"_qs, 96), calendar, picked});

    // Shows the subject of the tapped meeting in the label below the calendar. The reference is
    // built by hand because readingText asks for an object's text, while this one needs a single
    // cell, named by its column.
    auto show = step(V::setText, picked);
    ValueRef subject;
    subject.objectID = calendar->id;
    subject.property = ValueRef::Property::cell;
    subject.column = u"Subject"_qs;
    show->valueRef = subject;
    attach(*calendar, T::rowSelected, {show});
    return s;
}

// Tapping a pin runs the same kind of steps as tapping a row of the contact list, with the map as
// the object that holds the picked row.
KScreenPtr mapScreen(const KScreen& detail)
{
    auto all = barButton(u"BarButtonMapAll"_qs, u"All"_qs, u"arrow.up.left.and.arrow.down.right"_qs);
    auto me = barButton(u"BarButtonMapMe"_qs, u"Me"_qs, u"location"_qs);
    auto map = contactsMap(u"MapAll"_qs, 420, true, true);
    map->fillsHeight = true;
    auto s = screen(u"Map"_qs, u"Map"_qs, true,
                    {label(u"LabelMapHint"_qs, u"Every contact is a pin. Tapping one opens it."_qs), map}, {},
                    {all, me});
    // Both bar buttons use the same verb on the same map; only the option tells whether it centres
    // on the user or on all pins.
    attach(*me, T::tapped, {withOption(step(V::centerMap, map), rawText(MapFocus::me))});
    attach(*all, T::tapped, {withOption(step(V::centerMap, map), rawText(MapFocus::all))});
    attach(*map, T::rowSelected, openContactSteps(*map, detail));
    return s;
}

// Call it last, with the sheets that were built from this same detail screen. It changes the
// screen in place through the controls it looks up.
void wireContactDetail(KScreen& detail, const KScreen& newPhoto, const KScreen& newMeeting)
{
    // Nine controls are needed. The photo grid and the meetings list are not among them, since the
    // functions that use those skip a missing one themselves.
    const auto photo = own(detail, u"ImageViewContactPhoto"_qs);
    const auto name = own(detail, u"LabelContactName"_qs);
    const auto pick = own(detail, u"ButtonContactPickPhoto"_qs);
    const auto address = own(detail, u"TextFieldContactAddress"_qs);
    const auto map = own(detail, u"MapContact"_qs);
    const auto route = own(detail, u"ButtonContactRoute"_qs);
    const auto addPhoto = own(detail, u"ButtonContactAddPhoto"_qs);
    const auto addMeeting = own(detail, u"ButtonContactAddMeeting"_qs);
    const auto save = own(detail, u"ButtonContactSave"_qs);
    // Half a wiring would leave buttons that act on objects that are not there: all or nothing.
    if (!photo || !name || !pick || !address || !map || !route || !addPhoto || !addMeeting || !save) return;

    // The map is centred from the address field's text each time the screen opens, then zoomed to
    // street level so that the zoom applies to the new place.
    attach(detail, T::opening,
           {readingText(withOption(step(V::centerMap, map), rawText(MapFocus::place)), *address),
            withOption(step(V::zoomMap, map), rawText(MapZoomLevel::street))});
    attach(*pick, T::tapped, {step(V::pickPhoto, photo)});
    attach(*route, T::tapped, {withOption(step(V::openDirections, address), rawText(TravelMode::driving))});

    // Copies the contact's name into the sheet before showing it, so a new photo or meeting is
    // filed under the person on screen. If the sheet lacks that field, the button gets no handler
    // and the other wiring goes on. The captures by reference are fine because it is called only
    // within this function.
    auto openSheet = [&](const KelvasterObjectPtr& button, const KScreen& sheet, const QString& fieldName) {
        const auto field = own(sheet, fieldName);
        if (!field) return;
        auto present = ActionRule::make(V::presentModal);
        present->targetObjectID = sheet.id;
        attach(*button, T::tapped, {readingText(step(V::setText, field), *name), present});
    };
    openSheet(addPhoto, newPhoto, u"TextFieldNewPhotoContact"_qs);
    openSheet(addMeeting, newMeeting, u"TextFieldNewMeetingContact"_qs);

    auto saved = step(V::showAlert);
    saved->stringValue = u"Saved."_qs;
    // Updates the existing record instead of adding one, then confirms and goes back, so the alert
    // step comes before the screen is left.
    attach(*save, T::tapped,
           {step(V::updateRecord, nullptr, u"Contacts"_qs), step(V::playHaptic), saved, step(V::goBack)});
}

} // namespace kv::AddressBookExample
