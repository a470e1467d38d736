// The statements of the map steps and the 3D model steps, and the place an object stands for.

#include "GeneratorSupport.h"

#include "generator/steps/StepVerbs.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// Checks the exact Swift lines generated for the map and 3D model verbs, and the expression built
// for the place an object stands for. Each test starts from a fresh Trip, whose maps, lists and
// models exist with and without a table, because the table decides whether generated code works on
// database rows or on state kept under trip. mapOn aims a rule at one object, Trip::code turns
// that rule into lines, and the tests compare them directly or through a table of VerbCase handed
// to expectVerbLines. The comparison is by text, so one changed space in an expected line is a
// failure.
struct Trip
{
    // Declared first because members are initialised in order of declaration, and each object
    // below is placed on this screen by its own initialiser.
    KScreenPtr home = screen(u"Trip"_qs);
    std::shared_ptr<KTextField> where = place<KTextField>(home, u"Where"_qs);
    // Has no table, so its pins live in trip.ownMapPins and carry their own index, title and
    // address.
    std::shared_ptr<KMap> own = place<KMap>(home, u"Own Map"_qs);
    // Bound to Shops, so a pin is a row of database.shops and pins are added and removed as rows.
    std::shared_ptr<KMap> shops = place<KMap>(home, u"Shop Map"_qs, u"Shops"_qs);
    std::shared_ptr<KListBox> shopList = place<KListBox>(home, u"Shop List"_qs, u"Shops"_qs);
    // Shares the Parts table with partList. That shared table is why some expected lines fall back
    // from trip.machineSelection to trip.partListSelection.
    std::shared_ptr<KModel> machine = place<KModel>(home, u"Machine"_qs, u"Parts"_qs);
    std::shared_ptr<KListBox> partList = place<KListBox>(home, u"Part List"_qs, u"Parts"_qs);
    // Has a file and no table: there is no list to follow and no row to look a file up in, so the
    // file name itself appears in the generated code.
    std::shared_ptr<KModel> solo = place<KModel>(home, u"Solo"_qs, std::nullopt, u"solo.usdz"_qs);
    KelvasterProjectPtr app = project(u"Trips"_qs, {home});

    Trip()
    {
        // Shops has the columns a place is made of, while Parts has no latitude, longitude or
        // address. The place of a part therefore has empty literals there and only its name is
        // read from the row.
        app->schema.tables = {
            table(u"Shops"_qs, {u"Name"_qs, u"Latitude"_qs, u"Longitude"_qs, u"Address"_qs}),
            table(u"Parts"_qs, {u"Name"_qs, u"File"_qs})};
    }

    QStringList code(ActionVerb verb, const std::function<void(ActionRule&)>& setup = {}) const
    {
        // Built anew on each call, so it reads the project as it stands then, with the tables the
        // constructor set.
        const SwiftGenerator analysis(*app);
        return swiftgen::stepCode(analysis, *step(verb, setup), *home, {}).lines;
    }
};

// Builds the setup of a rule aimed at one object. The defaults stand for a choice left open, and
// the generator then fills in its own: a zoom without an option comes out as 12000 metres, a watch
// radius of 0 as 200.0 and a search radius of 0 as 2000.0.
std::function<void(ActionRule&)> mapOn(const KelvasterObject& target, std::optional<QString> option = {},
                                    const QString& value = {}, double number = 0)
{
    // The closure captures by value, so taking the id first keeps it from copying the whole
    // object, and leaves it no reference to the target.
    const QUuid id = target.id;
    return [=](ActionRule& r) {
        r.targetObjectID = id;
        r.option = option;
        r.stringValue = value;
        r.numberValue = number;
    };
}

// The start of a new row, shared by the expectations for addPin and searchPlaces, which both write
// coordinates as text with five decimals.
const QString shopRow = u"var row = Shop()"_qs;
const QStringList shopCells = {u"row.latitude = String(format: \"%.5f\", place.latitude)"_qs,
                               u"row.longitude = String(format: \"%.5f\", place.longitude)"_qs};

