#include "import/PastedText.h"

#include "core/values/CsvText.h"

namespace kv::PastedText {

namespace {

constexpr QChar pastedCandidates[] = {u'\t', u';', u','};

QString pastedSeparatorName(QChar delimiter)
{
    if (delimiter == u'\t') return u"tabs"_qs;
    if (delimiter == u';') return u"semicolons"_qs;
    if (delimiter == u',') return u"commas"_qs;
    return u"“"_qs + delimiter + u"”"_qs;
}

QString pastedQuoted(const QString& record)
{
    constexpr qsizetype shown = 40;
    return u"“"_qs + (record.size() > shown ? record.left(shown) + u"…"_qs : record) + u"”"_qs;
}

// The line (from 1) of a quote that opens a quoted cell and is never closed, read with the rules
// of splitCSVLine across line breaks; none when every quote is closed.
std::optional<qsizetype> pastedOpenQuoteLine(QStringView text, QChar delimiter)
{
    bool inQuotes = false;
    bool blank = true;
    qsizetype line = 1;
    qsizetype openedAt = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool lineBreak = c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'));
        if (lineBreak) ++line;
        if (inQuotes) {
            if (c != u'"') continue;
            if (i + 1 < text.size() && text[i + 1] == u'"') {
                ++i;
                continue;
            }
            inQuotes = false;
            blank = false;
        } else if (c == delimiter || c == u'\n' || c == u'\r') {
            blank = true;
        } else if (c == u'"' && blank) {
            inQuotes = true;
            openedAt = line;
        } else if (c != u' ' && c != u'\t') {
            blank = false;
        }
    }
    if (inQuotes) return openedAt;
    return std::nullopt;
}

} // namespace

std::optional<QString> refusal(const DatabaseTable& table, QStringView text)
{
    if (text.size() > maxCharacters)
        return u"This text is over 10 MB, more than typed rows should hold: drop the file on the data sheet "
               "to import it instead."_qs;
    const QChar delimiter =
        table.source.delimiter.isEmpty() ? guessRecordDelimiter(text) : table.source.delimiter.front();
    if (const auto line = pastedOpenQuoteLine(text, delimiter))
        return u"A quote opened in line %1 is never closed: close it, or take it out."_qs.arg(*line);
    QStringList records = splitRecords(text, delimiter);
    records.removeIf([](const QString& record) { return record.trimmed().isEmpty(); });
    if (records.isEmpty()) return u"There is nothing to paste: put one row per line in the box."_qs;

    if (delimiter != noDelimiter)
        for (const QString& record : std::as_const(records)) {
            if (splitCSVLine(record, delimiter).size() > 1) continue;
            for (const QChar other : pastedCandidates)
                if (other != delimiter && splitCSVLine(record, other).size() > 1)
                    return pastedQuoted(record) + u" is split by "_qs + pastedSeparatorName(other) +
                           u", the rest of the text by "_qs + pastedSeparatorName(delimiter) +
                           u": use one separator throughout."_qs;
        }

    // A first line that becomes the columns of a table without any must name each one once.
    if (table.columns.isEmpty()) {
        const QStringList first = splitCSVLine(records.first(), delimiter);
        QStringList names;
        for (qsizetype i = 0; i < first.size(); ++i) {
            const QString name = first[i].isEmpty() ? columnLetters(i) : first[i];
            if (names.contains(name))
                return u"The first line names “"_qs + name +
                       u"” twice: every column needs a name of its own."_qs;
            names.append(name);
        }
    }
    return std::nullopt;
}

} // namespace kv::PastedText
