#include "designer/InspectorRow.h"

#include "designer/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kv {

InspectorRow::InspectorRow(const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* caption = new QLabel(label, this);
    caption->setObjectName(u"rowLabel"_qs);
    caption->setFont(Theme::font(Theme::Font::note));
    caption->setFixedWidth(72);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, Theme::colour(Theme::Colour::inkSecondary, this));
    caption->setPalette(palette);
    row->addWidget(caption, 0, Qt::AlignTop);
    row->addWidget(content, 1);
}

QString InspectorRow::label() const
{
    return findChild<QLabel*>(u"rowLabel"_qs)->text();
}

} // namespace kv
