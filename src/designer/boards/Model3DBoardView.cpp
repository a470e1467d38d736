/*
 * Keeps a scene of model parts and shows pictures of it that a shared frame thread draws. New
 * inputs rebuild or relight the stage, while view requests, drags and the wheel set a target yaw,
 * pitch and zoom that three springs follow. Painting turns the shown camera and the scene revision
 * into a key, asks for a picture only if that key is not yet answered or asked for, and meanwhile
 * shows the last one. A finished picture comes back through takeFrame, which causes the next
 * paint. Taps and holds cast a ray through the same matrices to find a part.
 */
#include "designer/boards/Model3DBoardView.h"

#include "core/models/rich/ModelGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {
constexpr float model3DFieldOfView = 42.f;
// A move of 3 already turns the model, but only one beyond 10 stops the hold timer. On a board
// that cannot be turned, a slightly shaky press therefore still becomes a hold.
constexpr double model3DTurnThreshold = 3;
constexpr double model3DHoldSlack = 10;

QString model3DNumber(double value)
{
    // Seventeen significant digits tell any two different doubles apart, so even the smallest
    // change of a part shows in its key.
    return QString::number(value, 'g', 17);
}

QString model3DPartKey(const ModelPart& p)
{
    return QStringList{QString::number(p.index),
                       p.file,
                       p.shapeText,
                       model3DNumber(p.x) + u',' + model3DNumber(p.y) + u',' + model3DNumber(p.z),
                       model3DNumber(p.w) + u',' + model3DNumber(p.h) + u',' + model3DNumber(p.d),
                       model3DNumber(p.size),
                       model3DNumber(p.rotation),
                       p.color,
                       p.visible ? QStringLiteral("true") : QStringLiteral("false")}
        .join(u':');
}

// Flattens the tree into a list with world transforms, so the drawing needs no parents. Only the
// first material counts. An entity without a mesh or material adds nothing itself, but its
// children are still visited.
void model3DCollectItems(const Model3DEntity& entity, std::vector<Model3DDrawItem>& items)
{
    if (entity.mesh && !entity.materials.empty()) {
        const Model3DMaterial& m = entity.materials.front();
        items.push_back({entity.mesh, entity.worldTransform(), m.colour, m.emissiveIntensity});
    }
    for (const auto& child : entity.children()) model3DCollectItems(*child, items);
}

// Finds the nearest collision box along a ray by cutting the ray with the box's three pairs of
// faces. The caller starts bestT at infinity, and the recursion carries the best hit so far
// through the whole tree.
void model3DHits(const Model3DEntity& entity, const QVector3D& origin, const QVector3D& direction,
                 const Model3DEntity*& best, float& bestT)
{
    if (entity.isInputTarget && entity.collision) {
        bool invertible = false;
        const QMatrix4x4 toLocal = entity.worldTransform().inverted(&invertible);
        if (invertible) {
            const QVector3D o = toLocal.map(origin);
            // The direction is deliberately not normalised: t then means the same distance along
            // the world ray for every entity, and hits in differently scaled spaces can be
            // compared.
            const QVector3D d = toLocal.mapVector(direction);
            const QVector3D low = entity.collision->centre - entity.collision->size / 2;
            const QVector3D high = entity.collision->centre + entity.collision->size / 2;
            float near = -std::numeric_limits<float>::infinity(), far = std::numeric_limits<float>::infinity();
            bool misses = false;
            for (int a = 0; a < 3 && !misses; ++a) {
                // A ray parallel to a pair of faces never crosses them, and dividing would blow
                // up. It misses unless it starts between the two.
                if (std::abs(d[a]) < 1e-9f) {
                    misses = o[a] < low[a] || o[a] > high[a];
                    continue;
                }
                float t1 = (low[a] - o[a]) / d[a], t2 = (high[a] - o[a]) / d[a];
                // A ray running backwards meets the high face first. From 5 with direction -2, a
                // box from -1 to 1 gives 3 and 2, swapped to enter at 2 and leave at 3.
                if (t1 > t2) std::swap(t1, t2);
                near = std::max(near, t1);
                far = std::min(far, t2);
                misses = near > far;
            }
            // A negative far puts the whole box behind the start. A negative near alone means the
            // ray starts inside the box, which counts as a hit at 0.
            if (!misses && far >= 0) {
                const float t = std::max(near, 0.f);
                if (t < bestT) {
                    bestT = t;
                    best = &entity;
                }
            }
        }
    }
    for (const auto& child : entity.children()) model3DHits(*child, origin, direction, best, bestT);
}
} // namespace

