#include "core/values/TextRules.h"

#include <QLocale>

#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace kv {

bool isBlank(QChar c)
{
    if (c == u' ' || c == u'\t') return true;
    return c.unicode() >= 0x80 && c.category() == QChar::Separator_Space;
}

QString utf8Text(QByteArrayView bytes)
{
    constexpr QByteArrayView mark("\xEF\xBB\xBF", 3);
    if (!bytes.startsWith(mark)) return QString::fromUtf8(bytes);
    qsizetype marks = 0;
    while (bytes.sliced(marks * 3).startsWith(mark))
        ++marks;
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(bytes.sliced(marks * 3));
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

QStringView trimBlanks(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

QString trimChars(const QString& text, QStringView chars)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && chars.contains(text[from]))
        ++from;
    while (to > from && chars.contains(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

QString trimSpacesAndTabs(const QString& text)
{
    return trimChars(text, u" \t");
}

qsizetype characterCount(const QString& text)
{
    // Printable ASCII is one character a code unit; only the rest needs the grapheme rules.
    if (std::ranges::all_of(text, [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; }))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

namespace {

// The position in `text` that lies `count` user-perceived characters before its end; none when
// the text is shorter.
std::optional<qsizetype> positionBeforeEnd(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    qsizetype position = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        position = finder.toPreviousBoundary();
        if (position < 0) return std::nullopt;
    }
    return position;
}

char32_t codePointAt(const QString& text, qsizetype position)
{
    const QChar first = text.at(position);
    if (first.isHighSurrogate() && position + 1 < text.size() && text.at(position + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, text.at(position + 1));
    return first.unicode();
}

} // namespace

bool holdsLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate()) continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

QString withoutLoneSurrogates(const QString& text)
{
    if (!holdsLoneSurrogate(text)) return text;
    QString made = text;
    for (qsizetype i = 0; i < made.size(); ++i) {
        const QChar c = made.at(i);
        if (!c.isSurrogate()) continue;
        if (c.isHighSurrogate() && i + 1 < made.size() && made.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        made[i] = QChar::ReplacementCharacter;
    }
    return made;
}

bool endsWithCamelWord(const QString& name, const QString& ending)
{
    if (ending.isEmpty() || !name.toLower().endsWith(ending)) return false;
    // Lower-casing may change a text's length, so the word's start is counted in characters.
    const auto position = positionBeforeEnd(name, characterCount(ending));
    if (!position) return false;
    if (*position == 0) return true;
    const char32_t c = codePointAt(name, *position);
    return QChar::isUpper(c) || QChar::isNumber(c);
}

QString leadingCharacters(const QString& text, qsizetype count)
{
    if (count <= 0) return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next <= 0) return text;
        end = next;
    }
    return text.left(end);
}

QString nfc(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool sameText(const QString& a, const QString& b)
{
    return a == b || nfc(a) == nfc(b);
}

QString nameKey(const QString& name)
{
    // Folding can undo the composition (and compose anew), so the form is taken on both sides.
    return nfc(nfc(name).toCaseFolded());
}

bool oneName(const QString& a, const QString& b)
{
    return a == b || nameKey(a) == nameKey(b);
}

QString countedNoun(qint64 count, QStringView one, QStringView many)
{
    return QLocale().toString(count) + u' ' + (count == 1 ? one : many).toString();
}

} // namespace kv
