#include "designer/canvas/PhoneStage.h"

#include "designer/canvas/RichBoardControls.h"

#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/DragChip.h"
#include "designer/canvas/PhoneGeometry.h"
#include "designer/canvas/PhoneRenderer.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/Theme.h"
#include "preview/PostTask.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolTip>

namespace kv {

namespace {

using Hit = CanvasHit::Action;

std::optional<bool> animationSwitch;

} // namespace

bool PhoneStage::animates()
{
    if (animationSwitch) return *animationSwitch;
    return QGuiApplication::platformName() != u"offscreen"_qs;
}

void PhoneStage::setAnimates(std::optional<bool> on)
{
    animationSwitch = on;
}

PhoneStage::PhoneStage(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    m_viewState.boards = std::make_shared<LiveBoards>();
    m_editors = std::make_unique<FieldEditors>(*this, m_viewState);
    m_input = std::make_unique<PlayedInput>(*this, *m_editors, m_viewState);
    connect(m_editors.get(), &FieldEditors::opened, this,
            [this](const CanvasHit& hit) { m_input->mark(hit); });
    connect(m_viewState.boards.get(), &LiveBoards::changed, this, qOverload<>(&QWidget::update));
    m_motion = std::make_unique<StageMotion>(*this);
    setAcceptDrops(true);
    setMouseTracking(false);
    const auto repaint = [this] {
        m_editors->close();
        update();
    };
    // A sheet's, a module's or a test's edit changes nothing the phone draws; any other may, even
    // one on another screen (the back button says the title of the screen before).
    connect(&store, &ProjectStore::edited, this, [this](const StoreEdit& edit) {
        if (!edit.onlyPapers() && !edit.onlyModules() && !edit.onlyTests()) noteRevision();
    });
    connect(&store, &ProjectStore::projectChanged, this, repaint);
    connect(&store, &ProjectStore::modeChanged, this, repaint);
    connect(&store, &ProjectStore::modeChanged, this, &PhoneStage::followMode);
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
        m_editors->place();
        update();
    });
    if (const auto runtime = runtimeOf(store))
        connect(runtime.get(), &PreviewRuntime::changed, this, [this](PreviewRuntime::Field field) {
            if (!m_editors->follow(int(field))) return;
            m_motion->follow(int(field));
            update();
        });
}

PhoneStage::~PhoneStage()
{
    // What is typed is kept, said while the stage is whole. Qt takes the child widgets down only
    // after the stage's own parts are gone, and a focus change on the way (an editor's last word)
    // changes the play: nothing of that may reach the stage any more.
    m_editors->end();
    if (const auto runtime = runtimeOf(m_store)) disconnect(runtime.get(), nullptr, this, nullptr);
    disconnect(&m_store, nullptr, this, nullptr);
    disconnect(m_editors.get(), nullptr, this, nullptr);
    if (m_viewState.boards) disconnect(m_viewState.boards.get(), nullptr, this, nullptr);
    for (QObject* child : children()) disconnect(child, nullptr, this, nullptr);
}

CanvasContext PhoneStage::context() const
{
    return {&m_store, m_shown, m_store.revision()};
}

QSize PhoneStage::sizeHint() const
{
    const QSizeF frame = PhoneGeometry::frameSize(m_store.deviceSize());
    return QSizeF(frame.width() * m_scale + 48, frame.height() * m_scale + 48).toSize();
}

double PhoneStage::scaleFor(const ProjectStore& store, const QSizeF& well)
{
    if (store.zoom()) return *store.zoom();
    const QSizeF frame = PhoneGeometry::frameSize(store.deviceSize());
    const double a = std::max(1.0, well.height() - 48) / frame.height();
    const double b = std::max(1.0, well.width() - 48) / frame.width();
    return std::min({a, b, 1.0});
}

void PhoneStage::setScale(double scale)
{
    if (m_scale == scale) return;
    m_scale = scale;
    m_editors->place();
    update();
}

void PhoneStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_editors->place();
}

QRectF PhoneStage::frameRect() const
{
    const QSizeF frame = PhoneGeometry::frameSize(m_store.deviceSize());
    const QSizeF scaled = frame * m_scale;
    return QRectF(width() / 2.0 - scaled.width() / 2, height() / 2.0 - scaled.height() / 2, scaled.width(),
                  scaled.height());
}

