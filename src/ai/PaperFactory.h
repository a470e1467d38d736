#pragma once

// The first blocks of a new paper, fitted to a table: a report lists its rows with a total, a form
// reads like an invoice with an address, line items and tax, a letter has an address and sample
// text. The caller makes the paper itself and keeps the blocks; no table is ever changed. Which
// column plays which part is read from column names and types, in German and English.

#include "core/models/papers/KelvasterPaper.h"
#include "core/models/papers/PaperBlock.h"
#include "core/values/DatabaseTable.h"
#include "core/values/EnumTable.h"

#include <optional>

namespace kv::PaperFactory {

enum class Purpose { report, form, letter };

} // namespace kv::PaperFactory

namespace kv {

template <> struct EnumTable<PaperFactory::Purpose>
{
    static constexpr auto rows = std::to_array<EnumRow<PaperFactory::Purpose>>({
        {PaperFactory::Purpose::report, u"report"},
        {PaperFactory::Purpose::form, u"form"},
        {PaperFactory::Purpose::letter, u"letter"},
    });
};
static_assert(tableIsInDeclarationOrder<PaperFactory::Purpose>());

} // namespace kv

namespace kv::PaperFactory {

inline size_t qHash(Purpose purpose, size_t seed = 0)
{
    return ::qHash(rawText(purpose), seed);
}

// The table that holds the line items of a record, and its column that links a line to the record.
struct LineTable
{
    DatabaseTable table;
    QString linkColumn;
};

QList<PaperBlockPtr> report(const DatabaseTable& table, const QString& title);
QList<PaperBlockPtr> form(const DatabaseTable& table, const QList<DatabaseTable>& tables,
                          const QString& title);
QList<PaperBlockPtr> letter(const DatabaseTable& table);

// A new paper with the given name and look on the table, holding the blocks of its purpose and the
// placeholder head and foot every new paper starts with. Without a table it is a letter with the
// default address, whatever the purpose. Nothing is added to a project.
KelvasterPaperPtr newPaper(Purpose purpose, const QString& name, const std::optional<DatabaseTable>& table,
                           const QList<DatabaseTable>& tables, PaperLook look);

// The first `count` columns as a table row: numbers narrow at the trailing edge, the rest wider.
QList<PaperColumn> columns(const DatabaseTable& table, qint64 count);
// The amount column to total: one named like a net or total amount, else the last amount column.
std::optional<QString> amountColumn(const DatabaseTable& table);
// The first column whose name holds a tax-rate word anywhere ("Customer" holds "ust").
std::optional<QString> taxRateColumn(const DatabaseTable& table);
// Another table that points at this one, or has a column named like it.
std::optional<LineTable> lineTable(const DatabaseTable& table, const QList<DatabaseTable>& tables);
// The first column, not excluded, whose lower-cased name is a word of the list, or begins or ends
// with one as a separate word.
std::optional<QString> matchingColumn(const QStringList& words, const QStringList& excluded,
                                      const DatabaseTable& table);
// Company, contact, street, post code with town, and country lines; none when nothing matches.
std::optional<QList<QList<PaperRun>>> addressLines(const DatabaseTable& table);
// An address block from the table's lines, or four default lines.
PaperBlockPtr addressBlock(const std::optional<DatabaseTable>& table);

} // namespace kv::PaperFactory
