/*
 * Checks pasted text before it becomes rows, and answers with a sentence for the person or with
 * nothing. The table's columns decide which check applies: without columns only refusal can
 * object, with columns only cellsLeftOut can. Both split by the table's own delimiter when it has
 * one and guess it from the text otherwise.
 */
#include "import/PastedText.h"

#include "core/values/CsvText.h"
#include "import/TableImport.h"

#include <QSet>

namespace kv::PastedText {

std::optional<QString> refusal(const DatabaseTable& table, QStringView text)
{
    // Only a table without columns takes its names from the text.
    if (!table.columns.isEmpty()) return std::nullopt;
    const QChar delimiter =
        table.source.delimiter.isEmpty() ? guessRecordDelimiter(text) : table.source.delimiter.front();
    QStringList records = splitRecords(text, delimiter);
    // Blank records go first, so that one at the top is not taken for the line of names.
    records.removeIf([delimiter](const QString& record) { return isBlankRecord(record, delimiter); });
    if (records.isEmpty()) return std::nullopt;
    const QStringList first = splitCSVLine(records.first(), delimiter);
    // As wide as the import readers allow, with their sentence.
    if (const auto wide = TableImport::tooWide(first.size(), u"The pasted text"_qs)) return wide->sentence();
    QSet<QString> names;
    names.reserve(first.size());
    for (qsizetype i = 0; i < first.size(); ++i) {
        // A name made up for an empty cell counts like a typed one, so a cell that spells the same
        // letters is a duplicate.
        const QString name = first[i].isEmpty() ? columnLetters(i) : first[i];
        if (names.contains(name))
            return u"The first line names “"_qs + name + u"” twice: every column needs a name of its own."_qs;
        names.insert(name);
    }
    return std::nullopt;
}

std::optional<QString> cellsLeftOut(const DatabaseTable& table, QStringView text)
{
    // A table without columns takes as many as the first line has.
    if (table.columns.isEmpty()) return std::nullopt;
    const QChar delimiter =
        table.source.delimiter.isEmpty() ? guessRecordDelimiter(text) : table.source.delimiter.front();
    // The first line is enough to tell, and a long paste is not read here twice.
    qsizetype start = 0;
    QString first;
    // Each turn takes one line until one is not blank. A last line without a line feed puts start
    // past the end, which stops the loop.
    while (start < text.size() && isBlankRecord(first, delimiter)) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) end = text.size();
        first = text.mid(start, end - start).toString();
        if (first.endsWith(u'\r')) first.chop(1);
        start = end + 1;
    }
    if (first.trimmed().isEmpty()) return std::nullopt;
    const qsizetype cells = splitCSVLine(first, delimiter).size();
    const qsizetype kept = table.columns.size();
    if (cells <= kept) return std::nullopt;
    // With 5 cells for 3 columns, lost is 2: the sentence names the last 2 cells and offers to
    // paste the first 3.
    const qsizetype lost = cells - kept;
    const auto count = [](qsizetype n, const QString& word) {
        return QString::number(n) + u' ' + word + (n == 1 ? QString() : u"s"_qs);
    };
    return u"The first line has "_qs + count(cells, u"cell"_qs) + u" and "_qs + table.name + u" has "_qs +
           count(kept, u"column"_qs) + u": the last "_qs + (lost == 1 ? u"cell"_qs : count(lost, u"cell"_qs)) +
           u" of each line would be left out. Import again to paste the first "_qs +
           (kept == 1 ? u"cell"_qs : count(kept, u"cell"_qs)) + u" of each line, or add the columns first."_qs;
}

} // namespace kv::PastedText
