#pragma once

// The contacts demo: a small contacts, appointments and tasks app ("Cardlane") made in memory from
// fixed content, with fresh ids on every build.

#include "core/models/project/KelvasterProject.h"
#include "core/values/DatabaseTable.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kv::SampleProject {

// The invented people and companies the demo's rows and design texts speak of.
inline constexpr std::array<std::u16string_view, 6> personNames{u"Orla Penmarrow",    u"Hester Quillby",
                                                                u"Tobias Ferncastle", u"Marisol Dunhaven",
                                                                u"Imke Saltorp",      u"Jonah Brackwell"};
inline constexpr std::array<std::u16string_view, 4> companyNames{
    u"Penmarrow Analytical", u"Quillby Naval Systems", u"Ferncastle Logic", u"Dunhaven Aero Works"};
// The public placeholder service the "Leads" table reads.
inline constexpr std::u16string_view leadsHost = u"jsonplaceholder.typicode.com";

// The day key ("yyyy-MM-dd") of the day `days` after `today` (negative for the past). An invalid
// `today` counts as the machine's today; the result is always a real calendar day.
QString dayFromToday(qint64 days, QDate today);

// The seven tables with their sample rows, dated from `today`.
QList<DatabaseTable> tables(QDate today);

// The whole demo, its dated rows counted from `today`.
KelvasterProjectPtr build(QDate today);
// The demo dated from the machine's today.
KelvasterProjectPtr build();

} // namespace kv::SampleProject
