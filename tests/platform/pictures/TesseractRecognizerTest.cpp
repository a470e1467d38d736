/*
 * Runs the real recognizer on pictures drawn by the form helper and compares the texts and boxes
 * it finds with where the words were drawn. Boxes are fractions of the picture's size with y
 * counted from the bottom, so the expected numbers are positions divided by the width or height.
 * English data has to be installed for the tests to pass.
 */
#include "platform/TesseractRecognizer.h"

#include "support/FormPicture.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

const TextRecognizer::Settings english{TextRecognizer::Settings::Level::accurate, true, {u"en-US"_qs}};

} // namespace

TEST(TesseractRecognizerTest, LanguageTagsNameTheirData)
{
    // The language part alone picks the name, whether - or _ follows it; an empty tag and C name
    // no data.
    const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"de-DE", u"deu"}, {u"en-US", u"eng"}, {u"en", u"eng"}, {u"fr_FR", u"fra"}, {u"", u""}, {u"C", u""}};
    for (const auto& [tag, name] : names)
        EXPECT_EQ(TesseractRecognizer::dataName(QString::fromUtf16(tag)), QString::fromUtf16(name))
            << QString::fromUtf16(tag).toStdString();
    EXPECT_TRUE(TesseractRecognizer::installedData().contains(u"eng"_qs));
}

TEST(TesseractRecognizerTest, ReadsRunsOfWordsWithBoxesFromTheBottomLeft)
{
    TesseractRecognizer recognizer;
    // Text starts 80 points from the left and stands on baselines 80 and 170 points from the top.
    const auto found = recognizer.recognize(
        test::formPicture({u"Order Form"_qs, u"Item\tAmount"_qs}, QSize(1000, 400)), english);
    ASSERT_TRUE(found.has_value()) << found.error().description.toStdString();
    // Keyed by text, so the order in which the pieces are found does not matter. The tab has to
    // split Item from Amount while the space in Order Form must not split, which leaves three
    // keys.
    QHash<QString, RecognizedText> pieces;
    for (const RecognizedText& piece : *found)
        pieces.insert(piece.text, piece);
    ASSERT_EQ(pieces.keys().size(), 3) << QStringList(pieces.keys()).join(u" / "_qs).toStdString();
    const RecognizedText title = pieces.value(u"Order Form"_qs);
    const RecognizedText item = pieces.value(u"Item"_qs);
    const RecognizedText amount = pieces.value(u"Amount"_qs);
    // The left edge: 80 points of a width of 1000 give 0.08.
    EXPECT_NEAR(title.x, 0.08, 0.01);
    EXPECT_NEAR(amount.x, 0.46, 0.01);
    // The lower edges, counted from the bottom: the title's a little above 1 - 80/400.
    EXPECT_NEAR(title.y, 0.8, 0.03);
    EXPECT_NEAR(item.y, 1 - 170 / 400.0, 0.03);
    EXPECT_NEAR(amount.y, item.y, 0.01);
    // Of a height of 400, these bounds allow 20 to 44 points.
    EXPECT_GT(title.height, 0.05);
    EXPECT_LT(title.height, 0.11);
    EXPECT_NEAR(title.width, 0.22, 0.03);
}

TEST(TesseractRecognizerTest, ABlankPictureHoldsNoTextAndMissingLanguagesAreSaid)
{
    TesseractRecognizer recognizer;
    const auto blank = recognizer.recognize(test::formPicture({}, QSize(300, 200)), english);
    ASSERT_TRUE(blank.has_value());
    EXPECT_TRUE(blank->isEmpty());

    // The error below can be met only where the French data is absent.
    if (TesseractRecognizer::installedData().contains(u"fra"_qs)) GTEST_SKIP() << "French is installed here";
    const auto missing =
        recognizer.recognize(test::formPicture({u"Bonjour"_qs}, QSize(300, 200)),
                             {TextRecognizer::Settings::Level::accurate, true, {u"fr-FR"_qs}});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().description,
              u"Text recognition has no language data for fra; install tesseract's data for it."_qs);
}
