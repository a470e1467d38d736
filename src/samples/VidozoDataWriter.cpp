// Writing every data file of one scale, in the order in which the files draw on one another's
// results (the invoice totals, the working days).

#include "samples/VidozoData.h"
#include "samples/VidozoExampleRowCounts.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace kv::VidozoData {

namespace {

// What the progress is counted in: rows generated, not bytes or time. "ReceiptScans" has no file
// and counts nothing; "Balances" is not counted.
constexpr std::array<std::u16string_view, 20> progressTables = {
    u"Customers",    u"Quotes",       u"Orders",    u"DeliveryNotes", u"DeliveryItems",
    u"Invoices",     u"InvoiceItems", u"Tickets",   u"TicketEntries", u"ExpenseClaims",
    u"ExpenseLines", u"Receipts",     u"Employees", u"Payslips",      u"Stampings",
    u"WorkDays",     u"Projects",     u"Jobs",      u"TimeEntries",   u"ReceiptScans"};

QStringView view(std::u16string_view text)
{
    return QStringView(text.data(), qsizetype(text.size()));
}

// Knows which files are wanted and how far the work has come. It keeps references to the caller's
// selection and callback, so it must not outlive them; write uses it as a local.
class Run
{
public:
    // The total is taken over all the tables, wanted or not, so it stays the same whichever files
    // are selected.
    Run(bool small, const std::optional<QSet<QString>>& only, const Progress& progress)
        : m_small(small), m_only(only), m_progress(progress)
    {
        for (std::u16string_view table : progressTables)
            m_total += vidozoRowCount(view(table), small);
    }

    int count(std::u16string_view table) const { return vidozoRowCount(view(table), m_small); }

    // Without a selection every file is wanted; an empty selection wants none. One match is enough
    // for a step that writes several files.
    bool wants(std::initializer_list<std::string_view> fileNames) const
    {
        if (!m_only) return true;
        for (std::string_view name : fileNames)
            if (m_only->contains(QString::fromLatin1(name.data(), qsizetype(name.size())))) return true;
        return false;
    }

    // Called before the work of a step, so the share covers the steps finished before it: 250 of
    // 1000 rows give 0.25. A total of zero gives 1.0 instead of a division by zero, and an empty
    // callback is skipped.
    void report(std::u16string_view label) const
    {
        if (m_progress)
            m_progress(view(label).toString(), m_total > 0 ? double(m_done) / double(m_total) : 1.0);
    }

    // Adds the planned row count, not the rows really written, and does so for skipped files too;
    // otherwise the share would lag behind the total.
    void done(std::u16string_view table) { m_done += count(table); }

private:
    bool m_small;
    const std::optional<QSet<QString>>& m_only;
    const Progress& m_progress;
    qint64 m_total = 0;
    qint64 m_done = 0;
};

} // namespace

