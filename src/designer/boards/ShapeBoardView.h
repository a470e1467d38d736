#pragma once

// The shape board: shapes on a 1000 × 1000 board fitted into the view, which a person zooms,
// pans, taps, holds, drags and draws on. It is given plain shapes and callbacks and knows nothing
// of tables or the preview; moves and strokes are handed over only when a drag ends.

#include "designer/boards/BoardSpring.h"
#include "designer/boards/ShapePainter.h"
#include "designer/kit/SingleShotTimer.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kv {

class CanvasBoardView final : public QWidget
{
    Q_OBJECT
public:
    struct Inputs
    {
        QList<CanvasShape> shapes;
        bool keepsAspect = true;
        QColor background = QColor(0xE9, 0xE9, 0xEB);
        std::optional<qsizetype> selected;
        bool isDrawable = false;
        QString penColor;
        double penWidth = 4;
        bool allowsHolding = false;
        bool allowsMoving = false;
        CanvasPainter::PictureLookup image;
        std::function<void(qsizetype)> onTap;
        std::function<void(qint64, double, double)> onMove;
        std::function<void(qsizetype)> onHold;
        std::function<void(const QList<QPointF>&)> onStroke;
        std::function<void()> onTick;
    };
    struct Moving
    {
        qint64 index = 0;
        double dx = 0, dy = 0;
    };

    explicit CanvasBoardView(QWidget* parent = nullptr);
    ~CanvasBoardView() override;

    // New inputs; the view's own zoom and pan stay.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    // The bytes of the shape pictures kept for repaints; never above 64 MB, however many shapes.
    qint64 keptPictureBytes() const;

    QRectF zoomedBoard(const QSizeF& size) const;
    QRectF zoomedBoard() const { return zoomedBoard(QSizeF(size())); }
    const QList<CanvasShape>& movedShapes() const { return m_shown; }
    bool ownsTheDrag() const;

    double zoom() const { return m_zoom; }
    QSizeF pan() const { return m_pan; }
    const std::optional<Moving>& moving() const { return m_moving; }
    const QList<QPointF>& stroke() const { return m_stroke; }

    // A pinch under way at this magnification, and its end (trackpad gestures and Ctrl+wheel
    // arrive here).
    void pinchChanged(double magnification);
    void pinchEnded(double magnification);
    // The view frame of a shape on the current board, grown by what its stroke, ring and badge add.
    QRectF paintedFrame(const CanvasShape& shape) const;
    // The clock a press is timed on, to tell a hold from a tap: the board's steady clock unless a
    // test gives another.
    void setClock(BoardSpring::Clock clock) { m_clock = std::move(clock); }
    // Ends a resize under way at once, as a pause in the sizes does: the next paint draws the board
    // sharp at the view's size instead of scaling the last picture.
    void settleResize();
    // The wait for a pause in the sizes: the event loop's unless a test gives another.
    void setSettleTimer(std::unique_ptr<SingleShotTimer> timer);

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
    void dragChanged(const QPointF& start, const QPointF& location);
    void dragEnded();
    void updateShape(qint64 index, const std::optional<Moving>& before);
    // The shapes as shown follow the inputs and the move under way.
    void refreshShown();
    // The ground, the shapes, their rings and badges of the part `dirty` of the view, on `board`; each
    // body through its kept picture when `kept`, else drawn.
    void drawBoard(QPainter& painter, const QRectF& board, const QRectF& dirty, bool kept);
    // The ground and the shapes of drawBoard reaching into `sight` (all of them when `everything`),
    // within the painter's clip as it is: only the shapes at the positions `only` when given. The
    // positions of the shapes whose painting reaches into one of `squares` are added to `reaching`.
    void drawLayers(QPainter& painter, const QRectF& board, const QRectF& sight, bool everything, bool kept,
                    const std::optional<QList<qsizetype>>& only, const QList<QRect>& squares = {},
                    QList<qsizetype>* reaching = nullptr);
    // Every pixel a shape's painting may touch (body, text, ring, badge), or none when the text of an
    // unknown kind cannot be told before drawing.
    std::optional<QRectF> reach(const CanvasShape& shape, const QRectF& board) const;
    // Paints from the sheet, bringing it up to date first; false when the painter's device is scaled
    // or turned in a way the sheet cannot be copied onto pixel for pixel.
    bool paintFromSheet(QPainter& painter, const QRectF& dirty);
    // A resize is under way at this size: the sharp drawing waits for a pause in the sizes.
    void startSettling(const QSize& at);
    // The pause came: the board is drawn sharp at its size.
    void stopSettling();
    struct Pictures;
    struct Sheet;

    Inputs m_inputs;
    QList<CanvasShape> m_shown;
    // The pictures of shapes painted twice alike, so that a repaint copies them instead of drawing.
    std::unique_ptr<Pictures> m_pictures;
    // The whole board as last painted still (no move, pinch or pan under way), at the view's size.
    std::unique_ptr<Sheet> m_sheet;
    // Runs while a resize goes on: sizes coming before it has run out show the sheet scaled. Only a
    // new size starts it again (a widget never shown hears its size again at every grab).
    std::unique_ptr<SingleShotTimer> m_settle = SingleShotTimer::system();
    bool m_resizing = false;
    QSize m_resizingAt;
    std::optional<Moving> m_moving;
    QList<QPointF> m_stroke;
    double m_zoom = 1;
    double m_pinching = 1;
    QSizeF m_pan{0, 0};
    QSizeF m_panning{0, 0};
    // The press under way: where it began, whether it has become a drag, how long it lasts.
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    bool m_movedFar = false;
    double m_pressedSince = 0;
    BoardSpring::Clock m_clock = BoardSpring::steadyClock();
};

} // namespace kv
