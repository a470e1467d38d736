// Laying papers out on pages: styles, the page-break rule, block layouts and tables.

#include "preview/InvoicePaper.h"
#include "preview/papers/PaperPainter.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <cstdlib>

using namespace kv;
using namespace kv::test;
using PaperPainter::Piece;

namespace {

// A paper without head and foot: the page runs from y 786 down to 56 at the modern look.
std::shared_ptr<KelvasterPaper> barePaper(PaperLook look = PaperLook::modern)
{
    // The margin of 56 gives the limits 842 − 56 = 786 and 56, which leave 730 points of height.
    // The tests below count with these figures, which hold only at normal density and for looks
    // with the same margin.
    auto paper = std::make_shared<KelvasterPaper>(u"P"_qs, u"Orders"_qs, look);
    paper->head.isOn = false;
    paper->foot.isOn = false;
    return paper;
}

PaperBlockPtr spacer(double height)
{
    // The height is multiplied by the density factor when it is laid out, so it is in plain points
    // only at normal density.
    auto b = block(PaperBlockKind::spacer);
    b->height = height;
    return b;
}

PaperBlockPtr address(int lines)
{
    // With lines = 0 the loop does not run and the block has no lines at all, a case tested below.
    auto b = block(PaperBlockKind::address);
    for (int i = 1; i <= lines; ++i)
        b->lines.append({literal(u"Line %1"_qs.arg(i))});
    return b;
}

// The state after the last block: the pages with their pieces, the position reached, and the rows
// still in scope.
struct Laid
{
    PaperPainter::Cursor cursor;
    PaperPainter::Scope scope;
};

// Goes through startRun and layout separately, so that a test can look at the cursor and the scope
// as well as at the pages. The row is the printed one, at the bottom of the scope.
Laid laidOut(const KelvasterPaper& paper, const MemoryTables& tables = {}, const PaperSource::Row& row = {})
{
    const PaperSource source = tables.source();
    const PaperPainter::Style style = PaperPainter::style(paper);
    auto [cursor, scope] = PaperPainter::startRun(paper, style, row);
    // Works on the cursor and scope that startRun made: layout adds pages and pieces to the
    // cursor, so both are returned only after it.
    PaperPainter::layout(paper.blocks, cursor, scope, paper, source, style);
    return {cursor, scope};
}

} // namespace

TEST(PaperLayout, StyleFollowsLookAndDensity)
{
    struct Case
    {
        PaperLook look;
        PaperDensity density;
        double margin, body, heading, small, gap, leading;
    };
    // Airy multiplies by 1.14 (9.5 to 10.83, 17 to 19.38, 9 to 10.26) and tight by 0.88. Small
    // type is 0.72 of the body but not below 6: for the tight ledger 0.72 × 7.48 would be 5.39, so
    // 6 is expected.
    const Case cases[] = {
        {PaperLook::modern, PaperDensity::normal, 56, 9.5, 17, 6.84, 9, 13.49},
        {PaperLook::historic, PaperDensity::airy, 81.32, 10.83, 19.38, 0.72 * 10.83, 10.26, 1.42 * 10.83},
        {PaperLook::ledger, PaperDensity::tight, 46 * 0.94, 7.48, 14.96, 6, 7.92, 1.42 * 7.48},
        {PaperLook::workshop, PaperDensity::normal, 56, 10, 20, 7.2, 9, 14.2},
    };
    for (const Case& c : cases) {
        KelvasterPaper paper(u"P"_qs, QString(), c.look);
        paper.density = c.density;
        const PaperPainter::Style s = PaperPainter::style(paper);
        const std::string what = rawText(c.look).toStdString() + "/" + rawText(c.density).toStdString();
        EXPECT_NEAR(s.margin, c.margin, 1e-9) << what;
        EXPECT_NEAR(s.body, c.body, 1e-9) << what;
        EXPECT_NEAR(s.heading, c.heading, 1e-9) << what;
        EXPECT_NEAR(s.small, c.small, 1e-9) << what;
        EXPECT_NEAR(s.gap, c.gap, 1e-9) << what;
        EXPECT_NEAR(s.leading, c.leading, 1e-9) << what;
        EXPECT_EQ(s.serif, c.look == PaperLook::historic) << what;
    }
}

