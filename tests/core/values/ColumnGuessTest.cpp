/*
 * Checks how a column's type is guessed from its name and sample values, and how local times
 * become stored UTC timestamps. A type is chosen only when the values agree on it; otherwise the
 * column falls back to text, which loses nothing.
 */
#include "core/values/ColumnGuess.h"
#include "support/JsonText.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

using kv::test::list;

} // namespace

TEST(ColumnGuess, GuessesTheTypeAllValuesAgreeOn)
{
    struct Case
    {
        const char* name;
        QStringList values;
        // Type, scale and the character that groups thousands come first; the scale stays 2 for
        // types without decimals of their own.
        ColumnGuess expected;
    };
    const std::optional<QChar> none;
    // One value can settle how another is read: 1.234 beside 56 is a grouped whole number, but
    // beside 5.678 it has three decimals. 0.250 cannot be grouped, since no group starts with a
    // lone zero. The scale is the longest run of decimals, held to 6. A currency sign or a name
    // such as "Preis" turns numbers into amounts, while the letters USD in a value do not. Image
    // and file names mixed together give text.
    const Case cases[] = {
        {"", {}, {ColumnType::text, 2, none, 0}},
        {"", list({" ", "\n", ""}), {ColumnType::text, 2, none, 0}},
        {"", list({"yes", "No", "x", "✓"}), {ColumnType::boolean, 2, none, 0}},
        {"", list({"yes", "maybe"}), {ColumnType::text, 2, none, 0}},
        {"",
         list({"6F9619FF-8B86-D011-B42D-00C04FC964FF", "6f9619ff-8b86-d011-b42d-00c04fc964fe"}),
         {ColumnType::uuid, 2, none, 0}},
        {"", list({"2024-03-01", "2024-03-02"}), {ColumnType::date, 2, none, 0}},
        {"", list({"2024-03-01 10:00", "2024-03-02 11:30"}), {ColumnType::timestamp, 2, none, 0}},
        {"", list({"09:30", "17:45"}), {ColumnType::time, 2, none, 0}},
        {"", list({"1.234", "56"}), {ColumnType::integer, 0, QChar(u'.'), 0}},
        {"", list({"0.250", "56"}), {ColumnType::decimal, 3, none, 0}},
        {"", list({"1.234", "5.678"}), {ColumnType::decimal, 3, none, 0}},
        {"", list({"1.234.567"}), {ColumnType::integer, 0, QChar(u'.'), 0}},
        {"", list({"1.234,56"}), {ColumnType::decimal, 2, QChar(u'.'), 0}},
        {"", list({"1,234.56"}), {ColumnType::decimal, 2, QChar(u','), 0}},
        {"", list({"1,5", "2,25"}), {ColumnType::decimal, 2, none, 0}},
        {"", list({"12.3456789"}), {ColumnType::decimal, 6, none, 0}},
        {"", list({"€ 12,50", "€ 3,00"}), {ColumnType::amount, 2, none, 0}},
        {"Preis", list({"12,50", "3,00"}), {ColumnType::amount, 2, none, 0}},
        {"total", list({"12"}), {ColumnType::amount, 2, none, 0}},
        {"Summary", list({"3", "4"}), {ColumnType::amount, 2, none, 0}},
        {"Note", list({"USD 12.50"}), {ColumnType::decimal, 2, none, 0}},
        {"", list({"12-3"}), {ColumnType::text, 2, none, 0}},
        {"", list({"-12", "+3"}), {ColumnType::integer, 0, none, 0}},
        {"", list({"photo.JPG", "scan.png"}), {ColumnType::image, 2, none, 0}},
        {"", list({"report.pdf", "notes.md"}), {ColumnType::file, 2, none, 0}},
        {"", list({"report.pdf", "photo.png"}), {ColumnType::text, 2, none, 0}},
        // A leading zero before a digit is a code (postcode, phone number), kept as text.
        {"", list({"01067", "10115"}), {ColumnType::text, 2, none, 0}},
        {"Postcode", list({"-007"}), {ColumnType::text, 2, none, 0}},
        {"", list({"0", "0,5", "10"}), {ColumnType::decimal, 1, none, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnGuess::guess(QString::fromUtf8(c.name), c.values), c.expected)
            << c.name << " " << c.values.join(u'|').toStdString();
}

TEST(ColumnGuess, TimestampTextOfLocalTimes)
{
    // A fixed offset of two hours keeps the results independent of the machine: 10:30 there is
    // 08:30 in UTC.
    const QTimeZone east(2 * 3600);
    struct Case
    {
        const char* text;
        // Empty when the text is not a local date with a time: it names its own zone, lacks a time
        // or is no date at all.
        std::optional<QString> stored;
    };
    const Case cases[] = {
        {"2024-05-01 10:30", u"2024-05-01T08:30:00.000Z"_qs},
        {"2024-05-01 10:30:15", u"2024-05-01T08:30:15.000Z"_qs},
        {"2024-05-01T10:30:00", u"2024-05-01T08:30:00.000Z"_qs},
        {"01.05.2024 10:30", u"2024-05-01T08:30:00.000Z"_qs},
        {"01.05.2024 10:30:59", u"2024-05-01T08:30:59.000Z"_qs},
        {"2024-05-01T10:30:00Z", std::nullopt},
        {"2024-05-01 10:30+02:00", std::nullopt},
        {"tomorrow", std::nullopt},
        {"2024-05-01", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnGuess::timestampText(QString::fromUtf8(c.text), east), c.stored) << c.text;
}
