// Papers printed as PDF and read back with qpdf, poppler's tools and zbar, as a viewer sees them.

#include "preview/InvoicePaper.h"
#include "preview/PdfTools.h"
#include "preview/papers/PaperPainter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

using namespace kv;
using namespace kv::test;

namespace {

QByteArray printed(const KelvasterPaper& paper, const PaperSource& source,
                   const QList<PaperSource::Row>& rows)
{
    // A printing that yields nothing becomes an empty array, so a test meets it as a failed check
    // and not as an access to an empty optional.
    return PaperPainter::pdf(paper, rows, source).value_or(QByteArray());
}

// Prints rows of the table Orders: all of them at −1, otherwise the first rowCount. The source
// keeps the whole table either way; only the list of printed rows gets shorter.
QByteArray printed(const KelvasterPaper& paper, const MemoryTables& tables, qsizetype rowCount = -1)
{
    QList<PaperSource::Row> rows = tables.rows.value(u"Orders"_qs);
    if (rowCount >= 0) rows = rows.mid(0, rowCount);
    return printed(paper, tables.source(), rows);
}

// A paper without head, foot, stamp or marks, printed over one empty row.
std::shared_ptr<KelvasterPaper> barePaper(QList<PaperBlockPtr> blocks)
{
    // The paper has no table name, so a test whose chips depend on the column types of a table
    // sets tableName itself.
    auto paper = std::make_shared<KelvasterPaper>(u"P"_qs, QString(), PaperLook::modern, blocks);
    paper->head.isOn = false;
    paper->foot.isOn = false;
    paper->showsMarks = false;
    return paper;
}

// Text is meant for codes and the name for files; a test fills the one its source uses. Half the
// text width makes each picture 241.5 points wide.
PaperBlockPtr picture(PaperImageSource source, QList<PaperRun> text = {}, const QString& name = {})
{
    auto b = block(PaperBlockKind::image);
    b->source = source;
    b->text = std::move(text);
    b->imageName = name;
    b->imageWidth = 0.5;
    return b;
}

// Collapses runs of spaces, so that lines of "pdftotext -layout" can be matched by their words.
QStringList lines(const QString& text)
{
    // With Unicode properties on, \s also matches no-break spaces, which formatted amounts or
    // extracted text may contain.
    static const QRegularExpression spaces(u"\\s+"_qs, QRegularExpression::UseUnicodePropertiesOption);
    QStringList out;
    for (QString line : text.split(u'\n')) {
        line = line.replace(spaces, u" "_qs).trimmed();
        // Blank lines only reflect the vertical distances of the layout, so they are dropped and
        // the rest can be addressed by position.
        if (!line.isEmpty()) out.append(line);
    }
    return out;
}

// The pixel at a point of the page (PDF points, origin bottom-left) in a rendering at `dpi`.
QColor pixelAt(const QImage& page, int dpi, double x, double y)
{
    // PDF points count up from the bottom and image rows down from the top. At 72 dots an inch a
    // point is one pixel, so (256, 686) is read at column 256, row 156.
    const double scale = dpi / 72.0;
    return page.pixelColor(int(x * scale), int((842 - y) * scale));
}

} // namespace

