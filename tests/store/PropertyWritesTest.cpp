// A property written with the value it already has leaves the project as it was, whichever window
// or command writes it: no undo step, no revision, and a saved project stays saved. A change and
// its taking back within one undo step is no step either.

#include "store/StoreSupport.h"

#include "core/authoring/AreaProperties.h"
#include "core/authoring/ModuleProperties.h"
#include "core/authoring/ObjectProperties.h"
#include "core/authoring/PaperProperties.h"
#include "core/authoring/PreferenceProperties.h"
#include "core/authoring/SettingsProperties.h"
#include "core/authoring/StepProperties.h"
#include "core/authoring/TableProperties.h"
#include "core/models/behaviour/StepOwner.h"
#include "core/models/objects/KLabel.h"
#include "core/values/CellText.h"
#include "support/ProjectFixtures.h"
#include "support/StoreMarks.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// What a change leaves behind it.
struct Traces
{
    qint64 revision = 0;
    qint64 undoSteps = 0;
    bool unsaved = false;
    bool operator==(const Traces&) const = default;
};

Traces tracesOf(const ProjectStore& store)
{
    return {store.revision(), store.undoCount(), store.hasUnsavedChanges()};
}

std::ostream& operator<<(std::ostream& out, const Traces& traces)
{
    return out << "revision " << traces.revision << ", " << traces.undoSteps << " undo steps"
               << (traces.unsaved ? ", unsaved" : ", saved");
}

// A table with a column of every type, its sample cells already as each type writes them.
DatabaseTable tableOfEveryType()
{
    DatabaseTable made;
    made.name = u"Things"_qs;
    QStringList cells;
    for (const ColumnType type : allCases<ColumnType>()) {
        DatabaseColumn column;
        column.name = rawText(type);
        column.type = type;
        column.scale = 2;
        made.columns.append(column);
        cells.append(canonicalText(type, u"1"_qs, column.scale).value_or(QString()));
    }
    made.sampleRows = {cells, cells};
    made.source.writeBack.keyColumn = made.columns.first().name;
    return made;
}

// A saved project of a screen holding every kind of object, and a table of every column type.
struct EveryRow
{
    KScreenPtr screen = screenOfEveryKind(u"Home"_qs);
    StoreFixture f{[this] {
        auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, {.screens = {screen}});
        project->schema.tables.append(tableOfEveryType());
        return project;
    }()};
    ProjectStore& store = *f.store;

    EveryRow()
    {
        store.showScreen(screen);
        StoreCore::of(store).resetHistory();
        StoreCore::of(store).setHasUnsavedChanges(false);
    }
};

} // namespace

TEST(PropertyWritesTest, EveryObjectPropertyGivenTheValueItHasChangesNothing)
{
    EveryRow x;
    qsizetype written = 0;
    for (const auto& object : x.screen->allObjects()) {
        for (const ObjectProperty* row : ObjectProperties::all(*object)) {
            for (const auto mode : {PropertyWriteMode::field, PropertyWriteMode::remote}) {
                // As a person does it: the object selected, then its field left as it was.
                x.store.select(object);
                x.f.wait(60000);
                const Traces before = tracesOf(x.store);
                x.store.setObjectProperty(*object, *row, row->valueIn(*x.store.project(), *object), mode);
                EXPECT_EQ(tracesOf(x.store), before)
                    << rawText(object->kind()).toStdString() << "." << row->key.toStdString()
                    << (mode == PropertyWriteMode::remote ? " (remote)" : "");
                ++written;
            }
        }
    }
    EXPECT_GT(written, 200);
}

