#pragma once

// The editors the played phone opens in place: a line editor or a text area laid over a text
// field, a line editor over a date picker's value (the date is typed in the form the picker keeps:
// "2026-03-02", "10:15", "2026-03-02 10:15") and the list a menu picker opens. They stand at the
// phone's scale over their place, hand what is typed to the play and go when their field leaves
// the screen on show; the stage they belong to draws the rest.

#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUuid>

namespace kv {

class PhoneStage;
struct CanvasHit;
struct CanvasViewState;

class FieldEditors final : public QObject
{
    Q_OBJECT
public:
    // The editors open over the stage and note in `view` which field is being typed into.
    FieldEditors(PhoneStage& stage, CanvasViewState& view);

    QLineEdit* lineEditor() const { return m_lineEditor; }
    QPlainTextEdit* areaEditor() const { return m_areaEditor; }
    QLineEdit* dateEditor() const { return m_dateEditor; }
    bool isOpen() const { return m_lineEditor || m_areaEditor || m_dateEditor; }
    // Whether one of the editors has the keyboard.
    bool hasKeyboard() const;

    // Opens the editor of the text field or text area at the place, with the text it holds.
    void openText(const CanvasHit& hit);
    // Opens the editor of the date picker at the place, with its date selected.
    void openDate(const CanvasHit& hit);
    // Opens the list of the menu picker at the place, below it.
    void openPicker(const CanvasHit& hit);
    // Closes the open editors, storing what they hold: leaving a field ends its editing.
    void close();
    // Lays an open editor over its place again, at the phone's scale: after a zoom or a resize the
    // field it types into is drawn elsewhere and larger or smaller.
    void place();
    // Whether a change of the runtime while an editor is open goes on to redraw the phone; the
    // editor goes when a step wrote into its field or its field left the screen on show.
    bool follow(int field);
    // The stage is being taken down: what is typed is kept, and nothing takes the keyboard any more.
    void end();

signals:
    // An editor opened at the place: the keyboard stands where the person types, however the
    // field was opened, and Tab goes on from it.
    void opened(const CanvasHit& hit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeText(const CanvasHit& hit);
    void placeDate(const CanvasHit& hit);
    // Reads the date editor's text by the picker's mode; the play takes a date that differs.
    void commitDate();
    // Up or Down in the date editor: a day on, or back, or a minute where the time is typed.
    void stepDate(int direction);
    bool followTyping(int field);
    // Closes the date editor when its picker has left the screen on show.
    void followDate();
    // Takes the text editors away without storing what they hold.
    void drop();

    PhoneStage& m_stage;
    CanvasViewState& m_view;
    QPointer<QLineEdit> m_lineEditor;
    QPointer<QPlainTextEdit> m_areaEditor;
    QPointer<QLineEdit> m_dateEditor;
    // The date picker whose editor is open.
    QUuid m_datePicker;
    // The draft the field being typed into last handed to the play.
    QString m_storedDraft;
    bool m_ending = false;
};

} // namespace kv
