/*
 * Draws the boxed controls of a form, from charts and photo grids to maps and cameras, and answers
 * how tall each one stands. Recognition, height and painting all start from the same lookup of
 * caption and height, so an object that lookup does not know is refused by one, measures 0 in
 * another and is not painted by the third. Painting places the caption first and hands the
 * remaining box to a painter for the kind. Charts and photo grids are painted here from values
 * that ControlValues reads through the painter's context; the other kinds go to TableBoardControls
 * or RichBoardControls.
 */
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
#include "core/values/ChartCategories.h"
#include "core/values/HexColor.h"
#include "designer/boards/GanttGrid.h"
#include "designer/boards/ShapeGeometry.h"
#include "designer/boards/ShapePainter.h"
#include "designer/canvas/ControlRenderer.h"
#include "designer/canvas/ControlValues.h"
#include "designer/canvas/PhoneGeometry.h"
#include "designer/canvas/RichBoardControls.h"
#include "designer/canvas/TableBoardControls.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QPainterPath>

#include <cmath>
#include <limits>

namespace kv {

namespace {

using W = PhonePainter::Weight;
using Hit = CanvasHit::Action;

// The two values every board kind carries, copied out so that callers need not know which kind
// they hold.
struct Board
{
    QString caption;
    double height = 0;
};

// Tries each board kind in turn, as caption and height are read from the concrete types here. A
// new kind needs a line here and a branch in paint: without the first it is not handled at all,
// without the second only its caption would be drawn.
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

// The text is inset by 12 on the left and right but not above or below, so it wraps short of the
// rounded corners and centres on the full height.
void placeholder(PhonePainter& p, const QRectF& box, const QString& text, const QColor& ground, double radius,
                 double size = 13)
{
    p.roundedRect(box, radius, ground);
    p.wrappedText(box.adjusted(12, 0, -12, 0), text, PhonePainter::font(size), phone::grey(),
                  Qt::AlignCenter);
}

// Works in two passes: the first finds the value range, the second maps values and categories to
// points in the plot. Bars are measured from the stacked totals of a category, a line from the
// single points, because only bars of one label add up.
void paintChart(PhonePainter& p, const KChart& chart, const QRectF& box)
{
    const auto points = ControlValues::chartPoints(chart, p.context());
    if (points.isEmpty()) {
        placeholder(p, box, chart.boundTable ? u"No rows yet"_qs : u"Bind a table"_qs, phone::fill(), 10, 14);
        return;
    }
    // As the exported app's chart does: a point's label is its category, so points of one label
    // share a place, and bars of one label stack into one.
    QList<QString> labels;
    QList<double> values;
    for (const auto& point : points) {
        labels.append(point.label);
        values.append(point.value);
    }
    const ChartCategories shared = ChartCategories::of(labels, values);
    const bool bars = chart.style == KChart::Style::bar;
    const QColor tint = colorFromHex(chart.tint);
    // Both ends start at 0, so the zero line is inside the range. Values 3 and 8 give the range 0
    // to 8; values -2 and 6 give -2 to 6, with zero a quarter of the way up.
    double high = 0, low = 0;
    if (bars) {
        for (const auto& category : shared.categories) {
            high = std::max(high, category.positive);
            low = std::min(low, category.negative);
        }
    } else {
        for (const auto& point : points) {
            // An infinite or NaN value would spoil the scale for the whole chart, so it takes no
            // part in the range. The line below draws such a point at 0.
            if (!std::isfinite(point.value)) continue;
            high = std::max(high, point.value);
            low = std::min(low, point.value);
        }
    }
    // When every value is 0 the range is empty; a span of 1 keeps yOf from dividing by zero and
    // puts the points on the zero line.
    const double span = high - low > 0 ? high - low : 1;
    const QFont font = PhonePainter::font(10);
    const double labelLine = PhonePainter::lineHeight(font) + 4;
    // The foot is left free for one line of labels, which placeOf fills from 4 below the plot.
    const QRectF plot = box.adjusted(4, 6, -4, -labelLine);
    const qsizetype count = shared.categories.size();
    const double slot = plot.width() / count;
    const auto yOf = [&](double value) { return plot.bottom() - (value - low) / span * plot.height(); };
    const auto centreOf = [&](qsizetype category) { return plot.left() + slot * (category + 0.5); };
    QPainter& painter = p.painter();
    painter.fillRect(QRectF(plot.left(), yOf(0), plot.width(), 1), phone::separator());
    if (bars) {
        const double width = std::max(1.0, slot * 0.6);
        for (qsizetype i = 0; i < count; ++i) {
            // One rectangle spans both stacks of a category: with positives of 5 and negatives of
            // -3 it runs from 5 down to -3, across the zero line.
            const double top = yOf(shared.categories[i].positive), base = yOf(shared.categories[i].negative);
            painter.fillRect(QRectF(centreOf(i) - width / 2, top, width, base - top), tint);
        }
    } else {
        QPolygonF line;
        for (qsizetype i = 0; i < points.size(); ++i)
            line << QPointF(centreOf(shared.categoryOf[i]), yOf(std::isfinite(points[i].value) ? points[i].value : 0));
        painter.setPen(QPen(tint, 2));
        painter.drawPolyline(line);
        // The dots are filled without an outline. The brush is cleared afterwards, while the pen
        // stays off.
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        for (const QPointF& point : line)
            painter.drawEllipse(point, 3.5, 3.5);
        painter.setBrush(Qt::NoBrush);
    }
    // The labels stand under their places, each whole; where they are too many for the foot, every
    // second, third, ... one stands, as a chart's axis thins its labels: the fewest left out that
    // keep each clear of the next.
    const auto placeOf = [&](qsizetype i) {
        // The extra point gives the measured text a little room, and a label is never wider than
        // the chart itself.
        const double width = std::min(PhonePainter::textWidth(shared.categories[i].label, font) + 1, box.width());
        QRectF place(centreOf(i) - width / 2, plot.bottom() + 4, width, labelLine - 4);
        // Kept inside the chart at both ends.
        if (place.left() < box.left()) place.moveLeft(box.left());
        if (place.right() > box.right()) place.moveRight(box.right());
        return place;
    };
    // Tests one step width by walking the labels that would stand and asking for at least 4 points
    // between neighbours. It uses the same placeOf as the drawing, so labels pushed inwards at the
    // ends are judged where they really stand.
    const auto clearAt = [&](qsizetype every) {
        // Starting at minus infinity lets the first label pass whatever its place.
        double taken = -std::numeric_limits<double>::infinity();
        for (qsizetype i = 0; i < count; i += every) {
            const QRectF place = placeOf(i);
            if (place.left() < taken + 4) return false;
            taken = place.right();
        }
        return true;
    };
    // With slots of 30 and labels 40 wide, a step of 1 overlaps, while a step of 2 puts centres 60
    // apart and leaves 20 clear. The search ends at the latest when the step equals the count,
    // where only the first label is drawn.
    qsizetype every = 1;
    while (every < count && !clearAt(every)) ++every;
    for (qsizetype i = 0; i < count; i += every)
        p.text(placeOf(i), shared.categories[i].label, font, phone::grey(), Qt::AlignHCenter | Qt::AlignTop);
}

// Lays the tiles out row by row in square cells, shifted up by the scroll offset, and gives each
// visible one a hit area. A width of 320 with 3 columns gives tiles of (320 - 4 - 16) / 3 = 100,
// and rows of 108, or 128 with captions.
void paintPhotoGrid(PhonePainter& p, const std::shared_ptr<KPhotoGrid>& grid, const QRectF& box)
{
    const auto tiles = ControlValues::photoTiles(*grid, p.context());
    // A column count of 0 or less is taken as 1, since it divides both the width and the number of
    // tiles.
    const qint64 columns = std::max<qint64>(grid->columns, 1);
    const double tile = std::max((box.width() - 4 - (columns - 1) * 8.0) / columns, 1.0);
    const auto selected = ControlValues::selectedRow(*grid, p.context());
    const double rowHeight = tile + 8 + (grid->captionColumn.isEmpty() ? 0 : 20);
    // Rounds up to whole rows: 7 tiles in 3 columns make (7 + 2) / 3 = 3 rows.
    const qint64 rows = (tiles.size() + columns - 1) / columns;
    const double content = rows == 0 ? 0 : 4 + rows * rowHeight + (rows - 1) * 10.0;
    // The grid scrolls only when a fixed height cannot hold every row, as laid out at the width of
    // the phone's form.
    const auto* store = p.context().store;
    const double formWidth = store ? PhoneGeometry::width(store->deviceSize()) - 32 : box.width();
    const bool scrolls = grid->fillsHeight || grid->height < BoardRenderer::photoGridNeededHeight(
                                                                 tiles.size(), grid->columns,
                                                                 !grid->captionColumn.isEmpty(), formWidth);
    // The offset is subtracted from every cell's top below, while the box that clips them stays
    // where it is.
    const double scrolled = p.scrollingPart(box, grid, content, scrolls);
    QPainter& painter = p.painter();
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    // The hit clip is narrowed together with the painter's clip, so a tile partly scrolled out
    // takes taps only where it shows. The earlier hit clip is kept and must be put back after the
    // loop, or the controls painted next would inherit this one.
    const auto outerHitClip = p.narrowHitClip(box);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const qint64 row = i / columns, column = i % columns;
        const double captionHeight = tiles[i].caption.isEmpty() ? 0 : 20;
        const QRectF cell(box.left() + 2 + column * (tile + 8),
                          box.top() + 2 + row * (rowHeight + 10) - scrolled, tile, rowHeight);
        // Tiles run from top to bottom, so one above the box is skipped, but the first one below
        // it ends the loop.
        if (cell.bottom() < box.top()) continue;
        if (cell.top() > box.bottom()) break;
        if (selected == tiles[i].id) p.roundedRect(cell, 12, phone::withAlpha(phone::tint(), 0.12));
        const QRectF square(cell.left() + 4, cell.top() + 4, tile - 8, tile - 8);
        p.roundedRect(square, 10, phone::fill());
        if (const auto picture = ControlValues::assetPicture(tiles[i].image, p.context())) {
            // The asset's picture fills its rounded square; a symbol name or a missing file
            // leaves the symbol.
            QPainterPath rounded;
            rounded.addRoundedRect(square, 10, 10);
            painter.save();
            painter.setClipPath(rounded, Qt::IntersectClip);
            // Scales the picture until it covers the square and centres it, so the longer side is
            // cut equally at both ends. A 200 by 100 picture in a square of 92 becomes 184 by 92
            // and loses 46 on the left and on the right.
            const QSizeF filled = QSizeF(picture->size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(square.center().x() - filled.width() / 2,
                                     square.center().y() - filled.height() / 2, filled.width(), filled.height()),
                              *picture);
            // Drops the rounded clip again; otherwise the caption under the square would be
            // clipped away.
            painter.restore();
        } else {
            p.symbol(square.adjusted(14, 14, -14, -14), tiles[i].image.isEmpty() ? u"photo"_qs : tiles[i].image,
                     std::max(8.0, (tile - 36) * 0.6), phone::tint());
        }
        if (captionHeight > 0)
            p.text(QRectF(cell.left(), square.bottom() + 4, tile, 16), tiles[i].caption,
                   PhonePainter::font(12), phone::grey(), Qt::AlignHCenter | Qt::AlignTop);
        // The hit carries the tile's id rather than its position, the same value the selection is
        // compared with above. It covers the whole cell, caption included.
        p.hit({.rect = cell, .action = Hit::boardRow, .object = grid, .index = tiles[i].id});
    }
    p.setHitClip(outerHitClip);
    painter.restore();
}

} // namespace

