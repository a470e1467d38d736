/*
 * Gives the demo's controls their behaviour by pairing a trigger on a named object with an ordered
 * list of action steps. Small helpers build a step and adjust it in place, so calls nest inside
 * the step lists, and Attacher turns names into ids and hangs the finished handler on the object.
 * Screens and modules have to be built first, because steps store their ids. The five groups touch
 * different objects, so their order among themselves does not matter, while the order of steps
 * inside a list does.
 */
#include "samples/SampleProjectParts.h"

#include "core/models/behaviour/EventHandler.h"

namespace kv::SampleProjectParts {

namespace {

using V = ActionVerb;
using T = ActionTrigger;
using Test = ActionCondition::Test;
using Property = ValueRef::Property;

// Keeps a reference to the Screens it was given, not a copy, so it must not outlive them;
// attachHandlers holds one on the stack for the length of the wiring.
class Attacher
{
public:
    explicit Attacher(const Screens& screens) : s(screens) {}

    QUuid id(const QString& name) const { return s.id(name); }

    ActionRulePtr on(V verb, const QString& target, std::optional<QString> table = {}) const
    {
        return step(verb, id(target), std::move(table));
    }

    // The control whose row is read is the step's target and the screen to fill travels as
    // sourceObjectID, so the two names cannot be swapped.
    ActionRulePtr filled(const QString& control, const QString& screen) const
    {
        auto rule = on(V::fillFormFromRow, control);
        rule->sourceObjectID = id(screen);
        return rule;
    }

    ActionRulePtr counter() const { return contactCount(s); }

    const Screens& screens() const { return s; }

    // Changes the rule it receives and hands the same pointer back. A rule shared between two
    // lists would carry the condition in both, and a second call replaces the first condition.
    ActionRulePtr when(ActionRulePtr rule, const QString& subject, Test test) const
    {
        rule->condition = onlyIf(id(subject), test);
        return rule;
    }

    // `on` is the state to set when the test passes, not the result of the test. Following a
    // switch both ways therefore takes two steps, one for isOn and one for isOff.
    ActionRulePtr enable(const QString& target, bool on, const QString& subject, Test test) const
    {
        auto rule = when(step(V::setEnabled, id(target)), subject, test);
        rule->boolValue = on;
        return rule;
    }

