#pragma once

// A text held as stretches of shared byte arrays. A text made from another by a few replacements
// (a table's new name wherever the old one stood) shares every stretch between the replacements
// with it instead of holding a copy of its own, so a history of such texts costs the replacements.
// A text whose every `from` became `to` (each place a search from the start finds, going on past
// the last) is held as the text it was made from and the one replacement, which all the texts a
// rename made share: such a text costs no more than its place in a list.

#include <QByteArray>
#include <QByteArrayView>
#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QList>
#include <QSharedData>
#include <QVarLengthArray>

#include <span>
#include <utility>

namespace kv {

class PiecedText
{
    struct Form;

public:
    // The bytes every place of a replacement held and the bytes put there, shared by every text
    // made with it. Made through Replacements, which gives texts made alike the same one.
    class Replacement
    {
    public:
        const QByteArray& from() const;
        const QByteArray& to() const;

    private:
        friend class PiecedText;
        friend class Replacements;
        QExplicitlySharedDataPointer<Form> m_form;
    };
    // The replacements made so far, one for each `from` and `to`.
    class Replacements
    {
    public:
        Replacement of(const QByteArray& from, const QByteArray& to);

    private:
        QHash<std::pair<QByteArray, QByteArray>, Replacement> m_made;
    };

    // Finds a text (a JSON string, quotes and all) in bytes: a scan of the machine's own speed for
    // its rarest-looking byte, then the whole text compared where that byte stands. The places
    // found are the ones a search from the start, going on past each place, finds.
    class Finder
    {
    public:
        explicit Finder(QByteArray needle);
        const QByteArray& needle() const { return m_needle; }
        bool isEmpty() const { return m_needle.isEmpty(); }
        // Where the text next stands from `at` on; null when nowhere.
        const char* next(const char* at, const char* end) const;
        // Every place the text stands in the bytes, none overlapping another.
        QVarLengthArray<qsizetype, 16> placesIn(QByteArrayView bytes) const;

    private:
        QByteArray m_needle;
        qsizetype m_key = 0;
    };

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
    // The same text with every `from` of the replacement made `to`, where `places` are the places a
    // search from the start (going on past each place) finds it at. Held as the text it was made
    // from and the replacement where that can be: this text when it is one array whole; the text
    // this one was made from when this one was made by replacing throughout and the places are
    // exactly the ones that replacement put its `to` in (a rename renamed on, or back). Else as
    // replacedAt holds it.
    PiecedText replacedThroughout(std::span<const qsizetype> places, const Replacement& replacement,
                                  Replacements& replacements) const;

    // Each stretch of the text in order, with the array that holds it.
    template <typename Visit> void forEachStretch(const Visit& visit) const;
    // Each array the text holds its bytes in (an array its pieces share more than once), and what
    // it holds beside them: the memory of its pieces, or of the replacement it shares with the
    // other texts made with it (`form` tells which pieces or replacement, so that what several
    // texts share is counted once).
    template <typename Visit> void forEachArray(const Visit& visit) const;
    qsizetype formBytes() const;
    const void* form() const { return m_form.data(); }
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
    // A pieced text's stretches (none empty), or a replacement's two texts.
    struct Form : QSharedData
    {
        QList<Piece> pieces;
        QByteArray from;
        QByteArray to;
    };
    bool isReplaced() const { return m_form && m_form->pieces.isEmpty(); }
    // Where the replacement's `from` stands in the text it was made from.
    QVarLengthArray<qsizetype, 16> replacedPlaces() const;
    // Each stretch of a replaced text, its places given.
    template <typename Visit>
    void forEachReplacedStretch(const QVarLengthArray<qsizetype, 16>& places, const Visit& visit) const;

    // The text while it is one array whole, or the text a replacement was made from.
    QByteArray m_whole;
    // None while the text is one array whole.
    QExplicitlySharedDataPointer<const Form> m_form;
};

inline const QByteArray& PiecedText::Replacement::from() const
{
    return m_form->from;
}

inline const QByteArray& PiecedText::Replacement::to() const
{
    return m_form->to;
}

template <typename Visit> void PiecedText::forEachStretch(const Visit& visit) const
{
    if (!m_form) {
        if (!m_whole.isEmpty()) visit(m_whole, QByteArrayView(m_whole));
        return;
    }
    if (!m_form->pieces.isEmpty()) {
        for (const Piece& piece : m_form->pieces)
            visit(piece.array, QByteArrayView(piece.array).sliced(piece.from, piece.size));
        return;
    }
    forEachReplacedStretch(replacedPlaces(), visit);
}

template <typename Visit>
void PiecedText::forEachReplacedStretch(const QVarLengthArray<qsizetype, 16>& places, const Visit& visit) const
{
    const QByteArray& to = m_form->to;
    qsizetype at = 0;
    for (const qsizetype place : places) {
        if (place > at) visit(m_whole, QByteArrayView(m_whole).sliced(at, place - at));
        if (!to.isEmpty()) visit(to, QByteArrayView(to));
        at = place + m_form->from.size();
    }
    if (at < m_whole.size()) visit(m_whole, QByteArrayView(m_whole).sliced(at));
}

template <typename Visit> void PiecedText::forEachArray(const Visit& visit) const
{
    if (!m_form) {
        visit(m_whole);
    } else if (isReplaced()) {
        visit(m_whole);
        visit(m_form->from);
        visit(m_form->to);
    } else {
        for (const Piece& piece : m_form->pieces)
            visit(piece.array);
    }
}

} // namespace kv
