// Splitting a sentence into clauses.
#include "ai/SentenceParser.h"

#include <QRegularExpression>
#include <QSet>

namespace kv::SentenceParser {

namespace {

// Makes \b, \s and \d follow Unicode, so "zurück" or "größer" counts as one word and \b does not
// fall beside an umlaut.
constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;
// Must stay the same character that placeholder() has on both sides of its number, else
// restoreQuotes() finds nothing to put back.
constexpr QChar placeholderMark = u'\u0001';

// Matches a leading trigger up to its first colon: "When tapped: save" leaves "save". Without a
// colon nothing matches and the sentence stays whole.
const QRegularExpression& triggerPrefix()
{
    static const QRegularExpression pattern(u"^\\s*(?:wenn|when|bei|on|beim)\\b[^:]*:\\s*"_qs,
                                            unicode | QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A comma before "dass", "that", "weil" or "because" does not cut, as the clause goes on there. A
// full stop cuts only before white space, so "2.5" stays whole. Alternatives are tried from left
// to right, so "und dann" has to stand before "und" to be taken in one piece.
const QRegularExpression& clauseSeparator()
{
    static const QRegularExpression pattern(
        u"\\s*(?:,(?!\\s*(?:dass|that|weil|because)\\b)|;|\\.\\s|\\bund dann\\b|\\bund danach\\b|\\bund\\b|"
        u"\\bdann\\b|\\bdanach\\b|\\bthen\\b|\\band then\\b|\\band\\b|\\bafterwards\\b|\\bafter that\\b)\\s*"_qs,
        unicode | QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Group 1 is the text without its quotes. At least one character is required, so an empty pair of
// quotes is left as it is.
const QRegularExpression& splitterQuote()
{
    static const QRegularExpression pattern(u"[\u201e\"\u201c]([^\"\u201c\u201d]+)[\u201c\u201d\"]"_qs,
                                            unicode);
    return pattern;
}

// A text in double quotes (straight or typographic) runs to the closing double quote, apostrophes
// and all ("Rock'n'Roll Club"); one in single quotes opens before a word and closes where a quote
// is not followed by a letter or digit, so an apostrophe inside a word never closes it.
const QRegularExpression& clauseQuote()
{
    static const QRegularExpression pattern(
        u"[\u201e\"\u201c]([^\"\u201c\u201d]+)[\u201c\u201d\"]|"
        u"(?<![\\p{L}\\p{N}])'(.+?)'(?![\\p{L}\\p{N}])"_qs,
        unicode);
    return pattern;
}

const QRegularExpression& placeholder()
{
    static const QRegularExpression pattern(u"\u0001(\\d+)\u0001"_qs, unicode);
    return pattern;
}

// Words that make no step alone, such as the split-off part of a German verb. They are kept in
// lower case because clauses() compares lowered words.
const QSet<QString>& particles()
{
    static const QSet<QString> words{
        u"wieder"_qs, u"zu"_qs,  u"ab"_qs,     u"an"_qs,     u"auf"_qs,  u"ein"_qs,   u"aus"_qs,
        u"weg"_qs,    u"los"_qs, u"zurück"_qs, u"danach"_qs, u"dann"_qs, u"again"_qs, u"back"_qs,
        u"then"_qs,   u"off"_qs, u"on"_qs,     u"up"_qs,     u"down"_qs, u"away"_qs,  u"it"_qs,
        u"es"_qs,     u"ihn"_qs, u"sie"_qs,    u"das"_qs,    u"the"_qs};
    return words;
}

} // namespace

// Masks the quotes, turns separators into line breaks and restores the quotes in each piece.
// "Schalte Paid aus und dann wieder ein" is cut at "und dann"; "wieder ein" is two particles, so
// it rejoins the first piece and one clause comes back.
QStringList clauses(const QString& sentence)
{
    QString text = sentence;
    text.replace(triggerPrefix(), QString());

    // Quoted texts stand in as numbered placeholders while the sentence is cut, so that a comma or
    // "und" inside a quote never splits it.
    QStringList quoted;
    QList<QRegularExpressionMatch> matches;
    for (auto it = splitterQuote().globalMatch(text); it.hasNext();)
        matches.append(it.next());
    for (const auto& match : matches)
        quoted.append(match.captured(1));
    // Runs from the last match to the first, because a replacement changes the length and would
    // shift the offsets of the matches behind it.
    for (qsizetype i = matches.size() - 1; i >= 0; --i) {
        const auto& match = matches.at(i);
        text.replace(match.capturedStart(), match.capturedLength(),
                     placeholderMark + QString::number(i) + placeholderMark);
    }

    text.replace(clauseSeparator(), u"\n"_qs);
    QStringList kept;
    for (const QString& raw : text.split(u'\n')) {
        // The restored piece is also trimmed, so two separators in a row (", then") leave an empty
        // piece that is dropped.
        const QString piece = restoreQuotes(raw, quoted);
        if (piece.isEmpty()) continue;
        const QStringList words = piece.toLower().split(u' ', Qt::SkipEmptyParts);
        const bool onlyParticles =
            words.size() < 3 && std::all_of(words.begin(), words.end(),
                                            [](const QString& word) { return particles().contains(word); });
        // A particle piece at the very start has no clause to join and is kept as its own.
        if (onlyParticles && !kept.isEmpty())
            kept.last() += u' ' + piece;
        else
            kept.append(piece);
    }
    return kept;
}

// Puts each numbered text back in straight quotes, whatever quotes it had before. A number that
// overflows or lies outside `quoted` leaves its placeholder as it stands.
QString restoreQuotes(const QString& clause, const QStringList& quoted)
{
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder().globalMatch(clause); it.hasNext();) {
        const auto match = it.next();
        out += clause.mid(from, match.capturedStart() - from);
        bool ok = false;
        const qsizetype index = match.captured(1).toLongLong(&ok);
        if (ok && index >= 0 && index < quoted.size())
            out += u'"' + quoted.at(index) + u'"';
        else
            out += match.captured(0);
        from = match.capturedEnd();
    }
    out += clause.mid(from);
    return out.trimmed();
}

QString withoutQuotedText(const QString& clause)
{
    QString rest = clause;
    // A space, not nothing, so the words on both sides of the quote do not run together.
    rest.replace(clauseQuote(), u" "_qs);
    return rest;
}

std::optional<QString> quotedText(const QString& clause)
{
    const auto match = clauseQuote().match(clause);
    if (!match.hasMatch()) return std::nullopt;
    // Group 1 is set by the double-quote alternative and group 2 by the single-quote one, never
    // both.
    return match.hasCaptured(1) ? match.captured(1) : match.captured(2);
}

} // namespace kv::SentenceParser
