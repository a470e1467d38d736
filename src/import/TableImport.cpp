/*
 * Turns a file of one of several kinds into tables ready to import. Reading starts with the head
 * of the file, from which, together with the extension, the kind is settled and the matching
 * reader chosen. The other functions shape what was read: names are taken from a first row or
 * lettered, made unique and checked against limits, and makeCandidate guesses a type for each
 * column and conforms a preview to the guesses. Rows may be of uneven length throughout, so cells
 * are matched to columns by position alone.
 */
#include "import/TableImport.h"
#include "core/values/TextRules.h"

#include "core/values/CellText.h"
#include "core/values/CsvText.h"
#include "core/values/DecimalText.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QLocale>
#include <QFileInfo>

namespace kv::TableImport {

// The visitor has one overload per reason and no catch-all, so a new reason does not compile until
// it is given a sentence.
QString Failure::sentence() const
{
    struct Visitor
    {
        QString operator()(const UnknownKind& f) const
        {
            return u"There is no reader for a .%1 file."_qs.arg(f.extension);
        }
        QString operator()(const NothingInIt& f) const
        {
            return u"%1 holds no rows this can read."_qs.arg(f.fileName);
        }
        QString operator()(const FileError& f) const { return u"%1: %2."_qs.arg(f.fileName, f.reason); }
        QString operator()(const DataSourceError& f) const { return f.description(); }
        QString operator()(const UnsafeName& f) const { return f.sentence; }
        QString operator()(const TooLong& f) const { return f.sentence; }
        QString operator()(const SqliteReader::Failure& f) const { return f.sentence(); }
        QString operator()(const XlsxReader::Failure& f) const { return f.sentence(); }
        QString operator()(const ZipReader::Failure& f) const { return f.sentence(); }
        QString operator()(const Stopped&) const { return u"The import was stopped."_qs; }
    };
    return std::visit(Visitor{}, reason);
}

QStringList Candidate::columnNames() const
{
    QStringList names;
    for (const auto& column : columns)
        names.append(column.name);
    return names;
}

// The extension decides before the contents do: a .txt file that begins with a brace is still
// delimited text. The head counts only for other extensions, and without one the answer is then
// empty.
std::optional<Kind> sniff(const QString& path, std::optional<QByteArrayView> head)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"csv" || extension == u"tsv" || extension == u"txt") return Kind::delimited;
    if (extension == u"json") return Kind::json;
    if (extension == u"sqlite" || extension == u"sqlite3" || extension == u"db") return Kind::sqlite;
    if (extension == u"xlsx") return Kind::excel;
    if (!head || head->isEmpty()) return std::nullopt;
    if (SqliteReader::looksLikeDatabase(*head)) return Kind::sqlite;
    // These two letters begin any zip archive, which is what a workbook is, so an archive of
    // another sort with an unknown extension is also answered as Excel.
    if (head->size() >= 2 && head->at(0) == 'P' && head->at(1) == 'K') return Kind::excel;
    // Only the very first byte is looked at; JSON that starts with a blank or a byte order mark is
    // not recognised without its extension.
    if (head->at(0) == '{' || head->at(0) == '[') return Kind::json;
    return std::nullopt;
}

Result<Reading> read(const QString& path, const SqliteReader::Budget& budget, const ReadProgress& progress)
{
    QFile file(path);
    if (const auto opened = RegularFile::open(file); !opened)
        return std::unexpected(Failure{Failure::FileError{QFileInfo(path).fileName(), opened.error()}});
    // A read allocates what it is asked for: ask for no more than the file holds.
    const QByteArray head = file.read(file.size() > 0 ? std::min<qint64>(headSize, file.size()) : headSize);
    // A failed read gives back an empty or short head, which would otherwise pass for the contents
    // of the file.
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(Failure{Failure::FileError{QFileInfo(path).fileName(), file.errorString()}});
    file.close();

    const auto kind = sniff(path, QByteArrayView(head));
    if (!kind) {
        const QString extension = QFileInfo(path).suffix();
        // The question mark stands in for a missing extension, so that the sentence still has
        // something to name.
        return std::unexpected(Failure{Failure::UnknownKind{extension.isEmpty() ? u"?"_qs : extension}});
    }
    switch (*kind) {
    case Kind::delimited:
        return readDelimited(path, head);
    case Kind::json:
        return readJSON(path);
    case Kind::sqlite:
        return readSQLite(path, budget, progress);
    case Kind::excel:
        return readExcel(path);
    }
    return std::unexpected(Failure{Failure::UnknownKind{u"?"_qs}});
}

