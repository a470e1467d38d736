#pragma once

// The 7-point strip between two panes with a one-point line in its middle. A drag proposes the
// size at the drag's start plus the distance moved (minus it when inverted); a double click asks
// for the default. It clamps nothing itself.

#include <QWidget>

#include <functional>
#include <optional>

namespace kv {

class ResizeHandle final : public QWidget
{
    Q_OBJECT
public:
    enum class Axis { vertical, horizontal };

    ResizeHandle(Axis axis, std::function<double()> value, bool inverted,
                 std::function<void(double)> onChange, std::function<void()> onReset,
                 QWidget* parent = nullptr);

    Axis axis() const { return m_axis; }
    bool isInverted() const { return m_inverted; }
    bool isDragging() const { return m_start.has_value(); }

    // One step of a drag, with its total translation from where it began along the axis.
    void dragChanged(double translation);
    void dragEnded();
    void reset();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Axis m_axis;
    std::function<double()> m_value;
    bool m_inverted = false;
    std::function<void(double)> m_onChange;
    std::function<void()> m_onReset;
    std::optional<double> m_start;
    std::optional<QPointF> m_pressedAt;
};

} // namespace kv
