#pragma once

// Bringing outside data into a project: recognising an imported file's kind, reading its tables
// into candidates (columns with guessed types, preview rows, totals and notes), and later copying
// a chosen candidate's rows into a project table or a data file beside the project.

#include "core/values/ColumnGuess.h"
#include "core/values/DatabaseTable.h"
#include "core/values/EnumTable.h"
#include "core/values/JsonTextBounds.h"
#include "import/SqliteReader.h"
#include "import/XlsxReader.h"
#include "import/ZipReader.h"
#include "storage/DataSourceError.h"

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QSet>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>
#include <variant>

namespace kv::TableImport {

enum class Kind { delimited, json, sqlite, excel };

// Why an import failed. The readers' own failures pass through unchanged.
struct Failure
{
    struct UnknownKind
    {
        QString extension; // "?" for a file without one
        bool operator==(const UnknownKind&) const = default;
    };
    struct NothingInIt
    {
        QString fileName;
        bool operator==(const NothingInIt&) const = default;
    };
    // A file that could not be opened, read or written, with the system's reason.
    struct FileError
    {
        QString fileName;
        QString reason;
        bool operator==(const FileError&) const = default;
    };
    // A data file name that cannot be used safely.
    struct UnsafeName
    {
        QString sentence;
        bool operator==(const UnsafeName&) const = default;
    };
    // A line, cell or name far longer than any table holds: the file is refused, not held.
    struct TooLong
    {
        QString sentence;
        bool operator==(const TooLong&) const = default;
    };

    // The copy was stopped by its owner before it ended.
    struct Stopped
    {
        bool operator==(const Stopped&) const = default;
    };

    std::variant<UnknownKind, NothingInIt, FileError, DataSourceError, UnsafeName, TooLong,
                 SqliteReader::Failure, XlsxReader::Failure, ZipReader::Failure, Stopped>
        reason;

    QString sentence() const;

    bool operator==(const Failure&) const = default;
};

template <class T> using Result = std::expected<T, Failure>;

struct Column
{
    qint64 id = 0; // the position in the candidate
    QString name;
    ColumnGuess guess;
    QString pointsAt; // the table a foreign key points at (databases only)

    bool operator==(const Column&) const = default;
};

struct Candidate
{
    QString name;
    QList<Column> columns;
    QList<QStringList> preview; // at most previewLimit rows, one conformed cell per column
    // The same rows as the file gave them, so that a column given another type shows what the
    // import will make of its cells under that type.
    QList<QStringList> previewAsRead;
    qint64 total = 0;
    QString note;
    QString sheetPath; // the workbook member the rows come from (workbooks only)
    // Whether the first row of the sheet was taken as the header (workbooks only); reading the
    // rows again skips it only then, whatever the note says.
    bool hasHeader = true;
    // The cells of the preview that hold a formula and no result, as (column, row) (workbooks
    // only): such a cell comes in empty.
    QSet<QPoint> formulaCells;
    // The rows above the header that hold a title alone (one filled cell, a merged title row), left
    // out (workbooks only); reading the rows again skips them too.
    qint64 titleRows = 0;

    bool operator==(const Candidate&) const = default;

    QStringList columnNames() const;
};

struct Reading
{
    Kind kind = Kind::delimited;
    QString fileName;
    QList<Candidate> candidates;
    QString note;
    QString delimiter; // delimited text only
    bool hasHeader = true;

