#include "store/PiecedText.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace kv {

PiecedText::Replacement PiecedText::Replacements::of(const QByteArray& from, const QByteArray& to)
{
    Replacement& made = m_made[{from, to}];
    if (!made.m_form) {
        made.m_form.reset(new Form);
        made.m_form->from = from;
        made.m_form->to = to;
    }
    return made;
}

PiecedText::Finder::Finder(QByteArray needle) : m_needle(std::move(needle))
{
    // Bytes of other scripts, capitals and digits stand in a project's JSON far less often than
    // quotes, small letters and punctuation.
    const auto rarity = [](unsigned char c) {
        if (c >= 0x80) return 4;
        if (c >= 'A' && c <= 'Z') return 3;
        if (c >= '0' && c <= '9') return 2;
        if (c == '"' || c == ':' || c == ',' || c == ' ' || c == '{' || c == '}' || (c >= 'a' && c <= 'z')) return 0;
        return 1;
    };
    for (qsizetype i = 0; i < m_needle.size(); ++i)
        if (rarity(uchar(m_needle[i])) > rarity(uchar(m_needle[m_key]))) m_key = i;
}

const char* PiecedText::Finder::next(const char* at, const char* end) const
{
    const qsizetype size = m_needle.size();
    if (size == 0 || end - at < size) return nullptr;
    const char key = m_needle[m_key];
    const char* last = end - (size - m_key); // the last place the key byte of a whole text can stand
    for (const char* p = at + m_key; p <= last;) {
        p = static_cast<const char*>(std::memchr(p, key, size_t(last - p + 1)));
        if (!p) return nullptr;
        // The last byte first: most places the key byte stands are inside other texts.
        const char* start = p - m_key;
        if (start[size - 1] == m_needle[size - 1] && std::memcmp(start, m_needle.constData(), size_t(size)) == 0)
            return start;
        ++p;
    }
    return nullptr;
}

QVarLengthArray<qsizetype, 16> PiecedText::Finder::placesIn(QByteArrayView bytes) const
{
    QVarLengthArray<qsizetype, 16> places;
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    for (const char* at = next(begin, end); at; at = next(at + m_needle.size(), end))
        places.append(at - begin);
    return places;
}

QVarLengthArray<qsizetype, 16> PiecedText::replacedPlaces() const
{
    return Finder(m_form->from).placesIn(m_whole);
}

qsizetype PiecedText::size() const
{
    if (!m_form) return m_whole.size();
    if (isReplaced())
        return m_whole.size() + replacedPlaces().size() * (m_form->to.size() - m_form->from.size());
    qsizetype size = 0;
    for (const Piece& piece : m_form->pieces)
        size += piece.size;
    return size;
}

QByteArray PiecedText::joined() const
{
    if (!m_form) return m_whole;
    QByteArray bytes;
    view(bytes);
    return bytes;
}

QByteArrayView PiecedText::view(QByteArray& scratch) const
{
    if (!m_form) return m_whole;
    // A replaced text's places are found once, for its size and its bytes.
    QVarLengthArray<qsizetype, 16> places;
    if (isReplaced()) places = replacedPlaces();
    const qsizetype bytes = isReplaced() ? m_whole.size() + places.size() * (m_form->to.size() - m_form->from.size())
                                         : size();
    if (!scratch.isDetached() || scratch.capacity() < bytes)
        scratch = QByteArray(bytes, Qt::Uninitialized);
    else
        scratch.resize(bytes);
    char* into = scratch.data();
    const auto copy = [&into](const QByteArray&, QByteArrayView stretch) {
        into = std::copy(stretch.begin(), stretch.end(), into);
    };
    if (isReplaced())
        forEachReplacedStretch(places, copy);
    else
        forEachStretch(copy);
    return QByteArrayView(scratch.constData(), bytes);
}

