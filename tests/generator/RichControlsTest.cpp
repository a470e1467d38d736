// The view code of the table-bound and rich controls of a screen: charts, photo grids, calendars,
// cameras, canvases, documents, Gantt charts and maps, with the row extensions they need.

#include "GeneratorSupport.h"

#include "generator/Code.h"
#include "generator/Templates.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvaModule.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;
using namespace kv::swiftgen;

// Checks which Swift expression stands for a control's rows. No table is added to the schema here,
// so these expressions follow from the names of the screen, the control and its table.
TEST(RichControls, RowsExpressionsAndColumnLookUp)
{
    const auto visits = screen(u"VisitsScreen"_qs);
    const auto list = place<KListBox>(visits, u"Order List"_qs, u"Orders"_qs);
    const auto calendar = place<KCalendar>(visits, u"Visit Calendar"_qs, u"Visits"_qs);
    const auto map = place<KMap>(visits, u"Where"_qs, u"Nowhere"_qs);
    const auto document = place<KDocument>(visits, u"Paper"_qs);
    const auto shop = project(u"Shop"_qs, {visits});
    const SwiftGenerator analysis(*shop);
    // A list has rows of its own and is read directly. A calendar's rows are optional: they are
    // nil until a step narrows them, and the expression falls back to the whole table. The prefix
    // has to go before both halves, and it is empty for code that runs inside the model itself.
    EXPECT_EQ(rowsExpression(analysis, *list, *visits, u"model."_qs), u"model.visits.orderList"_qs);
    EXPECT_EQ(rowsExpression(analysis, *calendar, *visits, u"model."_qs),
              u"(model.visits.visitCalendarRows ?? model.database.visits)"_qs);
    EXPECT_EQ(rowsExpression(analysis, *calendar, *visits, QString()),
              u"(visits.visitCalendarRows ?? database.visits)"_qs);
    // A map that no step narrows reads its table directly, with no optional rows in between. A
    // document is bound to no table, so there is no expression and the caller gets nullopt.
    EXPECT_EQ(rowsExpression(analysis, *map, *visits, u"model."_qs), u"model.database.nowhere"_qs);
    EXPECT_EQ(tableExpression(analysis, *map, QString()), u"database.nowhere"_qs);
    EXPECT_EQ(rowsExpression(analysis, *document, *visits, u"model."_qs), std::nullopt);
    // Case is ignored and the first match in the list wins, so Kind is returned and not KIND. The
    // whole name must match: X does not answer for X2.
    EXPECT_EQ(findIgnoringCase(u"kind"_qs, {u"Kind"_qs, u"KIND"_qs}), u"Kind"_qs);
    EXPECT_EQ(findIgnoringCase(u"X2"_qs, {u"X"_qs, u"Y"_qs}), std::nullopt);
}

