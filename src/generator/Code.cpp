#include "generator/Code.h"

#include "core/values/TextRules.h"

namespace kv {

namespace {

QString spaces(qint64 depth)
{
    return QString(qsizetype(std::max<qint64>(depth, 0) * 4), u' ');
}

bool isCommentLine(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i).startsWith(u"//");
}

QString codeLine(const QString& text)
{
    return isCommentLine(text) ? Code::commentText(text) : text;
}

} // namespace

QString Code::commentText(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool breaksOrControls = c.category() == QChar::Other_Control ||
                                      c.category() == QChar::Separator_Line ||
                                      c.category() == QChar::Separator_Paragraph;
        if (!breaksOrControls) {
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
    lines.append(text.isEmpty() ? QString() : spaces(depth) + codeLine(text));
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
    const QString indentation = spaces(depth);
    for (const QString& text : texts)
        lines.append(text.isEmpty() ? QString() : indentation + codeLine(text));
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

QStringList Code::wrap(const QString& text, const QString& first, const QString& rest)
{
    // Widths count what a reader sees as one character, so an em dash or an accented letter
    // written with a combining mark takes one place, however many code units it has.
    const qsizetype room = 74 - characterCount(first);
    const QString words = commentText(text);
    QStringList result;
    QString current = first;
    qsizetype currentLength = characterCount(first);
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype wordLength = characterCount(word);
        if (currentLength + wordLength + 1 > room) {
            result.append(current);
            current = rest + word;
            currentLength = characterCount(rest) + wordLength;
        } else if (current == first || current == rest) {
            current += word;
            currentLength += wordLength;
        } else {
            current += u' ' + word;
            currentLength += wordLength + 1;
        }
    }
    if (current != first && current != rest) result.append(current);
    return result;
}

QString Code::text() const
{
    return lines.join(u'\n') + u'\n';
}

} // namespace kv
