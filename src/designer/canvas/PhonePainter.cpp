#include "designer/canvas/PhonePainter.h"

#include "designer/Symbol.h"
#include "store/ProjectStore.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>
#include <QTextLayout>

namespace kv {

QFont PhonePainter::font(double size, Weight weight, bool monospacedDigits)
{
    QFont font;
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
    // Qt 6.4 cannot ask a font for tabular digits; the system font's digits are of equal width.
    Q_UNUSED(monospacedDigits);
    return font;
}

double PhonePainter::textWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

double PhonePainter::lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

QString PhonePainter::symbolGlyph(const QString& name)
{
    // The phone's own symbols; the designer's table answers for the rest.
    static const QHash<QString, QString> glyphs = {
        {u"chevron.left"_qs, u"‹"_qs},
        {u"chevron.right"_qs, u"›"_qs},
        {u"chevron.up"_qs, u"⌃"_qs},
        {u"chevron.down"_qs, u"⌄"_qs},
        {u"chevron.up.chevron.down"_qs, u"⇅"_qs},
        {u"cellularbars"_qs, u"▂▄▆"_qs},
        {u"wifi"_qs, u"◠"_qs},
        {u"battery.75"_qs, u"▭"_qs},
        {u"magnifyingglass"_qs, u"⌕"_qs},
        {u"timer"_qs, u"⏱"_qs},
        {u"calendar"_qs, u"▦"_qs},
        {u"photo"_qs, u"▨"_qs},
        {u"square"_qs, u"□"_qs},
        {u"square.dashed"_qs, u"⬚"_qs},
        {u"square.grid.2x2"_qs, u"⊞"_qs},
        {u"square.grid.2x2.fill"_qs, u"▦"_qs},
        {u"square.grid.3x3.fill"_qs, u"▩"_qs},
        {u"house"_qs, u"⌂"_qs},
        {u"house.fill"_qs, u"⌂"_qs},
        {u"star"_qs, u"☆"_qs},
        {u"star.fill"_qs, u"★"_qs},
        {u"gear"_qs, u"⚙"_qs},
        {u"gearshape"_qs, u"⚙"_qs},
        {u"person"_qs, u"☺"_qs},
        {u"person.fill"_qs, u"☻"_qs},
        {u"heart"_qs, u"♡"_qs},
        {u"heart.fill"_qs, u"♥"_qs},
        {u"plus"_qs, u"+"_qs},
        {u"plus.circle"_qs, u"⊕"_qs},
        {u"minus"_qs, u"−"_qs},
        {u"info.circle"_qs, u"ⓘ"_qs},
        {u"doc.richtext"_qs, u"▥"_qs},
        {u"map"_qs, u"⌖"_qs},
        {u"camera.viewfinder"_qs, u"⌼"_qs},
        {u"cube.transparent"_qs, u"◇"_qs},
        {u"chart.bar"_qs, u"▁▃▅"_qs},
        {u"chart.bar.xaxis"_qs, u"▤"_qs},
        {u"pencil.and.outline"_qs, u"✎"_qs},
        {u"tablecells"_qs, u"▤"_qs},
        {u"list.bullet"_qs, u"☰"_qs},
        {u"cart"_qs, u"⛟"_qs},
        {u"bell"_qs, u"♫"_qs},
        {u"envelope"_qs, u"✉"_qs},
        {u"phone"_qs, u"✆"_qs},
        {u"globe"_qs, u"◍"_qs},
        {u"book"_qs, u"▯"_qs},
        {u"folder"_qs, u"▭"_qs},
        {u"trash"_qs, u"⌫"_qs},
        {u"checkmark"_qs, u"✓"_qs},
        {u"xmark"_qs, u"✕"_qs},
        {u"ellipsis"_qs, u"…"_qs},
        {u"square.and.arrow.up"_qs, u"⇪"_qs},
    };
    if (name.isEmpty()) return {};
    if (const auto found = glyphs.constFind(name); found != glyphs.cend()) return *found;
    return Symbol::glyph(name);
}

void PhonePainter::text(const QRectF& rect, const QString& text, const QFont& font, const QColor& colour,
                        Qt::Alignment alignment)
{
    if (text.isEmpty() || rect.width() <= 0) return;
    m_painter.setFont(font);
    m_painter.setPen(colour);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    m_painter.drawText(rect, static_cast<int>(alignment) | Qt::TextSingleLine, shown);
}

double PhonePainter::wrappedHeight(double width, const QString& text, const QFont& font)
{
    if (text.isEmpty()) return lineHeight(font);
    const QRectF bounds =
        QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), Qt::TextWordWrap, text);
    return std::max(bounds.height(), lineHeight(font));
}

double PhonePainter::wrappedText(const QRectF& rect, const QString& text, const QFont& font,
                                 const QColor& colour, Qt::Alignment alignment)
{
    m_painter.setFont(font);
    m_painter.setPen(colour);
    m_painter.drawText(rect, static_cast<int>(alignment) | Qt::TextWordWrap, text);
    return wrappedHeight(rect.width(), text, font);
}

void PhonePainter::symbol(const QRectF& rect, const QString& name, double size, const QColor& colour,
                          Weight weight, Qt::Alignment alignment)
{
    const QString glyph = symbolGlyph(name);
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
    m_painter.setBrush(Qt::NoBrush);
}

void PhonePainter::capsule(const QRectF& rect, const QColor& fill)
{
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
        hit.rect = hit.rect.intersected(*m_hitClip);
        if (hit.rect.isEmpty()) return;
    }
    hit.rect = m_painter.transform().mapRect(hit.rect);
    if (!hit.track.isNull()) hit.track = m_painter.transform().mapRect(hit.track);
    m_hits->append(std::move(hit));
}

void PhonePainter::selectable(const QRectF& rect, const KelvasterObjectPtr& object, double cornerRadius,
                              double inset)
{
    if (!object) return;
    selectHit(rect, object);
    outlineIfSelected(rect, *object, cornerRadius, inset);
}

void PhonePainter::selectHit(const QRectF& rect, const KelvasterObjectPtr& object)
{
    if (isPreview() || !object) return;
    hit({.rect = rect, .action = CanvasHit::Action::select, .object = object});
}

void PhonePainter::outlineIfSelected(const QRectF& rect, const KelvasterObject& object, double cornerRadius,
                                     double inset)
{
    if (isPreview() || !m_context.store || !m_context.store->isSelected(object)) return;
    selectionOutline(rect, cornerRadius, inset);
}

} // namespace kv