// Covers a chart with every part set, one that counts rows, one without a table, and a photo grid.
// Several of the expected expressions show the same pattern of narrowed rows first and the table
// otherwise.
TEST(RichControls, ChartAndPhotoGrid)
{
    const auto home = screen(u"Home"_qs);
    const auto sales =
        place<KChart>(home, u"Sales"_qs, u"Sales"_qs, QString(), u"Total"_qs, KChart::Style::line);
    // The hex tint becomes three fractions of 255 with three decimals: 3D is 61 and gives 0.239,
    // 8B is 139 and gives 0.545, FF gives 1.000.
    sales->tint = u"3D8BFF"_qs;
    sales->caption = u"By month"_qs;
    const auto loose = place<KChart>(home, u"Loose"_qs, u"Missing"_qs);
    // The last argument is 0, and the expected code has one column instead, both in count: 1 and
    // in across = 1. The generated height calculation divides by across, so a zero there must not
    // get through.
    const auto photos = place<KPhotoGrid>(home, u"Photos"_qs, u"Sales"_qs, QString(), QString(), 0);
    const auto shop = project(u"Shop"_qs, {home});
    shop->schema.tables.append(table(u"Sales"_qs, {u"Month"_qs, u"Total"_qs}));
    const SwiftGenerator analysis(*shop);

    // No column was named for the x axis, so the first column, Month, is used. A line chart draws
    // every row twice, as a line and as a point, both in the chart's tint; the caption is what
    // puts the whole chart into a VStack.
    EXPECT_EQ(
        chartView(analysis, *sales, *home),
        (QStringList{
            u"VStack(alignment: .leading, spacing: 8) {"_qs,
            u"    Text(\"By month\").font(.caption).foregroundStyle(.secondary)"_qs,
            u"    Chart((model.home.salesRows ?? model.database.sales)) { row in"_qs,
            u"        LineMark(x: .value(\"\", row.month), y: .value(\"\", ChartValue.number(row.total)))"_qs,
            u"            .foregroundStyle(Color(red: 0.239, green: 0.545, blue: 1.000))"_qs,
            u"        PointMark(x: .value(\"\", row.month), y: .value(\"\", ChartValue.number(row.total)))"_qs,
            u"            .foregroundStyle(Color(red: 0.239, green: 0.545, blue: 1.000))"_qs,
            u"    }"_qs,
            u"    .frame(height: 220)"_qs,
            u"}"_qs,
        }));
    // Without a column for their height the bars count the rows of each name, as the preview does.
    const auto levels = place<KChart>(home, u"Levels"_qs, u"Sales"_qs, u"Month"_qs, QString());
    // A second analysis is needed because levels was placed after the first one was built.
    const SwiftGenerator counting(*shop);
    // This chart has no tint and gets a default colour. The mid(4) on the closing brace cuts off
    // its four spaces, so the expected line is a bare brace at the outer level.
    EXPECT_EQ(chartView(counting, *levels, *home),
              (QStringList{
                  u"Chart(ChartValue.counts((model.home.levelsRows ?? model.database.sales).map { $0.month }), id: "
                  u"\\.label) { bar in"_qs,
                  u"    BarMark(x: .value(\"\", bar.label), y: .value(\"\", bar.count))"_qs,
                  u"        .foregroundStyle(Color(red: 0.039, green: 0.424, blue: 1.000))"_qs,
                  u"    }"_qs.mid(4),
                  u".frame(height: 220)"_qs,
              }));
    EXPECT_EQ(exportFaultsOf(*shop), QStringList());
    // Takes levels off the screen again, so that the checks below see the controls the first
    // analysis was built from. The export check above has to run while the chart is still there.
    home->scrollForm->fields.removeOne(levels);
    // The table Missing is not in the schema, so the chart is replaced by a hint. The hint keeps
    // the chart's height of 220 as its minimum, and the layout around it stays much the same.
    EXPECT_EQ(controlView(analysis, *loose, *home),
              (QStringList{u"Text(\"Bind a table\").foregroundStyle(.secondary)"_qs,
                           u"    .frame(maxWidth: .infinity, minHeight: 220)"_qs}));
    // Twelve tiles in three columns on a grid 320 wide: the closure measures whether they fit.
    const QStringList grid = photoGridView(analysis, *photos, *home);
    // Scrolling is switched off when all rows fit into 260 points. With a width of 100 and one
    // column, a row is 108 high: two rows need 2 * 108 + 10 + 4 = 230 and fit, three need 324 + 20
    // + 4 = 348 and the grid scrolls.
    EXPECT_TRUE(holdsRun(
        grid,
        {
            u"ScrollView {"_qs,
            u"    LazyVGrid(columns: Array(repeating: GridItem(.flexible(), spacing: 8), count: 1), spacing: 10) {"_qs,
            u"        ForEach(Array((model.home.photosRows ?? model.database.sales).enumerated()), id: \\.element.id) { index, row in"_qs,
            u"            Button {"_qs,
            u"                model.home.photosSelection = index"_qs,
            u"            } label: {"_qs,
            u"                VStack(spacing: 4) {"_qs,
            u"                    GridTile(name: row.month)"_qs,
            u"                }"_qs,
            u"                .contentShape(Rectangle())"_qs,
            u"            }"_qs,
            u"            .buttonStyle(.plain)"_qs,
            u"        }"_qs,
            u"    }"_qs,
            u"}"_qs,
            u".frame(height: 260)"_qs,
            u".scrollDisabled({"_qs,
            u"    let across = 1"_qs,
            u"    let side = (model.home.photosWidth - 10 * CGFloat(across - 1)) / CGFloat(across)"_qs,
            u"    let rows = Int(ceil(Double((model.home.photosRows ?? model.database.sales).count) / Double(across)))"_qs,
            u"    let row = side + 0 + 8"_qs,
            u"    return CGFloat(rows) * row + CGFloat(max(0, rows - 1)) * 10 + 4 <= 260"_qs,
            u"}())"_qs,
        }))
        << grid.join(u'\n').toStdString();
    // The optional rows belong to the screen's state and are typed by the table's record, Sale for
    // Sales. A chart on a table that does not exist has no such type, so no property may be
    // written for it.
    const QStringList state = screenState(analysis, *home);
    EXPECT_TRUE(state.contains(u"    var salesRows: [Sale]?"_qs));
    EXPECT_FALSE(state.join(u'\n').contains(u"looseRows"_qs));
}

// Checks how a calendar picks its columns when some are set, some are cleared and some are left
// alone, and how its handlers reach the generated closures.
TEST(RichControls, CalendarChoosesItsColumns)
{
    const auto visits = screen(u"VisitsScreen"_qs);
    const auto calendar = place<KCalendar>(visits, u"Visit Calendar"_qs, u"Visits"_qs);
    // Written in lower case although the column is Date; the match ignores case. The cleared title
    // falls back to the date column, so the entry's title is row.date even though the table has a
    // column called Title.
    calendar->dateColumn = u"date"_qs;
    calendar->titleColumn = QString();
    // The height is cut to a whole number and not rounded: 412.9 gives 412.
    calendar->height = 412.9;
    const auto shop = project(u"Shop"_qs, {visits});
    shop->schema.tables.append(table(u"Visits"_qs, {u"Title"_qs, u"Date"_qs, u"Time"_qs}));
    const SwiftGenerator analysis(*shop);
    // Rows are numbered before compactMap drops the ones that make no entry. An entry's index
    // therefore still points to its row in the table, and the selection set by onPickEntry stays
    // right when rows before it were skipped.
    EXPECT_EQ(
        calendarView(analysis, *calendar, *visits),
        (QStringList{
            u"CalendarBoard("_qs,
            u"    entries: (model.visits.visitCalendarRows ?? model.database.visits).enumerated().compactMap { index, row in"_qs,
            u"        CalendarEntry(index: index,"_qs,
            u"                      dateText: row.date,"_qs,
            u"                      timeText: row.time,"_qs,
            u"                      title: row.date,"_qs,
            u"                      subtitle: \"\")"_qs,
            u"    },"_qs,
            u"    day: $model.visits.visitCalendarDay,"_qs,
            u"    mode: $model.visits.visitCalendarMode,"_qs,
            u"    height: 412,"_qs,
            u"    fillsHeight: false,"_qs,
            u"    showsWeekNumbers: true,"_qs,
            u"    onPickDay: {  },"_qs,
            u"    onPickEntry: { index in model.visits.visitCalendarSelection = index })"_qs,
        }));
    // Two handlers share the date trigger and the first has no steps. The closure for the day is
    // expected to stay empty, so the step of the second handler is not called from it. The
    // handlers were added after the analysis was built, yet the view shows the one for rows, so it
    // reads them from the calendar itself.
    handle(*calendar, ActionTrigger::dateSelected, {});
    handle(*calendar, ActionTrigger::dateSelected, {step(ActionVerb::setText)});
    handle(*calendar, ActionTrigger::rowSelected, {step(ActionVerb::setText)});
    const QStringList handled = calendarView(analysis, *calendar, *visits);
    EXPECT_EQ(handled.at(13), u"    onPickDay: {  },"_qs);
    // The selection is set before the task starts, so steps that read the selected row see the one
    // just picked.
    EXPECT_EQ(
        handled.at(14),
        u"    onPickEntry: { index in model.visits.visitCalendarSelection = index; Task { @MainActor in await model.visitCalendarRowSelected(index) } })"_qs);
    // The board the calls rely on takes the same labels.
    EXPECT_TRUE(Templates::text(u"CalendarBoard.swift"_qs).contains(u"init?(index: Int, dateText "_qs));
}