bool BoardRenderer::handles(const KelvasterObject& object)
{
    return boardOf(object).has_value();
}

// Adds up rows, 10 between rows and a margin of 4. For 7 tiles in 3 columns with captions at a
// form width of 320, a tile is (320 - 20) / 3 = 100 and a row 128, so the result is 20 + 384 + 4 =
// 408. No tiles need no height.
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

// The 8 added under a caption is the same gap paint passes to captionLine; change both together,
// or the board will no longer fit the height reserved for it.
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
            // Lanes can only raise the height: a chart set taller than its lanes need keeps its
            // own height.
            if (layout.lanes.size() < 61) content = std::max(content, layout.height);
        }
    }
    return (caption > 0 ? caption + 8 : 0) + content;
}

// The object must not be null, as it is dereferenced at once. The shared pointer is passed on to
// every painter but the chart's, which needs only the values and registers no hit areas here.
void BoardRenderer::paint(PhonePainter& p, const KelvasterObjectPtr& object, const QRectF& rect)
{
    const auto board = boardOf(*object);
    if (!board) return;
    const QRectF box = ControlRenderer::captionLine(p, board->caption, rect, 8);
    if (const auto chart = std::dynamic_pointer_cast<KChart>(object)) return paintChart(p, *chart, box);
    if (const auto grid = std::dynamic_pointer_cast<KPhotoGrid>(object)) return paintPhotoGrid(p, grid, box);
    if (const auto canvas = std::dynamic_pointer_cast<KCanvas>(object))
        return TableBoardControls::paintShapes(p, canvas, box);
    if (const auto gantt = std::dynamic_pointer_cast<KGantt>(object))
        return TableBoardControls::paintGantt(p, gantt, box);
    if (const auto document = std::dynamic_pointer_cast<KDocument>(object))
        return TableBoardControls::paintDocument(p, document, box);
    if (const auto map = std::dynamic_pointer_cast<KMap>(object)) return RichBoardControls::paintMap(p, map, box);
    if (const auto model = std::dynamic_pointer_cast<KModel>(object))
        return RichBoardControls::paintModel(p, model, box);
    if (const auto camera = std::dynamic_pointer_cast<KCamera>(object))
        return RichBoardControls::paintCamera(p, camera, box);
}

} // namespace kv