// Puts the same prefix before each line, so that one list of expected lines can be used at the
// depth of whichever closure or loop surrounds it.
QStringList indented(const QString& by, const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out.append(by + line);
    return out;
}

} // namespace

TEST(MapSteps, PinsAreAddedToTheTableOrTheMapsOwnList)
{
    Trip t;
    // Without an option the pin goes where the map was tapped, or to the map's centre when there
    // is no tap. The index is the count before the append and the selection the count after it
    // less one, so both mean the new pin: with two pins present, it gets index 2, the count
    // becomes 3 and the selection is 2.
    EXPECT_EQ(
        t.code(ActionVerb::addPin, mapOn(*t.own, std::nullopt, u"Home"_qs)),
        (QStringList{
            u"let pinTitle = \"Home\""_qs,
            u"MapPlaces.resolve(\"Where the map was tapped\", text: \"\", tapped: MapPlace(text: "
            u"trip.ownMapTap).coordinate ?? MapPlace(text: trip.ownMapCenter).coordinate) { place in"_qs,
            u"    guard let place else { self.notice = \"Nowhere to put the pin.\"; return }"_qs,
            u"    self.trip.ownMapPins.append(MapPin(index: self.trip.ownMapPins.count, latitude: "
            u"String(format: \"%.5f\", place.latitude), longitude: String(format: \"%.5f\", "
            u"place.longitude), address: \"\", title: pinTitle, subtitle: \"\", color: \"\"))"_qs,
            u"    self.trip.ownMapSelection = self.trip.ownMapPins.count - 1"_qs, u"}"_qs}));

    // Runs the setup of mapOn and then sets the place, which mapOn has no argument for. The option
    // is captured by value because the returned closure outlives this call's parameter.
    const auto withPlace = [&](const QString& option) {
        return [&t, option](ActionRule& r) {
            mapOn(*t.shops, option, u"Shop"_qs)(r);
            r.place = u"Main St 1"_qs;
        };
    };
    // The two choices differ in just two spots, the form named in the resolve call and the literal
    // written as the address, so only these are parameters.
    const auto tableLines = [](const QString& form, const QString& address) {
        return QStringList{
                   u"let pinTitle = \"Shop\""_qs,
                   u"MapPlaces.resolve(\""_qs + form +
                       u"\", text: \"Main St 1\", tapped: MapPlace(text: trip.shopMapTap).coordinate ?? "
                       u"MapPlace(text: trip.shopMapCenter).coordinate) { place in"_qs,
                   u"    guard let place else { self.notice = \"Nowhere to put the pin.\"; return }"_qs} +
               indented(u"    "_qs,
                        QStringList{shopRow} + shopCells +
                            QStringList{u"if !"_qs + address + u".isEmpty { row.address = "_qs + address +
                                            u" }"_qs,
                                        u"row.name = pinTitle"_qs, u"self.database.shops.append(row)"_qs,
                                        u"self.trip.shopMapSelection = self.database.shops.count - 1"_qs}) +
               QStringList{u"}"_qs};
    };
    EXPECT_EQ(t.code(ActionVerb::addPin, withPlace(u"An address"_qs)),
              tableLines(u"An address"_qs, u"\"Main St 1\""_qs));
    // The place's text still reaches resolve, but the address literal is empty, so the generated
    // isEmpty test skips the assignment.
    EXPECT_EQ(t.code(ActionVerb::addPin, withPlace(u"My location"_qs)),
              tableLines(u"My location"_qs, u"\"\""_qs))
        << "only an address choice writes the address";
}

