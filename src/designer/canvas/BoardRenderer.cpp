#include "designer/canvas/BoardRenderer.h"

#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/HexColor.h"
#include "designer/boards/GanttGrid.h"
#include "designer/boards/ShapeGeometry.h"
#include "designer/boards/ShapePainter.h"
#include "designer/canvas/ControlRenderer.h"
#include "designer/canvas/ControlValues.h"
#include "designer/canvas/PhoneGeometry.h"
#include "designer/canvas/RichBoardControls.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QPainterPath>

namespace kv {

namespace {

using W = PhonePainter::Weight;
using Hit = CanvasHit::Action;

struct Board
{
    QString caption;
    double height = 0;
};

std::optional<Board> boardOf(const KelvasterObject& object)
{
    if (const auto* o = dynamic_cast<const KChart*>(&object)) return Board{o->caption, o->height};
    if (const auto* o = dynamic_cast<const KPhotoGrid*>(&object)) return Board{o->caption, o->height};
    if (const auto* o = dynamic_cast<const KCanvas*>(&object)) return Board{o->caption, o->height};
    if (const auto* o = dynamic_cast<const KGantt*>(&object)) return Board{o->caption, o->height};
    if (const auto* o = dynamic_cast<const KCamera*>(&object)) return Board{o->caption, o->height};
    if (const auto* o = dynamic_cast<const KDocument*>(&object)) return Board{o->caption, o->height};
    if (const auto* o = dynamic_cast<const KMap*>(&object)) return Board{o->caption, o->height};
    if (const auto* o = dynamic_cast<const KModel*>(&object)) return Board{o->caption, o->height};
    return std::nullopt;
}

void placeholder(PhonePainter& p, const QRectF& box, const QString& text, const QColor& ground, double radius,
                 double size = 13)
{
    p.roundedRect(box, radius, ground);
    p.wrappedText(box.adjusted(12, 0, -12, 0), text, PhonePainter::font(size), phone::grey(),
                  Qt::AlignCenter);
}

QColor colourOr(const QString& text, const QColor& fallback)
{
    return CanvasShape::colorFromText(text, fallback).value_or(fallback);
}

void paintChart(PhonePainter& p, const KChart& chart, const QRectF& box)
{
    const auto points = ControlValues::chartPoints(chart, p.context());
    if (points.isEmpty()) {
        placeholder(p, box, chart.boundTable ? u"No rows yet"_qs : u"Bind a table"_qs, phone::fill(), 10, 14);
        return;
    }
    const QColor tint = colorFromHex(chart.tint);
    double high = 0, low = 0;
    for (const auto& point : points) {
        high = std::max(high, point.value);
        low = std::min(low, point.value);
    }
    const double span = high - low > 0 ? high - low : 1;
    const QFont font = PhonePainter::font(10);
    const double labels = PhonePainter::lineHeight(font) + 4;
    const QRectF plot = box.adjusted(4, 6, -4, -labels);
    const double slot = plot.width() / points.size();
    const auto yOf = [&](double value) { return plot.bottom() - (value - low) / span * plot.height(); };
    QPainter& painter = p.painter();
    painter.fillRect(QRectF(plot.left(), yOf(0), plot.width(), 1), phone::separator());
    QPolygonF line;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double centre = plot.left() + slot * (i + 0.5);
        const double top = yOf(points[i].value), base = yOf(0);
        if (chart.style == KChart::Style::bar) {
            const double width = std::max(2.0, slot * 0.6);
            painter.fillRect(QRectF(centre - width / 2, std::min(top, base), width, std::abs(base - top)),
                             tint);
        } else {
            line << QPointF(centre, top);
        }
        p.text(QRectF(plot.left() + slot * i, plot.bottom() + 4, slot, labels - 4), points[i].label, font,
               phone::grey(), Qt::AlignHCenter | Qt::AlignTop);
    }
    if (chart.style == KChart::Style::line) {
        painter.setPen(QPen(tint, 2));
        painter.drawPolyline(line);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        for (const QPointF& point : line)
            painter.drawEllipse(point, 3.5, 3.5);
        painter.setBrush(Qt::NoBrush);
    }
}

void paintPhotoGrid(PhonePainter& p, const std::shared_ptr<KPhotoGrid>& grid, const QRectF& box)
{
    const auto tiles = ControlValues::photoTiles(*grid, p.context());
    const qint64 columns = std::max<qint64>(grid->columns, 1);
    const double tile = std::max((box.width() - 4 - (columns - 1) * 8.0) / columns, 1.0);
    const auto selected = ControlValues::selectedRow(*grid, p.context());
    const double rowHeight = tile + 8 + (grid->captionColumn.isEmpty() ? 0 : 20);
    const qint64 rows = (tiles.size() + columns - 1) / columns;
    const double content = rows == 0 ? 0 : 4 + rows * rowHeight + (rows - 1) * 10.0;
    // The grid scrolls only when a fixed height cannot hold every row, as laid out at the width of
    // the phone's form.
    const auto* store = p.context().store;
    const double formWidth = store ? PhoneGeometry::width(store->deviceSize()) - 32 : box.width();
    const bool scrolls = grid->fillsHeight || grid->height < BoardRenderer::photoGridNeededHeight(
                                                                 tiles.size(), grid->columns,
                                                                 !grid->captionColumn.isEmpty(), formWidth);
    const double scrolled = p.scrollingPart(box, grid, content, scrolls);
    QPainter& painter = p.painter();
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    const auto outerHitClip = p.narrowHitClip(box);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const qint64 row = i / columns, column = i % columns;
        const double captionHeight = tiles[i].caption.isEmpty() ? 0 : 20;
        const QRectF cell(box.left() + 2 + column * (tile + 8),
                          box.top() + 2 + row * (rowHeight + 10) - scrolled, tile, rowHeight);
        if (cell.bottom() < box.top()) continue;
        if (cell.top() > box.bottom()) break;
        if (selected == tiles[i].id) p.roundedRect(cell, 12, phone::withAlpha(phone::tint(), 0.12));
        const QRectF square(cell.left() + 4, cell.top() + 4, tile - 8, tile - 8);
        p.roundedRect(square, 10, phone::fill());
        p.symbol(square.adjusted(14, 14, -14, -14), tiles[i].image.isEmpty() ? u"photo"_qs : tiles[i].image,
                 std::max(8.0, (tile - 36) * 0.6), phone::tint());
        if (captionHeight > 0)
            p.text(QRectF(cell.left(), square.bottom() + 4, tile, 16), tiles[i].caption,
                   PhonePainter::font(12), phone::grey(), Qt::AlignHCenter | Qt::AlignTop);
        p.hit({.rect = cell, .action = Hit::boardRow, .object = grid, .index = tiles[i].id});
    }
    p.setHitClip(outerHitClip);
    painter.restore();
}

