#include "store/StoreSupport.h"

#include "core/authoring/PaperProperties.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "storage/FolderEntries.h"
#include "storage/ProjectArchive.h"
#include "store/UndoHistory.h"
#include "support/StoreMarks.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QRandomGenerator>
#include <QSignalSpy>

using namespace kv;
using namespace kv::test;

namespace {

// A change a person would see: the project's name.
void rename(StoreFixture& f, const QString& name)
{
    f.store->project()->name = name;
    kv::test::markChanged(*f.store);
}

QString name(const StoreFixture& f)
{
    return f.store->project()->name;
}

// The bytes a whole snapshot of the store's project takes (sample rows are not undone).
QByteArray wholeSnapshot(const ProjectStore& store)
{
    ProjectArchive archive =
        ProjectArchive::make(*store.project(), store.currentScreenID(), store.selectedObjectID());
    for (auto& table : archive.schema.tables)
        table.sampleRows.clear();
    return archive.snapshot();
}

// The project alone, as undo and redo must bring it back.
QByteArray projectText(const ProjectStore& store)
{
    return ProjectArchive::make(*store.project()).snapshot();
}

} // namespace

TEST(UndoHistoryTest, ChangesWithinSevenTenthsOfASecondFold)
{
    struct Case
    {
        qint64 gap;
        qint64 steps;
    };
    for (const auto& [gap, steps] : {Case{700, 2}, Case{710, 3}, Case{300, 2}, Case{1000, 3}}) {
        StoreFixture f;
        rename(f, u"A"_qs); // the first change after the reset always pushes
        f.wait(5000);
        rename(f, u"B"_qs);
        f.wait(gap);
        rename(f, u"C"_qs);
        EXPECT_EQ(f.store->undoCount(), steps) << gap << " ms";
    }
}

TEST(UndoHistoryTest, ARunOfQuickChangesIsOneStepHoweverLongItLasts)
{
    StoreFixture f;
    rename(f, u"first"_qs);
    f.wait(2000);
    for (int i = 0; i < 11; ++i) {
        rename(f, u"run %1"_qs.arg(i));
        f.wait(300);
    }
    EXPECT_EQ(f.store->undoCount(), 2);
    f.store->undo();
    EXPECT_EQ(name(f), "first");
    f.store->undo();
    EXPECT_EQ(name(f), "Untitled");
    EXPECT_EQ(f.store->undoCount(), 0);
}

TEST(UndoHistoryTest, TheFirstChangeAfterAResetPushesAtOnce)
{
    StoreFixture f;
    rename(f, u"changed"_qs);
    EXPECT_EQ(f.store->undoCount(), 1);
    f.store->undo();
    EXPECT_EQ(name(f), "Untitled");
    EXPECT_EQ(f.store->statusMessage(), "Undo");
}

TEST(UndoHistoryTest, SixtyStepsAreKept)
{
    StoreFixture f;
    for (int i = 1; i <= 61; ++i) {
        rename(f, u"v%1"_qs.arg(i));
        f.wait(800);
    }
    EXPECT_EQ(f.store->undoCount(), 60);
    EXPECT_EQ(f.store->undoStack().size(), 60);
    while (f.store->undoCount() > 0)
        f.store->undo();
    EXPECT_EQ(name(f), "v1") << "the state before the first change is gone";
}

TEST(UndoHistoryTest, UndoAndRedoBringBackScreenAndSelection)
{
    StoreFixture f;
    auto& store = *f.store;
    auto second = store.addScreen();
    f.wait(1000);
    auto label = store.addObject(ObjectKind::label);
    ASSERT_TRUE(label);
    f.wait(1000);
    store.showScreen(store.project()->screens.first());
    store.select(store.project()->screens.first());
    rename(f, u"renamed"_qs);

    const qint64 revision = store.revision();
    store.markSaved();
    store.undo();
    EXPECT_EQ(name(f), "Untitled");
    EXPECT_EQ(store.currentScreenID(), second->id);
    EXPECT_EQ(store.selectedObjectID(), label->id);
    EXPECT_EQ(store.revision(), revision + 1);
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(store.redoCount(), 1);

    store.redo();
    EXPECT_EQ(name(f), "renamed");
    EXPECT_EQ(store.currentScreenID(), store.project()->screens.first()->id);
    EXPECT_EQ(store.statusMessage(), "Redo");
    EXPECT_EQ(store.redoCount(), 0);
}

TEST(UndoHistoryTest, AQuickChangeAfterAnUndoIsAStepOfItsOwn)
{
    StoreFixture f;
    auto& store = *f.store;
    rename(f, u"A"_qs);
    f.wait(1000);
    rename(f, u"B"_qs);
    f.wait(1000);
    store.undo();
    ASSERT_EQ(name(f), "A");
    ASSERT_EQ(store.redoCount(), 1);

    f.wait(200);
    rename(f, u"C"_qs);
    EXPECT_EQ(store.redoCount(), 0) << "redoing B on top of C would be a lie";
    store.undo();
    EXPECT_EQ(name(f), "A") << "the restored state is a step of its own";
}

TEST(UndoHistoryTest, EmptyStacksChangeNothing)
{
    StoreFixture f;
    QSignalSpy revision(f.store.get(), &ProjectStore::revisionChanged);
    f.store->undo();
    f.store->redo();
    EXPECT_EQ(revision.count(), 0);
    EXPECT_FALSE(f.store->statusMessage());
}

