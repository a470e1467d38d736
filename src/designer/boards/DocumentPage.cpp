/*
 * Builds complete HTML pages out of text by joining strings. Markdown is read line by line: the
 * first characters of a line choose its block, and the rest passes through inlineMarkup(), which
 * escapes it before adding tags. Plain text is escaped whole and put into one preformatted block.
 * Both results stand between head(), which leaves the body open, and tail(), which closes it.
 */
#include "designer/boards/DocumentPage.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace kv {

const QString& DocumentPage::head()
{
    static const QString text = QStringList{
        u"<!doctype html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"_qs,
        u"<style>body{font:-apple-system-body;font-family:-apple-system,system-ui,sans-serif;margin:16px;line-height:1.5;color:#111}"_qs,
        u"@media (prefers-color-scheme: dark){body{color:#eee;background:#111}} h1{font-size:1.5em} h2{font-size:1.2em} code{background:rgba(127,127,127,.15);padding:1px 4px;border-radius:4px}"_qs,
        u"pre{white-space:pre-wrap;font-family:ui-monospace,Menlo,monospace;font-size:.9em} a{color:#0a6cff}</style></head><body>"_qs,
    }.join(u'\n');
    return text;
}

const QString& DocumentPage::tail()
{
    static const QString text = u"</body></html>"_qs;
    return text;
}

QString DocumentPage::escaped(const QString& text)
{
    QString out = text;
    // The ampersand goes first, or it would escape the entities made after it: "<" would end up as
    // "&amp;lt;".
    out.replace(u'&', u"&amp;"_qs);
    out.replace(u'<', u"&lt;"_qs);
    out.replace(u'>', u"&gt;"_qs);
    return out;
}

QString DocumentPage::inlineMarkup(const QString& line)
{
    // Double stars come before single ones: the italic rule run first would turn "**a**" into
    // "<i>*a</i>*". The lazy matches keep two bold words on one line apart.
    static const std::array<std::pair<QRegularExpression, QString>, 4> rules = {{
        {QRegularExpression(u"\\*\\*(.+?)\\*\\*"_qs), u"<b>\\1</b>"_qs},
        {QRegularExpression(u"\\*(.+?)\\*"_qs), u"<i>\\1</i>"_qs},
        {QRegularExpression(u"`(.+?)`"_qs), u"<code>\\1</code>"_qs},
        {QRegularExpression(u"\\[(.+?)\\]\\((.+?)\\)"_qs), u"<a href=\"\\2\">\\1</a>"_qs},
    }};
    // Escaping comes before the rules, so the tags they add stay tags; it leaves stars, backticks
    // and brackets alone for them to find.
    QString out = escaped(line);
    for (const auto& [expression, replacement] : rules)
        if (expression.isValid()) out.replace(expression, replacement);
    return out;
}

QString DocumentPage::fromMarkdown(const QString& text)
{
    static const QRegularExpression lineBreaks(u"\\r|\\n|\\x{000B}|\\x{000C}|\\x{0085}|\\x{2028}|\\x{2029}"_qs);
    QString body;
    bool inList = false;
    for (const QString& raw : text.split(lineBreaks)) {
        qsizetype from = 0, to = raw.size();
        while (from < to && (raw[from] == u' ' || raw[from] == u'\t'))
            ++from;
        while (to > from && (raw[to - 1] == u' ' || raw[to - 1] == u'\t'))
            --to;
        // Trimming drops indentation, so an indented item joins the same flat list. A lone "- "
        // shrinks to "-" and becomes a paragraph.
        const QString line = raw.mid(from, to - from);
        if (line.startsWith(u"- ") || line.startsWith(u"* ")) {
            if (!inList) {
                body += u"<ul>";
                inList = true;
            }
            body += u"<li>"_qs + inlineMarkup(line.mid(2)) + u"</li>"_qs;
            continue;
        }
        // A line that is no item, even an empty one, ends the list before its own block is added.
        if (inList) {
            body += u"</ul>";
            inList = false;
        }
        // The space is part of each marker, so "## a" cannot match "# ", and "#### a" falls
        // through to a paragraph.
        if (line.startsWith(u"### "))
            body += u"<h3>"_qs + inlineMarkup(line.mid(4)) + u"</h3>"_qs;
        else if (line.startsWith(u"## "))
            body += u"<h2>"_qs + inlineMarkup(line.mid(3)) + u"</h2>"_qs;
        else if (line.startsWith(u"# "))
            body += u"<h1>"_qs + inlineMarkup(line.mid(2)) + u"</h1>"_qs;
        else if (!line.isEmpty())
            body += u"<p>"_qs + inlineMarkup(line) + u"</p>"_qs;
    }
    // A list that runs to the last line is still open here.
    if (inList) body += u"</ul>";
    return head() + body + tail();
}

QString DocumentPage::fromPlainText(const QString& text)
{
    return head() + u"<pre>"_qs + escaped(text) + u"</pre>"_qs + tail();
}

} // namespace kv