void paintShapes(PhonePainter& p, const std::shared_ptr<KCanvas>& canvas, const QRectF& box)
{
    const auto shapes = ControlValues::canvasShapes(*canvas, p.context());
    const QColor ground = [&] {
        const QString text = canvas->background.trimmed();
        if (text.isEmpty() || text.compare(u"none"_qs, Qt::CaseInsensitive) == 0) return phone::fill();
        return colourOr(text, QColor(0x8E, 0x8E, 0x93));
    }();
    if (shapes.isEmpty()) {
        placeholder(p, box,
                    canvas->boundTable ? u"No rows yet — each row is a shape"_qs
                                       : u"Bind a table whose rows are shapes"_qs,
                    ground, 12);
        return;
    }
    QPainter& painter = p.painter();
    painter.save();
    QPainterPath rounded;
    rounded.addRoundedRect(box, 12, 12);
    painter.setClipPath(rounded, Qt::IntersectClip);
    // The shape board's own painting, on its 1000 × 1000 board fitted into the control.
    const QRectF board = CanvasGeometry::board(box.size(), canvas->keepsAspect).translated(box.topLeft());
    QPainterPath boardGround;
    boardGround.addRoundedRect(board, 12, 12);
    painter.fillPath(boardGround, ground);
    const auto* store = p.context().store;
    const CanvasPainter::PictureLookup pictures = [store](const QString& name) -> std::optional<QImage> {
        if (!store || name.isEmpty()) return std::nullopt;
        const auto path = store->assetURL(name);
        if (!path) return std::nullopt;
        QImage picture(*path);
        return picture.isNull() ? std::nullopt : std::optional(picture);
    };
    const auto selected = ControlValues::selectedRow(*canvas, p.context());
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        const CanvasShape& shape = shapes[i];
        if (shape.hidden) continue;
        painter.setOpacity(std::clamp(shape.opacity, 0.0, 1.0));
        CanvasPainter::drawShape(shape, painter, board, pictures);
        painter.setOpacity(1);
        const QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board);
        if (selected == i) {
            QPainterPath ring;
            ring.addRoundedRect(frame.adjusted(-3, -3, 3, 3), 6, 6);
            painter.strokePath(ring, QPen(CanvasPainter::accent(), 2));
        }
        if (!shape.badge.isEmpty()) CanvasPainter::drawBadge(shape.badge, frame, painter);
    }
    // Taps and drags find their shape by the board's own hit rule; the track is the board.
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        const CanvasShape& shape = shapes[i];
        if (shape.hidden || !shape.tappable) continue;
        const bool linear = shape.kind == CanvasShape::Kind::line || shape.kind == CanvasShape::Kind::arrow ||
                            shape.kind == CanvasShape::Kind::path;
        const QRectF frame = CanvasGeometry::rect(shape.boardFrame(), board).adjusted(-2, -2, 2, 2);
        p.hit({.rect = linear ? frame.adjusted(-10, -10, 10, 10) : frame,
               .action = Hit::boardRow,
               .object = canvas,
               .index = i,
               .track = board});
    }
    painter.restore();
}

