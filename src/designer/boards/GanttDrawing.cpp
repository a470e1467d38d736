// The painting of a Gantt chart: the timeline with its header, weekends, lanes, arrows, bars,
// milestones and today line, the title column, and titles placed beside small bars.

#include "designer/boards/GanttGrid.h"
#include "designer/boards/ShapePainter.h"
#include "designer/kit/Symbol.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kv {

namespace {

QColor ganttGray(double opacity)
{
    QColor colour = CanvasPainter::grey();
    colour.setAlphaF(float(opacity));
    return colour;
}

QColor ganttRed()
{
    return QColor(0xFF, 0x3B, 0x30);
}

QColor ganttBlue()
{
    return QColor(0x00, 0x7A, 0xFF);
}

QFont ganttFont(double size, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(int(size));
    font.setWeight(weight);
    return font;
}

void ganttLine(QPainter& painter, const QPointF& a, const QPointF& b, const QColor& colour, double width)
{
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(a, b);
}

// Qt's raster painting hands any fill of more than about a hundred pixel spans to its thread pool;
// for the thin, tall columns of a chart (day lines, weekends, grounds) the hand-over costs far
// more than the fill itself. Such a column is painted in bands of this many rows, cut on whole
// device rows, so each band is filled at once and every pixel gets exactly the same paint.
constexpr double ganttBandRows = 16;

// The rows [top, bottom) of a column to paint in bands, narrowed to what the clip lets through;
// none when the painter does not put whole rows of the chart on whole device rows.
std::optional<std::pair<double, double>> ganttBandedRows(const QPainter& painter, double top, double bottom)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxTranslate || device.dy() != std::floor(device.dy())) return std::nullopt;
    const QRectF clip = painter.clipBoundingRect();
    if (clip.isEmpty()) return std::nullopt;
    top = std::max(top, std::floor(clip.top()) - 1);
    bottom = std::min(bottom, std::ceil(clip.bottom()) + 1);
    if (bottom - top <= ganttBandRows || (bottom - top) / ganttBandRows > 256) return std::nullopt;
    return std::pair(top, bottom);
}

template <typename Paint> void ganttInBands(double top, double bottom, const Paint& paint)
{
    while (top < bottom) {
        const double next = std::min(bottom, (std::floor(top / ganttBandRows) + 1) * ganttBandRows);
        paint(top, next);
        top = next;
    }
}

// A vertical line of the chart, flat ends.
void ganttColumnLine(QPainter& painter, double x, double top, double bottom, const QColor& colour, double width)
{
    const auto rows = ganttBandedRows(painter, top, bottom);
    if (!rows) return ganttLine(painter, {x, top}, {x, bottom}, colour, width);
    if (rows->second <= rows->first) return;
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    ganttInBands(rows->first, rows->second, [&](double a, double b) { painter.drawLine(QPointF(x, a), QPointF(x, b)); });
}

// Text measured once per font, box and text: a frame measures the same titles and day numbers as
// the frame before. Main thread only, as all painting of widgets.
struct GanttMeasureKey
{
    int pixels = 0;
    int weight = 0;
    QSizeF box;
    QString text;
    bool operator==(const GanttMeasureKey&) const = default;
};

size_t qHash(const GanttMeasureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.pixels, key.weight, key.box.width(), key.box.height(), key.text);
}

QSizeF ganttMeasured(const QFont& font, const QString& text, const QSizeF& box)
{
    static QHash<GanttMeasureKey, QSizeF> measured;
    GanttMeasureKey key{font.pixelSize(), int(font.weight()), box, text};
    if (const auto found = measured.constFind(key); found != measured.constEnd()) return *found;
    if (measured.size() > 16384) measured.clear();
    const QSizeF size =
        QFontMetricsF(font).boundingRect(QRectF(QPointF(0, 0), box), Qt::TextWordWrap, text).size().boundedTo(box);
    measured.insert(std::move(key), size);
    return size;
}

