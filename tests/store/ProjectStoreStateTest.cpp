/*
 * Pins down the state a store starts with and the rules for changing it: which writes send a
 * signal, what assigning a project does to the placeholder and the open sheet, which texts and
 * JSON are read back, and which intelligence service a window's play uses. Tests mostly write
 * through the store's setters and read the state or a signal spy afterwards; the project itself is
 * assigned through StoreCore. A spy's count runs on through its test, so each expected number
 * depends on the writes before it.
 */
#include "store/StoreSupport.h"

#include "preview/DeviceIntelligence.h"
#include "preview/PreviewRuntime.h"
#include "support/StoreMarks.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>

#include <cmath>

using namespace kv;
using namespace kv::test;

TEST(ProjectStoreStateTest, AnUntitledStoreStartsOnItsOneScreen)
{
    StoreFixture f;
    const auto& store = *f.store;
    const auto& project = *store.project();
    EXPECT_EQ(project.name, "Untitled");
    EXPECT_EQ(project.bundleIdentifier, "com.example.untitled");
    ASSERT_EQ(project.screens.size(), 1);
    const auto& screen = *project.screens.first();
    EXPECT_EQ(screen.name, "Screen1");
    EXPECT_EQ(screen.title, "Untitled");
    EXPECT_EQ(screen.navigationBar->name, "NavigationBar1");
    EXPECT_EQ(screen.navigationBar->title, "Untitled");
    EXPECT_EQ(screen.navigationBar->tintColor, "007AFF");
    EXPECT_EQ(screen.scrollForm->name, "ScrollForm1");
    EXPECT_EQ(screen.scrollForm->spacing, 14);
    EXPECT_FALSE(screen.showTabBar);
    // The start screen, the current screen and the selection all hold the id of this one screen.
    EXPECT_EQ(project.startScreenID, screen.id);
    EXPECT_EQ(project.app->name, "App");
    EXPECT_FALSE(project.app->isVisible);
    EXPECT_EQ(project.appSettings.iconSymbol, "app.dashed");
    EXPECT_EQ(project.supportedDeviceSizes,
              (QList<DeviceSize>{DeviceSize::iPhone13, DeviceSize::iPhone16, DeviceSize::iPhone16Pro,
                                 DeviceSize::iPhone16ProMax}));

    EXPECT_FALSE(store.documentURL());
    EXPECT_EQ(store.currentScreenID(), screen.id);
    EXPECT_EQ(store.selectedObjectID(), screen.id);
    EXPECT_EQ(store.deviceSize(), DeviceSize::iPhone16);
    EXPECT_EQ(store.appSheetTab(), "App");
    // Lies below the first revision, 0, so a fresh store's problems do not pass for ones found at
    // that revision.
    EXPECT_EQ(store.problemsRevision(), -1);
    EXPECT_EQ(store.revision(), 0);
    EXPECT_EQ(store.mode(), DesignerMode::design);
    EXPECT_EQ(store.sidebarTab(), ProjectStore::SidebarTab::inspector);
    EXPECT_EQ(store.log().entries().size(), 0);
    EXPECT_EQ(ActivityLog::limit, 200);
    EXPECT_EQ(store.undoCount(), 0);
    // A snapshot exists before the first change, yet it does not count as an undo step.
    EXPECT_TRUE(store.lastSnapshot());
    EXPECT_FALSE(store.hasUnsavedChanges());
}

TEST(ProjectStoreStateTest, TheCurrentScreenOfAProjectWithoutScreensOrWithAStaleStartScreen)
{
    // A project made without parts has no screen at all, unlike the untitled one.
    StoreFixture empty(KelvasterProject::make(u"Empty"_qs, u"com.example.empty"_qs));
    EXPECT_TRUE(empty.store->project()->screens.isEmpty());
    // The id is set even though it names nothing, so a null check on it does not tell whether
    // there is a screen; currentScreen() does.
    EXPECT_FALSE(empty.store->currentScreenID().isNull());
    // The current screen id names no screen: nothing is selected.
    EXPECT_EQ(empty.store->selectedObjectID(), std::nullopt);
    EXPECT_FALSE(empty.store->currentScreen());

    const QUuid stale = QUuid::createUuid();
    KelvasterProject::Parts parts;
    parts.screens = {KScreen::make(u"A"_qs, u"A"_qs)};
    parts.startScreenID = stale;
    StoreFixture f(KelvasterProject::make(u"P"_qs, u"com.example.p"_qs, parts));
    // The stale id is kept as it was given, while looking up the screen falls back to the first
    // one. The two can therefore disagree.
    EXPECT_EQ(f.store->currentScreenID(), stale);
    EXPECT_EQ(f.store->currentScreen(), parts.screens.first());
}

