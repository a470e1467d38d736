/*
 * Measures and paints a calendar control, and settles which entries, mode and day it shows. In
 * preview these three come from the runtime, otherwise from the calendar and its table's sample
 * rows, and both height and paint ask the same functions so that they agree. Painting goes
 * downwards from the header through the days to the list of entries, with a running y. The fixed
 * heights used on the way are shared with the height rule, so a change to one has to be made in
 * the other.
 */
#include "designer/canvas/CalendarRenderer.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/CalendarModel.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QFontMetricsF>

namespace kv {

namespace {

using W = PhonePainter::Weight;
using Hit = CanvasHit::Action;

// Asks the store's clock when there is one, so that today follows whatever clock the store runs
// on, and cuts the result to local midnight.
QDateTime startOfToday(const CanvasContext& context)
{
    const QDateTime now = context.store ? context.store->clock()->now() : QDateTime::currentDateTime();
    return QDateTime(now.toLocalTime().date(), QTime(0, 0));
}

// The height set aside for the days between header and list. For a month that is 18 for the
// weekday line, six rows of 36 + 4, and 4 below them: 18 + 240 + 4 = 262. Day mode has no grid and
// so takes nothing.
double modeAllowance(CalendarMode mode)
{
    switch (mode) {
    case CalendarMode::month:
        return 262;
    case CalendarMode::week:
        return 72;
    case CalendarMode::day:
        return 0;
    }
    return 0;
}

// The room the set height leaves for the list, in whole rows, and the room the entries need. The
// second is never smaller than the first.
struct ListSize
{
    double area;
    double list;
};

// Takes header, day grid and the one-point line from the height and rounds down to rows of 52,
// with one row as the least. A month calendar 500 high leaves 157, so the area is 3 rows or 156; 5
// entries need a list of 260. An empty day still counts as one row, which holds its notice.
ListSize listSize(const KCalendar& calendar, CalendarMode mode, qsizetype entries)
{
    const double raw = calendar.height - 80 - modeAllowance(mode) - 1;
    const double area = std::max(52.0, std::floor(std::max(raw, 52.0) / 52) * 52);
    const double list = std::max(area, std::max<qsizetype>(1, entries) * 52.0);
    return {area, list};
}

} // namespace

QList<CalendarEntry> CalendarRenderer::entries(const KCalendar& calendar, const CanvasContext& context)
{
    // A preview without a runtime falls through to the sample rows below, as in design mode.
    if (context.isPreview())
        if (const auto* runtime = context.runtime()) return runtime->calendarEntries(calendar);
    if (!context.store) return {};
    const auto table = context.store->project()->schema.table(calendar.boundTable.value_or(QString()));
    // When the bound table is not found, the calendar is given no rows and a null table.
    return calendar.entries(table ? table->sampleRows : QList<QStringList>{}, table ? &*table : nullptr);
}

CalendarMode CalendarRenderer::shownMode(const KCalendar& calendar, const CanvasContext& context)
{
    if (!context.isPreview()) return calendar.mode;
    const auto* runtime = context.runtime();
    // The runtime keeps modes by calendar id; a calendar with none recorded there shows its own
    // mode.
    return runtime ? runtime->calendarModes().value(calendar.id, calendar.mode) : calendar.mode;
}

QDateTime CalendarRenderer::shownDay(const KCalendar& calendar, const CanvasContext& context)
{
    if (context.isPreview())
        if (const auto* runtime = context.runtime()) return runtime->calendarDay(calendar);
    const auto all = entries(calendar, context);
    // Opens on a day that has something to show: the day of the first entry in the list, or today
    // when there are none.
    return all.isEmpty() ? startOfToday(context) : all.first().day;
}

// The direction is -1 or 1, as the arrows' hits carry it. A month step keeps the day number where
// it can, since Qt moves to the last day of a shorter month: 31 January goes to the end of
// February, and a step back from there does not return to the 31st.
QDateTime CalendarRenderer::steppedDay(const QDateTime& day, CalendarMode mode, int direction)
{
    QDateTime moved;
    switch (mode) {
    case CalendarMode::month:
        moved = day.addMonths(direction);
        break;
    case CalendarMode::week:
        moved = day.addDays(7 * direction);
        break;
    case CalendarMode::day:
        moved = day.addDays(direction);
        break;
    }
    // A date that cannot be moved leaves the shown day as it was, so callers are not handed an
    // invalid result from a valid day.
    return moved.isValid() ? moved : day;
}

// Grows the calendar by what the entries need beyond the area already there. In the example of
// listSize, 5 entries make 500 + 260 - 156 = 604, while 2 entries fit and leave it at 500. One
// that fills the height keeps its height and scrolls its list instead.
double CalendarRenderer::height(const KCalendar& calendar, const CanvasContext& context)
{
    if (calendar.fillsHeight) return calendar.height;
    const CalendarMode mode = shownMode(calendar, context);
    const auto onDay = entriesOnDay(entries(calendar, context), shownDay(calendar, context));
    const ListSize size = listSize(calendar, mode, onDay.size());
    return calendar.height + size.list - size.area;
}

// Hit areas are added only in preview. The painter is saved twice, for the rounded outline and
// then for the list, and both must be restored in turn before the border is drawn.
void CalendarRenderer::paint(PhonePainter& p, const std::shared_ptr<KCalendar>& calendar, const QRectF& rect)
{
    const auto& context = p.context();
    const bool preview = p.isPreview();
    const auto all = entries(*calendar, context);
    const CalendarMode mode = shownMode(*calendar, context);
    const QDateTime day = shownDay(*calendar, context);
    const auto onDay = entriesOnDay(all, day);
    QPainter& painter = p.painter();
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(rect, 10, 10);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.fillRect(rect, phone::grouped());

    // Header: arrows and title, then the mode switcher.
    double y = rect.top() + 10;
    const QRectF left(rect.left() + 12, y, 32, 28), right(rect.right() - 44, y, 32, 28);
    p.symbol(left, u"chevron.left"_qs, 15, phone::tint(), W::medium);
    p.symbol(right, u"chevron.right"_qs, 15, phone::tint(), W::medium);
    p.text(QRectF(left.right(), y, right.left() - left.right(), 28), calendarTitle(mode, day),
           PhonePainter::font(16, W::medium), phone::ink(), Qt::AlignCenter);
    if (preview) {
        // The index is the direction steppedDay takes: -1 backwards, 1 forwards.
        p.hit({.rect = left, .action = Hit::calendarArrow, .object = calendar, .index = -1});
        p.hit({.rect = right, .action = Hit::calendarArrow, .object = calendar, .index = 1});
    }
    y += 28 + 8;
    const QRectF switcher(rect.left() + 12, y, rect.width() - 24, 30);
    p.roundedRect(switcher, 9, phone::withAlpha(phone::fill(), 0.6));
    // The position in this array is sent as the index of a mode hit, so month is 0, week 1 and day
    // 2. Reordering it changes what a tap on a segment means.
    const CalendarMode modes[] = {CalendarMode::month, CalendarMode::week, CalendarMode::day};
    const double segment = (switcher.width() - 4) / 3;
    for (int i = 0; i < 3; ++i) {
        const QRectF cell(switcher.left() + 2 + i * segment, switcher.top() + 2, segment, 26);
        const bool shown = modes[i] == mode;
        if (shown) p.roundedRect(cell, 7, phone::tint());
        p.text(cell, rawText(modes[i]), PhonePainter::font(13, shown ? W::medium : W::regular),
               shown ? phone::white() : phone::tint(), Qt::AlignCenter);
        if (preview)
            p.hit({.rect = cell,
                   .action = Hit::calendarMode,
                   .object = calendar,
                   .index = static_cast<qint64>(i)});
    }
    // The header is 80 points high, as the control's height rule counts it.
    y = rect.top() + 80;

    // The grid of days.
    if (mode != CalendarMode::day) {
        const double gridLeft = rect.left() + 8, gridWidth = rect.width() - 16;
        // Week numbers take 26 points from the left, and the seven day columns share the rest.
        const double weekColumn = calendar->showsWeekNumbers ? 26 : 0;
        const double cellWidth = (gridWidth - weekColumn) / 7;
        if (calendar->showsWeekNumbers)
            p.text(QRectF(gridLeft, y, 26, 14), u"Wk"_qs, PhonePainter::font(10, W::medium), phone::grey(),
                   Qt::AlignCenter);
        const QStringList initials = weekdayInitials();
        for (int i = 0; i < 7 && i < initials.size(); ++i)
            p.text(QRectF(gridLeft + weekColumn + i * cellWidth, y, cellWidth, 14), initials[i],
                   PhonePainter::font(11, W::medium), phone::grey(), Qt::AlignCenter);
        y += 14 + 4;
        const auto days = gridDays(mode, day);
        const int rows = mode == CalendarMode::month ? 6 : 1;
        // The grid keeps to the allowance the height rule gives each mode, so the entries below
        // it show; a week row has room for the full 44-point cell.
        const double cellHeight =
            mode == CalendarMode::month ? (modeAllowance(mode) - 18 - 5 * 4 - 8) / 6 : 44;
        const QString shownKey = dayKey(day);
        for (int row = 0; row < rows; ++row) {
            // A row's week number is read from its first day, so the row must have one.
            if (calendar->showsWeekNumbers && row * 7 < days.size())
                p.text(QRectF(gridLeft, y, 26, 26), QString::number(isoWeekNumber(days[row * 7])),
                       PhonePainter::font(11), phone::grey(), Qt::AlignCenter);
            for (int column = 0; column < 7; ++column) {
                const int at = row * 7 + column;
                // A cell without a day stays blank and gets no hit area, rather than reading past
                // the list.
                if (at >= days.size()) continue;
                const QDateTime& cellDay = days[at];
                const QRectF cell(gridLeft + weekColumn + column * cellWidth, y, cellWidth, cellHeight);
                const QRectF number(cell.center().x() - 13, cell.top(), 26, 26);
                // Days are matched by their key, not by comparing the date-times themselves.
                const bool selected = dayKey(cellDay) == shownKey;
                QColor ink = phone::ink();
                if (selected) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(phone::tint());
                    painter.drawEllipse(number);
                    painter.setBrush(Qt::NoBrush);
                    ink = phone::white();
                } else if (mode == CalendarMode::month && cellDay.date().month() != day.date().month()) {
                    // Days of the neighbouring months that fill up the grid are dimmed. A week
                    // that crosses into another month is not, as all its days belong to it
                    // equally.
                    ink = phone::withAlpha(phone::grey(), 0.5);
                }
                p.text(number, QString::number(cellDay.date().day()),
                       PhonePainter::font(14, selected ? W::semibold : W::regular), ink, Qt::AlignCenter);
                // At most three dots show, however many entries the day has. Dots are 4 wide and
                // start 6 apart, so three take 12 + 4 = 16 and begin 8 left of the centre.
                const qsizetype dots = std::min<qsizetype>(entryCountOnDay(all, cellDay), 3);
                const double dotsWidth = dots * 4 + std::max<qsizetype>(dots - 1, 0) * 2;
                for (qsizetype d = 0; d < dots; ++d) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(selected ? phone::tint() : phone::grey());
                    painter.drawEllipse(
                        QRectF(cell.center().x() - dotsWidth / 2 + d * 6, number.bottom() + 3, 4, 4));
                    painter.setBrush(Qt::NoBrush);
                }
                if (preview)
                    p.hit({.rect = cell, .action = Hit::calendarDay, .object = calendar, .day = cellDay});
            }
            y += cellHeight + 4;
        }
        y += 4;
    }
    painter.fillRect(QRectF(rect.left(), y, rect.width(), 1), phone::separator());
    y += 1;

    // The entries of the shown day.
    const QRectF list(rect.left(), y, rect.width(), rect.bottom() - y);
    painter.fillRect(list, phone::white());
    // The list scrolls only in a calendar that fills the height.
    const double content =
        onDay.isEmpty() ? 18 + PhonePainter::lineHeight(PhonePainter::font(14)) + 18 : 52.0 * onDay.size();
    // Only the running y moves by the scroll offset; the list's own rectangle stays and clips the
    // rows.
    y -= p.scrollingPart(list, calendar, content, calendar->fillsHeight);
    painter.save();
    painter.setClipRect(list, Qt::IntersectClip);
    // Taps are limited to the visible list as well, so a row scrolled up under the grid cannot
    // take a tap meant for a day. The earlier hit clip is put back after the rows.
    const auto outerHitClip = p.narrowHitClip(list);
    if (onDay.isEmpty()) {
        p.text(QRectF(list.left(), y + 18, list.width(), PhonePainter::lineHeight(PhonePainter::font(14))),
               u"Nothing on this day"_qs, PhonePainter::font(14), phone::grey(), Qt::AlignCenter);
    }
    for (const CalendarEntry& entry : onDay) {
        if (y > rect.bottom()) break;
        const QRectF row(list.left(), y, list.width(), 52);
        // A row above the list is not drawn, but y still has to move past it so that the following
        // rows land in their places.
        if (row.bottom() < list.top()) {
            y += 52;
            continue;
        }
        const bool allDay = !entry.minutes.has_value();
        const QFont timeFont = PhonePainter::font(13, W::medium);
        const QString time = allDay ? u"all day"_qs : entry.timeText();
        // A start and an end too wide for the time column stand one under the other, so the end
        // is read whole rather than cut off.
        const qsizetype dash = time.indexOf(u" \u2013 "_qs);
        // The separator is a dash with a space on each side, three characters in all. In a text
        // such as "09:00 – 10:30" it is found at 5, so the start is the first 5 characters and the
        // end begins at 8. A text that fits in 54 points stays on one line.
        if (dash > 0 && QFontMetricsF(timeFont).horizontalAdvance(time) > 54) {
            p.text(QRectF(row.left() + 12, y + 8, 54, 18), time.left(dash), timeFont, phone::tint(),
                   Qt::AlignLeft | Qt::AlignTop);
            p.text(QRectF(row.left() + 12, y + 26, 54, 18), time.mid(dash + 3), timeFont,
                   phone::withAlpha(phone::tint(), 0.7), Qt::AlignLeft | Qt::AlignTop);
        } else {
            p.text(QRectF(row.left() + 12, y + 8, 54, 18), time, timeFont, allDay ? phone::grey() : phone::tint(),
                   Qt::AlignLeft | Qt::AlignTop);
        }
        // Titles begin after the 12 margin, the 54 wide time column and a gap of 10, so they line
        // up whether or not an entry has a time.
        const double textLeft = row.left() + 12 + 54 + 10;
        p.text(QRectF(textLeft, y + 8, row.right() - 12 - textLeft, 20), entry.title, PhonePainter::font(15),
               phone::ink(), Qt::AlignLeft | Qt::AlignTop);
        if (!entry.subtitle.isEmpty())
            p.text(QRectF(textLeft, y + 30, row.right() - 12 - textLeft, 17), entry.subtitle,
                   PhonePainter::font(13), phone::grey(), Qt::AlignLeft | Qt::AlignTop);
        painter.fillRect(QRectF(row.left() + 12, row.bottom() - 0.5, row.width() - 12, 0.5),
                         phone::withAlpha(phone::separator(), 0.4));
        // The hit carries the entry's own index, not its position among the entries of this day.
        if (preview)
            p.hit({.rect = row, .action = Hit::calendarEntry, .object = calendar, .index = entry.index});
        y += 52;
    }
    p.setHitClip(outerHitClip);
    painter.restore();
    painter.restore();
    // Drawn after both restores, so neither the list's clip nor the rounded one cuts it. The
    // half-point inset keeps the one-point stroke wholly inside the control.
    painter.setPen(QPen(phone::withAlpha(phone::separator(), 0.6), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace kv
