/*
 * Paints a board of pins over a plain Web Mercator ground with a graticule, and turns the mouse
 * into pans, zooms, taps, holds and pin moves. Data enters through setInputs(), which looks up
 * addresses, chooses a camera position and asks for a repaint. Painting and hit testing both rest
 * on visibleMapRect(), which fits that position to the widget's shape. An address found later
 * comes back through bumpTick(), which resolves and fits again. Resting markers come from a cached
 * picture that is redrawn when its key changes, while selected and moving ones are painted over
 * it.
 */
#include "designer/boards/MapBoardView.h"

#include "preview/Geocoder.h"

#include "core/models/rich/MapOptions.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

namespace kv {

namespace {
// How far a pressed pin must travel before the press is a drag and no longer a tap.
constexpr double mapBoardPinDragMinimum = 4;
// A press that strays further than this stops waiting to become a hold. On a pannable board a pan
// begins at 3 points already, and the timer's handler then refuses the hold.
constexpr double mapBoardHoldSlack = 10;

// Strips tabs and Unicode spaces but leaves line breaks in place, which QString::trimmed() would
// remove as well.
QString mapBoardTrimmed(const QString& text)
{
    qsizetype from = 0, to = text.size();
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (from < to && blank(text[from])) ++from;
    while (to > from && blank(text[to - 1])) --to;
    return text.mid(from, to - from);
}

// Expects six hex digits, with or without a leading #. A short form such as #F80, or one with
// alpha digits, fails the length test and gets the same blue as a pin without a colour.
QColor mapBoardPinColour(const MapPin& pin)
{
    if (pin.color.isEmpty()) return QColor(0x00, 0x7A, 0xFF);
    QString hex = pin.color.trimmed();
    if (hex.startsWith(u'#')) hex.remove(0, 1);
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok || hex.size() != 6) return QColor(0x00, 0x7A, 0xFF);
    return QColor::fromRgb(QRgb(0xFF000000u | value));
}

QPainterPath mapBoardDrop(const QRectF& frame)
{
    // A drop with its point down: a round head over a tip at the bottom middle.
    const double r = frame.width() / 2;
    const QPointF head(frame.center().x(), frame.top() + r);
    QPainterPath path;
    path.moveTo(frame.center().x(), frame.bottom());
    // The sides touch the head where the angle from straight down is acos(r / d).
    const double beta = std::acos(std::min(r / (frame.bottom() - head.y()), 1.0)) * 180 / std::numbers::pi;
    // Qt counts angles anticlockwise from the right, so -90 is straight down. For a frame of 26 by
    // 35 the radius is 13 and the tip lies 22 below the head's middle, so beta is about 54
    // degrees: the arc starts at -36 and sweeps 252. arcTo() draws the right side from the tip,
    // and closing the path draws the left one. The min keeps acos within its range when the tip
    // lies inside the head.
    path.arcTo(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), -90 + beta, 360 - 2 * beta);
    path.closeSubpath();
    return path;
}
// How much a pin's number is narrowed to stay inside the marker's round head: 1 when it fits.
double mapBoardNumberNarrowing(double textWidth, double room)
{
    return textWidth > room && textWidth > 0 ? room / textWidth : 1.0;
}

} // namespace

// The plain size is written out again as numbers in dropImage() and drawMarkerLayer() (30, 36 and
// the half width 15), so these must change together.
QSizeF MapMarkerView::size(bool isSelected)
{
    return isSelected ? QSizeF(38, 46) : QSizeF(30, 36);
}

// The anchor is the tip, at the bottom middle of the frame: a plain marker at (100, 100) covers x
// from 85 to 115 and y from 64 to 100.
QRectF MapMarkerView::frame(QPointF anchor, bool isSelected)
{
    const QSizeF s = size(isSelected);
    return QRectF(anchor.x() - s.width() / 2, anchor.y() - s.height(), s.width(), s.height());
}

void MapMarkerView::paint(QPainter& painter, QPointF anchor, const QColor& color, bool isSelected, qint64 number)
{
    paint(painter, anchor, color, isSelected ? 1.0 : 0.0, number);
}

// `selected` runs from 0 for a plain marker to 1 for a selected one, and size, text and ring are
// blended by it: at 0.5 the marker is 34 by 41. The tip stays on the anchor throughout, because
// the box is built upwards from it.
void MapMarkerView::paint(QPainter& painter, QPointF anchor, const QColor& color, double selected, qint64 number)
{
    const QSizeF plain = size(false), large = size(true);
    const QSizeF s = plain + (large - plain) * selected;
    const QRectF box(anchor.x() - s.width() / 2, anchor.y() - s.height(), s.width(), s.height());
    // The margins at the sides and top keep the drop inside its box. Its shadow is the same shape
    // one point lower, so it reaches one point below the anchor.
    const QPainterPath drop = mapBoardDrop(box.adjusted(2, 1, -2, 0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 64));
    painter.drawPath(drop.translated(0, 1));
    painter.setBrush(color);
    painter.drawPath(drop);
    // The number grows from 11 to 13 points and rises from 4 to 5 points above the middle.
    const double textSize = 11 + 2 * selected;
    const QRectF textBox(box.left(), box.center().y() - (4 + selected) - 10, box.width(), 20);
    QFont font = painter.font();
    // A font takes whole pixel sizes, so the steps between 11 and 13 come from scaling the
    // painter. At 0.5 the text should be 12 points high, the font is 11, and the stretch is 12 /
    // 11.
    font.setPixelSize(selected > 0.5 ? 13 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const double stretch = textSize / font.pixelSize();
    const QString digits = QString::number(number);
    // A number wider than the round head is narrowed to fit inside it.
    const double narrow =
        mapBoardNumberNarrowing(QFontMetricsF(font).horizontalAdvance(digits) * stretch, box.width() - 8);
    if (std::abs(stretch - 1) > 1e-6 || narrow < 1) {
        // Scaling about the middle of the text box keeps the number centred. The narrowing acts on
        // the width alone, so a long number keeps its height.
        painter.translate(textBox.center());
        painter.scale(stretch * narrow, stretch);
        painter.translate(-textBox.center());
    }
    painter.drawText(textBox, Qt::AlignCenter, digits);
    painter.restore();
    // A ring around the tip, its middle one point below the anchor, fades in with the selection.
    // The opacity is capped at 1 in case `selected` goes beyond it.
    if (selected > 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(painter.opacity() * std::min(selected, 1.0));
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(anchor.x(), box.bottom() + 6 - 5), 5, 5);
        painter.restore();
    }
}

