/*
 * Builds the demo's screens in memory, one function per screen, each listing its controls in form
 * order and passing them to SampleScreenFrame::screen for the common frame. Short factory helpers
 * above them set the options the demo needs on each kind of control. makeScreens calls the screen
 * functions, links the main screens through tab bars, and then indexes the objects by name. Those
 * names are the contract with the handler and module builders, which find objects by the same
 * strings, so a renamed control has to be renamed there too. Names must also be unique across all
 * screens, because they share one index.
 */
#include "samples/SampleProject.h"
#include "samples/SampleProjectParts.h"
#include "samples/SampleScreenFrame.h"

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDivider.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"

namespace kv::SampleProjectParts {

namespace {

using SampleScreenFrame::BarButtons;

// An empty icon leaves the button with its caption alone, as on the Cancel buttons; buttons with
// an icon still get a caption.
std::shared_ptr<KBarButton> barButton(const QString& name, const QString& caption,
                                      std::optional<QString> icon, BarButtonStyle style)
{
    auto b = std::make_shared<KBarButton>(name, caption);
    b->icon = std::move(icon);
    b->style = style;
    return b;
}

using SampleScreenFrame::screen;

// The placeholder comes before the caption, and both are plain strings, so swapped arguments would
// still compile. The demo requires two fields: a new contact's name and a new task's title.
std::shared_ptr<KTextField> textField(const QString& name, const QString& placeholder,
                                      const QString& caption = {}, bool required = false)
{
    auto f = std::make_shared<KTextField>(name, placeholder, caption);
    f->isRequired = required;
    return f;
}

std::shared_ptr<KLabel> label(const QString& name, const QString& text, KLabel::Style style)
{
    return std::make_shared<KLabel>(name, text, style);
}

std::shared_ptr<KButton> button(const QString& name, const QString& caption, ButtonStyle style)
{
    return std::make_shared<KButton>(name, caption, style);
}

// Headings and widths are matched by position, so both lists need the same length. groupBy is a
// zero-based column index: 2 in the contacts list means City, 0 in the tasks list means Status.
// The list starts without rows; they come from the table named here.
std::shared_ptr<KListBox> listBox(const QString& name, const QString& table, QStringList headings,
                                  QList<double> widths, double height, std::optional<qint64> groupBy = {},
                                  bool fillsHeight = false)
{
    auto l = std::make_shared<KListBox>(name, table);
    l->columnHeadings = std::move(headings);
    l->columnWidths = std::move(widths);
    l->rows = {};
    l->height = height;
    l->showsHeader = true;
    l->sortsOnHeaderTap = true;
    // Optional because 0 is a real column; an empty value, not zero, stands for no grouping.
    l->groupByColumn = groupBy;
    l->fillsHeight = fillsHeight;
    return l;
}

// `selected` is a zero-based index into the options, so 1 in {10 min, 30 min, 1 hour} starts on
// "30 min". Reordering the options changes the starting choice unless the index follows.
std::shared_ptr<KPicker> picker(const QString& name, const QString& caption, QStringList options,
                                qint64 selected, KPicker::Style style)
{
    return std::make_shared<KPicker>(name, std::move(options), caption, style, selected);
}

// The starting value is KDatePicker's own default whatever the mode, so date and time pickers
// begin from the same source.
std::shared_ptr<KDatePicker> datePicker(const QString& name, const QString& caption, KDatePicker::Mode mode)
{
    return std::make_shared<KDatePicker>(name, caption, KDatePicker::defaultDate(), mode);
}

// Starts switched off. The steps that depend on a switch run from its valueChanged handler, so a
// different starting state would not by itself filter a list or disable a picker.
std::shared_ptr<KSwitch> switchControl(const QString& name, const QString& caption)
{
    return std::make_shared<KSwitch>(name, caption, false);
}

std::shared_ptr<KSpacer> spacer(const QString& name)
{
    return std::make_shared<KSpacer>(name);
}
std::shared_ptr<KDivider> divider(const QString& name)
{
    return std::make_shared<KDivider>(name);
}

// Goes through a std::u16string because QString's conversion takes one and not a view. The result
// owns its text.
QString designName(std::u16string_view name)
{
    return QString::fromStdU16String(std::u16string(name));
}

// The third column, City, is the grouping one (index 2), and the widths 46, 24, 20 and 10 add up
// to 100. "6 contacts" is design text that agrees with the six sample people; the opening handler
// of this screen runs the count step, so the label does not depend on it.
KScreenPtr contactsScreen()
{
    auto search = textField(u"TextFieldSearch"_qs, u"Search contacts"_qs);
    search->isSearch = true;
    return screen(u"Contacts"_qs, u"Contacts"_qs, true,
                  {search, switchControl(u"SwitchFavourites"_qs, u"Favourites only"_qs),
                   listBox(u"ListBoxContacts"_qs, u"Contacts"_qs,
                           {u"Name"_qs, u"Company"_qs, u"City"_qs, u"★"_qs}, {46, 24, 20, 10}, 300, 2, true),
                   divider(u"DividerContacts"_qs),
                   label(u"LabelContactCount"_qs, u"6 contacts"_qs, KLabel::Style::body)},
                  {}, {barButton(u"BarButtonAddContact"_qs, u"Add"_qs, u"plus"_qs, BarButtonStyle::done)});
}

// LabelContactName is more than a heading: related appointments and notes are loaded by matching
// their Contact column with what it shows, and a new appointment copies its contact from it. Both
// lists keep that Contact column but give it a width of 0.1, leaving the room to the others. The
// bar and form take the suffix "Detail", so they are NavigationBarDetail and ScrollFormDetail
// while the screen is ScreenContactDetail.
KScreenPtr contactDetailScreen()
{
    auto portrait =
        std::make_shared<KImageView>(u"ImageContactPortrait"_qs, u"person.fill"_qs, 96, ImageShape::circle);
    // White symbol on a blue circle, written as hex digits without a leading #.
    portrait->symbolColor = u"FFFFFF"_qs;
    portrait->backgroundColor = u"0A6CFF"_qs;
    return screen(
        u"ContactDetail"_qs, u"Contact"_qs, false,
        {portrait, button(u"ButtonChangePhoto"_qs, u"Change Photo"_qs, ButtonStyle::tinted),
         label(u"LabelContactName"_qs, designName(SampleProject::personNames[0]), KLabel::Style::heading),
         textField(u"TextFieldDetailCompany"_qs, u"Company"_qs, u"Company"_qs),
         textField(u"TextFieldDetailCity"_qs, u"City"_qs, u"City"_qs),
         picker(u"PickerRelationship"_qs, u"Relationship"_qs, {u"Lead"_qs, u"Customer"_qs, u"Partner"_qs}, 1,
                KPicker::Style::menu),
         button(u"ButtonOpenCompany"_qs, u"Open Company"_qs, ButtonStyle::tinted),
         label(u"LabelAppointmentsHeading"_qs, u"Appointments"_qs, KLabel::Style::heading),
         listBox(u"ListBoxAppointments"_qs, u"Appointments"_qs, {u"Contact"_qs, u"Subject"_qs, u"Date"_qs},
                 {0.1, 52, 46}, 150),
         button(u"ButtonNewAppointment"_qs, u"New Appointment"_qs, ButtonStyle::filled),
         label(u"LabelNotesHeading"_qs, u"Notes"_qs, KLabel::Style::heading),
         listBox(u"ListBoxNotes"_qs, u"Notes"_qs, {u"Contact"_qs, u"Title"_qs, u"Body"_qs}, {0.1, 35, 60},
                 120),
         button(u"ButtonNewNote"_qs, u"New Note"_qs, ButtonStyle::tinted), divider(u"DividerDetail"_qs),
         button(u"ButtonDeleteContact"_qs, u"Delete Contact"_qs, ButtonStyle::plain)},
        {}, {}, u"Detail"_qs);
}

// Used as a modal sheet: its Cancel button clears the form before dismissing, so abandoned input
// does not stay in the fields.
KScreenPtr newContactScreen()
{
    return screen(u"NewContact"_qs, u"New Contact"_qs, false,
                  {textField(u"TextFieldName"_qs, u"Full name"_qs, u"Name"_qs, true),
                   textField(u"TextFieldCompany"_qs, u"Company"_qs, u"Company"_qs),
                   textField(u"TextFieldCity"_qs, u"City"_qs, u"City"_qs),
                   button(u"ButtonFromContacts"_qs, u"Fill from Contacts"_qs, ButtonStyle::tinted),
                   divider(u"DividerNewContact"_qs),
                   button(u"ButtonSaveContact"_qs, u"Save Contact"_qs, ButtonStyle::filled)},
                  {barButton(u"BarButtonCancelContact"_qs, u"Cancel"_qs, {}, BarButtonStyle::cancel)});
}

// The day has one picker of its own, and start and end are times only, so an appointment has no
// separate end day. The switch, the two time pickers and the reminder are tied together by name in
// the handlers.
KScreenPtr newAppointmentScreen()
{
    using M = KDatePicker::Mode;
    return screen(u"NewAppointment"_qs, u"New Appointment"_qs, false,
                  {textField(u"TextFieldAppointmentContact"_qs, u"Contact"_qs, u"With"_qs),
                   textField(u"TextFieldAppointmentSubject"_qs, u"Subject"_qs, u"Subject"_qs),
                   datePicker(u"DatePickerAppointmentDate"_qs, u"Date"_qs, M::date),
                   datePicker(u"DatePickerAppointmentTime"_qs, u"Time"_qs, M::time),
                   datePicker(u"DatePickerAppointmentEnd"_qs, u"End"_qs, M::time),
                   textField(u"TextFieldAppointmentLocation"_qs, u"Location"_qs, u"Location"_qs),
                   switchControl(u"SwitchAllDay"_qs, u"All day"_qs),
                   picker(u"PickerReminder"_qs, u"Remind me"_qs, {u"10 min"_qs, u"30 min"_qs, u"1 hour"_qs},
                          1, KPicker::Style::segmented),
                   std::make_shared<KTextArea>(u"TextAreaAppointmentNotes"_qs, u"Anything to prepare?"_qs,
                                               u"Notes"_qs),
                   spacer(u"SpacerAppointment"_qs),
                   button(u"ButtonSaveAppointment"_qs, u"Save Appointment"_qs, ButtonStyle::filled)},
                  {barButton(u"BarButtonCancelAppointment"_qs, u"Cancel"_qs, {}, BarButtonStyle::cancel)});
}

KScreenPtr agendaScreen()
{
    // The calendar finds its data by column name, so these strings must match the columns of the
    // Appointments table. Selecting an entry fills the same edit screen as the appointments list
    // on a contact.
    auto calendar = std::make_shared<KCalendar>(u"CalendarAgenda"_qs, u"Appointments"_qs);
    calendar->dateColumn = u"Date"_qs;
    calendar->timeColumn = u"Time"_qs;
    calendar->endTimeColumn = u"End"_qs;
    calendar->titleColumn = u"Subject"_qs;
    calendar->subtitleColumn = u"Contact"_qs;
    calendar->mode = CalendarMode::month;
    calendar->height = 600;
    calendar->showsWeekNumbers = true;
    return screen(u"Agenda"_qs, u"Agenda"_qs, true, {calendar},
                  {barButton(u"BarButtonSyncCalendar"_qs, u"Sync"_qs, u"arrow.triangle.2.circlepath"_qs,
                             BarButtonStyle::plain)},
                  {barButton(u"BarButtonAddAppointment"_qs, u"Add"_qs, u"plus"_qs, BarButtonStyle::done)});
}

// The editing counterpart of the new-appointment sheet. Its controls carry "Edit" in their names
// because both screens go into one name index, where a repeated name would replace the earlier
// object. It offers no reminder or notes field.
KScreenPtr appointmentScreen()
{
    using M = KDatePicker::Mode;
    return screen(u"Appointment"_qs, u"Appointment"_qs, false,
                  {textField(u"TextFieldEditSubject"_qs, u"Subject"_qs, u"Subject"_qs),
                   textField(u"TextFieldEditContact"_qs, u"Who with"_qs, u"Contact"_qs),
                   datePicker(u"DatePickerEditDate"_qs, u"Date"_qs, M::date),
                   datePicker(u"DatePickerEditTime"_qs, u"Time"_qs, M::time),
                   datePicker(u"DatePickerEditEnd"_qs, u"End"_qs, M::time),
                   switchControl(u"SwitchEditAllDay"_qs, u"All day"_qs),
                   textField(u"TextFieldEditLocation"_qs, u"Location"_qs, u"Location"_qs),
                   spacer(u"SpacerAppointmentEdit"_qs),
                   button(u"ButtonSaveAppointmentEdit"_qs, u"Save Changes"_qs, ButtonStyle::filled),
                   divider(u"DividerAppointment"_qs),
                   button(u"ButtonDeleteAppointment"_qs, u"Delete Appointment"_qs, ButtonStyle::plain)});
}

KScreenPtr leadsScreen()
{
    // The hint names where the leads come from, not that they came: a fetch that fails leaves the
    // same page, and a line saying they were loaded would contradict the failure beside it.
    const QString hint = u"The leads come from "_qs + designName(SampleProject::leadsHost) +
                         u". Pull down to fetch them again."_qs;
    // The empty braces stand for the grouping argument: the leads stay ungrouped, and the final
    // true reaches fillsHeight.
    return screen(
        u"Leads"_qs, u"Leads"_qs, true,
        {listBox(u"ListBoxLeads"_qs, u"Leads"_qs, {u"Name"_qs, u"Company"_qs, u"City"_qs}, {36, 34, 30}, 360,
                 {}, true),
         label(u"LabelLeadsHint"_qs, hint, KLabel::Style::body)},
        {},
        {barButton(u"BarButtonReloadLeads"_qs, u"Reload"_qs, u"arrow.clockwise"_qs, BarButtonStyle::plain)});
}

KScreenPtr settingsScreen()
{
    return screen(u"Settings"_qs, u"Settings"_qs, true,
                  {std::make_shared<KSettingsList>(u"SettingsAll"_qs), spacer(u"SpacerSettings"_qs),
                   button(u"ButtonAbout"_qs, u"About"_qs, ButtonStyle::tinted)});
}

// Shows the Contacts table in a list of its own name, so steps aimed at ListBoxContacts do not
// touch it. It is grouped by City (index 2), and the heading starts with the first sample company
// as design text.
KScreenPtr companyScreen()
{
    return screen(
        u"Company"_qs, u"Company"_qs, false,
        {label(u"LabelCompanyName"_qs, designName(SampleProject::companyNames[0]), KLabel::Style::heading),
         listBox(u"ListBoxCompanyContacts"_qs, u"Contacts"_qs, {u"Name"_qs, u"Company"_qs, u"City"_qs},
                 {46, 32, 22}, 300, 2, true),
         label(u"LabelCompanyHint"_qs, u"Everyone on file at this company."_qs, KLabel::Style::body)});
}

// Status comes first as grouping column 0 and gets a width of only 0.1, so nearly all the room
// goes to title, contact and due date.
KScreenPtr tasksScreen()
{
    return screen(
        u"Tasks"_qs, u"Tasks"_qs, true,
        {listBox(u"ListBoxTasks"_qs, u"Tasks"_qs, {u"Status"_qs, u"Title"_qs, u"Contact"_qs, u"Due"_qs},
                 {0.1, 44, 34, 22}, 380, 0, true)},
        {}, {barButton(u"BarButtonAddTask"_qs, u"Add"_qs, u"plus"_qs, BarButtonStyle::done)});
}

KScreenPtr newTaskScreen()
{
    // The status is prefilled, so a task saved without touching it is "Open". Open and Done are
    // also the two options of the picker on the edit screen; a new state has to be added in both
    // places.
    auto status = textField(u"TextFieldTaskStatus"_qs, u"Open or Done"_qs, u"Status"_qs);
    status->text = u"Open"_qs;
    return screen(u"NewTask"_qs, u"New Task"_qs, false,
                  {status, textField(u"TextFieldTaskTitle"_qs, u"What has to happen"_qs, u"Title"_qs, true),
                   textField(u"TextFieldTaskContact"_qs, u"Who it is for"_qs, u"Contact"_qs),
                   textField(u"TextFieldTaskDue"_qs, u"When"_qs, u"Due"_qs), spacer(u"SpacerTask"_qs),
                   button(u"ButtonSaveTask"_qs, u"Save Task"_qs, ButtonStyle::filled)},
                  {barButton(u"BarButtonCancelTask"_qs, u"Cancel"_qs, {}, BarButtonStyle::plain)});
}

// The captions repeat the four column headings of the tasks list: Status, Title, Contact and Due.
// Selecting a row there fills this form before the screen opens.
KScreenPtr taskScreen()
{
    return screen(
        u"Task"_qs, u"Task"_qs, false,
        {picker(u"PickerEditTaskStatus"_qs, u"Status"_qs, {u"Open"_qs, u"Done"_qs}, 0, KPicker::Style::menu),
         textField(u"TextFieldEditTaskTitle"_qs, u"What has to happen"_qs, u"Title"_qs),
         textField(u"TextFieldEditTaskContact"_qs, u"Who it is for"_qs, u"Contact"_qs),
         datePicker(u"DatePickerEditTaskDue"_qs, u"Due"_qs, KDatePicker::Mode::date),
         spacer(u"SpacerTaskEdit"_qs),
         button(u"ButtonSaveTaskEdit"_qs, u"Save Changes"_qs, ButtonStyle::filled),
         divider(u"DividerTask"_qs), button(u"ButtonDeleteTask"_qs, u"Delete Task"_qs, ButtonStyle::plain)});
}

KScreenPtr dashboardScreen()
{
    // Both charts draw Amount by Month from the Revenue table, once as bars and once as a line, so
    // a changed column name has to be changed in both.
    auto revenue = std::make_shared<KChart>(u"ChartRevenue"_qs, u"Revenue"_qs, u"Month"_qs, u"Amount"_qs,
                                            KChart::Style::bar);
    revenue->caption = u"Revenue by month"_qs;
    revenue->height = 200;
    revenue->tint = u"0A6CFF"_qs;
    auto trend = std::make_shared<KChart>(u"ChartTrend"_qs, u"Revenue"_qs, u"Month"_qs, u"Amount"_qs,
                                          KChart::Style::line);
    trend->caption = u"Trend"_qs;
    trend->height = 140;
    trend->tint = u"1C7C4A"_qs;
    return screen(u"Dashboard"_qs, u"Overview"_qs, true,
                  {label(u"LabelDashboardHeading"_qs, u"This half-year"_qs, KLabel::Style::heading), revenue,
                   trend, button(u"ButtonPhotoGallery"_qs, u"Photo Gallery"_qs, ButtonStyle::tinted)});
}

// Has no tab of its own; the Photo Gallery button on the dashboard opens it. The grid takes its
// pictures from the Portrait column of Contacts and its names from Name, so it reads the same
// table as the contacts list.
KScreenPtr galleryScreen()
{
    auto grid =
        std::make_shared<KPhotoGrid>(u"PhotoGridPortraits"_qs, u"Contacts"_qs, u"Portrait"_qs, u"Name"_qs, 3);
    grid->caption = u"Everyone in the address book"_qs;
    grid->height = 320;
    grid->fillsHeight = true;
    return screen(
        u"Gallery"_qs, u"Gallery"_qs, false,
        {label(u"LabelGalleryIntro"_qs,
               u"Photos access lets a picked image become a contact's portrait. Here the portraits fill a "
               u"grid — tap Change Photo on a contact to replace one."_qs,
               KLabel::Style::body),
         grid});
}

// Plain pointers to literals let the table be constexpr; addTabBars converts them to QString when
// it builds the items.
struct TabRow
{
    const char16_t* caption;
    const char16_t* icon;
    // The full object name including "Screen", since it is looked up as a key in the name map.
    const char16_t* screen;
    // Only a stem: the index of the owning tab bar is appended to it.
    const char16_t* itemName;
};

// The order here is the order of the tabs, and a row's index is also the selected tab on its
// screen. The six screens named are the ones built with showTabBar set, so adding a tab means
// changing that flag, this table and its size.
constexpr std::array<TabRow, 6> tabRows{{
    {u"Overview", u"chart.bar", u"ScreenDashboard", u"TabItemOverview"},
    {u"Contacts", u"person.2", u"ScreenContacts", u"TabItemContacts"},
    {u"Agenda", u"calendar", u"ScreenAgenda", u"TabItemAgenda"},
    {u"Tasks", u"checklist", u"ScreenTasks", u"TabItemTasks"},
    {u"Leads", u"globe", u"ScreenLeads", u"TabItemLeads"},
    {u"Settings", u"gearshape", u"ScreenSettings", u"TabItemSettings"},
}};

// Each tab screen gets its own bar with its own six items, 36 in all, instead of sharing one. The
// screens named in the table must be in the map, as the pointers found are used directly.
void addTabBars(const QHash<QString, KScreenPtr>& byName)
{
    for (qsizetype i = 0; i < qsizetype(tabRows.size()); ++i) {
        const auto& owner = byName.value(QString::fromUtf16(tabRows[i].screen));
        QList<std::shared_ptr<KTabItem>> items;
        for (const auto& row : tabRows) {
            // The suffix is the owner's index, not the item's: the Tasks item is TabItemTasks0 on
            // the Overview bar and TabItemTasks3 on its own. Without it the six copies would
            // overwrite each other in the name index.
            auto item = std::make_shared<KTabItem>(QString::fromUtf16(row.itemName) + QString::number(i),
                                                   QString::fromUtf16(row.caption));
            item->icon = QString::fromUtf16(row.icon);
            // Tabs link by id, so all target screens must exist before the first bar is built.
            item->linkedScreenID = byName.value(QString::fromUtf16(row.screen))->id;
            items.append(item);
        }
        // mid(6) drops the six letters of "Screen": ScreenTasks gives TabBarTasks, with i = 3 as
        // its selected tab.
        owner->tabBar = std::make_shared<KTabBar>(u"TabBar"_qs + owner->name.mid(6), i, std::move(items));
    }
}

} // namespace

Screens makeScreens()
{
    Screens result;
    const auto contacts = contactsScreen();
    const auto detail = contactDetailScreen();
    const auto newContact = newContactScreen();
    const auto newAppointment = newAppointmentScreen();
    const auto agenda = agendaScreen();
    const auto appointment = appointmentScreen();
    const auto leads = leadsScreen();
    const auto settings = settingsScreen();
    const auto company = companyScreen();
    const auto tasks = tasksScreen();
    const auto newTask = newTaskScreen();
    const auto task = taskScreen();
    const auto dashboard = dashboardScreen();
    const auto gallery = galleryScreen();
    // This list, not the order of creation above, fixes the order of the screens in the project,
    // starting with the dashboard. A screen left out would also miss the name map and the object
    // index, which are both filled from it.
    result.inProjectOrder = {dashboard, gallery,     contacts, detail,  company, newContact, newAppointment,
                             agenda,    appointment, tasks,    newTask, task,    leads,      settings};

    QHash<QString, KScreenPtr> byName;
    for (const auto& s : result.inProjectOrder)
        byName.insert(s->name, s);
    addTabBars(byName);
    // Runs after the tab bars are in place, so the screens are walked in their finished form.
    // insert replaces an earlier entry of the same name, so a duplicate would make the first
    // object unreachable by name.
    for (const auto& s : result.inProjectOrder)
        for (const auto& object : s->allObjects())
            result.objects.insert(object->name, object);

    // The gallery's button comes with its screens; the rest wait for the project.
    result.object(u"ButtonPhotoGallery"_qs)
        ->setHandler(EventHandler::make(ActionTrigger::tapped, {step(ActionVerb::openScreen, gallery->id)}));
    return result;
}

} // namespace kv::SampleProjectParts
