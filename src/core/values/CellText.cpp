/*
 * Reads the texts of typed cells and turns them into the stored, shown and editing forms.
 * canonicalText parses what was typed and writes one spelling that no locale changes, or gives
 * none when the text does not fit; displayText and editText parse again for each use. Dates and
 * timestamps go through two ordered pattern lists whose first entry is also the stored form, so
 * the order decides both how an ambiguous text reads and what gets written. Decimals and amounts
 * are shown from whole units of the last decimal place. The pattern lists, word lists and symbol
 * table are function statics, built on first use and then only read.
 */
#include "core/values/CellText.h"
#include "core/values/TextRules.h"

#include "core/values/CellDateFormat.h"
#include "core/values/DecimalText.h"
#include "core/values/JsonReader.h"

#include <QHash>
#include <QLocale>

#include <array>
#include <charconv>
#include <string_view>

namespace kv {

namespace {

// Lower case only, since inWords compares exactly and its callers lower the text first.
constexpr auto kYesWords =
    std::to_array<std::u16string_view>({u"yes", u"y", u"true", u"1", u"on", u"ja", u"wahr", u"x", u"\u2713"});
constexpr auto kNoWords = std::to_array<std::u16string_view>(
    {u"no", u"n", u"false", u"0", u"off", u"nein", u"falsch", u"\u2014", u"-"});

// Trimmed of white space and line breaks.
QStringView trimmedAll(QStringView text)
{
    return text.trimmed();
}

bool inWords(QStringView lowered, const auto& words)
{
    return std::ranges::any_of(words, [&](std::u16string_view w) { return lowered == toView(w); });
}

bool isYesWord(QStringView text)
{
    return inWords(QStringView(text.toString().toLower()), kYesWords);
}

// The first pattern that names a real date wins, so the order settles ambiguous texts:
// "03/04/2024" is 3 April through dd/MM/yyyy, while "04/25/2024" finds no month 25 there and falls
// to MM/dd/yyyy as 25 April. The first entry must stay the stored form, because storedDate returns
// it.
const std::array<CellDateFormat, 8>& datePatterns()
{
    static const std::array<CellDateFormat, 8> patterns = {
        CellDateFormat(u"yyyy-MM-dd", true), CellDateFormat(u"dd.MM.yyyy", true),
        CellDateFormat(u"d.M.yyyy", true),   CellDateFormat(u"dd/MM/yyyy", true),
        CellDateFormat(u"MM/dd/yyyy", true), CellDateFormat(u"yyyy/MM/dd", true),
        CellDateFormat(u"d MMM yyyy", true), CellDateFormat(u"dd MMM yyyy", true),
    };
    return patterns;
}

// The last two read in the current time zone and match what displayText shows, so a timestamp
// opened in a cell editor can be read back. The first entry must stay the stored form for
// storedTimestamp.
const std::array<CellDateFormat, 8>& timestampPatterns()
{
    static const std::array<CellDateFormat, 8> patterns = {
        CellDateFormat(u"yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", true),
        CellDateFormat(u"yyyy-MM-dd'T'HH:mm:ss'Z'", true),
        CellDateFormat(u"yyyy-MM-dd'T'HH:mm:ss", true),
        CellDateFormat(u"yyyy-MM-dd HH:mm:ss", true),
        CellDateFormat(u"yyyy-MM-dd HH:mm", true),
        CellDateFormat(u"dd.MM.yyyy HH:mm", true),
        CellDateFormat(u"d MMM yyyy, HH:mm", false),
        CellDateFormat(u"dd MMM yyyy, HH:mm", false),
    };
    return patterns;
}

const CellDateFormat& storedDate()
{
    return datePatterns()[0];
}

const CellDateFormat& storedTimestamp()
{
    return timestampPatterns()[0];
}

std::optional<CellDateFormat::Fields> dateFields(QStringView trimmed)
{
    for (const CellDateFormat& format : datePatterns())
        if (auto fields = format.readFields(trimmed)) return fields;
    return std::nullopt;
}

// The timestamp's fields in UTC.
std::optional<CellDateFormat::Fields> timestampFields(QStringView trimmed)
{
    for (const CellDateFormat& format : timestampPatterns()) {
        auto fields = format.readFields(trimmed);
        if (!fields) continue;
        if (format.utc()) return fields;
        // A local reading moves to UTC by way of a moment: one hour ahead of UTC, "5 Mar 2024,
        // 14:30" gives the fields of 13:30. A clock time that makes no valid moment lets the loop
        // go on.
        const QDateTime moment = fields->moment(false);
        if (moment.isValid()) return CellDateFormat::Fields::of(moment, true);
    }
    // A plain date leaves the clock fields at their zero defaults, which makes it midnight UTC.
    return dateFields(trimmed);
}

void appendTwoDigits(QString& out, int value)
{
    out += QLatin1Char(char('0' + value / 10 % 10));
    out += QLatin1Char(char('0' + value % 10));
}

QString clockText(const TimeParts& parts, bool withSeconds)
{
    QString out;
    out.reserve(8);
    appendTwoDigits(out, parts.hour);
    out += u':';
    appendTwoDigits(out, parts.minute);
    if (withSeconds) {
        out += u':';
        appendTwoDigits(out, parts.second);
    }
    return out;
}

std::optional<qint64> wholeNumber(QStringView digits)
{
    if (digits.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        if (c.unicode() < u'0' || c.unicode() > u'9') return std::nullopt;
        // Tested before multiplying: at this bound value * 10 + 9 still fits a qint64, so the next
        // step cannot overflow.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10) return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString numberCharacters(QStringView text)
{
    QString out;
    for (QChar c : text)
        if (c.isNumber()) out += c;
    return out;
}

// Fits a qint64 up to 18 places, so the scale has to be limited beforehand; displayText and
// editText pass it through clampedScale. Zero places give 1.
qint64 powerOfTen(qint64 places)
{
    qint64 p = 1;
    for (qint64 i = 0; i < places; ++i)
        p *= 10;
    return p;
}

// A count of units as a number in the locale's digits, decimal point and (optionally) grouping.
QString localizedUnits(qint64 units, qint64 scale, bool grouped)
{
    QLocale locale;
    if (!grouped) locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    const bool negative = units < 0;
    // Negated as unsigned, since the smallest qint64 has no positive counterpart.
    const quint64 magnitude = negative ? 0ull - quint64(units) : quint64(units);
    const quint64 unit = quint64(powerOfTen(scale));
    QString out;
    // The sign is written separately because the whole part can be zero: -5 units at scale 2 must
    // give "-0.05".
    if (negative) out += locale.negativeSign();
    out += locale.toString(qulonglong(magnitude / unit));
    if (scale > 0) {
        out += locale.decimalPoint();
        QLocale plain = locale;
        // Grouping must be off here even when the whole part has it: at scale 4 the units 12345
        // leave 2345, plus 10000 makes 12345, and "12,345" would put a comma among its last four
        // characters.
        plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
        // Adding one unit keeps the zeros in front of the fraction.
        const QString fraction = plain.toString(qulonglong(magnitude % unit + unit));
        out += QStringView(fraction).right(scale);
    }
    return out;
}

// The symbol a currency code has where it is at home, in an English-speaking place if there
// is one; the code itself when no locale knows it.
QString currencySymbol(const QString& code)
{
    static const QHash<QString, QString> symbols = [] {
        QHash<QString, QString> out;
        for (const QLocale& l :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const QString iso = l.currencySymbol(QLocale::CurrencyIsoCode);
            // Some locales (en_CH) know a currency's code but no symbol for it; an empty symbol
            // would make the amount fall back to the person's own currency.
            if (iso.isEmpty() || l.currencySymbol().isEmpty()) continue;
            // US English overwrites what another English locale put in, so its symbol wins
            // wherever it comes in the list.
            if (l.language() == QLocale::English && l.territory() == QLocale::UnitedStates)
                out.insert(iso, l.currencySymbol());
            else if (l.language() == QLocale::English && !out.contains(iso))
                out.insert(iso, l.currencySymbol());
        }
        // Second pass for codes no English locale supplied; the first locale that has a symbol
        // wins.
        for (const QLocale& l :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const QString iso = l.currencySymbol(QLocale::CurrencyIsoCode);
            if (!iso.isEmpty() && !l.currencySymbol().isEmpty() && !out.contains(iso))
                out.insert(iso, l.currencySymbol());
        }
        return out;
    }();
    const QLocale locale;
    // Asked on each call, so the current locale's own symbol goes before the table and follows a
    // change of the default locale.
    if (locale.currencySymbol(QLocale::CurrencyIsoCode) == code) return locale.currencySymbol();
    return symbols.value(code, code);
}

QString amountText(qint64 units, qint64 scale, QStringView currency)
{
    const QLocale locale;
    const bool negative = units < 0;
    const quint64 magnitude = negative ? 0ull - quint64(units) : quint64(units);
    const double value = double(magnitude) / double(powerOfTen(scale));
    // Written with a leading sign, never in brackets, the same in every locale.
    QString out = locale.toCurrencyString(value, currencySymbol(currencyCode(currency)), int(scale));
    if (negative) out.prepend(locale.negativeSign());
    return out;
}

} // namespace

const QSet<QString>& cellYesWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> out;
        for (auto w : kYesWords)
            out.insert(toView(w).toString());
        return out;
    }();
    return words;
}

const QStringList& cellNoWords()
{
    static const QStringList words = [] {
        QStringList out;
        for (auto w : kNoWords)
            out.append(toView(w).toString());
        return out;
    }();
    return words;
}

std::optional<QDateTime> parseDate(QStringView text)
{
    const QStringView trimmed = trimmedAll(text);
    if (trimmed.isEmpty()) return std::nullopt;
    const auto fields = dateFields(trimmed);
    if (!fields) return std::nullopt;
    return fields->moment(true);
}

std::optional<QDateTime> parseTimestamp(QStringView text)
{
    const QStringView trimmed = trimmedAll(text);
    if (trimmed.isEmpty()) return std::nullopt;
    for (const CellDateFormat& format : timestampPatterns())
        if (auto moment = format.read(trimmed)) return moment;
    return parseDate(trimmed);
}

std::optional<TimeParts> timeParts(QStringView text)
{
    const QStringView trimmed = trimmedAll(text);
    if (trimmed.isEmpty()) return std::nullopt;

    // "am" and "pm" move the hour; any other letters ("Uhr", "h") are dropped.
    QString letters;
    for (QChar c : trimmed)
        if (c.isLetter()) letters += c.toLower();
    // The collected letters must be exactly these, so "9:30 p.m." counts as pm while "9:30 Uhr"
    // leaves the hour alone.
    const bool am = letters == u"am";
    const bool pm = letters == u"pm";

    QList<qint64> numbers;
    // Each piece keeps only its digits, so "9:30 pm" gives 9 and 30. A piece without digits is
    // skipped, and numbers after the third are ignored.
    for (QStringView piece : trimmed.split(u':', Qt::SkipEmptyParts)) {
        if (auto n = wholeNumber(numberCharacters(piece))) numbers.append(*n);
    }
    qint64 hour = 0, minute = 0, second = 0;
    if (numbers.size() >= 2) {
        hour = numbers[0];
        minute = numbers[1];
        second = numbers.size() > 2 ? numbers[2] : 0;
    } else {
        // Without two numbers between colons the digits are read by their count: "14.30" becomes
        // "1430", then 1430 / 100 is 14 and 1430 % 100 is 30; "093015" splits into 9, 30 and 15.
        // The count comes from the text, since the number loses its leading zero, and "930" is
        // refused.
        const QString digits = numberCharacters(trimmed);
        const auto v = wholeNumber(digits);
        if (!v || (digits.size() != 4 && digits.size() != 6)) return std::nullopt;
        if (digits.size() == 4) {
            hour = *v / 100;
            minute = *v % 100;
        } else {
            hour = *v / 10000;
            minute = *v / 100 % 100;
            second = *v % 100;
        }
    }
    if (am || pm) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 wraps to 0 first, so 12 am is hour 0, 12 pm is 12 and 9 pm is 21.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Checked after the am/pm step and before the casts, which then cannot cut a large number
    // short.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return TimeParts{int(hour), int(minute), int(second)};
}

QString currencyCode(QStringView text)
{
    const QString code = trimBlanks(text).toString().toUpper();
    // Counts characters rather than UTF-16 units, after upper-casing: "chf" becomes "CHF". Any
    // other length, an empty text included, takes the locale's own code.
    if (code.toUcs4().size() == 3) return code;
    const QString own = QLocale().currencySymbol(QLocale::CurrencyIsoCode);
    return own.isEmpty() ? u"EUR"_qs : own;
}

std::optional<QString> canonicalUUIDText(QStringView text)
{
    const auto uuid = JsonReader::parseUuid(trimmedAll(text));
    if (!uuid) return std::nullopt;
    return uuid->toString(QUuid::WithoutBraces).toLower();
}

std::optional<QString> canonicalText(ColumnType type, QStringView text, qint64 scale)
{
    const QStringView t = trimmedAll(text);
    // A blank text is a valid empty cell for every type, so none means only that the text did not
    // fit.
    if (t.isEmpty()) return QString();
    switch (type) {
    case ColumnType::text:
        // Text keeps its surrounding white space; the other types work on the trimmed text.
        return text.toString();
    case ColumnType::image:
    case ColumnType::file:
        return t.toString();
    case ColumnType::integer: {
        const auto number = parseNumber(t);
        const auto whole = number ? roundedInteger(*number) : std::nullopt;
        if (!whole) return std::nullopt;
        return QString::number(*whole);
    }
    case ColumnType::decimal:
    case ColumnType::amount: {
        const auto number = parseNumber(t);
        if (!number) return std::nullopt;
        return decimalText(*number, scale);
    }
    case ColumnType::date: {
        const auto fields = dateFields(t);
        if (!fields) return std::nullopt;
        // Written from the fields without passing through a moment, so no time zone can move the
        // day: "5.3.2024" becomes "2024-03-05".
        return storedDate().write(*fields);
    }
    case ColumnType::time: {
        const auto parts = timeParts(t);
        if (!parts) return std::nullopt;
        return clockText(*parts, true);
    }
    case ColumnType::timestamp: {
        const auto fields = timestampFields(t);
        if (!fields) return std::nullopt;
        return storedTimestamp().write(*fields);
    }
    case ColumnType::boolean: {
        const QString lowered = t.toString().toLower();
        if (inWords(lowered, kYesWords)) return u"yes"_qs;
        if (inWords(lowered, kNoWords)) return u"no"_qs;
        return std::nullopt;
    }
    case ColumnType::uuid:
        return canonicalUUIDText(t);
    }
    return std::nullopt;
}

// Where a value does not parse, the original text is shown so the person still sees what the cell
// holds; a yes/no cell instead shows blank for everything but a yes word.
QString displayText(ColumnType type, QStringView text, qint64 scale, QStringView currency)
{
    const qint64 places = clampedScale(scale);
    switch (type) {
    case ColumnType::text:
    case ColumnType::image:
    case ColumnType::file:
    case ColumnType::uuid:
        return text.toString();
    case ColumnType::integer: {
        const auto number = parseNumber(text);
        const auto whole = number ? roundedInteger(*number) : std::nullopt;
        return whole ? QString::number(*whole) : text.toString();
    }
    case ColumnType::decimal: {
        const auto number = parseNumber(text);
        const auto units = number ? scaledUnits(places, *number) : std::nullopt;
        return units ? localizedUnits(*units, places, true) : text.toString();
    }
    case ColumnType::amount: {
        const auto number = parseNumber(text);
        const auto units = number ? scaledUnits(places, *number) : std::nullopt;
        return units ? amountText(*units, places, currency) : text.toString();
    }
    case ColumnType::date: {
        static const CellDateFormat shown(u"d MMM yyyy", true);
        const auto fields = dateFields(trimmedAll(text));
        return fields ? shown.write(*fields) : text.toString();
    }
    case ColumnType::time: {
        const auto parts = timeParts(text);
        return parts ? clockText(*parts, false) : text.toString();
    }
    case ColumnType::timestamp: {
        static const CellDateFormat shown(u"d MMM yyyy, HH:mm", false);
        const auto moment = parseTimestamp(text);
        return moment ? shown.write(*moment) : text.toString();
    }
    case ColumnType::boolean:
        return isYesWord(trimBlanks(text)) ? u"\u2713"_qs : QString();
    }
    return text.toString();
}

QString editText(ColumnType type, QStringView text, qint64 scale)
{
    switch (type) {
    case ColumnType::boolean:
        return isYesWord(trimBlanks(text)) ? u"yes"_qs : u"no"_qs;
    case ColumnType::decimal:
    case ColumnType::amount: {
        // Without grouping: the stored form would read a grouping comma as the decimal point.
        const qint64 places = clampedScale(scale);
        const auto number = parseNumber(text);
        const auto units = number ? scaledUnits(places, *number) : std::nullopt;
        return units ? localizedUnits(*units, places, false) : text.toString();
    }
    default:
        return displayText(type, text, scale, {});
    }
}

// Time and date follow the local zone, everything else UTC. Two hours ahead of UTC, the moment
// 2024-03-05 23:30 UTC gives "01:30" for a time, "2024-03-06" for a date and "2024-03-05 23:30:00"
// otherwise, a text that timestampPatterns reads as UTC again.
QString dateText(ColumnType type, const QDateTime& moment)
{
    static const CellDateFormat clock(u"HH:mm", false);
    static const CellDateFormat day(u"yyyy-MM-dd", false);
    static const CellDateFormat full(u"yyyy-MM-dd HH:mm:ss", true);
    switch (type) {
    case ColumnType::time:
        return clock.write(moment);
    case ColumnType::date:
        return day.write(moment);
    default:
        return full.write(moment);
    }
}

} // namespace kv
