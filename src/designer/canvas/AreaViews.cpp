/*
 * Measures and paints the area cards, cover, tab bar and exit pill from the project's areas,
 * holding no state of its own between calls. What differs between design and preview comes from
 * the canvas context: the runtime tells which area is entered, which screen is on top and how many
 * rows a table has. Sizes are worked out apart from the painting, so each measuring method and its
 * painter must keep the same paddings and gaps. Painting also records hit rectangles, through
 * which a tap later finds its card, tab or pill.
 */
#include "designer/canvas/AreaViews.h"
#include "designer/kit/Symbol.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/HexColor.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QLinearGradient>
#include <QLocale>
#include <QPainterPath>

namespace kv {

namespace {

using W = PhonePainter::Weight;
using Hit = CanvasHit::Action;

QColor tintOf(const AppArea& area, double opacity = 1)
{
    return phone::withAlpha(colorFromHex(area.tint), opacity);
}

// Without a store the list is empty, which gridHeight and paintGrid both treat as a grid with no
// areas.
QList<std::shared_ptr<AppArea>> shownAreas(const KAreaGrid& grid, const CanvasContext& context)
{
    if (!context.store) return {};
    return grid.shownAreas(context.store->project()->areas);
}

// The pill is the text plus 8 on either side, centred on the anchor's height; alignRight picks the
// anchor edge it sits against. The rows branch of paintCard works out this width again, so font
// and padding must change in both places.
void paintBadge(PhonePainter& p, qint64 count, const QRectF& anchor, bool alignRight)
{
    const QFont font = PhonePainter::font(12, W::semibold);
    const QString text = QLocale().toString(count);
    const double width = PhonePainter::textWidth(text, font) + 16;
    const double height = PhonePainter::lineHeight(font) + 6;
    const QRectF pill(alignRight ? anchor.right() - width : anchor.left(), anchor.center().y() - height / 2,
                      width, height);
    p.capsule(pill, phone::withAlpha(phone::white(), 0.24));
    p.text(pill, text, font, phone::white(), Qt::AlignCenter);
}

void paintCard(PhonePainter& p, const AppArea& area, const KAreaGrid& grid, std::optional<qint64> badge,
               const QRectF& card)
{
    QPainter& painter = p.painter();
    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(card, 20, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tintOf(area, 0.3));
    // The shadow has to be painted before the clip is set, since the clip would cut off the 5
    // units that show below the card.
    painter.drawPath(shape.translated(0, 5));
    painter.setClipPath(shape, Qt::IntersectClip);
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0, tintOf(area, 0.97));
    gradient.setColorAt(1, tintOf(area, 0.7));
    painter.fillPath(shape, gradient);
    painter.setBrush(phone::withAlpha(phone::white(), 0.18));
    // The circle starts outside the card and the clip trims it, leaving a highlight that reaches
    // 90 to the right and 74 down from the top left corner.
    painter.drawEllipse(QRectF(card.left() - 30, card.top() - 46, 120, 120));
    painter.setBrush(Qt::NoBrush);
    const bool subtitle = grid.showsSubtitle && !area.subtitle.isEmpty();
    if (grid.style == KAreaGrid::Style::cards) {
        const QRectF inner = card.adjusted(14, 14, -14, -14);
        p.symbol(QRectF(inner.left(), inner.top(), 36, 32), area.symbol, 25, phone::white(), W::semibold,
                 Qt::AlignLeft | Qt::AlignTop);
        if (badge) paintBadge(p, *badge, QRectF(inner.left(), inner.top(), inner.width(), 24), true);
        const QFont nameFont = PhonePainter::font(16, W::semibold);
        const QFont subFont = PhonePainter::font(12);
        // The subtitle takes the height it needs but two lines at most. Name and subtitle are
        // stacked up from the bottom edge, so a card without a subtitle has its name at the very
        // bottom.
        const double subHeight =
            subtitle ? std::min(PhonePainter::wrappedHeight(inner.width(), area.subtitle, subFont),
                                2 * PhonePainter::lineHeight(subFont))
                     : 0;
        const double nameHeight = PhonePainter::lineHeight(nameFont);
        p.text(QRectF(inner.left(), inner.bottom() - subHeight - nameHeight, inner.width(), nameHeight),
               area.name, nameFont, phone::white());
        if (subtitle) {
            // Multiplies the current opacity rather than replacing it, so a card painted half
            // transparent stays so. It holds until the restore at the end, so anything painted
            // after the subtitle here would be dimmed too.
            painter.setOpacity(painter.opacity() * 0.85);
            p.wrappedText(QRectF(inner.left(), inner.bottom() - subHeight, inner.width(), subHeight),
                          area.subtitle, subFont, phone::white());
        }
    } else {
        const QRectF inner = card.adjusted(14, 0, -14, 0);
        p.symbol(QRectF(inner.left(), inner.top(), 32, inner.height()), area.symbol, 20, phone::white(),
                 W::semibold);
        const QFont nameFont = PhonePainter::font(16, W::semibold);
        const double textLeft = inner.left() + 32 + 12;
        const double chevron = 12;
        // Text ends 12 before the chevron, and a badge takes its own width and another 12. In a
        // card from 0 to 300, inner runs from 14 to 286, text starts at 58 and right is 262; a
        // badge text 20 wide lowers right to 214.
        double right = inner.right() - chevron - 12;
        if (badge) {
            paintBadge(p, *badge, QRectF(textLeft, inner.top(), right - textLeft, inner.height()), true);
            right -=
                PhonePainter::textWidth(QLocale().toString(*badge), PhonePainter::font(12, W::semibold)) +
                16 + 12;
        }
        const double nameHeight = PhonePainter::lineHeight(nameFont);
        // The extra 1 is the gap between name and subtitle; it counts in the centring and is taken
        // off again for the subtitle's own box.
        const double subHeight = subtitle ? PhonePainter::lineHeight(PhonePainter::font(12)) + 1 : 0;
        const double top = inner.center().y() - (nameHeight + subHeight) / 2;
        p.text(QRectF(textLeft, top, right - textLeft, nameHeight), area.name, nameFont, phone::white());
        if (subtitle)
            p.text(QRectF(textLeft, top + nameHeight + 1, right - textLeft, subHeight - 1), area.subtitle,
                   PhonePainter::font(12), phone::withAlpha(phone::white(), 0.85));
        p.symbol(QRectF(inner.right() - chevron, inner.top(), chevron, inner.height()), u"chevron.right"_qs,
                 12, phone::withAlpha(phone::white(), 0.7), W::bold);
    }
    painter.restore();
}

} // namespace

