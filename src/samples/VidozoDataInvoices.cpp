// Invoice items with the invoices' totals, invoices, tickets and ticket entries of the example's
// data.

#include "samples/VidozoData.h"
#include "samples/VidozoDataCSVFile.h"
#include "samples/VidozoDataRandomSource.h"

namespace kv::VidozoData {

namespace {

constexpr std::array<std::string_view, 5> invoiceStates = {"Open", "Paid", "Overdue", "Reminded",
                                                           "Written off"};
// writeTickets compares these texts with "Resolved" and "Closed" to decide whether a ticket gets a
// closing date, and it draws the index with a literal 5, so renaming or adding a state has to be
// followed there.
constexpr std::array<std::string_view, 5> ticketStates = {"New", "In progress", "Waiting for customer",
                                                          "Resolved", "Closed"};
// Repeated entries act as weights, since pick() draws evenly over the slots: Normal comes up in 3
// of 7 draws, High in 2 of 7, Low and Critical in 1 of 7 each.
constexpr std::array<std::string_view, 7> priorities = {"Low",  "Normal", "Normal",  "Normal",
                                                        "High", "High",   "Critical"};
constexpr std::array<std::string_view, 21> ticketSubjects = {
    "Machine stops after two hours", "Wrong part delivered",
    "Leak at the coupling",          "Display stays dark",
    "Bearing running hot",           "Error F14 on start-up",
    "Delivery incomplete",           "Noise under load",
    "Firmware update needed",        "Calibration out of tolerance",
    "Seal replacement due",          "Sensor reads zero",
    "Overheats above 40 °C",         "Vibration at 1500 rpm",
    "Cable chain worn through",      "Software licence expired",
    "Pressure drops overnight",      "Motor will not start",
    "Return of item ART-4711",       "Annual maintenance due",
    "Emergency stop trips"};
constexpr std::array<std::string_view, 12> entryNotes = {
    "Called the customer back; fault reproduced.", "Sent the log file to development.",
    "Replaced the seal; ran it for an hour.",      "Waiting for the spare part.",
    "Customer confirms it is running again.",      "Escalated to second level.",
    "Measured the pressure over a whole shift.",   "Firmware flashed to 4.2.1.",
    "Cannot reproduce; asked for a video.",        "Agreed a maintenance window for Friday.",
    "Part arrived; fitted the same day.",          "Closed after two weeks without a reply."};
constexpr std::array<std::string_view, 6> entryKinds = {"Call",   "E-mail",        "On site",
                                                        "Remote", "Internal note", "Part ordered"};

// Zero and negative counts give 1 as well, so the employee index drawn from it is then 0.
int staffSize(int employees)
{
    return employees >= 2 ? employees : 1;
}

} // namespace

// Sums the net amounts per invoice while generating the items, and returns them indexed by
// invoice, the form writeInvoices takes. With writesFile false the same loop runs without a file,
// so the totals are the same in both modes. A failure to open or close the file is returned in
// place of the totals.
std::expected<std::vector<double>, VidozoDataFailure> writeInvoiceItems(const QString& folder, int count,
                                                                        int invoices, bool writesFile)
{
    // The clamp comes before the cast because a negative count turned into std::size_t would ask
    // for a huge vector.
    std::vector<double> totals(std::size_t(std::max(invoices, 0)), 0.0);
    std::optional<CSVFile> file;
    if (writesFile) {
        auto opened = CSVFile::open(dataFilePath(folder, "invoice-items.csv"),
                                    {"Position", "Description", "Net", "Quantity", "Unit", "Unit Price",
                                     "VAT Rate", "Article", "Invoice"});
        if (!opened) return std::unexpected(opened.error());
        file.emplace(std::move(*opened));
    }
    RandomSource random(0x7f2fdf62274b7202);
    std::int64_t previousInvoice = -1;
    int position = 1;
    for (int i = 0; i < count; ++i) {
        const std::int64_t invoice = parentIndex(i, invoices, count);
        // Numbering restarts whenever the parent changes, which relies on items of one invoice
        // coming one after another: parents 0, 0, 1 give positions 1, 2, 1.
        position = invoice != previousInvoice ? 1 : position + 1;
        previousInvoice = invoice;
        const Article& article = articles()[std::size_t(random.below(24))];
        const std::int64_t quantity = random.below(30) + 1;
        // The factor runs from 0.92 to just under 1.12, so an article listed at 50.00 is sold for
        // 46.00 to 56.00.
        const double unitPrice = roundToCents(article.unitPrice * (0.92 + random.fraction() * 0.2));
        // Built from the already rounded unit price, so quantity times the printed price gives the
        // printed net.
        const double net = roundToCents(double(quantity) * unitPrice);
        // With no invoices the vector is empty and the amount is dropped; a negative index would
        // become a huge unsigned one and be skipped too.
        if (std::size_t(invoice) < totals.size()) totals[std::size_t(invoice)] += net;
        // Drawn outside the file check on purpose of order: moving it inside would shift every
        // later draw when no file is written, and the totals would then differ between the two
        // modes.
        const std::int64_t number = 1000 + random.below(9000);
        if (file) {
            file->integer(position).text(article.name).fixed(net, 2).integer(quantity).text(article.unit);
            file->fixed(unitPrice, 2).text("19.00").key("ART-", number, 4).key("RE-", 4000000 + invoice, 7);
            file->endRow();
        }
    }
    if (file)
        if (auto closed = file->close(); !closed) return std::unexpected(closed.error());
    // Adding doubles leaves tiny binary remainders, as 0.1 + 0.2 gives 0.30000000000000004, so
    // each sum is brought back to whole cents.
    for (double& total : totals)
        total = roundToCents(total);
    return totals;
}

// Invoice i takes its net from totals[i]; a missing or zero total is replaced by a drawn amount,
// so totals may be shorter than count or empty.
Result writeInvoices(const QString& folder, int count, int customers, int orders,
                     std::span<const double> totals, const Clock& clock)
{
    auto file = CSVFile::open(dataFilePath(folder, "invoices.csv"),
                              {"Number", "Customer", "Order", "Date", "Due", "Net", "VAT Rate", "VAT",
                               "Gross", "Status", "Keep Until"});
    if (!file) return std::unexpected(file.error());
    // Read once before the loop, so a run that passes midnight still dates all rows from the same
    // day.
    const QDate today = clock.today();
    RandomSource random(0x26bc1a41b2bd2b0d);
    for (int i = 0; i < count; ++i) {
        const int day = int(random.below(901));
        const DayText date = dateText(day, 0, today);
        double net = 0;
        if (std::size_t(i) < totals.size() && totals[std::size_t(i)] > 0) {
            net = totals[std::size_t(i)];
        } else {
            // Gives 120 to 42000 plus a fraction. These two draws happen only for invoices without
            // a total, so a change in which invoices have items also moves the later draws of this
            // file.
            const std::int64_t whole = 120 + random.below(41881);
            net = roundToCents(double(whole) + random.fraction());
        }
        const double rate = random.fraction() < 0.93 ? 19.0 : 7.0;
        const std::int64_t customer = random.below(customers);
        const std::int64_t order = random.below(orders);
        // For a net of 100.10 at 19 % this is 19.019, rounded to 19.02; the gross below adds that
        // rounded value and gives 119.12, so the printed columns add up.
        const double vat = roundToCents(net * rate / 100);
        file->key("RE-", 4000000 + i, 7).key("K-", 100000 + customer, 6).key("AB-", 2000000 + order, 7);
        file->text(date.view()).text(dateText(day + 30, 0, today).view());
        file->fixed(net, 2).fixed(rate, 2).fixed(vat, 2).fixed(vat + net, 2);
        file->text(random.pick(invoiceStates)).text(shiftYear(date.view(), 10)).endRow();
    }
    return file->close();
}

// Draws each ticket's fields in the order they are written, except for the status, which comes
// early because it decides whether the row has a closing date.
Result writeTickets(const QString& folder, int count, int customers, int employees, const Clock& clock)
{
    auto file = CSVFile::open(
        dataFilePath(folder, "tickets.csv"),
        {"Number", "Customer", "Opened", "Subject", "Priority", "Status", "Assignee", "Due", "Closed"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    const int staff = staffSize(employees);
    RandomSource random(0xd7a3a4829bd9b8f7);
    for (int i = 0; i < count; ++i) {
        const int day = int(random.below(901));
        const std::size_t status = std::size_t(random.below(5));
        const bool done = ticketStates[status] == "Resolved" || ticketStates[status] == "Closed";
        file->key("TI-", 5000000 + i, 7);
        file->key("K-", 100000 + random.below(customers), 6);
        file->text(dateText(day, 0, today).view());
        file->text(random.pick(ticketSubjects));
        file->text(random.pick(priorities));
        file->text(ticketStates[status]);
        file->key("P-", 10000 + random.below(staff), 5);
        // Due 1 to 14 days after opening; a finished ticket's closing day is drawn separately, 1
        // to 21 days after opening, so it can fall after the due day.
        file->text(dateText(day + 1 + int(random.below(14)), 0, today).view());
        // The empty text keeps the row at nine columns. Only finished tickets take the extra draw,
        // so a different status also moves the draws of the tickets after it.
        if (done)
            file->text(dateText(day + 1 + int(random.below(21)), 0, today).view());
        else
            file->text("");
        file->endRow();
    }
    return file->close();
}

Result writeTicketEntries(const QString& folder, int count, int tickets, int employees, const Clock& clock)
{
    auto file = CSVFile::open(dataFilePath(folder, "ticket-entries.csv"),
                              {"At", "Author", "Note", "Kind", "Minutes", "Ticket"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    const int staff = staffSize(employees);
    RandomSource random(0x301769a31067ffec);
    for (int i = 0; i < count; ++i) {
        // Entries are tied to tickets by position rather than by a draw, and the key below uses
        // the same 5000000 base as writeTickets, so tickets must be the count given there.
        const std::int64_t ticket = parentIndex(i, tickets, count);
        file->text(dateText(int(random.below(901)), 0, today).view());
        file->key("P-", 10000 + random.below(staff), 5);
        file->text(random.pick(entryNotes));
        file->text(random.pick(entryKinds));
        // 5 to 240 minutes.
        file->integer(5 + random.below(236));
        file->key("TI-", 5000000 + ticket, 7).endRow();
    }
    // Nothing in the loop is checked for errors, so the result of close() is what tells the caller
    // whether the rows were written.
    return file->close();
}

} // namespace kv::VidozoData
