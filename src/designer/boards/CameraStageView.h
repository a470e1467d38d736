#pragma once

// The board of a camera control, the same in design and in preview. There is no camera here:
// the stage paints a fixed viewfinder scene (a poster with a QR code, a parcel with a barcode
// label, a bottle and a business card on a dark table) and stages the sample finds on it as
// coloured frames. In preview "Recognise" hands the staged finds one by one to the playing app
// and the shutter stands for a photo; the captures of the camera's table are chips below.

#include "core/models/objects/KCamera.h"
#include "core/models/rich/CameraCapture.h"
#include "core/models/rich/CameraDetection.h"
#include "designer/boards/BoardSpring.h"

#include <QHash>

#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

namespace kv {

struct CameraStageInputs
{
    // What the camera looks for, how sure a find must be, and how finds are highlighted.
    QList<KCamera::Detector> looksFor;
    double minimumConfidence = 0.5;
    KCamera::Highlight highlight = KCamera::Highlight::labels;
    QList<CameraCapture> captures;
    std::optional<qint64> selected;
    bool isOn = true;
    bool isLive = false;
    std::function<void(const CameraDetection&)> onRecognized;
    std::function<void(qint64)> onTap;
    std::function<void()> onPhoto;
};

class CameraStageView final : public QWidget
{
    Q_OBJECT
public:
    explicit CameraStageView(QWidget* parent = nullptr);

    // The owner's values at every refresh; the first call is the stage coming on screen.
    void setInputs(CameraStageInputs inputs);
    const CameraStageInputs& inputs() const { return m_in; }

    int revealed() const { return m_revealed; }
    bool flash() const { return m_flash; }
    // The sample finds this camera accepts, in their order.
    QList<CameraDetection> stagedDetections() const;
    // The capture recorded for a find, if any.
    std::optional<CameraCapture> captureOf(const CameraDetection& find) const;

    // Hands on the next staged find; its frame enters by a spring (response 0.5 s, damping
    // fraction 0.85), fading in while it shrinks from 1.08 times its size.
    void recogniseNext();
    void takePhoto();

    // How far the frame of shown find `position` has entered, 0 to 1 (1 once it stands).
    double shownHighlight(int position) const;
    bool isAnimating() const;
    // The seconds the springs run on; a steady clock unless a test gives its own.
    void setAnimationClock(BoardSpring::Clock clock);

    // The places that answer the pointer, in the board's coordinates.
    QRectF stageRect() const;
    std::optional<QRectF> recogniseRect() const;
    QRectF shutterRect() const;
    // The capsule of the status text at the stage's top left.
    QRectF statusRect() const;
    // The tappable frame of shown find `position` (never smaller than 24 × 24); none when it is
    // not shown.
    std::optional<QRectF> highlightRect(int position) const;
    // The chip of each capture, keyed by the capture's index.
    QList<std::pair<qint64, QRectF>> chipRects() const;
    QString statusText() const;
    // The label of each shown find (when finds are labelled): its capsule, wholly inside the
    // stage and clear of the others, on top of its frame or else under it or inside it (always
    // touching it), off the status text and the buttons where there is room, and its text, elided
    // when it is wider than the stage. A find whose label has no such place has none.
    struct ShownLabel
    {
        int position = 0;
        QRectF rect;
        QString text;
    };
    QList<ShownLabel> labels() const;
    // The line width of a shown find's frame.
    double lineWidth(const CameraDetection& find) const;
    // The height the chip row takes below the stage; 0 without captures.
    double chipRowHeight() const;

    void paintBoard(QPainter& painter, const QRectF& rect);

signals:
    // The board changed by itself (a place found, a file read, the flash ended).
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Target { none, recognise, shutter, chip, highlight };
    std::pair<Target, qint64> targetAt(QPointF point) const;
    void paintScene(QPainter& painter, const QRectF& stage);
    QColor kindColour(const QString& kind) const;

    CameraStageInputs m_in;
    bool m_shown = false;
    int m_revealed = 0;
    bool m_flash = false;
    double m_chipScroll = 0;
    std::pair<Target, qint64> m_pressed{Target::none, 0};
    QHash<int, BoardSpring> m_entering;
    BoardSpring::Clock m_clock = BoardSpring::steadyClock();
    QTimer* m_frameTimer = nullptr;
    // The width of each capture's chip, measured when the captures change.
    mutable QList<double> m_chipWidths;
};

} // namespace kv