TEST(PaperPdf, AnInvoiceReadsBackWithItsBandsChipsAndTaxLines)
{
    const auto paper = invoicePaper();
    // One order with four items at rates of 19 and 7 by turns. The items add up to 43.00; 7 % of
    // 10.50 + 11.50 is 1.54 and 19 % of 10.00 + 11.00 is 3.99, which makes 48.53.
    const QByteArray pdf = printed(*paper, orderTables(1, 4));
    ASSERT_FALSE(pdf.isEmpty());
    const ToolRun check = qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_EQ(pdfPageSize(pdf), u"595 x 842 pts (A4)"_qs);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    // The order is that of the page read from top to bottom. Texts at the same height share a
    // line, so the second contact line follows the name, and the foot's second line comes last.
    EXPECT_EQ(lines(pdfText(pdf)), (QStringList{
                                       "Hauptplatz 1",
                                       "Kelva Trading 4020 Linz",
                                       "Tools and parts",
                                       "Customer 1",
                                       "Linz",
                                       "Invoice",
                                       "Invoice A-1, sheet 1 of 1",
                                       "Due 30 Apr 2026",
                                       "Item Rate Price",
                                       "Item 1 19 €10.00",
                                       "Item 2 7 €10.50",
                                       "Item 3 19 €11.00",
                                       "Item 4 7 €11.50",
                                       "Sum of lines €43.00",
                                       "Net €43.00",
                                       "7 % of €22.00 €1.54",
                                       "19 % of €21.00 €3.99",
                                       "Total €48.53",
                                       "Kelva Trading GmbH IBAN AT00 1234 Page 1 of 1",
                                       "Linz",
                                   }));
}

TEST(PaperPdf, TheDocumentCarriesNoInformationAndUsesMetricCompatibleFaces)
{
    auto paper = invoicePaper();
    const QByteArray pdf = printed(*paper, orderTables(1, 2));
    const QString info = pdfInfo(pdf);
    for (const char* key : {"Title:", "Author:", "Creator:", "Producer:", "CreationDate:"})
        EXPECT_FALSE(info.contains(QString::fromUtf8(key))) << key << "\n" << info.toStdString();
    EXPECT_EQ(qpdfCheck(pdf).exitCode, 0);
    EXPECT_EQ(pdf, printed(*paper, orderTables(1, 2))); // nothing in it depends on the moment

    const QString sans = pdfFonts(pdf);
    // The space after the name matters: "LiberationSans" alone would also be found in
    // LiberationSans-Bold, and a missing regular face would go unnoticed.
    EXPECT_TRUE(sans.contains(u"LiberationSans-Bold "_qs)) << sans.toStdString();
    EXPECT_TRUE(sans.contains(u"LiberationSans "_qs)) << sans.toStdString();
    // The same paper in the classic look must switch both faces to the serif family.
    paper->look = PaperLook::classic;
    const QString serif = pdfFonts(printed(*paper, orderTables(1, 2)));
    EXPECT_TRUE(serif.contains(u"LiberationSerif-Bold "_qs)) << serif.toStdString();
    EXPECT_TRUE(serif.contains(u"LiberationSerif "_qs)) << serif.toStdString();
}

TEST(PaperPdf, EveryRowGetsItsOwnNumberedRunOfPages)
{
    const auto paper = invoicePaper();
    const MemoryTables tables = orderTables(3, 60);
    const PaperSource source = tables.source();
    const auto orders = tables.rows.value(u"Orders"_qs);
    // The checks below rely on two pages per order: page p belongs to order p / 2 and is sheet p %
    // 2 + 1 of it.
    ASSERT_EQ(PaperPainter::pageCount(*paper, orders[0], source), 2);

    const QByteArray one = printed(*paper, tables, 1);
    EXPECT_EQ(pdfPageCount(one), 2);
    const QByteArray three = printed(*paper, tables);
    EXPECT_EQ(qpdfCheck(three).exitCode, 0);
    EXPECT_EQ(pdfPageCount(three), 6);
    const QStringList pages = pdfPageTexts(three);
    ASSERT_EQ(pages.size(), 6);
    // Numbering starts again with each order, so pages 0 to 5 read 1, 2, 1, 2, 1, 2 of 2. The term
    // 2 − p % 2 is the other sheet's number, which must not appear.
    for (int p = 0; p < 6; ++p) {
        const QStringList text = lines(pages[p]);
        EXPECT_TRUE(pages[p].contains(u"Page %1 of 2"_qs.arg(p % 2 + 1))) << p;
        EXPECT_FALSE(pages[p].contains(u"Page %1 of 2"_qs.arg(2 - p % 2))) << p;
        // The line with the invoice number is in the body and is looked for on the first sheet of
        // each order: page 4 must name A-3.
        if (p % 2 == 0) {
            EXPECT_TRUE(text.contains(u"Invoice A-%1, sheet 1 of 2"_qs.arg(p / 2 + 1))) << p;
        }
    }
    // Without rows there is no document at all, not an empty one.
    EXPECT_FALSE(PaperPainter::pdf(*paper, {}, source));
}

