#pragma once

// Rows of a table's delimited data file read straight from disk, a chunk at a time, every time
// they are asked for: nothing is cached and memory does not grow with the file.
//
// Every operation reads with the same rules, which are also the rules of a small data file read
// whole and of a web reply in delimited text, so a table's rows do not change when its file
// grows:
//  - lines end at any line break (line feed, carriage return, both together, vertical tab, form
//    feed, U+0085, U+2028, U+2029); a byte-order mark at the start of the file is dropped;
//  - a line that ends inside a quoted cell goes on in the next line (see CsvRecordJoiner);
//  - empty lines are passed over; lines that are not UTF-8, and lines longer than
//    Limits::maxLineBytes, are passed over and counted in Page::skippedLines;
//  - the delimiter is the table source's, or else guessed once from the first lines of the file;
//  - the first record is the header when its cells, lower-cased, equal the column names,
//    lower-cased; it is no data row.

#include "core/values/DatabaseTable.h"
#include "storage/DataSourceError.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>
#include <limits>
#include <vector>

namespace kv {

// How a data file is read; tests make the chunks small.
struct BulkRowsLimits
{
    qint64 chunkSize = 262144;
    qint64 maxLineBytes = 16 * 1024 * 1024; // a longer line is passed over, never held
};

class BulkRows
{
public:
    BulkRows() = delete;

    struct Page
    {
        QList<QStringList> rows; // fitted to the table's columns
        qint64 total = 0;        // data rows in the whole source
        qint64 offset = 0;       // the offset that was asked for
        qint64 skippedLines = 0; // lines passed over because they were not UTF-8 or far too long

        bool operator==(const Page&) const = default;
    };

    using Limits = BulkRowsLimits;

    // The rows a search found, held as the places of their lines in the data file, so that memory
    // stays small whatever their number; hitRows builds the rows of one page on request. A record
    // joined from several lines keeps its text instead.
    struct Hits
    {
        struct Place
        {
            qint64 offset = 0; // of the line in the file; of a joined record, -1 - its index in joined
            qint64 length = 0;

            bool operator==(const Place&) const = default;
        };

        std::vector<Place> places; // in file order
        QStringList joined;
        QChar delimiter;

        qint64 size() const { return qint64(places.size()); }
        bool operator==(const Hits&) const = default;
    };

    // Every row a search found, held as its hits' places (see Hits) with the file and the table
    // they were found in, so that it grows by a place a hit whatever the rows hold. The rows are
    // read back from the file when they are shown or written: a page at a time, or streamed, a
    // window of the file at a time. A read fails when the file no longer holds a whole line at a
    // hit's place (it was cut short) or the line is no longer text; an edit that keeps every line
    // where it was is read as the file now is.
    class Found
    {
    public:
        Found() = default;
        Found(QString path, DatabaseTable table, Hits hits, const Limits& limits = {});

        qint64 size() const { return m_hits.size(); }
        const Hits& hits() const { return m_hits; }
        // The memory the result holds besides itself: the places and the joined records' texts.
        qint64 heldBytes() const;

        // Rows offset, offset + 1, … (at most limit), fitted to the table's columns.
        std::expected<QList<QStringList>, DataSourceError> rows(qint64 offset, qint64 limit) const;
        // Hands every row to `each`, in order; `each` answers false to stop. No row outlives its
        // call.
        std::optional<DataSourceError> forEachRow(const std::function<bool(const QStringList&)>& each) const;
        // Writes every hit as the file holds it, a line each ending in a line feed: the bytes of
        // its line, or of a record joined from several lines its text.
        std::optional<DataSourceError> writeLines(QIODevice& out) const;

    private:
        QString m_path;
        DatabaseTable m_table;
        Hits m_hits;
        Limits m_limits;
    };

    // Every row matching or containing would answer without a limit, as a Found.
    static std::expected<Found, DataSourceError> searchMatching(const QString& path, const DatabaseTable& table,
                                                                const QString& column, const QString& value,
                                                                const Limits& limits = {});
    static std::expected<Found, DataSourceError> searchContaining(const QString& path,
                                                                  const DatabaseTable& table,
                                                                  const QString& column, const QString& text,
                                                                  const Limits& limits = {});

    // Data rows offset, offset + 1, … (at most limit) and the total. Negative offsets and limits
    // count as 0.
    static std::expected<Page, DataSourceError> read(const QString& path, const DatabaseTable& table,
                                                     qint64 offset, qint64 limit, const Limits& limits = {});

    // The same over an open device (a data file read whole, a web reply).
    static std::expected<Page, DataSourceError> readDevice(QIODevice& device, const DatabaseTable& table,
                                                           qint64 offset, qint64 limit,
                                                           const Limits& limits = {});

    // Rows whose cell in the column equals the value ignoring case, in file order, at most limit.
    static std::expected<QList<QStringList>, DataSourceError>
    matching(const QString& path, const DatabaseTable& table, const QString& column, const QString& value,
             qint64 limit, const Limits& limits = {});

    // Rows whose cell in the column contains the text ignoring case, in file order, at most limit.
    static std::expected<QList<QStringList>, DataSourceError>
    containing(const QString& path, const DatabaseTable& table, const QString& column, const QString& text,
               qint64 limit, const Limits& limits = {});

    // Every row matching or containing would answer without a limit, as places in the file.
    static std::expected<Hits, DataSourceError> findMatching(const QString& path, const DatabaseTable& table,
                                                             const QString& column, const QString& value,
                                                             const Limits& limits = {});
    static std::expected<Hits, DataSourceError> findContaining(const QString& path,
                                                               const DatabaseTable& table,
                                                               const QString& column, const QString& text,
                                                               const Limits& limits = {});

    // The place of every data row read would number, in order, at most limit of them: the index a
    // grid pages through, so that any row is read with one seek. Rows that read passes over are
    // not among them.
    static std::expected<Hits, DataSourceError> rowPlaces(const QString& path, const DatabaseTable& table,
                                                          qint64 limit = std::numeric_limits<qint64>::max(),
                                                          const Limits& limits = {});

    // The rows of hits offset, offset + 1, … (at most limit), read back from the file the hits
    // were found in. Fails when the file changed since.
    static std::expected<QList<QStringList>, DataSourceError>
    hitRows(const QString& path, const DatabaseTable& table, const Hits& hits, qint64 offset, qint64 limit);

    // How many rows matching or containing would answer without a limit, holding none of them.
    static std::expected<qint64, DataSourceError> countMatching(const QString& path,
                                                                const DatabaseTable& table,
                                                                const QString& column, const QString& value,
                                                                const Limits& limits = {});
    static std::expected<qint64, DataSourceError> countContaining(const QString& path,
                                                                  const DatabaseTable& table,
                                                                  const QString& column, const QString& text,
                                                                  const Limits& limits = {});

    // The number of lines of the file (blank lines included), less one for a header, never below 0.
    static std::expected<qint64, DataSourceError> countRows(const QString& path, bool hasHeader,
                                                            const Limits& limits = {});

    // The first limit rows of the whole file in the order of the column (numbers for numeric
    // columns, else texts ignoring case), with the total and offset 0.
    static std::expected<Page, DataSourceError> topRows(const QString& path, const DatabaseTable& table,
                                                        const QString& column, bool descending, qint64 limit,
                                                        const Limits& limits = {});
};

} // namespace kv