// The line of a dependency arrow: from the end of one bar sideways, down or up its turn to the
// next bar's row, and sideways to the tip. An arrow between groups may run thousands of rows
// tall: its long upright part is painted as a column (see ganttBandRows), cut on rows fixed by the
// arrow alone so that any part of the chart paints the same pixels; short arrows are one stroke.
void ganttArrowLine(QPainter& painter, const QPointF& from, double turn, const QPointF& tip, const QColor& colour)
{
    QPen pen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    const double top = std::min(from.y(), tip.y()), bottom = std::max(from.y(), tip.y());
    const double cutTop = (std::floor(top / ganttBandRows) + 2) * ganttBandRows;
    const double cutBottom = (std::ceil(bottom / ganttBandRows) - 2) * ganttBandRows;
    if (cutBottom - cutTop < 4 * ganttBandRows) {
        QPainterPath path(from);
        path.lineTo(turn, from.y());
        path.lineTo(turn, tip.y());
        path.lineTo(tip);
        painter.strokePath(path, pen);
        return;
    }
    pen.setCapStyle(Qt::FlatCap);
    const bool down = tip.y() > from.y();
    QPainterPath start(from);
    start.lineTo(turn, from.y());
    start.lineTo(turn, down ? cutTop : cutBottom);
    painter.strokePath(start, pen);
    QPainterPath end(QPointF(turn, down ? cutBottom : cutTop));
    end.lineTo(turn, tip.y());
    end.lineTo(tip);
    painter.strokePath(end, pen);
    ganttColumnLine(painter, turn, cutTop, cutBottom, colour, 1.5);
}

// One period of the red stripes over a bar whose days overlap another's in its group: lines two
// points wide rising at 45 degrees, 8 points apart. A bar is filled with it as a pattern: drawn line
// by line, each smoothed stripe is painted as more than a hundred runs of pixels, which Qt hands to
// its thread pool one stripe at a time.
const QImage& ganttStripes()
{
    static const QImage tile = [] {
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor stripe = ganttRed();
        stripe.setAlphaF(0.55f);
        painter.setPen(QPen(stripe, 2, Qt::SolidLine, Qt::FlatCap));
        for (double x = -8; x <= 8; x += 8)
            painter.drawLine(QPointF(x - 2, 10), QPointF(x + 10, -2)); // through (x, 8) and (x + 8, 0)
        return image;
    }();
    return tile;
}

QPainterPath ganttRounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

void GanttGrid::fillColumn(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    const auto rows = ganttBandedRows(painter, rect.top(), rect.bottom());
    if (!rows) return painter.fillRect(rect, colour);
    ganttInBands(rows->first, rows->second,
                 [&](double a, double b) { painter.fillRect(QRectF(rect.left(), a, rect.width(), b - a), colour); });
}

QColor GanttGrid::barColor(const GanttTask& task, const QStringList& groups)
{
    return CanvasShape::colorFromText(task.colorHex(groups), CanvasPainter::grey()).value_or(ganttBlue());
}

void GanttGrid::drawLabelBeside(const QString& title, const QRectF& frame, QPainter& painter)
{
    const QFont font = ganttFont(11, QFont::Medium);
    const QSizeF size = ganttMeasured(font, title, QSizeF(400, std::max(frame.height(), 1.0)));
    const QRectF box(frame.right() + 6, frame.center().y() - size.height() / 2, size.width(), size.height());
    QColor ground = QColor::fromRgbF(0.97f, 0.97f, 0.97f);
    ground.setAlphaF(0.94f);
    painter.fillPath(ganttRounded(box.adjusted(-4, -2, 4, 2), 5), ground);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    painter.drawText(box, Qt::TextWordWrap, title);
}