// A report lists the rows of its own table: printed over several of them it is one document whose
// list holds the printed rows once, numbered across its pages, not one copy of the whole list per row.
TEST(PaperPdf, AReportOverSeveralRowsIsOneListNumberedAcrossItsPages)
{
    auto paper = std::make_shared<KelvasterPaper>(u"Orders"_qs, u"Orders"_qs, PaperLook::modern);
    auto list = block(PaperBlockKind::repeatRows);
    // The repetition runs over the paper's own table. This is what makes the paper a report, which
    // listsItsRows confirms below.
    list->table = u"Orders"_qs;
    auto row = block(PaperBlockKind::tableRow);
    row->columns = {{u"Number"_qs, u"number"_qs, 1, false}, {u"Customer"_qs, u"customer"_qs, 2, false}};
    list->children = {row};
    auto count = block(PaperBlockKind::sum);
    // The sum names no table and yet has to count the printed rows, as the check for "Orders 2"
    // and "Orders 60" shows.
    count->label = u"Orders"_qs;
    count->column = u"number"_qs;
    count->tally = PaperTally::count;
    paper->blocks = {heading(u"All orders"_qs), list, count};
    ASSERT_TRUE(PaperPainter::listsItsRows(*paper));

    const struct
    {
        int printed;
        int pages;
    } cases[] = {{2, 1}, {60, 2}};
    for (const auto& c : cases) {
        // The table has 100 orders in both cases, more than are printed, so a list taken from the
        // source and not from the printed rows would show.
        const MemoryTables tables = orderTables(100, 0);
        // The printed rows are those asked for, not the whole table the source holds.
        const auto rows = tables.rows.value(u"Orders"_qs).mid(0, c.printed);
        const QByteArray pdf = printed(*paper, tables.source(), rows);
        ASSERT_EQ(qpdfCheck(pdf).exitCode, 0) << c.printed;
        EXPECT_EQ(pdfPageCount(pdf), c.pages) << c.printed;
        // The page count for a list of rows must agree with the document, since both treat the
        // rows as one run.
        EXPECT_EQ(PaperPainter::pageCount(*paper, rows, tables.source()), c.pages) << c.printed;
        const QStringList pages = pdfPageTexts(pdf);
        ASSERT_EQ(pages.size(), c.pages) << c.printed;
        const QString text = pages.join(u'\n');
        for (int p = 0; p < c.pages; ++p)
            EXPECT_TRUE(pages[p].contains(u"Page %1 of %2"_qs.arg(p + 1).arg(c.pages))) << c.printed << " " << p;
        for (int o = 1; o <= 100; ++o) {
            // The space at the end of the pattern keeps A-1 from also matching A-10 or A-100.
            // Printed orders must appear exactly once, the others not at all.
            const QStringList shown = lines(text).filter(QRegularExpression(u"^A-%1 "_qs.arg(o)));
            EXPECT_EQ(shown.size(), o <= c.printed ? 1 : 0) << "A-" << o << " of " << c.printed;
        }
        EXPECT_TRUE(lines(text).contains(u"Orders %1"_qs.arg(c.printed))) << text.toStdString();
    }

    // A paper over another table's rows keyed by the printed row stays a copy per row.
    EXPECT_FALSE(PaperPainter::listsItsRows(*invoicePaper()));
}

