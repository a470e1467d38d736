#include "generator/Code.h"

#include "core/values/TextRules.h"

#include <QHash>

#include <algorithm>

namespace kv {

namespace {

// A code unit that can neither end a comment nor stand for a control: printable ASCII, and every
// other one whose category says so.
bool keptInComment(QChar c)
{
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f) return true;
    const auto category = c.category();
    return category != QChar::Other_Control && category != QChar::Separator_Line &&
           category != QChar::Separator_Paragraph;
}

// Every line of every file passes here, often more than once as the lines of one emitter go into
// another's: a line that is no comment is told at its first characters, and is kept as it is.
QString codeLine(const QString& text)
{
    const QChar* const units = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && units[i] == u' ')
        ++i;
    if (i + 1 >= size || units[i] != u'/' || units[i + 1] != u'/') return text;
    for (qsizetype k = i + 2; k < size; ++k)
        if (!keptInComment(units[k])) return Code::commentText(text);
    return text;
}

// The indentation and the line, in one piece of memory filled once.
QString indented(qint64 depth, const QString& text)
{
    const qsizetype width = qsizetype(depth) * 4;
    QString line(width + text.size(), Qt::Uninitialized);
    QChar* const units = line.data();
    std::fill_n(units, width, u' ');
    std::copy_n(text.constData(), text.size(), units + width);
    return line;
}

} // namespace

QString Code::commentText(QStringView text)
{
    if (std::ranges::all_of(text, keptInComment)) return text.toString();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (keptInComment(c)) {
            result += c;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        result += u' ';
    }
    return result;
}

void Code::line(const QString& text)
{
    if (text.isEmpty())
        lines.append(QString());
    else
        lines.append(depth > 0 ? indented(depth, codeLine(text)) : codeLine(text));
}

void Code::open(const QString& text)
{
    line(text);
    ++depth;
}

void Code::close(const QString& text)
{
    outdent();
    line(text);
}

void Code::closeCall(const QString& text)
{
    if (!lines.isEmpty() && lines.last().endsWith(u',')) lines.last().chop(1);
    close(text);
}

void Code::addLines(const QStringList& texts)
{
    lines.reserve(lines.size() + texts.size());
    for (const QString& text : texts) {
        if (text.isEmpty())
            lines.append(QString());
        else
            lines.append(depth > 0 ? indented(depth, codeLine(text)) : codeLine(text));
    }
}

void Code::explain(const QString& text, const std::optional<QString>& why,
                   const std::optional<QString>& careful, const std::optional<QString>& insteadOf)
{
    for (const QString& wrapped : wrap(text, u"// "_qs, u"// "_qs))
        line(wrapped);
    const auto paragraph = [this](const std::optional<QString>& body, const QString& prefix) {
        if (!body) return;
        line(u"//"_qs);
        for (const QString& wrapped : wrap(*body, prefix, u"//   "_qs))
            line(wrapped);
    };
    paragraph(why, u"// Why: "_qs);
    paragraph(careful, u"// Careful: "_qs);
    paragraph(insteadOf, u"// Instead of: "_qs);
}

namespace {

// The lines of one comment paragraph, as Code::wrap gives them.
QStringList wrappedText(const QString& text, const QString& first, const QString& rest)
{
    // Widths count what a reader sees as one character, so an em dash or an accented letter
    // written with a combining mark takes one place, however many code units it has.
    const auto widthOf = [](QStringView word) {
        if (std::ranges::all_of(word, [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; }))
            return word.size();
        return characterCount(word.toString());
    };
    const qsizetype firstLength = characterCount(first);
    const qsizetype restLength = characterCount(rest);
    const qsizetype room = 74 - firstLength;
    const QString words = Code::commentText(text);
    QStringList result;
    QString current = first;
    current.reserve(80);
    qsizetype currentLength = firstLength;
    bool onlyPrefix = true; // the line holds its prefix and no word yet
    for (const QStringView word : QStringView(words).tokenize(u' ', Qt::SkipEmptyParts)) {
        const qsizetype wordLength = widthOf(word);
        if (currentLength + wordLength + 1 > room) {
            result.append(current);
            current = rest;
            current.reserve(80);
            current += word;
            currentLength = restLength + wordLength;
        } else if (onlyPrefix) {
            current += word;
            currentLength += wordLength;
        } else {
            current += u' ';
            current += word;
            currentLength += wordLength + 1;
        }
        onlyPrefix = false;
    }
    if (!onlyPrefix) result.append(current);
    return result;
}

} // namespace

QStringList Code::wrap(const QString& text, const QString& first, const QString& rest)
{
    // The same explanations stand in every screen's files: each is wrapped once for a thread.
    thread_local QHash<QString, QStringList> wrapped;
    QString key;
    key.reserve(first.size() + rest.size() + text.size() + 2);
    key += first;
    key += u'\u001f';
    key += rest;
    key += u'\u001f';
    key += text;
    if (const auto found = wrapped.constFind(key); found != wrapped.cend()) return *found;
    static constexpr qsizetype mostKept = 1 << 12;
    if (wrapped.size() >= mostKept) wrapped.clear();
    QStringList result = wrappedText(text, first, rest);
    wrapped.insert(key, result);
    return result;
}

bool Code::holds(QStringView line, QStringView text)
{
    for (qsizetype at = line.indexOf(text.front()); at >= 0 && at + text.size() <= line.size();
         at = line.indexOf(text.front(), at + 1))
        if (line.sliced(at, text.size()) == text) return true;
    return false;
}

QString Code::text() const
{
    // Made in one piece: a join and then the final line feed would copy the whole file twice.
    qsizetype size = 0;
    for (const QString& line : lines) size += line.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += u'\n';
    }
    return text;
}

} // namespace kv
