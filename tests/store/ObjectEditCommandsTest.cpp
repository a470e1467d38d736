// The commands that edit one object, the project's settings or a paper: each marks once, and the
// inspector's property write does what the write leaves to do inside the same undo step.

#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KMap.h"
#include "ai/PaperFactory.h"
#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "storage/ProjectArchive.h"
#include "store/ProjectStore.h"

#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kv;

namespace objectedits {

// One screen with a label and a map, in a store built directly on the project. The store is
// declared last because its initialiser puts the screen, label and map into that project, so they
// must exist by then.
struct Fixture
{
    KScreenPtr screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    std::shared_ptr<KLabel> label = std::make_shared<KLabel>(u"Total"_qs, u"Sum"_qs);
    std::shared_ptr<KMap> map = std::make_shared<KMap>(u"Map"_qs);
    ProjectStore store{[this] {
        screen->scrollForm->fields = {label, map};
        return KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, {.screens = {screen}});
    }(), std::nullopt};

    // Resetting the history lets each test count undo steps from 0.
    Fixture() { StoreCore::of(store).resetHistory(); }
    QByteArray saved() const { return ProjectArchive::make(*store.project()).snapshot(); }
    // Looks up the description of a property that the form of setObjectProperty taking references
    // needs in place of a bare key.
    const ObjectProperty& property(const KelvasterObject& object, QStringView key) const
    {
        const ObjectProperty* found = ObjectProperties::find(object, key);
        EXPECT_NE(found, nullptr);
        return *found;
    }
};

TEST(ObjectEditCommands, ATabBarAskedForIsMadeInTheSameUndoStep)
{
    Fixture f;
    const QByteArray before = f.saved();
    const qint64 revision = f.store.revision();
    // The screen has no tab bar yet. Showing one makes it and selects it, and the flag and the new
    // bar together count as one revision and one undo step.
    ASSERT_TRUE(f.store.setObjectProperty(*f.screen, f.property(*f.screen, u"showTabBar"), true));
    EXPECT_EQ(f.store.revision(), revision + 1);
    EXPECT_EQ(f.store.undoCount(), 1);
    ASSERT_TRUE(f.screen->tabBar);
    EXPECT_EQ(f.store.selectedObjectID(), f.screen->tabBar->id);
    f.store.undo();
    EXPECT_TRUE(f.saved() == before);
    // The screen is asked for again from the store, because the fixture's pointer need not be the
    // copy that the undo brought back.
    EXPECT_FALSE(f.store.currentScreen()->tabBar);
}

TEST(ObjectEditCommands, ShowingWhereThePhoneIsAsksForTheLocationOnce)
{
    Fixture f;
    QSignalSpy asks(&f.store, &ProjectStore::permissionAskChanged);
    ASSERT_TRUE(f.store.setObjectProperty(f.map, u"showsUserLocation", true));
    EXPECT_TRUE(f.map->showsUserLocation);
    EXPECT_EQ(asks.count(), 1);
    ASSERT_TRUE(f.store.permissionAsk());
    EXPECT_EQ(f.store.permissionAsk()->kind, AppCapability::Kind::location);
    // The question belongs to the map's appears trigger, the moment when the map would need the
    // location.
    EXPECT_EQ(f.store.permissionAsk()->owner, StepOwner::handler(f.map->id, ActionTrigger::appears));
    // Switching it off asks nothing.
    f.store.setPermissionAsk(std::nullopt);
    // The spy is cleared after the old question is taken away, so a signal from that cannot be
    // counted for the write that follows.
    asks.clear();
    ASSERT_TRUE(f.store.setObjectProperty(f.map, u"showsUserLocation", false));
    EXPECT_EQ(asks.count(), 0);
    EXPECT_FALSE(f.store.permissionAsk());
    // Once the app declares the location, switching it on again asks nothing either.
    f.store.setCapability(AppCapability::Kind::location, true);
    // Declaring the capability may signal too, so here as well the count starts anew just before
    // the write under test.
    asks.clear();
    ASSERT_TRUE(f.store.setObjectProperty(f.map, u"showsUserLocation", true));
    EXPECT_TRUE(f.map->showsUserLocation);
    EXPECT_EQ(asks.count(), 0);
    EXPECT_FALSE(f.store.permissionAsk());
}

TEST(ObjectEditCommands, ARefusedValueOrAnUnknownKeyChangesAndMarksNothing)
{
    Fixture f;
    const QByteArray before = f.saved();
    const qint64 revision = f.store.revision();
    // "perhaps" cannot be read as yes or no, so the write is refused and the reason is left in the
    // status message.
    EXPECT_FALSE(f.store.setObjectProperty(f.label, u"isVisible", u"perhaps"_qs));
    EXPECT_TRUE(f.store.statusMessage().has_value());
    // A key the label does not have and a missing object both end in false.
    EXPECT_FALSE(f.store.setObjectProperty(f.label, u"noSuchProperty", true));
    EXPECT_FALSE(f.store.setObjectProperty(nullptr, u"text", u"x"_qs));
    // An edit function that returns false says that it changed nothing, and the store then makes
    // no mark.
    EXPECT_FALSE(StoreCore::of(f.store).editObjectIf(f.label, [](KelvasterObject&) { return false; }));
    EXPECT_EQ(f.store.revision(), revision);
    EXPECT_TRUE(f.saved() == before);
}

