// Repetitions printed as tables: geometry, sums carried over page breaks, bands and rules by look.

#include "preview/InvoicePaper.h"
#include "preview/PdfTools.h"
#include "preview/papers/PaperPainter.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;
using PaperPainter::Piece;

namespace {

// Builds a paper that holds nothing but one table, lays it out in memory and checks the texts,
// rules and fills that land on each page. The tests take their paper from tablePaper and their
// rows from lines, then pass both through run, or through the PDF writer when pixels matter.
// Positions are in points on a 595 by 842 page with y growing upwards, so a lower row has a
// smaller y. Many checks go by index, which works because a page lists its headings first, then
// any carried line, then the cells row by row.
struct Table
{
    std::shared_ptr<KelvasterPaper> paper;
    PaperBlockPtr repeat;
    PaperBlockPtr row;
};

// A bare paper (no head, no foot) holding a table over `Lines`.
Table tablePaper(PaperLook look, QList<PaperColumn> columns)
{
    Table t;
    t.paper = std::make_shared<KelvasterPaper>(u"P"_qs, u"Orders"_qs, look);
    // Head and foot are off so that the table's texts are the only ones on a page; the index
    // arithmetic in the tests depends on this.
    t.paper->head.isOn = false;
    t.paper->foot.isOn = false;
    t.repeat = block(PaperBlockKind::repeatRows);
    // The repetition reads its own table, not the paper's `Orders`, so the row data has to be
    // filed under `Lines`.
    t.repeat->table = u"Lines"_qs;
    t.row = block(PaperBlockKind::tableRow);
    t.row->columns = std::move(columns);
    t.repeat->children = {t.row};
    t.paper->blocks = {t.repeat};
    return t;
}

// Rows count from 1, so the quantities of the first n rows add up to n(n + 1) / 2, while the
// constant price makes a carried amount n times 1.25. Tests rely on both sums.
MemoryTables lines(int count)
{
    MemoryTables tables;
    for (int i = 1; i <= count; ++i)
        tables.rows[u"Lines"_qs].append(
            {{u"item"_qs, u"Item %1"_qs.arg(i)}, {u"qty"_qs, QString::number(i)}, {u"price"_qs, u"1.25"_qs}});
    // Only the price has a type. The quantity stays untyped, so its cells print as plain numbers.
    tables.types[u"Lines"_qs] = {{u"price"_qs, ColumnType::amount}};
    return tables;
}

PaperPainter::Run run(const KelvasterPaper& paper, const MemoryTables& tables)
{
    return PaperPainter::layoutRun(paper, PaperPainter::style(paper), {}, tables.source());
}

// The third value is the column's share of the width and the last one says whether it is
// right-aligned. Right alignment also makes a column a candidate for the carried sum.
const PaperColumn item{u"Item"_qs, u"item"_qs, 2, false};
const PaperColumn qty{u"Qty"_qs, u"qty"_qs, 1, true};
const PaperColumn price{u"Price"_qs, u"price"_qs, 1, true};

} // namespace

TEST(PaperTable, ColumnsShareTheTextWidthByTheirWidths)
{
    // Widths 2, 1, 1 on 483 points: 241.5, 120.75, 120.75; the cell inset is 4.75 / 2.
    const double p = 2.375;
    // The outer columns lose the inset on their inner side only, the middle one on both: 120.75 -
    // 4.75 = 116. Columns of width 0 take no room, so the second starts just one inset after the
    // first, and the text width is held at 1 instead of going negative.
    const std::tuple<QList<PaperColumn>, QList<double>, QList<double>> cases[] = {
        {{item, qty, price}, {56, 297.5 + p, 418.25 + p}, {241.5 - p, 120.75 - 2 * p, 120.75 - p}},
        {{{u"A"_qs, u"a"_qs, 0, false}, {u"B"_qs, u"b"_qs, 0, false}}, {56, 56 + p}, {1, 1}},
    };
    for (const auto& [columns, xs, widths] : cases) {
        const Table t = tablePaper(PaperLook::modern, columns);
        // Headings are the first texts of the page, one per column in column order, so the index
        // of a column is also the index of its heading.
        const auto header = piecesOf<Piece::Text>(run(*t.paper, lines(1)).first());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(header[i].text, columns[i].heading);
            EXPECT_DOUBLE_EQ(header[i].x, xs[i]) << i;
            EXPECT_DOUBLE_EQ(header[i].width, widths[i]) << i;
            EXPECT_EQ(header[i].trailing, columns[i].isTrailing);
            EXPECT_TRUE(header[i].bold);
            EXPECT_DOUBLE_EQ(header[i].size, 6.84);
        }
    }
}

