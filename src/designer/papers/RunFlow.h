#pragma once

// A layout that places its items left to right at their ideal sizes and breaks into rows by the
// available width: an item joins the current row unless the row already holds something and the
// row's width so far (every earlier item plus the spacing after it) plus the item's width would
// pass the available width. Items are centred on their row's height.

#include <QLayout>
#include <QList>
#include <QSize>

namespace kv {

class RunFlow final : public QLayout
{
public:
    struct Row
    {
        QList<qsizetype> indices;
        int height = 0;
    };

    explicit RunFlow(QWidget* parent = nullptr, int spacing = 4, int lineSpacing = 4);
    ~RunFlow() override;

    // The rows of items of these ideal sizes within the width.
    static QList<Row> rows(const QList<QSize>& sizes, int width, int spacing);
    // The height the rows take: their heights, the line spacing between them, at least 20.
    static int heightOf(const QList<Row>& rows, int lineSpacing);

    // The width measured when none is given.
    static constexpr int openWidth = 400;
    // The narrowest line a card asks for: runs wider than this are shown scrolled inside themselves.
    static constexpr int narrowestLine = 160;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;

private:
    QList<QSize> itemSizes() const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
    int m_lineSpacing;
};

} // namespace kv