// Runs the steps one after another and returns the first failure. Files finished by then stay in
// the folder, as nothing here removes them.
Result write(const QString& folder, bool small, const std::optional<QSet<QString>>& only,
             const Progress& progress, const Clock& clock)
{
    std::error_code error;
    // With an error code the call reports a failure there instead of throwing, and a folder that
    // already exists is not an error.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()),
                                        error);
    if (error)
        return std::unexpected(
            VidozoDataFailure::folderNotCreated(folder, QString::fromStdString(error.message())));
    Run run(small, only, progress);
    // Read up front, because later steps also need the row counts of the tables they refer to: the
    // quotes, for example, need the number of customers.
    const int customers = run.count(u"Customers");
    const int quotes = run.count(u"Quotes");
    const int orders = run.count(u"Orders");
    const int deliveryNotes = run.count(u"DeliveryNotes");
    const int invoices = run.count(u"Invoices");
    const int tickets = run.count(u"Tickets");
    const int claims = run.count(u"ExpenseClaims");
    const int employees = run.count(u"Employees");
    const int projects = run.count(u"Projects");
    const int jobs = run.count(u"Jobs");

    // One step: report, generate when its file is wanted, count its rows as done.
    const auto step = [&](std::u16string_view table, std::initializer_list<std::string_view> files,
                          const auto& generate) -> Result {
        run.report(table);
        if (run.wants(files))
            if (Result result = generate(); !result) return result;
        run.done(table);
        return {};
    };

    Result result =
        step(u"Customers", {"customers.csv"}, [&] { return writeCustomers(folder, customers, clock); });
    // A failed step leaves its error in result, the later steps of the chain are passed over, and
    // the check at the end of the chain returns it.
    if (result)
        result =
            step(u"Quotes", {"quotes.csv"}, [&] { return writeQuotes(folder, quotes, customers, clock); });
    if (result)
        result = step(u"Orders", {"orders.csv"},
                      [&] { return writeOrders(folder, run.count(u"Orders"), customers, quotes, clock); });
    if (result)
        result = step(u"DeliveryNotes", {"delivery-notes.csv"},
                      [&] { return writeDeliveryNotes(folder, deliveryNotes, customers, orders, clock); });
    if (result)
        result = step(u"DeliveryItems", {"delivery-items.csv"},
                      [&] { return writeDeliveryItems(folder, run.count(u"DeliveryItems"), deliveryNotes); });
    // Has to come before the invoice items, which are worked out outside the chain and would
    // otherwise run after a failure; the step after them also assigns result anew.
    if (!result) return result;

    // The invoices take their nets from the items, so the items are always worked out.
    run.report(u"InvoiceItems");
    // The last argument tells whether the file is wanted. The totals are needed by the invoices
    // even when invoice-items.csv is not.
    auto totals =
        writeInvoiceItems(folder, run.count(u"InvoiceItems"), invoices, run.wants({"invoice-items.csv"}));
    if (!totals) return std::unexpected(totals.error());
    run.done(u"InvoiceItems");

    result = step(u"Invoices", {"invoices.csv"},
                  [&] { return writeInvoices(folder, invoices, customers, orders, *totals, clock); });
    // Needs only the number of employees, so it can run before their file is written.
    if (result)
        result = step(u"Tickets", {"tickets.csv"},
                      [&] { return writeTickets(folder, tickets, customers, employees, clock); });
    if (result)
        result = step(u"TicketEntries", {"ticket-entries.csv"}, [&] {
            return writeTicketEntries(folder, run.count(u"TicketEntries"), tickets, employees, clock);
        });
    if (result)
        result =
            step(u"Employees", {"employees.csv"}, [&] { return writeEmployees(folder, employees, clock); });
    if (result)
        result = step(u"Payslips", {"payslips.csv"},
                      [&] { return writePayslips(folder, run.count(u"Payslips"), employees); });
    if (!result) return result;

    // The work days come from the stampings, so the stampings are always drawn.
    run.report(u"Stampings");
    auto workDays =
        writeStampings(folder, run.count(u"Stampings"), employees, run.wants({"stampings.csv"}), clock);
    if (!workDays) return std::unexpected(workDays.error());
    run.done(u"Stampings");

    // One step for two files, so wanting either writes both. The roster is built inside the
    // lambda, so a skipped step does no work for it.
    result = step(u"WorkDays", {"work-days.csv", "balances.csv"}, [&] {
        return writeWorkDaysAndBalances(folder, employees, staffRoster(employees), *workDays, clock);
    });
    if (result)
        result = step(u"ExpenseClaims", {"expense-claims.csv"},
                      [&] { return writeExpenseClaims(folder, claims, employees, clock); });
    if (result)
        result = step(u"ExpenseLines", {"expense-lines.csv"},
                      [&] { return writeExpenseLines(folder, run.count(u"ExpenseLines"), claims, clock); });
    if (result)
        result = step(u"Receipts", {"receipts.csv"},
                      [&] { return writeReceipts(folder, run.count(u"Receipts"), claims, clock); });
    if (result)
        result = step(u"Projects", {"projects.csv"},
                      [&] { return writeProjects(folder, projects, customers, employees, clock); });
    if (result)
        result =
            step(u"Jobs", {"jobs.csv"}, [&] { return writeJobs(folder, jobs, projects, employees, clock); });
    if (result)
        result = step(u"TimeEntries", {"time-entries.csv"}, [&] {
            return writeTimeEntries(folder, run.count(u"TimeEntries"), jobs, projects, employees, clock);
        });
    if (!result) return result;
    // Reached only when every step succeeded; a failed run ends without this last report.
    if (progress) progress(u"Done"_qs, 1.0);
    return {};
}

} // namespace kv::VidozoData
