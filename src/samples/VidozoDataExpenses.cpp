// Travel expense claims, their lines and the receipts collected for them, in the example's data.

#include "samples/VidozoData.h"
#include "samples/VidozoDataCSVFile.h"
#include "samples/VidozoDataRandomSource.h"

#include <charconv>

namespace kv::VidozoData {

namespace {

// Entries are drawn from these lists by a seeded source, so adding, removing or moving one changes
// the rows that are generated.
constexpr std::array<std::string_view, 9> purposes = {"Commissioning at the customer",
                                                      "Trade fair",
                                                      "Service call",
                                                      "Supplier audit",
                                                      "Training",
                                                      "Annual review meeting",
                                                      "Fault at the customer",
                                                      "Site survey",
                                                      "Acceptance test"};
constexpr std::array<std::string_view, 5> claimStates = {"Draft", "Submitted", "Approved", "Paid", "Queried"};
// "Meals" fills two of the five places, which raises its share of the lines. "Other" has no test
// of its own in writeExpenseLines and is handled by the last branch.
constexpr std::array<std::string_view, 5> lineKinds = {"Meals", "Meals", "Mileage", "Lodging", "Other"};
constexpr std::array<std::string_view, 6> otherDetails = {"Parking", "Taxi",    "Train ticket",
                                                          "Toll",    "Baggage", "Public transport"};

struct ReceiptKind
{
    std::string_view name;
    // In percent: writeReceipts divides by 100.
    double vatRate;
};
constexpr std::array<ReceiptKind, 8> receiptKinds = {{{"Hotel", 7},
                                                      {"Fuel", 19},
                                                      {"Train", 7},
                                                      {"Taxi", 19},
                                                      {"Parking", 19},
                                                      {"Meal", 19},
                                                      {"Flight", 19},
                                                      {"Toll", 19}}};
// The businesses told by their role are made up and name no real firm.
constexpr std::array<std::string_view, 16> vendors = {
    "Hotel Adler",           "Hotel zur Post",    "Fernbahn Deutschland", "Tankhaus",    "Petrolia",
    "Autohof Nord",          "Parkhaus Zentrum",  "Taxi Meier",           "Aerolinda",   "Gasthof Krone",
    "Ristorante Caravaggio", "Alpenbahn Schweiz", "Donaubahn Österreich", "Polderspoor", "Bäckerei Sommer",
    "Tankstelle Süd"};
constexpr std::array<std::string_view, 4> scans = {"doc.text.image", "photo", "doc.richtext",
                                                   "camera.viewfinder"};

// Reads the whole text as a number with a decimal point, whatever the locale. "28.00" gives 28,
// while an empty text or one with anything after the number, such as "28 EUR", gives the fallback.
double rateOr(std::string_view text, double fallback)
{
    double value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return fallback;
    return value;
}

} // namespace

Result writeExpenseClaims(const QString& folder, int count, int employees, const Clock& clock)
{
    auto file = CSVFile::open(dataFilePath(folder, "expense-claims.csv"),
                              {"Number", "Employee", "Purpose", "Country", "From", "To", "Days", "Meals",
                               "Mileage", "Lodging", "Other", "Total", "Status"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    const std::span<const ForeignRate> rates = foreignRates();
    // Keeps the bound of the employee draw at one or more when no employees are asked for.
    const int staff = std::max(1, employees);
    // All draws of this file come from one sequence, so adding, dropping or reordering a draw
    // changes the values of everything after it.
    RandomSource random(0xf7058d450dc84630);
    for (int i = 0; i < count; ++i) {
        const ForeignRate& row = rates[std::size_t(random.below(std::int64_t(rates.size())))];
        const double fullDay = rateOr(row.fullDay, 28.00);
        const double arrival = rateOr(row.arrivalOrDeparture, 14.00);
        const double overnight = rateOr(row.overnight, 20.00);
        // Zero to four nights; zero is a trip that starts and ends on the same day.
        const int nights = int(random.below(5));
        // A trip without a night earns one arrival rate. Otherwise the first and last day earn
        // that rate and the days between the full one: 3 nights at 28 and 14 give 2 × 14 + 2 × 28
        // = 84.
        const double meals = nights == 0 ? arrival : 2 * arrival + (nights - 1) * fullDay;
        // Trips within Germany cover 40 to 900 km, those abroad 0 to 400.
        const std::int64_t kilometres = row.country == "Germany" ? 40 + random.below(861) : random.below(401);
        const double mileage = roundToCents(double(kilometres) * 0.3);
        const double other = double(random.below(181));
        // The latest start is day 880, and four nights later is day 884, so each trip ends at
        // least 16 days before today.
        const int start = int(random.below(881));
        const std::int64_t employee = random.below(staff);
        const std::string_view purpose = random.pick(purposes);
        const double lodging = roundToCents(overnight * nights);
        // Lodging and mileage are rounded to cents before they are added, so the total is built
        // from the same amounts that their columns show.
        const double total = mileage + meals + lodging + other;
        const std::string_view status = random.pick(claimStates);

        // Claim i gets the number RK-600000 + i. The expense lines and receipts rebuild their
        // claim key from the same base and width, so the three must change together.
        file->key("RK-", 600000 + i, 6).key("P-", 10000 + employee, 5).text(purpose).text(row.country);
        file->text(dateText(start, 0, today).view()).text(dateText(start + nights, 0, today).view());
        // Both the first and the last day count, so 3 nights are 4 days.
        file->integer(nights + 1).fixed(meals, 2).fixed(mileage, 2).fixed(lodging, 2).fixed(other, 2);
        file->fixed(total, 2).text(status).endRow();
    }
    // A write that failed in any of the rows above is reported here.
    return file->close();
}

Result writeExpenseLines(const QString& folder, int count, int claims, const Clock& clock)
{
    auto file = CSVFile::open(dataFilePath(folder, "expense-lines.csv"),
                              {"Date", "Country", "Amount", "Kind", "Detail", "Quantity", "Rate", "Claim"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    const std::span<const ForeignRate> rates = foreignRates();
    RandomSource random(0x42b03ddc6a93327b);
    for (int t = 0; t < count; ++t) {
        // Lines of one claim stand next to each other: ten lines over four claims give blocks of
        // 3, 2, 3 and 2. Without claims each line gets index 0 and so RK-600000.
        const std::int64_t claim = parentIndex(t, claims, count);
        // Country and date are drawn for each line by itself and are not read from the claim it
        // belongs to.
        const ForeignRate& row = rates[std::size_t(random.below(std::int64_t(rates.size())))];
        const std::string_view kind = random.pick(lineKinds);
        const DayText date = dateText(int(random.below(881)), 0, today);
        file->text(date.view()).text(row.country);
        // Each branch must write amount, kind, detail, quantity and rate in this order, or the
        // claim key after them would land in the wrong column. The branches also differ in how
        // many draws they make, so the kind of one line affects the values of the lines after it.
        if (kind == "Meals") {
            const bool fullDay = random.fraction() < 0.5;
            const double rate = rateOr(fullDay ? row.fullDay : row.arrivalOrDeparture, 28.00);
            file->fixed(rate, 2).text(kind).text(fullDay ? "Full day (24 h away)"
                                                         : "Arrival or departure day");
            file->text("1").fixed(rate, 2);
        } else if (kind == "Mileage") {
            // 12 to 620 km at 0.30 each: 100 km give an amount of 30.00. The rate is written as
            // text below, so it has to be changed along with the factor.
            const std::int64_t kilometres = 12 + random.below(609);
            file->fixed(double(kilometres) * 0.3, 2).text(kind).text("Own car, every km driven");
            file->integer(kilometres).text("0.30");
        } else if (kind == "Lodging") {
            const double rate = rateOr(row.overnight, 20.00);
            file->fixed(rate, 2).text(kind).text("Overnight flat rate").text("1").fixed(rate, 2);
        } else {
            // Whole amounts from 4 to 140; with quantity 1 the rate equals the amount.
            const double amount = double(4 + random.below(137));
            const std::string_view detail = random.pick(otherDetails);
            file->fixed(amount, 2).text(kind).text(detail).text("1").fixed(amount, 2);
        }
        file->key("RK-", 600000 + claim, 6).endRow();
    }
    return file->close();
}

Result writeReceipts(const QString& folder, int count, int claims, const Clock& clock)
{
    auto file =
        CSVFile::open(dataFilePath(folder, "receipts.csv"), {"Date", "Vendor", "Gross", "Number", "Kind",
                                                             "Net", "VAT", "Claim", "Scan", "Keep Until"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    RandomSource random(0x8e5aee73c75e1ec6);
    for (int i = 0; i < count; ++i) {
        // The same spreading as for the expense lines, so receipts of one claim are neighbours as
        // well.
        const std::int64_t claim = parentIndex(i, claims, count);
        const ReceiptKind& kind = random.pick(receiptKinds);
        // The net amount is a whole number from 6 to 420 plus a drawn fraction.
        const std::int64_t whole = 6 + random.below(415);
        const double net = double(whole) + random.fraction();
        // A net of 100 at rate 7 gives 7 tax and 107 gross. The three stay unrounded until fixed
        // writes them with two decimals.
        const double vat = kind.vatRate * net / 100;
        const double gross = net + vat;
        const DayText date = dateText(int(random.below(881)), 0, today);
        const std::string_view vendor = random.pick(vendors);
        const std::string_view scan = random.pick(scans);
        // The row index is part of the number, so no two receipts of a file share one.
        file->text(date.view()).text(vendor).fixed(gross, 2).key("B-", 70000000 + i, 8).text(kind.name);
        file->fixed(net, 2).fixed(vat, 2).key("RK-", 600000 + claim, 6).text(scan);
        // Ten years after the receipt's own date; a receipt of 2024-02-29 is kept until
        // 2034-02-28.
        file->text(shiftYear(date.view(), 10)).endRow();
    }
    return file->close();
}

} // namespace kv::VidozoData
