/*
 * Reads and writes dates in table cells by a small pattern language. The constructor splits the
 * pattern once into tokens and literal text; reading and writing then walk that same list, so a
 * change to a token has to be made on both sides. Between text and moment stands a plain set of
 * calendar fields, and the utc flag alone decides in which zone they are taken. Reading is looser
 * than writing, taking one digit where a padded token writes two, but the whole text must fit the
 * pattern.
 */
#include "core/values/CellDateFormat.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>

#include <array>

namespace kv {

namespace {

// English whatever the device's locale; a name's place in the list plus one is its month number.
constexpr std::array<std::u16string_view, 12> kMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                             u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Reads between minDigits and maxDigits ASCII digits at pos; -1 when fewer than minDigits stand there.
int readDigits(QStringView text, qsizetype& pos, int minDigits, int maxDigits)
{
    int value = 0;
    int count = 0;
    // Stopping at maxDigits, at most four here, keeps the value far from overflow. pos stays moved
    // on failure, so callers must give up then.
    while (count < maxDigits && pos < text.size() && isAsciiDigit(text[pos])) {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    return count < minDigits ? -1 : value;
}

// A negative number is written as 0 instead of wrapping to a huge one. The digits are produced
// last first and put down in reverse: 7 with width 2 gives 07, and 12345 with width 4 keeps all
// five.
void appendNumber(QString& out, int value, int width)
{
    char digits[12];
    int n = 0;
    unsigned v = value < 0 ? 0u : unsigned(value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = n; i < width; ++i)
        out += u'0';
    while (n > 0)
        out += QLatin1Char(digits[--n]);
}

} // namespace

QDateTime CellDateFormat::Fields::moment(bool utc) const
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millisecond);
    return utc ? QDateTime(date, time, QTimeZone::utc()) : QDateTime(date, time, Qt::LocalTime);
}

CellDateFormat::Fields CellDateFormat::Fields::of(const QDateTime& moment, bool utc)
{
    // The zone change comes before the split, since it can move the date as well as the hour.
    const QDateTime at = utc ? moment.toUTC() : moment.toLocalTime();
    const QDate date = at.date();
    const QTime time = at.time();
    return Fields{date.year(),   date.month(),  date.day(), time.hour(),
                  time.minute(), time.second(), time.msec()};
}

CellDateFormat::CellDateFormat(QStringView pattern, bool utc) : m_utc(utc)
{
    // Neighbouring literals are joined into one part: d.M.yyyy 'at' HH:mm holds " at " as a single
    // literal, made of a space, the quoted word and a space.
    const auto addLiteral = [&](QChar c) {
        if (m_parts.empty() || m_parts.back().token != Token::literal)
            m_parts.push_back(Part{Token::literal, QString()});
        m_parts.back().literal += c;
    };
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            ++i;
            if (i < pattern.size() && pattern[i] == u'\'') {
                addLiteral(u'\'');
                ++i;
                continue;
            }
            // Inside quotes a doubled quote stands for one quote sign; a quote that is never
            // closed makes the rest of the pattern literal.
            while (i < pattern.size()) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        addLiteral(u'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                addLiteral(pattern[i++]);
            }
            continue;
        }
        // A run of the same letter is one token. Its length matters only for months and days: M,
        // MM and MMM differ, while yy and yyyy mean the same.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        std::optional<Token> token;
        switch (c.unicode()) {
        case u'y':
            token = Token::year;
            break;
        case u'M':
            token = run >= 3 ? Token::monthName : run == 2 ? Token::monthPadded : Token::month;
            break;
        case u'd':
            token = run >= 2 ? Token::dayPadded : Token::day;
            break;
        case u'H':
            token = Token::hour;
            break;
        case u'm':
            token = Token::minute;
            break;
        case u's':
            token = Token::second;
            break;
        case u'S':
            token = Token::millisecond;
            break;
        default:
            break;
        }
        if (token) {
            m_parts.push_back(Part{*token, QString()});
        } else {
            // Letters without a token stand for themselves, so T and Z need no quotes; a Z here
            // doesn't switch to UTC.
            for (qsizetype k = 0; k < run; ++k)
                addLiteral(c);
        }
        i += run;
    }
}

