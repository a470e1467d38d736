/*
 * Pins the table of device sizes and the lookups built on it. The first test compares the texts
 * and measures of every size and finds the size again from its raw text and from its points. The
 * others write a list of sizes to JSON and read it back, and check how a model name leads to a
 * size and how that name is worded in a label. Several models share one size, so a name leads to a
 * single size while a size leads to a list of names.
 */
#include "core/models/project/DeviceSize.h"
#include "core/values/JsonReader.h"
#include "core/values/JsonWriter.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace kv;

TEST(DeviceSize, Table)
{
    using D = DeviceSize;
    // Rows follow the enum, which here runs from the lowest to the highest screen in points. The
    // raw text and the display name can speak of different models: iPhone13 is shown as “iPhone
    // 16e”.
    const struct
    {
        D size;
        const char* raw;
        const char* display;
        const char* shortName;
        QSize points;
        int scale;
        // The frame is 12 points wider than the screen. It is 112 points higher for the first
        // three sizes (568 + 112 = 680) and 20 points higher for the rest (780 + 20 = 800).
        QSize frame;
        // Points times scale: 320 × 2 = 640 and 568 × 2 = 1136 for the first row.
        const char* pixels;
    } cases[] = {
        {D::iPhoneSE1,
         "iPhoneSE1",
         "iPhone SE (1st gen)",
         "SE1",
         {320, 568},
         2,
         {332, 680},
         "640 × 1136 px @2x"},
        {D::iPhoneSE, "iPhoneSE", "iPhone SE", "SE", {375, 667}, 2, {387, 779}, "750 × 1334 px @2x"},
        {D::iPhone8Plus,
         "iPhone8Plus",
         "iPhone 8 Plus",
         "8 Plus",
         {414, 736},
         3,
         {426, 848},
         "1242 × 2208 px @3x"},
        {D::iPhone13Mini,
         "iPhone13Mini",
         "iPhone 13 mini",
         "mini",
         {360, 780},
         3,
         {372, 800},
         "1080 × 2340 px @3x"},
        {D::iPhoneX, "iPhoneX", "iPhone X", "X", {375, 812}, 3, {387, 832}, "1125 × 2436 px @3x"},
        {D::iPhone13, "iPhone13", "iPhone 16e", "16e", {390, 844}, 3, {402, 864}, "1170 × 2532 px @3x"},
        {D::iPhone16, "iPhone16", "iPhone 16", "16", {393, 852}, 3, {405, 872}, "1179 × 2556 px @3x"},
        {D::iPhone16Pro,
         "iPhone16Pro",
         "iPhone 16 Pro",
         "16 Pro",
         {402, 874},
         3,
         {414, 894},
         "1206 × 2622 px @3x"},
        {D::iPhone11, "iPhone11", "iPhone 11", "11", {414, 896}, 2, {426, 916}, "828 × 1792 px @2x"},
        {D::iPhoneAir, "iPhoneAir", "iPhone Air", "Air", {420, 912}, 3, {432, 932}, "1260 × 2736 px @3x"},
        {D::iPhone13ProMax,
         "iPhone13ProMax",
         "iPhone 13 Pro Max",
         "13 Max",
         {428, 926},
         3,
         {440, 946},
         "1284 × 2778 px @3x"},
        {D::iPhone16Plus,
         "iPhone16Plus",
         "iPhone 16 Plus",
         "16 Plus",
         {430, 932},
         3,
         {442, 952},
         "1290 × 2796 px @3x"},
        {D::iPhone16ProMax,
         "iPhone16ProMax",
         "iPhone 16 Pro Max",
         "16 Pro Max",
         {440, 956},
         3,
         {452, 976},
         "1320 × 2868 px @3x"},
    };
    // Must hold before the loop, which uses the row number as an index into allCases.
    ASSERT_EQ(std::size(cases), enumCount<D>());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(allCases<D>()[i], c.size);
        EXPECT_EQ(rawText(c.size), QString::fromUtf8(c.raw));
        EXPECT_EQ(enumFromRaw<D>(QString::fromUtf8(c.raw)), c.size);
        EXPECT_EQ(displayName(c.size), QString::fromUtf8(c.display));
        EXPECT_EQ(shortName(c.size), QString::fromUtf8(c.shortName));
        EXPECT_EQ(pointSize(c.size), c.points);
        EXPECT_EQ(scale(c.size), c.scale);
        EXPECT_EQ(frameSize(c.size), c.frame) << c.raw;
        EXPECT_EQ(pointsText(c.size), u"%1 × %2 pt"_qs.arg(c.points.width()).arg(c.points.height()));
        EXPECT_EQ(pixelsText(c.size), QString::fromUtf8(c.pixels));
        // Width alone would not do: 375 and 414 each occur twice, with different heights. The pair
        // is unique, so it leads back to one size.
        EXPECT_EQ(deviceSizeWithPoints(c.points.width(), c.points.height()), c.size);
    }
    // Raw texts are matched with their case, and a display name is not accepted in their place.
    EXPECT_EQ(enumFromRaw<D>(u"iphonese"), std::nullopt);
    EXPECT_EQ(enumFromRaw<D>(u"iPhone SE"), std::nullopt);
    // There is no nearest match, and fractions are not cut off: 375.5 × 812 finds nothing although
    // 375 × 812 is the iPhoneX.
    EXPECT_EQ(deviceSizeWithPoints(375, 800), std::nullopt);
    EXPECT_EQ(deviceSizeWithPoints(375.5, 812), std::nullopt);
}