MapBoardView::MapBoardView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    m_holdTimer->setInterval(500);
    // The timer only marks the hold as done; mouseReleaseEvent() reports it. The conditions are
    // tested again here because the press may have become a pan, or the inputs may have changed,
    // since the timer was started.
    connect(m_holdTimer, &QTimer::timeout, this, [this] {
        if (m_pressAt && !m_pressedPin && !m_panning && m_in.allowsHolding) m_holdDone = true;
    });
    m_frameTimer = new QTimer(this);
    m_frameTimer->setInterval(16);
    // Once all springs have settled they are dropped, and shownSelection() answers from the inputs
    // alone. The repaint still follows on that last tick, so the final state is drawn too.
    connect(m_frameTimer, &QTimer::timeout, this, [this] {
        if (!isAnimating()) {
            m_frameTimer->stop();
            m_selection.clear();
        }
        update();
        emit changed();
    });
}

MapBoardView::~MapBoardView() = default;

void MapBoardView::setGeocoder(std::shared_ptr<Geocoder> geocoder)
{
    m_geocoder = std::move(geocoder);
}

// The shared geocoder is taken on first use only, so one given through setGeocoder() beforehand is
// kept.
Geocoder& MapBoardView::geocoder()
{
    if (!m_geocoder) m_geocoder = Geocoder::shared();
    return *m_geocoder;
}

// The returned callback can outlive the board. The guarded pointer becomes null when the board is
// destroyed, and it is tested both when the callback runs and when the queued call arrives.
std::function<void()> MapBoardView::tickAction()
{
    QPointer<MapBoardView> self(this);
    return [self] {
        // After the caller has returned: the lookup may answer while the board is resolving.
        if (self) QMetaObject::invokeMethod(self, [self] { if (self) self->bumpTick(); }, Qt::QueuedConnection);
    };
}

// The first call sets up the camera, and later calls act only on what differs from the previous
// inputs. A pin selected from the outset is therefore shown selected at once, without an
// animation.
void MapBoardView::setInputs(MapBoardInputs inputs)
{
    const MapBoardInputs old = std::exchange(m_in, std::move(inputs));
    if (!m_shown) {
        m_shown = true;
        resolveAddresses();
        applyStartPlace();
        refit();
    } else {
        if (m_in.pins != old.pins) {
            // The revision tells placedPoints() and the marker layer's key that their cached
            // contents are out of date.
            ++m_placesRevision;
            resolveAddresses();
            refit();
        }
        // This comes after the fitting, so a focus request that arrives together with new pins has
        // the last word on the camera.
        if (m_in.focus != old.focus) applyFocus();
        if (m_in.selected != old.selected) animateSelection(old.selected, m_in.selected);
    }
    update();
}

// A spring decides while there is one for the pin; otherwise the value is plainly 1 for the
// selected pin and 0 for the others.
double MapBoardView::shownSelection(qint64 index) const
{
    if (const auto it = m_selection.constFind(index); it != m_selection.constEnd()) return it->value(m_clock());
    return m_in.selected == index ? 1.0 : 0.0;
}

bool MapBoardView::isAnimating() const
{
    const double now = m_clock();
    for (const BoardSpring& spring : m_selection)
        if (!spring.isSettled(now)) return true;
    return false;
}

// Running springs were given times from the old clock, so they are dropped and the selection is
// shown in its final state.
void MapBoardView::setAnimationClock(BoardSpring::Clock clock)
{
    m_clock = std::move(clock);
    m_selection.clear();
}

// The pin losing the selection is sent to 0 and the one gaining it to 1. A new spring starts at
// the opposite end, 1 - target; a pin that still has a spring keeps it and only gets a new target,
// so a quick change back does not start over.
void MapBoardView::animateSelection(std::optional<qint64> before, std::optional<qint64> after)
{
    const double now = m_clock();
    for (const auto& [index, target] : {std::pair{before, 0.0}, std::pair{after, 1.0}}) {
        if (!index) continue;
        auto it = m_selection.find(*index);
        if (it == m_selection.end()) it = m_selection.insert(*index, BoardSpring(1.0 - target));
        it->setTarget(target, now);
    }
    if (isAnimating() && !m_frameTimer->isActive()) m_frameTimer->start();
}

// A pin's own coordinate wins over its address, and a pin with neither a coordinate nor a resolved
// address is left out. The order of the inputs is kept, and both the route and the stacking of the
// markers depend on it.
QList<std::pair<MapPin, MapCoordinate>> MapBoardView::placed() const
{
    QList<std::pair<MapPin, MapCoordinate>> list;
    for (const MapPin& pin : m_in.pins) {
        if (pin.coordinate)
            list.append({pin, *pin.coordinate});
        else if (const auto it = m_resolved.constFind(pin.address); it != m_resolved.constEnd())
            list.append({pin, *it});
    }
    return list;
}

