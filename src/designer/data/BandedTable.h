#pragma once

// A grid of rows under a band of column heads that scrolls sideways with it: the band sits in the
// view's top margin and is moved with the horizontal scroll, so the heads and the cells stay lined up
// however wide the grid is, while the rows themselves are drawn a page at a time.

#include <QTableView>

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

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    QWidget* m_band = nullptr;
};

} // namespace kv