ScreenRenderer::Options PhoneStage::options() const
{
    const auto shown = PhoneRenderer::shownScreen(m_store);
    KScreenPtr modal;
    double rise = 1;
    if (m_store.mode() == DesignerMode::preview) {
        if (const auto sliding = m_motion->slidingModal()) {
            std::tie(modal, rise) = *sliding;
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

QString PhoneStage::identity() const
{
    const auto shown = PhoneRenderer::shownScreen(m_store);
    return (m_store.mode() == DesignerMode::design ? u"Design"_qs : u"Preview"_qs) + u"-"_qs +
           (shown ? shown->id.toString(QUuid::WithoutBraces) : QString());
}

bool PhoneStage::isAnimating() const
{
    return m_motion->isRunning();
}

void PhoneStage::finishAnimations()
{
    m_motion->finish();
}

void PhoneStage::render(QPainter& painter)
{
    const QString identity = this->identity();
    if (!animates()) {
        m_identity = identity;
        return paintPhone(painter);
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    QImage frame((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    if (!m_identity.isEmpty() && identity != m_identity && m_frame.size() == frame.size())
        m_motion->fadeFrom(m_frame);
    m_identity = identity;
    {
        QPainter framePainter(&frame);
        paintPhone(framePainter);
    }
    m_motion->compose(painter, frame, m_glass);
    m_frame = std::move(frame);
}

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
    m_hits.clear();
    m_pendingPart.reset();
    const auto result = PhoneRenderer::paint(painter, m_store, QRectF(QPointF(0, 0), natural), options(),
                                             &m_hits, Theme::isDark(this));
    painter.restore();
    m_shown = result.screen;
    m_form = result.form;
    m_glass = result.glass;
    if (std::exchange(m_revealSelected, false)) revealSelected();
    // The first picture is what the first revision is measured against.
    if (!m_snapshot) m_snapshot = takeSnapshot();
    m_input->followAnswers();
}

StageSnapshot PhoneStage::takeSnapshot() const
{
    const QSizeF natural = PhoneGeometry::frameSize(m_store.deviceSize());
    const auto options = this->options();
    return StageSnapshot::take(m_store, PhoneRenderer::shownScreen(m_store), QRectF(QPointF(0, 0), natural),
                               options.scrollOffset, options.dropIndex, Theme::isDark(this));
}

void PhoneStage::revealSelected()
{
    const auto selected = m_store.selectedObjectID();
    if (!selected || !m_shown || !m_shown->scrollForm || m_store.mode() != DesignerMode::design) return;
    const auto& fields = m_shown->scrollForm->fields;
    for (qsizetype i = 0; i < fields.size() && i < m_form.fields.size(); ++i) {
        if (fields[i]->id != *selected) continue;
        const QRectF field = m_form.fields[i];
        const QRectF room = m_form.viewport;
        const double most = std::max(0.0, m_form.contentHeight - room.height());
        double& offset = m_scrollOffsets[m_shown->id];
        const double before = offset;
        if (field.bottom() > room.bottom()) offset += std::min(field.bottom() - room.bottom() + 12, field.top() - room.top());
        else if (field.top() < room.top()) offset -= room.top() - field.top() + 12;
        offset = std::clamp(offset, 0.0, most);
        if (offset != before) update();
        return;
    }
}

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
    m_pendingPart = m_pendingPart ? m_pendingPart->united(part) : part;
    update(part);
}

void PhoneStage::render(QPainter& painter, const QRect& exposed)
{
    const auto part = std::exchange(m_pendingPart, std::nullopt);
    const auto shown = PhoneRenderer::shownScreen(m_store);
    const bool asDrawn = shown && shown == m_shown && m_store.mode() == DesignerMode::design &&
                         m_form.fieldHits.size() == shown->scrollForm->fields.size() && !m_revealSelected;
    if (part && part->contains(exposed) && asDrawn && !isAnimating()) {
        if (!animates() || m_frame.isNull()) return renderPart(painter, *part);
        // The kept picture takes the part too, so a fade that starts later begins from it.
        {
            QPainter framePainter(&m_frame);
            renderPart(framePainter, *part);
        }
        const qreal ratio = m_frame.devicePixelRatio();
        return painter.drawImage(QRectF(*part), m_frame,
                                 QRectF(QPointF(part->topLeft()) * ratio, QSizeF(part->size()) * ratio));
    }
    render(painter);
}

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
    options.only =
        QRectF((QPointF(part.topLeft()) - frame.topLeft()) / m_scale, QSizeF(part.size()) / m_scale);
    QList<CanvasHit> fresh;
    const auto result = PhoneRenderer::paint(painter, m_store, QRectF(QPointF(0, 0), natural), options,
                                             &fresh, Theme::isDark(this));
    painter.restore();

    // The clickable places of the fields drawn again replace theirs; the others keep theirs, unless
    // their row moved out of sight, and the places around the form stay as they are.
    const FormLayout& before = m_form;
    FormLayout after = result.form;
    QList<CanvasHit> hits = m_hits.mid(0, before.hitsBefore);
    for (qsizetype i = 0; i < after.fieldHits.size(); ++i) {
        const qsizetype first = hits.size();
        if (const auto& drawn = after.fieldHits[i])
            hits.append(fresh.mid(drawn->first, drawn->second - drawn->first));
        else if (const auto& kept = before.fieldHits[i]; kept && before.fields[i] == after.fields[i])
            hits.append(m_hits.mid(kept->first, kept->second - kept->first));
        after.fieldHits[i] = std::pair(first, hits.size());
    }
    after.hitsBefore = before.hitsBefore;
    after.hitsAfter = hits.size();
    hits.append(m_hits.mid(before.hitsAfter));
    m_hits = std::move(hits);
    m_form = std::move(after);
}

void PhoneStage::refresh()
{
    QImage scratch(QSize(std::max(width(), 1), std::max(height(), 1)), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    render(painter);
}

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
    for (PaintedText& text : texts)
        if (text.shown != text.text) text.toolTip = text.text;
    return texts;
}

void PhoneStage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    render(painter, event->rect());
    if (holdsKeyboard())
        if (const auto place = m_input->place()) FocusRing::paint(painter, place->rect.adjusted(-3, -3, 3, 3), 6);
}

void PhoneStage::followMode()
{
    // The played phone takes the keyboard (Tab, or a click on it); the designed one leaves it to
    // the inspector and the palette.
    const bool preview = m_store.mode() == DesignerMode::preview;
    setFocusPolicy(preview ? Qt::StrongFocus : Qt::NoFocus);
    if (!preview) m_input->forget();
}

bool PhoneStage::holdsKeyboard() const
{
    return hasFocus() || m_editors->hasKeyboard();
}

void PhoneStage::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_input->focusIn(event->reason());
}

void PhoneStage::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

bool PhoneStage::focusNextPrevChild(bool next)
{
    return m_input->tab(next) || QWidget::focusNextPrevChild(next);
}

void PhoneStage::moveKeyboard(bool next)
{
    focusNextPrevChild(next);
}

QPointF PhoneStage::toGlass(const QPointF& point) const
{
    const QRectF frame = frameRect();
    return (point - frame.topLeft()) / m_scale;
}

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
    for (auto it = m_hits.crbegin(); it != m_hits.crend(); ++it) {
        if (!it->rect.contains(point)) continue;
        if (covered && it->action != Hit::alertOK && it->action != Hit::cardCancel && it->action != Hit::cardConfirm)
            continue;
        return *it;
    }
    return std::nullopt;
}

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
    emit backgroundClicked();
}

