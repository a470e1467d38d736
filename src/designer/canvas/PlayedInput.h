#pragma once

// What a person does to the played phone, as the play hears it: a tap on one of its places becomes
// the runtime's event (a button's handler, a switch flipped, a row chosen, a tab shown), a press
// drags a slider, pulls a list to refresh or moves a shape or a Gantt bar, and the first key typed
// on a field opens it. The keyboard reaches every place: Tab moves from one to the next (a field
// opens to the keys as Tab reaches it), Return or Space taps the place, the arrows step a slider,
// and past the phone's last place Tab goes on through the window. While an alert or a confirmation
// is up, only its buttons are reached.

#include "core/models/objects/KelvasterObject.h"
#include "designer/canvas/CanvasHit.h"

#include <QList>
#include <QPointF>

#include <optional>

class QKeyEvent;

namespace kv {

class FieldEditors;
class PhoneStage;
struct CanvasViewState;

class PlayedInput final
{
public:
    // Plays the stage's phone; the fields it opens are the editors', the pulls it makes are noted
    // in `view`.
    PlayedInput(PhoneStage& stage, FieldEditors& editors, CanvasViewState& view);

    // A tap on a place of the played phone.
    void tap(const CanvasHit& hit);
    // A drag of the slider to a point of its track.
    void dragSliderTo(const CanvasHit& hit, const QPointF& point);

    // A press at a point, on the place `hit`: it may take a list's pull or a slider. Whether the
    // press drags from the start (a slider follows the pointer at once).
    bool press(const QPointF& point, const std::optional<CanvasHit>& hit);
    // The pointer pressed at `from` has moved to `point`; `dragging` says whether the press drags
    // already, and a drag begun here sets it. Whether the played phone took the move.
    bool move(const QPointF& point, const QPointF& from, const std::optional<CanvasHit>& hit, bool& dragging);
    // The press let go: a pull of more than 40 points asks its list to refresh, a dragged shape or
    // bar moves by what the pointer moved.
    void release(const QPointF& point, const std::optional<QPointF>& from,
                 const std::optional<CanvasHit>& hit, bool dragged);

    // A key pressed on the phone; whether the played phone took it.
    bool key(QKeyEvent& event);
    // The phone took the keyboard: by Tab it stands on its first place, by Shift+Tab on its last.
    void focusIn(Qt::FocusReason reason);
    // Tab on the phone: the next place (or the one before); false past the last (or before the
    // first), where the keyboard goes on through the window.
    bool tab(bool next);

    // The places the keyboard moves over, in reading order: only an alert's or a confirmation's
    // buttons while one is up.
    QList<CanvasHit> places() const;
    // The place the keyboard is on; none before Tab reached the phone or after its place went.
    std::optional<CanvasHit> place() const;
    // Puts the keyboard's mark on the place, without moving the keyboard.
    void mark(const CanvasHit& hit);
    // Takes the mark away, as the phone stops being played.
    void forget();
    // An alert or a question that comes up while the phone has the keyboard takes the mark on its
    // first button; when it goes, the mark goes back to where it was. Asked as the phone is drawn.
    void followAnswers();

private:
    // Puts the keyboard on the place: the phone takes it, and a field opens its editor; the place is
    // scrolled into sight where the canvas is larger than its window.
    void keyTo(const CanvasHit& place);
    // Scrolls the place into sight where the phone is larger than the canvas's window.
    void reveal(const CanvasHit& place);

    PhoneStage& m_stage;
    FieldEditors& m_editors;
    CanvasViewState& m_view;
    // The place the keyboard is on, told by what it does and what it belongs to.
    struct KeyMark
    {
        CanvasHit::Action action;
        QUuid object;
        qint64 index = 0;
        QString text;
        bool operator==(const KeyMark&) const = default;
    };
    static KeyMark markOf(const CanvasHit& hit);
    std::optional<KeyMark> m_key;
    std::optional<KeyMark> m_keyBeforeAnswer;
    // The list box a press landed on, for its pull.
    KelvasterObjectPtr m_pullList;
    bool m_pulling = false;
};

} // namespace kv
