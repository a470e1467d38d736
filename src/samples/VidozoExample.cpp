/*
 * Describes the tables of the example database: typed columns with either a data file and its row
 * count or rows held in memory. tables puts the list together, first the file tables through
 * fileTable, which extends what localTable builds, then the local ones and those that other
 * functions deliver. The small flag changes nothing but the row counts of the file tables. The
 * columns of employees, payslips, stampings, work days and balances repeat the headings that their
 * writers put into the files, in the same order, so both places have to be changed together.
 */
#include "samples/VidozoExample.h"

#include "samples/VidozoExampleRowCounts.h"

namespace kv::VidozoExample {

namespace {

using Columns = QList<std::pair<QString, ColumnType>>;

// Sets a scale of 2 whatever the type, also for text and dates, so callers needn't tell the
// numeric types apart.
DatabaseColumn column(const QString& name, ColumnType type)
{
    DatabaseColumn result;
    result.name = name;
    result.type = type;
    result.scale = 2;
    return result;
}

// Types from a rule over a fixed list of names, for the two canvas-like tables.
Columns ruledColumns(const QStringList& names, const QStringList& decimals, const QStringList& booleans)
{
    Columns columns;
    // The columns keep the order of the names. The decimals are looked up first, so a name in both
    // lists becomes a decimal, and a name in neither becomes text: in Parts, X is a decimal,
    // Visible a boolean and Name a text.
    for (const QString& name : names)
        columns.append({name, decimals.contains(name)   ? ColumnType::decimal
                              : booleans.contains(name) ? ColumnType::boolean
                                                        : ColumnType::text});
    return columns;
}

} // namespace

// Takes the rows by value and moves them into the table, so a temporary list isn't copied. A row
// is a plain list of strings without headings, so its cells have to follow the order of the
// columns.
DatabaseTable localTable(const QString& name, const Columns& columns, QList<QStringList> rows)
{
    DatabaseTable table;
    table.name = name;
    for (const auto& [columnName, type] : columns)
        table.columns.append(column(columnName, type));
    table.sampleRows = std::move(rows);
    return table;
}

// Starts from a local table and points it at a file. The name also looks up the row count, so it
// has to be spelled as vidozoRowCount expects it. The file itself isn't opened, so the table can
// be described before the file exists.
DatabaseTable fileTable(const QString& name, const QString& fileName, const Columns& columns, bool small)
{
    DatabaseTable table = localTable(name, columns);
    table.source.kind = TableSource::Kind::file;
    table.source.fileName = fileName;
    table.source.knownRowCount = vidozoRowCount(name, small);
    return table;
}

// Builds a new list on each call, in the order of the calls below. The bare type names in the
// column lists, such as text and amount, come from the using enum line.
QList<DatabaseTable> tables(bool small)
{
    using enum ColumnType;
    QList<DatabaseTable> result;
    // Appends at once, so result.last() is the table just added; the pointers of the invoice items
    // rely on that.
    const auto add = [&](const char* name, const char* file, const Columns& columns) {
        result.append(fileTable(QString::fromUtf8(name), QString::fromUtf8(file), columns, small));
    };
    add("Customers", "customers.csv",
        {{"Number", text},
         {"Name", text},
         {"City", text},
         {"Country", text},
         {"VAT ID", text},
         {"Customer Since", date},
         {"Payment Terms", text},
         {"Marketing Consent", boolean},
         {"Keep Until", date},
         {"Address", text},
         {"Latitude", decimal},
         {"Longitude", decimal}});
    add("Quotes", "quotes.csv",
        {{"Number", text},
         {"Customer", text},
         {"Date", date},
         {"Valid Until", date},
         {"Net", amount},
         {"VAT", amount},
         {"Gross", amount},
         {"Status", text}});
    add("Orders", "orders.csv",
        {{"Number", text},
         {"Customer", text},
         {"Quote", text},
         {"Date", date},
         {"Net", amount},
         {"Status", text}});
    add("DeliveryNotes", "delivery-notes.csv",
        {{"Number", text},
         {"Customer", text},
         {"Order", text},
         {"Date", date},
         {"Carrier", text},
         {"Tracking", text},
         {"Status", text}});
    add("DeliveryItems", "delivery-items.csv",
        {{"Position", integer},
         {"Description", text},
         {"Quantity", integer},
         {"Unit", text},
         {"Article", text},
         {"Delivery Note", text}});
    add("Invoices", "invoices.csv",
        {{"Number", text},
         {"Customer", text},
         {"Order", text},
         {"Date", date},
         {"Due", date},
         {"Net", amount},
         {"VAT Rate", decimal},
         {"VAT", amount},
         {"Gross", amount},
         {"Status", text},
         {"Keep Until", date}});
    add("InvoiceItems", "invoice-items.csv",
        {{"Position", integer},
         {"Description", text},
         {"Net", amount},
         {"Quantity", integer},
         {"Unit", text},
         {"Unit Price", amount},
         {"VAT Rate", decimal},
         {"Article", text},
         {"Invoice", text}});
    // The items point at their invoices and at the (absent) article list.
    const QHash<QString, QString> pointers = {{u"Invoice"_qs, u"Invoices"_qs},
                                              {u"Article"_qs, u"Articles"_qs}};
    // Has to run straight after InvoiceItems is added, as it changes the last table of the list. A
    // column that isn't in the map gets an empty string from value, so Position, Net and the
    // others point at nothing.
    for (DatabaseColumn& itemColumn : result.last().columns)
        itemColumn.pointsAt = pointers.value(itemColumn.name);
    add("Tickets", "tickets.csv",
        {{"Number", text},
         {"Customer", text},
         {"Opened", date},
         {"Subject", text},
         {"Priority", text},
         {"Status", text},
         {"Assignee", text},
         {"Due", date},
         {"Closed", date}});
    add("TicketEntries", "ticket-entries.csv",
        {{"At", date},
         {"Author", text},
         {"Note", text},
         {"Kind", text},
         {"Minutes", decimal},
         {"Ticket", text}});
    add("ExpenseClaims", "expense-claims.csv",
        {{"Number", text},
         {"Employee", text},
         {"Purpose", text},
         {"Country", text},
         {"From", date},
         {"To", date},
         {"Days", integer},
         {"Meals", amount},
         {"Mileage", decimal},
         {"Lodging", amount},
         {"Other", amount},
         {"Total", amount},
         {"Status", text}});
    add("ExpenseLines", "expense-lines.csv",
        {{"Date", date},
         {"Country", text},
         {"Amount", amount},
         {"Kind", text},
         {"Detail", text},
         {"Quantity", integer},
         {"Rate", amount},
         {"Claim", text}});
    add("Receipts", "receipts.csv",
        {{"Date", date},
         {"Vendor", text},
         {"Gross", amount},
         {"Number", text},
         {"Kind", text},
         {"Net", amount},
         {"VAT", amount},
         {"Claim", text},
         {"Scan", image},
         {"Keep Until", date}});
    // Church Tax is a boolean because writeEmployees fills it with yes or no.
    add("Employees", "employees.csv",
        {{"Number", text},
         {"Name", text},
         {"Role", text},
         {"Department", text},
         {"Entry Date", date},
         {"Tax Class", decimal},
         {"Children", decimal},
         {"Church Tax", boolean},
         {"Health Fund", text},
         {"Gross Monthly", decimal},
         {"Weekly Hours", decimal}});
    // At joins the day and the time of a stamp, while Day holds the day alone, hence a timestamp
    // beside a date.
    add("Stampings", "stampings.csv",
        {{"Employee", text}, {"Kind", text}, {"At", timestamp}, {"Day", date}, {"Note", text}});
    add("WorkDays", "work-days.csv",
        {{"Employee", text},
         {"Date", date},
         {"Worked", decimal},
         {"Break", decimal},
         {"Errand", decimal},
         {"Target", decimal},
         {"Balance", decimal}});
    // One row for each employee, from the same writing step as WorkDays: Hours and Balance sum up
    // the day rows, and Days counts them. Updated is today's date at 03:00:00.
    add("Balances", "balances.csv",
        {{"Employee", text},
         {"Name", text},
         {"Hours", decimal},
         {"Balance", decimal},
         {"Days", integer},
         {"Updated", timestamp}});
    // Month holds a year and a month, such as 2026-05, and not a full date, so it is a text.
    add("Payslips", "payslips.csv",
        {{"Month", text},
         {"Gross", amount},
         {"Net", amount},
         {"Income Tax", decimal},
         {"Church Tax", decimal},
         {"Health", decimal},
         {"Care", decimal},
         {"Pension", decimal},
         {"Unemployment", decimal},
         {"Employee", text}});
    add("Projects", "projects.csv",
        {{"Number", text},
         {"Name", text},
         {"Customer", text},
         {"Start", date},
         {"End", date},
         {"Status", text},
         {"Budget", amount},
         {"Manager", text}});
    add("Jobs", "jobs.csv",
        {{"Title", text},
         {"Trade", text},
         {"Start", date},
         {"End", date},
         {"Progress", decimal},
         {"After", text},
         {"Colour", text},
         {"Locked", boolean},
         {"Assignee", text},
         {"Number", text},
         {"Project", text}});
    add("TimeEntries", "time-entries.csv",
        {{"Date", date},
         {"Employee", text},
         {"Hours", decimal},
         {"Note", text},
         {"Rate", amount},
         {"Job", text},
         {"Project", text}});

    // No rows are handed over and no file is named, so this call gives just the name and the
    // columns. The writer has no step for this table either.
    result.append(localTable(u"ReceiptScans"_qs, {{"Kind", text},
                                                  {"Value", text},
                                                  {"Confidence", decimal},
                                                  {"X", decimal},
                                                  {"Y", decimal},
                                                  {"W", decimal},
                                                  {"H", decimal},
                                                  {"Time", timestamp},
                                                  {"Image", image},
                                                  {"Count", integer}}));
    result.append(
        localTable(u"Parts"_qs,
                   ruledColumns({"Name", "File", "Shape", "X", "Y", "Z", "W", "H", "D", "Rotation", "Size",
                                 "Color", "Visible", "Tag", "Value"},
                                {"X", "Y", "Z", "W", "H", "D", "Rotation", "Size", "Value"}, {"Visible"}),
                   partRows()));
    // Width and Weight are not in the list of decimals and so become text, unlike W and H. A new
    // column that should be a number or a boolean needs an entry in the second or third list as
    // well as in the first.
    result.append(
        localTable(u"HallPlan"_qs,
                   ruledColumns({"Kind",  "X",        "Y",         "W",      "H",    "X2",     "Y2",
                                 "Fill",  "Stroke",   "Width",     "Radius", "Text", "Size",   "Weight",
                                 "Align", "Image",    "Points",    "Dash",   "Tag",  "Hidden", "Opacity",
                                 "Badge", "Tappable", "Draggable", "From",   "To",   "Value"},
                                {"X", "Y", "W", "H", "X2", "Y2", "Radius", "Size", "Opacity", "Value"},
                                {"Hidden", "Tappable", "Draggable"}),
                   hallPlanRows()));
    result.append(localTable(u"Messages"_qs,
                             {{"Received", timestamp},
                              {"From", text},
                              {"Subject", text},
                              {"Body", text},
                              {"Language", text},
                              {"Customer", text}},
                             messageRows()));
    result.append(localTable(u"RevenueByMonth"_qs,
                             {{"Month", text}, {"Revenue", decimal}, {"Unpaid", decimal}}, revenueRows()));
    result.append(
        localTable(u"LetterTemplates"_qs, {{"Name", text}, {"Subject", text}, {"Body", text}}, letterRows()));
    // These three come from functions of their own, so their columns and rows are changed there
    // and not here. They don't receive the small flag and are the same for both scales.
    result.append(travelRates());
    result.append(foreignRates());
    result.append(payrollRates());
    return result;
}

} // namespace kv::VidozoExample
