/*
 * Builds a sheet's fixed header and its scrolling body in two stages. The constructor lays out the
 * header and prepares an empty body, addSection or the caller fills the items, and finish puts the
 * body into the scroll area and that into the sheet's column. Until finish runs, the scroll area
 * is in no layout.
 */
#include "designer/kit/SheetFrame.h"

#include "designer/kit/Hairline.h"
#include "designer/kit/SheetHeader.h"
#include "designer/kit/Theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kv {

SheetFrame::SheetFrame(QWidget* sheet, const QString& symbol, const QString& title, const QString& purpose,
                       QWidget* button, int spacing)
{
    m_column = new QVBoxLayout(sheet);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(new SheetHeader(symbol, title, purpose, button, sheet));
    m_column->addWidget(new Hairline(sheet));

    m_scroll = new QScrollArea(sheet);
    // The body follows the viewport's width, which lets the wrapped notes reflow when the sheet is
    // resized.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from one part of the sheet to the next, the page scrolling to it; the page itself is
    // no stop of its own.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_body = new QWidget(m_scroll);
    m_items = new QVBoxLayout(m_body);
    m_items->setContentsMargins(16, 16, 16, 16);
    m_items->setSpacing(spacing);
}

QWidget* SheetFrame::addSection(const QString& title, const QString& note, const QList<QWidget*>& cards)
{
    auto* box = new QWidget(m_body);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(Theme::label(title, Theme::Font::tag, Theme::Colour::inkSecondary, box));
    auto* noteLabel = Theme::wrappedLabel(note, Theme::Font::note, Theme::Colour::inkTertiary, box);
    column->addWidget(noteLabel);
    for (auto* card : cards) {
        card->setParent(box);
        column->addWidget(card);
    }
    m_items->addWidget(box);
    return box;
}

void SheetFrame::finish()
{
    // The stretch takes up spare height, so a short body keeps its sections together at the top.
    m_items->addStretch(1);
    m_scroll->setWidget(m_body);
    m_column->addWidget(m_scroll, 1);
}

} // namespace kv
