/*
 * Drives maps, Gantt charts, cameras, canvases and documents through the preview runtime, calling
 * what a gesture would call and then reading the records, the selection and the handlers that ran.
 * Each test fills the project first and calls start after that, then acts on the runtime. The
 * performer notes a handler's step as SetText, the text and, where a row is passed, @ and its
 * index. Bound controls change the runtime's database, while a map with pins of its own keeps its
 * changes in the runtime's list rows.
 */
#include "PreviewSupport.h"

#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/rich/CameraDetection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

struct Boards : Play
{
    std::shared_ptr<KScreen> home = addScreen(u"Home"_qs);
    // Hands over the steps performed since the last call and forgets them, so each check sees just
    // what the action before it caused. Calling it twice in a row gives an empty list the second
    // time.
    QStringList events()
    {
        QStringList out = performer->performed;
        performer->performed.clear();
        return out;
    }
};

TEST(Boards, MapPinsAndGestures)
{
    Boards b;
    b.project->schema.tables.append(
        table(u"Shops"_qs, {column(u"Name"_qs), column(u"Latitude"_qs), column(u"lng"_qs)},
              {{u"Dom"_qs, u"48.1"_qs, u"11.5"_qs}, {u"Far"_qs, u"1"_qs, u"2"_qs}}));
    // LATITUDE finds the column Latitude despite its case, but the table has no column called
    // Longitude; its second coordinate is in lng.
    auto bound = std::make_shared<KMap>(u"Bound"_qs, u"Shops"_qs);
    bound->latitudeColumn = u"LATITUDE"_qs;
    bound->longitudeColumn = u"Longitude"_qs;
    auto own = std::make_shared<KMap>(u"Own"_qs);
    own->pins = {{u"Here"_qs, u"sub"_qs, u"48.1"_qs, u"11.5"_qs, u"Street"_qs, u"FF0000"_qs}};
    // The table's name is written in lower case here, and this map shows no pins.
    auto lost = std::make_shared<KMap>(u"Lost"_qs, u"shops"_qs);
    for (const auto& map : {bound, own, lost}) {
        b.home->scrollForm->append(map);
        on(*map, ActionTrigger::rowMoved, {map->name + u" moved"_qs});
        on(*map, ActionTrigger::mapTapped, {map->name + u" tapped"_qs});
        on(*map, ActionTrigger::mapHeld, {map->name + u" held"_qs});
    }
    b.start(b.home);
    EXPECT_EQ(b.runtime->mapPins(*bound).size(), 2);
    EXPECT_EQ(b.runtime->mapPins(*own).first().address, u"Street");
    EXPECT_EQ(b.runtime->mapPins(*lost).size(), 0);

    // The moved latitude is stored with five decimals, 48.137434 becoming 48.13743. The map's
    // longitude column is not in the table, so lng keeps 11.5 and no new field appears in the
    // record. The pin that moved becomes the selected row, and its index reaches the handler.
    finish(b.runtime->moveMapPin(bound, 0, b.home, 48.137434, 11.5754901));
    EXPECT_EQ(b.runtime->database().value(u"Shops"_qs).first(),
              (Record{{u"Name"_qs, u"Dom"_qs}, {u"Latitude"_qs, u"48.13743"_qs}, {u"lng"_qs, u"11.5"_qs}}));
    EXPECT_EQ(b.runtime->selectedRows().value(bound->id), 0);
    EXPECT_EQ(b.events(), QStringList{u"SetText:Bound moved@0"_qs});

    // The indexes just outside the two pins, 0 and 1, run no handler.
    for (const qint64 index : {-1, 2})
        finish(b.runtime->moveMapPin(bound, index, b.home, 1, 1));
    EXPECT_TRUE(b.events().isEmpty());

    // Without a table, the moved pin goes into the runtime's rows for this map, with latitude and
    // longitude at places 2 and 3. The designed pin below keeps its 48.1, so playing the app does
    // not alter the project.
    finish(b.runtime->moveMapPin(own, 0, b.home, 48.137434, 11.5754901));
    EXPECT_EQ(b.runtime->listRows().value(own->id).first().mid(2, 2),
              (QStringList{u"48.13743"_qs, u"11.57549"_qs}));
    EXPECT_TRUE(own->pins.first().at(2) == u"48.1");

    // A tap and a hold are noted in the same place, so the later hold at 3, 4 replaces the tap at
    // 1, 2.
    finish(b.runtime->tapMap(own, b.home, 1, 2));
    finish(b.runtime->holdMap(own, b.home, 3, 4));
    EXPECT_EQ(b.runtime->mapTaps().value(own->id), (MapCoordinate{3, 4}));
    // The centre of the region is kept apart from the taps.
    finish(b.runtime->moveMapRegion(own, b.home, 5, 6));
    EXPECT_EQ(b.runtime->mapCenters().value(own->id), (MapCoordinate{5, 6}));
}

