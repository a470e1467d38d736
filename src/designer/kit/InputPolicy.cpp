#include "designer/kit/InputPolicy.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>

namespace kv {

namespace {

QPointer<InputPolicy>& installed()
{
    static QPointer<InputPolicy> policy;
    return policy;
}

// The kinds whose value a turn of the wheel changes. Scroll bars are for scrolling.
bool changesValueByWheel(const QWidget& widget)
{
    if (qobject_cast<const QScrollBar*>(&widget)) return false;
    return qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QAbstractSlider*>(&widget);
}

// The value widget a turn over this widget reaches: itself, or the spin box its line edit is part of.
QWidget* valueWidget(QWidget* widget)
{
    for (QWidget* at = widget; at && !at->isWindow(); at = at->parentWidget())
        if (changesValueByWheel(*at)) return at;
    return nullptr;
}

// Whether the text widget has an edit of its own to take back (or do again).
bool hasOwnStep(QObject* watched, bool redo)
{
    if (auto* line = qobject_cast<QLineEdit*>(watched))
        return !line->isReadOnly() && (redo ? line->isRedoAvailable() : line->isUndoAvailable());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
        return !plain->isReadOnly() &&
               (redo ? plain->document()->isRedoAvailable() : plain->document()->isUndoAvailable());
    if (auto* rich = qobject_cast<QTextEdit*>(watched))
        return !rich->isReadOnly() &&
               (redo ? rich->document()->isRedoAvailable() : rich->document()->isUndoAvailable());
    return true;
}

} // namespace

void InputPolicy::install()
{
    auto* application = QCoreApplication::instance();
    if (!application || installed()) return;
    installed() = new InputPolicy(application);
    application->installEventFilter(installed());
    // Widgets made before the policy: their focus is no longer the wheel's to give.
    for (QWidget* widget : QApplication::allWidgets())
        if (changesValueByWheel(*widget) && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
}

bool InputPolicy::isInstalled()
{
    return installed() != nullptr;
}

bool InputPolicy::takesWheel(const QWidget& widget)
{
    return !changesValueByWheel(widget) || widget.hasFocus();
}

bool InputPolicy::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
        // A turn of the wheel would otherwise give such a widget the keyboard, and its value with it.
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && changesValueByWheel(*widget) && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        break;
    case QEvent::Wheel: {
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* value = widget ? valueWidget(widget) : nullptr;
        if (!value || value->hasFocus()) break;
        // Not taken: the turn goes on to the page the widget sits in.
        event->ignore();
        return true;
    }
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = !undo && key->matches(QKeySequence::Redo);
        if ((undo || redo) && !hasOwnStep(watched, redo)) {
            // Nothing of the field's own: the window's Undo or Redo takes the key.
            event->ignore();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kv
