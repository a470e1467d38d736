/*
 * Checks the steps that need a device or an online service: location, tags, place lookup, place
 * search, watched regions and calendar events. Without a system set, the runtime answers with
 * staged values and says so in its notice; with a Phone set, it takes the phone's answer. The
 * fixtures stand in for the geocoder and the place search and keep what they were asked. Services
 * puts them into a Play with a text field, a label and a map, and the tests read the outcome from
 * the runtime's text values, step results, list rows and notice. Work that ends in a later turn
 * needs finish or settle before it is checked.
 */
#include "PreviewSupport.h"

#include "core/models/objects/KLabel.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KTextField.h"
#include "core/models/rich/MapOptions.h"
#include "preview/Geocoder.h"
#include "preview/PlaceSearch.h"
#include "preview/SystemAccess.h"

#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

const QString staged = u"Staged location \u2014 this computer stands on Marienplatz, Munich."_qs;

// Answers from a fixed list of places; the texts it was asked for are kept.
class FixtureGeocoder final : public GeocoderBackend
{
public:
    // Answers before it returns, and with nothing for a text that is not among the places.
    void forward(const QString& text, std::function<void(std::optional<MapCoordinate>)> answer) override
    {
        asked.append(text);
        answer(places.contains(text) ? std::optional(places.value(text)) : std::nullopt);
    }
    void reverse(MapCoordinate, std::function<void(std::optional<GeocodedPlace>)> answer) override
    {
        // The coordinate is ignored: the answer is whatever street the test has set, or nothing.
        answer(street);
    }
    QHash<QString, MapCoordinate> places;
    std::optional<GeocodedPlace> street;
    QStringList asked;
};

// Records each query with its region and answers with the list the test has set. The parameters
// are taken by value, so the coroutine owns them for as long as it lives.
class FixturePlaces final : public PlaceSearch
{
public:
    QCoro::Task<std::optional<QList<Place>>> search(QString query, Region region) override
    {
        queries.append(query);
        regions.append(region);
        co_return found;
    }
    // An empty list means a search without hits; nullopt means a search that failed.
    std::optional<QList<Place>> found = QList<Place>{};
    QStringList queries;
    QList<Region> regions;
};

// A phone that answers on another thread.
class Phone final : public SystemAccess
{
public:
    // The position is copied into the task, so a later change of the member, or the end of the
    // Phone, does not reach an answer already on its way.
    void requestLocation(std::function<void(std::optional<MapCoordinate>)> completion) override
    {
        (void)QtConcurrent::run([completion, position = position] { completion(position); });
    }
    // Unlike the location, a tag is answered at once on the caller's thread.
    void readTag(bool, std::function<void(std::optional<QString>)> completion) override { completion(tag); }
    std::optional<MapCoordinate> position;
    std::optional<QString> tag;
};

struct Services : Play
{
    std::shared_ptr<FixtureGeocoder> backend;
    std::shared_ptr<FixturePlaces> places;
    std::shared_ptr<KScreen> home;
    std::shared_ptr<KTextField> field = std::make_shared<KTextField>(u"where"_qs);
    std::shared_ptr<KLabel> label = std::make_shared<KLabel>(u"shown"_qs, u"x"_qs);
    std::shared_ptr<KMap> map = std::make_shared<KMap>(u"Map"_qs);

    // The fixtures come in as parameters so that the same objects go to Play, which is built
    // first, and into the members the tests read.
    explicit Services(std::shared_ptr<FixtureGeocoder> geocoding = std::make_shared<FixtureGeocoder>(),
                      std::shared_ptr<FixturePlaces> search = std::make_shared<FixturePlaces>())
        : Play({nullptr, nullptr, nullptr,
                std::make_shared<Geocoder>(geocoding,
                                           std::make_shared<FixedClock>(QDateTime::currentDateTimeUtc())),
                search}),
          backend(geocoding), places(search)
    {
        home = addScreen(u"Home"_qs);
        for (const auto& object : QList<KelvasterObjectPtr>{field, label, map})
            home->scrollForm->append(object);
        // The field has an action for changed text and the label has none, so writing to one or
        // the other shows whether the change was acted on.
        on(*field, ActionTrigger::textChanged, {u"changed"_qs});
        start(home);
    }
    // Hands over the steps performed since the last call and forgets them, so that each check sees
    // its own.
    QStringList events()
    {
        QStringList out = performer->performed;
        performer->performed.clear();
        return out;
    }
};

