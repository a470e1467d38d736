// The simple PDF of a screen: its header, parts, page flow and closing line, read back with
// poppler's tools.

#include "preview/papers/PaperMaker.h"
#include "preview/PdfTools.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace kv;
using namespace kv::test;
using Part = PaperMaker::Part;

namespace {

QByteArray made(const QList<Part>& parts, const QString& title = u"Orders"_qs,
                const QString& subtitle = u"Printed from the preview"_qs)
{
    return PaperMaker::makePDF(title, subtitle, parts).value_or(QByteArray());
}

// The words of a line drawn with its baseline at y (PDF points from the bottom). pdftotext gives
// boxes from the top reaching from the face's ascent to its descent, about a fifth of the box
// below the baseline.
QStringList wordsOnBaseline(const QList<PdfWord>& words, int page, double y)
{
    QStringList out;
    for (const PdfWord& w : words) {
        const double baseline = w.yMax - 0.2 * (w.yMax - w.yMin);
        if (w.page == page && std::abs(baseline - (842 - y)) < 0.6) out.append(w.text);
    }
    return out;
}

const PdfWord* word(const QList<PdfWord>& words, const QString& text, int occurrence = 0)
{
    for (const PdfWord& w : words)
        if (w.text == text && occurrence-- == 0) return &w;
    return nullptr;
}

} // namespace

TEST(PaperMaker, AnEmptyListGivesOnePageWithTheHeaderAndTheClosingLine)
{
    const QByteArray pdf = made({});
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(qpdfCheck(pdf).exitCode, 0);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_EQ(pdfPageSize(pdf), u"595 x 842 pts (A4)"_qs);
    EXPECT_FALSE(pdfInfo(pdf).contains(u"Producer:"_qs));
    const QList<PdfWord> words = pdfWords(pdf);
    EXPECT_EQ(wordsOnBaseline(words, 1, 766), QStringList{"Orders"});
    EXPECT_EQ(wordsOnBaseline(words, 1, 747), (QStringList{"Printed", "from", "the", "preview"}));
    EXPECT_EQ(wordsOnBaseline(words, 1, 34), (QStringList{"Printed", "from", "the", "preview"}));
    EXPECT_NEAR(word(words, u"Orders"_qs)->xMin, 56, 1);
}

TEST(PaperMaker, PartsTakeTheirPlacesDownThePage)
{
    const QByteArray pdf = made({
        Part::heading(u"Customer"_qs),
        Part::field(u"Name"_qs, u"Anna"_qs),
        Part::field(u"Phone"_qs, QString()),
        Part::table({}, {{u"never"_qs}}),
        Part::table({u"Item"_qs, u"Qty"_qs},
                    {{u"Bolt"_qs, u"4"_qs, u"extra"_qs},
                     {u"A very long description that cannot fit its column at all"_qs}}),
        Part::note(u"First\r\n \t\nThird"_qs),
    });
    const QList<PdfWord> words = pdfWords(pdf);
    // Header to 713; heading at 713 - 22, its rule at 713 - 34, then 669.
    EXPECT_EQ(wordsOnBaseline(words, 1, 691), QStringList{"Customer"});
    EXPECT_EQ(wordsOnBaseline(words, 1, 659), QStringList{"Name"});
    EXPECT_EQ(wordsOnBaseline(words, 1, 658), QStringList{"Anna"});
    EXPECT_NEAR(word(words, u"Anna"_qs)->xMin, 226, 1);
    EXPECT_EQ(wordsOnBaseline(words, 1, 637), QStringList{"Phone"});
    EXPECT_EQ(wordsOnBaseline(words, 1, 636), QStringList{"\u2014"});
    // A table without columns takes no room: the next table's header is at 647 - 22 - 9.
    EXPECT_EQ(wordsOnBaseline(words, 1, 616), (QStringList{"Item", "Qty"}));
    EXPECT_NEAR(word(words, u"Qty"_qs)->xMin, 56 + 241.5, 1);
    EXPECT_EQ(wordsOnBaseline(words, 1, 589), (QStringList{"Bolt", "4"}));
    EXPECT_EQ(word(words, u"extra"_qs), nullptr);
    QStringList cut = wordsOnBaseline(words, 1, 574);
    ASSERT_FALSE(cut.isEmpty());
    EXPECT_TRUE(cut.last().endsWith(u'\u2026')) << cut.join(u' ').toStdString();
    double right = 0;
    for (const PdfWord& w : words)
        if (cut.contains(w.text)) right = std::max(right, w.xMax);
    EXPECT_LE(right, 56 + 241.5 - 6 + 0.5);
    // The table ends at 574 - 5 - 4 = 565; the note moves 6 down and sets lines 13 apart.
    EXPECT_EQ(wordsOnBaseline(words, 1, 565 - 6 - 9), QStringList{"First"});
    EXPECT_EQ(wordsOnBaseline(words, 1, 565 - 6 - 13 - 9), QStringList{});
    EXPECT_EQ(wordsOnBaseline(words, 1, 565 - 6 - 26 - 9), QStringList{"Third"});
}

