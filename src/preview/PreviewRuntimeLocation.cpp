// What only a phone can do, staged on the desktop: its position (Marienplatz, Munich), places looked
// up by text, place search around a centre, watched circles and NFC tags. Texts a service produces
// reach the designed app through `deliverText`, filed as the result of the step that asked.

#include "preview/PreviewRuntime.h"

#include "core/models/objects/KMap.h"
#include "core/models/objects/KTextField.h"
#include "core/models/rich/CalendarModel.h"
#include "core/models/rich/MapOptions.h"
#include "core/values/TextRules.h"
#include "preview/Geocoder.h"
#include "preview/PlaceSearch.h"
#include "preview/PostTask.h"
#include "preview/SystemAccess.h"

#include <QCoreApplication>

#include <cmath>
#include <coroutine>

namespace kv {

namespace {

const QString stagedAddress = u"Marienplatz 1, 80331 M\u00FCnchen"_qs;
const QString stagedLocationNotice = u"Staged location \u2014 this computer stands on Marienplatz, Munich."_qs;

QString trimmedText(const QString& text)
{
    return trimBlanks(text).toString();
}

// Waits for one answer of a phone service, which may come on any thread; the waiting coroutine
// always resumes on the main thread.
template <class T> class ServiceAnswer
{
public:
    using Ask = std::function<void(std::function<void(std::optional<T>)>)>;
    explicit ServiceAnswer(Ask ask) : m_ask(std::move(ask)), m_state(std::make_shared<State>()) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        m_ask([state = m_state](std::optional<T> value) {
            if (state->answered.exchange(true)) return;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [state, value = std::move(value)] {
                    state->value = value;
                    state->handle.resume();
                },
                Qt::QueuedConnection);
        });
    }
    std::optional<T> await_resume() { return std::move(m_state->value); }

private:
    struct State
    {
        std::coroutine_handle<> handle;
        std::optional<T> value;
        std::atomic<bool> answered = false;
    };
    Ask m_ask;
    std::shared_ptr<State> m_state;
};

QCoro::Task<std::optional<MapCoordinate>> askForLocation(std::weak_ptr<PreviewRuntime> runtime,
                                                         std::shared_ptr<SystemAccess> service)
{
    ServiceAnswer<MapCoordinate> asked([service](std::function<void(std::optional<MapCoordinate>)> done) {
        service->requestLocation(std::move(done));
    });
    const auto answer = co_await asked;
    if (answer)
        if (const auto self = runtime.lock()) self->setUserLocation(answer);
    co_return answer;
}

QCoro::Task<std::optional<MapCoordinate>> ready(std::optional<MapCoordinate> value)
{
    co_return value;
}

} // namespace

QCoro::Task<std::optional<MapCoordinate>> PreviewRuntime::currentLocation()
{
    const auto service = system();
    if (!service) {
        setUserLocation(stagedPosition);
        return ready(stagedPosition);
    }
    return askForLocation(weak_from_this(), service);
}

QString PreviewRuntime::locationText(LocationPart part, MapCoordinate place) const
{
    switch (part) {
    case LocationPart::latitude:
        return QString::asprintf("%.5f", place.latitude);
    case LocationPart::longitude:
        return QString::asprintf("%.5f", place.longitude);
    default:
        return coordinateText(place);
    }
}

QCoro::Task<> PreviewRuntime::deliverText(QString text, KelvasterObjectPtr control,
                                          std::shared_ptr<KScreen> screen, std::optional<RunContext> run)
{
    const auto keep = shared_from_this();
    // A text asked for by a play that has since been restarted belongs to no field of this play.
    if (run && run->play != m_play) co_return;
    if (run) setStepResult(run->stepID, text);
    storeTextValue(text, control->id);
    if (isTextEntry(control->kind())) {
        auto changed = fire(ActionTrigger::textChanged, control, screen);
        co_await changed;
    }
}

