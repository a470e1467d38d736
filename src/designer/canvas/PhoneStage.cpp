/*
 * Shows the phone and turns pointer, keys, wheel and drops into selection while designing or into
 * runtime operations in preview. Each picture goes from paintEvent through render to PhoneRenderer
 * and leaves behind the shown screen, its form layout and the list of clickable places; the input
 * handlers look things up there, so they act on what was last drawn. Text and date editors are
 * child widgets laid over the picture, and have to be placed again when scale or size changes.
 * Changes of the store and the runtime come back as signals that close editors, start animations
 * or ask for a new picture, sometimes of one part only.
 */
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/PickerPopup.h"

#include "designer/canvas/RichBoardControls.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/boards/GanttGrid.h"
#include "designer/canvas/AreaViews.h"
#include "designer/canvas/CalendarRenderer.h"
#include "designer/canvas/ControlValues.h"
#include "designer/canvas/DeviceFrame.h"
#include "designer/canvas/DragChip.h"
#include "designer/canvas/PhoneGeometry.h"
#include "designer/canvas/PhoneRenderer.h"
#include "designer/canvas/SettingsListRenderer.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/Theme.h"
#include "preview/PostTask.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QApplication>
#include <QDrag>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <numbers>

namespace kv {

namespace {

using Hit = CanvasHit::Action;

// Starts a runtime operation after the caller has returned; nothing waits for it.
template <class Work> void startTask(PreviewRuntime* runtime, Work work)
{
    if (!runtime) return;
    // The shared pointer keeps the runtime alive until the posted call has run, even if the
    // project lets go of it in between.
    auto keep = runtime->shared_from_this();
    postTask(runtime, [keep, work] {
        QCoro::Task<> task = work(*keep);
        Q_UNUSED(task);
    });
}

// An override shared by every stage of the process. While it is empty, the platform decides in
// animates.
std::optional<bool> animationSwitch;

// The places of the played phone a key can reach: what a tap there does, not the scrolling parts,
// the live boards (which take the pointer themselves) or what only design mode draws.
bool isKeyAction(Hit action)
{
    // An action not listed here counts as reachable by key, so a new one that is only decoration
    // or scrolling has to be added to this list.
    switch (action) {
    case Hit::select:
    case Hit::flowBadge:
    case Hit::listScroll:
    case Hit::liveBoard:
        return false;
    default:
        return true;
    }
}

// The buttons of the cards. While one of them is among the clickable places, keyPlaces offers no
// others, and revealKeyPlace brings them to the middle.
bool isAnswer(Hit action)
{
    return action == Hit::alertOK || action == Hit::cardConfirm || action == Hit::cardCancel;
}

// The area dive's spring: a response of 0.44 s at a damping fraction of 0.82, as the share of the
// way covered at a share of its 0.65 s (by then it rests within a thousandth of its end).
constexpr int diveDuration = 650;
// The step response of an underdamped spring: a decaying oscillation subtracted from 1. It starts
// at 0, is already at about 1.005 halfway through (0.325 s) and peaks near 1.011 before settling,
// so users of the value must cope with shares slightly above 1.
qreal areaSpring(qreal progress)
{
    // The formula only comes close to 1, so the end is given exactly and the motion stops on its
    // target.
    if (progress >= 1) return 1;
    const double damping = 0.82;
    const double omega = 2 * std::numbers::pi / 0.44;
    const double decay = damping * omega;
    const double ringing = omega * std::sqrt(1 - damping * damping);
    const double t = progress * diveDuration / 1000.0;
    return 1 - std::exp(-decay * t) * (std::cos(ringing * t) + decay / ringing * std::sin(ringing * t));
}

// The value runs from 0 to 1 and serves as a share of the way. The animation is a child of the
// owner, which deletes it.
QVariantAnimation* motion(QObject* owner, int duration, const QEasingCurve& curve)
{
    auto* animation = new QVariantAnimation(owner);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(duration);
    animation->setEasingCurve(curve);
    return animation;
}

// Each edge moves on its own, so position and size change together. The share is not clamped: an
// edge going from 100 to 0 stands at -1 for a share of 1.01, which lets the spring overshoot.
QRectF between(const QRectF& from, const QRectF& to, double share)
{
    const auto mix = [share](double a, double b) { return a + (b - a) * share; };
    return QRectF(QPointF(mix(from.left(), to.left()), mix(from.top(), to.top())),
                  QPointF(mix(from.right(), to.right()), mix(from.bottom(), to.bottom())));
}

// A shape or a Gantt bar dragged in preview: the move, in board units or whole days, goes to the
// runtime, which writes the row's cells and fires rowMoved.
bool moveBoardRowOnStage(ProjectStore& store, const std::shared_ptr<KScreen>& screen, const CanvasHit& hit,
                         const QPointF& moved)
{
    // True means the drag belonged to a canvas or a Gantt chart, also when the row may not move or
    // the move rounds to nothing. False means it was no such drag at all.
    if (hit.action != Hit::boardRow || hit.track.isNull() || store.mode() != DesignerMode::preview)
        return false;
    const CanvasContext context{&store, screen, store.revision()};
    auto* runtime = context.runtime();
    if (!runtime) return false;
    if (const auto canvas = std::dynamic_pointer_cast<KCanvas>(hit.object)) {
        const auto shapes = runtime->canvasShapes(*canvas);
        if (hit.index < 0 || hit.index >= shapes.size() || !shapes[hit.index].draggable ||
            hit.track.width() <= 0)
            return true;
        // The track is the whole board, which counts as 1000 units along each side: 30 pixels on a
        // board 600 pixels wide are 50 units.
        const double dx = std::round(moved.x() / hit.track.width() * 1000);
        const double dy = std::round(moved.y() / hit.track.height() * 1000);
        if (dx == 0 && dy == 0) return true;
        // The hit holds the position in the list of shapes, while the runtime wants the index the
        // shape itself carries.
        const qint64 index = shapes[hit.index].index;
        startTask(runtime, [canvas, screen, index, dx, dy](PreviewRuntime& r) {
            return r.moveCanvasShape(canvas, index, screen, dx, dy);
        });
        return true;
    }
    if (const auto gantt = std::dynamic_pointer_cast<KGantt>(hit.object)) {
        if (!gantt->isDraggable || hit.track.width() <= 0) return true;
        const auto tasks = runtime->ganttTasks(*gantt);
        // Unlike a shape's hit, a bar's hit holds the task's own index, so the task is searched
        // for and not taken by position.
        const auto task = std::find_if(tasks.begin(), tasks.end(),
                                       [&](const GanttTask& t) { return t.index == hit.index; });
        if (task == tasks.end() || task->locked || !task->start) return true;
        // Here the track is one day wide. With days of 28 pixels, a drag of 70 pixels is 2.5 days
        // and rounds to 3.
        const qint64 shift = qint64(std::round(moved.x() / hit.track.width()));
        if (shift == 0) return true;
        const QDateTime start = GanttGrid::day(*task->start, shift);
        // Both ends shift by the same number of days, so the task keeps its length. A task without
        // a last day ends on its start day.
        const QDateTime end = GanttGrid::day(task->lastDay().value_or(*task->start), shift);
        const qint64 index = task->index;
        startTask(runtime, [gantt, screen, index, start, end](PreviewRuntime& r) {
            return r.moveGanttTask(gantt, index, start, end, screen);
        });
        return true;
    }
    return false;
}

} // namespace

// An explicit switch wins. Otherwise motion is on except on Qt's offscreen platform, where render
// then paints straight to the given painter.
bool PhoneStage::animates()
{
    if (animationSwitch) return *animationSwitch;
    return QGuiApplication::platformName() != u"offscreen"_qs;
}

// An empty value hands the choice back to the platform rule. Animations already running are not
// touched.
void PhoneStage::setAnimates(std::optional<bool> on)
{
    animationSwitch = on;
}

PhoneStage::PhoneStage(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    m_viewState.boards = std::make_shared<LiveBoards>();
    connect(m_viewState.boards.get(), &LiveBoards::changed, this, qOverload<>(&QWidget::update));
    // The content's fade and the modal's rise take 0.2 s, eased in and out.
    m_fade = motion(this, 200, QEasingCurve::InOutQuad);
    m_modalSlide = motion(this, 200, QEasingCurve::InOutQuad);
    QEasingCurve spring;
    // QEasingCurve takes a plain function pointer here, so the spring has to be a free function
    // and its constants cannot come from the stage.
    spring.setCustomType(areaSpring);
    m_dive = motion(this, diveDuration, spring);
    for (auto* animation : {m_fade, m_modalSlide, m_dive})
        connect(animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The picture of the old content is needed only while it fades, and is a full image of the
    // stage, so it is let go here.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        m_leaving = QImage();
        update();
    });
    connect(m_modalSlide, &QVariantAnimation::finished, this, [this] {
        // After a rise the modal is kept, because the slide down needs it when the runtime no
        // longer names it.
        if (!m_modalUp) m_slidingModal.reset();
        update();
    });
    connect(m_dive, &QVariantAnimation::finished, this, [this] {
        // The area stays known while the app is inside it, so that leaving can shrink the same
        // cover back to the card.
        if (!m_entering) m_diveArea.reset();
        update();
    });
    setAcceptDrops(true);
    setMouseTracking(false);
    // Editors are closed before the redraw, so that what was typed is stored and no editor stays
    // over a field that has moved or gone.
    const auto repaint = [this] {
        closeEditors();
        update();
    };
    // A sheet's, a module's or a test's edit changes nothing the phone draws; any other may, even
    // one on another screen (the back button says the title of the screen before).
    connect(&store, &ProjectStore::edited, this, [this](const StoreEdit& edit) {
        // noteRevision compares the new state with the last one and repaints only the part that
        // differs, where that can be told.
        if (!edit.onlyPapers() && !edit.onlyModules() && !edit.onlyTests()) noteRevision();
    });
    connect(&store, &ProjectStore::projectChanged, this, repaint);
    connect(&store, &ProjectStore::modeChanged, this, repaint);
    connect(&store, &ProjectStore::modeChanged, this, &PhoneStage::followMode);
    // modeChanged tells of later changes only, so the starting mode is applied by hand.
    followMode();
    connect(&store, &ProjectStore::currentScreenIDChanged, this, repaint);
    connect(&store, &ProjectStore::selectedObjectIDChanged, this, [this] {
        // A control selected out of sight (added at the end of a full form, found by name) is
        // scrolled into sight at the next picture, which is drawn whole for it.
        m_revealSelected = true;
        update();
    });
    connect(&store, &ProjectStore::selectionIDsChanged, this, [this] { update(); });
    connect(&store, &ProjectStore::deviceSizeChanged, this, [this] {
        placeEditors();
        update();
    });
    if (const auto runtime = runtimeOf(store))
        connect(runtime.get(), &PreviewRuntime::changed, this, [this](PreviewRuntime::Field field) {
            // While a text is being typed, followTyping decides first. False means the change is
            // just the draft arriving in the runtime, which needs neither a follow-up nor a new
            // picture.
            if ((m_lineEditor || m_areaEditor) && !followTyping(int(field))) return;
            if (m_dateEditor) followDateEditor();
            followRuntime(int(field));
            update();
        });
}