// Covers how an option picks the lines. For followMe, "Off" stops following, while "Sometimes"
// still turns it on and also moves the map to the current location. Each focus request takes the
// last serial plus one, starting from 1, so asking twice for the same focus gives two different
// requests.
TEST(MapSteps, RemoveZoomFollowAndWatch)
{
    Trip t;
    // The selected pin of the own map as a place, written once here because the watch case wraps
    // it in a larger expression.
    const QString ownPlace =
        u"MapPlace.selected(in: trip.ownMapPins, index: trip.ownMapSelection) { pin in "
        u"MapPlace(latitude: pin.latitude, longitude: pin.longitude, address: pin.address, "
        u"name: pin.title) }"_qs;
    // Removing one own pin has to renumber the rest, since each pin stores its index: of pins 0, 1
    // and 2, taking out 1 leaves 0 and 2, which the generated map turns into 0 and 1. Table rows
    // store no index, so that line is absent for the shop map. The selection is cleared in each
    // removal case, as it could otherwise point at a different pin or past the end.
    const VerbCase cases[] = {
        {"the selected pin of the own list",
         ActionVerb::removePins,
         mapOn(*t.own, u"The selected pin"_qs),
         {u"if let row = trip.ownMapSelection, trip.ownMapPins.indices.contains(row) { "
          u"trip.ownMapPins.remove(at: row) }"_qs,
          u"trip.ownMapPins = trip.ownMapPins.enumerated().map { var pin = $0.element; pin.index = "
          u"$0.offset; "
          u"return pin }"_qs,
          u"trip.ownMapSelection = nil"_qs}},
        {"every pin of the own list",
         ActionVerb::removePins,
         mapOn(*t.own),
         {u"trip.ownMapPins = []"_qs, u"trip.ownMapSelection = nil"_qs}},
        {"the selected row",
         ActionVerb::removePins,
         mapOn(*t.shops, u"The selected pin"_qs),
         {u"if let row = trip.shopMapSelection, database.shops.indices.contains(row) { "
          u"database.shops.remove(at: row) }"_qs,
          u"trip.shopMapSelection = nil"_qs}},
        {"every row",
         ActionVerb::removePins,
         mapOn(*t.shops, u"All pins"_qs),
         {u"database.shops = []"_qs, u"trip.shopMapSelection = nil"_qs}},
        {"zoom without a choice",
         ActionVerb::zoomMap,
         mapOn(*t.own),
         {u"trip.ownMapFocus = MapFocusRequest(focus: \"Where it is\", serial: (trip.ownMapFocus?.serial ?? "
          u"0) + 1, "
          u"metres: 12000)"_qs}},
        {"zoom to a country",
         ActionVerb::zoomMap,
         mapOn(*t.own, u"Country"_qs),
         {u"trip.ownMapFocus = MapFocusRequest(focus: \"Where it is\", serial: (trip.ownMapFocus?.serial ?? "
          u"0) + 1, "
          u"metres: 1200000)"_qs}},
        {"stop following",
         ActionVerb::followMe,
         mapOn(*t.own, u"Off"_qs),
         {u"MapWatch.shared.follow(\"Own Map\", false)"_qs}},
        {"follow",
         ActionVerb::followMe,
         mapOn(*t.own, u"Sometimes"_qs),
         {u"MapWatch.shared.follow(\"Own Map\", true)"_qs,
          u"trip.ownMapFocus = MapFocusRequest(focus: \"My location\", serial: (trip.ownMapFocus?.serial ?? 0) + 1)"_qs}},
        {"watch around the selected pin",
         ActionVerb::watchRadius,
         mapOn(*t.own, u"Around me"_qs),
         {u"if let center = ("_qs + ownPlace +
              u").coordinate { MapWatch.shared.watch(\"Own Map\", center: center, metres: 200.0, "
              u"pin: trip.ownMapSelection) }"_qs,
          u"else { notice = \"Nothing to watch around — no selected pin.\" }"_qs}},
        {"watch around a place",
         ActionVerb::watchRadius,
         [&](ActionRule& r) {
             // The 50 replaces the default radius and comes out as 50.0. The centre is a resolved
             // place and not a pin, so the expected watch call passes nil for the pin.
             mapOn(*t.own, u"Around a place"_qs, {}, 50)(r);
             r.place = u"Zoo"_qs;
         },
         {u"MapPlaces.resolve(text: \"Zoo\") { center in"_qs,
          u"    guard let center else { self.notice = \"Nothing to watch around.\"; return }"_qs,
          u"    MapWatch.shared.watch(\"Own Map\", center: center, metres: 50.0, pin: nil)"_qs, u"}"_qs}},
        {"a list is no map", ActionVerb::zoomMap, mapOn(*t.shopList), {}},
    };
    // The last case expects an empty list: a zoom aimed at a list box generates no lines.
    expectVerbLines(t, cases);
}