TEST(Boards, AddingPins)
{
    Boards b;
    b.project->schema.tables.append(table(u"Shops"_qs, {column(u"Name"_qs), column(u"LATITUDE"_qs),
                                                        column(u"Longitude"_qs), column(u"Note"_qs)}));
    auto bound = std::make_shared<KMap>(u"Bound"_qs, u"Shops"_qs);
    // The table has no column Lat, yet the new pin's latitude ends up in LATITUDE.
    bound->latitudeColumn = u"Lat"_qs;
    auto own = std::make_shared<KMap>(u"Own"_qs);
    b.home->scrollForm->append(bound);
    b.home->scrollForm->append(own);
    b.start(b.home);

    // The table is empty, so the pin becomes row 0 and is selected. Coordinates are padded as well
    // as rounded, 11.5 becoming 11.50000, and Note, for which a pin has no value, is stored blank.
    b.runtime->addPin(*bound, u"Pizza"_qs, QString(), QString(), 48.137434, 11.5);
    EXPECT_EQ(b.runtime->database().value(u"Shops"_qs).last(), (Record{{u"Name"_qs, u"Pizza"_qs},
                                                                       {u"LATITUDE"_qs, u"48.13743"_qs},
                                                                       {u"Longitude"_qs, u"11.50000"_qs},
                                                                       {u"Note"_qs, QString()}}));
    EXPECT_EQ(b.runtime->selectedRows().value(bound->id), 0);
    // A pin of the map's own is a row of six: title, subtitle, latitude, longitude, address and a
    // last field left blank here.
    b.runtime->addPin(*own, u"Cafe"_qs, u"Corner"_qs, u"Street 1"_qs, 1, 2);
    EXPECT_EQ(b.runtime->listRows().value(own->id),
              (QList<QStringList>{
                  {u"Cafe"_qs, u"Corner"_qs, u"1.00000"_qs, u"2.00000"_qs, u"Street 1"_qs, QString()}}));
}