TEST(UndoHistoryTest, TheChangeMarkClearsTriesCountsAndPushesToTheLiveRun)
{
    StoreFixture f;
    auto& store = *f.store;
    QSignalSpy outcomes(&store, &ProjectStore::tryOutcomesChanged);
    QSignalSpy unsaved(&store, &ProjectStore::hasUnsavedChangesChanged);
    rename(f, u"First"_qs);
    EXPECT_EQ(outcomes.count(), 0) << "already empty";
    store.setTryOutcomes({{QUuid::createUuid(), StepTrace::Outcome::ran}});
    rename(f, u"Second"_qs);
    EXPECT_TRUE(store.tryOutcomes().isEmpty());
    EXPECT_EQ(outcomes.count(), 2);
    EXPECT_EQ(unsaved.count(), 1);
    EXPECT_EQ(store.revision(), 2);
    EXPECT_EQ(f.live->revisions, (QList<qint64>{1, 2}));
}

TEST(UndoHistoryTest, UndoInPreviewStartsAFreshPlayOnTheRestoredScreen)
{
    StoreFixture f;
    auto& store = *f.store;
    store.addScreen();
    f.wait(1000);
    store.setMode(DesignerMode::preview);
    store.undo();
    EXPECT_TRUE(spinUntil([&] { return !f.preview->starts.isEmpty(); }));
    ASSERT_EQ(f.preview->starts.size(), 1);
    EXPECT_EQ(f.preview->starts.first().first, store.project());
    EXPECT_EQ(f.preview->starts.first().second, store.project()->screens.first()->id);
}

TEST(UndoHistoryTest, RecordingWhileRestoringDoesNothing)
{
    StoreFixture f;
    rename(f, u"A"_qs);
    const auto before = f.store->lastSnapshot();
    f.store->setIsRestoring(true);
    f.wait(5000);
    f.store->project()->name = u"B"_qs;
    StoreCore::of(*f.store).recordSnapshot();
    EXPECT_EQ(f.store->lastSnapshot(), before);
    EXPECT_EQ(f.store->undoCount(), 1);
}

TEST(UndoHistoryTest, EditedRowsComeBackWithTheirTable)
{
    StoreFixture f;
    auto& store = *f.store;
    store.project()->schema.tables = {makeTable(u"Orders"_qs, {u"Customer"_qs}, {{u"Ada"_qs}, {u"Bo"_qs}})};
    kv::test::markChanged(store);
    f.wait(1000);
    store.project()->schema.tables.first().sampleRows[1][0] = u"Cy"_qs;
    kv::test::markChanged(store);
    f.wait(1000);
    store.project()->schema.tables.first().sampleRows.append({u"Di"_qs});
    kv::test::markChanged(store);

    store.undo();
    EXPECT_EQ(store.project()->schema.tables.first().sampleRows, (QList<QStringList>{{"Ada"}, {"Cy"}}));
    store.undo();
    EXPECT_EQ(store.project()->schema.tables.first().sampleRows, (QList<QStringList>{{"Ada"}, {"Bo"}}));
    store.redo();
    store.redo();
    EXPECT_EQ(store.project()->schema.tables.first().sampleRows,
              (QList<QStringList>{{"Ada"}, {"Cy"}, {"Di"}}));
}

// A change of one object writes only its screen afresh; the snapshot is still the whole project,
// byte for byte what writing every screen gives, and undo and redo bring back exactly the projects
// that were.
TEST(UndoHistoryTest, AChangeOfOneObjectKeepsWholeProjectSnapshots)
{
    NestedFixture nested;
    StoreFixture f(nested.project);
    auto& store = *f.store;
    const auto wholeBytes = [&] { return wholeSnapshot(store); };
    const auto projectBytes = [&] { return projectText(store); };

    QList<QByteArray> states{projectBytes()};
    const auto button = store.project()->object(nested.button->id);
    ASSERT_TRUE(button);
    const KelvasterObjectPtr field = store.project()->screen(nested.detail->id)->navigationBar;
    struct Edit
    {
        KelvasterObjectPtr object;
        QString name;
        bool touchedOnly;
    };
    // Two edits on each screen, one of anything between, and the app object (on no screen).
    const Edit edits[] = {{button, u"SaveOrder"_qs, true},
                          {field, u"DetailField"_qs, true},
                          {button, u"SaveOrderNow"_qs, true},
                          {button, u"SaveOrderLater"_qs, false},
                          {store.project()->app, u"TheApp"_qs, true},
                          {field, u"DetailFieldTwo"_qs, true}};
    for (const Edit& edit : edits) {
        f.wait(2000);
        edit.object->name = edit.name;
        // The button's handler changes with it: its screen's handlers are written afresh too.
        if (edit.object == button) button->handlers.first()->steps.first()->stringValue = edit.name;
        if (edit.touchedOnly)
            kv::test::markChanged(store, *edit.object);
        else
            kv::test::markChanged(store);
        ASSERT_TRUE(store.lastSnapshot());
        EXPECT_EQ(store.lastSnapshot()->bytes(), wholeBytes()) << edit.name.toStdString();
        states.append(projectBytes());
    }
    ASSERT_EQ(store.undoCount(), qsizetype(std::size(edits)));
    for (qsizetype i = states.size() - 1; i-- > 0;) {
        store.undo();
            EXPECT_EQ(projectBytes(), states[i]) << "undo to " << i;
    }
    for (qsizetype i = 1; i < states.size(); ++i) {
        store.redo();
            EXPECT_EQ(projectBytes(), states[i]) << "redo to " << i;
    }
    // After an undo every screen is new: an edit of one still gives the whole project.
    store.undo();
    f.wait(2000);
    const KelvasterObjectPtr restoredField = store.project()->screen(nested.detail->id)->navigationBar;
    restoredField->name = u"AfterUndo"_qs;
    kv::test::markChanged(store, *restoredField);
    EXPECT_EQ(store.lastSnapshot()->bytes(), wholeBytes());
}