TEST(PaperPdf, ALongTableCarriesItsTotalFromPageToPage)
{
    const auto paper = invoicePaper();
    const MemoryTables tables = orderTables(1, 120);
    const QByteArray pdf = printed(*paper, tables);
    EXPECT_EQ(qpdfCheck(pdf).exitCode, 0);
    const qsizetype count =
        PaperPainter::pageCount(*paper, tables.rows.value(u"Orders"_qs)[0], tables.source());
    EXPECT_EQ(count, 3);
    EXPECT_EQ(pdfPageCount(pdf), count);

    // Each page ends with the total of the items so far, and the next begins with its header and
    // the same line again.
    static const QRegularExpression item(u"^Item (\\d+) "_qs, QRegularExpression::UseUnicodePropertiesOption);
    // The loop adds up the items as they are read from the pages, so the carried amounts are
    // checked against the printed lines and not against the painter's own sum.
    const QStringList pages = pdfPageTexts(pdf);
    double sum = 0;
    QString carried;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QStringList text = lines(pages[p]);
        const qsizetype header = text.indexOf(u"Item Rate Price"_qs);
        ASSERT_GE(header, 0) << p;
        // At this point carried still holds the line from the foot of the previous page. It has to
        // be compared before the items of this page are added.
        if (p > 0) {
            EXPECT_EQ(text[header + 1], carried) << p;
        }
        // Item n costs 10 + 0.5 × (n − 1), so item 3 adds 11. The pattern asks for a number after
        // "Item", which leaves out the header line.
        for (const QString& line : text)
            if (const auto m = item.match(line); m.hasMatch()) sum += 10 + 0.5 * (m.captured(1).toInt() - 1);
        if (p + 1 < pages.size()) {
            carried = u"Carried forward €%1"_qs.arg(QLocale().toString(sum, 'f', 2));
            // The foot takes the last two lines of the text, as in the invoice above, so the
            // carried line is the third from the end.
            EXPECT_EQ(text[text.size() - 3], carried) << p;
        }
    }
    // 1200 + 3570 = 4770. The comparison can be exact because steps of one half have no rounding
    // error in a double.
    EXPECT_EQ(sum, 120 * 10 + 0.5 * 119 * 120 / 2);
    EXPECT_TRUE(lines(pages.last()).contains(u"Sum of lines €4,770.00"_qs));
}

TEST(PaperPdf, PagePlaceholdersCountTheRunInBothLanguages)
{
    // Each plural begins with its singular, so it has to be recognised as a whole: replacing
    // @Seite inside @Seiten would leave "1n".
    const auto paper =
        barePaper({paragraph({literal(u"Seite @Seite von @Seiten, page @Page of @Pages"_qs)}),
                   block(PaperBlockKind::pageBreak), paragraph({literal(u"Seite @Seite von @Seiten"_qs)})});
    // The double braces pass one empty row. An empty list would give no document.
    const QStringList pages = pdfPageTexts(printed(*paper, MemoryTables{}.source(), {{}}));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(lines(pages[0]), QStringList{u"Seite 1 von 2, page 1 of 2"_qs});
    EXPECT_EQ(lines(pages[1]), QStringList{u"Seite 2 von 2"_qs});
}

TEST(PaperPdf, QrCodesAndBarcodesDecodeToTheirTexts)
{
    MemoryTables tables;
    tables.rows[u"Orders"_qs] = {{{u"number"_qs, u"KV-2026-000123"_qs}}};
    // Typed as an amount, the number would be formatted in running text, which would make the code
    // unusable. The type is there to show that codes leave the value alone.
    tables.types[u"Orders"_qs] = {{u"number"_qs, ColumnType::amount}};
    const QString url = u"https://example.com/pay?order=KV-2026-000123"_qs;
    const struct
    {
        PaperBlockPtr block;
        QString decoded;
    } cases[] = {
        {picture(PaperImageSource::qr, {literal(u"https://example.com/pay?order="_qs), chip(u"number"_qs)}),
         u"QR-Code:"_qs + url},
        // Codes take the stored text, whatever the column's type.
        {picture(PaperImageSource::barcode, {chip(u"number"_qs)}), u"CODE-128:KV-2026-000123"_qs},
    };
    for (const auto& c : cases) {
        auto paper = barePaper({c.block});
        // Ties the printed row to Orders, so that the column type set above applies to the chip.
        paper->tableName = u"Orders"_qs;
        const QByteArray pdf = printed(*paper, tables);
        EXPECT_EQ(qpdfCheck(pdf).exitCode, 0);
        // At 150 dots an inch the picture is about 503 pixels wide. The decoder puts the kind of
        // code before its text, so a code of the wrong kind fails as well.
        EXPECT_EQ(decodeCodes(renderPage(pdf, 1, 150)), QStringList{c.decoded});
    }
}

