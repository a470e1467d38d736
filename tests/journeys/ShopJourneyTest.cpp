// A person makes a shop app from nothing: a new project from the New Project sheet, a "Products"
// table with typed columns in the data window, its screens built, the save button's flow made
// again on the wiring board from the step picker's suggestion, the app played (a product added and
// seen in the list), an app test written as a sentence and run, the project saved, closed and
// reopened unchanged, and exported.

#include "support/ExportCheck.h"
#include "support/ExportedModel.h"
#include "JourneySupport.h"

#include "core/authoring/FlowGapFinder.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/AppTest.h"
#include "core/models/project/TestResult.h"
#include "designer/canvas/CanvasHit.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/data/ColumnEditor.h"
#include "designer/data/DataSheetView.h"
#include "designer/data/DataWindow.h"
#include "designer/data/NoTablesView.h"
#include "designer/data/SampleRows.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowWindow.h"
#include "designer/flow/WireBoardView.h"
#include "designer/flow/WireCanvas.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/newproject/NewProjectSheet.h"
#include "designer/shell/CanvasArea.h"
#include "designer/shell/DesignerToolbar.h"
#include "preview/PreviewRuntime.h"
#include "storage/ProjectArchive.h"

#include "support/QStringPrinting.h"
#include "support/TaskResult.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

ChromeButton* shopJourneyButton(const QWidget& parent, const QString& title)
{
    for (auto* button : parent.findChildren<ChromeButton*>())
        // A narrow window shows some buttons' symbols alone; they keep their words as their names.
        if ((button->title() == title || button->accessibleName() == title) && button->isVisibleTo(&parent))
            return button;
    return nullptr;
}

KScreenPtr shopJourneyScreen(const KelvasterProject& project, const QString& name)
{
    for (const auto& screen : project.screens)
        if (screen->name == name) return screen;
    return nullptr;
}

QList<ActionVerb> shopJourneyVerbs(const QList<ActionRulePtr>& steps)
{
    QList<ActionVerb> verbs;
    for (const auto& step : steps) verbs << step->verb;
    return verbs;
}

// The project as it is written to its folder, with the rows of its tables.
QByteArray shopJourneyText(const KelvasterProject& project)
{
    QByteArray text = ProjectArchive::make(project).snapshot();
    for (const auto& table : project.schema.tables)
        for (const auto& row : table.sampleRows) text += '\n' + row.join(u'|').toUtf8();
    return text;
}

// The first hit of the played screen for the object with this action.
std::optional<CanvasHit> shopJourneyHit(PhoneStage* stage, const KelvasterObjectPtr& object, CanvasHit::Action action)
{
    stage->refresh();
    for (const auto& hit : stage->hits())
        if (hit.object == object && hit.action == action) return hit;
    return std::nullopt;
}

// Opens a project folder through a new window's New Project sheet ("Open…"); the window.
ProjectWindow* shopJourneyOpen(JourneyApp& j, const QString& folder)
{
    ProjectWindow* window = j.open(ProjectSessions::Launch{ProjectSessions::Launch::Showing{ProjectStore::ActiveSheet::newProject}});
    if (!window || !window->startSheet()) {
        ADD_FAILURE() << "no window with the New Project sheet";
        return nullptr;
    }
    j.seamsOf(window).picker->answers.push_back(folder);
    QTest::mouseClick(window->startSheet()->card(u"Open…"_qs), Qt::LeftButton);
    EXPECT_TRUE(journeyWaitFor([&] { return window->designer() != nullptr; }));
    JourneyApp::settle();
    return window;
}

} // namespace