// Three cameras write to the same table: two on the first screen and one on the second. That shows
// both the code of a single camera and what must appear once for the whole project.
TEST(RichControls, CameraBoardAndItsFinds)
{
    const auto scan = screen(u"Scan"_qs);
    const auto camera = place<KCamera>(scan, u"Reader"_qs, u"Finds"_qs);
    camera->looksFor = {KCamera::Detector::barcodes, KCamera::Detector::faces};
    // The view passes the model's name without its file ending, "Parts", while cameraModelFiles()
    // returns the full file name.
    camera->modelFile = u"Parts.mlmodel"_qs;
    camera->minimumConfidence = 1;
    const auto again = place<KCamera>(scan, u"Again"_qs, u"Finds"_qs);
    again->modelFile = u"Parts.mlmodel"_qs;
    const auto other = screen(u"Other"_qs);
    place<KCamera>(other, u"Late"_qs, u"Finds"_qs);
    handle(*camera, ActionTrigger::photoTaken, {step(ActionVerb::setText)});
    const auto shop = project(u"Shop"_qs, {scan, other});
    // The column kind is in lower case on purpose of the look-up: the generated keys keep the
    // schema's spelling, "kind", while the Swift property for Value is called valueField.
    shop->schema.tables.append(table(u"Finds"_qs, {u"kind"_qs, u"Value"_qs, u"Time"_qs}));
    const SwiftGenerator analysis(*shop);

    const QStringList view = cameraView(analysis, *camera, *scan);
    // A detection is merged into the table once per value. When the value is already there, the
    // guard leaves early, so seeing the same barcode again neither moves the selection nor runs
    // anything after it.
    EXPECT_TRUE(holdsRun(
        view,
        {
            u"CameraBoard(name: \"Reader\","_qs,
            u"    looksFor: [\"Barcodes\", \"Faces\"],"_qs,
            u"    modelName: \"Parts\","_qs,
            u"    minimumConfidence: 1.0,"_qs,
            u"    usesFrontCamera: false,"_qs,
            u"    torch: false,"_qs,
            u"    highlight: \"Frames with names\","_qs,
            u"    isOn: model.scan.readerScanning,"_qs,
            u"    finds: CameraCaptures.finds(model.database.finds.map(\\.cameraRecord)),"_qs,
            u"    selected: model.scan.readerSelection,"_qs,
            u"    onRecognized: { detection in"_qs,
            u"        let outcome = CameraCaptures.merge(detection, into: &model.database.finds, columns: [\"kind\", \"Value\", \"Time\"],"_qs,
            u"                                            oncePerValue: true, make: { Find() }, apply: { row, key, value in row.cameraSet(key, value) })"_qs,
            u"        guard outcome.isNew else { return }"_qs,
            u"        model.scan.readerSelection = outcome.index"_qs,
            u"    },"_qs,
        }))
        << view.join(u'\n').toStdString();
    // If no picture could be stored, file is empty and the row gets a page name, counted from the
    // photos already there: after two of them the next is page-3. The row is appended before its
    // index is taken, so count - 1 is the new row, and the handler's task receives that index.
    EXPECT_TRUE(holdsRun(
        view,
        {
            u"    onPhoto: { data in"_qs,
            u"        let file = data.flatMap { kelvasterStorePickedPhoto($0) } ?? \"\""_qs,
            u"        var row = Find()"_qs,
            u"        row.kind = \"Photo\""_qs,
            u"        row.valueField = file.isEmpty ? \"page-\\(model.database.finds.filter { $0.cameraRecord[\"Kind\"] == \"Photo\" }.count + 1)\" : file"_qs,
            u"        row.time = CameraCaptures.now()"_qs,
            u"        model.database.finds.append(row)"_qs,
            u"        let index = model.database.finds.count - 1"_qs,
            u"        model.scan.readerSelection = index"_qs,
            u"        Task { @MainActor in await model.readerPhotoTaken(index) }"_qs,
            u"    })"_qs,
            u"    .frame(height: 360)"_qs,
        }))
        << view.join(u'\n').toStdString();
    // One extension per table in the whole project, in the first screen that holds such a camera.
    const QStringList extension = cameraRecordExtension(analysis, *scan);
    // Reader and Again are both bound to Finds, but the extension may appear once: Swift rejects a
    // second declaration of the same members.
    EXPECT_EQ(extension.count(u"extension Find: CameraRecordReadable {"_qs), 1);
    // The setter goes by the column's name as text and writes the matching property. An unknown
    // key falls to the default branch and changes nothing.
    EXPECT_TRUE(holdsRun(extension,
                         {u"        switch key {"_qs, u"            case \"kind\": self.kind = value"_qs,
                          u"            case \"Value\": self.valueField = value"_qs,
                          u"            case \"Time\": self.time = value"_qs, u"            default: break"_qs}));
    // The screen Other also has a camera on Finds, but the extension was already given with the
    // first screen, so nothing is left to write here.
    EXPECT_EQ(cameraRecordExtension(analysis, *other), QStringList());
    // Two cameras name the same model file, and it is listed once.
    EXPECT_EQ(cameraModelFiles(*shop), QStringList{u"Parts.mlmodel"_qs});
}

