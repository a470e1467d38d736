// Every kind of edit through the store with its undo step, and Undo and Redo, on projects of 20,
// 200 and 1,000 screens. An edit's step is timed once the history holds as many steps as it keeps
// (`UndoStepOf`, each step also drops the oldest), and the steps that fill the history of a fresh
// store are timed together (`UndoStepsWhileHistoryGrows`, with the mean step as "step_time").
// "step_bytes" is what the last edit's state holds of its own, unshared with the step before it,
// and "rest_bytes" the whole text of the project beside its screens. The project is the big one of
// the coding benchmark with a module, and a table of customers that one screen lists beside the
// orders that every screen lists (its "Column 1" under that heading).
#include "BigProject.h"
#include "BenchSupport.h"
#include "core/authoring/ObjectProperties.h"
#include "ai/PaperFactory.h"
#include "core/models/papers/PaperBlock.h"
#include "core/models/project/KelvaModule.h"
#include "platform/Clock.h"
#include "store/UndoHistory.h"
#include "support/StoreMarks.h"

#include <QTimeZone>

using namespace kv;

namespace {

struct UndoBench
{
    QTemporaryDir folder;
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 1, 1), QTime(9, 0), QTimeZone::utc()));
    std::unique_ptr<ProjectStore> store;
    QUuid moduleID;
    KScreenPtr middle;

    explicit UndoBench(int screens)
    {
        auto project = bench::bigProject(screens);
        DatabaseTable customers;
        customers.name = u"Customers"_qs;
        customers.columns.append(DatabaseColumn{QUuid::createUuid(), u"Name"_qs});
        project->schema.tables.append(customers);
        middle = project->screens[screens / 2];
        labelName = u"Label%1"_qs.arg(screens / 2);
        middle->scrollForm->append(std::make_shared<KListBox>(u"CustomerList"_qs, u"Customers"_qs));
        auto module = KelvaModule::make(u"Refresh"_qs);
        for (int k = 0; k < 10; ++k) {
            auto step = ActionRule::make(ActionVerb::showAlert);
            step->stringValue = u"Module step %1"_qs.arg(k);
            module->steps.append(step);
        }
        moduleID = module->id;
        project->modules.append(module);
        ProjectStore::Services services;
        services.clock = clock;
        services.settings = std::make_shared<QSettings>(folder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
        services.samplesFolder = folder.filePath(u"Samples"_qs);
        store = std::make_unique<ProjectStore>(std::move(project), std::nullopt, services);
        paper = store->addPaper(PaperFactory::Purpose::letter, std::nullopt);
        block = store->addBlock(PaperBlockKind::heading, paper, nullptr);
        store->addBlock(PaperBlockKind::paragraph, paper, block);
        kv::test::markChanged(*store);
    }
    QString labelName;
    KelvasterPaperPtr paper;
    PaperBlockPtr block;

    KelvasterObjectPtr label() const { return store->project()->screen(middle->id)->object(labelName); }
    // Each edit its own undo step.
    void later() { clock->advance(2000); }
};

enum class Edit { oneObject, inspectorRow, appObject, appSetting, tableRename, tableOfEveryScreenRenamed,
                  columnRename, columnOfEveryScreenRenamed, screenAdded, moduleEdited, moduleStepEdited,
                  paperBlockMoved };

[[gnu::noinline]] void editOnce(UndoBench& b, Edit edit, int n)
{
    auto& store = *b.store;
    switch (edit) {
    case Edit::oneObject:
        store.setObjectProperty(b.label(), u"text", PropertyValue(u"Total %1"_qs.arg(n)));
        break;
    case Edit::inspectorRow: {
        const auto screen = store.project()->screen(b.middle->id);
        store.setObjectProperty(screen, u"title", PropertyValue(u"Title %1"_qs.arg(n)));
        break;
    }
    case Edit::appObject:
        store.renameObject(store.project()->app, u"App%1"_qs.arg(n));
        break;
    case Edit::appSetting:
        store.setSettingsProperty(u"cloud.container", PropertyValue(u"iCloud.%1"_qs.arg(n)));
        break;
    case Edit::tableRename:
        store.renameTable(n % 2 ? u"Customers"_qs : u"Clients"_qs, n % 2 ? u"Clients"_qs : u"Customers"_qs);
        break;
    case Edit::tableOfEveryScreenRenamed:
        store.renameTable(n % 2 ? u"Orders"_qs : u"Sales"_qs, n % 2 ? u"Sales"_qs : u"Orders"_qs);
        break;
    case Edit::columnRename: {
        const QString table = store.project()->schema.tables.last().name;
        store.renameColumn(n % 2 ? u"Name"_qs : u"Full name"_qs, n % 2 ? u"Full name"_qs : u"Name"_qs, table);
        break;
    }
    case Edit::columnOfEveryScreenRenamed:
        // Every screen's list of orders shows this column: its heading follows the name.
        store.renameColumn(n % 2 ? u"Column 1"_qs : u"Amount"_qs, n % 2 ? u"Amount"_qs : u"Column 1"_qs, u"Orders"_qs);
        break;
    case Edit::screenAdded:
        store.addScreen();
        break;
    case Edit::moduleEdited:
        store.setModuleProperty(b.moduleID, u"summary", PropertyValue(u"Shown %1"_qs.arg(n)));
        break;
    case Edit::moduleStepEdited: {
        const auto owner = StepOwner::module(b.moduleID);
        store.setStepProperty(owner, store.ownerSteps(owner).last()->id, u"stringValue"_qs,
                              PropertyValue(u"Step %1"_qs.arg(n)));
        break;
    }
    case Edit::paperBlockMoved:
        store.movePaperBlock(b.paper, b.block->id, n % 2 ? 1 : -1);
        break;
    }
}

