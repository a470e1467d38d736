#include "import/PastedText.h"

#include "core/values/CsvText.h"

namespace kv::PastedText {

std::optional<QString> refusal(const DatabaseTable& table, QStringView text)
{
    // Only a table without columns takes its names from the text.
    if (!table.columns.isEmpty()) return std::nullopt;
    const QChar delimiter =
        table.source.delimiter.isEmpty() ? guessRecordDelimiter(text) : table.source.delimiter.front();
    QStringList records = splitRecords(text, delimiter);
    records.removeIf([](const QString& record) { return record.isEmpty(); });
    if (records.isEmpty()) return std::nullopt;
    const QStringList first = splitCSVLine(records.first(), delimiter);
    QStringList names;
    for (qsizetype i = 0; i < first.size(); ++i) {
        const QString name = first[i].isEmpty() ? columnLetters(i) : first[i];
        if (names.contains(name))
            return u"The first line names “"_qs + name + u"” twice: every column needs a name of its own."_qs;
        names.append(name);
    }
    return std::nullopt;
}

} // namespace kv::PastedText
