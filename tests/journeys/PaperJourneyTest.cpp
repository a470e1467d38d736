// A person designs an invoice for the "Orders" table in the paper editor, tries it as a PDF, prints
// it from a button's step in the played app and exports the project.

#include "support/ExportCheck.h"
#include "support/ExportedModel.h"
#include "JourneySupport.h"

#include "ai/PaperFactory.h"
#include "core/authoring/FlowGapFinder.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "designer/canvas/CanvasHit.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowSidePanel.h"
#include "designer/flow/FlowWindow.h"
#include "designer/flow/WireBoardView.h"
#include "designer/flow/WireCanvas.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/papers/PaperControlsRow.h"
#include "designer/papers/PaperEditor.h"
#include "designer/papers/PaperSheetList.h"
#include "designer/papers/PaperWindow.h"
#include "designer/shell/CanvasArea.h"
#include "designer/shell/DesignerToolbar.h"
#include "designer/shell/DesignerWindow.h"
#include "designer/steps/StepGapsView.h"
#include "platform/AppDataFolders.h"

#include "support/QStringPrinting.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A small order book: the "Orders" table with two sample rows, and a start screen with a button
// whose flow is still to be made and a document viewer below it.
KelvasterProjectPtr paperJourneyProject(KelvasterObjectPtr& button)
{
    KelvasterProject::Parts parts;
    auto screen = KScreen::make(u"ScreenOrders"_qs, u"Orders"_qs);
    parts.screens << screen;
    parts.startScreenID = screen->id;
    auto project = KelvasterProject::make(u"Order Book"_qs, u"com.example.orderbook"_qs, parts);
    DatabaseTable orders;
    orders.name = u"Orders"_qs;
    for (const auto& [name, type] : {std::pair{u"Customer"_qs, ColumnType::text}, std::pair{u"Item"_qs, ColumnType::text},
                                     std::pair{u"Amount"_qs, ColumnType::amount}}) {
        DatabaseColumn column;
        column.name = name;
        column.type = type;
        orders.columns.append(column);
    }
    orders.sampleRows = {{u"Quillon Bakery"_qs, u"Sourdough starter"_qs, u"42.50"_qs},
                         {u"Marrowby Mill"_qs, u"Rye flour"_qs, u"17.25"_qs}};
    project->schema.tables = {orders};
    // The made PDF is shown in a document viewer below the button.
    auto viewer = KelvasterObjectFactory::makeNew(ObjectKind::document, u"InvoiceViewer"_qs);
    button = KelvasterObjectFactory::makeNew(ObjectKind::button, u"PrintInvoices"_qs);
    screen->scrollForm->append(button);
    screen->scrollForm->append(viewer);
    return project;
}

QAction* paperJourneyAction(QMenu* menu, const QStringList& path)
{
    for (const auto& title : path) {
        if (!menu) return nullptr;
        QAction* found = nullptr;
        for (auto* action : menu->actions())
            if (action->text() == title) found = action;
        if (!found) return nullptr;
        if (&title == &path.last()) return found;
        menu = found->menu();
    }
    return nullptr;
}

