// The export's code generation, the analysis of the project and every Swift file of the app, on
// the trading example as a person grows it: its screens once, twice, four and eight times over.
// Every copy is a whole second set of its screens, wired among themselves as the first set is (a
// copied list opens the copied detail screen), and before copying every screen with text fields
// gets a button whose steps read across screens: an Extract into the form of the next such screen,
// a contact picked into it and its opening, and on a screen that shows a record its update (which
// refreshes every screen and list showing the table) and its deletion, beside the example's own
// Fill Form From Row, Open Screen, sort and map steps. The program ends with the sizes' medians of
// processor time, taken in turns so that a busy machine slows them alike, and each doubling's
// exponent (log2 of the ratio of the two sizes), whose goal is a linear generation: under 1.15 at
// every doubling.
#include "BenchSupport.h"
#include "ToolRace.h"
#include "generator/SwiftEmitters.h"
#include "samples/VidozoExampleBuilder.h"

#include "core/models/objects/KButton.h"
#include "core/values/JsonReader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <map>

using namespace kv;

namespace {

constexpr std::array sizes{1, 2, 4, 8};
constexpr double goalExponent = 1.15;

bool hasTextFields(const KScreen& screen)
{
    return std::ranges::any_of(screen.scrollForm->fields,
                               [](const KelvasterObjectPtr& field) { return isTextEntry(field->kind()); });
}

// A button on every screen with text fields that fills the next such screen's form from a letter
// and from a contact, opens it, and, where the screen shows a record, updates and deletes it.
void addFormReaders(KelvasterProject& project)
{
    QList<KScreenPtr> forms;
    for (const auto& screen : project.screens)
        if (hasTextFields(*screen)) forms.append(screen);
    QHash<QUuid, QString> shown;
    {
        const SwiftGenerator analysis(project);
        for (const auto& screen : forms)
            if (const auto table = analysis.formFillSource(*screen)) shown.insert(screen->id, *table);
    }
    for (qsizetype i = 0; i < forms.size(); ++i) {
        const KScreenPtr& next = forms.at((i + 1) % forms.size());
        auto extract = ActionRule::make(ActionVerb::extract);
        extract->sourceObjectID = next->id;
        extract->stringValue = u"Invoice 2291 from Brightwater Ltd, due 14 March, call +44 20 7946 0000"_qs;
        auto contact = ActionRule::make(ActionVerb::pickContact);
        contact->targetObjectID = next->id;
        auto open = ActionRule::make(ActionVerb::openScreen);
        open->targetObjectID = next->id;
        QList<ActionRulePtr> steps{extract, contact, open};
        if (const auto table = shown.constFind(forms.at(i)->id); table != shown.cend()) {
            auto update = ActionRule::make(ActionVerb::updateRecord);
            update->targetTable = *table;
            auto remove = ActionRule::make(ActionVerb::deleteRecord);
            remove->targetTable = *table;
            steps.prepend(update);
            steps.append(remove);
        }
        auto button = std::make_shared<KButton>(u"ReadLetter%1"_qs.arg(i), u"Read a letter"_qs);
        button->setHandler(EventHandler::make(ActionTrigger::tapped, steps));
        forms.at(i)->scrollForm->append(button);
    }
}

// Every value of an "id" key at any depth.
void collectIDs(const QJsonValue& value, QSet<QString>& into)
{
    if (value.isArray()) {
        for (const auto& item : value.toArray()) collectIDs(item, into);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == u"id" && it->isString()) into.insert(it->toString());
            collectIDs(*it, into);
        }
    }
}

// A screen with the handlers of its objects, in the screens' walk order.
QJsonObject screenWithHandlers(const KScreen& screen)
{
    QJsonArray handlers;
    for (const auto& object : screen.allObjects()) {
        QJsonArray own;
        for (const auto& handler : object->handlers) own.append(handler->encode());
        handlers.append(own);
    }
    return QJsonObject{{u"screen"_qs, screen.encode()}, {u"handlers"_qs, handlers}};
}

KScreenPtr decodeScreenWithHandlers(const QJsonObject& json)
{
    auto screen = JsonReader::decode(json.value(u"screen").toObject(), KScreen::decode);
    if (!screen || !*screen) return nullptr;
    const auto objects = (*screen)->allObjects();
    const QJsonArray handlers = json.value(u"handlers").toArray();
    if (handlers.size() != objects.size()) return nullptr;
    for (qsizetype i = 0; i < objects.size(); ++i)
        for (const auto& handler : handlers.at(i).toArray()) {
            auto decoded = JsonReader::decode(handler.toObject(), EventHandler::decode);
            if (!decoded || !*decoded) return nullptr;
            objects[i]->handlers.append(*decoded);
        }
    return *screen;
}