// The bytes the state now holds that the undo step before it does not share with it: what one
// more step of the history costs, beside the rows, which are shared with the project.
double unsharedSnapshotBytes(const ProjectStore& store)
{
    if (store.undoStack().isEmpty() || !store.lastSnapshot()) return -1;
    const StoreSnapshot& before = store.undoStack().last();
    const StoreSnapshot& now = *store.lastSnapshot();
    double own = double(now.screens.size()) * sizeof(StoreSnapshot::Screen) +
                 double(now.modules.size() + now.papers.size() + now.tables.size()) * sizeof(QByteArray);
    // Each array the snapshot holds its bytes in, and the pieces or replacement each screen's text
    // holds beside them.
    const auto arrays = [](const StoreSnapshot& snapshot, const auto& visit) {
        visit(snapshot.archive);
        visit(snapshot.appHandlers);
        for (const auto& screen : snapshot.screens)
            for (const PiecedText* text : {&screen.screen, &screen.handlers})
                text->forEachArray(visit);
        for (const auto* list : {&snapshot.modules, &snapshot.papers, &snapshot.tables})
            for (const QByteArray& piece : *list)
                visit(piece);
    };
    const auto forms = [](const StoreSnapshot& snapshot, const auto& visit) {
        for (const auto& screen : snapshot.screens)
            for (const PiecedText* text : {&screen.screen, &screen.handlers})
                if (text->form()) visit(*text);
    };
    QSet<const void*> heldForms;
    forms(before, [&heldForms](const PiecedText& text) { heldForms.insert(text.form()); });
    QSet<const void*> countedForms;
    forms(now, [&](const PiecedText& text) {
        if (heldForms.contains(text.form()) || countedForms.contains(text.form())) return;
        countedForms.insert(text.form());
        own += double(text.formBytes());
    });
    QSet<const char*> held;
    arrays(before, [&held](const QByteArray& array) { held.insert(array.constData()); });
    QSet<const char*> counted;
    arrays(now, [&](const QByteArray& array) {
        if (array.isEmpty() || held.contains(array.constData()) || counted.contains(array.constData())) return;
        counted.insert(array.constData());
        own += double(array.size());
    });
    return own;
}

// One timed step: the edit, a moment after the one before so that it is a step of its own. Kept
// apart from the untimed edits that fill the history, so that callgrind can count it alone
// (--toggle-collect on this function).
[[gnu::noinline]] void timedEdit(UndoBench& b, Edit edit, int n)
{
    b.later();
    editOnce(b, edit, n);
}

// The project stays the size measured: a screen added goes again, untimed.
void keepSize(benchmark::State* state, UndoBench& b, Edit edit)
{
    if (edit != Edit::screenAdded) return;
    if (state) state->PauseTiming();
    b.store->project()->screens.removeLast();
    if (state) state->ResumeTiming();
}

void countStep(benchmark::State& state, const UndoBench& b, Edit edit)
{
    state.counters["undo_steps"] = double(b.store->undoCount());
    const double bytes = unsharedSnapshotBytes(*b.store);
    state.counters["step_bytes"] = bytes;
    // A table that every screen uses, renamed: less than half a mebibyte a step at 1,000 screens.
    if (edit == Edit::tableOfEveryScreenRenamed && state.range(0) >= 1000)
        state.SetLabel(bytes >= 0 && bytes < 512 * 1024 ? "goal < 0.5 MiB a step: MET" : "goal < 0.5 MiB a step: NOT MET");
    // What the rest of the project beside its screens takes joined: what each step held of its own
    // while the rest was written whole at every step.
    state.counters["rest_bytes"] = b.store->lastSnapshot() ? double(b.store->lastSnapshot()->restText().size()) : -1;
}