    bool operator==(const Reading&) const = default;
};

inline constexpr qint64 headSize = 524288;
// Far beyond any real column name or cell: longer ones are refused with a sentence, not held. A
// name is no longer than a project file keeps one.
inline constexpr qsizetype maxNameLength = JsonTextBounds::longestName;
inline constexpr qsizetype maxCellLength = 1 << 20;
// The most columns a table may have: as many as an SQLite table holds by default
// (SQLITE_MAX_COLUMN), where the phone app's tables are far narrower, and each column becomes a
// field of the app's code. A wider file is refused with a sentence, not shown or held.
inline constexpr qsizetype maxColumns = 2000;
inline constexpr qint64 previewLimit = 300;
inline constexpr qint64 chunkSize = 262144;

// --- Reading a file into candidates

// How far a reading has come: the tables of a database read so far, of how many.
using ReadProgress = std::function<void(qint64 done, qint64 total)>;

// A database's statements run under `budget` (see SqliteReader::Budget) and are counted to
// `progress`; other kinds ignore both.
Result<Reading> read(const QString& path, const SqliteReader::Budget& budget = {}, const ReadProgress& progress = {});

// The kind by the extension first, then by the first bytes when they are given.
std::optional<Kind> sniff(const QString& path, std::optional<QByteArrayView> head = std::nullopt);

struct HeaderNames
{
    QStringList names;
    bool isHeader = false;
};
HeaderNames headerNames(const QStringList& firstRow);
// How many rows at the top of a sheet are a title above its header: rows of one filled cell (a
// merged title row) over a row that reads as a header of two columns or more; 0 when there are none.
qsizetype titleRowsAbove(const QList<QStringList>& rows);

// Trimmed, never empty, unique regardless of letter case ("Name", "name" → "Name", "name 2").
QStringList cleanNames(const QStringList& cells);

// The name, or the name followed by a number, not yet among `taken` (lower-cased); records it.
QString uniqueName(const QString& name, QHash<QString, int>& counts, QSet<QString>& taken);

// A failure naming where the too long column name stands, when one of the names is too long, or
// saying how many columns there are when they are more than maxColumns.
std::optional<Failure> tooLongName(const QStringList& names, const QString& where);
std::optional<Failure> tooWide(qsizetype columns, const QString& where);

// "customer list" → "CustomerList", "2024-sales" → "Table2024Sales", "-" → "Imported".
QString tableName(QStringView text);

Candidate makeCandidate(const QString& name, const QStringList& names, const QList<QStringList>& rows,
                        qint64 total);
QString conformCell(const QString& cell, const ColumnGuess& guess);
// The guess of a column the person gave another type: an integer keeps no places.
ColumnGuess retyped(ColumnGuess guess, ColumnType type);
QList<QStringList> conformRows(const QList<QStringList>& rows, const Candidate& candidate);

// --- The readers

Result<Reading> readDelimited(const QString& path, const QByteArray& head);
Result<Reading> readJSON(const QString& path);
// The same for a file's bytes already in memory.
Result<Reading> readJSONBytes(const QString& fileName, const QByteArray& bytes);
Result<Reading> readSQLite(const QString& path, const SqliteReader::Budget& budget = {},
                           const ReadProgress& progress = {});
Result<Reading> readExcel(const QString& path);

// The records of a parsed JSON document: a list, or the first list of objects inside an object.
std::optional<QJsonArray> findRecords(const QJsonValue& value);
QString jsonText(const QJsonValue& value);
// The records of a JSON file as it is now; nothingInIt when it no longer parses or holds none.
Result<QJsonArray> jsonRecords(const QString& path);
// A whole file, or the system's reason why it cannot be read.
Result<QByteArray> wholeFile(const QString& path);

// The column type a declared SQL type names ("VARCHAR(40)" → text); none for BLOB and the unknown.
std::optional<ColumnType> columnType(QStringView declared);
Column adjustColumn(Column column, const QString& declared, const SqliteReader::Table& table);

// --- Rows into the project

// Every row is copied: nothing is cut at a preview or page limit.
inline constexpr qint64 allRows = std::numeric_limits<qint64>::max();

// The candidate's rows from the source again, without a header row, cells as the source holds
// them, at most `limit` rows.
Result<QList<QStringList>> readRows(const QString& path, const Candidate& candidate, const Reading& reading,
                                    qint64 limit, const SqliteReader::Budget& budget = {});

// Copies every row of the candidate into a comma-separated data file. The file is replaced only
// when the whole copy succeeded. `flattened` receives the number of cells whose line breaks became
// spaces; `progress` hears the rows written so far. The budget's stop flag, when set, is looked at
// between batches of rows: a stopped copy fails with Failure::Stopped and leaves no file behind.
Result<qint64> writeCSV(const QString& path, const Candidate& candidate, const Reading& reading,
                        const QString& destination, qint64* flattened = nullptr,
                        const std::function<void(qint64)>& progress = {},
                        const SqliteReader::Budget& budget = {});

DatabaseTable makeTable(const Candidate& candidate, const QString& name, const QList<QStringList>& rows);

// The path of a new data file for a table inside the project's "data" folder: the table's name
// made one safe path component, ".csv", made unique among the files already there.
Result<QString> dataFilePath(const QString& projectFolder, const QString& tableName);

// One CSV cell, one line (with its line feed), and a header line followed by rows.
QString csvCell(const QString& cell, qint64& flattened);
QString csvLine(const QStringList& cells, qint64& flattened);
QString csvText(const QStringList& header, const QList<QStringList>& rows, qint64& flattened);

} // namespace kv::TableImport

namespace kv {

struct TableImportKindRow
{
    TableImport::Kind value;
    std::u16string_view raw;
    std::u16string_view title; // what the import sheet calls a file of the kind
    std::u16string_view symbol;
};

template <> struct EnumTable<TableImport::Kind>
{
    static constexpr std::array rows = std::to_array<TableImportKindRow>({
        {TableImport::Kind::delimited, u"delimited", u"Separated text", u"tablecells"},
        {TableImport::Kind::json, u"json", u"JSON", u"curlybraces"},
        {TableImport::Kind::sqlite, u"sqlite", u"SQLite database", u"cylinder.split.1x2"},
        {TableImport::Kind::excel, u"excel", u"Excel workbook", u"tablecells.badge.ellipsis"},
    });
};
static_assert(tableIsInDeclarationOrder<TableImport::Kind>());

} // namespace kv
