// Maps and documents while the app plays: the pins a map shows, the gestures on it, pins added by
// steps, the place an object stands for; the address a document shows, its page and its links.

#include "preview/PreviewRuntime.h"

#include "core/models/objects/KApp.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/Geocoder.h"

namespace kv {

namespace {

// Five decimals come out, so 48.858371 becomes "48.85837"; a step in the last place is about one
// metre of latitude. Coordinates are stored as text, in table cells as in pin rows.
QString degrees(double value)
{
    return QString::asprintf("%.5f", value);
}

// An index outside the row gives empty text, so rows of unequal length can be read by fixed
// positions. With the row {"Home"}, cell 0 is "Home" and cell 3 is empty.
QString cellAt(const QStringList& row, qsizetype index)
{
    return index >= 0 && index < row.size() ? row.at(index) : QString();
}

// Pins read by position: title, subtitle, latitude, longitude, address, colour.
QList<MapPin> standardPins(const QList<QStringList>& rows)
{
    QList<MapPin> pins;
    pins.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows.at(i);
        MapPin pin;
        // No row is skipped, even one without a coordinate, so a pin's index equals its row's
        // position. placeOf relies on this when it compares the index with the selected row.
        pin.index = i;
        pin.coordinate = MapPin::parseCoordinate(cellAt(row, 2), cellAt(row, 3));
        pin.address = cellAt(row, 4);
        pin.title = cellAt(row, 0);
        pin.subtitle = cellAt(row, 1);
        pin.color = cellAt(row, 5);
        pins.append(pin);
    }
    return pins;
}

} // namespace

// Succeeds if a name is bound, a project is there and its schema knows the table. The table is
// written to `into` on success alone, so callers must test the result before using it; a null
// `into` asks just for the yes or no.
bool PreviewRuntime::usableTable(const std::optional<QString>& bound, DatabaseTable* into) const
{
    if (!bound) return false;
    const auto played = project();
    if (!played) return false;
    const auto table = played->schema.table(*bound);
    if (!table) return false;
    if (into) *into = *table;
    return true;
}

// This is no coroutine itself: the row is selected during the call, before the handlers start, and
// the caller gets the task of `fire` to wait for. The control must not be null, and it is read
// before it is moved on.
QCoro::Task<> PreviewRuntime::fireRowEvent(ActionTrigger trigger, KelvasterObjectPtr control,
                                           std::shared_ptr<KScreen> screen, qint64 index)
{
    selectRow(*control, index);
    return fire(trigger, std::move(control), std::move(screen), index);
}

// With a usable table the pins are read through the columns the map names. Otherwise the cells are
// read by position, which also covers a bound name that the schema does not have.
QList<MapPin> PreviewRuntime::mapPins(const KMap& map) const
{
    DatabaseTable table;
    if (usableTable(map.boundTable, &table))
        return MapPin::fromRows(mapPinRows(map), table.columnNames(), map.pinColumns());
    return standardPins(mapPinRows(map));
}

QCoro::Task<> PreviewRuntime::tapMap(std::shared_ptr<KMap> map, std::shared_ptr<KScreen> screen,
                                     double latitude, double longitude)
{
    // Stored and announced before the event, since `fire` is not given the coordinate. The entry
    // is keyed by the map's id, so each map keeps one place and a new tap replaces it.
    m_mapTaps.insert(map->id, MapCoordinate{latitude, longitude});
    announce(Field::mapTaps);
    return fire(ActionTrigger::mapTapped, map, std::move(screen));
}

QCoro::Task<> PreviewRuntime::holdMap(std::shared_ptr<KMap> map, std::shared_ptr<KScreen> screen,
                                      double latitude, double longitude)
{
    // A hold shares m_mapTaps with a tap, so whichever came last is the place kept; the trigger
    // alone tells the two apart.
    m_mapTaps.insert(map->id, MapCoordinate{latitude, longitude});
    announce(Field::mapTaps);
    return fire(ActionTrigger::mapHeld, map, std::move(screen));
}

QCoro::Task<> PreviewRuntime::moveMapRegion(std::shared_ptr<KMap> map, std::shared_ptr<KScreen> screen,
                                            double latitude, double longitude)
{
    // Centres have their own store, so moving the region leaves the last tapped place as it was.
    m_mapCenters.insert(map->id, MapCoordinate{latitude, longitude});
    announce(Field::mapCenters);
    return fire(ActionTrigger::regionChanged, map, std::move(screen));
}

