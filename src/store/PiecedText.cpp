#include "store/PiecedText.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace kv {

qsizetype PiecedText::size() const
{
    if (m_pieces.isEmpty()) return m_whole.size();
    qsizetype size = 0;
    for (const Piece& piece : m_pieces)
        size += piece.size;
    return size;
}

QByteArray PiecedText::joined() const
{
    if (m_pieces.isEmpty()) return m_whole;
    QByteArray bytes(size(), Qt::Uninitialized);
    char* into = bytes.data();
    forEachStretch([&into](const QByteArray&, QByteArrayView stretch) { into = std::copy(stretch.begin(), stretch.end(), into); });
    return bytes;
}

QByteArrayView PiecedText::view(QByteArray& scratch) const
{
    if (m_pieces.isEmpty()) return m_whole;
    const qsizetype bytes = size();
    if (!scratch.isDetached() || scratch.capacity() < bytes)
        scratch = QByteArray(bytes, Qt::Uninitialized);
    else
        scratch.resize(bytes);
    char* into = scratch.data();
    forEachStretch([&into](const QByteArray&, QByteArrayView stretch) { into = std::copy(stretch.begin(), stretch.end(), into); });
    return QByteArrayView(scratch.constData(), bytes);
}

namespace {

// Appends a stretch to `pieces`, joining it to the last one when it goes on where that one ends in
// the same array.
template <typename Pieces, typename Piece>
void appendStretch(Pieces& pieces, const QByteArray& array, qsizetype from, qsizetype size)
{
    if (size == 0) return;
    if (!pieces.isEmpty()) {
        Piece& last = pieces.last();
        if (last.array.constData() == array.constData() && last.from + last.size == from) {
            last.size += size;
            return;
        }
    }
    pieces.append(Piece{array, from, size});
}

} // namespace

PiecedText PiecedText::replacedAt(std::span<const qsizetype> places, qsizetype fromSize, const QByteArray& to) const
{
    if (places.empty()) return *this;
    const Piece whole{m_whole, 0, m_whole.size()};
    const std::span<const Piece> pieces =
        m_pieces.isEmpty() ? std::span<const Piece>(&whole, 1) : std::span<const Piece>(m_pieces.constData(), m_pieces.size());
    // Gathered on the stack first and then held in a list of exactly their number: the list stays
    // in the history, and a list sized for every stretch the places could cut would hold about
    // twice the memory (fresh memory, for a history that grows, is costly to touch).
    QVarLengthArray<Piece, 64> gathered;
    // The piece the bytes copied next start in, and where that piece starts in the text.
    size_t index = 0;
    qsizetype pieceStart = 0;
    const auto copy = [&](qsizetype from, qsizetype until) {
        while (from < until) {
            const Piece& piece = pieces[index];
            const qsizetype pieceEnd = pieceStart + piece.size;
            if (from >= pieceEnd) {
                pieceStart = pieceEnd;
                ++index;
                continue;
            }
            const qsizetype end = std::min(until, pieceEnd);
            appendStretch<decltype(gathered), Piece>(gathered, piece.array, piece.from + (from - pieceStart), end - from);
            from = end;
        }
    };
    qsizetype at = 0;
    for (const qsizetype place : places) {
        copy(at, place);
        appendStretch<decltype(gathered), Piece>(gathered, to, 0, to.size());
        at = place + fromSize;
    }
    copy(at, size());
    // A text that came out as one array whole is held as one.
    if (gathered.size() == 1 && gathered.first().from == 0 && gathered.first().size == gathered.first().array.size())
        return PiecedText(gathered.first().array);
    if (gathered.isEmpty()) return PiecedText();
    PiecedText result;
    result.m_pieces.reserve(gathered.size());
    for (Piece& piece : gathered)
        result.m_pieces.append(std::move(piece));
    return result;
}

bool PiecedText::sharesWith(const PiecedText& other) const
{
    if (m_pieces.isEmpty() != other.m_pieces.isEmpty()) return false;
    if (m_pieces.isEmpty())
        return m_whole.constData() == other.m_whole.constData() && m_whole.size() == other.m_whole.size();
    if (m_pieces.size() != other.m_pieces.size()) return false;
    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        const Piece& mine = m_pieces[i];
        const Piece& theirs = other.m_pieces[i];
        if (mine.array.constData() != theirs.array.constData() || mine.from != theirs.from || mine.size != theirs.size)
            return false;
    }
    return true;
}

bool PiecedText::operator==(const PiecedText& other) const
{
    if (size() != other.size()) return false;
    if (sharesWith(other)) return true;
    QVarLengthArray<QByteArrayView, 16> mine;
    QVarLengthArray<QByteArrayView, 16> theirs;
    forEachStretch([&mine](const QByteArray&, QByteArrayView stretch) { mine.append(stretch); });
    other.forEachStretch([&theirs](const QByteArray&, QByteArrayView stretch) { theirs.append(stretch); });
    // Both walked at once, each stretch never empty.
    qsizetype i = 0, j = 0, inMine = 0, inTheirs = 0;
    while (i < mine.size() && j < theirs.size()) {
        const qsizetype n = std::min(mine[i].size() - inMine, theirs[j].size() - inTheirs);
        if (std::memcmp(mine[i].data() + inMine, theirs[j].data() + inTheirs, size_t(n)) != 0) return false;
        inMine += n;
        inTheirs += n;
        if (inMine == mine[i].size()) {
            ++i;
            inMine = 0;
        }
        if (inTheirs == theirs[j].size()) {
            ++j;
            inTheirs = 0;
        }
    }
    return true;
}

} // namespace kv