void paintGantt(PhonePainter& p, const std::shared_ptr<KGantt>& gantt, const QRectF& box)
{
    const auto tasks = ControlValues::ganttTasks(*gantt, p.context());
    QPainter& painter = p.painter();
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(box, 12, 12);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.fillRect(box, phone::fill());
    if (tasks.isEmpty()) {
        p.wrappedText(box.adjusted(12, 0, -12, 0),
                      gantt->boundTable ? u"No rows yet — each row is a bar"_qs
                                        : u"Bind a table with a title, a start and an end"_qs,
                      PhonePainter::font(13), phone::grey(), Qt::AlignCenter);
        painter.restore();
        return;
    }
    if (const auto notice = GanttGrid::nothingToDraw(tasks)) {
        p.wrappedText(box.adjusted(16, 0, -16, 0), *notice, PhonePainter::font(13), phone::grey(), Qt::AlignCenter);
        painter.restore();
        return;
    }
    // The Gantt board's own painting: the title column over a timeline scrolled to two days
    // before today.
    const auto layout = GanttGrid::lanes(tasks);
    const auto* clockStore = p.context().store;
    const QDateTime today = clockStore ? clockStore->clock()->now().toLocalTime() : QDateTime::currentDateTime();
    const auto axis = GanttGrid::range(tasks, today);
    const double w = GanttGrid::dayWidth(gantt->scale);
    const double titles = 118;
    const double boardWidth = titles + double(axis.days) * w;
    const double anchor =
        titles + std::max<qint64>(0, GanttGrid::days(axis.start, GanttGrid::day(GanttGrid::startOfDay(today), -2))) * w;
    const double scrolled = std::clamp(std::min(1.0, anchor / boardWidth) * (boardWidth - box.width()), 0.0,
                                       std::max(0.0, boardWidth - box.width()));
    const auto selected = ControlValues::selectedRow(*gantt, p.context());
    painter.fillRect(box, phone::white());
    painter.save();
    painter.translate(box.left() + titles - scrolled, box.top());
    painter.setClipRect(QRectF(scrolled - titles, 0, box.width(), box.height()), Qt::IntersectClip);
    GanttGrid::drawTimeline(tasks, layout.lanes, axis.start, axis.days,
                            gantt->showsToday && p.isPreview() ? std::optional(today) : std::nullopt, selected, w,
                            QSizeF(axis.days * w, std::max(layout.height, box.height())), std::nullopt, painter);
    painter.restore();
    painter.save();
    painter.translate(box.topLeft());
    painter.setClipRect(QRectF(0, 0, titles, box.height()), Qt::IntersectClip);
    painter.fillRect(QRectF(0, 0, titles, box.height()), phone::fill());
    GanttGrid::drawTitles(tasks, layout.lanes, selected, painter, QSizeF(titles, layout.height));
    painter.restore();
    // Each bar takes taps and, in preview, drags by whole days: the track is one day wide.
    const auto outerHitClip = p.narrowHitClip(box.adjusted(titles, 0, 0, 0));
    const auto tops = GanttGrid::laneTops(layout.lanes);
    for (const auto& task : tasks) {
        const auto bar = GanttGrid::bar(task, tops, axis.start, w);
        if (!bar) continue;
        const QRectF inView = bar->translated(box.left() + titles - scrolled, box.top()).adjusted(-6, -6, 6, 6);
        if (!inView.intersects(box)) continue;
        p.hit({.rect = inView,
               .action = Hit::boardRow,
               .object = gantt,
               .index = task.index,
               .track = QRectF(inView.left(), inView.top(), w, 1)});
    }
    p.setHitClip(outerHitClip);
    painter.restore();
}

