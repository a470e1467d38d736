#include "designer/papers/PaperEditor.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/PdfPages.h"
#include "designer/kit/PdfWheelZoom.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/papers/PaperBands.h"
#include "designer/papers/PaperControlsRow.h"
#include "designer/papers/PaperEditorTexts.h"
#include "designer/papers/PaperSheetList.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfView>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv {

PaperEditor::PaperEditor(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Theme::colour(Theme::Colour::window, this));
    setPalette(ground);
    m_selection.changed = [this] { refresh(); };

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* listScroll = new QScrollArea(this);
    listScroll->setFixedWidth(PaperSheetList::narrowest);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setWidgetResizable(true);
    m_list = new PaperSheetList(store, listScroll);
    listScroll->setWidget(m_list);
    row->addWidget(listScroll);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_right = new QStackedWidget(splitter);

    m_empty = new QWidget(m_right);
    auto* empty = new QVBoxLayout(m_empty);
    empty->setSpacing(8);
    empty->addStretch(1);
    auto* symbol = Theme::label(Symbol::glyph(u"doc.richtext"_qs), Theme::Font::title,
                                Theme::Colour::inkTertiary, m_empty);
    QFont big = symbol->font();
    big.setPointSizeF(26);
    symbol->setFont(big);
    symbol->setAlignment(Qt::AlignCenter);
    empty->addWidget(symbol);
    auto* none = Theme::label(u"No sheets yet."_qs, Theme::Font::title, Theme::Colour::ink, m_empty);
    none->setAlignment(Qt::AlignCenter);
    empty->addWidget(none);
    auto* explanation = Theme::label(
        u"A sheet starts as a report, a form or a letter over one of your tables — never as an empty page."_qs,
        Theme::Font::body, Theme::Colour::inkTertiary, m_empty);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignCenter);
    // A fixed width lets the wrapped lines ask for their whole height.
    explanation->setFixedWidth(320);
    explanation->setMinimumHeight(explanation->heightForWidth(320));
    empty->addWidget(explanation, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    m_right->addWidget(m_empty);

    m_pane = new QWidget(m_right);
    auto* pane = new QVBoxLayout(m_pane);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);
    m_controls = new PaperControlsRow(
        store, [this](const QString& file) { showPdf(file); }, m_pane);
    pane->addWidget(m_controls);
    m_scroll = new QScrollArea(m_pane);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto* column = new QWidget(m_scroll);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(14, 14, 14, 14);
    m_column->setSpacing(6);
    m_head = new PaperBand(store, PaperBand::Kind::head, m_openBands, column);
    m_column->addWidget(m_head);
    m_addBlock = new QToolButton(column);
    m_addBlock->setText(Symbol::glyph(u"plus.circle.fill"_qs) + u" Add a block"_qs);
    m_addBlock->setAutoRaise(true);
    m_addBlock->setPopupMode(QToolButton::InstantPopup);
    m_addBlock->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_qs);
    m_addMenu = new QMenu(m_addBlock);
    m_addBlock->setMenu(m_addMenu);
    connect(m_addMenu, &QMenu::aboutToShow, this, [this] { addBlockMenu(); });
    m_column->addSpacing(2);
    m_column->addWidget(m_addBlock, 0, Qt::AlignLeft);
    m_column->addSpacing(2);
    m_foot = new PaperBand(store, PaperBand::Kind::foot, m_openBands, column);
    m_column->addWidget(m_foot);
    m_printedBy = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, column);
    m_printedBy->setContentsMargins(0, 4, 0, 0);
    // The sentence wraps rather than widening the column past a narrow pane.
    m_printedBy->setWordWrap(true);
    m_column->addWidget(m_printedBy);
    m_column->addStretch(1);
    m_scroll->setWidget(column);
    pane->addWidget(m_scroll, 1);
    m_right->addWidget(m_pane);

    m_pdf = new QPdfDocument(this);
    m_splitter = splitter;
    splitter->addWidget(m_right);
    row->addWidget(splitter, 1);

    // Every revision comes with what it changed: a property written on the sheet shown refreshes
    // only what shows it, in place. A revision told nothing of refreshes everything.
    connect(&store, &ProjectStore::edited, this, [this](const StoreEdit& edit) { m_lastEdit = edit; });
    connect(&store, &ProjectStore::revisionChanged, this,
            [this] { refreshAfter(std::exchange(m_lastEdit, StoreEdit::everything())); });
    connect(&store, &ProjectStore::currentPaperIDChanged, this, [this] {
        // The trial shown is of the sheet it was made of: another sheet chosen puts it away, rather
        // than showing one sheet's pages beside another's blocks.
        if (m_pdfView && m_store.currentPaperID() != m_triedPaper) {
            m_pdf->close();
            m_pdfView->hide();
        }
        refresh();
    });
    refresh();
}

PaperEditor::~PaperEditor() = default;

