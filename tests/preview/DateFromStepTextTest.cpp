/*
 * Turns the text of a step into a moment, seen from a reference time and in a zone. Plain numbers
 * are minutes from the reference, clock times mean their next occurrence, ISO dates stand for
 * themselves, and other texts give no date.
 */
#include "preview/DateFromStepText.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(DateFromStepText, MinutesDatesAndTimesOfDay)
{
    const QTimeZone zone = QTimeZone::utc();
    const QDateTime ten(QDate(2025, 3, 18), QTime(10, 0), zone);
    const QDateTime afternoon(QDate(2025, 3, 18), QTime(14, 30), zone);
    struct Case
    {
        QString text;
        QDateTime reference;
        std::optional<QDateTime> expected;
    };
    // "930" is 930 minutes, but four digits are a clock time: "0930" has passed at 10:00 and moves
    // to the next day, "2025" is 20:25 today. A time equal to the reference also moves on a day. A
    // date without a time means 9:00, even when that lies before the reference.
    const Case cases[] = {
        {u"30"_qs, ten, ten.addSecs(30 * 60)},
        {u"0,5"_qs, ten, ten.addSecs(30)},
        {u"-15"_qs, ten, ten.addSecs(-15 * 60)},
        {u" \t45 "_qs, ten, ten.addSecs(45 * 60)},
        {u"930"_qs, ten, ten.addSecs(930 * 60)},
        {u"0930"_qs, ten, QDateTime(QDate(2025, 3, 19), QTime(9, 30), zone)},
        {u"2025"_qs, ten, QDateTime(QDate(2025, 3, 18), QTime(20, 25), zone)},
        {u"14:30"_qs, ten, QDateTime(QDate(2025, 3, 18), QTime(14, 30), zone)},
        {u"14:30"_qs, afternoon, QDateTime(QDate(2025, 3, 19), QTime(14, 30), zone)},
        {u"2025-03-18"_qs, ten, QDateTime(QDate(2025, 3, 18), QTime(9, 0), zone)},
        {u"2025-03-18 14:05"_qs, ten, QDateTime(QDate(2025, 3, 18), QTime(14, 5), zone)},
        {u"2025-03-18T14:05"_qs, ten, QDateTime(QDate(2025, 3, 18), QTime(14, 5), zone)},
        {u"18.03.2025"_qs, ten, std::nullopt},
        {u"tomorrow"_qs, ten, std::nullopt},
        {u"25:00"_qs, ten, std::nullopt},
        {u""_qs, ten, std::nullopt},
        {u"1e300"_qs, ten, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateFromStepText(c.text, c.reference, zone), c.expected) << c.text.toStdString();
}

TEST(DateFromStepText, ClockTimesFollowTheZone)
{
    const QTimeZone berlin("Europe/Berlin");
    // 08:00 UTC is 09:00 in Berlin: 09:30 there is half an hour later, the same day.
    const QDateTime reference(QDate(2025, 3, 18), QTime(8, 0), QTimeZone::utc());
    // QDateTime compares moments, so 09:30 in Berlin equals 08:30 UTC.
    EXPECT_EQ(dateFromStepText(u"09:30"_qs, reference, berlin),
              QDateTime(QDate(2025, 3, 18), QTime(9, 30), berlin));
}
