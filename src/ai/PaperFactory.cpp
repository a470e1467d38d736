/*
 * Builds starter papers as lists of blocks, guessing from a table's column names and types what
 * each column is for. newPaper fills in the paper's fixed parts and hands the table to report,
 * form or letter, which append blocks in the order they are to stand. Those builders ask the
 * finders (amountColumn, taxRateColumn, lineTable, matchingColumn) for a column or table, and an
 * empty answer means a block is left out or a default stands in. The tables are only read, and no
 * state is kept between calls beyond constant word lists.
 */
#include "ai/PaperFactory.h"

#include <algorithm>

namespace kv::PaperFactory {

namespace {

// The flag is what tells a run that names a column, or a token such as @Today, from literal text,
// so a column name must go through here and never through plain.
PaperRun chip(const QString& text)
{
    return PaperRun{true, text};
}

PaperRun plain(const QString& text)
{
    return PaperRun{false, text};
}

// Makes a new block on each call, so no two papers share one and a builder can fill it in freely
// before appending it.
PaperBlockPtr block(PaperBlockKind kind)
{
    return std::make_shared<PaperBlock>(kind);
}

PaperBlockPtr tableRowOf(const DatabaseTable& table)
{
    auto row = block(PaperBlockKind::tableRow);
    // A row takes at most the table's first five columns; a narrower table gives as many as it
    // has.
    row->columns = columns(table, 5);
    return row;
}

// A word stands alone in a name: the whole name, or its first or last blank-separated part.
bool holdsWord(const QString& lowerName, const QString& word)
{
    // The blank is part of the comparison, so "ort" is found in "ort" and "ort kunde" but not in
    // "transport". A word in the middle of three, as in "alte ort nummer", is not found either.
    return lowerName == word || lowerName.endsWith(u' ' + word) || lowerName.startsWith(word + u' ');
}

} // namespace

QList<PaperColumn> columns(const DatabaseTable& table, qint64 count)
{
    QList<PaperColumn> result;
    // Clamped at both ends: a negative count gives an empty row, and 5 asked of a table with 3
    // columns gives 3, so the index below stays in range.
    const qint64 shown = std::min<qint64>(std::max<qint64>(count, 0), table.columns.size());
    for (qint64 i = 0; i < shown; ++i) {
        const auto& column = table.columns[i];
        const bool numeric = isNumeric(column.type);
        result.append(PaperColumn{column.name, column.name, numeric ? 0.16 : 0.3, numeric});
    }
    return result;
}

// Column order decides, not the order of the words: the first amount column that fits any word
// wins. With amount columns "Price", "Net" and "Gross" the answer is "Net"; with "Price" and
// "Discount" no word fits and the last one, "Discount", is taken.
std::optional<QString> amountColumn(const DatabaseTable& table)
{
    static const QStringList words{u"net"_qs,   u"netto"_qs, u"betrag"_qs, u"gesamt"_qs,
                                   u"total"_qs, u"summe"_qs, u"amount"_qs, u"sum"_qs};
    std::optional<QString> last;
    for (const auto& column : table.columns) {
        // The type is tested before the name, so a text column called "Total" is never summed.
        if (column.type != ColumnType::amount) continue;
        const QString lower = column.name.toLower();
        for (const auto& word : words)
            if (lower == word || lower.startsWith(word + u' ')) return column.name;
        last = column.name;
    }
    return last;
}

// Matches inside longer words, unlike matchingColumn, so that joined names such as "MwSt-Satz" are
// found. The column's type plays no part.
std::optional<QString> taxRateColumn(const DatabaseTable& table)
{
    static const QStringList words{u"rate"_qs, u"satz"_qs,   u"vat"_qs, u"mwst"_qs,
                                   u"ust"_qs,  u"steuer"_qs, u"tax"_qs};
    for (const auto& column : table.columns) {
        const QString lower = column.name.toLower();
        for (const auto& word : words)
            if (lower.contains(word)) return column.name;
    }
    return std::nullopt;
}

// Searches in two passes over all tables: a column that points at the table beats one that is
// merely named like it, even when the latter's table comes earlier in the list. Within a pass the
// first hit wins. The result holds its own copy of the table, so it does not depend on the list
// afterwards.
std::optional<LineTable> lineTable(const DatabaseTable& table, const QList<DatabaseTable>& tables)
{
    for (const auto& other : tables) {
        // A table that refers to itself, say by a parent column, must not be taken for its own
        // line items.
        if (other.name == table.name) continue;
        for (const auto& column : other.columns)
            if (column.pointsAt.compare(table.name, Qt::CaseInsensitive) == 0)
                return LineTable{other, column.name};
    }
    // A link column usually carries the singular: for the table "Invoices" this gives "Invoice",
    // so a column "invoice" in another table links to it. Only a final lower-case "s" is cut;
    // other plurals must match in full.
    const QString shortName = table.name.endsWith(u's') ? table.name.chopped(1) : table.name;
    for (const auto& other : tables) {
        if (other.name == table.name) continue;
        for (const auto& column : other.columns)
            if (column.name.compare(table.name, Qt::CaseInsensitive) == 0 ||
                column.name.compare(shortName, Qt::CaseInsensitive) == 0)
                return LineTable{other, column.name};
    }
    return std::nullopt;
}

// The outer loop runs over the columns, so the table's order decides and the order of the words
// does not matter. Exclusion compares the name as written, case included.
std::optional<QString> matchingColumn(const QStringList& words, const QStringList& excluded,
                                      const DatabaseTable& table)
{
    for (const auto& column : table.columns) {
        if (excluded.contains(column.name)) continue;
        const QString lower = column.name.toLower();
        for (const auto& word : words)
            if (holdsWord(lower, word)) return column.name;
    }
    return std::nullopt;
}

std::optional<QList<QList<PaperRun>>> addressLines(const DatabaseTable& table)
{
    const auto company = matchingColumn(
        {u"firma"_qs, u"company"_qs, u"kunde"_qs, u"customer"_qs, u"name"_qs, u"empfänger"_qs}, {}, table);
    // "name" is a word in both lists, so the column already taken for the company is excluded. A
    // table whose only fitting column is "Name" then prints it once, not twice.
    const auto contact = matchingColumn({u"ansprechpartner"_qs, u"contact"_qs, u"person"_qs, u"name"_qs},
                                        company ? QStringList{*company} : QStringList{}, table);
    const auto street =
        matchingColumn({u"straße"_qs, u"strasse"_qs, u"street"_qs, u"adresse"_qs, u"address"_qs}, {}, table);
    const auto postcode = matchingColumn({u"plz"_qs, u"zip"_qs, u"postcode"_qs, u"postal"_qs}, {}, table);
    const auto city = matchingColumn({u"ort"_qs, u"city"_qs, u"town"_qs}, {}, table);
    const auto country = matchingColumn({u"land"_qs, u"country"_qs}, {}, table);

    QList<QList<PaperRun>> lines;
    for (const auto& found : {company, contact, street})
        if (found) lines.append({chip(*found)});
    // Post code and town share a line, with a literal blank between the two chips. If just one of
    // them is found it gets the line to itself, without the blank.
    if (postcode && city)
        lines.append({chip(*postcode), plain(u" "_qs), chip(*city)});
    else if (postcode || city)
        lines.append({chip(postcode ? *postcode : *city)});
    if (country) lines.append({chip(*country)});
    if (lines.isEmpty()) return std::nullopt;
    return lines;
}

PaperBlockPtr addressBlock(const std::optional<DatabaseTable>& table)
{
    auto address = block(PaperBlockKind::address);
    // The default lines serve both cases: no table at all, and a table in which no column looked
    // like part of an address.
    if (auto lines = table ? addressLines(*table) : std::nullopt)
        address->lines = *lines;
    else
        address->lines = {{chip(u"Company"_qs)},
                          {chip(u"Name"_qs)},
                          {chip(u"Street"_qs)},
                          {chip(u"Post code"_qs), plain(u" "_qs), chip(u"Town"_qs)}};
    return address;
}

// The rows and the total name the table but set no key, unlike those of form, which are tied to
// one record. Without an amount column the report ends after its rows.
QList<PaperBlockPtr> report(const DatabaseTable& table, const QString& title)
{
    QList<PaperBlockPtr> blocks;
    auto heading = block(PaperBlockKind::heading);
    heading->text = {plain(title)};
    blocks.append(heading);

    auto asAt = block(PaperBlockKind::valueLine);
    asAt->label = u"As at"_qs;
    asAt->value = {chip(u"@Today"_qs)};
    blocks.append(asAt);

    auto rows = block(PaperBlockKind::repeatRows);
    rows->table = table.name;
    rows->children = {tableRowOf(table)};
    blocks.append(rows);

    if (const auto amount = amountColumn(table)) {
        auto sum = block(PaperBlockKind::sum);
        sum->label = u"Total"_qs;
        sum->table = table.name;
        sum->column = *amount;
        sum->isEmphasised = true;
        blocks.append(sum);
    }
    return blocks;
}

namespace {

// Whether the table's records are bills of some kind (invoices, orders, quotes, receipts, sales), by
// the words of its name in English and German.
bool billsItsLines(const DatabaseTable& table)
{
    // Stems matched anywhere in the name, so plurals and compounds count too: "Bestellungen" holds
    // "bestell" and "Work orders" holds "order".
    static const QStringList words{u"invoice"_qs, u"rechnung"_qs, u"bill"_qs,    u"order"_qs,
                                   u"bestell"_qs, u"auftrag"_qs,  u"quote"_qs,   u"angebot"_qs,
                                   u"receipt"_qs, u"quittung"_qs, u"sale"_qs,    u"verkauf"_qs};
    const QString lower = table.name.toLower();
    return std::ranges::any_of(words, [&](const QString& word) { return lower.contains(word); });
}

PaperBlockPtr greeting(const DatabaseTable& table, const std::optional<DatabaseTable>& lines)
{
    // The opening sentence speaks of an invoice only where the form bills priced lines: a delivery
    // note's lines carry no amount, a form of one record (a member, a ticket) has no lines, and an
    // employee's expense claims are priced but bill nobody.
    auto paragraph = block(PaperBlockKind::paragraph);
    if (!lines)
        paragraph->text = {plain(u"Dear Sir or Madam,"_qs)};
    else if (!amountColumn(*lines) || !billsItsLines(table))
        paragraph->text = {plain(u"Dear Sir or Madam, we are pleased to send you the following."_qs)};
    else
        paragraph->text = {plain(u"Dear Sir or Madam, we are pleased to invoice you for the following."_qs)};
    return paragraph;
}

} // namespace

// Lays out one record: address, heading, dates, greeting, then its line items and their total. For
// "Invoices" (Number, Date, Customer) and "Items" (Invoice, Net, VAT), the heading shows the
// Number chip, Date gets a line, and "Items" is linked by its column "Invoice" and closed by a tax
// block over "Net" and "VAT".
QList<PaperBlockPtr> form(const DatabaseTable& table, const QList<DatabaseTable>& tables,
                          const QString& title)
{
    // The first column identifies the record, both in the heading and as the value the line items
    // are matched on. "Nr" stands in so that a table without columns still gets a heading.
    const QString key = table.columns.isEmpty() ? u"Nr"_qs : table.columns.first().name;
    QList<PaperBlockPtr> blocks{addressBlock(table)};

    auto heading = block(PaperBlockKind::heading);
    heading->text = {plain(title + u' '), chip(key)};
    blocks.append(heading);

    for (const auto& column : table.columns) {
        if (column.type != ColumnType::date && column.type != ColumnType::timestamp) continue;
        auto line = block(PaperBlockKind::valueLine);
        line->label = column.name;
        line->value = {chip(column.name)};
        blocks.append(line);
    }

    const auto lines = lineTable(table, tables);
    blocks.append(greeting(table, lines ? std::optional(lines->table) : std::nullopt));
    if (!lines) return blocks;
    // Rows, tax and sum must all carry the same table and key, or the total would cover other
    // lines than those listed. It reads lines without a check, so it may only be called after the
    // return above.
    const auto narrowed = [&](PaperBlockKind kind) {
        auto made = block(kind);
        made->table = lines->table.name;
        made->keyColumn = lines->linkColumn;
        made->keyValue = {chip(key)};
        return made;
    };

    auto rows = narrowed(PaperBlockKind::repeatRows);
    rows->children = {tableRowOf(lines->table)};
    blocks.append(rows);

    const auto amount = amountColumn(lines->table);
    if (!amount) return blocks;
    // Either a tax block or a plain sum closes the form, never both; the tax block needs a rate
    // column beside the amount.
    if (const auto rate = taxRateColumn(lines->table)) {
        auto tax = narrowed(PaperBlockKind::tax);
        tax->label = u"Net"_qs;
        tax->column = *amount;
        tax->rateColumn = *rate;
        blocks.append(tax);
    } else {
        auto sum = narrowed(PaperBlockKind::sum);
        sum->label = u"Total"_qs;
        sum->column = *amount;
        sum->isEmphasised = true;
        blocks.append(sum);
    }
    return blocks;
}

QList<PaperBlockPtr> letter(const DatabaseTable& table)
{
    // A table without columns, as newPaper passes when it has none, matches nothing and so leads
    // to the default address.
    QList<PaperBlockPtr> blocks{addressBlock(table)};

    auto date = block(PaperBlockKind::valueLine);
    date->value = {chip(u"@Today"_qs)};
    blocks.append(date);

    auto subject = block(PaperBlockKind::heading);
    subject->text = {plain(u"Subject"_qs)};
    blocks.append(subject);

    auto body = block(PaperBlockKind::paragraph);
    body->text = {plain(u"Dear Sir or Madam,\n\n"_qs), plain(u"this is what it is about.\n\n"_qs),
                  plain(u"Yours faithfully"_qs)};
    blocks.append(body);
    return blocks;
}

KelvasterPaperPtr newPaper(Purpose purpose, const QString& name, const std::optional<DatabaseTable>& table,
                           const QList<DatabaseTable>& tables, PaperLook look)
{
    auto paper = std::make_shared<KelvasterPaper>();
    paper->name = name;
    // An empty name marks a paper that belongs to no table.
    paper->tableName = table ? table->name : QString();
    paper->look = look;
    paper->accent = u"3D8BFF"_qs;
    paper->density = PaperDensity::normal;
    paper->head =
        PaperHead{true,
                  QString(),
                  u"Your company"_qs,
                  u"What you do"_qs,
                  {u"Street and number"_qs, u"Post code and town"_qs, u"Telephone"_qs, u"E-mail"_qs}};
    paper->foot = PaperFoot{
        true,
        {{u"Your company"_qs, u"Registered office"_qs}, {u"Bank"_qs, u"IBAN"_qs}, {u"Directors"_qs}},
        true};
    paper->stamp.clear();
    paper->showsMarks = true;
    // Tested before the purpose, because the branches below dereference the table. The paper's
    // name doubles as the heading of a report or form; a letter keeps its own subject line.
    if (!table)
        paper->blocks = letter(DatabaseTable{});
    else if (purpose == Purpose::report)
        paper->blocks = report(*table, name);
    else if (purpose == Purpose::form)
        paper->blocks = form(*table, tables, name);
    else
        paper->blocks = letter(*table);
    return paper;
}

} // namespace kv::PaperFactory