TEST(Boards, GanttTasks)
{
    Boards b;
    b.project->schema.tables.append(table(u"Plan"_qs,
                                          {column(u"Title"_qs), column(u"Start"_qs), column(u"End"_qs)},
                                          {{u"A"_qs, u"2025-01-01"_qs, u"2025-01-02"_qs},
                                           {u"B"_qs, u"2025-01-01"_qs, u"2025-01-02"_qs},
                                           {u"C"_qs, u"2025-01-01"_qs, u"2025-01-02"_qs}}));
    auto gantt = std::make_shared<KGantt>(u"Gantt"_qs, u"Plan"_qs);
    // The case differs from the table's Start on purpose of the match, and Lane is no column of
    // the table at all.
    gantt->startColumn = u"start"_qs;
    gantt->groupColumn = u"Lane"_qs;
    b.home->scrollForm->append(gantt);
    on(*gantt, ActionTrigger::rowMoved, {u"moved"_qs});
    on(*gantt, ActionTrigger::rowHeld, {u"held"_qs});
    on(*gantt, ActionTrigger::rowSelected, {u"selected"_qs});
    b.start(b.home);
    EXPECT_EQ(b.runtime->ganttTasks(*gantt).size(), 3);

    // The times of day are dropped and the dates kept: noon on 3 March is stored as 2025-03-03.
    // The times are in UTC, so the day does not depend on the zone of the machine.
    finish(b.runtime->moveGanttTask(gantt, 2, QDateTime(QDate(2025, 3, 3), QTime(12, 0), QTimeZone::utc()),
                                    QDateTime(QDate(2025, 3, 7), QTime(0, 0), QTimeZone::utc()), b.home));
    EXPECT_EQ(
        b.runtime->database().value(u"Plan"_qs).at(2),
        (Record{{u"Title"_qs, u"C"_qs}, {u"Start"_qs, u"2025-03-03"_qs}, {u"End"_qs, u"2025-03-07"_qs}}));
    EXPECT_EQ(b.runtime->selectedRows().value(gantt->id), 2);
    EXPECT_EQ(b.events(), QStringList{u"SetText:moved@2"_qs});
    // Index 3 is one past the last task, so no handler runs.
    finish(b.runtime->moveGanttTask(gantt, 3, QDateTime(), QDateTime(), b.home));
    EXPECT_TRUE(b.events().isEmpty());

    // A hold takes the index as it is given: 9 is selected and passed to the handler although
    // there are three tasks.
    finish(b.runtime->holdGanttTask(gantt, 9, b.home));
    EXPECT_EQ(b.runtime->selectedRows().value(gantt->id), 9);
    EXPECT_EQ(b.events(), QStringList{u"SetText:held@9"_qs});

    // An empty title becomes New task, and the task starts and ends on the day given. The record
    // also gets a blank Lane, because the chart names that group column. The new task is row 3,
    // and it is the handler for selecting that runs, not the one for moving.
    finish(b.runtime->addGanttTask(gantt, QDateTime(QDate(2025, 3, 3), QTime(8, 0), QTimeZone::utc()),
                                   QString(), b.home));
    EXPECT_EQ(b.runtime->database().value(u"Plan"_qs).last(), (Record{{u"Title"_qs, u"New task"_qs},
                                                                      {u"start"_qs, u"2025-03-03"_qs},
                                                                      {u"End"_qs, u"2025-03-03"_qs},
                                                                      {u"Lane"_qs, QString()}}));
    EXPECT_EQ(b.events(), QStringList{u"SetText:selected@3"_qs});

    // The schema has no table Unknown. Adding still starts a list of records under that name and
    // selects row 0, but the chart shows no tasks from it.
    auto fresh = std::make_shared<KGantt>(u"Fresh"_qs, u"Unknown"_qs);
    finish(b.runtime->addGanttTask(fresh, QDateTime(QDate(2025, 3, 3), QTime(8, 0), QTimeZone::utc()),
                                   u"x"_qs, b.home));
    EXPECT_EQ(b.runtime->database().value(u"Unknown"_qs).size(), 1);
    EXPECT_EQ(b.runtime->selectedRows().value(fresh->id), 0);
    EXPECT_TRUE(b.runtime->ganttTasks(*fresh).isEmpty());
}

TEST(Boards, CameraCapturesAndPhotos)
{
    Boards b;
    b.project->schema.tables.append(
        table(u"Finds"_qs, {column(u"kind"_qs), column(u"Value"_qs), column(u"Count"_qs), column(u"Time"_qs),
                            column(u"Image"_qs)}));
    auto camera = std::make_shared<KCamera>(u"Camera"_qs, u"Finds"_qs);
    // The lowest confidence that is still accepted: 0.5 passes below and 0.4 does not.
    camera->minimumConfidence = 0.5;
    b.home->scrollForm->append(camera);
    on(*camera, ActionTrigger::recognized, {u"recognized"_qs});
    on(*camera, ActionTrigger::photoTaken, {u"photo"_qs});
    b.start(b.home);

    const auto seen = [&](const QString& kind, const QString& value, double confidence) {
        CameraDetection find;
        find.kind = kind;
        find.value = value;
        find.confidence = confidence;
        return finish(b.runtime->recordDetection(camera, find, b.home, QString()));
    };
    // The second sighting has the same kind and value, so it comes back as row 0 again and raises
    // Count to 2 instead of adding a row.
    EXPECT_EQ(seen(u"QR"_qs, u"A-1"_qs, 0.5), 0);
    EXPECT_EQ(seen(u"QR"_qs, u"A-1"_qs, 0.9), 0);
    // Face is turned down even at full confidence, and the QR code for being below the minimum;
    // the table stays at one row.
    EXPECT_FALSE(seen(u"Face"_qs, u"x"_qs, 1));
    EXPECT_FALSE(seen(u"QR"_qs, u"x"_qs, 0.4));
    EXPECT_EQ(b.runtime->database().value(u"Finds"_qs).size(), 1);
    EXPECT_EQ(b.runtime->database().value(u"Finds"_qs).first().value(u"Count"_qs), u"2");
    // A fixed time can be expected because the play does not run on the real clock.
    EXPECT_EQ(b.runtime->database().value(u"Finds"_qs).first().value(u"Time"_qs), u"2025-03-03T09:30:00");
    // Two sightings were accepted but one event is noted: the handler runs for a new find, not for
    // a repeated one.
    EXPECT_EQ(b.events(), QStringList{u"SetText:recognized@0"_qs});
    EXPECT_EQ(b.runtime->cameraCaptures(*camera).size(), 1);

    finish(b.runtime->addPhoto(camera, std::nullopt, b.home));
    finish(b.runtime->addPhoto(camera, std::nullopt, b.home));
    const QList<Record> rows = b.runtime->database().value(u"Finds"_qs);
    EXPECT_EQ(rows.at(1).value(u"Value"_qs), u"page-1");
    EXPECT_EQ(rows.at(2).value(u"Value"_qs), u"page-2");
    EXPECT_EQ(rows.at(2).value(u"kind"_qs), u"Photo");
    EXPECT_EQ(b.runtime->selectedRows().value(camera->id), 2);
    EXPECT_EQ(b.events(), (QStringList{u"SetText:photo@1"_qs, u"SetText:photo@2"_qs}));

    QTemporaryDir folder;
    // The folder has to be set before the photo is added, since the picture is written to assets
    // inside it. The record holds the bare file name, whose eight hex digits change from run to
    // run, hence the pattern.
    b.runtime->setProjectURL(folder.path());
    finish(b.runtime->addPhoto(camera, QByteArray("jpeg"), b.home));
    const QString image = b.runtime->database().value(u"Finds"_qs).last().value(u"Image"_qs);
    EXPECT_TRUE(QRegularExpression(u"^photo-[0-9a-f]{8}\\.jpg$"_qs).match(image).hasMatch())
        << qPrintable(image);
    EXPECT_TRUE(QFile::exists(folder.filePath(u"assets/"_qs + image)));

    // Unlike a Gantt task, a photo for an unknown table creates no records under that name.
    auto lost = std::make_shared<KCamera>(u"Lost"_qs, u"Nowhere"_qs);
    finish(b.runtime->addPhoto(lost, std::nullopt, b.home));
    EXPECT_FALSE(b.runtime->database().contains(u"Nowhere"_qs));
}

