#pragma once

// Lays its items side by side and starts a new row when the next one would not fit, like words
// in a paragraph. Every item keeps its ideal size; an item wider than the row sits alone in it.
// Items share their row's top edge, or stand centred in its height (a row of controls of
// different heights).

#include <QLayout>
#include <QList>

#include <optional>

namespace kv {

class FlowRow final : public QLayout
{
public:
    struct Row
    {
        QList<qsizetype> indices;
        double width = 0;
        double height = 0;
    };

    explicit FlowRow(double spacing, QWidget* parent = nullptr);
    ~FlowRow() override;

    // The rows of items of these sizes within a width (none: unbounded).
    static QList<Row> rows(const QList<QSizeF>& sizes, std::optional<double> maximumWidth, double spacing);
    // The size the layout wants for a proposed width (none: left open).
    static QSizeF sizeThatFits(const QList<QSizeF>& sizes, std::optional<double> proposedWidth,
                               double spacing);
    // The top-left corner of each item inside bounds that start at the origin.
    static QList<QPointF> places(const QList<QSizeF>& sizes, double width, double spacing,
                                 bool centred = false);

    double flowSpacing() const { return m_spacing; }
    void setCentred(bool centred) { m_centred = centred; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    QList<QSizeF> itemSizes() const;

    double m_spacing;
    bool m_centred = false;
    QList<QLayoutItem*> m_items;
};

} // namespace kv
