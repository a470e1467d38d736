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
    records.removeIf([](const QString& record) { return record.isEmpty(); });
    if (records.isEmpty()) return std::nullopt;
    const QStringList first = splitCSVLine(records.first(), delimiter);
    // As wide as the import readers allow, with their sentence.
    if (const auto wide = TableImport::tooWide(first.size(), u"The pasted text"_qs)) return wide->sentence();
    QSet<QString> names;
    names.reserve(first.size());
    for (qsizetype i = 0; i < first.size(); ++i) {
        const QString name = first[i].isEmpty() ? columnLetters(i) : first[i];
        if (names.contains(name))
            return u"The first line names “"_qs + name + u"” twice: every column needs a name of its own."_qs;
        names.insert(name);
    }
    return std::nullopt;
}

} // namespace kv::PastedText
