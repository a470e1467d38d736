/*
 * Supplies the calendar's property rows and the note shown with them. The rows are assembled from
 * the shared row helpers on the first call, in the order of the list, and the same list is
 * returned from then on.
 */
#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KCalendar.h"

namespace kv::prow {

const QList<ObjectProperty>& calendarProperties()
{
    static const QList<ObjectProperty> rows = [] {
        // The four column rows differ in key, label, member and the title of their empty choice.
        // This fills in the rest, above all the bound table, so that all four offer columns of the
        // same table the first row picks.
        const auto column = [](QString key, QString label, QString KCalendar::*member, QString emptyTitle) {
            return columnMenuRow<KCalendar>(std::move(key), std::move(label), member, &KCalendar::boundTable,
                                            std::move(emptyTitle));
        };
        return QList<ObjectProperty>{
            boundTableRow<KCalendar>(&KCalendar::boundTable, u"None"_qs, PropertyExtra::calendarTable),
            column(u"dateColumn"_qs, u"Date"_qs, &KCalendar::dateColumn, u"—"_qs),
            column(u"timeColumn"_qs, u"Time"_qs, &KCalendar::timeColumn, u"All day"_qs),
            column(u"titleColumn"_qs, u"Title"_qs, &KCalendar::titleColumn, u"—"_qs),
            column(u"subtitleColumn"_qs, u"Subtitle"_qs, &KCalendar::subtitleColumn, u"None"_qs),
            choiceRow<KCalendar>(u"mode"_qs, u"Opens on"_qs, &KCalendar::mode, enumChoices<CalendarMode>()),
            flagRow<KCalendar>(u"showsWeekNumbers"_qs, u"Week numbers"_qs, u"Show the week down the left"_qs,
                               &KCalendar::showsWeekNumbers),
            fillRow<KCalendar>(u"Take the rest of the screen and scroll inside"_qs),
            heightRow<KCalendar>(&KCalendar::height),
        };
    }();
    return rows;
}

QString calendarFooter()
{
    return u"A date reads as 2026-03-14 and a time as 09:30. An entry whose time cannot be read still "
           u"shows, as all-day."_qs;
}

} // namespace kv::prow
