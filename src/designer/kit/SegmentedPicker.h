#pragma once

// A segmented switch: one segment per value, the chosen one on the accent. The selection belongs
// to the caller: the picker reads it through `read` and writes a click through `write`.

#include <QWidget>

#include <functional>
#include <optional>

namespace kv {

class SegmentedPicker final : public QWidget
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Left and Right choose the segment before or after the chosen one.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int segmentWidth(qsizetype index) const;

    QStringList m_titles;
    std::function<std::optional<qsizetype>()> m_read;
    std::function<void(qsizetype)> m_write;
};

} // namespace kv