// A canvas is generated in two forms: a live board that changes its table, and a still picture
// with the same shapes but no reactions.
TEST(RichControls, CanvasMovesAndDraws)
{
    const auto plan = screen(u"Plan"_qs);
    const auto canvas = place<KCanvas>(plan, u"Board"_qs, u"Shapes"_qs);
    // The half shows two uses of one number. The board draws with 2.5, but the row stored for a
    // new stroke gets the whole number "2".
    canvas->penWidth = 2.5;
    canvas->caption = u"Floor"_qs;
    const auto shop = project(u"Shop"_qs, {plan});
    shop->schema.tables.append(
        table(u"Shapes"_qs, {u"X"_qs, u"Y"_qs, u"X2"_qs, u"Kind"_qs, u"Tag"_qs, u"Width"_qs}));
    const SwiftGenerator analysis(*shop);
    const QStringList live = canvasView(analysis, *canvas, *plan, u"model."_qs, false);
    // A shape is moved by adding the distance to the numbers held as text in X and Y. The index is
    // checked first because rows may have gone since the board was drawn.
    EXPECT_TRUE(holdsRun(
        live,
        {
            u"        onMove: { index, dx, dy in"_qs,
            u"            guard model.database.shapes.indices.contains(index) else { return }"_qs,
            u"            model.database.shapes[index].x = CanvasMath.shift(model.database.shapes[index].x, by: dx)"_qs,
            u"            model.database.shapes[index].y = CanvasMath.shift(model.database.shapes[index].y, by: dy)"_qs,
            u"            model.plan.boardSelection = index"_qs,
            u"        },"_qs,
        }))
        << live.join(u'\n').toStdString();
    // The new stroke is numbered from the paths already in the table, before the row is appended:
    // with two paths there, the tag is "Stroke 3". The record type is ShapeRow and not Shape,
    // which is the name of a SwiftUI protocol.
    EXPECT_TRUE(holdsRun(
        live,
        {
            u"            var row = ShapeRow()"_qs,
            u"            row.kind = \"path\""_qs,
            u"            row.width = \"2\""_qs,
            u"            row.tag = \"Stroke \\(model.database.shapes.filter { $0.kind.lowercased() == \"path\" }.count + 1)\""_qs,
            u"            model.database.shapes.append(row)"_qs,
        }));
    // The caption wraps the live board in a VStack, which is why the board's own arguments are
    // indented by eight spaces and the last line is a lone brace.
    EXPECT_EQ(live.first(), u"VStack(alignment: .leading, spacing: 8) {"_qs);
    EXPECT_TRUE(live.contains(u"        penWidth: 2.5,"_qs));
    EXPECT_EQ(live.last(), u"}"_qs);
    // The picture is read inside the model, so the prefix is empty. It has no caption around it,
    // selects nothing, and its closures ignore what they are given.
    const QStringList picture = canvasView(analysis, *canvas, *plan, QString(), true);
    EXPECT_TRUE(picture.first().startsWith(
        u"CanvasBoard(shapes: CanvasShape.prepared(CanvasShape.shapes(database.shapes"_qs));
    EXPECT_TRUE(picture.contains(u"    selected: nil,"_qs));
    EXPECT_EQ(picture.last(),
              u"    onTap: { _ in }, onMove: { _, _, _ in }, onHold: { _ in }, onStroke: { _ in })"_qs);
}

