/*
 * Paints one row per sheet of the store's project and turns mouse positions back into sheets. The
 * same row and text boxes serve painting, hit testing and the list of painted texts, so a tooltip
 * belongs to exactly the text that is drawn shortened. Selecting, adding, duplicating and deleting
 * are passed to the store, and no copy of its sheet list or selection is kept here. Width and
 * minimum height follow the sheets only through refresh, which has to be called after they change.
 */
#include "designer/papers/PaperSheetList.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/papers/PaperEditorTexts.h"
#include "store/ProjectStore.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

namespace kv {

namespace {

// A margin of 10, the 15 wide box in which paintEvent centres the symbol, and a gap of 7, so text
// starts at 32. If the symbol moves there, this sum has to follow.
constexpr int sheetTextLeft = 10 + 15 + 7;

// The two lines of a row, each as tall as its font's letters.
QRect sheetNameBox(const QRect& row)
{
    return {sheetTextLeft, row.top() + 3, row.width() - sheetTextLeft - 14, 19};
}

QRect sheetSecondBox(const QRect& row)
{
    return {sheetTextLeft, row.top() + 22, row.width() - sheetTextLeft - 14, 17};
}

} // namespace

PaperSheetList::PaperSheetList(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    // The width has to be set before the button is placed, because the move below reads it.
    setFixedWidth(narrowest);
    m_newSheet = new QToolButton(this);
    m_newSheet->setText(Symbol::glyph(u"plus"_qs));
    m_newSheet->setProperty("systemImage", u"plus"_qs);
    m_newSheet->setToolTip(u"New sheet"_qs);
    m_newSheet->setAutoRaise(true);
    m_newSheet->setPopupMode(QToolButton::InstantPopup);
    m_newSheet->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_qs);
    m_menu = new QMenu(m_newSheet);
    m_newSheet->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, [this] { newSheetMenu(); });
    m_newSheet->adjustSize();
    m_newSheet->move(width() - 12 - m_newSheet->width(), (headerHeight - m_newSheet->height()) / 2);
    // Filled once here too, so the menu has its entries before aboutToShow first fires.
    newSheetMenu();
    refresh();
}

void PaperSheetList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_newSheet->move(width() - 12 - m_newSheet->width(), (headerHeight - m_newSheet->height()) / 2);
}

// Refills the one menu instead of making another, so the returned pointer stays the same. Running
// at each opening is what brings in tables that were added, renamed or removed in the meantime.
QMenu* PaperSheetList::newSheetMenu()
{
    using PaperFactory::Purpose;
    struct Kind
    {
        Purpose purpose;
        QString title;
        QString explanation;
    };
    const QList<Kind> kinds{
        {Purpose::report, u"Report"_qs, u"Open items, a stock list, a day's figures"_qs},
        {Purpose::form, u"Form"_qs, u"An invoice, a quote, a delivery note, a credit note"_qs},
        {Purpose::letter, u"Letter"_qs, u"One letter — and over many rows, a mail merge"_qs},
    };
    m_menu->clear();
    const auto& tables = m_store.project()->schema.tables;
    for (const Kind& kind : kinds) {
        QMenu* sub = m_menu->addMenu(kind.title);
        sub->addAction(kind.explanation)->setEnabled(false);
        sub->addSeparator();
        for (const auto& table : tables) {
            const QString name = table.name;
            // The action holds the table's name and looks it up when triggered. A table that is
            // gone by then adds no sheet, and no reference into the table list can go stale.
            connect(sub->addAction(name), &QAction::triggered, this, [this, kind, name] {
                if (const auto found = m_store.project()->schema.table(name)) m_store.addPaper(kind.purpose, *found);
            });
        }
        // Only a project without tables offers this action; nullopt stands for the missing table.
        if (tables.isEmpty())
            connect(sub->addAction(u"Without a table"_qs), &QAction::triggered, this,
                    [this, kind] { m_store.addPaper(kind.purpose, std::nullopt); });
    }
    return m_menu;
}

// Row 0 starts right under the header at 30, so row 2 covers 110 to 149. The index is not checked
// against the number of sheets.
QRect PaperSheetList::rowRect(qsizetype index) const
{
    return {0, headerHeight + int(index) * rowHeight, width(), rowHeight};
}

// Gives -1 over the header and below the last row; callers have to test for that before they index
// the papers.
qsizetype PaperSheetList::rowAt(const QPoint& point) const
{
    const auto& papers = m_store.project()->papers;
    for (qsizetype i = 0; i < papers.size(); ++i)
        if (rowRect(i).contains(point)) return i;
    return -1;
}

// Three sheets ask for a height of 30 + 3 * 40 + 8 = 158.
void PaperSheetList::refresh()
{
    setMinimumHeight(headerHeight + int(m_store.project()->papers.size()) * rowHeight + 8);
    // As wide as the longest name or second line needs, within bounds.
    const QFontMetrics name(Theme::font(Theme::Font::strong));
    const QFontMetrics note(Theme::font(Theme::Font::note));
    // Starting at narrowest sets the lower bound, and the min below sets the upper one. A name 200
    // wide needs 32 + 200 + 14 + 1 = 247. One 260 wide would need 307 but gets 300, which leaves
    // its box 254 and the name shortened.
    int needed = narrowest;
    for (const auto& paper : m_store.project()->papers)
        needed = std::max({needed, sheetTextLeft + name.horizontalAdvance(paper->name) + 14 + 1,
                           sheetTextLeft + note.horizontalAdvance(PaperEditorTexts::sheetSecondLine(*paper)) + 14 + 1});
    setFixedWidth(std::min(needed, widest));
    update();
}