PhoneStage::~PhoneStage()
{
    // What is typed is kept, said while the stage is whole. Qt takes the child widgets down only
    // after the stage's own parts are gone, and a focus change on the way (an editor's last word)
    // changes the play: nothing of that may reach the stage any more.
    m_ending = true;
    // Must come before the disconnects below, as the editors store their text through their own
    // signals. With m_ending set, closing moves no focus and a changed date fires no action.
    closeEditors();
    if (const auto runtime = runtimeOf(m_store)) disconnect(runtime.get(), nullptr, this, nullptr);
    disconnect(&m_store, nullptr, this, nullptr);
    if (m_viewState.boards) disconnect(m_viewState.boards.get(), nullptr, this, nullptr);
    for (QObject* child : children()) disconnect(child, nullptr, this, nullptr);
}

// The phone at its current scale with a margin of 24 pixels on each side: a frame of 400 by 850 at
// scale 0.5 asks for 248 by 473.
QSize PhoneStage::sizeHint() const
{
    const QSizeF frame = PhoneGeometry::frameSize(m_store.deviceSize());
    return QSizeF(frame.width() * m_scale + 48, frame.height() * m_scale + 48).toSize();
}

// A zoom chosen by the person is taken as it is. Otherwise the phone is fitted into the well less
// its margins, but not enlarged: a well 800 high and a frame 940 high give 752 / 940 = 0.8, if the
// width allows it.
double PhoneStage::scaleFor(const ProjectStore& store, const QSizeF& well)
{
    if (store.zoom()) return *store.zoom();
    const QSizeF frame = PhoneGeometry::frameSize(store.deviceSize());
    // The lower bound of 1 keeps the scale above zero when the well is smaller than the margins,
    // since other methods divide by it.
    const double a = std::max(1.0, well.height() - 48) / frame.height();
    const double b = std::max(1.0, well.width() - 48) / frame.width();
    return std::min({a, b, 1.0});
}

void PhoneStage::setScale(double scale)
{
    if (m_scale == scale) return;
    m_scale = scale;
    // The editors are real widgets and do not follow the painter's scale, so their font and place
    // are worked out anew.
    placeEditors();
    update();
}

void PhoneStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeEditors();
}

// Centres the scaled phone in the widget. This is the base of the conversions in this class: a
// stage pixel is the frame's top left corner plus the phone's point times m_scale.
QRectF PhoneStage::frameRect() const
{
    const QSizeF frame = PhoneGeometry::frameSize(m_store.deviceSize());
    const QSizeF scaled = frame * m_scale;
    return QRectF(width() / 2.0 - scaled.width() / 2, height() / 2.0 - scaled.height() / 2, scaled.width(),
                  scaled.height());
}

// Gathers what the renderer needs for the picture of this moment. The result points into
// m_viewState, so it must not outlive the stage.
ScreenRenderer::Options PhoneStage::options() const
{
    const auto shown = PhoneRenderer::shownScreen(m_store);
    KScreenPtr modal;
    double rise = 1;
    if (m_store.mode() == DesignerMode::preview) {
        // The slide comes first, because while a modal goes down the runtime already says that
        // none is shown.
        if (m_modalSlide->state() == QAbstractAnimation::Running && m_slidingModal) {
            modal = m_slidingModal;
            rise = m_modalSlide->currentValue().toDouble();
        } else if (const auto runtime = runtimeOf(m_store); runtime && runtime->showsModal()) {
            modal = m_store.project()->screen(runtime->modalScreenID());
        }
    }
    return {.size = m_store.deviceSize(),
            .scrollOffset = shown ? m_scrollOffsets.value(shown->id, 0) : 0,
            .dropIndex = m_store.mode() == DesignerMode::design ? m_dropIndex : std::nullopt,
            .viewState = &m_viewState,
            .modal = modal,
            .modalRise = rise};
}

// Names the content by mode and screen. render starts a fade when this text changes, so an edit
// within one screen leaves it alone and causes no fade.
QString PhoneStage::identity() const
{
    const auto shown = PhoneRenderer::shownScreen(m_store);
    return (m_store.mode() == DesignerMode::design ? u"Design"_qs : u"Preview"_qs) + u"-"_qs +
           (shown ? shown->id.toString(QUuid::WithoutBraces) : QString());
}

bool PhoneStage::isAnimating() const
{
    return m_fade->state() == QAbstractAnimation::Running ||
           m_modalSlide->state() == QAbstractAnimation::Running ||
           m_dive->state() == QAbstractAnimation::Running;
}

// Brings the running animations to their end at once, with the same cleaning up as if they had run
// out.
void PhoneStage::finishAnimations()
{
    for (auto* animation : {m_fade, m_modalSlide, m_dive})
        if (animation->state() == QAbstractAnimation::Running) {
            animation->setCurrentTime(animation->duration());
            // The finished handlers release the old picture, the sliding modal and the area. If
            // the jump to the end did not stop the animation, they are run by sending the signal
            // here; running them twice does no harm.
            if (animation->state() == QAbstractAnimation::Running) {
                animation->stop();
                emit animation->finished();
            }
        }
    update();
}

// Tells whether a change of the runtime concerns the stage while a text is typed. It may close the
// editors on the way. The caller makes sure that a line or an area editor exists, since its text
// is read here.
bool PhoneStage::followTyping(int field)
{
    const auto runtime = runtimeOf(m_store);
    if (!runtime || !m_viewState.typing) return true;
    const QString draft = m_lineEditor ? m_lineEditor->text() : m_areaEditor->toPlainText();
    if (field == int(PreviewRuntime::Field::textValues)) {
        // The text being typed is the editor's own until editing ends, unless a step wrote
        // another text into the field: that text is kept, and the editor goes without its draft.
        const auto held = runtime->textValues().constFind(*m_viewState.typing);
        // No held text, or one equal to the draft, means nobody else wrote to the field, so the
        // editor stays as it is.
        if (held == runtime->textValues().constEnd() || *held == draft) return false;
        // The stored form of what is being typed is the draft's all the same.
        if (const auto field = std::dynamic_pointer_cast<KTextField>(
                m_store.project() ? m_store.project()->object(*m_viewState.typing) : nullptr);
            field && *held == ControlValues::storedFieldText(*field, draft))
            return false;
        // closeEditors would store the draft on its way out and so overwrite the text the step has
        // just written.
        dropEditors();
        return true;
    }
    // A field no longer on show (its sheet closed, another screen came) takes its editor along.
    const auto project = m_store.project();
    const auto onShow = project ? project->screen(runtime->currentScreenID()) : nullptr;
    if (!onShow || !onShow->object(*m_viewState.typing)) closeEditors();
    return true;
}

void PhoneStage::followDateEditor()
{
    // A picker no longer on show (its sheet closed, another screen came) takes its editor along.
    const auto runtime = runtimeOf(m_store);
    const auto project = m_store.project();
    const auto onShow = runtime && project ? project->screen(runtime->currentScreenID()) : nullptr;
    // Here closeEditors is right: the date typed so far is stored before the editor goes.
    if (!onShow || !onShow->object(m_datePicker)) closeEditors();
}

// Starts the modal's slide and the area's dive when the runtime says that their state has changed.
// m_modalUp and m_areaTransition hold what was last seen, so a repeated signal starts nothing.
void PhoneStage::followRuntime(int field)
{
    const auto runtime = runtimeOf(m_store);
    if (!runtime) return;
    if (field == int(PreviewRuntime::Field::modalScreenID) && runtime->showsModal() != m_modalUp) {
        m_modalUp = runtime->showsModal();
        // A slide turned round midway goes on from where the modal stands: closing at a rise of
        // 0.4 runs from 0.4 to 0, without a jump.
        const double from = m_modalSlide->state() == QAbstractAnimation::Running
                                ? m_modalSlide->currentValue().toDouble()
                                : (m_modalUp ? 0.0 : 1.0);
        if (m_modalUp) m_slidingModal = m_store.project()->screen(runtime->modalScreenID());
        m_modalSlide->stop();
        // Without a motion the kept modal is needed no longer once it is closed. An open one is
        // then drawn from the runtime's own id by options.
        if (!animates() || !m_slidingModal) {
            if (!m_modalUp) m_slidingModal.reset();
            return;
        }
        m_modalSlide->setStartValue(from);
        m_modalSlide->setEndValue(m_modalUp ? 1.0 : 0.0);
        m_modalSlide->start();
    }
    if (field == int(PreviewRuntime::Field::areaTransition) &&
        runtime->areaTransition() != m_areaTransition) {
        m_areaTransition = runtime->areaTransition();
        const CanvasContext context{&m_store, m_shown, m_store.revision()};
        const auto area = AreaViews::currentArea(context);
        // An area at hand after the change means it was entered, none means it was left. On
        // leaving, m_diveArea and m_diveCard still hold what entering stored.
        m_entering = area != nullptr;
        if (area) {
            m_diveArea = area;
            // The card it was entered from, as the hub showed it a moment ago.
            m_diveCard = QRectF();
            const QRectF frame = frameRect();
            // The hits are in stage pixels, so the card's rectangle is turned into the phone's
            // points, the measure m_glass has too.
            for (const CanvasHit& hit : m_hits)
                if (hit.action == Hit::areaCard && runtime->divingFromIndex() == hit.index)
                    m_diveCard =
                        QRectF((hit.rect.topLeft() - frame.topLeft()) / m_scale, hit.rect.size() / m_scale);
        }
        m_dive->stop();
        // With no card found among the hits the cover has nowhere to grow from, and the dive is
        // left out.
        if (animates() && m_diveArea && !m_diveCard.isNull()) m_dive->start();
    }
}