void PaperEditor::showPdf(const QString& file)
{
    // The viewer is made at the first trial: most editing sessions never need one.
    if (!m_pdfView) {
        m_pdfView = new QPdfView(m_splitter);
        m_pdfView->setDocument(m_pdf);
        m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
        PdfPages::fitToWidth(*m_pdfView);
        PdfWheelZoom::install(m_pdfView);
        m_splitter->addWidget(m_pdfView);
        m_splitter->setStretchFactor(0, 1);
        m_splitter->setStretchFactor(1, 1);
        // The page takes the larger share of the room beside the sheet list, so that it can be
        // read when it first shows; the sheet's controls wrap into what is left.
        const int room = m_splitter->width() - m_splitter->handleWidth();
        const int page = room * 11 / 20;
        m_splitter->setSizes({room - page, page});
    }
    m_pdf->load(file);
    m_triedPaper = m_store.currentPaperID();
    m_pdfView->show();
}

QMenu* PaperEditor::addBlockMenu()
{
    m_addMenu->clear();
    const KelvasterPaperPtr paper = m_store.currentPaper();
    if (!paper) return m_addMenu;
    PaperBlockPtr selected;
    for (const auto& block : flattenBlocks(paper->blocks))
        if (m_selection.block == block->id) {
            selected = block;
            break;
        }
    for (const auto& row : EnumTable<PaperBlockKind>::rows) {
        const PaperBlockKind kind = row.value;
        if (kind == PaperBlockKind::tableRow && (!selected || selected->kind != PaperBlockKind::repeatRows))
            continue;
        connect(m_addMenu->addAction(titleOf(kind)), &QAction::triggered, this,
                [this, kind, paper, selected] {
                    const PaperBlockPtr added = m_store.addBlock(kind, paper, selected);
                    if (!added) return;
                    m_selection.block = added->id;
                    refresh();
                });
    }
    return m_addMenu;
}

QList<PaperBlockCard*> PaperEditor::allCards() const
{
    QList<PaperBlockCard*> all;
    std::function<void(const QList<PaperBlockCard*>&)> walk = [&](const QList<PaperBlockCard*>& cards) {
        for (PaperBlockCard* card : cards) {
            all.append(card);
            walk(card->childCards());
        }
    };
    walk(m_cards);
    return all;
}

void PaperEditor::refreshCards(const KelvasterPaperPtr& paper)
{
    // Cards follow the blocks: a card whose block is still on the sheet is kept with its fields.
    QList<PaperBlockCard*> cards;
    QWidget* column = m_scroll->widget();
    if (paper != m_cardsPaper) {
        for (PaperBlockCard* card : m_cards) {
            card->hide();
            card->deleteLater();
        }
        m_cards.clear();
        m_cardsPaper = paper;
    }
    if (paper)
        for (const auto& block : paper->blocks) {
            auto found = std::find_if(m_cards.begin(), m_cards.end(),
                                      [&](PaperBlockCard* card) { return card->block() == block; });
            cards.append(found != m_cards.end()
                             ? *found
                             : new PaperBlockCard(m_store, paper, block, m_selection, column));
        }
    for (PaperBlockCard* card : m_cards)
        if (!cards.contains(card)) {
            card->hide();
            card->deleteLater();
        }
    const QList<PaperChipGroup> chips =
        paper ? PaperEditorTexts::chipGroups(*m_store.project(), *paper) : QList<PaperChipGroup>();
    // The head band stands first; the cards follow it in the order of the blocks.
    // Cards already in their places stay in the column as they are (a keystroke in a card moves
    // nothing): only a column whose order changed is laid out again.
    bool inPlace = true;
    for (qsizetype i = 0; i < cards.size() && inPlace; ++i)
        inPlace = m_column->indexOf(cards[i]) == int(i) + 1;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (!inPlace) {
            m_column->removeWidget(cards[i]);
            m_column->insertWidget(int(i) + 1, cards[i]);
        }
        if (!cards[i]->isVisibleTo(column)) cards[i]->show();
        cards[i]->refresh(chips);
    }
    m_cards = cards;
}

void PaperEditor::refreshAfter(const StoreEdit& edit)
{
    const KelvasterPaperPtr paper = m_store.currentPaper();
    const bool onlyWritten = paper && edit.onlyPapers() && !edit.written.isEmpty() &&
                             edit.papers == QSet<QUuid>{paper->id} && paper == m_cardsPaper;
    if (!onlyWritten || edit.wrote(PropertyTarget::paper)) {
        refresh();
        return;
    }
    // A block's property shows in the cards (its own and, through the placeholders a repetition's
    // table offers, the others'); a band's in the band.
    if (edit.wrote(PropertyTarget::paperBlock)) refreshCards(paper);
    if (edit.wrote(PropertyTarget::paperBand)) {
        m_head->setPaper(paper);
        m_foot->setPaper(paper);
    }
}

void PaperEditor::refresh()
{
    m_list->refresh();
    // The list's scroll box is as wide as the list, which is as wide as its longest row needs.
    if (auto* scroll = qobject_cast<QScrollArea*>(m_list->parentWidget() ? m_list->parentWidget()->parentWidget() : nullptr))
        scroll->setFixedWidth(m_list->width());
    const KelvasterPaperPtr paper = m_store.currentPaper();
    m_right->setCurrentWidget(paper ? m_pane : m_empty);
    refreshCards(paper);
    if (!paper) return;
    m_controls->setPaper(paper);
    m_head->setPaper(paper);
    m_foot->setPaper(paper);
    m_printedBy->setText(PaperEditorTexts::printedBy(m_store, *paper));
}

} // namespace kv