void paintDocument(PhonePainter& p, const KDocument& document, const QRectF& box)
{
    const bool preview = p.isPreview();
    QString address;
    if (preview) {
        if (const auto* runtime = p.context().runtime()) address = runtime->documentAddress(document);
    } else {
        address = document.source == KDocument::Source::web    ? document.address
                  : document.source == KDocument::Source::file ? document.file
                                                               : QString();
    }
    p.roundedRect(box, 12, phone::fill());
    if (!preview && address.isEmpty() && document.source == KDocument::Source::column) {
        const QString column = document.column.isEmpty() ? u"chosen column"_qs : document.column;
        p.symbol(QRectF(box.left(), box.center().y() - 40, box.width(), 36), u"doc.richtext"_qs, 28,
                 phone::grey());
        p.wrappedText(QRectF(box.left() + 12, box.center().y() + 2, box.width() - 24, 40),
                      u"Shows the "_qs + column + u" of the selected row"_qs, PhonePainter::font(13),
                      phone::grey(), Qt::AlignHCenter | Qt::AlignTop);
        return;
    }
    p.symbol(QRectF(box.left(), box.center().y() - 40, box.width(), 36), u"doc.richtext"_qs, 28,
             phone::grey());
    p.wrappedText(QRectF(box.left() + 12, box.center().y() + 2, box.width() - 24, 40),
                  address.isEmpty() ? u"No document"_qs : address, PhonePainter::font(13), phone::grey(),
                  Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace

bool BoardRenderer::handles(const KelvasterObject& object)
{
    return boardOf(object).has_value();
}

double BoardRenderer::photoGridNeededHeight(qsizetype tiles, qint64 columns, bool hasCaptions,
                                            double formWidth)
{
    const qint64 c = std::max<qint64>(columns, 1);
    if (tiles == 0) return 0;
    const qint64 rows = (tiles + c - 1) / c;
    const double tile = std::max((formWidth - (c - 1) * 10.0) / c, 1.0);
    const double rowHeight = tile + 8 + (hasCaptions ? 20 : 0);
    return (rows - 1) * 10 + rows * rowHeight + 4;
}

double BoardRenderer::height(const KelvasterObject& object, double, const CanvasContext& context)
{
    const auto board = boardOf(object);
    if (!board) return 0;
    const double caption = ControlRenderer::captionHeight(board->caption);
    double content = board->height;
    // A Gantt chart of fewer than 61 lanes grows to show every lane; a longer one keeps its height
    // and scrolls.
    if (const auto* gantt = dynamic_cast<const KGantt*>(&object); gantt && !gantt->fillsHeight) {
        const auto tasks = ControlValues::ganttTasks(*gantt, context);
        if (!tasks.isEmpty()) {
            const auto layout = GanttGrid::lanes(tasks);
            if (layout.lanes.size() < 61) content = std::max(content, layout.height);
        }
    }
    return (caption > 0 ? caption + 8 : 0) + content;
}

void BoardRenderer::paint(PhonePainter& p, const KelvasterObjectPtr& object, const QRectF& rect)
{
    const auto board = boardOf(*object);
    if (!board) return;
    const QRectF box = ControlRenderer::captionLine(p, board->caption, rect, 8);
    if (const auto chart = std::dynamic_pointer_cast<KChart>(object)) return paintChart(p, *chart, box);
    if (const auto grid = std::dynamic_pointer_cast<KPhotoGrid>(object)) return paintPhotoGrid(p, grid, box);
    if (const auto canvas = std::dynamic_pointer_cast<KCanvas>(object)) return paintShapes(p, canvas, box);
    if (const auto gantt = std::dynamic_pointer_cast<KGantt>(object)) return paintGantt(p, gantt, box);
    if (const auto document = std::dynamic_pointer_cast<KDocument>(object))
        return paintDocument(p, *document, box);
    if (const auto map = std::dynamic_pointer_cast<KMap>(object)) return RichBoardControls::paintMap(p, map, box);
    if (const auto model = std::dynamic_pointer_cast<KModel>(object))
        return RichBoardControls::paintModel(p, model, box);
    if (const auto camera = std::dynamic_pointer_cast<KCamera>(object))
        return RichBoardControls::paintCamera(p, camera, box);
}

} // namespace kv
