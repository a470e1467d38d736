/*
 * Draws a file name itself instead of leaving it to QLabel, so that text() stays whole while each
 * paint shortens it to the present width. The small minimum width lets a layout squeeze the label
 * below the length of its name.
 */
#include "designer/inspector/FileNameLabel.h"

#include "designer/Theme.h"

#include <QPainter>

namespace kv {

FileNameLabel::FileNameLabel(const QString& name, QWidget* parent) : QLabel(name, parent)
{
    setFont(Theme::font(Theme::Font::note));
    Theme::setInk(this, Theme::colour(Theme::Colour::ink, parent));
    setToolTip(name);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString FileNameLabel::shownText() const
{
    // Measured anew at each call, so a resize needs no stored text.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QSize FileNameLabel::minimumSizeHint() const
{
    // An ellipsis and a letter either side.
    return {fontMetrics().horizontalAdvance(u"W…W"_qs), QLabel::minimumSizeHint().height()};
}

void FileNameLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace kv
