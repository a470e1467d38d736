#include "designer/data/PastedTextBox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace kv {

PastedTextBox::PastedTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

void PastedTextBox::keyPressEvent(QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier) && tabChangesFocus()) {
        focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return event->accept();
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PastedTextBox::insertFromMimeData(const QMimeData* source)
{
    const QString text = source && source->hasText() ? source->text() : QString();
    if (text.size() < piecewiseFrom || isReadOnly()) return QPlainTextEdit::insertFromMimeData(source);
    m_rest = text;
    m_at = 0;
    m_cursor = textCursor();
    const quint64 paste = ++m_paste;
    setReadOnly(true);
    emit takingPasteChanged(true);
    takeNextPiece(paste);
}

qsizetype PastedTextBox::pieceEnd(qsizetype from) const
{
    const qsizetype reach = std::min(from + pieceSize, m_rest.size());
    if (reach == m_rest.size()) return reach;
    // A line ends with a line feed, a carriage return and a line feed, or a carriage return alone;
    // a piece never parts the two of a pair.
    for (qsizetype at = reach; at < m_rest.size(); ++at) {
        const QChar c = m_rest.at(at);
        if (c == u'\n') return at + 1;
        if (c == u'\r' && (at + 1 == m_rest.size() || m_rest.at(at + 1) != u'\n')) return at + 1;
    }
    return m_rest.size();
}

void PastedTextBox::takeNextPiece(quint64 paste)
{
    if (paste != m_paste || m_rest.isEmpty()) return;
    const qsizetype end = pieceEnd(m_at);
    const bool last = end == m_rest.size();
    {
        // Only the last piece tells of the change: whoever reads the text reads it once, whole.
        const QSignalBlocker quiet(last ? nullptr : this);
        // The first piece replaces the selection, and every later piece joins it in one step of the
        // box's undo.
        if (m_at == 0) {
            m_cursor.beginEditBlock();
            m_cursor.removeSelectedText();
        } else {
            m_cursor.joinPreviousEditBlock();
        }
        m_cursor.insertText(m_rest.sliced(m_at, end - m_at));
        m_cursor.endEditBlock();
    }
    m_at = end;
    if (!last) {
        QTimer::singleShot(0, this, [this, paste] { takeNextPiece(paste); });
        return;
    }
    m_rest.clear();
    m_at = 0;
    setReadOnly(false);
    setTextCursor(m_cursor);
    ensureCursorVisible();
    emit takingPasteChanged(false);
}

void PastedTextBox::stopPaste()
{
    if (m_rest.isEmpty()) return;
    ++m_paste;
    m_rest.clear();
    m_at = 0;
    setReadOnly(false);
    // The pieces in so far are the text now; nobody has heard of them yet.
    emit textChanged();
    emit takingPasteChanged(false);
}

} // namespace kv