TEST(PaperPdf, StampAndFoldMarksAreOnEveryPageEvenWithoutHeadAndFoot)
{
    // The page break makes a second page without any block, which must still get its stamp and
    // marks.
    auto paper = barePaper({block(PaperBlockKind::pageBreak)});
    paper->stamp = u"DRAFT"_qs;
    paper->showsMarks = true;
    const QByteArray pdf = printed(*paper, MemoryTables{}.source(), {{}});
    ASSERT_EQ(pdfPageCount(pdf), 2);
    for (int p = 1; p <= 2; ++p) {
        const QImage page = renderPage(pdf, p, 72);
        ASSERT_FALSE(page.isNull());
        // Fold marks: grey at the left edge at 105 mm, 210 mm and half the height; white beside them.
        for (const double y : {544.3622047244094, 246.72440944881885, 421.0}) {
            // Any tint counts as a mark, since a thin line can blend with the white around it. Six
            // points above it the page must be pure white again.
            EXPECT_LT(pixelAt(page, 72, 4, y).lightness(), 250) << p << " " << y;
            EXPECT_EQ(pixelAt(page, 72, 4, y + 6).lightness(), 255) << p << " " << y;
        }
        // The mark at half the height is longer than the fold marks: it reaches x = 14, where the
        // one at 544.36 has already ended.
        EXPECT_LT(pixelAt(page, 72, 14, 421).lightness(), 250);
        EXPECT_EQ(pixelAt(page, 72, 14, 544.36).lightness(), 255);
        // The stamp: a faint red word across the middle of the page.
        int reddish = 0;
        for (int y = 300; y < 540; ++y)
            for (int x = 150; x < 450; ++x) {
                const QColor c = page.pixelColor(x, y);
                // Equal green and blue with more red is a tint of red over white. Grey marks have
                // equal channels and are not counted.
                if (c.red() > c.green() + 15 && c.green() == c.blue()) ++reddish;
            }
        EXPECT_GT(reddish, 2000) << p;
    }
    // The counter-check: with both switched off, not one pixel of the page may be coloured, so the
    // findings above came from the stamp and the marks.
    paper->stamp.clear();
    paper->showsMarks = false;
    const QImage blank = renderPage(printed(*paper, MemoryTables{}.source(), {{}}), 1, 72);
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            ASSERT_EQ(blank.pixelColor(x, y).lightness(), 255) << x << "," << y;
}