ModelBoardView::ModelBoardView(QWidget* parent) : QWidget(parent)
{
    // paintBoard fills the whole rectangle first, so Qt need not clear the widget before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    m_holdTimer->setInterval(500);
    connect(m_holdTimer, &QTimer::timeout, this, &ModelBoardView::held);
    m_frameTimer = new QTimer(this);
    m_frameTimer->setInterval(16);
    connect(m_frameTimer, &QTimer::timeout, this, [this] {
        // The tick that finds the springs settled still repaints, so the final camera is shown and
        // asked for with the full samples of a scene at rest.
        if (!isAnimating()) m_frameTimer->stop();
        update();
        emit changed();
    });
    m_sink = std::make_shared<Model3DFrameSink>(this, [this](Model3DFrame frame) { takeFrame(std::move(frame)); });
}

ModelBoardView::~ModelBoardView()
{
    // The frame thread is handed this sink too, so it is closed before the board its callback
    // points to goes away.
    m_sink->close();
}

// Null until the first inputs have built the scene; callers check for that.
Model3DEntity* ModelBoardView::stage() const
{
    for (const auto& e : m_scene.children())
        if (e->name == QLatin1String(stageName)) return e.get();
    return nullptr;
}

Model3DEntity* ModelBoardView::cameraEntity() const
{
    for (const auto& e : m_scene.children())
        if (e->name == QLatin1String(cameraName)) return e.get();
    return nullptr;
}

void ModelBoardView::setInputs(ModelBoardInputs inputs)
{
    // -1 stands for "no request": serials count up from zero.
    const auto serialOf = [](const ModelBoardInputs &in) { return in.request ? in.request->serial : -1; };
    // Read before the move below replaces the old inputs.
    const auto oldSerial = serialOf(m_in);
    m_in = std::move(inputs);
    if (!m_shown) {
        m_shown = true;
        // Nothing is on screen yet to move from: the start view is taken at once.
        apply(m_in.startView, false);
        // The scene comes after apply, whose own place() finds no camera yet; makeScene places it
        // at the end.
        makeScene();
    } else {
        // A request counts once per serial, so a refresh with the same one leaves the user's
        // turning alone. When the request is withdrawn, the start view returns.
        if (serialOf(m_in) != oldSerial) apply(m_in.request ? m_in.request->view : m_in.startView);
        updateScene();
    }
    loadFiles();
    update();
}

void ModelBoardView::makeScene()
{
    auto stageEntity = std::make_unique<Model3DEntity>();
    stageEntity->name = QLatin1String(stageName);
    m_scene.addChild(std::move(stageEntity));
    auto camera = std::make_unique<Model3DEntity>();
    camera->name = QLatin1String(cameraName);
    m_scene.addChild(std::move(camera));
    // The key light and the fill light, each turned to look at the middle.
    for (const QVector3D from : {QVector3D(0.6f, 0.9f, 1.2f), QVector3D(-0.9f, -0.2f, -0.7f)}) {
        auto light = std::make_unique<Model3DEntity>();
        light->position = from;
        // The entity's z axis points away from the middle, so it looks back at it along -z.
        light->orientation = QQuaternion::fromDirection(from.normalized(), QVector3D(0, 1, 0));
        m_scene.addChild(std::move(light));
    }
    m_drawn.key = partsKey();
    m_drawn.lit = m_in.selected.value_or(-1);
    rebuild(*stage());
    place();
}

// Does the least work that fits the change: other parts or loaded files rebuild the stage, another
// selection only relights it, and otherwise only the camera is placed.
void ModelBoardView::updateScene()
{
    Model3DEntity* stageEntity = stage();
    if (!stageEntity) return;
    const QString key = partsKey();
    const qint64 lit = m_in.selected.value_or(-1);
    if (key != m_drawn.key) {
        m_drawn.key = key;
        m_drawn.lit = lit;
        rebuild(*stageEntity);
    } else if (m_drawn.lit != lit) {
        const qint64 old = m_drawn.lit;
        m_drawn.lit = lit;
        relight(*stageEntity, old);
    }
    // Needed even when the angles are unchanged, because the eye's distance depends on the reach
    // of the parts.
    if (cameraEntity()) place();
}

