#pragma once

// The option words of the map and location steps, stored in steps as their raw texts, and
// what a map's camera is asked to show.

#include "core/values/EnumTable.h"

#include <QString>
#include <QStringList>

namespace kv {

enum class MapFocus { selection, me, all, place, here };
template <> struct EnumTable<MapFocus>
{
    static constexpr std::array rows = std::to_array<EnumRow<MapFocus>>({
        {MapFocus::selection, u"Selected row"},
        {MapFocus::me, u"My location"},
        {MapFocus::all, u"All pins"},
        {MapFocus::place, u"A place"},
        {MapFocus::here, u"Where it is"},
    });
};
static_assert(tableIsInDeclarationOrder<MapFocus>());

// How a distance is written; the title of a unit is its raw text.
enum class DistanceUnit { asRead, metres, kilometres };
template <> struct EnumTable<DistanceUnit>
{
    static constexpr std::array rows = std::to_array<EnumRow<DistanceUnit>>({
        {DistanceUnit::asRead, u"As read"},
        {DistanceUnit::metres, u"Metres"},
        {DistanceUnit::kilometres, u"Kilometres"},
    });
};
static_assert(tableIsInDeclarationOrder<DistanceUnit>());

enum class MapPlaceSource { tapped, myLocation, address, coordinate };
template <> struct EnumTable<MapPlaceSource>
{
    static constexpr std::array rows = std::to_array<EnumRow<MapPlaceSource>>({
        {MapPlaceSource::tapped, u"Where the map was tapped"},
        {MapPlaceSource::myLocation, u"My location"},
        {MapPlaceSource::address, u"An address"},
        {MapPlaceSource::coordinate, u"A coordinate"},
    });
};
static_assert(tableIsInDeclarationOrder<MapPlaceSource>());

enum class NearbyCentre { aroundMe, aroundSelectedPin, aroundMapCentre, aroundPlace };
template <> struct EnumTable<NearbyCentre>
{
    static constexpr std::array rows = std::to_array<EnumRow<NearbyCentre>>({
        {NearbyCentre::aroundMe, u"Around me"},
        {NearbyCentre::aroundSelectedPin, u"Around the selected pin"},
        {NearbyCentre::aroundMapCentre, u"Around the map's centre"},
        {NearbyCentre::aroundPlace, u"Around a place"},
    });
};
static_assert(tableIsInDeclarationOrder<NearbyCentre>());

enum class LocationPart { coordinates, address, latitude, longitude };
template <> struct EnumTable<LocationPart>
{
    static constexpr std::array rows = std::to_array<EnumRow<LocationPart>>({
        {LocationPart::coordinates, u"Coordinates"},
        {LocationPart::address, u"Address"},
        {LocationPart::latitude, u"Latitude"},
        {LocationPart::longitude, u"Longitude"},
    });
};
static_assert(tableIsInDeclarationOrder<LocationPart>());

enum class TravelMode { driving, walking, transit };
template <> struct EnumTable<TravelMode>
{
    static constexpr std::array rows = std::to_array<EnumRow<TravelMode>>({
        {TravelMode::driving, u"Driving"},
        {TravelMode::walking, u"Walking"},
        {TravelMode::transit, u"Transit"},
    });
};
static_assert(tableIsInDeclarationOrder<TravelMode>());

// How far a map zooms, with the side of the square region it shows.
enum class MapZoomLevel { street, city, region, country };
struct MapZoomLevelRow
{
    MapZoomLevel value;
    std::u16string_view raw;
    double metres;
};
template <> struct EnumTable<MapZoomLevel>
{
    static constexpr std::array rows = std::to_array<MapZoomLevelRow>({
        {MapZoomLevel::street, u"Street", 800},
        {MapZoomLevel::city, u"City", 12000},
        {MapZoomLevel::region, u"Region", 120000},
        {MapZoomLevel::country, u"Country", 1200000},
    });
};
static_assert(tableIsInDeclarationOrder<MapZoomLevel>());

inline double zoomMetres(MapZoomLevel level)
{
    return enumRow(level).metres;
}

// "850 m" below 1 km, else "2.3 km".
QString distanceAsReadText(double kilometres);
// The distance in the unit: as read, bare whole metres ("2346") or bare kilometres ("2.35").
QString distanceText(DistanceUnit unit, double kilometres);

// The words that stand for where the phone is, in lower case: a map's start place that is one of
// them follows the phone, and a pin's place that holds one of them asks for the location. The
// designer, the checks and the exported location board read this one list.
const QStringList& myLocationWords();
// Whether the text, blanks around it aside and in any case, is one of those words.
bool namesMyLocation(QStringView text);
// Whether the text holds one of those words anywhere, in any case.
bool mentionsMyLocation(QStringView text);

} // namespace kv
