#pragma once

// The field kit of the designer's forms: a labelled row, live and commit text fields, a number
// field, a check box, a menu over any list of values and an editable list of texts. The fields
// hold no project data: each shows the value its caller gives it and hands edits back through
// the caller's function. Besides focus, only the commit field keeps something of its own, the
// text being edited.

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QVBoxLayout;

namespace kv {

class ChromeButton;

// One labelled row of a form: the label right-aligned in a fixed column, the content filling the rest.
class InspectorRow final : public QWidget
{
    Q_OBJECT
public:
    InspectorRow(const QString& label, QWidget* content, QWidget* parent = nullptr);
    QString label() const;
    QWidget* content() const { return m_content; }

private:
    QWidget* m_content = nullptr;
};

// A one-line text field, monospaced where it holds codes and keys; edits are announced as typed.
// Every key typed is an edit of the project, so the field keeps no undo of its own: Ctrl+Z and
// Ctrl+Shift+Z in it are the menu's, which undo and redo the project (its line edit carries the
// property `undoesTheProject`, which the editing commands read).
class InspectorTextField final : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* undoesTheProject = "undoesTheProject";

    InspectorTextField(const QString& placeholder, bool monospaced, QWidget* parent = nullptr);
    QLineEdit* edit() const { return m_edit; }
    QString text() const;
    // Shows the text; a field being typed into keeps its caret where it was.
    void setText(const QString& text);

signals:
    void textEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
};

// A text field that hands its text over only when asked to: on Return, and when the person leaves
// the field with a changed text, so that nothing typed is lost by clicking elsewhere.
class InspectorCommitField final : public QWidget
{
    Q_OBJECT
public:
    InspectorCommitField(const QString& value, std::function<void(const QString&)> commit,
                         QWidget* parent = nullptr);
    QLineEdit* edit() const { return m_edit; }
    const QString& value() const { return m_value; }
    // The caller's value; the text being edited stays while the field has focus.
    void setValue(const QString& value);
    QString draft() const;
    // The text as the field writes it: whole while it has the keyboard or where it fits, else cut
    // with "…" (the draft stays whole).
    QString shownText() const;
    // How wide the field must be to show the text whole, not cut with "…".
    int widthShowing(const QString& text) const;
    // Whether the row that holds the field should make room for its value whole (an object's name),
    // rather than cut it with "…".
    void setWantsWholeText(bool wants) { m_wantsWholeText = wants; }
    bool wantsWholeText() const { return m_wantsWholeText; }
    bool showsReturnMarker() const;
    // Hands over a draft that differs from the value, as leaving the field does.
    void commitPending();
    // Shows the value again: the draft is not handed over, also not when the field loses focus.
    void dropDraft();
    // True while the draft is being handed over (a view the hand-over makes anew reads it).
    bool isCommitting() const { return m_committing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commitDraft();
    void updateMarker();

    QLineEdit* m_edit = nullptr;
    QLabel* m_marker = nullptr;
    QString m_value;
    std::function<void(const QString&)> m_commit;
    bool m_committing = false;
    bool m_wantsWholeText = false;
};

// A number typed in the person's locale, with up to two fraction digits shown. The typed text is
// read when the edit ends (Return or leaving the field); text that is no number is refused with a
// sentence and the last good value shown again.
class InspectorNumberField final : public QWidget
{
    Q_OBJECT
public:
    explicit InspectorNumberField(std::function<void(double)> write, QWidget* parent = nullptr);
    QLineEdit* edit() const { return m_edit; }
    double value() const { return m_value; }
    // Shows the number, unless the person is in the middle of typing another.
    void setValue(double value);
    // The number's text as the field shows it.
    static QString formatted(double value);
    // The number a typed text stands for, or the sentence that refuses it.
    static std::optional<double> read(const QString& text, QString* refusal);
    // Reads a typed text that has not been handed over yet.
    void commitPending();
    // Forgets a typed text that has not been handed over; leaving the field hands nothing over.
    void dropDraft();

signals:
    void refused(const QString& sentence);

private:
    void commitText();