QList<GanttGrid::MonthLabel> GanttGrid::monthLabels(const QDateTime& start, qint64 dayCount, double w, double left,
                                                    double right, double shownFrom)
{
    if (shownFrom > 0 && w > 0 && dayCount > 0) {
        // The first day in sight is labelled at the edge; the labels of later firsts follow.
        const qint64 shown = std::min<qint64>(dayCount - 1, qint64(std::floor(shownFrom / w)));
        auto rest = monthLabels(day(start, shown), dayCount - shown, w, left - shown * w, right - shown * w);
        const double shift = shown * w, edge = shownFrom - shift;
        for (qsizetype i = 0; i < rest.size(); ++i) {
            MonthLabel& label = rest[i];
            label.offset += shown;
            if (label.offset == shown) {
                label.box.translate(edge, 0);
                label.extent.translate(edge, 0);
            }
            label.box.translate(shift, 0);
            label.extent.translate(shift, 0);
        }
        // The label at the edge gives way to a later one it would meet.
        if (rest.size() > 1 && rest[0].offset == shown &&
            rest[0].extent.right() + monthLabelGap > rest[1].extent.left())
            rest.removeFirst();
        return rest;
    }
    QList<MonthLabel> labels;
    const QDate first = start.date();
    if (!first.isValid() || dayCount <= 0 || !(w > 0) || left > right) return labels;
    const QFontMetricsF metrics(ganttFont(10, QFont::DemiBold));
    const QLocale locale;
    const auto dayAt = [&](qint64 offset) { return first.addDays(offset); };
    // The first of the month after the day at an offset, as an offset.
    const auto nextFirst = [&](qint64 offset) {
        const QDate date = dayAt(offset);
        return first.daysTo(QDate(date.year(), date.month(), 1).addMonths(1));
    };
    // No text reaches further than its box: start with the last label at or before the first day
    // whose box could reach the span.
    qint64 offset = 0;
    if (std::isfinite(left)) {
        const double from = std::floor((left - 3 - 120 - monthLabelGap) / w);
        if (from >= double(dayCount)) return labels;
        if (from > 0) {
            const QDate date = dayAt(qint64(from));
            offset = std::max<qint64>(0, first.daysTo(QDate(date.year(), date.month(), 1)));
        }
    }
    while (offset < dayCount) {
        const double x = double(offset) * w;
        if (x + 3 > right) break;
        const qint64 next = nextFirst(offset);
        const QDate date = dayAt(offset);
        const QString text = locale.toString(date, u"MMM yyyy"_qs);
        const QRectF box(x + 3, 4, 120, 13);
        const QRectF extent(box.topLeft(), QSizeF(std::min(box.width(), metrics.horizontalAdvance(text)), box.height()));
        const bool meetsNext = next < dayCount && extent.right() + monthLabelGap > double(next) * w + 3;
        if (!meetsNext && extent.right() >= left) labels.append({offset, date, text, box, extent});
        if (next <= offset) break; // beyond the calendar's range
        offset = next;
    }
    return labels;
}

GanttGrid::Chart GanttGrid::chart(const QList<GanttTask>& tasks, const QList<Lane>& lanes)
{
    Chart chart;
    chart.groups = sortedGroups(tasks);
    chart.tops = laneTops(lanes);
    chart.positions.reserve(tasks.size());
    QHash<QString, QList<qsizetype>> byTag, byTitle;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const GanttTask& task = tasks[i];
        if (!chart.positions.contains(task.index)) chart.positions.insert(task.index, i);
        byTag[task.tag] << i;
        byTitle[task.title] << i;
        if (task.start) {
            const QDate first = task.start->date();
            const QDate last = task.end && task.end->date() > first ? task.end->date() : first;
            chart.spans[task.group].append({task.index, first.toJulianDay(), last.toJulianDay()});
        }
    }
    // A predecessor is the earliest task, other than the task itself, whose tag or else title is the
    // task's "after".
    chart.predecessors.fill(-1, tasks.size());
    for (qsizetype at = 0; at < tasks.size(); ++at) {
        const GanttTask& task = tasks[at];
        if (task.after.isEmpty()) continue;
        qsizetype found = -1;
        for (const auto* table : {&byTag, &byTitle}) {
            const auto it = table->constFind(task.after);
            if (it == table->constEnd()) continue;
            for (qsizetype candidate : *it)
                if (tasks[candidate].index != task.index) {
                    if (found < 0 || candidate < found) found = candidate;
                    break;
                }
        }
        chart.predecessors[at] = found;
        if (found >= 0) chart.followers << at;
    }
    return chart;
}

