// Cutting a test sentence into clauses without cutting what it quotes or names: quoted texts are
// read whole (quotes inside quotes and apostrophes included), and a name or text of the design that
// holds a comma or an "and" stays one piece.
#include "ai/TestSentenceClauses.h"

#include "core/authoring/SentenceText.h"
#include "core/models/project/KelvasterProject.h"

#include <algorithm>

namespace kv::TestSentenceParser {

namespace {

using SentenceText::Span;

bool isWordLetter(QChar c)
{
    return c.isLetterOrNumber();
}

// The texts of the design a person may write as they stand, which the clause separators would cut.
QStringList textsWithSeparators(const KelvasterProject& project)
{
    QStringList texts;
    eachDesignText(project, true, [&](const QString& text) {
        const QString trimmed = text.trimmed();
        if (trimmed.size() < 3 || !SentenceText::holdsSeparator(trimmed)) return;
        if (!std::ranges::any_of(trimmed, isWordLetter)) return;
        if (!texts.contains(trimmed, Qt::CaseInsensitive)) texts.append(trimmed);
    });
    // The longest first, so that a text holding a shorter one is kept whole.
    std::ranges::stable_sort(texts, std::ranges::greater(), &QString::size);
    return texts;
}

bool overlaps(const QList<Span>& spans, qsizetype start, qsizetype end)
{
    return std::ranges::any_of(spans, [&](const Span& span) { return start < span.end && span.start < end; });
}

// The design's texts that stand in the sentence as whole words, outside the quoted spans.
QList<Span> designTextSpans(const QString& text, const QList<Span>& quoted, const KelvasterProject& project)
{
    QList<Span> found;
    for (const QString& design : textsWithSeparators(project)) {
        for (qsizetype at = text.indexOf(design, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(design, at + 1, Qt::CaseInsensitive)) {
            const qsizetype end = at + design.size();
            if ((at > 0 && isWordLetter(text.at(at - 1))) || (end < text.size() && isWordLetter(text.at(end))))
                continue;
            if (overlaps(quoted, at, end) || overlaps(found, at, end)) continue;
            found.append(Span{at, end});
        }
    }
    return found;
}

} // namespace

std::optional<QString> quotedValue(const QString& clause)
{
    // An empty quote ("") names no text a test could look for.
    for (const Span& span : SentenceText::quotedSpans(clause))
        if (span.end - span.start > 2) return clause.mid(span.start + 1, span.end - span.start - 2);
    return std::nullopt;
}

QList<ClausePiece> clausePieces(const QString& sentence, const KelvasterProject& project)
{
    const QString text = sentence.mid(SentenceText::triggerLength(sentence)).trimmed();

    // What must not be cut stands in as marks while the sentence is cut.
    QList<Span> spans = SentenceText::quotedSpans(text);
    spans.append(designTextSpans(text, spans, project));
    std::ranges::sort(spans, {}, &Span::start);
    QStringList kept;
    const QString masked = SentenceText::marked(text, spans, kept);
    const auto written = [&](qsizetype from, qsizetype to) {
        return SentenceText::unmarked(QStringView(masked).sliced(from, to - from), kept).trimmed();
    };

    // A clause's particle words join its text after a space; the separators between two clauses
    // are what stood before the second.
    QList<ClausePiece> pieces;
    const QList<SentenceText::Clause> clauses = SentenceText::clauses(masked);
    for (qsizetype i = 0; i < clauses.size(); ++i) {
        QStringList parts;
        for (const Span& piece : clauses.at(i).pieces)
            parts.append(written(piece.start, piece.end));
        const QString before = i == 0 ? QString() : SentenceText::unmarked(
            QStringView(masked).sliced(clauses.at(i - 1).end(), clauses.at(i).start() - clauses.at(i - 1).end()), kept);
        pieces.append(ClausePiece{parts.join(u' '), before});
    }
    return pieces;
}

} // namespace kv::TestSentenceParser