QString ModelBoardView::partsKey() const
{
    QStringList parts;
    for (const ModelPart& p : m_in.parts) parts.append(model3DPartKey(p));
    QStringList files = m_meshes.keys();
    // Sorted so that the same set of files gives the same text in whatever order the keys come.
    // The loaded files are in the key so that the stage is rebuilt when one arrives.
    std::sort(files.begin(), files.end());
    QStringList scenes = m_scenes.keys();
    std::sort(scenes.begin(), scenes.end());
    return parts.join(u'|') + u'|' + files.join(u',') + u'|' + scenes.join(u',');
}

// Stands the camera entity at the target angles. Pictures and hit tests do not use it: they take
// the spring's angles through viewMatrix.
void ModelBoardView::place()
{
    Model3DEntity* camera = cameraEntity();
    if (!camera) return;
    camera->position = eye();
    camera->orientation = QQuaternion::fromDirection(camera->position.normalized(), QVector3D(0, 1, 0));
    update();
}

QVector3D ModelBoardView::eye() const
{
    return eyeAt(m_yaw, m_pitch, m_zoom);
}

QVector3D ModelBoardView::eyeAt(float yaw, float pitch, float zoom) const
{
    const float reach = ModelGeometry::frame(m_in.parts).reach;
    // The distance grows with the model and never falls below 0.2 before zoom. A reach of 0.5 at
    // zoom 1 gives 0.95; a larger zoom value moves the eye away. Yaw and pitch 0 put the eye on
    // the positive z axis.
    const float d = std::max(1.9f * reach, 0.2f) * zoom;
    return {d * std::cos(pitch) * std::sin(yaw), d * std::sin(pitch), d * std::cos(pitch) * std::cos(yaw)};
}

ModelBoardView::ShownView ModelBoardView::shownView() const
{
    // All three springs are read at one instant, so they describe a single camera.
    const double now = m_clock();
    return {float(m_shownYaw.value(now)), float(m_shownPitch.value(now)), float(m_shownZoom.value(now))};
}

bool ModelBoardView::isAnimating() const
{
    const double now = m_clock();
    return !m_shownYaw.isSettled(now) || !m_shownPitch.isSettled(now) || !m_shownZoom.isSettled(now);
}

bool ModelBoardView::isMoving() const
{
    return m_turnAtStart || m_zoomAtStart || isAnimating();
}

int ModelBoardView::sceneSamples() const
{
    // While the camera moves, one sample per pixel keeps frames quick; the smoother picture is
    // asked for once it rests.
    return isMoving() ? 1 : Model3DRenderer::stillSamples;
}

void ModelBoardView::setAnimationClock(BoardSpring::Clock clock)
{
    // The springs keep their targets and come to rest on the new clock.
    m_clock = std::move(clock);
    showAngles(false);
}

// Sends the springs to the target angles, or puts them there at once when not animated. The frame
// timer starts only if there is a way to go, and stops itself.
void ModelBoardView::showAngles(bool animated)
{
    const double now = m_clock();
    m_shownYaw.setTarget(m_yaw, now, animated);
    m_shownPitch.setTarget(m_pitch, now, animated);
    m_shownZoom.setTarget(m_zoom, now, animated);
    if (animated && isAnimating() && !m_frameTimer->isActive()) m_frameTimer->start();
    update();
}

QMatrix4x4 ModelBoardView::viewMatrix() const
{
    const ShownView shown = shownView();
    QMatrix4x4 view;
    view.lookAt(eyeAt(shown.yaw, shown.pitch, shown.zoom), QVector3D(0, 0, 0), QVector3D(0, 1, 0));
    return view;
}

QMatrix4x4 ModelBoardView::projectionMatrix(const QSizeF& size) const
{
    QMatrix4x4 projection;
    const float aspect = size.height() > 0 ? float(size.width() / size.height()) : 1.f;
    // The eye comes no nearer the middle than 0.05 (0.2 times the smallest zoom, 0.25), well
    // beyond the near plane.
    projection.perspective(model3DFieldOfView, aspect, 0.005f, 50.f);
    return projection;
}