TEST(Boards, CanvasMovesAndStrokes)
{
    Boards b;
    // The rows hold awkward values: a decimal comma in y, a blank X2 beside a filled Y2, an x that
    // is no number, and rows that end before the last columns.
    b.project->schema.tables.append(
        table(u"Shapes"_qs,
              {column(u"Kind"_qs), column(u"x"_qs), column(u"y"_qs), column(u"X2"_qs), column(u"Y2"_qs),
               column(u"Points"_qs), column(u"Tag"_qs)},
              {{u"path"_qs, u"120"_qs, u"1,5"_qs, QString(), u"7"_qs, u"10,10 20,20"_qs},
               {u"Path"_qs, u"abc"_qs, u"0"_qs, u"5"_qs, u"5"_qs},
               {u"rect"_qs}}));
    auto canvas = std::make_shared<KCanvas>(u"Canvas"_qs, u"Shapes"_qs);
    canvas->penWidth = 2.5;
    b.home->scrollForm->append(canvas);
    on(*canvas, ActionTrigger::rowMoved, {u"moved"_qs});
    on(*canvas, ActionTrigger::strokeEnded, {u"stroke"_qs});
    b.start(b.home);
    EXPECT_EQ(b.runtime->canvasShapes(*canvas).size(), 3);

    // Moves by a distance, not to a place: 120 + 10.5 gives 130.5, and 1,5 is read as 1.5 and
    // becomes 2.5. Y2 stays at 7 because its partner X2 is blank. Points are rounded to whole
    // numbers, so 10,10 becomes 21,11.
    finish(b.runtime->moveCanvasShape(canvas, 0, b.home, 10.5, 1));
    // An x of abc counts as 0, so moving by 5 stores 5, while X2 goes from 5 to 10.
    finish(b.runtime->moveCanvasShape(canvas, 1, b.home, 5, 5));
    const QList<Record> rows = b.runtime->database().value(u"Shapes"_qs);
    EXPECT_EQ(rows.at(0).value(u"x"_qs), u"130.5");
    EXPECT_EQ(rows.at(0).value(u"y"_qs), u"2.5");
    EXPECT_EQ(rows.at(0).value(u"Y2"_qs), u"7");
    EXPECT_EQ(rows.at(0).value(u"Points"_qs), u"21,11 31,21");
    EXPECT_EQ(rows.at(1).value(u"x"_qs), u"5");
    EXPECT_EQ(rows.at(1).value(u"X2"_qs), u"10");
    EXPECT_EQ(b.events(), (QStringList{u"SetText:moved@0"_qs, u"SetText:moved@1"_qs}));

    // A single point makes no stroke: no handler runs, and the stroke added next still becomes row
    // 3.
    finish(b.runtime->addCanvasStroke(canvas, {QPointF(1, 1)}, b.home));
    EXPECT_TRUE(b.events().isEmpty());
    // The points are rounded, 2.5 to 3, and the columns for place and size stay blank because the
    // points say where the stroke is. With three shapes before it, the stroke is row 3 and its tag
    // is Stroke 3.
    finish(b.runtime->addCanvasStroke(canvas, {QPointF(1, 1), QPointF(2.5, 3)}, b.home));
    EXPECT_EQ(b.runtime->database().value(u"Shapes"_qs).last(), (Record{{u"Kind"_qs, u"path"_qs},
                                                                        {u"x"_qs, QString()},
                                                                        {u"y"_qs, QString()},
                                                                        {u"X2"_qs, QString()},
                                                                        {u"Y2"_qs, QString()},
                                                                        {u"Points"_qs, u"1,1 3,3"_qs},
                                                                        {u"Tag"_qs, u"Stroke 3"_qs}}));
    EXPECT_EQ(b.runtime->selectedRows().value(canvas->id), 3);
    EXPECT_EQ(b.events(), QStringList{u"SetText:stroke@3"_qs});
}