// The commands that change one object's screen write only that screen into their snapshot; each
// still gives the whole project's bytes, counts one revision and one undo step, and undo and redo
// walk back and forth through exactly the projects there were.
TEST(UndoHistoryTest, CommandsOfOneScreenKeepWholeProjectSnapshots)
{
    NestedFixture nested;
    StoreFixture f(nested.project);
    auto& store = *f.store;
    const auto wholeBytes = [&] { return wholeSnapshot(store); };
    const auto projectBytes = [&] { return projectText(store); };
    const QUuid ordersID = nested.orders->id;
    const QUuid detailID = nested.detail->id;
    const auto button = [&] { return store.project()->object(nested.button->id); };
    const auto buttonOwner = StepOwner::handler(nested.button->id, ActionTrigger::tapped);
    const auto onScreen = [&](const QUuid& id) { store.setCurrentScreenID(id); };
    KelvasterObjectPtr list;

    struct Command
    {
        const char* name;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"addObject", [&] { onScreen(detailID), list = store.addObject(ObjectKind::listBox); }},
        {"bindTable", [&] { store.bindTable(static_cast<KListBox&>(*list), u"Items"_qs); }},
        {"addBarButton", [&] { onScreen(ordersID), store.addBarButton(true); }},
        {"addBarButton again", [&] { store.addBarButton(true); }},
        {"moveSelectedBarButton", [&] { store.moveSelectedBarButton(-1); }},
        {"addTabBar", [&] { onScreen(detailID), store.addTabBar(); }},
        {"addTabItem", [&] { store.addTabItem(); }},
        {"appendStepToHandler",
         [&] { store.appendStepToHandler(ActionVerb::showAlert, button(), ActionTrigger::tapped); }},
        {"replaceHandlerWithStep",
         [&] { store.replaceHandlerWithStep(ActionVerb::showAlert, list, ActionTrigger::rowSelected); }},
        {"addHandlerNote",
         [&] {
             store.addHandlerNote(HandlerNote{QUuid::createUuid(), u"Ask first"_qs, f.clock->now(), false, {}},
                                  button(), ActionTrigger::tapped);
         }},
        {"addStep", [&] { store.addStep(ActionVerb::playSound, buttonOwner); }},
        {"insertSteps",
         [&] {
             store.insertSteps({ActionRule::make(ActionVerb::showAlert)}, buttonOwner,
                               ProjectStore::StepChain::top(), nullptr);
         }},
        {"moveStep",
         [&] {
             const auto steps = store.ownerSteps(buttonOwner);
             store.moveStep(steps.last(), steps.first(), buttonOwner);
         }},
        {"moveStepToStart",
         [&] { store.moveStepToStart(store.ownerSteps(buttonOwner).last(), buttonOwner, {}); }},
        {"duplicateStep",
         [&] {
             const auto first = store.ownerSteps(buttonOwner).first();
             first->targetObjectID = list->id; // a cable for the next command, copied with the step
             store.duplicateStep(first->id);
         }},
        {"deleteSelectedCable",
         [&] {
             const auto step = store.ownerSteps(buttonOwner).first();
             store.setSelectedCableID(u"v-"_qs + step->id.toString(QUuid::WithoutBraces));
             store.deleteSelectedCable();
         }},
        {"deleteStep", [&] { store.deleteStep(store.ownerSteps(buttonOwner).last(), buttonOwner); }},
        {"pasteHandlers",
         [&] {
             store.select(button());
             store.copySelection();
             store.pasteHandlers(store.pasteboard().first(), store.project()->screen(detailID), std::nullopt);
         }},
        {"drop a kind", [&] { onScreen(ordersID), store.drop({ProjectStore::DragPayload::Kind{ObjectKind::label}}, 0); }},
        {"drop an object", [&] { store.drop({ProjectStore::DragPayload::Object{nested.button->id}}, 0); }},
    };

    QList<QByteArray> states{projectBytes()};
    for (const Command& command : commands) {
        f.wait(2000);
        const qint64 revision = store.revision();
        const qint64 steps = store.undoCount();
        const QByteArray before = projectBytes();
        command.run();
        ASSERT_NE(projectBytes(), before) << command.name << " changed nothing";
        EXPECT_EQ(store.revision(), revision + 1) << command.name;
        EXPECT_EQ(store.undoCount(), steps + 1) << command.name;
        ASSERT_TRUE(store.lastSnapshot());
        EXPECT_EQ(store.lastSnapshot()->bytes(), wholeBytes()) << command.name;
        states.append(projectBytes());
    }
    for (qsizetype i = states.size() - 1; i-- > 0;) {
        store.undo();
            EXPECT_EQ(projectBytes(), states[i]) << "undo to " << i;
    }
    for (qsizetype i = 1; i < states.size(); ++i) {
        store.redo();
            EXPECT_EQ(projectBytes(), states[i]) << "redo to " << i;
    }
}

