#pragma once

// The phone drawn at its scale inside the canvas well, and what a person does to it while
// designing: clicks select, form rows are dragged and controls dropped into the form, the wheel
// scrolls and the live boards take the pointer. What moves over the picture (the fade between
// screens, a modal's rise, the dive into an area) is its `StageMotion`; in preview the stage hands
// the pointer and the keys to the played phone's input (`PlayedInput`), which opens the in-place
// editors (`FieldEditors`) over it.

#include "core/models/objects/KScreen.h"
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/CanvasHit.h"
#include "designer/canvas/FieldEditors.h"
#include "designer/canvas/PlayedInput.h"
#include "designer/canvas/ScreenRenderer.h"
#include "designer/canvas/StageMotion.h"
#include "designer/canvas/StageSnapshot.h"

#include <QWidget>

#include <memory>

namespace kv {

class ProjectStore;

class PhoneStage final : public QWidget, public PaintedTexts
{
    Q_OBJECT
public:
    explicit PhoneStage(ProjectStore& store, QWidget* parent = nullptr);
    ~PhoneStage() override;

    ProjectStore& store() const { return m_store; }
    // The store, the screen drawn last and the store's revision, as a drawing or a tap is given them.
    CanvasContext context() const;

    // The scale the phone is drawn at in a well of the given size: the store's zoom, or the fit.
    static double scaleFor(const ProjectStore& store, const QSizeF& well);
    double scale() const { return m_scale; }
    void setScale(double scale);
    // The phone's frame in the stage's coordinates.
    QRectF frameRect() const;

    // Draws the phone into the image at the stage's geometry and records the clickable places.
    void render(QPainter& painter);
    // Draws what lies in `exposed` again: only the part a store revision changed when that part
    // covers it and everything else is as last drawn, else the whole phone.
    void render(QPainter& painter, const QRect& exposed);
    // The part of the stage a store revision changed and that waits to be drawn; none when the
    // whole phone waits (or nothing does).
    const std::optional<QRect>& pendingPart() const { return m_pendingPart; }
    // Brings the clickable places up to date without showing anything.
    void refresh();
    const QList<CanvasHit>& hits() const { return m_hits; }
    // The one-line texts of the phone as it is drawn now; one shortened with "…" is shown whole in
    // the tooltip over it.
    QList<PaintedText> paintedTexts() const override;
    const CanvasViewState& viewState() const { return m_viewState; }
    // Whether an alert or a question of the played app covers the screen.
    bool coveredByAlert() const;
    // The topmost clickable place under a point of the stage; while an alert or a question covers
    // the played screen, only its own buttons.
    std::optional<CanvasHit> hitAt(const QPointF& point) const;
    // Where a field of the shown screen lies, in the stage's coordinates.
    std::optional<QRectF> fieldRect(const QUuid& id) const;

    // A click at a point of the stage, as a person makes it.
    void clickAt(const QPointF& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The drop spot under a point, as its insertion position; none outside every spot.
    std::optional<qint64> dropSpotAt(const QPointF& point) const;
    // Where a drop at the point lands: its drop spot, else anywhere over the phone the spot nearest
    // to it, so a control let go over a bar or the empty end of the form is still added.
    std::optional<qint64> dropSpotNear(const QPointF& point) const;
    std::optional<qint64> dropIndex() const { return m_dropIndex; }
    void setDropIndex(std::optional<qint64> index);
    // A dropped text at a point: accepted when it is over the phone in design mode; the payload
    // then reaches the store after the caller has returned.
    bool dropText(const QString& text, const QPointF& point);
    // A wheel turn at a point: the scrolling part of a control under it takes it while it can
    // still move, else the form does. Whether anything moved.
    bool scrollAt(const QPointF& point, double wheelDelta);

    // The played phone's input and its in-place editors.
    PlayedInput& input() const { return *m_input; }
    FieldEditors& editors() const { return *m_editors; }
    // The editor open over a text field or a date picker in preview, if any.
    QLineEdit* lineEditor() const { return m_editors->lineEditor(); }
    QPlainTextEdit* areaEditor() const { return m_editors->areaEditor(); }
    QLineEdit* dateEditor() const { return m_editors->dateEditor(); }
    // The place the keyboard is on in preview; none before Tab reached the phone or after its place went.
    std::optional<CanvasHit> keyPlace() const { return m_input->place(); }
    // Moves the keyboard as Tab does: in preview to the phone's next place (or the one before),
    // past the last on through the window.
    void moveKeyboard(bool next);
    // Whether the phone or an editor of it has the keyboard.
    bool holdsKeyboard() const;

    QSize sizeHint() const override;

    // Whether the phone's changes move: on a screen, yes; on the offscreen platform, where nobody
    // watches, only when switched on.
    static bool animates();
    static void setAnimates(std::optional<bool> on);
    // What moves over the phone: the fade of its content when another screen or the other mode is
    // shown, the rise of a modal screen and the dive into an area.
    StageMotion& motion() const { return *m_motion; }
    bool isAnimating() const;
    // Brings every running animation to its end at once.
    void finishAnimations();

signals:
    void backgroundClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void act(const CanvasHit& hit, Qt::KeyboardModifiers modifiers);
    void startRowDrag(const KelvasterObjectPtr& field);
    void followMode();
    QPointF toGlass(const QPointF& point) const;
    void noteRevision();
    StageSnapshot takeSnapshot() const;
    void renderPart(QPainter& painter, const QRect& part);
    // The whole phone as the store and the runtime have it now, without motion.
    void paintPhone(QPainter& painter);
    // "Design" or "Preview", a hyphen and the shown screen's id: a new text is a new content.
    QString identity() const;
    ScreenRenderer::Options options() const;

    ProjectStore& m_store;
    double m_scale = 1;
    QList<CanvasHit> m_hits;
    FormLayout m_form;
    QRectF m_glass;
    KScreenPtr m_shown;
    QHash<QUuid, double> m_scrollOffsets;
    // Set when the selection changed: the next picture scrolls the selected control into sight.
    bool m_revealSelected = false;
    void revealSelected();
    std::optional<qint64> m_dropIndex;
    std::optional<QPointF> m_pressPoint;
    std::optional<CanvasHit> m_pressHit;
    bool m_dragging = false;
    CanvasViewState m_viewState;
    // The editors go after the input that opens them.
    std::unique_ptr<FieldEditors> m_editors;
    std::unique_ptr<PlayedInput> m_input;
    // Where the live board that took the pointer lies; null while none has it.
    QRectF m_boardRect;
    std::optional<StageSnapshot> m_snapshot;
    std::optional<QRect> m_pendingPart;
    // The phone as last drawn, while changes move.
    QImage m_frame;
    QString m_identity;
    std::unique_ptr<StageMotion> m_motion;
};

} // namespace kv