TEST(StagedServices, UsingTheStagedPosition)
{
    Services s;
    // Another location is set first, to show that using the staged one replaces it.
    s.runtime->setUserLocation(MapCoordinate{1, 2});
    // The changed-text handler sets a notice of its own; the staged notice still stands at the end
    // because it is set after the handler has run.
    s.performer->onStep = [](PreviewRuntime& rt, const StepRequest&) {
        rt.setNotice(u"from the handler"_qs);
    };
    finish(s.runtime->useLocation(LocationPart::latitude, s.field, s.home, std::nullopt));
    // Coordinates are written with five decimals.
    EXPECT_EQ(s.runtime->textValues().value(s.field->id), u"48.13743");
    EXPECT_EQ(s.events(), QStringList{u"SetText:changed"_qs});
    EXPECT_EQ(s.runtime->notice(), staged);
    EXPECT_EQ(s.runtime->userLocation(), PreviewRuntime::stagedPosition);

    struct Case
    {
        LocationPart part;
        std::optional<GeocodedPlace> street;
        QString text;
    };
    // The address is the staged one while the geocoder knows no street; once it does, street,
    // number, postcode and town are put together from its answer.
    const Case cases[] = {
        {LocationPart::coordinates, std::nullopt, u"48.13743, 11.57549"_qs},
        {LocationPart::longitude, std::nullopt, u"11.57549"_qs},
        {LocationPart::address, std::nullopt, u"Marienplatz 1, 80331 M\u00FCnchen"_qs},
        {LocationPart::address, GeocodedPlace{u"Rathaus"_qs, u"8"_qs, u"80331"_qs, u"Munich"_qs},
         u"Rathaus 8, 80331 Munich"_qs},
    };
    for (const auto& c : cases) {
        s.backend->street = c.street;
        finish(s.runtime->useLocation(c.part, s.label, s.home, std::nullopt));
        EXPECT_EQ(s.runtime->textValues().value(s.label->id), c.text);
        EXPECT_EQ(s.runtime->notice(), staged);
    }
    // The label has no action for changed text, so none of the four writes performed a step.
    EXPECT_TRUE(s.events().isEmpty());
}

TEST(StagedServices, AskingAPhone)
{
    Services s;
    auto phone = std::make_shared<Phone>();
    s.runtime->setSystem(phone);
    s.runtime->setUserLocation(MapCoordinate{1, 2});
    // The phone has no position yet: the answer is empty and the location known before is kept.
    EXPECT_FALSE(finish(s.runtime->currentLocation()));
    EXPECT_EQ(s.runtime->userLocation(), (MapCoordinate{1, 2}));
    finish(s.runtime->useLocation(LocationPart::coordinates, s.label, s.home, std::nullopt));
    EXPECT_EQ(
        s.runtime->notice(),
        u"Location is not available \u2014 the person has not allowed it, or the phone cannot tell."_qs);

    // An answer from the phone is returned and also remembered as the user's location.
    phone->position = MapCoordinate{52.5, 13.4};
    EXPECT_EQ(finish(s.runtime->currentLocation()), (MapCoordinate{52.5, 13.4}));
    EXPECT_EQ(s.runtime->userLocation(), (MapCoordinate{52.5, 13.4}));

    // A runtime that has gone still resumes the step.
    auto asking = s.runtime->currentLocation();
    // QCoro starts a task when it is called, so the request is already out when the runtime goes.
    // The phone's answer must still reach whoever awaits the task, or the step would hang.
    s.runtime.reset();
    EXPECT_EQ(finish(std::move(asking)), (MapCoordinate{52.5, 13.4}));
}