TEST(PaperLayout, AccentColoursReadLikeANumberScanner)
{
    const QColor nearBlack = PaperPainter::grey(0.1);
    // After a leading # exactly six characters must remain, and the space in " 0x1ab" counts as
    // one of them. The scan then stops at the first character that is no hex digit, so "12zz00"
    // yields 0x12, which lands in the blue channel. A wrong length or no digit at all gives near
    // black.
    const std::pair<const char*, QColor> cases[] = {
        {"#3d8bff", QColor(0x3D, 0x8B, 0xFF)},
        {"3D8BFF", QColor(0x3D, 0x8B, 0xFF)},
        {" 0x1ab", QColor(0x00, 0x01, 0xAB)},
        {"12zz00", QColor(0x00, 0x00, 0x12)},
        {"12345", nearBlack},
        {"#1234567", nearBlack},
        {"zzzzzz", nearBlack},
        {"", nearBlack},
    };
    // Compares rgba values because QColor's own == also looks at the colour model and the 16-bit
    // components, which can differ for the same visible colour.
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(PaperPainter::hexColour(QString::fromUtf8(text)).rgba(), colour.rgba()) << text;

    // The look decides whether the accent counts: the same FF0000 is ignored by classic and used
    // by modern.
    KelvasterPaper classic(u"P"_qs, QString(), PaperLook::classic);
    classic.accent = u"FF0000"_qs;
    EXPECT_EQ(PaperPainter::style(classic).accent.rgba(), nearBlack.rgba());
    KelvasterPaper modern(u"P"_qs, QString(), PaperLook::modern);
    modern.accent = u"FF0000"_qs;
    EXPECT_EQ(PaperPainter::style(modern).accent.rgba(), QColor(Qt::red).rgba());
}

TEST(PaperLayout, HeadAndFootTakeTheirHeightOnEveryPage)
{
    struct Case
    {
        PaperLook look;
        bool headOn;
        int contacts;
        // The expected height is the larger of the name block (22.819) and the contact lines, plus
        // the space below. Five contacts need 47.88 and win; seven give the same height because
        // lines beyond the fifth are not counted. A head that is off takes nothing, even with
        // contacts.
        double head;
    };
    // modern normal: body 9.5, small 6.84, gap 9.
    const Case cases[] = {
        {PaperLook::modern, false, 3, 0},
        {PaperLook::modern, true, 0, 9.5 * 1.25 + 6.84 * 1.6 + 8 + 9},
        {PaperLook::classic, true, 0, 9.5 * 1.25 + 6.84 * 1.6 + 4 + 9},
        {PaperLook::modern, true, 5, 5 * 6.84 * 1.4 + 8 + 9},
        {PaperLook::modern, true, 7, 5 * 6.84 * 1.4 + 8 + 9},
    };
    for (const Case& c : cases) {
        KelvasterPaper paper(u"P"_qs, QString(), c.look);
        paper.head.isOn = c.headOn;
        for (int i = 0; i < c.contacts; ++i)
            paper.head.contact.append(u"Line"_qs);
        const auto s = PaperPainter::style(paper);
        EXPECT_NEAR(PaperPainter::headHeight(paper, s), c.head, 1e-9) << c.contacts;
        // The foot's height comes from the small type alone, 6.84 × 5.5 = 37.62, and is the same
        // whether the head is on or off.
        EXPECT_NEAR(PaperPainter::footHeight(paper, s), 6.84 * 5.5, 1e-9);
        paper.foot.isOn = false;
        EXPECT_EQ(PaperPainter::footHeight(paper, s), 0);
    }
}