std::shared_ptr<AppArea> AreaViews::currentArea(const CanvasContext& context)
{
    // Null outside preview, before any area is entered, and when the entered id is no longer among
    // the project's areas.
    if (!context.isPreview()) return nullptr;
    const auto* runtime = context.runtime();
    if (!runtime || !runtime->currentAreaID()) return nullptr;
    for (const auto& area : context.store->project()->areas)
        if (area->id == *runtime->currentAreaID()) return area;
    return nullptr;
}

std::optional<qint64> AreaViews::badgeCount(const AppArea& area, const CanvasContext& context)
{
    if (area.badgeTable.isEmpty() || !context.store) return std::nullopt;
    // A table name missing from the schema leaves 0, so the badge still shows. Otherwise the
    // largest figure wins: 120 known rows, 5 sample rows and 121 rows in the running preview give
    // 121.
    qint64 count = 0;
    if (const auto table = context.store->project()->schema.table(area.badgeTable))
        count = std::max<qint64>(table->source.knownRowCount, table->sampleRows.size());
    if (context.isPreview())
        if (const auto* runtime = context.runtime())
            count = std::max(count, runtime->tableRowCount(area.badgeTable));
    return count;
}

double AreaViews::cardHeight(const KAreaGrid& grid)
{
    if (grid.style == KAreaGrid::Style::rows) return 68;
    // The grid's switch decides, not the single area's subtitle, so all cards of a grid are
    // equally high.
    return grid.showsSubtitle ? 132 : 104;
}

double AreaViews::gridHeight(const KAreaGrid& grid, double, const CanvasContext& context)
{
    const auto areas = shownAreas(grid, context);
    if (areas.isEmpty()) return 90;
    const qsizetype columns = grid.style == KAreaGrid::Style::rows ? 1 : std::max<qint64>(grid.columns, 1);
    // Rounds up to whole rows: 5 areas in 2 columns give (5 + 1) / 2 = 3 rows, and with cards 132
    // high 3 * 132 + 2 * 12 = 420. At least one column is assumed, which keeps the division valid.
    // paintGrid must use the same column rule and gap of 12.
    const qsizetype rows = (areas.size() + columns - 1) / columns;
    return rows * cardHeight(grid) + (rows - 1) * 12.0;
}

void AreaViews::paintGrid(PhonePainter& p, const std::shared_ptr<KAreaGrid>& grid, const QRectF& rect)
{
    const auto& context = p.context();
    const auto areas = shownAreas(*grid, context);
    if (areas.isEmpty()) {
        // At least 90 high, the height gridHeight reports for an empty grid.
        const QRectF box(rect.left(), rect.top(), rect.width(), std::max(rect.height(), 90.0));
        p.roundedRect(box, 20, phone::withAlpha(phone::fill(), 0.4));
        p.text(box, u"No areas yet — add them under App ▸ Areas"_qs, PhonePainter::font(14), phone::grey(),
               Qt::AlignCenter);
        return;
    }
    const qsizetype columns = grid->style == KAreaGrid::Style::rows ? 1 : std::max<qint64>(grid->columns, 1);
    const double width = (rect.width() - (columns - 1) * 12.0) / columns;
    const double height = cardHeight(*grid);
    const auto entered = currentArea(context);
    for (qsizetype i = 0; i < areas.size(); ++i) {
        // Fills row by row: with a width of 340 and 2 columns a card is 164 wide, and index 3
        // lands in column 1 of row 1, 176 from the left.
        const QRectF card(rect.left() + (i % columns) * (width + 12),
                          rect.top() + (i / columns) * (height + 12), width, height);
        // The entered area's card is left out but its cell stays empty, so the other cards don't
        // move. The hit's index counts within the shown areas, skipped card included, not within
        // the project's whole list.
        if (entered && entered->id == areas[i]->id) continue;
        paintCard(p, *areas[i], *grid, badgeCount(*areas[i], context), card);
        if (p.isPreview()) p.hit({.rect = card, .action = Hit::areaCard, .object = grid, .index = i});
    }
}