// Each place found is appended and then selected, so the selection ends on the last one: three
// places found for an empty table leave it at 2.
TEST(MapSteps, SearchAddsAPinPerPlaceFound)
{
    Trip t;
    // Twelve spaces put the row's lines inside the resolve closure, the search closure and the
    // loop. Unlike an added pin, the address and name come from the found item.
    const QStringList body = indented(
        u"            "_qs, QStringList{shopRow} + shopCells +
                                QStringList{u"if !item.address.isEmpty { row.address = "
                                            u"item.address }"_qs,
                                            u"row.name = item.name"_qs, u"self.database.shops.append(row)"_qs,
                                            u"self.trip.shopMapSelection = "
                                            u"self.database.shops.count - 1"_qs});
    // Everything around the row is the same for each search on the shop map except the line that
    // finds the centre and the text of the radius, which is a literal or the name of a constant.
    const auto search = [&](const QString& centre, const QString& metres) {
        return QStringList{
                   centre,
                   u"    guard let center else { self.notice = \"Nowhere to search around.\"; return }"_qs,
                   u"    MapPlaces.search(query, around: center, metres: "_qs + metres + u") { found in"_qs,
                   u"        for item in found {"_qs, u"            let place = item.coordinate"_qs} +
               body +
               QStringList{
                   u"        }"_qs,
                   u"        self.notice = \"Found \\(found.count) place\\(found.count == 1 ? \"\" : \"s\") "
                   u"for \\(query).\""_qs,
                   u"    }"_qs, u"}"_qs};
    };
    EXPECT_EQ(t.code(ActionVerb::searchPlaces, mapOn(*t.shops, u"Around the map's centre"_qs, u"bakery"_qs)),
              QStringList{u"let query = \"bakery\""_qs} +
                  search(u"MapPlaces.resolve(text: trip.shopMapCenter) { center in"_qs, u"2000.0"_qs));
    // A radius read from a field is read before the closures, which reach the model only by self.
    const QStringList fromField = t.code(ActionVerb::searchPlaces, [&](ActionRule& r) {
        mapOn(*t.shops, std::nullopt, {}, 0)(r);
        ValueRef ref;
        ref.objectID = t.where->id;
        // This one reference supplies both values: the field's text becomes the query, and the
        // same text read through Calc.number becomes the radius. The rule has no option, so the
        // search is around the current location.
        r.valueRef = ref;
    });
    EXPECT_EQ(fromField, QStringList({u"let query = trip.whereField"_qs,
                                      u"let metres = Calc.number(trip.whereField)"_qs}) +
                             search(u"LocationReader.shared.current { center in"_qs, u"metres"_qs));
    EXPECT_EQ(t.code(ActionVerb::searchPlaces, mapOn(*t.own, u"Around the selected pin"_qs, u"x"_qs, 300)).at(1),
              u"MapPlaces.resolve(text: MapPlace.selected(in: trip.ownMapPins, index: trip.ownMapSelection) "
              u"{ pin in MapPlace(latitude: pin.latitude, longitude: pin.longitude, address: pin.address, "
              u"name: pin.title) }.coordinate.map(LocationText.text) ?? \"\") { center in"_qs);
}