// Counts pins that have an address but no place and no lookup under way, so the notice does not
// appear while an answer is still awaited. Without a geocoder nothing can be pending.
QString MapBoardView::unplacedNotice() const
{
    qsizetype unplaced = 0;
    for (const MapPin& pin : m_in.pins)
        if (!pin.coordinate && !pin.address.trimmed().isEmpty() && !m_resolved.contains(pin.address) &&
            !(m_geocoder && m_geocoder->pending().contains(pin.address)))
            ++unplaced;
    if (unplaced == 0) return {};
    return (unplaced == 1 ? u"1 pin names an address"_qs : QString::number(unplaced) + u" pins name an address"_qs) +
           u" this computer cannot look up, so it is not shown here; a phone finds it. A pin with a latitude "
           u"and a longitude shows here too."_qs;
}

// Results are kept by address text, so pins with the same address share one. An address without an
// answer is asked for again whenever this runs, and the callback leads back here through
// bumpTick().
void MapBoardView::resolveAddresses()
{
    for (const MapPin& pin : m_in.pins) {
        if (pin.coordinate || pin.address.isEmpty() || m_resolved.contains(pin.address)) continue;
        if (const auto found = geocoder().lookup(pin.address, tickAction())) {
            m_resolved.insert(pin.address, *found);
            ++m_placesRevision;
        }
    }
}

void MapBoardView::bumpTick()
{
    ++m_tick;
    // The places found meanwhile come from the cache now, so the pins they belong to appear.
    resolveAddresses();
    refit();
    update();
    emit changed();
}

// The text is tried as a name for the user's location, then as a written coordinate, and last as
// an address to look up. If the address is not known yet, nothing moves here: the callback leads
// to refit(), which asks for it again.
void MapBoardView::applyStartPlace()
{
    if (m_started) return;
    const QString text = mapBoardTrimmed(m_in.startPlace);
    if (text.isEmpty()) return;
    m_started = true;
    if (namesMyLocation(text)) {
        if (m_in.userLocation)
            setPosition(MapCameraPosition::region(*m_in.userLocation, 1500));
        else if (m_in.showsRealUser)
            setPosition({MapCameraPosition::Kind::followsUser, {}, 0, {}});
        return;
    }
    if (const auto place = MapPin::coordinateFromText(text)) {
        setPosition(MapCameraPosition::region(*place, 12000));
        return;
    }
    if (const auto found = geocoder().lookup(text, tickAction())) setPosition(MapCameraPosition::region(*found, 12000));
}

// Until a pin is placed, a start place decides the camera; a start place written as a coordinate
// was already applied by applyStartPlace() and is left alone. Once pins are placed they take over,
// provided fitsPins is on.
void MapBoardView::refit()
{
    const QString start = mapBoardTrimmed(m_in.startPlace);
    const auto pins = placed();
    if (!start.isEmpty() && pins.isEmpty()) {
        const auto found = geocoder().lookup(start);
        if (found && !MapPin::coordinateFromText(start)) setPosition(MapCameraPosition::region(*found, 12000));
        return;
    }
    if (!m_in.fitsPins) return;
    QList<MapCoordinate> points;
    for (const auto& p : pins) points.append(p.second);
    // The user's location counts here under the same condition as in paintBoard(), which draws the
    // dot only when showsRealUser is off.
    if (m_in.userLocation && !m_in.showsRealUser) points.append(*m_in.userLocation);
    setPosition(camera(points));
}

// Several points give their bounding box with a margin of a quarter of its size plus 400 map
// points on each side: a box 2000 wide gets 900 left and right, 3800 in all. A single point has no
// extent to fit, so it gets a region of 1500 metres.
MapCameraPosition MapBoardView::camera(const QList<MapCoordinate>& points)
{
    if (points.isEmpty()) return {};
    if (points.size() == 1) return MapCameraPosition::region(points.front(), 1500);
    QRectF box;
    for (const MapCoordinate& c : points) {
        // Each point becomes a rectangle of one by one, because one without any size is null to
        // Qt, and united() would leave it out.
        const QRectF one(mapPoint(c), QSizeF(1, 1));
        box = box.isNull() ? one : box.united(one);
    }
    const double dx = 0.25 * box.width() + 400, dy = 0.25 * box.height() + 400;
    return {MapCameraPosition::Kind::rect, {}, 0, box.adjusted(-dx, -dy, dx, dy)};
}

void MapBoardView::applyFocus()
{
    if (!m_in.focus) return;
    const MapFocusRequest& f = *m_in.focus;
    const auto pins = placed();
    switch (f.focus) {
    // A selected pin that has no place yet leaves the camera where it is.
    case MapFocus::selection:
        if (m_in.selected)
            for (const auto& p : pins)
                if (p.first.index == *m_in.selected) return setPosition(MapCameraPosition::region(p.second, 1200));
        return;
    case MapFocus::me:
        if (m_in.userLocation) return setPosition(MapCameraPosition::region(*m_in.userLocation, 1200));
        if (m_in.showsRealUser) setPosition({MapCameraPosition::Kind::followsUser, {}, 0, {}});
        return;
    // Unlike refit(), this takes the pins alone and leaves the user's location out.
    case MapFocus::all: {
        QList<MapCoordinate> points;
        for (const auto& p : pins) points.append(p.second);
        return setPosition(camera(points));
    }
    case MapFocus::place:
        if (f.latitude && f.longitude)
            setPosition(MapCameraPosition::region({*f.latitude, *f.longitude}, f.metres.value_or(1500)));
        return;
    // Changes the scale around the present middle. Before any camera change has been recorded, the
    // first placed pin stands in for it, then the user's location.
    case MapFocus::here: {
        std::optional<MapCoordinate> centre = m_lastCenter;
        if (!centre && !pins.isEmpty()) centre = pins.front().second;
        if (!centre) centre = m_in.userLocation;
        if (centre) setPosition(MapCameraPosition::region(*centre, f.metres.value_or(12000)));
        return;
    }
    }
}

