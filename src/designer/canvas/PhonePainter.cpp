/*
 * Draws and measures the phone's content in canvas units and, beside the picture, fills two
 * optional lists in device coordinates: the places to click and the one-line texts. The static
 * measuring methods follow the same rules as the drawing ones, so a layout can be computed before
 * anything is painted. Frames, badges and scrolling parts all record their clicks through hit(),
 * which applies the hit clip and the painter's transform in force at that moment. Most drawing
 * calls leave their font, pen or brush on the painter, so each sets what it needs first.
 */
#include "designer/canvas/PhonePainter.h"

#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>
#include <QTextLayout>

namespace kv {

QFont PhonePainter::font(double size, Weight weight)
{
    QFont font;
    // Sized in pixels so that the screen's dots per inch play no part; Qt takes only whole sizes
    // above 0, so 8.4 becomes 8 and 0.3 becomes 1.
    font.setPixelSize(std::max(1, qRound(size)));
    switch (weight) {
    case Weight::light:
        font.setWeight(QFont::Light);
        break;
    case Weight::regular:
        font.setWeight(QFont::Normal);
        break;
    case Weight::medium:
        font.setWeight(QFont::Medium);
        break;
    case Weight::semibold:
        font.setWeight(QFont::DemiBold);
        break;
    case Weight::bold:
        font.setWeight(QFont::Bold);
        break;
    }
    return font;
}

double PhonePainter::textWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

namespace {

// The advance every digit takes in tabular text: the widest of the font's ten.
double digitCell(const QFontMetricsF& metrics)
{
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

// Narrower than QChar::isDigit, which accepts the digits of other scripts: digitCell measures only
// these ten, so the others stay in the ordinary runs.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double PhonePainter::tabularWidth(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double cell = digitCell(metrics);
    double width = 0;
    // The loop goes one past the end to flush the last run. "12:30" adds two cells, then the
    // colon's own advance together with a third cell, then the fourth.
    qsizetype runStart = 0;
    // Runs of other characters are measured whole, so their kerning is kept.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isAsciiDigit(text[i])) continue;
        if (i > runStart) width += metrics.horizontalAdvance(text.mid(runStart, i - runStart));
        if (i < text.size()) width += cell;
        runStart = i + 1;
    }
    return width;
}

void PhonePainter::tabularText(const QRectF& rect, const QString& text, const QFont& font,
                               const QColor& colour, Qt::Alignment alignment)
{
    if (text.isEmpty() || rect.width() <= 0) return;
    const QFontMetricsF metrics(font);
    const double cell = digitCell(metrics);
    // The text is split below just as tabularWidth splits it; a change to one needs the same in
    // the other, or right-aligned and centred numbers shift.
    const double width = tabularWidth(text, font);
    double x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = rect.center().x() - width / 2;
    const Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask;
    m_painter.setFont(font);
    m_painter.setPen(colour);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isAsciiDigit(text[i])) continue;
        if (i > runStart) {
            const QString run = text.mid(runStart, i - runStart);
            const double w = metrics.horizontalAdvance(run);
            // The extra unit keeps drawText, which clips to its rectangle, from shaving the run's
            // edge; x still moves on by w alone.
            m_painter.drawText(QRectF(x, rect.top(), w + 1, rect.height()),
                               static_cast<int>(Qt::AlignLeft | vertical) | Qt::TextSingleLine, run);
            x += w;
        }
        if (i < text.size()) {
            // Each digit is centred in its cell, as the tabular figures of a font are.
            m_painter.drawText(QRectF(x, rect.top(), cell, rect.height()),
                               static_cast<int>(Qt::AlignHCenter | vertical) | Qt::TextSingleLine,
                               QString(text[i]));
            x += cell;
        }
        runStart = i + 1;
    }
}

double PhonePainter::lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