TEST(DeviceSize, ListIsWrittenAndReadInOrder)
{
    const auto all = allCases<DeviceSize>();
    JsonWriter writer;
    writer.set(u"sizes", QList<DeviceSize>(all.begin(), all.end()));
    // Comparing the compact bytes fixes the order of the entries as well as their spelling, which
    // is that of the raw texts.
    EXPECT_EQ(
        QJsonDocument(writer.object()).toJson(QJsonDocument::Compact),
        QByteArray(R"({"sizes":["iPhoneSE1","iPhoneSE","iPhone8Plus","iPhone13Mini","iPhoneX","iPhone13",)"
                   R"("iPhone16","iPhone16Pro","iPhone11","iPhoneAir","iPhone13ProMax","iPhone16Plus",)"
                   R"("iPhone16ProMax"]})"));
    const auto back =
        JsonReader::decode(writer.object(), [](JsonReader& r) { return r.enumList<DeviceSize>(u"sizes"); });
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, QList<DeviceSize>(all.begin(), all.end()));

    // One unknown entry refuses the whole list. The path counts from zero, so the misspelt second
    // entry is reported as sizes[1].
    const auto refused = JsonReader::decodeBytes(
        R"({"sizes":["iPhoneX","iphoneX"]})", [](JsonReader& r) { return r.enumList<DeviceSize>(u"sizes"); });
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().path, u"sizes[1]"_qs);
}

TEST(DeviceSize, Models)
{
    EXPECT_EQ(models(DeviceSize::iPhone13),
              QStringList({"iPhone 12", "iPhone 12 Pro", "iPhone 13", "iPhone 13 Pro", "iPhone 14",
                           "iPhone 16e", "iPhone 17e"}));
    // The name contains the small capital letter U+0280 and not an ordinary R; the name lookup
    // keeps the two apart.
    EXPECT_EQ(models(DeviceSize::iPhone11),
              QStringList({u"iPhone X\u0280"_qs, "iPhone Xs Max", "iPhone 11", "iPhone 11 Pro Max"}));
    EXPECT_EQ(models(DeviceSize::iPhoneSE1), QStringList({"iPhone SE (1st generation)"}));
}

TEST(DeviceSize, Named)
{
    using D = DeviceSize;
    // Case and spaces do not count, and the leading “iPhone” may be left out: “16 Pro” and
    // “iphone12promax” both find their size. The names are those of models, so the display name
    // “iPhone SE (1st gen)” finds nothing while the model name with “generation” does. A text of
    // nothing but blanks and punctuation counts as empty and must not match.
    const struct
    {
        QString text;
        std::optional<D> size;
    } cases[] = {
        {"iPhone 13", D::iPhone13},
        {"16 Pro", D::iPhone16Pro},
        {"iPhone 15", D::iPhone16},
        {"iPhone 16e", D::iPhone13},
        {"iphone12promax", D::iPhone13ProMax},
        {"iPhone Xs Max", D::iPhone11},
        {"iphone xr", std::nullopt},
        {u"iPhone X\u0280"_qs, D::iPhone11},
        {"iPhone SE (1st gen)", std::nullopt},
        {"iPhone SE (1st generation)", D::iPhoneSE1},
        {"SE", D::iPhoneSE},
        {"", std::nullopt},
        {" .-() ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deviceSizeNamed(c.text), c.size) << c.text.toStdString();
}

TEST(DeviceSize, ModelLabel)
{
    // A known model is written in its proper spelling, so “iphone 14” becomes “iPhone 14”. The
    // note about the same screen follows only when the model is not the one the size is displayed
    // as. A name that is not known, such as “Pixel 8”, gives way to the display name of the size
    // passed in.
    const struct
    {
        QString name;
        DeviceSize size;
        QString label;
    } cases[] = {
        {"iphone 14", DeviceSize::iPhone13, "iPhone 14 — 390 × 844 pt (same screen as iPhone 16e)"},
        {"iPhone 16e", DeviceSize::iPhone13, "iPhone 16e — 390 × 844 pt"},
        {"Pixel 8", DeviceSize::iPhone13, "iPhone 16e — 390 × 844 pt"},
        {"iPhone 16", DeviceSize::iPhone16, "iPhone 16 — 393 × 852 pt"},
        {"iPhone 15", DeviceSize::iPhone16, "iPhone 15 — 393 × 852 pt (same screen as iPhone 16)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modelLabel(c.name, c.size), c.label);
}