// Reports the new middle on every call. A running pan writes m_position directly instead, so its
// report comes once, on release.
void MapBoardView::setPosition(const MapCameraPosition& position)
{
    m_position = position;
    update();
    handleCameraChange();
}

void MapBoardView::handleCameraChange()
{
    const QRectF visible = visibleMapRect();
    // The middle is remembered for the `here` focus, even when nobody listens to onRegion.
    m_lastCenter = coordinate(visible.center());
    if (m_in.onRegion) m_in.onRegion(*m_lastCenter);
}

// x grows eastwards from longitude -180 and y downwards from the north edge, so latitude 0,
// longitude 0 lands in the middle of the square. Latitudes are cut at 85.05112878 degrees, where
// the Web Mercator square ends; at the poles themselves the logarithm would run to infinity.
QPointF MapBoardView::mapPoint(MapCoordinate place)
{
    const double x = (place.longitude + 180) / 360 * worldPoints;
    const double lat = std::clamp(place.latitude, -85.05112878, 85.05112878) * std::numbers::pi / 180;
    const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / std::numbers::pi) / 2 * worldPoints;
    return {x, y};
}

// The inverse of mapPoint(). It neither clamps nor wraps, so a point beside the square gives a
// longitude beyond 180 degrees; coordinateAt() wraps x before calling it.
MapCoordinate MapBoardView::coordinate(QPointF p)
{
    const double longitude = p.x() / worldPoints * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * p.y() / worldPoints);
    const double latitude = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
    return {latitude, longitude};
}

// Mercator stretches the map away from the equator, so a map point stands for fewer metres there:
// half as many at 60 degrees.
double MapBoardView::metresPerMapPoint(double latitude)
{
    return equatorMetres / worldPoints * std::cos(latitude * std::numbers::pi / 180);
}

QRectF MapBoardView::rectOf(const MapCameraPosition& position) const
{
    switch (position.kind) {
    case MapCameraPosition::Kind::region: {
        // The metres of a region are the side of a square, converted at the latitude of its
        // middle. The lower bound keeps the division finite near the poles, where the cosine goes
        // to zero.
        const double side = position.metres / std::max(metresPerMapPoint(position.centre.latitude), 1e-9);
        const QPointF middle = mapPoint(position.centre);
        return QRectF(middle.x() - side / 2, middle.y() - side / 2, side, side);
    }
    case MapCameraPosition::Kind::rect:
        return position.rect;
    case MapCameraPosition::Kind::automatic:
    case MapCameraPosition::Kind::followsUser:
        break;
    }
    // Left to the map: everything there is to show, else the whole flat map.
    QList<MapCoordinate> points;
    for (const auto& p : placed()) points.append(p.second);
    if (m_in.userLocation) points.append(*m_in.userLocation);
    // With at least one point, camera() gives a region or a rectangle, so this call goes one level
    // deep and does not come back here.
    if (!points.isEmpty()) return rectOf(camera(points));
    return QRectF(0, 0, worldPoints, worldPoints);
}

// Widens the wanted rectangle to the widget's shape around the same middle, so all of it stays in
// sight. A square of 1000 on a widget of 400 by 200 needs 2.5 map points per pixel across and 5
// down; 5 wins, and 2000 by 1000 is shown. The lower bounds keep a widget without a size and an
// empty rectangle from dividing by zero.
QRectF MapBoardView::visibleMapRect() const
{
    const QRectF wanted = rectOf(m_position);
    const double w = std::max(width(), 1), h = std::max(height(), 1);
    const double perPixel = std::max({wanted.width() / w, wanted.height() / h, 1e-6});
    const QPointF middle = wanted.center();
    return QRectF(middle.x() - w * perPixel / 2, middle.y() - h * perPixel / 2, w * perPixel, h * perPixel);
}

QPointF MapBoardView::pointOf(MapCoordinate place) const
{
    const QRectF visible = visibleMapRect();
    const QPointF p = mapPoint(place);
    return {(p.x() - visible.left()) / visible.width() * width(), (p.y() - visible.top()) / visible.height() * height()};
}

// Gives nothing outside the widget or above and below the map square. Sideways the world repeats,
// so x is wrapped back into the square.
std::optional<MapCoordinate> MapBoardView::coordinateAt(QPointF point) const
{
    if (!rect().contains(point.toPoint())) return std::nullopt;
    const QRectF visible = visibleMapRect();
    const QPointF p(visible.left() + point.x() / width() * visible.width(),
                    visible.top() + point.y() / height() * visible.height());
    if (p.y() < 0 || p.y() > worldPoints) return std::nullopt;
    QPointF wrapped = p;
    // fmod keeps the sign of its first argument, so one world is added and the remainder taken
    // again: -10 becomes worldPoints - 10.
    wrapped.setX(std::fmod(std::fmod(p.x(), worldPoints) + worldPoints, worldPoints));
    return coordinate(wrapped);
}

// Follows a pin being dragged, but uses the final size of the marker and not the size it has
// halfway through an animation.
std::optional<QRectF> MapBoardView::markerRect(qint64 index) const
{
    for (const auto& [pin, place] : placed())
        if (pin.index == index) {
            QPointF anchor = pointOf(place);
            if (m_dragging && m_dragging->first == index) anchor += m_dragging->second;
            return MapMarkerView::frame(anchor, m_in.selected == pin.index);
        }
    return std::nullopt;
}

