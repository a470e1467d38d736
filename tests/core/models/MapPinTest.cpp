/*
 * Checks how map pins are read from table text and how distances and option texts are written.
 * Rows go through MapPin::fromRows together with the headers and an optional choice of columns,
 * and hasPlaceColumns answers from the same headers and choice whether a place can be found at
 * all. Parsed coordinates are compared as text, so one table can hold accepted and refused input
 * side by side. The distance test changes the process-wide default QLocale and leaves it at US
 * English for whatever runs later in the same process.
 */
#include "core/models/rich/MapPin.h"
#include "core/models/objects/KMap.h"
#include "core/models/rich/MapFocusRequest.h"
#include "core/models/rich/MapOptions.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Three fixed decimals avoid comparing parsed doubles bit by bit, and "none" stands for an empty
// result.
QString text(const std::optional<MapCoordinate>& c)
{
    return c ? QString::asprintf("%.3f %.3f", c->latitude, c->longitude) : u"none"_qs;
}

} // namespace

TEST(MapPin, ReadsCoordinateTexts)
{
    // A comma can be a decimal mark or the separator: "48,137, 11,575" gives two numbers, but "48,
    // 137, 11, 575" is refused. The limits 90 and 180 are accepted while 91 and 181 are not. The
    // pair 0, 0 is refused, though a zero latitude with another longitude is valid.
    const struct
    {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"48,137, 11,575", u"48.137 11.575"},
        {u"48.137,11.575", u"48.137 11.575"},
        {u" 48.137 , 11.575 ", u"48.137 11.575"},
        {u"48.137; 11.575", u"none"},
        {u"91, 10", u"none"},
        {u"0, 0", u"none"},
        {u"0, 10", u"0.000 10.000"},
        {u"90, 180", u"90.000 180.000"},
        {u"48, 137, 11, 575", u"none"},
        {u"48.1 N, 11.5", u"none"},
        {u"48.1, 181", u"none"},
        {u"nan, 10", u"none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(MapPin::coordinateFromText(QString::fromUtf16(c.text))),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
    // The two halves arrive separately here, so each may use its own decimal mark. A leading line
    // break is refused, unlike the blanks accepted around numbers above.
    EXPECT_EQ(text(MapPin::parseCoordinate(u"48,137", u"11.575")), u"48.137 11.575"_qs);
    EXPECT_EQ(text(MapPin::parseCoordinate(u"\n48.1", u"11.5")), u"none"_qs);
}

TEST(MapPin, ReadsRowsAsPins)
{
    // The second row is shorter than the headers and must still give a pin, whose index is its row
    // position. "Street" is not taken as an address, so that field stays empty.
    const auto named =
        MapPin::fromRows({{u"Café"_qs, u"Main St"_qs}, {u"Shop"_qs}}, {u"Name"_qs, u"Street"_qs}, {});
    ASSERT_EQ(named.size(), 2);
    EXPECT_FALSE(named[0].coordinate);
    EXPECT_EQ(named[0].address, QString());
    EXPECT_EQ(named[0].title, u"Café"_qs);
    EXPECT_EQ(named[1].index, 1);

    KMap map(u"Map"_qs);
    // Setting only the latitude column is not enough, even though the headers hold both "lat" and
    // "lon".
    map.latitudeColumn = u"Lat"_qs;
    EXPECT_FALSE(MapPin::fromRows({{u"48.1"_qs, u"11.5"_qs}}, {u"lat"_qs, u"lon"_qs}, map.pinColumns())
                     .first()
                     .coordinate);
    EXPECT_FALSE(hasPlaceColumns({u"lat"_qs, u"lon"_qs}, map.pinColumns()));

    // Chosen names match headers without regard to case. The third entry is left empty, yet the
    // "Address" header still supplies the address, with its leading blank kept. The cell "48,1"
    // becomes 48.1.
    MapPin::Columns own{u"Lat"_qs, u"Lon"_qs, {}, u"Title"_qs, u"Note"_qs, u"Colour"_qs};
    const auto pins = MapPin::fromRows(
        {{u"Home"_qs, u"48,1"_qs, u"11.5"_qs, u"front door"_qs, u"FF0000"_qs, u" 1 Road"_qs}},
        {u"title"_qs, u"LAT"_qs, u"lon"_qs, u"note"_qs, u"colour"_qs, u"Address"_qs}, own);
    EXPECT_EQ(pins.first(), (MapPin{0, MapCoordinate{48.1, 11.5}, u" 1 Road"_qs, u"Home"_qs, u"front door"_qs,
                                    u"FF0000"_qs}));
    EXPECT_TRUE(MapPin::fromRows({}, {u"Latitude"_qs}, {}).isEmpty());
}

TEST(MapPin, PlaceColumns)
{
    // A place needs both coordinate columns or an address column; a latitude alone does not do.
    EXPECT_TRUE(hasPlaceColumns({u"latitude"_qs, u"LONGITUDE"_qs}, std::nullopt));
    EXPECT_TRUE(hasPlaceColumns({u"Address"_qs}, std::nullopt));
    EXPECT_FALSE(hasPlaceColumns({u"Latitude"_qs}, std::nullopt));
    EXPECT_TRUE(
        hasPlaceColumns({u"Lat"_qs, u"Lng"_qs}, MapPin::Columns{u"lat"_qs, u"lng"_qs, {}, {}, {}, {}}));
    // The match comes from the second name, compared whole and without case. Without it, "lat"
    // must not match "Latitude" as a mere beginning.
    EXPECT_EQ(headerIndex(u"lat"_qs, u"Latitude"_qs, {u"x"_qs, u"LATITUDE"_qs}), 1);
    EXPECT_FALSE(headerIndex(u"lat"_qs, std::nullopt, {u"Latitude"_qs}));
}

TEST(MapOptions, DistanceTexts)
{
    // With asRead the unit is chosen before rounding: 0.9996 km is below 1, so it is written in
    // metres and rounds to "1000 m", not "1.0 km". The fixed units carry no suffix, and kilometres
    // keep two decimals, so 2.346 gives "2.35".
    const struct
    {
        DistanceUnit unit;
        double km;
        const char16_t* text;
    } cases[] = {
        {DistanceUnit::asRead, 0.85, u"850 m"},     {DistanceUnit::asRead, 2.3, u"2.3 km"},
        {DistanceUnit::asRead, 0.9996, u"1000 m"},  {DistanceUnit::asRead, 1, u"1.0 km"},
        {DistanceUnit::metres, 2.346, u"2346"},     {DistanceUnit::metres, 1, u"1000"},
        {DistanceUnit::kilometres, 2.346, u"2.35"}, {DistanceUnit::kilometres, 1, u"1.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distanceText(c.unit, c.km), QString::fromUtf16(c.text));
    // German writes a decimal comma, so this shows that the text does not follow the default
    // locale. The result is stored first and the locale switched back to English before anything
    // is compared.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = distanceText(DistanceUnit::kilometres, 2.346);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(german, u"2.35"_qs);
    EXPECT_NEAR(MapPin::distanceKilometres({48.137, 11.575}, {52.52, 13.405}), 504.4, 1.0);
}

TEST(MapOptions, RawTexts)
{
    // Raw texts are matched exactly, including capitals.
    EXPECT_EQ(enumFromRaw<MapFocus>(u"All pins"), MapFocus::all);
    EXPECT_FALSE(enumFromRaw<MapFocus>(u"all pins"));
    EXPECT_EQ(enumFromRaw<DistanceUnit>(u"Kilometres"), DistanceUnit::kilometres);
    EXPECT_EQ(enumFromRaw<MapPlaceSource>(u"Where the map was tapped"), MapPlaceSource::tapped);
    EXPECT_EQ(enumFromRaw<NearbyCentre>(u"Around the map's centre"), NearbyCentre::aroundMapCentre);
    EXPECT_EQ(rawText(TravelMode::transit), u"Transit"_qs);
    EXPECT_EQ(zoomMetres(MapZoomLevel::region), 120000);
    // Two requests for the same focus differ by their second value, so a repeated request can be
    // told from the one before it.
    EXPECT_NE((MapFocusRequest{MapFocus::all, 1}), (MapFocusRequest{MapFocus::all, 2}));
}