void ModelBoardView::apply(ModelView view, bool animated)
{
    switch (view) {
    case ModelView::iso:
        m_yaw = -0.6f, m_pitch = 0.38f, m_zoom = 1;
        break;
    case ModelView::top:
        // The pitch stays short of a quarter turn, about 1.571. With the eye straight above, the
        // up vector would lie along the line of sight and lookAt could not orient the view.
        m_yaw = 0, m_pitch = 1.35f, m_zoom = 1;
        break;
    case ModelView::front:
        m_yaw = 0, m_pitch = 0, m_zoom = 1;
        break;
    case ModelView::side:
        m_yaw = -1.5708f, m_pitch = 0, m_zoom = 1;
        break;
    case ModelView::selection:
        // Only the distance changes; the model keeps the angle it was turned to.
        m_zoom = 0.6f;
        break;
    }
    place();
    showAngles(animated);
}

// The translation is the whole way since the press, not the last step, so it is added to the
// angles kept from the start. Dragging 100 to the right takes 1 radian off the yaw; dragging 200
// down from pitch 0.38 would give 2.38 and is held at 1.45.
void ModelBoardView::turn(QPointF translation)
{
    if (!m_in.isTurnable) return;
    if (!m_turnAtStart) m_turnAtStart = std::pair{m_yaw, m_pitch};
    m_yaw = m_turnAtStart->first - float(translation.x()) * 0.01f;
    m_pitch = std::max(std::min(m_turnAtStart->second + float(translation.y()) * 0.01f, 1.45f), -1.45f);
    place();
    showAngles(false);
}

void ModelBoardView::turnEnded()
{
    if (!m_in.isTurnable) return;
    m_turnAtStart.reset();
    // The scene at rest is drawn once more, smoothed.
    update();
    if (m_in.onMoved) m_in.onMoved();
}

void ModelBoardView::pinch(double magnification)
{
    if (!m_in.isTurnable || magnification <= 0) return;
    if (!m_zoomAtStart) m_zoomAtStart = m_zoom;
    // The magnification is counted from the start of the pinch and divides the distance: 2 halves
    // it. Zero was refused above because of this division.
    m_zoom = std::max(std::min(*m_zoomAtStart / float(magnification), 4.f), 0.25f);
    place();
    showAngles(false);
}

void ModelBoardView::pinchEnded()
{
    if (!m_in.isTurnable) return;
    m_zoomAtStart.reset();
    update();
    if (m_in.onMoved) m_in.onMoved();
}

std::optional<qint64> ModelBoardView::partAt(QPointF point) const
{
    if (width() <= 0 || height() <= 0) return std::nullopt;
    const QMatrix4x4 inverse = (projectionMatrix(size()) * viewMatrix()).inverted();
    // Board points become clip coordinates from -1 to 1 with y upwards. On a board 200 wide, x 150
    // becomes 0.5.
    const float x = float(point.x() / width() * 2 - 1), y = float(1 - point.y() / height() * 2);
    // The same spot on the near and far planes gives the ray, so t is 0 at the near plane and 1 at
    // the far one.
    const QVector3D near = inverse.map(QVector3D(x, y, -1)), far = inverse.map(QVector3D(x, y, 1));
    const Model3DEntity* best = nullptr;
    float bestT = std::numeric_limits<float>::infinity();
    if (const Model3DEntity* s = stage()) model3DHits(*s, near, far - near, best, bestT);
    return best ? row(best) : std::nullopt;
}

QString ModelBoardView::notice() const
{
    if (m_dropped.isEmpty()) return {};
    if (m_dropped.size() == 1)
        return tr("%1 is not shown — this model is larger than a phone will hold.").arg(m_dropped.front());
    return tr("%1 parts are not shown — this model is larger than a phone will hold.").arg(m_dropped.size());
}

QString ModelBoardView::readerNotice() const
{
    if (!m_openUSDMissing) return {};
    for (const ModelPart& part : m_in.parts)
        if (part.file.toLower().endsWith(u".usdz")) return USDZReader::missingSentence();
    return {};
}

