// The time clock of the example's data: stampings day by day, the completed working days with
// their balances against each employee's daily target, and each employee's running balance.

#include "samples/VidozoData.h"
#include "samples/VidozoDataCSVFile.h"
#include "samples/VidozoDataRandomSource.h"

namespace kv::VidozoData {

namespace {

constexpr std::array<std::string_view, 4> errandNotes = {"Customer visit", "Parts run", "Site meeting",
                                                         "Post office"};

// Only written for the single stand-in employee when the staff count is below one.
constexpr std::string_view standInName = "Team member";

struct Stamp
{
    std::string_view kind;
    int minute;
    std::string_view note;
};

void writeStamp(CSVFile& file, std::int64_t employee, const DayText& day, const Stamp& stamp)
{
    // The time is appended to a copy, so that the day alone can still go into its own column. The
    // buffer in DayText needs nine characters to spare for the space, the hours and minutes and
    // the seconds. Minute 507 gives 08:27:00.
    DayText at = day;
    char* out = at.chars.data() + at.size;
    const int hour = stamp.minute / 60;
    const int minute = stamp.minute % 60;
    *out++ = ' ';
    *out++ = char('0' + hour / 10 % 10);
    *out++ = char('0' + hour % 10);
    *out++ = ':';
    *out++ = char('0' + minute / 10);
    *out++ = char('0' + minute % 10);
    for (char c : std::string_view(":00"))
        *out++ = c;
    at.size = std::uint8_t(out - at.chars.data());
    file.key("P-", 10000 + employee, 5).text(stamp.kind).text(at.view()).text(day.view()).text(stamp.note);
    file.endRow();
}

} // namespace

// Draws the working days of every employee and returns the completed ones, whether or not the file
// is written: the draws are the same either way, so the balances don't depend on which files are
// wanted. A file that can't be opened or closed gives a failure instead.
std::expected<WorkDays, VidozoDataFailure> writeStampings(const QString& folder, int count, int employees,
                                                          bool writesFile, const Clock& clock)
{
    const int staff = std::max(1, employees);
    // A day has at most six stamps, so 12000 rows for 20 employees cover 100 days. A small count
    // still gives one day, and staff is at least 1, so the divisor isn't zero.
    const int days = std::max(1, count / (staff * 6));
    std::optional<CSVFile> file;
    if (writesFile) {
        auto opened =
            CSVFile::open(dataFilePath(folder, "stampings.csv"), {"Employee", "Kind", "At", "Day", "Note"});
        if (!opened) return std::unexpected(opened.error());
        file.emplace(std::move(*opened));
    }
    const QDate today = clock.today();
    const QTime time = clock.now().toTimeZone(clock.timeZone()).time();
    // An invalid time counts as midnight, so today then has no stamps yet.
    const int minuteNow = time.isValid() ? time.hour() * 60 + time.minute() : 0;

    RandomSource random(0x8705a71f5ce0aa60);
    WorkDays workDays(static_cast<std::size_t>(staff));
    for (int e = 0; e < staff; ++e) {
        // Runs from the oldest day to today, which is k = 0 and day number 900.
        for (int k = days; k >= 0; --k) {
            const int n = 900 - k;
            const QDate date = today.addDays(qint64(n) - 900);
            // Weekends are left out before the draws, so they use up nothing of the sequence.
            if (date.isValid() && date.dayOfWeek() >= Qt::Saturday) continue;
            const DayText day = dateText(n, 0, today);

            const int clockIn = 465 + int(random.below(31));
            const int breakStart = 720 + int(random.below(31));
            const int breakLength = 24 + int(random.below(19));
            const bool errand = random.fraction() < 0.18;
            // Length, start and note are drawn only for an errand, so the number of draws differs
            // from day to day.
            const int errandLength = errand ? 45 + int(random.below(66)) : 0;
            const int working = 475 + int(random.below(71));
            const int breakEnd = breakStart + breakLength;
            const int errandStart = errand ? breakEnd + 20 + int(random.below(71)) : 0;
            const std::string_view note = errand ? random.pick(errandNotes) : std::string_view();
            // The break comes on top of the working time: in at 480, 500 minutes of work and 30 of
            // break give 1010, which is 16:50.
            const int clockOut = clockIn + working + breakLength;

            // Past days count as over, since the latest clock-out, 495 + 545 + 42 = 1082, lies
            // below 1440. Today goes only as far as the present minute, so its later stamps are
            // left out.
            const int reached = k > 0 ? 1440 : minuteNow;
            if (file) {
                std::array<Stamp, 6> stamps;
                std::size_t stampCount = 0;
                stamps[stampCount++] = {"Clock in", clockIn, {}};
                stamps[stampCount++] = {"Break", breakStart, {}};
                stamps[stampCount++] = {"Back", breakEnd, {}};
                if (errand) {
                    stamps[stampCount++] = {"Errand", errandStart, note};
                    stamps[stampCount++] = {"Back", errandStart + errandLength, {}};
                }
                stamps[stampCount++] = {"Clock out", clockOut, {}};
                for (std::size_t s = 0; s < stampCount; ++s)
                    if (reached >= stamps[s].minute) writeStamp(*file, e, day, stamps[s]);
            }
            // A day is completed once its clock-out is reached, so today is missing until then.
            // 500 minutes become 8.33 hours; an errand isn't taken off them.
            if (reached >= clockOut)
                workDays[std::size_t(e)].push_back(
                    {n, roundToCents(working / 60.0), breakLength / 60.0, errandLength / 60.0});
        }
    }
    if (file)
        if (auto closed = file->close(); !closed) return std::unexpected(closed.error());
    return workDays;
}

Result writeWorkDaysAndBalances(const QString& folder, int employees, const std::vector<StaffMember>& roster,
                                const WorkDays& workDays, const Clock& clock)
{
    auto dayFile = CSVFile::open(dataFilePath(folder, "work-days.csv"),
                                 {"Employee", "Date", "Worked", "Break", "Errand", "Target", "Balance"});
    if (!dayFile) return std::unexpected(dayFile.error());
    auto balanceFile = CSVFile::open(dataFilePath(folder, "balances.csv"),
                                     {"Employee", "Name", "Hours", "Balance", "Days", "Updated"});
    if (!balanceFile) return std::unexpected(balanceFile.error());
    const QDate today = clock.today();
    const std::string updated = std::string(dateText(900, 0, today).view()) + " 03:00:00";

    const int staff = std::max(1, employees);
    for (int e = 0; e < staff; ++e) {
        const StaffMember* member = std::size_t(e) < roster.size() ? &roster[std::size_t(e)] : nullptr;
        const double target = roundToCents((member ? member->weeklyHours : 40.0) / 5);
        double totalHours = 0;
        double totalBalance = 0;
        std::size_t dayCount = 0;
        if (std::size_t(e) < workDays.size()) {
            for (const WorkDay& day : workDays[std::size_t(e)]) {
                // Rounded for each day before it is added up, so the total agrees with the rows in
                // the file: 8.33 against a target of 8 gives 0.33.
                const double balance = roundToCents(day.workedHours - target);
                dayFile->key("P-", 10000 + e, 5).text(dateText(day.day, 0, today).view());
                dayFile->fixed(day.workedHours, 2).fixed(day.breakHours, 2).fixed(day.errandHours, 2);
                dayFile->fixed(target, 2).fixed(balance, 2).endRow();
                totalHours += day.workedHours;
                totalBalance += balance;
                ++dayCount;
            }
        }
        // Written even for an employee without completed days, whose totals are then zero.
        balanceFile->key("P-", 10000 + e, 5);
        if (member)
            balanceFile->text(member->name.toStdString());
        else
            balanceFile->text(standInName);
        balanceFile->fixed(roundToCents(totalHours), 2).fixed(roundToCents(totalBalance), 2);
        balanceFile->integer(qint64(dayCount)).text(updated).endRow();
    }
    if (auto closed = dayFile->close(); !closed) return std::unexpected(closed.error());
    return balanceFile->close();
}

} // namespace kv::VidozoData
