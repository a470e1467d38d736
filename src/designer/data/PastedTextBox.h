#pragma once

// The text box of the Paste CSV sheet. A long text pasted or dropped into it goes in a piece at a
// time, the window taking a turn between two pieces, so that the window answers throughout however
// many lines come; the box is read-only meanwhile, tells of the text once it all stands in it, and
// takes the whole paste back with one undo.

#include <QPlainTextEdit>
#include <QTextCursor>

namespace kv {

class PastedTextBox final : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PastedTextBox(QWidget* parent = nullptr);

    // From this many characters on, a paste goes in a piece at a time.
    static constexpr qsizetype piecewiseFrom = 32 * 1024;
    // About how many characters one piece holds: a piece ends with the line it reaches.
    static constexpr qsizetype pieceSize = 16 * 1024;

    // Whether a long paste is still going in.
    bool isTakingPaste() const { return !m_rest.isEmpty(); }
    // Stops a long paste where it stands: the pieces already in stay.
    void stopPaste();

signals:
    // A long paste started going in (true) or stands whole in the box, or was stopped (false).
    void takingPasteChanged(bool taking);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    // Tab leaves the box (the sheet sets it so), and so does Ctrl+Tab, which would otherwise go in
    // as text.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void takeNextPiece(quint64 paste);
    // Where the piece that starts at `from` ends: after the line end it reaches, or the text's end.
    qsizetype pieceEnd(qsizetype from) const;

    QString m_rest;    // the text of the paste still to go in
    qsizetype m_at = 0; // where in m_rest the next piece starts
    QTextCursor m_cursor; // where the pieces go
    quint64 m_paste = 0;  // the paste going in; a stopped one's pieces find another number
};

} // namespace kv