// Describes the picture the board needs now, or none when it has no area. The key holds the scene
// revision, camera, size, density and background; samples are compared apart, since a finer
// picture also serves a coarser ask.
std::optional<ModelBoardView::FrameAsk> ModelBoardView::frameAsk()
{
    const QColor back = m_in.background.value_or(palette().color(QPalette::Window));
    const qreal ratio = m_renderScale.value_or(devicePixelRatioF());
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty()) return std::nullopt;
    const ShownView shown = shownView();
    FrameAsk ask;
    ask.samples = sceneSamples();
    // Numbers are written with six significant digits, so the last tiny moves of a spring do not
    // each ask for a new picture.
    ask.key = QString::number(m_sceneRevision) + u'/' + QString::number(shown.yaw) + u'/' +
              QString::number(shown.pitch) + u'/' + QString::number(shown.zoom) + u'/' +
              QString::number(pixels.width()) + u'x' + QString::number(pixels.height()) + u'/' +
              QString::number(ratio) + u'/' + back.name(QColor::HexArgb);
    Model3DFrameRequest& r = ask.request;
    r.size = pixels;
    r.background = back;
    r.view = viewMatrix();
    r.projection = projectionMatrix(size());
    r.eye = eyeAt(shown.yaw, shown.pitch, shown.zoom);
    // The key light shines from the front right above, the fill light from behind below.
    r.lights = {{-QVector3D(0.6f, 0.9f, 1.2f), 1.f}, {-QVector3D(-0.9f, -0.2f, -0.7f), 900.f / 2600.f}};
    r.buffers = m_buffers;
    r.revision = m_sceneRevision;
    r.samples = ask.samples;
    r.devicePixelRatio = ratio;
    r.key = ask.key;
    // The parts are gathered only when the scene has changed since they were last sent.
    if (m_sentRevision != m_sceneRevision) {
        r.items.emplace();
        if (const Model3DEntity* s = stage()) model3DCollectItems(*s, *r.items);
    }
    return ask;
}

bool ModelBoardView::answers(const FrameAsk& ask, const QString& key, int samples) const
{
    // A picture of the same camera drawn with as many samples or more is as good as a new one; a
    // camera this system could not draw is not asked for again.
    return ask.key == key && (samples >= ask.samples || (samples == 0 && !m_failure.isEmpty()));
}

bool ModelBoardView::isFrameCurrent() const
{
    // The cast is sound because frameAsk only reads the board. It also leaves m_sentRevision
    // alone, so asking here does not count the parts as sent.
    const auto ask = const_cast<ModelBoardView*>(this)->frameAsk();
    return ask && !m_image.isNull() && answers(*ask, m_imageKey, m_imageSamples);
}

void ModelBoardView::requestFrame()
{
    auto ask = frameAsk();
    // Every paint comes through here. Without the check of what was last asked, each repaint
    // during a wait would queue the same picture again.
    if (!ask || answers(*ask, m_imageKey, m_imageSamples) || answers(*ask, m_askedKey, m_askedSamples)) return;
    if (ask->request.items) m_sentRevision = m_sceneRevision;
    m_askedKey = ask->key;
    m_askedSamples = ask->samples;
    ask->request.serial = ++m_serial;
    Model3DFrameThread::shared().request(m_sink, std::move(ask->request));
}

void ModelBoardView::takeFrame(Model3DFrame frame)
{
    // A picture older than the one shown (a wait for one drew a later camera meanwhile) is dropped.
    if (frame.serial <= m_imageSerial) return;
    m_imageSerial = frame.serial;
    m_failure = frame.failure;
    m_imageKey = frame.key;
    m_imageSamples = frame.samples;
    m_image = std::move(frame.image);
    // Only the answer to the newest request clears the waiting state. An earlier picture is still
    // shown, while the later one stays asked for.
    if (frame.serial == m_serial) {
        m_askedKey.clear();
        m_askedSamples = 0;
    }
    update();
    emit changed();
}

// Waits for the picture instead of showing an old one meanwhile. Its serial is the newest, so an
// earlier request that finishes afterwards is dropped by takeFrame.
QImage ModelBoardView::sceneImage()
{
    auto ask = frameAsk();
    if (!ask) return {};
    if (answers(*ask, m_imageKey, m_imageSamples)) return m_image;
    if (ask->request.items) m_sentRevision = m_sceneRevision;
    ask->request.serial = ++m_serial;
    takeFrame(Model3DFrameThread::shared().drawNow(m_sink, std::move(ask->request)));
    return m_image;
}