void PhonePainter::text(const QRectF& rect, const QString& text, const QFont& font, const QColor& colour,
                        Qt::Alignment alignment)
{
    if (text.isEmpty() || rect.width() <= 0) return;
    m_painter.setFont(font);
    m_painter.setPen(colour);
    // The sink gets both the full text and this shortened one, so its reader can tell when
    // something was elided.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    m_painter.drawText(rect, static_cast<int>(alignment) | Qt::TextSingleLine, shown);
    if (m_texts) {
        // A text the glass or a scrolling part cuts off is scrolled, not squeezed: only texts
        // drawn whole inside the clip are told.
        const QRectF room = m_painter.transform().mapRect(rect);
        // clipBoundingRect is in the painter's own coordinates, so it is mapped to the device
        // before being compared with room. Shrinking room by 1 on each side forgives rounding at
        // the edges.
        if (m_painter.hasClipping() && !m_painter.transform()
                                            .mapRect(m_painter.clipBoundingRect())
                                            .contains(room.adjusted(1, 1, -1, -1)))
            return;
        m_texts->append({text, shown, font, m_painter.transform().m11(), room, {}});
    }
}

double PhonePainter::wrappedHeight(double width, const QString& text, const QFont& font)
{
    if (text.isEmpty()) return lineHeight(font);
    // The height of 1e6 leaves wrapping bound by the width alone, and the width is kept at 1 or
    // more. Empty text still takes one line.
    const QRectF bounds =
        QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), Qt::TextWordWrap, text);
    return std::max(bounds.height(), lineHeight(font));
}

void PhonePainter::wrappedText(const QRectF& rect, const QString& text, const QFont& font,
                               const QColor& colour, Qt::Alignment alignment)
{
    m_painter.setFont(font);
    m_painter.setPen(colour);
    m_painter.drawText(rect, static_cast<int>(alignment) | Qt::TextWordWrap, text);
}

void PhonePainter::symbol(const QRectF& rect, const QString& name, double size, const QColor& colour,
                          Weight weight, Qt::Alignment alignment)
{
    const QString glyph = Symbol::phoneGlyph(name);
    if (glyph.isEmpty()) return;
    m_painter.setFont(font(size, weight));
    m_painter.setPen(colour);
    m_painter.drawText(rect, static_cast<int>(alignment) | Qt::TextSingleLine, glyph);
}

void PhonePainter::roundedRect(const QRectF& rect, double radius, const QColor& fill)
{
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(fill);
    m_painter.drawRoundedRect(rect, radius, radius);
    // Clearing the brush keeps a later outline from being filled; the pen stays off, so whoever
    // strokes next must set one.
    m_painter.setBrush(Qt::NoBrush);
}

void PhonePainter::capsule(const QRectF& rect, const QColor& fill)
{
    // Half the shorter side rounds the ends fully: 50 by 30 gets a radius of 15.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    roundedRect(rect, radius, fill);
}

void PhonePainter::selectionOutline(const QRectF& rect, double cornerRadius, double inset)
{
    const QRectF outline = rect.adjusted(inset, inset, -inset, -inset);
    QPen pen(phone::selection(), 2);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRoundedRect(outline, cornerRadius, cornerRadius);
}

void PhonePainter::hit(CanvasHit hit)
{
    if (!m_hits) return;
    if (m_hitClip) {
        // The clip is applied before the mapping, so it must be in the same coordinates as the
        // rectangle. With a clip ending at 100, a row from 90 to 130 keeps its top 10; a place
        // wholly outside is dropped. The track is mapped but not cut.
        hit.rect = hit.rect.intersected(*m_hitClip);
        if (hit.rect.isEmpty()) return;
    }
    hit.rect = m_painter.transform().mapRect(hit.rect);
    if (!hit.track.isNull()) hit.track = m_painter.transform().mapRect(hit.track);
    m_hits->append(std::move(hit));
}

std::optional<QRectF> PhonePainter::narrowHitClip(const QRectF& rect)
{
    // The caller hands the returned clip to setHitClip when its part is done. Two rectangles that
    // don't meet leave an empty clip, which refuses every place, unlike no clip at all.
    const auto previous = m_hitClip;
    m_hitClip = previous ? previous->intersected(rect) : rect;
    return previous;
}

