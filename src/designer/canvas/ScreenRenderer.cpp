/*
 * Lays out and paints one phone screen and records where it can be clicked. `paint` gets the
 * form's column from `formColumn` and the rows from `layoutForm`, draws the form clipped to that
 * column, then the top bars, the tab bar and the home indicator over it. Hits are recorded in the
 * same pass, so the order of drawing also sets the order of hits. In preview, questions such as
 * the chosen tab or the way back are answered by the runtime, in design by the project. The
 * returned layout gives the caller the row rectangles, drop spots and hit ranges of that very
 * drawing.
 */
#include "designer/canvas/ScreenRenderer.h"

#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/HexColor.h"
#include "designer/canvas/AreaViews.h"
#include "designer/canvas/ControlRenderer.h"
#include "designer/canvas/PhoneGeometry.h"
#include "designer/kit/Symbol.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QFontMetricsF>

namespace kv {

namespace {

using W = PhonePainter::Weight;
using Hit = CanvasHit::Action;

// Drop zones above the first and below the last field, present in design only. The lower one
// shrinks to 12 when a field stretches, leaving that field the room.
constexpr double topStrip = 6;
constexpr double bottomZone = 44;
constexpr double stretchedBottomZone = 12;

void insertionMarker(PhonePainter& p, double left, double right, double centreY)
{
    // Reaches 2 beyond both ends: from 16 to 304 it covers 14 to 306. The pale halo adds another
    // 1.5 on each side.
    const QRectF marker(left - 2, centreY - 1.5, right - left + 4, 3);
    p.capsule(marker.adjusted(-1.5, -1.5, 1.5, 1.5), phone::withAlpha(phone::selection(), 0.25));
    p.capsule(marker, phone::selection());
}

// An icon wins over the caption, and an empty icon name counts as none. Measuring and drawing both
// use this text, so the widths agree.
QString barButtonText(const KBarButton& button)
{
    return button.icon && !button.icon->isEmpty() ? Symbol::phoneGlyph(*button.icon) : button.caption;
}

} // namespace

// Places the column in viewport coordinates. Take design mode, a viewport 600 high, spacing 10 and
// two fields of 50: the parts 6, 50, 50 and 44 with three gaps and 36 of padding make 216. The
// remaining 384 go to the bottom zone, the fields start at 34 and 94, and the zone runs from 154
// to 582.
FormLayout ScreenRenderer::layoutForm(const KScreen& screen, const QRectF& viewport,
                                      const CanvasContext& context, double scrollOffset)
{
    FormLayout layout;
    layout.viewport = viewport;
    const auto& form = *screen.scrollForm;
    const bool design = !context.isPreview();
    const double spacing = form.spacing;
    const double left = viewport.left() + 16, width = std::max(0.0, viewport.width() - 32);
    // The first field that fills the height gets the spare room; a later one keeps its ideal
    // height.
    for (qsizetype i = 0; i < form.fields.size(); ++i)
        if (form.fields[i]->fillsHeight) {
            layout.stretching = i;
            break;
        }
    QList<double> heights;
    for (const auto& field : form.fields)
        heights.append(ControlRenderer::idealHeight(*field, width, context));
    // The column's parts in order, each with its height; the stack puts the spacing between them.
    QList<double> parts;
    if (design) parts.append(topStrip);
    for (double h : heights)
        parts.append(h);
    // Room for the hint of an empty form, 148 in all. It counts in play too, where `paint` draws
    // no hint.
    const double hint = form.fields.isEmpty() ? 50 + 24 + 6 + 18 + 50 : 0;
    if (form.fields.isEmpty()) parts.append(hint);
    const double zone = layout.stretching ? stretchedBottomZone : bottomZone;
    if (design) parts.append(zone);
    double content = 36;
    for (double h : parts)
        content += h;
    content += std::max<qsizetype>(parts.size() - 1, 0) * spacing;
    double extra = 0;
    // Spare height goes to one place: the stretching field if there is one, otherwise the bottom
    // zone in design. In play without a stretching field, the content height may stay below the
    // viewport's. Content taller than the viewport leaves nothing to share out.
    if (layout.stretching) extra = std::max(0.0, viewport.height() - content);
    double bottomExtra = 0;
    if (!layout.stretching && design) bottomExtra = std::max(0.0, viewport.height() - content);
    layout.contentHeight = content + extra + bottomExtra;

    // Subtracting the scroll offset here puts rows and drop spots where they are seen, so callers
    // must not subtract it again.
    double y = viewport.top() + 18 - scrollOffset;
    const auto spot = [&](const QRectF& rect, qint64 index) {
        // Each spot grows by 16 to the column's edges and by half the spacing up and down, so
        // neighbours meet without a gap. With spacing 10, rows at 34 to 84 and 94 to 144 give
        // spots of 29 to 89 and 89 to 149.
        layout.dropSpots.append({rect.adjusted(-16, -spacing / 2, 16, spacing / 2), index});
    };
    if (design) {
        spot(QRectF(left, y, width, topStrip), 0);
        y += topStrip + spacing;
    }
    for (qsizetype i = 0; i < form.fields.size(); ++i) {
        double h = heights[i];
        if (layout.stretching == i) h += extra;
        const QRectF row(left, y, width, h);
        layout.fields.append(row);
        // An index says where the new field goes in: the strip above is 0, the spot on field i
        // means after it, so i + 1. The bottom zone appends and shares its index with the last
        // field's spot.
        if (design) spot(row, i + 1);
        y += h + spacing;
    }
    if (form.fields.isEmpty()) y += hint + spacing;
    if (design) spot(QRectF(left, y, width, zone + bottomExtra), form.fields.size());
    return layout;
}

// In play the navigation stack alone decides, whatever the bar's own setting. In design the
// setting must be on and some screen must open this one.
bool ScreenRenderer::backButtonShown(const KNavigationBar& bar, const CanvasContext& context)
{
    if (context.isPreview()) {
        const auto* runtime = context.runtime();
        return runtime && runtime->navigationStack().size() > 1;
    }
    return bar.showsBackButton && context.store && context.screen &&
           context.store->project()->screenOpening(*context.screen);
}

QString ScreenRenderer::backTitle(const CanvasContext& context)
{
    if (!context.store || !context.screen) return u"Back"_qs;
    // In play the back button names the screen it goes back to, as in design and on the phone.
    if (context.isPreview()) {
        const auto* runtime = context.runtime();
        if (!runtime || runtime->navigationStack().size() < 2) return u"Back"_qs;
        // The shown screen is last on the stack, so the one before it is at size - 2: with two
        // entries that is index 0. The size check above keeps the index valid.
        const auto& stack = runtime->navigationStack();
        const auto before = context.store->project()->screen(stack.at(stack.size() - 2));
        return before && before->navigationBar && !before->navigationBar->title.isEmpty()
                   ? before->navigationBar->title
                   : u"Back"_qs;
    }
    const auto opener = context.store->project()->screenOpening(*context.screen);
    return opener ? opener->navigationBar->title : u"Back"_qs;
}

// In play the runtime keeps its own choice of tab; the bar's `selectedIndex` is the one stored in
// the design.
qint64 ScreenRenderer::selectedTab(const KTabBar& bar, const CanvasContext& context)
{
    if (!context.isPreview()) return bar.selectedIndex;
    const auto* runtime = context.runtime();
    return runtime ? runtime->shownTab(bar) : bar.selectedIndex;
}

// Null means no tab bar. `formColumn` and `paint` both ask here, so the height left free and the
// bar drawn agree. In play the runtime's answer replaces the screen's own bar.
std::shared_ptr<KTabBar> ScreenRenderer::shownTabBar(const KScreen& screen, const CanvasContext& context)
{
    const auto own = screen.showTabBar && screen.tabBar ? screen.tabBar : nullptr;
    if (!context.isPreview() || !context.store) return own;
    const auto* runtime = context.runtime();
    return runtime ? runtime->tabBarOnShow(*context.store->project(), screen) : own;
}

void ScreenRenderer::paintStatusBar(PhonePainter& p, DeviceSize size, const QRectF& rect)
{
    const bool home = PhoneGeometry::hasHomeButton(size);
    const double side = PhoneGeometry::sideWidth(size);
    const double padding = home ? 10 : 6;
    // The row takes the lower part of the status bar; the difference of the two heights stays
    // empty above it.
    const double above = PhoneGeometry::statusBarHeight(size) - PhoneGeometry::topInset(size);
    const QRectF row(rect.left() + padding, rect.top() + above, rect.width() - 2 * padding,
                     PhoneGeometry::topInset(size));
    p.text(QRectF(row.left(), row.top(), side, row.height()), u"9:41"_qs,
           PhonePainter::font(home ? 12 : 15, W::semibold), phone::ink(), Qt::AlignCenter);
    const double symbolSize = home ? 11 : 13;
    const QFont font = PhonePainter::font(symbolSize, W::medium);
    const QStringList names = {u"cellularbars"_qs, u"wifi"_qs, u"battery.75"_qs};
    // The 10 is the two gaps of 5 between three symbols. With glyphs of 18, 17 and 25 the group is
    // 70 wide, and in a side of 100 it starts 15 in.
    double width = 10;
    for (const auto& name : names)
        width += PhonePainter::textWidth(Symbol::phoneGlyph(name), font);
    double x = row.right() - side + (side - width) / 2;
    for (const auto& name : names) {
        const double w = PhonePainter::textWidth(Symbol::phoneGlyph(name), font);
        p.symbol(QRectF(x, row.top(), w, row.height()), name, symbolSize, phone::ink(), W::medium);
        x += w + 5;
    }
}

void ScreenRenderer::paintHomeIndicator(PhonePainter& p, DeviceSize size, const QRectF& rect)
{
    // Phones with a home button have no indicator, so nothing is drawn.
    if (PhoneGeometry::hasHomeButton(size)) return;
    p.capsule(QRectF(rect.center().x() - 70, rect.center().y() - 2.5, 140, 5),
              phone::withAlpha(phone::ink(), 0.85));
}

// Works from the outside in: back and left buttons first, then the right group is measured, and
// the title gets what is left between them.
void ScreenRenderer::paintNavigationBar(PhonePainter& p, const std::shared_ptr<KNavigationBar>& bar,
                                        const QRectF& rect)
{
    const auto& context = p.context();
    const bool preview = p.isPreview();
    // The bar's own frame lies under its buttons, so a click on a button reaches the button.
    p.selectHit(rect, bar);
    const QRectF inner = rect.adjusted(16, 0, -16, 0);
    const QColor tint = colorFromHex(bar->tintColor);
    double x = inner.left();
    if (backButtonShown(*bar, context)) {
        const QFont font = PhonePainter::font(17);
        const QString title = backTitle(context);
        const double chevron = PhonePainter::textWidth(Symbol::phoneGlyph(u"chevron.left"_qs),
                                                       PhonePainter::font(16, W::medium));
        const double width = chevron + 3 + PhonePainter::textWidth(title, font);
        const QRectF button(x, rect.top(), width, rect.height());
        QPainter& painter = p.painter();
        painter.save();
        // Multiplied with the current opacity, so a dimmed surrounding stays dimmed. The button is
        // paler in design because it is not a control placed there; the hit's text explains this.
        painter.setOpacity(painter.opacity() * (preview ? 1 : 0.55));
        p.symbol(QRectF(x, rect.top(), chevron, rect.height()), u"chevron.left"_qs, 16, tint, W::medium);
        p.text(QRectF(x + chevron + 3, rect.top(), width - chevron - 3, rect.height()), title, font, tint);
        painter.restore();
        p.hit({.rect = button,
               .action = Hit::back,
               .object = bar,
               .text = u"iOS draws this because another screen opens this one."_qs});
        x += width + 12;
    }
    // Returns the button's width so that both loops can step on by it plus a gap of 12.
    const auto drawButton = [&](const std::shared_ptr<KBarButton>& button, double left) {
        const QFont font =
            PhonePainter::font(17, button->style == BarButtonStyle::done ? W::medium : W::regular);
        const QString text = barButtonText(*button);
        const double width = PhonePainter::textWidth(text, font);
        const QRectF box(left, rect.top(), width, rect.height());
        const QColor colour = isEffectivelyEnabled(*button, context) ? tint : phone::grey();
        QPainter& painter = p.painter();
        painter.save();
        // A hidden button disappears in play and is faint in design, but its width is still
        // returned, so the others keep their places.
        if (!isEffectivelyVisible(*button, context))
            painter.setOpacity(painter.opacity() * (preview ? 0 : 0.35));
        p.text(box, text, font, colour, Qt::AlignCenter);
        painter.restore();
        if (preview) p.hit({.rect = box, .action = Hit::barButton, .object = button});
        p.selectable(box, button, 6, -5);
        return width;
    };
    for (const auto& button : bar->leftButtons)
        x += drawButton(button, x) + 12;
    // The right group is drawn from left to right, so its total width must be known first. Widths
    // of 40 and 30 with one gap make 82, and with an inner edge at 304 the group starts at 222.
    double rightWidth = 0;
    QList<double> widths;
    for (const auto& button : bar->rightButtons) {
        const QFont font =
            PhonePainter::font(17, button->style == BarButtonStyle::done ? W::medium : W::regular);
        widths.append(PhonePainter::textWidth(barButtonText(*button), font));
        rightWidth += widths.last();
    }
    rightWidth += std::max<qsizetype>(bar->rightButtons.size() - 1, 0) * 12;
    // When space runs out, the group starts 8 after `x` and runs past the right margin instead of
    // covering the left buttons.
    double right = std::max(x + 8, inner.right() - rightWidth);
    // The title stays centred while it fits between the buttons; otherwise it moves aside or is
    // shortened, so that it never lies under a button.
    const double titleLeft = x > inner.left() ? x - 12 + 8 : inner.left();
    const double titleRight = bar->rightButtons.isEmpty() ? inner.right() : right - 8;
    paintNavigationTitle(p, bar->title, QRectF(titleLeft, rect.top(), titleRight - titleLeft, rect.height()),
                         inner.center().x());
    for (qsizetype i = 0; i < bar->rightButtons.size(); ++i)
        right += drawButton(bar->rightButtons[i], right) + 12;
    p.outlineIfSelected(rect, *bar, 6, -1);
}

void ScreenRenderer::paintNavigationTitle(PhonePainter& p, const QString& title, const QRectF& room,
                                          double centre)
{
    // Crowded buttons can leave a room of no or negative width; the title is then left out.
    if (title.isEmpty() || room.width() <= 0) return;
    const QFont font = PhonePainter::font(17, W::medium);
    const double width = PhonePainter::textWidth(title, font);
    if (width <= room.width()) {
        // Centred on the bar, then pushed into the room: a title 100 wide around 160 would start
        // at 110, but a room from 96 to 200 moves it to 100. The width check above keeps the lower
        // limit of the clamp from exceeding the upper.
        const double left = std::clamp(centre - width / 2, room.left(), room.right() - width);
        p.text(QRectF(left, room.top(), width, room.height()), title, font, phone::ink(), Qt::AlignCenter);
        return;
    }
    const QString shortened = QFontMetricsF(font).elidedText(title, Qt::ElideRight, room.width());
    p.text(room, shortened, font, phone::ink(), Qt::AlignLeft | Qt::AlignVCenter);
}

void ScreenRenderer::paintTabBar(PhonePainter& p, const std::shared_ptr<KTabBar>& bar, const QRectF& rect)
{
    QPainter& painter = p.painter();
    painter.fillRect(rect, phone::bar());
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), 1),
                     phone::withAlpha(phone::separator(), 0.7));
    p.selectHit(rect, bar);
    // Handled apart from the rest because the share per tab is divided by the number of items.
    if (bar->items.isEmpty()) {
        p.text(rect, u"No tabs"_qs, PhonePainter::font(12), phone::grey(), Qt::AlignCenter);
    } else {
        const qint64 selected = selectedTab(*bar, p.context());
        const double width = rect.width() / bar->items.size();
        const double captionHeight = PhonePainter::lineHeight(PhonePainter::font(10));
        // Symbol, gap and caption as one block, centred in the bar's height; the 27 below is its
        // first 24 + 3.
        const double stack = 24 + 3 + captionHeight;
        for (qsizetype i = 0; i < bar->items.size(); ++i) {
            const auto& item = bar->items[i];
            const QRectF box(rect.left() + i * width, rect.top(), width, rect.height());
            const QColor colour = i == selected ? phone::tint() : phone::grey();
            const double top = box.center().y() - stack / 2;
            p.symbol(QRectF(box.left(), top, box.width(), 24), item->icon, 20, colour);
            p.text(QRectF(box.left(), top + 27, box.width(), captionHeight), item->caption,
                   PhonePainter::font(10), colour, Qt::AlignHCenter | Qt::AlignTop);
            // In play the tab's whole share reacts, while picking in design uses the narrower box
            // below. A caption 30 wide gives a box of 42, a caption of 15 gives 36, and neither
            // exceeds the share.
            if (p.isPreview()) p.hit({.rect = box, .action = Hit::tab, .object = bar, .index = i});
            // A tab is picked by its symbol and caption; the bar around them picks the bar, which
            // a tab's whole share of it left no room for.
            const double tabWidth =
                std::min(box.width(), std::max(24.0, PhonePainter::textWidth(item->caption, PhonePainter::font(10))) + 12);
            const QRectF tab(box.center().x() - tabWidth / 2, top - 2, tabWidth, stack + 4);
            p.selectable(tab, item, 6, -2);
        }
    }
    p.outlineIfSelected(rect, *bar, 6, -1);
}