TEST(PaperPdf, PicturesComeFromTheAssetsFolderOrShowAGreyBoxWithTheirCaption)
{
    QTemporaryDir project;
    QDir(project.path()).mkpath(u"assets"_qs);
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(QColor(220, 0, 0));
    ASSERT_TRUE(red.save(project.filePath(u"assets/logo.png"_qs), "PNG"));
    // This file really exists beside the assets folder, so the grey box for ../outside.png shows
    // that the path was refused and not merely that nothing was found.
    ASSERT_TRUE(red.save(project.filePath(u"outside.png"_qs), "PNG"));
    PaperSource source = MemoryTables{}.source();
    source.assets = project.filePath(u"assets"_qs);

    struct Case
    {
        PaperBlockPtr block;
        std::optional<QString> caption; // none: the picture itself is drawn
    };
    // The caption is the name as written in the block, or the kind of source where there is no
    // name. The barcode falls back because its text has letters outside ASCII that it cannot
    // encode.
    const Case cases[] = {
        {picture(PaperImageSource::file, {}, u"logo.png"_qs), std::nullopt},
        {picture(PaperImageSource::file, {}, u"missing.png"_qs), u"missing.png"_qs},
        {picture(PaperImageSource::file, {}, u"../outside.png"_qs), u"../outside.png"_qs},
        {picture(PaperImageSource::symbol, {}, QString()), u"symbol"_qs},
        {picture(PaperImageSource::barcode, {literal(u"Grüße"_qs)}, QString()), u"barcode"_qs},
    };
    for (const Case& c : cases) {
        const QByteArray pdf = printed(*barePaper({c.block}), source, {{}});
        EXPECT_EQ(qpdfCheck(pdf).exitCode, 0);
        const QImage page = renderPage(pdf, 1, 72);
        // The box: 241.5 × 149.73 points from the top-left of the text area at (56, 786).
        const QColor inside = pixelAt(page, 72, 56 + 200, 786 - 100);
        if (!c.caption) {
            // The exact colour can be expected since a PNG keeps its pixels; the photograph test
            // below has to allow for JPEG.
            EXPECT_EQ(inside, QColor(220, 0, 0));
            EXPECT_EQ(lines(pdfText(pdf)), QStringList());
            continue;
        }
        EXPECT_EQ(inside, QColor(237, 237, 237)) << c.caption->toStdString();
        EXPECT_EQ(lines(pdfText(pdf)), QStringList{*c.caption});
        const QList<PdfWord> words = pdfWords(pdf);
        ASSERT_EQ(words.size(), 1);
        // The caption is set in 4 points from the left edge of the box at 56.
        EXPECT_NEAR(words[0].xMin, 60, 0.5);
        // Baseline 4 - small above the box's middle: 842 - (786 - 149.73 / 2 + 4 - 6.84).
        EXPECT_NEAR(words[0].yMax, 842 - (786 - 0.62 * 241.5 / 2 + 4 - 6.84), 2.5);
    }
}

