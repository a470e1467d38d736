// A person brings data from files: a CSV and a workbook dropped on the data window, one of the
// workbook's sheets chosen and a column's type changed in the import sheet, screens built for the
// table, a chart bound to it in the inspector, the app played and exported.

#include "support/ExportCheck.h"
#include "support/ExportedModel.h"
#include "JourneySupport.h"

#include "core/models/objects/KChart.h"
#include "core/models/objects/KScreen.h"
#include "designer/canvas/PaletteView.h"
#include "designer/data/DataSheetView.h"
#include "designer/data/DataWindow.h"
#include "designer/data/ImportSheetView.h"
#include "designer/inspector/InspectorView.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/shell/DesignerWindow.h"
#include "designer/shell/SidebarView.h"
#include "preview/PreviewRuntime.h"

#include "support/QStringPrinting.h"
#include "support/TestFiles.h"
#include "support/ZipWriter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A workbook of two sheets of inline texts and numbers.
QByteArray dataJourneyWorkbook(const QList<std::pair<QString, QList<QStringList>>>& sheets)
{
    // Both strings stay open while the loop adds one element per sheet to each; their closing tags
    // are added when the members are put together. Names and cell texts go in unescaped, so
    // callers must pass text free of XML's special characters.
    QByteArray workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook "
                          "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QList<ZipMember> members;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // The same number ties the parts together: the second sheet is rId2 in the workbook, and
        // the relationships lead rId2 to worksheets/sheet2.xml.
        const QByteArray id = "rId" + QByteArray::number(i + 1);
        const QByteArray target = "worksheets/sheet" + QByteArray::number(i + 1) + ".xml";
        workbook += "<sheet name=\"" + sheets[i].first.toUtf8() + "\" sheetId=\"" + QByteArray::number(i + 1) +
                    "\" r:id=\"" + id + "\"/>";
        rels += "<Relationship Id=\"" + id + "\" Type=\"worksheet\" Target=\"" + target + "\"/>";
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet><sheetData>";
        for (qsizetype r = 0; r < sheets[i].second.size(); ++r) {
            xml += "<row r=\"" + QByteArray::number(r + 1) + "\">";
            for (const auto& text : sheets[i].second[r]) {
                bool isNumber = false;
                // Text that parses as a number becomes a plain value cell, and the rest an inline
                // string, so no shared string table is needed. "1200" is written as a number,
                // "January" as text.
                text.toDouble(&isNumber);
                xml += isNumber ? "<c><v>" + text.toUtf8() + "</v></c>"
                                : "<c t=\"inlineStr\"><is><t>" + text.toUtf8() + "</t></is></c>";
            }
            xml += "</row>";
        }
        // Relationship targets are relative to the workbook's own folder, so the member's path
        // needs the xl/ prefix that the target leaves out.
        members.append({u"xl/"_qs + QString::fromUtf8(target), xml + "</sheetData></worksheet>"});
    }
    // Prepending twice puts the workbook first, its relationships second and the sheets after
    // them.
    members.prepend({u"xl/_rels/workbook.xml.rels"_qs, rels + "</Relationships>"});
    members.prepend({u"xl/workbook.xml"_qs, workbook + "</sheets></workbook>"});
    return makeZip(members);
}

// Drags the file over the widget and drops it there, as the desktop's file manager does.
void dataJourneyDrop(QWidget* target, const QString& path)
{
    // The events hold a pointer to this local object. That works because sendEvent delivers before
    // it returns, so the data outlives both events.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A refused drag is recorded as a failure, but the drop is still sent, so the later checks
    // show what came of it.
    EXPECT_TRUE(enter.isAccepted()) << "the drag of " << path.toStdString() << " was refused";
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // The file is read on a worker: the window answers meanwhile, and the sheet opens after.
    auto* sheet = qobject_cast<DataSheetView*>(target);
    // The cast gives null for another kind of widget, which then skips the wait. For the data
    // sheet, returning only after the reading ends lets callers ask for the import sheet straight
    // away.
    if (sheet) {
        EXPECT_TRUE(kv::test::eventually([&] { return !sheet->store().isReadingImport(); }));
    }
    JourneyApp::settle();
}

void dataJourneyWaitForImport(ProjectStore& store)
{
    // Both conditions are needed: the import must no longer be pending and the store must have no
    // work under way before the tables are looked at.
    EXPECT_TRUE(journeyWaitFor([&] { return !store.pendingImport() && !store.work(); }));
    JourneyApp::settle();
}

} // namespace

