// The painting of a Gantt chart: the timeline with its header, weekends, lanes, arrows, bars,
// milestones and today line, the title column, and titles placed beside small bars.

#include "designer/boards/GanttGrid.h"
#include "designer/boards/ShapePainter.h"
#include "designer/canvas/PhonePainter.h"

#include <QFontMetricsF>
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

QSizeF ganttMeasured(const QFont& font, const QString& text, const QSizeF& box)
{
    return QFontMetricsF(font).boundingRect(QRectF(QPointF(0, 0), box), Qt::TextWordWrap, text).size().boundedTo(box);
}

QPainterPath ganttRounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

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

void GanttGrid::drawTimeline(const QList<GanttTask>& tasks, const QList<Lane>& lanes, const QDateTime& start,
                             qint64 dayCount, const std::optional<QDateTime>& today, std::optional<qint64> selected,
                             double w, const QSizeF& size, const std::optional<GanttPreview>& preview,
                             QPainter& painter)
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
        if (weekday >= 6) painter.fillRect(QRectF(x, 40, w, H - 40), ganttGray(0.07));
        ganttLine(painter, {x, 34}, {x, H}, ganttGray(weekday == 1 ? 0.3 : 0.12), 1);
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
        if (date.day() == 1 || offset == 0) {
            painter.setFont(ganttFont(10, QFont::DemiBold));
            painter.setPen(CanvasPainter::primary());
            painter.drawText(QRectF(x + 3, 4, 120, 13), Qt::AlignLeft | Qt::AlignTop,
                             QLocale().toString(date, u"MMM yyyy"_qs));
        }
    }
    // 2. Lanes.
    for (const Lane& lane : lanes) {
        if (lane.y > visible.bottom() || lane.y + rowHeight < visible.top()) continue;
        if (lane.kind == Lane::Kind::header)
            painter.fillRect(QRectF(0, lane.y, W, groupHeight), ganttGray(0.18));
        else
            ganttLine(painter, {0, lane.y + rowHeight}, {W, lane.y + rowHeight}, ganttGray(0.14), 1);
    }
    // 3, 4. Colours and the tasks as shown.
    const QStringList groups = sortedGroups(tasks);
    QList<GanttTask> shown;
    shown.reserve(tasks.size());
    for (const GanttTask& task : tasks)
        shown << GanttPreview::apply(preview, task);
    const LaneTops tops = laneTops(lanes);
    // 5. Dependency arrows. Predecessors are looked up by tag and title once for the whole chart.
    QHash<QString, QList<qsizetype>> byTag, byTitle;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        byTag[shown[i].tag] << i;
        byTitle[shown[i].title] << i;
    }
    const auto predecessorOf = [&](qsizetype at) -> const GanttTask* {
        const GanttTask& task = shown[at];
        qsizetype found = -1;
        for (const auto* table : {&byTag, &byTitle}) {
            const auto it = table->constFind(task.after);
            if (it == table->constEnd()) continue;
            for (qsizetype candidate : *it)
                if (shown[candidate].index != task.index) {
                    if (found < 0 || candidate < found) found = candidate;
                    break;
                }
        }
        return found < 0 ? nullptr : &shown[found];
    };
    for (qsizetype at = 0; at < shown.size(); ++at) {
        const GanttTask& task = shown[at];
        if (task.after.isEmpty()) continue;
        const GanttTask* before = predecessorOf(at);
        if (!before) continue;
        const auto a = bar(*before, tops, start, w);
        const auto b = bar(task, tops, start, w);
        if (!a || !b) continue;
        if (!a->united(*b).adjusted(-12, -12, 12, 12).intersects(visible)) continue;
        const auto beforeLast = before->lastDay();
        const bool early = task.start && before->start && beforeLast && *task.start <= *beforeLast;
        const QColor colour = early ? ganttRed() : ganttGray(0.8);
        const QPointF tip(b->left() - 2, b->center().y());
        QPainterPath path(QPointF(a->right(), a->center().y()));
        path.lineTo(a->right() + 8, a->center().y());
        path.lineTo(a->right() + 8, b->center().y());
        path.lineTo(tip);
        QPen pen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter.strokePath(path, pen);
        QPainterPath head(tip);
        head.lineTo(tip + QPointF(-6, -4));
        head.lineTo(tip + QPointF(-6, 4));
        head.closeSubpath();
        painter.fillPath(head, colour);
    }
    // Overlaps within a group, on whole days held as numbers.
    struct DaySpan
    {
        qint64 index;
        qint64 first;
        qint64 last;
    };
    QHash<QString, QList<DaySpan>> spans;
    for (const GanttTask& task : shown)
        if (task.start) {
            const QDate start = task.start->date();
            const QDate end = task.end && task.end->date() > start ? task.end->date() : start;
            spans[task.group].append({task.index, start.toJulianDay(), end.toJulianDay()});
        }
    const auto overlapsInGroup = [&spans](const GanttTask& task) {
        if (!task.start) return false;
        const QDate start = task.start->date();
        const QDate end = task.end && task.end->date() > start ? task.end->date() : start;
        const qint64 first = start.toJulianDay(), last = end.toJulianDay();
        for (const DaySpan& other : spans.value(task.group))
            if (other.index != task.index && other.first <= last && first <= other.last) return true;
        return false;
    };
    // 6. Bars.
    const QDateTime todayStart = today ? startOfDay(*today) : QDateTime();
    for (const GanttTask& task : shown) {
        const auto top = tops.constFind(task.index);
        if (top == tops.constEnd() || *top > visible.bottom() || *top + rowHeight < visible.top()) continue;
        const auto rect = bar(task, tops, start, w);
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
                QColor stripe = ganttRed();
                stripe.setAlphaF(0.55f);
                const double h = rect->height();
                for (double x = rect->left() - h; x < rect->right(); x += 8)
                    ganttLine(painter, {x, rect->bottom()}, {x + h, rect->top()}, stripe, 2);
            }
            painter.restore();
            if (overdue)
                painter.strokePath(shape, QPen(ganttRed(), 2));
            else if (preview && preview->index == task.index)
                painter.strokePath(shape, QPen(CanvasPainter::accent(), 2));
            if (task.locked) {
                const QString glyph = PhonePainter::symbolGlyph(u"lock.fill"_qs);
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
            painter.drawLine(QPointF(x, 36), QPointF(x, H));
        }
    }
    painter.restore();
}

void GanttGrid::drawTitles(const QList<GanttTask>& tasks, const QList<Lane>& lanes, std::optional<qint64> selected,
                           QPainter& painter, const QSizeF& size)
{
    painter.save();
    const double W = size.width(), H = size.height();
    QColor wash = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    wash.setAlphaF(0.06f);
    painter.fillRect(QRectF(0, 0, W, H), wash);
    // Only the lanes in sight are painted; tasks are found by index once.
    const QRectF visible = painter.clipBoundingRect().isEmpty() ? QRectF(0, 0, W, H) : painter.clipBoundingRect();
    QHash<qint64, const GanttTask*> byIndex;
    byIndex.reserve(tasks.size());
    for (const GanttTask& t : tasks)
        if (!byIndex.contains(t.index)) byIndex.insert(t.index, &t);
    for (const Lane& lane : lanes) {
        if (lane.y > visible.bottom() || lane.y + rowHeight < visible.top()) continue;
        if (lane.kind == Lane::Kind::task) {
            const GanttTask* task = byIndex.value(lane.index);
            if (!task) continue;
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
    ganttLine(painter, {W - 0.5, 0}, {W - 0.5, H}, ganttGray(0.35), 1);
    painter.restore();
}

} // namespace kv
