#include "designer/data/PastedTextBox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace kv {

PastedTextBox::PastedTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &PastedTextBox::follow);
}

QString PastedTextBox::plainText() const
{
    if (!m_textKnown) {
        m_text = toPlainText();
        m_textKnown = true;
    }
    return m_text;
}

void PastedTextBox::follow(int position, int removed, int added)
{
    if (!m_textKnown) return;
    // The document counts the paragraph separator after its last line, which the text has not.
    const qsizetype length = document()->characterCount() - 1;
    const qsizetype from = std::clamp<qsizetype>(position, 0, m_text.size());
    const qsizetype gone = std::clamp<qsizetype>(removed, 0, m_text.size() - from);
    const qsizetype come = std::clamp<qsizetype>(added, 0, std::max<qsizetype>(length - from, 0));
    if (m_text.size() - gone + come != length) {
        m_textKnown = false;
        m_text.clear();
        return;
    }
    QTextCursor range(document());
    range.setPosition(int(from));
    range.setPosition(int(from + come), QTextCursor::KeepAnchor);
    QString taken = range.selectedText();
    // As toPlainText gives them: a paragraph or line separator is a line feed, a no-break space a space.
    for (QChar& c : taken) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0: // the start of a frame
        case 0xfdd1: // the end of a frame
            c = u'\n';
            break;
        case QChar::Nbsp:
            c = u' ';
            break;
        default:
            break;
        }
    }
    if (taken.size() != come) {
        m_textKnown = false;
        m_text.clear();
        return;
    }
    // A piece at the end is appended, which grows the text's room by halves rather than anew.
    if (gone == 0 && from == m_text.size())
        m_text.append(taken);
    else
        m_text.replace(from, gone, taken);
}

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