// The steps build on one another: the workbook's import leaves Sales selected for building
// screens, and the chart is later bound to that table. ASSERT guards what later lines dereference
// or depend on, while EXPECT lets the journey go on.
TEST(DataFileJourney, AWorkbookAndACsvBecomeScreensAndAPlayedChart)
{
    JourneyApp j;
    ProjectWindow* window =
        j.open(ProjectSessions::Launch{ProjectSessions::Launch::Starter{ProjectStarter::empty, u"Sales Desk"_qs}});
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->designer(), nullptr);
    ProjectStore& store = window->store();

    // The data window is opened and looked up by the project's session ID, which ties it to the
    // store checked below.
    ASSERT_TRUE(j.app->openSideWindow(Shell::SideWindow::data, window->sessionID()));
    auto* data = qobject_cast<DataWindow*>(j.app->sideWindow(Shell::SideWindow::data, window->sessionID()));
    ASSERT_NE(data, nullptr);
    DataSheetView* sheet = data->sheet();
    ASSERT_NE(sheet, nullptr);
    journeyShot(data, u"data-1-empty"_qs);

    // A CSV of expenses, imported as it is guessed.
    const QString csv = j.folder.filePath(u"expenses.csv"_qs);
    writeFile(csv, "Date,Supplier,Cost\n2026-01-05,Harbour Paper,12.40\n2026-01-19,Lantern Ink,30.00\n");
    dataJourneyDrop(sheet, csv);
    ImportSheetView* import = sheet->importSheet();
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->headerTitle()->text(), u"expenses.csv"_qs);
    QTest::mouseClick(import->importButton(), Qt::LeftButton);
    dataJourneyWaitForImport(store);
    // Either capitalisation of the file's base name is accepted as the table's name.
    ASSERT_TRUE(store.project()->schema.table(u"expenses"_qs) || store.project()->schema.table(u"Expenses"_qs));

    // A workbook of two sheets: only "Sales" is ticked, and its Units column becomes text.
    const QString workbook = j.folder.filePath(u"figures.xlsx"_qs);
    // Units holds only whole numbers, so turning it into text is a real change from what its
    // values suggest. Staff is there to show that an unticked sheet is left out.
    writeFile(workbook, dataJourneyWorkbook({{u"Sales"_qs,
                                              {{u"Month"_qs, u"Revenue"_qs, u"Units"_qs},
                                               {u"January"_qs, u"1200"_qs, u"14"_qs},
                                               {u"February"_qs, u"950"_qs, u"11"_qs},
                                               {u"March"_qs, u"1410"_qs, u"17"_qs}}},
                                             {u"Staff"_qs, {{u"Name"_qs, u"Role"_qs}, {u"Ines Varga"_qs, u"Buyer"_qs}}}}));
    dataJourneyDrop(sheet, workbook);
    import = sheet->importSheet();
    // The pointer is fetched again after the second drop, since the earlier one belonged to the
    // CSV's import.
    ASSERT_NE(import, nullptr);
    ASSERT_EQ(import->pending().reading.candidates.size(), 2);
    QListView* list = import->candidateList();
    // The starting choice is not assumed. If one click on the button leaves something chosen, a
    // second click follows, and the assertion then requires an empty choice.
    if (!import->chosen().isEmpty()) QTest::mouseClick(import->allButton(), Qt::LeftButton); // to none
    if (!import->chosen().isEmpty()) QTest::mouseClick(import->allButton(), Qt::LeftButton);
    ASSERT_TRUE(import->chosen().isEmpty());
    // Sales is the first sheet, hence row 0. visualRect answers in viewport coordinates, so the
    // click must go to the viewport and not to the list itself.
    const QRect sales = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(sales.left() + 10, sales.center().y()));
    ASSERT_EQ(import->chosen().size(), 1);
    EXPECT_EQ(import->displayName(import->pending().reading.candidates[0]), u"Sales"_qs);
    // The three menus follow the columns of the one chosen sheet, so index 2 is Units.
    ASSERT_EQ(import->typeMenus().size(), 3);
    // The item is found by its title, and its distance from the start becomes the index that
    // choose takes, so the test does not depend on the menu's order.
    const auto textItem = std::ranges::find_if(import->typeMenus()[2]->items(),
                                               [](const auto& item) { return item.title == u"Text"_qs; });
    ASSERT_NE(textItem, import->typeMenus()[2]->items().end());
    import->typeMenus()[2]->choose(std::distance(import->typeMenus()[2]->items().begin(), textItem));
    journeyShot(import, u"data-2-import-sheet"_qs);
    QTest::mouseClick(import->importButton(), Qt::LeftButton);
    dataJourneyWaitForImport(store);
    const auto salesTable = store.project()->schema.table(u"Sales"_qs);
    ASSERT_TRUE(salesTable);
    EXPECT_FALSE(store.project()->schema.table(u"Staff"_qs));
    ASSERT_EQ(salesTable->columns.size(), 3);
    EXPECT_EQ(salesTable->columns[2].type, ColumnType::text);
    // Revenue must not have become text as well, which shows that the choice reached Units alone.
    // The three sample rows below are the months, without the header row.
    EXPECT_NE(salesTable->columns[1].type, ColumnType::text);
    EXPECT_EQ(salesTable->sampleRows.size(), 3);
    journeyShot(data, u"data-3-imported"_qs);

    // Build Screens for the Sales table, selected after its import.
    ASSERT_EQ(sheet->selectedTableID(), salesTable->id);
    // The count is taken before the click so that the check needs only an increase, not a fixed
    // number of screens.
    const auto screensBefore = store.project()->screens.size();
    // The button is matched by title or accessible name. The loop does not stop at a match, so the
    // last one found is used.
    ChromeButton* build = nullptr;
    for (auto* button : sheet->findChildren<ChromeButton*>())
        if (button->title() == u"Build Screens"_qs || button->accessibleName() == u"Build Screens"_qs) build = button;
    ASSERT_NE(build, nullptr);
    QTest::mouseClick(build, Qt::LeftButton);
    JourneyApp::settle();
    ASSERT_GT(store.project()->screens.size(), screensBefore);
    journeyShot(window, u"data-4-screens-built"_qs);

    // A chart from the palette on the current screen, bound in the inspector to Sales.
    SidebarView* sidebar = window->designer()->sidebar();
    // Switching tabs changes what the sidebar's content is, so the content is fetched and cast
    // anew after each call: tab 1 gives the palette and tab 0 the inspector.
    const auto tab = [&](int index) {
        QTest::mouseClick(sidebar->picker(), Qt::LeftButton, {}, sidebar->picker()->segmentRect(index).center());
        JourneyApp::settle();
    };
    tab(1);
    auto* palette = qobject_cast<PaletteView*>(sidebar->content());
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(palette->row(u"Chart"_qs), nullptr);
    palette->row(u"Chart"_qs)->click();
    JourneyApp::settle();
    // The screen is kept because the chart is searched for on it and play is later expected to
    // start there.
    const auto screen = store.project()->screen(store.currentScreenID());
    ASSERT_TRUE(screen);
    std::shared_ptr<KChart> chart;
    // The kind is checked before the static cast, which makes no check of its own.
    for (const auto& object : screen->allObjects())
        if (object->kind() == ObjectKind::chart) chart = std::static_pointer_cast<KChart>(object);
    ASSERT_TRUE(chart) << "the palette added no chart to " << screen->name.toStdString();
    tab(0);
    auto* inspector = qobject_cast<InspectorView*>(sidebar->content());
    ASSERT_NE(inspector, nullptr);
    // Nothing is clicked on the canvas in between, so this requires the newly added chart to be
    // the selected object already.
    ASSERT_EQ(inspector->object(), chart);
    // The row is looked up on each call, so a row from before an earlier choice is not reused.
    // ASSERT inside a lambda leaves only the lambda, and the test itself goes on after such a
    // failure.
    const auto chooseNamed = [&](const QString& key, const QString& title) {
        PropertyRow* row = inspector->row(key);
        ASSERT_TRUE(row && row->menu()) << key.toStdString();
        const auto& items = row->menu()->items();
        const auto at = std::ranges::find_if(items, [&](const auto& item) { return item.title == title; });
        ASSERT_NE(at, items.end()) << key.toStdString() << " offers no " << title.toStdString();
        row->menu()->choose(std::distance(items.begin(), at));
        JourneyApp::settle();
    };
    // The table comes first: Month and Revenue are columns of Sales, and a column's menu must
    // offer the title by the time it is searched.
    chooseNamed(u"boundTable"_qs, u"Sales"_qs);
    chooseNamed(u"labelColumn"_qs, u"Month"_qs);
    chooseNamed(u"valueColumn"_qs, u"Revenue"_qs);
    // The pointer was taken before the choices were made, so these checks also require the
    // inspector to have changed that same chart object.
    EXPECT_EQ(chart->boundTable, u"Sales"_qs);
    EXPECT_EQ(chart->valueColumn, u"Revenue"_qs);
    journeyShot(window, u"data-5-chart-bound"_qs);

    // Played on the chart's screen.
    ASSERT_TRUE(JourneyApp::play(*window));
    // The runtime keeps its own current screen, so it is compared with the screen remembered from
    // the design.
    EXPECT_EQ(store.playRuntime()->currentScreenID(), screen->id);
    journeyShot(window, u"data-6-played"_qs);

    // An empty path stops the test here, before the checks below read the exported folder.
    const QString exported = j.exportThroughToolbar(*window, j.folder.filePath(u"Export"_qs));
    ASSERT_FALSE(exported.isEmpty());
    // Comparing with an empty list, not just testing for emptiness, lets a failure print the
    // faults themselves.
    EXPECT_EQ(exportFaults(exported), QStringList());
    // What compiles is run: the app model beside the preview, its app tests and the walk.
    EXPECT_EQ(exportedModelFaults(window->store().project(), exported, window->store().documentURL()), QStringList());
}
