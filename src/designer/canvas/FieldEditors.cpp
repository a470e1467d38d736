#include "designer/canvas/FieldEditors.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/CanvasHit.h"
#include "designer/canvas/CanvasViewState.h"
#include "designer/canvas/ControlValues.h"
#include "designer/canvas/PhonePainter.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/PickerPopup.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QApplication>
#include <QKeyEvent>

namespace kv {

using Hit = CanvasHit::Action;

FieldEditors::FieldEditors(PhoneStage& stage, CanvasViewState& view) : m_stage(stage), m_view(view) {}

bool FieldEditors::hasKeyboard() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus &&
           (focus == m_lineEditor.data() || focus == m_areaEditor.data() || focus == m_dateEditor.data());
}

void FieldEditors::openText(const CanvasHit& hit)
{
    close();
    auto field = std::dynamic_pointer_cast<KTextField>(hit.object);
    if (!field) return;
    emit opened(hit);
    const CanvasContext context = m_stage.context();
    const QString start = ControlValues::fieldText(*field, context);
    // Each change of the text reaches the play at once in the stored form of the field's type ("3"
    // in a decimal field is 3.00 there), while the draft stays the editor's own as typed, so the
    // caret never jumps and a half-typed number such as "1," can be finished. A change fires the
    // field's Text Changes once: Qt's text area signals twice for one line break, and a signal
    // that changes nothing is no change.
    m_storedDraft = start;
    const auto keystroke = [this, field](const QString& draft) {
        const QString stored = ControlValues::storedFieldText(*field, draft);
        if (draft == m_storedDraft) return;
        m_storedDraft = draft;
        const CanvasContext now = m_stage.context();
        if (auto* runtime = now.runtime()) runtime->setTextValue(stored, *field);
        fireInRunMode(ActionTrigger::textChanged, field, std::nullopt, now);
    };
    const auto commit = [this, field](const QString& draft) {
        const CanvasContext now = m_stage.context();
        if (auto* runtime = now.runtime())
            runtime->setTextValue(ControlValues::storedFieldText(*field, draft), *field);
    };
    m_view.typing = field->id;
    m_stage.update();
    if (hit.action == Hit::textArea) {
        auto* editor = new QPlainTextEdit(&m_stage);
        m_areaEditor = editor;
        editor->setFrameStyle(QFrame::NoFrame);
        editor->setStyleSheet(u"background: transparent; color: black;"_qs);
        editor->setPlainText(start);
        placeText(hit);
        connect(editor, &QPlainTextEdit::textChanged, this,
                [editor, keystroke] { keystroke(editor->toPlainText()); });
        editor->show();
        editor->setFocus();
        return;
    }
    auto* editor = new QLineEdit(&m_stage);
    m_lineEditor = editor;
    editor->setFrame(false);
    editor->setStyleSheet(u"background: transparent; color: black;"_qs);
    editor->setText(start);
    editor->setPlaceholderText(field->placeholder);
    editor->installEventFilter(this);
    placeText(hit);
    connect(editor, &QLineEdit::textEdited, this, keystroke);
    connect(editor, &QLineEdit::returnPressed, this, [this, field, editor, commit] {
        commit(editor->text());
        fireInRunMode(ActionTrigger::editingEnded, field, std::nullopt, m_stage.context());
        close();
    });
    connect(editor, &QLineEdit::editingFinished, this, [editor, commit] { commit(editor->text()); });
    editor->show();
    editor->setFocus();
}

void FieldEditors::placeText(const CanvasHit& hit)
{
    const double scale = m_stage.scale();
    const QFont font = PhonePainter::font(17 * scale);
    if (hit.action == Hit::textArea && m_areaEditor) {
        m_areaEditor->setFont(font);
        m_areaEditor->setGeometry(hit.rect.adjusted(8 * scale, 6 * scale, -8 * scale, -6 * scale).toRect());
    }
    if (hit.action == Hit::textField && m_lineEditor) {
        const auto* field = dynamic_cast<const KTextField*>(hit.object.get());
        const double inset = (field && field->isSearch ? 34 : 12) * scale;
        m_lineEditor->setFont(font);
        m_lineEditor->setGeometry(hit.rect.adjusted(inset, 2, -12 * scale, -2).toRect());
    }
}

