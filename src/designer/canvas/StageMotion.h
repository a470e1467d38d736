#pragma once

// The motion of the played and the designed phone: the content fades across when another screen
// or the other mode is shown, a modal screen rises over the screen behind it and sinks again, and
// an area grows out of the card it was entered from and shrinks back into it when it is left. The
// stage draws the phone still; this lays what moves over that picture.

#include "core/models/objects/KScreen.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QVariantAnimation>

#include <memory>
#include <optional>
#include <utility>

class QPainter;

namespace kv {

class AppArea;
class PhoneStage;

class StageMotion final : public QObject
{
    Q_OBJECT
public:
    explicit StageMotion(PhoneStage& stage);

    // The fade of the content (0.2 s), the rise of a modal screen (0.2 s) and the dive into an area
    // (a spring of 0.65 s).
    QVariantAnimation* fade() const { return m_fade; }
    QVariantAnimation* modalSlide() const { return m_modalSlide; }
    QVariantAnimation* dive() const { return m_dive; }
    bool isRunning() const;
    // Brings every running motion to its end at once.
    void finish();

    // The modal screen while it rises or sinks, with how far it is up (0 to 1); none while no
    // modal moves.
    std::optional<std::pair<KScreenPtr, double>> slidingModal() const;
    // A change of the runtime: a modal that comes up or goes rises or sinks, an area entered grows
    // out of its card and one left shrinks back into it.
    void follow(int field);
    // Another screen or the other mode is drawn: the picture as it was fades out.
    void fadeFrom(const QImage& leaving);
    // Draws the phone's picture with what moves laid over it; `glass` is the phone's screen in the
    // phone's points.
    void compose(QPainter& painter, const QImage& frame, const QRectF& glass) const;

private:
    PhoneStage& m_stage;
    QVariantAnimation* m_fade = nullptr;
    QVariantAnimation* m_modalSlide = nullptr;
    QVariantAnimation* m_dive = nullptr;
    // The content fading out.
    QImage m_leaving;
    KScreenPtr m_slidingModal;
    bool m_modalUp = false;
    std::shared_ptr<AppArea> m_diveArea;
    QRectF m_diveCard; // the card the area grows out of, in the phone's points
    bool m_entering = true;
    qint64 m_areaTransition = 0;
};

} // namespace kv
