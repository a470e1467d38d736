// What the painter prints that is not a fixed word: chips, placeholders, line breaks, amounts,
// sums and tax lines.

#include "core/preview/InvoicePaper.h"
#include "core/preview/papers/PaperPainter.h"
#include "core/preview/papers/PdfText.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Rows are listed from the outermost to the innermost, so the last one given is the first to be
// searched.
PaperPainter::Scope scopeOf(std::initializer_list<PaperScopeRow> rows)
{
    return PaperPainter::Scope(rows);
}

// Makes a sum or tax block over all rows of Lines: no key column is set, and the memory source
// does not narrow without one.
PaperBlockPtr talliedBlock(PaperBlockKind kind, const QString& column)
{
    auto b = block(kind);
    b->table = QStringLiteral("Lines");
    b->column = column;
    b->rateColumn = QStringLiteral("rate");
    return b;
}

// Amounts are stored as the text given, so the painter has to do the reading of forms such as
// "12,50". A null rate leaves the column out of the row altogether, which is how a line without a
// rate is written.
MemoryTables linesOf(QList<std::pair<QString, QString>> amountsAndRates)
{
    MemoryTables tables;
    for (const auto& [amount, rate] : amountsAndRates) {
        PaperSource::Row row{{QStringLiteral("amount"), amount}};
        if (!rate.isNull()) row.insert(QStringLiteral("rate"), rate);
        tables.rows[QStringLiteral("Lines")].append(row);
    }
    return tables;
}

} // namespace

// Covers where a chip's value comes from and which table and column are reported with it. A value
// from a row names both; one from the source or the clock has no table and an empty column.
TEST(PaperTexts, ChipsLookInnermostRowsFirstThenTheSource)
{
    const PaperPainter::Scope scope = scopeOf({
        {QStringLiteral("Customers"),
         {{QStringLiteral("city"), QStringLiteral("Linz")},
          {QStringLiteral("Customer.zip"), QStringLiteral("4020")}}},
        {QStringLiteral("Empty"), {}},
        {QStringLiteral("Orders"), {{QStringLiteral("city"), QStringLiteral("Graz")}}},
    });
    PaperSource source = MemoryTables{}.source();
    QStringList asked;
    // Records the names that reach the source, so that the end of the test can check what was
    // asked as well as what was answered.
    source.lookup = [&asked](const QString& name) -> std::optional<QString> {
        asked.append(name);
        if (name == u"country") return QStringLiteral("AT");
        return std::nullopt;
    };
    struct Case
    {
        const char* name;
        std::optional<QString> value;
        std::optional<QString> table;
        const char* column;
    };
    // "Customer.city" has no column of that full name, so its last part is used, and "city" is
    // found in Orders, the innermost row, before Customers. "Customer.zip" does exist as a full
    // column name and is reported whole. The row of the table Empty has no columns and is passed
    // over. Of the names with an @, "@Heute" gives the clock's date, "@Page" comes back as it is,
    // and "@Date" and "@today" have no value.
    const Case cases[] = {
        {"Customer.city", QStringLiteral("Graz"), QStringLiteral("Orders"), "city"},
        {"city", QStringLiteral("Graz"), QStringLiteral("Orders"), "city"},
        {"Customer.zip", QStringLiteral("4020"), QStringLiteral("Customers"), "Customer.zip"},
        {"Customer.country", QStringLiteral("AT"), std::nullopt, ""},
        {"...", std::nullopt, std::nullopt, ""},
        {"@Date", std::nullopt, std::nullopt, ""},
        {"@today", std::nullopt, std::nullopt, ""},
        {"@Heute", QStringLiteral("March 5, 2026"), std::nullopt, ""},
        {"@Page", QStringLiteral("@Page"), std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const PaperPainter::ChipValue chip =
            PaperPainter::chipValue(QString::fromUtf8(c.name), scope, source);
        EXPECT_EQ(chip.value, c.value) << c.name;
        EXPECT_EQ(chip.table, c.table) << c.name;
        EXPECT_EQ(chip.column, QString::fromUtf8(c.column)) << c.name;
    }
    // The source is asked only after the rows have failed, first for the full name and then for
    // its last part. Names found in a row, the bare dots and the names with an @ must not reach
    // it.
    EXPECT_EQ(asked, (QStringList{"Customer.country", "country"}));
}

TEST(PaperTexts, CellValuesAreShownByTheirTypeExceptInPlainText)
{
    MemoryTables tables;
    tables.types[QStringLiteral("Orders")] = {{QStringLiteral("due"), ColumnType::date},
                                              {QStringLiteral("price"), ColumnType::amount}};
    const PaperSource source = tables.source(QStringLiteral("usd"));
    const PaperPainter::Scope scope = scopeOf({{QStringLiteral("Orders"),
                                                {{QStringLiteral("due"), QStringLiteral("2026-04-30")},
                                                 {QStringLiteral("price"), QStringLiteral("12.345")}}}});
    const QList<PaperRun> runs{literal(QStringLiteral("Due ")), chip(QStringLiteral("due")),
                               literal(QStringLiteral(", ")), chip(QStringLiteral("price")),
                               chip(QStringLiteral("unknown"))};
    // The column type decides the form: the date is written out, and the amount is rounded to two
    // decimals with the sign for "usd", which is accepted in lower case. Plain text keeps both
    // values as stored. The unknown chip adds nothing in either case.
    EXPECT_EQ(PaperPainter::runsText(runs, scope, source), QStringLiteral("Due 30 Apr 2026, $12.35"));
    EXPECT_EQ(PaperPainter::plainText(runs, scope, source), QStringLiteral("Due 2026-04-30, 12.345"));
}

TEST(PaperTexts, WrappingKeepsSpacesAndLineBreaks)
{
    // A carriage return with a line feed is one break, not two. A break at the end opens an empty
    // last line, and text that is empty or only blanks still gives one empty line, so the result
    // is never an empty list here.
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
    // Every third word is wide, giving 14 wide and 26 narrow ones. With such a mix a limit on the
    // number of letters would leave some lines too long and others too short.
    for (int i = 0; i < 40; ++i)
        words.append(i % 3 == 0 ? QStringLiteral("WMWMWMWM") : QStringLiteral("ill"));
    const QString text = words.join(u' ');
    for (const bool serif : {false, true}) {
        const QFont face = PdfText::paperFace(serif, false, 9.5);
        const QStringList lines = PaperPainter::wrap(text, 200, 9.5, serif);
        // With a single line the check on the next word below would have nothing to compare.
        ASSERT_GT(lines.size(), 1);
        // Joining with one space gives back the exact text, so a break replaces one space and no
        // letter is lost or split off.
        EXPECT_EQ(lines.join(u' '), text);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_LE(PdfText::width(face, lines[i]), 200) << lines[i].toStdString();
            // Greedy: the next word would not have fitted.
            if (i + 1 < lines.size()) {
                // Measures the line together with the first word of the line after it. This
                // catches a wrap that breaks too early, which the width check alone would let
                // pass.
                EXPECT_GT(PdfText::width(face, lines[i] + u' ' + lines[i + 1].section(u' ', 0, 0)), 200);
            }
        }
    }
    // A single word wider than the width stands on a line of its own.
    const QString wide(60, u'W');
    // The long word is neither cut nor allowed to share its line, so the short words before and
    // after it get lines of their own.
    EXPECT_EQ(PaperPainter::wrap(QStringLiteral("a ") + wide + QStringLiteral(" b"), 100, 12, false),
              (QStringList{"a", wide, "b"}));
}

