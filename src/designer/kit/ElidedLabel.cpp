#include "designer/kit/ElidedLabel.h"

#include "designer/kit/Theme.h"

#include <QEvent>
#include <QPainter>

namespace kv {

ElidedLabel::ElidedLabel(const QString& text, const QFont& font, const QColor& ink, QWidget* parent,
                         qsizetype keptTail)
    : QLabel(text, parent), m_keptTail(keptTail)
{
    setFont(font);
    setTextFormat(Qt::PlainText);
    Theme::setInk(this, ink);
    setProperty("shortensItself", true);
    refreshToolTip();
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setProperty("shortensItself", true);
    refreshToolTip();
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
    const QString kept = tail();
    const QString head = text().chopped(std::min(m_keptTail, text().size()));
    const int room = contentsRect().width() - fontMetrics().horizontalAdvance(kept);
    if (fontMetrics().horizontalAdvance(head) <= room) return text();
    return fontMetrics().elidedText(head, m_mode, std::max(room, 0)) + kept;
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(tail() + u"\u2026"_qs), QLabel::minimumSizeHint().height()};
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
    refreshToolTip();
}

bool ElidedLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::FontChange) refreshToolTip();
    return handled;
}

void ElidedLabel::refreshToolTip()
{
    // The whole text is one hover away while the label shows it shortened.
    setToolTip(isShortened() ? text() : QString());
}

} // namespace kv
