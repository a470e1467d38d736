#include "designer/CanvasArea.h"

#include "designer/Theme.h"

#include <QPainter>

namespace kv {

CanvasArea::CanvasArea(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(u"canvas"_qs);
    setMinimumSize(200, 200);
    for (auto signal : {&ProjectStore::currentScreenIDChanged, &ProjectStore::revisionChanged,
                        &ProjectStore::projectChanged})
        connect(&m_store, signal, this, qOverload<>(&QWidget::update));
}

QString CanvasArea::shownText() const
{
    const auto screen = m_store.currentScreen();
    return screen ? screen->name : QString();
}

void CanvasArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::colour(Theme::Colour::canvas, this));
    painter.setFont(Theme::font(Theme::Font::title));
    painter.setPen(Theme::colour(Theme::Colour::inkSecondary, this));
    painter.drawText(rect(), Qt::AlignCenter, shownText());
}

} // namespace kv
