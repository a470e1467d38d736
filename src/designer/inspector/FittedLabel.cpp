#include "designer/inspector/FittedLabel.h"

#include "designer/kit/Theme.h"

#include <QPainter>

namespace kv {

FittedLabel::FittedLabel(const QString& text, Qt::TextElideMode mode, bool wantsWholeText, QWidget* parent)
    : QLabel(text, parent), m_mode(mode), m_wantsWholeText(wantsWholeText)
{
    setToolTip(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // It draws itself shortened where it is narrow, the whole text in its tooltip.
    setProperty("shortensItself", true);
}

FittedLabel* FittedLabel::fileName(const QString& file, QWidget* parent)
{
    auto* name = new FittedLabel(file, Qt::ElideMiddle, true, parent);
    name->setFont(Theme::font(Theme::Font::note));
    Theme::setInk(name, Theme::colour(Theme::Colour::ink, parent));
    return name;
}

void FittedLabel::setText(const QString& text)
{
    QLabel::setText(text);
    setToolTip(text);
}

QString FittedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), m_mode, contentsRect().width());
}

QSize FittedLabel::minimumSizeHint() const
{
    // A letter or two and the ellipsis.
    return {fontMetrics().horizontalAdvance(u"W…W"_qs), QLabel::minimumSizeHint().height()};
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace kv
