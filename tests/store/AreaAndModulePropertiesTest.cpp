// The properties of areas, their tabs, modules, their inputs and schedules, written through the
// store by key without any window: the rules the windows used to hold (the default symbol and
// icons, the schedule's kinds and its time of day) hold here, every write is one undo step that
// names the key and Undo gives back the saved bytes, and a refused value changes nothing.

#include "store/StoreSupport.h"

#include "core/models/objects/KScreen.h"
#include "core/models/project/AppArea.h"
#include "storage/ProjectArchive.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace areamoduleproperties {

// Quotes and Orders; a table Orders; an area with one tab on Quotes; a module without inputs and
// one with an input.
struct Fixture
{
    // Declared before store because members initialise in declaration order and store binds to the
    // object that f holds. project() is static, so it can be called here before the rest of the
    // fixture exists.
    StoreFixture f{project()};
    ProjectStore& store = *f.store;
    // These pointers are taken once, in the constructor. Undo and Redo can put other objects with
    // the same ids in the project, so the tests use them for ids and read values from the store's
    // current project.
    AppAreaPtr area;
    KelvaModulePtr tidy;
    KelvaModulePtr greet;

    static KelvasterProjectPtr project()
    {
        KelvasterProject::Parts parts;
        for (const auto& name : {u"Quotes"_qs, u"Orders"_qs})
            parts.screens << KScreen::make(name, name);
        // The table shares its name with a screen, yet the two are looked up separately: a badge
        // names the table, a tab names the screen. Nothing is called Stock, which makes that name
        // the refused one for both.
        DatabaseTable orders;
        orders.name = u"Orders"_qs;
        parts.schema.tables = {orders};
        auto tidy = KelvaModule::make(u"Tidy"_qs);
        auto greet = KelvaModule::make(u"Greet"_qs);
        // The single input is what sets this module apart: a schedule that runs on a clock is
        // refused for it, while Tidy accepts one.
        greet->parameters = {std::make_shared<ModuleParameter>(u"who"_qs)};
        parts.modules = {tidy, greet};
        return KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    }

    // The area and tab are made through the store's own commands, so the tab gets linked to the
    // first screen no tab shows, Quotes. The history is reset last, once the setup is complete.
    Fixture()
    {
        area = store.addArea();
        store.addAreaTab(area->id);
        tidy = store.project()->modules[0];
        greet = store.project()->modules[1];
        StoreCore::of(store).resetHistory();
    }
    // Archives the project the store holds at the moment of the call, so it stays right after Undo
    // has replaced objects. Comparing whole snapshots also catches a write that changed something
    // besides the property under test.
    QByteArray saved() const { return ProjectArchive::make(*store.project()).snapshot(); }
};

// One write through the store: what it was told, and the status line it left.
struct Outcome
{
    bool written = false;
    QList<StoreEdit> told;
    // The difference in the undo count across the write, not the total: 1 for a change, 0 for a
    // refusal or for a value that was there already.
    qint64 undoSteps = 0;
    std::optional<QString> status;
};

