/*
 * Assembles the Cardlane sample project from fixed sample tables, screens, modules, preferences
 * and capabilities. Tables are made first, then the screens, then the modules, whose steps hold
 * ids looked up in those screens by name; folders and handlers are set once the project has been
 * made. The same Screens value must serve the whole build, because the ids in modules, handlers
 * and start screen refer to its objects. The second half holds the lookups and small step builders
 * that the modules are put together from.
 */
#include "samples/SampleProject.h"

#include "platform/Clock.h"
#include "samples/SampleProjectParts.h"

namespace kv::SampleProject {

namespace {

// Counts from 1: person(1) is element 0 of the list, and 0 is not a valid argument. The element is
// copied into a std::u16string because that is the type the Qt conversion takes.
QString person(int n)
{
    return QString::fromStdU16String(std::u16string(personNames.at(n - 1)));
}
// Counts from 1 as well. Its numbers are independent of the people's, so person(5) can work at
// company(4).
QString company(int n)
{
    return QString::fromStdU16String(std::u16string(companyNames.at(n - 1)));
}

// Cells are matched to columns by position, so each row needs one cell per column in the same
// order. An empty cell is written as {} and still takes its place. Values are text whatever the
// column type, such as "yes" for a boolean or "18400" for a decimal.
DatabaseTable table(const QString& name, const QList<std::pair<QString, ColumnType>>& columns,
                    QList<QStringList> rows, TableSource source = {})
{
    DatabaseTable t;
    t.name = name;
    for (const auto& [columnName, type] : columns) {
        DatabaseColumn column;
        column.name = columnName;
        column.type = type;
        t.columns.append(column);
    }
    t.source = std::move(source);
    t.sampleRows = std::move(rows);
    return t;
}

TableSource leadsSource()
{
    TableSource source;
    source.kind = TableSource::Kind::web;
    source.url = u"https://"_qs + QString::fromStdU16String(std::u16string(leadsHost)) + u"/users"_qs;
    source.method = u"GET"_qs;
    // Each pair gives a column of the Leads table and the path of its value in the response; a dot
    // steps into a nested object, so City comes from the city inside address. The left-hand names
    // must match the table's columns.
    source.fieldMap = {
        {u"Name"_qs, u"name"_qs}, {u"Company"_qs, u"company.name"_qs}, {u"City"_qs, u"address.city"_qs}};
    return source;
}

// Gives each preference a new id, so two builds of the sample never share preference ids. Options
// matter for a choice; the other kinds pass an empty list.
AppPreference preference(const QString& name, const QString& title, const QString& group,
                         AppPreference::Kind kind, QStringList options, const QString& defaultValue,
                         const QString& footnote)
{
    AppPreference p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.title = title;
    p.group = group;
    p.kind = kind;
    p.options = std::move(options);
    p.defaultValue = defaultValue;
    p.footnote = footnote;
    return p;
}

AppCapability capability(AppCapability::Kind kind)
{
    AppCapability c;
    c.id = QUuid::createUuid();
    c.kind = kind;
    return c;
}

} // namespace

// Counts calendar days in either direction, across month ends: 3 days after 30 January is 2
// February, and a negative number goes back. The result is text because table cells are text.
QString dayFromToday(qint64 days, QDate today)
{
    // QDate arithmetic always lands on a real day (no "2035-02-29"); only an invalid start can
    // give no date, and then the start itself is used.
    if (!today.isValid()) today = Clock::system()->today();
    QDate day = today.addDays(days);
    if (!day.isValid()) day = today;
    return day.toString(u"yyyy-MM-dd"_qs);
}

// Rows refer to each other by text: a Contact cell holds the same person's name as the Name column
// of Contacts, and a Company cell the name used in Companies. Taking both from person and company
// keeps them equal. Each date cell is counted from the one `today`, so the rows keep their
// distance from each other whatever the day.
QList<DatabaseTable> tables(QDate today)
{
    using T = ColumnType;
    auto day = [&](qint64 n) { return dayFromToday(n, today); };
    QList<DatabaseTable> result;
    // Companies are shared on purpose of the lookup by company: people 4 and 5 are at company 4,
    // and 2 and 6 at company 2, so opening either company finds two contacts.
    result.append(table(u"Contacts"_qs,
                        {{u"Name"_qs, T::text},
                         {u"Company"_qs, T::text},
                         {u"City"_qs, T::text},
                         {u"Favourite"_qs, T::boolean},
                         {u"Portrait"_qs, T::image}},
                        {
                            {person(1), company(1), u"London"_qs, u"yes"_qs, u"person.crop.circle.fill"_qs},
                            {person(2), company(2), u"New York"_qs, u"yes"_qs, u"star.circle.fill"_qs},
                            {person(3), company(3), u"Boston"_qs, u"no"_qs, u"person.crop.circle"_qs},
                            {person(4), company(4), u"Hampton"_qs, u"no"_qs, u"airplane.circle.fill"_qs},
                            {person(5), company(4), u"Boston"_qs, u"yes"_qs, u"moon.circle.fill"_qs},
                            {person(6), company(2), u"Boston"_qs, u"no"_qs, u"network"_qs},
                        }));
    result.append(table(u"Companies"_qs,
                        {{u"Name"_qs, T::text}, {u"Industry"_qs, T::text}, {u"City"_qs, T::text}},
                        {
                            {company(1), u"Research"_qs, u"London"_qs},
                            {company(2), u"Defence"_qs, u"New York"_qs},
                            {company(3), u"Software"_qs, u"Boston"_qs},
                            {company(4), u"Aerospace"_qs, u"Hampton"_qs},
                        }));
    result.append(table(u"Revenue"_qs, {{u"Month"_qs, T::text}, {u"Amount"_qs, T::decimal}},
                        {
                            {u"Apr"_qs, u"18400"_qs},
                            {u"May"_qs, u"22100"_qs},
                            {u"Jun"_qs, u"19800"_qs},
                            {u"Jul"_qs, u"27600"_qs},
                            {u"Aug"_qs, u"31200"_qs},
                            {u"Sep"_qs, u"29500"_qs},
                        }));
    // Open tasks fall 1, 3 and 6 days ahead and finished ones 4 and 10 days back, so no open task
    // is overdue on the day of the build.
    result.append(table(
        u"Tasks"_qs,
        {{u"Status"_qs, T::text}, {u"Title"_qs, T::text}, {u"Contact"_qs, T::text}, {u"Due"_qs, T::date}},
        {
            {u"Open"_qs, u"Send the punch-card samples"_qs, person(1), day(1)},
            {u"Open"_qs, u"Draft the compiler note"_qs, person(2), day(3)},
            {u"Open"_qs, u"Book the Boston room"_qs, person(3), day(6)},
            {u"Done"_qs, u"Confirm trajectory data"_qs, person(4), day(-4)},
            {u"Done"_qs, u"Sign the research contract"_qs, person(1), day(-10)},
        }));
    // Days are shared so that a calendar has more than one entry on them: three today, two in 7
    // days and two in 12. One row has neither start nor end time and one has a start only, which
    // covers entries without full times.
    result.append(
        table(u"Appointments"_qs,
              {{u"Contact"_qs, T::text},
               {u"Subject"_qs, T::text},
               {u"Date"_qs, T::date},
               {u"Time"_qs, T::text},
               {u"End"_qs, T::text},
               {u"Location"_qs, T::text}},
              {
                  {person(1), u"Engine review"_qs, day(0), u"09:30"_qs, u"10:30"_qs, u"London"_qs},
                  {person(1), u"Notes on Quillby"_qs, day(7), u"16:00"_qs, u"16:45"_qs, u"Call"_qs},
                  {person(2), u"Compiler handover"_qs, day(0), u"14:00"_qs, u"15:30"_qs, u"New York"_qs},
                  {person(2), u"Standards board"_qs, day(0), {}, {}, u"Call"_qs},
                  {person(3), u"Substitution talk"_qs, day(7), u"11:15"_qs, {}, u"Boston"_qs},
                  {person(4), u"Trajectory check"_qs, day(12), u"08:00"_qs, u"09:00"_qs, u"Hampton"_qs},
                  {person(5), u"Flight software review"_qs, day(12), u"13:30"_qs, u"14:15"_qs, u"Boston"_qs},
              }));
    // The only table with a web source. Its single sample row is local data that is there without
    // a request being made.
    result.append(table(u"Leads"_qs, {{u"Name"_qs, T::text}, {u"Company"_qs, T::text}, {u"City"_qs, T::text}},
                        {{u"Leona Grayling"_qs, u"Romfield-Crane"_qs, u"Gwenborough"_qs}}, leadsSource()));
    // The first person has two notes, the next two have one each and the rest none, so loading
    // notes by contact can give several rows, one or an empty list.
    result.append(table(u"Notes"_qs,
                        {{u"Contact"_qs, T::text}, {u"Title"_qs, T::text}, {u"Body"_qs, T::text}},
                        {
                            {person(1), u"Prefers letters"_qs, u"Send the agenda in advance."_qs},
                            {person(1), u"Follow-up"_qs, u"Wants the punch-card samples."_qs},
                            {person(2), u"Direct"_qs, u"Keep it to one page."_qs},
                            {person(3), u"Precise"_qs, u"Bring the counter-example."_qs},
                        }));
    return result;
}

// Every call makes new objects and ids; only the table contents for a given day stay the same.
KelvasterProjectPtr build(QDate today)
{
    using namespace SampleProjectParts;
    DatabaseSchema schema;
    schema.tables = tables(today);
    // Modules look up the ids of screen objects while they are built, so the screens have to come
    // first.
    Screens screens = makeScreens();
    Modules modules = makeModules(screens);

    using K = AppPreference::Kind;
    // Defaults are text for each kind: "yes" for the toggle, "25" for the number. A choice's
    // default must be one of its options, here "30 minutes", the second of four.
    QList<AppPreference> preferences{
        preference(u"Notifications"_qs, u"Notifications"_qs, u"Alerts"_qs, K::toggle, {}, u"yes"_qs,
                   u"Reminders before an appointment."_qs),
        preference(u"Lead time"_qs, u"Remind me"_qs, u"Alerts"_qs, K::choice,
                   {u"10 minutes"_qs, u"30 minutes"_qs, u"1 hour"_qs, u"1 day"_qs}, u"30 minutes"_qs, {}),
        preference(u"Signature"_qs, u"Signature"_qs, u"Mail"_qs, K::text, {}, u"Sent from Contacts"_qs, {}),
        preference(u"Rows per page"_qs, u"Rows per page"_qs, u"Lists"_qs, K::number, {}, u"25"_qs,
                   u"How many records a list loads at once."_qs),
    };

    AppSettings settings;
    settings.animation = ScreenAnimation::slide;

    KelvasterProject::Parts parts;
    parts.appSettings = settings;
    parts.supportedDeviceSizes = QList<DeviceSize>{DeviceSize::iPhone13, DeviceSize::iPhone16,
                                                   DeviceSize::iPhone16Pro, DeviceSize::iPhone16ProMax};
    parts.screens = screens.inProjectOrder;
    parts.modules = {modules.openContact, modules.openCompany, modules.saveContact, modules.saveAppointment};
    // The schema and preferences are moved into the parts and must not be read after this.
    parts.schema = std::move(schema);
    parts.preferences = std::move(preferences);
    parts.capabilities = {capability(AppCapability::Kind::photos), capability(AppCapability::Kind::contacts),
                          capability(AppCapability::Kind::calendar)};
    parts.startScreenID = screens.id(u"ScreenDashboard"_qs);
    parts.screenFolders = {u"Contacts"_qs, u"Planning"_qs};
    auto project =
        KelvasterProject::make(u"Cardlane"_qs, u"com.kelvaster.samples.Cardlane"_qs, std::move(parts));

    // The folder names must match those listed in screenFolders above. The start screen,
    // ScreenDashboard, is in neither list and so gets no folder here.
    const QList<std::pair<QString, QStringList>> folders{
        {u"Contacts"_qs,
         {u"ScreenContacts"_qs, u"ScreenContactDetail"_qs, u"ScreenCompany"_qs, u"ScreenNewContact"_qs}},
        {u"Planning"_qs,
         {u"ScreenAgenda"_qs, u"ScreenAppointment"_qs, u"ScreenNewAppointment"_qs, u"ScreenTasks"_qs,
          u"ScreenNewTask"_qs, u"ScreenTask"_qs}},
    };
    // The cast is unchecked, so each name listed must belong to a screen and not to a control on
    // one. The folder is written to the shared screen object after the project is made, so it
    // counts on the project holding that same object.
    for (const auto& [folder, names] : folders)
        for (const auto& name : names)
            std::static_pointer_cast<KScreen>(screens.object(name))->folder = folder;

    // Comes after the modules because handlers are given both the screens and the modules they
    // work with.
    attachHandlers(screens, modules);
    return project;
}

KelvasterProjectPtr build()
{
    // The clock is read once and the date passed on, so a build that runs past midnight still
    // counts all its rows from one day.
    return build(Clock::system()->today());
}

} // namespace kv::SampleProject

