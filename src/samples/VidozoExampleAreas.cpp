// The example's front door: the home screen with its grid of areas, the ten areas with their tabs
// and the screen folders after them; and the steps that load a screen's outside rows when it opens.

#include "samples/VidozoExampleBuilder.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KelvasterObjectFactory.h"

namespace kv::VidozoExample {

namespace {

// One tab as plain text. Either `table` or `screen` is filled: listOf leaves the screen empty,
// named leaves the table empty. addAreas looks at the table first, so it would win if both were
// set.
struct TabRow
{
    QString caption;
    QString icon;
    QString table; // a table's list screen, or empty for a screen named below
    QString screen;
};

// One area as written down in areaRows(), still without ids; addAreas turns the names in its tabs
// into screen ids. The badge table may be empty, as it is for Reports.
struct AreaRow
{
    QString name;
    QString subtitle;
    QString symbol;
    QString tint;
    QString badgeTable;
    QList<TabRow> tabs;
};

// The table given here is the key into the generated screens, not a title. "TimeEntries" has to be
// spelled as in the schema even though its tab is called "Hours".
TabRow listOf(const QString& caption, const QString& icon, const QString& table)
{
    return {caption, icon, table, {}};
}

// The screen is given by its object name, such as "ScreenHall", and has to match exactly. A name
// that fits no screen still gives a tab, but one that leads nowhere.
TabRow named(const QString& caption, const QString& icon, const QString& screen)
{
    return {caption, icon, {}, screen};
}

// The order here is the order of the areas in the project and of its screen folders. Tables and
// screens are tied in by name only, so renaming one elsewhere means changing it here too; nothing
// reports a name that no longer fits.
QList<AreaRow> areaRows()
{
    return {
        {u"Sales"_qs,
         u"Customers, quotes and orders"_qs,
         u"cart"_qs,
         u"3D8BFF"_qs,
         u"Customers"_qs,
         {listOf(u"Customers"_qs, u"person.2"_qs, u"Customers"_qs),
          named(u"Map"_qs, u"map"_qs, u"ScreenMap"_qs), listOf(u"Quotes"_qs, u"doc.text"_qs, u"Quotes"_qs),
          listOf(u"Orders"_qs, u"checkmark.seal"_qs, u"Orders"_qs)}},
        {u"Logistics"_qs,
         u"Delivery notes and what was on them"_qs,
         u"shippingbox"_qs,
         u"0EA5A4"_qs,
         u"DeliveryNotes"_qs,
         {listOf(u"Notes"_qs, u"shippingbox"_qs, u"DeliveryNotes"_qs),
          listOf(u"Items"_qs, u"list.bullet"_qs, u"DeliveryItems"_qs),
          named(u"Hall"_qs, u"square.grid.3x3"_qs, u"ScreenHall"_qs)}},
        {u"Invoicing"_qs,
         u"Invoices and their line items"_qs,
         u"eurosign.circle"_qs,
         u"8B5CF6"_qs,
         u"Invoices"_qs,
         {listOf(u"Invoices"_qs, u"doc.richtext"_qs, u"Invoices"_qs),
          listOf(u"Items"_qs, u"list.number"_qs, u"InvoiceItems"_qs)}},
        {u"Service"_qs,
         u"Tickets and what happened on them"_qs,
         u"wrench.and.screwdriver"_qs,
         u"F97316"_qs,
         u"Tickets"_qs,
         {listOf(u"Tickets"_qs, u"ticket"_qs, u"Tickets"_qs),
          named(u"Due"_qs, u"calendar"_qs, u"ScreenDue"_qs),
          named(u"Inbox"_qs, u"tray"_qs, u"ScreenInbox"_qs),
          named(u"Parts"_qs, u"cube"_qs, u"ScreenParts"_qs)}},
        {u"Travel"_qs,
         u"Expense claims, receipts and the rates"_qs,
         u"airplane"_qs,
         u"E11D48"_qs,
         u"ExpenseClaims"_qs,
         {listOf(u"Claims"_qs, u"airplane.departure"_qs, u"ExpenseClaims"_qs),
          listOf(u"Lines"_qs, u"list.bullet.rectangle"_qs, u"ExpenseLines"_qs),
          listOf(u"Receipts"_qs, u"doc.text.image"_qs, u"Receipts"_qs),
          listOf(u"Scans"_qs, u"camera.viewfinder"_qs, u"ReceiptScans"_qs),
          named(u"Rates"_qs, u"book.closed"_qs, u"ScreenTravelRates"_qs)}},
        {u"Time"_qs,
         u"Clocking in, the day, and where everybody stands"_qs,
         u"clock.badge.checkmark"_qs,
         u"0EA5A4"_qs,
         u"Stampings"_qs,
         {named(u"Clock"_qs, u"stopwatch"_qs, u"ScreenStamp"_qs),
          listOf(u"Days"_qs, u"list.bullet.clipboard"_qs, u"WorkDays"_qs),
          listOf(u"Stampings"_qs, u"hand.tap"_qs, u"Stampings"_qs),
          named(u"Balances"_qs, u"plusminus"_qs, u"ScreenBalances"_qs)}},
        {u"Payroll"_qs,
         u"People and their payslips"_qs,
         u"person.text.rectangle"_qs,
         u"16A34A"_qs,
         u"Employees"_qs,
         {listOf(u"People"_qs, u"person.3"_qs, u"Employees"_qs),
          listOf(u"Payslips"_qs, u"doc.plaintext"_qs, u"Payslips"_qs),
          named(u"Rates"_qs, u"percent"_qs, u"ScreenPayrollRates"_qs)}},
        {u"Projects"_qs,
         u"Jobs, the schedule and the hours on them"_qs,
         u"hammer"_qs,
         u"CA8A04"_qs,
         u"Projects"_qs,
         {listOf(u"Projects"_qs, u"folder"_qs, u"Projects"_qs),
          named(u"Schedule"_qs, u"chart.bar.xaxis"_qs, u"ScreenSchedule"_qs),
          listOf(u"Jobs"_qs, u"checklist"_qs, u"Jobs"_qs),
          listOf(u"Hours"_qs, u"clock"_qs, u"TimeEntries"_qs)}},
        {u"Letters"_qs,
         u"One letter, one paper per customer"_qs,
         u"envelope"_qs,
         u"8B5CF6"_qs,
         u"LetterTemplates"_qs,
         {named(u"Recipients"_qs, u"person.2.badge.gearshape"_qs, u"ScreenRecipients"_qs),
          named(u"Letter"_qs, u"doc.text"_qs, u"ScreenLetter"_qs)}},
        {u"Reports"_qs,
         u"Revenue, and what is still unpaid"_qs,
         u"chart.bar"_qs,
         u"0284C7"_qs,
         QString(),
         {named(u"Overview"_qs, u"chart.bar"_qs, u"ScreenOverview"_qs)}},
    };
}

// Tells whether a step already brings rows into the object. Related and filtered rows count as
// well as a plain load, so that addLoadSteps does not put a load of the whole table beside a list
// that shows only the lines of one record.
bool fills(const ActionRule& step, const QUuid& object)
{
    return (step.verb == ActionVerb::loadRecords || step.verb == ActionVerb::loadRelated ||
            step.verb == ActionVerb::filterList) &&
           step.targetObjectID == object;
}

} // namespace

// The grid is not told about any areas here. They go into the project itself through addAreas,
// which build() calls later, so this screen can be made before they exist.
KScreenPtr homeScreen()
{
    auto screen = KScreen::make(u"ScreenHome"_qs, u"Vidozo"_qs);
    screen->showNavigationBar = true;
    screen->showTabBar = false;
    screen->navigationBar->name = u"NavigationBarHome"_qs;
    screen->navigationBar->tintColor = u"007AFF"_qs;
    screen->navigationBar->showsBackButton = true;
    screen->scrollForm->name = u"ScrollFormHome"_qs;
    screen->scrollForm->spacing = 14;
    auto grid = std::make_shared<KAreaGrid>(u"AreasVidozo"_qs);
    grid->style = KAreaGrid::Style::cards;
    grid->columns = 2;
    grid->showsSubtitle = true;
    screen->scrollForm->append(grid);
    return screen;
}

// Finds the screen by name and keeps its id; the first match counts. Without a match the tab is
// still made, with no screen id. The screen must therefore be in the project before this is
// called.
AreaTab areaTab(const QString& caption, const QString& icon, const QString& screenName,
                const KelvasterProject& project)
{
    AreaTab tab{QUuid::createUuid(), caption, icon, std::nullopt};
    for (const auto& screen : project.screens)
        if (screen->name == screenName) {
            tab.screenID = screen->id;
            break;
        }
    return tab;
}

QStringList areaNames(const QList<AppAreaPtr>& areas)
{
    QStringList names;
    for (const auto& area : areas)
        names.append(area->name);
    return names;
}

// Finds the generated set whose list screen this is. A detail or "New" screen does not match, even
// though it belongs to a set. The entry comes back as a copy, but its screens are shared pointers,
// so a folder set through it reaches the project's own screens.
std::optional<GeneratedEntry> generatedEntry(const GeneratedScreens& generated, const KScreen& screen)
{
    for (const auto& entry : generated)
        if (entry.list && entry.list->id == screen.id) return entry;
    return std::nullopt;
}

// Works in two passes: the first turns the rows into areas with screen ids, the second files each
// screen shown on a tab under its area. A generated list takes its sibling screens along, so the
// Tickets tab also puts ScreenNewTicket and ScreenTicketDetail into "Service". It has to run once
// all screens are in the project, as later ones would be found by no tab.
void addAreas(KelvasterProject& project, const GeneratedScreens& generated)
{
    QList<AppAreaPtr> areas;
    for (const auto& row : areaRows()) {
        QList<AreaTab> tabs;
        for (const auto& tab : row.tabs) {
            // An empty table means the row came from named(), so the tab goes by screen name
            // instead of by generated list.
            if (tab.table.isEmpty()) {
                tabs.append(areaTab(tab.caption, tab.icon, tab.screen, project));
                continue;
            }
            // The iterator is compared with the end before it is used. A table with no generated
            // screens, or a set without a list, gives a tab with no screen id rather than no tab.
            const auto entry = generated.constFind(tab.table);
            tabs.append(AreaTab{QUuid::createUuid(), tab.caption, tab.icon,
                                entry != generated.constEnd() && entry->list
                                    ? std::optional<QUuid>(entry->list->id)
                                    : std::nullopt});
        }
        areas.append(std::make_shared<AppArea>(QUuid::createUuid(), row.name, row.subtitle, row.symbol,
                                               row.tint, tabs, row.badgeTable));
    }
    project.areas = areas;
    // The folders are the area names themselves, and the loop below writes the same names into
    // screen->folder, so the two always agree.
    project.screenFolders = areaNames(areas);

    for (const auto& area : project.areas)
        for (const auto& tab : area->tabs) {
            // Tabs without a screen are passed over. If two areas show the same screen, the later
            // one wins, since the folder is simply overwritten.
            const auto screen = project.screen(tab.screenID);
            if (!screen) continue;
            screen->folder = area->name;
            if (const auto entry = generatedEntry(generated, *screen))
                for (const auto& sibling : entry->screens)
                    sibling->folder = area->name;
        }
}

// Gives a screen the opening steps that fetch the rows of its controls. It goes by the controls on
// the form at the time, so it has to come after all of them are in place. A second run adds
// nothing, because fills() recognises the loads of the first.
void addLoadSteps(KScreen& screen, const KelvasterProject& project)
{
    const auto opening = screen.handler(ActionTrigger::opening);
    // Starts from a copy of the steps already there, so that they are kept when the new handler is
    // set at the end.
    QList<ActionRulePtr> steps = opening ? opening->steps : QList<ActionRulePtr>{};
    const qsizetype before = steps.size();
    for (const auto& field : screen.scrollForm->fields) {
        const auto table = boundTable(*field);
        if (!table) continue;
        const auto found = project.schema.table(*table);
        // Local tables keep their rows in the project and need no load. A control bound to a table
        // the schema does not have is skipped too.
        if (!found || found->source.kind == TableSource::Kind::local) continue;
        // The check covers the steps added in this loop as well as the old ones, and it goes by
        // the control's id: two lists on the same table each get their own load.
        if (std::any_of(steps.begin(), steps.end(),
                        [&](const ActionRulePtr& step) { return fills(*step, field->id); }))
            continue;
        auto load = ActionRule::make(ActionVerb::loadRecords);
        load->targetObjectID = field->id;
        load->targetTable = *table;
        // In front, so that older steps such as the sums from addListTotal come after the rows
        // they add up. Prepending turns the order of the loads round: for controls A and B the
        // load of B stands first.
        steps.prepend(load);
    }
    // An unchanged count means no load was needed. Returning here keeps the old handler and spares
    // screens without one an empty handler.
    if (steps.size() == before) return;
    screen.setHandler(EventHandler::make(ActionTrigger::opening, steps));
}

} // namespace kv::VidozoExample
