/*
 * Wraps a QLineEdit in a row without margins and passes on what a person types as the field's own
 * signal, while text set from code stays silent.
 */
#include "designer/InspectorTextField.h"

#include "designer/Theme.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace kv {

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
    // Setting equal text would still move the cursor to the end and clear the undo history.
    if (m_edit->text() != text) m_edit->setText(text);
}

} // namespace kv