// The commands of modules and papers write only the modules and papers they change, those of the
// settings and tables the project's own parts, and the screens whose steps follow them (a paper
// renamed or removed, a module removed, a flow made a module); each
// still gives the whole project's bytes, one revision and one undo step, and undo and redo walk
// back and forth through exactly the projects there were.
TEST(UndoHistoryTest, ModuleAndPaperCommandsKeepWholeProjectSnapshots)
{
    NestedFixture nested;
    StoreFixture f(nested.project);
    auto& store = *f.store;
    const auto wholeBytes = [&] { return wholeSnapshot(store); };
    const auto projectBytes = [&] { return projectText(store); };
    const auto module = [&] { return store.project()->modules.first(); };
    const auto moduleOwner = [&] { return StepOwner::module(module()->id); };
    const auto buttonOwner = StepOwner::handler(nested.button->id, ActionTrigger::tapped);
    const auto paper = [&] { return store.project()->papers.first(); };
    KelvaModulePtr added;
    PaperBlockPtr block;

    struct Command
    {
        const char* name;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"addStep in a module", [&] { store.addStep(ActionVerb::playSound, moduleOwner()); }},
        {"editStep in a module",
         [&] {
             StoreCore::of(store).editStep(moduleOwner(), store.ownerSteps(moduleOwner()).last()->id,
                            [](ActionRule& step) { step.stringValue = u"Louder"_qs; });
         }},
        {"moveStepToStart in a module",
         [&] { store.moveStepToStart(store.ownerSteps(moduleOwner()).last(), moduleOwner(), {}); }},
        {"deleteStep in a module", [&] { store.deleteStep(store.ownerSteps(moduleOwner()).first(), moduleOwner()); }},
        {"rechainStep from a screen into a module",
         [&] {
             const auto step = store.ownerSteps(buttonOwner).first();
             store.rechainStep(step->id, moduleOwner(), ProjectStore::StepChain::top(), std::nullopt);
         }},
        {"renameModule", [&] { store.renameModule(module(), u"Checkout"_qs); }},
        {"addModuleParameter", [&] { store.addModuleParameter(module()); }},
        {"editModule",
         [&] { StoreCore::of(store).editModule(module()->id, [](KelvaModule& m) { m.summary = u"Every hour"_qs; }); }},
        {"removeModuleParameter",
         [&] { store.removeModuleParameter(module()->parameters.last(), module()); }},
        {"addModule", [&] { added = store.addModule(u"Spare"_qs); }},
        {"a call of it on a screen",
         [&] {
             const auto step = store.addStep(ActionVerb::callModule, buttonOwner);
             f.wait(2000);
             StoreCore::of(store).editStep(buttonOwner, step->id, [&](ActionRule& s) { s.moduleID = added->id; });
         }},
        {"deleteModule called on a screen", [&] { store.deleteModule(added); }},
        {"extractModule from a screen", [&] { store.extractModule(buttonOwner, u"Pulled"_qs); }},
        {"addPaper", [&] { store.addPaper(PaperFactory::Purpose::letter, std::nullopt); }},
        {"duplicatePaper", [&] { store.duplicatePaper(paper()); }},
        {"addBlock", [&] { block = store.addBlock(PaperBlockKind::heading, paper(), nullptr); }},
        {"addBlock again", [&] { store.addBlock(PaperBlockKind::paragraph, paper(), block); }},
        {"movePaperBlock", [&] { store.movePaperBlock(paper(), block->id, 1); }},
        {"removePaperBlock", [&] { store.removePaperBlock(paper(), block->id); }},
        {"editPaper", [&] { StoreCore::of(store).editPaper(paper(), [](KelvasterPaper& p) { p.look = PaperLook::classic; }); }},
        {"editPaper with another screen shown",
         [&] {
             store.setCurrentScreenID(nested.detail->id);
             StoreCore::of(store).editPaper(paper(), [](KelvasterPaper& p) { p.look = PaperLook::ledger; });
         }},
        {"setPaperProperty", [&] { store.setPaperProperty(paper(), u"accent", u"0ea5a4"_qs); }},
        {"setPaperBandProperty",
         [&] { store.setPaperBandProperty(paper(), PaperBandKind::foot, u"columns.1", QStringList{{}, u"VAT 12"_qs}); }},
        {"setPaperBlockProperty",
         [&] {
             const auto& blocks = paper()->blocks;
             const auto text = std::find_if(blocks.begin(), blocks.end(),
                                            [](const auto& b) { return b->kind == PaperBlockKind::paragraph; });
             ASSERT_NE(text, blocks.end());
             store.setPaperBlockProperty(paper(), (*text)->id, u"text",
                                         QStringList{u"text"_qs, u"Dear "_qs, u"chip"_qs, u"Name"_qs});
         }},
        {"editSettings",
         [&] { StoreCore::of(store).editSettings([](KelvasterProject& p) { p.appSettings.cloud.container = u"iCloud.shop"_qs; }); }},
        {"renameTable", [&] { store.renameTable(u"Items"_qs, u"Goods"_qs); }},
        {"editModule after the tables changed",
         [&] { StoreCore::of(store).editModule(module()->id, [](KelvaModule& m) { m.summary = u"Every day"_qs; }); }},
        {"a step on a screen prints it",
         [&] {
             const auto step = store.addStep(ActionVerb::makeDocument, buttonOwner);
             f.wait(2000);
             StoreCore::of(store).editStep(buttonOwner, step->id, [&](ActionRule& s) { s.paperName = paper()->name; });
         }},
        {"renamePaper printed on a screen", [&] { store.renamePaper(paper(), u"Invoice"_qs); }},
        {"removePaper printed on a screen", [&] { store.removePaper(paper()); }},
    };

    QList<QByteArray> states{projectBytes()};
    for (const Command& command : commands) {
        f.wait(2000);
        const QByteArray before = projectBytes();
        const qint64 revision = store.revision();
        const qint64 steps = store.undoCount();
        command.run();
        ASSERT_NE(projectBytes(), before) << command.name << " changed nothing";
        ASSERT_TRUE(store.lastSnapshot());
        EXPECT_EQ(store.lastSnapshot()->bytes(), wholeBytes()) << command.name;
        states.append(projectBytes());
        // The commands made of two stand for two steps; each other is one.
        const qint64 taken = std::string_view(command.name).starts_with("a ") ? 2 : 1;
        EXPECT_EQ(store.revision(), revision + taken) << command.name;
        EXPECT_EQ(store.undoCount(), steps + taken) << command.name;
        if (taken == 2) {
            store.undo();
            store.redo();
            ASSERT_EQ(projectBytes(), states.last()) << command.name;
            states.insert(states.size() - 1, QByteArray()); // the middle state, not compared
        }
    }
    for (qsizetype i = states.size() - 1; i-- > 0;) {
        store.undo();
        if (!states[i].isEmpty()) {
            EXPECT_EQ(projectBytes(), states[i]) << "undo to " << i;
        }
    }
    for (qsizetype i = 1; i < states.size(); ++i) {
        store.redo();
        if (!states[i].isEmpty()) {
            EXPECT_EQ(projectBytes(), states[i]) << "redo to " << i;
        }
    }
}