TEST(ProjectStoreStateTest, WritesAnnounceOnlyChangedValues)
{
    StoreFixture f;
    auto& store = *f.store;
    QSignalSpy mode(&store, &ProjectStore::modeChanged);
    QSignalSpy selection(&store, &ProjectStore::selectionIDsChanged);
    QSignalSpy status(&store, &ProjectStore::statusMessageChanged);
    QSignalSpy zoom(&store, &ProjectStore::zoomChanged);
    QSignalSpy pending(&store, &ProjectStore::pendingImportChanged);
    QSignalSpy walking(&store, &ProjectStore::walkingInsideModuleChanged);
    QSignalSpy outcomes(&store, &ProjectStore::tryOutcomesChanged);
    QSignalSpy problems(&store, &ProjectStore::problemsChanged);

    // A new store is already in design mode, so this write changes nothing.
    store.setMode(DesignerMode::design);
    EXPECT_EQ(mode.count(), 0);
    store.setMode(DesignerMode::preview);
    EXPECT_EQ(mode.count(), 1);

    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    store.setSelectionIDs({a, b});
    // The same two ids in another order are the same selection.
    store.setSelectionIDs({b, a});
    EXPECT_EQ(selection.count(), 1);

    // No message and an empty message are different states, so only the first of these two writes
    // is announced.
    store.setStatusMessage(QString());
    EXPECT_EQ(status.count(), 1) << "an empty text over no message is a change";
    store.setStatusMessage(QString());
    EXPECT_EQ(status.count(), 1);

    // NaN is not equal to itself, so both writes count as changes. Of the two writes of 1.5 only
    // the first does, which makes three.
    store.setZoom(std::nan(""));
    store.setZoom(std::nan(""));
    EXPECT_EQ(zoom.count(), 2);
    store.setZoom(1.5);
    store.setZoom(1.5);
    EXPECT_EQ(zoom.count(), 3);

    // Values without equality are announced on every write.
    store.setPendingImport(std::nullopt);
    store.setPendingImport(std::nullopt);
    EXPECT_EQ(pending.count(), 2);
    store.setWalkingInsideModule(nullptr);
    EXPECT_EQ(walking.count(), 1);
    const QList<ExportProblem> found{ExportProblem::make(u"Screen1"_qs, u"Needs a title."_qs)};
    store.setProblems(found);
    // Hands the store its own list back: the write is announced although nothing differs, and the
    // list has to come through intact.
    store.setProblems(store.problems());
    EXPECT_EQ(problems.count(), 2);
    EXPECT_EQ(store.problems(), found);

    store.setTryOutcomes({{a, StepTrace::Outcome::ran}});
    store.setTryOutcomes({{a, StepTrace::Outcome::ran}});
    EXPECT_EQ(outcomes.count(), 1);
    // The same step with another outcome is a change, so the values are compared and not just the
    // keys.
    store.setTryOutcomes({{a, StepTrace::Outcome::skipped}});
    EXPECT_EQ(outcomes.count(), 2);
}

TEST(ProjectStoreStateTest, AssigningTheProjectEndsThePlaceholder)
{
    StoreFixture f;
    auto& store = *f.store;
    QSignalSpy project(&store, &ProjectStore::projectChanged);
    QSignalSpy sheet(&store, &ProjectStore::activeSheetChanged);

    store.setIsPlaceholder(true);
    store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    // Assigning the object the store already holds sends no projectChanged but still ends the
    // placeholder and closes its sheet. Those effects must not depend on the project having
    // changed.
    StoreCore::of(store).setProject(store.project());
    EXPECT_EQ(project.count(), 0) << "the same project object is no change";
    EXPECT_FALSE(store.isPlaceholder());
    EXPECT_FALSE(store.activeSheet());

    // Without the placeholder a shown new-project sheet stays.
    store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    StoreCore::of(store).setProject(ProjectStore::untitledProject());
    EXPECT_EQ(project.count(), 1);
    EXPECT_EQ(store.activeSheet(), ProjectStore::ActiveSheet::newProject);
    // Shown, closed by the first assignment, shown again: three changes. The second assignment
    // adds none.
    EXPECT_EQ(sheet.count(), 3);
}