void PhoneStage::act(const CanvasHit& hit, Qt::KeyboardModifiers modifiers)
{
    const CanvasContext context{&m_store, m_shown, m_store.revision()};
    if (m_store.mode() == DesignerMode::preview) return m_input->tap(hit);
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

void PhoneStage::setDropIndex(std::optional<qint64> index)
{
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

std::optional<qint64> PhoneStage::dropSpotNear(const QPointF& point) const
{
    if (const auto exact = dropSpotAt(point)) return exact;
    if (m_store.mode() != DesignerMode::design || !m_shown || !frameRect().contains(point))
        return std::nullopt;
    const double y = toGlass(point).y();
    std::optional<qint64> nearest;
    double distance = 0;
    for (const DropSpot& spot : m_form.dropSpots) {
        const double away = y < spot.rect.top() ? spot.rect.top() - y : std::max(0.0, y - spot.rect.bottom());
        if (!nearest || away < distance) {
            nearest = spot.index;
            distance = away;
        }
    }
    return nearest;
}

bool PhoneStage::dropText(const QString& text, const QPointF& point)
{
    const auto index = dropSpotNear(point);
    // The markers end the moment something is dropped, whatever it turns out to be.
    setDropIndex(std::nullopt);
    if (!index) return false;
    const auto payload = ProjectStore::DragPayload::fromString(text);
    if (!payload) return true;
    QPointer<PhoneStage> self(this);
    postTask(this, [self, payload, at = *index] {
        if (self) self->m_store.drop(*payload, at);
    });
    return true;
}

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
    m_pressHit = hitAt(event->position());
    m_dragging = false;
    if (m_pressHit && m_pressHit->action == Hit::liveBoard && m_pressHit->object) {
        m_boardRect = m_pressHit->rect;
        m_viewState.boards->press(m_pressHit->object->id,
                                  (event->position() - m_boardRect.topLeft()) / m_scale);
        // A press into a board's field (a document's find field) brings the keys to the phone.
        if (m_viewState.boards->typing()) setFocus(Qt::MouseFocusReason);
        return update();
    }
    m_boardRect = QRectF();
    m_viewState.boards->stopTyping();
    m_dragging = m_input->press(event->position(), m_pressHit);
}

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
        m_boardRect = QRectF();
    }
    if (m_input->move(event->position(), *m_pressPoint, m_pressHit, m_dragging)) return;
    if ((event->position() - *m_pressPoint).manhattanLength() < QApplication::startDragDistance()) return;
    if (m_store.mode() != DesignerMode::design || !m_shown) return;
    const QPointF glass = toGlass(*m_pressPoint);
    const auto& fields = m_shown->scrollForm->fields;
    for (qsizetype i = 0; i < fields.size() && i < m_form.fields.size(); ++i)
        if (m_form.fields[i].contains(glass) && m_form.viewport.contains(glass)) {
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
        m_boardRect = QRectF();
        m_pressPoint.reset();
        m_pressHit.reset();
        m_viewState.boards->release(board.object->id, (event->position() - board.rect.topLeft()) / m_scale);
        if (m_store.mode() == DesignerMode::design) act(board, event->modifiers());
        return update();
    }
    const bool dragged = m_dragging;
    m_input->release(event->position(), m_pressPoint, m_pressHit, dragged);
    m_pressPoint.reset();
    m_pressHit.reset();
    m_dragging = false;
    if (!dragged) clickAt(event->position(), event->modifiers());
}