// A single blank or non-text cell makes the whole row count as data, and then every column gets a
// letter: "Name" beside an empty cell does not keep its name. Each cell is guessed alone and under
// an empty column name, so neither its neighbours nor a name sway the guess. A row without cells
// passes as a header with no names.
HeaderNames headerNames(const QStringList& firstRow)
{
    for (const auto& cell : firstRow) {
        if (trimBlanks(cell).isEmpty() || ColumnGuess::guess(QString(), {cell}).type != ColumnType::text) {
            HeaderNames letters;
            for (qsizetype i = 0; i < firstRow.size(); ++i)
                letters.names.append(columnLetters(i));
            return letters;
        }
    }
    return {cleanNames(firstRow), true};
}

// The caller keeps both containers for the length of one list of names. `taken` holds the keys of
// all names given out, `counts` the last number tried for a name, so that many repeats do not each
// count up from 2 again. The names a, a 2, a come out as a, a 2, a 3.
QString uniqueName(const QString& name, QHash<QString, int>& counts, QSet<QString>& taken)
{
    const QString key = nameKey(name);
    if (!taken.contains(key)) {
        counts.insert(key, 1);
        taken.insert(key);
        return name;
    }
    // The numbered name may itself be taken already ("a", "a", "a 2"): count on until it is free.
    int count = counts.value(key, 1);
    QString candidate;
    do {
        ++count;
        candidate = name + u' ' + QString::number(count);
    } while (taken.contains(nameKey(candidate)));
    counts.insert(key, count);
    taken.insert(nameKey(candidate));
    return candidate;
}

// The result has one name for each cell, in the same order, so positions still match the columns.
// A letter given to a blank cell goes through uniqueName as well, since another column may really
// bear that name.
QStringList cleanNames(const QStringList& cells)
{
    QHash<QString, int> counts;
    QSet<QString> taken;
    QStringList names;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QString name = trimBlanks(cells[i]).toString();
        if (name.isEmpty()) name = columnLetters(i);
        names.append(uniqueName(name, counts, taken));
    }
    return names;
}

// An empty answer means the width is fine; exactly maxColumns still passes.
std::optional<Failure> tooWide(qsizetype columns, const QString& where)
{
    if (columns <= maxColumns) return std::nullopt;
    return Failure{Failure::TooLong{
        u"%1 has %2 columns, and a table here has at most %3 — as many as an SQLite table holds, far more than "
        "a phone app shows, and each one a field in the app's code. Nothing was imported."_qs
            .arg(where, QLocale(QLocale::English).toString(columns), QLocale(QLocale::English).toString(maxColumns))}};
}

std::optional<Failure> tooLongName(const QStringList& names, const QString& where)
{
    // The width comes first, so an overlong list is refused without walking its names.
    if (auto wide = tooWide(names.size(), where)) return wide;
    for (const QString& name : names)
        if (name.size() > maxNameLength)
            return Failure{Failure::TooLong{
                u"A column name in %1 is longer than %2 characters; a table like that is not read here."_qs
                    .arg(where, QLocale(QLocale::English).toString(maxNameLength))}};
    return std::nullopt;
}

// Joins the words of the text, each with its first letter raised and the rest left alone; anything
// but a letter or number ends a word. "sales report-2024" gives SalesReport2024, "2024 sales"
// gives Table2024Sales, and a text of dashes only gives Imported.
QString tableName(QStringView text)
{
    QString result;
    QString word;
    const auto flush = [&] {
        if (word.isEmpty()) return;
        // A first letter outside the basic plane takes two units; raising only one of them would
        // split the pair.
        const qsizetype firstLength = word.front().isHighSurrogate() && word.size() > 1 ? 2 : 1;
        result += word.left(firstLength).toUpper() + word.mid(firstLength);
        word.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Half of a surrogate pair standing alone is taken as its own code point, which is no
        // letter, so it separates words.
        const char32_t codePoint =
            QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                ? QChar::surrogateToUcs4(text[i], text[i + 1])
                : text[i].unicode();
        const qsizetype width = codePoint > 0xFFFF ? 2 : 1;
        if (QChar::isLetterOrNumber(codePoint))
            word += text.mid(i, width);
        else
            flush();
        i += width - 1;
    }
    flush();
    if (result.isEmpty()) return u"Imported"_qs;
    if (result.front().isDigit()) result.prepend(u"Table");
    return result;
}

