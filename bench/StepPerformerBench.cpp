// How fast the preview plays steps: a row walk of record steps, a search over a big table kept on
// disk (with the memory it takes), and a batch of app tests.

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/AppTestRunner.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewStepPerformer.h"
#include "support/TaskResult.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace kv;
using kv::test::finish;

namespace {

// The second field of statm is the resident size in pages, and the factor 4 takes a page as 4 KiB:
// 2,560 pages give 10,240 KiB. A file that cannot be opened, or a missing field, gives 0.
long residentKiB()
{
    QFile status(u"/proc/self/statm"_qs);
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.value(1).toLong() * 4;
}

DatabaseColumn column(const QString& name)
{
    DatabaseColumn made;
    made.name = name;
    return made;
}

// Each call makes its own performer and defaults object, so no two runtimes share either of them.
std::shared_ptr<PreviewRuntime> newRuntime()
{
    PreviewRuntime::Services services;
    services.performer = PreviewStepPerformer::make();
    services.defaults = std::make_shared<MemoryPreviewDefaults>();
    return PreviewRuntime::make(services);
}

// A walk over 1,000 rows, each filling the form, updating and saving a record, looking a value up
// and adding a column up.
void BM_ForEachRecordSteps(benchmark::State& state)
{
    for (auto _ : state) {
        // The steps save records, so each iteration builds its project and runtime afresh and
        // starts from the same 1,000 rows. All of this stays outside the timing.
        state.PauseTiming();
        auto project = KelvasterProject::make(u"Walk"_qs, u"com.example.walk"_qs);
        DatabaseTable orders;
        orders.name = u"Orders"_qs;
        orders.columns = {column(u"Name"_qs), column(u"Total"_qs)};
        // Row i is "Order i" with total i, so the lookup of "Order 500" below has a match halfway
        // down the starting rows, and their totals add up to 499,500.
        for (int i = 0; i < 1000; ++i)
            orders.sampleRows.append({u"Order "_qs + QString::number(i), QString::number(i)});
        project->schema.tables.append(orders);
        auto screen = KScreen::make(u"Home"_qs, u"Home"_qs);
        auto list = std::make_shared<KListBox>(u"List"_qs, u"Orders"_qs);
        auto name = std::make_shared<KTextField>(u"entryName"_qs, QString(), u"Name"_qs);
        auto total = std::make_shared<KTextField>(u"entryTotal"_qs, QString(), u"Total"_qs);
        // The steps name their list and field by id, so the objects must be on the screen before
        // the runtime starts.
        for (const KelvasterObjectPtr& field : QList<KelvasterObjectPtr>{list, name, total})
            screen->scrollForm->append(field);
        project->screens.append(screen);
        auto fill = ActionRule::make(ActionVerb::fillFormFromRow);
        fill->targetObjectID = list->id;
        auto update = ActionRule::make(ActionVerb::updateRecord);
        update->targetTable = u"Orders"_qs;
        auto save = ActionRule::make(ActionVerb::saveRecord);
        save->targetTable = u"Orders"_qs;
        auto lookup = ActionRule::make(ActionVerb::lookupValue);
        lookup->targetObjectID = total->id;
        lookup->targetTable = u"Orders"_qs;
        lookup->columnName = u"Name"_qs;
        lookup->resultColumn = u"Total"_qs;
        lookup->stringValue = u"Order 500"_qs;
        auto addUp = ActionRule::make(ActionVerb::addUp);
        addUp->targetObjectID = total->id;
        addUp->targetTable = u"Orders"_qs;
        addUp->resultColumn = u"Total"_qs;
        auto walk = ActionRule::make(ActionVerb::forEachRow);
        walk->targetObjectID = list->id;
        // The order counts: the row fills the form before the record is updated and saved. The
        // lookup and the sum both aim at the total field, so the sum comes last. Five steps over
        // 1,000 starting rows make about 5,000 steps an iteration.
        walk->thenSteps = {fill, update, save, lookup, addUp};
        auto runtime = newRuntime();
        // Waiting here for the start to end keeps its work out of the time measured below.
        finish(runtime->start(project, screen->id).then([] { return true; }));
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            finish(runtime->runSteps({walk}, screen, screen, project, std::nullopt, {}, 0)));
    }
}

// main sets this before the benchmarks run, and its temporary folder must outlive them. The big
// table's file lies in the data folder beneath it.
QString g_folder;

// A filter over a table of a million rows kept on disk.
void BM_BigTableSearch(benchmark::State& state)
{
    auto project = KelvasterProject::make(u"Big"_qs, u"com.example.big"_qs);
    DatabaseTable big;
    big.name = u"Big"_qs;
    big.columns = {column(u"Name"_qs), column(u"City"_qs)};
    big.source.kind = TableSource::Kind::file;
    big.source.fileName = u"big.csv"_qs;
    // This must equal the number of rows main writes to the file.
    big.source.knownRowCount = 1000000;
    // The samples follow the pattern of the file's first 300 rows. "City 42" stands in 3 of them
    // (42, 142 and 242) but in 10,000 rows of the file, so the two sources give different numbers
    // of matches.
    for (int i = 0; i < 300; ++i)
        big.sampleRows.append({u"Item "_qs + QString::number(i), u"City "_qs + QString::number(i % 100)});
    project->schema.tables.append(big);
    auto screen = KScreen::make(u"Home"_qs, u"Home"_qs);
    auto list = std::make_shared<KListBox>(u"List"_qs, u"Big"_qs);
    screen->scrollForm->append(list);
    project->screens.append(screen);
    auto runtime = newRuntime();
    // The folder is set before the start, so the runtime knows it from its first read on.
    runtime->setProjectURL(g_folder);
    finish(runtime->start(project, screen->id).then([] { return true; }));
    auto filter = ActionRule::make(ActionVerb::filterList);
    filter->targetObjectID = list->id;
    filter->targetTable = u"Big"_qs;
    filter->columnName = u"City"_qs;
    filter->stringValue = u"City 42"_qs;
    // Taken after the start, so the growth leaves out what the project and the runtime already
    // hold.
    const long before = residentKiB();
    long growth = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            finish(runtime->runSteps({filter}, screen, screen, project, std::nullopt, {}, 0)));
        // Memory is read between searches, so this is the largest size left after one, not the
        // peak during it. Growth starts at 0 and so never turns negative.
        growth = std::max(growth, residentKiB() - before);
    }
    state.counters["shown rows"] = double(runtime->rows(*list).size());
    state.counters["memory growth MiB"] = double(growth) / 1024.0;
}

