/*
 * Runs the stage's three motions: the fade between two contents, the modal's slide and the dive
 * into or out of an area. Changes in the preview runtime arrive through follow, which starts the
 * slide or the dive, while fadeFrom is handed the old picture and starts the fade. Each animation
 * only asks the stage to repaint as it ticks; the drawing reads the current values in compose and
 * slidingModal. What is on its way out, be it picture, modal screen or area, is held here until
 * its animation finishes.
 */
#include "designer/canvas/StageMotion.h"

#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/AreaViews.h"
#include "designer/canvas/CanvasHit.h"
#include "designer/canvas/DeviceFrame.h"
#include "designer/canvas/PhoneGeometry.h"
#include "designer/canvas/PhonePainter.h"
#include "designer/canvas/PhoneStage.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

#include <numbers>

namespace kv {

namespace {

// The area dive's spring: a response of 0.44 s at a damping fraction of 0.82, as the share of the
// way covered at a share of its 0.65 s (by then it rests within a thousandth of its end).
constexpr int diveDuration = 650;
// This is the step response of an underdamped spring: 0 at the start, then a decaying swing around
// 1. It passes its goal by about 1 % near 0.38 s, so callers must cope with shares slightly above
// 1. The end is pinned to exactly 1 because the formula only comes close to it.
qreal areaSpring(qreal progress)
{
    if (progress >= 1) return 1;
    const double damping = 0.82;
    const double omega = 2 * std::numbers::pi / 0.44;
    const double decay = damping * omega;
    const double ringing = omega * std::sqrt(1 - damping * damping);
    const double t = progress * diveDuration / 1000.0;
    return 1 - std::exp(-decay * t) * (std::cos(ringing * t) + decay / ringing * std::sin(ringing * t));
}

// The owner is the animation's parent and deletes it. The ends are doubles on purpose: with
// integers the value would jump instead of gliding.
QVariantAnimation* motion(QObject* owner, int duration, const QEasingCurve& curve)
{
    auto* animation = new QVariantAnimation(owner);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(duration);
    animation->setEasingCurve(curve);
    return animation;
}

// Shares above 1 are carried on past the target, which lets the spring overshoot: a left edge
// going from 100 to 0 lies at -1 for a share of 1.01.
QRectF between(const QRectF& from, const QRectF& to, double share)
{
    const auto mix = [share](double a, double b) { return a + (b - a) * share; };
    return QRectF(QPointF(mix(from.left(), to.left()), mix(from.top(), to.top())),
                  QPointF(mix(from.right(), to.right()), mix(from.bottom(), to.bottom())));
}

} // namespace

StageMotion::StageMotion(PhoneStage& stage) : m_stage(stage)
{
    // The content's fade and the modal's rise take 0.2 s, eased in and out.
    m_fade = motion(this, 200, QEasingCurve::InOutQuad);
    m_modalSlide = motion(this, 200, QEasingCurve::InOutQuad);
    QEasingCurve spring;
    // The curve takes a plain function that sees only the progress, so areaSpring turns it into
    // seconds with diveDuration; the animation below must run for that same time.
    spring.setCustomType(areaSpring);
    m_dive = motion(this, diveDuration, spring);
    for (auto* animation : {m_fade, m_modalSlide, m_dive})
        connect(animation, &QVariantAnimation::valueChanged, this, [this] { m_stage.update(); });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        m_leaving = QImage();
        m_stage.update();
    });
    // The screen has to outlive the runtime's own modal while it slides down, so it is let go only
    // once a downward slide has ended.
    connect(m_modalSlide, &QVariantAnimation::finished, this, [this] {
        if (!m_modalUp) m_slidingModal.reset();
        m_stage.update();
    });
    // An entered area is kept after the dive, since leaving it later needs the same cover; it is
    // dropped when the dive out ends.
    connect(m_dive, &QVariantAnimation::finished, this, [this] {
        if (!m_entering) m_diveArea.reset();
        m_stage.update();
    });
}

bool StageMotion::isRunning() const
{
    return m_fade->state() == QAbstractAnimation::Running ||
           m_modalSlide->state() == QAbstractAnimation::Running ||
           m_dive->state() == QAbstractAnimation::Running;
}

void StageMotion::finish()
{
    for (auto* animation : {m_fade, m_modalSlide, m_dive})
        if (animation->state() == QAbstractAnimation::Running) {
            // Jumping to the end normally stops the animation and emits finished. A bare stop()
            // midway would not, and the cleanup connected in the constructor would be skipped; the
            // branch below emits the signal by hand if the animation is still running.
            animation->setCurrentTime(animation->duration());
            if (animation->state() == QAbstractAnimation::Running) {
                animation->stop();
                emit animation->finished();
            }
        }
    m_stage.update();
}

std::optional<std::pair<KScreenPtr, double>> StageMotion::slidingModal() const
{
    if (m_modalSlide->state() != QAbstractAnimation::Running || !m_slidingModal) return std::nullopt;
    return std::pair(m_slidingModal, m_modalSlide->currentValue().toDouble());
}

