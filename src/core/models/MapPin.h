#pragma once

// One table row read as a place on a map, and the reading of coordinates from texts.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

class KMap;

struct MapCoordinate
{
    double latitude = 0;
    double longitude = 0;
    bool operator==(const MapCoordinate&) const = default;
};

struct MapPin
{
    // The column names a map reads its pins from (empty for the default).
    struct Columns
    {
        QString latitude;
        QString longitude;
        QString address;
        QString title;
        QString subtitle;
        QString color;
        bool operator==(const Columns&) const = default;

        // The column settings of a map control.
        static Columns of(const KMap& map);
    };

    qint64 index = 0;
    std::optional<MapCoordinate> coordinate;
    QString address;
    QString title;
    QString subtitle;
    QString color;

    bool operator==(const MapPin&) const = default;

    // Two cells read as degrees ("," taken as "."); none outside ±90/±180 or at 0, 0.
    static std::optional<MapCoordinate> parseCoordinate(QStringView latitude, QStringView longitude);
    // "48.13, 11.57", or with decimal commas "48,13, 11,57".
    static std::optional<MapCoordinate> coordinateFromText(QStringView text);
    // One pin per row, in row order, whatever the row holds.
    static QList<MapPin> fromRows(const QList<QStringList>& rows, const QStringList& headings,
                                  const Columns& columns);
    static QList<MapPin> fromRows(const QList<QStringList>& rows, const QStringList& headings,
                                  const KMap& map);

    // Great-circle distance in kilometres.
    static double distanceKilometres(const MapCoordinate& a, const MapCoordinate& b);
};

// The position of the first heading equal to the name (ignoring case), else of the default.
std::optional<qsizetype> headerIndex(const QString& name, const std::optional<QString>& fallback,
                                     const QStringList& headings);
bool headersContain(const QString& name, const QString& fallback, const QStringList& headings);
// Whether a table can feed a map: latitude and longitude columns, or an address column.
bool hasPlaceColumns(const QStringList& headings, const std::optional<MapPin::Columns>& columns);
bool hasPlaceColumns(const QStringList& headings, const KMap* map);

} // namespace kv