// Checks a document without and then with a list to take its address from, and afterwards how the
// project is searched for a need of documents.
TEST(RichControls, DocumentBoardAndItsNeed)
{
    const auto read = screen(u"Read"_qs);
    const auto document = place<KDocument>(read, u"Manual"_qs, KDocument::Source::column);
    document->height = 520.5;
    document->fillsHeight = true;
    const auto shop = project(u"Shop"_qs, {read});
    const SwiftGenerator analysis(*shop);
    // There is no source list yet, so the address is simply the screen's property. The height
    // 520.5 is cut to 520, and because the document fills its screen this is a minimum and not a
    // fixed height.
    EXPECT_EQ(documentView(analysis, *document, *read),
              (QStringList{
                  u"DocumentBoard(address: model.read.manualAddress,"_qs,
                  u"    page: model.read.manualPage,"_qs,
                  u"    query: model.read.manualQuery,"_qs,
                  u"    showsThumbnails: true,"_qs,
                  u"    showsSearch: true,"_qs,
                  u"    showsPageNumber: true,"_qs,
                  u"    links: \"Open in the viewer\","_qs,
                  u"    name: \"Manual\","_qs,
                  u"    reads: true,"_qs,
                  u"    onOpened: { pages in"_qs,
                  u"        _ = pages"_qs,
                  u"    },"_qs,
                  u"    onPageChanged: { page in"_qs,
                  u"        model.read.manualPage = page"_qs,
                  u"    },"_qs,
                  u"    onLink: { link in"_qs,
                  u"        model.read.manualLink = link"_qs,
                  u"    })"_qs,
                  u"    .frame(minHeight: 520, idealHeight: 520, maxHeight: .infinity)"_qs,
              }));
    // The list is added afterwards and tied to the document by id, so a new analysis has to be
    // built to take it in.
    const auto list = place<KListBox>(read, u"Files"_qs, u"Files"_qs);
    document->sourceObjectID = list->id;
    document->column = u"Path"_qs;
    const SwiftGenerator withList(*shop);
    ScreenOptions options;
    // Stands in for the caller's own look-up of a cell. Its expression is written without any
    // prefix, and the view puts "model." before each mention of read and database in it.
    options.cellExpression = [](const KelvasterObject&, const QString& column) -> std::optional<QString> {
        return u"(read.files.indices.contains(read.filesSelection ?? -1) ? database.files[0]."_qs +
               column.toLower() + u" : \"\")"_qs;
    };
    // An address set while the app runs comes first. When it is empty, the cell of the selected
    // row is used, and that is an empty text if nothing valid is selected.
    EXPECT_EQ(
        documentView(withList, *document, *read, options).first(),
        u"DocumentBoard(address: (model.read.manualAddress.isEmpty ? (model.read.files.indices.contains(model.read.filesSelection ?? -1) ? model.database.files[0].path : \"\") : model.read.manualAddress),"_qs);

    EXPECT_TRUE(usesDocuments(*shop));
    const auto plain = project(u"Plain"_qs, {screen(u"A"_qs)});
    EXPECT_FALSE(usesDocuments(*plain));
    // The project has no document control, so the answer depends on its steps alone. The share
    // step sits in the else part of a branch inside a module, so the search has to go through
    // modules and nested steps.
    auto module = std::make_shared<KelvaModule>(u"Send"_qs);
    module->steps = {step(ActionVerb::branch, [](ActionRule& made) {
        made.elseSteps = {ActionRule::make(ActionVerb::shareFile)};
    })};
    plain->modules.append(module);
    EXPECT_TRUE(usesDocuments(*plain));
}

// Two charts read the same table: Plan has a fixed height and no group column, Whole fills its
// screen and groups by Team. The differences in the expected code come from these settings.
TEST(RichControls, GanttBarsHeightsAndRecords)
{
    const auto orders = screen(u"Orders"_qs);
    const auto plan = place<KGantt>(orders, u"Plan"_qs, u"Tasks"_qs);
    plan->scale = KGantt::Scale::weeks;
    plan->height = 300.8;
    const auto filling = place<KGantt>(orders, u"Whole"_qs, u"Tasks"_qs);
    filling->fillsHeight = true;
    filling->groupColumn = u"Team"_qs;
    handle(*plan, ActionTrigger::rowMoved, {step(ActionVerb::setText)});
    const auto shop = project(u"Shop"_qs, {orders});
    shop->schema.tables.append(table(u"Tasks"_qs, {u"Title"_qs, u"Start"_qs, u"End"_qs, u"Team"_qs}));
    const SwiftGenerator analysis(*shop);
    // Used for the view and again for the height below. Both must read the same columns, or the
    // height would be worked out for other bars than the ones drawn. Team is in the table, but
    // group stays empty because Plan was not given one.
    const QString columns =
        u"columns: GanttColumns(title: \"Title\", start: \"Start\", end: \"End\", group: \"\", progress: \"\", after: \"\", color: \"\", locked: \"\""_qs;
    const QStringList live = ganttView(analysis, *plan, *orders, u"model."_qs, false);
    EXPECT_TRUE(
        holdsRun(live,
                 {
                     u"GanttBoardView(tasks: GanttTask.tasks(model.database.tasks.map(\\.ganttRecord),"_qs,
                     u"    "_qs + columns + u")),"_qs,
                     u"    scale: .weeks,"_qs,
                     u"    showsToday: true,"_qs,
                     u"    isDraggable: true,"_qs,
                     u"    fillsHeight: false,"_qs,
                     u"    selected: model.orders.planSelection,"_qs,
                 }))
        << live.join(u'\n').toStdString();
    // A moved bar writes both dates back as ISO text and becomes the selection; after that the
    // handler's task starts, so its steps find the new dates in the table.
    EXPECT_TRUE(
        holdsRun(live, {
                           u"    onMove: { index, start, end in"_qs,
                           u"        guard model.database.tasks.indices.contains(index) else { return }"_qs,
                           u"        model.database.tasks[index].start = GanttDates.iso(start)"_qs,
                           u"        model.database.tasks[index].end = GanttDates.iso(end)"_qs,
                           u"        model.orders.planSelection = index"_qs,
                           u"        Task { @MainActor in await model.planRowMoved(index) }"_qs,
                           u"    },"_qs,
                       }));
    // Plan has no group column, so a move must not try to write one. Whole has one, and there the
    // check below finds the assignment to the team.
    EXPECT_FALSE(live.join(u'\n').contains(u"= group"_qs));
    // The height is a property of the model and not a number in the view, because it grows with
    // the rows of the table.
    EXPECT_EQ(live.last(), u"    .frame(height: model.ordersPlanHeight)"_qs);
    EXPECT_TRUE(
        ganttView(analysis, *filling, *orders, u"model."_qs, false).contains(u"        row.team = group"_qs));
    // Plan is the only entry: Whole takes the height its screen gives it and needs no calculation.
    // The designed 300.8 goes in as 300. The code is in an extension of the model, so the table is
    // read without a prefix.
    EXPECT_EQ(ganttHeights(analysis, *orders),
              (QStringList{
                  u"// MARK: - How tall a fixed Gantt chart is"_qs,
                  u""_qs,
                  u"extension AppModel {"_qs,
                  u"    /// Plan: its lanes, never less than the height it was"_qs,
                  u"    /// designed at — so the page, and not the chart, does the scrolling."_qs,
                  u"    var ordersPlanHeight: CGFloat {"_qs,
                  u"        let tasks = GanttTask.tasks(database.tasks.map(\\.ganttRecord),"_qs,
                  u"                                    "_qs + columns + u"))"_qs,
                  u"        return GanttGrid.grownHeight(for: tasks, designed: 300)"_qs,
                  u"    }"_qs,
                  u"}"_qs,
              }));
    // One extension serves both charts, and it lists all four columns of the table, also Team,
    // which Plan does not use. The type is TaskRow because Task is already the name of a Swift
    // type, the one the handlers use.
    EXPECT_EQ(ganttRecordExtension(analysis, *orders),
              (QStringList{
                  u"// MARK: - Tasks as bars"_qs,
                  u""_qs,
                  u"extension TaskRow {"_qs,
                  u"    /// The columns the Gantt chart reads, by name."_qs,
                  u"    var ganttRecord: [String: String] {"_qs,
                  u"        ["_qs,
                  u"            \"Title\": title,"_qs,
                  u"            \"Start\": start,"_qs,
                  u"            \"End\": end,"_qs,
                  u"            \"Team\": team,"_qs,
                  u"        ]"_qs,
                  u"    }"_qs,
                  u"}"_qs,
                  u""_qs,
              }));
    // The still form is checked from its end, where selection and closures are switched off. It
    // gets no frame of a fixed height there; its last line is the background.
    const QStringList picture = ganttView(analysis, *plan, *orders, QString(), true);
    EXPECT_EQ(
        picture.mid(picture.size() - 3),
        (QStringList{
            u"    selected: nil,"_qs,
            u"    onTap: { _ in }, onMove: { _, _, _ in }, onHold: { _ in }, onAdd: { _, _ in })"_qs,
            u"    .background(Color(.secondarySystemBackground), in: RoundedRectangle(cornerRadius: 12, style: .continuous))"_qs}));
}