// Runs one write between a cleared status and a temporary listener, and reports what changed.
// Whether the value itself is right is left to the caller, which looks at the project afterwards.
Outcome writeOnce(Fixture& fixture, const std::function<bool()>& write)
{
    fixture.f.wait(10'000); // no two writes fold into one undo step
    Outcome outcome;
    const qint64 undoBefore = fixture.store.undoCount();
    // Without this, a message left by an earlier refused case could pass for the refusal of this
    // one.
    fixture.store.setStatusMessage(std::nullopt);
    // The listener writes into the local outcome by reference, so it must be disconnected before
    // the function returns; a later edit would otherwise reach a dead object.
    const auto connection = QObject::connect(&fixture.store, &ProjectStore::edited, &fixture.store,
                                             [&](const StoreEdit& edit) { outcome.told.append(edit); });
    outcome.written = write();
    QObject::disconnect(connection);
    outcome.undoSteps = fixture.store.undoCount() - undoBefore;
    outcome.status = fixture.store.statusMessage();
    return outcome;
}

// The cases run in order on one fixture, and each accepted value stays in place for the next.
// Every accepted case must make exactly one undo step, so each value has to differ from the one
// before it.
TEST(AreaAndModulePropertiesTest, AreaAndTabRowsHoldTheirRulesAndEachWriteIsOneUndoStep)
{
    Fixture x;
    const QUuid areaID = x.area->id;
    const QUuid tabID = x.area->tabs.first().id;
    const QUuid orders = x.store.project()->screens[1]->id;
    struct Case
    {
        const char* what;
        PropertyTarget target;
        QString key;
        PropertyValue value;
        std::function<bool(const AppArea&)> holds; // after the write; none: refused
    };
    // Order matters: an empty symbol or icon comes right after "star", so falling back to the
    // default is a real change. Values may be stored in another form than given: "#e11d48" becomes
    // "E11D48", and the screen name "Orders" becomes that screen's id. An empty screen name is
    // accepted and unlinks the tab, whereas an unknown one is refused.
    const Case cases[] = {
        {"a symbol", PropertyTarget::area, u"symbol"_qs, u"star"_qs,
         [](const AppArea& a) { return a.symbol == u"star"_qs; }},
        {"no symbol is the default symbol", PropertyTarget::area, u"symbol"_qs, QString(),
         [](const AppArea& a) { return a.symbol == u"square.grid.2x2"_qs; }},
        {"a name", PropertyTarget::area, u"name"_qs, u"Sales"_qs,
         [](const AppArea& a) { return a.name == u"Sales"_qs; }},
        {"a tint as typed", PropertyTarget::area, u"tint"_qs, u"#e11d48"_qs,
         [](const AppArea& a) { return a.tint == u"E11D48"_qs; }},
        {"a tint that is no colour", PropertyTarget::area, u"tint"_qs, u"red"_qs, nullptr},
        {"a badge of a table", PropertyTarget::area, u"badgeTable"_qs, u"Orders"_qs,
         [](const AppArea& a) { return a.badgeTable == u"Orders"_qs; }},
        {"a badge of no table there is", PropertyTarget::area, u"badgeTable"_qs, u"Stock"_qs, nullptr},
        {"a number for a name", PropertyTarget::area, u"name"_qs, 4.0, nullptr},
        {"a tab's icon", PropertyTarget::areaTab, u"icon"_qs, u"star"_qs,
         [&](const AppArea& a) { return a.tabs.first().icon == u"star"_qs; }},
        {"no tab icon is the default icon", PropertyTarget::areaTab, u"icon"_qs, QString(),
         [&](const AppArea& a) { return a.tabs.first().icon == u"square"_qs; }},
        {"a tab's screen by name", PropertyTarget::areaTab, u"screen"_qs, u"Orders"_qs,
         [&](const AppArea& a) { return a.tabs.first().screenID == orders; }},
        {"a tab's screen no longer there", PropertyTarget::areaTab, u"screen"_qs, u"Stock"_qs, nullptr},
        {"no screen for a tab", PropertyTarget::areaTab, u"screen"_qs, QString(),
         [&](const AppArea& a) { return !a.tabs.first().screenID; }},
        {"a tab's caption", PropertyTarget::areaTab, u"caption"_qs, u"Open"_qs,
         [&](const AppArea& a) { return a.tabs.first().caption == u"Open"_qs; }},
    };
    for (const Case& c : cases) {
        const QByteArray before = x.saved();
        const auto outcome = writeOnce(x, [&] {
            return c.target == PropertyTarget::area ? x.store.setAreaProperty(areaID, c.key, c.value)
                                                    : x.store.setAreaTabProperty(areaID, tabID, c.key, c.value);
        });
        // Looked up after the write and used before the Undo below, so the check sees the area as
        // this write left it.
        const AppArea& area = *x.store.project()->areas.first();
        // An empty function marks a value that must be refused: no edit told, no undo step, a
        // warning in the status line and the same saved bytes.
        if (!c.holds) {
            EXPECT_FALSE(outcome.written) << c.what;
            EXPECT_TRUE(outcome.told.isEmpty()) << c.what;
            EXPECT_EQ(outcome.undoSteps, 0) << c.what;
            EXPECT_TRUE(outcome.status && !outcome.status->isEmpty()) << c.what << ": the refusal is said";
            EXPECT_EQ(x.store.statusKind(), StoreStatusKind::warning) << c.what;
            EXPECT_EQ(x.saved(), before) << c.what;
            continue;
        }
        EXPECT_TRUE(outcome.written) << c.what;
        EXPECT_TRUE(c.holds(area)) << c.what;
        EXPECT_EQ(outcome.undoSteps, 1) << c.what;
        // ASSERT rather than EXPECT, because first() below must not be called on an empty list.
        ASSERT_EQ(outcome.told.size(), 1) << c.what;
        // The edit names the object that holds the key, so a tab's write carries the tab's id and
        // not its area's.
        const QUuid id = c.target == PropertyTarget::area ? areaID : tabID;
        EXPECT_EQ(outcome.told.first(), StoreEdit::ofProjectParts().writing(c.target, id, c.key)) << c.what;
        EXPECT_TRUE(outcome.told.first().onlyWrote({PropertyTarget::area, PropertyTarget::areaTab})) << c.what;
        // Taken before Undo so that Redo can be compared with it. Redo also leaves the value in
        // place, which the next case builds on.
        const QByteArray after = x.saved();
        x.store.undo();
        EXPECT_EQ(x.saved(), before) << c.what << ": Undo gives back the saved bytes";
        x.store.redo();
        EXPECT_EQ(x.saved(), after) << c.what;
    }
    EXPECT_FALSE(x.store.setAreaProperty(areaID, u"tabs", QString())) << "no row, no write";
    EXPECT_FALSE(x.store.setAreaTabProperty(areaID, QUuid::createUuid(), u"caption", u"A"_qs)) << "no such tab";
}

// Works like the area test, with one difference: a case may set the value that is already there,
// which is accepted but makes no undo step and tells no edit.
TEST(AreaAndModulePropertiesTest, ModuleInputAndScheduleRowsHoldTheirRulesAndEachWriteIsOneUndoStep)
{
    Fixture x;
    const QUuid tidy = x.tidy->id;
    const QUuid greet = x.greet->id;
    const QUuid input = x.greet->parameters.first()->id;
    using Kind = ModuleSchedule::Kind;
    struct Case
    {
        const char* what;
        PropertyTarget target;
        // The module the edit is expected to name. For an input it is the owning module, although
        // the write itself is given only the input's id.
        QUuid module;
        QString key;
        PropertyValue value;
        std::function<bool()> holds; // after the write; none: refused
    };
    // Undo and Redo bring new modules with the same ids: each case looks them up afresh.
    const auto current = [&](const QUuid& id) -> const KelvaModule& { return *x.store.project()->module(id); };
    // The schedule cases form a chain: daily starts at 3:00, hour 31 is held to 23, minute 7.9 is
    // cut to 7, and choosing daily again keeps 23:07 instead of going back to 3:00. A number out
    // of range is thus corrected, while a text for the hour or an unknown kind is refused.
    const Case cases[] = {
        {"an icon", PropertyTarget::module, tidy, u"icon"_qs, u"star"_qs, [&] { return current(tidy).icon == u"star"_qs; }},
        {"no icon is the default icon", PropertyTarget::module, tidy, u"icon"_qs, QString(),
         [&] { return current(tidy).icon == u"cube"_qs; }},
        {"a summary", PropertyTarget::module, tidy, u"summary"_qs, u"Sweeps up"_qs,
         [&] { return current(tidy).summary == u"Sweeps up"_qs; }},
        {"daily starts at three", PropertyTarget::schedule, tidy, u"kind"_qs, u"daily"_qs,
         [&] { return current(tidy).schedule == ModuleSchedule::daily(3, 0); }},
        {"an hour past the day's end is the last hour", PropertyTarget::schedule, tidy, u"hour"_qs, 31.0,
         [&] { return current(tidy).schedule == ModuleSchedule::daily(23, 0); }},
        {"a minute keeps its whole part", PropertyTarget::schedule, tidy, u"minute"_qs, 7.9,
         [&] { return current(tidy).schedule == ModuleSchedule::daily(23, 7); }},
        {"daily again keeps the time", PropertyTarget::schedule, tidy, u"kind"_qs, u"daily"_qs,
         [&] { return current(tidy).schedule == ModuleSchedule::daily(23, 7); }},
        {"every hour", PropertyTarget::schedule, tidy, u"kind"_qs, u"everyHour"_qs,
         [&] { return current(tidy).schedule.kind == Kind::everyHour; }},
        {"a schedule there is not", PropertyTarget::schedule, tidy, u"kind"_qs, u"weekly"_qs, nullptr},
        {"a text for the hour", PropertyTarget::schedule, tidy, u"hour"_qs, u"nine"_qs, nullptr},
        {"a module with inputs on a clock", PropertyTarget::schedule, greet, u"kind"_qs, u"everyMinute"_qs, nullptr},
        {"a module with inputs at an hour", PropertyTarget::schedule, greet, u"hour"_qs, 9.0, nullptr},
        {"a module with inputs runs when called", PropertyTarget::schedule, greet, u"kind"_qs, u"never"_qs,
         [&] { return current(greet).schedule.kind == Kind::never; }},
        {"an input's name", PropertyTarget::moduleInput, greet, u"name"_qs, u"whom"_qs,
         [&] { return current(greet).parameters.first()->name == u"whom"_qs; }},
        {"an input's kind", PropertyTarget::moduleInput, greet, u"kind"_qs, u"Number"_qs,
         [&] { return current(greet).parameters.first()->kind == ModuleParameter::Kind::number; }},
        {"a kind of input there is not", PropertyTarget::moduleInput, greet, u"kind"_qs, u"Date"_qs, nullptr},
    };
    for (const Case& c : cases) {
        const QByteArray before = x.saved();
        // A schedule has no id of its own, so its edits carry the module's id, as the module's own
        // properties do.
        const QUuid id = c.target == PropertyTarget::moduleInput ? input : c.module;
        const auto outcome = writeOnce(x, [&] {
            switch (c.target) {
            case PropertyTarget::module: return x.store.setModuleProperty(c.module, c.key, c.value);
            case PropertyTarget::schedule: return x.store.setScheduleProperty(c.module, c.key, c.value);
            default: return x.store.setModuleInputProperty(input, c.key, c.value);
            }
        });
        if (!c.holds) {
            EXPECT_FALSE(outcome.written) << c.what;
            EXPECT_TRUE(outcome.told.isEmpty()) << c.what;
            EXPECT_EQ(outcome.undoSteps, 0) << c.what;
            EXPECT_TRUE(outcome.status && !outcome.status->isEmpty()) << c.what << ": the refusal is said";
            EXPECT_EQ(x.saved(), before) << c.what;
            continue;
        }
        EXPECT_TRUE(outcome.written) << c.what;
        EXPECT_TRUE(c.holds()) << c.what;
        // Reached by "daily again keeps the time", where 23:07 is set over 23:07. The write still
        // returns true, so true means the value was accepted, not that the project changed.
        if (x.saved() == before) {
            // A value the module had already is no change.
            EXPECT_EQ(outcome.undoSteps, 0) << c.what;
            EXPECT_TRUE(outcome.told.isEmpty()) << c.what;
            continue;
        }
        EXPECT_EQ(outcome.undoSteps, 1) << c.what;
        ASSERT_EQ(outcome.told.size(), 1) << c.what;
        EXPECT_EQ(outcome.told.first(), StoreEdit::ofModule(c.module).writing(c.target, id, c.key)) << c.what;
        // The status was cleared before the write, so this shows that an accepted change leaves no
        // message.
        EXPECT_EQ(outcome.status, std::nullopt) << c.what;
        const QByteArray after = x.saved();
        x.store.undo();
        EXPECT_EQ(x.saved(), before) << c.what << ": Undo gives back the saved bytes";
        x.store.redo();
        EXPECT_EQ(x.saved(), after) << c.what;
    }
    EXPECT_FALSE(x.store.setModuleProperty(QUuid::createUuid(), u"icon", u"star"_qs)) << "no such module";
    EXPECT_FALSE(x.store.setModuleInputProperty(QUuid::createUuid(), u"name", u"a"_qs)) << "no such input";
}

TEST(AreaAndModulePropertiesTest, ANewModuleAndItsCallAreOneUndoStep)
{
    Fixture x;
    const StepOwner owner = StepOwner::module(x.greet->id);
    const auto call = x.store.addStep(ActionVerb::callModule, owner);
    // A second step of another kind, used at the end to show that only a Call Module step can be
    // given a module.
    const auto alert = x.store.addStep(ActionVerb::showAlert, owner);
    ASSERT_TRUE(call && alert);
    // Taken after both steps were added, so one Undo must remove the new module and the link to it
    // but keep the steps.
    const QByteArray before = x.saved();
    const qint64 modules = x.store.project()->modules.size();

    const auto outcome = writeOnce(x, [&] { return x.store.addModuleCalledBy(owner, call->id) != nullptr; });
    ASSERT_TRUE(outcome.written);
    EXPECT_EQ(outcome.undoSteps, 1);
    EXPECT_EQ(outcome.told.size(), 1);
    ASSERT_EQ(x.store.project()->modules.size(), modules + 1);
    const auto made = x.store.project()->modules.last();
    // The steps are read again through their owner, so the link is checked in the project and not
    // on the pointer addStep returned.
    EXPECT_EQ(findStep(x.store.ownerSteps(owner), call->id)->moduleID, made->id);
    EXPECT_EQ(made->icon, u"cube"_qs);
    EXPECT_EQ(x.store.editingModuleID(), made->id);
    x.store.undo();
    EXPECT_EQ(x.saved(), before) << "one Undo takes back the module and the call";

    EXPECT_EQ(x.store.addModuleCalledBy(owner, alert->id), nullptr) << "only a Call Module step calls a module";
    // Back to the count from before the new module: Undo removed it, and the refused call added
    // none.
    EXPECT_EQ(x.store.project()->modules.size(), modules);
    // Linking a module that does exist is refused as well, so the step's kind decides and not the
    // module.
    EXPECT_FALSE(x.store.setModuleCall(owner, alert->id, x.tidy->id));
}

} // namespace areamoduleproperties
