// Employees, their payslips with German social contributions and income tax, and the roster
// that the time clock takes from the employees.

#include "samples/VidozoData.h"
#include "samples/VidozoDataCSVFile.h"
#include "samples/VidozoDataRandomSource.h"

#include <cmath>

namespace kv::VidozoData {

namespace {

struct Role
{
    std::string_view name;
    double base;
};

constexpr std::array<Role, 15> roles = {{{"Fitter", 3400},
                                         {"Electrician", 3400},
                                         {"Service technician", 3900},
                                         {"Warehouse operative", 2950},
                                         {"Purchaser", 4400},
                                         {"Sales representative", 4400},
                                         {"Accountant", 3900},
                                         {"Dispatcher", 3400},
                                         {"Designer", 4400},
                                         {"Team leader", 5900},
                                         {"Quality inspector", 2950},
                                         {"Apprentice", 1050},
                                         {"Payroll clerk", 3900},
                                         {"Software developer", 5200},
                                         {"Plant manager", 9800}}};
// Matched by text against the role names in writeEmployees and staffRoster, so a new spelling in
// the roles table has to be made here too, or apprentices would draw their weekly hours like the
// others.
constexpr std::string_view apprentice = "Apprentice";

constexpr std::array<std::string_view, 34> givenNames = {
    "Anna",      "Lukas",   "Marie",  "Jonas",  "Sophie",  "Felix",  "Laura",   "Paul",   "Julia",
    "Tobias",    "Lena",    "Stefan", "Katrin", "Michael", "Sabine", "Thomas",  "Nina",   "Andreas",
    "Claudia",   "Florian", "Petra",  "Daniel", "Miriam",  "Jan",    "Heike",   "Markus", "Eva",
    "Sebastian", "Carla",   "Moritz", "Ute",    "Niklas",  "Greta",  "Johannes"};
constexpr std::array<std::string_view, 30> surnames = {
    "Müller",   "Schmidt",  "Schneider", "Fischer",    "Weber", "Meyer",   "Wagner",  "Becker",
    "Schulz",   "Hoffmann", "Schäfer",   "Koch",       "Bauer", "Richter", "Klein",   "Wolf",
    "Schröder", "Neumann",  "Schwarz",   "Zimmermann", "Braun", "Krüger",  "Hofmann", "Hartmann",
    "Lange",    "Schmitt",  "Werner",    "Krause",     "Meier", "Lehmann"};
constexpr std::array<std::string_view, 10> departments = {"Production", "Service",   "Warehouse",   "Sales",
                                                          "Purchasing", "Accounts",  "Engineering", "Quality",
                                                          "IT",         "Management"};
constexpr std::array<int, 7> taxClasses = {1, 1, 1, 3, 3, 4, 5};
constexpr std::array<int, 8> childCounts = {0, 0, 0, 1, 1, 2, 2, 3};
// Made-up funds; no real health insurer is named.
constexpr std::array<std::string_view, 7> healthFunds = {"Nordkasse",   "BKK Lindenwerk", "IKK Hanseland",
                                                         "Kasse Mitte", "BKK Talsperre",  "Gesundkasse West",
                                                         "KK Alpenland"};
constexpr std::array<double, 7> weeklyHourChoices = {40, 40, 40, 40, 35, 30, 20};
constexpr std::array<std::string_view, 12> months = {"01", "02", "03", "04", "05", "06",
                                                     "07", "08", "09", "10", "11", "12"};

// Shared by writeEmployees and staffRoster, which go through the same sequence to get the same
// names and weekly hours.
constexpr std::uint64_t employeeSeed = 0x5fb02c1654326d9a;

} // namespace

// Takes each share as a percentage of the gross up to a ceiling: health and care stop growing at
// 5812.50, pension and unemployment at 8450. The results stay unrounded, because writePayslips
// works out the taxable income from them before it rounds each to cents.
Contributions contributions(double monthlyGross, bool higherCareRate)
{
    const double healthBase = monthlyGross > 5812.50 ? 5812.50 : monthlyGross;
    const double pensionBase = std::min(monthlyGross, 8450.00);
    // The values fill Contributions by position. A gross of 6000 without the higher care rate
    // gives about 508.59 and 104.63 from the capped 5812.50, then 558.00 and 78.00 from the full
    // 6000.
    return {8.75 * healthBase / 100, (higherCareRate ? 2.4 : 1.8) * healthBase / 100, 9.3 * pensionBase / 100,
            1.3 * pensionBase / 100};
}

// Yearly tax by zones: nothing, two rising curves, then two straight lines. Income and tax are
// both rounded down to whole euros; a negative income falls into the first zone and gives 0.
double incomeTax(double taxableYearly)
{
    const double x = std::floor(taxableYearly);
    double tax = 0;
    if (x < 12349) {
        tax = 0;
    } else if (x < 17800) {
        const double y = (x - 12348) / 10000;
        tax = (914.51 * y + 1400) * y;
    } else if (x < 69879) {
        // 1034.87 is the tax that the zone before reaches at 17799, so the curve has no jump
        // there. For 20000, z is 0.2201 and the tax about 1570.8, cut to 1570.
        const double z = (x - 17799) / 10000;
        tax = (173.10 * z + 2397) * z + 1034.87;
    } else if (x < 277826) {
        tax = 0.42 * x - 11135.63;
    } else {
        tax = 0.45 * x - 19470.38;
    }
    return std::floor(tax);
}

// Fills the rows from one random sequence. staffRoster repeats that sequence without a file, so a
// draw added, dropped or moved here must be matched there, or the balances show names and targets
// of other people.
Result writeEmployees(const QString& folder, int count, const Clock& clock)
{
    auto file = CSVFile::open(dataFilePath(folder, "employees.csv"),
                              {"Number", "Name", "Role", "Department", "Entry Date", "Tax Class", "Children",
                               "Church Tax", "Health Fund", "Gross Monthly", "Weekly Hours"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    RandomSource random(employeeSeed);
    std::string name;
    for (int i = 0; i < count; ++i) {
        const Role& role = random.pick(roles);
        file->key("P-", 10000 + i, 5);
        name.assign(random.pick(givenNames)).append(" ").append(random.pick(surnames));
        file->text(name).text(role.name).text(random.pick(departments));
        // Draws of 0 and 3000 give the day numbers -2200 and 800. writeStampings uses 900 for
        // today, so 800 lies 100 days back.
        file->text(dateText(int(random.below(3001)) - 2200, 0, today).view());
        file->integer(random.pick(taxClasses)).integer(random.pick(childCounts));
        file->text(random.fraction() < 0.42 ? "yes" : "no");
        file->text(random.pick(healthFunds));
        file->fixed(role.base * (0.93 + random.fraction() * 0.18), 2);
        // An apprentice takes no draw for the hours, so the next employee's role comes one draw
        // earlier. staffRoster has the same condition and must keep it.
        file->fixed(role.name == apprentice ? 40.0 : random.pick(weeklyHourChoices), 2).endRow();
    }
    return file->close();
}

// Rebuilds names and weekly hours from the draws alone, so it needs no employees.csv. Entry i
// belongs to the employee numbered 10000 + i, and a count below one gives an empty roster.
std::vector<StaffMember> staffRoster(int employees)
{
    std::vector<StaffMember> roster;
    if (employees < 1) return roster;
    roster.reserve(std::size_t(employees));
    RandomSource random(employeeSeed);
    for (int i = 0; i < employees; ++i) {
        const Role& role = random.pick(roles);
        const std::string_view given = random.pick(givenNames);
        const std::string_view surname = random.pick(surnames);
        // Department, entry day, tax class, children, church tax, health fund and pay: drawn by
        // the employees file, not needed here.
        for (int skipped = 0; skipped < 7; ++skipped)
            random.next();
        StaffMember member;
        member.weeklyHours = role.name == apprentice ? 40.0 : random.pick(weeklyHourChoices);
        member.name = QString::fromUtf8(given.data(), qsizetype(given.size())) + u' ' +
                      QString::fromUtf8(surname.data(), qsizetype(surname.size()));
        roster.push_back(std::move(member));
    }
    return roster;
}

Result writePayslips(const QString& folder, int count, int employees)
{
    auto file = CSVFile::open(dataFilePath(folder, "payslips.csv"),
                              {"Month", "Gross", "Net", "Income Tax", "Church Tax", "Health", "Care",
                               "Pension", "Unemployment", "Employee"});
    if (!file) return std::unexpected(file.error());
    RandomSource random(0xab5adcadb0fd59e5);
    std::string month;
    for (int i = 0; i < count; ++i) {
        const std::int64_t employee = parentIndex(i, employees, count);
        // Position of this payslip among those of its employee, counted from 0. With 240 payslips
        // for 20 employees, employee 3 starts at row 36, so row 40 has k = 4 and the month 05.
        // Without employees the row number is used, which avoids a division by zero.
        const std::int64_t k = employees > 0 ? i - (employee * count) / employees : i;
        const double gross = double(1050 + random.below(9000));
        const bool higherCare = random.fraction() < 0.42;
        const bool church = random.fraction() < 0.42;
        const Contributions c = contributions(gross, higherCare);
        // Worked out for a whole year and held at zero or above. A gross of 3000 with the lower
        // care rate pays 634.50 a month in contributions, which leaves 36000 - 1266 - 7614 = 27120
        // taxable, a yearly tax of 3419 and 284.92 a month.
        const double taxable =
            std::max(0.0, (12 * gross - 1266) - 12 * (c.health + c.care + c.pension + c.unemployment));
        const double tax = roundToCents(incomeTax(taxable) / 12);
        const double churchTax = church ? roundToCents(tax * 0.09) : 0.0;
        const double health = roundToCents(c.health);
        const double care = roundToCents(c.care);
        const double pension = roundToCents(c.pension);
        const double unemployment = roundToCents(c.unemployment);
        // Uses the rounded amounts, the ones the row shows, so that the net and the deductions add
        // up to the gross.
        const double net = gross - tax - churchTax - health - care - pension - unemployment;
        month.assign("2026-").append(months[std::size_t(k % 12)]);
        file->text(month).fixed(gross, 2).fixed(net, 2).fixed(tax, 2).fixed(churchTax, 2);
        file->fixed(health, 2).fixed(care, 2).fixed(pension, 2).fixed(unemployment, 2);
        file->key("P-", 10000 + employee, 5).endRow();
    }
    return file->close();
}

} // namespace kv::VidozoData
