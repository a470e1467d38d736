/*
 * Builds the data and the paper that painter tests print. orderTables fills a MemoryTables with
 * orders and their lines, MemoryTables::source wraps such tables as the PaperSource the painter
 * reads from, and invoicePaper describes a page whose blocks name the same tables and columns.
 * Those names are plain strings in both places, so a column renamed in one must be renamed in the
 * other. The small run and block helpers are what the paper is put together from.
 */
#pragma once

// Papers and in-memory sources for the painter's tests and benchmark: an invoice over orders
// with their lines, and small helpers to write blocks.

#include "core/models/papers/KelvasterPaper.h"
#include "core/preview/papers/PaperSource.h"

#include <QDate>
#include <QHash>
#include <QTimeZone>

#include <memory>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kv::test {

// A run with the flag false is fixed text, to be printed as written.
inline PaperRun literal(const QString& text)
{
    return {false, text};
}

// A run with the flag true holds a name, and what gets printed is the value found under that name
// in the rows or the source.
inline PaperRun chip(const QString& name)
{
    return {true, name};
}

// Each call makes a new block with only its kind set; the caller fills in the fields that this
// kind uses.
inline PaperBlockPtr block(PaperBlockKind kind)
{
    return std::make_shared<PaperBlock>(kind);
}

inline PaperBlockPtr heading(const QString& text)
{
    auto b = block(PaperBlockKind::heading);
    b->text = {literal(text)};
    return b;
}

inline PaperBlockPtr paragraph(QList<PaperRun> runs)
{
    auto b = block(PaperBlockKind::paragraph);
    b->text = std::move(runs);
    return b;
}

// Tables of rows held in memory: the rows of a table narrowed to a key, and column types.
struct MemoryTables
{
    QHash<QString, QList<PaperSource::Row>> rows;
    QHash<QString, QHash<QString, ColumnType>> types;

    // Copies the tables into shared memory that the callbacks hold together. The source therefore
    // stays usable after the MemoryTables is gone, as in MemoryTables{}.source(), but rows or
    // types added after this call do not reach it.
    PaperSource source(QString currency = QStringLiteral("EUR")) const
    {
        PaperSource s;
        const auto data = std::make_shared<MemoryTables>(*this);
        s.rows = [data](const QString& table, const QString& keyColumn, const QString& keyValue) {
            QList<PaperSource::Row> out;
            // An empty key column means no narrowing, so the whole table is returned. Otherwise
            // the values are compared as exact text; a row without the key column counts as having
            // an empty value. An unknown table gives an empty list.
            for (const PaperSource::Row& row : data->rows.value(table))
                if (keyColumn.isEmpty() || row.value(keyColumn) == keyValue) out.append(row);
            return out;
        };
        // Nothing is known outside the rows. A test that needs such a value replaces this
        // callback.
        s.lookup = [](const QString&) { return std::optional<QString>(); };
        s.type = [data](const QString& table, const QString& column) -> std::optional<ColumnType> {
            const auto columns = data->types.value(table);
            // Without this check a column with no entry would get a default-constructed ColumnType
            // and look as if it had a type.
            if (!columns.contains(column)) return std::nullopt;
            return columns.value(column);
        };
        s.currency = std::move(currency);
        // A fixed time keeps printed dates the same on whatever day the tests run; "@Heute"
        // becomes March 5, 2026.
        s.clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc()));
        return s;
    }
};