void StageMotion::follow(int field)
{
    ProjectStore& store = m_stage.store();
    const auto runtime = runtimeOf(store);
    if (!runtime) return;
    if (field == int(PreviewRuntime::Field::modalScreenID) && runtime->showsModal() != m_modalUp) {
        m_modalUp = runtime->showsModal();
        // Read before stop(), so that a reversal goes on from where the modal is: closed at 0.6 on
        // its way up, it slides from 0.6 to 0 instead of jumping to 1 first.
        const double from = m_modalSlide->state() == QAbstractAnimation::Running
                                ? m_modalSlide->currentValue().toDouble()
                                : (m_modalUp ? 0.0 : 1.0);
        // Looked up only on the way up; on the way down the screen held from the opening is the
        // one that slides out.
        if (m_modalUp) m_slidingModal = store.project()->screen(runtime->modalScreenID());
        m_modalSlide->stop();
        if (!PhoneStage::animates() || !m_slidingModal) {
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
        const auto area = AreaViews::currentArea(m_stage.context());
        // No current area means one was just left; m_diveArea and m_diveCard then keep their
        // values from the entry, so the cover shrinks back to the same card.
        m_entering = area != nullptr;
        if (area) {
            m_diveArea = area;
            // The card it was entered from, as the hub showed it a moment ago.
            m_diveCard = QRectF();
            const QRectF frame = m_stage.frameRect();
            const double scale = m_stage.scale();
            // Hits are in stage coordinates and the card is kept in phone points: at x 140, with
            // the frame at 20 and a scale of 1.5, it lies at 80. If no card matches, the rectangle
            // stays null and no dive starts.
            for (const CanvasHit& hit : m_stage.hits())
                if (hit.action == CanvasHit::Action::areaCard && runtime->divingFromIndex() == hit.index)
                    m_diveCard = QRectF((hit.rect.topLeft() - frame.topLeft()) / scale, hit.rect.size() / scale);
        }
        m_dive->stop();
        if (PhoneStage::animates() && m_diveArea && !m_diveCard.isNull()) m_dive->start();
    }
}

void StageMotion::fadeFrom(const QImage& leaving)
{
    m_leaving = leaving;
    // start() does nothing on a running animation, so a fade under way is stopped first to begin
    // again from 0.
    m_fade->stop();
    m_fade->start();
}

void StageMotion::compose(QPainter& painter, const QImage& frame, const QRectF& glassPoints) const
{
    painter.drawImage(QPointF(0, 0), frame);
    // A leaving picture of another size would not line up with the new frame, so then the new
    // frame stands alone.
    if (m_fade->state() != QAbstractAnimation::Running || m_leaving.size() != frame.size()) return;
    // The old content fades out growing to 1.03, the new one fades in shrinking from 1.03; the
    // cover of an area being entered or left grows or shrinks between them.
    const double t = m_fade->currentValue().toDouble();
    const double scale = m_stage.scale();
    const DeviceSize deviceSize = m_stage.store().deviceSize();
    const QRectF device = m_stage.frameRect();
    const QRectF glass(device.topLeft() + glassPoints.topLeft() * scale, glassPoints.size() * scale);
    const double radius = PhoneGeometry::screenCornerRadius(deviceSize) * scale;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(glass, radius, radius);
    // Both layers are drawn larger than the glass; the clip keeps the surplus off the phone's
    // body.
    painter.setClipPath(shape, Qt::IntersectClip);
    // The new frame already lies here at full strength and would show through the half-transparent
    // layers without this ground.
    painter.fillRect(glass, phone::white());
    const auto layer = [&](const QImage& image, double grown, double opacity) {
        painter.save();
        painter.setOpacity(opacity);
        painter.translate(glass.center());
        painter.scale(grown, grown);
        painter.translate(-glass.center());
        painter.drawImage(QPointF(0, 0), image);
        painter.restore();
    };
    // Halfway, at t = 0.5, both pictures are at 1.015 and half opacity, so their sizes meet where
    // they swap.
    layer(m_leaving, 1 + 0.03 * t, 1 - t);
    if (m_dive->state() == QAbstractAnimation::Running && m_diveArea) {
        const double share = m_dive->currentValue().toDouble();
        // The dive's value runs from 0 to 1 both ways, so leaving swaps the two rectangles instead
        // of reversing the animation.
        const QRectF cover =
            m_entering ? between(m_diveCard, glassPoints, share) : between(glassPoints, m_diveCard, share);
        painter.save();
        painter.translate(device.topLeft());
        painter.scale(scale, scale);
        PhonePainter p(painter, m_stage.context());
        AreaViews::paintCover(p, *m_diveArea, cover);
        painter.restore();
    }
    // Drawn over the cover, so the new content shows through it more and more and hides it at the
    // end.
    layer(frame, 1.03 - 0.03 * t, t);
    painter.restore();
    // The frame's own parts over the glass stay still.
    painter.save();
    painter.translate(device.topLeft());
    painter.scale(scale, scale);
    // The white ground and the layers have painted over these parts, so they are drawn once more,
    // after the clip and the growth are undone.
    DeviceFrame::paintOverlay(painter, deviceSize, QRectF(QPointF(0, 0), PhoneGeometry::frameSize(deviceSize)));
    painter.restore();
}

} // namespace kv
