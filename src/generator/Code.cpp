#include "generator/Code.h"

#include "core/values/TextRules.h"

namespace kv {

namespace {

QString spaces(qint64 depth)
{
    return QString(qsizetype(std::max<qint64>(depth, 0) * 4), u' ');
}

} // namespace

void Code::line(const QString& text)
{
    lines.append(text.isEmpty() ? QString() : spaces(depth) + text);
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

void Code::addLines(const QStringList& texts)
{
    const QString indentation = spaces(depth);
    for (const QString& text : texts)
        lines.append(text.isEmpty() ? QString() : indentation + text);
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
    QStringList result;
    QString current = first;
    qsizetype currentLength = characterCount(first);
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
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