QCoro::Task<> PreviewRuntime::deliverLocation(LocationPart part, KelvasterObjectPtr control,
                                              std::shared_ptr<KScreen> screen, double latitude,
                                              double longitude, std::optional<RunContext> run)
{
    const auto keep = shared_from_this();
    const MapCoordinate place{latitude, longitude};
    QString text = locationText(part, place);
    if (part == LocationPart::address) {
        const bool hasService = system() != nullptr;
        auto pending = m_geocoder->address(latitude, longitude);
        const auto found = co_await pending;
        text = found ? *found : hasService ? coordinateText(place) : stagedAddress;
    }
    auto pending = deliverText(text, control, screen, run);
    co_await pending;
    if (!system()) setMessageField(MessageField::notice, stagedLocationNotice);
}

QCoro::Task<> PreviewRuntime::useLocation(LocationPart part, KelvasterObjectPtr control,
                                          std::shared_ptr<KScreen> screen, std::optional<RunContext> run)
{
    const auto keep = shared_from_this();
    auto asking = currentLocation();
    const auto position = co_await asking;
    if (!position) {
        setMessageField(
            MessageField::notice,
            u"Location is not available \u2014 the person has not allowed it, or the phone cannot tell."_qs);
        co_return;
    }
    auto delivering = deliverLocation(part, control, screen, position->latitude, position->longitude, run);
    co_await delivering;
}

namespace {

QCoro::Task<> lookUpAndDeliver(std::weak_ptr<PreviewRuntime> runtime, std::shared_ptr<Geocoder> geocoder,
                               QString text, LocationPart part, KelvasterObjectPtr control,
                               std::shared_ptr<KScreen> screen, std::optional<RunContext> run)
{
    std::optional<MapCoordinate> place = MapPin::coordinateFromText(text);
    if (!place) {
        auto pending = geocoder->coordinate(text);
        place = co_await pending;
        const auto self = runtime.lock();
        if (!self) co_return;
        if (!place) {
            self->setMessageField(PreviewRuntime::MessageField::notice, text + u" could not be found."_qs);
            co_return;
        }
    }
    QString delivered = part == LocationPart::latitude    ? QString::asprintf("%.5f", place->latitude)
                        : part == LocationPart::longitude ? QString::asprintf("%.5f", place->longitude)
                                                          : coordinateText(*place);
    if (part == LocationPart::address) {
        auto reverse = geocoder->address(place->latitude, place->longitude);
        if (const auto found = co_await reverse) delivered = *found;
    }
    if (const auto self = runtime.lock()) {
        auto awaited = self->deliverText(delivered, control, screen, run);
        co_await awaited;
    }
}

} // namespace

void PreviewRuntime::lookUpPlace(const QString& text, LocationPart part, KelvasterObjectPtr control,
                                 std::shared_ptr<KScreen> screen, std::optional<RunContext> run)
{
    const QString trimmed = trimmedText(text);
    if (trimmed.isEmpty()) {
        setMessageField(MessageField::notice, u"Nothing to look up."_qs);
        return;
    }
    postTask(this, [runtime = weak_from_this(), geocoder = m_geocoder, trimmed, part, control, screen, run] {
        lookUpAndDeliver(runtime, geocoder, trimmed, part, control, screen, run);
    });
}

namespace {

QCoro::Task<> receiveTagText(std::weak_ptr<PreviewRuntime> runtime, QString text, KelvasterObjectPtr control,
                             std::shared_ptr<KScreen> screen, std::optional<RunContext> run)
{
    if (const auto self = runtime.lock()) {
        auto awaited = self->deliverText(text, control, screen, run);
        co_await awaited;
    }
}

} // namespace