QList<PaintedText> PaperSheetList::paintedTexts() const
{
    QList<PaintedText> texts;
    const QFont nameFont = Theme::font(Theme::Font::strong);
    const QFont noteFont = Theme::font(Theme::Font::note);
    const auto& papers = m_store.project()->papers;
    for (qsizetype i = 0; i < papers.size(); ++i) {
        const QRect row = rowRect(i);
        const QString toolTip = papers[i]->name + u'\n' + PaperEditorTexts::sheetSecondLine(*papers[i]);
        // Shortens with the same font and box as paintEvent, and both have to stay in step. A line
        // that fits gets an empty tooltip; a shortened one gets both lines of its row in full.
        const auto told = [&](const QString& text, const QFont& font, const QRect& box) {
            const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width());
            texts.append({text, shown, font, 1, QRectF(box), shown == text ? QString() : toolTip});
        };
        told(papers[i]->name, nameFont, sheetNameBox(row));
        told(PaperEditorTexts::sheetSecondLine(*papers[i]), noteFont, sheetSecondBox(row));
    }
    return texts;
}

// Looks for the first shortened text in the row under the pointer. Without one, or outside the
// rows, an open tooltip is hidden, so it does not linger from the row before.
bool PaperSheetList::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const qsizetype index = rowAt(help->pos());
        for (const PaintedText& text : paintedTexts())
            if (index >= 0 && text.room.intersects(QRectF(rowRect(index))) && !text.toolTip.isEmpty()) {
                QToolTip::showText(help->globalPos(), text.toolTip, this);
                return true;
            }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void PaperSheetList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::colour(Theme::Colour::panel, this));
    QFont tag = Theme::font(Theme::Font::tag);
    painter.setFont(tag);
    painter.setPen(Theme::colour(Theme::Colour::inkTertiary, this));
    painter.drawText(QRect(12, 0, width() - 24, headerHeight), Qt::AlignVCenter | Qt::AlignLeft, u"SHEETS"_qs);

    const auto current = m_store.currentPaper();
    const auto& papers = m_store.project()->papers;
    for (qsizetype i = 0; i < papers.size(); ++i) {
        const auto& paper = papers[i];
        const QRect row = rowRect(i);
        // There may be no current sheet, so the pointer is tested before the ids are compared.
        const bool selected = current && paper->id == current->id;
        if (selected) painter.fillRect(row, Theme::accent());
        QColor second = selected ? QColor(Qt::white) : Theme::colour(Theme::Colour::inkTertiary, this);
        if (selected) second.setAlphaF(0.75f);
        painter.setPen(selected ? QColor(Qt::white) : Theme::accent());
        painter.setFont(Theme::font(Theme::Font::note));
        painter.drawText(QRect(10, row.top(), 15, row.height()), Qt::AlignCenter, Symbol::glyph(u"doc.richtext"_qs));
        QFont name = Theme::font(Theme::Font::strong);
        painter.setFont(name);
        painter.setPen(selected ? QColor(Qt::white) : Theme::colour(Theme::Colour::ink, this));
        const QRect nameBox = sheetNameBox(row);
        // elidedText measures with the painter's current font, so setFont has to come before it,
        // here and for the second line.
        painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(paper->name, Qt::ElideRight, nameBox.width()));
        painter.setFont(Theme::font(Theme::Font::note));
        painter.setPen(second);
        const QRect secondBox = sheetSecondBox(row);
        painter.drawText(secondBox, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(PaperEditorTexts::sheetSecondLine(*paper),
                                                          Qt::ElideRight, secondBox.width()));
    }
}

// The row under the pointer at release counts. Other buttons and places outside the rows go to the
// base class.
void PaperSheetList::mouseReleaseEvent(QMouseEvent* event)
{
    const qsizetype index = rowAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0) return QWidget::mouseReleaseEvent(event);
    m_store.selectPaper(m_store.project()->papers.at(index));
}

// Deletes the menu of the previous call, so a pointer returned earlier must not be used again. An
// index without a sheet gives an empty menu.
QMenu* PaperSheetList::rowMenu(qsizetype index)
{
    delete m_rowMenu;
    m_rowMenu = new QMenu(this);
    const auto paper = m_store.project()->papers.value(index);
    if (!paper) return m_rowMenu;
    // The actions capture the sheet, not its index, so they still mean the same sheet if the order
    // changes while the menu is open.
    connect(m_rowMenu->addAction(u"Duplicate"_qs), &QAction::triggered, this,
            [this, paper] { m_store.duplicatePaper(paper); });
    m_rowMenu->addSeparator();
    connect(m_rowMenu->addAction(u"Delete"_qs), &QAction::triggered, this,
            [this, paper] { m_store.removePaper(paper); });
    return m_rowMenu;
}

void PaperSheetList::contextMenuEvent(QContextMenuEvent* event)
{
    const qsizetype index = rowAt(event->pos());
    if (index < 0) return;
    // popup returns at once, so the menu has to outlive this call; m_rowMenu holds it until the
    // next one is built.
    rowMenu(index)->popup(event->globalPos());
}

} // namespace kv
