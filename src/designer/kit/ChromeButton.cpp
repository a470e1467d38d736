/*
 * Measures, paints and runs a flat button made of a symbol, a title or both. The size hint and the
 * painting add up the same parts, padding, symbol, gap and title, from the same two fonts, so a
 * change to one has to be made in the other. The setters ask for a new layout when the room needed
 * may change, and the hover handlers only flip a flag that the next paint reads. A click, from the
 * pointer or a key, ends in the stored action.
 */
#include "designer/kit/ChromeButton.h"

#include "designer/kit/FocusRing.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/MenuKeys.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

namespace kv {

namespace {

// The fonts draw the find glyph ("⌕") a third the size of the arrows beside it: the lens is drawn
// instead, as tall as the other glyphs of the row.
bool drawsLens(const std::optional<QString>& systemImage)
{
    return systemImage && *systemImage == u"magnifyingglass"_qs;
}

// The lens is square, so the ascent serves as its width as well as its height. Measuring and
// painting both ask here, which keeps the title from running into the symbol.
int glyphWidth(const QFontMetrics& tag, const QString& systemImage)
{
    return drawsLens(systemImage) ? tag.ascent() : tag.horizontalAdvance(Symbol::glyph(systemImage));
}

// Fits a ring and a slanting handle into the largest square the room holds, at the room's left
// edge. In a room of 16 by 16 the stroke is 2 and the ring 9.92 across; the handle runs from about
// 9.47 to 15 on both axes. Half a stroke is kept free at the edges so that the line is not cut
// off.
void drawLens(QPainter& painter, const QRectF& room, const QColor& ink)
{
    const double size = std::min(room.width(), room.height());
    const double stroke = std::max(1.5, size / 8);
    const QRectF square(room.left(), room.center().y() - size / 2, size, size);
    const double ring = size * 0.62;
    const QRectF lens(square.left() + stroke / 2, square.top() + stroke / 2, ring, ring);
    painter.save();
    painter.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(lens);
    // The ring's radius times the cosine of 45 degrees: the handle starts on the ring itself, not
    // at its centre.
    const double reach = ring / 2 * 0.7071;
    painter.drawLine(QPointF(lens.center().x() + reach, lens.center().y() + reach),
                     QPointF(square.right() - stroke / 2, square.bottom() - stroke / 2));
    painter.restore();
}

} // namespace

ChromeButton::ChromeButton(QString title, std::optional<QString> systemImage, bool isProminent,
                           std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_systemImage(std::move(systemImage)), m_isProminent(isProminent),
      m_action(std::move(action))
{
    setText(title);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover);
    // A copy of the symbol's name that can be read as a widget property, empty without a symbol;
    // setSystemImage keeps it in step.
    setProperty("systemImage", m_systemImage.value_or(QString()));
    // The action is looked up at each click, so one set later with setAction takes effect, and an
    // empty one does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

ChromeButton* ChromeButton::windowClose(QWidget* parent)
{
    auto* button = new ChromeButton(u"Close"_qs, u"xmark"_qs, false, {}, parent);
    button->setObjectName(u"close"_qs);
    const QKeySequence closeKey = MenuKeys::key(MenuKeys::Item::close);
    button->setToolTip(u"Close this window (%1)"_qs.arg(closeKey.toString(QKeySequence::NativeText)));
    // Set after construction because the action needs the button's own pointer. The window is
    // looked up at the press, so the button may be built before it is placed in its final window.
    button->setAction([button] { button->window()->close(); });
    // At once, not after a button's click animation: the window is gone when the key is let go.
    auto* key = new QShortcut(closeKey, button);
    // Limits the key to the window the button stands in, so it does not close another one.
    key->setContext(Qt::WindowShortcut);
    MenuKeys::mark(*key, MenuKeys::Item::close);
    QObject::connect(key, &QShortcut::activated, button, [button] { button->window()->close(); });
    return button;
}

ChromeButton* ChromeButton::addWindowCloseRow(QBoxLayout& column, QWidget* parent)
{
    column.addWidget(new Hairline(parent));
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(14, 6, 14, 6);
    line->addStretch(1);
    auto* close = windowClose(row);
    line->addWidget(close);
    column.addWidget(row);
    return close;
}

void ChromeButton::setTitle(const QString& title)
{
    if (title == text()) return;
    setText(title);
    updateGeometry();
    update();
}

// Only the room changes, not what is drawn, so no repaint is asked for here.
void ChromeButton::setTitlesInTurn(QStringList titles)
{
    m_titlesInTurn = std::move(titles);
    updateGeometry();
}

void ChromeButton::setSystemImage(std::optional<QString> systemImage)
{
    m_systemImage = std::move(systemImage);
    setProperty("systemImage", m_systemImage.value_or(QString()));
    updateGeometry();
    update();
}

// With a symbol 10 wide, a title 40 wide and a widest title in turn of 52, the width is 10 + 4 +
// 52 + 16 = 82; the symbol alone takes 10 + 10 = 20. The taller of the fonts in use sets the
// height, plus 6.
QSize ChromeButton::sizeHint() const
{
    const QFontMetrics body(Theme::font(Theme::Font::body));
    const QFontMetrics tag(Theme::font(Theme::Font::tag));
    int width = 0;
    int height = 0;
    if (m_systemImage) {
        width += glyphWidth(tag, *m_systemImage);
        height = tag.height();
    }
    if (!text().isEmpty()) {
        if (m_systemImage) width += 4;
        int words = body.horizontalAdvance(text());
        for (const QString& title : m_titlesInTurn)
            words = std::max(words, body.horizontalAdvance(title));
        width += words;
        height = std::max(height, body.height());
    }
    return {width + 2 * horizontalPadding(), height + 6};
}

void ChromeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The keyboard's place, for a person moving through the window with Tab: the accent ring at the
    // button's edge, a prominent button's fill drawn inside it with a gap, so the ring shows on it too.
    const bool ringed = hasFocus();
    QPainterPath shape;
    shape.addRoundedRect(m_isProminent && ringed ? QRectF(rect()).adjusted(3, 3, -3, -3) : QRectF(rect()),
                         m_isProminent && ringed ? 3 : 5, m_isProminent && ringed ? 3 : 5);
    if (m_isProminent)
        painter.fillPath(shape, Theme::accent());
    else if (m_isHovering && isEnabled())
        painter.fillPath(shape, Theme::colour(Theme::Colour::field, this));
    if (ringed) {
        // Two wide and centred one point in, the ring covers the outer 2 points; a prominent fill
        // starts at 3, which leaves a gap of 1.
        painter.setPen(QPen(Theme::accent(), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }

    QColor ink = m_isProminent ? QColor(Qt::white) : Theme::colour(Theme::Colour::inkSecondary, this);
    // Fades the symbol and title only; a prominent button keeps its full accent fill when
    // disabled.
    if (!isEnabled()) ink.setAlphaF(0.4f);
    painter.setPen(ink);
    int x = horizontalPadding();
    if (m_systemImage) {
        painter.setFont(Theme::font(Theme::Font::tag));
        const QString glyph = Symbol::glyph(*m_systemImage);
        // Reads the metrics of the font set just above, so the tag font has to be set first for
        // the width to match sizeHint.
        const int w = glyphWidth(painter.fontMetrics(), *m_systemImage);
        if (drawsLens(m_systemImage))
            drawLens(painter, QRectF(x, (height() - w) / 2.0, w, w), ink);
        else
            painter.drawText(QRect(x, 0, w, height()), Qt::AlignVCenter | Qt::AlignLeft, glyph);
        x += w + 4;
    }
    if (!text().isEmpty()) {
        painter.setFont(Theme::font(Theme::Font::body));
        // Starts at the left and not in the middle, so titles shown in turn begin at the same
        // place whatever their length.
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
}

void ChromeButton::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter press the button as Space does.
    if (!FocusRing::clickOnReturn(*this, *event)) QAbstractButton::keyPressEvent(event);
}

// The flag is set even on a disabled button; paintEvent checks for that before it fills.
void ChromeButton::enterEvent(QEnterEvent* event)
{
    m_isHovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ChromeButton::leaveEvent(QEvent* event)
{
    m_isHovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace kv