TEST(StagedServices, TagsStagedAndRead)
{
    Services s;
    const QUuid tagStep = QUuid::createUuid();
    // The first argument picks which of two staged texts is written. With a run context the text
    // is also kept as the result of the step it names.
    finish(s.runtime->readTag(true, s.field, s.home, RunContext{tagStep, s.runtime->play()}));
    EXPECT_EQ(s.runtime->textValues().value(s.field->id), u"04:A2:2E:9B:1C:5F:80");
    EXPECT_EQ(s.runtime->stepResults().value(tagStep), u"04:A2:2E:9B:1C:5F:80");
    EXPECT_EQ(s.runtime->notice(), u"Staged tag \u2014 this computer has no NFC reader.");
    finish(s.runtime->readTag(false, s.label, s.home, std::nullopt));
    EXPECT_TRUE(s.runtime->textValues().value(s.label->id).startsWith(u"https://"));
    EXPECT_TRUE(s.runtime->textValues().value(s.label->id).endsWith(u"/asset/7"));

    auto phone = std::make_shared<Phone>();
    s.runtime->setSystem(phone);
    // The phone has no tag to give yet, which the notice reports.
    finish(s.runtime->readTag(false, s.label, s.home, std::nullopt));
    settle();
    EXPECT_EQ(s.runtime->notice(), u"No tag was read.");
    phone->tag = u"hello"_qs;
    finish(s.runtime->readTag(false, s.label, s.home, std::nullopt));
    settle();
    EXPECT_EQ(s.runtime->textValues().value(s.label->id), u"hello");
}

TEST(StagedServices, ALookedUpPlaceIsTheResultOfTheStepThatAsked)
{
    Services s;
    s.backend->places.insert(u"Marienplatz"_qs, MapCoordinate{48.1374, 11.5755});
    const QUuid asking = QUuid::createUuid();
    const QUuid runningLater = QUuid::createUuid();
    // Text that already is a pair of coordinates is read as such, with decimal commas and blanks
    // around it: 48,137434 becomes 48.13743. The geocoder is not asked.
    s.runtime->lookUpPlace(u" \t48,137434, 11,575490 "_qs, LocationPart::coordinates, s.label, s.home,
                           RunContext{asking, s.runtime->play()});
    // By the time the answer is in, another step is the running one. The result must be filed
    // under the step in the run context, not under whichever is running then.
    s.runtime->setRunningStep(runningLater);
    settle();
    EXPECT_EQ(s.runtime->textValues().value(s.label->id), u"48.13743, 11.57549");
    EXPECT_EQ(s.runtime->stepResults().value(asking), u"48.13743, 11.57549");
    EXPECT_FALSE(s.runtime->stepResults().contains(runningLater));
    EXPECT_TRUE(s.backend->asked.isEmpty());

    // A name goes to the geocoder. Its 48.1374 is filled up to five decimals, and the field's
    // changed-text action runs.
    s.runtime->lookUpPlace(u"Marienplatz"_qs, LocationPart::latitude, s.field, s.home, std::nullopt);
    settle();
    EXPECT_EQ(s.runtime->textValues().value(s.field->id), u"48.13740");
    EXPECT_EQ(s.events(), QStringList{u"SetText:changed"_qs});

    // A place that is not found leaves the field's text as it was and is named in the notice.
    s.runtime->lookUpPlace(u"Atlantis"_qs, LocationPart::coordinates, s.field, s.home, std::nullopt);
    settle();
    EXPECT_EQ(s.runtime->notice(), u"Atlantis could not be found.");
    EXPECT_EQ(s.runtime->textValues().value(s.field->id), u"48.13740");
    // Blank text is refused before any lookup starts, so the notice is there without settle.
    s.runtime->lookUpPlace(u" \t "_qs, LocationPart::coordinates, s.field, s.home, std::nullopt);
    EXPECT_EQ(s.runtime->notice(), u"Nothing to look up.");

    // An answer for a play that has been restarted since is dropped.
    s.runtime->lookUpPlace(u"Marienplatz"_qs, LocationPart::coordinates, s.label, s.home,
                           RunContext{asking, s.runtime->play()});
    // The run context carries the number of the earlier play, by which the late answer is known.
    // The restart also clears the label's text from before, so a text found now could come from
    // that answer alone.
    s.start(s.home);
    settle();
    EXPECT_FALSE(s.runtime->textValues().contains(s.label->id));
}