    QLineEdit* m_edit = nullptr;
    double m_value = 0;
    std::function<void(double)> m_write;
};

// A check box with an optional caption; a click anywhere on it flips it. Tab reaches it (a click
// leaves the keyboard where it was) and Space or Return flips it. A caption wider than the room wraps onto more lines rather than widening the form; only a single
// word too wide for a line of its own is shortened.
class InspectorToggle final : public QAbstractButton
{
    Q_OBJECT
public:
    InspectorToggle(const QString& caption, std::function<void(bool)> write, QWidget* parent = nullptr);
    QString caption() const { return text(); }
    bool isOn() const { return isChecked(); }
    void setOn(bool on);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {15, sizeHint().height()}; }
    bool hasHeightForWidth() const override { return !text().isEmpty(); }
    int heightForWidth(int width) const override;
    // The caption as drawn at the toggle's width, its lines joined by new lines.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const QStringList& captionLines(int width) const;
    // The caption's width, and its words' on one line, measured once per caption and font.
    struct Whole
    {
        QString text;
        QFont font;
        double width = 0;
        double words = 0;
    };
    const Whole& whole() const;

    struct Lines
    {
        QString text;
        int width = -1;
        QStringList lines;
    };
    mutable Lines m_lines;
    mutable std::optional<Whole> m_whole;
};

// A pull-down over a list of values, each with a key, a title and optionally a symbol; its label
// shows the chosen value or, when the choice is none of the values, the placeholder. Tab reaches it
// (a click leaves the keyboard where it was); Space, Return and the arrows open it at the chosen value.
class InspectorMenu final : public QAbstractButton
{
    Q_OBJECT
public:
    struct Item
    {
        QString key;
        QString title;
        QString symbol;        // empty: none
        QString leadingSymbol; // empty: none
    };
    InspectorMenu(QList<Item> items, QString placeholder, std::function<void(const QString&)> choose,
                  QWidget* parent = nullptr);
    const QList<Item>& items() const { return m_items; }
    QMenu* menu() const { return m_menu; }
    const QString& placeholder() const { return m_placeholder; }
    // Offers other values in place, for a list that follows the project.
    void setItems(QList<Item> items, QString placeholder);
    const QString& selection() const { return m_selection; }
    void setSelection(const QString& key);
    // The label's text, symbols drawn as their glyphs.
    QString shownText() const;
    // What the button writes, in which font and where: the label, or where it is too wide the
    // title alone or in a smaller font, cut with "…" only as the last resort.
    struct Label
    {
        QString text;
        QFont font;
        QRect room;
    };
    Label drawnLabel() const;
    // Chooses the item at the index as the person's pick in the open menu does.
    void choose(qsizetype index);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillMenu();
    void open(bool atChoice);

    QList<Item> m_items;
    QString m_placeholder;
    QString m_selection;
    QMenu* m_menu = nullptr;
    std::function<void(const QString&)> m_choose;
};

// An editable list of texts: one field per entry with a button that removes it, and a button that
// appends "<title> <n>".
class InspectorStringList final : public QWidget
{
    Q_OBJECT
public:
    InspectorStringList(QString title, QString addLabel, std::function<void(const QStringList&)> write,
                        QWidget* parent = nullptr);
    const QStringList& values() const { return m_values; }
    void setValues(const QStringList& values);
    InspectorTextField* field(qsizetype index) const;
    ChromeButton* removeButton(qsizetype index) const;
    ChromeButton* addButton() const { return m_add; }

private:
    void rebuild();
    void writeEntry(qsizetype index, const QString& text);
    void removeEntry(qsizetype index);

    QString m_title;
    QStringList m_values;
    std::function<void(const QStringList&)> m_write;
    QVBoxLayout* m_rows = nullptr;
    QList<InspectorTextField*> m_fields;
    QList<ChromeButton*> m_removes;
    ChromeButton* m_add = nullptr;
};

} // namespace kv
