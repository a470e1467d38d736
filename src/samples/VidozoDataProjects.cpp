// Fit-out and building projects, their jobs by trade and the hours booked on them, in the
// example's data.

#include "samples/VidozoData.h"
#include "samples/VidozoDataCSVFile.h"
#include "samples/VidozoDataRandomSource.h"

namespace kv::VidozoData {

namespace {

constexpr std::array<std::string_view, 9> projectKinds = {
    "Shop refit",       "Warehouse extension", "Production line move",
    "Office fit-out",   "Cold store rebuild",  "Loading bay canopy",
    "Showroom refresh", "Workshop expansion",  "Roof plant replacement"};
constexpr std::array<std::string_view, 8> sites = {"Regensburg",  "Rosenheim", "Leipzig",    "Ulm",
                                                   "Bremerhaven", "Hamburg",   "Düsseldorf", "Ottobrunn"};
// "Running" twice, as most projects are under way.
constexpr std::array<std::string_view, 5> projectStates = {"Planned", "Running", "Running", "On hold",
                                                           "Finished"};

// One trade with the job titles that suit it, and the colour its jobs carry.
struct Trade
{
    std::string_view name;
    std::array<std::string_view, 4> steps;
    // Number of filled slots in steps. Trades with fewer than four steps leave the rest as empty
    // views, and writeJobs draws below this count so that no job gets an empty title.
    std::size_t stepCount;
    std::string_view colour;
};

// writeJobs walks this table with h % 9, so nine jobs in a row cover each trade once. That 9 is a
// literal: an added trade would not be used, and a removed one would be read past the end, unless
// it changes too.
constexpr std::array<Trade, 9> trades = {{
    {"Demolition", {"Strip out", "Soft strip", "Clear site"}, 3, "4A90D9"},
    {"Electrics", {"First fix", "Cable pull", "Second fix", "Test and cert"}, 4, "E0803C"},
    {"Plumbing", {"First fix", "Second fix", "Pressure test"}, 3, "5AA469"},
    {"Drywall", {"Stud work", "Boarding", "Skim"}, 3, "C0504D"},
    {"Flooring", {"Screed", "Tiling", "Vinyl"}, 3, "8064A2"},
    {"Paint", {"Mist coat", "Two coats", "Snagging"}, 3, "4BACC6"},
    {"Shopfitting", {"Counters", "Shelving", "Panels"}, 3, "F0A030"},
    {"Signage", {"Fascia", "Wayfinding"}, 2, "7F7F7F"},
    {"Handover", {"Final clean", "Sign off"}, 2, "2E7D6F"},
}};

constexpr std::array<std::string_view, 9> activities = {"On site",
                                                        "Preparation",
                                                        "Rework after inspection",
                                                        "Travel and setup",
                                                        "Coordination with the trade before",
                                                        "Measuring up",
                                                        "Ordering material",
                                                        "Waiting for the lift",
                                                        "Handover with the customer"};

} // namespace

// Project g gets the key 4000 + g, which writeJobs and writeTimeEntries build again from the index
// alone; base and width have to stay the same in all three.
Result writeProjects(const QString& folder, int count, int customers, int employees, const Clock& clock)
{
    auto file = CSVFile::open(dataFilePath(folder, "projects.csv"),
                              {"Number", "Name", "Customer", "Start", "End", "Status", "Budget", "Manager"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    const int staff = std::max(1, employees);
    RandomSource random(0xecc7079b7b186090);
    std::string name;
    for (int g = 0; g < count; ++g) {
        // The step of 9 days is larger than the random part of 0 to 6, so starts rise with the
        // project number: the first falls on day 760 to 766, the second on day 769 to 775.
        const int start = 760 + 9 * g + int(random.below(7));
        // 30 to 140 days.
        const int duration = 30 + int(random.below(111));
        const std::string_view kind = random.pick(projectKinds);
        const std::string_view site = random.pick(sites);
        name.assign(kind).append(" ").append(site);
        const std::int64_t customer = random.below(customers);
        const std::string_view status = random.pick(projectStates);
        // Whole thousands from 18000 to 940000; the next draw adds 0 to 99 cents.
        const double whole = double(18000 + 1000 * random.below(923));
        const double budget = double(random.below(100)) / 100 + whole;
        const std::int64_t manager = random.below(staff);
        file->key("PR-", 4000 + g, 5).text(name).key("K-", 100000 + customer, 6);
        file->text(dateText(start, 0, today).view()).text(dateText(start + duration, 0, today).view());
        file->text(status).fixed(budget, 2).key("P-", 10000 + manager, 5).endRow();
    }
    return file->close();
}

// Deals the jobs out to the projects in turn, so a job's project, round and trade follow from its
// index, and only title, dates, progress, lock and assignee are drawn. With 12 projects, job 27
// belongs to project 3 in round 2 and is a Demolition job.
Result writeJobs(const QString& folder, int count, int projects, int employees, const Clock& clock)
{
    auto file = CSVFile::open(dataFilePath(folder, "jobs.csv"),
                              {"Title", "Trade", "Start", "End", "Progress", "After", "Colour", "Locked",
                               "Assignee", "Number", "Project"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    // At least 1, because the remainder and the division below would otherwise divide by zero.
    const int projectCount = std::max(1, projects);
    const int staff = std::max(1, employees);
    RandomSource random(0x4518fbc8c7addfbd);
    for (int h = 0; h < count; ++h) {
        const int g = h % projectCount;
        const int pass = h / projectCount;
        const Trade& trade = trades[std::size_t(h % 9)];
        // Rounds lie 6 days apart and the random part is at most 3, so the jobs of one project
        // start in round order. Job 27 from the example above starts on day 913 to 916.
        const int start = 892 + 3 * g + 6 * pass + int(random.below(4));
        // Lasts 4 to 18 days, so it can still run when the project's next job starts.
        const int end = start + 4 + int(random.below(15));
        const std::string_view title = trade.steps[std::size_t(random.below(std::int64_t(trade.stepCount)))];
        const std::int64_t progress = random.below(101);
        const bool locked = random.below(10) == 0;
        const std::int64_t assignee = random.below(staff);
        file->text(title)
            .text(trade.name)
            .text(dateText(start, 0, today).view())
            .text(dateText(end, 0, today).view());
        file->integer(progress);
        // Going back projectCount places lands on the same project's job one round earlier: with
        // 12 projects, job 27 follows job 15, and both belong to project 3. The first round has
        // nothing to follow, and after it only every third index gets a predecessor; the others
        // write an empty text to keep the columns in place.
        if (h >= projectCount && h % 3 == 0)
            file->key("JOB-", 70000 + h - projectCount, 6);
        else
            file->text("");
        file->text(trade.colour).text(locked ? "yes" : "no").key("P-", 10000 + assignee, 5);
        file->key("JOB-", 70000 + h, 6).key("PR-", 4000 + g, 5).endRow();
    }
    return file->close();
}

// Deals the entries out to the jobs in turn. Jobs and projects must be the counts given to
// writeJobs, or the keys point to other rows.
Result writeTimeEntries(const QString& folder, int count, int jobs, int projects, int employees,
                        const Clock& clock)
{
    auto file = CSVFile::open(dataFilePath(folder, "time-entries.csv"),
                              {"Date", "Employee", "Hours", "Note", "Rate", "Job", "Project"});
    if (!file) return std::unexpected(file.error());
    const QDate today = clock.today();
    const int jobCount = std::max(1, jobs);
    const int projectCount = std::max(1, projects);
    const int staff = std::max(1, employees);
    RandomSource random(0x9d6aeff614435eea);
    for (int l = 0; l < count; ++l) {
        const int job = l % jobCount;
        // The same rule as in writeJobs, so an entry names the project its job belongs to without
        // reading the jobs file.
        const int project = job % projectCount;
        file->text(dateText(770 + 3 * job + int(random.below(10)), 0, today).view());
        file->key("P-", 10000 + random.below(staff), 5);
        // Half-hour steps from 1.0 to 8.0 hours.
        file->fixed(double(2 + random.below(15)) * 0.5, 1);
        file->text(random.pick(activities));
        // Whole amounts from 62 to 118.
        file->fixed(double(62 + random.below(57)), 2);
        file->key("JOB-", 70000 + job, 6).key("PR-", 4000 + project, 5).endRow();
    }
    return file->close();
}

} // namespace kv::VidozoData
