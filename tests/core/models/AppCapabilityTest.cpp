/*
 * Pins the fixed texts, the usage sentences and the JSON form of an app's capabilities to literal
 * values. Reading goes from raw bytes through JsonReader into AppCapability::decode, and failure
 * comes back as an error inside the expected. Writing is compared byte for byte, then decoded
 * again to show that nothing is lost. The table of kinds is matched with the enumeration by
 * position, so its rows must stay in the enumeration's order. No test keeps state for another; ids
 * are random except where the bytes must be known in advance.
 */
#include "core/models/project/AppCapability.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace kv;

namespace {

// Yields either the capability or a JsonError, so a caller that goes on to use the value has to
// check has_value() first.
std::expected<AppCapability, JsonError> readCapability(const char* json)
{
    return JsonReader::decodeBytes(QByteArray(json), AppCapability::decode);
}

} // namespace

TEST(AppCapability, KindTexts)
{
    using K = AppCapability::Kind;
    const struct
    {
        K kind;
        const char* title;
        // Order counts: usageKey returns the first of these, and an empty list means it returns
        // nothing. For the microphone it is the speech recognition key, not the microphone's own.
        QStringList keys;
        const char* symbol;
        const char* usage;
        const char* explanation;
    } cases[] = {
        {K::photos,
         "Photos",
         {},
         "photo.on.rectangle",
         "This app lets you choose a photo from your library.",
         "Lets a step put a picture from the library into an image."},
        {K::contacts,
         "Contacts",
         {"NSContactsUsageDescription"},
         "person.crop.circle",
         "This app fills forms from people in your contacts.",
         "Lets a step fill a form from someone in the address book."},
        {K::calendar,
         "Calendar",
         {"NSCalendarsFullAccessUsageDescription"},
         "calendar",
         "This app shows your calendar and can add events to it.",
         "Lets a step read the calendar into a table and add events to it."},
        {K::camera,
         "Camera",
         {"NSCameraUsageDescription"},
         "camera.viewfinder",
         "This app uses the camera to scan codes, read text and take pictures.",
         "Lets a camera control see, recognise codes and text, and take pictures."},
        {K::microphone,
         "Microphone",
         {"NSSpeechRecognitionUsageDescription", "NSMicrophoneUsageDescription"},
         "mic",
         "This app listens when you dictate into a field.",
         "Lets a Dictate step listen and write what was said into a field."},
        {K::location,
         "Location",
         {"NSLocationWhenInUseUsageDescription"},
         "location",
         "This app shows where you are on the map and works out distances and directions.",
         "Lets a map show where the phone is, and a step use it — into a field, as a distance, as "
         "directions."},
        {K::notifications,
         "Notifications",
         {},
         "bell.badge",
         "This app reminds you of appointments and due dates.",
         "Lets a step schedule a reminder that arrives even when the app is closed."},
        {K::nfc,
         "NFC",
         {"NFCReaderUsageDescription"},
         "wave.3.right.circle",
         "This app reads NFC tags to identify equipment and places.",
         "Lets a step read an NFC tag — its text, its link or its serial number — into a field."},
    };
    // An assertion that stops the test, because the loop indexes allCases with the table's
    // positions and a longer table would read past its end. A new kind without a row here fails at
    // this point too.
    ASSERT_EQ(std::size(cases), enumCount<K>());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(allCases<K>()[i], c.kind);
        // The raw text is also what the JSON holds under "kind", so rewording a title changes
        // which stored values decode accepts.
        EXPECT_EQ(rawText(c.kind), QString::fromUtf8(c.title));
        EXPECT_EQ(title(c.kind), QString::fromUtf8(c.title));
        EXPECT_EQ(usageKeys(c.kind), c.keys);
        // The second branch is spelled out as an optional so that both sides of the conditional
        // share one type.
        EXPECT_EQ(usageKey(c.kind), c.keys.isEmpty() ? std::nullopt : std::optional<QString>(c.keys.first()));
        EXPECT_EQ(symbol(c.kind), QString::fromUtf8(c.symbol));
        EXPECT_EQ(defaultUsage(c.kind), QString::fromUtf8(c.usage));
        EXPECT_EQ(explanation(c.kind), QString::fromUtf8(c.explanation));
    }
}