void GanttGrid::placeBars(Chart& chart, const QList<GanttTask>& tasks, const QDateTime& start, double w)
{
    if (chart.barsDayWidth == w && chart.bars.size() == tasks.size() && chart.barsStart == start &&
        chart.barsStart.timeSpec() == start.timeSpec())
        return;
    chart.bars.resize(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i)
        chart.bars[i] = bar(tasks[i], chart.tops, start, w);
    chart.barsStart = start;
    chart.barsDayWidth = w;
}

void GanttGrid::drawTimeline(const QList<GanttTask>& tasks, const QList<Lane>& lanes, const QDateTime& start,
                             qint64 dayCount, const std::optional<QDateTime>& today, std::optional<qint64> selected,
                             double w, const QSizeF& size, const std::optional<GanttPreview>& preview,
                             QPainter& painter)
{
    Chart worked = chart(tasks, lanes);
    placeBars(worked, tasks, start, w);
    drawTimeline(tasks, lanes, worked, start, dayCount, today, selected, w, size, preview, painter);
}

void GanttGrid::drawTimeline(const QList<GanttTask>& tasks, const QList<Lane>& lanes, const Chart& chart,
                             const QDateTime& start,
                             qint64 dayCount, const std::optional<QDateTime>& today, std::optional<qint64> selected,
                             double w, const QSizeF& size, const std::optional<GanttPreview>& preview,
                             QPainter& painter, double shownFrom)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double W = size.width(), H = size.height();
    const QRectF visible = painter.clipBoundingRect().isEmpty() ? QRectF(0, 0, W, H) : painter.clipBoundingRect();
    const QDate todayDate = today ? today->date() : QDate();
    // 1. Day columns; only the days in sight are painted.
    const qint64 firstShown = std::max<qint64>(0, qint64(std::floor(visible.left() / w)) - 7);
    const qint64 lastShown = std::min<qint64>(dayCount - 1, qint64(std::ceil(visible.right() / w)) + 1);
    for (qint64 offset = firstShown; offset <= lastShown; ++offset) {
        const QDate date = day(start, offset).date();
        const double x = offset * w;
        const int weekday = date.dayOfWeek();
        if (weekday >= 6) fillColumn(painter, QRectF(x, 40, w, H - 40), ganttGray(0.07));
        ganttColumnLine(painter, x, 34, H, ganttGray(weekday == 1 ? 0.3 : 0.12), 1);
        const bool isToday = today && date == todayDate;
        if (w >= 20) {
            const QFont font = ganttFont(10, weekday == 1 || isToday ? QFont::DemiBold : QFont::Normal);
            const QString label = QString::number(date.day());
            const QSizeF measured = ganttMeasured(font, label, QSizeF(w, 20));
            painter.setFont(font);
            painter.setPen(isToday ? ganttRed() : CanvasPainter::secondary());
            painter.drawText(QRectF(x + (w - measured.width()) / 2, 21, measured.width(), measured.height()),
                             Qt::AlignLeft | Qt::AlignTop, label);
        } else if (weekday == 1) {
            painter.setFont(ganttFont(10, QFont::DemiBold));
            painter.setPen(CanvasPainter::secondary());
            painter.drawText(QRectF(x + 3, 21, 7 * w - 6, 14), Qt::AlignLeft | Qt::AlignTop,
                             u"W"_qs + QString::number(date.weekNumber()));
        }
    }
    // The month labels in sight (a label's text may reach far to the right of its day).
    const bool headerInSight = visible.top() <= 4 + 13 && visible.bottom() >= 4;
    const auto months =
        headerInSight ? monthLabels(start, dayCount, w, visible.left(), visible.right(), shownFrom)
                      : QList<MonthLabel>();
    if (!months.isEmpty()) {
        painter.setFont(ganttFont(10, QFont::DemiBold));
        painter.setPen(CanvasPainter::primary());
        for (const MonthLabel& label : months)
            painter.drawText(label.box, Qt::AlignLeft | Qt::AlignTop, label.text);
    }
    // 2. Lanes.
    for (const Lane& lane : lanes) {
        if (lane.y > visible.bottom() || lane.y + rowHeight < visible.top()) continue;
        if (lane.kind == Lane::Kind::header)
            painter.fillRect(QRectF(0, lane.y, W, groupHeight), ganttGray(0.18));
        else // (a smoothed line is handed over pixel by pixel: the row is filled as a rectangle)
            painter.fillRect(QRectF(0, lane.y + rowHeight - 0.5, W, 1), ganttGray(0.14));
    }
    // 3, 4. Colours and the tasks as shown: only a dragged task differs from its row.
    const QStringList& groups = chart.groups;
    const LaneTops& tops = chart.tops;
    const bool placed = chart.barsDayWidth == w && chart.bars.size() == tasks.size() && chart.barsStart == start &&
                        chart.barsStart.timeSpec() == start.timeSpec();
    const auto isPreviewed = [&](qsizetype at) { return preview && tasks[at].index == preview->index; };
    const auto shownAt = [&](qsizetype at, GanttTask& scratch) -> const GanttTask& {
        if (!isPreviewed(at)) return tasks[at];
        scratch = GanttPreview::apply(preview, tasks[at]);
        return scratch;
    };
    const auto barAt = [&](qsizetype at, const GanttTask& shown) -> std::optional<QRectF> {
        if (placed && !isPreviewed(at)) return chart.bars[at];
        return bar(shown, tops, start, w);
    };
    // 5. Dependency arrows.
    for (qsizetype at : chart.followers) {
        const qsizetype beforeAt = chart.predecessors[at];
        GanttTask taskScratch, beforeScratch;
        const GanttTask& task = shownAt(at, taskScratch);
        const GanttTask& before = shownAt(beforeAt, beforeScratch);
        const auto a = barAt(beforeAt, before);
        const auto b = barAt(at, task);
        if (!a || !b) continue;
        if (!a->united(*b).adjusted(-12, -12, 12, 12).intersects(visible)) continue;
        const auto beforeLast = before.lastDay();
        const bool early = task.start && before.start && beforeLast && *task.start <= *beforeLast;
        const QColor colour = early ? ganttRed() : ganttGray(0.8);
        const QPointF tip(b->left() - 2, b->center().y());
        ganttArrowLine(painter, QPointF(a->right(), a->center().y()), a->right() + 8, tip, colour);
        QPainterPath head(tip);
        head.lineTo(tip + QPointF(-6, -4));
        head.lineTo(tip + QPointF(-6, 4));
        head.closeSubpath();
        painter.fillPath(head, colour);
    }
    // Overlaps within a group, on whole days held as numbers; a dragged task at its new days.
    std::optional<Chart::DaySpan> previewSpan;
    if (preview) {
        const QDate first = preview->start.date();
        const QDate last = preview->end.date() > first ? preview->end.date() : first;
        previewSpan = Chart::DaySpan{preview->index, first.toJulianDay(), last.toJulianDay()};
    }
    const auto overlapsInGroup = [&](const GanttTask& task) {
        if (!task.start) return false;
        const QDate startDate = task.start->date();
        const QDate end = task.end && task.end->date() > startDate ? task.end->date() : startDate;
        const qint64 first = startDate.toJulianDay(), last = end.toJulianDay();
        const auto group = chart.spans.constFind(task.group);
        if (group == chart.spans.constEnd()) return false;
        for (Chart::DaySpan other : *group) {
            if (previewSpan && other.index == previewSpan->index) other = *previewSpan;
            if (other.index != task.index && other.first <= last && first <= other.last) return true;
        }
        return false;
    };
    // 6. Bars.
    const QDateTime todayStart = today ? startOfDay(*today) : QDateTime();
    for (qsizetype at = 0; at < tasks.size(); ++at) {
        const auto top = tops.constFind(tasks[at].index);
        if (top == tops.constEnd() || *top > visible.bottom() || *top + rowHeight < visible.top()) continue;
        GanttTask scratch;
        const GanttTask& task = shownAt(at, scratch);
        const auto rect = barAt(at, task);
        if (!rect) continue;
        if (!rect->adjusted(-12, -12, 400, 12).intersects(visible)) continue;
        const QColor colour = barColor(task, groups);
        const auto last = task.lastDay();
        const bool overdue = today && last && *last < todayStart && task.progress < 100;
        const bool isSelected = selected && *selected == task.index;
        if (task.isMilestone()) {
            const QPointF centre(rect->left() + w / 2, rect->center().y());
            QPainterPath diamond(centre + QPointF(0, -10));
            diamond.lineTo(centre + QPointF(10, 0));
            diamond.lineTo(centre + QPointF(0, 10));
            diamond.lineTo(centre + QPointF(-10, 0));
            diamond.closeSubpath();
            painter.fillPath(diamond, colour);
            if (task.start && task.end && *task.end < *task.start) painter.strokePath(diamond, QPen(ganttRed(), 2));
            drawLabelBeside(task.title, QRectF(centre.x() + 10, rect->top(), 0, rect->height()), painter);
        } else {
            const QPainterPath shape = ganttRounded(*rect, 7);
            QColor pale = colour;
            pale.setAlphaF(0.35f);
            painter.fillPath(shape, pale);
            painter.save();
            painter.setClipPath(shape, Qt::IntersectClip);
            if (task.progress > 0)
                painter.fillRect(QRectF(rect->left(), rect->top(), rect->width() * std::min(task.progress, 100.0) / 100,
                                        rect->height()),
                                 colour);
            if (overlapsInGroup(task)) {
                // Stripes rising to the right every 8 points from the bar's bottom left corner.
                QBrush stripes(ganttStripes());
                stripes.setTransform(QTransform::fromTranslate(rect->left(), rect->bottom()));
                painter.fillRect(*rect, stripes);
            }
            painter.restore();
            if (overdue)
                painter.strokePath(shape, QPen(ganttRed(), 2));
            else if (preview && preview->index == task.index)
                painter.strokePath(shape, QPen(CanvasPainter::accent(), 2));
            if (task.locked) {
                const QString glyph = Symbol::phoneGlyph(u"lock.fill"_qs);
                painter.setFont(ganttFont(10, QFont::Normal));
                painter.setPen(CanvasPainter::primary());
                painter.drawText(QRectF(rect->right() - 16, rect->center().y() - 5, 10, 10), Qt::AlignCenter,
                                 glyph.isEmpty() ? u"🔒"_qs : glyph);
            } else if (rect->width() > 30) {
                QColor grip(Qt::white);
                grip.setAlphaF(0.8f);
                ganttLine(painter, {rect->right() - 6, rect->top() + 6}, {rect->right() - 6, rect->bottom() - 6}, grip,
                          2);
            }
            const QFont font = ganttFont(11, QFont::Medium);
            const QSizeF measured = ganttMeasured(font, task.title, QSizeF(1000, rect->height()));
            if (rect->width() - 24 >= measured.width()) {
                painter.setFont(font);
                painter.setPen(task.progress > 45 ? QColor(Qt::white) : CanvasPainter::primary());
                painter.drawText(QRectF(rect->left() + 8, rect->center().y() - measured.height() / 2, measured.width(),
                                        measured.height()),
                                 Qt::AlignLeft | Qt::AlignTop, task.title);
            } else {
                drawLabelBeside(task.title, *rect, painter);
            }
        }
        if (isSelected) painter.strokePath(ganttRounded(rect->adjusted(-3, -3, 3, 3), 9), QPen(CanvasPainter::accent(), 2));
    }
    // 7. Today line.
    if (today) {
        const double x = double(days(start, todayStart)) * w + w / 2;
        if (x >= 0 && x <= W) {
            QPen pen(ganttRed(), 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setDashPattern({4 / 1.5, 3 / 1.5});
            painter.setPen(pen);
            // Only the dashes in sight (the chart may be thousands of rows tall), from a whole dash
            // period so that they fall where the whole line puts them, and a few periods at a time
            // (see ganttBandRows).
            const double period = 7;
            const QTransform device = painter.deviceTransform();
            const double top = 36 + std::max(0.0, std::floor((visible.top() - 1 - 36) / period)) * period;
            const double bottom = std::min(H, visible.bottom() + 1 + period);
            const bool banded = device.type() <= QTransform::TxTranslate && device.dy() == std::floor(device.dy()) &&
                                (bottom - top) / (2 * period) <= 256;
            if (!banded)
                painter.drawLine(QPointF(x, top), QPointF(x, bottom));
            else
                for (double a = top; a < bottom; a += 2 * period)
                    painter.drawLine(QPointF(x, a), QPointF(x, std::min(bottom, a + 2 * period)));
        }
    }
    painter.restore();
}

