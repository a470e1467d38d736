/*
 * Reads table rows as map pins and measures distances between coordinates. Column names are first
 * resolved to positions by a case-insensitive search, then the cells at those positions are read
 * for each row. A missing column or short row gives empty text, and an unreadable coordinate stays
 * unset, so pins and rows keep matching by index.
 */
#include "core/models/rich/MapPin.h"

#include "core/values/RichCells.h"

#include <cmath>

namespace kv {

namespace {

std::optional<double> degrees(QStringView text)
{
    QString t = RichCells::trimmed(text).toString();
    t.replace(u',', u'.');
    return RichCells::readDouble(t);
}

std::optional<qsizetype> exactHeading(const QString& name, const QStringList& headings)
{
    for (qsizetype i = 0; i < headings.size(); ++i)
        if (headings[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return std::nullopt;
}

QString cellAt(const QStringList& row, std::optional<qsizetype> column)
{
    if (!column || *column >= row.size()) return {};
    return row[*column];
}

} // namespace

std::optional<MapCoordinate> MapPin::parseCoordinate(QStringView latitude, QStringView longitude)
{
    const auto lat = degrees(latitude);
    // The negated comparison also turns away NaN, which a plain "> 90" test would let through.
    if (!lat || !(std::fabs(*lat) <= 90)) return std::nullopt;
    const auto lon = degrees(longitude);
    if (!lon || !(std::fabs(*lon) <= 180)) return std::nullopt;
    // Exactly 0, 0 counts as no place; a zero in only one of the two is accepted.
    if (*lat == 0 && *lon == 0) return std::nullopt;
    return MapCoordinate{*lat, *lon};
}

std::optional<MapCoordinate> MapPin::coordinateFromText(QStringView text)
{
    // Commas separate both numbers and decimals, so the number of pieces decides. "48,13, 11,57"
    // gives four, rejoined as 48.13 and 11.57. Three pieces could be split either way and give
    // nothing.
    const QList<QStringView> pieces = text.split(u',', Qt::SkipEmptyParts);
    if (pieces.size() == 2) return parseCoordinate(pieces[0], pieces[1]);
    if (pieces.size() == 4)
        return parseCoordinate(pieces[0].toString() + u'.' + pieces[1].toString(),
                               pieces[2].toString() + u'.' + pieces[3].toString());
    return std::nullopt;
}

QList<MapPin> MapPin::fromRows(const QList<QStringList>& rows, const QStringList& headings,
                               const Columns& columns)
{
    // Positions are looked up once, as they are the same for all rows.
    const auto lat = headerIndex(columns.latitude, u"Latitude"_qs, headings);
    const auto lon = headerIndex(columns.longitude, u"Longitude"_qs, headings);
    const auto address = headerIndex(columns.address, u"Address"_qs, headings);
    std::optional<qsizetype> title = exactHeading(columns.title, headings);
    // Only the title falls back to the first column; subtitle and colour stay empty when their
    // heading is not found.
    if (!title && !headings.isEmpty()) title = 0;
    const auto subtitle = exactHeading(columns.subtitle, headings);
    const auto colour = exactHeading(columns.color, headings);
    QList<MapPin> pins;
    pins.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        MapPin pin;
        pin.index = i;
        // Both columns are needed; one alone leaves the coordinate unset and the address still
        // readable.
        if (lat && lon) pin.coordinate = parseCoordinate(cellAt(row, lat), cellAt(row, lon));
        pin.address = cellAt(row, address);
        pin.title = cellAt(row, title);
        pin.subtitle = cellAt(row, subtitle);
        pin.color = cellAt(row, colour);
        pins.append(pin);
    }
    return pins;
}

double MapPin::distanceKilometres(const MapCoordinate& a, const MapCoordinate& b)
{
    constexpr double earthRadius = 6371.0088;
    constexpr double toRadians = M_PI / 180.0;
    const double dLat = (b.latitude - a.latitude) * toRadians;
    const double dLon = (b.longitude - a.longitude) * toRadians;
    // The haversine formula, which stays accurate for points close together. One degree of
    // longitude on the equator comes to about 111.2 km.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.latitude * toRadians) *
                                                                   std::cos(b.latitude * toRadians) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push the root just above 1 for opposite points, where asin would give NaN.
    return 2 * earthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

std::optional<qsizetype> headerIndex(const QString& name, const std::optional<QString>& fallback,
                                     const QStringList& headings)
{
    // The chosen name is tried across all headings before the default, so a default heading
    // further left does not win.
    if (auto at = exactHeading(name, headings)) return at;
    if (fallback) return exactHeading(*fallback, headings);
    return std::nullopt;
}

bool headersContain(const QString& name, const QString& fallback, const QStringList& headings)
{
    return exactHeading(name, headings) || exactHeading(fallback, headings);
}

bool hasPlaceColumns(const QStringList& headings, const std::optional<MapPin::Columns>& columns)
{
    const MapPin::Columns names =
        columns.value_or(MapPin::Columns{u"Latitude"_qs, u"Longitude"_qs, u"Address"_qs, {}, {}, {}});
    if (headersContain(names.latitude, u"Latitude"_qs, headings) &&
        headersContain(names.longitude, u"Longitude"_qs, headings))
        return true;
    // Reached when either coordinate column is missing; an address column alone is enough.
    return headersContain(names.address, u"Address"_qs, headings);
}

} // namespace kv
