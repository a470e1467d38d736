#pragma once

// A grid of rows under a band of column heads that scrolls sideways with it: the band sits in the
// view's top margin and is moved with the horizontal scroll, so the heads and the cells stay lined up
// however wide the grid is, while the rows themselves are drawn a page at a time.
//
// By keyboard the grid is one stop of the window's Tab, marked by the accent ring round its current
// cell. The arrows move from cell to cell. Tab goes on to the next cell that takes the keys (one that
// is typed into, ticked or pressed), row after row, and past the last one leaves the grid for the
// window's next stop, as Shift+Tab before the first leaves it for the one before; Ctrl+Tab and
// Ctrl+Shift+Tab leave it at once from any cell.

#include <QTableView>

#include <functional>

namespace kv {

class BandedTable final : public QTableView
{
    Q_OBJECT
public:
    explicit BandedTable(QWidget* parent = nullptr);

    // Takes over the band; its height is its size hint, its width the grid's.
    void setBand(QWidget* band);
    QWidget* band() const { return m_band; }
    // Lays the band out again after its contents changed.
    void placeBand();

    // Which cells Tab stops at (by default those that can be typed into or ticked).
    void setStopsAt(std::function<bool(const QModelIndex&)> stopsAt) { m_stopsAt = std::move(stopsAt); }
    // What Return or Space does on a cell that opens no editor; whether it did something.
    void setPress(std::function<bool(const QModelIndex&)> press) { m_press = std::move(press); }
    // Tab or Shift+Tab in the grid: on to the next (or the previous) cell or part of a cell that takes
    // the keys; past the last one (or with `leave`) out of the grid to the window's next stop.
    void tabOn(bool forward, bool leave);
    // Whether the keyboard is in the rows: on the grid or in a cell's editor.
    bool holdsKeyboard() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool stopsAt(const QModelIndex& index) const;
    // The next cell Tab stops at after `from` (before it, going back); the first (or last) for none.
    QModelIndex nextStop(const QModelIndex& from, bool forward) const;
    void goTo(const QModelIndex& index);
    void leave(bool forward);
    void followFocus(QWidget* old, QWidget* now);

    QWidget* m_band = nullptr;
    std::function<bool(const QModelIndex&)> m_stopsAt;
    std::function<bool(const QModelIndex&)> m_press;
};

} // namespace kv