TEST(PropertyWritesTest, EveryTableAndColumnPropertyGivenTheValueItHasChangesNothing)
{
    EveryRow x;
    const DatabaseTable& table = x.store.project()->schema.tables.first();
    const QUuid id = table.id;
    for (const TableProperty& row : TableProperties::rows()) {
        x.f.wait(60000);
        const Traces before = tracesOf(x.store);
        x.store.setTableProperty(id, row.key, row.valueIn(*x.store.project(), x.store.project()->schema.tables.first()));
        EXPECT_EQ(tracesOf(x.store), before) << row.key.toStdString();
    }
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        for (const ColumnProperty& row : ColumnProperties::rows()) {
            x.f.wait(60000);
            const Traces before = tracesOf(x.store);
            TableColumn column{&x.store.project()->schema.tables.first(), i};
            x.store.setColumnProperty(id, column.column().id, row.key, row.valueIn(*x.store.project(), column));
            EXPECT_EQ(tracesOf(x.store), before) << rawText(column.column().type).toStdString() << "." << row.key.toStdString();
        }
}

// The other tables' rows, each written with the value it has: the app's settings, a setting of its
// settings page, an area and its tab, a module with its input and schedule, a paper with its two
// bands and a block of every kind, and a step of every verb.
TEST(PropertyWritesTest, EveryOtherPropertyGivenTheValueItHasChangesNothing)
{
    EveryRow x;
    ProjectStore& store = x.store;
    KelvasterProject& project = *store.project();
    const AppAreaPtr area = store.addArea();
    store.addAreaTab(area->id);
    const KelvaModulePtr module = store.addModule();
    store.addModuleParameter(module);
    const AppPreference preference = store.addPreference(store.addPreferenceGroup());
    const KelvasterPaperPtr paper = store.addPaper(PaperFactory::Purpose::report, project.schema.tables.first());
    for (const PaperBlockKind kind : allCases<PaperBlockKind>()) store.addBlock(kind, paper, nullptr);
    const auto saved = [&] {
        StoreCore::of(store).resetHistory();
        StoreCore::of(store).setHasUnsavedChanges(false);
    };
    saved();

    qsizetype taken = 0;
    const auto unchanged = [&](const std::string& what, const std::function<bool()>& write) {
        x.f.wait(60000);
        const Traces before = tracesOf(store);
        if (write()) ++taken;
        EXPECT_EQ(tracesOf(store), before) << what;
    };
    const auto named = [](const char* table, const QString& key) { return table + ("." + key.toStdString()); };

    for (const SettingsProperty& row : SettingsProperties::rows())
        unchanged(named("settings", row.key), [&] { return store.setSettingsProperty(row.key, row.valueIn(project, project)); });
    for (const PreferenceProperty& row : PreferenceProperties::rows())
        unchanged(named("preference", row.key), [&] {
            const auto held = std::ranges::find(project.preferences, preference.id, &AppPreference::id);
            return store.setPreferenceProperty(preference.id, row.key, row.valueIn(project, *held));
        });
    for (const AreaProperty& row : AreaProperties::rows())
        unchanged(named("area", row.key), [&] { return store.setAreaProperty(area->id, row.key, row.valueIn(project, *area)); });
    for (const AreaTabProperty& row : AreaProperties::tabRows())
        unchanged(named("area tab", row.key), [&] {
            const AreaTab& tab = area->tabs.first();
            return store.setAreaTabProperty(area->id, tab.id, row.key, row.valueIn(project, tab));
        });
    for (const ModuleProperty& row : ModuleProperties::rows())
        unchanged(named("module", row.key), [&] { return store.setModuleProperty(module->id, row.key, row.valueIn(project, *module)); });
    for (const ModuleInputProperty& row : ModuleProperties::inputRows())
        unchanged(named("module input", row.key), [&] {
            const ModuleParameter& input = *module->parameters.first();
            return store.setModuleInputProperty(input.id, row.key, row.valueIn(project, input));
        });
    for (const ModuleProperty& row : ModuleProperties::scheduleRows())
        unchanged(named("schedule", row.key), [&] { return store.setScheduleProperty(module->id, row.key, row.valueIn(project, *module)); });
    for (const PaperProperty& row : PaperProperties::rows())
        unchanged(named("paper", row.key), [&] { return store.setPaperProperty(paper, row.key, row.valueIn(project, *paper)); });
    for (const PaperBandKind band : allCases<PaperBandKind>())
        for (const PaperProperty& row : PaperBandProperties::rows(band))
            unchanged(named("band", PaperBandProperties::writtenKey(band, row.key)), [&] {
                return store.setPaperBandProperty(paper, band, row.key, row.valueIn(project, *paper));
            });
    for (const PaperBlockPtr& block : paper->blocks)
        for (const PaperBlockProperty& row : PaperBlockProperties::rows())
            if (PaperBlockProperties::offered(*block, row.key))
                unchanged(named(rawText(block->kind).toUtf8().constData(), row.key), [&] {
                    return store.setPaperBlockProperty(paper, block->id, row.key, row.valueIn(project, *block));
                });
    // A step of each verb in turn, as it is made.
    const auto button = x.screen->object(u"Button"_qs);
    ASSERT_TRUE(button);
    const StepOwner owner = StepOwner::handler(button->id, ActionTrigger::tapped);
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        const ActionRulePtr step = store.addStep(verb, owner);
        ASSERT_TRUE(step);
        saved();
        for (const StepProperty& row : StepProperties::rows())
            unchanged(named(rawText(verb).toUtf8().constData(), row.key), [&] {
                return store.setStepProperty(owner, step->id, row.key, row.valueIn(project, StepGap{*step, x.screen}));
            });
        store.deleteStep(step, owner);
    }
    // Most of them took the value (the rest are rows the thing offers no value of).
    EXPECT_GT(taken, 150);
}