void FieldEditors::placeDate(const CanvasHit& hit)
{
    if (!m_dateEditor) return;
    // The picker's chip is as wide as the date it shows; the typed form can be wider, so the editor
    // grows to the left of the chip's right edge, and is always tall enough for its line.
    const double scale = m_stage.scale();
    const QFont font = PhonePainter::font(15 * scale);
    m_dateEditor->setFont(font);
    const QFontMetricsF metrics(font);
    const auto* picker = dynamic_cast<const KDatePicker*>(hit.object.get());
    const KDatePicker::Mode mode = picker ? picker->mode : KDatePicker::Mode::dateAndTime;
    const double width =
        std::max(hit.rect.width(), metrics.horizontalAdvance(KDatePicker::sampleValueText(mode)) + 24 * scale);
    const double height = std::max(hit.rect.height(), metrics.height() + 8 * scale);
    const QRectF place(hit.rect.right() - width, hit.rect.center().y() - height / 2, width, height);
    m_dateEditor->setGeometry(place.toAlignedRect());
}

void FieldEditors::place()
{
    if (!isOpen()) return;
    m_stage.refresh();
    for (const CanvasHit& hit : m_stage.hits()) {
        if (!hit.object) continue;
        if ((hit.action == Hit::textField || hit.action == Hit::textArea) && m_view.typing &&
            hit.object->id == *m_view.typing)
            placeText(hit);
        if (hit.action == Hit::datePicker && m_dateEditor && hit.object->id == m_datePicker) placeDate(hit);
    }
}

void FieldEditors::openDate(const CanvasHit& hit)
{
    close();
    auto picker = std::dynamic_pointer_cast<KDatePicker>(hit.object);
    const CanvasContext context = m_stage.context();
    auto* runtime = context.runtime();
    if (!picker || !runtime) return;
    emit opened(hit);
    const KDatePicker now(picker->name, picker->caption, runtime->dateValue(*picker), picker->mode);
    auto* editor = new QLineEdit(&m_stage);
    m_dateEditor = editor;
    m_datePicker = picker->id;
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    // Opaque, over the chip: the date the chip draws is not seen twice.
    editor->setStyleSheet(u"background: white; color: black; border: 1px solid #007AFF; border-radius: 6px;"_qs);
    editor->setText(now.valueText());
    editor->installEventFilter(this);
    placeDate(hit);
    connect(editor, &QLineEdit::editingFinished, this, &FieldEditors::commitDate);
    editor->show();
    editor->setFocus();
    editor->selectAll();
}

void FieldEditors::commitDate()
{
    if (!m_dateEditor) return;
    const CanvasContext now = m_stage.context();
    auto* runtime = now.runtime();
    const auto project = m_stage.store().project();
    const auto picker = std::dynamic_pointer_cast<KDatePicker>(project ? project->object(m_datePicker) : nullptr);
    if (!runtime || !picker) return;
    const QDateTime before = runtime->dateValue(*picker);
    KDatePicker typed(picker->name, picker->caption, before, picker->mode);
    typed.setValueText(m_dateEditor->text());
    if (typed.date == before) return;
    runtime->setDateValue(typed.date, *picker);
    if (!m_ending) fireInRunMode(ActionTrigger::valueChanged, picker, std::nullopt, now);
}

void FieldEditors::stepDate(int direction)
{
    const auto project = m_stage.store().project();
    const auto picker = std::dynamic_pointer_cast<KDatePicker>(project ? project->object(m_datePicker) : nullptr);
    const auto runtime = runtimeOf(m_stage.store());
    if (!m_dateEditor || !picker || !runtime) return;
    KDatePicker shown(picker->name, picker->caption, runtime->dateValue(*picker), picker->mode);
    shown.setValueText(m_dateEditor->text());
    const int caret = m_dateEditor->cursorPosition();
    shown.step(direction, caret);
    m_dateEditor->setText(shown.valueText());
    m_dateEditor->setCursorPosition(caret);
}

