/*
 * Builds a panel once, in its constructor, as a column of header row, hairline and content, and
 * fills its background at each paint. The layouts take the content and the accessory over as child
 * widgets, so they are destroyed with the pane.
 */
#include "designer/kit/Pane.h"

#include "designer/kit/Hairline.h"
#include "designer/kit/PlainLabel.h"
#include "designer/kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kv {

Pane::Pane(QString title, QWidget* content, QWidget* accessory, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_content(content), m_accessory(accessory)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(30);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    auto* label = new PlainLabel(shownTitle(), header);
    label->setObjectName(u"paneTitle"_qs);
    label->setFont(Theme::trackedFont());
    Theme::setInk(label, Theme::colour(Theme::Colour::inkTertiary, this));
    row->addWidget(label);
    row->addStretch(1);
    // Coming after the stretch, the accessory sits at the right edge; null leaves the title alone.
    if (m_accessory) row->addWidget(m_accessory);

    column->addWidget(header);
    column->addWidget(new Hairline(this));
    // Only the content has a stretch factor, so it takes the height left under the header and
    // hairline.
    if (m_content) column->addWidget(m_content, 1);
}

void Pane::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::colour(Theme::Colour::panel, this));
}

} // namespace kv
