#pragma once

// A text held as stretches of shared byte arrays. A text made from another by a few replacements
// (a table's new name wherever the old one stood) shares every stretch between the replacements
// with it instead of holding a copy of its own, so a history of such texts costs the replacements.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <span>

namespace kv {

class PiecedText
{
public:
    PiecedText() = default;
    PiecedText(QByteArray whole) : m_whole(std::move(whole)) {} // NOLINT(google-explicit-constructor)

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // The bytes in one array: the text's own when it is one array whole, else joined afresh.
    QByteArray joined() const;
    // The bytes in one run of memory: the text's own when it is one array whole, else joined into
    // `scratch`, whose memory is reused from one call to the next.
    QByteArrayView view(QByteArray& scratch) const;
    // The same text with the `fromSize` bytes standing at each place (in order, none overlapping)
    // replaced by `to`; the stretches between the places are this text's, shared.
    PiecedText replacedAt(std::span<const qsizetype> places, qsizetype fromSize, const QByteArray& to) const;

    // Each stretch of the text in order, with the array that holds it.
    template <typename Visit> void forEachStretch(const Visit& visit) const
    {
        if (m_pieces.isEmpty()) {
            if (!m_whole.isEmpty()) visit(m_whole, QByteArrayView(m_whole));
            return;
        }
        for (const Piece& piece : m_pieces)
            visit(piece.array, QByteArrayView(piece.array).sliced(piece.from, piece.size));
    }
    // Whether both hold the same stretches of the same arrays: the same text without a look at it.
    bool sharesWith(const PiecedText& other) const;
    // The same bytes, however they are held.
    bool operator==(const PiecedText& other) const;

private:
    struct Piece
    {
        QByteArray array;
        qsizetype from = 0;
        qsizetype size = 0;
    };

    QByteArray m_whole;     // the text, while it is one array whole
    QList<Piece> m_pieces;  // else its stretches, none empty
};

} // namespace kv
