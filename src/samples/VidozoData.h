#pragma once

// The generators of the trading-business example's CSV data files. Each file is drawn from a
// fixed seed, fixed word lists, key formats and rates, with its days counted back from today,
// so that the same counts on the same day always give the same files and the files point at
// one another by key ("K-100042", "RE-4000007", ...).
//
// Day numbers: day 900 is today, day 0 the day 900 days before it.

#include "platform/Clock.h"
#include "samples/VidozoDataFailure.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv::VidozoData {

using Result = std::expected<void, VidozoDataFailure>;

// The twenty data files, in the order in which they are checked.
inline constexpr std::array<std::string_view, 20> fileNames = {
    "customers.csv",     "quotes.csv",         "orders.csv",    "delivery-notes.csv", "delivery-items.csv",
    "invoices.csv",      "invoice-items.csv",  "stampings.csv", "work-days.csv",      "balances.csv",
    "tickets.csv",       "ticket-entries.csv", "employees.csv", "payslips.csv",       "expense-claims.csv",
    "expense-lines.csv", "receipts.csv",       "projects.csv",  "jobs.csv",           "time-entries.csv"};

// `folder` + "/" + `fileName`.
QString dataFilePath(const QString& folder, std::string_view fileName);

struct City
{
    std::string_view name;
    double latitude;
    double longitude;
};

// The 41 cities that customers live in, in draw order.
std::span<const City> cities();
// Latitude and longitude of a city of the list; looked up through a table built on first use.
std::optional<std::pair<double, double>> cityCoordinates(std::string_view name);

struct Article
{
    std::string_view name;
    std::string_view unit;
    double unitPrice;
};

// The 24 articles and services that delivery and invoice items are drawn from.
std::span<const Article> articles();

// "YYYY-MM-DD" held without allocating, since every row carries a few of them.
struct DayText
{
    std::array<char, 24> chars{};
    std::uint8_t size = 0;

    std::string_view view() const { return {chars.data(), size}; }
    QString toString() const { return QString::fromLatin1(chars.data(), size); }
};

DayText dayText(QDate date);
// The day `day` + `extra` counted from 900 days before `today`; "2026-01-01" where no date
// can be formed.
DayText dateText(int day, int extra, QDate today);

// The text with its leading four-digit year moved by `years`; the text unchanged when its
// first four characters are no whole number. A day that the new year lacks (29 February in a
// common year) becomes the last day of that month, so every shifted day text names a real day.
std::string shiftYear(std::string_view text, int years);
QString shiftYear(const QString& text, int years);

// The parent that child `child` of `children` belongs to when the children are spread over
// `parents` in order, in blocks that differ in size by at most one; 0 without parents.
std::int64_t parentIndex(std::int64_t child, std::int64_t parents, std::int64_t children);

// Halves away from zero.
double roundToCents(double value);

// The names of `fileNames` that `folder` lacks, in list order. A left-over ".part" file is an
// unfinished write and does not count.
QStringList missingFiles(const QString& folder);

// Customers, quotes, orders and deliveries.
Result writeCustomers(const QString& folder, int count, const Clock& clock = *Clock::system());
Result writeQuotes(const QString& folder, int count, int customers, const Clock& clock = *Clock::system());
Result writeOrders(const QString& folder, int count, int customers, int quotes,
                   const Clock& clock = *Clock::system());
Result writeDeliveryNotes(const QString& folder, int count, int customers, int orders,
                          const Clock& clock = *Clock::system());
Result writeDeliveryItems(const QString& folder, int count, int deliveryNotes);

// Invoice items are always worked out, since the invoices take their nets from them; the file is
// written only when `writesFile` is set. Gives the net total of each invoice.
std::expected<std::vector<double>, VidozoDataFailure> writeInvoiceItems(const QString& folder, int count,
                                                                        int invoices, bool writesFile);
Result writeInvoices(const QString& folder, int count, int customers, int orders,
                     std::span<const double> totals, const Clock& clock = *Clock::system());
Result writeTickets(const QString& folder, int count, int customers, int employees,
                    const Clock& clock = *Clock::system());
Result writeTicketEntries(const QString& folder, int count, int tickets, int employees,
                          const Clock& clock = *Clock::system());

// Staff and pay.
struct Contributions
{
    double health = 0;
    double care = 0;
    double pension = 0;
    double unemployment = 0;
    bool operator==(const Contributions&) const = default;
};

// The employee's shares of the social contributions of a monthly gross, not rounded.
Contributions contributions(double monthlyGross, bool higherCareRate);
// The yearly income tax of a taxable yearly amount, in whole euros.
double incomeTax(double taxableYearly);

Result writeEmployees(const QString& folder, int count, const Clock& clock = *Clock::system());
Result writePayslips(const QString& folder, int count, int employees);

// Time clock.
struct WorkDay
{
    int day = 0;
    double workedHours = 0;
    double breakHours = 0;
    double errandHours = 0;
    bool operator==(const WorkDay&) const = default;
};
using WorkDays = std::vector<std::vector<WorkDay>>;

// Draws the stampings of every employee day by day, writes them when `writesFile` is set, and
// gives each employee's completed working days, oldest first.
std::expected<WorkDays, VidozoDataFailure> writeStampings(const QString& folder, int count, int employees,
                                                          bool writesFile,
                                                          const Clock& clock = *Clock::system());

struct StaffMember
{
    double weeklyHours = 40;
    QString name;
    bool operator==(const StaffMember&) const = default;
};
// Each employee's weekly hours and name exactly as "employees.csv" has them.
std::vector<StaffMember> staffRoster(int employees);

Result writeWorkDaysAndBalances(const QString& folder, int employees, const std::vector<StaffMember>& roster,
                                const WorkDays& workDays, const Clock& clock = *Clock::system());

// Travel expenses.
struct ForeignRate
{
    std::string_view country;
    std::string_view fullDay;
    std::string_view arrivalOrDeparture;
    std::string_view overnight;
    std::string_view source;
};
// The 215 rows of the example's foreign travel allowances, Germany first.
std::span<const ForeignRate> foreignRates();

Result writeExpenseClaims(const QString& folder, int count, int employees,
                          const Clock& clock = *Clock::system());
Result writeExpenseLines(const QString& folder, int count, int claims, const Clock& clock = *Clock::system());
Result writeReceipts(const QString& folder, int count, int claims, const Clock& clock = *Clock::system());

// Projects, their jobs and the hours booked on them.
Result writeProjects(const QString& folder, int count, int customers, int employees,
                     const Clock& clock = *Clock::system());
Result writeJobs(const QString& folder, int count, int projects, int employees,
                 const Clock& clock = *Clock::system());
Result writeTimeEntries(const QString& folder, int count, int jobs, int projects, int employees,
                        const Clock& clock = *Clock::system());

// Label of the step about to run and the share of rows done so far.
using Progress = std::function<void(const QString& label, double fraction)>;

// Writes the data files of one scale into `folder` (created with its parents): every file, or
// only those named in `only`. Stops at the first failure; files written before it stay.
Result write(const QString& folder, bool small, const std::optional<QSet<QString>>& only = std::nullopt,
             const Progress& progress = {}, const Clock& clock = *Clock::system());

} // namespace kv::VidozoData