std::optional<CellDateFormat::Fields> CellDateFormat::readFields(QStringView text) const
{
    Fields f;
    qsizetype pos = 0;
    // Digits are taken greedily: HHmm reads 930 as hour 93 and minute 0, which the range check
    // below refuses.
    for (const Part& part : m_parts) {
        int value = 0;
        switch (part.token) {
        case Token::literal:
            if (!text.mid(pos).startsWith(part.literal)) return std::nullopt;
            pos += part.literal.size();
            continue;
        case Token::year:
            // Only four digits: a two-digit year would otherwise land in the first century.
            if ((value = readDigits(text, pos, 4, 4)) < 0) return std::nullopt;
            f.year = value;
            continue;
        case Token::month:
        case Token::monthPadded:
            if ((value = readDigits(text, pos, 1, 2)) < 0) return std::nullopt;
            f.month = value;
            continue;
        case Token::monthName: {
            const QStringView name = text.mid(pos, 3);
            const auto it = std::ranges::find_if(kMonthNames, [&](std::u16string_view m) {
                return name.compare(QStringView(m.data(), qsizetype(m.size())), Qt::CaseInsensitive) == 0;
            });
            if (name.size() != 3 || it == kMonthNames.end()) return std::nullopt;
            f.month = int(it - kMonthNames.begin()) + 1;
            pos += 3;
            continue;
        }
        case Token::day:
        case Token::dayPadded:
            if ((value = readDigits(text, pos, 1, 2)) < 0) return std::nullopt;
            f.day = value;
            continue;
        case Token::hour:
            if ((value = readDigits(text, pos, 1, 2)) < 0) return std::nullopt;
            f.hour = value;
            continue;
        case Token::minute:
            if ((value = readDigits(text, pos, 1, 2)) < 0) return std::nullopt;
            f.minute = value;
            continue;
        case Token::second:
            if ((value = readDigits(text, pos, 1, 2)) < 0) return std::nullopt;
            f.second = value;
            continue;
        case Token::millisecond: {
            const qsizetype start = pos;
            if ((value = readDigits(text, pos, 1, 3)) < 0) return std::nullopt;
            // The digits are a decimal fraction of a second, so 5 means 500 and 25 means 250.
            for (qsizetype n = pos - start; n < 3; ++n)
                value *= 10;
            f.millisecond = value;
            continue;
        }
        }
    }
    // A pattern that ends in minutes also takes seconds from the text: HH:mm reads 09:30:15 with
    // second 15. Writing with the same pattern leaves them out.
    if (pos < text.size() && !m_parts.empty() && m_parts.back().token == Token::minute && text[pos] == u':') {
        ++pos;
        const int seconds = readDigits(text, pos, 2, 2);
        if (seconds < 0) return std::nullopt;
        f.second = seconds;
    }
    if (pos != text.size()) return std::nullopt;
    // Digit counts alone would let through 30 February or hour 99. Milliseconds need no test, as
    // three digits can't pass 999.
    if (f.year < 1 || !QDate::isValid(f.year, f.month, f.day) || f.hour > 23 || f.minute > 59 ||
        f.second > 59)
        return std::nullopt;
    return f;
}

std::optional<QDateTime> CellDateFormat::read(QStringView text) const
{
    const auto fields = readFields(text);
    if (!fields) return std::nullopt;
    const QDateTime moment = fields->moment(m_utc);
    if (!moment.isValid()) return std::nullopt;
    return moment;
}

QString CellDateFormat::write(const Fields& f) const
{
    QString out;
    out.reserve(32);
    for (const Part& part : m_parts) {
        switch (part.token) {
        case Token::literal:
            out += part.literal;
            break;
        case Token::year:
            appendNumber(out, f.year, 4);
            break;
        case Token::month:
            appendNumber(out, f.month, 1);
            break;
        case Token::monthPadded:
            appendNumber(out, f.month, 2);
            break;
        case Token::monthName: {
            // The clamp keeps the index inside the list for a month outside 1 to 12; month 0
            // writes Jan.
            const auto name = kMonthNames[std::size_t(std::clamp(f.month, 1, 12) - 1)];
            out += QStringView(name.data(), qsizetype(name.size()));
            break;
        }
        case Token::day:
            appendNumber(out, f.day, 1);
            break;
        case Token::dayPadded:
            appendNumber(out, f.day, 2);
            break;
        case Token::hour:
            // Two digits even for a single H, so 7 becomes 07.
            appendNumber(out, f.hour, 2);
            break;
        case Token::minute:
            appendNumber(out, f.minute, 2);
            break;
        case Token::second:
            appendNumber(out, f.second, 2);
            break;
        case Token::millisecond:
            appendNumber(out, f.millisecond, 3);
            break;
        }
    }
    return out;
}

QString CellDateFormat::write(const QDateTime& moment) const
{
    // Splits in the same zone that read builds in, so a moment read from a cell is written back
    // with the same clock time.
    return write(Fields::of(moment, m_utc));
}

} // namespace kv
