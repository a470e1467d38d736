#include "designer/FieldKit.h"

#include "designer/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kv {

InspectorRow::InspectorRow(const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 3, 12, 3);
    row->setSpacing(8);
    auto* caption = new QLabel(label, this);
    caption->setObjectName(u"rowLabel"_qs);
    caption->setFont(Theme::font(Theme::Font::note));
    caption->setFixedWidth(92);
    caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Theme::setInk(caption, Theme::colour(Theme::Colour::inkSecondary, this));
    row->addWidget(caption, 0, Qt::AlignTop);
    row->addWidget(content, 1);
}

QString InspectorRow::label() const
{
    return findChild<QLabel*>(u"rowLabel"_qs)->text();
}

InspectorTextField::InspectorTextField(const QString& placeholder, bool monospaced, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setFont(Theme::font(monospaced ? Theme::Font::code : Theme::Font::body));
    row->addWidget(m_edit);
    connect(m_edit, &QLineEdit::textEdited, this, &InspectorTextField::textEdited);
}

QString InspectorTextField::text() const
{
    return m_edit->text();
}

void InspectorTextField::setText(const QString& text)
{
    if (m_edit->text() != text) m_edit->setText(text);
}

} // namespace kv