namespace kv::SampleProjectParts {

// The result of the lookup is dereferenced at once, so the name must exist; there is no empty id
// to signal a missing one.
QUuid Screens::id(const QString& name) const
{
    return object(name)->id;
}

// An unknown name gives a null pointer from value and adds nothing to the map. The assertion stops
// a debug build with the name as its message; where Qt assertions are compiled out, the null is
// returned to the caller.
KelvasterObjectPtr Screens::object(const QString& name) const
{
    auto found = objects.value(name);
    Q_ASSERT_X(found, "SampleProjectParts::Screens", qPrintable(name));
    return found;
}

// Takes an id instead of an object, so a rule can be made from a lookup alone. Leaving out the
// target or the table leaves that part of the rule empty.
ActionRulePtr step(ActionVerb verb, std::optional<QUuid> target, std::optional<QString> table)
{
    auto rule = ActionRule::make(verb);
    rule->targetObjectID = target;
    rule->targetTable = std::move(table);
    return rule;
}

// Names the object and the property to read; the value itself is not fetched here, so the
// reference follows later changes.
ValueRef objectValue(const QUuid& objectID, ValueRef::Property property)
{
    ValueRef ref;
    ref.objectID = objectID;
    ref.property = property;
    return ref;
}

ActionConditionPtr onlyIf(const QUuid& subject, ActionCondition::Test test)
{
    return std::make_shared<ActionCondition>(subject, test, QString());
}

namespace {

KelvaModulePtr module(const QString& name, const QString& summary, const QString& icon, const QUuid& home,
                      QList<ActionRulePtr> steps)
{
    auto m = KelvaModule::make(name);
    m->summary = summary;
    m->icon = icon;
    m->homeScreenID = home;
    // Modules made here have no schedule of their own.
    m->schedule = ModuleSchedule::never();
    m->steps = std::move(steps);
    return m;
}

} // namespace

// Keeps the rows whose Contact cell equals the value of the object named by `matchedBy`. With the
// first person's name there, the Notes table gives two of its four rows. It suits only tables that
// have a Contact column.
ActionRulePtr loadRelated(const Screens& s, const QString& list, const QString& table,
                          const QString& matchedBy)
{
    auto rule = step(ActionVerb::loadRelated, s.id(list), table);
    rule->columnName = u"Contact"_qs;
    rule->valueRef = objectValue(s.id(matchedBy));
    return rule;
}

// The braces in the text mark the place of the referenced value: with six rows in the list the
// label reads "6 contacts". The count is that of the list, not of the table, so the list must be
// up to date before this step runs.
ActionRulePtr contactCount(const Screens& s)
{
    auto rule = step(ActionVerb::setText, s.id(u"LabelContactCount"_qs));
    rule->stringValue = u"{} contacts"_qs;
    rule->valueRef = objectValue(s.id(u"ListBoxContacts"_qs), ValueRef::Property::rowCount);
    return rule;
}

// The modules keep ids, not the objects, so they are valid only with the screens they were built
// from. Each name looked up here must exist in them.
Modules makeModules(const Screens& s)
{
    using V = ActionVerb;
    Modules m;

    // The target is the list with the picked row; the source is the screen whose form gets filled.
    auto fill = step(V::fillFormFromRow, s.id(u"ListBoxContacts"_qs));
    fill->sourceObjectID = s.id(u"ScreenContactDetail"_qs);
    // Appointments and notes are matched on the name label, so the fill has to come before both
    // loads. The screen opens last, with its content in place.
    m.openContact =
        module(u"OpenContact"_qs,
               u"Fills the detail screen from the picked contact and loads what belongs to them."_qs,
               u"person.text.rectangle"_qs, s.id(u"ScreenContacts"_qs),
               {fill, loadRelated(s, u"ListBoxAppointments"_qs, u"Appointments"_qs, u"LabelContactName"_qs),
                loadRelated(s, u"ListBoxNotes"_qs, u"Notes"_qs, u"LabelContactName"_qs),
                step(V::openScreen, s.id(u"ScreenContactDetail"_qs))});

    // The text comes from the module's parameter, so the name here must equal the one declared for
    // the module below. A caller can then give other words, and "Contact saved." is the default.
    auto alert = step(V::showAlert);
    alert->valueRef = ValueRef::parameter(u"confirmation"_qs);
    // The row is added before the count is set, so six contacts become seven in the label. The
    // form is cleared only after the save and the new row, and the alert comes after the sheet has
    // closed.
    m.saveContact = module(
        u"SaveContact"_qs, u"Stores the form, shows it in the list, and closes the sheet."_qs,
        u"square.and.arrow.down"_qs, s.id(u"ScreenNewContact"_qs),
        {step(V::saveRecord, {}, u"Contacts"_qs), step(V::playHaptic),
         step(V::addRow, s.id(u"ListBoxContacts"_qs)), contactCount(s), step(V::clearForm), step(V::dismissModal),
         alert});
    m.saveContact->parameters = {std::make_shared<ModuleParameter>(
        u"confirmation"_qs, ModuleParameter::Kind::text, u"Contact saved."_qs)};

    auto setName = step(V::setText, s.id(u"LabelCompanyName"_qs));
    setName->valueRef = objectValue(s.id(u"TextFieldDetailCompany"_qs));
    // Built by hand because the shared helper matches on a Contact column and this one needs
    // Company. For company 2 it finds people 2 and 6. The heading and the list read the same
    // field, so they agree.
    auto related = step(V::loadRelated, s.id(u"ListBoxCompanyContacts"_qs), u"Contacts"_qs);
    related->columnName = u"Company"_qs;
    related->valueRef = objectValue(s.id(u"TextFieldDetailCompany"_qs));
    m.openCompany =
        module(u"OpenCompany"_qs, u"Opens the company of the contact on screen and lists everyone there."_qs,
               u"building.2"_qs, s.id(u"ScreenContactDetail"_qs),
               {setName, related, step(V::openScreen, s.id(u"ScreenCompany"_qs))});

    auto saved = step(V::showAlert);
    saved->stringValue = u"Appointment saved."_qs;
    // Saving comes before the reload so that the new appointment is among the rows. The reload can
    // follow clearing and closing because it matches on LabelContactName, the same label the
    // contact's lists are first loaded by.
    m.saveAppointment = module(
        u"SaveAppointment"_qs, u"Stores the appointment and puts it back on the contact's list."_qs,
        u"calendar.badge.plus"_qs, s.id(u"ScreenNewAppointment"_qs),
        {step(V::saveRecord, {}, u"Appointments"_qs), step(V::addToCalendar, s.id(u"CalendarAgenda"_qs)),
         step(V::clearForm), step(V::dismissModal),
         loadRelated(s, u"ListBoxAppointments"_qs, u"Appointments"_qs, u"LabelContactName"_qs), saved});
    return m;
}

} // namespace kv::SampleProjectParts
