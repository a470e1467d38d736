/*
 * Lays out one row with the symbol, the title stacked over the purpose, and the button, which must
 * not be null as it is reparented here.
 */
#include "designer/kit/SheetHeader.h"

#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv {

SheetHeader::SheetHeader(const QString& symbol, const QString& title, const QString& purpose, QWidget* button,
                         QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(8);
    row->addWidget(
        Theme::label(Symbol::glyph(symbol), Theme::font(Theme::Font::strong), Theme::accent(), this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(Theme::label(title, Theme::Font::title, Theme::Colour::ink, this));
    titles->addWidget(Theme::label(purpose, Theme::Font::note, Theme::Colour::inkTertiary, this));
    row->addLayout(titles);
    // Takes the spare width between titles and button, which pushes the button to the right edge.
    row->addStretch(1);
    button->setParent(this);
    row->addWidget(button);
}

} // namespace kv
