/*
 * Checks how a project name becomes a bundle identifier: lower case, blanks and signs dropped, ä
 * as ae and ß as ss, other accents removed, and "app" when nothing usable is left.
 */
#include "store/BundleIdentifier.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(BundleIdentifierTest, OnlyPlainLettersAndDigits)
{
    const std::vector<std::pair<QString, QString>> cases{
        {u"My Shop 2"_qs, u"com.example.myshop2"_qs}, {u"Ärzte-Büro 24"_qs, u"com.example.aerztebuero24"_qs},
        {u"Größe"_qs, u"com.example.groesse"_qs},     {u"Café Noël"_qs, u"com.example.cafenoel"_qs},
        {u"!!!"_qs, u"com.example.app"_qs},           {QString(), u"com.example.app"_qs},
        {u"東京"_qs, u"com.example.app"_qs},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(bundleIdentifierFor(name), expected) << name.toStdString();
}
