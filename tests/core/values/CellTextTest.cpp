/*
 * Runs tables of sample texts through the functions that turn cell text into its stored form, its
 * shown form and its editing form, and through the number, date, currency and colour helpers.
 * Stored forms do not depend on the language: a point for decimals, year-month-day dates, yes or
 * no. Shown and editing forms follow the default locale, which the process shares, so a test that
 * changes it must put English (United States) back before the next one runs. Expected texts that
 * depend on the time zone are computed on the machine and not written out.
 */
#include "core/values/CellText.h"
#include "core/values/CellDateFormat.h"
#include "core/values/DecimalText.h"
#include "core/values/HexColor.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace kv;

namespace {

// Pins a locale for one test and puts English (United States) back afterwards.
struct LocaleScope
{
    // Scopes do not nest: when one ends it sets English (United States), not the locale that was
    // in force before it began.
    explicit LocaleScope(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// Marks a row whose text must be refused. That differs from an empty QString, which means the text
// was accepted as an empty cell.
std::optional<QString> none()
{
    return std::nullopt;
}

// Builds the expected timestamp text from the machine's own time zone, so the row holds wherever
// the tests run. The C locale keeps the month name English.
QString localShown(const QDateTime& utc)
{
    return QLocale::c().toString(utc.toLocalTime(), u"d MMM yyyy, HH:mm"_qs);
}

} // namespace

TEST(CellText, StoredForms)
{
    struct Case
    {
        ColumnType type;
        QString text;
        // Scales outside 0 to 6 are held to the nearer end: 9 writes six decimals, and -3 rounds
        // 1.5 to the whole number 2.
        qint64 scale;
        std::optional<QString> stored;
    };
    // Halves round away from zero, so -2.5 becomes -3. Letters inside a number are dropped, not
    // read as an exponent: 1e400 leaves the digits 1400. Slashed dates are read day first, so
    // 03/04/2024 is 3 April; 12/31/2024 has no month 31 and is read month first. A year of two
    // digits is refused, as is a day the month lacks. A time needs its minutes, so 7 and 930 fail
    // while 0930 passes. Text keeps its outer spaces, whereas image, file and uuid are trimmed.
    const Case cases[] = {
        {ColumnType::integer, u"  42,6  "_qs, 2, u"43"_qs},
        {ColumnType::integer, u"-2.5"_qs, 2, u"-3"_qs},
        {ColumnType::integer, u"abc"_qs, 2, none()},
        {ColumnType::integer, u"99999999999999999999"_qs, 2, none()},
        {ColumnType::integer, u"1e400"_qs, 2, u"1400"_qs},
        {ColumnType::decimal, u"1.234,5"_qs, 2, u"1234.50"_qs},
        {ColumnType::decimal, u"1.234,5"_qs, 0, u"1235"_qs},
        {ColumnType::decimal, u"1.234,5"_qs, 9, u"1234.500000"_qs},
        {ColumnType::decimal, u"0,005"_qs, 2, u"0.01"_qs},
        {ColumnType::decimal, u"1.005"_qs, 2, u"1.01"_qs},
        {ColumnType::decimal, u"-0,005"_qs, 2, u"-0.01"_qs},
        {ColumnType::decimal, u"1.5"_qs, -3, u"2"_qs},
        {ColumnType::decimal, u"١٢"_qs, 2, none()},
        {ColumnType::decimal, u"5-3"_qs, 2, none()},
        {ColumnType::amount, u"€ 12 345"_qs, 2, u"12345.00"_qs},
        {ColumnType::amount, u"+7,5"_qs, 1, u"7.5"_qs},
        {ColumnType::amount, u"99999999999999999999"_qs, 2, none()},
        {ColumnType::date, u"31.12.2024"_qs, 2, u"2024-12-31"_qs},
        {ColumnType::date, u"5 Mar 2024"_qs, 2, u"2024-03-05"_qs},
        {ColumnType::date, u"12/31/2024"_qs, 2, u"2024-12-31"_qs},
        {ColumnType::date, u"03/04/2024"_qs, 2, u"2024-04-03"_qs},
        {ColumnType::date, u"1.2.2024"_qs, 2, u"2024-02-01"_qs},
        {ColumnType::date, u"2024/1/9"_qs, 2, u"2024-01-09"_qs},
        {ColumnType::date, u"31.12.24"_qs, 2, none()},
        {ColumnType::date, u"31.02.2024"_qs, 2, none()},
        {ColumnType::date, u"Monday"_qs, 2, none()},
        {ColumnType::time, u"930"_qs, 2, none()},
        {ColumnType::time, u"0930"_qs, 2, u"09:30:00"_qs},
        {ColumnType::time, u"9:5"_qs, 2, u"09:05:00"_qs},
        {ColumnType::time, u"14.30"_qs, 2, u"14:30:00"_qs},
        {ColumnType::time, u"093015"_qs, 2, u"09:30:15"_qs},
        {ColumnType::time, u"09:30:15"_qs, 2, u"09:30:15"_qs},
        {ColumnType::time, u"9:30 Uhr"_qs, 2, u"09:30:00"_qs},
        {ColumnType::time, u"9:30 pm"_qs, 2, u"21:30:00"_qs},
        {ColumnType::time, u"12:15 AM"_qs, 2, u"00:15:00"_qs},
        {ColumnType::time, u"12:15 pm"_qs, 2, u"12:15:00"_qs},
        {ColumnType::time, u"13:00 pm"_qs, 2, none()},
        {ColumnType::time, u"7"_qs, 2, none()},
        {ColumnType::time, u"25:00"_qs, 2, none()},
        {ColumnType::timestamp, u"2024-05-01 10:00"_qs, 2, u"2024-05-01T10:00:00.000Z"_qs},
        {ColumnType::timestamp, u"2024-05-01"_qs, 2, u"2024-05-01T00:00:00.000Z"_qs},
        {ColumnType::timestamp, u"2024-05-01T10:00:00.5Z"_qs, 2, u"2024-05-01T10:00:00.500Z"_qs},
        {ColumnType::timestamp, u"01.05.2024 10:00:30"_qs, 2, u"2024-05-01T10:00:30.000Z"_qs},
        {ColumnType::timestamp, u"01.05.24 10:00"_qs, 2, none()},
        {ColumnType::boolean, u"JA"_qs, 2, u"yes"_qs},
        {ColumnType::boolean, u"  Wahr "_qs, 2, u"yes"_qs},
        {ColumnType::boolean, u"✓"_qs, 2, u"yes"_qs},
        {ColumnType::boolean, u"—"_qs, 2, u"no"_qs},
        {ColumnType::boolean, u"Nein"_qs, 2, u"no"_qs},
        {ColumnType::boolean, u"maybe"_qs, 2, none()},
        {ColumnType::text, u"  a b  "_qs, 2, u"  a b  "_qs},
        {ColumnType::image, u"  a b  "_qs, 2, u"a b"_qs},
        {ColumnType::file, u"\n report.pdf\t"_qs, 2, u"report.pdf"_qs},
        {ColumnType::uuid, u" 3F2504E0-4F89-11D3-9A0C-0305E82C3301 "_qs, 2,
         u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_qs},
        {ColumnType::uuid, u"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"_qs, 2, none()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canonicalText(c.type, c.text, c.scale), c.stored)
            << rawText(c.type).toStdString() << " " << c.text.toStdString();
    // Blank input is an empty cell for every type and never a refusal. This holds for text too,
    // although text keeps the spaces around real words.
    for (ColumnType type : allCases<ColumnType>()) {
        EXPECT_EQ(canonicalText(type, u"", 2), QString()) << rawText(type).toStdString();
        EXPECT_EQ(canonicalText(type, u" \t\n ", 2), QString()) << rawText(type).toStdString();
    }
}

TEST(CellText, TimestampsWithMonthNamesReadInTheCurrentTimeZone)
{
    // A timestamp with a month name, the form people are shown, is taken as local time, while the
    // numeric forms in StoredForms are taken as UTC. Two hours east of UTC, 10:00 here is stored
    // as 08:00.
    const QDateTime local(QDate(2024, 5, 1), QTime(10, 0), Qt::LocalTime);
    const QString stored = local.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_qs);
    EXPECT_EQ(canonicalText(ColumnType::timestamp, u"1 May 2024, 10:00", 2), stored);
    // A leading zero on the day and a lower-case month name must not change the result.
    EXPECT_EQ(canonicalText(ColumnType::timestamp, u"01 may 2024, 10:00", 2), stored);
}

// A cell that cannot be read as its type is shown as it stands, so "many" in an integer column
// stays visible instead of vanishing.
TEST(CellText, ShownForms)
{
    const QDateTime stamp(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc());
    struct Case
    {
        const char* locale;
        ColumnType type;
        QString cell;
        qint64 scale;
        // Only amount rows use this. An empty currency takes the one of the locale, which is why
        // the last de_DE amount row shows the euro sign.
        QString currency;
        QString shown;
    };
    // The locale decides separators and the place of the currency sign, but month names stay
    // English even under de_DE. Decimals are padded to the scale: 1234567.125 at scale 4 ends in
    // .1250. For a boolean, outer spaces and case are ignored but a line break is not, so "yes"
    // followed by one shows nothing.
    const Case cases[] = {
        {"en_US", ColumnType::boolean, u"no"_qs, 2, {}, QString()},
        {"en_US", ColumnType::boolean, u" YES "_qs, 2, {}, u"✓"_qs},
        {"en_US", ColumnType::boolean, u"yes\n"_qs, 2, {}, QString()},
        {"en_US", ColumnType::integer, u"42,6"_qs, 2, {}, u"43"_qs},
        {"en_US", ColumnType::integer, u"many"_qs, 2, {}, u"many"_qs},
        {"en_US", ColumnType::decimal, u"1234.5"_qs, 2, {}, u"1,234.50"_qs},
        {"de_DE", ColumnType::decimal, u"1234.5"_qs, 2, {}, u"1.234,50"_qs},
        {"en_US", ColumnType::decimal, u"-0.5"_qs, 2, {}, u"-0.50"_qs},
        {"en_US", ColumnType::decimal, u"1234567.125"_qs, 4, {}, u"1,234,567.1250"_qs},
        {"en_US", ColumnType::decimal, u"n/a"_qs, 2, {}, u"n/a"_qs},
        {"en_US", ColumnType::amount, u"1234.5"_qs, 2, u"usd"_qs, u"$1,234.50"_qs},
        {"en_US", ColumnType::amount, u"1234.5"_qs, 2, u"EUR"_qs, u"€1,234.50"_qs},
        {"en_US", ColumnType::amount, u"-3"_qs, 2, u"USD"_qs, u"-$3.00"_qs},
        {"en_US", ColumnType::amount, u"5"_qs, 2, u"chf"_qs, u"CHF5.00"_qs},
        {"de_DE", ColumnType::amount, u"1234.5"_qs, 2, u"EUR"_qs, u"1.234,50\u00A0€"_qs},
        {"de_DE", ColumnType::amount, u"1234.5"_qs, 2, QString(), u"1.234,50\u00A0€"_qs},
        {"en_US", ColumnType::date, u"2024-12-31"_qs, 2, {}, u"31 Dec 2024"_qs},
        {"de_DE", ColumnType::date, u"2024-03-05"_qs, 2, {}, u"5 Mar 2024"_qs},
        {"en_US", ColumnType::date, u"someday"_qs, 2, {}, u"someday"_qs},
        {"en_US", ColumnType::time, u"09:05:00"_qs, 2, {}, u"09:05"_qs},
        {"en_US", ColumnType::time, u"late"_qs, 2, {}, u"late"_qs},
        {"en_US", ColumnType::timestamp, u"2024-05-01T10:00:00.000Z"_qs, 2, {}, localShown(stamp)},
        {"en_US", ColumnType::uuid, u" ABC "_qs, 2, {}, u" ABC "_qs},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that it ends with the row, before the next row sets its own
        // locale.
        LocaleScope scope(c.locale);
        EXPECT_EQ(displayText(c.type, c.cell, c.scale, c.currency), c.shown)
            << c.locale << " " << rawText(c.type).toStdString() << " " << c.cell.toStdString();
    }
}

// Opening a cell for editing and saving it unchanged must leave the stored text as it was. Each
// row is therefore written with editText and read back with canonicalText at the same scale and
// under the same locale.
TEST(CellText, EditingFormsReadBackToTheStoredForm)
{
    struct Case
    {
        const char* locale;
        ColumnType type;
        QString cell;
        qint64 scale;
        QString editing;
    };
    const Case cases[] = {
        {"en_US", ColumnType::boolean, u"maybe"_qs, 2, u"no"_qs},
        {"en_US", ColumnType::boolean, u"yes"_qs, 2, u"yes"_qs},
        {"en_US", ColumnType::amount, u"1234.50"_qs, 2, u"1234.50"_qs},
        {"de_DE", ColumnType::amount, u"1234.50"_qs, 2, u"1234,50"_qs},
        // Grouping in the editing text would come back as a decimal point.
        {"en_US", ColumnType::decimal, u"1234.50"_qs, 2, u"1234.50"_qs},
        {"de_DE", ColumnType::decimal, u"1234.50"_qs, 2, u"1234,50"_qs},
        {"en_US", ColumnType::decimal, u"1234567"_qs, 0, u"1234567"_qs},
        {"en_US", ColumnType::integer, u"-1234"_qs, 0, u"-1234"_qs},
        {"en_US", ColumnType::date, u"2024-12-31"_qs, 2, u"31 Dec 2024"_qs},
        {"en_US", ColumnType::time, u"09:05:00"_qs, 2, u"09:05"_qs},
        {"en_US", ColumnType::text, u"  free  "_qs, 2, u"  free  "_qs},
    };
    for (const Case& c : cases) {
        LocaleScope scope(c.locale);
        const QString editing = editText(c.type, c.cell, c.scale);
        EXPECT_EQ(editing, c.editing) << c.locale << " " << c.cell.toStdString();
        // Booleans are left out of the way back because an unreadable cell is edited as "no":
        // "maybe" would return as "no" and not as itself.
        if (c.type == ColumnType::boolean) continue;
        EXPECT_EQ(canonicalText(c.type, editing, c.scale), c.cell) << c.locale << " " << c.cell.toStdString();
    }
    const QString stamp = u"2024-05-01T10:00:00.000Z"_qs;
    // Only the round trip is compared here, so the check does not depend on how the editing text
    // looks in the machine's time zone.
    EXPECT_EQ(canonicalText(ColumnType::timestamp, editText(ColumnType::timestamp, stamp, 2), 2), stamp);
}

TEST(CellText, DateFormsOfAMoment)
{
    const QDateTime moment(QDate(2024, 5, 1), QTime(10, 7, 9), QTimeZone::utc());
    // Time and date are expected in local time. Near midnight the local date can differ from the
    // UTC date, so both expected texts come from this value.
    const QDateTime local = moment.toLocalTime();
    EXPECT_EQ(dateText(ColumnType::time, moment), local.toString(u"HH:mm"));
    EXPECT_EQ(dateText(ColumnType::date, moment), local.toString(u"yyyy-MM-dd"));
    // Timestamp and text stay in UTC and keep the seconds. This agrees with canonicalText, which
    // reads a numeric timestamp as UTC.
    EXPECT_EQ(dateText(ColumnType::timestamp, moment), u"2024-05-01 10:07:09"_qs);
    EXPECT_EQ(dateText(ColumnType::text, moment), u"2024-05-01 10:07:09"_qs);
    // What a step writes reads back as the type's stored form.
    EXPECT_EQ(canonicalText(ColumnType::time, dateText(ColumnType::time, moment), 2),
              local.toString(u"HH:mm") + u":00"_qs);
}

// A code of three letters is trimmed and put in upper case; anything else falls back to the
// currency of the default locale. The first lines expect USD and so need English (United States)
// in force.
TEST(CellText, CurrencyCodes)
{
    EXPECT_EQ(currencyCode(u"  usd "), u"USD"_qs);
    EXPECT_EQ(currencyCode(u""), u"USD"_qs);
    EXPECT_EQ(currencyCode(u"EURO"), u"USD"_qs);
    EXPECT_EQ(currencyCode(u"\nchf"), u"USD"_qs); // line breaks are not trimmed
    {
        LocaleScope scope("de_DE");
        EXPECT_EQ(currencyCode(u"dollars"), u"EUR"_qs);
    }
    // The C locale belongs to no country and has no currency, so the last fallback, EUR, is
    // reached.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(currencyCode(u""), u"EUR"_qs);
    // The C locale was set without a scope, so it is undone by hand; otherwise later tests would
    // run under it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(DecimalText, ReadsLooseNumbers)
{
    struct Case
    {
        QString text;
        std::optional<double> number;
    };
    // With both separators present, the later one marks the decimals: 1.234,56 and 1,234.56 are
    // the same number. A single separator is a decimal mark, so 1,234 is 1.234. Brackets do not
    // negate; the minus inside them does. A sign after a digit, a doubled sign, digits of other
    // scripts and a text without digits are refused.
    const Case cases[] = {
        {u"1.234,56"_qs, 1234.56}, {u"1,234.56"_qs, 1234.56}, {u"1,234"_qs, 1.234},
        {u"1.234"_qs, 1.234},      {u"12 345"_qs, 12345.0},   {u"(€ -12)"_qs, -12.0},
        {u"+5"_qs, 5.0},           {u"1e5"_qs, 15.0},         {u"5-3"_qs, std::nullopt},
        {u"+-5"_qs, std::nullopt}, {u" "_qs, std::nullopt},   {u"abc"_qs, std::nullopt},
        {u"١٢"_qs, std::nullopt},  {u"½"_qs, std::nullopt},   {u"."_qs, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.number) << c.text.toStdString();
}

TEST(DecimalText, ScaledUnitsAreExactAndRefuseWhatDoesNotFit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        qint64 scale;
        double value;
        std::optional<qint64> units;
    };
    // The double nearest 1.005 lies slightly below it, yet 101 units are expected, so rounding
    // must follow the decimal digits and not the binary value. 9.2e18 still fits a qint64 at scale
    // 0, but at scale 2 it would need 9.2e20 and is refused, not wrapped.
    const Case cases[] = {
        {2, 1.5, 150},
        {2, 0.005, 1},
        {2, -0.005, -1},
        {2, 1.005, 101},
        {2, 0.004999, 0},
        {2, 1e-7, 0},
        {0, 2.5, 3},
        {9, 1.5, 1500000},
        {-1, 2.5, 3},
        {0, 1.2345e15, 1234500000000000},
        {0, 9.2e18, 9200000000000000000},
        {0, 1e19, std::nullopt},
        {2, 9.2e18, std::nullopt},
        {2, nan, std::nullopt},
        {2, inf, std::nullopt},
        {2, -inf, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaledUnits(c.scale, c.value), c.units) << c.scale << " " << c.value;
    EXPECT_EQ(roundedInteger(-2.5), -3);
    EXPECT_EQ(roundedInteger(nan), std::nullopt);
}

TEST(DecimalText, UnitsAsFixedPointTexts)
{
    struct Case
    {
        qint64 units;
        qint64 scale;
        QString text;
    };
    // Small values are padded with zeros, so 5 units at scale 2 give 0.05. The smallest qint64 has
    // no positive counterpart in that type, so its sign cannot simply be flipped before the digits
    // are written.
    const Case cases[] = {
        {150, 2, u"1.50"_qs},
        {5, 2, u"0.05"_qs},
        {-1, 2, u"-0.01"_qs},
        {0, 2, u"0.00"_qs},
        {7, 0, u"7"_qs},
        {-7, -2, u"-7"_qs},
        {1234567, 9, u"1.234567"_qs},
        {std::numeric_limits<qint64>::min(), 2, u"-92233720368547758.08"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaledUnitsText(c.units, c.scale), c.text) << c.units << " " << c.scale;
    // The double for 2.675 is slightly below it too, and still has to round up.
    EXPECT_EQ(decimalText(2.675, 2), u"2.68"_qs);
    EXPECT_EQ(decimalText(std::numeric_limits<double>::quiet_NaN(), 2), std::nullopt);
}

TEST(CellDateFormat, WritesWhatItReads)
{
    const CellDateFormat format = makeCellDateFormatter(u"dd MMM yyyy 'at' HH:mm", true);
    // Reading is looser than writing: a day or hour of one digit and a lower-case month pass, and
    // write then gives the padded form back.
    const auto moment = format.read(u"7 jul 2025 at 9:05");
    // Stops the test here on failure, since the lines below dereference the optional.
    ASSERT_TRUE(moment.has_value());
    EXPECT_EQ(*moment, QDateTime(QDate(2025, 7, 7), QTime(9, 5), QTimeZone::utc()));
    EXPECT_EQ(format.write(*moment), u"07 Jul 2025 at 09:05"_qs);
    // The whole text has to match; one trailing space is enough to refuse it.
    EXPECT_FALSE(format.read(u"7 jul 2025 at 9:05 ").has_value());
    EXPECT_FALSE(format.read(u"7 Jly 2025 at 9:05").has_value());
}

TEST(HexColor, ReadsSixHexDigits)
{
    struct Case
    {
        QString text;
        QColor color;
    };
    // Of eight digits the last six count, so the 12 before FF8800 is not used as transparency.
    // Text without a readable colour gives black.
    const Case cases[] = {
        {u"#FF8800"_qs, QColor(255, 136, 0)},  {u"ff8800"_qs, QColor(255, 136, 0)},
        {u"  0x00ff00"_qs, QColor(0, 255, 0)}, {u"12FF8800"_qs, QColor(255, 136, 0)},
        {u"zz"_qs, QColor(0, 0, 0)},           {u""_qs, QColor(0, 0, 0)},
        {u"#0000ffzz"_qs, QColor(0, 0, 255)},
    };
    for (const Case& c : cases) {
        const QColor color = colorFromHex(c.text);
        EXPECT_EQ(color.rgba(), c.color.rgba()) << c.text.toStdString();
        EXPECT_EQ(color.alphaF(), 1.0);
    }
}

// The places a person or a command gives become a scale the way a column and a variable keep it:
// the whole part, held to 0 to 6; a value that is not finite is no scale.
TEST(CellText, PlacesBecomeAScaleOfNoMoreThanSixDecimals)
{
    const struct
    {
        double places;
        // 1e300 is far beyond qint64, where a plain conversion would be undefined, so it must be
        // held to 6 before it becomes an integer.
        std::optional<qint64> scale;
    } cases[] = {
        {2, 2},   {2.9, 2}, {-0.5, 0}, {-3, 0}, {6, 6}, {6.99, 6}, {40, 6}, {1e300, 6},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(scaleOfPlaces(c.places), c.scale) << c.places;
    EXPECT_EQ(clampedScale(9), 6);
    EXPECT_EQ(clampedScale(-2), 0);
}
