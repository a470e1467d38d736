/*
 * Draws one line of upper-cased text, with the size hint and the painting using the same font and
 * insets.
 */
#include "designer/kit/GroupHeader.h"

#include "designer/kit/Theme.h"

#include <QPainter>

namespace kv {

GroupHeader::GroupHeader(QString title, QWidget* parent) : QWidget(parent), m_title(std::move(title))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize GroupHeader::sizeHint() const
{
    const QFontMetrics metrics(Theme::trackedFont());
    // The insets are those of paintEvent(): 12 at each side, 14 above and 6 below. Change both
    // together, or the text no longer fits its hint.
    return {metrics.horizontalAdvance(shownText()) + 24, metrics.height() + 14 + 6};
}

void GroupHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(Theme::trackedFont());
    painter.setPen(Theme::colour(Theme::Colour::inkTertiary, this));
    painter.drawText(rect().adjusted(12, 14, -12, -6), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace kv
