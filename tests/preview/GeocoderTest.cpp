/*
 * Checks how a geocoder turns typed text into coordinates and coordinates into one address line,
 * against a backend that answers only when told to. A lookup leaves its text and callback in the
 * backend; the test then calls that callback by hand and reads the cache, the pending set and the
 * counter its action raises. A fixed clock lets a test step past the time a failure is remembered.
 * The last test uses the offline backend, which needs no such answer.
 */
#include "preview/Geocoder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <qcoro/qcorotask.h>

using namespace kv;

namespace {

// Keeps every request until the test answers it.
class HeldBackend final : public GeocoderBackend
{
public:
    void forward(const QString& text, std::function<void(std::optional<MapCoordinate>)> answer) override
    {
        // Text and callback are appended together, so the same index in both lists means the same
        // request.
        asked.append(text);
        forwards.append(std::move(answer));
    }
    void reverse(MapCoordinate, std::function<void(std::optional<GeocodedPlace>)> answer) override
    {
        reverses.append(std::move(answer));
    }
    QStringList asked;
    QList<std::function<void(std::optional<MapCoordinate>)>> forwards;
    QList<std::function<void(std::optional<GeocodedPlace>)>> reverses;
};

struct Fixture
{
    std::shared_ptr<HeldBackend> backend = std::make_shared<HeldBackend>();
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 1, 1), QTime(9, 0), QTimeZone::utc()));
    // Comes after the backend and the clock because members are initialised in the order they are
    // declared.
    std::shared_ptr<Geocoder> geocoder = std::make_shared<Geocoder>(backend, clock);
};

const MapCoordinate munich{48.137, 11.575};

} // namespace

TEST(Geocoder, OneRequestPerTextThenTheCache)
{
    Fixture f;
    int done = 0;
    EXPECT_FALSE(f.geocoder->lookup(u"Marienplatz 1"_qs, [&] { ++done; }));
    // Trims to the same text as the request still open, so nothing new is asked. Of the two
    // actions passed in, one runs: done ends at 1, not 2.
    EXPECT_FALSE(f.geocoder->lookup(u"  Marienplatz 1\t"_qs, [&] { ++done; }));
    EXPECT_FALSE(f.geocoder->lookup(u"   "_qs));
    EXPECT_EQ(f.backend->asked, QStringList{u"Marienplatz 1"_qs});
    EXPECT_TRUE(f.geocoder->pending().contains(u"Marienplatz 1"_qs));

    f.backend->forwards.first()(munich);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(f.geocoder->pending().isEmpty());
    EXPECT_EQ(f.geocoder->lookup(u" Marienplatz 1 "_qs), munich);
    EXPECT_EQ(f.backend->asked.size(), 1);
}

TEST(Geocoder, RemembersFailuresForAWhile)
{
    Fixture f;
    int done = 0;
    f.geocoder->lookup(u"Nowhere"_qs, [&] { ++done; });
    // An empty answer runs no action, and the text is not asked again while the failure is
    // remembered.
    f.backend->forwards.first()(std::nullopt);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(f.geocoder->lookup(u"Nowhere"_qs));
    EXPECT_EQ(f.backend->asked.size(), 1);

    f.clock->advance(Geocoder::failureMemoryMs + 1);
    EXPECT_FALSE(f.geocoder->lookup(u"Nowhere"_qs));
    EXPECT_EQ(f.backend->asked.size(), 2);
}

TEST(Geocoder, AnswersAfterTheInstanceIsGoneStillRunTheAction)
{
    Fixture f;
    int done = 0;
    f.geocoder->lookup(u"Somewhere"_qs, [&] { ++done; });
    // Drops the test's only reference while the backend still holds the callback, so the callback
    // must work without the fixture's geocoder.
    f.geocoder.reset();
    f.backend->forwards.first()(munich);
    EXPECT_EQ(done, 1);
}

TEST(Geocoder, WaitingForCoordinatesAndAddresses)
{
    Fixture f;
    // The request goes out on the call itself, before anything waits for the task, so it can be
    // answered by hand first.
    auto coordinate = f.geocoder->coordinate(u" Odeonsplatz "_qs);
    ASSERT_EQ(f.backend->asked, QStringList{u"Odeonsplatz"_qs});
    f.backend->forwards.first()(munich);
    EXPECT_EQ(QCoro::waitFor(coordinate), munich);
    EXPECT_EQ(f.geocoder->forwardCache().value(u"Odeonsplatz"_qs), munich);

    const struct
    {
        GeocodedPlace place;
        const char16_t* text;
    } cases[] = {
        {{u"Marienplatz"_qs, u"1"_qs, u"80331"_qs, u"München"_qs}, u"Marienplatz 1, 80331 München"},
        {{u""_qs, u""_qs, u""_qs, u"München"_qs}, u"München"},
        {{}, u""},
    };
    for (const auto& c : cases) {
        auto address = f.geocoder->address(48.1, 11.5);
        // The backend keeps the callbacks of earlier rounds, so the newest one is the last. A
        // place with all parts empty gives an empty text, while no place at all gives no value.
        f.backend->reverses.last()(c.place);
        EXPECT_EQ(QCoro::waitFor(address), QString::fromUtf16(c.text));
    }
    auto nothing = f.geocoder->address(1, 1);
    f.backend->reverses.last()(std::nullopt);
    EXPECT_FALSE(QCoro::waitFor(nothing));
}

TEST(Geocoder, OfflineServiceReadsOnlyCoordinates)
{
    auto geocoder = std::make_shared<Geocoder>(std::make_shared<OfflineGeocoderBackend>(), Clock::system());
    EXPECT_EQ(QCoro::waitFor(geocoder->coordinate(u"48.137, 11.575"_qs)), munich);
    EXPECT_FALSE(QCoro::waitFor(geocoder->coordinate(u"Marienplatz 1"_qs)));
    EXPECT_FALSE(QCoro::waitFor(geocoder->address(48.1, 11.5)));
}
