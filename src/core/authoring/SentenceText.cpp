#include "core/authoring/SentenceText.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

namespace kv::SentenceText {

namespace {

constexpr QChar markChar = u'\u0001';
constexpr QChar curlyOpen = u'\u201C';
constexpr QChar curlyClose = u'\u201D';
constexpr QChar lowOpen = u'\u201E';
constexpr QChar guillemetOpen = u'\u00AB';
constexpr QChar guillemetClose = u'\u00BB';
constexpr QChar singleOpen = u'\u2018';
constexpr QChar singleClose = u'\u2019';
constexpr QChar straight = u'"';
constexpr QChar single = u'\'';

bool isQuoteSign(QChar c)
{
    return c == curlyOpen || c == curlyClose || c == lowOpen || c == guillemetOpen || c == guillemetClose ||
           c == singleOpen || c == straight || c == single;
}

QChar charAt(QStringView text, qsizetype at)
{
    return at >= 0 && at < text.size() ? text.at(at) : QChar();
}

// A straight double quote opens a text where nothing, a blank, a bracket or another quote stands
// before it and something stands after it.
bool opensStraight(QStringView text, qsizetype at)
{
    const QChar before = charAt(text, at - 1);
    const QChar after = charAt(text, at + 1);
    const bool free = at == 0 || before.isSpace() || before == u'(' || before == u'[' || before == u':' ||
                      isQuoteSign(before);
    return free && !after.isNull() && !after.isSpace();
}

// ... and closes one where something stands before it and a blank, a sign or the end after it.
bool closesStraight(QStringView text, qsizetype at)
{
    const QChar before = charAt(text, at - 1);
    const QChar after = charAt(text, at + 1);
    return !before.isNull() && !before.isSpace() &&
           (after.isNull() || after.isSpace() || after.isPunct() || after.isSymbol());
}

// A single quote opens only before a word, and closes only after one where no letter follows, so
// that an apostrophe inside a word (Rock'n'Roll, Ann's, Ann’s) is part of the text.
bool opensSingle(QStringView text, qsizetype at)
{
    const QChar before = charAt(text, at - 1);
    const QChar after = charAt(text, at + 1);
    return (at == 0 || before.isSpace() || before == u'(') && after.isLetterOrNumber();
}

bool closesSingle(QStringView text, qsizetype at)
{
    const QChar before = charAt(text, at - 1);
    const QChar after = charAt(text, at + 1);
    return !before.isNull() && !before.isSpace() && !after.isLetterOrNumber();
}

// Whether the sign at `at` closes a text opened by the opener.
bool closes(QChar opener, QStringView text, qsizetype at)
{
    const QChar sign = text.at(at);
    if (opener == curlyOpen) return sign == curlyClose;
    if (opener == lowOpen) return sign == curlyOpen || sign == curlyClose;
    if (opener == guillemetOpen) return sign == guillemetClose;
    if (opener == straight) return sign == straight && closesStraight(text, at);
    return (sign == single || sign == singleClose) && closesSingle(text, at);
}

// Whether the sign at `at` can close the opener's text where its quotes do not balance: a
// straight double quote then closes wherever it stands, and closes a typographic one it does not
// pair with too (“Hallo"); a single one still only after a word.
bool closesUnbalanced(QChar opener, QStringView text, qsizetype at)
{
    if (opener == straight) return text.at(at) == straight;
    if ((opener == curlyOpen || opener == lowOpen) && text.at(at) == straight) return closesStraight(text, at);
    return closes(opener, text, at);
}

// Where the text opened at `start` closes: double quotes inside it nest, and a text whose quotes
// do not balance runs to the last sign that can close it. None when nothing closes it.
std::optional<qsizetype> closingOf(QStringView text, qsizetype start)
{
    QList<QChar> open{text.at(start)};
    for (qsizetype at = start + 1; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (closes(open.last(), text, at)) {
            open.removeLast();
            if (open.isEmpty()) return at;
            continue;
        }
        if (c == curlyOpen || c == lowOpen || c == guillemetOpen || (c == straight && opensStraight(text, at)))
            open.append(c);
    }
    for (qsizetype at = text.size() - 1; at > start; --at)
        if (closesUnbalanced(text.at(start), text, at)) return at;
    return std::nullopt;
}

bool opensText(QStringView text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c == curlyOpen || c == lowOpen || c == guillemetOpen) return true;
    if (c == singleOpen) return !charAt(text, at + 1).isNull() && !charAt(text, at + 1).isSpace();
    if (c == straight) return opensStraight(text, at);
    if (c == single) return opensSingle(text, at);
    return false;
}

// Each mark of the text put back as `back` says for its number; a mark it has no text for stays.
QString replacedMarks(QStringView text, const std::function<std::optional<QString>(qsizetype)>& back)
{
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        if (text.at(at) == markChar) {
            const qsizetype end = text.indexOf(markChar, at + 1);
            bool ok = false;
            const qsizetype number = end > at ? text.sliced(at + 1, end - at - 1).toLongLong(&ok) : -1;
            if (const auto put = ok ? back(number) : std::nullopt) {
                out += *put;
                at = end + 1;
                continue;
            }
        }
        out += text.at(at);
        ++at;
    }
    return out;
}