// An app that records audio without the microphone's own key is ended by iOS.
TEST(AppCapability, MicrophoneDeclaresBothKeysWithOneSentence)
{
    AppCapability microphone = AppCapability::switchedOn(AppCapability::Kind::microphone);
    microphone.usageDescription = u"We listen while you dictate a report."_qs;
    // Lists compare in order, so the entries must come in the order of usageKeys, each with the
    // same custom sentence.
    const QList<std::pair<QString, QString>> expected{
        {"NSSpeechRecognitionUsageDescription", "We listen while you dictate a report."},
        {"NSMicrophoneUsageDescription", "We listen while you dictate a report."},
    };
    EXPECT_EQ(microphone.usageEntries(), expected);
    // Photos has a default usage sentence but no key to put it under, so it yields no entry at
    // all.
    EXPECT_TRUE(AppCapability::switchedOn(AppCapability::Kind::photos).usageEntries().isEmpty());
}

TEST(AppCapability, ShownUsage)
{
    // Only an empty description falls back to the kind's default sentence. Three blanks count as a
    // text of their own and come back as three blanks, untrimmed.
    const struct
    {
        AppCapability::Kind kind;
        QString description;
        QString shown;
    } cases[] = {
        {AppCapability::Kind::camera, QString(),
         "This app uses the camera to scan codes, read text and take pictures."},
        {AppCapability::Kind::camera, "   ", "   "},
        {AppCapability::Kind::nfc, "Scan the tag on the pump.", "Scan the tag on the pump."},
    };
    for (const auto& c : cases)
        EXPECT_EQ((AppCapability{QUuid::createUuid(), c.kind, c.description}.shownUsage()), c.shown);
}

TEST(AppCapability, Json)
{
    // Only the kind is required. A missing id is replaced by a new one and a missing description
    // is read as empty.
    const auto camera = readCapability(R"({"kind":"Camera"})");
    ASSERT_TRUE(camera.has_value());
    EXPECT_FALSE(camera->id.isNull());
    // The replacement id is made anew on each decode, so reading the same text twice gives two
    // capabilities that are not equal.
    EXPECT_NE(camera->id, readCapability(R"({"kind":"Camera"})")->id);
    EXPECT_EQ(camera->kind, AppCapability::Kind::camera);
    EXPECT_EQ(camera->usageDescription, QString());

    // A fixed id makes the written bytes predictable. Qt keeps object keys sorted, which gives id,
    // kind, usageDescription whatever order encode inserts them in; the id is written without the
    // braces used here.
    const AppCapability nfc{QUuid("{0A1B2C3D-0000-4000-8000-000000000009}"), AppCapability::Kind::nfc, {}};
    EXPECT_EQ(
        QJsonDocument(nfc.encode()).toJson(QJsonDocument::Compact),
        QByteArray(R"({"id":"0A1B2C3D-0000-4000-8000-000000000009","kind":"NFC","usageDescription":""})"));
    EXPECT_EQ(JsonReader::decode(nfc.encode(), AppCapability::decode), nfc);

    // In turn: no kind, a null kind, the right word in the wrong capitals, an unknown kind, and a
    // number where the description should be text. Decode refuses the whole object in each case
    // instead of falling back to a default.
    const char* refused[] = {
        R"({"id":"0A1B2C3D-0000-4000-8000-000000000009","usageDescription":"x"})",
        R"({"kind":null})",
        R"({"kind":"camera"})",
        R"({"kind":"Torch"})",
        R"({"kind":"Camera","usageDescription":3})",
    };
    for (const char* json : refused)
        EXPECT_FALSE(readCapability(json).has_value()) << json;
}

TEST(AppCapability, EqualityFollowsEveryField)
{
    // One id is shared by the equal pair, which must also hash alike to work as a key in Qt's hash
    // containers. A different id alone is enough to make two capabilities unequal.
    const QUuid id = QUuid::createUuid();
    const AppCapability a{id, AppCapability::Kind::location, "Here"};
    EXPECT_EQ(a, (AppCapability{id, AppCapability::Kind::location, "Here"}));
    EXPECT_EQ(qHash(a), qHash(AppCapability{id, AppCapability::Kind::location, "Here"}));
    EXPECT_NE(a, (AppCapability{QUuid::createUuid(), AppCapability::Kind::location, "Here"}));
}
