// The order of the build: identity, tables, papers, the generated record screens and their
// adjustments, the load steps, then the home screen and the areas in front of everything.

#include "samples/VidozoExampleBuilder.h"

#include "ai/PaperFactory.h"
#include "ai/ScreenFactory.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "samples/VidozoExample.h"

namespace kv::VidozoExample {

namespace {

const QStringList& generationOrder()
{
    static const QStringList names{
        u"Customers"_qs,    u"Quotes"_qs,       u"Orders"_qs,    u"DeliveryNotes"_qs, u"DeliveryItems"_qs,
        u"Invoices"_qs,     u"InvoiceItems"_qs, u"Tickets"_qs,   u"TicketEntries"_qs, u"ExpenseClaims"_qs,
        u"ExpenseLines"_qs, u"Receipts"_qs,     u"Employees"_qs, u"Payslips"_qs,      u"Stampings"_qs,
        u"WorkDays"_qs,     u"Projects"_qs,     u"Jobs"_qs,      u"TimeEntries"_qs,   u"ReceiptScans"_qs};
    return names;
}

void setTitle(KScreen& screen, const QString& title)
{
    screen.title = title;
    screen.navigationBar->title = title;
}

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
        const PaperLook look = row.purpose == Purpose::letter ? PaperLook::classic : PaperLook::modern;
        project.papers.append(
            PaperFactory::newPaper(row.purpose, row.name, table, project.schema.tables, look));
    }
    // The letter prints what the letter screen's subject field and body hold.
    for (const auto& paper : project.papers) {
        if (paper->name != u"Letter"_qs) continue;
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

KelvasterObjectPtr formField(const KScreen& screen, const QString& name)
{
    for (const auto& field : screen.scrollForm->fields)
        if (field->name == name) return field;
    return nullptr;
}

KelvasterObjectPtr claimField(const QList<KelvasterObjectPtr>& controls, const QString& part)
{
    const QString name = u"TextFieldNewExpenseClaim"_qs + part;
    for (const auto& control : controls)
        if (control->name == name) return control;
    return nullptr;
}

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
        for (const auto& field : made.list->scrollForm->fields)
            if ((listBox = std::dynamic_pointer_cast<KListBox>(field))) break;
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
            made.list->scrollForm->insert(field, 0);
        }
        generated.insert(name, GeneratedEntry{made.screens, made.list});
        project.screens += made.screens;
    }
    return generated;
}

KelvasterProjectPtr build(bool small)
{
    auto project = KelvasterProject::make(u"Vidozo"_qs, u"org.example.vidozo"_qs);
    project->schema.tables = tables(small);
    project->appSettings.version = u"1.0"_qs;
    addPapers(*project);

    const auto generated = addGeneratedScreens(*project);
    addExpenseEntry(generated);
    addBiggestInvoicesButton(generated, *project);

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
    addListTotal(generated, u"Invoices"_qs, u"Invoice"_qs, u"ListBoxInvoiceInvoiceItems"_qs, u"Net"_qs,
                 u"Net of the line items"_qs, ColumnType::amount);
    addListTotal(generated, u"ExpenseClaims"_qs, u"ExpenseClaim"_qs, u"ListBoxExpenseClaimExpenseLines"_qs,
                 u"Amount"_qs, u"The lines, added up"_qs, ColumnType::amount);
    addListTotal(generated, u"Customers"_qs, u"Customer"_qs, u"ListBoxCustomerInvoices"_qs, u"Gross"_qs,
                 u"Invoiced to them"_qs, ColumnType::amount);
    addListTotal(generated, u"Projects"_qs, u"Project"_qs, u"ListBoxProjectHours"_qs, u"Hours"_qs,
                 u"Hours booked"_qs, ColumnType::decimal);
    addReceiptScanning(generated, *project);

    for (const auto& screen : project->screens)
        addLoadSteps(*screen, *project);

    auto home = homeScreen();
    project->screens.prepend(home);
    project->startScreenID = home->id;
    addAreas(*project, generated);
    return project;
}

} // namespace kv::VidozoExample
