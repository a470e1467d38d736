#pragma once

// The drawing pass of the phone's content: the painter, the canvas context and the list of
// clickable places, with the small drawing vocabulary every renderer shares (the phone's fonts,
// colours and symbols, outlined texts, the selection outline).

#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/CanvasHit.h"
#include "designer/canvas/CanvasViewState.h"
#include "designer/kit/PaintedTexts.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QPainterPath>

namespace kv {

// The fixed colours of the designed app's own look, the same in light and dark appearance.
namespace phone {
inline QColor ink()
{
    return QColor(0x00, 0x00, 0x00);
}
inline QColor grey()
{
    return QColor(0x8A, 0x8A, 0x8E);
}
inline QColor separator()
{
    return QColor(0xC6, 0xC6, 0xC8);
}
inline QColor fill()
{
    return QColor(0xE9, 0xE9, 0xEB);
}
inline QColor alertCard()
{
    return QColor(0xF2, 0xF2, 0xF2);
}
inline QColor grouped()
{
    return QColor(0xF2, 0xF2, 0xF7);
}
inline QColor bar()
{
    return QColor(0xF9, 0xF9, 0xF9);
}
inline QColor white()
{
    return QColor(0xFF, 0xFF, 0xFF);
}
inline QColor tint()
{
    return QColor(0x00, 0x7A, 0xFF);
}
inline QColor destructive()
{
    return QColor(0xFF, 0x3B, 0x30);
}
inline QColor switchOn()
{
    return QColor(0x34, 0xC7, 0x59);
}
inline QColor selection()
{
    return QColor(0x3D, 0x8B, 0xFF);
}
inline QColor withAlpha(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}
} // namespace phone

class PhonePainter
{
public:
    enum class Weight { light, regular, medium, semibold, bold };

    PhonePainter(QPainter& painter, CanvasContext context, QList<CanvasHit>* hits = nullptr)
        : m_painter(painter), m_context(std::move(context)), m_hits(hits)
    {
    }

    QPainter& painter() { return m_painter; }
    const CanvasContext& context() const { return m_context; }
    bool isPreview() const { return m_context.isPreview(); }
    // The designer's own appearance, for the parts of the drawing that belong to the designer.
    bool isDark() const { return m_dark; }
    void setDark(bool dark) { m_dark = dark; }
    qsizetype hitCount() const { return m_hits ? m_hits->size() : 0; }
    // The canvas's own state of the controls; none for a drawing outside the canvas.
    void setViewState(const CanvasViewState* state) { m_viewState = state; }
    const CanvasViewState* viewState() const { return m_viewState; }
    // Where the one-line texts go as they are drawn, in the device's coordinates; none: nowhere.
    void setTextSink(QList<PaintedText>* texts) { m_texts = texts; }

    // The system font at a size in points (one point is one unit of the canvas).
    static QFont font(double size, Weight weight = Weight::regular);
    static double textWidth(const QString& text, const QFont& font);
    // Text whose digits all take the advance of the widest digit, so that a changing number keeps
    // its width; other characters keep their own advance.
    static double tabularWidth(const QString& text, const QFont& font);
    void tabularText(const QRectF& rect, const QString& text, const QFont& font, const QColor& colour,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    static double lineHeight(const QFont& font);

    // One line of text in the rectangle, aligned as asked, elided when it does not fit.
    void text(const QRectF& rect, const QString& text, const QFont& font, const QColor& colour,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // Wrapped text (wrappedHeight tells the height it takes).
    void wrappedText(const QRectF& rect, const QString& text, const QFont& font, const QColor& colour,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static double wrappedHeight(double width, const QString& text, const QFont& font);
    void symbol(const QRectF& rect, const QString& name, double size, const QColor& colour,
                Weight weight = Weight::regular, Qt::Alignment alignment = Qt::AlignCenter);
    void roundedRect(const QRectF& rect, double radius, const QColor& fill);
    void capsule(const QRectF& rect, const QColor& fill);
    // The accent outline of a selected object, `inset` inside the rectangle (outside when negative).
    void selectionOutline(const QRectF& rect, double cornerRadius, double inset);

    // Records a clickable place; only its part inside the hit clip, when one is set, takes clicks.
    void hit(CanvasHit hit);
    void setHitClip(std::optional<QRectF> clip) { m_hitClip = clip; }
    // Narrows the hit clip to the rectangle; gives the clip it replaced.
    std::optional<QRectF> narrowHitClip(const QRectF& rect);
    // A part of a control whose content scrolls inside it: recorded so the canvas can scroll it when
    // `scrolls` and the content is taller than the part. Gives how far the content is scrolled up.
    double scrollingPart(const QRectF& rect, const KelvasterObjectPtr& object, double contentHeight,
                         bool scrolls);
    const std::optional<QRectF>& hitClip() const { return m_hitClip; }
    // The selectable frame of a design object: in design mode a click selects it, a selected
    // object is outlined and an object that answers events carries its flow badge; in preview it
    // adds nothing.
    void selectable(const QRectF& rect, const KelvasterObjectPtr& object, double cornerRadius, double inset);
    // The two halves of the selectable frame, for parts whose own buttons lie over the frame.
    void selectHit(const QRectF& rect, const KelvasterObjectPtr& object);
    void outlineIfSelected(const QRectF& rect, const KelvasterObject& object, double cornerRadius,
                           double inset);
    // The round badge on the top trailing corner of an object that answers events; solid when one of
    // its handlers has a step.
    void flowBadge(const QRectF& rect, const KelvasterObjectPtr& object);
    static bool hasFlowBadge(const KelvasterObject& object);
    static bool hasFlow(const KelvasterObject& object);
    static QRectF flowBadgeRect(const QRectF& rect);

private:
    QPainter& m_painter;
    CanvasContext m_context;
    QList<CanvasHit>* m_hits;
    std::optional<QRectF> m_hitClip;
    bool m_dark = false;
    const CanvasViewState* m_viewState = nullptr;
    QList<PaintedText>* m_texts = nullptr;
};

} // namespace kv
