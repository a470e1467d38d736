/*
 * Writes the Swift code that draws a map control and finds the row members its pins are read from.
 * The bound table is first resolved to a name the schema holds, then its columns to row
 * properties; without such a table the map shows the pins kept in the screen's state. The closures
 * written here store selection, tap and centre under one state path, and the map steps read and
 * write the same names, so the suffixes must agree on both sides. Each closure updates the state
 * before it starts the handler.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KMap.h"

namespace kv::swiftgen {

// Gives the name as the schema holds it. A reference the schema cannot resolve counts as no table,
// so callers fall back to the map's own pins.
std::optional<QString> existingTableName(const SwiftGenerator& analysis, const std::optional<QString>& table)
{
    if (const auto found = analysis.project.schema.table(table)) return found->name;
    return std::nullopt;
}

// The configured name wins, then the fallback, both compared without letter case. With "lat"
// configured and the columns "Name" and "LATITUDE", the first search fails and the fallback
// "Latitude" finds "LATITUDE". The result is the row's Swift property for that column, not the
// column name.
std::optional<QString> pinColumn(const SwiftGenerator& analysis, const QString& configured,
                                 const QString& fallback, const QStringList& columnNames,
                                 const QString& table)
{
    auto found = findIgnoringCase(configured, columnNames);
    if (!found) found = findIgnoringCase(fallback, columnNames);
    if (!found) return std::nullopt;
    return analysis.columnProperty(table, *found);
}

// A null map stands for a control without column settings of its own: the default names are tried,
// and subtitle and colour have nothing configured to look for. An unknown table leaves every
// member empty.
PinColumns pinColumns(const SwiftGenerator& analysis, const QString& table, const KMap* map)
{
    PinColumns columns;
    const auto found = analysis.project.schema.table(table);
    if (!found) return columns;
    const QStringList names = found->columnNames();
    // For columns without a default name: a configured name that matches nothing gives none.
    const auto own = [&](const QString& configured) -> std::optional<QString> {
        if (const auto name = findIgnoringCase(configured, names))
            return analysis.columnProperty(table, *name);
        return std::nullopt;
    };
    columns.latitude =
        pinColumn(analysis, map ? map->latitudeColumn : u"Latitude"_qs, u"Latitude"_qs, names, table);
    columns.longitude =
        pinColumn(analysis, map ? map->longitudeColumn : u"Longitude"_qs, u"Longitude"_qs, names, table);
    columns.address =
        pinColumn(analysis, map ? map->addressColumn : u"Address"_qs, u"Address"_qs, names, table);
    columns.title = own(map ? map->titleColumn : QString());
    // A pin without a matching title column is named by the table's first column; the check is
    // needed because first() must not be called on an empty list.
    if (!columns.title && !names.isEmpty()) columns.title = analysis.columnProperty(table, names.first());
    columns.subtitle = own(map ? map->subtitleColumn : QString());
    columns.colour = own(map ? map->colorColumn : QString());
    return columns;
}

bool mapWatchesLocation(const SwiftGenerator& analysis, const KMap& map)
{
    return analysis.watchedMaps.contains(map.id);
}

QStringList mapView(const SwiftGenerator& analysis, const KMap& map, const KScreen& screen)
{
    const KelvasterProject& project = analysis.project;
    // Begins with "model.", since this is view code; the steps use a path without it.
    const QString id = statePath(analysis, screen) + u'.' + analysis.objectName(map);
    const QString name = SwiftGenerator::literal(map.name);
    const auto table = existingTableName(analysis, map.boundTable);
    const auto run = [&map, &analysis](ActionTrigger trigger, const QString& argument = {}) {
        return runLine(analysis, map, trigger, argument);
    };

    Code code;
    const bool captioned = openCaptionGroup(code, map.caption);
    // Set only when there is a table, so it may be dereferenced only inside the table branches.
    std::optional<PinColumns> columns;
    QString tableRows;
    if (table) {
        columns = pinColumns(analysis, *table, &map);
        tableRows = u"model.database."_qs + analysis.tableProperty(*table);
        // The rows to draw come from rowsExpression, while tableRows keeps naming the whole table
        // for onMove below.
        const QString rows = rowsExpression(analysis, map, screen, u"model."_qs).value_or(tableRows);
        // A column the table lacks becomes an empty Swift string, so the MapPin call keeps all its
        // arguments.
        const auto value = [](const std::optional<QString>& property) {
            return property ? u"$0.element."_qs + *property : u"\"\""_qs;
        };
        code.open(u"MapBoard(pins: "_qs + rows + u".enumerated().map {"_qs);
        code.line(u"MapPin(index: $0.offset, latitude: "_qs + value(columns->latitude) + u", longitude: "_qs +
                  value(columns->longitude) + u", address: "_qs + value(columns->address) + u","_qs);
        code.line(u"       title: "_qs + value(columns->title) + u", subtitle: "_qs +
                  value(columns->subtitle) + u", color: "_qs + value(columns->colour) + u")"_qs);
        code.close(u"},"_qs);
    } else {
        // Left open without a matching close: the lines up to the frame stand one level deeper,
        // and the outdent near the end undoes it.
        code.open(u"MapBoard(pins: "_qs + id + u"Pins,"_qs);
    }
    // Indexed by the numeric value of map.style, so the order must follow that enum and a new
    // style needs an entry here.
    static const QStringList styles = {u"Standard"_qs, u"Hybrid"_qs, u"Satellite"_qs};
    code.line(u"style: "_qs + SwiftGenerator::literal(styles.at(qsizetype(map.style))) + u","_qs);
    code.line(u"showsRoute: "_qs + boolLiteral(map.showsRoute) + u","_qs);
    code.line(u"fitsPins: "_qs + boolLiteral(map.fitsPins) + u","_qs);
    code.line(u"selected: "_qs + id + u"Selection,"_qs);
    const bool located = std::ranges::any_of(project.capabilities, [](const AppCapability& capability) {
        return capability.kind == AppCapability::Kind::location;
    });
    // The design's wish alone is not enough: without the location capability in the project, false
    // is written.
    code.line(u"showsUser: "_qs + boolLiteral(map.showsUserLocation && located) + u","_qs);
    code.line(u"focus: "_qs + id + u"Focus,"_qs);
    code.line(u"allowsMoving: "_qs + boolLiteral(map.pinsDraggable) + u","_qs);
    code.line(u"isPannable: "_qs + boolLiteral(map.fillsHeight) + u","_qs);
    code.line(u"startPlace: "_qs + SwiftGenerator::literal(map.startPlace) + u","_qs);
    const auto closure = [&](const QString& head, const QStringList& body, const QString& end) {
        code.open(head);
        code.addLines(body);
        code.close(end);
    };
    // The handler's line goes after the state updates, so the handler finds the new selection or
    // place already stored. Without a handler the body stays as it is.
    const auto withRun = [&](QStringList body, ActionTrigger trigger, const QString& argument = {}) {
        if (const auto line = run(trigger, argument)) body.append(*line);
        return body;
    };
    closure(u"onTap: { index in"_qs,
            withRun({id + u"Selection = index"_qs}, ActionTrigger::rowSelected, u"index"_qs), u"},"_qs);
    closure(u"onTapEmpty: { coordinate in"_qs,
            withRun({id + u"Tap = LocationText.text(coordinate)"_qs}, ActionTrigger::mapTapped), u"},"_qs);
    QStringList move;
    if (table) {
        // An index outside the rows would stop the app on the subscript, so the closure returns
        // before it changes the selection or runs the handler.
        move.append(u"guard "_qs + tableRows + u".indices.contains(index) else { return }"_qs);
        // Coordinates are stored as text with five decimals: 51.507351 becomes "51.50735".
        if (columns->latitude)
            move.append(tableRows + u"[index]."_qs + *columns->latitude +
                        u" = String(format: \"%.5f\", coordinate.latitude)"_qs);
        if (columns->longitude)
            move.append(tableRows + u"[index]."_qs + *columns->longitude +
                        u" = String(format: \"%.5f\", coordinate.longitude)"_qs);
    } else {
        move.append(u"guard "_qs + id + u"Pins.indices.contains(index) else { return }"_qs);
        move.append(id + u"Pins[index].latitude = String(format: \"%.5f\", coordinate.latitude)"_qs);
        move.append(id + u"Pins[index].longitude = String(format: \"%.5f\", coordinate.longitude)"_qs);
    }
    move.append(id + u"Selection = index"_qs);
    closure(u"onMove: { index, coordinate in"_qs, withRun(move, ActionTrigger::rowMoved, u"index"_qs),
            u"},"_qs);
    // A hold stores its place in the same member as a tap, so a pin step that asks for the tapped
    // place also finds a held one.
    closure(u"onHold: { coordinate in"_qs,
            withRun({id + u"Tap = LocationText.text(coordinate)"_qs}, ActionTrigger::mapHeld), u"},"_qs);
    // Must stay the last argument, since its end also closes the MapBoard call.
    closure(u"onRegion: { center in"_qs,
            withRun({id + u"Center = LocationText.text(center)"_qs}, ActionTrigger::regionChanged), u"})"_qs);
    // Taken as a bare call rather than through runLine, because it has to stand inside the loop
    // that declares pin.
    const auto nearby = handlerCall(analysis, map, ActionTrigger::nearby, u"pin"_qs);
    const auto moved = run(ActionTrigger::locationChanged);
    if (nearby || moved || mapWatchesLocation(analysis, map)) {
        code.open(u".onAppear {"_qs);
        code.open(u"LocationReader.shared.watch("_qs + name + u") { coordinate in"_qs);
        // The serial goes up by one each time, from 1 for the first request, so two requests for
        // the same focus still differ.
        code.line(u"if MapWatch.shared.follows("_qs + name + u") { "_qs + id +
                  u"Focus = MapFocusRequest(focus: \"My location\", serial: ("_qs + id +
                  u"Focus?.serial ?? 0) + 1) }"_qs);
        if (nearby)
            code.line(u"for pin in MapWatch.shared.entered("_qs + name +
                      u", at: coordinate) { Task { @MainActor in await "_qs + *nearby + u" } }"_qs);
        else
            code.line(u"_ = MapWatch.shared.entered("_qs + name + u", at: coordinate)"_qs);
        if (moved) code.line(*moved);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
        // Must use the same name as the watch call above, or the watch would not be the one
        // stopped.
        code.line(u".onDisappear { LocationReader.shared.stopWatching("_qs + name + u") }"_qs);
    }
    code.line(heightFrame(map, map.height));
    if (!table) code.outdent();
    if (captioned) code.close(u"}"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
