#pragma once

// The Address Book example: contacts with their photos, their meetings and their places on a map,
// in three tabs. Made in memory from fixed content with fresh ids on every build.

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/DatabaseTable.h"
#include "platform/Clock.h"
#include "samples/SamplesOnDisk.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <string_view>

namespace kv::AddressBookExample {

// The invented people of the example's rows; the same text stands for a person in every table.
inline constexpr std::array<std::u16string_view, 8> contactNames{
    u"Livia Marbach",   u"Anton Keplinger",  u"Jörg Hüttenbrink", u"Selma Oberquell",
    u"Ruben Fellacher", u"Clara Winterkamp", u"Mira Schönwälder", u"Henrik Taubenfeld"};

// The day text ("yyyy-MM-dd") `days` after `today` (negative for the past), counted in calendar
// days. An invalid `today` counts as the machine's today; the result is always a real day.
QString dayText(qint64 days, QDate today);
// The same, counted from the clock's today.
QString dayText(qint64 days, const Clock& clock);

DatabaseTable contactsTable();
DatabaseTable photosTable(QDate today);
DatabaseTable meetingsTable(QDate today);

// The first field of the screen's scroll form whose name is exactly `name`; null when none is.
KelvasterObjectPtr fieldNamed(const KScreen& screen, const QString& name);

// Screens, each with the handlers of its own objects.
KelvasterObjectPtr contactPhotoView();
KelvasterObjectPtr contactNameLabel();
KScreenPtr contactDetailScreen();
KScreenPtr newContactScreen();
KScreenPtr newPhotoScreen(const KScreen& detail);
KScreenPtr newMeetingScreen(const KScreen& detail);
KScreenPtr contactsScreen(const KScreen& detail, const KScreen& newContact);
KScreenPtr datesScreen();
KScreenPtr mapScreen(const KScreen& detail);

// The steps that open the contact picked in `tapped` on the detail screen; new objects per call.
QList<ActionRulePtr> openContactSteps(const KelvasterObject& tapped, const KScreen& detail);

// Gives the detail screen its behaviour once the two sheets exist.
void wireContactDetail(KScreen& detail, const KScreen& newPhoto, const KScreen& newMeeting);

// The whole example, its dated rows counted from `today`.
KelvasterProjectPtr build(QDate today);
// The example dated from the machine's today.
KelvasterProjectPtr build();

// The saved copy in `folder` when it can be used, otherwise a fresh build written there.
SamplesOnDisk::Opened openSaved(const QString& folder, const SamplesOnDisk& disk = SamplesOnDisk(),
                                std::shared_ptr<Clock> clock = Clock::system());

} // namespace kv::AddressBookExample
