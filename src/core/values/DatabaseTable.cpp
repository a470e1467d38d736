/*
 * Works on one table's columns and sample rows: fits rows to the column count, takes in pasted
 * text, converts the table to and from JSON, hashes it and checks its write-back settings. A paste
 * runs in a fixed order: the text is cut into records, the first one is matched against or turned
 * into columns, text columns get a guessed type, and then cells are converted by those types and
 * rows are fitted. The sample rows are replaced at the very end, once every row is ready.
 */
#include "core/values/DatabaseTable.h"
#include "core/values/TextRules.h"

#include "core/values/CellText.h"
#include "core/values/ColumnGuess.h"
#include "core/values/CsvText.h"
#include "core/values/JsonWriter.h"

#include <QHash>

namespace kv {

QStringList DatabaseTable::columnNames() const
{
    QStringList out;
    out.reserve(columns.size());
    for (const DatabaseColumn& c : columns)
        out.append(c.name);
    return out;
}

// The width is at least 1, so without columns the row "a", "b" becomes just "a", and an empty row
// becomes one empty cell. With three columns, "a" gains two empty cells.
QStringList DatabaseTable::fitRow(const QStringList& row) const
{
    const qsizetype width = std::max<qsizetype>(columns.size(), 1);
    QStringList out = row.mid(0, width);
    while (out.size() < width)
        out.append(QString());
    return out;
}

bool DatabaseTable::replaceLoneSurrogates()
{
    bool changed = false;
    for (QStringList& row : sampleRows)
        for (QString& cell : row)
            if (holdsLoneSurrogate(cell)) {
                cell = withoutLoneSurrogates(cell);
                changed = true;
            }
    return changed;
}

void DatabaseTable::pasteRows(QStringView text)
{
    // Records are cut quote-aware, so a quoted cell holding a line break stays one cell, and the
    // delimiter is guessed once for the whole paste.
    const QChar delimiter =
        source.delimiter.isEmpty() ? guessRecordDelimiter(text) : source.delimiter.front();
    QStringList lines = splitRecords(text, delimiter);
    // Blank records go before the header test, so an empty line at the top of the paste is not
    // taken for the header.
    lines.removeIf([delimiter](const QString& record) { return isBlankRecord(record, delimiter); });
    if (lines.isEmpty()) return;

    const QStringList first = splitCSVLine(lines.front(), delimiter);
    const QStringList names = columnNames();
    // A header needs the same number of names in the same order, apart from letter case. If the
    // table has columns and the first line differs, that line stays as data.
    const bool isHeader = first.size() == names.size() &&
                          std::ranges::equal(first, names, [](const QString& a, const QString& b) {
                              return a.toLower() == b.toLower();
                          });
    if (isHeader) {
        lines.removeFirst();
    } else if (columns.isEmpty()) {
        for (qsizetype i = 0; i < first.size(); ++i) {
            DatabaseColumn column;
            // An unnamed heading is given letters derived from its position, so the column does
            // not start out nameless.
            column.name = first[i].isEmpty() ? columnLetters(i) : first[i];
            columns.append(column);
        }
        lines.removeFirst();
    }

    QList<QStringList> rows;
    rows.reserve(lines.size());
    for (const QString& line : lines)
        rows.append(splitCSVLine(line, delimiter));

    // Types must be settled before the conversion below, which reads each column's type and scale.
    // Columns that are already typed keep both, and a row too short to reach a column adds no
    // value to its guess.
    for (qsizetype c = 0; c < columns.size(); ++c) {
        DatabaseColumn& column = columns[c];
        if (column.type != ColumnType::text) continue;
        QStringList values;
        for (const QStringList& row : rows)
            if (c < row.size()) values.append(row[c]);
        const ColumnGuess guess = ColumnGuess::guess(column.name, values);
        column.type = guess.type;
        column.scale = guess.scale;
    }

    for (QStringList& row : rows) {
        // Cells beyond the last column are not converted, because fitRow cuts them off afterwards.
        for (qsizetype c = 0; c < row.size() && c < columns.size(); ++c) {
            const DatabaseColumn& column = columns[c];
            const QString trimmed = row[c].trimmed();
            // A cell of spaces alone is emptied in text columns too, while other text cells keep
            // their outer spaces: the trimmed copy is not stored for them.
            if (trimmed.isEmpty()) {
                row[c] = QString();
                continue;
            }
            if (column.type == ColumnType::text) continue;
            if (column.type == ColumnType::timestamp) {
                // Timestamps try their own reader first; when it gives nothing, the general
                // conversion below still gets its turn.
                if (auto stamp = ColumnGuess::timestampText(trimmed)) {
                    row[c] = *stamp;
                    continue;
                }
            }
            // A cell that does not fit its column stays as pasted, for the person to see and mend.
            if (auto stored = canonicalText(column.type, trimmed, column.scale)) row[c] = *stored;
        }
        row = fitRow(row);
    }
    // A paste holding only a header line arrives here with no rows, and so clears the sample rows.
    sampleRows = std::move(rows);
}

DatabaseTable DatabaseTable::decode(JsonReader& reader)
{
    DatabaseTable out;
    out.id = reader.uuidOrNew(u"id");
    out.name = reader.requiredString(u"name");
    out.columns = reader.objectList(u"columns", DatabaseColumn::decode);
    out.source = reader.optObject(u"source", TableSource::decode).value_or(TableSource{});
    out.sampleRows = reader.textRows(u"sampleRows");
    return out;
}

QJsonObject DatabaseTable::encode() const
{
    JsonWriter w;
    encodeFields(w);
    return w.take();
}

// The keys must stay the same as those decode asks for, or a saved table would not read back
// whole.
void DatabaseTable::encodeFields(JsonWriter& w) const
{
    w.set(u"id", id);
    w.set(u"name", name);
    w.setList(u"columns", columns, [](const DatabaseColumn& c) { return c.encode(); });
    w.set(u"source", source.encode());
    w.set(u"sampleRows", sampleRows);
}

// Cells are mixed in as one run without row borders, so one row "a", "b" and two rows "a" and "b"
// give the same hash. That is allowed, since equality still tells them apart.
size_t qHash(const DatabaseTable& table, size_t seed)
{
    seed = qHashMulti(seed, table.id, table.name, table.source);
    for (const DatabaseColumn& c : table.columns)
        seed = qHash(c, seed);
    for (const QStringList& row : table.sampleRows)
        for (const QString& cell : row)
            seed = qHashMulti(seed, cell);
    return seed;
}

namespace {

bool hasColumnNamed(const DatabaseTable& table, const QString& name)
{
    return std::ranges::any_of(table.columns, [&](const DatabaseColumn& c) {
        return c.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

// The checks run from general to specific and the first problem found is returned, so the key
// column is known to exist before the destination's own rules are looked at.
std::optional<QString> DatabaseTable::writeBackProblem() const
{
    const WriteBack& writeBack = source.writeBack;
    using Destination = WriteBack::Destination;
    if (writeBack.to == Destination::none) return std::nullopt;
    if (writeBack.keyColumn.isEmpty())
        return name +
               u" writes back but names no key column — nothing says which row the other side means."_qs;
    if (!hasColumnNamed(*this, writeBack.keyColumn))
        return name + u" writes back on the column "_qs + writeBack.keyColumn +
               u", which the table does not have."_qs;
    switch (writeBack.to) {
    case Destination::cloud:
        if (source.kind == TableSource::Kind::cloud) return std::nullopt;
        return name + u" writes back to iCloud but does not read from it — the rows would go "
                      "up and never come down."_qs;
    case Destination::calendar:
        // The changed column is optional: left empty it is no problem, but once named it must
        // exist.
        if (writeBack.changedColumn.isEmpty() || hasColumnNamed(*this, writeBack.changedColumn))
            return std::nullopt;
        return name + u" watches the column "_qs + writeBack.changedColumn +
               u" for changes, which the table does not have."_qs;
    case Destination::web:
        // Either address will do, the write-back's own or the one the source reads from.
        if (!writeBack.address.isEmpty() || !source.url.isEmpty()) return std::nullopt;
        return name + u" writes back to the web with no address."_qs;
    case Destination::none:
        break;
    }
    return std::nullopt;
}

} // namespace kv
