// The painter's measures and block positions against golden lists worked out by hand from the
// layout rules: a letter with head and foot, and an invoice whose table runs onto a second page.

#include "preview/InvoicePaper.h"
#include "support/PaperGolden.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;
using PaperPainter::Piece;

namespace {

// One expected text piece. Pages count from 0, and x and y are points measured from the bottom
// left of the page, so y falls from line to line.
struct GoldenText
{
    qsizetype page;
    const char* text;
    double x, y, width, size;
};

// The text pieces of a run as (page, text) → piece; a text found twice on one page fails.
void expectGolden(const PaperPainter::Run& run, const QList<GoldenText>& golden)
{
    // The golden list need not be complete: only the pieces it names are looked up, and other text
    // in the run passes unnoticed. The value "by post" of the letter below, for instance, is not
    // listed.
    for (const GoldenText& want : golden) {
        const QString text = QString::fromUtf8(want.text);
        // Guards the index into run below. A failed ASSERT leaves only this helper, so the calling
        // test carries on after it.
        ASSERT_LT(want.page, run.size()) << want.text;
        QList<Piece::Text> found;
        for (const Piece& piece : run[want.page].pieces)
            if (const auto* t = std::get_if<Piece::Text>(&piece.value); t && t->text == text) found.append(*t);
        ASSERT_EQ(found.size(), 1) << want.text << " on page " << want.page + 1;
        EXPECT_NEAR(found[0].x, want.x, 1e-9) << want.text;
        EXPECT_NEAR(found[0].y, want.y, 1e-9) << want.text;
        EXPECT_NEAR(found[0].width, want.width, 1e-9) << want.text;
        EXPECT_NEAR(found[0].size, want.size, 1e-9) << want.text;
    }
}

} // namespace

TEST(PaperGolden, TheStyleOfEveryLookAndDensity)
{
    for (const auto& look : paperGoldenLooks)
        for (const auto& [densityName, factor] : paperGoldenDensities) {
            KelvasterPaper paper;
            paper.look = *enumFromRaw<PaperLook>(QString::fromUtf8(look.look));
            paper.density = *enumFromRaw<PaperDensity>(QString::fromUtf8(densityName));
            const PaperPainter::Style s = PaperPainter::style(paper);
            EXPECT_DOUBLE_EQ(PaperPainter::densityFactor(paper.density), factor);
            // Density moves only half of the margin, while the type sizes take the whole factor.
            // At a factor of 1.14 the margin grows by 1.07, at 0.88 it shrinks to 0.94.
            EXPECT_DOUBLE_EQ(s.margin, look.margin * (0.5 + 0.5 * factor)) << look.look << densityName;
            EXPECT_DOUBLE_EQ(s.body, look.body * factor) << look.look << densityName;
            EXPECT_DOUBLE_EQ(s.heading, look.heading * factor) << look.look << densityName;
            EXPECT_DOUBLE_EQ(s.leading, 1.42 * look.body * factor) << look.look << densityName;
        }
}

TEST(PaperGolden, ALetterWithHeadAndFoot)
{
    // Head: max(9.5 × 1.25 + 6.84 × 1.6, 2 × 6.84 × 1.4) + 8 + 9 = 39.819; the first line is at
    // 842 − 56 − 39.819 = 746.181.
    KelvasterPaper letter(u"Letter"_qs, u"Customers"_qs, PaperLook::modern);
    // Two contact lines need 19.152 points and the name with its subtitle 22.819, so the contacts
    // do not decide the height of this head.
    letter.head.contact = {u"Hauptplatz 1"_qs, u"4020 Linz"_qs};
    auto address = block(PaperBlockKind::address);
    address->lines = {{chip(u"Name"_qs)}, {chip(u"City"_qs)}};
    auto city = block(PaperBlockKind::valueLine);
    city->label = u"Town"_qs;
    city->value = {literal(u"by post"_qs)};
    letter.blocks = {address, heading(u"Offer"_qs), paragraph({literal(u"Dear "_qs), chip(u"Name"_qs)}), city};
    const PaperSource source = MemoryTables{}.source();
    // From 746.181 the address takes two lines of 13.49 and a gap of 9, which puts the heading at
    // 710.201. The heading takes 17 + 9 and the paragraph 13.49 + 5.4, which leads to 684.201 and
    // 665.311.
    const PaperPainter::Run run = PaperPainter::layoutRun(
        letter, PaperPainter::style(letter), {{u"Name"_qs, u"Ada"_qs}, {u"City"_qs, u"Bern"_qs}}, source);
    ASSERT_EQ(run.size(), 1);
    expectGolden(run, {
                          {0, "Ada", 56, 746.181, 289.8, 9.5},
                          {0, "Bern", 56, 732.691, 289.8, 9.5},
                          {0, "Offer", 56, 710.201, 483, 17},
                          {0, "Dear Ada", 56, 684.201, 483, 9.5},
                          {0, "Town", 56, 665.311, 241.5, 9.5},
                      });
}

