#pragma once

// A kind of phone access the designed app declares. iOS asks the person to allow it and shows the
// app's usage sentence while asking; the exported app carries that sentence under the kind's
// Info.plist keys.

#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace kv {

struct AppCapability
{
    enum class Kind { photos, contacts, calendar, camera, microphone, location, notifications, nfc };

    QUuid id;
    Kind kind = Kind::photos;
    // Empty stands for the kind's default sentence.
    QString usageDescription;

    // The sentence the app actually uses: the description when it has any length at all (even
    // blanks), otherwise the kind's default.
    QString shownUsage() const;

    // Each Info.plist key of the kind with the shown sentence; what the exported app declares.
    QList<std::pair<QString, QString>> usageEntries() const;

    // A capability the person switches on: new id, no description of its own.
    static AppCapability switchedOn(Kind kind);

    // "kind" is required.
    static AppCapability decode(JsonReader& reader);
    // Every key, always.
    QJsonObject encode() const;

    bool operator==(const AppCapability&) const = default;
};

size_t qHash(const AppCapability& capability, size_t seed = 0);

struct AppCapabilityKindRow
{
    AppCapability::Kind value;
    std::u16string_view raw; // also the title
    // The Info.plist keys that carry the usage sentence; empty slots are unused. Recording audio
    // needs the microphone's own key besides the speech-recognition one, or iOS ends the app.
    std::array<std::u16string_view, 2> usageKeys;
    std::u16string_view symbol;
    std::u16string_view defaultUsage;
    std::u16string_view explanation;
    // The word before the kind's name in "The app needs … camera"; empty for none.
    std::u16string_view article;
};

template <> struct EnumTable<AppCapability::Kind>
{
    using K = AppCapability::Kind;
    static constexpr std::array rows = std::to_array<AppCapabilityKindRow>({
        {K::photos,
         u"Photos",
         {},
         u"photo.on.rectangle",
         u"This app lets you choose a photo from your library.",
         u"Lets a step put a picture from the library into an image.",
         u"your"},
        {K::contacts,
         u"Contacts",
         {u"NSContactsUsageDescription"},
         u"person.crop.circle",
         u"This app fills forms from people in your contacts.",
         u"Lets a step fill a form from someone in the address book.",
         u"your"},
        {K::calendar,
         u"Calendar",
         {u"NSCalendarsFullAccessUsageDescription"},
         u"calendar",
         u"This app shows your calendar and can add events to it.",
         u"Lets a step read the calendar into a table and add events to it.",
         u"the"},
        {K::camera,
         u"Camera",
         {u"NSCameraUsageDescription"},
         u"camera.viewfinder",
         u"This app uses the camera to scan codes, read text and take pictures.",
         u"Lets a camera control see, recognise codes and text, and take pictures.",
         u"the"},
        {K::microphone,
         u"Microphone",
         {u"NSSpeechRecognitionUsageDescription", u"NSMicrophoneUsageDescription"},
         u"mic",
         u"This app listens when you dictate into a field.",
         u"Lets a Dictate step listen and write what was said into a field.",
         u"the"},
        {K::location,
         u"Location",
         {u"NSLocationWhenInUseUsageDescription"},
         u"location",
         u"This app shows where you are on the map and works out distances and directions.",
         u"Lets a map show where the phone is, and a step use it — into a field, as a distance, as "
         u"directions.",
         u"the"},
        {K::notifications,
         u"Notifications",
         {},
         u"bell.badge",
         u"This app reminds you of appointments and due dates.",
         u"Lets a step schedule a reminder that arrives even when the app is closed.",
         u"your"},
        {K::nfc,
         u"NFC",
         {u"NFCReaderUsageDescription"},
         u"wave.3.right.circle",
         u"This app reads NFC tags to identify equipment and places.",
         u"Lets a step read an NFC tag — its text, its link or its serial number — into a field.",
         {}},
    });
};
static_assert(tableIsInDeclarationOrder<AppCapability::Kind>());

inline QString title(AppCapability::Kind kind)
{
    return rawText(kind);
}

// The first Info.plist key of the kind; none for photos (picking a photo needs no permission) and
// notifications. Writers of Info.plist use usageKeys, which may hold more than one.
std::optional<QString> usageKey(AppCapability::Kind kind);

// Every Info.plist key that carries the kind's usage sentence.
QStringList usageKeys(AppCapability::Kind kind);

inline QString article(AppCapability::Kind kind)
{
    return staticText(enumRow(kind).article);
}

inline QString defaultUsage(AppCapability::Kind kind)
{
    return staticText(enumRow(kind).defaultUsage);
}

inline QString explanation(AppCapability::Kind kind)
{
    return staticText(enumRow(kind).explanation);
}

inline QString symbol(AppCapability::Kind kind)
{
    return staticText(enumRow(kind).symbol);
}

} // namespace kv