TEST(PaperTable, ARunningTotalIsCarriedForwardOverEveryPageBreak)
{
    const Table t = tablePaper(PaperLook::modern, {item, qty, price});
    const PaperPainter::Run pages = run(*t.paper, lines(120));
    ASSERT_EQ(pages.size(), 3);
    // Counts the rows found on the pages so far; it gives both the next expected item number and
    // the expected carried amount.
    int seen = 0;
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const QStringList texts = textsOf(pages[n]);
        EXPECT_EQ(texts.mid(0, 3), (QStringList{"Item", "Qty", "Price"})) << n;
        const int first = seen + 1;
        if (n > 0) {
            // The new page repeats the amount the previous one ended with.
            EXPECT_EQ(texts.mid(3, 2),
                      (QStringList{"Carried forward", u"€%1"_qs.arg(seen * 1.25, 0, 'f', 2)}))
                << n;
        }
        // Texts ahead of the first row: three headings, plus the label and amount of the carried
        // line on a later page.
        const qsizetype cells = n > 0 ? 5 : 3;
        // What remains after the leading texts, and after the closing carried line on any page but
        // the last, is three texts per row. The first page holds 53 rows, so its text count is 3 +
        // 159 + 2 = 164.
        const qsizetype rowsHere = (texts.size() - cells - (n + 1 < pages.size() ? 2 : 0)) / 3;
        for (qsizetype r = 0; r < rowsHere; ++r)
            EXPECT_EQ(texts[cells + 3 * r], u"Item %1"_qs.arg(first + r));
        seen += int(rowsHere);
        // The amount at the foot includes this page's rows, hence the check after `seen` has
        // grown: 53 rows give €66.25 on the first page. The last page has nothing to carry and is
        // skipped.
        if (n + 1 < pages.size()) {
            EXPECT_EQ(texts.mid(texts.size() - 2),
                      (QStringList{"Carried forward", u"€%1"_qs.arg(seen * 1.25, 0, 'f', 2)}))
                << n;
        }
    }
    // Guards against rows lost or printed twice at a break, which the checks within a page could
    // miss at the end of the table.
    EXPECT_EQ(seen, 120);
}

TEST(PaperTable, OnlyTheLastRightAlignedColumnIsSummedAndNoneGivesNothing)
{
    // The first page holds 53 rows: the first row's top is at 786 - 6 - 6.84, and a row needs
    // 13.49 above the bottom at 56. Their quantities 1 … 53 add up to 1,431.
    const std::pair<QList<PaperColumn>, QString> cases[] = {
        {{item, price, qty}, u"€1,431.00"_qs},
        {{item, {u"Price"_qs, u"price"_qs, 1, false}}, u"€0.00"_qs},
    };
    // In the first case both price and quantity are right-aligned and the later one wins, written
    // as money although the column has no type. In the second no column qualifies, yet the line is
    // still printed with zero.
    for (const auto& [columns, carried] : cases) {
        const Table t = tablePaper(PaperLook::modern, columns);
        const PaperPainter::Run pages = run(*t.paper, lines(80));
        ASSERT_GE(pages.size(), 2);
        const QStringList texts = textsOf(pages[0]);
        EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{"Carried forward", carried}));
    }
}

TEST(PaperTable, ATableStartsWhereItsHeaderAndFirstRowsFitTogether)
{
    const Table t = tablePaper(PaperLook::modern, {item, price});
    auto space = block(PaperBlockKind::spacer);
    // The text area is 786 - 56 = 730 high, so this spacer leaves 2.9 line heights, about 39.12
    // points. That is too little for the header and the first rows, and the whole table moves on.
    space->height = 730 - 2.9 * 13.49;
    t.paper->blocks.prepend(space);
    const PaperPainter::Run pages = run(*t.paper, lines(2));
    ASSERT_EQ(pages.size(), 2);
    // A spacer draws nothing, so a single piece here would mean that the header was left behind
    // without its rows.
    EXPECT_TRUE(pages[0].pieces.isEmpty());
    EXPECT_EQ(textsOf(pages[1]).mid(0, 2), (QStringList{"Item", "Price"}));
}

