/*
 * Stacks a wrapped sentence over a button that runs the given callback, and names all three
 * widgets from the names passed in.
 */
#include "designer/inspector/RepairHint.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kv {

QWidget* repairHint(const QString& text, const QString& buttonTitle, std::function<void()> repair,
                    const RepairHintNames& names, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(names.box);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 4, 12, 0);
    column->setSpacing(6);
    auto* sentence = Theme::label(text, Theme::Font::note, Theme::Colour::inkTertiary, box);
    sentence->setObjectName(names.text);
    sentence->setWordWrap(true);
    column->addWidget(sentence);
    // The button takes over the callback, so whatever it captures must live as long as the button.
    auto* button = new ChromeButton(buttonTitle, u"plus"_qs, false, std::move(repair), box);
    button->setObjectName(names.button);
    // Left alignment keeps the button at its own width instead of stretching it.
    column->addWidget(button, 0, Qt::AlignLeft);
    return box;
}

} // namespace kv