TEST(PaperLayout, ARunStartsBelowTheHeadAndEndsAboveTheFoot)
{
    auto paper = invoicePaper();
    // Without blocks the cursor still stands where the run started, so its limits can be read
    // directly.
    paper->blocks.clear();
    const Laid laid = laidOut(*paper);
    const auto s = PaperPainter::style(*paper);
    ASSERT_EQ(laid.cursor.pages.size(), 1);
    // Head and foot only narrow the space here; they are not among the pieces of the page.
    EXPECT_TRUE(laid.cursor.pages[0].pieces.isEmpty());
    EXPECT_DOUBLE_EQ(laid.cursor.top, 842 - 56 - PaperPainter::headHeight(*paper, s));
    EXPECT_DOUBLE_EQ(laid.cursor.bottom, 56 + 6.84 * 5.5);
    // The printed row is the single entry of the scope and carries the name of the paper's table,
    // which lets chips address it by that name.
    ASSERT_EQ(laid.scope.size(), 1);
    EXPECT_EQ(laid.scope[0].table, u"Orders"_qs);
}

TEST(PaperLayout, ABlockThatFitsExactlyStaysAndOneThatDoesNotMovesOn)
{
    // A heading needs 17 + 9; after a spacer of 704 the cursor is at 82, exactly 26 above 56.
    for (const auto& [space, pages] : {std::pair{704.0, 1}, std::pair{704.5, 2}}) {
        // The limit itself still counts as room: 82 − 26 = 56 stays. With 704.5 the cursor is at
        // 81.5, the heading would end at 55.5, and it moves to the top of a new page.
        auto paper = barePaper();
        paper->blocks = {spacer(space), heading(u"Title"_qs)};
        const Laid laid = laidOut(*paper);
        ASSERT_EQ(laid.cursor.pages.size(), pages) << space;
        const auto texts = piecesOf<Piece::Text>(laid.cursor.pages.last());
        ASSERT_EQ(texts.size(), 1);
        EXPECT_DOUBLE_EQ(texts[0].y, pages == 1 ? 82 : 786);
        EXPECT_TRUE(texts[0].bold);
    }
}

TEST(PaperLayout, PageBreaksParagraphsAndAddressesFollowTheirOwnRules)
{
    auto paper = barePaper();
    // A page break opens its new page at once, even when nothing follows it.
    paper->blocks = {block(PaperBlockKind::pageBreak)};
    EXPECT_EQ(laidOut(*paper).cursor.pages.size(), 2);

    // Room for five lines of 13.49 is left above the bottom: a paragraph goes on line by line,
    // an address block moves whole.
    const double space = 786 - 56 - 5.5 * 13.49;
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.append(u"Line %1"_qs.arg(i));
    // Each line break in the text starts a new line with a piece of its own, so the pieces can be
    // compared with the list.
    paper->blocks = {spacer(space), paragraph({literal(twelve.join(u'\n'))})};
    Laid laid = laidOut(*paper);
    ASSERT_EQ(laid.cursor.pages.size(), 2);
    EXPECT_EQ(textsOf(laid.cursor.pages[0]), twelve.mid(0, 5));
    EXPECT_EQ(textsOf(laid.cursor.pages[1]), twelve.mid(5));

    // The same room is too small for six address lines, which need 80.94 points before their gap.
    // The first page stays without pieces because the spacer draws nothing.
    paper->blocks = {spacer(space), address(6)};
    laid = laidOut(*paper);
    ASSERT_EQ(laid.cursor.pages.size(), 2);
    EXPECT_TRUE(laid.cursor.pages[0].pieces.isEmpty());
    EXPECT_EQ(textsOf(laid.cursor.pages[1]).size(), 6);
}

TEST(PaperLayout, EmptyParagraphsAndAddressesStillTakeTheirSpace)
{
    auto paper = barePaper();
    paper->blocks = {paragraph({})};
    // A paragraph without text still counts as one line and adds 0.6 of a gap: 786 − 18.89 =
    // 767.11. An address without lines adds only its gap and ends at 777.
    EXPECT_DOUBLE_EQ(laidOut(*paper).cursor.y, 786 - 13.49 - 0.6 * 9);
    paper->blocks = {address(0)};
    EXPECT_DOUBLE_EQ(laidOut(*paper).cursor.y, 786 - 9);
}