QCoro::Task<> PreviewRuntime::readTag(bool serialNumber, KelvasterObjectPtr control,
                                      std::shared_ptr<KScreen> screen, std::optional<RunContext> run)
{
    const auto keep = shared_from_this();
    if (const auto service = system()) {
        // Every answer the reader reports is handed on, on the main thread.
        service->readTag(serialNumber,
                         [runtime = weak_from_this(), control, screen, run](std::optional<QString> text) {
                             QMetaObject::invokeMethod(
                                 QCoreApplication::instance(),
                                 [runtime, control, screen, run, text] {
                                     const auto self = runtime.lock();
                                     if (!self) return;
                                     if (!text) {
                                         self->setMessageField(MessageField::notice, u"No tag was read."_qs);
                                         return;
                                     }
                                     receiveTagText(runtime, *text, control, screen, run);
                                 },
                                 Qt::QueuedConnection);
                         });
        co_return;
    }
    const QString staged = serialNumber ? u"04:A2:2E:9B:1C:5F:80"_qs : u"https://example.com/asset/7"_qs;
    auto pending = deliverText(staged, control, screen, run);
    co_await pending;
    setMessageField(MessageField::notice, u"Staged tag \u2014 this computer has no NFC reader."_qs);
}

QCoro::Task<std::optional<MapCoordinate>> PreviewRuntime::coordinateForText(QString text)
{
    const QString trimmed = trimmedText(text);
    if (trimmed.isEmpty()) return ready(std::nullopt);
    if (const auto place = MapPin::coordinateFromText(trimmed)) return ready(place);
    return m_geocoder->coordinate(trimmed);
}

QCoro::Task<std::optional<MapCoordinate>>
PreviewRuntime::resolve(NearbyCentre centre, std::optional<QString> place, std::shared_ptr<KMap> map)
{
    const auto keep = shared_from_this();
    switch (centre) {
    case NearbyCentre::aroundMe: {
        auto position = currentLocation();
        co_return co_await position;
    }
    case NearbyCentre::aroundSelectedPin:
        co_return placeOf(*map).coordinate;
    case NearbyCentre::aroundMapCentre: {
        const auto moved = m_mapCenters.constFind(map->id);
        if (moved != m_mapCenters.constEnd()) co_return *moved;
        const QList<MapPin> pins = mapPins(*map);
        if (!pins.isEmpty() && pins.first().coordinate) co_return pins.first().coordinate;
        if (m_userLocation) co_return m_userLocation;
        if (!system()) co_return stagedPosition;
        co_return std::nullopt;
    }
    case NearbyCentre::aroundPlace: {
        auto found = coordinateForText(place.value_or(QString()));
        co_return co_await found;
    }
    }
    co_return std::nullopt;
}

