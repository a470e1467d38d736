#pragma once

// Writing rows into a data file straight from the bytes they were read as: each cell conformed to
// its column and written as a CSV cell, giving exactly the text that TableImport::conformCell and
// TableImport::csvCell give, without a QString for the cells that need none.

#include "core/values/ColumnGuess.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <string>

namespace kv::CsvCopy {

// What the careful reading made of the cells it saw in one column, so that a value that comes again
// (a date, an amount with a currency sign) is read once. Holds a bounded number of cells.
class CarefulCells
{
public:
    static constexpr qsizetype capacity = 8192;

    const QByteArray* find(QByteArrayView cell) const;
    void keep(QByteArrayView cell, const QByteArray& conformed);

private:
    QHash<QByteArray, QByteArray> m_cells;
};

// How the cells of one column are copied, decided once from its guess rather than for each cell.
class CellPlan
{
public:
    explicit CellPlan(const ColumnGuess& guess);

    enum class Way { text, number, date, careful };

    const ColumnGuess& guess() const { return m_guess; }
    Way way() const { return m_way; }
    qint64 places() const { return m_places; }
    // The grouping removed from numbers: as a byte when it is ASCII (else 0), and as a code point.
    char groupingByte() const { return m_groupingByte; }
    char32_t groupingPoint() const { return m_groupingPoint; }

private:
    ColumnGuess m_guess;
    Way m_way = Way::careful;
    qint64 m_places = 0;
    char m_groupingByte = 0;
    char32_t m_groupingPoint = 0;
};

// Appends the cell conformed to the guess and written as a CSV cell; counts a cell whose line
// breaks became spaces in `flattened`. Cells of one column may share `seen`.
void appendCell(std::string& out, QByteArrayView cell, const CellPlan& plan, qint64& flattened,
                CarefulCells* seen = nullptr);
inline void appendCell(std::string& out, QByteArrayView cell, const ColumnGuess& guess, qint64& flattened,
                       CarefulCells* seen = nullptr)
{
    appendCell(out, cell, CellPlan(guess), flattened, seen);
}

// Appends the text as a CSV cell (TableImport::csvCell on UTF-8 bytes).
void appendCsvCell(std::string& out, QByteArrayView text, qint64& flattened);

} // namespace kv::CsvCopy
