/*
 * Checks the defaults, the stored form and the derived texts of an app's settings, including the
 * nested cloud part. Reading is lenient about absent keys and strict about present ones: a missing
 * key takes its default, while a wrong type or an unknown word refuses the whole object. Writing
 * puts out the defaults too, so a written object can be compared as complete text and read back to
 * an equal value. The last two tests cover rules that work on text alone: the name shown for the
 * app and the identifier of the CloudKit container.
 */
#include "core/models/project/AppSettings.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace kv;

namespace {

std::expected<AppSettings, JsonError> readSettings(const char* json)
{
    return JsonReader::decodeBytes(QByteArray(json), AppSettings::decode);
}

} // namespace

TEST(AppSettings, EmptyObjectGivesEveryDefault)
{
    const auto settings = readSettings("{}");
    ASSERT_TRUE(settings.has_value());
    // Ties the defaults used by decode to those of a newly constructed object. The checks that
    // follow pin the values themselves, since this comparison would still pass if both sides
    // changed together.
    EXPECT_EQ(*settings, AppSettings());
    EXPECT_EQ(settings->displayName, QString());
    EXPECT_EQ(settings->version, u"1.0"_qs);
    EXPECT_EQ(settings->build, u"1"_qs);
    EXPECT_EQ(settings->deploymentTarget, u"26.0"_qs);
    EXPECT_EQ(settings->currency, QString());
    EXPECT_EQ(settings->iconSymbol, u"app.dashed"_qs);
    EXPECT_EQ(settings->iconAsset, QString());
    EXPECT_EQ(settings->animation, ScreenAnimation::none);
    EXPECT_TRUE(settings->supportsPortrait);
    EXPECT_FALSE(settings->supportsLandscape);
    EXPECT_EQ(settings->intelligenceFallback, IntelligenceFallback::simple);
    EXPECT_FALSE(settings->requiresUnlock);
    EXPECT_FALSE(settings->cloud.isOn);
    EXPECT_EQ(settings->cloud.container, QString());
}

TEST(AppSettings, WritesEveryKeyAndReadsItBack)
{
    AppSettings settings;
    settings.currency = u"CHF"_qs;
    settings.animation = ScreenAnimation::slide;
    settings.intelligenceFallback = IntelligenceFallback::stop;
    settings.cloud = CloudSettings{true, u"iCloud.ch.example.jobs"_qs};
    // Only four fields were changed, yet the expected text lists every key, in the alphabetical
    // order Qt keeps for objects.
    const QJsonObject json = settings.encode();
    EXPECT_EQ(
        QJsonDocument(json).toJson(QJsonDocument::Compact),
        QByteArray(
            R"({"animation":"Slide","build":"1","cloud":{"container":"iCloud.ch.example.jobs","isOn":true},)"
            R"("currency":"CHF","deploymentTarget":"26.0","displayName":"","iconAsset":"",)"
            R"("iconSymbol":"app.dashed","intelligenceFallback":"Stop and say so","requiresUnlock":false,)"
            R"("supportsLandscape":false,"supportsPortrait":true,"version":"1.0"})"));
    const auto back = JsonReader::decode(json, AppSettings::decode);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, settings);
    // Equal settings must hash alike, otherwise lookups in Qt's hash containers would miss them.
    EXPECT_EQ(qHash(*back), qHash(settings));
}

TEST(AppSettings, RefusesWhatItCannotRead)
{
    const struct
    {
        const char* json;
        // The exact message, or null where it only matters that reading fails. The whole cloud
        // object may be absent, but once present it needs its container, and the message names the
        // nested key by its path, "cloud.container".
        const char* sentence;
    } cases[] = {
        {R"({"cloud":{"isOn":true}})", "The value “cloud.container” is missing."},
        {R"({"animation":"fade"})", nullptr},
        {R"({"intelligenceFallback":"Skip"})", nullptr},
        {R"({"supportsPortrait":"yes"})", nullptr},
        {R"({"version":1})", nullptr},
    };
    for (const auto& c : cases) {
        const auto settings = readSettings(c.json);
        // Stops the test on an unexpected success, because asking an expected that holds a value
        // for its error is undefined behaviour.
        ASSERT_FALSE(settings.has_value()) << c.json;
        if (c.sentence) {
            EXPECT_EQ(settings.error().sentence(), QString::fromUtf8(c.sentence));
        }
    }
}

TEST(AppSettings, EnumerationRawTextsInOrder)
{
    // These words are the stored form, so a changed spelling makes older values unreadable. "fade"
    // and "Skip" are refused above because they match none of them exactly.
    QStringList animations, fallbacks;
    for (auto a : allCases<ScreenAnimation>())
        animations << rawText(a);
    for (auto f : allCases<IntelligenceFallback>())
        fallbacks << rawText(f);
    EXPECT_EQ(animations, QStringList({"None", "Fade", "Slide"}));
    EXPECT_EQ(fallbacks, QStringList({"Skip the step", "Stop and say so", "Use the simple way"}));
}

TEST(AppSettings, ShownName)
{
    // Blanks and tabs are trimmed from both ends, and if nothing is left the name passed by the
    // caller is used. A line break is not trimmed: "\nTours" stays as it is.
    const struct
    {
        QString displayName;
        QString shown;
    } cases[] = {
        {QString(), u"Job Book"_qs},
        {u"   "_qs, u"Job Book"_qs},
        {u" \t Tours  "_qs, u"Tours"_qs},
        {u"\nTours"_qs, u"\nTours"_qs},
    };
    for (const auto& c : cases) {
        AppSettings settings;
        settings.displayName = c.displayName;
        EXPECT_EQ(settings.shownName(u"Job Book"_qs), c.shown) << c.displayName.toStdString();
    }
}

TEST(CloudSettings, ContainerIdentifierAndProblem)
{
    // An empty container becomes "iCloud." followed by the bundle identifier; anything else is
    // used unchanged, even a single blank. The problem is judged on that resulting identifier and
    // only while the cloud is on. With container and bundle both empty the result is a bare
    // "iCloud.", which is reported as lacking a name. The prefix must match in its capitals, so
    // "icloud.jobs" is reported as wrongly named.
    const struct
    {
        bool isOn;
        QString container;
        QString bundle;
        QString identifier;
        std::optional<QString> problem;
    } cases[] = {
        {true, QString(), u"ch.example.jobs"_qs, u"iCloud.ch.example.jobs"_qs, std::nullopt},
        {true, u"iCloud."_qs, u"ch.example.jobs"_qs, u"iCloud."_qs,
         u"The container needs a name after iCloud."_qs},
        {true, QString(), QString(), u"iCloud."_qs, u"The container needs a name after iCloud."_qs},
        {true, u"icloud.jobs"_qs, QString(), u"icloud.jobs"_qs,
         u"A CloudKit container is named iCloud.something — icloud.jobs is not."_qs},
        {false, u"icloud.jobs"_qs, QString(), u"icloud.jobs"_qs, std::nullopt},
        {false, u"iCloud."_qs, QString(), u"iCloud."_qs, std::nullopt},
        {true, u" "_qs, u"ch.example"_qs, u" "_qs,
         u"A CloudKit container is named iCloud.something —   is not."_qs},
    };
    for (const auto& c : cases) {
        const CloudSettings cloud{c.isOn, c.container};
        EXPECT_EQ(cloud.containerIdentifier(c.bundle), c.identifier);
        EXPECT_EQ(cloud.containerProblem(c.bundle), c.problem) << c.container.toStdString();
    }
}
