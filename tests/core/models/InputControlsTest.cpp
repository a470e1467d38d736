/*
 * Checks the values that input controls and a picture view work out from their settings: a
 * slider's clamped value, a picker's options and selection, a date picker's text, parsing and
 * stepping, the test for picture file names and a timer's elapsed text. Nearly all tests run a
 * table of cases, building a fresh control for each case where one is needed, so no case sees what
 * an earlier one changed. Much of each table is input at or past the edge: reversed ranges,
 * missing columns, impossible days and numbers too large for an integer.
 */
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KTimer.h"
#include "core/values/DatabaseSchema.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kv;

namespace {

TEST(KSlider, ClampedValueStaysBetweenTheEnds)
{
    struct Case
    {
        double minimum, maximum, value, expected;
    };
    // The minimum wins when the ends are reversed: with 20 and 5, the value 7 gives 20. Equal ends
    // leave a single possible value, so 99 between 10 and 10 gives 10.
    const Case cases[] = {
        {10, 10, 99, 10}, {0, 100, -5, 0}, {0, 100, 150, 100}, {0, 100, 42, 42}, {20, 5, 7, 20}, {0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // The constructor takes the value before the two ends, unlike the order in Case.
        KSlider slider(u"S"_qs, QString(), c.value, c.minimum, c.maximum);
        EXPECT_EQ(slider.clampedValue(), c.expected) << c.minimum << ".." << c.maximum << " " << c.value;
    }
}

DatabaseSchema colourSchema()
{
    DatabaseTable table;
    table.name = u"Colours"_qs;
    table.columns = {DatabaseColumn{.name = u"Name"_qs}, DatabaseColumn{.name = u"Hex"_qs}};
    // The rows differ in what they test under "Name": a blank cell, a repeat, a change of
    // capitals, a row without cells and a leading space. Under "Hex" just the first two rows have
    // a cell at all.
    table.sampleRows = {{u"Red"_qs, u"F00"_qs},
                        {u""_qs, u"000"_qs},
                        {u"Blue"_qs},
                        {u"Red"_qs},
                        {u"red"_qs},
                        {},
                        {u" Red"_qs}};
    return DatabaseSchema{{table}};
}

TEST(KPicker, ShownOptionsComeFromTheOwnListOrFromOneColumn)
{
    struct Case
    {
        const char* name;
        std::optional<QString> table;
        std::optional<QString> column;
        bool fromTable;
        QStringList shown;
    };
    const QStringList own{u"One"_qs, u"Two"_qs};
    // Options come from the table when both names are set and not blank; half a binding falls back
    // to the picker's own list. Once bound, names must match exactly, and a table or column that
    // is not found gives an empty list instead of the own one. Blank cells and exact repeats drop
    // out while first appearances keep their order, so seven rows give Red, Blue, red and " Red".
    const Case cases[] = {
        {"unbound", std::nullopt, std::nullopt, false, own},
        {"table without column", u"Colours"_qs, u""_qs, false, own},
        {"column without table", u""_qs, u"Name"_qs, false, own},
        {"distinct cells", u"Colours"_qs, u"Name"_qs, true, {u"Red"_qs, u"Blue"_qs, u"red"_qs, u" Red"_qs}},
        {"short rows give empty cells", u"Colours"_qs, u"Hex"_qs, true, {u"F00"_qs, u"000"_qs}},
        {"missing table", u"Colors"_qs, u"Name"_qs, true, {}},
        {"missing column", u"Colours"_qs, u"name"_qs, true, {}},
    };
    const DatabaseSchema schema = colourSchema();
    for (const Case& c : cases) {
        KPicker picker(u"P"_qs, own);
        picker.optionsTable = c.table;
        picker.optionsColumn = c.column;
        EXPECT_EQ(picker.takesOptionsFromTable(), c.fromTable) << c.name;
        EXPECT_EQ(picker.shownOptions(schema), c.shown) << c.name;
    }
}

TEST(KPicker, SelectedOptionChecksTheIndex)
{
    // An empty schema will do, because these pickers are not bound to a table.
    const DatabaseSchema schema;
    // The extremes also catch an index narrowed before its check: the low 32 bits of the smallest
    // qint64 are all zero, which would wrongly select "One".
    const std::pair<qint64, std::optional<QString>> cases[] = {
        {0, u"One"_qs},
        {1, u"Two"_qs},
        {2, std::nullopt},
        {-1, std::nullopt},
        {std::numeric_limits<qint64>::max(), std::nullopt},
        {std::numeric_limits<qint64>::min(), std::nullopt},
    };
    for (const auto& [index, expected] : cases) {
        KPicker picker(u"P"_qs, {u"One"_qs, u"Two"_qs}, {}, KPicker::Style::menu, index);
        EXPECT_EQ(picker.selectedOption(schema), expected) << index;
    }
}

// Parts left out are zero, so an expected value of local(2025, 12, 24) means midnight on that day.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

TEST(KDatePicker, ValueTextFollowsTheMode)
{
    // One-digit parts show the padding with zeros, and the 33 seconds must appear in none of the
    // texts.
    const QDateTime moment = local(2025, 3, 5, 9, 7, 33);
    const std::pair<KDatePicker::Mode, QString> cases[] = {
        {KDatePicker::Mode::date, u"2025-03-05"_qs},
        {KDatePicker::Mode::time, u"09:07"_qs},
        {KDatePicker::Mode::dateAndTime, u"2025-03-05 09:07"_qs},
    };
    for (const auto& [mode, expected] : cases)
        EXPECT_EQ(KDatePicker(u"D"_qs, {}, moment, mode).valueText(), expected);
}

TEST(KDatePicker, SetValueTextReadsByModeAndKeepsWhatDoesNotRead)
{
    using M = KDatePicker::Mode;
    struct Case
    {
        M mode;
        const char* text;
        QDateTime expected;
    };
    // The seconds tell a kept value from a newly read one: text that does not read leaves 09:07:33
    // whole, while a time that reads sets the seconds to zero.
    const QDateTime start = local(2025, 3, 5, 9, 7, 33);
    // In time mode the day stays, and in date mode a day that reads resets the time to midnight.
    // With both, each part is read for itself: "2025-02-29 18:45" names no real day, so 5 March
    // stays and just the time changes. A day that reads without a usable time after it, as in
    // "2025-12-24 later", gives midnight and not the old 09:07.
    const Case cases[] = {
        {M::time, "7:30", local(2025, 3, 5, 7, 30)},
        {M::time, "18:45:20", local(2025, 3, 5, 18, 45)}, // a time cell as stored
        {M::time, "1830", local(2025, 3, 5, 18, 30)},
        {M::time, "25:00", start},
        {M::time, "", start},
        {M::time, " \t ", start},
        {M::date, "2025-12-24", local(2025, 12, 24)},
        {M::date, "\t2025-12-24 10:00 ", local(2025, 12, 24)},
        {M::date, "24.12.2025", start},
        // A day its month does not have is no day, not the first days of the next month.
        {M::date, "2025-02-30", start},
        {M::dateAndTime, "2025-02-29 18:45", local(2025, 3, 5, 18, 45)},
        {M::dateAndTime, "2025-12-24", local(2025, 12, 24)},
        {M::dateAndTime, "2025-12-24 18:45", local(2025, 12, 24, 18, 45)},
        {M::dateAndTime, "2025-12-24   18:45:59", local(2025, 12, 24, 18, 45)},
        {M::dateAndTime, "soon 18:45", local(2025, 3, 5, 18, 45)},
        {M::dateAndTime, "2025-12-24 later", local(2025, 12, 24)},
        {M::dateAndTime, "soon", start},
    };
    for (const Case& c : cases) {
        // Each case starts again from the same moment, as setValueText changes the picker in
        // place.
        KDatePicker picker(u"D"_qs, {}, start, c.mode);
        picker.setValueText(QString::fromUtf8(c.text));
        EXPECT_EQ(picker.date, c.expected) << c.text;
    }
}

// The sample text of a mode is as long as the mode's value texts, its digits zeros.
TEST(KDatePicker, TheSampleTextHasTheShapeOfTheValueText)
{
    using M = KDatePicker::Mode;
    const std::pair<M, QString> cases[] = {
        {M::date, u"0000-00-00"_qs},
        {M::time, u"00:00"_qs},
        {M::dateAndTime, u"0000-00-00 00:00"_qs},
    };
    // Any real moment must give a text as long as the sample: 10, 5 and 16 characters for the
    // three modes.
    const QDateTime moment = local(2025, 12, 24, 18, 45);
    for (const auto& [mode, sample] : cases) {
        EXPECT_EQ(KDatePicker::sampleValueText(mode), sample) << rawText(mode).toStdString();
        EXPECT_EQ(KDatePicker(u"D"_qs, {}, moment, mode).valueText().size(), sample.size())
            << rawText(mode).toStdString();
    }
}

// Up and Down step the day with the caret in the date, the minute with it in the time.
TEST(KDatePicker, AStepMovesThePartTheCaretStandsIn)
{
    using M = KDatePicker::Mode;
    struct Case
    {
        M mode;
        qsizetype caret;
        int direction;
        QDateTime expected;
    };
    // "2025-03-05 09:07": the date ends at 10, the time starts at 11.
    const QDateTime start = local(2025, 3, 5, 9, 7);
    // Caret 10 stands just behind the last digit of the date and still steps the day; 11 is the
    // first place that steps the minute. In the modes with a single part the caret makes no
    // difference, so caret 0 steps the minute in time mode. The part that is not stepped keeps its
    // value.
    const Case cases[] = {
        {M::date, 0, 1, local(2025, 3, 6, 9, 7)},
        {M::date, 10, -1, local(2025, 3, 4, 9, 7)},
        {M::time, 0, 1, local(2025, 3, 5, 9, 8)},
        {M::time, 5, -1, local(2025, 3, 5, 9, 6)},
        {M::dateAndTime, 0, 1, local(2025, 3, 6, 9, 7)},
        {M::dateAndTime, 10, -1, local(2025, 3, 4, 9, 7)},
        {M::dateAndTime, 11, 1, local(2025, 3, 5, 9, 8)},
        {M::dateAndTime, 16, -1, local(2025, 3, 5, 9, 6)},
    };
    for (const Case& c : cases) {
        KDatePicker picker(u"D"_qs, {}, start, c.mode);
        // Direction comes first and the caret second, the reverse of Case.
        picker.step(c.direction, c.caret);
        EXPECT_EQ(picker.date, c.expected) << rawText(c.mode).toStdString() << " at " << c.caret;
    }
}

TEST(KDatePicker, ModeWordsAndRawTexts)
{
    using M = KDatePicker::Mode;
    // The word is not the raw text in small letters: "Date & Time" goes with "dayAndTime". A
    // change to one does not carry over to the other.
    const std::tuple<M, QString, QString> cases[] = {
        {M::date, u"Date"_qs, u"date"_qs},
        {M::time, u"Time"_qs, u"time"_qs},
        {M::dateAndTime, u"Date & Time"_qs, u"dayAndTime"_qs},
    };
    for (const auto& [mode, raw, word] : cases) {
        EXPECT_EQ(rawText(mode), raw);
        EXPECT_EQ(KDatePicker(u"D"_qs, {}, KDatePicker::defaultDate(), mode).modeWord(), word);
    }
}

TEST(KImageView, PictureFilesAreToldFromSymbolsByExtension)
{
    // Capitals and folders do not matter, but a known extension after a dot is needed. A bare
    // "png" is thus a symbol name, and so is "star.fill", whose ending is no picture format.
    const std::pair<const char*, bool> cases[] = {
        {"logo.PNG", true},   {"photos/cat.heic", true}, {"scan.tiff", true},    {"menu.pdf", true},
        {"star.fill", false}, {"Logo", false},           {"report.docx", false}, {"png", false},
        {"", false},
    };
    for (const auto& [name, isFile] : cases)
        EXPECT_EQ(KImageView::namesPictureFile(QString::fromUtf8(name)), isFile) << name;
    // Fixes the size of the list, so adding or removing an extension means changing this number as
    // well.
    EXPECT_EQ(KImageView::pictureExtensions().size(), 7);
}

TEST(KTimer, ElapsedTextCountsWholeSeconds)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Fractions are cut off, so 59.9 stays at 0:59. Minutes get a leading zero just when hours
    // stand before them: 307 is 5:07, while 3725 is 3600 + 2 * 60 + 5 and gives 1:02:05. Hours run
    // on past a day: 100000 is 27 * 3600 + 46 * 60 + 40. The value 9.3e18 lies just above the
    // largest qint64, about 9.22e18, where a plain conversion would be undefined.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},
        {-3, "0:00"},
        {59.9, "0:59"},
        {307, "5:07"},
        {3599, "59:59"},
        {3600, "1:00:00"},
        {3725, "1:02:05"},
        {100000, "27:46:40"},
        // Values that fit no whole number of seconds count as none.
        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {infinity, "0:00"},
        {-infinity, "0:00"},
        {1e300, "0:00"},
        {9.3e18, "0:00"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(KTimer::elapsedText(seconds), QString::fromUtf8(expected)) << seconds;
}

} // namespace
