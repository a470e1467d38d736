#pragma once

// The Gantt board: a timeline that scrolls beside a title column that stays at the left edge.
// Clicks, double clicks, long presses and drags of bars become its callbacks; a dragged bar is
// drawn at its new dates while the drag lasts and the dates are handed over when it ends.

#include "designer/boards/BoardSpring.h"
#include "designer/boards/GanttGrid.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace kv {

class GanttBoardView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr double titleWidth = 118;

    struct Inputs
    {
        QList<GanttTask> tasks;
        KGantt::Scale scale = KGantt::Scale::days;
        bool showsToday = true;
        bool isDraggable = false;
        bool fillsHeight = false;
        QColor ground = QColor(0xE9, 0xE9, 0xEB);
        std::optional<qint64> selected;
        std::optional<QDateTime> today;
        std::function<void(qint64)> onTap;
        std::function<void(qint64, QDateTime, QDateTime)> onMove;
        bool allowsHolding = false;
        std::function<void(qint64)> onHold;
        std::function<void(QDateTime, QString)> onAdd; // empty: a double click adds nothing
        std::function<void()> onTick;
    };
    struct DragAnchor
    {
        qint64 index = 0;
        GanttGrid::Handle handle = GanttGrid::Handle::move;
        QDateTime start;
        QDateTime end;
        qint64 shift = 0;
    };

    explicit GanttBoardView(QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }

    // The chart as it is laid out now.
    double dayWidth() const;
    QDateTime referenceDay() const;
    const GanttGrid::Layout& layout() const { return m_layout; }
    GanttGrid::Range range() const;
    bool scrollsVertically() const;
    double timelineWidth() const;
    // A point of the view in the timeline's own coordinates (x 0 at the axis's first day).
    QPointF timelinePoint(const QPointF& viewPoint) const;
    QPointF viewPoint(const QPointF& timelinePoint) const;
    QPointF scrolled() const { return m_scrolled; }
    void scrollTo(const QPointF& offset);

    const std::optional<GanttPreview>& preview() const { return m_preview; }
    const std::optional<DragAnchor>& anchor() const { return m_anchor; }
    double zoom() const { return m_zoom; }
    void pinchChanged(double magnification);
    void pinchEnded();

    // The gestures in timeline coordinates, as the mouse handlers hand them on.
    void tapAt(const QPointF& p);
    void addAt(const QPointF& p);
    void holdAt(const QPointF& p);
    void dragChanged(const QPointF& start, double translationX);
    void dragEnded();

    // The clock a press is timed on, to tell a hold from a click: the board's steady clock unless
    // a test gives another.
    void setClock(BoardSpring::Clock clock) { m_clock = std::move(clock); }
    // Whether a click waits to be ruled out as the first half of a double click before it counts.
    bool awaitsDoubleClick() const { return m_singleClick.isActive(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void relayout();
    void scrollToAnchorDay();
    void updateTask(qint64 index);

    Inputs m_inputs;
    GanttGrid::Layout m_layout;
    GanttGrid::LaneTops m_tops;
    GanttGrid::Chart m_chart;
    // The axis of the tasks for a reference day, kept until the tasks change.
    mutable std::optional<std::pair<QDateTime, GanttGrid::Range>> m_range;
    std::optional<QString> m_notice;
    std::optional<GanttPreview> m_preview;
    std::optional<DragAnchor> m_anchor;
    double m_zoom = 1;
    double m_zoomAtStart = 1;
    QPointF m_scrolled;
    bool m_userScrolled = false;
    // The press under way.
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    bool m_movedFar = false;
    double m_pressedSince = 0;
    BoardSpring::Clock m_clock = BoardSpring::steadyClock();
    QTimer m_singleClick;
    QPointF m_clickAt;
};

} // namespace kv
