// The readers of SQLite databases and Excel workbooks.

#include "import/TableImport.h"

#include <QFileInfo>

namespace kv::TableImport {

// The declared name is matched by substring and the first rule that fits wins, so the longer names
// stand first: "DATETIME" also contains "date" and "time", and "TIMESTAMP" contains "time".
// "VARCHAR(20)" is lowered to "varchar(20)", contains "char" and gives text. An empty or unknown
// declaration gives no type, and adjustColumn then keeps the guess.
std::optional<ColumnType> columnType(QStringView declared)
{
    const QString type = declared.toString().toLower();
    if (type.isEmpty()) return std::nullopt;
    struct Rule
    {
        std::initializer_list<const char16_t*> parts;
        ColumnType type;
    };
    static const Rule rules[] = {
        {{u"bool"}, ColumnType::boolean},
        {{u"datetime"}, ColumnType::timestamp},
        {{u"timestamp"}, ColumnType::timestamp},
        {{u"date"}, ColumnType::date},
        {{u"time"}, ColumnType::time},
        {{u"int"}, ColumnType::integer},
        {{u"real", u"floa", u"doub", u"dec", u"num"}, ColumnType::decimal},
        {{u"char", u"clob", u"text"}, ColumnType::text},
    };
    for (const auto& rule : rules)
        for (const char16_t* part : rule.parts)
            if (type.contains(QStringView(part))) return rule.type;
    return std::nullopt;
}

Column adjustColumn(Column column, const QString& declared, const SqliteReader::Table& table)
{
    // Set before the early returns below, so a column keeps what it points at even when its
    // declared type is missing or unknown. An id outside the list sets nothing.
    if (column.id >= 0 && column.id < table.references.size())
        column.pointsAt = table.references.at(column.id);
    const auto declaredType = columnType(declared);
    const ColumnType guessed = column.guess.type;
    if (!declaredType) return column;
    // SQLite has no date type of its own, so such values often sit in text columns. A more precise
    // guess therefore wins: a TEXT column guessed as dates stays a date column.
    if (*declaredType == ColumnType::text && guessed != ColumnType::text) return column;
    // An amount is the narrower of the two, and a decimal declaration does not contradict it.
    if (*declaredType == ColumnType::decimal && guessed == ColumnType::amount) return column;
    column.guess.type = *declaredType;
    // The grouping went with the guess that the declaration has just overruled. The scale is kept,
    // except for integers, which have no decimal places.
    column.guess.grouping.reset();
    if (*declaredType == ColumnType::integer) column.guess.scale = 0;
    return column;
}

// Reads the tables one after another, each over its own connection. A failure in one table ends
// the whole reading, with no partial list of candidates.
Result<Reading> readSQLite(const QString& path, const SqliteReader::Budget& budget, const ReadProgress& progress)
{
    const QString fileName = QFileInfo(path).fileName();
    const auto tables = SqliteReader::tables(path, budget);
    if (!tables) return std::unexpected(Failure{tables.error()});
    if (tables->isEmpty()) return std::unexpected(Failure{Failure::NothingInIt{fileName}});

    Reading reading;
    reading.kind = Kind::sqlite;
    reading.fileName = fileName;
    for (const auto& table : *tables) {
        // Called before the table is read, with the number already done: for three tables it gets
        // 0, 1 and 2 of 3. The callback may be empty.
        if (progress) progress(reading.candidates.size(), tables->size());
        // The width is known from the table list, so a table that is too wide is refused before
        // its rows are queried.
        if (auto wide = tooWide(table.columnNames.size(), table.name)) return std::unexpected(*wide);
        auto db = SqliteReader::open(path);
        if (!db) return std::unexpected(Failure{db.error()});
        // Binary cells among the rows the preview shows read as empty: the same read says which
        // columns held them, and the person is told so rather than handed a stand-in that looks
        // like a value.
        const auto read = SqliteReader::queryNotingBinary(
            u"SELECT * FROM %1 LIMIT %2 OFFSET 0"_qs.arg(SqliteReader::quoted(table.name)).arg(previewLimit),
            db->get(), budget, table.name);
        // Released before the result is checked, so a failed query gives up the connection here
        // too. The rows used below are held by the result, not by the connection.
        db->reset();
        if (!read) return std::unexpected(Failure{read.error()});
        const QList<QStringList>& rows = read->rows;
        const QList<bool>& binary = read->binary;
        Candidate candidate = makeCandidate(table.name, cleanNames(table.columnNames), rows, table.rowCount);
        // Bounds the index for both lists. The adjusted list replaces the candidate's columns, so
        // it holds the paired ones only.
        const qsizetype paired = std::min(candidate.columns.size(), table.declared.size());
        QList<Column> adjusted;
        for (qsizetype i = 0; i < paired; ++i)
            adjusted.append(adjustColumn(candidate.columns[i], table.declared[i], table));
        candidate.columns = adjusted;
        // The declared types may have overruled the guesses since makeCandidate ran, so the
        // preview is made again from the raw rows with the final columns.
        candidate.preview = conformRows(rows, candidate);
        QStringList notes;
        if (table.isView) notes.append(u"a view"_qs);
        QStringList blobs;
        // Names the columns as the candidate shows them, after cleaning. Two such columns, photo
        // and scan, give "photo, scan hold binary data, which comes in empty".
        for (qsizetype i = 0; i < binary.size() && i < candidate.columns.size(); ++i)
            if (binary[i]) blobs.append(candidate.columns[i].name);
        if (!blobs.isEmpty())
            notes.append(blobs.join(u", "_qs) + (blobs.size() == 1 ? u" holds"_qs : u" hold"_qs) +
                         u" binary data, which comes in empty"_qs);
        candidate.note = notes.join(u" · "_qs);
        reading.candidates.append(std::move(candidate));
    }
    const qsizetype count = reading.candidates.size();
    reading.note = u"%1 table%2"_qs.arg(count).arg(count == 1 ? "" : "s");
    return reading;
}

namespace {

// Cells of nothing but white space count as empty, so stray blanks do not hide a title row.
qsizetype filledCells(const QStringList& row)
{
    return std::ranges::count_if(row, [](const QString& cell) { return !cell.trimmed().isEmpty(); });
}

} // namespace

qsizetype titleRowsAbove(const QList<QStringList>& rows)
{
    // A title or two, each a row of one filled cell, over a header of two columns or more.
    constexpr qsizetype mostTitles = 3;
    // The loop stops one row short of the end, so a row is left to be the header. With the rows
    // "Report", then "Name | Qty", then data, the count stops at 1 and the second row is tested as
    // the header.
    qsizetype titles = 0;
    while (titles < mostTitles && titles + 1 < rows.size() && filledCells(rows[titles]) == 1) ++titles;
    if (titles == 0 || titles >= rows.size()) return 0;
    const QStringList& header = rows[titles];
    // Without a proper header below them the single cells may be data, so nothing is taken off.
    // The same happens when a blank row follows the title, as it has no filled cell.
    if (filledCells(header) < 2 || !headerNames(header).isHeader) return 0;
    return titles;
}

Result<Reading> readExcel(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    auto bytes = wholeFile(path);
    if (!bytes) return std::unexpected(bytes.error());
    const auto workbook = XlsxReader::open(std::move(*bytes));
    if (!workbook) return std::unexpected(Failure{workbook.error()});

    Reading reading;
    reading.kind = Kind::excel;
    reading.fileName = fileName;
    // Two sheets whose names clean to the same table name still give two candidates.
    QHash<QString, int> counts;
    // Both outlive the loop, as uniqueName has to know the names given to earlier sheets.
    QSet<QString> taken;
    for (const auto& sheet : workbook->sheets) {
        // One row more than the preview needs, as the header is taken off below.
        auto read = XlsxReader::rows(sheet.path, *workbook, previewLimit + 1);
        if (!read) return std::unexpected(Failure{read.error()});
        QList<QStringList> rows = std::move(read->rows);
        if (rows.isEmpty()) continue;
        // A title above the header (one filled cell, often merged across the columns) is no row of
        // the table: with it the header would be read as data and every column as text.
        const qsizetype titles = titleRowsAbove(rows);
        QStringList titleTexts;
        for (qsizetype i = 0; i < titles; ++i)
            for (const QString& cell : rows[i])
                if (!cell.trimmed().isEmpty()) titleTexts.append(u"“"_qs + cell.trimmed() + u"”"_qs);
        // titleRowsAbove counts only rows that have another below them, so at least one row is
        // left for the header test.
        rows.remove(0, titles);
        const auto header = headerNames(rows.first());
        if (auto refused = tooLongName(header.names, sheet.name)) return std::unexpected(*refused);
        if (header.isHeader) rows.removeFirst();
        // The total counts every row of the sheet, not only those kept for the preview.
        const qint64 total = read->rowCount - titles - (header.isHeader ? 1 : 0);
        Candidate candidate =
            makeCandidate(uniqueName(tableName(sheet.name), counts, taken), header.names, rows, total);
        candidate.sheetPath = sheet.path;
        candidate.hasHeader = header.isHeader;
        // A formula cell's row counts from the sheet's first row: the title rows and the header go.
        for (const QPoint& cell : read->formulaCells) {
            // With one title and a header, a formula cell in row 5 lands in preview row 3. Cells
            // in the rows taken off come out negative and are dropped, as are those past the
            // preview.
            const int row = cell.y() - int(titles) - (header.isHeader ? 1 : 0);
            if (row >= 0 && row < candidate.preview.size()) candidate.formulaCells.insert(QPoint(cell.x(), row));
        }
        candidate.titleRows = titles;
        // A title count above 0 needs a row that headerNames accepts, so the text about lettered
        // columns does not meet the title text below.
        QString headerPart = header.isHeader ? candidate.note : u"no header row — columns are lettered"_qs;
        if (titles > 0) {
            const QString title = u"the title "_qs + titleTexts.join(u", "_qs) + u" above the header is left out"_qs;
            headerPart = headerPart.isEmpty() ? title : title + u" · "_qs + headerPart;
        }
        const qint64 formulas = read->formulasWithoutValues;
        QString formulaPart;
        if (formulas > 0)
            formulaPart =
                u"%1 cell%2 hold a formula and no result — whatever wrote this workbook saved none"_qs
                    .arg(formulas)
                    .arg(formulas == 1 ? "" : "s");
        if (formulaPart.isEmpty())
            candidate.note = headerPart;
        else if (headerPart.isEmpty())
            candidate.note = formulaPart;
        else
            candidate.note = headerPart + u" · "_qs + formulaPart;
        reading.candidates.append(std::move(candidate));
    }
    // Empty sheets were skipped, so a workbook can have sheets and still end here.
    if (reading.candidates.isEmpty()) return std::unexpected(Failure{Failure::NothingInIt{fileName}});
    const qsizetype count = reading.candidates.size();
    reading.note = u"%1 sheet%2"_qs.arg(count).arg(count == 1 ? "" : "s");
    return reading;
}

} // namespace kv::TableImport