// The trading example with its screens `times` times over: each further set a copy of the first,
// every id its screens declare renewed (so the copies' steps, tabs and links name the copies) and
// each screen's name followed by the set's number.
KelvasterProjectPtr tradingExampleTimes(int times)
{
    auto project = VidozoExample::build(false);
    addFormReaders(*project);
    QList<QJsonObject> originals;
    QSet<QString> declared;
    for (const auto& screen : project->screens) {
        originals.append(screenWithHandlers(*screen));
        collectIDs(originals.last(), declared);
    }
    static const QRegularExpression uuid(u"[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"_qs);
    const QList<KScreenPtr> first = project->screens;
    for (int set = 2; set <= times; ++set) {
        QHash<QString, QString> renewed;
        for (const QString& id : declared) renewed.insert(id, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        for (qsizetype s = 0; s < originals.size(); ++s) {
            QString text = QString::fromUtf8(QJsonDocument(originals.at(s)).toJson(QJsonDocument::Compact));
            QString copied;
            qsizetype from = 0;
            for (auto it = uuid.globalMatch(text); it.hasNext();) {
                const auto match = it.next();
                copied += QStringView(text).sliced(from, match.capturedStart() - from);
                copied += renewed.value(match.captured(), match.captured());
                from = match.capturedEnd();
            }
            copied += QStringView(text).sliced(from);
            auto screen = decodeScreenWithHandlers(QJsonDocument::fromJson(copied.toUtf8()).object());
            if (!screen) {
                std::fprintf(stderr, "could not copy the screen %s\n", qPrintable(first.at(s)->name));
                std::exit(1);
            }
            screen->name = first.at(s)->name + QString::number(set);
            project->screens.append(screen);
        }
    }
    return project;
}

// One generation: the analysis and every file; the bytes written.
qsizetype generate(const KelvasterProject& project)
{
    const SwiftGenerator analysis(project);
    qsizetype bytes = 0;
    for (const auto& file : swiftgen::fileList(analysis).files)
        bytes += file.contents.size();
    return bytes;
}

const KelvasterProjectPtr& projectTimes(int times)
{
    static std::map<int, KelvasterProjectPtr> made;
    auto& project = made[times];
    if (!project) project = tradingExampleTimes(times);
    return project;
}

void CodeGeneration(benchmark::State& state)
{
    const auto& project = projectTimes(int(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = generate(*project));
    state.counters["screens"] = double(project->screens.size());
    state.counters["per_screen"] =
        benchmark::Counter(double(state.iterations()) * double(project->screens.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["code_MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(CodeGeneration)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // `b_CodeGenerationBench --once N` generates once at N times the screens and ends: the run to
    // count instructions of with callgrind, size by size.
    if (argc > 2 && std::string_view(argv[1]) == "--once") {
        const auto& project = projectTimes(std::max(1, std::atoi(argv[2])));
        std::printf("%d screens, %lld bytes\n", int(project->screens.size()), qlonglong(generate(*project)));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Every size in turns, so that a busy machine slows them alike, timed by the processor time of
    // this thread (the generation runs on it alone), which waits for no other program.
    constexpr int rounds = 9;
    std::map<int, std::vector<double>> seconds;
    for (int round = 0; round < rounds; ++round)
        for (int times : sizes) {
            const auto& project = projectTimes(times);
            const double start = bench::threadCpuMs() / 1e3;
            benchmark::DoNotOptimize(generate(*project));
            seconds[times].push_back(bench::threadCpuMs() / 1e3 - start);
        }
    std::printf("\n%-44s %9s %9s %9s  %s\n", "code generation, trading example", "screens", "CPU (s)",
                "exponent", "goal");
    bool met = true;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int times = sizes[i];
        const double median = bench::median(seconds[times]);
        const QString name = u"%1x its screens"_qs.arg(times);
        if (i == 0) {
            std::printf("%-44s %9d %9.3f\n", qPrintable(name), int(projectTimes(times)->screens.size()), median);
            continue;
        }
        const double exponent = std::log2(median / bench::median(seconds[sizes[i - 1]]));
        met = met && exponent < goalExponent;
        std::printf("%-44s %9d %9.3f %9.2f  < %.2f %s\n", qPrintable(name), int(projectTimes(times)->screens.size()),
                    median, exponent, goalExponent, exponent < goalExponent ? "met" : "NOT MET");
    }
    std::printf("%-44s %s\n", "linear at every doubling", met ? "MET" : "NOT MET");
    return 0;
}
