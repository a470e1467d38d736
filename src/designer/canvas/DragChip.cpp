/*
 * Draws a small capsule with a symbol and a title into a pixmap. forKind looks up both for an
 * object kind and passes them to forPayload, which measures them, sizes the capsule to fit and
 * paints it.
 */
#include "designer/canvas/DragChip.h"

#include "designer/canvas/PhonePainter.h"
#include "designer/kit/Symbol.h"

#include <QPainter>

namespace kv {

QString DragChip::title(ObjectKind kind, const std::optional<QString>& name)
{
    // A given name wins even when it is empty; the kind's raw text stands in only when there is
    // none.
    return name ? *name : rawText(kind);
}

QPixmap DragChip::forKind(ObjectKind kind, const std::optional<QString>& name, double ratio)
{
    return forPayload(title(kind, name), symbolOf(kind), ratio);
}

QPixmap DragChip::forPayload(const QString& title, const QString& symbol, double ratio)
{
    using W = PhonePainter::Weight;
    const QFont symbolFont = PhonePainter::font(11, W::medium);
    const QFont titleFont = PhonePainter::font(12, W::medium);
    const QString glyph = Symbol::phoneGlyph(symbol);
    const double glyphWidth = PhonePainter::textWidth(glyph, symbolFont);
    const double titleWidth = PhonePainter::textWidth(title, titleFont);
    const double height =
        std::max(PhonePainter::lineHeight(symbolFont), PhonePainter::lineHeight(titleFont)) + 12;
    const double width = 10 + glyphWidth + 6 + titleWidth + 10;
    // Allocated in device pixels but painted in points: a 98 by 27 chip at ratio 2 takes 196 by 54
    // pixels. The ratio must be set before the painter opens.
    QPixmap chip(QSize(qCeil(width * ratio), qCeil(height * ratio)));
    chip.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, and the corners outside the capsule must stay clear.
    chip.fill(Qt::transparent);
    QPainter painter(&chip);
    painter.setRenderHint(QPainter::Antialiasing);
    PhonePainter p(painter, {});
    p.capsule(QRectF(0, 0, width, height), phone::selection());
    p.symbol(QRectF(10, 0, glyphWidth, height), symbol, 11, phone::white(), W::medium);
    p.text(QRectF(10 + glyphWidth + 6, 0, titleWidth + 1, height), title, titleFont, phone::white());
    return chip;
}

} // namespace kv
