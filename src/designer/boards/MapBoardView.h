#pragma once

// The board of a map control, the same in design and in preview: numbered pins, the route
// through them, the user's (staged) position and a camera that fits the pins, starts at a start
// place and obeys focus requests. There are no map tiles on this system: the map is drawn over a
// plain background with a graticule. Taps, holds, pin moves and the centre after each camera
// change reach the owner through actions; the board keeps only view state.

#include "core/models/objects/KMap.h"
#include "core/models/rich/MapFocusRequest.h"
#include "core/models/rich/MapPin.h"
#include "designer/boards/BoardSpring.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QStaticText>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace kv {

class Geocoder;

struct MapBoardInputs
{
    QList<MapPin> pins;
    KMap::Style style = KMap::Style::standard;
    bool showsRoute = false;
    bool fitsPins = true;
    std::optional<qint64> selected;
    std::optional<MapCoordinate> userLocation;
    bool showsRealUser = false;
    std::optional<MapFocusRequest> focus;
    bool allowsHolding = false;
    bool allowsMoving = false;
    bool isPannable = false;
    QString startPlace;
    std::function<void(qint64)> onTap;
    std::function<void(MapCoordinate)> onTapEmpty;
    std::function<void(qint64, MapCoordinate)> onMove;
    std::function<void(MapCoordinate)> onHold;
    std::function<void(MapCoordinate)> onRegion;
};

// What the map shows: left to the map, a square region around a place, a rectangle of the flat
// map, or the platform's own user location (which this system does not have).
struct MapCameraPosition
{
    enum class Kind { automatic, region, rect, followsUser };
    Kind kind = Kind::automatic;
    MapCoordinate centre;
    double metres = 0;
    QRectF rect; // in map points, for `rect`
    bool operator==(const MapCameraPosition&) const = default;

    static MapCameraPosition region(MapCoordinate centre, double metres)
    {
        return {Kind::region, centre, metres, {}};
    }
};

// One pin drawn as a numbered drop: larger and ringed when selected.
class MapMarkerView
{
public:
    static QSizeF size(bool isSelected);
    // The marker standing with its point on `anchor`.
    static void paint(QPainter& painter, QPointF anchor, const QColor& color, bool isSelected, qint64 number);
    // The marker part of the way from plain (0) to selected (1), as the selection spring has it.
    static void paint(QPainter& painter, QPointF anchor, const QColor& color, double selected, qint64 number);
    static QRectF frame(QPointF anchor, bool isSelected);
};

class MapBoardView final : public QWidget
{
    Q_OBJECT
public:
    // The flat map's width in map points, and the earth's girth in metres along the equator.
    static constexpr double worldPoints = 268435456.0;
    static constexpr double equatorMetres = 40075016.68557849;

    explicit MapBoardView(QWidget* parent = nullptr);
    ~MapBoardView() override;

    // The geocoder that places pins given by address; the program's shared one unless set.
    void setGeocoder(std::shared_ptr<Geocoder> geocoder);

    // The owner's values at every refresh; the first call is the board coming on screen.
    void setInputs(MapBoardInputs inputs);
    const MapBoardInputs& inputs() const { return m_in; }

    const MapCameraPosition& position() const { return m_position; }
    std::optional<MapCoordinate> lastCenter() const { return m_lastCenter; }
    const QHash<QString, MapCoordinate>& resolved() const { return m_resolved; }
    qint64 tick() const { return m_tick; }
    std::optional<std::pair<qint64, QPointF>> dragging() const { return m_dragging; }
    // Whether a press on the map is waiting for its half second on the spot to become a hold.
    bool isHoldPending() const;

    // The pins that have a place, in pin order, with that place.
    QList<std::pair<MapPin, MapCoordinate>> placed() const;
    // What the board says of pins that name an address it could not place (this computer looks up
    // no addresses): empty when every pin has its place or is still being looked up.
    QString unplacedNotice() const;
    // What a camera taking in these points shows.
    static MapCameraPosition camera(const QList<MapCoordinate>& points);

    static QPointF mapPoint(MapCoordinate place);
    static MapCoordinate coordinate(QPointF mapPoint);
    static double metresPerMapPoint(double latitude);

