// Code 128: symbol values with their code sets and check symbol, and the bars they stand for.

#include "preview/papers/Code128.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace kv;

TEST(Code128, TheBarTableHasElevenModulesASymbolAndNoTwoAlike)
{
    QSet<QString> seen;
    for (int value = 0; value <= 106; ++value) {
        const QString widths = Code128::widths(value);
        int modules = 0;
        for (const QChar w : widths)
            modules += w.digitValue();
        EXPECT_EQ(modules, value == 106 ? 13 : 11) << value;
        seen.insert(widths);
    }
    EXPECT_EQ(seen.size(), 107);
    EXPECT_EQ(Code128::widths(107), QString());
}

TEST(Code128, TextsChooseTheirCodeSetsAndCheckSymbol)
{
    const std::pair<QByteArray, std::optional<QList<int>>> cases[] = {
        // Start B, H = 40, i = 73, check (104 + 40 + 2 × 73) mod 103 = 84, stop.
        {"Hi", QList<int>{104, 40, 73, 84, 106}},
        // Start C with pairs: (105 + 12 + 2 × 34 + 3 × 56) mod 103 = 44.
        {"123456", QList<int>{105, 12, 34, 56, 44, 106}},
        // Four digits at the end switch to set C: (104 + 33 + 68 + 3 × 99 + 4 × 12 + 5 × 34) mod 103.
        {"AB1234", QList<int>{104, 33, 34, 99, 12, 34, (104 + 33 + 68 + 297 + 48 + 170) % 103, 106}},
        // An odd run of six digits in the middle: one digit in B first, then three pairs in C.
        {"X1234567Y",
         QList<int>{104, 56, 17, 99, 23, 45, 67, 100, 57,
                    (104 + 56 + 2 * 17 + 3 * 99 + 4 * 23 + 5 * 45 + 6 * 67 + 7 * 100 + 8 * 57) % 103, 106}},
        // A control character needs set A, a lower-case letter set B again.
        {"\tAb", QList<int>{103, 73, 33, 100, 66, (103 + 73 + 2 * 33 + 3 * 100 + 4 * 66) % 103, 106}},
        {"", std::nullopt},
        {"Gr\xC3\xBC\xC3\x9F", std::nullopt},
    };
    for (const auto& [text, symbols] : cases)
        EXPECT_EQ(Code128::symbols(text), symbols) << text.toStdString();
}

TEST(Code128, SymbolsBecomeBarsAndSpaces)
{
    const auto symbols = Code128::symbols("Hi");
    ASSERT_TRUE(symbols);
    EXPECT_EQ(Code128::modules(*symbols), (u"11010010000"      // start B
                                           "11000101000"       // H
                                           "10000110100"       // i
                                           "10011110100"       // check 84
                                           "1100011101011"_qs) // stop
    );
}
