/*
 * Drives the inspector's sections for map and camera objects through their widgets and checks what
 * reaches the model, the store and the drawn picture. Each test builds its own InspectorFixture,
 * selects an object, then clicks, types or picks from a menu and reads the result back from the
 * object and from f.store. A direct write to an object or table comes before the selection, or is
 * followed by markChanged or another edit, so that the inspector shows it. Widgets are mostly
 * looked up again after a step that can rebuild the section, and objects are looked up by name
 * again after an undo.
 */
#include "designer/inspector/InspectorSupport.h"

#include "core/models/objects/KCamera.h"
#include "core/models/objects/KMap.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/KindRows.h"
#include "designer/inspector/MapPinsEditor.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Appends the table straight to the project's schema without marking the store, so the callers do
// it before they select an object. Each column gets a fresh id and the text type, and the sample
// rows are taken as given: nothing here checks that a row has as many cells as there are columns.
void mapCameraAddTable(InspectorFixture& f, const QString& name, const QStringList& columns,
                       const QList<QStringList>& rows = {})
{
    DatabaseTable table;
    table.name = name;
    for (const QString& column : columns)
        table.columns.append(DatabaseColumn{QUuid::createUuid(), column, ColumnType::text, QString(), 2});
    table.sampleRows = rows;
    f.store->project()->schema.tables.append(table);
}

