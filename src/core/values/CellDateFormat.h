#pragma once

// A strict date pattern for cell texts: English month abbreviations, the Gregorian calendar,
// and either UTC or the current time zone. The whole text must match.
//
// Patterns know "yyyy" (exactly four digits), "M"/"MM" and "d"/"dd" (one or two digits when
// read), "MMM" (Jan … Dec, any capitals when read), "HH", "mm", "ss" (one or two digits when
// read), "SSS" (milliseconds, one to three digits when read) and quoted literals ('T').
// A pattern that ends in minutes also reads a text that adds ":ss", the way time cells are
// stored.

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace kv {

class CellDateFormat
{
public:
    // The parts of a moment as the pattern reads or writes them.
    struct Fields
    {
        int year = 2000;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;

        bool operator==(const Fields&) const = default;
        QDateTime moment(bool utc) const;
        static Fields of(const QDateTime& moment, bool utc);
    };

    CellDateFormat(QStringView pattern, bool utc);

    bool utc() const { return m_utc; }

    // The fields of a text that matches the whole pattern and names a real date and time.
    std::optional<Fields> readFields(QStringView text) const;
    std::optional<QDateTime> read(QStringView text) const;

    QString write(const Fields& fields) const;
    QString write(const QDateTime& moment) const;

private:
    enum class Token {
        year,
        month,
        monthPadded,
        monthName,
        day,
        dayPadded,
        hour,
        minute,
        second,
        millisecond,
        literal
    };
    struct Part
    {
        Token token;
        QString literal;
    };

    std::vector<Part> m_parts;
    bool m_utc;
};

// A formatter for cell texts with the given pattern, in UTC when utc is set, else in the
// current time zone.
inline CellDateFormat makeCellDateFormatter(QStringView pattern, bool utc)
{
    return CellDateFormat(pattern, utc);
}

} // namespace kv