// A table rename takes the new name into the kept bytes of the screens where only the fields it
// renames hold the old one, and Undo and Redo make it on the screens as they stand where their
// bytes show that it gives the state to bring back. Screens that hold either name elsewhere (their
// title, a label's words, a list already bound to a table of the new name) must come out right too.
TEST(UndoHistoryTest, ATableRenameUndoneAndRedoneBringsBackEveryScreenExactly)
{
    NestedFixture nested;
    for (int i = 0; i < 3; ++i) {
        auto listing = KScreen::make(u"List%1"_qs.arg(i), u"Every order"_qs);
        listing->scrollForm->fields = {std::make_shared<KListBox>(u"ListOrders%1"_qs.arg(i), u"Orders"_qs)};
        nested.project->screens.append(listing);
    }
    auto words = KScreen::make(u"Words"_qs, u"Orders"_qs);
    words->scrollForm->fields = {std::make_shared<KListBox>(u"ListWords"_qs, u"Orders"_qs),
                                 std::make_shared<KLabel>(u"Said"_qs, u"Sales"_qs)};
    auto stale = KScreen::make(u"Stale"_qs, u"Stale"_qs);
    stale->scrollForm->fields = {std::make_shared<KListBox>(u"ListStale"_qs, u"Sales"_qs),
                                 std::make_shared<KListBox>(u"ListStaleOrders"_qs, u"Orders"_qs)};
    nested.project->screens << words << stale;
    StoreFixture f(nested.project);
    auto& store = *f.store;
    // Each screen's text as a whole snapshot writes it.
    const auto screenTexts = [&] {
        QStringList texts;
        for (const auto& screen : store.project()->screens) {
            const auto text = ProjectArchive::screenText(*screen);
            texts.append(QString::fromUtf8(text.screen + text.handlers));
        }
        return texts;
    };
    const QStringList before = screenTexts();
    const QByteArray projectBefore = projectText(store);
    f.wait(2000);
    ASSERT_TRUE(store.renameTable(u"Orders"_qs, u"Sales"_qs));
    const QStringList after = screenTexts();
    const QByteArray projectAfter = projectText(store);
    ASSERT_TRUE(store.lastSnapshot());
    EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store));
    EXPECT_EQ(static_cast<KListBox&>(*stale->scrollForm->fields[0]).boundTable, "Sales");
    for (int round = 0; round < 2; ++round) {
        store.undo();
        EXPECT_EQ(screenTexts(), before) << "undo, round " << round;
        EXPECT_EQ(projectText(store), projectBefore) << "undo, round " << round;
        EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store)) << "undo, round " << round;
        store.redo();
        EXPECT_EQ(screenTexts(), after) << "redo, round " << round;
        EXPECT_EQ(projectText(store), projectAfter) << "redo, round " << round;
        EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store)) << "redo, round " << round;
    }
    // An edit after the redo writes its step from the screens as they now stand.
    f.wait(2000);
    StoreCore::of(store).editObject(store.project()->screens[2]->scrollForm->fields[0],
                     [](KelvasterObject& o) { o.isVisible = !o.isVisible; });
    EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store));
    store.undo();
    EXPECT_EQ(screenTexts(), after);
}

// The new name goes into the kept bytes where the old one stands as a whole JSON string: names
// of every shape (other scripts, only small letters, quotes and backslashes that JSON escapes, one
// letter that stands inside longer strings) must be found just where the fields hold them, in steps
// nested in branches and loops too, and a screen that shows the name as words written afresh.
TEST(UndoHistoryTest, TableNamesOfEveryShapeRenamedComeBackExactlyOnUndoAndRedo)
{
    struct Case
    {
        const char* what;
        QString from;
        QString to;
    };
    const Case cases[] = {
        {"capitals", u"Orders"_qs, u"Sales"_qs},
        {"another script", u"Café Über"_qs, u"Bistro"_qs},
        {"small letters only", u"orders"_qs, u"sales"_qs},
        {"quotes and a backslash", u"Say \"hi\" \\ there"_qs, u"Plain"_qs},
        {"one letter, growing", u"A"_qs, u"A far longer name"_qs},
        {"digits", u"2024"_qs, u"2025"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The step that names the table, deep in a branch's loop.
        auto deep = ActionRule::make(ActionVerb::saveRecord);
        deep->targetTable = c.from;
        auto loop = ActionRule::make(ActionVerb::forEachRow);
        loop->targetTable = c.from;
        loop->thenSteps = {deep};
        auto branch = ActionRule::make(ActionVerb::branch);
        branch->elseSteps = {loop};
        auto button = std::make_shared<KButton>(u"Go"_qs, c.from);
        button->setHandler(EventHandler::make(ActionTrigger::tapped, {branch}));
        auto listed = KScreen::make(u"Listed"_qs, u"Listed"_qs);
        listed->scrollForm->fields = {std::make_shared<KListBox>(u"Rows"_qs, c.from),
                                      std::make_shared<KLabel>(u"Words"_qs, c.from + u" and more"_qs), button};
        auto titled = KScreen::make(u"Titled"_qs, c.from);
        titled->scrollForm->fields = {std::make_shared<KListBox>(u"TitledRows"_qs, c.from)};
        auto other = KScreen::make(u"Other"_qs, u"Other"_qs);
        other->scrollForm->fields = {std::make_shared<KListBox>(u"OtherRows"_qs, c.from + u"s"_qs)};
        KelvasterProject::Parts parts;
        parts.screens = {listed, titled, other};
        parts.schema.tables = {makeTable(c.from, {u"Name"_qs}), makeTable(c.from + u"s"_qs, {u"Name"_qs})};
        StoreFixture f(KelvasterProject::make(u"Shapes"_qs, u"com.example.shapes"_qs, parts));
        auto& store = *f.store;
        const QByteArray before = projectText(store);
        f.wait(2000);
        ASSERT_TRUE(store.renameTable(c.from, c.to));
        EXPECT_EQ(deep->targetTable, c.to);
        EXPECT_EQ(static_cast<KListBox&>(*other->scrollForm->fields[0]).boundTable, c.from + u"s"_qs);
        const QByteArray after = projectText(store);
        ASSERT_NE(after, before);
        EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store));
        for (int round = 0; round < 2; ++round) {
            store.undo();
            EXPECT_EQ(projectText(store), before) << "undo, round " << round;
            EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store)) << "undo, round " << round;
            store.redo();
            EXPECT_EQ(projectText(store), after) << "redo, round " << round;
            EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store)) << "redo, round " << round;
        }
    }
}