// One map takes its pins from a table, the other is bound to a missing table and uses its own. The
// first also has a nearby handler, which brings in the code that watches the phone's position.
TEST(RichControls, MapPinsFromATableOrItsOwn)
{
    const auto where = screen(u"Places"_qs);
    const auto map = place<KMap>(where, u"Stores"_qs, u"Stores"_qs);
    map->caption = u"Nearby"_qs;
    const auto own = place<KMap>(where, u"Own"_qs, u"Missing"_qs);
    own->pins = {{u"Home"_qs}};
    handle(*map, ActionTrigger::nearby, {step(ActionVerb::setText)});
    const auto shop = project(u"Shop"_qs, {where});
    shop->schema.tables.append(table(u"Stores"_qs, {u"Name"_qs, u"latitude"_qs, u"Town"_qs}));
    const SwiftGenerator analysis(*shop);
    const QStringList view = mapView(analysis, *map, *where);
    EXPECT_TRUE(holdsRun(
        view,
        {
            u"VStack(alignment: .leading, spacing: 8) {"_qs,
            u"    Text(\"Nearby\").font(.caption).foregroundStyle(.secondary)"_qs,
            u"    MapBoard(pins: model.database.stores.enumerated().map {"_qs,
            u"        MapPin(index: $0.offset, latitude: $0.element.latitude, longitude: \"\", address: \"\","_qs,
            u"               title: $0.element.name, subtitle: \"\", color: \"\")"_qs,
            u"    },"_qs,
            u"    style: \"Standard\","_qs,
        }))
        << view.join(u'\n').toStdString();
    EXPECT_TRUE(view.contains(u"    showsUser: false,"_qs));
    // With no longitude column, a moved pin writes its latitude alone and goes straight on to the
    // selection. Five decimals are about one metre on the ground.
    EXPECT_TRUE(holdsRun(
        view,
        {
            u"    onMove: { index, coordinate in"_qs,
            u"        guard model.database.stores.indices.contains(index) else { return }"_qs,
            u"        model.database.stores[index].latitude = String(format: \"%.5f\", coordinate.latitude)"_qs,
            u"        model.places.storesSelection = index"_qs,
            u"    },"_qs,
        }));
    // Watching starts when the map appears and stops when it goes, both under the map's name, so
    // the two texts must match. Each focus request gets the last serial plus one, starting at 1,
    // which makes a repeated request differ from the one before.
    EXPECT_TRUE(holdsRun(
        view,
        {
            u"    .onAppear {"_qs,
            u"        LocationReader.shared.watch(\"Stores\") { coordinate in"_qs,
            u"            if MapWatch.shared.follows(\"Stores\") { model.places.storesFocus = MapFocusRequest(focus: \"My location\", serial: (model.places.storesFocus?.serial ?? 0) + 1) }"_qs,
            u"            for pin in MapWatch.shared.entered(\"Stores\", at: coordinate) { Task { @MainActor in await model.storesNearby(pin) } }"_qs,
            u"        }"_qs,
            u"    }"_qs,
            u"    .onDisappear { LocationReader.shared.stopWatching(\"Stores\") }"_qs,
            u"    .frame(height: 320)"_qs,
            u"}"_qs,
        }))
        << view.join(u'\n').toStdString();
    // A map on a missing table keeps its own pins, in the view and in the screen's state.
    const QStringList ownView = mapView(analysis, *own, *where);
    EXPECT_EQ(ownView.first(), u"MapBoard(pins: model.places.ownPins,"_qs);
    EXPECT_TRUE(ownView.contains(
        u"        model.places.ownPins[index].latitude = String(format: \"%.5f\", coordinate.latitude)"_qs));
    // This map has no nearby handler and no step that follows the phone yet, so its view must not
    // start watching the position.
    EXPECT_FALSE(ownView.join(u'\n').contains(u"onAppear"_qs));
    EXPECT_EQ(ownView.last(), u"    .frame(height: 320)"_qs);
    // The designed pin becomes the start value of the state. Just its title was given, so the
    // other fields are empty texts, and its index 0 is its place in ownPins.
    EXPECT_TRUE(
        screenState(analysis, *where)
            .contains(
                u"    var ownPins: [MapPin] = [MapPin(index: 0, latitude: \"\", longitude: \"\", address: \"\", title: \"Home\", subtitle: \"\", color: \"\")]"_qs));
    // A Follow Me step inside a branch of a module makes the map watch the phone.
    auto module = std::make_shared<KelvaModule>(u"Track"_qs);
    // The step is nested in the then part of a branch to show that the search goes below the top
    // level. The analysis is built after the module is added, since an earlier one would not
    // contain it.
    module->steps = {step(ActionVerb::branch, [&own](ActionRule& made) {
        made.thenSteps = {
            step(ActionVerb::followMe, [&own](ActionRule& inner) { inner.targetObjectID = own->id; })};
    })};
    shop->modules.append(module);
    EXPECT_TRUE(mapWatchesLocation(SwiftGenerator(*shop), *own));
}

