/*
 * Builds a paper whose blocks name tables and columns by string, and a source that answers those
 * names from hash maps. The two meet only in these strings: orderTables() writes the rows of
 * Orders and Lines, and invoicePaper() refers to them, so a renamed column has to change in both.
 * MemoryTables::source() turns the rows into the callbacks a painter reads from. piecesOf() and
 * textsOf() take a laid-out page apart again for checks.
 */
#pragma once

// Papers and in-memory sources for the painter's tests and benchmark: an invoice over orders
// with their lines, and small helpers to write blocks.

#include "core/models/papers/KelvasterPaper.h"
#include "preview/papers/PaperPainter.h"
#include "preview/papers/PaperSource.h"
#include "support/QStringPrinting.h"

#include <QDate>
#include <QHash>
#include <QTimeZone>

#include <memory>
#include <ostream>

namespace kv::test {

// The flag tells the two sorts of run apart: false prints the text as it stands, true makes it the
// name of a value.
inline PaperRun literal(const QString& text)
{
    return {false, text};
}

inline PaperRun chip(const QString& name)
{
    return {true, name};
}

// Sets the kind alone; the caller fills the fields which that kind needs.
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

    PaperSource source(QString currency = u"EUR"_qs) const
    {
        PaperSource s;
        // The callbacks share a copy of the tables, so the source may outlive this object, and
        // rows added here later do not show up in it.
        const auto data = std::make_shared<MemoryTables>(*this);
        s.rows = [data](const QString& table, const QString& keyColumn, const QString& keyValue) {
            QList<PaperSource::Row> out;
            // A table that is not there gives no rows, as value() falls back to an empty list. An
            // empty key column turns the narrowing off and returns the whole table.
            for (const PaperSource::Row& row : data->rows.value(table))
                if (keyColumn.isEmpty() || row.value(keyColumn) == keyValue) out.append(row);
            return out;
        };
        // Finds nothing for any name, so papers drawn from this source get their values from rows.
        s.lookup = [](const QString&) { return std::optional<QString>(); };
        s.type = [data](const QString& table, const QString& column) -> std::optional<ColumnType> {
            const auto columns = data->types.value(table);
            // Tells a column without a declared type apart from a typed one; value() alone would
            // return a default type for both.
            if (!columns.contains(column)) return std::nullopt;
            return columns.value(column);
        };
        s.currency = std::move(currency);
        // A fixed time keeps anything drawn from the clock the same on every run.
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
        const QString number = u"A-%1"_qs.arg(o);
        tables.rows[u"Orders"_qs].append({{u"number"_qs, number},
                                          {u"customer"_qs, u"Customer %1"_qs.arg(o)},
                                          {u"city"_qs, u"Linz"_qs},
                                          {u"due"_qs, u"2026-04-30"_qs}});
        // Odd lines get rate 19 and even ones 7. With three lines the prices are 10.00, 10.50 and
        // 11.00: 31.50 in all, of which 21.00 is at 19 and 10.50 at 7.
        for (int l = 1; l <= linesPerOrder; ++l)
            tables.rows[u"Lines"_qs].append({{u"order"_qs, number},
                                             {u"item"_qs, u"Item %1"_qs.arg(l)},
                                             {u"price"_qs, QString::number(10 + 0.5 * (l - 1), 'f', 2)},
                                             {u"rate"_qs, l % 2 == 1 ? u"19"_qs : u"7"_qs}});
    }
    // The columns customer, city and order have no entry here, so the source reports no type for
    // them.
    tables.types[u"Orders"_qs] = {{u"number"_qs, ColumnType::text}, {u"due"_qs, ColumnType::date}};
    tables.types[u"Lines"_qs] = {
        {u"item"_qs, ColumnType::text}, {u"price"_qs, ColumnType::amount}, {u"rate"_qs, ColumnType::integer}};
    return tables;
}

// An invoice printed over Orders: head and foot, the customer's address, the lines as a table,
// their total and the tax lines.
inline std::shared_ptr<KelvasterPaper> invoicePaper()
{
    auto paper = std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Orders"_qs, PaperLook::modern);
    paper->head.name = u"Kelva Trading"_qs;
    paper->head.line = u"Tools and parts"_qs;
    paper->head.contact = {u"Hauptplatz 1"_qs, u"4020 Linz"_qs};
    paper->foot.columns = {{u"Kelva Trading GmbH"_qs, u"Linz"_qs}, {u"IBAN AT00 1234"_qs}};

    auto address = block(PaperBlockKind::address);
    // One name stands alone and the other carries its table, so both ways of writing a value are
    // used.
    address->lines = {{chip(u"customer"_qs)}, {chip(u"Orders.city"_qs)}};
    auto due = block(PaperBlockKind::valueLine);
    due->label = u"Due"_qs;
    due->value = {chip(u"due"_qs)};

    auto lines = block(PaperBlockKind::repeatRows);
    lines->table = u"Lines"_qs;
    lines->keyColumn = u"order"_qs;
    // The key is itself a value of the order being printed: for order A-2 the source is asked for
    // the rows of Lines whose order column holds A-2.
    lines->keyValue = {chip(u"number"_qs)};
    auto row = block(PaperBlockKind::tableRow);
    row->columns = {{u"Item"_qs, u"item"_qs, 3, false},
                    {u"Rate"_qs, u"rate"_qs, 1, false},
                    {u"Price"_qs, u"price"_qs, 1, true}};
    lines->children = {row};

    // Takes nothing over from the repeated rows above. The sum and the tax block each carry their
    // own table and key, so a change to the narrowing has to be made in all three.
    auto total = block(PaperBlockKind::sum);
    total->label = u"Sum of lines"_qs;
    total->table = u"Lines"_qs;
    total->keyColumn = u"order"_qs;
    total->keyValue = {chip(u"number"_qs)};
    total->column = u"price"_qs;

    auto tax = block(PaperBlockKind::tax);
    tax->table = u"Lines"_qs;
    tax->keyColumn = u"order"_qs;
    tax->keyValue = {chip(u"number"_qs)};
    tax->column = u"price"_qs;
    tax->rateColumn = u"rate"_qs;

    // The sheet numbers are written as @Page and @Pages inside a literal run, not as chips, so
    // they do not name columns.
    paper->blocks = {
        address,
        heading(u"Invoice"_qs),
        paragraph({literal(u"Invoice "_qs), chip(u"number"_qs), literal(u", sheet @Page of @Pages"_qs)}),
        due,
        lines,
        total,
        tax};
    return paper;
}

// The pieces of one kind a laid-out page holds, in drawing order.
template <class T> QList<T> piecesOf(const PaperPainter::Page& page)
{
    QList<T> out;
    for (const PaperPainter::Piece& piece : page.pieces)
        if (const T* p = std::get_if<T>(&piece.value)) out.append(*p);
    return out;
}

inline QStringList textsOf(const PaperPainter::Page& page)
{
    QStringList out;
    for (const PaperPainter::Piece::Text& t : piecesOf<PaperPainter::Piece::Text>(page))
        out.append(t.text);
    return out;
}

} // namespace kv::test