namespace {

// Whether the text holds a stretch of an array the other text holds: it was made from it, not
// written afresh.
bool madeFrom(const PiecedText& text, const PiecedText& earlier)
{
    QSet<const char*> arrays;
    earlier.forEachStretch([&](const QByteArray& array, QByteArrayView) { arrays.insert(array.constData()); });
    bool shared = false;
    text.forEachStretch([&](const QByteArray& array, QByteArrayView) { shared = shared || arrays.contains(array.constData()); });
    return shared;
}

} // namespace

// A column rename follows the column into steps at any depth, a calendar's and a picker's fields
// and a list's headings (in other letters too), and leaves the same name of another table and the
// same words in a label alone. A screen that took the new name where its text holds the old one
// takes it there, sharing the rest with the step before; a screen with the old name elsewhere too,
// or in other letters, is written afresh; every state comes back exactly on Undo and Redo.
TEST(UndoHistoryTest, AColumnRenamedTakesTheNewNameInTheKeptTextsAndComesBackExactly)
{
    const auto lookup = [](const QString& table) {
        auto step = ActionRule::make(ActionVerb::lookupValue);
        step->targetTable = table;
        step->columnName = u"Name"_qs;
        return step;
    };
    const auto screenWith = [](const QString& name, QList<KelvasterObjectPtr> fields) {
        auto screen = KScreen::make(name, name);
        screen->scrollForm->fields = std::move(fields);
        return screen;
    };
    // Steps, nested in a branch's loop, and a calendar: only the renamed fields hold "Name".
    auto loop = ActionRule::make(ActionVerb::forEachRow);
    loop->thenSteps = {lookup(u"Orders"_qs)};
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->elseSteps = {loop, lookup(u"Orders"_qs)};
    auto button = std::make_shared<KButton>(u"Find"_qs, u"Find"_qs);
    button->setHandler(EventHandler::make(ActionTrigger::tapped, {branch}));
    auto calendar = std::make_shared<KCalendar>(u"Dates"_qs, u"Orders"_qs);
    calendar->titleColumn = u"Name"_qs;
    const auto stepsAndCalendar = screenWith(u"Steps"_qs, {button, calendar});
    // A picker's options and a list's heading.
    auto picker = std::make_shared<KPicker>(u"Choice"_qs);
    picker->optionsTable = u"Orders"_qs;
    picker->optionsColumn = u"Name"_qs;
    auto list = std::make_shared<KListBox>(u"Rows"_qs, u"Orders"_qs);
    list->columnHeadings = {u"Name"_qs, u"Total"_qs};
    const auto pickerAndList = screenWith(u"Picked"_qs, {picker, list});
    // The old name beside the renamed field: the label's words and another table's column.
    auto clients = std::make_shared<KListBox>(u"Clients"_qs, u"Clients"_qs);
    clients->columnHeadings = {u"Name"_qs};
    auto otherStep = std::make_shared<KButton>(u"Other"_qs, u"Other"_qs);
    otherStep->setHandler(EventHandler::make(ActionTrigger::tapped, {lookup(u"Clients"_qs)}));
    const auto beside = screenWith(
        u"Beside"_qs, {std::make_shared<KLabel>(u"Words"_qs, u"Name"_qs), clients, otherStep,
                       std::make_shared<KListBox>(u"Also"_qs, u"Orders"_qs)});
    static_cast<KListBox&>(*beside->scrollForm->fields[3]).columnHeadings = {u"Name"_qs};
    // A heading in other letters.
    auto small = std::make_shared<KListBox>(u"Small"_qs, u"Orders"_qs);
    small->columnHeadings = {u"name"_qs};
    const auto otherLetters = screenWith(u"Letters"_qs, {small});
    const auto untouched = screenWith(u"Untouched"_qs, {std::make_shared<KListBox>(u"Plain"_qs, u"Orders"_qs)});

    KelvasterProject::Parts parts;
    parts.screens = {stepsAndCalendar, pickerAndList, beside, otherLetters, untouched};
    parts.schema.tables = {makeTable(u"Orders"_qs, {u"Name"_qs, u"Total"_qs}), makeTable(u"Clients"_qs, {u"Name"_qs})};
    StoreFixture f(KelvasterProject::make(u"Columns"_qs, u"com.example.columns"_qs, parts));
    auto& store = *f.store;
    const QByteArray before = projectText(store);
    f.wait(2000);
    kv::test::markChanged(store);
    const StoreSnapshot earlier = *store.lastSnapshot();
    f.wait(2000);
    ASSERT_TRUE(store.renameColumn(u"Name"_qs, u"Full name"_qs, u"Orders"_qs));

    EXPECT_EQ(loop->thenSteps.first()->columnName.value_or(QString()), u"Full name"_qs);
    EXPECT_EQ(branch->elseSteps[1]->columnName.value_or(QString()), u"Full name"_qs);
    EXPECT_EQ(calendar->titleColumn, u"Full name"_qs);
    EXPECT_EQ(picker->optionsColumn.value_or(QString()), u"Full name"_qs);
    EXPECT_EQ(list->columnHeadings, (QStringList{u"Full name"_qs, u"Total"_qs}));
    EXPECT_EQ(small->columnHeadings, QStringList{u"Full name"_qs});
    EXPECT_EQ(clients->columnHeadings, QStringList{u"Name"_qs});
    EXPECT_EQ(static_cast<KLabel&>(*beside->scrollForm->fields[0]).text, u"Name"_qs);
    EXPECT_EQ(static_cast<KListBox&>(*beside->scrollForm->fields[3]).columnHeadings, QStringList{u"Full name"_qs});
    const QByteArray after = projectText(store);
    ASSERT_TRUE(store.lastSnapshot());
    EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store));
    const auto& screens = store.lastSnapshot()->screens;
    ASSERT_EQ(screens.size(), 5);
    for (const auto& [index, made] : {std::pair(0, true), std::pair(1, true), std::pair(2, false), std::pair(3, false)}) {
        EXPECT_EQ(madeFrom(screens[index].screen, earlier.screens[index].screen) ||
                      madeFrom(screens[index].handlers, earlier.screens[index].handlers),
                  made)
            << "screen " << index;
        EXPECT_FALSE(screens[index].screen.sharesWith(earlier.screens[index].screen)) << "screen " << index;
    }
    EXPECT_TRUE(screens[4].screen.sharesWith(earlier.screens[4].screen));
    for (int round = 0; round < 2; ++round) {
        store.undo();
        EXPECT_EQ(projectText(store), before) << "undo, round " << round;
        EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store)) << "undo, round " << round;
        store.redo();
        EXPECT_EQ(projectText(store), after) << "redo, round " << round;
        EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store)) << "redo, round " << round;
    }
}