// Machine is bound to a table and also has a file, Lonely has just a file. The test follows which
// of the two sources is drawn, opened in space and kept in the state.
TEST(RichControls, ModelBoardStateAndFallbacks)
{
    const auto shop3d = screen(u"Workshop"_qs);
    const auto parts = place<KListBox>(shop3d, u"Parts List"_qs, u"Parts"_qs);
    const auto machine = place<KModel>(shop3d, u"Machine"_qs, u"Parts"_qs, u"mill.usdz"_qs);
    machine->scaleLow = u"000000"_qs;
    machine->showsInSpaceButton = true;
    const auto lonely = place<KModel>(shop3d, u"Lonely"_qs, std::nullopt, u"vase.stl"_qs);
    lonely->scaleLow = u"000000"_qs;
    handle(*machine, ActionTrigger::rowSelected, {step(ActionVerb::setText)});
    handle(*machine, ActionTrigger::rowHeld, {step(ActionVerb::setText)});
    const auto later = screen(u"Later"_qs);
    place<KModel>(later, u"Again"_qs, u"Parts"_qs);
    const auto shop = project(u"Shop"_qs, {shop3d, later});
    shop->schema.tables.append(table(u"Parts"_qs, {u"Name"_qs, u"File"_qs}));
    const SwiftGenerator analysis(*shop);

    // The state starts with the designed file in machineFile. That property decides what the board
    // draws, so its start value is what the user sees first.
    EXPECT_TRUE(holdsRun(screenState(analysis, *shop3d),
                         {
                             u"    var machineSelection: Int?"_qs,
                             u"    var machineExplode: Double = 0"_qs,
                             u"    var machineIsolated: Int?"_qs,
                             u"    var machineColors: [Int: String] = [:]"_qs,
                             u"    var machineView: ModelViewRequest?"_qs,
                             u"    var machineFile = \"mill.usdz\""_qs,
                         }));
    // A model draws its table's rows: it keeps rows a step narrowed only for a step that narrows them.
    EXPECT_FALSE(screenState(analysis, *shop3d).join(u'\n').contains(u"machineRows"_qs));
    // While machineFile holds a name, that file is drawn, and the table's parts are used once it
    // is empty. Tap and hold both set the selection before their task starts, so the steps work on
    // the part that was touched.
    EXPECT_EQ(
        modelControlView(analysis, *machine, *shop3d),
        (QStringList{
            u"ModelBoard(parts: ModelBoard.shown(model.workshop.machineFile.isEmpty ? ModelPart.parts(model.database.parts.map(\\.modelRecord)) : ModelPart.ownParts(name: model.workshop.machineFile, file: model.workshop.machineFile),"_qs,
            u"    colors: model.workshop.machineColors, isolated: model.workshop.machineIsolated, explode: model.workshop.machineExplode),"_qs,
            u"    selected: model.workshop.machineSelection,"_qs,
            u"    isTurnable: true,"_qs,
            u"    startView: \"iso\","_qs,
            u"    request: model.workshop.machineView,"_qs,
            u"    onTap: { row in"_qs,
            u"        model.workshop.machineSelection = row"_qs,
            u"        Task { @MainActor in await model.machineRowSelected(row) }"_qs,
            u"    },"_qs,
            u"    onHold: { row in"_qs,
            u"        model.workshop.machineSelection = row"_qs,
            u"        Task { @MainActor in await model.machineRowHeld(row) }"_qs,
            u"    }"_qs,
            u")"_qs,
            u".overlay(alignment: .bottomTrailing) {"_qs,
            u"    Button {"_qs,
            u"        ModelSpace.show(\"mill.usdz\")"_qs,
            u"    }"_qs,
            u"    label: { Image(systemName: \"arkit\").font(.title3) }"_qs,
            u"    .padding(10)"_qs,
            u"}"_qs,
            u".frame(height: 320)"_qs,
            u".clipShape(RoundedRectangle(cornerRadius: 12, style: .continuous))"_qs,
        }));
    // Without a table there are no parts to fall back on, so an empty lonelyFile leads to the
    // designed file, drawn under the control's own name.
    EXPECT_EQ(
        modelControlView(analysis, *lonely, *shop3d).first(),
        u"ModelBoard(parts: ModelBoard.shown(model.workshop.lonelyFile.isEmpty ? ModelPart.ownParts(name: \"Lonely\", file: \"vase.stl\") : ModelPart.ownParts(name: model.workshop.lonelyFile, file: model.workshop.lonelyFile),"_qs);
    // The last argument of the call takes no comma after it.
    EXPECT_EQ(modelControlView(analysis, *lonely, *shop3d).mid(6, 2),
              (QStringList{u"    onTap: { row in model.workshop.lonelySelection = row }"_qs, u")"_qs}));
    // When nothing is picked in the model, the selection of a list on the same table stands in for
    // it. The text begins with a space and the operator so that it can be put directly behind
    // another expression. Lonely has no table, so nothing can stand in.
    EXPECT_EQ(modelSelectionFallback(analysis, *machine), u" ?? workshop.partsListSelection"_qs);
    EXPECT_EQ(modelSelectionFallback(analysis, *lonely), QString());
    // The selected part's own file is preferred, and the model's file is used if nothing is
    // selected. The code runs in the model, hence no prefix. For Lonely this shrinks to a plain
    // literal.
    EXPECT_EQ(
        modelSpaceFile(analysis, *machine),
        u"ModelPart.parts(database.parts.map(\\.modelRecord)).first(where: { $0.index == workshop.machineSelection })?.file ?? \"mill.usdz\""_qs);
    EXPECT_EQ(modelSpaceFile(analysis, *lonely), u"\"vase.stl\""_qs);
    EXPECT_EQ(modelRecordExtensions(analysis, *shop3d),
              (QStringList{
                  u"// MARK: - Parts as parts"_qs,
                  u""_qs,
                  u"extension Part {"_qs,
                  u"    /// The columns the model reads, by their canonical names."_qs,
                  u"    var modelRecord: [String: String] {"_qs,
                  u"        ["_qs,
                  u"            \"Name\": name,"_qs,
                  u"            \"File\": file,"_qs,
                  u"        ]"_qs,
                  u"    }"_qs,
                  u"}"_qs,
                  u""_qs,
              }));
    // Later shows the same table, but its extension has been written with the first screen; a
    // second one would declare modelRecord twice.
    EXPECT_EQ(modelRecordExtensions(analysis, *later), QStringList());
    (void)parts;
}

