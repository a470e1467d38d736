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

namespace {

// The day columns in sight, their day numbers (or week numbers when a day is too narrow for one),
// and the month labels of the date header.
void ganttPaintDays(QPainter& painter, const QDateTime& start, qint64 dayCount, const std::optional<QDateTime>& today,
               double w, double H, const QRectF& visible, double shownFrom)
{
    const QDate todayDate = today ? today->date() : QDate();
    const qint64 firstShown = std::max<qint64>(0, qint64(std::floor(visible.left() / w)) - 7);
    const qint64 lastShown = std::min<qint64>(dayCount - 1, qint64(std::ceil(visible.right() / w)) + 1);
    for (qint64 offset = firstShown; offset <= lastShown; ++offset) {
        const QDate date = GanttGrid::day(start, offset).date();
        const double x = offset * w;
        const int weekday = date.dayOfWeek();
        if (weekday >= 6) GanttGrid::fillColumn(painter, QRectF(x, 40, w, H - 40), ganttGray(0.07));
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
    const auto months = headerInSight
                            ? GanttGrid::monthLabels(start, dayCount, w, visible.left(), visible.right(), shownFrom)
                            : QList<GanttGrid::MonthLabel>();
    if (!months.isEmpty()) {
        painter.setFont(ganttFont(10, QFont::DemiBold));
        painter.setPen(CanvasPainter::primary());
        for (const GanttGrid::MonthLabel& label : months)
            painter.drawText(label.box, Qt::AlignLeft | Qt::AlignTop, label.text);
    }
}

// The group headers' grounds and the lines between task rows, in sight.
void ganttPaintLanes(QPainter& painter, const QList<GanttGrid::Lane>& lanes, double W, const QRectF& visible)
{
    for (const GanttGrid::Lane& lane : lanes) {
        if (lane.y > visible.bottom() || lane.y + GanttGrid::rowHeight < visible.top()) continue;
        if (lane.kind == GanttGrid::Lane::Kind::header)
            painter.fillRect(QRectF(0, lane.y, W, GanttGrid::groupHeight), ganttGray(0.18));
        else // (a smoothed line is handed over pixel by pixel: the row is filled as a rectangle)
            painter.fillRect(QRectF(0, lane.y + GanttGrid::rowHeight - 0.5, W, 1), ganttGray(0.14));
    }
}

// The tasks as the timeline shows them: only a dragged task differs from its row, standing at its
// new days; each with its bar, and whether it overlaps another of its group.
struct GanttShownTasks
{
    const QList<GanttTask>& tasks;
    const GanttGrid::Chart& chart;
    const QDateTime& start;
    double w;
    const std::optional<GanttPreview>& preview;
    // Whether the chart's bars were placed for this axis and day width.
    bool placed;
    // The dragged task's new days, on whole days held as numbers.
    std::optional<GanttGrid::Chart::DaySpan> previewSpan;

    GanttShownTasks(const QList<GanttTask>& tasks, const GanttGrid::Chart& chart, const QDateTime& start, double w,
               const std::optional<GanttPreview>& preview)
        : tasks(tasks), chart(chart), start(start), w(w), preview(preview),
          placed(chart.barsDayWidth == w && chart.bars.size() == tasks.size() && chart.barsStart == start &&
                 chart.barsStart.timeSpec() == start.timeSpec())
    {
        if (preview) {
            const QDate first = preview->start.date();
            const QDate last = preview->end.date() > first ? preview->end.date() : first;
            previewSpan = GanttGrid::Chart::DaySpan{preview->index, first.toJulianDay(), last.toJulianDay()};
        }
    }

    bool isPreviewed(qsizetype at) const { return preview && tasks[at].index == preview->index; }

    const GanttTask& shownAt(qsizetype at, GanttTask& scratch) const
    {
        if (!isPreviewed(at)) return tasks[at];
        scratch = GanttPreview::apply(preview, tasks[at]);
        return scratch;
    }

    std::optional<QRectF> barAt(qsizetype at, const GanttTask& shown) const
    {
        if (placed && !isPreviewed(at)) return chart.bars[at];
        return GanttGrid::bar(shown, chart.tops, start, w);
    }

    // Overlaps within a group, on whole days; a dragged task at its new days.
    bool overlapsInGroup(const GanttTask& task) const
    {
        if (!task.start) return false;
        const QDate startDate = task.start->date();
        const QDate end = task.end && task.end->date() > startDate ? task.end->date() : startDate;
        const qint64 first = startDate.toJulianDay(), last = end.toJulianDay();
        const auto group = chart.spans.constFind(task.group);
        if (group == chart.spans.constEnd()) return false;
        for (GanttGrid::Chart::DaySpan other : *group) {
            if (previewSpan && other.index == previewSpan->index) other = *previewSpan;
            if (other.index != task.index && other.first <= last && first <= other.last) return true;
        }
        return false;
    }
};

// An arrow from each task's predecessor to it, red where it starts before the predecessor ends.
void ganttPaintArrows(QPainter& painter, const GanttShownTasks& shown, const QRectF& visible)
{
    for (qsizetype at : shown.chart.followers) {
        const qsizetype beforeAt = shown.chart.predecessors[at];
        GanttTask taskScratch, beforeScratch;
        const GanttTask& task = shown.shownAt(at, taskScratch);
        const GanttTask& before = shown.shownAt(beforeAt, beforeScratch);
        const auto a = shown.barAt(beforeAt, before);
        const auto b = shown.barAt(at, task);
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
}

// A milestone's diamond, its title beside it.
void ganttPaintMilestone(QPainter& painter, const GanttTask& task, const QRectF& rect, const QColor& colour, double w)
{
    const QPointF centre(rect.left() + w / 2, rect.center().y());
    QPainterPath diamond(centre + QPointF(0, -10));
    diamond.lineTo(centre + QPointF(10, 0));
    diamond.lineTo(centre + QPointF(0, 10));
    diamond.lineTo(centre + QPointF(-10, 0));
    diamond.closeSubpath();
    painter.fillPath(diamond, colour);
    if (task.start && task.end && *task.end < *task.start) painter.strokePath(diamond, QPen(ganttRed(), 2));
    GanttGrid::drawLabelBeside(task.title, QRectF(centre.x() + 10, rect.top(), 0, rect.height()), painter);
}

// A task's bar: pale, filled as far as its progress, striped where it overlaps another of its group,
// ringed when overdue or dragged, with its lock or grip and its title inside or beside it.
void ganttPaintTaskBar(QPainter& painter, const GanttTask& task, const QRectF& rect, const QColor& colour,
                  bool overdue, bool overlaps, bool dragged)
{
    const QPainterPath shape = ganttRounded(rect, 7);
    QColor pale = colour;
    pale.setAlphaF(0.35f);
    painter.fillPath(shape, pale);
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    if (task.progress > 0)
        painter.fillRect(QRectF(rect.left(), rect.top(), rect.width() * std::min(task.progress, 100.0) / 100,
                                rect.height()),
                         colour);
    if (overlaps) {
        // Stripes rising to the right every 8 points from the bar's bottom left corner.
        QBrush stripes(ganttStripes());
        stripes.setTransform(QTransform::fromTranslate(rect.left(), rect.bottom()));
        painter.fillRect(rect, stripes);
    }
    painter.restore();
    if (overdue)
        painter.strokePath(shape, QPen(ganttRed(), 2));
    else if (dragged)
        painter.strokePath(shape, QPen(CanvasPainter::accent(), 2));
    if (task.locked) {
        const QString glyph = Symbol::phoneGlyph(u"lock.fill"_qs);
        painter.setFont(ganttFont(10, QFont::Normal));
        painter.setPen(CanvasPainter::primary());
        painter.drawText(QRectF(rect.right() - 16, rect.center().y() - 5, 10, 10), Qt::AlignCenter,
                         glyph.isEmpty() ? u"🔒"_qs : glyph);
    } else if (rect.width() > 30) {
        QColor grip(Qt::white);
        grip.setAlphaF(0.8f);
        ganttLine(painter, {rect.right() - 6, rect.top() + 6}, {rect.right() - 6, rect.bottom() - 6}, grip, 2);
    }
    const QFont font = ganttFont(11, QFont::Medium);
    const QSizeF measured = ganttMeasured(font, task.title, QSizeF(1000, rect.height()));
    if (rect.width() - 24 >= measured.width()) {
        painter.setFont(font);
        painter.setPen(task.progress > 45 ? QColor(Qt::white) : CanvasPainter::primary());
        painter.drawText(
            QRectF(rect.left() + 8, rect.center().y() - measured.height() / 2, measured.width(), measured.height()),
            Qt::AlignLeft | Qt::AlignTop, task.title);
    } else {
        GanttGrid::drawLabelBeside(task.title, rect, painter);
    }
}

// The bars and milestones in sight, the selected one ringed.
void ganttPaintBars(QPainter& painter, const GanttShownTasks& shown, const std::optional<QDateTime>& today,
               std::optional<qint64> selected, const QRectF& visible)
{
    const QDateTime todayStart = today ? GanttGrid::startOfDay(*today) : QDateTime();
    const auto& tasks = shown.tasks;
    for (qsizetype at = 0; at < tasks.size(); ++at) {
        const auto top = shown.chart.tops.constFind(tasks[at].index);
        if (top == shown.chart.tops.constEnd() || *top > visible.bottom() || *top + GanttGrid::rowHeight < visible.top())
            continue;
        GanttTask scratch;
        const GanttTask& task = shown.shownAt(at, scratch);
        const auto rect = shown.barAt(at, task);
        if (!rect) continue;
        if (!rect->adjusted(-12, -12, 400, 12).intersects(visible)) continue;
        const QColor colour = GanttGrid::barColor(task, shown.chart.groups);
        const auto last = task.lastDay();
        const bool overdue = today && last && *last < todayStart && task.progress < 100;
        if (task.isMilestone())
            ganttPaintMilestone(painter, task, *rect, colour, shown.w);
        else
            ganttPaintTaskBar(painter, task, *rect, colour, overdue, shown.overlapsInGroup(task),
                         shown.preview && shown.preview->index == task.index);
        if (selected && *selected == task.index)
            painter.strokePath(ganttRounded(rect->adjusted(-3, -3, 3, 3), 9), QPen(CanvasPainter::accent(), 2));
    }
}

// The dashed red line down the middle of today's column, only its dashes in sight.
void ganttPaintToday(QPainter& painter, const QDateTime& start, const QDateTime& today, double w, double W, double H,
                const QRectF& visible)
{
    const double x = double(GanttGrid::days(start, GanttGrid::startOfDay(today))) * w + w / 2;
    if (x < 0 || x > W) return;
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

} // namespace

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
    // Back to front: the days and their header, the lanes, the arrows, the bars, today's line.
    ganttPaintDays(painter, start, dayCount, today, w, H, visible, shownFrom);
    ganttPaintLanes(painter, lanes, W, visible);
    const GanttShownTasks shown(tasks, chart, start, w, preview);
    ganttPaintArrows(painter, shown, visible);
    ganttPaintBars(painter, shown, today, selected, visible);
    if (today) ganttPaintToday(painter, start, *today, w, W, H, visible);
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
