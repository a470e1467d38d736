/*
 * Decides whether a calendar needs a repair hint, words it, and builds the button that carries the
 * repair out. The cases are tried in one order throughout: no table, no date column, then dates
 * kept in another column than the one being read. hint() takes its text from hintText() and then
 * works out the same case again for the button, so a case added to one has to be added to the
 * other.
 */
#include "designer/inspector/CalendarRows.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/RepairHint.h"
#include "store/ProjectStore.h"

#include <QWidget>

namespace kv::CalendarRows {

namespace {

// The column holding the days when it is not the one the calendar reads now; none otherwise.
std::optional<QString> betterDatesColumn(const DatabaseTable& table, const KCalendar& calendar)
{
    const auto dates = calendar.datesColumn(table);
    // Both sides are column positions in this table. Equal positions mean the calendar already
    // reads the right column, so there is nothing to offer.
    if (!dates || *dates == calendar.columnPositions(&table).date) return std::nullopt;
    return table.columns.at(*dates).name;
}

} // namespace

QString hintText(const KelvasterProject& project, const KCalendar& calendar)
{
    const auto table = project.schema.table(calendar.boundTable);
    if (!table) return u"A calendar draws a table: every row an entry."_qs;
    if (!calendar.datesColumn(*table)) return table->name + u" has no date column."_qs;
    if (const auto better = betterDatesColumn(*table, calendar))
        return table->name + u" keeps its dates in "_qs + *better + u"."_qs;
    return {};
}

QWidget* hint(ProjectStore& store, const KelvasterObjectPtr& calendar, QWidget* parent)
{
    const auto& shown = static_cast<const KCalendar&>(*calendar);
    const QString text = hintText(*store.project(), shown);
    if (text.isEmpty()) return nullptr;
    const auto table = store.project()->schema.table(shown.boundTable);
    const bool noTable = !table;
    const std::optional<QString> better = table ? betterDatesColumn(*table, shown) : std::nullopt;
    // The button must not keep a deleted calendar alive. If the object is gone by the time of the
    // click, the lock fails and the click does nothing.
    const std::weak_ptr<KelvasterObject> held = calendar;
    const QString title = noTable  ? u"Make an Appointments table"_qs
                          : better ? u"Read the dates from "_qs + *better
                                   : u"Add the entry columns"_qs;
    // The repair is the one chosen when the hint was built, so it matches the button's title even
    // if the project has changed since. The store is held by reference and must outlive the hint.
    return repairHint(
        text, title,
        [&store, held, noTable, better] {
            const auto object = held.lock();
            if (!object) return;
            auto& calendar = static_cast<KCalendar&>(*object);
            if (noTable) {
                store.makeAppointmentsTable(calendar);
            } else if (better) {
                store.readCalendarDatesFrom(calendar, *better);
            } else if (calendar.boundTable) {
                // The binding is read at the click, not when the hint was built, so it is tested
                // again before it is dereferenced.
                store.addCalendarColumns(*calendar.boundTable, calendar);
            }
        },
        {u"calendarHint"_qs, u"hintText"_qs, u"hintRepair"_qs}, parent);
}

} // namespace kv::CalendarRows