// The same write with a new value is one step, so what the tests above see is the write's own
// doing, not a store that marks nothing.
TEST(PropertyWritesTest, AWriteThatChangesTheValueIsAStep)
{
    EveryRow x;
    const auto label = x.screen->object(u"Label"_qs);
    ASSERT_TRUE(label);
    x.f.wait(60000);
    const Traces before = tracesOf(x.store);
    EXPECT_TRUE(x.store.setObjectProperty(label, u"text", u"Total"_qs));
    EXPECT_EQ(tracesOf(x.store), (Traces{before.revision + 1, before.undoSteps + 1, true}));
}

// Typed and taken back before the step ended: no step, and the project as saved as before it. A
// change right after is a step of its own, not part of the step before the one taken back.
TEST(PropertyWritesTest, AStepThatEndsWhereItBeganIsNoStep)
{
    EveryRow x;
    const auto label = x.screen->object(u"Label"_qs);
    ASSERT_TRUE(label);
    const QString text = static_cast<const KLabel&>(*label).text;

    x.f.wait(60000);
    const Traces saved = tracesOf(x.store);
    x.store.setObjectProperty(label, u"text", text + u"x"_qs);
    x.f.wait(200);
    x.store.setObjectProperty(label, u"text", text);
    EXPECT_EQ(x.store.undoCount(), saved.undoSteps);
    EXPECT_FALSE(x.store.hasUnsavedChanges());

    // An earlier step stays what it was when a later one is taken back.
    x.f.wait(60000);
    x.store.setObjectProperty(label, u"text", u"First"_qs);
    x.f.wait(60000);
    x.store.setObjectProperty(label, u"text", u"Second"_qs);
    x.f.wait(200);
    x.store.setObjectProperty(label, u"text", u"First"_qs);
    EXPECT_EQ(x.store.undoCount(), saved.undoSteps + 1);
    EXPECT_TRUE(x.store.hasUnsavedChanges()) << "the earlier step is still unsaved";
    x.f.wait(200);
    x.store.setObjectProperty(label, u"text", u"Third"_qs);
    EXPECT_EQ(x.store.undoCount(), saved.undoSteps + 2);
    x.store.undo();
    EXPECT_EQ(static_cast<const KLabel&>(*x.store.project()->object(label->id)).text, u"First"_qs);

    // Saved in the middle of a step, the step's start is no longer what was saved.
    x.f.wait(60000);
    x.store.setObjectProperty(x.store.project()->object(label->id), u"text", u"Fourth"_qs);
    StoreCore::of(x.store).setHasUnsavedChanges(false);
    x.f.wait(200);
    x.store.setObjectProperty(x.store.project()->object(label->id), u"text", u"First"_qs);
    EXPECT_TRUE(x.store.hasUnsavedChanges());
}