namespace {

QFont mapBoardTitleFont(QFont font)
{
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

// The title of a selected marker standing on `anchor`, on a board `boardWidth` wide: a label over
// the marker as wide as its words, no wider than the board allows, below the marker near the top.
std::pair<QString, QRectF> mapBoardTitleBox(const QString& title, QPointF anchor, double boardWidth,
                                            const QFont& font)
{
    const QFontMetricsF metrics(mapBoardTitleFont(font));
    // The label is at most 220 points wide and leaves 16 points of the board free: a board of 150
    // allows 134, of which 118 are for the words.
    const double most = std::max(40.0, std::min(220.0, boardWidth - 16));
    const QString text = metrics.elidedText(title.simplified(), Qt::ElideRight, most - 16);
    const double wide = metrics.horizontalAdvance(text) + 16;
    const double high = metrics.height() + 8;
    // The full selected size is used even while the marker is still growing, so the label does not
    // shift during the animation.
    const QRectF marker = MapMarkerView::frame(anchor, true);
    // The inner max keeps the upper bound of the clamp from falling below the lower one on a very
    // narrow board, which std::clamp does not allow.
    const double left = std::clamp(marker.center().x() - wide / 2, 4.0, std::max(4.0, boardWidth - wide - 4));
    double top = marker.top() - high - 4;
    if (top < 2) top = marker.bottom() + 4;
    return {text, QRectF(left, top, wide, high)};
}

} // namespace

QString MapBoardView::selectedPinTitle() const
{
    if (!m_in.selected) return {};
    const auto pin = std::ranges::find(m_in.pins, *m_in.selected, &MapPin::index);
    return pin == m_in.pins.end() ? QString() : pin->title.trimmed();
}

// Placed by the same mapBoardTitleBox() that paintMarkers() uses. A selected pin without a place
// has no label.
std::optional<std::pair<QString, QRectF>> MapBoardView::selectedTitle() const
{
    const QString title = selectedPinTitle();
    if (title.isEmpty()) return std::nullopt;
    for (const auto& [pin, place] : placed())
        if (pin.index == *m_in.selected) {
            QPointF anchor = pointOf(place);
            if (m_dragging && m_dragging->first == pin.index) anchor += m_dragging->second;
            return mapBoardTitleBox(title, anchor, width(), font());
        }
    return std::nullopt;
}

// The whole rectangle of a marker counts as a hit, including the corners beside the drop.
std::optional<qint64> MapBoardView::pinAt(QPointF point) const
{
    // The topmost marker: the selected one is drawn last, the others in pin order.
    const auto pins = placed();
    if (m_in.selected)
        if (const auto r = markerRect(*m_in.selected); r && r->contains(point)) return *m_in.selected;
    for (auto it = pins.crbegin(); it != pins.crend(); ++it)
        if (const auto r = markerRect(it->first.index); r && r->contains(point)) return it->first.index;
    return std::nullopt;
}

// The returned reference points into the cache, so it should be used before the next call, which
// may insert another picture.
const QImage& MapBoardView::dropImage(const QColor& colour, double scale)
{
    // The drop of each colour is drawn once and then copied.
    const quint64 key = (quint64(colour.rgba()) << 16) | quint64(std::lround(scale * 64) & 0xFFFF);
    auto cached = m_dropImages.find(key);
    if (cached == m_dropImages.end()) {
        // Two points taller than a plain marker, to leave room for the shadow below the tip.
        QImage image((QSizeF(30, 38) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath drop = mapBoardDrop(QRectF(2, 1, 26, 35));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 64));
        p.drawPath(drop.translated(0, 1));
        p.setBrush(colour);
        p.drawPath(drop);
        cached = m_dropImages.insert(key, image);
    }
    return *cached;
}

// Redraws the whole layer from markers given back to front, with anchors relative to the board's
// top left corner.
void MapBoardView::drawMarkerLayer(const std::vector<MarkerAt>& markers, const QSizeF& size, double scale,
                                   const QFont& font)
{
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    if (m_markerLayer.size() != pixels)
        m_markerLayer = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    m_markerLayer.setDevicePixelRatio(scale);
    m_markerLayer.fill(Qt::transparent);

    // Of thousands of pins most hide wholly behind later ones. Going from the front back, a
    // marker whose whole picture lies on cells already covered by the solid middle of markers in
    // front of it (or off the board) is left out: drawing it would change no pixel.
    constexpr double cell = 2;
    const int columns = std::max(1, int(std::ceil(size.width() / cell)));
    const int rows = std::max(1, int(std::ceil(size.height() / cell)));
    std::vector<char> covered(std::size_t(columns) * std::size_t(rows), 0);
    // Rounds outwards: every cell the rectangle touches must be covered. Since cover() rounds
    // inwards, an inexact edge can only cause a marker to be drawn needlessly, never to go
    // missing.
    const auto hidden = [&](const QRectF& r) {
        const int c0 = std::max(0, int(std::floor(r.left() / cell))), c1 = std::min(columns - 1, int(std::ceil(r.right() / cell)) - 1);
        const int r0 = std::max(0, int(std::floor(r.top() / cell))), r1 = std::min(rows - 1, int(std::ceil(r.bottom() / cell)) - 1);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                if (!covered[std::size_t(y) * std::size_t(columns) + std::size_t(x)]) return false;
        return true;
    };
    // Marks only cells lying wholly inside: a span from 7 to 22 covers the cells from 8 to 22 and
    // leaves out the one it half fills.
    const auto cover = [&](const QRectF& r) {
        const int c0 = std::max(0, int(std::ceil(r.left() / cell))), c1 = std::min(columns, int(std::floor(r.right() / cell)));
        const int r0 = std::max(0, int(std::ceil(r.top() / cell))), r1 = std::min(rows, int(std::floor(r.bottom() / cell)));
        for (int y = r0; y < r1; ++y)
            std::fill_n(covered.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(columns) + std::size_t(c0)),
                        std::max(0, c1 - c0), char(1));
    };
    // Filled from front to back and then walked in reverse, so later pins still end up on top. The
    // pointers refer to `markers`, which does not change meanwhile.
    std::vector<const MarkerAt*> shown;
    for (auto it = markers.crbegin(); it != markers.crend(); ++it) {
        const QPointF a = it->anchor;
        if (hidden(QRectF(a.x() - 15, a.y() - 36, 30, 38))) continue;
        shown.push_back(&*it);
        // The round head's inner square, a point in from its soft edge, with the pixel rounding
        // of the copy.
        cover(QRectF(a.x() - 7.5, a.y() - 29.5, 15, 15));
    }

