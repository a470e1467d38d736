/*
 * Pins the texts that belong to the data situations and the rows that situationRows makes of a
 * table under each of them. The first test walks the enum in the order of allCases and checks the
 * texts both ways, from case to text and back. The other two feed small tables to situationRows:
 * one covers the situations that pass rows on or shorten them, the other the one that fills up or
 * cuts to 500 rows.
 */
#include "core/models/project/DataSituation.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(DataSituation, TitlesAndDescriptions)
{
    struct Case
    {
        DataSituation situation;
        const char* title;
        const char* detail;
    };
    const Case cases[] = {
        {DataSituation::designed, "As Designed", "The rows from the Data sheet"},
        {DataSituation::empty, "Empty", "No rows — what the first run looks like"},
        {DataSituation::one, "One Row", "A single row"},
        {DataSituation::many, "500 Rows", "500 rows, to see it scroll"},
        {DataSituation::slowNetwork, "Slow Network", "Fetches arrive after 4s"},
        {DataSituation::failingNetwork, "No Network", "Every fetch fails"},
    };
    // The loop indexes allCases by the positions of this table, so a differing count has to stop
    // the test here. A new enum case therefore needs a row too.
    ASSERT_EQ(allCases<DataSituation>().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(allCases<DataSituation>()[i], c.situation);
        EXPECT_EQ(rawText(c.situation), QString::fromUtf8(c.title));
        EXPECT_EQ(situationDetail(c.situation), QString::fromUtf8(c.detail));
        EXPECT_EQ(enumFromRaw<DataSituation>(QString::fromUtf8(c.title)), c.situation);
    }
    // Raw texts must match to the letter: “500 rows” differs from “500 Rows” in one capital and
    // gives no case.
    for (const char* text : {"500 rows", "as designed", "", "No network"})
        EXPECT_FALSE(enumFromRaw<DataSituation>(QString::fromUtf8(text))) << text;
}

TEST(DataSituation, RowsUnderEachSituation)
{
    const QStringList columns{u"Name"_qs, u"City"_qs};
    const QList<QStringList> three{{u"Ada"_qs, u"Bern"_qs}, {u"Bo"_qs, u"Chur"_qs}, {u"Cy"_qs, u"Genf"_qs}};
    const QList<QStringList> single{three.first()};
    struct Case
    {
        DataSituation situation;
        QList<QStringList> rows;
        QList<QStringList> expected;
    };
    // A slow or failing network leaves the given rows alone. One row means the first of those
    // given; with none given the result stays empty, although the columns are known.
    const Case cases[] = {
        {DataSituation::designed, three, three},
        {DataSituation::slowNetwork, three, three},
        {DataSituation::failingNetwork, three, three},
        {DataSituation::empty, three, {}},
        {DataSituation::one, three, single},
        {DataSituation::one, single, single},
        {DataSituation::one, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(situationRows(c.situation, c.rows, columns), c.expected)
            << rawText(c.situation).toStdString();
}

TEST(DataSituation, ManyRowsAreNumberedCopies)
{
    const auto firstCells = [](const QList<QStringList>& rows) {
        QStringList cells;
        for (const auto& row : rows)
            cells.append(row.value(0));
        return cells;
    };

    const auto bare = situationRows(DataSituation::many, {}, {});
    ASSERT_EQ(bare.size(), 500);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(bare[i], QStringList{QString::number(i + 1)});

    // Without rows the columns supply one, and that row is repeated; the number goes into the
    // first cell alone.
    const auto placeholder = situationRows(DataSituation::many, {}, {u"Name"_qs, u"City"_qs});
    ASSERT_EQ(placeholder.size(), 500);
    EXPECT_EQ(placeholder[0], (QStringList{u"1. Name value"_qs, u"City value"_qs}));
    EXPECT_EQ(placeholder[499], (QStringList{u"500. Name value"_qs, u"City value"_qs}));

    // Rows repeat in turn, so index 2 takes source row 2 % 2 = 0 again and becomes “3. A”.
    const auto pair = situationRows(DataSituation::many, {{u"A"_qs, u"x"_qs}, {u"B"_qs}}, {u"Name"_qs});
    ASSERT_EQ(pair.size(), 500);
    EXPECT_EQ(firstCells(pair).mid(0, 4), (QStringList{u"1. A"_qs, u"2. B"_qs, u"3. A"_qs, u"4. B"_qs}));
    EXPECT_EQ(pair[2], (QStringList{u"3. A"_qs, u"x"_qs}));

    QList<QStringList> eightHundred;
    for (int i = 0; i < 800; ++i)
        eightHundred.append({u"r%1"_qs.arg(i), u"B"_qs});
    // A longer table is cut after 500 rows and still counts from 1: row 0 reads “1. r0”, row 499
    // “500. r499”.
    const auto cut = situationRows(DataSituation::many, eightHundred, {u"Id"_qs, u"B"_qs});
    ASSERT_EQ(cut.size(), 500);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(cut[i], (QStringList{u"%1. r%2"_qs.arg(i + 1).arg(i), u"B"_qs}));

    const auto one = situationRows(DataSituation::many, {{u"A"_qs, u"B"_qs}}, {});
    ASSERT_EQ(one.size(), 500);
    EXPECT_EQ(one[41], (QStringList{u"42. A"_qs, u"B"_qs}));
}
