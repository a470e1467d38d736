#include "designer/inspector/CalendarRows.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/RepairHint.h"
#include "store/ProjectStore.h"

#include <QWidget>

namespace kv::CalendarRows {

QString hintText(const KelvasterProject& project, const KCalendar& calendar)
{
    const auto table = project.schema.table(calendar.boundTable);
    if (!table) return u"A calendar draws a table: every row an entry."_qs;
    if (!KCalendar::hasDateColumn(table->columnNames())) return table->name + u" has no date column."_qs;
    return {};
}

QWidget* hint(ProjectStore& store, const KelvasterObjectPtr& calendar, QWidget* parent)
{
    const auto& shown = static_cast<const KCalendar&>(*calendar);
    const QString text = hintText(*store.project(), shown);
    if (text.isEmpty()) return nullptr;
    const bool noTable = !store.project()->schema.table(shown.boundTable);
    const std::weak_ptr<KelvasterObject> held = calendar;
    return repairHint(
        text, noTable ? u"Make an Appointments table"_qs : u"Add the entry columns"_qs,
        [&store, held, noTable] {
            const auto object = held.lock();
            if (!object) return;
            auto& calendar = static_cast<KCalendar&>(*object);
            if (noTable) {
                store.makeAppointmentsTable(calendar);
            } else if (calendar.boundTable) {
                store.addCalendarColumns(*calendar.boundTable, calendar);
            }
        },
        {u"calendarHint"_qs, u"hintText"_qs, u"hintRepair"_qs}, parent);
}

} // namespace kv::CalendarRows