// Draws the whole picture. With animations on, it goes into an image first, so that it can be
// blended with the previous one and kept as the start of the next fade.
void PhoneStage::render(QPainter& painter)
{
    const QString identity = this->identity();
    if (!animates()) {
        m_identity = identity;
        return paintPhone(painter);
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // The image is made in device pixels: a stage of 500 by 900 at a ratio of 2 takes 1000 by
    // 1800. Its pixels start undefined, and paintPhone fills the whole stage before anything else.
    QImage frame((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    // No fade for the first picture, which has nothing to fade from, nor after a change of size,
    // when the old picture would not lie over the new one.
    if (!m_identity.isEmpty() && identity != m_identity && m_frame.size() == frame.size()) {
        m_leaving = m_frame;
        m_fade->stop();
        m_fade->start();
    }
    m_identity = identity;
    {
        // The inner block ends this painter before the image is drawn from and moved.
        QPainter framePainter(&frame);
        paintPhone(framePainter);
    }
    compose(painter, frame);
    m_frame = std::move(frame);
}

// Puts the finished picture on the stage and, during a fade, lays the blend of old and new over
// its glass. The picture is drawn first because the surroundings of the glass do not take part.
void PhoneStage::compose(QPainter& painter, const QImage& frame)
{
    painter.drawImage(QPointF(0, 0), frame);
    if (m_fade->state() != QAbstractAnimation::Running || m_leaving.size() != frame.size()) return;
    // The old content fades out growing to 1.03, the new one fades in shrinking from 1.03; the
    // cover of an area being entered or left grows or shrinks between them.
    const double t = m_fade->currentValue().toDouble();
    const QRectF device = frameRect();
    // m_glass is in the phone's points, while this painter works in stage pixels.
    const QRectF glass(device.topLeft() + m_glass.topLeft() * m_scale, m_glass.size() * m_scale);
    const double radius = PhoneGeometry::screenCornerRadius(m_store.deviceSize()) * m_scale;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(glass, radius, radius);
    painter.setClipPath(shape, Qt::IntersectClip);
    // Both layers are partly transparent, so the glass gets a ground of its own; else the new
    // picture drawn above would show through at full strength.
    painter.fillRect(glass, phone::white());
    // Scaling works from the painter's origin, so the glass's centre is moved there and back
    // again, which lets the picture grow in place.
    const auto layer = [&](const QImage& image, double scale, double opacity) {
        painter.save();
        painter.setOpacity(opacity);
        painter.translate(glass.center());
        painter.scale(scale, scale);
        painter.translate(-glass.center());
        painter.drawImage(QPointF(0, 0), image);
        painter.restore();
    };
    // At t = 0.25 the old content stands at scale 1.0075 and opacity 0.75, the new one below at
    // scale 1.0225 and opacity 0.25.
    layer(m_leaving, 1 + 0.03 * t, 1 - t);
    if (m_dive->state() == QAbstractAnimation::Running && m_diveArea) {
        const double share = m_dive->currentValue().toDouble();
        // Entering goes from the card to the glass, leaving the same way back. Both rectangles are
        // in the phone's points, which is why the painter is scaled before the cover is drawn.
        const QRectF cover =
            m_entering ? between(m_diveCard, m_glass, share) : between(m_glass, m_diveCard, share);
        painter.save();
        painter.translate(device.topLeft());
        painter.scale(m_scale, m_scale);
        PhonePainter p(painter, {&m_store, m_shown, m_store.revision()});
        AreaViews::paintCover(p, *m_diveArea, cover);
        painter.restore();
    }
    layer(frame, 1.03 - 0.03 * t, t);
    painter.restore();
    // The frame's own parts over the glass stay still.
    painter.save();
    painter.translate(device.topLeft());
    painter.scale(m_scale, m_scale);
    // The layers are pictures of the whole stage and carry scaled copies of these parts, so the
    // overlay is painted once more on top at its true size.
    DeviceFrame::paintOverlay(painter, m_store.deviceSize(),
                              QRectF(QPointF(0, 0), PhoneGeometry::frameSize(m_store.deviceSize())));
    painter.restore();
}

// Paints everything and takes over the results that the input handlers read: m_hits, m_shown,
// m_form and m_glass. They stay valid until the next picture.
void PhoneStage::paintPhone(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), Theme::colour(Theme::Colour::canvas, this));
    const QRectF frame = frameRect();
    const QSizeF natural = PhoneGeometry::frameSize(m_store.deviceSize());
    painter.save();
    painter.translate(frame.topLeft());
    painter.scale(m_scale, m_scale);
    // The renderer adds to the list, so places of the last picture would pile up if it were not
    // emptied.
    m_hits.clear();
    // A whole picture covers whatever part was still waiting to be drawn.
    m_pendingPart.reset();
    const auto result = PhoneRenderer::paint(painter, m_store, QRectF(QPointF(0, 0), natural), options(),
                                             &m_hits, Theme::isDark(this));
    painter.restore();
    m_shown = result.screen;
    m_form = result.form;
    m_glass = result.glass;
    // The flag is cleared before the call. revealSelected needs the layout just made, and asks for
    // another picture if it scrolls.
    if (std::exchange(m_revealSelected, false)) revealSelected();
    // The first picture is what the first revision is measured against.
    if (!m_snapshot) m_snapshot = takeSnapshot();
    // Comes last because it looks for the key's place among the hits of this picture.
    followAnswers();
}

// Moves the keyboard to a card's first button when the card appears, and back to the earlier place
// when it is gone. Both cases show in the same way: the marked place is no longer among those a
// key can reach.
void PhoneStage::followAnswers()
{
    if (m_store.mode() != DesignerMode::preview || !hasFocus() || keyPlace()) return;
    const auto places = keyPlaces();
    // keyPlaces gives nothing but answers while a card is up, so looking at the first place is
    // enough.
    if (!places.isEmpty() && isAnswer(places.first().action)) {
        m_keyBeforeAnswer = m_key;
        const CanvasHit& answer = places.first();
        m_key = KeyMark{answer.action, answer.object ? answer.object->id : QUuid(), answer.index, answer.text};
        // Brought into sight once the picture that shows it is drawn.
        QMetaObject::invokeMethod(this, [this, answer] { revealKeyPlace(answer); }, Qt::QueuedConnection);
    } else if (m_keyBeforeAnswer) {
        m_key = std::exchange(m_keyBeforeAnswer, std::nullopt);
        // The place is looked up again when the call runs, since another picture may have been
        // drawn by then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (const auto place = keyPlace()) revealKeyPlace(*place);
            },
            Qt::QueuedConnection);
    }
}

// Holds what the picture depends on, scroll offset, drop marker and dark mode included, in the
// phone's points. noteRevision compares two of these to find what changed.
StageSnapshot PhoneStage::takeSnapshot() const
{
    const QSizeF natural = PhoneGeometry::frameSize(m_store.deviceSize());
    const auto options = this->options();
    return StageSnapshot::take(m_store, PhoneRenderer::shownScreen(m_store), QRectF(QPointF(0, 0), natural),
                               options.scrollOffset, options.dropIndex, Theme::isDark(this));
}

// Scrolls the form just far enough to show the selected field. It works on the layout of the
// picture just painted and asks for a new one if the offset changes.
void PhoneStage::revealSelected()
{
    const auto selected = m_store.selectedObjectID();
    if (!selected || !m_shown || !m_shown->scrollForm || m_store.mode() != DesignerMode::design) return;
    const auto& fields = m_shown->scrollForm->fields;
    // The model's fields and the layout's rectangles are matched by position. The double bound
    // guards against a layout with fewer entries than the form.
    for (qsizetype i = 0; i < fields.size() && i < m_form.fields.size(); ++i) {
        if (fields[i]->id != *selected) continue;
        const QRectF field = m_form.fields[i];
        const QRectF room = m_form.viewport;
        const double most = std::max(0.0, m_form.contentHeight - room.height());
        double& offset = m_scrollOffsets[m_shown->id];
        const double before = offset;
        // Scrolls until the bottom edge shows with 12 points to spare, but not past the field's
        // top. In a viewport from 100 to 700, a field at 680 to 760 moves by 72, while one at 650
        // to 1400 moves by 550 and shows its start.
        if (field.bottom() > room.bottom()) offset += std::min(field.bottom() - room.bottom() + 12, field.top() - room.top());
        else if (field.top() < room.top()) offset -= room.top() - field.top() + 12;
        offset = std::clamp(offset, 0.0, most);
        if (offset != before) update();
        return;
    }
}

// Decides how much to redraw after an edit: no answer from the comparison means the whole stage,
// an empty rectangle means nothing, any other just that part.
void PhoneStage::noteRevision()
{
    auto next = takeSnapshot();
    const auto changed = m_snapshot ? StageSnapshot::changedRect(*m_snapshot, next) : std::nullopt;
    m_snapshot = std::move(next);
    if (!changed) {
        m_pendingPart.reset();
        return update();
    }
    if (changed->isEmpty()) return;
    // The frame's points as the stage's pixels, widened to whole pixels.
    const QRectF frame = frameRect();
    const QRect part =
        QRectF(frame.topLeft() + changed->topLeft() * m_scale, changed->size() * m_scale).toAlignedRect();
    // Several edits can arrive before the next paint event, so their parts are joined and none is
    // lost.
    m_pendingPart = m_pendingPart ? m_pendingPart->united(part) : part;
    update(part);
}

// Draws just the changed part when the last picture still holds elsewhere, and else the whole.
void PhoneStage::render(QPainter& painter, const QRect& exposed)
{
    // The part is used up whichever way is taken, so it cannot be applied to a later picture.
    const auto part = std::exchange(m_pendingPart, std::nullopt);
    const auto shown = PhoneRenderer::shownScreen(m_store);
    // renderPart carries over clickable places by the field's position, which works only for the
    // same screen with the same number of fields. Preview is left out, and so is a selection still
    // to be scrolled into sight.
    const bool asDrawn = shown && shown == m_shown && m_store.mode() == DesignerMode::design &&
                         m_form.fieldHits.size() == shown->scrollForm->fields.size() && !m_revealSelected;
    // If more is exposed than the changed part, the system wants other pixels too, and the whole
    // is drawn.
    if (part && part->contains(exposed) && asDrawn && !isAnimating()) {
        if (!animates() || m_frame.isNull()) return renderPart(painter, *part);
        // The kept picture takes the part too, so a fade that starts later begins from it.
        {
            QPainter framePainter(&m_frame);
            renderPart(framePainter, *part);
        }
        // The source rectangle of drawImage counts the image's own pixels: at a ratio of 2, a part
        // starting at x = 10 is read from x = 20.
        const qreal ratio = m_frame.devicePixelRatio();
        return painter.drawImage(QRectF(*part), m_frame,
                                 QRectF(QPointF(part->topLeft()) * ratio, QSizeF(part->size()) * ratio));
    }
    render(painter);
}