// Turns a screen into the parts of a document, in the order of its controls. Each control gives a
// heading, a field or a table, and the button Send gives nothing, since it holds no content.
TEST(RichControls, ScreenAsDocumentParts)
{
    const auto order = screen(u"Order"_qs);
    place<KLabel>(order, u"Title"_qs, u"Order"_qs, KLabel::Style::heading);
    const auto customer = place<KTextField>(order, u"Customer"_qs, QString(), u"Customer"_qs);
    const auto total = place<KTextField>(order, u"Total"_qs, QString(), u"Total"_qs);
    // The type makes the total pass through ColumnValue.show as an amount with two decimals.
    // Customer has no such type and is printed as it was typed.
    total->type = ColumnType::amount;
    place<KSwitch>(order, u"Paid"_qs, u"Paid"_qs);
    place<KPicker>(order, u"Size"_qs, QStringList{u"S"_qs}, u"Size"_qs);
    const auto lines = place<KListBox>(order, u"Lines"_qs, u"Lines"_qs);
    // Gone is not a column of the table. Its heading stays and its cells are empty texts, so
    // headings and cells still line up.
    lines->columnHeadings = {u"Item"_qs, u"Gone"_qs};
    place<KButton>(order, u"Send"_qs, u"Send"_qs);
    const auto shop = project(u"Shop"_qs, {order});
    shop->schema.tables.append(table(u"Lines"_qs, {u"Item"_qs}));
    const SwiftGenerator analysis(*shop);
    // Stands in for the caller's way of reading a control's text. Among these controls the
    // picker's field is the one that uses it, which the expected "text(of: Size)" makes visible.
    const auto text = [](const KelvasterObject& object) -> std::optional<QString> {
        return u"text(of: "_qs + object.name + u')';
    };
    // The switch prints Yes or No with a capital, unlike the lower-case words stored in records.
    // The table is limited to its first 300 rows, so a long list does not make the document grow
    // without bound.
    EXPECT_EQ(
        screenDocumentParts(analysis, *order, text),
        (QStringList{
            u".heading(\"Order\")"_qs,
            u".field(\"Customer\", order.customer)"_qs,
            u".field(\"Total\", ColumnValue.show(order.total, as: \"amount\", scale: 2))"_qs,
            u".field(\"Paid\", order.paid ? \"Yes\" : \"No\")"_qs,
            u".field(\"Size\", text(of: Size))"_qs,
            u".table(columns: [\"Item\", \"Gone\"], rows: order.lines.prefix(300).map { row in [row.item, \"\"] })"_qs,
        }));
    (void)customer;
}

// A screen whose name already ends in Screen keeps it, and Settings gets the ending added, so
// HomeScreen and SettingsScreen are the file names to look for.
TEST(RichControls, FileListTakesTheScreenFiles)
{
    const auto home = screen(u"HomeScreen"_qs);
    const auto shop = project(u"Shop"_qs, {home, screen(u"Settings"_qs)});
    const SwiftGenerator analysis(*shop);
    const QList<GeneratedFile> list = files(analysis);
    EXPECT_TRUE(pathsOf(list).contains(u"Screens/HomeScreen.swift"_qs));
    EXPECT_TRUE(pathsOf(list).contains(u"Screens/SettingsScreen.swift"_qs));
    // The file in the list must equal what screenFile() returns for the same analysis and compiled
    // steps, so the list adds nothing to it and leaves nothing out.
    EXPECT_EQ(contentsOf(list, u"Screens/HomeScreen.swift"_qs),
              screenFile(analysis, *home, compiledSteps(analysis)));
    EXPECT_FALSE(usesDocuments(*shop));
}
