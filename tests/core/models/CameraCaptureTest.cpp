/*
 * Checks the way of a camera find into a table and back. A detection derives the kind it is shown
 * as, and that kind picks its colour, detector and label and is what a row stores. Recording
 * either adds a row to the caller's list or updates one already there, and reading turns such rows
 * into captures again. Cells are placed by column heading, so the heading list passed along with
 * the rows decides what is written, matched and read.
 */
#include "core/models/rich/CameraCapture.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// The four fixed box numbers differ from each other, so a swapped position column would show in
// the row test.
CameraDetection find(const QString& kind, const QString& value, double confidence = 1)
{
    return CameraDetection{kind, value, confidence, 0.1, 0.2, 0.3, 0.4};
}

} // namespace

TEST(CameraDetection, ShownKindsColoursAndLabels)
{
    const struct
    {
        const char16_t *kind, *value, *shown, *colour, *label;
        KCamera::Detector detector;
    } cases[] = {
        {u"Barcode", u"http://a.example/x", u"Link", u"BF5AF2", u"a.example/x", KCamera::Detector::barcodes},
        {u"QR", u"ftp://a.example/x", u"QR", u"FFD60A", u"ftp://a.example/x", KCamera::Detector::barcodes},
        {u"QR", u"HTTPS://a.example", u"Link", u"BF5AF2", u"HTTPS://a.example", KCamera::Detector::barcodes},
        {u"Barcode", u"4006381333931", u"Barcode", u"FFD60A", u"4006381333931", KCamera::Detector::barcodes},
        {u"Email", u"a@b.example", u"Email", u"30D158", u"a@b.example", KCamera::Detector::text},
        {u"Object", u"bottle", u"Object", u"FF9F0A", u"bottle · 63 %", KCamera::Detector::objects},
        {u"Document", u"page", u"Document", u"64D2FF", u"page", KCamera::Detector::documents},
        {u"Face", u"face", u"Face", u"AEAEB2", u"face", KCamera::Detector::faces},
        {u"Photo", u"p.jpg", u"Photo", u"FFFFFF", u"Photo p.jpg", KCamera::Detector::objects},
        {u"Tree", u"oak", u"Tree", u"FF9F0A", u"oak", KCamera::Detector::objects},
    };
    for (const auto& c : cases) {
        const CameraDetection d = find(QString::fromUtf16(c.kind), QString::fromUtf16(c.value), 0.625);
        const QString shown = d.shownKind();
        EXPECT_EQ(shown, QString::fromUtf16(c.shown));
        // Colour and detector are asked for with the shown kind, so both have to know "Link" as
        // well.
        EXPECT_EQ(CameraCapture::colourHex(shown), QString::fromUtf16(c.colour));
        EXPECT_EQ(CameraDetection::detector(shown), c.detector);
        CameraCapture capture;
        capture.kind = shown;
        capture.value = d.value;
        capture.confidence = d.confidence;
        EXPECT_EQ(CameraCapture::label(capture), QString::fromUtf16(c.label));
    }
    // The size is asserted first because the next lines index into the list.
    ASSERT_EQ(CameraDetection::samples().size(), 7);
    EXPECT_EQ(CameraDetection::samples()[2].shownKind(), u"Link"_qs);
    EXPECT_EQ(CameraDetection::samples()[3].value.size(), 16);
}

TEST(CameraCapture, NumberAndTimeTexts)
{
    // Three decimals at most, with trailing zeros dropped: 0.99951 rounds to 1.000 and is written
    // "1", 0.0004 becomes "0".
    const struct
    {
        double value;
        const char16_t* text;
    } cases[] = {{0.99951, u"1"}, {0.0004, u"0"},    {0.1234, u"0.123"},
                 {0.62, u"0.62"}, {0.045, u"0.045"}, {0.915, u"0.915"}};
    for (const auto& c : cases)
        EXPECT_EQ(CameraCapture::numberText(c.value), QString::fromUtf16(c.text));
    EXPECT_EQ(CameraCapture::timeText(QDateTime(QDate(2026, 5, 4), QTime(7, 8, 9))),
              u"2026-05-04T07:08:09"_qs);
}