// Redraws one rectangle of the stage and merges the new clickable places into the old list, so
// that the list matches the picture as if all had been drawn.
void PhoneStage::renderPart(QPainter& painter, const QRect& part)
{
    painter.save();
    painter.setClipRect(part, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(part, Theme::colour(Theme::Colour::canvas, this));
    const QRectF frame = frameRect();
    const QSizeF natural = PhoneGeometry::frameSize(m_store.deviceSize());
    painter.translate(frame.topLeft());
    painter.scale(m_scale, m_scale);
    auto options = this->options();
    // The part in the phone's points, which the renderer works in. With the frame at x = 24 and a
    // scale of 0.5, stage pixel 124 is point 200.
    options.only =
        QRectF((QPointF(part.topLeft()) - frame.topLeft()) / m_scale, QSizeF(part.size()) / m_scale);
    // A list apart from m_hits, because the old places are still needed for the fields that were
    // not drawn again.
    QList<CanvasHit> fresh;
    const auto result = PhoneRenderer::paint(painter, m_store, QRectF(QPointF(0, 0), natural), options,
                                             &fresh, Theme::isDark(this));
    painter.restore();

    // The clickable places of the fields drawn again replace theirs; the others keep theirs, unless
    // their row moved out of sight, and the places around the form stay as they are.
    const FormLayout& before = m_form;
    FormLayout after = result.form;
    // The list has three stretches: places before the form, those of the fields one after another,
    // and those after it. It is put together again in this order, since hitAt reads later entries
    // as lying on top.
    QList<CanvasHit> hits = m_hits.mid(0, before.hitsBefore);
    for (qsizetype i = 0; i < after.fieldHits.size(); ++i) {
        const qsizetype first = hits.size();
        if (const auto& drawn = after.fieldHits[i])
            hits.append(fresh.mid(drawn->first, drawn->second - drawn->first));
        else if (const auto& kept = before.fieldHits[i]; kept && before.fields[i] == after.fields[i])
            hits.append(m_hits.mid(kept->first, kept->second - kept->first));
        // Each field gets its new range, because a field with more or fewer places shifts all that
        // follow. If one field goes from two places to three, the next one's range (7, 9) becomes
        // (8, 10).
        after.fieldHits[i] = std::pair(first, hits.size());
    }
    after.hitsBefore = before.hitsBefore;
    after.hitsAfter = hits.size();
    hits.append(m_hits.mid(before.hitsAfter));
    m_hits = std::move(hits);
    // Comes last because before refers to m_form itself: its ranges must be read before they are
    // overwritten.
    m_form = std::move(after);
}

// Paints into an image that is thrown away, to bring hits and layout up to date at once without
// waiting for a paint event. The size is at least 1 by 1, as an empty image cannot be painted on.
void PhoneStage::refresh()
{
    QImage scratch(QSize(std::max(width(), 1), std::max(height(), 1)), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    render(painter);
}

// Paints the phone aside to collect its texts. It uses lists of its own, so the hits and layout of
// the real picture stay as they are.
QList<PaintedText> PhoneStage::paintedTexts() const
{
    QImage scratch(QSize(std::max(width(), 1), std::max(height(), 1)), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    const QRectF frame = frameRect();
    painter.translate(frame.topLeft());
    painter.scale(m_scale, m_scale);
    QList<PaintedText> texts;
    QList<CanvasHit> hits;
    auto options = this->options();
    options.texts = &texts;
    PhoneRenderer::paint(painter, m_store,
                         QRectF(QPointF(0, 0), PhoneGeometry::frameSize(m_store.deviceSize())), options,
                         &hits, Theme::isDark(this));
    // Only a text that was shown differently from its full wording gets a tool tip.
    for (PaintedText& text : texts)
        if (text.shown != text.text) text.toolTip = text.text;
    return texts;
}

void PhoneStage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    render(painter, event->rect());
    // The ring is drawn straight onto the widget after the picture, so it does not get into the
    // kept image and cannot turn up in a fade.
    if (holdsKeyboard())
        if (const auto place = keyPlace()) FocusRing::paint(painter, place->rect.adjusted(-3, -3, 3, 3), 6);
}

void PhoneStage::followMode()
{
    // The played phone takes the keyboard (Tab, or a click on it); the designed one leaves it to
    // the inspector and the palette.
    const bool preview = m_store.mode() == DesignerMode::preview;
    setFocusPolicy(preview ? Qt::StrongFocus : Qt::NoFocus);
    // A mark from one play has no meaning in the next, so it is forgotten on leaving preview.
    if (!preview) m_key.reset();
}

// True for the stage itself and for its editors, which to the person are part of the phone. The
// check of focus comes first because an absent editor is null too and would match.
bool PhoneStage::holdsKeyboard() const
{
    if (hasFocus()) return true;
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == m_lineEditor.data() || focus == m_areaEditor.data() || focus == m_dateEditor.data());
}

// Lists the places in reading order, top to bottom and then left to right, from the hits of the
// last picture. It is empty while designing.
QList<CanvasHit> PhoneStage::keyPlaces() const
{
    QList<CanvasHit> places;
    if (m_store.mode() != DesignerMode::preview) return places;
    const bool answering = std::any_of(m_hits.begin(), m_hits.end(), [](const CanvasHit& hit) { return isAnswer(hit.action); });
    for (const CanvasHit& hit : m_hits)
        if (isKeyAction(hit.action) && (!answering || isAnswer(hit.action)) && !hit.rect.isEmpty()) places << hit;
    std::stable_sort(places.begin(), places.end(), [](const CanvasHit& a, const CanvasHit& b) {
        // Tops are rounded so that tiny differences do not split a row: 99.8 and 100.2 both count
        // as 100, and the left edge decides.
        const int top = int(std::round(a.rect.top())), otherTop = int(std::round(b.rect.top()));
        return top != otherTop ? top < otherTop : a.rect.left() < b.rect.left();
    });
    return places;
}

// Finds the marked place among the current ones. The mark holds action, object id, index and text
// but no rectangle, so it outlasts redraws and scrolling; it finds nothing once the place has
// gone.
std::optional<CanvasHit> PhoneStage::keyPlace() const
{
    if (!m_key) return std::nullopt;
    for (const CanvasHit& hit : keyPlaces())
        if (KeyMark{hit.action, hit.object ? hit.object->id : QUuid(), hit.index, hit.text} == *m_key) return hit;
    return std::nullopt;
}

void PhoneStage::keyTo(const CanvasHit& place)
{
    m_key = KeyMark{place.action, place.object ? place.object->id : QUuid(), place.index, place.text};
    // The neutral reason matters: with a Tab reason, focusInEvent would jump to the first or last
    // place and undo the choice.
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    revealKeyPlace(place);
    // Text places open their editor as soon as the keyboard reaches them. The others, date pickers
    // included, wait for a key.
    if (place.action == Hit::textField || place.action == Hit::textArea) openTextEditor(place);
    update();
}

void PhoneStage::revealKeyPlace(const CanvasHit& place)
{
    // A phone larger than the canvas's window (zoomed in) scrolls the place into sight: all of it,
    // or its start where it is wider or taller than the window. An alert's or a question's button
    // comes to the middle, so that the words above it show too, wherever it was.
    if (auto* scroll = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
        scroll && scroll->widget() == this) {
        // The stage is the scroll area's own widget, so its pixels are also the positions of the
        // scroll bars. The margin of 8 leaves room for the focus ring.
        const QRect wanted = place.rect.toAlignedRect().adjusted(-8, -8, 8, 8);
        const bool centred = isAnswer(place.action);
        // Works along one axis, where the bar's value is the first pixel in sight. With 500 pixels
        // seen from 0, a place at 480 of length 60 moves the bar to 40, or to 260 if it is to be
        // centred. Qt keeps the bar within its range.
        const auto reveal = [centred](QScrollBar* bar, int from, int length, int seen) {
            if (length > seen)
                bar->setValue(from);
            else if (centred)
                bar->setValue(from + length / 2 - seen / 2);
            else if (from < bar->value())
                bar->setValue(from);
            else if (from + length > bar->value() + seen)
                bar->setValue(from + length - seen);
        };
        reveal(scroll->horizontalScrollBar(), wanted.left(), wanted.width(), scroll->viewport()->width());
        reveal(scroll->verticalScrollBar(), wanted.top(), wanted.height(), scroll->viewport()->height());
    }
}

void PhoneStage::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_store.mode() != DesignerMode::preview) return;
    const auto places = keyPlaces();
    // Tab enters at the first place and Shift+Tab at the last. With any other reason the mark
    // stays where it was.
    const bool forward = event->reason() == Qt::TabFocusReason;
    if ((forward || event->reason() == Qt::BacktabFocusReason) && !places.isEmpty())
        return keyTo(forward ? places.first() : places.last());
    update();
}

void PhoneStage::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The mark is kept when the focus goes; the redraw just takes the ring away.
    update();
}

