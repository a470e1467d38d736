// The order of the build: identity, tables, papers, the generated record screens and their
// adjustments, the load steps, then the home screen and the areas in front of everything.

#include "samples/VidozoExampleBuilder.h"

#include "ai/PaperFactory.h"
#include "ai/ScreenFactory.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "samples/VidozoExample.h"

namespace kv::VidozoExample {

namespace {

// Sets the order in which the generated screens enter the project. The names are schema names; one
// that the schema does not have is skipped in addGeneratedScreens, and a table missing here gets
// no screens.
const QStringList& generationOrder()
{
    static const QStringList names{
        u"Customers"_qs,    u"Quotes"_qs,       u"Orders"_qs,    u"DeliveryNotes"_qs, u"DeliveryItems"_qs,
        u"Invoices"_qs,     u"InvoiceItems"_qs, u"Tickets"_qs,   u"TicketEntries"_qs, u"ExpenseClaims"_qs,
        u"ExpenseLines"_qs, u"Receipts"_qs,     u"Employees"_qs, u"Payslips"_qs,      u"Stampings"_qs,
        u"WorkDays"_qs,     u"Projects"_qs,     u"Jobs"_qs,      u"TimeEntries"_qs,   u"ReceiptScans"_qs};
    return names;
}

// The screen and its navigation bar each hold a title, so both are set; changing only one would
// leave them saying different things.
void setTitle(KScreen& screen, const QString& title)
{
    screen.title = title;
    screen.navigationBar->title = title;
}

// Makes the four papers from their tables, so the schema must be filled before this is called; a
// row whose table is missing is left out. The factory is also handed the full list of tables, not
// only the paper's own. The letter is then changed to print what is typed on its screen.
void addPapers(KelvasterProject& project)
{
    using PaperFactory::Purpose;
    struct Row
    {
        Purpose purpose;
        QString table;
        QString name;
    };
    const QList<Row> rows{{Purpose::form, u"Invoices"_qs, u"Invoice"_qs},
                          {Purpose::form, u"DeliveryNotes"_qs, u"Delivery Note"_qs},
                          {Purpose::report, u"Invoices"_qs, u"Open Invoices"_qs},
                          {Purpose::letter, u"Customers"_qs, u"Letter"_qs}};
    for (const auto& row : rows) {
        const auto table = project.schema.table(row.table);
        if (!table) continue;
        // Only the letter gets the classic look; the forms and the report are modern.
        const PaperLook look = row.purpose == Purpose::letter ? PaperLook::classic : PaperLook::modern;
        project.papers.append(
            PaperFactory::newPaper(row.purpose, row.name, table, project.schema.tables, look));
    }
    // The letter prints what the letter screen's subject field and body hold.
    for (const auto& paper : project.papers) {
        if (paper->name != u"Letter"_qs) continue;
        // Every heading block prints the subject and every paragraph block the body, so a letter
        // with two paragraphs would print the body twice. Blocks of other kinds stay as the
        // factory made them. The runs refer to controls by name, so those names must stay the same
        // as on the letter screen.
        for (const auto& block : paper->blocks) {
            if (block->kind == PaperBlockKind::heading)
                block->text = {PaperRun{true, u"TextFieldLetterSubject"_qs}};
            else if (block->kind == PaperBlockKind::paragraph)
                block->text = {PaperRun{true, u"TextAreaLetterBody"_qs}};
        }
        break;
    }
}

} // namespace

// For each table, the title of its list and the title of a single record. Only what is shown
// changes: Employees reads "People" and "Person", but its screens keep names such as
// ScreenEmployeeDetail, and lookups have to use those. A table without an entry keeps the titles
// the factory gave it.
const QHash<QString, std::pair<QString, QString>>& screenTitles()
{
    static const QHash<QString, std::pair<QString, QString>> titles{
        {u"Customers"_qs, {u"Customers"_qs, u"Customer"_qs}},
        {u"Quotes"_qs, {u"Quotes"_qs, u"Quote"_qs}},
        {u"Orders"_qs, {u"Orders"_qs, u"Order"_qs}},
        {u"DeliveryNotes"_qs, {u"Delivery Notes"_qs, u"Delivery Note"_qs}},
        {u"DeliveryItems"_qs, {u"Delivered Items"_qs, u"Delivered Item"_qs}},
        {u"Invoices"_qs, {u"Invoices"_qs, u"Invoice"_qs}},
        {u"InvoiceItems"_qs, {u"Line Items"_qs, u"Line Item"_qs}},
        {u"Tickets"_qs, {u"Tickets"_qs, u"Ticket"_qs}},
        {u"TicketEntries"_qs, {u"Ticket History"_qs, u"Entry"_qs}},
        {u"ExpenseClaims"_qs, {u"Expense Claims"_qs, u"Expense Claim"_qs}},
        {u"ExpenseLines"_qs, {u"Expense Lines"_qs, u"Expense Line"_qs}},
        {u"Receipts"_qs, {u"Receipts"_qs, u"Receipt"_qs}},
        {u"Employees"_qs, {u"People"_qs, u"Person"_qs}},
        {u"Stampings"_qs, {u"Stampings"_qs, u"Stamping"_qs}},
        {u"WorkDays"_qs, {u"Days"_qs, u"Day"_qs}},
        {u"Payslips"_qs, {u"Payslips"_qs, u"Payslip"_qs}},
        {u"Projects"_qs, {u"Projects"_qs, u"Project"_qs}},
        {u"Jobs"_qs, {u"Jobs"_qs, u"Job"_qs}},
        {u"TimeEntries"_qs, {u"Hours"_qs, u"Hour Entry"_qs}},
        {u"ReceiptScans"_qs, {u"What Was Read"_qs, u"Reading"_qs}},
    };
    return titles;
}

// The column that the search field above each list filters by. It has to be a real column of the
// table, spelled the same, or addGeneratedScreens leaves the search field out. Its lower-case form
// also appears in the placeholder, so "Customer" gives "Search by customer".
const QHash<QString, QString>& searchColumns()
{
    static const QHash<QString, QString> columns{
        {u"Customers"_qs, u"Name"_qs},
        {u"Quotes"_qs, u"Customer"_qs},
        {u"Orders"_qs, u"Customer"_qs},
        {u"DeliveryNotes"_qs, u"Customer"_qs},
        {u"DeliveryItems"_qs, u"Description"_qs},
        {u"Invoices"_qs, u"Customer"_qs},
        {u"InvoiceItems"_qs, u"Description"_qs},
        {u"Tickets"_qs, u"Subject"_qs},
        {u"TicketEntries"_qs, u"Note"_qs},
        {u"ExpenseClaims"_qs, u"Purpose"_qs},
        {u"ExpenseLines"_qs, u"Detail"_qs},
        {u"Receipts"_qs, u"Vendor"_qs},
        {u"Employees"_qs, u"Name"_qs},
        {u"Payslips"_qs, u"Employee"_qs},
        {u"Stampings"_qs, u"Employee"_qs},
        {u"WorkDays"_qs, u"Employee"_qs},
        {u"Projects"_qs, u"Name"_qs},
        {u"Jobs"_qs, u"Title"_qs},
        {u"TimeEntries"_qs, u"Note"_qs},
        {u"ReceiptScans"_qs, u"Value"_qs},
    };
    return columns;
}

// Returns the first control with exactly this name, or null, which callers have to check. It looks
// through the form's own list only and does not go into controls that hold others. The pointer is
// shared with the form, so a change made through it shows on the screen.
KelvasterObjectPtr formField(const KScreen& screen, const QString& name)
{
    for (const auto& field : screen.scrollForm->fields)
        if (field->name == name) return field;
    return nullptr;
}

// Looks only among the screens made for this table, so the key is the table's name and `name` the
// full object name: "Tickets" with "ScreenNewTicket". An unknown table and an unknown screen both
// give null, and the adjustments rely on that to skip what is not there.
KScreenPtr generatedScreen(const GeneratedScreens& generated, const QString& table, const QString& name)
{
    const auto entry = generated.constFind(table);
    if (entry == generated.constEnd()) return nullptr;
    for (const auto& screen : entry->screens)
        if (screen->name == name) return screen;
    return nullptr;
}

// Takes the singular used in object names, not the one in titles: "Employee" finds
// ScreenEmployeeDetail, while "Person" finds nothing and gives null.
KScreenPtr detailScreen(const QList<KScreenPtr>& screens, const QString& singular)
{
    const QString name = u"Screen"_qs + singular + u"Detail"_qs;
    for (const auto& screen : screens)
        if (screen->name == name) return screen;
    return nullptr;
}

// Finds the first control that is a KLabel itself. Comparing typeid passes over classes derived
// from KLabel, which a dynamic_cast would let through. The entries are dereferenced unchecked, so
// the list must hold no null pointers.
KelvasterObjectPtr firstLabel(const QList<KelvasterObjectPtr>& controls)
{
    for (const auto& control : controls) {
        const KelvasterObject& object = *control;
        if (typeid(object) == typeid(KLabel)) return control;
    }
    return nullptr;
}

// Points at one property of a control by its id. The column is needed only for a cell of the
// selected row; for text or a plain value it is left empty.
ValueRef reference(const QUuid& object, ValueRef::Property property, std::optional<QString> column)
{
    ValueRef ref;
    ref.objectID = object;
    ref.property = property;
    ref.column = std::move(column);
    return ref;
}

// The formula is kept as text and not checked here, so a misspelt column shows only when the step
// runs. Every call makes a new step, which can go into a handler without being shared with
// another.
ActionRulePtr calculation(const QUuid& target, const QString& formula)
{
    auto step = ActionRule::make(ActionVerb::calculate);
    step->targetObjectID = target;
    step->stringValue = formula;
    return step;
}

std::shared_ptr<KLabel> label(const QString& name, const QString& text, KLabel::Style style, ColumnType type)
{
    return std::make_shared<KLabel>(name, text, style, type, 2);
}

// Fills the record's fields before opening its screen, so that steps which run on opening, such as
// the tag filter of partScreen, already find the new values. With the order reversed they would
// still see the record shown before.
QList<ActionRulePtr> openRecordSteps(const KelvasterObject& control, const KScreen& detail)
{
    auto fill = ActionRule::make(ActionVerb::fillFormFromRow);
    fill->targetObjectID = control.id;
    fill->sourceObjectID = detail.id;
    auto open = ActionRule::make(ActionVerb::openScreen);
    open->targetObjectID = detail.id;
    return {fill, open};
}

// Writes a cell of the source's selected row into the target. An empty text gives the cell alone;
// otherwise "{}" stands for it, so "Shelf {}" with "A3" gives "Shelf A3".
ActionRulePtr cellTextStep(const KelvasterObject& target, const KelvasterObject& source, const QString& text,
                           const QString& column)
{
    auto step = ActionRule::make(ActionVerb::setText);
    step->targetObjectID = target.id;
    step->stringValue = text;
    step->valueRef = reference(source.id, ValueRef::Property::cell, column);
    return step;
}

// The common shape of steps that feed one control's property into another. The verb decides what
// happens with it: the same call sets a text, filters a list, detects a language or pulls the
// model apart.
ActionRulePtr valueStep(const KelvasterObject& target, const KelvasterObject& source, ActionVerb verb,
                        ValueRef::Property property)
{
    auto step = ActionRule::make(verb);
    step->targetObjectID = target.id;
    step->valueRef = reference(source.id, property);
    return step;
}

// A valueStep on the source's text with one setting more, whose meaning depends on the verb: "en"
// is the language for translate, "One sentence" the length for summarize.
ActionRulePtr textOptionStep(const KelvasterObject& target, const KelvasterObject& source, ActionVerb verb,
                             const QString& option)
{
    auto step = valueStep(target, source, verb, ValueRef::Property::text);
    step->option = option;
    return step;
}

// Appends a big figure and a quiet caption below it, and returns the figure so that the caller can
// aim a calculation at its id. Until that has run, the dash is what shows. Both go to the end of
// the form, so the order of calls is the order on the screen.
std::shared_ptr<KLabel> addComputedLabel(KScreen& screen, const QString& name, const QString& caption,
                                         ColumnType type)
{
    auto value = label(u"Label"_qs + name, u"—"_qs, KLabel::Style::big, type);
    screen.scrollForm->append(value);
    screen.scrollForm->append(label(u"Label"_qs + name + u"Caption"_qs, caption, KLabel::Style::quiet));
    return value;
}

// Adds to the opening steps instead of replacing them: the old ones are copied first, the new ones
// follow, and the joined list becomes the handler. Use it for steps that need what the earlier
// ones have done; addLoadSteps puts its loads in front instead.
void addOpeningSteps(KelvasterObject& object, const QList<ActionRulePtr>& steps)
{
    QList<ActionRulePtr> all;
    if (const auto opening = object.handler(ActionTrigger::opening)) all = opening->steps;
    all += steps;
    object.setHandler(EventHandler::make(ActionTrigger::opening, all));
}

// Takes the last part of the name, so "Meals" finds TextFieldNewExpenseClaimMeals. Null means the
// form has no such field.
KelvasterObjectPtr claimField(const QList<KelvasterObjectPtr>& controls, const QString& part)
{
    const QString name = u"TextFieldNewExpenseClaim"_qs + part;
    for (const auto& control : controls)
        if (control->name == name) return control;
    return nullptr;
}

// Makes the screens of each table, gives them their titles and puts a search field on the list.
// The same pointers go into the project and into the returned map, so everything that later
// adjusts a screen through the map changes the project too. The schema must be filled first, as
// tables it does not have are skipped.
GeneratedScreens addGeneratedScreens(KelvasterProject& project)
{
    GeneratedScreens generated;
    for (const auto& name : generationOrder()) {
        const auto table = project.schema.table(name);
        if (!table) continue;
        auto made = ScreenFactory::make(*table);
        for (const auto& screen : made.screens)
            screen->showTabBar = false;
        if (const auto titles = screenTitles().constFind(name); titles != screenTitles().constEnd()) {
            for (const auto& screen : made.screens) {
                // The kind of screen is told by its name: the list by comparison with made.list,
                // the entry form by its "ScreenNew" prefix, and what is left counts as the detail
                // screen. For Invoices that gives "Invoices", "New Invoice" and "Invoice".
                if (screen->name == made.list->name)
                    setTitle(*screen, titles->first);
                else if (screen->name.startsWith(u"ScreenNew"_qs))
                    setTitle(*screen, u"New "_qs + titles->second);
                else
                    setTitle(*screen, titles->second);
            }
        }
        const auto search = searchColumns().constFind(name);
        std::shared_ptr<KListBox> listBox;
        // The assignment inside the condition is meant: the loop stops at the first list box, and
        // if there is none, the last failed cast leaves listBox null for the test below.
        for (const auto& field : made.list->scrollForm->fields)
            if ((listBox = std::dynamic_pointer_cast<KListBox>(field))) break;
        // A search field needs all three: an entry in searchColumns(), that column in the table,
        // and a list box to filter. If one is missing, the list simply goes without.
        if (search != searchColumns().constEnd() && table->columnNames().contains(*search) && listBox) {
            auto field = std::make_shared<KTextField>(u"TextFieldSearch"_qs + ScreenFactory::singular(name));
            field->placeholder = u"Search by "_qs + search->toLower();
            field->isSearch = true;
            auto filter = ActionRule::make(ActionVerb::filterList);
            filter->targetObjectID = listBox->id;
            filter->targetTable = name;
            filter->valueRef = ValueRef{.objectID = field->id, .property = ValueRef::Property::text};
            filter->columnName = *search;
            field->setHandler(EventHandler::make(ActionTrigger::textChanged, {filter}));
            // On top of the list screen. addBiggestInvoicesButton counts on this when it inserts
            // its button at position 1.
            made.list->scrollForm->insert(field, 0);
        }
        generated.insert(name, GeneratedEntry{made.screens, made.list});
        project.screens += made.screens;
    }
    return generated;
}

// Puts the whole example together; `small` reaches only tables(), so the screens do not depend on
// it. The order of the calls is part of the logic: the tables come before the papers and screens
// that look them up, the line lists before the totals that add them up, the load steps after the
// controls they serve, and the areas last.
KelvasterProjectPtr build(bool small)
{
    auto project = KelvasterProject::make(u"Vidozo"_qs, u"org.example.vidozo"_qs);
    project->schema.tables = tables(small);
    project->appSettings.version = u"1.0"_qs;
    addPapers(*project);

    const auto generated = addGeneratedScreens(*project);
    addExpenseEntry(generated);
    addBiggestInvoicesButton(generated, *project);

    // The lists made from these rows are looked up by name further down: the total on the invoice
    // expects ListBoxInvoiceInvoiceItems, the one on the customer ListBoxCustomerInvoices. A table
    // or singular changed here has to be changed there as well, or the total silently disappears.
    const QList<LineList> lineLists{
        {u"Invoices"_qs, u"Invoice"_qs, u"InvoiceItems"_qs, u"InvoiceItem"_qs, u"Invoice"_qs, u"Number"_qs,
         u"Line items"_qs, 3, QString()},
        {u"DeliveryNotes"_qs, u"DeliveryNote"_qs, u"DeliveryItems"_qs, u"DeliveryItem"_qs,
         u"Delivery Note"_qs, u"Number"_qs, u"What was delivered"_qs, 3, QString()},
        {u"Tickets"_qs, u"Ticket"_qs, u"TicketEntries"_qs, u"TicketEntry"_qs, u"Ticket"_qs, u"Number"_qs,
         u"History"_qs, 3, QString()},
        {u"ExpenseClaims"_qs, u"ExpenseClaim"_qs, u"ExpenseLines"_qs, u"ExpenseLine"_qs, u"Claim"_qs,
         u"Number"_qs, u"Days and distances"_qs, 3, QString()},
        {u"ExpenseClaims"_qs, u"ExpenseClaim"_qs, u"Receipts"_qs, u"Receipt"_qs, u"Claim"_qs, u"Number"_qs,
         u"Receipts"_qs, 3, u"Receipts"_qs},
        {u"Employees"_qs, u"Employee"_qs, u"Payslips"_qs, u"Payslip"_qs, u"Employee"_qs, u"Number"_qs,
         u"Payslips"_qs, 3, QString()},
        {u"Customers"_qs, u"Customer"_qs, u"Invoices"_qs, u"Invoice"_qs, u"Customer"_qs, u"Number"_qs,
         u"Invoices"_qs, 3, QString()},
    };
    for (const auto& list : lineLists)
        addLineList(*project, generated, list);
    // Held back for the front of the screen list.
    const QList<KScreenPtr> front{
        overviewScreen(),
        rateScreen(
            u"ScreenTravelRates"_qs, u"Travel Rates"_qs,
            {{u"TravelRates"_qs, u"Germany"_qs}, {u"ForeignRates"_qs, u"Abroad, per country"_qs}},
            {{u"Item"_qs, u"Amount"_qs, u"Basis"_qs},
             {u"Country"_qs, u"Full Day"_qs, u"Arrival/Departure"_qs, u"Overnight"_qs}},
            u"Germany is 28 € for a full day and 14 € for a day of arrival or departure. Abroad those do "
            u"not apply at all — each country has its own rate, and which one counts is decided by where "
            u"you are before midnight local time. Business mileage is 0.30 € for every kilometre driven; "
            u"the commute allowance is a different thing, one way only."_qs),
        rateScreen(
            u"ScreenPayrollRates"_qs, u"Payroll Rates"_qs,
            {{u"PayrollRates"_qs, u"Rates and ceilings for 2026"_qs}},
            {{u"Item"_qs, u"Rate"_qs, u"Employee Share"_qs, u"Monthly Ceiling"_qs}},
            u"Income tax is worked out with the §32a EStG tariff for 2026 on the annualised taxable pay. "
            u"Social insurance uses the 2026 rates and ceilings, halved between employer and employee. "
            u"This is the shape of a payslip, not a payroll run: no allowances, no Soli, no one-off "
            u"payments."_qs),
    };

    project->screens.append(scheduleScreen(generatedScreen(generated, u"Jobs"_qs, u"ScreenJobDetail"_qs)));
    addLineList(*project, generated,
                {u"Projects"_qs, u"Project"_qs, u"Jobs"_qs, u"Job"_qs, u"Project"_qs, u"Number"_qs,
                 u"The jobs"_qs, 4, QString()});
    // The "Hours" at the end matters for the total below, which looks for this list as
    // ListBoxProjectHours and not under the name of its table.
    addLineList(*project, generated,
                {u"Projects"_qs, u"Project"_qs, u"TimeEntries"_qs, u"TimeEntry"_qs, u"Project"_qs,
                 u"Number"_qs, u"The hours booked"_qs, 4, u"Hours"_qs});

    addFieldHeadings(generated, u"Customers"_qs, u"Customer"_qs,
                     {{u"VAT ID"_qs, u"For the invoice"_qs}, {u"Address"_qs, u"Where they are"_qs}});
    addFieldHeadings(generated, u"Invoices"_qs, u"Invoice"_qs,
                     {{u"Date"_qs, u"When"_qs}, {u"Net"_qs, u"The money"_qs}});
    addFieldHeadings(generated, u"Tickets"_qs, u"Ticket"_qs,
                     {{u"Priority"_qs, u"How urgent"_qs}, {u"Due"_qs, u"When"_qs}});
    // The person's screens are generated under the singular "Employee".
    addFieldHeadings(generated, u"Employees"_qs, u"Employee"_qs, {{u"Tax Class"_qs, u"For the payslip"_qs}});
    addFieldHeadings(generated, u"Payslips"_qs, u"Payslip"_qs,
                     {{u"Gross"_qs, u"What was earned"_qs}, {u"Income Tax"_qs, u"What was taken off"_qs}});
    addFieldHeadings(generated, u"Projects"_qs, u"Project"_qs,
                     {{u"Start"_qs, u"When"_qs}, {u"Budget"_qs, u"The money"_qs}});
    addFieldHeadings(generated, u"ExpenseClaims"_qs, u"ExpenseClaim"_qs,
                     {{u"From"_qs, u"When"_qs}, {u"Meals"_qs, u"What it came to"_qs}});
    // The totals can only be added now that the lists exist, since addListTotal does nothing when
    // it does not find the list box. The column is the one added up, such as Net for the line
    // items.
    addListTotal(generated, u"Invoices"_qs, u"Invoice"_qs, u"ListBoxInvoiceInvoiceItems"_qs, u"Net"_qs,
                 u"Net of the line items"_qs, ColumnType::amount);
    addListTotal(generated, u"ExpenseClaims"_qs, u"ExpenseClaim"_qs, u"ListBoxExpenseClaimExpenseLines"_qs,
                 u"Amount"_qs, u"The lines, added up"_qs, ColumnType::amount);
    addListTotal(generated, u"Customers"_qs, u"Customer"_qs, u"ListBoxCustomerInvoices"_qs, u"Gross"_qs,
                 u"Invoiced to them"_qs, ColumnType::amount);
    addListTotal(generated, u"Projects"_qs, u"Project"_qs, u"ListBoxProjectHours"_qs, u"Hours"_qs,
                 u"Hours booked"_qs, ColumnType::decimal);
    addReceiptScanning(generated, *project);
    addClaimReceipts(generated);
    addDocuments(generated);

    const auto map = mapScreen(generatedScreen(generated, u"Customers"_qs, u"ScreenCustomerDetail"_qs));
    const auto due = dueScreen(generatedScreen(generated, u"Tickets"_qs, u"ScreenTicketDetail"_qs));
    // Made before the parts screen, whose "Open the part" button needs this screen's id.
    const auto part = partScreen();
    const auto parts = partsScreen(part);
    const auto hall = hallScreen();
    const auto inbox = inboxScreen(generatedScreen(generated, u"Tickets"_qs, u"ScreenNewTicket"_qs));
    const auto letters = letterScreens();
    const auto clock = timeClock(*project);
    project->screens += {map, due, parts, part, hall, inbox};
    project->screens += letters;
    project->screens += clock;
    addLetterLink(generated, letters);

    // Runs after the screens above are in the project with all their controls. A list added to one
    // of them after this loop would get no load step for its rows.
    for (const auto& screen : project->screens)
        addLoadSteps(*screen, *project);

    auto home = homeScreen();
    // Puts home first, then the screens held back, then everything built so far. The app's first
    // screen does not hang on this order, as startScreenID names it by id.
    project->screens = QList<KScreenPtr>{home} + front + project->screens;
    project->startScreenID = home->id;
    // Has to follow the line that joins the screen lists: the Rates tabs look for
    // ScreenTravelRates and ScreenPayrollRates by name, and those enter the project only there.
    // Called earlier, it would leave these tabs without a screen.
    addAreas(*project, generated);
    return project;
}

} // namespace kv::VidozoExample