    // The name must be one makeScreens has indexed, as the object found is used directly. With
    // firstConfirms the opening step of the list is marked as confirming, which is why the
    // deleting step stands first in the lists that pass true.
    void attach(const QString& object, T trigger, QList<ActionRulePtr> steps,
                bool firstConfirms = false) const
    {
        auto handler = EventHandler::make(trigger, std::move(steps));
        if (firstConfirms && !handler->steps.isEmpty()) handler->steps.first()->confirms = true;
        s.object(object)->setHandler(handler);
    }

private:
    const Screens& s;
};

ActionRulePtr text(ActionRulePtr rule, const QString& value)
{
    rule->stringValue = value;
    return rule;
}

// The module is stored by id, so makeModules must have run before. Arguments are keyed by name, as
// "confirmation" is for saveContact.
ActionRulePtr callModule(const KelvaModulePtr& module, QMap<QString, ModuleArgument> arguments = {})
{
    auto rule = step(V::callModule);
    rule->moduleID = module->id;
    rule->arguments = std::move(arguments);
    return rule;
}

void listsAndTasks(const Attacher& a, const Modules& m)
{
    const QString leads = u"Leads"_qs, tasks = u"Tasks"_qs;
    // Opening the screen, pulling the list down and tapping Reload all use the same load step, so
    // a change to one belongs in the other two as well.
    a.attach(u"ScreenLeads"_qs, T::opening, {a.on(V::loadRecords, u"ListBoxLeads"_qs, leads)});
    a.attach(u"ListBoxLeads"_qs, T::pulledToRefresh, {a.on(V::loadRecords, u"ListBoxLeads"_qs, leads)});
    a.attach(u"BarButtonReloadLeads"_qs, T::tapped, {a.on(V::loadRecords, u"ListBoxLeads"_qs, leads)});
    a.attach(u"ButtonOpenCompany"_qs, T::tapped, {callModule(m.openCompany)});
    a.attach(u"ListBoxCompanyContacts"_qs, T::rowSelected,
             {text(step(V::showAlert), u"Already on this contact's company."_qs)});
    a.attach(u"ScreenTasks"_qs, T::opening, {a.on(V::loadRecords, u"ListBoxTasks"_qs, tasks)});
    a.attach(u"ListBoxTasks"_qs, T::pulledToRefresh, {a.on(V::loadRecords, u"ListBoxTasks"_qs, tasks)});
    // Filling is listed ahead of opening, so the screen comes up with the chosen row already in
    // its form.
    a.attach(u"ListBoxTasks"_qs, T::rowSelected,
             {a.filled(u"ListBoxTasks"_qs, u"ScreenTask"_qs), a.on(V::openScreen, u"ScreenTask"_qs)});

    a.attach(u"BarButtonAddTask"_qs, T::tapped, {a.on(V::presentModal, u"ScreenNewTask"_qs)});
    a.attach(u"ButtonSaveTaskEdit"_qs, T::tapped, {step(V::updateRecord, {}, tasks), step(V::goBack)});
    a.attach(u"ButtonDeleteTask"_qs, T::tapped, {step(V::deleteRecord, {}, tasks), step(V::goBack)}, true);
    // The record is saved before the form is cleared, since clearing first would leave nothing to
    // store. The list behind the sheet is reloaded in between to take in the new task.
    a.attach(u"ButtonSaveTask"_qs, T::tapped,
             {step(V::saveRecord, {}, tasks), a.on(V::loadRecords, u"ListBoxTasks"_qs, tasks),
              step(V::clearForm), step(V::dismissModal)});
    a.attach(u"BarButtonCancelTask"_qs, T::tapped, {step(V::clearForm), step(V::dismissModal)});
}

void contactList(const Attacher& a, const Modules& m)
{
    const QString contacts = u"Contacts"_qs, list = u"ListBoxContacts"_qs;
    // Makes a fresh rule per call, so the callers below can give each filter its own value or
    // condition.
    auto filter = [&](const QString& column) {
        auto rule = a.on(V::filterList, list, contacts);
        rule->columnName = column;
        return rule;
    };
    a.attach(list, T::rowSelected, {callModule(m.openContact)});
    a.attach(list, T::pulledToRefresh, {a.on(V::loadRecords, list, contacts)});
    a.attach(u"BarButtonAddContact"_qs, T::tapped, {a.on(V::presentModal, u"ScreenNewContact"_qs)});
    a.attach(u"ScreenContacts"_qs, T::opening, {a.counter()});

    // The search text is referred to through the field's id instead of being stored as a string,
    // because it is not known while the handler is built.
    auto byName = filter(u"Name"_qs);
    byName->valueRef = objectValue(a.id(u"TextFieldSearch"_qs));
    a.attach(u"TextFieldSearch"_qs, T::textChanged, {byName, a.counter()});

    const QString favourites = u"SwitchFavourites"_qs;
    // The two filters have opposite conditions, so one of them applies for a given switch state.
    // The count has no condition and comes last, so it follows the filtering either way.
    a.attach(favourites, T::valueChanged,
             {a.when(text(filter(u"Favourite"_qs), u"yes"_qs), favourites, Test::isOn),
              a.when(filter(u"Favourite"_qs), favourites, Test::isOff), a.counter()});

    a.attach(u"ButtonSaveContact"_qs, T::tapped,
             {callModule(m.saveContact,
                         {{u"confirmation"_qs, ModuleArgument{u"Contact saved."_qs, std::nullopt}}})});
    a.attach(u"BarButtonCancelContact"_qs, T::tapped, {step(V::clearForm), step(V::dismissModal)});
    a.attach(u"ButtonFromContacts"_qs, T::tapped, {step(V::pickContact)});
}

void contactDetail(const Attacher& a)
{
    // The company and the city are fields: what is typed there is kept in the contact, as soon as
    // the field is left.
    for (const QString& field : {u"TextFieldDetailCompany"_qs, u"TextFieldDetailCity"_qs})
        a.attach(field, T::editingEnded, {step(V::updateRecord, {}, u"Contacts"_qs)});
    // A contact opened from the gallery shows its own appointments and notes, as one opened from the list.
    a.attach(u"PhotoGridPortraits"_qs, T::rowSelected,
             {a.filled(u"PhotoGridPortraits"_qs, u"ScreenContactDetail"_qs),
              loadRelated(a.screens(), u"ListBoxAppointments"_qs, u"Appointments"_qs, u"LabelContactName"_qs),
              loadRelated(a.screens(), u"ListBoxNotes"_qs, u"Notes"_qs, u"LabelContactName"_qs),
              a.on(V::openScreen, u"ScreenContactDetail"_qs)});
    a.attach(u"ButtonChangePhoto"_qs, T::tapped, {a.on(V::pickPhoto, u"ImageContactPortrait"_qs)});
    a.attach(u"BarButtonSyncCalendar"_qs, T::tapped, {a.on(V::loadCalendar, u"CalendarAgenda"_qs)});
    // Here sourceObjectID is the label read from and the target is the field written to, which
    // spares typing the contact's name in the new appointment.
    auto copy = a.on(V::copyValue, u"TextFieldAppointmentContact"_qs);
    copy->sourceObjectID = a.id(u"LabelContactName"_qs);
    a.attach(u"ButtonNewAppointment"_qs, T::tapped,
             {a.on(V::presentModal, u"ScreenNewAppointment"_qs), copy});
    auto note = a.on(V::addRow, u"ListBoxNotes"_qs);
    note->valueRef = objectValue(a.id(u"LabelContactName"_qs));
    a.attach(u"ButtonNewNote"_qs, T::tapped, {note});
    a.attach(u"ButtonDeleteContact"_qs, T::tapped,
             {a.when(a.on(V::deleteRecord, u"ListBoxContacts"_qs, u"Contacts"_qs), u"ListBoxContacts"_qs,
                     Test::hasSelection),
              step(V::goBack)},
             true);
}

// The all-day switch clears and disables the time pickers while on and enables them while off.
QList<ActionRulePtr> allDaySteps(const Attacher& a, const QString& switchName, const QString& time,
                                 const QString& end)
{
    // With the switch on, the first four steps apply: both times are cleared, then both pickers
    // are disabled. With it off, the last two enable them again, but the cleared times are not
    // brought back.
    return {a.when(a.on(V::clearText, time), switchName, Test::isOn),
            a.when(a.on(V::clearText, end), switchName, Test::isOn),
            a.enable(time, false, switchName, Test::isOn),
            a.enable(end, false, switchName, Test::isOn),
            a.enable(time, true, switchName, Test::isOff),
            a.enable(end, true, switchName, Test::isOff)};
}

void appointments(const Attacher& a, const Modules& m)
{
    a.attach(u"ListBoxAppointments"_qs, T::rowSelected,
             {a.filled(u"ListBoxAppointments"_qs, u"ScreenAppointment"_qs),
              a.on(V::openScreen, u"ScreenAppointment"_qs)});
    a.attach(u"PickerRelationship"_qs, T::valueChanged,
             {text(step(V::showAlert), u"Relationship changed."_qs)});
    const QString subject = u"TextFieldAppointmentSubject"_qs;
    // The two tests on the subject exclude each other: an empty subject gives the alert, a filled
    // one runs the saving module.
    a.attach(u"ButtonSaveAppointment"_qs, T::tapped,
             {a.when(text(step(V::showAlert), u"Give the appointment a subject."_qs), subject, Test::isEmpty),
              a.when(callModule(m.saveAppointment), subject, Test::isNotEmpty)});
    a.attach(u"BarButtonCancelAppointment"_qs, T::tapped, {step(V::clearForm), step(V::dismissModal)});

    const QString allDay = u"SwitchAllDay"_qs, reminder = u"PickerReminder"_qs;
    // The new-appointment sheet also has a reminder picker, so two more steps are added to the six
    // shared ones. The reminder is disabled while all day is on but keeps its choice. The edit
    // screen has no such picker and uses the shared steps alone.
    auto sheetSteps = allDaySteps(a, allDay, u"DatePickerAppointmentTime"_qs, u"DatePickerAppointmentEnd"_qs);
    sheetSteps.append(a.enable(reminder, false, allDay, Test::isOn));
    sheetSteps.append(a.enable(reminder, true, allDay, Test::isOff));
    a.attach(allDay, T::valueChanged, sheetSteps);
    a.attach(u"BarButtonAddAppointment"_qs, T::tapped, {a.on(V::presentModal, u"ScreenNewAppointment"_qs)});

    a.attach(u"CalendarAgenda"_qs, T::rowSelected,
             {a.filled(u"CalendarAgenda"_qs, u"ScreenAppointment"_qs),
              a.on(V::openScreen, u"ScreenAppointment"_qs)});
    a.attach(u"ButtonSaveAppointmentEdit"_qs, T::tapped,
             {step(V::updateRecord, {}, u"Appointments"_qs), step(V::goBack)});
    a.attach(u"SwitchEditAllDay"_qs, T::valueChanged,
             allDaySteps(a, u"SwitchEditAllDay"_qs, u"DatePickerEditTime"_qs, u"DatePickerEditEnd"_qs));
    a.attach(u"ButtonDeleteAppointment"_qs, T::tapped,
             {step(V::deleteRecord, {}, u"Appointments"_qs), step(V::goBack)}, true);
}

void settings(const Attacher& a)
{
    // The signature is named by its preference key, so the handler holds a reference to the
    // setting and not a copy of its text.
    ValueRef signature;
    signature.preferenceName = u"Signature"_qs;
    signature.property = Property::text;
    auto about = text(step(V::showAlert), u"Contacts 1.0 — signature: {}"_qs);
    about->valueRef = signature;
    a.attach(u"ButtonAbout"_qs, T::tapped, {about});
}

} // namespace

// Screens is const, yet its objects are changed: the look-up yields shared pointers, so the
// handlers land on the same objects the screens hold.
void attachHandlers(const Screens& screens, const Modules& modules)
{
    const Attacher a(screens);
    listsAndTasks(a, modules);
    contactList(a, modules);
    contactDetail(a);
    appointments(a, modules);
    settings(a);
}

} // namespace kv::SampleProjectParts
