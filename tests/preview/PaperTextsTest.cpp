// What the painter prints that is not a fixed word: chips, placeholders, line breaks, amounts,
// sums and tax lines.

#include "preview/InvoicePaper.h"
#include "preview/papers/PaperPainter.h"
#include "preview/papers/PdfText.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Checks the strings the painter works out from data, without laying out a page: resolved chips,
// wrapped lines, tallies, tax lines and amounts. Values come from scope rows, listed from the
// outermost to the innermost, or from a PaperSource built over MemoryTables, which supplies rows,
// column types and the currency. Column types decide how a value is written, and the currency
// applies to amounts. The helpers build small scopes, blocks and tables, and most tests then run a
// list of cases against one painter function.
PaperPainter::Scope scopeOf(std::initializer_list<PaperScopeRow> rows)
{
    return PaperPainter::Scope(rows);
}

// Serves sums and tax blocks alike. The tests on sums clear the table afterwards to make the block
// fall back on the paper's table.
PaperBlockPtr talliedBlock(PaperBlockKind kind, const QString& column)
{
    auto b = block(kind);
    b->table = u"Lines"_qs;
    b->column = column;
    b->rateColumn = u"rate"_qs;
    return b;
}

MemoryTables linesOf(QList<std::pair<QString, QString>> amountsAndRates)
{
    MemoryTables tables;
    for (const auto& [amount, rate] : amountsAndRates) {
        PaperSource::Row row{{u"amount"_qs, amount}};
        // A null rate leaves the key out of the row altogether, which is how a line without a rate
        // is produced; passing `{}` for the rate does this.
        if (!rate.isNull()) row.insert(u"rate"_qs, rate);
        tables.rows[u"Lines"_qs].append(row);
    }
    tables.types[u"Lines"_qs] = {{u"amount"_qs, ColumnType::amount}};
    return tables;
}

} // namespace