TEST(Boards, Documents)
{
    Boards b;
    auto list = std::make_shared<KListBox>(u"Files"_qs, u"Files"_qs);
    b.home->scrollForm->append(list);
    b.project->schema.tables.append(table(u"Files"_qs, {column(u"Link"_qs)}, {{u"a.pdf"_qs}, {u"b.pdf"_qs}}));
    auto fromFile = std::make_shared<KDocument>(u"File"_qs, KDocument::Source::file, u"guide.pdf"_qs);
    // Takes its address from the column of the row selected in the list, matching link to Link.
    // This document and the next are not put on the screen, yet their addresses can still be asked
    // for.
    auto fromRow = std::make_shared<KDocument>(u"Row"_qs, KDocument::Source::column);
    fromRow->column = u"link"_qs;
    fromRow->sourceObjectID = list->id;
    auto fromFacts = std::make_shared<KDocument>(u"Facts"_qs, KDocument::Source::column);
    fromFacts->column = u"Dark"_qs;
    // The source here is the app itself, so the column names one of its facts instead of a table's
    // column.
    fromFacts->sourceObjectID = b.project->app->id;
    b.home->scrollForm->append(fromFile);
    on(*fromFile, ActionTrigger::pageChanged, {u"page"_qs});
    on(*fromFile, ActionTrigger::linkTapped, {u"link"_qs});
    b.start(b.home);

    EXPECT_EQ(b.runtime->documentAddress(*fromFile), u"guide.pdf");
    // No row of the list is selected yet, so there is no address.
    EXPECT_EQ(b.runtime->documentAddress(*fromRow), QString());
    b.runtime->selectRow(*list, 1);
    EXPECT_EQ(b.runtime->documentAddress(*fromRow), u"b.pdf");
    EXPECT_EQ(b.runtime->documentAddress(*fromFacts), u"no");
    // An id that belongs to no object gives an empty address, although a row is still selected in
    // the list.
    fromRow->sourceObjectID = QUuid::createUuid();
    EXPECT_EQ(b.runtime->documentAddress(*fromRow), QString());
    // An address set while the app runs takes the place of the designed one, even when it is
    // empty.
    b.runtime->setDocumentAddresses({{fromFile->id, QString()}});
    EXPECT_EQ(b.runtime->documentAddress(*fromFile), QString());

    finish(b.runtime->turnDocumentPage(fromFile, 0, b.home));
    QString linkWhenRun;
    // Reads the document's value while the handler's step is being performed, which shows that the
    // tapped link is stored before the handler runs and not after it.
    b.performer->onStep = [&](PreviewRuntime& rt, const StepRequest&) {
        linkWhenRun = rt.currentValueText(*fromFile);
    };
    finish(b.runtime->tapDocumentLink(fromFile, u"https://example.com/a"_qs, b.home));
    EXPECT_EQ(b.runtime->documentPages().value(fromFile->id), 0);
    EXPECT_EQ(linkWhenRun, u"https://example.com/a");
    // Turning a page passes the page's index to the handler; tapping a link passes none, so that
    // entry has no @.
    EXPECT_EQ(b.events(), (QStringList{u"SetText:page@0"_qs, u"SetText:link"_qs}));
}

} // namespace
