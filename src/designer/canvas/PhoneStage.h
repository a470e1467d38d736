#pragma once

// The phone drawn at its scale inside the canvas well, and everything a person does to it: in
// design mode clicks select, form rows are dragged and controls dropped into the form; in preview
// mode taps, typing, switches, sliders, pickers and rows become runtime events. In preview the
// keyboard works the phone too: Tab moves from one of its places to the next (a field opens to the
// keys as Tab reaches it), Return or Space taps the place, the arrows step a slider, and past the
// phone's last place Tab goes on through the window.

#include "core/models/objects/KScreen.h"
#include "designer/canvas/CanvasHit.h"
#include "designer/canvas/ScreenRenderer.h"
#include "designer/canvas/StageSnapshot.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace kv {

class AppArea;
class ProjectStore;

class PhoneStage final : public QWidget, public PaintedTexts
{
    Q_OBJECT
public:
    explicit PhoneStage(ProjectStore& store, QWidget* parent = nullptr);
    ~PhoneStage() override;

    ProjectStore& store() const { return m_store; }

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
    // A drag of the slider to a point of its track.
    void dragSliderTo(const CanvasHit& hit, const QPointF& point);
    // A wheel turn at a point: the scrolling part of a control under it takes it while it can
    // still move, else the form does. Whether anything moved.
    bool scrollAt(const QPointF& point, double wheelDelta);
    // The editor open over a text field in preview, if any.
    QLineEdit* lineEditor() const { return m_lineEditor; }
    QPlainTextEdit* areaEditor() const { return m_areaEditor; }
    // The editor open over a date picker's value in preview, if any: the date is typed there in
    // the form the picker keeps ("2026-03-02", "10:15", "2026-03-02 10:15").
    QLineEdit* dateEditor() const { return m_dateEditor; }
    // The places the keyboard moves over in preview, in reading order: only an alert's or a
    // confirmation's buttons while one is up.
    QList<CanvasHit> keyPlaces() const;
    // The place the keyboard is on; none before Tab reached the phone or after its place went.
    std::optional<CanvasHit> keyPlace() const;

    QSize sizeHint() const override;

    // Whether the phone's changes move: on a screen, yes; on the offscreen platform, where nobody
    // watches, only when switched on.
    static bool animates();
    static void setAnimates(std::optional<bool> on);
    // The fade of the phone's content when another screen or the other mode is shown, the rise of
    // a modal screen and the dive into an area.
    QVariantAnimation* fade() const { return m_fade; }
    QVariantAnimation* modalSlide() const { return m_modalSlide; }
    QVariantAnimation* dive() const { return m_dive; }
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void act(const CanvasHit& hit, Qt::KeyboardModifiers modifiers);
    void actInPreview(const CanvasHit& hit);
    void startRowDrag(const KelvasterObjectPtr& field);
    void openTextEditor(const CanvasHit& hit);
    void openDateEditor(const CanvasHit& hit);
    void openPickerMenu(const CanvasHit& hit);
    void closeEditors();
    // Lays an open editor over its place again, at the phone's scale: after a zoom or a resize the
    // field it types into is drawn elsewhere and larger or smaller.
    void placeEditors();
    void placeTextEditor(const CanvasHit& hit);
    void placeDateEditor(const CanvasHit& hit);
    // Reads the date editor's text by the picker's mode; the play takes a date that differs.
    void commitDate();
    // Up or Down in the date editor: a day on, or back, or a minute where the time is typed.
    void stepDate(int direction);
    // Puts the keyboard on the place: the phone takes it, and a field opens its editor; the place is
    // scrolled into sight where the canvas is larger than its window.
    void keyTo(const CanvasHit& place);
    // Scrolls the place into sight where the phone is larger than the canvas's window.
    void revealKeyPlace(const CanvasHit& place);
    // An alert or a question that comes up while the phone has the keyboard takes the mark on its
    // first button; when it goes, the mark goes back to where it was.
    void followAnswers();
    // Whether the phone or an editor of it has the keyboard.
    bool holdsKeyboard() const;
    void followMode();
    QPointF toGlass(const QPointF& point) const;
    void noteRevision();
    StageSnapshot takeSnapshot() const;
    void renderPart(QPainter& painter, const QRect& part);
    // The whole phone as the store and the runtime have it now, without motion.
    void paintPhone(QPainter& painter);
    // The picture of the phone with what is moving laid over it.
    void compose(QPainter& painter, const QImage& frame);
    // "Design" or "Preview", a hyphen and the shown screen's id: a new text is a new content.
    QString identity() const;
    void followRuntime(int field);
    // Whether a change of the runtime while an editor is open goes on to redraw the phone; the
    // editor goes when a step wrote into its field or its field left the screen on show.
    bool followTyping(int field);
    // Closes the date editor when its picker has left the screen on show.
    void followDateEditor();
    // Takes the editors away without storing what they hold.
    void dropEditors();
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
    QPointer<QLineEdit> m_lineEditor;
    QPointer<QPlainTextEdit> m_areaEditor;
    QPointer<QLineEdit> m_dateEditor;
    // The date picker whose editor is open.
    QUuid m_datePicker;
    // The draft the field being typed into last handed to the play.
    QString m_storedDraft;
    // The place the keyboard is on in preview, told by what it does and what it belongs to.
    struct KeyMark
    {
        CanvasHit::Action action;
        QUuid object;
        qint64 index = 0;
        QString text;
        bool operator==(const KeyMark&) const = default;
    };
    std::optional<KeyMark> m_key;
    std::optional<KeyMark> m_keyBeforeAnswer;
    bool m_ending = false; // the stage is being taken down: nothing takes the keyboard any more
    CanvasViewState m_viewState;
    // The list box a press in preview landed on, for its pull.
    KelvasterObjectPtr m_pullList;
    // Where the live board that took the pointer lies; null while none has it.
    QRectF m_boardRect;
    bool m_pulling = false;
    std::optional<StageSnapshot> m_snapshot;
    std::optional<QRect> m_pendingPart;
    // The phone as last drawn, while changes move, and the content fading out.
    QImage m_frame;
    QImage m_leaving;
    QString m_identity;
    QVariantAnimation* m_fade = nullptr;
    QVariantAnimation* m_modalSlide = nullptr;
    KScreenPtr m_slidingModal;
    bool m_modalUp = false;
    QVariantAnimation* m_dive = nullptr;
    std::shared_ptr<AppArea> m_diveArea;
    QRectF m_diveCard; // the card the area grows out of, in the phone's points
    bool m_entering = true;
    qint64 m_areaTransition = 0;
};

} // namespace kv