TEST(PaperTexts, TalliesReadEveryRowAsANumber)
{
    const MemoryTables tables =
        linesOf({{QStringLiteral("12,50"), {}}, {QStringLiteral("7.5"), {}}, {QStringLiteral("many"), {}}});
    const PaperSource source = tables.source();
    const KelvasterPaper paper(QStringLiteral("P"), QStringLiteral("Lines"), PaperLook::modern);
    // "12,50" is read as 12.5 with its decimal comma, and "many" as 0 rather than being skipped.
    // The total is thus 20.00, the average 20 / 3 = 6.67 and the smallest 0.00. The count includes
    // all three rows and prints without a currency.
    const std::pair<PaperTally, const char*> cases[] = {
        {PaperTally::total, "€20.00"},   {PaperTally::count, "3"},        {PaperTally::average, "€6.67"},
        {PaperTally::smallest, "€0.00"}, {PaperTally::largest, "€12.50"},
    };
    for (const auto& [tally, text] : cases) {
        auto sum = talliedBlock(PaperBlockKind::sum, QStringLiteral("amount"));
        // A sum block that names no table falls back to the paper's own, which is Lines here.
        sum->table = QString(); // the paper's table
        sum->tally = tally;
        EXPECT_EQ(PaperPainter::tallyText(*sum, {}, source, paper), QString::fromUtf8(text)) << text;
    }
    // Without a currency setting the locale's own currency is used.
    auto sum = talliedBlock(PaperBlockKind::sum, QStringLiteral("amount"));
    EXPECT_EQ(PaperPainter::tallyText(*sum, {}, tables.source(QString()), paper), QStringLiteral("$20.00"));
}

TEST(PaperTexts, TaxLinesGoByRateAndAddUpAsPrinted)
{
    const KelvasterPaper paper(QStringLiteral("P"), QString(), PaperLook::modern);
    using Lines = QList<std::pair<QString, QString>>;
    struct Case
    {
        MemoryTables tables;
        QString label;
        Lines lines;
    };
    // Amounts are gathered by rate, and the rates go up as numbers: 7 stands before 19 although 19
    // comes first in the rows and would sort first as text. In the first case 100 + 10 at 19 %
    // gives 20.90 and 50 at 7 % gives 3.50, so the total is 160.00 + 3.50 + 20.90 = 184.40. In the
    // second, the row without a rate counts as 0 %, a rate that is not whole prints with two
    // decimals, and the block's label takes the place of "Net". With no rows, just the net and the
    // total remain.
    const Case cases[] = {
        {linesOf({{"100", "19"}, {"50", "7"}, {"10", "19"}}),
         {},
         {{"Net", "€160.00"},
          {"7 % of €50.00", "€3.50"},
          {"19 % of €110.00", "€20.90"},
          {"Total", "€184.40"}}},
        {linesOf({{"10", "7.5"}, {"5", {}}}),
         QStringLiteral("Subtotal"),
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
        auto tax = talliedBlock(PaperBlockKind::tax, QStringLiteral("amount"));
        tax->label = c.label;
        EXPECT_EQ(PaperPainter::taxLines(*tax, {}, c.tables.source(), paper), c.lines);
    }
}

TEST(PaperTexts, AmountsHaveTwoDecimalsInTheCurrency)
{
    const PaperSource euro = MemoryTables{}.source();
    EXPECT_EQ(PaperPainter::amountText(euro, 20), QStringLiteral("€20.00"));
    // The minus sign goes before the currency sign, and thousands are grouped.
    EXPECT_EQ(PaperPainter::amountText(euro, -1234.567), QStringLiteral("-€1,234.57"));
    // The currency code is trimmed and put in capitals before use, so " chf " prints as CHF.
    EXPECT_EQ(PaperPainter::amountText(MemoryTables{}.source(QStringLiteral(" chf ")), 5),
              QStringLiteral("CHF5.00"));
}