TEST(PaperTexts, ChipsLookInnermostRowsFirstThenTheSource)
{
    // The last row is the innermost. The empty row in between must be passed over without ending
    // the search, or `Customer.zip` would never reach `Customers`.
    const PaperPainter::Scope scope = scopeOf({
        {u"Customers"_qs, {{u"city"_qs, u"Linz"_qs}, {u"Customer.zip"_qs, u"4020"_qs}}},
        {u"Empty"_qs, {}},
        {u"Orders"_qs, {{u"city"_qs, u"Graz"_qs}}},
    });
    PaperSource source = MemoryTables{}.source();
    QStringList asked;
    // Records each name it is asked for, so the test can check which chips get as far as the
    // source and in what order.
    source.lookup = [&asked](const QString& name) -> std::optional<QString> {
        asked.append(name);
        if (name == u"country") return u"AT"_qs;
        return std::nullopt;
    };
    struct Case
    {
        const char* name;
        std::optional<QString> value;
        std::optional<QString> table;
        const char* column;
    };
    // `Customer.city` finds plain `city` in `Orders`, so Graz beats the Linz further out.
    // `Customer.zip` matches a key that contains the dot, and the reported column is the key that
    // matched. A value from the source has no table and an empty column. `@Page` comes back as its
    // own name, while `@Date` and `@today` give no value.
    const Case cases[] = {
        {"Customer.city", u"Graz"_qs, u"Orders"_qs, "city"},
        {"city", u"Graz"_qs, u"Orders"_qs, "city"},
        {"Customer.zip", u"4020"_qs, u"Customers"_qs, "Customer.zip"},
        {"Customer.country", u"AT"_qs, std::nullopt, ""},
        {"...", std::nullopt, std::nullopt, ""},
        {"@Date", std::nullopt, std::nullopt, ""},
        {"@today", std::nullopt, std::nullopt, ""},
        {"@Heute", u"March 5, 2026"_qs, std::nullopt, ""},
        {"@Page", u"@Page"_qs, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const PaperPainter::ChipValue chip =
            PaperPainter::chipValue(QString::fromUtf8(c.name), scope, source);
        EXPECT_EQ(chip.value, c.value) << c.name;
        EXPECT_EQ(chip.table, c.table) << c.name;
        EXPECT_EQ(chip.column, QString::fromUtf8(c.column)) << c.name;
    }
    // The source is tried with the full name and then with the part after the dot, and only once
    // the rows have failed. Names starting with @ and the one made only of dots never reach it.
    EXPECT_EQ(asked, (QStringList{"Customer.country", "country"}));
}

TEST(PaperTexts, CellValuesAreShownByTheirTypeExceptInPlainText)
{
    MemoryTables tables;
    tables.types[u"Orders"_qs] = {{u"due"_qs, ColumnType::date}, {u"price"_qs, ColumnType::amount}};
    const PaperSource source = tables.source(u"usd"_qs);
    const PaperPainter::Scope scope =
        scopeOf({{u"Orders"_qs, {{u"due"_qs, u"2026-04-30"_qs}, {u"price"_qs, u"12.345"_qs}}}});
    // The last chip is found nowhere; it must add nothing to either text, not even its name.
    const QList<PaperRun> runs{literal(u"Due "_qs), chip(u"due"_qs), literal(u", "_qs), chip(u"price"_qs),
                               chip(u"unknown"_qs)};
    // The same runs give two texts: runsText formats by column type, so 12.345 becomes $12.35,
    // while plainText keeps the stored characters.
    EXPECT_EQ(PaperPainter::runsText(runs, scope, source), u"Due 30 Apr 2026, $12.35"_qs);
    EXPECT_EQ(PaperPainter::plainText(runs, scope, source), u"Due 2026-04-30, 12.345"_qs);
}

TEST(PaperTexts, WrappingKeepsSpacesAndLineBreaks)
{
    // Windows line ends count as one break, and a break at the very end opens one more empty line.
    // Blank or empty text still gives one empty line, so the result is never an empty list.
    const std::pair<const char*, QStringList> cases[] = {
        {"two  spaces", {"two  spaces"}},
        {"first\r\nsecond", {"first", "second"}},
        {"ends with a break\n", {"ends with a break", ""}},
        {" \t ", {""}},
        {"", {""}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(PaperPainter::wrap(QString::fromUtf8(text), 483, 9.5, false), lines) << text;
}

TEST(PaperTexts, WrappingMeasuresTheFaceSoWideLettersStayInsideTheWidth)
{
    // Half the size per letter would allow 101 letters to a line; these are twice as wide.
    QStringList words;
    // Every third word is wide and the others narrow, so the letter count of a line says little
    // about its width and only measuring gives the right breaks.
    for (int i = 0; i < 40; ++i)
        words.append(i % 3 == 0 ? u"WMWMWMWM"_qs : u"ill"_qs);
    const QString text = words.join(u' ');
    for (const bool serif : {false, true}) {
        // The same face and size as the wrapping must be used here, otherwise the measured widths
        // could not be compared with the limit.
        const QFont face = PdfText::paperFace(serif, false, 9.5);
        const QStringList lines = PaperPainter::wrap(text, 200, 9.5, serif);
        ASSERT_GT(lines.size(), 1);
        // A break replaces exactly one space, so joining the lines with spaces has to restore the
        // text without a lost or split word.
        EXPECT_EQ(lines.join(u' '), text);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_LE(PdfText::width(face, lines[i]), 200) << lines[i].toStdString();
            // Greedy: the next word would not have fitted.
            if (i + 1 < lines.size()) {
                // Adds the first word of the following line to this one; had that stayed within
                // 200, the line was broken too early.
                EXPECT_GT(PdfText::width(face, lines[i] + u' ' + lines[i + 1].section(u' ', 0, 0)), 200);
            }
        }
    }
    // A single word wider than the width stands on a line of its own.
    const QString wide(60, u'W');
    // The long word is neither cut nor dropped, and its neighbours do not share its line even
    // though `a` would leave room.
    EXPECT_EQ(PaperPainter::wrap(u"a "_qs + wide + u" b"_qs, 100, 12, false), (QStringList{"a", wide, "b"}));
}

TEST(PaperTexts, TalliesReadEveryRowAsANumber)
{
    // A decimal comma and a decimal point are both understood, and text that is no number counts
    // as 0 without being skipped.
    const MemoryTables tables = linesOf({{u"12,50"_qs, {}}, {u"7.5"_qs, {}}, {u"many"_qs, {}}});
    const PaperSource source = tables.source();
    const KelvasterPaper paper(u"P"_qs, u"Lines"_qs, PaperLook::modern);
    // The values are 12.5, 7.5 and 0. The unreadable row still counts, so the average is 20 / 3 =
    // 6.67 and not 10, and the smallest is 0. The count is written without a currency even over an
    // amount column.
    const std::pair<PaperTally, const char*> cases[] = {
        {PaperTally::total, "€20.00"},   {PaperTally::count, "3"},        {PaperTally::average, "€6.67"},
        {PaperTally::smallest, "€0.00"}, {PaperTally::largest, "€12.50"},
    };
    for (const auto& [tally, text] : cases) {
        auto sum = talliedBlock(PaperBlockKind::sum, u"amount"_qs);
        sum->table = QString(); // the paper's table
        sum->tally = tally;
        EXPECT_EQ(PaperPainter::tallyText(*sum, {}, source, paper), QString::fromUtf8(text)) << text;
    }
    // Without a currency setting the locale's own currency is used.
    auto sum = talliedBlock(PaperBlockKind::sum, u"amount"_qs);
    EXPECT_EQ(PaperPainter::tallyText(*sum, {}, tables.source(QString()), paper), u"$20.00"_qs);
}

// A tally is written as its column is shown: money only over an amount column; a count of items
// (a whole-number column) as its number, a decimal column with two places, a column of no known
// type as the plain number.
TEST(PaperTexts, ATallyIsWrittenAsItsColumnIsShown)
{
    MemoryTables tables;
    tables.rows[u"Lines"_qs] = {{{u"items"_qs, u"200"_qs}, {u"kilos"_qs, u"1.5"_qs}, {u"note"_qs, u"2"_qs}},
                                {{u"items"_qs, u"30"_qs}, {u"kilos"_qs, u"0.5"_qs}, {u"note"_qs, u"3"_qs}}};
    tables.types[u"Lines"_qs] = {{u"items"_qs, ColumnType::integer}, {u"kilos"_qs, ColumnType::decimal},
                                 {u"note"_qs, ColumnType::text}};
    const PaperSource source = tables.source();
    const KelvasterPaper paper(u"P"_qs, u"Lines"_qs, PaperLook::modern);
    // Items give 200 + 30 = 230 and an average of 115, both without decimals. Kilos give 1.5 + 0.5
    // = 2.00. Notes are typed as text but are still added up as numbers: 2 + 3 = 5.
    const struct
    {
        const char* column;
        PaperTally tally;
        const char* text;
    } cases[] = {{"items", PaperTally::total, "230"},    {"items", PaperTally::average, "115"},
                 {"items", PaperTally::largest, "200"},  {"kilos", PaperTally::total, "2.00"},
                 {"kilos", PaperTally::average, "1.00"}, {"note", PaperTally::total, "5"}};
    for (const auto& c : cases) {
        auto sum = talliedBlock(PaperBlockKind::sum, QString::fromUtf8(c.column));
        sum->table = QString();
        sum->tally = c.tally;
        EXPECT_EQ(PaperPainter::tallyText(*sum, {}, source, paper), QString::fromUtf8(c.text)) << c.column;
    }
}

TEST(PaperTexts, TaxLinesGoByRateAndAddUpAsPrinted)
{
    // The paper has no table of its own here, so the rows can only come from the table named in
    // the block.
    const KelvasterPaper paper(u"P"_qs, QString(), PaperLook::modern);
    using Lines = QList<std::pair<QString, QString>>;
    struct Case
    {
        MemoryTables tables;
        QString label;
        Lines lines;
    };
    // Rows with the same rate are merged, 100 + 10 = 110 at 19 %, and rates are sorted as numbers:
    // 7 comes before 19 although it appears later in the rows. A row without a rate goes under 0
    // %, and a rate that is not whole shows two decimals. An empty label becomes `Net`. Without
    // rows only the net and total lines remain.
    const Case cases[] = {
        {linesOf({{"100", "19"}, {"50", "7"}, {"10", "19"}}),
         {},
         {{"Net", "€160.00"},
          {"7 % of €50.00", "€3.50"},
          {"19 % of €110.00", "€20.90"},
          {"Total", "€184.40"}}},
        {linesOf({{"10", "7.5"}, {"5", {}}}),
         u"Subtotal"_qs,
         {{"Subtotal", "€15.00"},
          {"0 % of €5.00", "€0.00"},
          {"7.50 % of €10.00", "€0.75"},
          {"Total", "€15.75"}}},
        {linesOf({}), {}, {{"Net", "€0.00"}, {"Total", "€0.00"}}},
        // 0.154 and 0.114 print as 0.15 and 0.11: the total is 2.80 + 0.15 + 0.11, not 3.068 rounded.
        {linesOf({{"2.20", "7"}, {"0.60", "19"}}),
         {},
         {{"Net", "€2.80"}, {"7 % of €2.20", "€0.15"}, {"19 % of €0.60", "€0.11"}, {"Total", "€3.06"}}},
    };
    for (const Case& c : cases) {
        auto tax = talliedBlock(PaperBlockKind::tax, u"amount"_qs);
        tax->label = c.label;
        // The whole list is compared, so the order of the lines and the absence of extra ones are
        // checked along with the amounts.
        EXPECT_EQ(PaperPainter::taxLines(*tax, {}, c.tables.source(), paper), c.lines);
    }
}

TEST(PaperTexts, AmountsHaveTwoDecimalsInTheCurrency)
{
    const PaperSource euro = MemoryTables{}.source();
    EXPECT_EQ(PaperPainter::amountText(euro, 20), u"€20.00"_qs);
    // Three decimals are rounded to two, and the minus sign stands before the currency symbol.
    EXPECT_EQ(PaperPainter::amountText(euro, -1234.567), u"-€1,234.57"_qs);
    // The currency setting is trimmed and its case ignored. Where no symbol is used, the code
    // stands directly before the number.
    EXPECT_EQ(PaperPainter::amountText(MemoryTables{}.source(u" chf "_qs), 5), u"CHF5.00"_qs);
}