bool PhoneStage::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        // A pinch over a live board zooms the board.
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (const auto hit = hitAt(gesture->position());
            hit && hit->action == Hit::liveBoard && hit->object) {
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
            m_pressPoint = event->position();
            m_pressHit = hit;
            m_boardRect = hit->rect;
            m_dragging = false;
            m_viewState.boards->doubleClick(hit->object->id,
                                            (event->position() - hit->rect.topLeft()) / m_scale);
            return update();
        }
    mousePressEvent(event);
}

void PhoneStage::keyPressEvent(QKeyEvent* event)
{
    if (m_viewState.boards->key(*event)) return update();
    if (m_input->key(*event)) return;
    QWidget::keyPressEvent(event);
}

void PhoneStage::wheelEvent(QWheelEvent* event)
{
    if (const auto hit = hitAt(event->position()); hit && hit->action == Hit::liveBoard && hit->object) {
        const bool used =
            m_viewState.boards->wheel(hit->object->id, (event->position() - hit->rect.topLeft()) / m_scale,
                                      event->angleDelta(), event->modifiers());
        update();
        if (used) return;
    }
    if (!scrollAt(event->position(), event->angleDelta().y())) return QWidget::wheelEvent(event);
}

bool PhoneStage::scrollAt(const QPointF& point, double wheelDelta)
{
    const double step = wheelDelta / 120.0 * 40;
    for (auto it = m_hits.crbegin(); it != m_hits.crend(); ++it) {
        if (it->action != Hit::listScroll || !it->object || !it->rect.contains(point)) continue;
        double& scrolled = m_viewState.scrolled[it->object->id];
        const double before = std::clamp(scrolled, 0.0, it->extent);
        scrolled = std::clamp(before - step, 0.0, it->extent);
        if (scrolled != before) {
            m_editors->close();
            update();
            return true;
        }
        break;
    }
    if (!m_shown || !m_form.viewport.contains(toGlass(point))) return false;
    const double most = std::max(0.0, m_form.contentHeight - m_form.viewport.height());
    double& offset = m_scrollOffsets[m_shown->id];
    offset = std::clamp(offset - step, 0.0, most);
    m_editors->close();
    update();
    return true;
}

void PhoneStage::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_store.mode() == DesignerMode::design && event->mimeData()->hasText()) event->acceptProposedAction();
}

void PhoneStage::dragMoveEvent(QDragMoveEvent* event)
{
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
    setDropIndex(std::nullopt);
}

void PhoneStage::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText()) {
        setDropIndex(std::nullopt);
        return event->ignore();
    }
    if (dropText(event->mimeData()->text(), event->position())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace kv