// A missing label gives an empty string, so a comparison with the expected text fails as a normal
// check instead of crashing on a null pointer.
QString mapCameraText(const InspectorFixture& f, const QString& name)
{
    auto* label = f.inspector->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

TEST(MapCameraSections, AMapWithoutATableKeepsItsOwnPinsAndMakesAPlacesTable)
{
    InspectorFixture f({{ObjectKind::map, u"Stores"_qs}});
    const auto map = std::static_pointer_cast<KMap>(f.named(u"Stores"_qs));
    f.select(map);
    EXPECT_EQ(f.inspector->classSection()->title(), u"Map");
    // The first three labels are skipped because this test is only about the rows after them. The
    // empty strings are rows that carry no label of their own, and they still count for the order.
    EXPECT_EQ(f.inspector->rowLabels().mid(3),
              (QStringList{u"Table"_qs, u"Start"_qs, u"Pins"_qs, u"Style"_qs, u"Shows"_qs, QString(), QString(),
                           QString(), u"Header"_qs, u"Fill"_qs, u"Height"_qs}));
    EXPECT_EQ(mapCameraText(f, u"bannerText"_qs),
              u"The map keeps its own pins. A table makes every row a pin instead.");
    EXPECT_FALSE(f.inspector->findChild<ChromeButton*>(u"editData"_qs));
    EXPECT_EQ(f.inspector->row(u"startPlace"_qs)->textField()->edit()->placeholderText(),
              u"Where the pins are · München · 48.13, 11.57 · My location");

    auto* pins = f.inspector->findChild<MapPinsEditor*>();
    ASSERT_TRUE(pins);
    EXPECT_EQ(pins->count(), 0);
    // Taken while the map has no pins, as the baseline that the first typed place must differ
    // from.
    const QImage before = f.picture();
    pins->addButton()->click();
    // Looked up again so that the test does not depend on the old editor outliving the click.
    pins = f.inspector->findChild<MapPinsEditor*>();
    ASSERT_EQ(pins->count(), 1);
    // A pin is a list of six strings. Slot 0 is the title, and slots 2 to 4 are latitude,
    // longitude and address, which is why the cases below compare mid(2, 3).
    EXPECT_EQ(map->pins.first(), (QStringList{u"Pin 1"_qs, {}, {}, {}, {}, {}}));

    struct Case
    {
        QString typed;
        QStringList stored; // latitude, longitude, address
        QString shown;
    };
    // Typed text ends up either as a coordinate pair or as an address, never both. Points and
    // decimal commas both parse, so "48,137, 11,575" is stored as 48.13700 and 11.57500. "95, 10"
    // stays an address, as a latitude cannot exceed 90, and "0, 0" is kept as text too.
    const QList<Case> cases{
        {u"48.13, 11.57"_qs, {u"48.13000"_qs, u"11.57000"_qs, QString()}, u"48.13000, 11.57000"_qs},
        {u"48,137, 11,575"_qs, {u"48.13700"_qs, u"11.57500"_qs, QString()}, u"48.13700, 11.57500"_qs},
        {u"Marienplatz 1, Munich"_qs, {QString(), QString(), u"Marienplatz 1, Munich"_qs},
         u"Marienplatz 1, Munich"_qs},
        {u"0, 0"_qs, {QString(), QString(), u"0, 0"_qs}, u"0, 0"_qs},
        {u"95, 10"_qs, {QString(), QString(), u"95, 10"_qs}, u"95, 10"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto* place = pins->placeField(0)->edit();
        place->setFocus();
        place->selectAll();
        // The first key replaces the selected text, so clearing the field costs no extra mark.
        // "48.13, 11.57" has 12 characters and must raise the revision by 12.
        const qint64 revision = f.store->revision();
        QTest::keyClicks(place, c.typed);
        EXPECT_EQ(map->pins[0].mid(2, 3), c.stored);
        EXPECT_EQ(f.store->revision(), revision + c.typed.size()); // one mark per keystroke
        // The field is left before the refresh, and only then is its text compared with the tidied
        // form: "48.13, 11.57" becomes "48.13000, 11.57000".
        place->clearFocus();
        kv::test::markChanged(*f.store);
        EXPECT_EQ(pins->placeField(0)->text(), c.shown);
        // Comparing addresses works because c refers to the element inside the list, not to a
        // copy.
        if (&c == &cases.first()) {
            EXPECT_NE(f.picture(), before); // a placed pin is drawn
        }
    }
    // Drops the steps from typing places, so that the undos below only meet the title edit.
    StoreCore::of(*f.store).resetHistory();
    auto* title = pins->titleField(0)->edit();
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, u"HQ"_qs);
    EXPECT_EQ(map->pins[0][0], u"HQ");
    EXPECT_TRUE(title->hasFocus()); // refreshed in place
    // One undo for each typed letter: the first takes back "Q", the second takes back "H" and
    // restores "Pin 1".
    f.store->undo();
    f.store->undo();
    EXPECT_EQ(std::static_pointer_cast<KMap>(f.named(u"Stores"_qs))->pins[0][0], u"Pin 1");

    f.inspector->findChild<ChromeButton*>(u"bannerRepair"_qs)->click();
    // The object is fetched again by name, since after an undo the earlier map pointer may no
    // longer be the one in the project.
    const auto current = std::static_pointer_cast<KMap>(f.named(u"Stores"_qs));
    EXPECT_EQ(current->boundTable, u"Places");
    EXPECT_FALSE(f.inspector->findChild<MapPinsEditor*>());
    EXPECT_FALSE(f.inspector->findChild<QWidget*>(u"mapBanner"_qs));
    EXPECT_EQ(f.inspector->rowLabels().mid(3, 8),
              (QStringList{u"Table"_qs, u"Latitude"_qs, u"Longitude"_qs, u"Address"_qs, u"Title"_qs,
                           u"Subtitle"_qs, u"Colour"_qs, u"Start"_qs}));
    EXPECT_EQ(f.inspector->row(u"titleColumn"_qs)->menu()->shownText(), u"Name");
    EXPECT_EQ(f.inspector->row(u"subtitleColumn"_qs)->menu()->shownText(), u"None");
    // Entry 0 is the choice of no table. It empties boundTable, and the pin made earlier shows
    // that binding a table had not discarded the map's own pins.
    f.inspector->row(u"boundTable"_qs)->menu()->choose(0);
    EXPECT_FALSE(current->boundTable.has_value());
    ASSERT_TRUE(f.inspector->findChild<MapPinsEditor*>());
    EXPECT_EQ(f.inspector->findChild<MapPinsEditor*>()->count(), 1); // the own pins came back
}

TEST(MapCameraSections, AMapTableWithoutPlaceColumnsGetsThemAndTheLocationIsAskedFor)
{
    InspectorFixture f({{ObjectKind::map, u"Stores"_qs}});
    // Shops lacks a longitude column and so needs the repair, while Spots has both place columns
    // under other names.
    mapCameraAddTable(f, u"Shops"_qs, {u"Latitude"_qs});
    mapCameraAddTable(f, u"Spots"_qs, {u"lat"_qs, u"lng"_qs, u"Name"_qs});
    const auto map = std::static_pointer_cast<KMap>(f.named(u"Stores"_qs));
    map->boundTable = u"Shops"_qs;
    map->showsUserLocation = false;
    f.select(map);
    EXPECT_EQ(mapCameraText(f, u"bannerText"_qs), u"Shops has no place columns.");
    EXPECT_EQ(f.inspector->row(u"titleColumn"_qs)->menu()->shownText(), u"First column");
    // Here the repair completes the bound table instead of making a new one: Shops keeps its name
    // and gains Longitude.
    f.inspector->findChild<ChromeButton*>(u"bannerRepair"_qs)->click();
    EXPECT_TRUE(f.store->project()->schema.table(u"Shops"_qs)->columnNames().contains(u"Longitude"_qs));
    EXPECT_FALSE(f.inspector->findChild<QWidget*>(u"mapBanner"_qs));

    // Set directly, without a mark, because the menu choice that follows is itself an edit. "LNG"
    // differs from the column "lng" only in case. In the menu, 0 is no table, 1 is Shops and 2 is
    // Spots.
    map->latitudeColumn = u"lat"_qs;
    map->longitudeColumn = u"LNG"_qs;
    f.inspector->row(u"boundTable"_qs)->menu()->choose(2); // Spots: names match whatever the case
    EXPECT_FALSE(f.inspector->findChild<QWidget*>(u"mapBanner"_qs));

    auto* location = f.inspector->row(u"showsUserLocation"_qs)->toggle();
    EXPECT_EQ(location->caption(), u"Where the phone is");
    // Switching the location on counts as one change to the store. The permission question is held
    // beside it and names this map and the moment it appears as the reason.
    const qint64 revision = f.store->revision();
    location->click();
    EXPECT_TRUE(map->showsUserLocation);
    EXPECT_EQ(f.store->revision(), revision + 1);
    ASSERT_TRUE(f.store->permissionAsk());
    EXPECT_EQ(f.store->permissionAsk()->kind, AppCapability::Kind::location);
    EXPECT_EQ(f.store->permissionAsk()->owner.id, map->id);
    EXPECT_EQ(f.store->permissionAsk()->owner.trigger, ActionTrigger::appears);
    EXPECT_TRUE(f.store->permissionAsk()->rules.isEmpty());
    EXPECT_EQ(f.inspector->row(u"showsUserLocation"_qs)->toggle()->caption(),
              u"Where the phone is — asks for the location");

    // Accepting declares the capability, which takes the suffix off the caption. The pending
    // question is then cleared by hand, so that the last check can only find a newly raised one.
    f.store->answerPermission(true, QString());
    f.store->setPermissionAsk(std::nullopt);
    EXPECT_EQ(f.inspector->row(u"showsUserLocation"_qs)->toggle()->caption(), u"Where the phone is");
    // The first click switches the location off and the second switches it on again, which is the
    // step that raised the question before.
    f.inspector->row(u"showsUserLocation"_qs)->toggle()->click();
    f.inspector->row(u"showsUserLocation"_qs)->toggle()->click();
    EXPECT_FALSE(f.store->permissionAsk()); // declared: no question
}

// Removing a camera's model writes its "modelFile" row: one undo step, and Undo brings the model back.
TEST(MapCameraSections, RemovingACamerasModelIsOneUndoStep)
{
    InspectorFixture f({{ObjectKind::camera, u"Scanner"_qs}});
    const auto camera = std::static_pointer_cast<KCamera>(f.named(u"Scanner"_qs));
    // The Objects detector is switched on because the model row, with its remove button, is shown
    // only for it.
    camera->looksFor = {KCamera::Detector::objects};
    camera->modelFile = u"Parts.mlmodelc"_qs;
    kv::test::markChanged(*f.store);
    // Resetting after the mark keeps the setup out of the history, so the single step counted
    // below is the removal.
    StoreCore::of(*f.store).resetHistory();
    f.select(camera);
    f.inspector->findChild<ChromeButton*>(u"removeModel"_qs)->click();
    EXPECT_EQ(camera->modelFile, QString());
    EXPECT_EQ(f.store->undoCount(), 1);
    f.store->undo();
    EXPECT_EQ(std::static_pointer_cast<KCamera>(f.named(u"Scanner"_qs))->modelFile, u"Parts.mlmodelc"_qs);
}

TEST(MapCameraSections, ACameraDeclaresItsAccessAddsItsCaptureColumnsAndClampsItsCertainty)
{
    InspectorFixture f({{ObjectKind::camera, u"Scanner"_qs}});
    // The sample row has three cells, one for each column, so the test can see whether rows grow
    // together with the columns.
    mapCameraAddTable(f, u"Finds"_qs, {u"kind"_qs, u"value"_qs, u"confidence"_qs}, {{u"QR"_qs, u"x"_qs, u"1"_qs}});
    const auto camera = std::static_pointer_cast<KCamera>(f.named(u"Scanner"_qs));
    f.select(camera);
    EXPECT_EQ(f.inspector->rowLabels().mid(3, 4),
              (QStringList{u"Access"_qs, u"Table"_qs, u"Header"_qs, u"Looks for"_qs}));
    EXPECT_EQ(mapCameraText(f, u"cameraNote"_qs),
              u"A camera control needs the Camera capability under App ▸ Access, or the phone refuses it with a "
              u"message about the design.");
    const qint64 revision = f.store->revision();
    f.inspector->findChild<ChromeButton*>(u"declareCamera"_qs)->click();
    EXPECT_EQ(f.store->revision(), revision + 1);
    EXPECT_TRUE(f.store->project()->hasCapability(AppCapability::Kind::camera));
    EXPECT_FALSE(f.inspector->findChild<QWidget*>(u"cameraAccess"_qs));

    f.inspector->row(u"boundTable"_qs)->menu()->choose(1);
    auto* add = f.inspector->findChild<ChromeButton*>(u"addCaptureColumns"_qs);
    ASSERT_TRUE(add);
    add->click();
    // This is a copy of the table. Three columns were there already, so ten means seven were
    // added, and the sample row must be padded from three cells to ten to stay aligned.
    const auto finds = *f.store->project()->schema.table(u"Finds"_qs);
    EXPECT_EQ(finds.columns.size(), 10);
    EXPECT_EQ(finds.sampleRows.first().size(), 10);
    EXPECT_FALSE(f.inspector->findChild<ChromeButton*>(u"addCaptureColumns"_qs));

    // Detectors: on adds once, off takes every occurrence out; Objects shows the model row.
    EXPECT_FALSE(f.inspector->findChild<QWidget*>(u"cameraModel"_qs));
    f.inspector->row(u"looksFor.Objects"_qs)->toggle()->click();
    // Barcodes and text are on from the start, and a newly switched on detector goes to the end of
    // the list.
    EXPECT_EQ(camera->looksFor, (QList<KCamera::Detector>{KCamera::Detector::barcodes, KCamera::Detector::text,
                                                          KCamera::Detector::objects}));
    ASSERT_TRUE(f.inspector->findChild<QWidget*>(u"cameraModel"_qs));
    EXPECT_EQ(mapCameraText(f, u"modelFile"_qs), u"Apple's classifier");
    EXPECT_EQ(f.inspector->findChild<ChromeButton*>(u"importModel"_qs)->text(), u"Import…");
    EXPECT_FALSE(f.inspector->findChild<ChromeButton*>(u"removeModel"_qs));
    camera->modelFile = u"Parts.mlmodelc"_qs;
    kv::test::markChanged(*f.store);
    EXPECT_EQ(f.inspector->findChild<ChromeButton*>(u"importModel"_qs)->text(), u"Change…");
    // Removing the model empties the file name but leaves the Objects detector on.
    f.inspector->findChild<ChromeButton*>(u"removeModel"_qs)->click();
    EXPECT_EQ(camera->modelFile, QString());
    EXPECT_TRUE(camera->looksFor.contains(KCamera::Detector::objects));
    // Makes a duplicate on purpose: the list is now barcodes, text, objects, text. Removing just
    // the first match would leave one text behind and fail the check.
    camera->looksFor.append(KCamera::Detector::text);
    kv::test::markChanged(*f.store);
    f.inspector->row(u"looksFor.Text"_qs)->toggle()->click();
    EXPECT_FALSE(camera->looksFor.contains(KCamera::Detector::text));
    EXPECT_EQ(f.inspector->row(u"looksFor.Faces"_qs)->row()->content()->toolTip(),
              u"Where a face is — only the frame and the count, never who.");

    // Certainty is held within 0 to 1: 1.5 is stored as 1, -0.2 as 0, and 0.35 passes unchanged.
    const QList<std::pair<QString, double>> cases{{u"1.5"_qs, 1}, {u"-0.2"_qs, 0}, {u"0.35"_qs, 0.35}};
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed.toStdString());
        f.type(u"minimumConfidence"_qs, typed, true);
        EXPECT_DOUBLE_EQ(camera->minimumConfidence, stored);
    }
    f.inspector->row(u"highlight"_qs)->menu()->choose(2);
    EXPECT_EQ(camera->highlight, KCamera::Highlight::none);
    EXPECT_TRUE(f.inspector->findChild<QLabel*>(u"sectionHelp"_qs)->text().startsWith(u"Every find is a row:"));
}

} // namespace
} // namespace kv::test