TEST(ObjectEditCommands, EditsThatRunOtherCommandsStayOneMark)
{
    Fixture f;
    const qint64 revision = f.store.revision();
    // The rename is a command that would mark by itself. Inside editObject its mark joins the
    // outer one, so the revision rises by 1 and not by 2.
    StoreCore::of(f.store).editObject(f.label, [&](KelvasterObject& label) {
        f.store.renameObject(f.label, u"Sum"_qs);
        static_cast<KLabel&>(label).text = u"Total"_qs;
    });
    EXPECT_EQ(f.store.revision(), revision + 1);
    EXPECT_EQ(f.label->name, u"Sum"_qs);
    StoreCore::of(f.store).editSettings([](KelvasterProject& project) { project.name = u"Till"_qs; });
    EXPECT_EQ(f.store.revision(), revision + 2);
    EXPECT_EQ(f.store.project()->name, u"Till"_qs);
}

// Each revision comes with what it changed, and only one: the views skip what it leaves alone.
TEST(ObjectEditCommands, EachRevisionSaysWhatItChanged)
{
    Fixture f;
    // The paper and the module are made before the table runs, so their own marks fall outside the
    // counts of the cases.
    const auto paper = f.store.addPaper(PaperFactory::Purpose::letter, std::nullopt);
    const auto module = f.store.addModule();
    ASSERT_TRUE(paper && module);
    const QUuid screen = f.screen->id;
    const auto property = [&](QString key) { return StoreEdit::ofObject(f.label->id, screen, key); };
    // Adding two edits to the same object joins their keys, which is what a batch of two property
    // writes is expected to report.
    StoreEdit twoKeys = property(u"text"_qs);
    twoKeys += property(u"style"_qs);
    struct Case
    {
        const char* what;
        std::function<void()> command;
        StoreEdit expected;
    };
    // The cases run in this order on one store. The label's text goes to Sums, Sum and Total, so
    // each write is a real change. Undo needs the steps before it and redo needs the undo, so
    // these two come last, and no later case uses the fixture's pointers.
    const Case cases[] = {
        {"a property typed",
         [&] { f.store.setObjectProperty(f.label, u"text", PropertyValue(u"Sums"_qs)); },
         property(u"text"_qs)},
        {"two properties in one batch",
         [&] {
             // The batch holds the marks back until it goes out of scope at the end of this
             // lambda, so both writes are told as one edit.
             const ProjectStore::ChangeBatch batch(f.store);
             f.store.setObjectProperty(f.label, u"text", PropertyValue(u"Sum"_qs));
             f.store.setObjectProperty(f.label, u"style", PropertyValue(u"Heading"_qs));
         },
         twoKeys},
        {"a rename", [&] { f.store.renameObject(f.label, u"Amount"_qs); }, property(u"name"_qs)},
        {"a screen renamed", [&] { f.store.renameObject(f.screen, u"Till"_qs); }, StoreEdit::ofScreen(screen)},
        {"an object edited in any part",
         [&] { StoreCore::of(f.store).editObject(f.map, [](KelvasterObject&) {}); },
         StoreEdit::ofObject(f.map->id, screen)},
        {"a property and then the object in any part",
         [&] {
             // The outer edit may touch any part of the label, so it takes in the single key named
             // by the inner write: the expected edit has the object but no key.
             StoreCore::of(f.store).editObject(f.label, [&](KelvasterObject&) {
                 f.store.setObjectProperty(f.label, u"text", PropertyValue(u"Total"_qs));
             });
         },
         StoreEdit::ofObject(f.label->id, screen)},
        {"the settings", [&] { StoreCore::of(f.store).editSettings([](KelvasterProject& p) { p.name = u"Till"_qs; }); },
         StoreEdit::ofProjectParts()},
        {"a paper", [&] { StoreCore::of(f.store).editPaper(paper, [](KelvasterPaper& p) { p.name = u"Note"_qs; }); },
         StoreEdit::ofPaper(paper->id)},
        {"a module", [&] { StoreCore::of(f.store).editModule(module->id, [](KelvaModule& m) { m.name = u"Tax"_qs; }); },
         StoreEdit::ofModule(module->id)},
        {"a mark of anything", [&] { kv::test::markChanged(f.store); }, StoreEdit::everything()},
        {"an undo", [&] { f.store.undo(); }, StoreEdit::everything()},
        {"a redo", [&] { f.store.redo(); }, StoreEdit::everything()},
    };
    for (const Case& c : cases) {
        QList<std::pair<StoreEdit, qint64>> told;
        const auto connection = QObject::connect(&f.store, &ProjectStore::edited, &f.store, [&](const StoreEdit& edit) {
            // The revision is read inside the signal, which shows that it has already risen when
            // the listeners hear of the edit.
            told.append({edit, f.store.revision()});
        });
        const qint64 before = f.store.revision();
        c.command();
        // told ends with this round, so the listener that fills it must be gone before the next
        // case runs.
        QObject::disconnect(connection);
        // This has to stop the test when it fails, as first() below needs an entry in the list.
        ASSERT_EQ(told.size(), 1) << c.what;
        EXPECT_EQ(told.first().first, c.expected) << c.what;
        EXPECT_EQ(told.first().second, before + 1) << c.what << ": told with the revision it counts";
        EXPECT_EQ(f.store.revision(), before + 1) << c.what;
    }
}

} // namespace objectedits
