#include "designer/kit/ElidedLabel.h"

#include "designer/kit/Theme.h"

#include <QEvent>
#include <QPainter>

namespace kv {

ElidedLabel::ElidedLabel(const QString& text, const QFont& font, const QColor& ink, QWidget* parent,
                         qsizetype keptTail)
    : PlainLabel(text, parent), m_keptTail(keptTail)
{
    setFont(font);
    setTextFormat(Qt::PlainText);
    Theme::setInk(this, ink);
    setProperty("shortensItself", true);
    // The tooltip waits for the label's first size, which it has by the time it is shown.
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : PlainLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setProperty("shortensItself", true);
    // The tooltip waits for the label's first size, which it has by the time it is shown.
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    refreshToolTip();
    update();
}

void ElidedLabel::setFullText(const QString& text, qsizetype keptTail)
{
    if (text == this->text() && keptTail == m_keptTail) return; // nothing to show anew
    setText(text);
    setKeptTail(keptTail);
}

void ElidedLabel::setKeptTail(qsizetype keptTail)
{
    m_keptTail = keptTail;
    refreshToolTip();
    update();
}

QString ElidedLabel::shownText() const
{
    // Measured once for a text, font, width and way of shortening: a resize, its tooltip and the
    // paints that follow draw what was measured.
    const Shown key{text(), font(), contentsRect().width(), m_keptTail, m_mode, {}};
    if (m_shown && m_shown->text == key.text && m_shown->font == key.font && m_shown->width == key.width &&
        m_shown->keptTail == key.keptTail && m_shown->mode == key.mode)
        return m_shown->shown;
    const QString kept = tail();
    const QString head = text().chopped(std::min(m_keptTail, text().size()));
    const int room = key.width - fontMetrics().horizontalAdvance(kept);
    m_shown = key;
    m_shown->shown = fontMetrics().horizontalAdvance(head) <= room
                         ? text()
                         : fontMetrics().elidedText(head, m_mode, std::max(room, 0)) + kept;
    return m_shown->shown;
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(tail() + u"\u2026"_qs), PlainLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()), shownText());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Also the first size, sent while the label is still marked as waiting for it.
    setToolTip(isShortened() ? text() : QString());
}

bool ElidedLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal) {
        m_shown.reset();
        refreshToolTip();
    }
    return handled;
}

void ElidedLabel::refreshToolTip()
{
    // A label not yet given its size gets it, and its tooltip, before it is first shown.
    if (testAttribute(Qt::WA_PendingResizeEvent)) return;
    // The whole text is one hover away while the label shows it shortened.
    setToolTip(isShortened() ? text() : QString());
}

} // namespace kv