TEST(MapSteps, ThePlaceAnObjectStandsFor)
{
    Trip t;
    // Placed before the generator is built, so that the analysis covers the button too.
    const auto button = place<KButton>(t.home, u"Go"_qs, u"Go"_qs);
    const SwiftGenerator analysis(*t.app);
    EXPECT_EQ(swiftgen::placeExpression(analysis, *t.where), u"MapPlace(text: trip.whereField)"_qs);
    // The index is a position among the rows the list shows, so the row is looked up in
    // trip.shopList and not in database.shops.
    EXPECT_EQ(
        swiftgen::placeExpression(analysis, *t.shopList),
        u"MapPlace.selected(in: trip.shopList, index: trip.shopListSelection) { row in MapPlace(latitude: "
        u"row.latitude, longitude: row.longitude, address: row.address, name: row.name) }"_qs);
    EXPECT_EQ(
        swiftgen::placeExpression(analysis, *t.machine),
        u"MapPlace.selected(in: database.parts, index: trip.machineSelection) { row in MapPlace(latitude: "
        u"\"\", longitude: \"\", address: \"\", name: row.name) }"_qs);
    // A button stands for no place, which is told by nullopt and not by an empty expression.
    EXPECT_EQ(swiftgen::placeExpression(analysis, *button), std::nullopt);
}

TEST(ModelSteps, VerbsActOnTheModelAndItsSelection)
{
    Trip t;
    // A view must be named exactly: "top" is kept, "Front" becomes "iso". An explode amount of 2
    // is already cut to 1.0 in the generated text, which clamps once more when it runs. Isolating
    // or colouring a part of the machine falls back to the part list's selection, but placing it
    // in the room reads the model's own selection alone. Showing another file resets isolation,
    // explosion and selection, which belonged to the parts shown before.
    const VerbCase cases[] = {
        {"a view named exactly",
         ActionVerb::setModelView,
         mapOn(*t.machine, u"top"_qs),
         {u"trip.machineView = ModelViewRequest(view: \"top\", serial: (trip.machineView?.serial ?? 0) + 1)"_qs}},
        {"a view in other letters",
         ActionVerb::setModelView,
         mapOn(*t.machine, u"Front"_qs),
         {u"trip.machineView = ModelViewRequest(view: \"iso\", serial: (trip.machineView?.serial ?? 0) + 1)"_qs}},
        {"explode beyond 1",
         ActionVerb::explodeModel,
         mapOn(*t.machine, {}, {}, 2),
         {u"trip.machineExplode = max(0, min(1, 1.0))"_qs}},
        {"one part, following the list",
         ActionVerb::showOnlyPart,
         mapOn(*t.machine),
         {u"trip.machineIsolated = trip.machineSelection ?? trip.partListSelection"_qs}},
        {"one part of a model without a table",
         ActionVerb::showOnlyPart,
         mapOn(*t.solo),
         {u"trip.soloIsolated = trip.soloSelection"_qs}},
        {"all parts",
         ActionVerb::showAllParts,
         mapOn(*t.machine),
         {u"trip.machineIsolated = nil"_qs, u"trip.machineExplode = 0"_qs}},
        {"colour",
         ActionVerb::colorPart,
         mapOn(*t.machine, {}, u"#FF0000"_qs),
         {u"if let row = trip.machineSelection ?? trip.partListSelection {"_qs,
          u"    trip.machineColors[row] = ModelPart.hex(\"#FF0000\")"_qs, u"}"_qs}},
        {"in the room",
         ActionVerb::placeInSpace,
         mapOn(*t.machine),
         {u"ModelSpace.show(ModelPart.parts(database.parts.map(\\.modelRecord)).first(where: { $0.index == "
          u"trip.machineSelection })?.file ?? \"\")"_qs}},
        {"in the room without a table",
         ActionVerb::placeInSpace,
         mapOn(*t.solo),
         {u"ModelSpace.show(\"solo.usdz\")"_qs}},
        {"one file",
         ActionVerb::showModel,
         mapOn(*t.machine, {}, u"engine.usdz"_qs),
         {u"trip.machineFile = \"engine.usdz\""_qs, u"trip.machineIsolated = nil"_qs,
          u"trip.machineExplode = 0"_qs, u"trip.machineSelection = nil"_qs}},
        {"a list is no model", ActionVerb::showAllParts, mapOn(*t.partList), {}},
    };
    expectVerbLines(t, cases);
}
