/*
 * Fixes one dimension at 1, lets the other expand with the container, and fills the whole widget
 * with a single theme colour.
 */
#include "designer/kit/Hairline.h"

#include "designer/kit/Theme.h"

#include <QPainter>

namespace kv {

Hairline::Hairline(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Hairline::paintEvent(QPaintEvent*)
{
    // The temporary painter ends with this statement, before the handler returns.
    QPainter(this).fillRect(rect(), Theme::colour(Theme::Colour::hairline, this));
}

} // namespace kv