    QPainter layer(&m_markerLayer);
    layer.setFont(font);
    layer.setPen(Qt::white);
    for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
        const MarkerAt& m = **it;
        layer.drawImage(QPointF(m.anchor.x() - 15, m.anchor.y() - 36), dropImage(m.colour, scale));
        // The laid out number is kept by pin index, so a redraw of the layer does not lay out
        // thousands of texts again.
        auto text = m_numberTexts.find(m.index);
        if (text == m_numberTexts.end()) {
            QStaticText number(QString::number(m.index + 1));
            number.setTextFormat(Qt::PlainText);
            number.setPerformanceHint(QStaticText::AggressiveCaching);
            number.prepare(layer.transform(), font);
            text = m_numberTexts.insert(m.index, number);
        }
        const QSizeF extent = text->size();
        // The text room is 20 points high and begins 32 above the anchor, the same place
        // MapMarkerView::paint() gives the number of a plain marker. The number therefore does not
        // jump when a marker passes from the layer to the animation.
        const QPointF at(m.anchor.x() - extent.width() / 2, m.anchor.y() - 32 + (20 - extent.height()) / 2);
        const double narrow = mapBoardNumberNarrowing(extent.width(), 22);
        if (narrow < 1) {
            layer.save();
            // Narrows about the anchor's x, so the number stays in the middle of the head.
            layer.translate(m.anchor.x(), 0);
            layer.scale(narrow, 1);
            layer.translate(-m.anchor.x(), 0);
            layer.drawStaticText(at, *text);
            layer.restore();
        } else {
            layer.drawStaticText(at, *text);
        }
    }
}

// Holds projected points and parsed colours, so a repaint need not work them out again. They are
// rebuilt only when m_placesRevision has moved, so code that changes the pins or m_resolved has to
// raise it.
const std::vector<MapBoardView::PlacedPoint>& MapBoardView::placedPoints()
{
    if (m_placedPointsRevision != m_placesRevision) {
        m_placedPoints.clear();
        for (const auto& [pin, place] : placed()) m_placedPoints.push_back({pin.index, mapPoint(place), mapBoardPinColour(pin)});
        m_placedPointsRevision = m_placesRevision;
    }
    return m_placedPoints;
}

// Splits the markers in reach into resting ones, which go into the cached layer, those with an
// unsettled spring, and the selected one. The latter two are painted straight onto the board on
// each repaint, so an animation leaves the layer alone.
void MapBoardView::paintMarkers(QPainter& painter, const QRectF& visible, double perPixel, const QPointF& origin)
{
    const QSizeF boardSize(visible.width() / perPixel, visible.height() / perPixel);
    // An anchor outside the board can still have a visible marker: a selected one rises 46 points
    // above its tip and is 19 wide on either side, and its ring hangs a few points below.
    const QRectF reach = QRectF(QPointF(0, 0), boardSize).adjusted(-24, -4, 24, 50);
    const double now = m_clock();
    std::vector<MarkerAt> flat, onTop;
    std::optional<MarkerAt> selected;
    const auto& points = placedPoints();
    flat.reserve(points.size());
    for (const PlacedPoint& placed : points) {
        const QPointF& p = placed.point;
        QPointF anchor((p.x() - visible.left()) / perPixel, (p.y() - visible.top()) / perPixel);
        if (m_dragging && m_dragging->first == placed.index) anchor += m_dragging->second;
        if (!reach.contains(anchor)) continue;
        MarkerAt marker{placed.index, anchor, placed.colour};
        if (m_in.selected == placed.index)
            selected = marker;
        else if (!m_selection.isEmpty() && [&] {
                     const auto spring = m_selection.constFind(placed.index);
                     return spring != m_selection.constEnd() && !spring->isSettled(now);
                 }())
            onTop.push_back(marker);
        else
            flat.push_back(marker);
    }

    // The plain markers come from their layer, drawn anew only when what it shows has changed.
    const QTransform device = painter.deviceTransform();
    // A layer of fewer pixels than points (a phone drawn smaller than it is, as "Fit" draws it)
    // would be a picture whose pixel ratio is below one, which painting into and out of it does not
    // keep: the markers landed apart from their pins or not at all. It is drawn at least one pixel a
    // point and made smaller where it is painted.
    const double scale = std::max(std::hypot(device.m11(), device.m12()), 1.0);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    // The key must hold everything drawMarkerLayer() depends on; a new influence missing here
    // would leave an old picture on the screen.
    MarkerLayerKey key{visible, boardSize, scale, m_placesRevision, {}, m_dragging, font};
    // The markers painted on top are missing from the layer, so their indexes belong to the key:
    // when one settles or another is selected, the layer has to be drawn anew.
    for (const MarkerAt& m : onTop) key.onTop.append(m.index);
    if (selected) key.onTop.append(selected->index);
    if (!m_layerKey || !(*m_layerKey == key)) {
        drawMarkerLayer(flat, boardSize, scale, font);
        m_layerKey = key;
    }
    painter.drawImage(origin, m_markerLayer);

    // The markers on their way to or from being selected, then the selected one over them all.
    for (const MarkerAt& m : onTop) MapMarkerView::paint(painter, origin + m.anchor, m.colour, shownSelection(m.index), m.index + 1);
    if (selected)
        MapMarkerView::paint(painter, origin + selected->anchor, selected->colour, shownSelection(selected->index),
                             selected->index + 1);
    // The pin tapped says what it is: its title over its marker.
    if (const QString title = selectedPinTitle(); selected && !title.isEmpty()) {
        const auto [text, room] =
            mapBoardTitleBox(title, selected->anchor, boardSize.width(), painter.font());
        const QRectF box = room.translated(origin);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 6, 6);
        painter.setPen(QColor(0x1C, 0x1C, 0x1E));
        painter.setFont(mapBoardTitleFont(painter.font()));
        painter.drawText(box, Qt::AlignCenter, text);
        painter.restore();
    }
}