qsizetype PiecedText::formBytes() const
{
    if (!m_form) return 0;
    return qsizetype(sizeof(Form)) + m_form->pieces.size() * qsizetype(sizeof(Piece));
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
    // This text's stretches, each with where it starts in the array that holds it.
    QVarLengthArray<Piece, 64> pieces;
    forEachStretch([&pieces](const QByteArray& array, QByteArrayView stretch) {
        pieces.append(Piece{array, stretch.data() - array.constData(), stretch.size()});
    });
    // Gathered on the stack first and then held in a list of exactly their number: the list stays
    // in the history, and a list sized for every stretch the places could cut would hold about
    // twice the memory (fresh memory, for a history that grows, is costly to touch).
    QVarLengthArray<Piece, 64> gathered;
    // The piece the bytes copied next start in, and where that piece starts in the text.
    qsizetype index = 0;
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
    qsizetype size = 0;
    for (const Piece& piece : pieces)
        size += piece.size;
    copy(at, size);
    // A text that came out as one array whole is held as one.
    if (gathered.size() == 1 && gathered.first().from == 0 && gathered.first().size == gathered.first().array.size())
        return PiecedText(gathered.first().array);
    if (gathered.isEmpty()) return PiecedText();
    auto form = new Form;
    form->pieces.reserve(gathered.size());
    for (Piece& piece : gathered)
        form->pieces.append(std::move(piece));
    PiecedText result;
    result.m_form.reset(form);
    return result;
}

PiecedText PiecedText::replacedThroughout(std::span<const qsizetype> places, const Replacement& replacement,
                                          Replacements& replacements) const
{
    const QByteArray& from = replacement.from();
    const QByteArray& to = replacement.to();
    if (places.empty()) return *this;
    if (from.isEmpty()) return replacedAt(places, from.size(), to);
    if (!m_form) {
        PiecedText result(m_whole);
        result.m_form = QExplicitlySharedDataPointer<const Form>(replacement.m_form);
        return result;
    }
    if (isReplaced() && m_form->to == from) {
        // Replaced on where the replacement before put its `to`, and nowhere else: the text this one
        // was made from with that replacement's `from` made this one's `to`.
        const QVarLengthArray<qsizetype, 16> made = replacedPlaces();
        const qsizetype grown = m_form->to.size() - m_form->from.size();
        bool same = qsizetype(places.size()) == made.size();
        for (qsizetype i = 0; same && i < made.size(); ++i)
            same = places[size_t(i)] == made[i] + i * grown;
        if (same) {
            if (m_form->from == to) return PiecedText(m_whole);
            PiecedText result(m_whole);
            result.m_form = QExplicitlySharedDataPointer<const Form>(replacements.of(m_form->from, to).m_form);
            return result;
        }
    }
    return replacedAt(places, from.size(), to);
}

bool PiecedText::sharesWith(const PiecedText& other) const
{
    const auto sameArray = [](const QByteArray& a, const QByteArray& b) {
        return a.constData() == b.constData() && a.size() == b.size();
    };
    if (!sameArray(m_whole, other.m_whole) || bool(m_form) != bool(other.m_form)) return false;
    if (!m_form || m_form == other.m_form) return true;
    if (isReplaced() != other.isReplaced()) return false;
    if (isReplaced()) return sameArray(m_form->from, other.m_form->from) && sameArray(m_form->to, other.m_form->to);
    const QList<Piece>& mine = m_form->pieces;
    const QList<Piece>& theirs = other.m_form->pieces;
    if (mine.size() != theirs.size()) return false;
    for (qsizetype i = 0; i < mine.size(); ++i)
        if (mine[i].array.constData() != theirs[i].array.constData() || mine[i].from != theirs[i].from ||
            mine[i].size != theirs[i].size)
            return false;
    return true;
}

bool PiecedText::operator==(const PiecedText& other) const
{
    if (sharesWith(other)) return true;
    if (size() != other.size()) return false;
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