// Orders "A-1", "A-2", … with `linesPerOrder` lines each: amounts 10.00, 10.50, 11.00, … at
// rates 19 and 7 in turn.
inline MemoryTables orderTables(int orders, int linesPerOrder)
{
    MemoryTables tables;
    for (int o = 1; o <= orders; ++o) {
        const QString number = QStringLiteral("A-%1").arg(o);
        tables.rows[QStringLiteral("Orders")].append(
            {{QStringLiteral("number"), number},
             {QStringLiteral("customer"), QStringLiteral("Customer %1").arg(o)},
             {QStringLiteral("city"), QStringLiteral("Linz")},
             {QStringLiteral("due"), QStringLiteral("2026-04-30")}});
        // Each line carries its order's number in "order", which is the key the invoice narrows
        // by. With 4 lines the prices are 10.00, 10.50, 11.00 and 11.50, together 43.00: 21.00 at
        // rate 19 and 22.00 at rate 7.
        for (int l = 1; l <= linesPerOrder; ++l)
            tables.rows[QStringLiteral("Lines")].append(
                {{QStringLiteral("order"), number},
                 {QStringLiteral("item"), QStringLiteral("Item %1").arg(l)},
                 {QStringLiteral("price"), QString::number(10 + 0.5 * (l - 1), 'f', 2)},
                 {QStringLiteral("rate"), l % 2 == 1 ? QStringLiteral("19") : QStringLiteral("7")}});
    }
    // Columns not listed, such as "customer" and "city", have no type, and the source answers
    // nullopt for them.
    tables.types[QStringLiteral("Orders")] = {{QStringLiteral("number"), ColumnType::text},
                                              {QStringLiteral("due"), ColumnType::date}};
    tables.types[QStringLiteral("Lines")] = {{QStringLiteral("item"), ColumnType::text},
                                             {QStringLiteral("price"), ColumnType::amount},
                                             {QStringLiteral("rate"), ColumnType::integer}};
    return tables;
}

// An invoice printed over Orders: head and foot, the customer's address, the lines as a table,
// their total and the tax lines.
inline std::shared_ptr<KelvasterPaper> invoicePaper()
{
    auto paper = std::make_shared<KelvasterPaper>(QStringLiteral("Invoice"), QStringLiteral("Orders"),
                                                  PaperLook::modern);
    paper->head.name = QStringLiteral("Kelva Trading");
    paper->head.line = QStringLiteral("Tools and parts");
    paper->head.contact = {QStringLiteral("Hauptplatz 1"), QStringLiteral("4020 Linz")};
    paper->foot.columns = {{QStringLiteral("Kelva Trading GmbH"), QStringLiteral("Linz")},
                           {QStringLiteral("IBAN AT00 1234")}};

    auto address = block(PaperBlockKind::address);
    // The two chips use both ways of naming a column: the bare name and the name with its table in
    // front.
    address->lines = {{chip(QStringLiteral("customer"))}, {chip(QStringLiteral("Orders.city"))}};
    auto due = block(PaperBlockKind::valueLine);
    due->label = QStringLiteral("Due");
    due->value = {chip(QStringLiteral("due"))};

    auto lines = block(PaperBlockKind::repeatRows);
    lines->table = QStringLiteral("Lines");
    lines->keyColumn = QStringLiteral("order");
    // The key is a chip, so it takes its value from the order being printed: for order "A-1" the
    // block repeats over the rows of Lines whose "order" is "A-1".
    lines->keyValue = {chip(QStringLiteral("number"))};
    auto row = block(PaperBlockKind::tableRow);
    row->columns = {{QStringLiteral("Item"), QStringLiteral("item"), 3, false},
                    {QStringLiteral("Rate"), QStringLiteral("rate"), 1, false},
                    {QStringLiteral("Price"), QStringLiteral("price"), 1, true}};
    lines->children = {row};

    // The sum and the tax block below repeat the table and key of the repeated rows. All three
    // must stay alike, or the totals would cover other lines than the ones listed.
    auto total = block(PaperBlockKind::sum);
    total->label = QStringLiteral("Sum of lines");
    total->table = QStringLiteral("Lines");
    total->keyColumn = QStringLiteral("order");
    total->keyValue = {chip(QStringLiteral("number"))};
    total->column = QStringLiteral("price");

    auto tax = block(PaperBlockKind::tax);
    tax->table = QStringLiteral("Lines");
    tax->keyColumn = QStringLiteral("order");
    tax->keyValue = {chip(QStringLiteral("number"))};
    tax->column = QStringLiteral("price");
    tax->rateColumn = QStringLiteral("rate");

    // The table row is missing from this list because it belongs to the repeating block as its
    // child.
    paper->blocks = {address,
                     heading(QStringLiteral("Invoice")),
                     paragraph({literal(QStringLiteral("Invoice ")), chip(QStringLiteral("number")),
                                literal(QStringLiteral(", sheet @Page of @Pages"))}),
                     due,
                     lines,
                     total,
                     tax};
    return paper;
}

} // namespace kv::test