// The order of drawing is the order of stacking: ground, graticule, route, markers, notice,
// location dot, then compass and scale. The map section comes from the widget's own size and is
// scaled by the width of `box`, so a box of other proportions shows more or less of the map at the
// bottom.
void MapBoardView::paintBoard(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(box, 12, 12);
    painter.setClipPath(clip, Qt::IntersectClip);
    const bool standard = m_in.style == KMap::Style::standard;
    painter.fillRect(box, standard ? QColor(0xF2, 0xEF, 0xE9)
                                   : (m_in.style == KMap::Style::hybrid ? QColor(0x3C, 0x4A, 0x3E)
                                                                        : QColor(0x2E, 0x3B, 0x30)));
    const QRectF visible = visibleMapRect();
    const double perPixel = visible.width() / std::max(box.width(), 1.0);
    const QPointF origin = box.topLeft();
    const auto toBoard = [&](MapCoordinate c) {
        const QPointF p = mapPoint(c);
        return QPointF(origin.x() + (p.x() - visible.left()) / perPixel, origin.y() + (p.y() - visible.top()) / perPixel);
    };

    // A graticule at a step that gives a few lines across the board.
    const MapCoordinate northWest = coordinate(visible.topLeft()), southEast = coordinate(visible.bottomRight());
    const double span = std::max(std::abs(southEast.longitude - northWest.longitude), 1e-6);
    // The step is the power of ten at or below a quarter of the span, and five times that when
    // more than 8 steps would fit. A span of 30 degrees gives 1, which is too fine, so 5; a span
    // of 50 gives 10 and stays.
    double step = std::pow(10.0, std::floor(std::log10(span / 4)));
    if (span / step > 8) step *= 5;
    painter.setPen(QPen(standard ? QColor(0xDD, 0xD8, 0xCC) : QColor(0x55, 0x66, 0x58), 1));
    // Begins at the first multiple of the step inside the board, so the lines stay on the same
    // longitudes while the map is panned.
    for (double lon = std::ceil(northWest.longitude / step) * step; lon <= southEast.longitude; lon += step) {
        const double x = toBoard({0, lon}).x();
        painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
    for (double lat = std::ceil(southEast.latitude / step) * step; lat <= northWest.latitude && step > 0; lat += step) {
        const double y = toBoard({lat, 0}).y();
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }

    // The route joins the placed pins in their order and passes over those without a place; a line
    // needs at least two.
    if (const auto pins = m_in.showsRoute ? placed() : decltype(placed())(); pins.size() >= 2) {
        QPen pen(QColor(0, 0x7A, 0xFF, 178), 4, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
        // Qt measures dashes in pen widths, so with a pen of 4 these are dashes of 10 points and
        // gaps of 8.
        pen.setDashPattern({10.0 / 4, 8.0 / 4});
        pen.setMiterLimit(10);
        painter.setPen(pen);
        QPolygonF line;
        for (const auto& p : pins) line.append(toBoard(p.second));
        painter.drawPolyline(line);
    }
    paintMarkers(painter, visible, perPixel, origin);
    // Pins that name an address this computer cannot place are said, rather than left out unseen.
    if (const QString notice = unplacedNotice(); !notice.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        const QRectF room = box.adjusted(10, 10, -10, 0);
        // The notice is measured first, because the height of its banner depends on how the text
        // wraps; the 12 added below are the 6 points of padding above and beneath it.
        QRectF text = painter.boundingRect(room.adjusted(8, 6, -8, 0), Qt::TextWordWrap, notice);
        const QRectF banner(room.left(), room.top(), room.width(), text.height() + 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawRoundedRect(banner, 8, 8);
        painter.setPen(QColor(0xFF, 0x95, 0x00).darker(130));
        painter.drawText(banner.adjusted(8, 6, -8, -6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, notice);
    }
    if (!m_in.showsRealUser && m_in.userLocation) {
        const QPointF at = toBoard(*m_in.userLocation);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 84));
        painter.drawEllipse(at, 10, 10);
        painter.setBrush(Qt::white);
        painter.drawEllipse(at, 10, 10);
        painter.setBrush(QColor(0, 0x7A, 0xFF));
        painter.drawEllipse(at, 7, 7);
    }

    // Compass and scale at the leading edge.
    const QPointF compass(box.left() + 22, box.top() + 22);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawEllipse(compass, 16, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0x3B, 0x30));
    painter.drawPolygon(QPolygonF({compass + QPointF(0, -11), compass + QPointF(4, 0), compass + QPointF(-4, 0)}));
    painter.setBrush(QColor(0x8A, 0x8A, 0x8E));
    painter.drawPolygon(QPolygonF({compass + QPointF(0, 11), compass + QPointF(4, 0), compass + QPointF(-4, 0)}));
    // Holds for the latitude in the middle of the board, as the scale of the map changes from
    // north to south.
    const double metresPerPixel = perPixel * metresPerMapPoint(coordinate(visible.center()).latitude);
    // Picks a round length near 80 pixels. At 10 metres per pixel, 800 metres round down to 100,
    // which would be 10 pixels; below 40 the length is taken five times, giving 500 metres and a
    // bar of 50 pixels.
    double scaleMetres = std::pow(10.0, std::floor(std::log10(std::max(metresPerPixel * 80, 1.0))));
    if (scaleMetres / metresPerPixel < 40) scaleMetres *= 5;
    const double scaleWidth = scaleMetres / std::max(metresPerPixel, 1e-9);
    const QPointF scaleAt(box.left() + 12, box.bottom() - 14);
    painter.setPen(QPen(standard ? QColor(0x3A, 0x3A, 0x3C) : Qt::white, 2));
    painter.drawLine(scaleAt, scaleAt + QPointF(scaleWidth, 0));
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRectF(scaleAt.x(), scaleAt.y() - 16, 120, 14), Qt::AlignLeft | Qt::AlignVCenter,
                     scaleMetres >= 1000 ? QString::number(scaleMetres / 1000) + QStringLiteral(" km")
                                         : QString::number(scaleMetres) + QStringLiteral(" m"));
    painter.restore();
}

void MapBoardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBoard(painter, rect());
}

bool MapBoardView::isHoldPending() const
{
    return m_holdTimer->isActive();
}

void MapBoardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_pressAt = event->position();
    m_pressedPin = pinAt(event->position());
    m_panning = false;
    m_holdDone = false;
    // A pan is worked out from this rectangle and the total distance moved, so no rounding adds up
    // from one move to the next.
    m_panStart = visibleMapRect();
    // Only a press beside the pins can become a hold.
    if (m_in.allowsHolding && !m_pressedPin) m_holdTimer->start();
}

void MapBoardView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt) return;
    const QPointF moved = event->position() - *m_pressAt;
    const double distance = std::hypot(moved.x(), moved.y());
    if (distance > mapBoardHoldSlack && !m_holdDone) m_holdTimer->stop();
    if (m_pressedPin) {
        // Once the drag has begun, it goes on even when the pointer comes back to within 4 points
        // of where it was pressed.
        if (m_in.allowsMoving && (m_dragging || distance >= mapBoardPinDragMinimum)) {
            // Only the offset on the screen is kept; the pin's coordinate does not change during
            // the drag.
            m_dragging = std::pair{*m_pressedPin, moved};
            update();
        }
        // A press on a pin never pans the map, not even when pins may not be moved.
        return;
    }
    // After a hold has been recognised the map stays still, and the release reports the place
    // under the pointer.
    if (m_holdDone || !m_in.isPannable) return;
    if (!m_panning && distance >= 3) m_panning = true;
    if (m_panning) {
        const double perPixel = m_panStart.width() / std::max(width(), 1);
        // The visible section moves against the pointer, so the map seems to follow it.
        m_position = {MapCameraPosition::Kind::rect, {}, 0, m_panStart.translated(-moved * perPixel)};
        update();
    }
}

void MapBoardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressAt || event->button() != Qt::LeftButton) return;
    m_holdTimer->stop();
    const QPointF at = event->position();
    const auto pin = m_pressedPin;
    const bool panned = m_panning, held = m_holdDone;
    // The state of the press is cleared before any callback runs, so a callback that reaches back
    // into the board finds no press under way.
    m_pressAt.reset();
    m_pressedPin.reset();
    m_panning = m_holdDone = false;
    if (pin) {
        if (m_dragging) {
            // The marker returns to its old place until new inputs bring another coordinate. A
            // release outside the board has no place, so nothing is reported and the pin stays
            // where it was.
            m_dragging.reset();
            update();
            if (const auto place = coordinateAt(at); place && m_in.onMove) m_in.onMove(*pin, *place);
        } else if (m_in.onTap) {
            m_in.onTap(*pin);
        }
        return;
    }
    // The pan's only report of the new middle, as the moves themselves did not go through
    // setPosition().
    if (panned) return handleCameraChange();
    const auto place = coordinateAt(at);
    if (!place) return;
    if (held) {
        if (m_in.onHold) m_in.onHold(*place);
    } else if (m_in.onTapEmpty) {
        m_in.onTapEmpty(*place);
    }
}

void MapBoardView::wheelEvent(QWheelEvent* event)
{
    if (!m_in.isPannable) return event->ignore();
    // A usual wheel notch is 120 units; finer devices send fractions of it, which zoom by
    // correspondingly less.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return event->ignore();
    const QRectF visible = visibleMapRect();
    // Each notch forward shrinks the visible section to 0.8 of its size, so two notches give 0.64;
    // turning backwards enlarges it.
    const double factor = std::pow(0.8, steps);
    const QPointF anchor(visible.left() + event->position().x() / std::max(width(), 1) * visible.width(),
                         visible.top() + event->position().y() / std::max(height(), 1) * visible.height());
    // Distances from the pointer to the edges shrink alike, so the place under the pointer stays
    // put. With the left edge at 100, a width of 400 and the pointer at 300, a factor of 0.8 gives
    // a left edge of 140 and a width of 320: the pointer is halfway across both times.
    const QRectF zoomed(anchor.x() - (anchor.x() - visible.left()) * factor,
                        anchor.y() - (anchor.y() - visible.top()) * factor, visible.width() * factor,
                        visible.height() * factor);
    setPosition({MapCameraPosition::Kind::rect, {}, 0, zoomed});
    event->accept();
}

} // namespace kv