    // The part of the flat map shown at the board's size, in map points.
    QRectF visibleMapRect() const;
    QPointF pointOf(MapCoordinate place) const;
    // The place under a point of the board; none outside it.
    std::optional<MapCoordinate> coordinateAt(QPointF point) const;
    // Where the marker of a pin stands on the board, as drawn now.
    // The selected pin's title as the board shows it over its marker, and where; none without a
    // selected placed pin or when its title is empty.
    std::optional<std::pair<QString, QRectF>> selectedTitle() const;
    // The selected pin's title, trimmed; empty without a selected pin.
    QString selectedPinTitle() const;
    std::optional<QRectF> markerRect(qint64 index) const;

    void paintBoard(QPainter& painter, const QRectF& rect);

    // How selected the marker of a pin is drawn now: a change of the selection moves both
    // markers there by a spring (response 0.5 s, damping fraction 0.85).
    double shownSelection(qint64 index) const;
    bool isAnimating() const;
    // The seconds the springs run on; a steady clock unless a test gives its own.
    void setAnimationClock(BoardSpring::Clock clock);

signals:
    // The board changed by itself (a place found, a file read, the flash ended).
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void resolveAddresses();
    void applyStartPlace();
    void refit();
    void applyFocus();
    void bumpTick();
    void setPosition(const MapCameraPosition& position);
    void handleCameraChange();
    std::optional<qint64> pinAt(QPointF point) const;
    Geocoder& geocoder();
    std::function<void()> tickAction();
    QRectF rectOf(const MapCameraPosition& position) const;
    void paintMarkers(QPainter& painter, const QRectF& visible, double pointsPerPixel, const QPointF& origin);
    struct MarkerAt
    {
        qint64 index = 0;
        QPointF anchor;
        QColor colour;
    };
    void drawMarkerLayer(const std::vector<MarkerAt>& markers, const QSizeF& size, double scale, const QFont& font);
    const QImage& dropImage(const QColor& colour, double scale);
    void animateSelection(std::optional<qint64> before, std::optional<qint64> after);

    MapBoardInputs m_in;
    bool m_shown = false;
    std::shared_ptr<Geocoder> m_geocoder;
    MapCameraPosition m_position;
    std::optional<std::pair<qint64, QPointF>> m_dragging;
    QHash<QString, MapCoordinate> m_resolved;
    qint64 m_tick = 0;
    bool m_started = false;
    std::optional<MapCoordinate> m_lastCenter;

    // The pointer: where it went down, on which pin, whether it pans, whether the hold came.
    std::optional<QPointF> m_pressAt;
    std::optional<qint64> m_pressedPin;
    bool m_panning = false;
    bool m_holdDone = false;
    QRectF m_panStart;
    QTimer* m_holdTimer = nullptr;

    // The selection springs of the markers whose selection changed, and the frames that draw them.
    QHash<qint64, BoardSpring> m_selection;
    BoardSpring::Clock m_clock = BoardSpring::steadyClock();
    QTimer* m_frameTimer = nullptr;

    // The plain markers drawn once into a layer of their own, until what they show changes: the
    // places of the pins (counted by `m_placesRevision`), the part of the map, the size, the
    // pixel density, the markers drawn on top (selected or moving) and the dragged pin.
    struct MarkerLayerKey
    {
        QRectF visible;
        QSizeF size;
        double scale = 0;
        quint64 places = 0;
        QList<qint64> onTop;
        std::optional<std::pair<qint64, QPointF>> dragging;
        QFont font;
        bool operator==(const MarkerLayerKey&) const = default;
    };
    quint64 m_placesRevision = 0;
    // Each placed pin's point on the flat map and its colour, worked out once per revision of the
    // places: a moving camera only shifts and scales them.
    struct PlacedPoint
    {
        qint64 index = 0;
        QPointF point;
        QColor colour;
    };
    const std::vector<PlacedPoint>& placedPoints();
    std::vector<PlacedPoint> m_placedPoints;
    std::optional<quint64> m_placedPointsRevision;
    std::optional<MarkerLayerKey> m_layerKey;
    QImage m_markerLayer;
    QHash<quint64, QImage> m_dropImages;
    QHash<qint64, QStaticText> m_numberTexts;
};

} // namespace kv
