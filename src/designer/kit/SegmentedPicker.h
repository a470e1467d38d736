#pragma once

// A segmented switch: one segment per value, the chosen one on the accent. The selection belongs
// to the caller: the picker reads it through `read` and writes a click through `write`.

#include "designer/kit/PaintedTexts.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kv {

class SegmentedPicker final : public QWidget, public PaintedTexts
{
    Q_OBJECT
public:
    // The segments by their titles, in order; the binding gives and takes a segment's position.
    SegmentedPicker(QStringList titles, std::function<std::optional<qsizetype>()> read,
                    std::function<void(qsizetype)> write, QWidget* parent = nullptr);

    const QStringList& titles() const { return m_titles; }
    // The segment the binding names, none when it names no segment.
    std::optional<qsizetype> selected() const;
    // The rectangle of a segment, padding included: all of it takes clicks.
    QRect segmentRect(qsizetype index) const;
    // Clicking a segment, as a person does.
    void choose(qsizetype index);

    // Each segment is padded 20 px around its title; in a narrow row the padding gives way down to
    // 8 px, so every title stays whole.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QList<PaintedText> paintedTexts() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Left and Right choose the segment before or after the chosen one.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int titleWidth(qsizetype index) const;
    // The width of all segments and the gaps between them at a padding.
    int widthAt(int padding) const;
    // The padding the widget's width leaves each segment.
    int padding() const;

    QStringList m_titles;
    std::function<std::optional<qsizetype>()> m_read;
    std::function<void(qsizetype)> m_write;
};

} // namespace kv