// A cell that does not fit its column's type comes back exactly as it was, blanks and separators
// included, so nothing is lost to a wrong guess. Only a blank cell is always emptied.
QString conformCell(const QString& cell, const ColumnGuess& guess)
{
    const QString trimmed = cell.trimmed();
    if (trimmed.isEmpty()) return {};
    // A text that does not read as a timestamp goes on to the general conversion at the end.
    if (guess.type == ColumnType::timestamp)
        if (auto stamp = ColumnGuess::timestampText(trimmed)) return *stamp;
    // A yes/no cell stays as it was written ("x", "ja", "✓"): every reader of the column takes each
    // of them, and the person's own mark survives the copy.
    if (guess.type == ColumnType::text || guess.type == ColumnType::boolean) return cell;
    QString plain = trimmed;
    // With a comma as the grouping mark, 1,234.5 goes on as 1234.5. The mark is dropped only from
    // this working copy.
    if (guess.grouping) plain.remove(*guess.grouping);
    // Numbers keep every digit they came with: the guessed scale only pads, it never rounds.
    if (isNumeric(guess.type)) {
        if (auto exact = exactDecimalText(plain, guess.type == ColumnType::integer ? 0 : guess.scale))
            return *exact;
        return cell;
    }
    if (auto canonical = canonicalText(guess.type, plain, guess.scale)) return *canonical;
    return cell;
}

// An integer has no decimals, so its scale goes back to 0; everything else in the guess, such as
// the grouping mark, is carried over.
ColumnGuess retyped(ColumnGuess guess, ColumnType type)
{
    if (guess.type == type) return guess;
    guess.type = type;
    if (type == ColumnType::integer) guess.scale = 0;
    return guess;
}

// Every row comes out with exactly as many cells as there are columns: a short one is filled with
// empty cells, and cells past the last column are dropped.
QList<QStringList> conformRows(const QList<QStringList>& rows, const Candidate& candidate)
{
    QList<QStringList> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        QStringList cells;
        cells.reserve(candidate.columns.size());
        for (qsizetype i = 0; i < candidate.columns.size(); ++i)
            cells.append(conformCell(i < row.size() ? row[i] : QString(), candidate.columns[i].guess));
        out.append(std::move(cells));
    }
    return out;
}

// The table is as wide as its widest row or its names, whichever is more: three names and a row of
// five cells give five columns, the last two lettered. Types are guessed from all the rows passed
// in, not only from those in the preview.
Candidate makeCandidate(const QString& name, const QStringList& names, const QList<QStringList>& rows,
                        qint64 total)
{
    qsizetype width = names.size();
    for (const auto& row : rows)
        width = std::max(width, row.size());
    QStringList allNames = names;
    if (allNames.size() < width) {
        // Lettered names for the extra positions, kept apart from the names already there.
        QHash<QString, int> counts;
        QSet<QString> taken;
        for (const auto& n : names) {
            counts.insert(n.toLower(), 1);
            taken.insert(n.toLower());
        }
        for (qsizetype i = names.size(); i < width; ++i)
            allNames.append(uniqueName(columnLetters(i), counts, taken));
    }
    Candidate candidate;
    candidate.name = name;
    for (qsizetype i = 0; i < allNames.size(); ++i) {
        QStringList values;
        // A row too short for this column adds no value at all, so the guess rests on cells that
        // are really there.
        for (const auto& row : rows)
            if (i < row.size()) values.append(row[i]);
        candidate.columns.append({i, allNames[i], ColumnGuess::guess(allNames[i], values), QString()});
    }
    candidate.previewAsRead = rows.first(std::min<qsizetype>(rows.size(), previewLimit));
    // Needs the finished columns, as each cell is conformed to its column's guess; the cells as
    // read stay beside the result.
    candidate.preview = conformRows(candidate.previewAsRead, candidate);
    // The total is never less than the rows on show: a total of 0 passed with three preview rows
    // becomes 3.
    candidate.total = std::max<qint64>(total, candidate.preview.size());
    return candidate;
}

} // namespace kv::TableImport