void AreaViews::paintCover(PhonePainter& p, const AppArea& area, const QRectF& rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, tintOf(area));
    gradient.setColorAt(1, tintOf(area, 0.82));
    p.painter().fillRect(rect, gradient);
    p.symbol(rect, area.symbol, 58, phone::withAlpha(phone::white(), 0.3), W::semibold);
}

double AreaViews::tabBarHeight()
{
    // Space above, icon, gap, caption line and space below; paintTabBar places its icon and
    // caption by the same figures.
    return 8 + 20 + 3 + PhonePainter::lineHeight(PhonePainter::font(10)) + 4;
}

void AreaViews::paintTabBar(PhonePainter& p, const AppArea& area, const QRectF& rect)
{
    QPainter& painter = p.painter();
    painter.fillRect(rect, phone::bar());
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), 1),
                     phone::withAlpha(phone::separator(), 0.7));
    // An area without tabs still gets the bar's background and top line; returning here also
    // avoids dividing by zero below.
    if (area.tabs.isEmpty()) return;
    const auto* runtime = p.context().runtime();
    // The screen on top of the preview's stack, none when nothing plays (a pointer: GCC 12 takes an
    // optional built in a conditional for one it may read uninitialised).
    const QUuid* shown =
        runtime && !runtime->navigationStack().isEmpty() ? &runtime->navigationStack().last() : nullptr;
    const double width = rect.width() / area.tabs.size();
    for (qsizetype i = 0; i < area.tabs.size(); ++i) {
        const auto& tab = area.tabs[i];
        const QRectF item(rect.left() + i * width, rect.top(), width, rect.height());
        // While screens are stacked, only a tab whose screen is on top is lit, so a screen that
        // belongs to no tab lights none. With no stack, the tabs without a screen are lit instead.
        const bool isShown = shown ? tab.screenID == *shown : !tab.screenID.has_value();
        const QColor colour = isShown ? tintOf(area) : phone::grey();
        p.symbol(QRectF(item.left(), item.top() + 8, item.width(), 24), tab.icon, 20, colour);
        // The icon's box is 24 high, 4 more than tabBarHeight counts for it; the 4 taken off here
        // puts the caption at 31, which is 8 + 20 + 3.
        p.text(QRectF(item.left(), item.top() + 8 + 24 + 3 - 4, item.width(),
                      PhonePainter::lineHeight(PhonePainter::font(10))),
               tab.caption, PhonePainter::font(10), colour, Qt::AlignHCenter | Qt::AlignTop);
        if (p.isPreview()) p.hit({.rect = item, .action = Hit::areaTab, .index = i});
    }
}

QSizeF AreaViews::exitPillSize(const AppArea& area)
{
    const QFont font = PhonePainter::font(12, W::semibold);
    const double glyph =
        PhonePainter::textWidth(Symbol::phoneGlyph(u"square.grid.2x2"_qs), PhonePainter::font(11, W::bold));
    // 10 at each end and 5 between glyph and name, the 25 that paintExitPill subtracts to get the
    // name's width back. A glyph of 12 and a name of 40 make 77, and 77 - 12 - 25 leaves 40.
    return {10 + glyph + 5 + PhonePainter::textWidth(area.name, font) + 10,
            PhonePainter::lineHeight(font) + 10};
}

void AreaViews::paintExitPill(PhonePainter& p, const AppArea& area, const QPointF& topLeft)
{
    const QSizeF size = exitPillSize(area);
    const QRectF pill(topLeft, size);
    p.capsule(pill, tintOf(area));
    const double glyph =
        PhonePainter::textWidth(Symbol::phoneGlyph(u"square.grid.2x2"_qs), PhonePainter::font(11, W::bold));
    p.symbol(QRectF(pill.left() + 10, pill.top(), glyph, pill.height()), u"square.grid.2x2"_qs, 11,
             phone::white(), W::bold);
    p.text(QRectF(pill.left() + 10 + glyph + 5, pill.top(), pill.width() - glyph - 25, pill.height()),
           area.name, PhonePainter::font(12, W::semibold), phone::white());
    // The hit carries neither object nor index, as leaving needs no target.
    p.hit({.rect = pill, .action = Hit::areaExit});
}

} // namespace kv