constexpr auto caselessUnicode =
    QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;

const QRegularExpression& leadingTrigger()
{
    static const QRegularExpression pattern(u"^\\s*(?:wenn|when|bei|on|beim)\\b[^:]*:\\s*"_qs, caselessUnicode);
    return pattern;
}

// Where a sentence is cut into clauses: commas (not before "that"), semicolons, full stops and the
// words that join steps, with the blanks around them.
const QRegularExpression& separator()
{
    static const QRegularExpression pattern(
        u"\\s*(?:,(?!\\s*(?:dass|that|weil|because)\\b)|;|\\.\\s|\\bund dann\\b|\\bund danach\\b|\\bund\\b|"
        u"\\bdann\\b|\\bdanach\\b|\\bthen\\b|\\band then\\b|\\band\\b|\\bafterwards\\b|\\bafter that\\b)\\s*"_qs,
        caselessUnicode);
    return pattern;
}

// Words that only finish the clause before them ("turn it on and off", "an und wieder aus").
const QSet<QString>& particles()
{
    static const QSet<QString> words{
        u"wieder"_qs, u"zu"_qs,  u"ab"_qs,     u"an"_qs,     u"auf"_qs,  u"ein"_qs,   u"aus"_qs,
        u"weg"_qs,    u"los"_qs, u"zurück"_qs, u"danach"_qs, u"dann"_qs, u"again"_qs, u"back"_qs,
        u"then"_qs,   u"off"_qs, u"on"_qs,     u"up"_qs,     u"down"_qs, u"away"_qs,  u"it"_qs,
        u"es"_qs,     u"ihn"_qs, u"sie"_qs,    u"das"_qs,    u"the"_qs};
    return words;
}

bool onlyParticles(QStringView piece)
{
    const QStringList words = piece.toString().toLower().split(u' ', Qt::SkipEmptyParts);
    return words.size() < 3 && std::ranges::all_of(words, [](const QString& word) { return particles().contains(word); });
}

const QSet<QString>& articles()
{
    static const QSet<QString> words{u"the"_qs, u"der"_qs, u"die"_qs, u"das"_qs, u"den"_qs, u"dem"_qs};
    return words;
}

// The endings a sentence may give a name used as a noun, longest first.
const QStringList& nounEndings()
{
    static const QStringList endings{u"en"_qs, u"er"_qs, u"es"_qs, u"e"_qs, u"n"_qs, u"s"_qs};
    return endings;
}

// A written word names a word of a name when it is that word, or that word with one ending more
// or less ("Kunde" for Kunden, "Namen" for Name); the shorter of the two has three letters at least.
bool wordNames(const QString& written, const QString& nameWord, bool last)
{
    if (written == nameWord) return true;
    if (!last) return false;
    const QString& shorter = written.size() < nameWord.size() ? written : nameWord;
    const QString& longer = written.size() < nameWord.size() ? nameWord : written;
    if (shorter.size() < 3 || !longer.startsWith(shorter)) return false;
    const QStringView ending = QStringView(longer).sliced(shorter.size());
    return std::ranges::any_of(nounEndings(), [&](const QString& e) { return ending == e; });
}

} // namespace

QList<Span> quotedSpans(QStringView text)
{
    QList<Span> spans;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!opensText(text, at)) continue;
        if (const auto end = closingOf(text, at)) {
            spans.append(Span{at, *end + 1});
            at = *end;
        }
    }
    return spans;
}

std::optional<QString> firstQuote(QStringView text)
{
    const QList<Span> spans = quotedSpans(text);
    if (spans.isEmpty()) return std::nullopt;
    return text.sliced(spans.first().start + 1, spans.first().end - spans.first().start - 2).toString();
}

QString withoutQuotes(QStringView text)
{
    QString rest = text.toString();
    for (const Span& span : quotedSpans(text))
        rest.replace(span.start, span.end - span.start, QString(span.end - span.start, u' '));
    return rest;
}

QString marked(QStringView text, const QList<Span>& spans, QStringList& written)
{
    QString out;
    qsizetype from = 0;
    for (const Span& span : spans) {
        out += text.sliced(from, span.start - from);
        out += markChar + QString::number(written.size()) + markChar;
        written.append(text.sliced(span.start, span.end - span.start).toString());
        from = span.end;
    }
    return out + text.sliced(from).toString();
}

QString unmarked(QStringView text, const QStringList& texts)
{
    return replacedMarks(text, [&](qsizetype number) -> std::optional<QString> {
        if (number < 0 || number >= texts.size()) return std::nullopt;
        return texts.at(number);
    });
}

