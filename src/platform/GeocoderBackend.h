#pragma once

// The geocoding service of the platform: address texts to coordinates and back.

#include <QString>

#include <functional>
#include <optional>

namespace kv {

struct MapCoordinate
{
    double latitude = 0;
    double longitude = 0;
    bool operator==(const MapCoordinate&) const = default;
};

// A place as the preview writes it: five decimals each, "48.13743, 11.57549".
inline QString coordinateText(const MapCoordinate& place)
{
    return QString::asprintf("%.5f, %.5f", place.latitude, place.longitude);
}

// A place as the geocoding service describes it; empty texts are absent parts.
struct GeocodedPlace
{
    QString thoroughfare;
    QString subThoroughfare; // house number
    QString postalCode;
    QString locality;
    bool operator==(const GeocodedPlace&) const = default;
};

// The geocoding service. Answers come later on the main thread (or at once); each request is
// answered exactly once, none when the service found nothing or failed.
class GeocoderBackend
{
public:
    virtual ~GeocoderBackend() = default;
    virtual void forward(const QString& text, std::function<void(std::optional<MapCoordinate>)> answer) = 0;
    virtual void reverse(MapCoordinate place, std::function<void(std::optional<GeocodedPlace>)> answer) = 0;
};

} // namespace kv
