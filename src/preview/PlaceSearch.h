#pragma once

// The map search of the platform: places for a query within a region. Without a search service on
// this machine every search fails, which the preview reports as a search that found nothing.

#include "platform/GeocoderBackend.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace kv {

class PlaceSearch
{
public:
    struct Place
    {
        std::optional<QString> name;
        std::optional<MapCoordinate> coordinate;
        std::optional<QString> title; // the place's address line

        bool operator==(const Place&) const = default;
    };
    struct Region
    {
        MapCoordinate centre;
        double latitudeDelta = 0; // degrees
        double longitudeDelta = 0;

        bool operator==(const Region&) const = default;
    };

    virtual ~PlaceSearch() = default;
    // The places found, in the service's order; none when the search failed.
    virtual QCoro::Task<std::optional<QList<Place>>> search(QString query, Region region) = 0;
};

class OfflinePlaceSearch final : public PlaceSearch
{
public:
    QCoro::Task<std::optional<QList<Place>>> search(QString query, Region region) override;
};

} // namespace kv