TEST(PaperLayout, ABlockTallerThanAPageIsClippedOnItsOwnPageInsteadOfLeavingOneEmpty)
{
    auto paper = barePaper();
    paper->blocks = {address(80)};
    Laid laid = laidOut(*paper);
    // Eighty lines need 1079.2 points and a page has 730. The page is still empty, so a new one
    // would give no more room and the block stays where it is.
    ASSERT_EQ(laid.cursor.pages.size(), 1);
    EXPECT_EQ(laid.cursor.pages[0].clipBelow, 56);
    // All 80 lines remain as pieces; clipBelow only records where the drawing has to be cut.
    EXPECT_EQ(textsOf(laid.cursor.pages[0]).size(), 80);

    // On a page already in use it moves on once, and the next block starts a page of its own.
    paper->blocks = {paragraph({literal(u"Before"_qs)}), address(80), heading(u"After"_qs)};
    laid = laidOut(*paper);
    ASSERT_EQ(laid.cursor.pages.size(), 3);
    // The limit belongs to the page of the tall block alone. The pages before and after it must
    // not be clipped.
    EXPECT_EQ(laid.cursor.pages[0].clipBelow, std::nullopt);
    EXPECT_EQ(textsOf(laid.cursor.pages[0]), QStringList{u"Before"_qs});
    EXPECT_EQ(laid.cursor.pages[1].clipBelow, 56);
    EXPECT_EQ(textsOf(laid.cursor.pages[2]), QStringList{u"After"_qs});
    EXPECT_EQ(laid.cursor.pages[2].clipBelow, std::nullopt);
}

TEST(PaperLayout, PicturesTakeTheirShareOfTheTextWidth)
{
    const double W = 483;
    // The share is held between 0.05 and 1, so 0 gives 24.15 points and 1.5 the full 483. A share
    // that is not a number falls back to the full width.
    const std::pair<double, double> cases[] = {{0, 0.05 * W},    {1.5, W}, {0.5, 0.5 * W}, {0.25, 0.25 * W},
                                               {std::nan(""), W}};
    for (const auto& [share, width] : cases) {
        auto paper = barePaper();
        auto picture = block(PaperBlockKind::image);
        // A symbol is not drawn as a picture but leaves a Missing piece, which makes the size of
        // the box easy to read.
        picture->source = PaperImageSource::symbol;
        picture->imageWidth = share;
        paper->blocks = {picture};
        const Laid laid = laidOut(*paper);
        const auto missing = piecesOf<Piece::Missing>(laid.cursor.pages[0]);
        ASSERT_EQ(missing.size(), 1);
        EXPECT_EQ(missing[0].text, u"symbol"_qs);
        EXPECT_DOUBLE_EQ(missing[0].rect.width(), width) << share;
        EXPECT_DOUBLE_EQ(missing[0].rect.height(), 0.62 * width) << share;
        // The rectangle is in page coordinates with y growing upwards, so top() is its lower edge
        // and adding the height gives the upper one, where the cursor stood.
        EXPECT_DOUBLE_EQ(missing[0].rect.top() + missing[0].rect.height(), 786) << share;
        EXPECT_DOUBLE_EQ(laid.cursor.y, 786 - 0.62 * width - 9) << share;
    }
}

TEST(PaperLayout, RepetitionsTakeTheirTableAsItIsAndAtMostTwentyThousandRows)
{
    MemoryTables tables;
    for (int i = 0; i < 25000; ++i)
        tables.rows[u"Many"_qs].append({{u"n"_qs, QString::number(i)}});
    // No fallback to the paper's table for a repetition without one.
    tables.rows[u"Orders"_qs] = {{{u"n"_qs, u"never"_qs}}};
    auto line = block(PaperBlockKind::valueLine);
    line->value = {chip(u"n"_qs)};
    auto repeat = block(PaperBlockKind::repeatRows);
    // The block is shared with the paper, so changing repeat->table further down changes what the
    // next call lays out.
    repeat->children = {line};

    auto paper = barePaper();
    paper->blocks = {repeat};
    repeat->table = QString();
    Laid laid = laidOut(*paper, tables);
    // The paper's own table Orders has a row here, and a fallback to it would show up as pieces on
    // the page.
    ASSERT_EQ(laid.cursor.pages.size(), 1);
    EXPECT_TRUE(laid.cursor.pages[0].pieces.isEmpty());

    repeat->table = u"Many"_qs;
    laid = laidOut(*paper, tables);
    // A value line puts down two text pieces, its label and its value, even with an empty label.
    // Half the pieces is therefore the number of rows laid out.
    qsizetype values = 0;
    for (const auto& page : laid.cursor.pages)
        values += piecesOf<Piece::Text>(page).size() / 2;
    EXPECT_EQ(values, 20000);
    // Each repetition takes its row out of the scope again, so only the printed row is left.
    EXPECT_EQ(laid.scope.size(), 1);
}

