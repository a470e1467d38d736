#include "core/authoring/SentenceText.h"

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
constexpr QChar straight = u'"';
constexpr QChar single = u'\'';

bool isQuoteSign(QChar c)
{
    return c == curlyOpen || c == curlyClose || c == lowOpen || c == guillemetOpen || c == guillemetClose ||
           c == straight || c == single;
}

QChar charAt(const QString& text, qsizetype at)
{
    return at >= 0 && at < text.size() ? text.at(at) : QChar();
}

// A straight double quote opens a text where nothing, a blank, a bracket or another quote stands
// before it and something stands after it.
bool opensStraight(const QString& text, qsizetype at)
{
    const QChar before = charAt(text, at - 1);
    const QChar after = charAt(text, at + 1);
    const bool free = at == 0 || before.isSpace() || before == u'(' || before == u'[' || before == u':' ||
                      isQuoteSign(before);
    return free && !after.isNull() && !after.isSpace();
}

// ... and closes one where something stands before it and a blank, a sign or the end after it.
bool closesStraight(const QString& text, qsizetype at)
{
    const QChar before = charAt(text, at - 1);
    const QChar after = charAt(text, at + 1);
    return !before.isNull() && !before.isSpace() &&
           (after.isNull() || after.isSpace() || after.isPunct() || after.isSymbol());
}

// A single quote opens only before a word, and closes only after one where no letter follows, so
// that an apostrophe inside a word (Rock'n'Roll, Ann's) is part of the text.
bool opensSingle(const QString& text, qsizetype at)
{
    const QChar before = charAt(text, at - 1);
    const QChar after = charAt(text, at + 1);
    return (at == 0 || before.isSpace() || before == u'(') && after.isLetterOrNumber();
}

bool closesSingle(const QString& text, qsizetype at)
{
    const QChar before = charAt(text, at - 1);
    const QChar after = charAt(text, at + 1);
    return !before.isNull() && !before.isSpace() && !after.isLetterOrNumber();
}

// Whether the sign can close a text opened by the opener, as the last resort of an unbalanced one.
bool canClose(QChar opener, QChar sign)
{
    if (opener == curlyOpen) return sign == curlyClose;
    if (opener == lowOpen) return sign == curlyOpen || sign == curlyClose;
    if (opener == guillemetOpen) return sign == guillemetClose;
    return sign == opener;
}

// Where the text opened at `start` closes: quotes inside it nest, and a text whose quotes do not
// balance runs to the last sign that can close it. None when nothing closes it.
std::optional<qsizetype> closingOf(const QString& text, qsizetype start)
{
    QList<QChar> open{text.at(start)};
    for (qsizetype at = start + 1; at < text.size(); ++at) {
        const QChar c = text.at(at);
        const QChar top = open.last();
        bool closes = false;
        if (top == curlyOpen)
            closes = c == curlyClose;
        else if (top == lowOpen)
            closes = c == curlyOpen || c == curlyClose;
        else if (top == guillemetOpen)
            closes = c == guillemetClose;
        else if (top == straight)
            closes = c == straight && closesStraight(text, at);
        else if (top == single)
            closes = c == single && closesSingle(text, at);
        if (closes) {
            open.removeLast();
            if (open.isEmpty()) return at;
            continue;
        }
        if (c == curlyOpen || c == lowOpen || c == guillemetOpen || (c == straight && opensStraight(text, at)))
            open.append(c);
    }
    for (qsizetype at = text.size() - 1; at > start; --at)
        if (canClose(text.at(start), text.at(at)) &&
            (text.at(start) != single || closesSingle(text, at)))
            return at;
    return std::nullopt;
}

bool opensText(const QString& text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c == curlyOpen || c == lowOpen || c == guillemetOpen) return true;
    if (c == straight) return opensStraight(text, at);
    if (c == single) return opensSingle(text, at);
    return false;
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

Masked mask(const QString& sentence)
{
    Masked masked;
    qsizetype at = 0;
    while (at < sentence.size()) {
        if (opensText(sentence, at))
            if (const auto end = closingOf(sentence, at)) {
                masked.text += markChar + QString::number(masked.quotes.size()) + markChar;
                masked.quotes.append(sentence.mid(at + 1, *end - at - 1));
                at = *end + 1;
                continue;
            }
        const QChar c = sentence.at(at);
        if (c.isSpace()) {
            if (!masked.text.isEmpty() && !masked.text.endsWith(u' ')) masked.text += u' ';
        } else {
            masked.text += c == u'\u2019' ? single : c;
        }
        ++at;
    }
    while (masked.text.endsWith(u' ') || masked.text.endsWith(u'.'))
        masked.text.chop(1);
    return masked;
}

QString unmask(QStringView text, const QStringList& quotes)
{
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        if (text.at(at) == markChar) {
            const qsizetype end = text.indexOf(markChar, at + 1);
            bool ok = false;
            const qsizetype number = end > at ? text.sliced(at + 1, end - at - 1).toLongLong(&ok) : -1;
            if (ok && number >= 0 && number < quotes.size()) {
                out += u'"' + quotes.at(number) + u'"';
                at = end + 1;
                continue;
            }
        }
        out += text.at(at);
        ++at;
    }
    return out;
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

std::optional<qsizetype> firstMark(QStringView text)
{
    const qsizetype start = text.indexOf(markChar);
    if (start < 0) return std::nullopt;
    const qsizetype end = text.indexOf(markChar, start + 1);
    bool ok = false;
    const qsizetype number = end > start ? text.sliced(start + 1, end - start - 1).toLongLong(&ok) : -1;
    if (!ok) return std::nullopt;
    return number;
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
