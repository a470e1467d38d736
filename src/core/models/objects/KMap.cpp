/*
 * Describes a map and supplies its pins in one of two ways: parsed from its own text rows, or
 * through the column names handed out for reading a bound table. The six cells of an own row have
 * a fixed order that the headings and the parsing must share. JSON decoding fills a default map,
 * and encoding writes the same keys back, leaving out the own pins when there are none.
 */
#include "core/models/objects/KMap.h"

#include "core/values/TextRows.h"

namespace kv {

KMap::KMap(QString name, std::optional<QString> boundTable)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable))
{
}

// The position of a heading is the cell number that ownPins reads, so a change of order here must
// be made there too, and would give saved rows another meaning.
const QStringList& KMap::pinHeadings()
{
    static const QStringList headings{u"Title"_qs,     u"Subtitle"_qs, u"Latitude"_qs,
                                      u"Longitude"_qs, u"Address"_qs,  u"Color"_qs};
    return headings;
}

MapPin::Columns KMap::pinColumns() const
{
    // The place columns come first here, unlike in a pin row, which starts with the title. All six
    // values are strings, so the compiler would not notice two of them swapped.
    return MapPin::Columns{latitudeColumn, longitudeColumn, addressColumn,
                           titleColumn,    subtitleColumn,  colorColumn};
}

QList<MapPin> KMap::ownPins() const
{
    QList<MapPin> out;
    out.reserve(pins.size());
    for (qsizetype i = 0; i < pins.size(); ++i) {
        const QStringList& row = pins.at(i);
        // A row may have fewer than six cells; the missing ones read as empty texts.
        const auto cell = [&row](qsizetype at) { return at < row.size() ? row.at(at) : QString(); };
        MapPin pin;
        // Rows without a valid place are kept as pins, so the result has one pin per row and the
        // index leads back to the row it came from.
        pin.index = i;
        pin.title = cell(0);
        pin.subtitle = cell(1);
        pin.coordinate = MapPin::parseCoordinate(cell(2), cell(3));
        pin.address = cell(4);
        pin.color = cell(5);
        out.append(pin);
    }
    return out;
}

std::shared_ptr<KMap> KMap::decode(JsonReader& r)
{
    auto map = std::make_shared<KMap>(QString());
    map->boundTable = r.optString(u"boundTable");
    map->caption = r.string(u"caption");
    map->height = r.number(u"height", map->height);
    map->latitudeColumn = r.string(u"latitudeColumn", map->latitudeColumn);
    map->longitudeColumn = r.string(u"longitudeColumn", map->longitudeColumn);
    map->addressColumn = r.string(u"addressColumn", map->addressColumn);
    map->titleColumn = r.string(u"titleColumn");
    map->subtitleColumn = r.string(u"subtitleColumn");
    map->colorColumn = r.string(u"colorColumn");
    map->style = r.enumeration(u"style", map->style);
    map->showsUserLocation = r.boolean(u"showsUserLocation", map->showsUserLocation);
    map->fitsPins = r.boolean(u"fitsPins", map->fitsPins);
    map->showsRoute = r.boolean(u"showsRoute", map->showsRoute);
    map->pinsDraggable = r.boolean(u"pinsDraggable", map->pinsDraggable);
    map->pins = TextRows::read(r, u"pins");
    map->startPlace = r.string(u"startPlace");
    map->decodeBase(r);
    return map;
}

void KMap::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.setIfPresent(u"boundTable", boundTable);
    w.set(u"caption", caption);
    w.set(u"height", height);
    w.set(u"latitudeColumn", latitudeColumn);
    w.set(u"longitudeColumn", longitudeColumn);
    w.set(u"addressColumn", addressColumn);
    w.set(u"titleColumn", titleColumn);
    w.set(u"subtitleColumn", subtitleColumn);
    w.set(u"colorColumn", colorColumn);
    w.set(u"style", style);
    w.set(u"showsUserLocation", showsUserLocation);
    w.set(u"fitsPins", fitsPins);
    w.set(u"showsRoute", showsRoute);
    w.set(u"pinsDraggable", pinsDraggable);
    if (!pins.isEmpty()) w.set(u"pins", TextRows::json(pins));
    w.setIfNotEmpty(u"startPlace", startPlace);
}

} // namespace kv