// Writes a dragged pin's new place back to where its row is held, the bound table or the map's own
// rows, then fires `rowMoved`. An index outside those rows ends the call with no change and no
// event.
QCoro::Task<> PreviewRuntime::moveMapPin(std::shared_ptr<KMap> map, qint64 index,
                                         std::shared_ptr<KScreen> screen, double latitude, double longitude)
{
    // Holds the runtime alive across the wait below; handlers may run long enough for other owners
    // to let go of it.
    const auto keep = shared_from_this();
    if (map->boundTable) {
        const QString table = *map->boundTable;
        const auto held = m_database.find(table);
        if (held == m_database.end() || index < 0 || index >= held->size()) co_return;
        Record row = held->at(index);
        // Both cells are set in a copy that then replaces the row, and the announcement follows,
        // so nobody is told of a new latitude beside an old longitude.
        setCellIgnoringCase(map->latitudeColumn, degrees(latitude), row);
        setCellIgnoringCase(map->longitudeColumn, degrees(longitude), row);
        (*held)[index] = std::move(row);
        announce(Field::database);
        refreshLists(table);
    } else {
        const auto shown = m_listRows.find(map->id);
        if (shown == m_listRows.end() || index < 0 || index >= shown->size()) co_return;
        QStringList& row = (*shown)[index];
        // A pin row shorter than the standard layout gets the cells it lacks before its place.
        while (row.size() < 4)
            row.append(QString());
        // Positions 2 and 3 are those standardPins reads. A row {"Home"} has been filled up to
        // four cells by now, so the title stays in place and the subtitle is empty.
        row[2] = degrees(latitude);
        row[3] = degrees(longitude);
        announce(Field::listRows);
    }
    auto pending = fireRowEvent(ActionTrigger::rowMoved, map, screen, index);
    co_await pending;
}

// Appends a row to the bound table if it is usable, else to the map's own rows, and selects it. No
// trigger is fired here.
void PreviewRuntime::addPin(const KMap& map, const QString& title, const QString& subtitle,
                            const QString& address, double latitude, double longitude)
{
    DatabaseTable table;
    if (usableTable(map.boundTable, &table)) {
        const QStringList columns = table.columnNames();
        Record row;
        // Each column gets an empty cell first, so the row is complete even where nothing is
        // filled in below. A value whose column is not found is left out, and the row is still
        // added.
        for (const QString& column : columns)
            row.insert(column, QString());
        if (const auto column = columnIgnoringCase(map.latitudeColumn, u"Latitude"_qs, columns))
            row.insert(*column, degrees(latitude));
        if (const auto column = columnIgnoringCase(map.longitudeColumn, u"Longitude"_qs, columns))
            row.insert(*column, degrees(longitude));
        if (!address.isEmpty())
            if (const auto column = columnIgnoringCase(map.addressColumn, u"Address"_qs, columns))
                row.insert(*column, address);
        auto titleColumn = columnIgnoringCase(map.titleColumn, std::nullopt, columns);
        if (!titleColumn && !columns.isEmpty()) titleColumn = columns.first();
        if (titleColumn) row.insert(*titleColumn, title);
        if (!subtitle.isEmpty())
            if (const auto column = columnIgnoringCase(map.subtitleColumn, std::nullopt, columns))
                row.insert(*column, subtitle);
        // The subscript creates the entry if the table has no rows yet; the first pin then gets
        // index 0.
        QList<Record>& rows = m_database[table.name];
        rows.append(std::move(row));
        const qint64 index = rows.size() - 1;
        announce(Field::database);
        refreshLists(table.name);
        selectRow(map, index);
        return;
    }
    // The first pin added while playing starts from a copy of the map's designed pins, later ones
    // from the rows already stored. With three designed pins the new one gets index 3, and
    // `map.pins` itself stays at three.
    const auto set = m_listRows.constFind(map.id);
    QList<QStringList> rows = set != m_listRows.constEnd() ? *set : map.pins;
    // The order must match standardPins; the last cell is the colour, left empty.
    rows.append({title, subtitle, degrees(latitude), degrees(longitude), address, QString()});
    const qint64 index = rows.size() - 1;
    m_listRows.insert(map.id, std::move(rows));
    announce(Field::listRows);
    selectRow(map, index);
}

