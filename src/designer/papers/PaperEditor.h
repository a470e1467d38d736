#pragma once

// The paper editor: the list of sheets on the left; on the right the current sheet with its
// controls row above one scrolling column of the head band, the block cards, the add-a-block menu,
// the foot band and the line saying which steps print it; beside it the PDF the last "Try" made.
// It keeps only view state (the selected block, the open bands) and redraws in place whenever the
// store's revision moves.

#include "designer/papers/PaperBlockCard.h"
#include "store/StoreEdit.h"

#include <QSet>
#include <QWidget>

class QLabel;
class QPdfDocument;
class QPdfView;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kv {

class PaperBand;
class PaperControlsRow;
class PaperSheetList;
class ProjectStore;

class PaperEditor final : public QWidget
{
    Q_OBJECT
public:
    explicit PaperEditor(ProjectStore& store, QWidget* parent = nullptr);
    ~PaperEditor() override;

    ProjectStore& store() const { return m_store; }
    const std::optional<QUuid>& selectedBlock() const { return m_selection.block; }
    void refresh();

    PaperSheetList* sheetList() const { return m_list; }
    PaperControlsRow* controls() const { return m_controls; }
    QWidget* emptyState() const { return m_empty; }
    QWidget* paperPane() const { return m_pane; }
    QList<PaperBlockCard*> cards() const { return m_cards; }
    // Every card, nested ones included, depth first.
    QList<PaperBlockCard*> allCards() const;
    PaperBand* headBand() const { return m_head; }
    PaperBand* footBand() const { return m_foot; }
    QToolButton* addBlockButton() const { return m_addBlock; }
    // The add-a-block menu as it stands for the selection now.
    QMenu* addBlockMenu();
    QLabel* printedByLabel() const { return m_printedBy; }
    // The viewer of the last trial print; none before the first.
    QPdfView* pdfView() const { return m_pdfView; }
    QPdfDocument* pdfDocument() const { return m_pdf; }
    // Shows a PDF file in the viewer beside the sheet.
    void showPdf(const QString& file);

private:
    void refreshCards(const KelvasterPaperPtr& paper);
    // Refreshes what the edit may have changed.
    void refreshAfter(const StoreEdit& edit);

    ProjectStore& m_store;
    PaperSelection m_selection;
    QSet<QString> m_openBands;
    PaperSheetList* m_list = nullptr;
    QStackedWidget* m_right = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_pane = nullptr;
    PaperControlsRow* m_controls = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    PaperBand* m_head = nullptr;
    PaperBand* m_foot = nullptr;
    QList<PaperBlockCard*> m_cards;
    KelvasterPaperPtr m_cardsPaper;
    QToolButton* m_addBlock = nullptr;
    QMenu* m_addMenu = nullptr;
    QLabel* m_printedBy = nullptr;
    QPdfDocument* m_pdf = nullptr;
    QPdfView* m_pdfView = nullptr;
    // The sheet the trial shown was made of.
    std::optional<QUuid> m_triedPaper;
    QSplitter* m_splitter = nullptr;
    // What the revision about to be announced changed.
    StoreEdit m_lastEdit;
};

} // namespace kv
