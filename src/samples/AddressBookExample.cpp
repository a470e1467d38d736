/*
 * Builds the "Address Book" sample project: its tables with their rows, its screens, two handlers
 * on the app and a tab bar for three of the screens. build() makes the tables first, then the
 * screens in the order in which they need one another, and last the handlers and tab bars that
 * refer to finished screens. Tables are tied together by contact names, and dates are counted from
 * the day passed in. openSaved() offers the same project through SamplesOnDisk, with build() as
 * the way to make it.
 */
#include "samples/AddressBookExample.h"
#include "samples/VidozoData.h"

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"

namespace kv::AddressBookExample {

namespace {

// Counts from 1, so contact(1) reads index 0. The three tables take their names from here, which
// keeps the "Contact" cells equal to the "Name" cells they refer to.
QString contact(int n)
{
    return QString::fromStdU16String(std::u16string(contactNames.at(n - 1)));
}

// Cells are matched to columns by position alone: a row needs one cell per column, in the same
// order, and nothing here checks it. Adding a column means adding a cell to the rows too.
DatabaseTable table(const QString& name, const QList<std::pair<QString, ColumnType>>& columns,
                    QList<QStringList> rows)
{
    DatabaseTable t;
    t.name = name;
    for (const auto& [columnName, type] : columns) {
        DatabaseColumn column;
        column.name = columnName;
        column.type = type;
        t.columns.append(column);
    }
    t.sampleRows = std::move(rows);
    return t;
}

// The id is new on each call, so two builds of the sample don't share capability ids.
AppCapability capability(AppCapability::Kind kind)
{
    AppCapability c;
    c.id = QUuid::createUuid();
    c.kind = kind;
    c.usageDescription = {};
    return c;
}

// Makes one screen's own bar. `tabs` must hold at least three screens that already have their ids,
// in the order of the texts below; a different order would put a caption on the wrong screen.
std::shared_ptr<KTabBar> tabBar(const KScreen& screen, qint64 position, const QList<KScreenPtr>& tabs)
{
    struct Tab
    {
        const char16_t* name;
        const char16_t* caption;
        const char16_t* icon;
    };
    static constexpr std::array<Tab, 3> tabTexts{{{u"TabItemContacts", u"Contacts", u"person.2"},
                                                  {u"TabItemDates", u"Dates", u"calendar"},
                                                  {u"TabItemMap", u"Map", u"map"}}};
    QList<std::shared_ptr<KTabItem>> items;
    for (qsizetype i = 0; i < qsizetype(tabTexts.size()); ++i) {
        // The position keeps item names apart between the bars: position 1 gives
        // "TabItemContacts1", "TabItemDates1" and "TabItemMap1".
        auto item =
            std::make_shared<KTabItem>(QString::fromUtf16(tabTexts[i].name) + QString::number(position),
                                       QString::fromUtf16(tabTexts[i].caption));
        item->icon = QString::fromUtf16(tabTexts[i].icon);
        item->linkedScreenID = tabs.at(i)->id;
        items.append(item);
    }
    // Drops the first six characters of the screen's name, the length of "Screen": a name like
    // "ScreenDates" would give "TabBarDates". Another prefix length needs another number here.
    return std::make_shared<KTabBar>(u"TabBar"_qs + screen.name.mid(6), position, std::move(items));
}

} // namespace

QString dayText(qint64 days, QDate today)
{
    // QDate arithmetic counts calendar days and always lands on a real day (29 February a year on
    // is never asked for); only a start outside the calendar gives no date, and then the start is used.
    if (!today.isValid()) today = Clock::system()->today();
    // Negative counts go back: -2 from 1 March 2025 gives 27 February 2025.
    QDate day = today.addDays(days);
    if (!day.isValid()) day = today;
    // The written form is decided by VidozoData::dayText, so a change of format belongs there.
    return VidozoData::dayText(day).toString();
}

// Asks the clock anew on each call. For several dates that belong together, take the day once and
// use the other overload, or midnight could fall between them.
QString dayText(qint64 days, const Clock& clock)
{
    return dayText(days, clock.today());
}

// Needs no day, as it has no date column. Cells are text whatever the column's type, so
// coordinates are written as strings with a decimal point.
DatabaseTable contactsTable()
{
    using T = ColumnType;
    const QString photo = u"person.crop.circle.fill"_qs;
    // Each company begins with its person's last name; the addresses are made up.
    return table(u"Contacts"_qs,
                 {{u"Name"_qs, T::text},
                  {u"Company"_qs, T::text},
                  {u"Phone"_qs, T::text},
                  {u"Email"_qs, T::text},
                  {u"Address"_qs, T::text},
                  {u"Latitude"_qs, T::decimal},
                  {u"Longitude"_qs, T::decimal},
                  {u"Photo"_qs, T::image},
                  {u"Note"_qs, T::text}},
                 {
                     {contact(1), u"Marbach Architekten"_qs, u"+49 89 123456"_qs,
                      u"livia@marbach-architekten.example"_qs, u"Lindwurmstraße 42, 80337 München"_qs,
                      u"48.12934"_qs, u"11.55941"_qs, photo, u"Shop refit — quote due Friday"_qs},
                     {contact(2), u"Keplinger & Söhne"_qs, u"+49 89 224466"_qs,
                      u"anton@keplinger-soehne.example"_qs, u"Sendlinger Straße 7, 80331 München"_qs,
                      u"48.13489"_qs, u"11.57031"_qs, photo, u"Prefers a call in the morning"_qs},
                     {contact(3), u"Hüttenbrink Logistik"_qs, u"+49 89 887711"_qs,
                      u"joerg@huettenbrink-logistik.example"_qs, u"Landsberger Straße 155, 80687 München"_qs,
                      u"48.14100"_qs, u"11.52560"_qs, photo, u"New hall from October"_qs},
                     {contact(4), u"Oberquell Design"_qs, u"+49 89 445599"_qs,
                      u"selma@oberquell-design.example"_qs, u"Rosenheimer Straße 3, 81667 München"_qs,
                      u"48.12920"_qs, u"11.59650"_qs, photo, u"The draft is in"_qs},
                     {contact(5), u"Fellacher Elektro"_qs, u"+49 89 336622"_qs,
                      u"ruben@fellacher-elektro.example"_qs, u"Leopoldstraße 46, 80802 München"_qs,
                      u"48.15910"_qs, u"11.58590"_qs, photo, u"Serviced every March"_qs},
                     {contact(6), u"Winterkamp Verlag"_qs, u"+49 89 771133"_qs,
                      u"clara@winterkamp-verlag.example"_qs, u"Nymphenburger Straße 88, 80636 München"_qs,
                      u"48.15130"_qs, u"11.54150"_qs, photo, u"Interested in the autumn range"_qs},
                     {contact(7), u"Schönwälder Beratung"_qs, u"+49 89 998877"_qs,
                      u"mira@schoenwaelder-beratung.example"_qs, u"Implerstraße 15, 81371 München"_qs,
                      u"48.11960"_qs, u"11.54790"_qs, photo, u"Contract runs to the end of the year"_qs},
                     {contact(8), u"Taubenfeld Reisen"_qs, u"+49 89 552244"_qs,
                      u"henrik@taubenfeld-reisen.example"_qs, u"Ismaninger Straße 22, 81675 München"_qs,
                      u"48.13950"_qs, u"11.60120"_qs, photo, u"Ask about the Easter group trip"_qs},
                 });
}

DatabaseTable photosTable(QDate today)
{
    using T = ColumnType;
    // Photos lie in the past, so the counts are negative: day(-12) is twelve days before `today`.
    auto day = [&](qint64 n) { return dayText(n, today); };
    return table(
        u"Photos"_qs,
        {{u"Contact"_qs, T::text}, {u"Photo"_qs, T::image}, {u"Caption"_qs, T::text}, {u"Date"_qs, T::date}},
        {
            {contact(1), u"building.columns"_qs, u"Shopfront, from the street"_qs, day(-12)},
            {contact(1), u"ruler"_qs, u"Measuring the shopfront"_qs, day(-9)},
            {contact(1), u"paintpalette"_qs, u"Colour samples"_qs, day(-3)},
            {contact(2), u"shippingbox"_qs, u"Delivery, pallet three"_qs, day(-6)},
            {contact(2), u"wrench.and.screwdriver"_qs, u"The workshop"_qs, day(-2)},
            {contact(3), u"truck.box"_qs, u"The new lorry"_qs, day(-4)},
            {contact(4), u"pencil.and.outline"_qs, u"Draft, page one"_qs, day(-1)},
            {contact(5), u"bolt"_qs, u"Distribution board"_qs, day(-8)},
        });
}

// Rows run in rising date order from two days ago to twelve days ahead, with one meeting today, so
// the sample has past and coming dates whenever it is built.
DatabaseTable meetingsTable(QDate today)
{
    using T = ColumnType;
    // Counts may cross a month or year: with 30 December 2024 as today, day(3) is 2 January 2025.
    auto day = [&](qint64 n) { return dayText(n, today); };
    return table(
        u"Meetings"_qs,
        {{u"Date"_qs, T::date},
         {u"Time"_qs, T::text},
         {u"Subject"_qs, T::text},
         {u"Contact"_qs, T::text},
         {u"Where"_qs, T::text}},
        {
            {day(-2), u"09:00"_qs, u"Measuring up on site"_qs, contact(1), u"Lindwurmstraße 42, München"_qs},
            {day(0), u"11:30"_qs, u"Go through the quote"_qs, contact(1), u"The office"_qs},
            {day(1), u"14:00"_qs, u"Take delivery"_qs, contact(2), u"Sendlinger Straße 7"_qs},
            {day(3), u"10:00"_qs, u"Look round the hall"_qs, contact(3), u"Landsberger Straße 155"_qs},
            {day(5), u"16:15"_qs, u"Sign off the draft"_qs, contact(4), u"Rosenheimer Straße 3"_qs},
            {day(9), u"08:45"_qs, u"Service the distribution board"_qs, contact(5), u"Leopoldstraße 46"_qs},
            {day(12), u"13:00"_qs, u"Show the autumn range"_qs, contact(6), u"Nymphenburger Straße 88"_qs},
        });
}

// Gives the first match in the form's order, or null when the screen has no form or no such field;
// callers must test the result. Null entries in the list are skipped.
KelvasterObjectPtr fieldNamed(const KScreen& screen, const QString& name)
{
    if (!screen.scrollForm) return nullptr;
    for (const auto& field : screen.scrollForm->fields)
        if (field && field->name == name) return field;
    return nullptr;
}

KelvasterProjectPtr build(QDate today)
{
    KelvasterProject::Parts parts;
    parts.appSettings = AppSettings(); // every setting at its default
    parts.supportedDeviceSizes = QList<DeviceSize>{DeviceSize::iPhone13, DeviceSize::iPhone16,
                                                   DeviceSize::iPhone16Pro, DeviceSize::iPhone16ProMax};
    auto project =
        KelvasterProject::make(u"Address Book"_qs, u"com.kelvaster.samples.addressbook"_qs, std::move(parts));
    project->app->isVisible = false;
    project->app->isEnabled = true;
    project->app->fillsHeight = false;

    project->capabilities = {capability(AppCapability::Kind::photos),
                             capability(AppCapability::Kind::location)};
    // Both dated tables get the same day, so photos and meetings stay in step with each other.
    project->schema.tables = {contactsTable(), photosTable(today), meetingsTable(today)};

    // The detail screen comes first because four of the calls below take it, and the new-contact
    // screen has to exist before the contacts screen.
    auto detail = contactDetailScreen();
    auto newContact = newContactScreen();
    auto newPhoto = newPhotoScreen(*detail);
    auto newMeeting = newMeetingScreen(*detail);
    auto contacts = contactsScreen(*detail, *newContact);
    auto dates = datesScreen();
    auto map = mapScreen(*detail);
    // Closes a circle: the photo and meeting screens are made from the detail screen, which in
    // turn is wired to them. That can happen only once all three exist.
    wireContactDetail(*detail, *newPhoto, *newMeeting);

    project->screens = {contacts, detail, newContact, newPhoto, newMeeting, dates, map};
    project->startScreenID = contacts->id;

    // The list is found by its name. If the field were renamed on the screen alone, the build
    // would still succeed, but the app would get no handler for coming back.
    if (auto list = fieldNamed(*contacts, u"ListBoxContacts"_qs)) {
        auto load = ActionRule::make(ActionVerb::loadRecords);
        load->targetObjectID = list->id;
        // Has to be spelled like the name given in contactsTable().
        load->targetTable = u"Contacts"_qs;
        project->app->setHandler(EventHandler::make(ActionTrigger::cameBack, {load}));
    }
    // The app's "Online" fact turns "no" when the network goes away; coming back says nothing.
    auto alert = ActionRule::make(ActionVerb::showAlert);
    alert->stringValue = u"No network — the map stays empty."_qs;
    // The condition looks at the app object, by its id. Without it the alert would also appear
    // when the network returns.
    alert->condition = std::make_shared<ActionCondition>(project->app->id, ActionCondition::Test::equals,
                                                         u"no"_qs, u"Online"_qs, std::nullopt);
    project->app->setHandler(EventHandler::make(ActionTrigger::networkChanged, {alert}));

    // Same order as the texts in tabBar(): contacts, dates, map. The index in this list is also
    // the position that ends the item names.
    const QList<KScreenPtr> tabs{contacts, dates, map};
    // The other four screens get no tab bar here.
    for (qint64 position = 0; position < tabs.size(); ++position)
        tabs.at(position)->tabBar = tabBar(*tabs.at(position), position, tabs);
    return project;
}

KelvasterProjectPtr build()
{
    return build(Clock::system()->today());
}

SamplesOnDisk::Opened openSaved(const QString& folder, const SamplesOnDisk& disk,
                                std::shared_ptr<Clock> clock)
{
    // Must come before the lambda, which copies the pointer and uses it without a test.
    if (!clock) clock = Clock::system();
    // The day is read when the builder runs, not when openSaved() is called. The copied shared
    // pointer keeps the clock alive until then.
    return disk.openSavedOrBuild(folder, [clock] { return build(clock->today()); });
}

} // namespace kv::AddressBookExample