TEST(PaperPdf, APhotographAboveTheDecodersLimitIsReadScaledDownAndPrinted)
{
    // The pictures are made here at full size, because only a file whose decoded pixels pass the
    // limit takes the path that scales while reading.
    QTemporaryDir project;
    QDir(project.path()).mkpath(u"assets"_qs);
    PaperSource source = MemoryTables{}.source();
    source.assets = project.filePath(u"assets"_qs);
    struct Case
    {
        const char* name;
        QSize size;
    };
    // Decoded whole, each is above the 128 MB Qt allocates for a picture by default.
    const Case cases[] = {{"poster.png", {6000, 6000}}, {"camera.jpg", {8000, 6000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // At four bytes a pixel the poster takes 144 million bytes and the camera picture 192
            // million. The inner block frees this image before the file is read back.
            QImage photo(c.size, QImage::Format_RGB32);
            photo.fill(QColor(0, 0, 200));
            ASSERT_TRUE(photo.save(project.filePath(u"assets/"_qs + QString::fromUtf8(c.name))));
        }
        // Called directly with the width of the box in points, because the pixel size of the
        // result cannot be told from the printed page.
        const auto read = PaperPainter::assetImage(QString::fromUtf8(c.name), source, 241.5);
        ASSERT_TRUE(read);
        // No more pixels than the box needs at 300 dots an inch, the aspect kept.
        EXPECT_EQ(read->width(), int(std::ceil(241.5 * 300 / 72)));
        // 241.5 points at 300 dots an inch are 1006.25 pixels, rounded up to 1007. The poster is
        // then 1007 high and the 4:3 camera picture 755.
        EXPECT_EQ(read->height(), int(std::round(read->width() * double(c.size.height()) / c.size.width())));

        const QByteArray pdf =
            printed(*barePaper({picture(PaperImageSource::file, {}, QString::fromUtf8(c.name))}), source, {{}});
        const QImage page = renderPage(pdf, 1, 72);
        const QColor inside = pixelAt(page, 72, 56 + 200, 786 - 100);
        // JPEG and the scaling may shift a colour a little, so blue gets a tolerance of 8 and red
        // only has to stay low.
        EXPECT_NEAR(inside.blue(), 200, 8);
        EXPECT_LT(inside.red(), 10);
    }
}

TEST(PaperPdf, HeadAndFootKeepToTheirLimits)
{
    auto paper = invoicePaper();
    // Without blocks the page holds only head and foot, so no text of the body can be mistaken for
    // theirs.
    paper->blocks.clear();
    paper->head.contact.clear();
    for (int i = 1; i <= 7; ++i)
        paper->head.contact.append(u"Contact %1"_qs.arg(i));
    paper->foot.columns.clear();
    for (int c = 1; c <= 5; ++c) {
        QStringList column;
        for (int l = 1; l <= 6; ++l)
            column.append(u"C%1L%2"_qs.arg(c).arg(l));
        paper->foot.columns.append(column);
    }
    const QString text = pdfText(printed(*paper, orderTables(1, 0)));
    // The head shows the first five contact lines and the foot the first three columns with four
    // lines each. What goes beyond is left out without an error and without a further page.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(text.contains(u"Contact %1"_qs.arg(i)), i <= 5) << i;
    for (int c = 1; c <= 5; ++c)
        for (int l = 1; l <= 6; ++l)
            EXPECT_EQ(text.contains(u"C%1L%2"_qs.arg(c).arg(l)), c <= 3 && l <= 4) << c << " " << l;
}

TEST(PaperPdf, ABlockTallerThanAPageIsCutAtTheBottomLimitOnOnePage)
{
    auto address = block(PaperBlockKind::address);
    for (int i = 1; i <= 80; ++i)
        address->lines.append({literal(u"Line %1"_qs.arg(i))});
    const auto paper = barePaper({address, paragraph({literal(u"After"_qs)})});
    const QByteArray pdf = printed(*paper, MemoryTables{}.source(), {{}});
    EXPECT_EQ(qpdfCheck(pdf).exitCode, 0);
    // The paragraph after the tall block goes to a second page; the rest of the address does not
    // continue there.
    ASSERT_EQ(pdfPageCount(pdf), 2);
    const QStringList pages = pdfPageTexts(pdf);
    // Lines fit from 786 down to the bottom limit at 56, 13.49 points apart: 55 of them.
    QStringList expected;
    for (int i = 1; i <= 54; ++i)
        expected.append(u"Line %1"_qs.arg(i));
    const QStringList first = lines(pages[0]);
    EXPECT_EQ(first.mid(0, 54), expected);
    EXPECT_LE(first.size(), 55);
    EXPECT_FALSE(first.contains(u"Line 57"_qs));
    EXPECT_EQ(lines(pages[1]), QStringList{u"After"_qs});
    // Nothing reaches below the bottom margin.
    const QImage page = renderPage(pdf, 1, 72);
    // The limit at 56 is pixel row 786. The check starts one row lower, so a blended edge at the
    // cut does not count.
    for (int y = 842 - 55; y < 842; ++y)
        for (int x = 0; x < 595; ++x)
            ASSERT_EQ(page.pixelColor(x, y).lightness(), 255) << x << "," << y;
}

TEST(PaperPdf, ParagraphsOfWideLettersStayInsideTheMargins)
{
    QStringList words;
    // Wide capitals show a width that is estimated too small: the line would run past the right
    // margin. The number makes each word different.
    for (int i = 1; i <= 60; ++i)
        words.append(u"WWMMWW%1"_qs.arg(i));
    const QByteArray pdf =
        printed(*barePaper({paragraph({literal(words.join(u' '))})}), MemoryTables{}.source(), {{}});
    const QList<PdfWord> found = pdfWords(pdf);
    QStringList texts;
    for (const PdfWord& word : found) {
        texts.append(word.text);
        // The right margin is at 595 − 56 = 539; half a point is left for rounding in the
        // extracted boxes.
        EXPECT_LE(word.xMax, 595 - 56 + 0.5) << word.text.toStdString();
    }
    // Wrapping must neither lose, split nor reorder a word, so the words read back have to equal
    // the list.
    EXPECT_EQ(texts, words);
}
