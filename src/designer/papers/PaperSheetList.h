#pragma once

// The list of a project's sheets beside the paper editor: a header with the new-sheet menu, then
// one painted row per sheet, the current one on the accent colour. A click shows a sheet; the
// context menu duplicates or deletes it. The list is as wide as its longest row needs, up to a
// limit; a row shortened at the limit is whole in its tooltip.

#include "designer/kit/PaintedTexts.h"

#include <QWidget>

class QMenu;
class QToolButton;

namespace kv {

class ProjectStore;

class PaperSheetList final : public QWidget, public PaintedTexts
{
    Q_OBJECT
public:
    explicit PaperSheetList(ProjectStore& store, QWidget* parent = nullptr);

    static constexpr int rowHeight = 40;
    static constexpr int headerHeight = 30;
    static constexpr int narrowest = 210;
    static constexpr int widest = 300;

    QToolButton* newSheetButton() const { return m_newSheet; }
    // The new-sheet menu as it stands for the project now.
    QMenu* newSheetMenu();
    QRect rowRect(qsizetype index) const;
    void refresh();
    // The context menu of a row, as a right click opens it.
    QMenu* rowMenu(qsizetype index);
    QList<PaintedText> paintedTexts() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    qsizetype rowAt(const QPoint& point) const;

    ProjectStore& m_store;
    QToolButton* m_newSheet = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_rowMenu = nullptr;
};

} // namespace kv