TEST(PaperTable, LooksDrawBandsOrRulesBetweenRows)
{
    const double leading = 13.49;
    for (const PaperLook look : {PaperLook::modern, PaperLook::ledger, PaperLook::historic}) {
        const Table t = tablePaper(look, {item, price});
        const PaperPainter::Page page = run(*t.paper, lines(6)).first();
        const PaperPainter::Style s = PaperPainter::style(*t.paper);
        const auto rules = piecesOf<Piece::Rule>(page);
        const auto fills = piecesOf<Piece::Fill>(page);
        const auto cells = piecesOf<Piece::Text>(page);
        // The first row's top: below the header and its rule.
        const double firstTop = 842 - s.margin - 6 - s.small;
        // Two headings come first, so index 2 is the first cell of the first row. The later
        // positions are measured from this point.
        ASSERT_EQ(cells[2].y, firstTop);
        // One rule under the header in every look; modern adds one below each of the six rows.
        ASSERT_EQ(rules.size(), look == PaperLook::modern ? 7 : 1) << rawText(look).toStdString();
        EXPECT_DOUBLE_EQ(rules[0].y, firstTop + 3 + 2);
        EXPECT_DOUBLE_EQ(rules[0].thickness, 0.7);
        if (look == PaperLook::modern)
            for (int r = 0; r < 6; ++r) {
                // The rule lies a little above the next row's top: 0.18 of 13.49 is about 2.43
                // points.
                EXPECT_DOUBLE_EQ(rules[r + 1].y, firstTop - (r + 1) * leading + 0.18 * leading);
                EXPECT_EQ(rules[r + 1].colour.rgba(), PaperPainter::grey(0.85).rgba());
            }
        if (look != PaperLook::ledger) {
            EXPECT_TRUE(fills.isEmpty());
            continue;
        }
        const double ledgerBody = s.body;
        const double ledgerLeading = s.leading;
        // Six rows give three bands because only the second, fourth and sixth are shaded.
        ASSERT_EQ(fills.size(), 3);
        for (int f = 0; f < 3; ++f) {
            // Band f belongs to row 2f + 2, whose top is 2f + 1 line heights below the first: 1, 3
            // and 5.
            const double top = firstTop - (2 * f + 1) * ledgerLeading;
            // The rectangle's y is its lower edge. With a height of one line, the band is centred
            // 0.725 of the body size below the row's top.
            EXPECT_DOUBLE_EQ(fills[f].rect.y(), top - 0.725 * ledgerBody - 0.5 * ledgerLeading);
            EXPECT_DOUBLE_EQ(fills[f].rect.height(), ledgerLeading);
            EXPECT_DOUBLE_EQ(fills[f].rect.width(), 595 - 2 * s.margin);
            EXPECT_EQ(fills[f].colour.rgba(), PaperPainter::grey(0.95).rgba());
        }
    }
}

TEST(PaperTable, EveryLedgerRowStaysReadableOverItsBand)
{
    const Table t = tablePaper(PaperLook::ledger, {item, qty});
    const QByteArray pdf = PaperPainter::pdf(*t.paper, {{}}, lines(8).source()).value_or(QByteArray());
    ASSERT_FALSE(pdf.isEmpty());
    const int dpi = 150;
    const QImage page = renderPage(pdf, 1, dpi);
    ASSERT_FALSE(page.isNull());
    // PDF points are 1/72 inch, so one point covers about 2.08 pixels at this resolution.
    const double scale = dpi / 72.0;
    // Finds the lowest lightness inside a word's box. A band painted over the letters would leave
    // only its light grey of about 242, far above the limit of 120, so this catches a wrong
    // drawing order.
    const auto darkest = [&](const PdfWord& word) {
        int least = 255;
        for (int y = int(word.yMin * scale); y <= int(word.yMax * scale); ++y)
            for (int x = int(word.xMin * scale); x <= int(word.xMax * scale); ++x)
                least = std::min(least, page.pixelColor(x, y).lightness());
        return least;
    };
    QStringList seen;
    for (const PdfWord& word : pdfWords(pdf)) {
        // The PDF words are split at spaces, so `Item 3` yields `Item` and `3`, and the heading
        // matches as well.
        if (word.text != u"Item") continue;
        seen.append(word.text);
        EXPECT_LT(darkest(word), 120) << "row " << seen.size();
    }
    EXPECT_EQ(seen.size(), 9) << "the heading and the eight rows";
    // The bands are there: a grey stripe between the letters of a banded row.
    const auto bands = piecesOf<Piece::Fill>(run(*t.paper, lines(8)).first());
    ASSERT_EQ(bands.size(), 4);
    const QRectF band = bands.first().rect;
    // Image rows count from the top while the layout counts from the bottom, hence 842 minus y. At
    // 300 points across, the pixel lies past the short item text and before the right-aligned
    // quantity.
    EXPECT_EQ(page.pixelColor(int(300 * scale), int((842 - band.center().y()) * scale)).lightness(),
              PaperPainter::grey(0.95).lightness());
}

TEST(PaperTable, CellsAreShownByTheirColumnTypeWithTwoDecimals)
{
    const Table t = tablePaper(PaperLook::modern, {item, price});
    MemoryTables tables = lines(1);
    // One decimal and no grouping in the stored value, so the expected text shows that both the
    // second decimal and the thousands separator come from formatting.
    tables.rows[u"Lines"_qs][0][u"price"_qs] = u"1234.5"_qs;
    const QStringList texts = textsOf(run(*t.paper, tables).first());
    EXPECT_EQ(texts, (QStringList{"Item", "Price", "Item 1", "€1,234.50"}));
}