TEST(ProjectStoreStateTest, FlowTargetsByIdentityTextEqualityAndJSON)
{
    // Fixed so that the expected texts can be written out. It is read from lower case with braces
    // and comes back in upper case without them.
    const QUuid object = QUuid::fromString(u"{6f1c1a52-0c8e-4b47-9a55-12ab34cd56ef}"_qs);
    const ProjectStore::FlowTarget one{QUuid::createUuid(), object, ActionTrigger::tapped};
    const ProjectStore::FlowTarget other{QUuid::createUuid(), object, ActionTrigger::tapped};
    // The id is made of the object and the trigger only, so two targets of different sessions
    // share it. Equality looks at the session too, so an id is not enough to tell targets apart.
    EXPECT_EQ(one.id(), "6F1C1A52-0C8E-4B47-9A55-12AB34CD56EF-Tapped");
    EXPECT_EQ(one.id(), other.id());
    EXPECT_NE(one, other);

    const ProjectStore::FlowTarget shown{object, object, ActionTrigger::tabSelected};
    const QByteArray json = QJsonDocument(shown.encode()).toJson(QJsonDocument::Compact);
    // The trigger is written as its raw text, "Selected" for tabSelected. The keys stand in
    // alphabetical order because Qt's JSON objects keep them sorted.
    EXPECT_EQ(json, "{\"objectID\":\"6F1C1A52-0C8E-4B47-9A55-12AB34CD56EF\",\"sessionID\":"
                    "\"6F1C1A52-0C8E-4B47-9A55-12AB34CD56EF\",\"trigger\":\"Selected\"}");
    EXPECT_EQ(ProjectStore::FlowTarget::fromJSON(json), shown);

    // Each text has one flaw: no session id, an object id that is no UUID, and a trigger text that
    // names no trigger. One of them is enough to refuse the whole target.
    for (
        const QByteArray& bad :
        {QByteArray(R"({"objectID":"6F1C1A52-0C8E-4B47-9A55-12AB34CD56EF","trigger":"Tapped"})"),
         QByteArray(
             R"({"objectID":"x","sessionID":"6F1C1A52-0C8E-4B47-9A55-12AB34CD56EF","trigger":"Tapped"})"),
         QByteArray(
             R"({"objectID":"6F1C1A52-0C8E-4B47-9A55-12AB34CD56EF","sessionID":"6F1C1A52-0C8E-4B47-9A55-12AB34CD56EF","trigger":"Pressed"})")})
        EXPECT_FALSE(ProjectStore::FlowTarget::fromJSON(bad)) << bad.constData();
}

TEST(ProjectStoreStateTest, RawTextsOfModeSidebarAndSheet)
{
    // Raw texts match by exact case. Modes and sidebar tabs begin with a capital and newProject
    // does not, so the spelling cannot be derived from one rule.
    EXPECT_EQ(enumFromRaw<DesignerMode>(u"Design"), DesignerMode::design);
    EXPECT_FALSE(enumFromRaw<DesignerMode>(u"design"));
    EXPECT_EQ(rawText(DesignerMode::preview), "Preview");
    EXPECT_EQ(rawText(ProjectStore::SidebarTab::palette), "Palette");
    EXPECT_EQ(enumFromRaw<ProjectStore::ActiveSheet>(u"newProject"), ProjectStore::ActiveSheet::newProject);
    EXPECT_FALSE(enumFromRaw<ProjectStore::ActiveSheet>(u"NewProject"));
}

TEST(ProjectStoreStateTest, AWindowsOwnPlayListensWithoutTeachingTheProcessServiceTo)
{
    // Returns what the service answered. This relies on dictate calling back before it returns,
    // because heard is a local that is read right after the call.
    const auto dictated = [](Intelligence& intelligence) {
        QString heard;
        intelligence.dictate(u"en"_qs, [&](IntelligenceResult result) { heard = result.text; });
        return heard;
    };
    // The answer of a service that does not listen; the other sentence, expected below, comes from
    // one that tried to. The text therefore shows which behaviour a service has.
    const QString onThePhone = u"Dictate listens on the phone \u2014 this computer stages nothing here."_qs;
    ProjectStore store;
    const auto runtime = store.runtime()->playing();
    ASSERT_TRUE(runtime);
    EXPECT_EQ(runtime->intelligence(), DeviceIntelligence::forDesigner());
    EXPECT_EQ(dictated(*runtime->intelligence()), u"Speech recognition is not available right now."_qs);
    // Asked after the store was made and its own service used, so a listening switch that had
    // leaked into the shared service would show here.
    EXPECT_EQ(dictated(*DeviceIntelligence::shared()), onThePhone);

    // A store given a service of its own plays with it.
    ProjectStore::Services services;
    // The shared service is chosen because it differs from the designer's one, which the store
    // above got without being given any.
    services.intelligence = DeviceIntelligence::shared();
    ProjectStore given(std::move(services));
    EXPECT_EQ(given.runtime()->playing()->intelligence(), DeviceIntelligence::shared());
}
