#pragma once

// One table row read as a place on a map, and the reading of coordinates from texts.

#include "platform/GeocoderBackend.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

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

    // Great-circle distance in kilometres.
    static double distanceKilometres(const MapCoordinate& a, const MapCoordinate& b);
};

// The position of the first heading equal to the name (ignoring case), else of the default.
std::optional<qsizetype> headerIndex(const QString& name, const std::optional<QString>& fallback,
                                     const QStringList& headings);
bool headersContain(const QString& name, const QString& fallback, const QStringList& headings);
// Whether a table can feed a map: latitude and longitude columns, or an address column.
bool hasPlaceColumns(const QStringList& headings, const std::optional<MapPin::Columns>& columns);

} // namespace kv
