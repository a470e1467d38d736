/*
 * Turns address texts into coordinates and places into address lines through a callback-based
 * backend. `lookup` and `coordinate` share the cache `m_forward`, keyed by the trimmed text;
 * `lookup` alone also tracks running requests and recent failures. The two coroutines wait for the
 * backend through an awaiter, while `lookup` hands it a callback directly. Whatever an answer
 * changes in the geocoder goes through a weak pointer, since the geocoder may be gone by then.
 */
#include "preview/Geocoder.h"

#include "core/values/TextRules.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>

namespace kv {

namespace {

// Awaits one callback answer of the service. When the service answers at once, the coroutine
// does not suspend at all.
template <class T> class AnswerAwaiter
{
public:
    using Ask = std::function<void(std::function<void(std::optional<T>)>)>;
    explicit AnswerAwaiter(Ask ask) : m_ask(std::move(ask)), m_state(std::make_shared<State>()) {}

    bool await_ready() const noexcept { return false; }
    // Returning false continues the coroutine at once, so an answer given inside `m_ask` never
    // calls `resume` on a coroutine that is still suspending.
    bool await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        m_ask([state = m_state](std::optional<T> value) {
            // A repeated answer is dropped, because resuming the handle again could touch a
            // coroutine that has already finished.
            if (state->answered) return;
            state->answered = true;
            state->value = std::move(value);
            if (state->suspended) state->handle.resume();
        });
        if (m_state->answered) return false;
        m_state->suspended = true;
        return true;
    }
    std::optional<T> await_resume() { return std::move(m_state->value); }

private:
    struct State
    {
        std::coroutine_handle<> handle;
        std::optional<T> value;
        bool answered = false;
        bool suspended = false;
    };
    Ask m_ask;
    std::shared_ptr<State> m_state;
};

QString trimmedText(const QString& text)
{
    return trimBlanks(text).toString();
}

// Answers on the next turn of the event loop, as a real service would.
void later(std::function<void()> fn)
{
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
    else
        fn();
}

} // namespace

void OfflineGeocoderBackend::forward(const QString& text,
                                     std::function<void(std::optional<MapCoordinate>)> answer)
{
    // The text is read before queueing, as the reference may no longer be valid when the queued
    // call runs.
    later([answer = std::move(answer), found = MapPin::coordinateFromText(text)] { answer(found); });
}

void OfflineGeocoderBackend::reverse(MapCoordinate, std::function<void(std::optional<GeocodedPlace>)> answer)
{
    later([answer = std::move(answer)] { answer(std::nullopt); });
}

Geocoder::Geocoder(std::shared_ptr<GeocoderBackend> backend, std::shared_ptr<Clock> clock)
    : m_backend(std::move(backend)), m_clock(std::move(clock))
{
}

std::shared_ptr<Geocoder> Geocoder::shared()
{
    static const std::shared_ptr<Geocoder> instance =
        std::make_shared<Geocoder>(std::make_shared<OfflineGeocoderBackend>(), Clock::system());
    return instance;
}

bool Geocoder::recentlyFailed(const QString& text) const
{
    const auto it = m_failedUntil.constFind(text);
    // A failure at 10:00 is stored as 10:10: `lookup` stays quiet before that time and asks again
    // from 10:10 on.
    return it != m_failedUntil.constEnd() && m_clock->now() < *it;
}

std::optional<MapCoordinate> Geocoder::lookup(const QString& text, std::function<void()> done)
{
    const QString key = trimmedText(text);
    if (key.isEmpty()) return std::nullopt;
    if (auto it = m_forward.constFind(key); it != m_forward.constEnd()) return *it;
    // A text the service could not place is not asked again on every redraw.
    if (m_pending.contains(key) || recentlyFailed(key)) return std::nullopt;
    // Marked before the request, since the backend may answer inside `forward`; marking afterwards
    // would leave the key pending for good.
    m_pending.insert(key);
    // This is empty unless a shared pointer owns the geocoder, and then the answer would neither
    // be cached nor clear the pending mark.
    std::weak_ptr<Geocoder> self = weak_from_this();
    m_backend->forward(key, [self, key, done = std::move(done)](std::optional<MapCoordinate> found) {
        if (auto geocoder = self.lock()) {
            geocoder->m_pending.remove(key);
            if (found) {
                geocoder->m_forward.insert(key, *found);
                geocoder->m_failedUntil.remove(key);
            } else {
                geocoder->m_failedUntil.insert(key, geocoder->m_clock->now().addMSecs(failureMemoryMs));
            }
        }
        // Runs after the cache is filled, so a `lookup` made from `done` finds the coordinate. A
        // failed request does not call it.
        if (found && done) done();
    });
    return std::nullopt;
}

QCoro::Task<std::optional<MapCoordinate>> Geocoder::coordinate(QString text)
{
    const QString key = trimmedText(text);
    // Only the cache is consulted: a text that `lookup` is holding back after a failure is still
    // asked for here.
    if (auto it = m_forward.constFind(key); it != m_forward.constEnd()) co_return *it;
    std::weak_ptr<Geocoder> self = weak_from_this();
    std::shared_ptr<GeocoderBackend> backend = m_backend;
    // Named locals rather than temporaries in the co_await expression: g++ 12 may destroy such
    // temporaries twice.
    AnswerAwaiter<MapCoordinate> answer(
        [backend, key](std::function<void(std::optional<MapCoordinate>)> reply) {
            backend->forward(key, std::move(reply));
        });
    const std::optional<MapCoordinate> found = co_await answer;
    if (found)
        if (auto geocoder = self.lock()) geocoder->m_forward.insert(key, *found);
    co_return found;
}

QCoro::Task<std::optional<QString>> Geocoder::address(double latitude, double longitude)
{
    std::shared_ptr<GeocoderBackend> backend = m_backend;
    const MapCoordinate place{latitude, longitude};
    AnswerAwaiter<GeocodedPlace> answer(
        [backend, place](std::function<void(std::optional<GeocodedPlace>)> reply) {
            backend->reverse(place, std::move(reply));
        });
    const std::optional<GeocodedPlace> found = co_await answer;
    if (!found) co_return std::nullopt;
    co_return addressText(*found);
}

QString Geocoder::addressText(const GeocodedPlace& place)
{
    auto joined = [](std::initializer_list<QString> parts, QStringView separator) {
        QStringList present;
        for (const QString& p : parts)
            if (!p.isEmpty()) present.append(p);
        return present.join(separator);
    };
    // Empty parts drop out at both levels, so no stray separator remains: "Street", "12", no
    // postal code and "Town" give "Street 12, Town", and without a street just "Town".
    return joined({joined({place.thoroughfare, place.subThoroughfare}, u" "),
                   joined({place.postalCode, place.locality}, u" ")},
                  u", ");
}

} // namespace kv