// Text objects stand for what they say, a map for its selected pin, other bound objects for their
// selected row. An empty Place comes back when no row is selected or the table is not usable.
PreviewRuntime::Place PreviewRuntime::placeOf(const KelvasterObject& object) const
{
    const auto pinPlace = [this](const MapPin& pin) {
        Place place{pin.coordinate, pin.address, pin.title};
        // Coordinates in the pin win; the geocoder is asked just for a pin that has an address and
        // no coordinate.
        if (!place.coordinate && !pin.address.isEmpty()) place.coordinate = m_geocoder->lookup(pin.address);
        return place;
    };
    switch (object.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
    case ObjectKind::label: {
        const QString text = currentValueText(object);
        if (const auto coordinate = MapPin::coordinateFromText(text))
            return Place{coordinate, QString(), text};
        // Text that is no coordinate is handed on as an address, without a lookup here, so callers
        // must expect a Place with no coordinate.
        return Place{std::nullopt, text, text};
    }
    default:
        break;
    }
    const auto selected = m_selectedRows.constFind(object.id);
    const auto table = boundTable(object);
    if (object.kind() == ObjectKind::map && !table) {
        if (selected == m_selectedRows.constEnd()) return {};
        for (const MapPin& pin : mapPins(static_cast<const KMap&>(object)))
            if (pin.index == *selected) return pinPlace(pin);
        return {};
    }
    if (!table) return {};
    DatabaseTable found;
    if (!usableTable(table, &found) || selected == m_selectedRows.constEnd()) return {};
    const QList<QStringList> shown = rowsForControl(object);
    // The selection is stored apart from the rows, so it is checked against those shown now: index
    // 5 with three rows gives an empty Place.
    if (*selected < 0 || *selected >= shown.size()) return {};
    const QStringList& row = shown.at(*selected);
    const QStringList columns = found.columnNames();
    if (object.kind() == ObjectKind::map) {
        // Just the selected row is converted, so the pin's own index counts within this one-row
        // list and must not be taken for the table's row.
        const auto pins = MapPin::fromRows({row}, columns, static_cast<const KMap&>(object).pinColumns());
        return pins.isEmpty() ? Place{} : pinPlace(pins.first());
    }
    const auto latitude = headerIndex(u"Latitude"_qs, std::nullopt, columns);
    const auto longitude = headerIndex(u"Longitude"_qs, std::nullopt, columns);
    const auto address = headerIndex(u"Address"_qs, std::nullopt, columns);
    Place place;
    // Both columns must exist before a coordinate is read; an address found below is returned as
    // well, and the title stays empty.
    if (latitude && longitude)
        place.coordinate = MapPin::parseCoordinate(cellAt(row, *latitude), cellAt(row, *longitude));
    if (address) place.address = cellAt(row, *address);
    return place;
}

// An address set while playing comes before the designed source, even when it is empty. For a
// column source, a missing object id, project or object gives empty text.
QString PreviewRuntime::documentAddress(const KDocument& document) const
{
    const auto set = m_documentAddresses.constFind(document.id);
    if (set != m_documentAddresses.constEnd()) return *set;
    switch (document.source) {
    case KDocument::Source::file:
        return document.file;
    case KDocument::Source::web:
        return document.address;
    case KDocument::Source::column: {
        if (!document.sourceObjectID) return QString();
        const auto played = project();
        if (!played) return QString();
        const auto source = played->object(*document.sourceObjectID);
        return source ? cellValue(*source, document.column) : QString();
    }
    }
    return QString();
}

QCoro::Task<> PreviewRuntime::turnDocumentPage(std::shared_ptr<KDocument> document, qint64 page,
                                               std::shared_ptr<KScreen> screen)
{
    // The page is stored before the event, which also carries it as its index.
    m_documentPages.insert(document->id, page);
    announce(Field::documentPages);
    return fire(ActionTrigger::pageChanged, document, std::move(screen), page);
}

QCoro::Task<> PreviewRuntime::tapDocumentLink(std::shared_ptr<KDocument> document, QString link,
                                              std::shared_ptr<KScreen> screen)
{
    // The event carries no link, so the tapped one is stored first, under the document's id; the
    // next tap replaces it.
    m_documentLinks.insert(document->id, link);
    announce(Field::documentLinks);
    return fire(ActionTrigger::linkTapped, document, std::move(screen));
}

} // namespace kv
