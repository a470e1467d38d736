#pragma once

// Turning address texts into coordinates and back, with a cache in front of the geocoding
// service. Views ask `lookup`, which answers at once from the cache and otherwise starts one
// request per text; steps that can wait ask `coordinate` and `address`. Everything runs on
// the main thread.

#include "core/models/rich/MapPin.h"
#include "platform/GeocoderBackend.h"

#include "platform/Clock.h"

#include <QHash>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kv {

// Without a service on this machine: a text that reads as a coordinate is its own answer;
// every other text and every reverse request find nothing.
class OfflineGeocoderBackend final : public GeocoderBackend
{
public:
    void forward(const QString& text, std::function<void(std::optional<MapCoordinate>)> answer) override;
    void reverse(MapCoordinate place, std::function<void(std::optional<GeocodedPlace>)> answer) override;
};

class Geocoder : public std::enable_shared_from_this<Geocoder>
{
public:
    // How long a text the service could not place is not asked again by `lookup`.
    static constexpr qint64 failureMemoryMs = 10 * 60 * 1000;

    Geocoder(std::shared_ptr<GeocoderBackend> backend, std::shared_ptr<Clock> clock);

    // The one instance of the program, over the offline service and the system clock.
    static std::shared_ptr<Geocoder> shared();

    // At once: the cached coordinate, or none while a request is under way or was started
    // now. `done` runs after a found coordinate has entered the cache.
    std::optional<MapCoordinate> lookup(const QString& text, std::function<void()> done = {});
    // The coordinate of a text, asking the service when it is not cached.
    QCoro::Task<std::optional<MapCoordinate>> coordinate(QString text);
    // "Street 12, 80331 Town" of a place; none when the service finds nothing.
    QCoro::Task<std::optional<QString>> address(double latitude, double longitude);

    const QHash<QString, MapCoordinate>& forwardCache() const { return m_forward; }
    const QSet<QString>& pending() const { return m_pending; }

    // The address text of a place: street and number, then postal code and town.
    static QString addressText(const GeocodedPlace& place);

private:
    bool recentlyFailed(const QString& text) const;

    std::shared_ptr<GeocoderBackend> m_backend;
    std::shared_ptr<Clock> m_clock;
    QHash<QString, MapCoordinate> m_forward;
    QSet<QString> m_pending;
    QHash<QString, QDateTime> m_failedUntil;
};

} // namespace kv