TEST(StagedServices, PlaceSearch)
{
    Services s;
    // Makes a place the given number of degrees north of the staged position, on the same
    // longitude.
    const auto place = [](std::optional<QString> name, double north) {
        return PlaceSearch::Place{name, MapCoordinate{48.13743 + north, 11.57549}, u"Street"_qs};
    };
    QList<PlaceSearch::Place> found;
    // More places than are shown: all 40 lie about 111 m away, and the first 25, Pizza 0 to Pizza
    // 24, are kept.
    for (int i = 0; i < 40; ++i)
        found.append(place(u"Pizza "_qs + QString::number(i), 0.001));
    s.places->found = found;
    s.runtime->searchPlaces(u" pizza\t"_qs, s.map, NearbyCentre::aroundMe, std::nullopt, 2000);
    // The search itself begins in a later turn, so nothing has been asked yet.
    EXPECT_TRUE(s.places->queries.isEmpty());
    settle();
    EXPECT_EQ(s.runtime->notice(), u"Found 25 places for pizza.");
    EXPECT_EQ(s.runtime->listRows().value(s.map->id).size(), 25);
    EXPECT_EQ(s.runtime->listRows().value(s.map->id).last().first(), u"Pizza 24");
    // The region spans twice the radius, 2 * 2000 = 4000 m, at 111,000 m to a degree.
    EXPECT_NEAR(s.places->regions.last().latitudeDelta, 4000.0 / 111000.0, 1e-12);

    // Radius 300 keeps what lies within 750 m (0.006 degrees north is about 667 m, 0.007 about 778 m).
    s.places->found = QList<PlaceSearch::Place>{place(std::nullopt, 0.006), place(u"Far"_qs, 0.007)};
    s.runtime->searchPlaces(u"pizza"_qs, s.map, NearbyCentre::aroundPlace, u"48.13743, 11.57549"_qs, 300);
    settle();
    EXPECT_EQ(s.runtime->notice(), u"Found 1 place for pizza.");
    // A place without a name is listed under the words searched for.
    EXPECT_EQ(s.runtime->listRows().value(s.map->id).last().first(), u"pizza");
    // Twice 300 m would be 600 m; the region is not made narrower than 1,000 m.
    EXPECT_NEAR(s.places->regions.last().longitudeDelta, 1000.0 / 111000.0, 1e-12);

    // A failed search has its own notice, which asks whether the computer is online.
    s.places->found = std::nullopt;
    s.runtime->searchPlaces(u"pizza"_qs, s.map, NearbyCentre::aroundMapCentre, std::nullopt, 500);
    settle();
    EXPECT_EQ(s.runtime->notice(), u"The search for pizza found nothing (is this computer online?).");

    s.runtime->searchPlaces(u" \t "_qs, s.map, NearbyCentre::aroundMe, std::nullopt, 500);
    EXPECT_EQ(s.runtime->notice(), u"Nothing to search for.");
    // With no row selected there is no pin to search around, and the search ends with a notice.
    s.runtime->setSelectedRows({});
    s.runtime->searchPlaces(u"pizza"_qs, s.map, NearbyCentre::aroundSelectedPin, std::nullopt, 500);
    settle();
    EXPECT_EQ(s.runtime->notice(),
              u"Nowhere to search around \u2014 no location, no selected pin, no place.");
}

TEST(StagedServices, CentresOfASearch)
{
    Services s;
    s.runtime->setUserLocation(std::nullopt);
    // Cells 2 and 3 of a row hold its latitude and longitude; the first row has neither.
    s.runtime->setListRows({{s.map->id, {{u"No place"_qs}, {u"Later"_qs, QString(), u"10"_qs, u"10"_qs}}}});
    // With no centre known for the map the staged position serves, although the second row has a
    // place, and it is not stored as the user's location.
    EXPECT_EQ(finish(s.runtime->resolve(NearbyCentre::aroundMapCentre, std::nullopt, s.map)),
              PreviewRuntime::stagedPosition);
    EXPECT_FALSE(s.runtime->userLocation());
    s.runtime->selectRow(*s.map, 1);
    EXPECT_EQ(finish(s.runtime->resolve(NearbyCentre::aroundSelectedPin, std::nullopt, s.map)),
              (MapCoordinate{10, 10}));
    // A centre known for the map goes before the staged position.
    s.runtime->setMapCenters({{s.map->id, MapCoordinate{1, 1}}});
    EXPECT_EQ(finish(s.runtime->resolve(NearbyCentre::aroundMapCentre, std::nullopt, s.map)),
              (MapCoordinate{1, 1}));
    // Searching around a place needs its text; without one there is no centre.
    EXPECT_FALSE(finish(s.runtime->resolve(NearbyCentre::aroundPlace, std::nullopt, s.map)));
}