Masked mask(const QString& sentence)
{
    Masked masked;
    // Outside the quotes the text is tidied as it is taken over.
    const auto take = [&](qsizetype from, qsizetype to) {
        for (qsizetype at = from; at < to; ++at) {
            const QChar c = sentence.at(at);
            if (c.isSpace()) {
                if (!masked.text.isEmpty() && !masked.text.endsWith(u' ')) masked.text += u' ';
            } else {
                masked.text += c == singleClose ? single : c;
            }
        }
    };
    qsizetype at = 0;
    for (const Span& span : quotedSpans(sentence)) {
        take(at, span.start);
        masked.text += markChar + QString::number(masked.quotes.size()) + markChar;
        masked.quotes.append(sentence.mid(span.start + 1, span.end - span.start - 2));
        at = span.end;
    }
    take(at, sentence.size());
    while (masked.text.endsWith(u' ') || masked.text.endsWith(u'.'))
        masked.text.chop(1);
    return masked;
}

QString unmask(QStringView text, const QStringList& quotes)
{
    return replacedMarks(text, [&](qsizetype number) -> std::optional<QString> {
        if (number < 0 || number >= quotes.size()) return std::nullopt;
        return u'"' + quotes.at(number) + u'"';
    });
}

std::optional<QString> onlyQuote(QStringView span, const QStringList& quotes)
{
    const QStringView trimmed = span.trimmed();
    if (trimmed.size() < 3 || trimmed.front() != markChar || trimmed.back() != markChar) return std::nullopt;
    bool ok = false;
    const qsizetype number = trimmed.sliced(1, trimmed.size() - 2).toLongLong(&ok);
    if (!ok || number < 0 || number >= quotes.size()) return std::nullopt;
    return quotes.at(number);
}

qsizetype triggerLength(QStringView sentence)
{
    const auto lead = leadingTrigger().match(sentence);
    return lead.hasMatch() ? lead.capturedLength() : 0;
}

bool holdsSeparator(const QString& text)
{
    return separator().match(text).hasMatch();
}

QList<Clause> clauses(QStringView text, const JoinsBefore& joinsBefore)
{
    QList<Span> pieces;
    qsizetype from = 0;
    for (auto it = separator().globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        pieces.append(Span{from, match.capturedStart()});
        from = match.capturedEnd();
    }
    pieces.append(Span{from, text.size()});

    QList<Clause> cut;
    for (const Span& piece : pieces) {
        const QStringView words = text.sliced(piece.start, piece.end - piece.start).trimmed();
        if (words.isEmpty()) continue;
        if (!cut.isEmpty()) {
            Clause& last = cut.last();
            const QStringView clause = text.sliced(last.start(), last.end() - last.start()).trimmed();
            if (onlyParticles(words) || (joinsBefore && joinsBefore(words, clause))) {
                last.pieces.append(piece);
                continue;
            }
        }
        cut.append(Clause{{piece}});
    }
    return cut;
}

QString comparable(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty()) out += u' ';
        blank = false;
        if (c == curlyOpen || c == curlyClose || c == lowOpen || c == guillemetOpen || c == guillemetClose)
            out += straight;
        else if (c == u'\u2019' || c == u'\u2018')
            out += single;
        else
            out += c.toLower();
    }
    while (out.endsWith(u'.'))
        out.chop(1);
    return out;
}

QStringList words(QStringView text)
{
    QStringList found;
    QString word;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c == u'_') {
            word += c.toLower();
            continue;
        }
        if (!word.isEmpty()) found.append(std::exchange(word, QString()));
    }
    if (!word.isEmpty()) found.append(word);
    return found;
}

qsizetype wholeName(const QStringList& sentenceWords, const QString& name)
{
    const QStringList nameWords = words(name);
    if (nameWords.isEmpty() || nameWords.size() > sentenceWords.size()) return -1;
    for (qsizetype start = 0; start + nameWords.size() <= sentenceWords.size(); ++start) {
        bool all = true;
        for (qsizetype i = 0; i < nameWords.size() && all; ++i)
            all = wordNames(sentenceWords.at(start + i), nameWords.at(i), i + 1 == nameWords.size());
        if (all) return start;
    }
    return -1;
}

bool isCompoundName(const QString& name)
{
    bool lowerSeen = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == u'_' || (c.isDigit() && i > 0)) return true;
        if (c.isUpper() && lowerSeen) return true;
        if (c.isLower()) lowerSeen = true;
    }
    return false;
}

QStringView withoutArticle(QStringView span)
{
    const QStringView trimmed = span.trimmed();
    const qsizetype space = trimmed.indexOf(u' ');
    if (space <= 0) return trimmed;
    if (!articles().contains(trimmed.first(space).toString().toLower())) return trimmed;
    return trimmed.sliced(space + 1).trimmed();
}

} // namespace kv::SentenceText