TEST(PaperLayout, ChipsInNestedRepetitionsSeeTheInnerRowFirst)
{
    MemoryTables tables;
    tables.rows[u"Orders"_qs] = {{{u"name"_qs, u"Order"_qs}, {u"city"_qs, u"Graz"_qs}}};
    tables.rows[u"Lines"_qs] = {{{u"name"_qs, u"Line"_qs}}};
    auto inner = block(PaperBlockKind::repeatRows);
    inner->table = u"Lines"_qs;
    // Tries three ways to find a value. A plain name takes the innermost row that has it, so
    // "name" is Line and not Order. "Orders.city" goes past the inner row to the one of that
    // table. "customer" is in neither repetition and comes from the printed row.
    inner->children = {paragraph({chip(u"name"_qs), literal(u" in "_qs), chip(u"Orders.city"_qs),
                                  literal(u" for "_qs), chip(u"customer"_qs)})};
    auto outer = block(PaperBlockKind::repeatRows);
    outer->table = u"Orders"_qs;
    outer->children = {inner};
    auto paper = barePaper();
    paper->blocks = {outer};
    const Laid laid = laidOut(*paper, tables, {{u"customer"_qs, u"Anna"_qs}});
    EXPECT_EQ(textsOf(laid.cursor.pages[0]), QStringList{u"Line in Graz for Anna"_qs});
}

TEST(PaperLayout, SumsTaxLinesAndSpacersPlaceTheirPieces)
{
    MemoryTables tables;
    tables.rows[u"Lines"_qs] = {{{u"price"_qs, u"10"_qs}}};
    // The column type makes the sum read €10.00 and not the stored 10.
    tables.types[u"Lines"_qs] = {{u"price"_qs, ColumnType::amount}};
    auto sum = block(PaperBlockKind::sum);
    sum->label = u"Total"_qs;
    sum->table = u"Lines"_qs;
    sum->column = u"price"_qs;
    sum->isEmphasised = true;
    auto rule = spacer(20);
    rule->hasRule = true;
    auto paper = barePaper();
    // A density other than normal shows which distances scale: here the margin is 59.92 and the
    // gap 10.26.
    paper->density = PaperDensity::airy;
    paper->blocks = {sum, rule};
    const Laid laid = laidOut(*paper, tables);
    const auto s = PaperPainter::style(*paper);
    // An emphasised sum first moves down by 0.9 of a gap, to 772.846 here, which makes room for
    // the rule drawn above its text.
    const double lineY = 842 - s.margin - 0.9 * s.gap;
    const auto texts = piecesOf<Piece::Text>(laid.cursor.pages[0]);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].text, u"Total"_qs);
    EXPECT_DOUBLE_EQ(texts[0].x, 595 - s.margin - 190);
    EXPECT_DOUBLE_EQ(texts[0].y, lineY);
    EXPECT_DOUBLE_EQ(texts[0].size, 1.25 * s.body);
    EXPECT_EQ(texts[1].text, u"€10.00"_qs);
    EXPECT_TRUE(texts[1].trailing && texts[1].bold);
    const auto rules = piecesOf<Piece::Rule>(laid.cursor.pages[0]);
    ASSERT_EQ(rules.size(), 2);
    EXPECT_DOUBLE_EQ(rules[0].y, lineY + 0.55 * s.gap);
    const double afterSum = lineY - (1.25 * s.body + s.gap);
    // The spacer of 20 is 22.8 points high at this density, and its rule runs through the middle
    // of it.
    EXPECT_DOUBLE_EQ(rules[1].y, afterSum - 20 * 1.14 / 2);
    EXPECT_DOUBLE_EQ(rules[1].thickness, 0.5);
    EXPECT_DOUBLE_EQ(laid.cursor.y, afterSum - 20 * 1.14);
}

