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

PiecedText PiecedText::replacedAt(std::span<const qsizetype> places, qsizetype fromSize, const QByteArray& to) const
{
    if (places.empty()) return *this;
    const bool whole = m_pieces.isEmpty();
    const Piece wholePiece{0, m_whole.size(), 0};
    const std::span<const Piece> pieces =
        whole ? std::span<const Piece>(&wholePiece, 1) : std::span<const Piece>(m_pieces.constData(), m_pieces.size());
    // The arrays the new text can take its stretches from: this text's, then `to` unless it is one
    // of them.
    const qsizetype ownArrays = whole ? 1 : m_arrays.size();
    const auto ownArray = [&](qsizetype i) -> const QByteArray& { return whole ? m_whole : m_arrays[i]; };
    qsizetype toSource = ownArrays;
    for (qsizetype i = 0; i < ownArrays; ++i)
        if (ownArray(i).constData() == to.constData()) toSource = i;
    // The new text's stretches in order, each given to `take` (source array, from, size).
    const qsizetype total = size();
    const auto walk = [&](const auto& take) {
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
                take(piece.array, piece.from + (from - pieceStart), end - from);
                from = end;
            }
        };
        qsizetype at = 0;
        for (const qsizetype place : places) {
            copy(at, place);
            take(toSource, 0, to.size());
            at = place + fromSize;
        }
        copy(at, total);
    };
    // Counted first, a stretch that goes on where the one before it ended joined to it, so that
    // the lists are made once at their sizes, holding only the arrays still used: a history holds
    // lists like them for every screen a rename touched.
    QVarLengthArray<qsizetype, 8> used(ownArrays + 1, -1); // each source's place in the new text's arrays
    qsizetype arrays = 0;
    qsizetype count = 0;
    qsizetype lastSource = -1;
    qsizetype lastEnd = -1;
    walk([&](qsizetype source, qsizetype from, qsizetype size) {
        if (size == 0) return;
        if (source != lastSource || from != lastEnd) {
            ++count;
            if (used[source] < 0) used[source] = arrays++;
        }
        lastSource = source;
        lastEnd = from + size;
    });
    if (count == 0) return PiecedText();
    PiecedText result;
    result.m_arrays.resize(arrays);
    for (qsizetype source = 0; source <= ownArrays; ++source)
        if (used[source] >= 0) result.m_arrays[used[source]] = source == ownArrays ? to : ownArray(source);
    result.m_pieces.resize(count);
    Piece* into = result.m_pieces.data();
    qsizetype written = 0;
    lastSource = -1;
    lastEnd = -1;
    walk([&](qsizetype source, qsizetype from, qsizetype size) {
        if (size == 0) return;
        if (source == lastSource && from == lastEnd)
            into[written - 1].size += size;
        else
            into[written++] = {from, size, used[source]};
        lastSource = source;
        lastEnd = from + size;
    });
    // A text that came out as one array whole is held as one.
    if (count == 1 && into[0].from == 0 && into[0].size == result.m_arrays.first().size())
        return PiecedText(result.m_arrays.first());
    return result;
}

bool PiecedText::sharesWith(const PiecedText& other) const
{
    if (m_pieces.isEmpty() != other.m_pieces.isEmpty()) return false;
    if (m_pieces.isEmpty())
        return m_whole.constData() == other.m_whole.constData() && m_whole.size() == other.m_whole.size();
    if (m_pieces != other.m_pieces || m_arrays.size() != other.m_arrays.size()) return false;
    for (qsizetype i = 0; i < m_arrays.size(); ++i)
        if (m_arrays[i].constData() != other.m_arrays[i].constData()) return false;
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