// The room between the bars, never of negative height. What is added here must match what `paint`
// draws above and below, or the bars would cover fields or leave a gap.
QRectF ScreenRenderer::formColumn(const KScreen& screen, const QRectF& rect, const CanvasContext& context,
                                  DeviceSize size)
{
    const auto area = AreaViews::currentArea(context);
    double topHeight = PhoneGeometry::statusBarHeight(size);
    if (screen.showNavigationBar) topHeight += navigationBarHeight;
    if (area) topHeight += AreaViews::exitPillSize(*area).height() + 6;
    double bottomHeight = PhoneGeometry::homeIndicatorHeight(size);
    // An area with tabs of its own replaces the screen's tab bar; one without tabs leaves it in
    // place. `paint` makes the same choice.
    if (area && !area->tabs.isEmpty())
        bottomHeight += AreaViews::tabBarHeight();
    else if (shownTabBar(screen, context))
        bottomHeight += tabBarHeight;
    return QRectF(rect.left(), rect.top() + topHeight, rect.width(),
                  std::max(0.0, rect.height() - topHeight - bottomHeight));
}

FormLayout ScreenRenderer::paint(PhonePainter& p, const KScreenPtr& screen, const QRectF& rect,
                                 const Options& options)
{
    QPainter& painter = p.painter();
    const auto& context = p.context();
    const bool design = !context.isPreview();
    const DeviceSize size = options.size;
    // With `options.only` set, parts outside that rectangle are skipped, but the layout is still
    // worked out in full.
    const auto meets = [&options](const QRectF& part) {
        return !options.only || part.intersects(*options.only);
    };
    painter.fillRect(rect, phone::white());

    const auto area = AreaViews::currentArea(context);
    const bool areaTabs = area && !area->tabs.isEmpty();
    const auto tabs = areaTabs ? nullptr : shownTabBar(*screen, context);
    // The form first, clipped to its column, so the bars lie over anything scrolled beneath them.
    const QRectF column = formColumn(*screen, rect, context, size);
    const double topHeight = column.top() - rect.top();
    painter.fillRect(column, phone::grouped());
    FormLayout layout = layoutForm(*screen, column, context, options.scrollOffset);
    // Kept to be put back before the bars are drawn, since their hits lie outside the column.
    const auto previousClip = p.hitClip();
    p.setHitClip(column);
    p.selectHit(column, screen->scrollForm);
    painter.save();
    painter.setClipRect(column, Qt::IntersectClip);
    const auto& fields = screen->scrollForm->fields;
    const bool dimmed = design && options.dropIndex.has_value();
    // Marks where the fields' hits begin; `hitsAfter` closes the range before any bar adds its
    // own. A caller can thus tell the hits of the form's fields from the rest.
    layout.hitsBefore = p.hitCount();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QRectF& row = layout.fields[i];
        // Fields may draw a little beyond their row, so the test uses the wider reach; otherwise
        // an overhanging edge would vanish at the column's border.
        const QRectF reach = row.adjusted(-fieldOverhang, -fieldOverhang, fieldOverhang, fieldOverhang);
        if (!reach.intersects(column) || (options.only && !reach.intersects(*options.only))) {
            // The empty entry keeps `fieldHits` in line with `fields`, index by index.
            layout.fieldHits.append(std::nullopt);
            continue;
        }
        const qsizetype first = p.hitCount();
        painter.save();
        if (dimmed) painter.setOpacity(painter.opacity() * 0.85);
        ControlRenderer::paint(p, fields[i], row);
        painter.restore();
        // A half-open range: if the count was 5 and the field added 3 hits, the pair is (5, 8) and
        // the next painted field starts at 8.
        layout.fieldHits.append(std::pair(first, p.hitCount()));
    }
    layout.hitsAfter = p.hitCount();
    // The hint to drag controls in is the designer's; a played screen without fields is just empty.
    if (fields.isEmpty() && !options.only && design) {
        // Follows `layoutForm`: 18 of padding, the strip of 6, the spacing and the hint's upper
        // 50. With spacing 10 and no scrolling the symbol starts 84 below the column's top.
        const double top = column.top() + 18 - options.scrollOffset +
                           (design ? topStrip + screen->scrollForm->spacing : 0) + 50;
        p.symbol(QRectF(column.left(), top, column.width(), 30), u"square.dashed"_qs, 24, phone::grey(),
                 W::light);
        p.text(QRectF(column.left(), top + 30 + 6, column.width(), 18),
               u"Drag controls in from the palette"_qs, PhonePainter::font(14), phone::grey(),
               Qt::AlignHCenter | Qt::AlignTop);
    }
    if (design && options.dropIndex) {
        const qint64 index = *options.dropIndex;
        const double left = column.left() + 16, right = column.right() - 16;
        for (const DropSpot& spot : layout.dropSpots) {
            if (spot.index != index) continue;
            const double spacing = screen->scrollForm->spacing;
            // Takes back the growth added in `layoutForm`, so a spot of 29 to 89 at spacing 10
            // becomes the row of 34 to 84 again. Both places must change together.
            const QRectF own = spot.rect.adjusted(16, spacing / 2, -16, -spacing / 2);
            if (index == 0 && spot.rect == layout.dropSpots.first().rect)
                insertionMarker(p, left, right, own.center().y());
            else if (spot.rect == layout.dropSpots.last().rect)
                insertionMarker(p, left, right, own.top());
            else
                insertionMarker(p, left, right, own.bottom());
        }
    }
    // Lifts the column's clip; with it still set, the bars would not show.
    painter.restore();
    p.setHitClip(previousClip);

    // The top group.
    const QRectF top(rect.left(), rect.top(), rect.width(), topHeight);
    if (meets(top)) {
        painter.fillRect(top, phone::bar());
        paintStatusBar(p, size,
                       QRectF(rect.left(), rect.top(), rect.width(), PhoneGeometry::statusBarHeight(size)));
        double y = rect.top() + PhoneGeometry::statusBarHeight(size);
        if (screen->showNavigationBar) {
            paintNavigationBar(p, screen->navigationBar,
                               QRectF(rect.left(), y, rect.width(), navigationBarHeight));
            y += navigationBarHeight;
        }
        if (area) AreaViews::paintExitPill(p, *area, QPointF(rect.left() + 12, y));
        painter.fillRect(QRectF(rect.left(), top.bottom() - 1, rect.width(), 1),
                         phone::withAlpha(phone::separator(), 0.7));
    }

    // The tab bar and the home indicator.
    double bottom = column.bottom();
    // The strip from the column's end to the phone's edge. `bottom` then moves down past whichever
    // tab bar was drawn, so the indicator lands beneath it.
    if (meets(QRectF(rect.left(), bottom, rect.width(), rect.bottom() - bottom))) {
        if (areaTabs) {
            AreaViews::paintTabBar(p, *area,
                                   QRectF(rect.left(), bottom, rect.width(), AreaViews::tabBarHeight()));
            bottom += AreaViews::tabBarHeight();
        } else if (tabs) {
            paintTabBar(p, tabs, QRectF(rect.left(), bottom, rect.width(), tabBarHeight));
            bottom += tabBarHeight;
        }
        paintHomeIndicator(
            p, size, QRectF(rect.left(), bottom, rect.width(), PhoneGeometry::homeIndicatorHeight(size)));
    }

    // Drawn last so that neither the form nor the bars cover the frame of a selected screen.
    if (design && context.store && context.store->isSelected(*screen)) {
        painter.setPen(QPen(phone::selection(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
    return layout;
}

} // namespace kv