namespace {

QCoro::Task<> runPlaceSearch(std::weak_ptr<PreviewRuntime> runtime, std::shared_ptr<PlaceSearch> search,
                             NearbyCentre centre, std::shared_ptr<KMap> map, std::optional<QString> place,
                             QString query, double radius)
{
    const auto self = runtime.lock();
    if (!self) co_return;
    const quint64 play = self->play();
    const auto notice = [&self](QString text) {
        self->setMessageField(PreviewRuntime::MessageField::notice, std::move(text));
    };
    auto resolving = self->resolve(centre, place, map);
    const auto around = co_await resolving;
    if (self->play() != play) co_return;
    if (!around) {
        notice(u"Nowhere to search around \u2014 no location, no selected pin, no place."_qs);
        co_return;
    }
    const double span = radius > 500 ? radius / 111000.0 * 2 : 1000.0 / 111000.0;
    auto searching = search->search(query, PlaceSearch::Region{*around, span, span});
    const auto found = co_await searching;
    if (self->play() != play) co_return;
    if (!found) {
        notice(u"The search for "_qs + query + u" found nothing (is this computer online?)."_qs);
        co_return;
    }
    const double reach = radius > 500 ? 1.5 * radius : 750.0;
    qint64 added = 0;
    for (const PlaceSearch::Place& result : *found) {
        if (added == 25) break;
        if (!result.coordinate) continue;
        const double metres = MapPin::distanceKilometres(*around, *result.coordinate) * 1000.0;
        if (!(metres <= reach)) continue;
        const QString title = result.title.value_or(QString());
        self->addPin(*map, result.name.value_or(query), title, title, result.coordinate->latitude,
                     result.coordinate->longitude);
        ++added;
    }
    notice(u"Found "_qs + QString::number(added) + u" place"_qs + (added == 1 ? QString() : u"s"_qs) +
           u" for "_qs + query + u"."_qs);
}

QCoro::Task<> watchAround(std::weak_ptr<PreviewRuntime> runtime, NearbyCentre centre,
                          std::shared_ptr<KMap> map, std::optional<QString> place, double radius)
{
    std::optional<MapCoordinate> around;
    std::optional<qint64> pin;
    {
        const auto self = runtime.lock();
        if (!self) co_return;
        if (centre == NearbyCentre::aroundSelectedPin) {
            around = self->placeOf(*map).coordinate;
            const auto selected = self->selectedRows().constFind(map->id);
            if (selected != self->selectedRows().constEnd()) pin = *selected;
        }
    }
    if (centre != NearbyCentre::aroundSelectedPin) {
        const auto self = runtime.lock();
        if (!self) co_return;
        auto lookup = self->coordinateForText(place.value_or(QString()));
        around = co_await lookup;
    }
    const auto self = runtime.lock();
    if (!self) co_return;
    if (!around) {
        self->setMessageField(PreviewRuntime::MessageField::notice,
                              u"Nothing to watch around \u2014 no selected pin, no place."_qs);
        co_return;
    }
    const double metres = std::max(10.0, radius);
    auto fences = self->fences();
    fences[map->id].append(PreviewRuntime::Fence{*around, metres, pin, false});
    self->setFences(std::move(fences));
    if (self->system()) co_return;
    const QString shown =
        std::isfinite(metres) ? QString::number(qint64(std::trunc(metres))) : QString::number(metres);
    self->setMessageField(
        PreviewRuntime::MessageField::notice,
        u"Watching "_qs + shown +
            u" m \u2014 on this computer the phone does not move; a phone fires Near a Pin on the way in."_qs);
}

} // namespace

void PreviewRuntime::searchPlaces(const QString& query, std::shared_ptr<KMap> map, NearbyCentre centre,
                                  std::optional<QString> place, double radius)
{
    const QString trimmed = trimmedText(query);
    if (trimmed.isEmpty()) {
        setMessageField(MessageField::notice, u"Nothing to search for."_qs);
        return;
    }
    postTask(this, [runtime = weak_from_this(), search = m_placeSearch, centre, map, place, trimmed, radius] {
        runPlaceSearch(runtime, search, centre, map, place, trimmed, radius);
    });
}

void PreviewRuntime::watchRadius(std::shared_ptr<KMap> map, NearbyCentre centre, std::optional<QString> place,
                                 double radius)
{
    postTask(this, [runtime = weak_from_this(), centre, map, place, radius] {
        watchAround(runtime, centre, map, place, radius);
    });
}

QList<QHash<QString, QString>> PreviewRuntime::stagedCalendarEvents(const QDateTime& date)
{
    QDateTime later = date.addDays(2);
    if (!later.isValid()) later = date;
    const auto event = [](const QString& day, const char16_t* time, const char16_t* end,
                          const char16_t* title) {
        return QHash<QString, QString>{{u"date"_qs, day},
                                       {u"time"_qs, QString::fromUtf16(time)},
                                       {u"end"_qs, QString::fromUtf16(end)},
                                       {u"title"_qs, QString::fromUtf16(title)},
                                       {u"location"_qs, u"Phone"_qs}};
    };
    return {event(dayKey(date), u"10:00", u"10:30", u"From your calendar"),
            event(dayKey(later), u"15:00", u"16:00", u"Also from your calendar")};
}

} // namespace kv