namespace {

// Every file of a saved project folder by its path in the folder.
QMap<QString, QByteArray> savedFolderFiles(const QString& folder)
{
    // The replaced files a save handed over for removal are gone first.
    FolderEntries::waitForRemovals();
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

} // namespace

// Renames share the screens' texts between the states before and after them. The states kept in
// the history must stay the bytes they were while the project goes on changing (renamed back, a
// screen edited, everything written afresh), each must come back exactly on Undo and Redo, also
// once no kept text of the project as it stands holds, and the project saved in the renamed state
// is the same file for file before and after going back and forth.
TEST(UndoHistoryTest, StatesSharingTextsAcrossRenamesStayWhatTheyWere)
{
    NestedFixture nested;
    for (int i = 0; i < 3; ++i) {
        auto listing = KScreen::make(u"List%1"_qs.arg(i), u"Every order"_qs);
        auto save = ActionRule::make(ActionVerb::saveRecord);
        save->targetTable = u"Orders"_qs;
        auto button = std::make_shared<KButton>(u"Keep%1"_qs.arg(i), u"Orders"_qs);
        button->setHandler(EventHandler::make(ActionTrigger::tapped, {save}));
        listing->scrollForm->fields = {std::make_shared<KListBox>(u"ListOrders%1"_qs.arg(i), u"Orders"_qs), button};
        nested.project->screens.append(listing);
    }
    StoreFixture f(nested.project);
    auto& store = *f.store;
    const QString folder = f.path(u"Shop.kelvaster"_qs);
    f.picker->answers.push_back(folder);

    QList<QByteArray> states{projectText(store)};
    QList<QByteArray> snapshots{wholeSnapshot(store)};
    const auto step = [&](const std::function<void()>& edit) {
        f.wait(2000);
        edit();
        states.append(projectText(store));
        snapshots.append(wholeSnapshot(store));
        ASSERT_TRUE(store.lastSnapshot());
        EXPECT_EQ(store.lastSnapshot()->bytes(), snapshots.last());
    };
    step([&] { ASSERT_TRUE(store.renameTable(u"Orders"_qs, u"Sales"_qs)); });
    ASSERT_TRUE(store.save());
    const QMap<QString, QByteArray> savedRenamed = savedFolderFiles(folder);
    ASSERT_FALSE(savedRenamed.isEmpty());
    step([&] { ASSERT_TRUE(store.renameTable(u"Sales"_qs, u"Orders"_qs)); });
    const KScreenPtr listing = store.project()->screens[3];
    step([&] { StoreCore::of(store).editObject(listing->scrollForm->fields[1], [](KelvasterObject& o) { o.name = u"KeepMe"_qs; }); });
    step([&] { ASSERT_TRUE(store.renameTable(u"Orders"_qs, u"Sales"_qs)); });
    step([&] { kv::test::markChanged(store); });
    ASSERT_EQ(store.undoCount(), 5);
    for (qsizetype i = 0; i < store.undoStack().size(); ++i)
        EXPECT_EQ(store.undoStack()[i].bytes(), snapshots[i]) << "kept state " << i;

    for (int round = 0; round < 2; ++round) {
        for (qsizetype i = states.size() - 1; i-- > 0;) {
            store.undo();
            EXPECT_EQ(projectText(store), states[i]) << "undo to " << i << ", round " << round;
            EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store)) << "undo to " << i << ", round " << round;
        }
        for (qsizetype i = 1; i < states.size(); ++i) {
            store.redo();
            EXPECT_EQ(projectText(store), states[i]) << "redo to " << i << ", round " << round;
            EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot(store)) << "redo to " << i << ", round " << round;
        }
    }
    for (int i = 0; i < 4; ++i)
        store.undo();
    ASSERT_EQ(projectText(store), states[1]);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(savedFolderFiles(folder), savedRenamed);
}