void FieldEditors::openPicker(const CanvasHit& hit)
{
    auto picker = std::dynamic_pointer_cast<KPicker>(hit.object);
    if (!picker) return;
    const CanvasContext context = m_stage.context();
    const QStringList options = ControlValues::pickerOptions(*picker, context);
    const QRect anchor(m_stage.mapToGlobal(hit.rect.topLeft().toPoint()), hit.rect.size().toSize());
    auto* list = new PickerPopup(options, ControlValues::shownIndex(*picker, context), anchor,
                                 PhonePainter::font(17 * m_stage.scale()), [this, picker](qint64 i) {
                                     const CanvasContext now = m_stage.context();
                                     if (auto* runtime = now.runtime()) runtime->setIndexValue(i, *picker);
                                     fireInRunMode(ActionTrigger::valueChanged, picker, std::nullopt, now);
                                 },
                                 &m_stage);
    list->show();
    list->setFocus(Qt::PopupFocusReason);
}

bool FieldEditors::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_lineEditor.data() && watched != m_dateEditor.data()))
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_dateEditor.data()) {
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            stepDate(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        // Return sets the date and closes the editor; the key ends here, so the phone does not
        // take it for a press on the picker that opens the editor again.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            commitDate();
            close();
            return true;
        }
    }
    // Tab leaves the field as a click elsewhere leaves it, and the keyboard goes on to the phone's
    // next place.
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        m_stage.setFocus(Qt::OtherFocusReason);
        m_stage.moveKeyboard(key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool FieldEditors::follow(int field)
{
    if ((m_lineEditor || m_areaEditor) && !followTyping(field)) return false;
    if (m_dateEditor) followDate();
    return true;
}

bool FieldEditors::followTyping(int field)
{
    const auto runtime = runtimeOf(m_stage.store());
    if (!runtime || !m_view.typing) return true;
    const QString draft = m_lineEditor ? m_lineEditor->text() : m_areaEditor->toPlainText();
    const auto project = m_stage.store().project();
    if (field == int(PreviewRuntime::Field::textValues)) {
        // The text being typed is the editor's own until editing ends, unless a step wrote
        // another text into the field: that text is kept, and the editor goes without its draft.
        const auto held = runtime->textValues().constFind(*m_view.typing);
        if (held == runtime->textValues().constEnd() || *held == draft) return false;
        // The stored form of what is being typed is the draft's all the same.
        if (const auto typed =
                std::dynamic_pointer_cast<KTextField>(project ? project->object(*m_view.typing) : nullptr);
            typed && *held == ControlValues::storedFieldText(*typed, draft))
            return false;
        drop();
        return true;
    }
    // A field no longer on show (its sheet closed, another screen came) takes its editor along.
    const auto onShow = project ? project->screen(runtime->currentScreenID()) : nullptr;
    if (!onShow || !onShow->object(*m_view.typing)) close();
    return true;
}

void FieldEditors::followDate()
{
    // A picker no longer on show (its sheet closed, another screen came) takes its editor along.
    const auto runtime = runtimeOf(m_stage.store());
    const auto project = m_stage.store().project();
    const auto onShow = runtime && project ? project->screen(runtime->currentScreenID()) : nullptr;
    if (!onShow || !onShow->object(m_datePicker)) close();
}

void FieldEditors::drop()
{
    // An editor with the keyboard hands it to the phone before it goes, which else would pass it
    // on down the window; what it holds is not stored on the way.
    for (QWidget* editor : {static_cast<QWidget*>(m_lineEditor.data()), static_cast<QWidget*>(m_areaEditor.data())})
        if (editor) disconnect(editor, nullptr, this, nullptr);
    if (!m_ending && hasKeyboard()) m_stage.setFocus(Qt::OtherFocusReason);
    m_view.typing.reset();
    if (m_lineEditor) std::exchange(m_lineEditor, nullptr)->deleteLater();
    if (m_areaEditor) std::exchange(m_areaEditor, nullptr)->deleteLater();
    m_stage.update();
}

void FieldEditors::close()
{
    if (!m_ending && hasKeyboard()) m_stage.setFocus(Qt::OtherFocusReason);
    if (m_view.typing) {
        m_view.typing.reset();
        m_stage.update();
    }
    if (m_lineEditor) {
        // Leaving the field ends its editing: what was typed is stored in its canonical form.
        QLineEdit* editor = m_lineEditor;
        m_lineEditor = nullptr;
        emit editor->editingFinished();
        editor->deleteLater();
    }
    if (m_areaEditor) {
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

void FieldEditors::end()
{
    m_ending = true;
    close();
}

} // namespace kv
