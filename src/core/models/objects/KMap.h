#pragma once

#include "core/models/objects/KelvasterObject.h"
#include "core/models/rich/MapPin.h"

#include <QStringList>

#include <optional>

namespace kv {

// A map with pins: its own, or one per row of a bound table that has a place.
class KMap : public KelvasterObject
{
public:
    KV_OBJECT_KIND(map)

    enum class Style { standard, hybrid, satellite };

    std::optional<QString> boundTable;
    QString caption;
    double height = 320;
    QString latitudeColumn = u"Latitude"_qs;
    QString longitudeColumn = u"Longitude"_qs;
    QString addressColumn = u"Address"_qs;
    QString titleColumn;
    QString subtitleColumn;
    QString colorColumn;
    Style style = Style::standard;
    bool showsUserLocation = true;
    bool fitsPins = true;
    bool showsRoute = false;
    bool pinsDraggable = false;
    // The own pins, one row per pin: title, subtitle, latitude, longitude, address, colour.
    QList<QStringList> pins;
    QString startPlace; // an address, or "latitude, longitude"

    explicit KMap(QString name, std::optional<QString> boundTable = std::nullopt);

    // The headings of a row of `pins`, in cell order.
    static const QStringList& pinHeadings();

    // The column names this map reads its pins from.
    MapPin::Columns pinColumns() const;

    // The own pins, in row order; a pin without a valid place has no coordinate.
    QList<MapPin> ownPins() const;

    static std::shared_ptr<KMap> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

template <> struct EnumTable<KMap::Style>
{
    static constexpr auto rows = std::to_array<EnumRow<KMap::Style>>({
        {KMap::Style::standard, u"Standard"},
        {KMap::Style::hybrid, u"Hybrid"},
        {KMap::Style::satellite, u"Satellite"},
    });
};
static_assert(tableIsInDeclarationOrder<KMap::Style>());

} // namespace kv
