/*
 * Searches lists of records by cell text or by whole record, and turns records into numbers or
 * list rows. The functions keep no state and answer with copies, values or positions, with nullopt
 * where nothing is found or no column is given. They differ in how strictly they compare: many
 * ignore letter case, while indexOfRecordWithCell respects it. They also differ on a missing
 * column, which often reads as empty text but sometimes rules a record out.
 */
#include "core/models/records/RecordQueries.h"

#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/project/Formula.h"
#include "core/models/records/FormColumns.h"

namespace kv {

namespace {

// Letter case counts, but an accented letter equals its base letter followed by the combining
// accent. Normalising is skipped when the texts are already identical.
bool sameComposedText(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace

QList<Record> recordsWhereCellEquals(const QList<Record>& records, const QString& column,
                                     const QString& value)
{
    QList<Record> out;
    for (const Record& record : records)
        if (equalIgnoringCase(record.value(column), value)) out.append(record);
    return out;
}

QList<Record> recordsWhereCellContains(const QList<Record>& records, const QString& column,
                                       const QString& text)
{
    QList<Record> out;
    if (text.isEmpty()) return out;
    for (const Record& record : records)
        if (containsIgnoringCase(record.value(column), text)) out.append(record);
    return out;
}

// The map is walked in key order, so if both "Name" and "name" exist, the value of "Name" is
// returned. No match gives a null string, which compares equal to an empty cell.
QString recordValueIgnoringCase(const Record& record, const QString& name)
{
    for (auto it = record.begin(); it != record.end(); ++it)
        if (equalIgnoringCase(it.key(), name)) return it.value();
    return QString();
}

std::optional<qsizetype> indexOfRecord(const QList<Record>& rows, const Record& record)
{
    // Whole maps are compared, so a record with an extra column holding empty text does not match
    // here, unlike in indexOfShownRecord.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows.at(i) == record) return i;
    return std::nullopt;
}

std::optional<qsizetype> indexOfShownRecord(const QList<Record>& rows, const Record& shown)
{
    // Checks only the columns of a, reading one missing from b as empty; hence the call in both
    // directions below. {A: 1} holds against {A: 1, B: 2}, but the reverse fails on B, whereas an
    // empty B would match.
    const auto holds = [](const Record& a, const Record& b) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (it.value() != b.value(it.key())) return false;
        return true;
    };
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (holds(rows.at(i), shown) && holds(shown, rows.at(i))) return i;
    return std::nullopt;
}

// Occurrence counts from zero among equal rows, and the last match is returned when there are
// fewer. With matches at rows 1 and 4, occurrence 0 gives 1, while 1 or anything higher gives 4.
std::optional<qsizetype> indexOfShownRecord(const QList<Record>& rows, const Record& shown, qsizetype occurrence)
{
    std::optional<qsizetype> found;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A list of one row reuses the comparison above; only whether it matched matters, as the
        // index inside that list is 0.
        const auto at = indexOfShownRecord({rows.at(i)}, shown);
        if (!at) continue;
        found = i;
        if (occurrence-- <= 0) break;
    }
    return found;
}

std::optional<qsizetype> indexOfRecordWithCell(const QList<Record>& records, const QString& column,
                                               const QString& value)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        const auto cell = records.at(i).constFind(column);
        // The column must exist in the record, so an empty value does not match a record that
        // lacks it.
        if (cell != records.at(i).constEnd() && sameComposedText(*cell, value)) return i;
    }
    return std::nullopt;
}

std::optional<Record> firstRecordWhereCellEquals(const QList<Record>& records, const QString& column,
                                                 const QString& value)
{
    for (const Record& record : records)
        if (equalIgnoringCase(record.value(column), value)) return record;
    return std::nullopt;
}

std::optional<QList<Record>> recordsWhereCellEqualsIfColumn(const std::optional<QString>& column,
                                                            const QList<Record>& records,
                                                            const QString& value)
{
    // No column gives nullopt, which callers can tell from an empty list, meaning the column was
    // searched without a match.
    if (!column) return std::nullopt;
    return recordsWhereCellEquals(records, *column, value);
}

QList<double> columnNumbers(const QList<Record>& records, const QString& column)
{
    QList<double> out;
    out.reserve(records.size());
    // One number is appended per record, so positions match the records; a missing column passes
    // empty text to readNumber.
    for (const Record& record : records)
        out.append(Formula::readNumber(record.value(column)));
    return out;
}

QList<QStringList> listRowsForRecords(const QList<Record>& records, const QStringList& columns,
                                      const KelvasterObject& target)
{
    QList<QStringList> rows;
    rows.reserve(records.size());
    for (const Record& record : records) {
        QStringList row;
        row.reserve(columns.size());
        // Cells follow the order of the given columns, not the map's key order, and a missing
        // column becomes an empty cell that holds its place.
        for (const QString& column : columns)
            row.append(record.value(column));
        rows.append(std::move(row));
    }
    return paddedListRows(std::move(rows), target);
}

std::optional<qsizetype> indexOfTextIgnoringCase(const QStringList& texts, const QString& value)
{
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (equalIgnoringCase(texts.at(i), value)) return i;
    return std::nullopt;
}

std::optional<qsizetype> tabIndexForScreen(const QList<std::shared_ptr<KTabItem>>& items,
                                           const KScreen& screen)
{
    // A tab without a linked screen is passed over before the id is read; if several tabs link to
    // the screen, the first one counts.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i)->linkedScreenID && *items.at(i)->linkedScreenID == screen.id) return i;
    return std::nullopt;
}

} // namespace kv