bool PhoneStage::eventFilter(QObject* watched, QEvent* event)
{
    // Tab in a one-line editor of the phone leaves the field as a click elsewhere leaves it, and
    // the keyboard goes on to the phone's next place.
    if (event->type() == QEvent::KeyPress && watched == m_lineEditor.data()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The focus must be on the stage first, since focusNextPrevChild moves over the
            // phone's places only then.
            setFocus(Qt::OtherFocusReason);
            focusNextPrevChild(key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == m_dateEditor.data()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Up and Down change the date in the editor's text; it reaches the runtime when the
            // editor is left or Return is pressed.
            stepDate(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        // Return sets the date and closes the editor; the key ends here, so the phone does not
        // take it for a press on the picker that opens the editor again.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            commitDate();
            closeEditors();
            return true;
        }
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            setFocus(Qt::OtherFocusReason);
            focusNextPrevChild(key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Steps over the phone's places and hands the focus to the window once there is none left in that
// direction.
bool PhoneStage::focusNextPrevChild(bool next)
{
    // Only a Tab on the phone itself moves over its places; an editor that goes while it has the
    // keyboard asks here too, and is left to the window.
    if (m_store.mode() != DesignerMode::preview || !hasFocus()) return QWidget::focusNextPrevChild(next);
    closeEditors();
    const auto places = keyPlaces();
    // -1 stands for no current place, from which Tab starts at the first place and Shift+Tab at
    // the last.
    qsizetype at = -1;
    if (const auto place = keyPlace())
        for (qsizetype i = 0; i < places.size(); ++i)
            if (places[i].action == place->action && places[i].object == place->object &&
                places[i].index == place->index && places[i].text == place->text)
                at = i;
    // With five places, Tab on the last one (4) gives 5, which is out of range and leaves the
    // phone. With no places at all, both directions are out of range too.
    const qsizetype to = at < 0 ? (next ? 0 : places.size() - 1) : at + (next ? 1 : -1);
    if (to >= 0 && to < places.size()) {
        keyTo(places[to]);
        return true;
    }
    // Past the phone's last place (or before its first): on through the window.
    m_key.reset();
    update();
    return QWidget::focusNextPrevChild(next);
}

// The result is counted from the frame's top left corner in the phone's points, as the rectangles
// of m_form and m_glass are.
QPointF PhoneStage::toGlass(const QPointF& point) const
{
    const QRectF frame = frameRect();
    return (point - frame.topLeft()) / m_scale;
}

// Asks the runtime and not the last picture, so touches are held back from the moment the card is
// due, before it has been painted.
bool PhoneStage::coveredByAlert() const
{
    const CanvasContext context{&m_store, m_shown, m_store.revision()};
    const auto* runtime = m_store.mode() == DesignerMode::preview ? context.runtime() : nullptr;
    return runtime && (runtime->alertMessage() || runtime->pendingConfirmation());
}

std::optional<CanvasHit> PhoneStage::hitAt(const QPointF& point) const
{
    // While an alert or a question is up in the played app, the screen behind it takes no touch,
    // as on the phone: only the alert's own buttons answer.
    const bool covered = coveredByAlert();
    // Later entries were painted over earlier ones, so the search from the back finds the topmost
    // place.
    for (auto it = m_hits.crbegin(); it != m_hits.crend(); ++it) {
        if (!it->rect.contains(point)) continue;
        if (covered && it->action != Hit::alertOK && it->action != Hit::cardCancel && it->action != Hit::cardConfirm)
            continue;
        return *it;
    }
    return std::nullopt;
}

// Gives the field's rectangle in stage pixels. The layout already has the scrolling in it, so the
// result can lie outside the visible form.
std::optional<QRectF> PhoneStage::fieldRect(const QUuid& id) const
{
    if (!m_shown) return std::nullopt;
    const auto& fields = m_shown->scrollForm->fields;
    const QRectF frame = frameRect();
    for (qsizetype i = 0; i < fields.size() && i < m_form.fields.size(); ++i)
        if (fields[i]->id == id) {
            const QRectF r = m_form.fields[i];
            return QRectF(frame.topLeft() + r.topLeft() * m_scale, r.size() * m_scale);
        }
    return std::nullopt;
}

void PhoneStage::clickAt(const QPointF& point, Qt::KeyboardModifiers modifiers)
{
    if (const auto hit = hitAt(point)) return act(*hit, modifiers);
    // A click on the well's own ground selects the shown screen while designing.
    if (m_store.mode() == DesignerMode::design && m_shown && !frameRect().contains(point))
        m_store.select(m_shown);
    // Reached only by a click that met no clickable place.
    emit backgroundClicked();
}

// In preview every hit goes on to actInPreview. While designing, only the places named here react;
// buttons, tabs and other controls do nothing by themselves.
void PhoneStage::act(const CanvasHit& hit, Qt::KeyboardModifiers modifiers)
{
    const CanvasContext context{&m_store, m_shown, m_store.revision()};
    if (m_store.mode() == DesignerMode::preview) return actInPreview(hit);
    switch (hit.action) {
    case Hit::back:
        // The back button plays the app's navigation; while designing there is nothing to go back to.
        return;
    case Hit::select:
    case Hit::listRow:
    case Hit::boardRow:
    case Hit::listScroll:
    case Hit::liveBoard:
        return selectOnCanvas(hit.object, context, modifiers.testFlag(Qt::ControlModifier));
    case Hit::flowBadge:
        return m_store.showFlow(hit.object);
    default:
        return;
    }
}

// Carries out a tap in the played app, whether it came from the pointer or from a key. Where a
// control holds a value, the value is set first and the action fired after it, so that the steps
// it starts read the new value.
void PhoneStage::actInPreview(const CanvasHit& hit)
{
    const CanvasContext context{&m_store, m_shown, m_store.revision()};
    auto* runtime = context.runtime();
    if (!runtime) return;
    // The project, screen and object are held as shared pointers and copied into the tasks, which
    // run after this method has returned and the hit may be gone.
    const auto project = m_store.project();
    const auto screen = m_shown;
    const auto object = hit.object;
    switch (hit.action) {
    case Hit::back:
        return startTask(runtime, [project](PreviewRuntime& r) { return r.goBack(project); });
    case Hit::barButton:
    case Hit::button:
        return fireInRunMode(ActionTrigger::tapped, object, std::nullopt, context);
    case Hit::tab: {
        auto bar = std::dynamic_pointer_cast<KTabBar>(object);
        const qint64 index = hit.index;
        return startTask(runtime,
                         [=](PreviewRuntime& r) { return r.selectTab(index, bar, screen, project); });
    }
    case Hit::switchToggle: {
        const auto* control = dynamic_cast<const KSwitch*>(object.get());
        // A disabled switch keeps its value and fires nothing.
        if (!control || !isEffectivelyEnabled(*control, context)) return;
        runtime->setBoolValue(!ControlValues::switchState(*control, context), *control);
        return fireInRunMode(ActionTrigger::valueChanged, object, std::nullopt, context);
    }
    case Hit::textField:
    case Hit::textArea:
        return openTextEditor(hit);
    case Hit::slider:
        // A pointer press on a slider is taken by mousePressEvent. This case serves calls without
        // a position of their own, such as a key press, and goes to the middle.
        return dragSliderTo(hit, hit.rect.center());
    case Hit::stepperMinus:
    case Hit::stepperPlus: {
        const auto* slider = dynamic_cast<const KSlider*>(object.get());
        if (!slider) return;
        const double step = hit.action == Hit::stepperPlus ? slider->step : -slider->step;
        // The sum is held between the slider's bounds: a value of 9 with a step of 2 and a maximum
        // of 10 becomes 10.
        const double value = std::min(
            std::max(ControlValues::shownNumber(*slider, context) + step, slider->minimum), slider->maximum);
        runtime->setNumberValue(value, *slider);
        return fireInRunMode(ActionTrigger::valueChanged, object, std::nullopt, context);
    }
    case Hit::menuPicker:
        return openPickerMenu(hit);
    case Hit::segment:
        runtime->setIndexValue(hit.index, *object);
        return fireInRunMode(ActionTrigger::valueChanged, object, std::nullopt, context);
    case Hit::datePicker:
        return openDateEditor(hit);
    case Hit::listRow:
    case Hit::boardRow:
    case Hit::calendarEntry:
        // The row is selected before the action fires, so its steps find it as the selected one.
        runtime->selectRow(*object, hit.index);
        return fireInRunMode(ActionTrigger::rowSelected, object, hit.index, context);
    case Hit::listHeading:
        return fireInRunMode(ActionTrigger::headerTapped, object, hit.index, context);
    case Hit::calendarArrow: {
        const auto* calendar = dynamic_cast<const KCalendar*>(object.get());
        if (!calendar) return;
        // Steps from the day now shown, which may differ from the day set in the design. hit.index
        // says how far, and the calendar's mode what a step is.
        const QDateTime day = CalendarRenderer::shownDay(*calendar, context);
        return runtime->showCalendarDay(
            CalendarRenderer::steppedDay(day, CalendarRenderer::shownMode(*calendar, context),
                                         int(hit.index)),
            *calendar);
    }
    case Hit::calendarMode:
        if (const auto* calendar = dynamic_cast<const KCalendar*>(object.get()))
            runtime->setCalendarMode(static_cast<CalendarMode>(hit.index), *calendar);
        return;
    case Hit::calendarDay:
        if (const auto* calendar = dynamic_cast<const KCalendar*>(object.get())) {
            runtime->showCalendarDay(hit.day, *calendar);
            fireInRunMode(ActionTrigger::dateSelected, object, std::nullopt, context);
        }
        return;
    case Hit::areaCard: {
        auto grid = std::dynamic_pointer_cast<KAreaGrid>(object);
        const qint64 index = hit.index;
        return startTask(runtime,
                         [=](PreviewRuntime& r) { return r.tapAreaTile(index, grid, screen, project); });
    }
    case Hit::areaTab: {
        // The area is looked up now, at the tap, and not when the task runs, by which time another
        // could be showing.
        auto area = AreaViews::currentArea(context);
        const qint64 index = hit.index;
        return startTask(runtime, [=](PreviewRuntime& r) { return r.selectAreaTab(index, area, project); });
    }
    case Hit::areaExit:
        return startTask(runtime, [project](PreviewRuntime& r) { return r.leaveArea(project); });
    case Hit::settingsToggle: {
        // For this action the hit's text is the preference's key. The value is written as one of
        // the two words, whatever form the old one had.
        const QString value = runtime->preferenceValues().value(hit.text);
        return runtime->setPreference(hit.text, SettingsListRenderer::isOn(value) ? u"no"_qs : u"yes"_qs);
    }
    case Hit::cardCancel:
        // Cancelling takes the question away and starts nothing else.
        return runtime->setPendingConfirmation(std::nullopt);
    case Hit::cardConfirm:
        return startTask(runtime, [](PreviewRuntime& r) { return r.confirm(); });
    case Hit::alertOK:
        return runtime->dismissAlert();
    // The actions without effect are listed and there is no default, so a compiler that checks
    // switches can point out an action not dealt with here.
    case Hit::select:
    case Hit::flowBadge:
    case Hit::listScroll:
    case Hit::liveBoard:
        return;
    }
}

// Sets the slider to the value under the point and fires its action. It runs for the press and for
// each move after it, so the action can fire many times in one drag.
void PhoneStage::dragSliderTo(const CanvasHit& hit, const QPointF& point)
{
    const CanvasContext context{&m_store, m_shown, m_store.revision()};
    auto* runtime = context.runtime();
    const auto* slider = dynamic_cast<const KSlider*>(hit.object.get());
    if (!runtime || !slider || m_store.mode() != DesignerMode::preview) return;
    if (!isEffectivelyEnabled(*slider, context)) return;
    const double position = point.x() - hit.track.left();
    // A track from 40 to 240 with the point at 90 gives a share of 0.25. The test of the width
    // avoids dividing by zero.
    const double share = hit.track.width() > 1 ? position / hit.track.width() : position;
    runtime->setNumberValue(ControlValues::valueAt(*slider, share), *slider);
    fireInRunMode(ActionTrigger::valueChanged, hit.object, std::nullopt, context);
}

// Lays an editor over the field and connects it to the runtime. An editor still open is closed
// first, which stores its text.
void PhoneStage::openTextEditor(const CanvasHit& hit)
{
    closeEditors();
    auto field = std::dynamic_pointer_cast<KTextField>(hit.object);
    if (!field) return;
    // The keyboard stands where the person types, however the field was opened: Tab goes on from it.
    m_key = KeyMark{hit.action, field->id, hit.index, hit.text};
    const CanvasContext context{&m_store, m_shown, m_store.revision()};
    const QString start = ControlValues::fieldText(*field, context);
    // Each change of the text reaches the play at once in the stored form of the field's type ("3"
    // in a decimal field is 3.00 there), while the draft stays the editor's own as typed, so the
    // caret never jumps and a half-typed number such as "1," can be finished. A change fires the
    // field's Text Changes once: Qt's text area signals twice for one line break, and a signal
    // that changes nothing is no change.
    m_storedDraft = start;
    // Handles one change of the draft. The value reaches the runtime before the action fires, and
    // followTyping recognises it as the draft's own, so the editor is left alone.
    const auto keystroke = [this, field](const QString& draft) {
        const QString stored = ControlValues::storedFieldText(*field, draft);
        if (draft == m_storedDraft) return;
        m_storedDraft = draft;
        const CanvasContext now{&m_store, m_shown, m_store.revision()};
        if (auto* runtime = now.runtime()) runtime->setTextValue(stored, *field);
        fireInRunMode(ActionTrigger::textChanged, field, std::nullopt, now);
    };
    // Stores the text at the end of editing without firing the action for a changed text.
    const auto commit = [this, field](const QString& draft) {
        const CanvasContext now{&m_store, m_shown, m_store.revision()};
        if (auto* runtime = now.runtime())
            runtime->setTextValue(ControlValues::storedFieldText(*field, draft), *field);
    };
    // Marks the field as being typed in. The renderer sees this through the view state, and
    // followTyping and placeEditors use it to find the field.
    m_viewState.typing = field->id;
    update();
    if (hit.action == Hit::textArea) {
        auto* editor = new QPlainTextEdit(this);
        m_areaEditor = editor;
        editor->setFrameStyle(QFrame::NoFrame);
        editor->setStyleSheet(u"background: transparent; color: black;"_qs);
        editor->setPlainText(start);
        placeTextEditor(hit);
        // Connected after the starting text is set, because textChanged also tells of changes made
        // by code.
        connect(editor, &QPlainTextEdit::textChanged, this,
                [editor, keystroke] { keystroke(editor->toPlainText()); });
        editor->show();
        editor->setFocus();
        return;
    }
    auto* editor = new QLineEdit(this);
    m_lineEditor = editor;
    editor->setFrame(false);
    editor->setStyleSheet(u"background: transparent; color: black;"_qs);
    editor->setText(start);
    editor->setPlaceholderText(field->placeholder);
    // Lets eventFilter see Tab before the editor does, so the keyboard can move on to the phone's
    // next place.
    editor->installEventFilter(this);
    placeTextEditor(hit);
    // textEdited tells only of the person's changes, not of setText, so the starting text is not
    // taken for typing.
    connect(editor, &QLineEdit::textEdited, this, keystroke);
    connect(editor, &QLineEdit::returnPressed, this, [this, field, editor, commit] {
        // Stored before the action fires, so its steps read the final text. Return is the one way
        // out that fires editingEnded here; leaving the field otherwise just stores.
        commit(editor->text());
        fireInRunMode(ActionTrigger::editingEnded, field, std::nullopt,
                      {&m_store, m_shown, m_store.revision()});
        closeEditors();
    });
    connect(editor, &QLineEdit::editingFinished, this, [editor, commit] { commit(editor->text()); });
    editor->show();
    editor->setFocus();
}

// Fits the editor into the field's rectangle, with font and insets following the scale, so that
// typed text stands at the size of drawn text.
void PhoneStage::placeTextEditor(const CanvasHit& hit)
{
    const QFont font = PhonePainter::font(17 * m_scale);
    if (hit.action == Hit::textArea && m_areaEditor) {
        m_areaEditor->setFont(font);
        m_areaEditor->setGeometry(
            hit.rect.adjusted(8 * m_scale, 6 * m_scale, -8 * m_scale, -6 * m_scale).toRect());
    }
    if (hit.action == Hit::textField && m_lineEditor) {
        const auto* field = dynamic_cast<const KTextField*>(hit.object.get());
        // A search field's text starts further in, at 34 points and not 12; at scale 0.5 these are
        // 17 and 6 pixels.
        const double inset = (field && field->isSearch ? 34 : 12) * m_scale;
        m_lineEditor->setFont(font);
        m_lineEditor->setGeometry(hit.rect.adjusted(inset, 2, -12 * m_scale, -2).toRect());
    }
}

void PhoneStage::placeDateEditor(const CanvasHit& hit)
{
    if (!m_dateEditor) return;
    // The picker's chip is as wide as the date it shows; the typed form can be wider, so the editor
    // grows to the left of the chip's right edge, and is always tall enough for its line.
    const QFont font = PhonePainter::font(15 * m_scale);
    m_dateEditor->setFont(font);
    const QFontMetricsF metrics(font);
    const auto* picker = dynamic_cast<const KDatePicker*>(hit.object.get());
    const KDatePicker::Mode mode = picker ? picker->mode : KDatePicker::Mode::dateAndTime;
    // The width is measured on the picker's sample text for its mode, so the editor does not
    // change its size while a date is typed.
    const double width =
        std::max(hit.rect.width(), metrics.horizontalAdvance(KDatePicker::sampleValueText(mode)) + 24 * m_scale);
    const double height = std::max(hit.rect.height(), metrics.height() + 8 * m_scale);
    // With the right edge at 300 and 100 pixels needed, the editor starts at 200, even if the chip
    // itself is just 60 wide. In height it stays centred on the chip.
    const QRectF place(hit.rect.right() - width, hit.rect.center().y() - height / 2, width, height);
    m_dateEditor->setGeometry(place.toAlignedRect());
}

void PhoneStage::placeEditors()
{
    if (!m_lineEditor && !m_areaEditor && !m_dateEditor) return;
    // The hits still belong to the old size or scale, so they are made anew before the editors are
    // placed by them.
    refresh();
    for (const CanvasHit& hit : std::as_const(m_hits)) {
        if (!hit.object) continue;
        if ((hit.action == Hit::textField || hit.action == Hit::textArea) && m_viewState.typing &&
            hit.object->id == *m_viewState.typing)
            placeTextEditor(hit);
        if (hit.action == Hit::datePicker && m_dateEditor && hit.object->id == m_datePicker) placeDateEditor(hit);
    }
}

void PhoneStage::openDateEditor(const CanvasHit& hit)
{
    closeEditors();
    auto picker = std::dynamic_pointer_cast<KDatePicker>(hit.object);
    const CanvasContext context{&m_store, m_shown, m_store.revision()};
    auto* runtime = context.runtime();
    if (!picker || !runtime) return;
    m_key = KeyMark{hit.action, picker->id, hit.index, hit.text};
    // A temporary picker that puts the runtime's date into text. The designed picker is not
    // changed by the play.
    const KDatePicker now(picker->name, picker->caption, runtime->dateValue(*picker), picker->mode);
    auto* editor = new QLineEdit(this);
    m_dateEditor = editor;
    m_datePicker = picker->id;
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    // Opaque, over the chip: the date the chip draws is not seen twice.
    editor->setStyleSheet(u"background: white; color: black; border: 1px solid #007AFF; border-radius: 6px;"_qs);
    editor->setText(now.valueText());
    editor->installEventFilter(this);
    placeDateEditor(hit);
    connect(editor, &QLineEdit::editingFinished, this, &PhoneStage::commitDate);
    editor->show();
    editor->setFocus();
    // With all the text selected, the first key typed replaces the old date. keyPressEvent relies
    // on this when it passes on the key that opened the editor.
    editor->selectAll();
}

// Stores the typed date and fires the action if it differs from the one held. It can safely be
// called more than once for one edit, since an unchanged date ends it early.
void PhoneStage::commitDate()
{
    if (!m_dateEditor) return;
    const CanvasContext now{&m_store, m_shown, m_store.revision()};
    auto* runtime = now.runtime();
    // The picker is looked up by its id, because the project may have changed while the editor was
    // open.
    const auto picker =
        std::dynamic_pointer_cast<KDatePicker>(m_store.project() ? m_store.project()->object(m_datePicker) : nullptr);
    if (!runtime || !picker) return;
    const QDateTime before = runtime->dateValue(*picker);
    // The copy starts from the date held, so a text that does not change it compares equal below
    // and nothing is stored.
    KDatePicker typed(picker->name, picker->caption, before, picker->mode);
    typed.setValueText(m_dateEditor->text());
    if (typed.date == before) return;
    runtime->setDateValue(typed.date, *picker);
    // While the stage is being destroyed the date is still stored, but no steps are started.
    if (!m_ending) fireInRunMode(ActionTrigger::valueChanged, picker, std::nullopt, now);
}

// Steps the part of the date at the caret. It starts from the editor's text and not from the
// stored date, so what has been typed but not stored is carried along.
void PhoneStage::stepDate(int direction)
{
    const auto picker =
        std::dynamic_pointer_cast<KDatePicker>(m_store.project() ? m_store.project()->object(m_datePicker) : nullptr);
    const auto runtime = runtimeOf(m_store);
    if (!m_dateEditor || !picker || !runtime) return;
    KDatePicker shown(picker->name, picker->caption, runtime->dateValue(*picker), picker->mode);
    shown.setValueText(m_dateEditor->text());
    const int caret = m_dateEditor->cursorPosition();
    shown.step(direction, caret);
    m_dateEditor->setText(shown.valueText());
    // setText moves the caret to the end. It is put back so that the next key press steps the same
    // part.
    m_dateEditor->setCursorPosition(caret);
}

void PhoneStage::openPickerMenu(const CanvasHit& hit)
{
    auto picker = std::dynamic_pointer_cast<KPicker>(hit.object);
    if (!picker) return;
    const CanvasContext context{&m_store, m_shown, m_store.revision()};
    const QStringList options = ControlValues::pickerOptions(*picker, context);
    // The popup is a window of its own, so its anchor is given in screen coordinates.
    const QRect anchor(mapToGlobal(hit.rect.topLeft().toPoint()), hit.rect.size().toSize());
    auto* list = new PickerPopup(options, ControlValues::shownIndex(*picker, context), anchor,
                                 PhonePainter::font(17 * m_scale), [this, picker](qint64 i) {
                                     // The context is made anew at the choice, as the screen or
                                     // the revision may have changed while the list was open.
                                     const CanvasContext now{&m_store, m_shown, m_store.revision()};
                                     if (auto* runtime = now.runtime()) runtime->setIndexValue(i, *picker);
                                     fireInRunMode(ActionTrigger::valueChanged, picker, std::nullopt, now);
                                 },
                                 this);
    list->show();
    list->setFocus(Qt::PopupFocusReason);
}

// Takes the text editors away without storing their draft, unlike closeEditors. An open date
// editor is not touched.
void PhoneStage::dropEditors()
{
    // An editor with the keyboard hands it to the phone before it goes, which else would pass it
    // on down the window; what it holds is not stored on the way.
    for (QWidget* editor : {static_cast<QWidget*>(m_lineEditor.data()), static_cast<QWidget*>(m_areaEditor.data())})
        if (editor) disconnect(editor, nullptr, this, nullptr);
    // Comes after the disconnects: an editor that loses the focus says that editing has finished,
    // which would else store the draft.
    if (!m_ending && holdsKeyboard() && !hasFocus()) setFocus(Qt::OtherFocusReason);
    m_viewState.typing.reset();
    // The pointer is cleared before the widget goes, so no later call finds an editor that is
    // about to be deleted. Deletion waits for the event loop, because the editor's own signal may
    // still be running.
    if (m_lineEditor) std::exchange(m_lineEditor, nullptr)->deleteLater();
    if (m_areaEditor) std::exchange(m_areaEditor, nullptr)->deleteLater();
    update();
}

// Ends all editing and keeps what was typed. It may be called with nothing open, and may be
// entered again through the runtime's signals while it runs.
void PhoneStage::closeEditors()
{
    if (!m_ending && holdsKeyboard() && !hasFocus()) setFocus(Qt::OtherFocusReason);
    if (m_viewState.typing) {
        m_viewState.typing.reset();
        update();
    }
    if (m_lineEditor) {
        // Leaving the field ends its editing: what was typed is stored in its canonical form.
        QLineEdit* editor = m_lineEditor;
        // Cleared before the signal below: storing the text changes the runtime, whose signal
        // comes back to this stage and must find no editor open.
        m_lineEditor = nullptr;
        emit editor->editingFinished();
        editor->deleteLater();
    }
    if (m_areaEditor) {
        // The text area has stored each change as it was typed, so there is nothing left to write.
        m_areaEditor->deleteLater();
        m_areaEditor = nullptr;
    }
    if (m_dateEditor) {
        // Leaving the date editor stores the date typed, as leaving a field stores its text. The
        // play hears of the date at once and may have closed the editor by the time it returns.
        commitDate();
        if (QLineEdit* editor = std::exchange(m_dateEditor, nullptr)) {
            disconnect(editor, nullptr, this, nullptr);
            editor->deleteLater();
        }
    }
}

void PhoneStage::setDropIndex(std::optional<qint64> index)
{
    // Move events come in quick succession during a drag; only a changed marker is worth a new
    // picture.
    if (m_dropIndex == index) return;
    m_dropIndex = index;
    update();
}

std::optional<qint64> PhoneStage::dropSpotAt(const QPointF& point) const
{
    if (m_store.mode() != DesignerMode::design || !m_shown) return std::nullopt;
    const QPointF glass = toGlass(point);
    if (!m_form.viewport.contains(glass)) return std::nullopt;
    for (const DropSpot& spot : m_form.dropSpots)
        if (spot.rect.contains(glass)) return spot.index;
    return std::nullopt;
}

// Finds the spot for a drop anywhere on the phone, so that a drop into a gap between two spots
// still counts. It gives nothing in preview, off the phone or for a form without spots.
std::optional<qint64> PhoneStage::dropSpotNear(const QPointF& point) const
{
    if (const auto exact = dropSpotAt(point)) return exact;
    if (m_store.mode() != DesignerMode::design || !m_shown || !frameRect().contains(point))
        return std::nullopt;
    const double y = toGlass(point).y();
    std::optional<qint64> nearest;
    double distance = 0;
    for (const DropSpot& spot : m_form.dropSpots) {
        // The distance is measured up and down only, and is 0 beside a spot. With spots at 100 to
        // 110 and 200 to 210, a pointer at 130 is 20 and 70 away and goes to the first; of two
        // equally near, the earlier wins.
        const double away = y < spot.rect.top() ? spot.rect.top() - y : std::max(0.0, y - spot.rect.bottom());
        if (!nearest || away < distance) {
            nearest = spot.index;
            distance = away;
        }
    }
    return nearest;
}

// True means the text landed on a spot, even if it was no payload and nothing is inserted. False
// means there was no place for it.
bool PhoneStage::dropText(const QString& text, const QPointF& point)
{
    const auto index = dropSpotNear(point);
    // The markers end the moment something is dropped, whatever it turns out to be.
    setDropIndex(std::nullopt);
    if (!index) return false;
    const auto payload = ProjectStore::DragPayload::fromString(text);
    if (!payload) return true;
    QPointer<PhoneStage> self(this);
    // The project is changed after the drop event has returned, so the drag can end first. The
    // guarded pointer covers a stage deleted in between.
    postTask(this, [self, payload, at = *index] {
        if (self) self->m_store.drop(*payload, at);
    });
    return true;
}

// Selects the field and starts a drag that carries its id as text, the same form dropText reads,
// so a move within the phone and a drop from elsewhere take one path.
void PhoneStage::startRowDrag(const KelvasterObjectPtr& field)
{
    const CanvasContext context{&m_store, m_shown, m_store.revision()};
    selectOnCanvas(field, context, QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    auto* mime = new QMimeData;
    mime->setText(ProjectStore::DragPayload{ProjectStore::DragPayload::Object{field->id}}.text());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(DragChip::forKind(field->kind(), field->name));
    drag->exec(Qt::MoveAction);
}

void PhoneStage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressPoint = event->position();
    // The place under the press is kept for the whole gesture, so moves and the release refer to
    // it even when the pointer has left it.
    m_pressHit = hitAt(event->position());
    m_dragging = false;
    if (m_pressHit && m_pressHit->action == Hit::liveBoard && m_pressHit->object) {
        m_boardRect = m_pressHit->rect;
        // A board gets its points relative to its own corner and without the scale. A filled
        // m_boardRect marks that it holds the pointer until the release.
        m_viewState.boards->press(m_pressHit->object->id,
                                  (event->position() - m_boardRect.topLeft()) / m_scale);
        // A press into a board's field (a document's find field) brings the keys to the phone.
        if (m_viewState.boards->typing()) setFocus(Qt::MouseFocusReason);
        return update();
    }
    m_boardRect = QRectF();
    // A press anywhere else ends typing in a board's field.
    m_viewState.boards->stopTyping();
    m_pulling = false;
    m_pullList.reset();
    // The list is searched for apart from the pressed place, because a row lying over it is what
    // hitAt finds. The search ends at the topmost scrolling part, whether or not that is a list
    // box.
    if (m_store.mode() == DesignerMode::preview && !coveredByAlert())
        for (auto it = m_hits.crbegin(); it != m_hits.crend(); ++it)
            if (it->action == Hit::listScroll && it->rect.contains(event->position())) {
                if (it->object && it->object->kind() == ObjectKind::listBox) m_pullList = it->object;
                break;
            }
    if (m_pressHit && m_pressHit->action == Hit::slider && m_store.mode() == DesignerMode::preview) {
        dragSliderTo(*m_pressHit, event->position());
        // Marking the gesture as a drag from the start keeps the release from counting as a click,
        // which would send the slider to its middle.
        m_dragging = true;
    }
}

// Sorts a move in a fixed order: a live board first, then a drag under way, then the start of a
// list's pull, a board row's drag or a field's drag.
void PhoneStage::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPoint || !(event->buttons() & Qt::LeftButton)) return;
    if (!m_boardRect.isNull() && m_pressHit && m_pressHit->object) {
        const QPointF at = (event->position() - m_boardRect.topLeft()) / m_scale;
        const bool kept = m_viewState.boards->move(m_pressHit->object->id, at);
        update();
        if (kept || m_store.mode() != DesignerMode::design ||
            (event->position() - *m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        // While designing, a drag the board leaves alone moves the control's row in the form.
        m_viewState.boards->release(m_pressHit->object->id, at);
        // With the rectangle emptied the board no longer holds the pointer, and the code goes on
        // to start the drag of the field below.
        m_boardRect = QRectF();
    }
    if (m_dragging) {
        if (m_pressHit && m_pressHit->action == Hit::slider) dragSliderTo(*m_pressHit, event->position());
        if (m_pulling && m_pullList) {
            m_viewState.pulled[m_pullList->id] = (event->position().y() - m_pressPoint->y()) / m_scale;
            update();
        }
        return;
    }
    // A drag over a list box in preview is a pull once it has gone 12 points.
    if (m_pullList) {
        const QPointF moved = (event->position() - *m_pressPoint) / m_scale;
        // The distance counts in the phone's points, so at scale 0.5 a pull starts after 6 pixels.
        if (std::hypot(moved.x(), moved.y()) >= 12) {
            m_dragging = m_pulling = true;
            m_viewState.pulled[m_pullList->id] = moved.y();
            update();
        }
        return;
    }
    if ((event->position() - *m_pressPoint).manhattanLength() < QApplication::startDragDistance()) return;
    // A drag that starts on a shape or a bar in preview moves it when it is let go.
    if (m_store.mode() == DesignerMode::preview && m_pressHit && m_pressHit->action == Hit::boardRow &&
        !m_pressHit->track.isNull()) {
        // The row is not drawn along with the pointer here; the flag makes the release move it and
        // not click it.
        m_dragging = true;
        return;
    }
    if (m_store.mode() != DesignerMode::design || !m_shown) return;
    // The field is the one under the press, not under the pointer, which may have passed into the
    // next one by now.
    const QPointF glass = toGlass(*m_pressPoint);
    const auto& fields = m_shown->scrollForm->fields;
    for (qsizetype i = 0; i < fields.size() && i < m_form.fields.size(); ++i)
        if (m_form.fields[i].contains(glass) && m_form.viewport.contains(glass)) {
            // Set before the drag starts, since QDrag::exec runs until the drop and other events
            // may reach the stage meanwhile.
            m_dragging = true;
            // A field that fills the height stays in its place; it only takes drops.
            if (!fields[i]->fillsHeight) startRowDrag(fields[i]);
            return;
        }
}

void PhoneStage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    if (!m_boardRect.isNull() && m_pressHit && m_pressHit->object) {
        // The board takes the pointer; while designing, the click also selects its control.
        const auto board = *m_pressHit;
        // The gesture's state is cleared before the board and the selection are told, as either
        // may lead back into the stage.
        m_boardRect = QRectF();
        m_pressPoint.reset();
        m_pressHit.reset();
        m_viewState.boards->release(board.object->id, (event->position() - board.rect.topLeft()) / m_scale);
        if (m_store.mode() == DesignerMode::design) act(board, event->modifiers());
        return update();
    }
    const bool dragged = m_dragging;
    if (m_pulling && m_pullList) {
        // A pull of more than 40 points asks the list to refresh, once, as it is let go.
        const double pulled = (event->position().y() - m_pressPoint->y()) / m_scale;
        // Without its entry the list is drawn in its place again, whether or not the pull was long
        // enough. At scale 0.5, 40 points are 20 pixels, and only a downward pull counts.
        m_viewState.pulled.remove(m_pullList->id);
        if (pulled > 40)
            fireInRunMode(ActionTrigger::pulledToRefresh, m_pullList, std::nullopt,
                          {&m_store, m_shown, m_store.revision()});
        update();
    }
    if (dragged && m_pressHit && m_pressPoint)
        moveBoardRowOnStage(m_store, m_shown, *m_pressHit, event->position() - *m_pressPoint);
    m_pulling = false;
    m_pullList.reset();
    m_pressPoint.reset();
    m_pressHit.reset();
    m_dragging = false;
    // Comes after the reset, because a click can open an editor or a popup and should find no
    // gesture under way. A drag ends without a click.
    if (!dragged) clickAt(event->position(), event->modifiers());
}

bool PhoneStage::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        // A pinch over a live board zooms the board.
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (const auto hit = hitAt(gesture->position());
            hit && hit->action == Hit::liveBoard && hit->object) {
            // The point is turned into the board's own coordinates, as for presses and the wheel.
            m_viewState.boards->gesture(hit->object->id,
                                        (gesture->position() - hit->rect.topLeft()) / m_scale, *gesture);
            update();
            return true;
        }
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto hit = hitAt(help->pos());
        if (hit && (hit->action == Hit::flowBadge || hit->action == Hit::back)) {
            QToolTip::showText(help->globalPos(), hit->text, this);
            return true;
        }
        // A text the phone had to shorten is read whole where it stands.
        const QList<PaintedText> texts = paintedTexts();
        // Searched from the back, so of overlapping texts the one painted last is read.
        for (auto it = texts.crbegin(); it != texts.crend(); ++it)
            if (!it->toolTip.isEmpty() && it->room.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), it->toolTip, this);
                return true;
            }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void PhoneStage::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on a live board is the board's (a shape board zooms back, a Gantt chart adds
    // a task); elsewhere it is a second press.
    if (event->button() == Qt::LeftButton)
        if (const auto hit = hitAt(event->position()); hit && hit->action == Hit::liveBoard && hit->object) {
            // Sets the same state as a press does, so the release that follows goes to the board
            // as well.
            m_pressPoint = event->position();
            m_pressHit = hit;
            m_boardRect = hit->rect;
            m_dragging = false;
            m_viewState.boards->doubleClick(hit->object->id,
                                            (event->position() - hit->rect.topLeft()) / m_scale);
            return update();
        }
    // Qt sends this event in place of the second press, so without this call every second of two
    // quick clicks would be lost.
    mousePressEvent(event);
}