void GanttGrid::drawTitles(const QList<GanttTask>& tasks, const QList<Lane>& lanes, std::optional<qint64> selected,
                           QPainter& painter, const QSizeF& size)
{
    Chart worked;
    worked.positions.reserve(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i)
        if (!worked.positions.contains(tasks[i].index)) worked.positions.insert(tasks[i].index, i);
    drawTitles(tasks, lanes, worked, selected, painter, size);
}

void GanttGrid::drawTitles(const QList<GanttTask>& tasks, const QList<Lane>& lanes, const Chart& chart,
                           std::optional<qint64> selected, QPainter& painter, const QSizeF& size)
{
    painter.save();
    const double W = size.width(), H = size.height();
    QColor wash = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    wash.setAlphaF(0.06f);
    fillColumn(painter, QRectF(0, 0, W, H), wash);
    // Only the lanes in sight are painted; tasks are found by index once.
    const QRectF visible = painter.clipBoundingRect().isEmpty() ? QRectF(0, 0, W, H) : painter.clipBoundingRect();
    for (const Lane& lane : lanes) {
        if (lane.y > visible.bottom() || lane.y + rowHeight < visible.top()) continue;
        if (lane.kind == Lane::Kind::task) {
            const auto position = chart.positions.constFind(lane.index);
            if (position == chart.positions.constEnd()) continue;
            const GanttTask* task = &tasks[*position];
            const bool isSelected = selected && *selected == task->index;
            const QFont font = ganttFont(12, isSelected ? QFont::DemiBold : QFont::Normal);
            const QRectF box(10, lane.y, W - 14, 40);
            const QSizeF measured = ganttMeasured(font, task->title, QSizeF(box.width(), 40));
            painter.setFont(font);
            painter.setPen(CanvasPainter::primary());
            painter.drawText(QRectF(box.left(), box.center().y() - measured.height() / 2, box.width(), measured.height()),
                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, task->title);
            ganttLine(painter, {0, lane.y + 40}, {W, lane.y + 40}, ganttGray(0.18), 1);
        } else {
            const QRectF box(0, lane.y, W, 24);
            painter.fillRect(box, ganttGray(0.18));
            painter.setFont(ganttFont(11, QFont::DemiBold));
            painter.setPen(CanvasPainter::secondary());
            painter.drawText(box.adjusted(10, 5, -10, -5), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             lane.title);
        }
    }
    ganttColumnLine(painter, W - 0.5, 0, H, ganttGray(0.35), 1);
    painter.restore();
}

} // namespace kv