TEST(StagedServices, WatchingRegions)
{
    Services s;
    s.runtime->setListRows(
        {{s.map->id, {{u"A"_qs}, {u"B"_qs}, {u"C"_qs, QString(), u"48.1"_qs, u"11.5"_qs}}}});
    struct Case
    {
        NearbyCentre centre;
        std::optional<QString> place;
        double radius;
        QString notice;
        std::optional<qint64> pin;
    };
    const QString moving =
        u" m \u2014 on this computer the phone does not move; a phone fires Near a Pin on the way in."_qs;
    const QString nothing = u"Nothing to watch around \u2014 no selected pin, no place."_qs;
    // A radius below 10 m is raised to 10. The notice drops the fraction of 150.9, while the fence
    // keeps it. Around me gives nothing to watch, and a fence around a place has no pin.
    const Case cases[] = {
        {NearbyCentre::aroundSelectedPin, std::nullopt, 5, u"Watching 10"_qs + moving, 2},
        {NearbyCentre::aroundSelectedPin, std::nullopt, 150.9, u"Watching 150"_qs + moving, 2},
        {NearbyCentre::aroundMe, std::nullopt, 200, nothing, std::nullopt},
        {NearbyCentre::aroundPlace, u"48.137, 11.575"_qs, 200, u"Watching 200"_qs + moving, std::nullopt},
    };
    // Row 2 is the one with coordinates, hence the pin 2 in the first two cases.
    s.runtime->selectRow(*s.map, 2);
    // Fences add up on the same map: one after the first case, two after the second, three after
    // the last.
    qsizetype fences = 0;
    for (const auto& c : cases) {
        s.runtime->watchRadius(s.map, c.centre, c.place, c.radius);
        settle();
        EXPECT_EQ(s.runtime->notice(), c.notice);
        if (c.notice == nothing) continue;
        const auto& list = s.runtime->fences().value(s.map->id);
        ASSERT_EQ(list.size(), ++fences);
        EXPECT_EQ(list.last().metres, std::max(10.0, c.radius));
        EXPECT_EQ(list.last().pin, c.pin);
        EXPECT_FALSE(list.last().inside);
    }
    // The place was given as coordinates, so no lookup was needed.
    EXPECT_TRUE(s.backend->asked.isEmpty());
}

TEST(StagedServices, StagedCalendarEvents)
{
    // The first event falls on the given day and the second two days later, here across the turn
    // of the year. Their times are fixed and do not follow the 18:00 passed in.
    const auto events = PreviewRuntime::stagedCalendarEvents(QDateTime(QDate(2025, 12, 30), QTime(18, 0)));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events.at(0), (QHash<QString, QString>{{u"date"_qs, u"2025-12-30"_qs},
                                                     {u"time"_qs, u"10:00"_qs},
                                                     {u"end"_qs, u"10:30"_qs},
                                                     {u"title"_qs, u"From your calendar"_qs},
                                                     {u"location"_qs, u"Phone"_qs}}));
    EXPECT_EQ(events.at(1).value(u"date"_qs), u"2026-01-01");
    EXPECT_EQ(events.at(1).value(u"time"_qs) + events.at(1).value(u"end"_qs), u"15:0016:00");
    EXPECT_EQ(events.at(1).value(u"title"_qs), u"Also from your calendar");
    // 2024 is a leap year: two days after 28 February comes 1 March, by way of the 29th.
    EXPECT_EQ(PreviewRuntime::stagedCalendarEvents(QDateTime(QDate(2024, 2, 28), QTime(1, 0)))
                  .at(1)
                  .value(u"date"_qs),
              u"2024-03-01");
}

} // namespace