TEST(PaperGolden, AnInvoiceWhoseTableRunsOntoASecondPage)
{
    // Without head and foot the page runs from 786 down to 56. The header stands at 760 after the
    // heading; rows start at 747.16 and go on while a row's foot stays above 56: rows 0 to 50.
    KelvasterPaper invoice(u"Invoice"_qs, u"Orders"_qs, PaperLook::modern);
    invoice.head.isOn = false;
    invoice.foot.isOn = false;
    auto lines = block(PaperBlockKind::repeatRows);
    lines->table = u"Lines"_qs;
    auto row = block(PaperBlockKind::tableRow);
    // The weights 3 and 1 split the text width of 483 into 362.25 and 120.75 points.
    row->columns = {{u"Item"_qs, u"item"_qs, 3, false}, {u"Amount"_qs, u"amount"_qs, 1, true}};
    lines->children = {row};
    auto total = block(PaperBlockKind::sum);
    total->label = u"Sum"_qs;
    total->table = u"Lines"_qs;
    total->column = u"amount"_qs;
    invoice.blocks = {heading(u"Invoice"_qs), lines, total};
    MemoryTables tables;
    // Sixty rows leave 51 for the first page and 9 for the second. All hold the same amount, so
    // the golden list cannot name the amounts: their text stands more than once on a page.
    for (int i = 0; i < 60; ++i)
        tables.rows[u"Lines"_qs].append({{u"item"_qs, u"Item %1"_qs.arg(i)}, {u"amount"_qs, u"1"_qs}});
    const PaperPainter::Run run =
        PaperPainter::layoutRun(invoice, PaperPainter::style(invoice), {}, tables.source());
    ASSERT_EQ(run.size(), 2);
    const double item = 483.0 * 3 / 4 - 2.375;   // the first cell has no inset on its left
    // Cells are inset by 2.375 where two columns meet: the first ends at 56 + 359.875 and the
    // second starts at 420.625.
    const double amountX = 56 + 483.0 * 3 / 4 + 2.375;
    const double amount = 483.0 / 4 - 2.375;
    // Row 51 would start at 59.17 and end at 45.68, below 56, so the carried line takes its place.
    // The second page repeats the header and that line before row 51. The sum follows the last row
    // after 4.5 points, at 595 − 56 − 190 = 349.
    expectGolden(run, {
                          {0, "Invoice", 56, 786, 483, 17},
                          {0, "Item", 56, 760, item, 6.84},
                          {0, "Amount", amountX, 760, amount, 6.84},
                          {0, "Item 0", 56, 747.16, item, 9.5},
                          {0, "Item 50", 56, 747.16 - 50 * 13.49, item, 9.5},
                          {0, "Carried forward", 56, 747.16 - 51 * 13.49, 241.5, 9.5},
                          {1, "Item", 56, 786, item, 6.84},
                          {1, "Carried forward", 56, 773.16, 241.5, 9.5},
                          {1, "Item 51", 56, 759.67, item, 9.5},
                          {1, "Item 59", 56, 759.67 - 8 * 13.49, item, 9.5},
                          {1, "Sum", 349, 759.67 - 9 * 13.49 - 4.5, 120, 9.5},
                      });
}
