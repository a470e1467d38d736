/*
 * Guesses a column's type from its name and sample values, and rewrites timestamps without a zone
 * as UTC text. guess drops blank values and tries one type after another; a type is taken only
 * when every remaining value fits, and text is what is left. Numbers go through guessNumber, which
 * strips currency marks, lets looksNumeric refuse codes, and asks guessGrouping whether a dot or
 * comma separates thousands before it counts decimal places. timestampText stands apart from the
 * guessing.
 */
#include "core/values/ColumnGuess.h"

#include "core/values/CellText.h"
#include "core/values/TextRules.h"

#include <QDateTime>
#include <QSet>

#include <array>
#include <string_view>

namespace kv {

namespace {

// Searched for inside the lower-cased column name, so "Gesamtpreis" matches through "preis".
constexpr std::array<std::u16string_view, 24> moneyWords{
    u"preis",  u"price", u"betrag", u"amount", u"total",   u"summe",   u"sum",    u"netto",
    u"brutto", u"cost",  u"kosten", u"umsatz", u"revenue", u"gehalt",  u"salary", u"rate",
    u"gebühr", u"fee",   u"wert",   u"value",  u"saldo",   u"balance", u"eur",    u"euro"};
constexpr std::array<char16_t, 5> currencyCharacters{u'€', u'$', u'£', u'¥', u'₣'};
constexpr std::array<std::u16string_view, 11> currencyTexts{u"€",   u"$",   u"£",   u"¥",   u"₣",  u"CHF",
                                                            u"EUR", u"USD", u"chf", u"eur", u"usd"};
constexpr std::array<std::u16string_view, 7> imageExtensions{u"png", u"jpg",  u"jpeg", u"heic",
                                                             u"gif", u"webp", u"tiff"};
constexpr std::array<std::u16string_view, 17> fileExtensions{
    u"pdf", u"doc", u"docx",  u"xls",     u"xlsx", u"ppt", u"pptx", u"txt", u"md",
    u"csv", u"rtf", u"pages", u"numbers", u"key",  u"stl", u"usdz", u"zip"};
constexpr std::array<const char16_t*, 5> guessedTimestampPatterns{u"yyyy-MM-dd HH:mm:ss", u"yyyy-MM-dd HH:mm",
                                                           u"yyyy-MM-dd'T'HH:mm:ss", u"dd.MM.yyyy HH:mm:ss",
                                                           u"dd.MM.yyyy HH:mm"};

// Leaves out "1" and "0", though a yes/no cell reads them, so a column of ones and zeros stays a
// number.
const QSet<QString>& yesNoWords()
{
    static const QSet<QString> words{u"yes"_qs,    u"no"_qs, u"y"_qs,    u"n"_qs, u"true"_qs,
                                     u"false"_qs,  u"ja"_qs, u"nein"_qs, u"j"_qs, u"wahr"_qs,
                                     u"falsch"_qs, u"on"_qs, u"off"_qs,  u"x"_qs, u"✓"_qs};
    return words;
}

template <class List> bool containsAny(QStringView text, const List& needles)
{
    for (const auto& needle : needles)
        if (text.contains(toView(needle))) return true;
    return false;
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isHyphenatedUuid(QStringView text)
{
    if (text.size() != 36) return false;
    for (qsizetype i = 0; i < 36; ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != u'-' : !isHex(text[i])) return false;
    }
    return true;
}

template <class List> bool hasExtensionFrom(QStringView value, const List& extensions)
{
    const qsizetype dot = value.lastIndexOf(u'.');
    if (dot < 0 || value.size() > 199) return false;
    const QString extension = value.mid(dot + 1).toString().toLower();
    for (const auto& known : extensions)
        if (extension == toView(known)) return true;
    return false;
}

template <class Test> bool all(const QStringList& values, Test&& test)
{
    return std::all_of(values.begin(), values.end(), test);
}

ColumnGuess plain(ColumnType type)
{
    return ColumnGuess{type, 2, std::nullopt, 0};
}

} // namespace

ColumnGuess ColumnGuess::guess(const QString& columnName, const QStringList& rawValues)
{
    QStringList values;
    for (const QString& raw : rawValues) {
        QString value = raw.trimmed();
        if (!value.isEmpty()) values.append(std::move(value));
    }
    // Must come before the tests, since all() is true for an empty list and would make the column
    // yes/no.
    if (values.isEmpty()) return plain(ColumnType::text);
    if (all(values, [](const QString& v) { return yesNoWords().contains(v.toLower()); }))
        return plain(ColumnType::boolean);
    if (all(values, [](const QString& v) { return isHyphenatedUuid(v); })) return plain(ColumnType::uuid);
    // Days among moments make a column of moments: taken as days, the hours of the others would go.
    if (all(values, [](const QString& v) { return parseTimestamp(v).has_value(); }) &&
        std::ranges::any_of(values, [](const QString& v) { return v.contains(u':'); }))
        return plain(ColumnType::timestamp);
    // parseTimestamp takes plain dates too, so a column of days without a single colon gets past
    // the test above and ends here. Both come before the numbers, because "12.03.2024" would pass
    // looksNumeric.
    if (all(values, [](const QString& v) { return parseDate(v).has_value(); }))
        return plain(ColumnType::date);
    // The colon is required because timeParts also reads bare digits such as "1430", which should
    // stay a number.
    if (all(values, [](const QString& v) { return v.contains(u':') && timeParts(v).has_value(); }))
        return plain(ColumnType::time);
    if (auto number = guessNumber(columnName, values)) return *number;
    if (all(values, [](const QString& v) { return hasExtensionFrom(v, imageExtensions); }))
        return plain(ColumnType::image);
    if (all(values, [](const QString& v) { return hasExtensionFrom(v, fileExtensions); }))
        return plain(ColumnType::file);
    return plain(ColumnType::text);
}

std::optional<ColumnGuess> ColumnGuess::guessNumber(const QString& columnName, const QStringList& values)
{
    const QString name = columnName.toLower();
    bool money = containsAny(name, moneyWords);
    // One value with a currency mark is enough to make the whole column money.
    for (qsizetype i = 0; i < values.size() && !money; ++i) {
        const QString upper = values[i].toUpper();
        money = std::any_of(currencyCharacters.begin(), currencyCharacters.end(),
                            [&](char16_t c) { return values[i].contains(QChar(c)); }) ||
                upper.contains(u"CHF") || upper.contains(u"EUR");
    }

    QStringList stripped;
    stripped.reserve(values.size());
    for (const QString& value : values) {
        stripped.append(stripCurrency(value));
        if (!looksNumeric(stripped.last())) return std::nullopt;
    }

    const std::optional<QChar> grouping = guessGrouping(stripped);
    qsizetype places = 0;
    // Works on a copy of each value: with a dot as grouping, "1.234,56" becomes "1234,56", whose
    // last mark leaves two places. The largest count wins.
    for (QString value : stripped) {
        if (grouping) value.remove(*grouping);
        const qsizetype mark = std::max(value.lastIndexOf(u'.'), value.lastIndexOf(u','));
        if (mark >= 0) places = std::max(places, value.size() - mark - 1);
    }
    // Money has two places whatever the values show; a decimal below takes the counted places, at
    // most six.
    if (money) return ColumnGuess{ColumnType::amount, 2, grouping, 0};
    if (places > 0) return ColumnGuess{ColumnType::decimal, int(std::min<qsizetype>(places, 6)), grouping, 0};
    return ColumnGuess{ColumnType::integer, 0, grouping, 0};
}

// Returns a mark only when the values give evidence that it separates thousands, trying the dot
// before the comma. "1.234,56" is proof for the dot; "12.50" rules the dot out, since fewer than
// three digits follow it.
std::optional<QChar> ColumnGuess::guessGrouping(const QStringList& values)
{
    for (const auto& [candidate, decimalMark] :
         {std::pair{QChar(u'.'), QChar(u',')}, std::pair{QChar(u','), QChar(u'.')}}) {
        QStringList grouped;
        for (const QString& value : values)
            if (value.contains(candidate)) grouped.append(value);
        if (grouped.isEmpty()) continue;

        // Each piece after the first must start with three digits and may go on only with the
        // decimal mark: "234,56" passes for a dot, "2345" does not.
        const auto splitsWell = [&](const QString& value) {
            const QStringList pieces = value.split(candidate);
            if (pieces.size() < 2) return false;
            for (qsizetype i = 1; i < pieces.size(); ++i) {
                const QString& piece = pieces[i];
                if (piece.size() < 3 || !piece[0].isNumber() || !piece[1].isNumber() || !piece[2].isNumber())
                    return false;
                if (piece.size() > 3 && piece[3] != decimalMark) return false;
            }
            return true;
        };
        if (!all(grouped, splitsWell)) continue;

        // With one mark per value and no decimal mark, "1.234" could be either a thousand or a
        // fraction.
        const bool ambiguous = all(
            grouped, [&](const QString& v) { return v.count(candidate) == 1 && !v.contains(decimalMark); });
        if (!ambiguous) return candidate;
        const bool plainExists = std::any_of(values.begin(), values.end(), [&](const QString& v) {
            return !v.contains(candidate) && !v.contains(decimalMark);
        });
        const bool leadingZero = std::any_of(grouped.begin(), grouped.end(), [](const QString& v) {
            return v.startsWith(u"0") || v.startsWith(u"-0") || v.startsWith(u"+0");
        });
        // A plain value such as "500" beside it suggests whole numbers, so the mark counts as
        // grouping, unless a grouped value starts with 0, as "0.125" does.
        if (plainExists && !leadingZero) return candidate;
    }
    return std::nullopt;
}

bool ColumnGuess::looksNumeric(QStringView value)
{
    qsizetype numberCharacters = 0;
    qsizetype marks = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c.isNumber())
            ++numberCharacters;
        else if (c == u'.' || c == u',')
            ++marks;
        else if (!((c == u'+' || c == u'-') && i == 0))
            return false;
    }
    if (numberCharacters == 0 || marks > 3) return false;
    // A 0 in front of another digit ("01067", "0049 30 …") marks a code such as a postcode or a
    // phone number: read as a number it would lose that zero.
    const QStringView digits = value.startsWith(u'+') || value.startsWith(u'-') ? value.mid(1) : value;
    // Asks for a digit right after the 0, so "0.5" and a lone "0" still pass while "-05" does not.
    return !(digits.size() >= 2 && digits[0] == u'0' && digits[1].isDigit());
}

QString ColumnGuess::stripCurrency(QString value)
{
    // Removed wherever they stand; the trim matters because "12,50 €" leaves a space that
    // looksNumeric would refuse.
    for (const auto& text : currencyTexts)
        value.remove(toView(text).toString());
    return trimSpacesAndTabs(value);
}

std::optional<QString> ColumnGuess::timestampText(const QString& text, const QTimeZone& zone)
{
    // A text ending in Z or holding a plus sign may carry its own zone, so it is not read again in
    // the given one.
    if (text.endsWith(u'Z') || text.contains(u'+')) return std::nullopt;
    for (const char16_t* pattern : guessedTimestampPatterns) {
        const QDateTime read = QDateTime::fromString(text, QString::fromUtf16(pattern));
        if (!read.isValid()) continue;
        // fromString reads in the local zone, so only the date and clock are kept and placed in
        // the given zone: one hour ahead of UTC, "2024-03-05 14:30" becomes
        // "2024-03-05T13:30:00.000Z".
        const QDateTime moment(read.date(), read.time(), zone);
        if (!moment.isValid()) continue;
        return moment.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_qs);
    }
    return std::nullopt;
}

} // namespace kv