// Every kind of edit names what it changed, and the snapshots write only that; a seeded mix of
// edits, undos and redos must still walk through exactly the projects there were, each written
// whole afresh, and every snapshot must be the whole project's bytes.
#ifndef NDEBUG
// A screen changed behind the store's back, then a command that marks only the settings: the undo
// step written for it would bring back a project that never was. The check every test runs under
// (the test program's message handler) fails the test that made the edit.
TEST(UndoHistoryTest, AChangeTheCommandDidNotMarkFailsTheTestThatMadeIt)
{
    NestedFixture nested;
    StoreFixture f(nested.project);
    auto& store = *f.store;
    EXPECT_NONFATAL_FAILURE(
        {
            nested.orders->title = u"Changed unseen"_qs;
            StoreCore::of(store).editSettings([](KelvasterProject& p) { p.appSettings.cloud.container = u"iCloud.unseen"_qs; });
        },
        "An undo snapshot missed a change");
}
#endif

TEST(UndoHistoryTest, AMixOfEditsUndosAndRedosBringsBackExactlyTheProjectsThereWere)
{
    NestedFixture nested;
    StoreFixture f(nested.project);
    auto& store = *f.store;
    const auto wholeBytes = [&] { return wholeSnapshot(store); };
    const auto projectBytes = [&] { return projectText(store); };
    const QUuid moduleID = store.project()->modules.first()->id;
    const QUuid itemsTableID = store.project()->schema.tables[1].id;
    const auto tableName = [&](const QUuid& id) {
        for (const auto& table : store.project()->schema.tables)
            if (table.id == id) return table.name;
        return QString();
    };
    const auto anyScreen = [&](quint32 n) {
        const auto& screens = store.project()->screens;
        return screens[qsizetype(n % quint32(screens.size()))];
    };
    const QUuid ordersTableID = store.project()->schema.tables[0].id;

    struct Edit
    {
        const char* name;
        std::function<void(quint32)> run;
    };
    const Edit edits[] = {
        {"one object",
         [&](quint32 n) {
             const auto objects = anyScreen(n)->allObjects();
             StoreCore::of(store).editObject(objects[qsizetype(n % quint32(objects.size()))],
                              [](KelvasterObject& o) { o.isVisible = !o.isVisible; });
         }},
        {"an inspector row",
         [&](quint32 n) { store.setObjectProperty(anyScreen(n), u"title", u"Title %1"_qs.arg(n)); }},
        {"an app setting",
         [&](quint32 n) {
             StoreCore::of(store).editSettings([n](KelvasterProject& p) { p.appSettings.cloud.container = u"iCloud.%1"_qs.arg(n); });
         }},
        {"the app object",
         [&](quint32 n) {
             StoreCore::of(store).editObject(store.project()->app, [n](KelvasterObject& o) { o.name = u"App%1"_qs.arg(n); });
         }},
        {"a table renamed",
         [&](quint32 n) { store.renameTable(tableName(ordersTableID), u"Orders%1"_qs.arg(n)); }},
        {"a column renamed",
         [&](quint32 n) {
             const QString table = tableName(ordersTableID);
             const QString column = store.project()->schema.tableNamed(table)->columns.first().name;
             store.renameColumn(column, u"Customer%1"_qs.arg(n), table);
         }},
        {"a table without screens renamed",
         [&](quint32 n) { store.renameTable(tableName(itemsTableID), u"Items%1"_qs.arg(n)); }},
        {"a screen added", [&](quint32) { store.addScreen(); }},
        {"a module edited",
         [&](quint32) {
             StoreCore::of(store).editModule(moduleID, [](KelvaModule& m) { m.steps.append(ActionRule::make(ActionVerb::showAlert)); });
         }},
        {"a variable added", [&](quint32) { store.addVariable(ProjectVariable::Scope::app()); }},
    };

    // The history as a person would expect it, kept by hand.
    QList<QByteArray> undo;
    QByteArray now = projectBytes();
    QList<QByteArray> redo;
    QRandomGenerator random(56);
    for (int turn = 0; turn < 80; ++turn) {
        f.wait(2000);
        // Unique to the turn: every edit changes the project.
        const quint32 n = quint32(turn) * 1000u + random.bounded(1000u);
        const quint32 pick = random.bounded(quint32(std::size(edits)) + 4);
        std::string what;
        if (pick >= std::size(edits) + 2) {
            what = "redo";
            store.redo();
            if (!redo.isEmpty()) {
                undo.append(std::exchange(now, redo.takeLast()));
            }
        } else if (pick >= std::size(edits)) {
            what = "undo";
            store.undo();
            if (!undo.isEmpty()) redo.append(std::exchange(now, undo.takeLast()));
        } else {
            const Edit& edit = edits[pick];
            what = edit.name;
            const QByteArray before = projectBytes();
            edit.run(n);
            const QByteArray after = projectBytes();
            ASSERT_NE(after, before) << "turn " << turn << ": " << what << " changed nothing";
            if (undo.size() == UndoHistory::keptSteps) undo.removeFirst();
            undo.append(std::exchange(now, after));
            redo.clear();
        }
        ASSERT_EQ(projectBytes(), now) << "turn " << turn << ": " << what;
        ASSERT_EQ(store.undoCount(), undo.size()) << "turn " << turn << ": " << what;
        ASSERT_EQ(store.redoCount(), redo.size()) << "turn " << turn << ": " << what;
        ASSERT_TRUE(store.lastSnapshot());
        ASSERT_EQ(store.lastSnapshot()->bytes(), wholeBytes()) << "turn " << turn << ": " << what;
    }
}