// Fifty app tests of ten steps each.
void BM_AppTests(benchmark::State& state)
{
    auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs);
    DatabaseTable orders;
    orders.name = u"Orders"_qs;
    orders.columns = {column(u"Name"_qs)};
    orders.sampleRows = {{u"Ann"_qs}, {u"Bob"_qs}};
    project->schema.tables.append(orders);
    auto screen = KScreen::make(u"Home"_qs, u"Home"_qs);
    auto list = std::make_shared<KListBox>(u"Orders"_qs, u"Orders"_qs);
    auto name = std::make_shared<KTextField>(u"entryName"_qs, QString(), u"Name"_qs);
    auto save = std::make_shared<KButton>(u"ButtonSave"_qs, u"Save"_qs);
    auto saving = ActionRule::make(ActionVerb::saveRecord);
    saving->targetTable = u"Orders"_qs;
    auto refresh = ActionRule::make(ActionVerb::loadRecords);
    refresh->targetObjectID = list->id;
    refresh->targetTable = u"Orders"_qs;
    // One tap saves the record and then loads the list again; in the other order the list would be
    // loaded before the new row exists.
    save->setHandler(EventHandler::make(ActionTrigger::tapped, {saving, refresh}));
    for (const KelvasterObjectPtr& field : QList<KelvasterObjectPtr>{list, name, save})
        screen->scrollForm->append(field);
    project->screens.append(screen);

    const auto testStep = [](TestStep::Kind kind, const QString& target, const QString& text = {},
                             std::optional<qint64> count = std::nullopt) {
        TestStep made;
        made.id = QUuid::createUuid();
        made.kind = kind;
        made.target = target;
        made.text = text;
        made.count = count;
        return made;
    };
    AppTest test;
    // The table starts with Ann and Bob, so typing Cy and tapping Save makes the 3 rows expected
    // in table and list. The targets are the words "Name" and "Save", not the object names
    // entryName and ButtonSave. The counts hold only if every run starts from the two sample rows.
    test.steps = {testStep(TestStep::Kind::type, u"Name"_qs, u"Cy"_qs),
                  testStep(TestStep::Kind::tap, u"Save"_qs),
                  testStep(TestStep::Kind::expectAlert, {}, u"Saved"_qs),
                  testStep(TestStep::Kind::expectTableCount, u"Orders"_qs, {}, 3),
                  testStep(TestStep::Kind::expectRowContains, u"Orders"_qs, u"Cy"_qs),
                  testStep(TestStep::Kind::selectRow, u"Orders"_qs, {}, 1),
                  testStep(TestStep::Kind::expectRowCount, u"Orders"_qs, {}, 3),
                  testStep(TestStep::Kind::expectVisible, u"Save"_qs),
                  testStep(TestStep::Kind::expectEnabled, u"Save"_qs),
                  testStep(TestStep::Kind::expectScreen, u"Home"_qs)};
    PreviewRuntime::Services services;
    services.defaults = std::make_shared<MemoryPreviewDefaults>();
    const AppTestRunner runner(services);
    qint64 passed = 0;
    for (auto _ : state) {
        // Reset for each iteration, so the counter shows the last batch alone: 50 when every test
        // passes, not 150 after three. A failed test lowers the number but does not stop the
        // benchmark.
        passed = 0;
        for (int i = 0; i < 50; ++i)
            if (finish(runner.run(test, project, std::nullopt)).verdict == TestResult::Verdict::passed)
                ++passed;
    }
    state.counters["passed"] = double(passed);
}

BENCHMARK(BM_ForEachRecordSteps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigTableSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AppTests)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder; // private to this user, removed at the end
    if (!folder.isValid()) return 1;
    g_folder = folder.path();
    // Opening a file for writing does not create its folder, so the folder has to be made first.
    QDir(g_folder).mkpath(u"data"_qs);
    QFile file(QDir(g_folder).filePath(u"data/big.csv"_qs));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    QByteArray chunk = "Name,City\n";
    for (int i = 0; i < 1000000; ++i) {
        chunk += "Item " + QByteArray::number(i) + ",City " + QByteArray::number(i % 100) + '\n';
        // Writing whenever the chunk passes 1 MiB (1,048,576 bytes) keeps the whole table out of
        // this process's memory, which the search benchmark measures later.
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    // The rows since the last full chunk are still waiting here; without this write the file would
    // end short of a million.
    file.write(chunk);
    // Closing flushes what is still buffered, so the size printed next and the benchmark's reads
    // cover the whole file.
    file.close();
    std::printf("big table: %lld bytes, 1,000,000 rows\n", static_cast<long long>(file.size()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
