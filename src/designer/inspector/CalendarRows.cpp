#include "designer/inspector/CalendarRows.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/ChromeButton.h"
#include "designer/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>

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
    auto* box = new QWidget(parent);
    box->setObjectName(u"calendarHint"_qs);
    // Text above its button: the sidebar is too narrow for both side by side.
    auto* row = new QVBoxLayout(box);
    row->setContentsMargins(12, 4, 12, 0);
    row->setSpacing(6);
    auto* sentence = Theme::label(text, Theme::Font::note, Theme::Colour::inkTertiary, box);
    sentence->setObjectName(u"hintText"_qs);
    sentence->setWordWrap(true);
    row->addWidget(sentence);
    auto* repair = new ChromeButton(
        noTable ? u"Make an Appointments table"_qs : u"Add the entry columns"_qs, u"plus"_qs, false,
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
        box);
    repair->setObjectName(u"hintRepair"_qs);
    row->addWidget(repair, 0, Qt::AlignLeft);
    return box;
}

} // namespace kv::CalendarRows
