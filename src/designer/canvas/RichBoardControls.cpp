/*
 * Keeps board widgets alive between drawings and connects them with the controls they show. Each
 * paint function collects the control's values, adds callbacks, gets a board through
 * `richBoardOf`, sizes it, hands over the inputs, paints it and may record a `liveBoard` hit. In
 * the other direction `LiveBoards` turns positions in board coordinates into Qt events for the
 * board or one of its parts. What the user does there comes back through the callbacks, which look
 * up the runtime when they are called and mostly post their work. Boards are keyed by control id
 * and are valid for one content string at a time.
 */
#include "designer/canvas/RichBoardControls.h"

#include "core/models/objects/KCamera.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/rich/CanvasShape.h"
#include "designer/boards/CameraStageView.h"
#include "designer/boards/DocumentBoardView.h"
#include "designer/boards/MapBoardView.h"
#include "designer/boards/Model3DBoardView.h"
#include "designer/canvas/ControlValues.h"
#include "preview/PostTask.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QApplication>
#include <QPointer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

namespace kv {

namespace {

// Runs a runtime operation after the caller (a board, maybe in the middle of a drawing) has returned.
template <class Work> void richBoardTask(const CanvasContext& context, Work work)
{
    // Holding the shared pointer in the posted lambda keeps the runtime alive until the work is
    // started, even if preview ends in between. With no runtime the action is dropped.
    auto runtime = context.sharedRuntime();
    if (!runtime) return;
    postTask(runtime.get(), [runtime, work] {
        QCoro::Task<> task = work(*runtime);
        Q_UNUSED(task);
    });
}

// Whether the object's first handler for the trigger has steps: only then is a hold offered.
bool richBoardOffersHolding(const KelvasterObject& object, ActionTrigger trigger)
{
    // The search stops at the first match, so a later handler for the same trigger is not looked
    // at even when the first has no steps.
    for (const auto& handler : object.handlers)
        if (handler && handler->trigger == trigger) return !handler->steps.isEmpty();
    return false;
}

// A coroutine of its own because its parameters are copied into the coroutine frame and so survive
// the wait. Captures of a lambda coroutine would go with the lambda.
QCoro::Task<> richBoardRecord(PreviewRuntime& runtime, std::shared_ptr<KCamera> camera, CameraDetection find,
                              std::shared_ptr<KScreen> screen)
{
    co_await runtime.recordDetection(std::move(camera), std::move(find), std::move(screen), QString());
}

// The key that decides how long boards live: going from design to preview or to another screen
// changes the string, and the next `lookup` then drops the boards. Without a screen the prefix
// stands alone.
QString richBoardContent(const CanvasContext& context)
{
    return (context.isPreview() ? QStringLiteral("Preview-") : QStringLiteral("Design-")) +
           (context.screen ? context.screen->id.toString() : QString());
}

// Returns null when `LiveBoards` owns the board. Otherwise the returned pointer is the owner and
// `board` points into it, so the caller must hold the result until painting is done.
template <class Board> std::unique_ptr<Board> richBoardOf(PhonePainter& p, const QUuid& id, Board*& board)
{
    const CanvasViewState* state = p.viewState();
    if (state && state->boards) {
        board = state->boards->template board<Board>(id, richBoardContent(p.context()));
        return nullptr;
    }
    // Drawn outside the canvas (a fit check, a picture): a board of its own for this drawing.
    auto own = std::make_unique<Board>();
    board = own.get();
    return own;
}

void richBoardPlaceholder(PhonePainter& p, const QRectF& box, const QString& text)
{
    p.roundedRect(box, 12, phone::fill());
    p.wrappedText(box.adjusted(12, 0, -12, 0), text, PhonePainter::font(13), phone::grey(), Qt::AlignCenter);
}

} // namespace

LiveBoards::LiveBoards() = default;
LiveBoards::~LiveBoards() = default;

// Has to run before the board is used for new content, since it is what clears out the old boards.
// The raw pointers go before their owners, and `m_grab` and `m_typing` become null by themselves
// as QPointers. An unknown control gives null, which makes `board` create one.
QWidget* LiveBoards::lookup(const QUuid& control, const QString& content)
{
    if (content != m_content) {
        m_content = content;
        m_boards.clear();
        m_owned.clear();
    }
    return m_boards.value(control);
}

// Takes over ownership: `m_owned` holds the widget, `m_boards` only finds it. The old widget is
// destroyed before its entry is overwritten, so no entry is left pointing at it once this returns.
QWidget* LiveBoards::adopt(const QUuid& control, const QString&, std::unique_ptr<QWidget> board)
{
    QWidget* raw = board.get();
    // A board of another kind under the same id (the control changed class) is replaced.
    if (QWidget* old = m_boards.value(control))
        std::erase_if(m_owned, [old](const std::unique_ptr<QWidget>& w) { return w.get() == old; });
    m_boards.insert(control, raw);
    m_owned.push_back(std::move(board));
    // `changed` is declared by each board class separately, so each kind is tried in turn. A new
    // kind of board needs its own line here, or its changes will not lead to a new drawing.
    if (auto* map = qobject_cast<MapBoardView*>(raw)) connect(map, &MapBoardView::changed, this, &LiveBoards::changed);
    if (auto* model = qobject_cast<ModelBoardView*>(raw))
        connect(model, &ModelBoardView::changed, this, &LiveBoards::changed);
    if (auto* camera = qobject_cast<CameraStageView*>(raw))
        connect(camera, &CameraStageView::changed, this, &LiveBoards::changed);
    if (auto* document = qobject_cast<DocumentBoardView*>(raw))
        connect(document, &DocumentBoardView::changed, this, &LiveBoards::changed);
    return raw;
}

QWidget* LiveBoards::find(const QUuid& control) const
{
    return m_boards.value(control);
}

// Press, move, release and double click all come through here. False means there is no board or
// the event was not accepted, which lets the caller use a drag for something else.
bool LiveBoards::send(const QUuid& control, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QWidget* board = find(control);
    if (!board) return false;
    QWidget* target = board;
    const bool pressing = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    // While a part holds the grab, moves and the release go to it even when the point has left it.
    // The grab counts only if it belongs to this board; otherwise the part under the point is
    // taken.
    if (!pressing && m_grab && (m_grab == board || board->isAncestorOf(m_grab)))
        target = m_grab;
    else if (QWidget* part = board->childAt(at.toPoint()))
        target = part;
    if (type == QEvent::MouseButtonPress) {
        m_grab = target;
        // A press ends typing unless it lands on a child part whose focus policy includes clicks.
        // A part with `StrongFocus` qualifies, one with `TabFocus` alone does not, and neither
        // does the board itself.
        m_typing = target != board && (target->focusPolicy() & Qt::ClickFocus) ? target : nullptr;
    }
    // The point arrives in board coordinates, but a child expects its own. For a direct child at
    // (10, 40), the point (25, 50) becomes (15, 10).
    const QPointF local = target == board ? at : target->mapFrom(board, at);
    QMouseEvent event(type, local, local, target->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    // Cleared after the event is delivered, so the release still reaches the part that got the
    // press.
    if (type == QEvent::MouseButtonRelease) m_grab = nullptr;
    return event.isAccepted();
}

void LiveBoards::press(const QUuid& control, QPointF at)
{
    send(control, QEvent::MouseButtonPress, at, Qt::LeftButton);
}

bool LiveBoards::move(const QUuid& control, QPointF at)
{
    return send(control, QEvent::MouseMove, at, Qt::LeftButton);
}

void LiveBoards::release(const QUuid& control, QPointF at)
{
    send(control, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void LiveBoards::doubleClick(const QUuid& control, QPointF at)
{
    send(control, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
}

bool LiveBoards::key(const QKeyEvent& event)
{
    QWidget* field = m_typing;
    // False for a missing or disabled field leaves the key to the caller.
    if (!field || !field->isEnabled()) return false;
    // The event comes in as const and belongs to the caller, so a copy is sent and its accepted
    // flag is the answer.
    QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                   quint16(event.count()));
    QApplication::sendEvent(field, &copy);
    return copy.isAccepted();
}

// Goes to the board itself, not to the part under the point as `wheel` does, so a board has to
// handle pinches at its top level.
bool LiveBoards::gesture(const QUuid& control, QPointF at, const QNativeGestureEvent& event)
{
    QWidget* board = find(control);
    if (!board) return false;
    QNativeGestureEvent copy(event.gestureType(), event.pointingDevice(), event.fingerCount(), at, at,
                             board->mapToGlobal(at), event.value(), event.delta());
    QApplication::sendEvent(board, &copy);
    return copy.isAccepted();
}

bool LiveBoards::wheel(const QUuid& control, QPointF at, QPoint angleDelta, Qt::KeyboardModifiers modifiers)
{
    QWidget* board = find(control);
    if (!board) return false;
    // The part is looked up afresh for each turn; a grab from a press plays no role. The pixel
    // delta is left empty, so boards have to work from the angle delta.
    QWidget* target = board->childAt(at.toPoint());
    if (!target) target = board;
    const QPointF local = target == board ? at : target->mapFrom(board, at);
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

// A map takes the pointer in preview alone, while models and cameras take it in design too. Their
// callbacks therefore have to allow for being called in design.
bool RichBoardControls::takesPointer(const KelvasterObject& object, bool preview)
{
    if (dynamic_cast<const KMap*>(&object)) return preview;
    return dynamic_cast<const KModel*>(&object) || dynamic_cast<const KCamera*>(&object);
}

// Rebuilds the full set of inputs at each drawing, so the board never has to watch the control.
// The callbacks hold the map, screen and context by value because they are called after this
// function has returned.
void RichBoardControls::paintMap(PhonePainter& p, const std::shared_ptr<KMap>& map, const QRectF& box)
{
    const CanvasContext context = p.context();
    const bool preview = context.isPreview();
    PreviewRuntime* runtime = context.runtime();
    MapBoardInputs in;
    in.pins = ControlValues::mapPins(*map, context);
    in.style = map->style;
    in.showsRoute = map->showsRoute;
    in.fitsPins = map->fitsPins;
    in.selected = ControlValues::selectedRow(*map, context);
    // Without a location from the runtime, as in design, a fixed place stands in so that the dot
    // can still be seen.
    if (map->showsUserLocation)
        in.userLocation = runtime && runtime->userLocation() ? *runtime->userLocation() : MapCoordinate{48.13743, 11.57549};
    in.showsRealUser = false;
    if (preview && runtime && runtime->mapFocus().contains(map->id)) in.focus = runtime->mapFocus().value(map->id);
    in.allowsHolding = richBoardOffersHolding(*map, ActionTrigger::mapHeld);
    in.allowsMoving = map->pinsDraggable && preview;
    in.isPannable = map->fillsHeight;
    in.startPlace = map->startPlace;
    if (preview) {
        const auto screen = context.screen;
        // The row is selected before the event fires, so what the event sets off finds the new
        // selection. The runtime is fetched at the time of the tap, not taken from the drawing.
        in.onTap = [map, context](qint64 i) {
            if (auto* r = context.runtime()) r->selectRow(*map, i);
            fireInRunMode(ActionTrigger::rowSelected, map, i, context);
        };
        in.onTapEmpty = [map, screen, context](MapCoordinate c) {
            // The inner lambda copies map, screen and coordinate, since the callback and its
            // argument are gone by the time the posted work runs.
            richBoardTask(context, [=](PreviewRuntime& r) { return r.tapMap(map, screen, c.latitude, c.longitude); });
        };
        in.onMove = [map, screen, context](qint64 i, MapCoordinate c) {
            richBoardTask(context,
                          [=](PreviewRuntime& r) { return r.moveMapPin(map, i, screen, c.latitude, c.longitude); });
        };
        in.onHold = [map, screen, context](MapCoordinate c) {
            richBoardTask(context, [=](PreviewRuntime& r) { return r.holdMap(map, screen, c.latitude, c.longitude); });
        };
        in.onRegion = [map, screen, context](MapCoordinate c) {
            richBoardTask(context,
                          [=](PreviewRuntime& r) { return r.moveMapRegion(map, screen, c.latitude, c.longitude); });
        };
    }
    MapBoardView* board = nullptr;
    const auto own = richBoardOf(p, map->id, board);
    // Widgets have whole-pixel sizes: a box of 320.4 by 200.6 gives 320 by 201, and an empty one
    // at least 1 by 1. Painting then uses the board's real size so that it is not stretched.
    board->resize(box.size().toSize().expandedTo(QSize(1, 1)));
    board->setInputs(std::move(in));
    board->paintBoard(p.painter(), QRectF(box.topLeft(), QSizeF(board->size())));
    if (takesPointer(*map, preview)) p.hit({.rect = box, .action = CanvasHit::Action::liveBoard, .object = map});
}

void RichBoardControls::paintModel(PhonePainter& p, const std::shared_ptr<KModel>& model, const QRectF& box)
{
    const CanvasContext context = p.context();
    const bool preview = context.isPreview();
    const auto parts = ControlValues::modelParts(*model, context);
    // With no parts there is neither a board nor a `liveBoard` hit, just a text that depends on
    // whether a table is bound.
    if (parts.isEmpty())
        return richBoardPlaceholder(p, box,
                                    model->boundTable ? QStringLiteral("No rows yet — each row is a part")
                                                      : QStringLiteral("Import a file, or bind a table whose rows are parts"));
    PreviewRuntime* runtime = context.runtime();
    ModelBoardInputs in;
    in.parts = parts;
    in.selected = ControlValues::selectedRow(*model, context);
    in.background = CanvasShape::colorFromText(model->background, QColor(0x8E, 0x8E, 0x93));
    in.isTurnable = model->isTurnable;
    in.allowsHolding = richBoardOffersHolding(*model, ActionTrigger::rowHeld);
    in.startView = model->startView;
    if (preview && runtime && runtime->modelViews().contains(model->id)) in.request = runtime->modelViews().value(model->id);
    ProjectStore* store = context.store;
    in.fileURL = [store](const QString& name) -> std::optional<QString> {
        return store ? store->assetURL(name) : std::nullopt;
    };
    // Set in both modes because a model can be turned in design as well. The check inside keeps a
    // tap there from selecting a row or firing an event.
    in.onTap = [model, context](qint64 i) {
        if (!context.isPreview()) return;
        if (auto* r = context.runtime()) r->selectRow(*model, i);
        fireInRunMode(ActionTrigger::rowSelected, model, i, context);
    };
    in.onHold = [model, context](qint64 i) {
        if (!context.isPreview()) return;
        if (auto* r = context.runtime()) r->selectRow(*model, i);
        fireInRunMode(ActionTrigger::rowHeld, model, i, context);
    };
    in.onMoved = [model, context] { fireInRunMode(ActionTrigger::regionChanged, model, std::nullopt, context); };
    // A report that arrives after the store has been destroyed finds the QPointer null and is
    // dropped.
    in.onFileProblem = [store = QPointer<ProjectStore>(store)](const QString& sentence) {
        if (store) store->log().add(ActivityLog::Kind::failure, sentence);
    };
    ModelBoardView* board = nullptr;
    const auto own = richBoardOf(p, model->id, board);
    board->resize(box.size().toSize().expandedTo(QSize(1, 1)));
    // Device pixels per board unit, so the picture is rendered as sharp as it is shown: a zoom of
    // 1.5 on a display with ratio 2 gives 3.
    board->setRenderScale(p.painter().transform().m11() * (p.painter().device() ? p.painter().device()->devicePixelRatioF() : 1.0));
    board->setInputs(std::move(in));
    QPainter& painter = p.painter();
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(box, 12, 12);
    // Intersecting keeps the clip already set by the form column; replacing it would let a
    // scrolled model show over the bars.
    painter.setClipPath(clip, Qt::IntersectClip);
    board->paintBoard(painter, QRectF(box.topLeft(), QSizeF(board->size())));
    painter.restore();
    p.hit({.rect = box, .action = CanvasHit::Action::liveBoard, .object = model});
}

void RichBoardControls::paintCamera(PhonePainter& p, const std::shared_ptr<KCamera>& camera, const QRectF& box)
{
    const CanvasContext context = p.context();
    const bool preview = context.isPreview();
    PreviewRuntime* runtime = context.runtime();
    CameraStageInputs in;
    in.looksFor = camera->looksFor;
    in.minimumConfidence = camera->minimumConfidence;
    in.highlight = camera->highlight;
    if (preview && runtime) in.captures = runtime->cameraCaptures(*camera);
    in.selected = ControlValues::selectedRow(*camera, context);
    // The camera counts as on unless a running preview has stopped this one, so in design it is
    // on.
    in.isOn = !(preview && runtime && runtime->stopped().contains(camera->id));
    in.isLive = preview;
    const auto screen = context.screen;
    in.onRecognized = [camera, screen, context](const CameraDetection& find) {
        // The detection is copied into the work because the reference is valid only during the
        // callback.
        richBoardTask(context, [=](PreviewRuntime& r) { return richBoardRecord(r, camera, find, screen); });
    };
    in.onTap = [camera, context](qint64 i) {
        if (auto* r = context.runtime()) r->selectRow(*camera, i);
        fireInRunMode(ActionTrigger::rowSelected, camera, i, context);
    };
    in.onPhoto = [camera, screen, context] {
        richBoardTask(context, [=](PreviewRuntime& r) { return r.addPhoto(camera, std::nullopt, screen); });
    };
    CameraStageView* board = nullptr;
    const auto own = richBoardOf(p, camera->id, board);
    board->resize(box.size().toSize().expandedTo(QSize(1, 1)));
    board->setInputs(std::move(in));
    board->paintBoard(p.painter(), QRectF(box.topLeft(), QSizeF(board->size())));
    p.hit({.rect = box, .action = CanvasHit::Action::liveBoard, .object = camera});
}

} // namespace kv