TEST(ShopJourney, AShopAppIsMadeFromNothingTestedSavedReopenedAndExported)
{
    JourneyApp j;

    // --- A new project from the New Project sheet: named, started from nothing.
    ProjectWindow* window =
        j.open(ProjectSessions::Launch{ProjectSessions::Launch::Showing{ProjectStore::ActiveSheet::newProject}});
    ASSERT_NE(window, nullptr);
    NewProjectSheet* start = window->startSheet();
    ASSERT_NE(start, nullptr);
    journeyShot(window, u"shop-1-new-project"_qs);
    auto* name = start->findChild<InspectorTextField*>(u"name"_qs);
    ASSERT_NE(name, nullptr);
    journeyType(name->edit(), u"Corner Shop"_qs);
    EXPECT_EQ(start->name(), u"Corner Shop"_qs);
    ASSERT_NE(start->card(u"Empty"_qs), nullptr) << start->cardTitles().join(u", "_qs).toStdString();
    QTest::mouseClick(start->card(u"Empty"_qs), Qt::LeftButton);
    ASSERT_TRUE(journeyWaitFor([&] { return window->designer() != nullptr; }));
    JourneyApp::settle();
    ProjectStore& store = window->store();
    EXPECT_EQ(store.project()->name, u"Corner Shop"_qs);
    ASSERT_EQ(store.project()->screens.size(), 1);
    EXPECT_TRUE(store.project()->schema.tables.isEmpty());

    // --- The "Products" table, made in the data window: Name (text), Price (amount), Stock (integer).
    journeyClickNavigator(*window, u"project:Data"_qs);
    QPointer<DataWindow> data = qobject_cast<DataWindow*>(j.app->sideWindow(Shell::SideWindow::data, window->sessionID()));
    ASSERT_NE(data, nullptr);
    DataSheetView* sheet = data->sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->noTablesView()->isVisible());
    QTest::mouseClick(sheet->noTablesView()->addButton(), Qt::LeftButton);
    JourneyApp::settle();
    ASSERT_EQ(store.project()->schema.tables.size(), 1);
    journeyType(sheet->nameField()->edit(), u"Products"_qs);
    ASSERT_EQ(store.project()->schema.tables.first().name, u"Products"_qs);
    ASSERT_NE(shopJourneyButton(*sheet, u"Column"_qs), nullptr);
    QTest::mouseClick(shopJourneyButton(*sheet, u"Column"_qs), Qt::LeftButton);
    JourneyApp::settle();
    const QList<std::pair<QString, QString>> columns{
        {u"Name"_qs, u"Text"_qs}, {u"Price"_qs, u"Amount"_qs}, {u"Stock"_qs, u"Number (integer)"_qs}};
    ASSERT_EQ(sheet->grid()->band()->cells().size(), columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        ColumnCell* cell = sheet->grid()->band()->cells().at(i);
        journeyType(cell->nameField()->edit(), columns[i].first);
        cell = sheet->grid()->band()->cells().at(i);
        EXPECT_TRUE(journeyChoose(cell->typeMenu(), columns[i].second)) << columns[i].second.toStdString();
    }
    const DatabaseTable products = store.project()->schema.tables.first();
    EXPECT_EQ(products.columnNames(), (QStringList{u"Name"_qs, u"Price"_qs, u"Stock"_qs}));
    ASSERT_EQ(products.columns.size(), 3);
    EXPECT_EQ(products.columns[0].type, ColumnType::text);
    EXPECT_EQ(products.columns[1].type, ColumnType::amount);
    EXPECT_EQ(products.columns[2].type, ColumnType::integer);
    journeyShot(data, u"shop-2-products-table"_qs);

    // --- Build Screens: a list, a detail screen and a form for a new product; the window closes.
    ChromeButton* build = shopJourneyButton(*sheet, u"Build Screens"_qs);
    ASSERT_NE(build, nullptr);
    QTest::mouseClick(build, Qt::LeftButton);
    JourneyApp::settle();
    EXPECT_TRUE(data.isNull() || !data->isVisible());
    const auto list = shopJourneyScreen(*store.project(), u"ScreenProducts"_qs);
    const auto detail = shopJourneyScreen(*store.project(), u"ScreenProductDetail"_qs);
    const auto form = shopJourneyScreen(*store.project(), u"ScreenNewProduct"_qs);
    ASSERT_TRUE(list && detail && form);
    journeyShot(window, u"shop-3-screens-built"_qs);

    // --- The save button's flow, made again on the wiring board: the built steps are taken off,
    // and the step picker's suggestion for a form's save button is picked from the start card.
    journeyShowScreen(*window, form);
    const auto save = journeyObject(*store.project(), u"ButtonSaveProduct"_qs);
    ASSERT_TRUE(save);
    const StepOwner owner = StepOwner::handler(save->id, ActionTrigger::tapped);
    WireWindow* wire = journeyOpenFlow(*window, save, u"Tapped"_qs);
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->windowTitle(), u"Wire \u2014 ButtonSaveProduct \u00B7 Tapped"_qs);
    WireBoardView* board = wire->sheet()->board();
    const auto built = store.ownerSteps(owner);
    ASSERT_FALSE(built.isEmpty());
    for (qsizetype i = 0; i < built.size(); ++i)
        journeyBoardClick(board, board->layout().frames.value(built[i]->id).center(),
                          i == 0 ? Qt::NoModifier : Qt::ShiftModifier);
    EXPECT_EQ(store.selectedStepIDs().size(), built.size());
    QTest::mouseClick(wire->sheet()->removeButton(), Qt::LeftButton);
    JourneyApp::settle();
    ASSERT_TRUE(store.ownerSteps(owner).isEmpty());
    const auto startSpot = board->startSpot();
    ASSERT_TRUE(startSpot) << "an empty flow shows no start card";
    journeyShot(wire, u"shop-4-empty-flow"_qs);
    journeyBoardClick(board, WireCanvas::startCardRect(*startSpot).center());
    ASSERT_TRUE(journeyPick(board, u"Save this form into Products, then close"_qs));
    const auto made = store.ownerSteps(owner);
    const auto verbs = shopJourneyVerbs(made);
    ASSERT_FALSE(verbs.isEmpty());
    EXPECT_EQ(verbs.first(), ActionVerb::saveRecord);
    EXPECT_TRUE(verbs.contains(ActionVerb::dismissModal)) << "the made flow does not close the sheet";
    // Every gap filled: no card says it still lacks something.
    for (const auto& step : made)
        EXPECT_EQ(FlowGapFinder::gap(*step, *store.project(), form->id), std::nullopt) << shortTitle(step->verb).toStdString();
    journeyShot(wire, u"shop-5-flow-made"_qs);
    QTest::mouseClick(wire->sheet()->closeButton(), Qt::LeftButton);
    JourneyApp::settle();

    // --- Played from the list: a product added through the form comes back in the list.
    journeyShowScreen(*window, list);
    ASSERT_TRUE(JourneyApp::play(*window));
    auto runtime = store.playRuntime();
    ASSERT_EQ(runtime->currentScreenID(), list->id);
    PhoneStage* stage = window->designer()->canvas()->view()->stage();
    const auto add = journeyObject(*store.project(), u"BarButtonAddProduct"_qs);
    const auto hitAdd = shopJourneyHit(stage, add, CanvasHit::Action::barButton);
    ASSERT_TRUE(hitAdd) << "the list shows no Add button";
    stage->clickAt(hitAdd->rect.center());
    ASSERT_TRUE(journeyWaitFor([&] { return runtime->currentScreenID() == form->id; }));
    JourneyApp::settle();
    for (const auto& [field, typed] : {std::pair{u"TextFieldNewProductName"_qs, u"Desk Lamp"_qs},
                                       std::pair{u"TextFieldNewProductPrice"_qs, u"24.90"_qs},
                                       std::pair{u"TextFieldNewProductStock"_qs, u"7"_qs}}) {
        const auto hit = shopJourneyHit(stage, journeyObject(*store.project(), field), CanvasHit::Action::textField);
        ASSERT_TRUE(hit) << field.toStdString() << " is not on the played form";
        stage->clickAt(hit->rect.center());
        JourneyApp::settle();
        ASSERT_NE(stage->lineEditor(), nullptr) << field.toStdString();
        QTest::keyClicks(stage->lineEditor(), typed);
        QTest::keyClick(stage->lineEditor(), Qt::Key_Return);
        JourneyApp::settle();
    }
    journeyShot(window, u"shop-6-form-filled"_qs);
    const auto hitSave = shopJourneyHit(stage, save, CanvasHit::Action::button);
    ASSERT_TRUE(hitSave);
    stage->clickAt(hitSave->rect.center());
    ASSERT_TRUE(journeyWaitFor([&] { return runtime->currentScreenID() == list->id; }))
        << "the form did not close; the preview says: " << store.statusMessage().value_or(QString()).toStdString();
    auto listBox = std::static_pointer_cast<KListBox>(journeyObject(*store.project(), u"ListBoxProducts"_qs));
    ASSERT_TRUE(listBox);
    ASSERT_TRUE(journeyWaitFor([&] {
        const auto rows = runtime->rows(*listBox);
        return std::ranges::any_of(rows, [](const QStringList& row) { return row.contains(u"Desk Lamp"_qs); });
    })) << "the list does not show the new product";
    JourneyApp::settle();
    journeyShot(window, u"shop-7-product-in-list"_qs);

    // --- An app test, said as a sentence, runs green.
    const auto added = finish(store.addTest(
        u"Open Products, tap Add, type Desk Lamp into Name, tap Save Product and the list shows Desk Lamp"_qs, false));
    ASSERT_TRUE(added) << added.error().toStdString();
    QStringList said;
    for (const auto& step : added->steps) said << step.sentence();
    EXPECT_TRUE(added->unclear.isEmpty()) << added->unclear.join(u" | "_qs).toStdString();
    ASSERT_TRUE(journeyWaitFor([&] { return store.testResults().contains(added->id); })) << "the added test did not run";
    EXPECT_EQ(store.testResults().value(added->id).verdict, TestResult::Verdict::passed) << said.join(u" / "_qs).toStdString();
    EXPECT_TRUE(finish(store.runAllTests()).isEmpty());
    EXPECT_EQ(store.log().entries().first().message, u"Tests: 1 green, 0 red"_qs);
    journeyShot(window, u"shop-8-test-green"_qs);

    // --- Saved, closed, and opened again unchanged.
    const QString folder = j.folder.filePath(u"Corner Shop.kelvaster"_qs);
    j.seamsOf(window).picker->answers.push_back(folder);
    QTest::mouseClick(window->designer()->toolbar()->button(u"save"_qs), Qt::LeftButton);
    JourneyApp::settle();
    ASSERT_EQ(store.documentURL(), folder);
    EXPECT_FALSE(store.hasUnsavedChanges());
    const QByteArray saved = shopJourneyText(*store.project());
    QPointer<ProjectWindow> closing = window;
    window->close();
    JourneyApp::settle();
    ASSERT_TRUE(journeyWaitFor([&] { return closing.isNull() || !closing->isVisible(); }));
    EXPECT_FALSE(j.app->projectWindows().contains(closing.data()));

    ProjectWindow* reopened = shopJourneyOpen(j, folder);
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened->designer(), nullptr);
    ProjectStore& again = reopened->store();
    ASSERT_EQ(again.documentURL(), folder);
    EXPECT_FALSE(again.hasUnsavedChanges());
    EXPECT_EQ(shopJourneyText(*again.project()), saved);
    ASSERT_EQ(again.project()->tests.size(), 1);
    EXPECT_EQ(shopJourneyVerbs(again.ownerSteps(owner)), verbs);
    journeyShot(reopened, u"shop-9-reopened"_qs);

    // --- Exported, and the export passes the checks.
    const QString exported = j.exportThroughToolbar(*reopened, j.folder.filePath(u"Export"_qs));
    ASSERT_FALSE(exported.isEmpty());
    EXPECT_EQ(exportFaults(exported), QStringList());
    // What compiles is run: the app model beside the preview, its app tests and the walk.
    EXPECT_EQ(exportedModelFaults(reopened->store().project(), exported, reopened->store().documentURL()), QStringList());
}