double PhonePainter::scrollingPart(const QRectF& rect, const KelvasterObjectPtr& object, double contentHeight,
                                   bool scrolls)
{
    // Content 300 high in a part of 200 can scroll by 100. The place is recorded even when the
    // extent is 0.
    const double extent = scrolls ? std::max(0.0, contentHeight - rect.height()) : 0;
    if (object)
        hit({.rect = rect, .action = CanvasHit::Action::listScroll, .object = object, .extent = extent});
    const double scrolled = object && m_viewState ? m_viewState->scrollOf(object->id) : 0;
    // The stored offset may be larger than the content now allows: 140 kept against an extent of
    // 100 gives 100. The stored value itself is left alone.
    return std::clamp(scrolled, 0.0, extent);
}

void PhonePainter::selectable(const QRectF& rect, const KelvasterObjectPtr& object, double cornerRadius,
                              double inset)
{
    if (!object) return;
    // The badge comes last, so it is painted over the outline and its place follows the frame's in
    // the list.
    selectHit(rect, object);
    outlineIfSelected(rect, *object, cornerRadius, inset);
    flowBadge(rect, object);
}

bool PhonePainter::hasFlowBadge(const KelvasterObject& object)
{
    switch (object.kind()) {
    case ObjectKind::spacer:
    case ObjectKind::divider:
    case ObjectKind::tabBar:
    case ObjectKind::navigationBar:
    case ObjectKind::scrollForm:
    case ObjectKind::screen:
        return false;
    default:
        return !object.offeredTriggers().isEmpty();
    }
}

bool PhonePainter::hasFlow(const KelvasterObject& object)
{
    // A handler without steps does not count, and empty entries are skipped.
    for (const auto& handler : object.handlers)
        if (handler && !handler->steps.isEmpty()) return true;
    return false;
}

// An object whose right edge is at 100 and top at 50 gets a badge from 90 to 106 across and 44 to
// 60 down.
QRectF PhonePainter::flowBadgeRect(const QRectF& rect)
{
    // Its corner on the object's corner, then 6 points out to the right and up, so it sits astride.
    return QRectF(rect.right() - 16 + 6, rect.top() - 6, 16, 16);
}

void PhonePainter::flowBadge(const QRectF& rect, const KelvasterObjectPtr& object)
{
    if (isPreview() || !object || !hasFlowBadge(*object)) return;
    const QRectF circle = flowBadgeRect(rect);
    const bool flow = hasFlow(*object);
    const QColor accent = Theme::accent();
    m_painter.save();
    m_painter.setPen(Qt::NoPen);
    // The shadow: black at 0.18, 1.5 points soft, 1 point down.
    for (const double spread : {1.5, 0.75}) {
        // Each of the two ellipses takes half the opacity, 23 of 255; where they overlap they add
        // up to about 0.17.
        m_painter.setBrush(QColor(0, 0, 0, qRound(255 * 0.18 / 2)));
        m_painter.drawEllipse(
            circle.translated(0, 1).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2));
    }
    m_painter.setPen(QPen(flow ? accent : Theme::colour(Theme::Colour::hairline, m_dark), 1));
    m_painter.setBrush(flow ? accent : Theme::colour(Theme::Colour::panel, m_dark));
    // Half a unit inwards keeps the 1 wide stroke inside the circle.
    m_painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    m_painter.restore();
    symbol(circle, u"bolt.fill"_qs, 8, flow ? QColor(Qt::white) : accent, Weight::bold);
    const QString tip =
        flow ? u"What "_qs + object->name + u" does"_qs : u"Give "_qs + object->name + u" something to do"_qs;
    hit({.rect = circle, .action = CanvasHit::Action::flowBadge, .object = object, .text = tip});
}

void PhonePainter::selectHit(const QRectF& rect, const KelvasterObjectPtr& object)
{
    if (isPreview() || !object) return;
    hit({.rect = rect, .action = CanvasHit::Action::select, .object = object});
}

void PhonePainter::outlineIfSelected(const QRectF& rect, const KelvasterObject& object, double cornerRadius,
                                     double inset)
{
    // A context without a store has no selection to ask about, so nothing is outlined.
    if (isPreview() || !m_context.store || !m_context.store->isSelected(object)) return;
    selectionOutline(rect, cornerRadius, inset);
}

} // namespace kv