TEST(PaperMaker, PartsThatDoNotFitStartANewPageWithoutHeader)
{
    QList<Part> parts;
    for (int i = 1; i <= 40; ++i)
        parts.append(Part::field(u"Field%1"_qs.arg(i), u"v"_qs));
    parts.append(Part::heading(u"Later"_qs));
    QList<QStringList> rows;
    for (int i = 1; i <= 60; ++i)
        rows.append({u"Row%1"_qs.arg(i)});
    parts.append(Part::table({u"Col"_qs}, rows));
    const QByteArray pdf = made(parts);
    EXPECT_EQ(qpdfCheck(pdf).exitCode, 0);
    const QList<PdfWord> words = pdfWords(pdf);
    // 713 - 22 × 28 = 97 is below 100: the 29th field begins the second page at 786.
    EXPECT_EQ(word(words, u"Field28"_qs)->page, 1);
    EXPECT_EQ(wordsOnBaseline(words, 2, 776), QStringList{"Field29"});
    EXPECT_EQ(word(words, u"Orders"_qs, 0)->page, 1);
    EXPECT_EQ(word(words, u"Orders"_qs, 1), nullptr);
    // The header line is not repeated when rows run onto the next page.
    int headers = 0;
    for (const PdfWord& w : words)
        headers += w.text == u"Col";
    EXPECT_EQ(headers, 1);
    const int last = pdfPageCount(pdf);
    EXPECT_EQ(word(words, u"Row60"_qs)->page, last);
    EXPECT_EQ(wordsOnBaseline(words, last, 34), (QStringList{"Printed", "from", "the", "preview"}));
    for (int p = 1; p < last; ++p)
        EXPECT_EQ(wordsOnBaseline(words, p, 34), QStringList{}) << p;
}

TEST(PaperMaker, NotesWrapToTheTextWidth)
{
    QString text;
    for (int i = 1; i <= 120; ++i)
        text += u"word%1 "_qs.arg(i);
    const QStringList lines = PaperMaker::wrapped(text.trimmed(), 483, 9);
    ASSERT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(QString()).simplified(), text.simplified());
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(u"word"_qs)) << line.toStdString();
    EXPECT_EQ(PaperMaker::wrapped(u"a\r\nb"_qs, 483, 9), PaperMaker::wrapped(u"a\nb"_qs, 483, 9));
    EXPECT_EQ(PaperMaker::wrapped(QString(), 483, 9), QStringList{QString()});

    const QList<PdfWord> words = pdfWords(made({Part::note(text)}));
    ASSERT_EQ(words.size(), 1 + 4 + 120 + 4);
    for (const PdfWord& w : words)
        EXPECT_LE(w.xMax, 539.5) << w.text.toStdString();
}