// Offers a key to the live boards first, then to the marked place of the played phone, then uses
// Escape to close an editor. What is left goes to the base class.
void PhoneStage::keyPressEvent(QKeyEvent* event)
{
    if (m_viewState.boards->key(*event)) return update();
    const auto place = m_store.mode() == DesignerMode::preview ? keyPlace() : std::nullopt;
    if (place) {
        // With Ctrl, Alt or Meta held the key is taken for a shortcut and neither types nor steps.
        // Shift is allowed, as capitals need it.
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const int key = event->key();
        if (FocusRing::presses(*event)) {
            actInPreview(*place);
            return event->accept();
        }
        const bool typing = place->action == Hit::textField || place->action == Hit::textArea ||
                            place->action == Hit::datePicker;
        if (typing && plain && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            // The first key typed on a field opens it and is the first letter in it; on a date
            // picker it is the first figure of the date typed.
            QWidget* editor = nullptr;
            if (place->action == Hit::datePicker) {
                openDateEditor(*place);
                editor = m_dateEditor;
            } else {
                openTextEditor(*place);
                editor = m_lineEditor ? static_cast<QWidget*>(m_lineEditor.data()) : m_areaEditor.data();
            }
            // Opening can come to nothing, for example when the place holds no such control. The
            // key then counts as used all the same.
            if (editor) {
                QKeyEvent again(event->type(), key, event->modifiers(), event->text());
                QCoreApplication::sendEvent(editor, &again);
            }
            return event->accept();
        }
        if (place->action == Hit::slider && plain &&
            (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
            const CanvasContext context{&m_store, m_shown, m_store.revision()};
            auto* runtime = context.runtime();
            const auto* slider = dynamic_cast<const KSlider*>(place->object.get());
            if (runtime && slider && isEffectivelyEnabled(*slider, context)) {
                const double step = (key == Qt::Key_Right || key == Qt::Key_Up) ? slider->step : -slider->step;
                // std::clamp needs its lower bound not above the upper one, hence the larger of
                // the two as the maximum. A value of 9.5 with a step of 1 and a maximum of 10 ends
                // at 10.
                const double value = std::clamp(ControlValues::shownNumber(*slider, context) + step, slider->minimum,
                                                std::max(slider->minimum, slider->maximum));
                runtime->setNumberValue(value, *slider);
                fireInRunMode(ActionTrigger::valueChanged, place->object, std::nullopt, context);
            }
            return event->accept();
        }
        // Stands after the slider's case, which uses the same keys to change its value. On any
        // other place Up and Down act like Shift+Tab and Tab.
        if (plain && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            focusNextPrevChild(key == Qt::Key_Down);
            return event->accept();
        }
    }
    if (event->key() == Qt::Key_Escape && (m_lineEditor || m_areaEditor || m_dateEditor)) {
        // Escape leaves the field as a click elsewhere does; the keyboard stays on it.
        setFocus(Qt::OtherFocusReason);
        closeEditors();
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}

void PhoneStage::wheelEvent(QWheelEvent* event)
{
    // The board under the pointer is asked first. A wheel it does not use goes on to scroll the
    // list or the form.
    if (const auto hit = hitAt(event->position()); hit && hit->action == Hit::liveBoard && hit->object) {
        const bool used =
            m_viewState.boards->wheel(hit->object->id, (event->position() - hit->rect.topLeft()) / m_scale,
                                      event->angleDelta(), event->modifiers());
        update();
        if (used) return;
    }
    if (!scrollAt(event->position(), event->angleDelta().y())) return QWidget::wheelEvent(event);
}

// Scrolls the topmost list under the point or, if that cannot move further, the form. The answer
// tells whether the stage used the wheel.
bool PhoneStage::scrollAt(const QPointF& point, double wheelDelta)
{
    // One notch of a usual wheel is 120 and moves by 40 points. Turning it down gives a negative
    // delta, which raises the offset.
    const double step = wheelDelta / 120.0 * 40;
    for (auto it = m_hits.crbegin(); it != m_hits.crend(); ++it) {
        if (it->action != Hit::listScroll || !it->object || !it->rect.contains(point)) continue;
        double& scrolled = m_viewState.scrolled[it->object->id];
        // The stored offset may exceed the extent if the list has become shorter. An offset of 300
        // with an extent of 250 counts as 250, and a step of 40 leads to 210.
        const double before = std::clamp(scrolled, 0.0, it->extent);
        scrolled = std::clamp(before - step, 0.0, it->extent);
        if (scrolled != before) {
            // The editors are widgets at fixed places and would not move along with the content.
            closeEditors();
            update();
            return true;
        }
        break;
    }
    if (!m_shown || !m_form.viewport.contains(toGlass(point))) return false;
    const double most = std::max(0.0, m_form.contentHeight - m_form.viewport.height());
    double& offset = m_scrollOffsets[m_shown->id];
    offset = std::clamp(offset - step, 0.0, most);
    closeEditors();
    update();
    // True also when the form is at its end, so the wheel does not move the canvas around the
    // phone.
    return true;
}

void PhoneStage::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_store.mode() == DesignerMode::design && event->mimeData()->hasText()) event->acceptProposedAction();
}

void PhoneStage::dragMoveEvent(QDragMoveEvent* event)
{
    // Asks for the nearest spot, as dropText does, so the marker shows where a drop at this point
    // would go.
    const auto index = dropSpotNear(event->position());
    // Leaving a spot for a gap keeps the last spot's index only while the pointer is still over
    // the form; off the form the marker goes.
    if (index)
        setDropIndex(index);
    else if (!m_form.viewport.contains(toGlass(event->position())))
        setDropIndex(std::nullopt);
    if (index) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PhoneStage::dragLeaveEvent(QDragLeaveEvent*)
{
    // The drag has left the stage, and no drop will come to take the marker away.
    setDropIndex(std::nullopt);
}

void PhoneStage::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText()) {
        setDropIndex(std::nullopt);
        return event->ignore();
    }
    // The event is accepted as a move whenever the text landed on a spot; dropText takes the
    // marker away in either case.
    if (dropText(event->mimeData()->text(), event->position())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace kv
