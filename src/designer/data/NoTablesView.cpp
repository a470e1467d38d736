/*
 * Builds a centred column of glyph, caption and button, whose press adds a table to the sheet's
 * store and then selects it in the sheet.
 */
#include "designer/data/NoTablesView.h"

#include "designer/data/DataSheetView.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kv {

NoTablesView::NoTablesView(DataSheetView& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    // This stretch and the equal one at the end share the spare height, which keeps the group
    // centred vertically.
    column->addStretch(1);
    QFont symbolFont = Theme::font(Theme::Font::body);
    symbolFont.setPointSizeF(24);
    symbolFont.setWeight(QFont::Light);
    auto* symbol = Theme::label(Symbol::glyph(u"tablecells"_qs), symbolFont,
                                Theme::colour(Theme::Colour::inkTertiary, this), this);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addWidget(Theme::label(u"No tables yet"_qs, Theme::Font::body, Theme::Colour::inkTertiary, this), 0,
                      Qt::AlignHCenter);
    // Made without a parent; adding it to the column below gives it this widget as its owner.
    m_add = new ChromeButton(u"Add Table"_qs, u"plus"_qs, true, [this] {
        // The table comes first because the selection needs its id.
        const auto table = m_sheet.store().addTable();
        m_sheet.setSelectedTableID(table.id);
    });
    column->addWidget(m_add, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace kv