TEST(CameraCapture, RecordsFindsOncePerValue)
{
    const QStringList columns = {u"Kind"_qs, u"Value"_qs, u"Count"_qs, u"Time"_qs};
    const CameraDetection code = find(u"Barcode"_qs, u"123"_qs);

    // The result holds the row's index and whether it was added. The second find has the same kind
    // and value, so row 0 stays the only one, its count goes from 1 to 2 and its time becomes t2.
    QList<QStringList> rows;
    EXPECT_EQ(CameraCapture::record(code, rows, columns, true, u"t1"_qs, {}),
              (CameraCapture::Recorded{0, true}));
    EXPECT_EQ(CameraCapture::record(code, rows, columns, true, u"t2"_qs, {}),
              (CameraCapture::Recorded{0, false}));
    EXPECT_EQ(rows, (QList<QStringList>{{u"Barcode"_qs, u"123"_qs, u"2"_qs, u"t2"_qs}}));

    // With the flag off the same find is appended each time, and each row starts at count 1.
    QList<QStringList> twice;
    CameraCapture::record(code, twice, columns, false, u"t1"_qs, {});
    CameraCapture::record(code, twice, columns, false, u"t2"_qs, {});
    EXPECT_EQ(twice.size(), 2);
    EXPECT_EQ(twice[1][2], u"1"_qs);

    // A count that is no number is taken as 1, so "many" and an empty cell both become 2. Signed
    // numbers are read as they stand: -3 becomes -2.
    const struct
    {
        const char16_t* count;
        const char16_t* next;
    } counts[] = {{u"many", u"2"}, {u"-3", u"-2"}, {u"", u"2"}, {u"+4", u"5"}};
    for (const auto& c : counts) {
        QList<QStringList> one = {{u"Barcode"_qs, u"123"_qs, QString::fromUtf16(c.count), u"t0"_qs}};
        CameraCapture::record(code, one, columns, true, u"t1"_qs, {});
        EXPECT_EQ(one.first()[2], QString::fromUtf16(c.next));
    }

    // Without a Kind column no row can be matched on kind and value, so the find is added twice
    // although the flag is on.
    QList<QStringList> noKind;
    CameraCapture::record(code, noKind, {u"Value"_qs}, true, {}, {});
    CameraCapture::record(code, noKind, {u"Value"_qs}, true, {}, {});
    EXPECT_EQ(noKind.size(), 2);
}

TEST(CameraCapture, WritesOnlyTheColumnsATableHas)
{
    const CameraDetection link = find(u"QR"_qs, u"https://a.example"_qs, 0.1234);
    // Headings match in any case, the row follows the order of the table's columns, and a heading
    // the camera doesn't know gets an empty cell.
    EXPECT_EQ(CameraCapture::row(link, {u"value"_qs, u"Other"_qs, u"KIND"_qs}, u"t"_qs, u"i"_qs, 1),
              (QStringList{u"https://a.example"_qs, QString(), u"Link"_qs}));
    // When a heading occurs twice, only the first column is filled.
    EXPECT_EQ(CameraCapture::row(link, {u"Value"_qs, u"value"_qs}, {}, {}, 1),
              (QStringList{u"https://a.example"_qs, QString()}));
    EXPECT_EQ(CameraCapture::row(link, CameraCapture::columnNames(), u"t"_qs, u"i.jpg"_qs, 1),
              (QStringList{u"Link"_qs, u"https://a.example"_qs, u"0.123"_qs, u"0.1"_qs, u"0.2"_qs, u"0.3"_qs,
                           u"0.4"_qs, u"t"_qs, u"i.jpg"_qs, u"1"_qs}));
}

TEST(CameraCapture, ReadsCapturesBack)
{
    const QStringList columns = {u"Kind"_qs, u"Value"_qs, u"Confidence"_qs, u"X"_qs, u"Count"_qs};
    // The number cells of the first row are all unreadable: the leading blank in " 0.5" sends
    // confidence back to 1, the comma in "0,5" sends X to 0, and the empty count becomes 1. The
    // second row has no kind and is skipped.
    const auto captures = CameraCapture::fromRows({{u"Text"_qs, u"a"_qs, u" 0.5"_qs, u"0,5"_qs, u""_qs},
                                                   {u""_qs, u"gap"_qs},
                                                   {u"QR"_qs, u"b"_qs, u"0.25"_qs, u"0.5"_qs, u"3"_qs}},
                                                  columns);
    ASSERT_EQ(captures.size(), 2);
    EXPECT_EQ(captures[0].index, 0);
    EXPECT_EQ(captures[0].confidence, 1);
    EXPECT_EQ(captures[0].rect, QRectF(0, 0, 0, 0));
    EXPECT_EQ(captures[0].count, 1);
    // The index is the row's place in the table, so the skipped row leaves a gap.
    EXPECT_EQ(captures[1].index, 2);
    EXPECT_EQ(captures[1].confidence, 0.25);
    EXPECT_EQ(captures[1].rect.x(), 0.5);
    EXPECT_EQ(captures[1].count, 3);
    // Without a Kind column no row can give a capture.
    EXPECT_TRUE(CameraCapture::fromRows({{u"a"_qs}}, {u"Value"_qs}).isEmpty());
}