void ModelBoardView::paintBoard(QPainter& painter, const QRectF& rect)
{
    painter.save();
    const QColor back = m_in.background.value_or(palette().color(QPalette::Window));
    painter.fillRect(rect, back);
    requestFrame();
    if (!m_image.isNull()) {
        // The last picture is stretched over the board until the new one comes, so a resize or
        // turn shows no empty frame.
        painter.drawImage(rect, m_image);
    } else if (!m_failure.isEmpty()) {
        painter.setPen(QColor(0x8A, 0x8A, 0x8E));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap,
                         tr("This system cannot draw 3D scenes: %1").arg(m_failure));
    }
    // The notices sit on capsules over the bottom edge, the size notice lowest.
    double bottom = rect.bottom() - 6;
    for (const QString& text : {notice(), readerNotice()}) {
        if (text.isEmpty()) continue;
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        // A text wider than the board goes on over more lines.
        const QRectF lines = metrics.boundingRect(QRectF(0, 0, std::max(rect.width() - 28, 1.0), rect.height()),
                                                  Qt::AlignCenter | Qt::TextWordWrap, text);
        // The 28 taken off above is 6 of margin and 8 of padding on each side. A board 300 wide
        // wraps its text at 272 and gets a capsule of at most 288.
        const double w = std::min(lines.width() + 16, rect.width() - 12);
        const double h = lines.height() + 8;
        // The corner radius is that of a one-line capsule, so a text on several lines does not get
        // huge round ends.
        const double round = std::min(h, metrics.height() + 8) / 2;
        const QRectF capsule(rect.center().x() - w / 2, bottom - h, w, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRoundedRect(capsule, round, round);
        painter.setPen(QColor(0x1C, 0x1C, 0x1E));
        painter.drawText(capsule.adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
        bottom = capsule.top() - 4;
    }
    painter.restore();
}

void ModelBoardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBoard(painter, rect());
}

bool ModelBoardView::isHoldPending() const
{
    return m_holdTimer->isActive();
}

void ModelBoardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_pressAt = event->position();
    m_turning = false;
    m_heldDone = false;
    if (m_in.allowsHolding) m_holdTimer->start();
}

void ModelBoardView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt) return;
    const QPointF moved = event->position() - *m_pressAt;
    if (std::hypot(moved.x(), moved.y()) > model3DHoldSlack) m_holdTimer->stop();
    // Once begun, the turn goes on even if the pointer comes back near the press, and the release
    // is then no tap.
    if (!m_turning && m_in.isTurnable && std::hypot(moved.x(), moved.y()) >= model3DTurnThreshold) m_turning = true;
    if (m_turning) turn(moved);
}

void ModelBoardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressAt || event->button() != Qt::LeftButton) return;
    m_holdTimer->stop();
    // Remembered before the press is cleared. The owner's actions below therefore run with the
    // board already out of the press.
    const bool turned = m_turning;
    m_pressAt.reset();
    m_turning = false;
    if (turned) {
        turnEnded();
        return;
    }
    if (m_heldDone) return;
    if (const auto index = partAt(event->position()); index && m_in.onTap) m_in.onTap(*index);
}

// Takes the part under the press point, not under the pointer now. The hold counts as done even
// over empty space, so the release that follows is not taken for a tap.
void ModelBoardView::held()
{
    if (!m_pressAt || m_turning || !m_in.allowsHolding) return;
    m_heldDone = true;
    if (const auto index = partAt(*m_pressAt); index && m_in.onHold) m_in.onHold(*index);
}

void ModelBoardView::wheelEvent(QWheelEvent* event)
{
    if (!m_in.isTurnable) return event->ignore();
    // A usual wheel notch is 120. One notch up magnifies by 1.1, taking zoom 1 to about 0.91,
    // which is nearer; two give 1.21.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return event->ignore();
    pinch(std::pow(1.1, steps));
    // Each wheel event is a whole pinch of its own, so the next one starts from the zoom reached
    // here.
    pinchEnded();
    event->accept();
}

} // namespace kv