// The edit's step with the history at its cap: every step drops the oldest.
void UndoStepOf(benchmark::State& state, Edit edit)
{
    UndoBench b(int(state.range(0)));
    int n = 0;
    while (b.store->undoCount() < UndoHistory::keptSteps) {
        b.later();
        editOnce(b, edit, ++n);
        keepSize(nullptr, b, edit);
    }
    for (auto _ : state) {
        timedEdit(b, edit, ++n);
        keepSize(&state, b, edit);
    }
    countStep(state, b, edit);
}

// The edit's steps while the history grows: each iteration makes a fresh store, untimed, and times
// the steps the history keeps from it, one edit each; "step_time" is the mean time of one of them.
void UndoStepsWhileHistoryGrows(benchmark::State& state, Edit edit)
{
    std::unique_ptr<UndoBench> b;
    for (auto _ : state) {
        state.PauseTiming();
        b.reset();
        b = std::make_unique<UndoBench>(int(state.range(0)));
        state.ResumeTiming();
        for (int n = 1; n <= UndoHistory::keptSteps; ++n) {
            timedEdit(*b, edit, n);
            keepSize(&state, *b, edit);
        }
    }
    if (b) countStep(state, *b, edit);
    state.counters["step_time"] = benchmark::Counter(double(state.iterations() * UndoHistory::keptSteps),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Undo (or Redo) of an edit, each of three edits its own step; the step back the other way is not
// measured.
void UndoOrRedo(benchmark::State& state, bool redo, Edit edit)
{
    UndoBench b(int(state.range(0)));
    for (int n = 1; n <= 3; ++n) {
        b.later();
        editOnce(b, edit, n);
    }
    for (auto _ : state) {
        if (redo) {
            state.PauseTiming();
            b.store->undo();
            state.ResumeTiming();
            b.store->redo();
        } else {
            b.store->undo();
            state.PauseTiming();
            b.store->redo();
            state.ResumeTiming();
        }
    }
}

#define KV_UNDO_SIZES ->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)

#define KV_UNDO_STEP_ROWS(bench)                                                                                   \
    BENCHMARK_CAPTURE(bench, oneObject, Edit::oneObject) KV_UNDO_SIZES;                                             \
    BENCHMARK_CAPTURE(bench, inspectorRow, Edit::inspectorRow) KV_UNDO_SIZES;                                       \
    BENCHMARK_CAPTURE(bench, appObject, Edit::appObject) KV_UNDO_SIZES;                                             \
    BENCHMARK_CAPTURE(bench, appSetting, Edit::appSetting) KV_UNDO_SIZES;                                           \
    BENCHMARK_CAPTURE(bench, tableRename, Edit::tableRename) KV_UNDO_SIZES;                                         \
    BENCHMARK_CAPTURE(bench, columnRename, Edit::columnRename) KV_UNDO_SIZES;                                       \
    BENCHMARK_CAPTURE(bench, screenAdded, Edit::screenAdded) KV_UNDO_SIZES;                                         \
    BENCHMARK_CAPTURE(bench, moduleEdited, Edit::moduleEdited) KV_UNDO_SIZES;                                       \
    /* A step of a module from the steps board, and a block of a paper moved from the paper editor. */             \
    BENCHMARK_CAPTURE(bench, moduleStepEdited, Edit::moduleStepEdited) KV_UNDO_SIZES;                               \
    BENCHMARK_CAPTURE(bench, paperBlockMoved, Edit::paperBlockMoved) KV_UNDO_SIZES;                                 \
    /* A table every screen lists and every screen's steps name: every screen changes with its name. */            \
    BENCHMARK_CAPTURE(bench, tableOfEveryScreenRenamed, Edit::tableOfEveryScreenRenamed) KV_UNDO_SIZES;             \
    /* A column that every screen's list shows: every screen changes with its name. */                             \
    BENCHMARK_CAPTURE(bench, columnOfEveryScreenRenamed, Edit::columnOfEveryScreenRenamed) KV_UNDO_SIZES

KV_UNDO_STEP_ROWS(UndoStepOf);
KV_UNDO_STEP_ROWS(UndoStepsWhileHistoryGrows);
BENCHMARK_CAPTURE(UndoOrRedo, undo, false, Edit::oneObject) KV_UNDO_SIZES;
BENCHMARK_CAPTURE(UndoOrRedo, redo, true, Edit::oneObject) KV_UNDO_SIZES;
BENCHMARK_CAPTURE(UndoOrRedo, undoTableOfEveryScreenRenamed, false, Edit::tableOfEveryScreenRenamed) KV_UNDO_SIZES;
BENCHMARK_CAPTURE(UndoOrRedo, redoTableOfEveryScreenRenamed, true, Edit::tableOfEveryScreenRenamed) KV_UNDO_SIZES;

} // namespace

KV_BENCHMARK_MAIN()