// The text of a PDF file as the poppler tools read it; empty (and a failure) when they cannot.
QString paperJourneyPdfText(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(u"pdftotext"_qs);
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext is not installed (poppler-utils; ./test.sh installs it)";
        return {};
    }
    QProcess process;
    process.start(tool, {u"-layout"_qs, path, u"-"_qs});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(PaperJourney, AnInvoiceIsDesignedTriedPrintedFromAButtonAndExported)
{
    JourneyApp j;
    KelvasterObjectPtr button;
    ProjectWindow* window = j.open(ProjectSessions::Launch{ProjectSessions::Launch::Project{paperJourneyProject(button)}});
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->designer(), nullptr);
    ProjectStore& store = window->store();

    // Saved first, so printed papers have a folder to live in.
    const QString projectFolder = j.folder.filePath(u"Order Book.kelvaster"_qs);
    j.seamsOf(window).picker->answers.push_back(projectFolder);
    QTest::mouseClick(window->designer()->toolbar()->button(u"save"_qs), Qt::LeftButton);
    JourneyApp::settle();
    ASSERT_EQ(store.documentURL(), projectFolder);

    // The sheets window of the project.
    ASSERT_TRUE(j.app->openSideWindow(Shell::SideWindow::sheets, window->sessionID()));
    auto* sheets = qobject_cast<PaperWindow*>(j.app->sideWindow(Shell::SideWindow::sheets, window->sessionID()));
    ASSERT_NE(sheets, nullptr);
    ASSERT_EQ(sheets->store(), &store);
    PaperEditor* editor = sheets->editor();
    ASSERT_NE(editor, nullptr);
    sheets->resize(PaperWindow::defaultSize);
    journeyShot(sheets, u"paper-1-no-sheets"_qs);

    // A form for the Orders table, named "Invoice".
    QAction* form = paperJourneyAction(editor->sheetList()->newSheetMenu(), {u"Form"_qs, u"Orders"_qs});
    ASSERT_NE(form, nullptr);
    form->trigger();
    JourneyApp::settle();
    ASSERT_EQ(store.project()->papers.size(), 1);
    const auto paper = store.project()->papers.first();
    EXPECT_EQ(paper->tableName, u"Orders"_qs);
    QLineEdit* name = editor->controls()->nameField()->edit();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, u"Invoice"_qs);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(paper->name, u"Invoice"_qs);
    journeyShot(sheets, u"paper-2-invoice-designed"_qs);

    // Tried as a PDF from the first sample row, shown beside the sheet.
    QTest::mouseClick(editor->controls()->tryButton(), Qt::LeftButton);
    JourneyApp::settle();
    EXPECT_EQ(store.statusMessage(), u"Invoice — 1 page(s)."_qs);
    ASSERT_NE(editor->pdfDocument(), nullptr);
    ASSERT_EQ(editor->pdfDocument()->status(), QPdfDocument::Status::Ready);
    const QString triedText = editor->pdfDocument()->getAllText(0).text();
    EXPECT_TRUE(triedText.contains(u"Quillon Bakery"_qs)) << triedText.toStdString();
    journeyShot(sheets, u"paper-3-tried-as-pdf"_qs);

    // The button's flow, wired on the board: "Make a PDF" picked from the start card's catalogue,
    // its gaps filled in the flow inspector: the Invoice, over every order, into the viewer.
    WireWindow* wire = journeyOpenFlow(*window, button, u"Tapped"_qs);
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->windowTitle(), u"Wire \u2014 PrintInvoices \u00B7 Tapped"_qs);
    WireBoardView* board = wire->sheet()->board();
    const auto startSpot = board->startSpot();
    ASSERT_TRUE(startSpot) << "the empty flow shows no start card";
    journeyBoardClick(board, WireCanvas::startCardRect(*startSpot).center());
    ASSERT_TRUE(journeyPick(board, title(ActionVerb::makeDocument), {}, shortTitle(ActionVerb::makeDocument)));
    const StepOwner owner = StepOwner::handler(button->id, ActionTrigger::tapped);
    ASSERT_EQ(store.ownerSteps(owner).size(), 1);
    const auto step = store.ownerSteps(owner).first();
    EXPECT_EQ(step->verb, ActionVerb::makeDocument);
    StepGapsView* gaps = wire->sheet()->inspector()->gapsView();
    ASSERT_NE(gaps, nullptr);
    const auto menuOf = [&](const QString& label) {
        QWidget* field = gaps->field(label);
        if (!field) return static_cast<InspectorMenu*>(nullptr);
        if (auto* menu = qobject_cast<InspectorMenu*>(field)) return menu;
        return field->findChild<InspectorMenu*>();
    };
    ASSERT_TRUE(journeyChoose(menuOf(u"Sheet"_qs), u"Invoice"_qs)) << gaps->rowLabels().join(u", "_qs).toStdString();
    ASSERT_TRUE(journeyChoose(menuOf(u"Over"_qs), u"Every row in the table"_qs)) << gaps->rowLabels().join(u", "_qs).toStdString();
    ASSERT_TRUE(journeyChoose(menuOf(u"Into"_qs), u"InvoiceViewer  \u00B7  Document"_qs)) << gaps->rowLabels().join(u", "_qs).toStdString();
    const auto wired = store.ownerSteps(owner).first();
    EXPECT_EQ(wired->paperName, u"Invoice"_qs);
    EXPECT_EQ(wired->option, u"Every row in the table"_qs);
    const auto viewer = journeyObject(*store.project(), u"InvoiceViewer"_qs);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(wired->targetObjectID, viewer->id);
    EXPECT_EQ(FlowGapFinder::gap(*wired, *store.project(), store.project()->startScreenID), std::nullopt);
    journeyShot(wire, u"paper-4-step-wired"_qs);
    QTest::mouseClick(wire->sheet()->closeButton(), Qt::LeftButton);
    JourneyApp::settle();

    // Played: the button's step makes the PDF of every order among the tried papers; the
    // project's assets get none.
    ASSERT_TRUE(JourneyApp::play(*window));
    PhoneStage* stage = window->designer()->canvas()->view()->stage();
    stage->refresh();
    std::optional<CanvasHit> hit;
    for (const auto& each : stage->hits())
        if (each.action == CanvasHit::Action::button && each.object == button) hit = each;
    ASSERT_TRUE(hit) << "the played screen shows no button to tap";
    journeyShot(window, u"paper-5-played"_qs);
    const QDir assets(projectFolder + u"/assets"_qs);
    const QStringList assetsBefore = assets.entryList({u"*.pdf"_qs}, QDir::Files);
    const auto triedFolder = AppDataFolders::triedPapersFolder();
    ASSERT_TRUE(triedFolder);
    const QDir tried(*triedFolder);
    const QStringList before = tried.entryList({u"*.pdf"_qs}, QDir::Files);
    const auto newPdfs = [&] {
        QStringList made = tried.entryList({u"*.pdf"_qs}, QDir::Files);
        for (const auto& old : before) made.removeAll(old);
        return made;
    };
    stage->clickAt(hit->rect.center());
    ASSERT_TRUE(journeyWaitFor([&] { return !newPdfs().isEmpty(); }))
        << "no PDF was made; the preview says: " << store.statusMessage().value_or(QString()).toStdString();
    JourneyApp::settle();
    journeyShot(window, u"paper-6-printed"_qs);
    const auto made = newPdfs();
    ASSERT_EQ(made.size(), 1) << made.join(u", "_qs).toStdString() << " beside " << before.join(u", "_qs).toStdString();
    EXPECT_TRUE(made.first().startsWith(u"invoice-"_qs)) << made.first().toStdString();
    EXPECT_EQ(assets.entryList({u"*.pdf"_qs}, QDir::Files), assetsBefore);
    const QString printed = paperJourneyPdfText(tried.filePath(made.first()));
    for (const auto& expected : {u"Quillon Bakery"_qs, u"Marrowby Mill"_qs})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << " missing from:\n" << printed.toStdString();

    // Exported, and the export passes the checks.
    const QString exported = j.exportThroughToolbar(*window, j.folder.filePath(u"Export"_qs));
    ASSERT_FALSE(exported.isEmpty());
    EXPECT_EQ(exportFaults(exported), QStringList());
    // What compiles is run: the app model beside the preview, its app tests and the walk.
    EXPECT_EQ(exportedModelFaults(window->store().project(), exported, window->store().documentURL()), QStringList());
}
