// The statements of the steps that work on a map (pins added and removed, zoom, search, following
// the phone and watched radii) and the place an object stands for.

#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepVerbs.h"

#include "core/models/objects/KMap.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/rich/MapOptions.h"

namespace kv::swiftgen {

namespace {

// The radius a step asks for: its value, else its own number when above 0, else the default.
QString radius(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs,
               double fallback)
{
    // With a fallback of 2000, a number of 350 gives 350, while 0 or a negative number gives 2000.
    return valueNumber(analysis, step, inputs, step.numberValue > 0 ? step.numberValue : fallback);
}

// A radius read inside a completion closure: a number as it is, a value read from the model
// first, since the closure reaches the model only through "self.".
QString radiusBefore(Code& code, const SwiftGenerator& analysis, const ActionRule& step,
                     const QStringList& inputs, double fallback)
{
    const QString metres = radius(analysis, step, inputs, fallback);
    // The line is written into the code at once, so callers must ask for the radius before they
    // open the closure that uses it. Without a value reference no line is written and the number
    // itself is returned.
    if (!step.valueRef) return metres;
    code.line(u"let metres = "_qs + metres);
    return u"metres"_qs;
}

// Asks the map to move by storing a new request. The serial is one above the last, so asking twice
// for the same focus still changes the state. Further arguments in `more` begin with their own
// comma and land before the closing parenthesis, as ", metres: 500" would.
QString focusRequest(const QString& path, const QString& focus, const QString& more = {})
{
    return path + u"Focus = MapFocusRequest(focus: "_qs + SwiftGenerator::literal(focus) + u", serial: ("_qs +
           path + u"Focus?.serial ?? 0) + 1"_qs + more + u')';
}

} // namespace

// Builds a MapPlace expression in one of three ways: from the text of an entry or label, from the
// selected one of a map's own pins, or from the selected row of a bound table. None when the
// object has no path, no text expression or, for other kinds, no table.
std::optional<QString> placeExpression(const SwiftGenerator& analysis, const KelvasterObject& object)
{
    const auto path = analysis.controlPath(object.id);
    if (!path) return std::nullopt;
    const ObjectKind kind = object.kind();
    if (isTextEntry(kind) || kind == ObjectKind::label) {
        const auto text = textExpression(analysis, object);
        if (!text) return std::nullopt;
        return u"MapPlace(text: "_qs + *text + u')';
    }
    const auto bound = boundTable(object);
    // Only a map keeps pins of its own, so this case stands before the one that gives up on
    // unbound objects.
    if (kind == ObjectKind::map && !bound)
        return u"MapPlace.selected(in: "_qs + *path + u"Pins, index: "_qs + *path +
               u"Selection) { pin in MapPlace(latitude: pin.latitude, longitude: pin.longitude, "
               u"address: pin.address, name: pin.title) }"_qs;
    if (!bound) return std::nullopt;
    // A list box's selection is looked up in the rows held at its own path, that of other controls
    // in the whole table.
    const QString rows =
        kind == ObjectKind::listBox ? *path : u"database."_qs + analysis.tableProperty(*bound);
    // Null for controls other than maps, which makes pinColumns go by the default column names.
    const auto* map = kind == ObjectKind::map ? static_cast<const KMap*>(&object) : nullptr;
    const PinColumns columns = pinColumns(analysis, *bound, map);
    // "row" is the parameter of the closure written below; a missing column gives an empty Swift
    // string.
    const auto cell = [](const std::optional<QString>& property) {
        return property ? u"row."_qs + *property : u"\"\""_qs;
    };
    return u"MapPlace.selected(in: "_qs + rows + u", index: "_qs + *path +
           u"Selection) { row in MapPlace(latitude: "_qs + cell(columns.latitude) + u", longitude: "_qs +
           cell(columns.longitude) + u", address: "_qs + cell(columns.address) + u", name: "_qs +
           cell(columns.title) + u") }"_qs;
}

// Writes the lines that add one pin and select it. They expect a non-optional `place` with
// latitude and longitude in scope, which the caller's Swift code must declare. Title and address
// are Swift expressions, not plain texts, and path must already begin with "self.", as the lines
// stand inside completion closures.
Code addPinLines(const SwiftGenerator& analysis, const KMap& map, const QString& path, const QString& title,
                 const QString& address)
{
    Code code;
    if (const auto table = existingTableName(analysis, map.boundTable)) {
        const PinColumns columns = pinColumns(analysis, *table, &map);
        const QString rows = u"self.database."_qs + analysis.tableProperty(*table);
        // Starts from the row type's default values; columns that match no pin member keep them.
        code.line(u"var row = "_qs + analysis.rowType(*table) + u"()"_qs);
        if (columns.latitude)
            code.line(u"row."_qs + *columns.latitude + u" = String(format: \"%.5f\", place.latitude)"_qs);
        if (columns.longitude)
            code.line(u"row."_qs + *columns.longitude + u" = String(format: \"%.5f\", place.longitude)"_qs);
        // Tested when the app runs, so an empty address leaves the row's default in place.
        if (columns.address)
            code.line(u"if !"_qs + address + u".isEmpty { row."_qs + *columns.address + u" = "_qs + address +
                      u" }"_qs);
        if (columns.title) code.line(u"row."_qs + *columns.title + u" = "_qs + title);
        code.line(rows + u".append(row)"_qs);
        // Must follow the append: with three rows before it the count is now 4, and the new row
        // has index 3.
        code.line(path + u"Selection = "_qs + rows + u".count - 1"_qs);
        return code;
    }
    // The count is read before the pin is added, so the new pin's index is its position: with
    // three pins it gets 3.
    code.line(path + u"Pins.append(MapPin(index: "_qs + path +
              u"Pins.count, latitude: String(format: \"%.5f\", place.latitude), longitude: String(format: "
              u"\"%.5f\", place.longitude), address: "_qs +
              address + u", title: "_qs + title + u", subtitle: \"\", color: \"\"))"_qs);
    code.line(path + u"Selection = "_qs + path + u"Pins.count - 1"_qs);
    return code;
}

// Resolves the place in a completion closure and adds the pin there, so nothing is added before
// the answer comes.
Code addPinStep(const SwiftGenerator& analysis, const ActionRule& step, const KMap& map, const QString& path,
                const QStringList& inputs)
{
    const QString form = step.option.value_or(u"Where the map was tapped"_qs);
    const QString place = SwiftGenerator::literal(step.place.value_or(QString()));
    // The step's place text becomes the pin's address only when the step asks for an address; for
    // other forms an empty one is passed on.
    const bool anAddress = enumFromRaw<MapPlaceSource>(form) == MapPlaceSource::address;
    Code code;
    // Worked out before the closure opens, so the title is the value at the time of the step and
    // needs no "self." inside.
    code.line(u"let pinTitle = "_qs + valueText(analysis, step, inputs));
    // The tapped place falls back to the map's centre when the stored tap gives no coordinate.
    code.open(u"MapPlaces.resolve("_qs + SwiftGenerator::literal(form) + u", text: "_qs + place +
              u", tapped: MapPlace(text: "_qs + path + u"Tap).coordinate ?? MapPlace(text: "_qs + path +
              u"Center).coordinate) { place in"_qs);
    // Also unwraps `place` under the same name, as the lines of addPinLines need it.
    code.line(u"guard let place else { self.notice = \"Nowhere to put the pin.\"; return }"_qs);
    code.addLines(
        addPinLines(analysis, map, u"self."_qs + path, u"pinTitle"_qs, anAddress ? place : u"\"\""_qs).lines);
    code.close(u"}"_qs);
    return code;
}

Code mapStep(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterObject& target,
             const QStringList& inputs)
{
    Code code;
    // Must come before the cast below, which does not check the type itself.
    if (target.kind() != ObjectKind::map) return code;
    const auto& map = static_cast<const KMap&>(target);
    const auto found = analysis.controlPath(map.id);
    if (!found) return code;
    const QString& path = *found;
    const QString name = SwiftGenerator::literal(map.name);
    const QString placeText = SwiftGenerator::literal(step.place.value_or(QString()));
    const QString option = step.option.value_or(QString());
    switch (step.verb) {
    case ActionVerb::removePins: {
        // Any other option, or none, removes all pins.
        const bool selected = option == u"The selected pin";
        // For a bound map this removes rows of the table itself. The view numbers those pins by
        // position, so no renumbering follows.
        if (const auto table = existingTableName(analysis, map.boundTable)) {
            const QString rows = u"database."_qs + analysis.tableProperty(*table);
            code.line(selected ? u"if let row = "_qs + path + u"Selection, "_qs + rows +
                                     u".indices.contains(row) { "_qs + rows + u".remove(at: row) }"_qs
                               : rows + u" = []"_qs);
        } else if (selected) {
            code.line(u"if let row = "_qs + path + u"Selection, "_qs + path +
                      u"Pins.indices.contains(row) { "_qs + path + u"Pins.remove(at: row) }"_qs);
            // The map's own pins store their index, so it is written anew after a removal:
            // removing 1 from 0, 1, 2 leaves 0 and 2, which become 0 and 1.
            code.line(
                path + u"Pins = "_qs + path +
                u"Pins.enumerated().map { var pin = $0.element; pin.index = $0.offset; return pin }"_qs);
        } else {
            code.line(path + u"Pins = []"_qs);
        }
        // Needed in every case, since the old index would now point at another pin or past the
        // end.
        code.line(path + u"Selection = nil"_qs);
        break;
    }
    case ActionVerb::zoomMap: {
        // An option that names no zoom level falls back to the city level; the metres are written
        // without a fraction.
        const auto level = enumFromRaw<MapZoomLevel>(option);
        code.line(focusRequest(path, u"Where it is"_qs,
                               u", metres: "_qs +
                                   QString::number(qint64(zoomMetres(level.value_or(MapZoomLevel::city))))));
        break;
    }
    case ActionVerb::searchPlaces: {
        code.line(u"let query = "_qs + valueText(analysis, step, inputs));
        // Has to precede the switch, as each of its cases opens a closure.
        const QString metres = radiusBefore(code, analysis, step, inputs, 2000);
        // Each case opens exactly one closure with the parameter center, so the guard and the
        // closing braces below serve them all. An unknown or absent option searches around the
        // phone.
        switch (enumFromRaw<NearbyCentre>(option).value_or(NearbyCentre::aroundMe)) {
        case NearbyCentre::aroundMe:
            code.open(u"LocationReader.shared.current { center in"_qs);
            break;
        // A selected pin without a coordinate gives an empty text to resolve.
        case NearbyCentre::aroundSelectedPin:
            code.open(u"MapPlaces.resolve(text: "_qs + placeExpression(analysis, map).value_or(QString()) +
                      u".coordinate.map(LocationText.text) ?? \"\") { center in"_qs);
            break;
        case NearbyCentre::aroundMapCentre:
            code.open(u"MapPlaces.resolve(text: "_qs + path + u"Center) { center in"_qs);
            break;
        case NearbyCentre::aroundPlace:
            code.open(u"MapPlaces.resolve(text: "_qs + placeText + u") { center in"_qs);
            break;
        }
        code.line(u"guard let center else { self.notice = \"Nowhere to search around.\"; return }"_qs);
        code.open(u"MapPlaces.search(query, around: center, metres: "_qs + metres + u") { found in"_qs);
        code.open(u"for item in found {"_qs);
        // Gives the found item's coordinate the name addPinLines expects. Each item selects itself
        // as it is added, so the last one found stays selected.
        code.line(u"let place = item.coordinate"_qs);
        code.addLines(
            addPinLines(analysis, map, u"self."_qs + path, u"item.name"_qs, u"item.address"_qs).lines);
        code.close(u"}"_qs);
        // The Swift text picks the plural when it runs: one result reads "Found 1 place", none or
        // three read "places".
        code.line(
            u"self.notice = \"Found \\(found.count) place\\(found.count == 1 ? \"\" : \"s\") for \\(query).\""_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        break;
    }
    case ActionVerb::followMe:
        // Only "Off" ends the following; any other option starts it and moves the map to the phone
        // at once, without waiting for the next location.
        if (option == u"Off") {
            code.line(u"MapWatch.shared.follow("_qs + name + u", false)"_qs);
        } else {
            code.line(u"MapWatch.shared.follow("_qs + name + u", true)"_qs);
            code.line(focusRequest(path, u"My location"_qs));
        }
        break;
    case ActionVerb::watchRadius:
        // Only a named place has to be resolved from text, and it is watched with no pin. Every
        // other option watches around the selected pin and passes its index along.
        if (enumFromRaw<NearbyCentre>(option) == NearbyCentre::aroundPlace) {
            const QString metres = radiusBefore(code, analysis, step, inputs, 200);
            code.open(u"MapPlaces.resolve(text: "_qs + placeText + u") { center in"_qs);
            code.line(u"guard let center else { self.notice = \"Nothing to watch around.\"; return }"_qs);
            code.line(u"MapWatch.shared.watch("_qs + name + u", center: center, metres: "_qs + metres +
                      u", pin: nil)"_qs);
            code.close(u"}"_qs);
        } else {
            // The place is parenthesised: Swift takes a trailing closure in a condition for the
            // body of the if.
            code.line(u"if let center = ("_qs + placeExpression(analysis, map).value_or(QString()) +
                      u").coordinate { MapWatch.shared.watch("_qs + name + u", center: center, metres: "_qs +
                      radius(analysis, step, inputs, 200) + u", pin: "_qs + path + u"Selection) }"_qs);
            // Stands outside a closure, so notice needs no "self." here.
            code.line(u"else { notice = \"Nothing to watch around — no selected pin.\" }"_qs);
        }
        break;
    default:
        break;
    }
    return code;
}

} // namespace kv::swiftgen