TEST(PaperLayout, TaxLinesStayTogetherOverAPageBreak)
{
    MemoryTables tables;
    tables.rows[u"Lines"_qs] = {{{u"price"_qs, u"10"_qs}, {u"rate"_qs, u"19"_qs}},
                                {{u"price"_qs, u"20"_qs}, {u"rate"_qs, u"7"_qs}}};
    auto tax = block(PaperBlockKind::tax);
    tax->table = u"Lines"_qs;
    tax->column = u"price"_qs;
    tax->rateColumn = u"rate"_qs;
    const auto s = PaperPainter::style(*barePaper());
    // Net, two rates and the total: three body lines, the total's gap and its larger line.
    const double height = 3 * s.body + 0.9 * s.gap + 1.25 * s.body;
    // The rates are ordered as numbers, 7 before 19, although the rows name 19 first and sorting
    // them as text would keep it there.
    const QStringList labels{u"Net"_qs, u"7 % of €20.00"_qs, u"19 % of €10.00"_qs, u"Total"_qs};
    // Room for the net line alone, room for the block, and one point too little.
    for (const auto& [room, pages] :
         {std::pair{1.5 * s.body, 2}, std::pair{height + 0.5, 1}, std::pair{height - 1, 2}}) {
        auto paper = barePaper();
        paper->blocks = {spacer(786 - 56 - room), tax};
        const Laid laid = laidOut(*paper, tables);
        ASSERT_EQ(laid.cursor.pages.size(), pages) << room;
        QStringList seen;
        // Amounts are the trailing pieces, so leaving them out gives the labels in the order they
        // were placed. Finding all four on the last page shows that none stayed behind.
        for (const Piece::Text& text : piecesOf<Piece::Text>(laid.cursor.pages.last()))
            if (!text.trailing) seen.append(text.text);
        EXPECT_EQ(seen, labels) << room;
    }
}

// A paper holding one QR code of a web address.
auto qrPaper()
{
    auto paper = barePaper();
    auto code = block(PaperBlockKind::image);
    code->source = PaperImageSource::qr;
    // The text of a code is a list of runs, as in a paragraph, so chips could stand in it too.
    code->text = {literal(u"https://example.org"_qs)};
    paper->blocks = {code};
    return paper;
}

// libqrencode is opened once per process, so the missing library is tried in a process of its own;
// it writes what stands where the code would be, which the test reads back.
TEST(PaperLayout, AMissingQrLibraryIsSaidWhereTheCodeWouldBe)
{
    // This style starts the test program afresh for the child. A plain fork would inherit a
    // library that an earlier test had already opened, and the changed file name would have no
    // effect.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PaperPainter::qrEncodeLibraryFile() = "libkv-no-such-qrencode.so.4";
            const Laid laid = laidOut(*qrPaper());
            for (const auto& missing : piecesOf<Piece::Missing>(laid.cursor.pages[0]))
                std::fprintf(stderr, "in place of the code [%s]\n", qPrintable(missing.text));
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        R"(in place of the code \[Drawing QR codes needs the library libkv-no-such-qrencode\.so\.4, which could not be loaded.*Install it to use this\.\])");
}

TEST(PaperLayout, AQrCodeOfThisSystemIsDrawnAsAPicture)
{
    // Needs libqrencode on the machine that runs the tests; without it the code turns into the
    // Missing piece of the test above.
    const Laid laid = laidOut(*qrPaper());
    EXPECT_EQ(piecesOf<Piece::Picture>(laid.cursor.pages[0]).size(), 1);
    EXPECT_TRUE(piecesOf<Piece::Missing>(laid.cursor.pages[0]).empty());
}
