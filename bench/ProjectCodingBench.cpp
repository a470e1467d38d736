// How fast a large project turns into JSON and back, is saved and opened, and is snapshotted for undo.
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "storage/ProjectArchive.h"
#include "storage/ProjectIO.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace kv;

namespace {

// A project of `screenCount` screens, each with a list, a few fields and a button with steps.
KelvasterProjectPtr bigProject(int screenCount)
{
    KelvasterProject::Parts parts;
    for (int s = 0; s < screenCount; ++s) {
        auto screen = KScreen::make(QStringLiteral("Screen %1").arg(s), QStringLiteral("Title %1").arg(s));
        screen->scrollForm->append(std::make_shared<KListBox>(QStringLiteral("List%1").arg(s), QStringLiteral("Orders")));
        for (int f = 0; f < 6; ++f)
            screen->scrollForm->append(std::make_shared<KTextField>(QStringLiteral("Field%1_%2").arg(s).arg(f),
                                                                    QStringLiteral("Enter text")));
        screen->scrollForm->append(std::make_shared<KLabel>(QStringLiteral("Label%1").arg(s), QStringLiteral("Total")));
        auto button = std::make_shared<KButton>(QStringLiteral("Save%1").arg(s), QStringLiteral("Save"));
        QList<ActionRulePtr> steps;
        for (int k = 0; k < 10; ++k) {
            auto step = ActionRule::make(k % 2 ? ActionVerb::saveRecord : ActionVerb::showAlert);
            step->stringValue = QStringLiteral("Step %1 of screen %2").arg(k).arg(s);
            step->targetTable = QStringLiteral("Orders");
            steps.append(step);
        }
        button->setHandler(EventHandler::make(ActionTrigger::tapped, steps));
        screen->scrollForm->append(button);
        parts.screens.append(screen);
    }
    DatabaseTable orders;
    orders.name = QStringLiteral("Orders");
    for (int c = 0; c < 6; ++c)
        orders.columns.append(DatabaseColumn{QUuid::createUuid(), QStringLiteral("Column %1").arg(c)});
    for (int r = 0; r < 2000; ++r)
        orders.sampleRows.append({QStringLiteral("K-%1").arg(100000 + r), QStringLiteral("Customer %1").arg(r),
                                  QStringLiteral("2025-01-%1").arg(r % 28 + 1, 2, 10, QChar(u'0')),
                                  QString::number(r * 3.25), QStringLiteral("open"), QStringLiteral("note")});
    parts.schema.tables.append(orders);
    return KelvasterProject::make(QStringLiteral("Big"), QStringLiteral("com.example.big"), parts);
}

void EncodeDecode200Screens(benchmark::State& state)
{
    auto project = bigProject(200);
    for (auto _ : state) {
        QJsonArray screens;
        for (const auto& s : project->screens)
            screens.append(s->encode());
        const QByteArray bytes = QJsonDocument(screens).toJson(QJsonDocument::Compact);
        const QJsonArray back = QJsonDocument::fromJson(bytes).array();
        int decoded = 0;
        for (const auto& value : back)
            decoded += JsonReader::decode(value.toObject(), KScreen::decode).has_value();
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(EncodeDecode200Screens)->Unit(benchmark::kMillisecond);

void SaveAndOpen200Screens(benchmark::State& state)
{
    auto project = bigProject(200);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Big.kelvaster"));
    for (auto _ : state) {
        if (!ProjectIO::save(*project, folder))
            state.SkipWithError("save failed");
        auto loaded = ProjectIO::load(folder);
        if (!loaded)
            state.SkipWithError("open failed");
    }
}
BENCHMARK(SaveAndOpen200Screens)->Unit(benchmark::kMillisecond);

// The save alone, over the previous save of the same project: wall time well above CPU time is
// time spent waiting for the disk.
void Save200Screens(benchmark::State& state)
{
    auto project = bigProject(200);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Big.kelvaster"));
    if (!ProjectIO::save(*project, folder))
        state.SkipWithError("save failed");
    for (auto _ : state)
        if (!ProjectIO::save(*project, folder))
            state.SkipWithError("save failed");
}
BENCHMARK(Save200Screens)->Unit(benchmark::kMillisecond)->UseRealTime();

void UndoSnapshotOf2MegabyteProject(benchmark::State& state)
{
    auto project = bigProject(200);
    const qsizetype size = ProjectArchive::make(*project).snapshot().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectArchive::make(*project).snapshot());
    state.counters["snapshot_MB"] = double(size) / (1024.0 * 1024.0);
}
BENCHMARK(UndoSnapshotOf2MegabyteProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
