#pragma once

// Opening an Excel workbook (.xlsx) held in memory and reading its sheets into rows of texts.

#include "import/ZipReader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>

namespace kv::XlsxReader {

enum class Moment { date, time, timestamp };

struct Sheet
{
    QString name;
    QString path; // the sheet's member in the package, such as xl/worksheets/sheet1.xml

    bool operator==(const Sheet&) const = default;
};

struct Workbook
{
    QList<Sheet> sheets;
    QStringList strings;
    QHash<qint64, Moment> momentStyles; // cell-format index → what its numbers show
    bool date1904 = false;              // serial days count from 1904-01-01
    QByteArray data;
};

// Deeper XML is no workbook part: reading stops there, as at broken XML.
inline constexpr int maxXmlDepth = 256;
// A cell longer than this (in characters) is refused: no table holds one.
inline constexpr qsizetype maxCellLength = 1 << 20;

struct Failure
{
    enum class Kind { notAWorkbook, noSheets, zip, cellTooLong };

    Kind kind = Kind::notAWorkbook;
    ZipReader::Failure zip; // for Kind::zip

    static Failure notAWorkbook() { return {Kind::notAWorkbook, {}}; }
    static Failure noSheets() { return {Kind::noSheets, {}}; }
    static Failure cellTooLong() { return {Kind::cellTooLong, {}}; }
    static Failure fromZip(ZipReader::Failure failure) { return {Kind::zip, std::move(failure)}; }

    QString sentence() const;

    bool operator==(const Failure&) const = default;
};

std::expected<Workbook, Failure> open(QByteArray bytes);

// A member's bytes, or none when it is missing or cannot be extracted.
std::optional<QByteArray> member(const QString& name, const QList<ZipReader::Entry>& entries,
                                 QByteArrayView bytes);

// What a number-format code shows: a date, a time, a timestamp or none of them.
std::optional<Moment> momentForFormat(QStringView code);

// The moment styles of a styles part.
QHash<qint64, Moment> readStyles(QByteArrayView stylesXml);

struct SheetRows
{
    QList<QStringList> rows;          // at most the limit, all of one width
    qint64 rowCount = 0;              // every row of the sheet that holds a text, beyond the limit too
    qint64 formulasWithoutValues = 0; // formula cells that carry no stored result
    // Those of the kept rows, each as (column, row) counted from the sheet's first kept row.
    QList<QPoint> formulaCells;
};

// One sheet's rows; a path that names no member gives no rows. The sheet is read a piece at a
// time: only the rows kept are held.
std::expected<SheetRows, Failure> rows(const QString& path, const Workbook& workbook, qint64 limit);

// Every row of a sheet that holds a text, in order and unpadded, handed to `each` as it is read;
// `each` answers false to stop.
std::expected<void, Failure> forEachRow(const QString& path, const Workbook& workbook,
                                        const std::function<bool(const QStringList& row)>& each);

// The zero-based column of a cell reference ("AA10" → 26); none without letters or past the last
// column a workbook can have.
std::optional<qint64> columnIndex(QStringView reference);
std::optional<qint64> columnIndex(QByteArrayView reference);

// A number value written compactly; a value that is not a number comes back unchanged.
QString numberText(QStringView value);

// The day, clock time or both of a serial day number; none when it is not a usable day.
std::optional<QString> momentText(Moment moment, double serial, bool date1904 = false);

// The ISO day ("yyyy-MM-dd") of a serial day counted in the 1900 system.
QString day(qint64 serial);

} // namespace kv::XlsxReader
