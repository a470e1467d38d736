/*
 * Holds what the data generators share: the city and article tables, day texts, year shifting, the
 * spreading of children over parents, rounding and the check for missing files. Dates go from a
 * day number through dateText and dayText into a small fixed buffer, while shiftYear works on the
 * finished text and uses the calendar only to correct the day. The functions keep no changing
 * state between calls apart from a lookup table filled once, so they can be called in any order.
 */
#include "samples/VidozoData.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <unordered_map>

namespace kv::VidozoData {

namespace {

// The stated size must match the rows: a missing row would leave a nameless city at 0, 0, and one
// too many does not compile. cityCoordinates compares names byte by byte, so umlauts must be
// spelled the same way by its callers.
constexpr std::array<City, 41> cityRows = {{
    {"Hamburg", 53.5511, 9.9937},       {"München", 48.1374, 11.5755},
    {"Köln", 50.9375, 6.9603},          {"Frankfurt am Main", 50.1109, 8.6821},
    {"Stuttgart", 48.7758, 9.1829},     {"Düsseldorf", 51.2277, 6.7735},
    {"Leipzig", 51.3397, 12.3731},      {"Dortmund", 51.5136, 7.4653},
    {"Essen", 51.4556, 7.0116},         {"Bremen", 53.0793, 8.8017},
    {"Dresden", 51.0504, 13.7373},      {"Hannover", 52.3759, 9.732},
    {"Nürnberg", 49.4521, 11.0767},     {"Duisburg", 51.4344, 6.7623},
    {"Bochum", 51.4818, 7.2162},        {"Wuppertal", 51.2562, 7.1508},
    {"Bielefeld", 52.0302, 8.5325},     {"Bonn", 50.7374, 7.0982},
    {"Münster", 51.9607, 7.6261},       {"Karlsruhe", 49.0069, 8.4037},
    {"Mannheim", 49.4875, 8.466},       {"Augsburg", 48.3705, 10.8978},
    {"Wiesbaden", 50.0782, 8.2398},     {"Mönchengladbach", 51.1805, 6.4428},
    {"Gelsenkirchen", 51.5177, 7.0857}, {"Aachen", 50.7753, 6.0839},
    {"Kiel", 54.3233, 10.1228},         {"Chemnitz", 50.8278, 12.9214},
    {"Halle", 51.4825, 11.9705},        {"Magdeburg", 52.1205, 11.6276},
    {"Freiburg", 47.999, 7.8421},       {"Krefeld", 51.3388, 6.5853},
    {"Lübeck", 53.8655, 10.6866},       {"Mainz", 49.9929, 8.2473},
    {"Erfurt", 50.9848, 11.0299},       {"Rostock", 54.0924, 12.0991},
    {"Kassel", 51.3127, 9.4797},        {"Hagen", 51.3671, 7.4633},
    {"Saarbrücken", 49.2402, 6.9969},   {"Potsdam", 52.3906, 13.0645},
    {"Regensburg", 49.0134, 12.1016},
}};

// As with the cities, a row too few would leave an article without a name at price 0.
constexpr std::array<Article, 24> articleRows = {{
    {"Kugellager 6204-2RS", "pc", 4.20},
    {"Hydraulikschlauch DN10 – 2 m", "pc", 38.50},
    {"Schaltschrank 600×800", "pc", 412.00},
    {"Kabelkanal 60×60 – 2 m", "pc", 11.90},
    {"Sicherungsautomat B16", "pc", 6.75},
    {"Frequenzumrichter 2,2 kW", "pc", 289.00},
    {"Dichtungssatz Typ 40", "set", 24.30},
    {"Zahnriemen HTD 8M", "pc", 31.60},
    {"Näherungsschalter M18", "pc", 27.40},
    {"Pneumatikzylinder 32/100", "pc", 78.20},
    {"Stahlblech S235 2 mm", "m²", 43.10},
    {"Aluprofil 40×40 – 6 m", "pc", 52.80},
    {"Schmierfett EP2 1 kg", "kg", 12.40},
    {"Schrumpfschlauch 12 mm – 10 m", "pc", 8.60},
    {"Sechskantschraube M10×40", "100", 14.20},
    {"Filterelement 10 µm", "pc", 19.80},
    {"Temperaturfühler PT100", "pc", 46.90},
    {"Not-Halt-Taster", "pc", 33.50},
    {"Rollenkette 08B-1 – 5 m", "pc", 41.70},
    {"Wellendichtring 35×52×7", "pc", 5.30},
    {"Montage vor Ort", "h", 89.00},
    {"Inbetriebnahme", "h", 105.00},
    {"Fernwartung", "h", 78.00},
    {"Transportpauschale", "flat", 45.00},
}};

// Writes `value` with at least `width` digits, a minus sign counting as one of them (as "%04d").
char* writePadded(char* out, long long value, int width)
{
    // A long long has at most 19 digits, so 24 characters are enough.
    char digits[24];
    const bool negative = value < 0;
    const auto end = std::to_chars(std::begin(digits), std::end(digits), negative ? -value : value).ptr;
    int count = int(end - digits) + (negative ? 1 : 0);
    // The sign goes out before the zeros: 7 at width 2 gives "07", and -44 at width 4 gives
    // "-044".
    if (negative) *out++ = '-';
    for (; count < width; ++count)
        *out++ = '0';
    for (const char* p = digits; p != end; ++p)
        *out++ = *p;
    return out;
}

DayText fallbackDay()
{
    return dayText(QDate(2026, 1, 1));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

QString dataFilePath(const QString& folder, std::string_view fileName)
{
    return folder + u'/' + QString::fromUtf8(fileName.data(), qsizetype(fileName.size()));
}

std::span<const City> cities()
{
    return cityRows;
}

std::optional<std::pair<double, double>> cityCoordinates(std::string_view name)
{
    // Filled once on the first call, also when several threads arrive together. The keys are views
    // into the literals of cityRows, which live as long as the program.
    static const auto table = [] {
        std::unordered_map<std::string_view, std::pair<double, double>> coordinates;
        for (const City& city : cityRows)
            coordinates.emplace(city.name, std::pair{city.latitude, city.longitude});
        return coordinates;
    }();
    const auto found = table.find(name);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

std::span<const Article> articles()
{
    return articleRows;
}

DayText dayText(QDate date)
{
    DayText text;
    // These values stay in place for an invalid date, for which getDate would set zeros.
    int year = 2026, month = 1, day = 1;
    if (date.isValid()) date.getDate(&year, &month, &day);
    char* out = text.chars.data();
    out = writePadded(out, year, 4);
    *out++ = '-';
    out = writePadded(out, month, 2);
    *out++ = '-';
    out = writePadded(out, day, 2);
    // The longest year an int can hold takes 11 characters with its sign, so the text has at most
    // 17 and fits the 24 of DayText.
    text.size = std::uint8_t(out - text.chars.data());
    return text;
}

DayText dateText(int day, int extra, QDate today)
{
    if (!today.isValid()) return fallbackDay();
    // The sum is done in 64 bits on Julian days. With today 2026-01-01, day 890 and extra 5 give
    // day 895, five days before today: "2025-12-27".
    const QDate date = QDate::fromJulianDay(today.toJulianDay() - 900 + qint64(day) + qint64(extra));
    if (!date.isValid()) return fallbackDay();
    return dayText(date);
}

std::string shiftYear(std::string_view text, int years)
{
    std::string_view head = text.substr(0, std::min<std::size_t>(4, text.size()));
    // Noted before a sign is cut off, because the rest of the text starts after the original four
    // characters.
    const std::size_t headSize = head.size();
    bool negative = false;
    // from_chars accepts no plus sign, so the sign is taken off by hand and applied once the
    // digits are read.
    if (head.front() == '+' || head.front() == '-') {
        negative = head.front() == '-';
        head.remove_prefix(1);
    }
    long long year = 0;
    // All of the head must be digits: "12a4" stops the parser early and the text goes back
    // unchanged.
    const auto parsed = std::from_chars(head.data(), head.data() + head.size(), year);
    if (head.empty() || parsed.ec != std::errc() || parsed.ptr != head.data() + head.size())
        return std::string(text);
    year = (negative ? -year : year) + years;

    std::string rest(text.substr(headSize));
    // "-MM-DD": a day past the end of its month in the new year becomes the month's last day,
    // as a period that ends on a missing day ends on the last day of that month.
    if (rest.size() >= 6 && rest[0] == '-' && rest[3] == '-' && isDigit(rest[1]) && isDigit(rest[2]) &&
        isDigit(rest[4]) && isDigit(rest[5]) && (rest.size() == 6 || !isDigit(rest[6]))) {
        const int month = (rest[1] - '0') * 10 + (rest[2] - '0');
        const int day = (rest[4] - '0') * 10 + (rest[5] - '0');
        // Outside these months and years only the year part changes, and the day stays as written.
        if (month >= 1 && month <= 12 && year >= 1 && year <= 9999) {
            const int last = QDate(int(year), month, 1).daysInMonth();
            // "2024-02-29" moved by 1 finds 28 days in February 2025 and becomes "2025-02-28". A
            // day above 31 was no calendar day to begin with and is left alone.
            if (day > last && day <= 31) {
                rest[4] = char('0' + last / 10);
                rest[5] = char('0' + last % 10);
            }
        }
    }
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), year).ptr;
    std::string result(digits, end);
    result += rest;
    return result;
}

QString shiftYear(const QString& text, int years)
{
    // Kept in a named variable because the view passed on points into its bytes.
    const QByteArray utf8 = text.toUtf8();
    return QString::fromStdString(
        shiftYear(std::string_view(utf8.constData(), std::size_t(utf8.size())), years));
}

std::int64_t parentIndex(std::int64_t child, std::int64_t parents, std::int64_t children)
{
    if (parents <= 0 || children <= 0) return 0;
    // Multiplying first matters, since child / children alone would be 0 for each valid child. Ten
    // children over three parents give 0 to children 0–3, 1 to 4–6 and 2 to 7–9.
    return (child * parents) / children;
}

double roundToCents(double value)
{
    // 0.125 becomes 12.5, rounds to 13 and gives 0.13; -0.125 gives -0.13.
    return std::round(value * 100.0) / 100.0;
}

QStringList missingFiles(const QString& folder)
{
    QStringList missing;
    // A folder that bears one of the names is no file and counts as missing.
    for (std::string_view name : fileNames)
        if (!QFileInfo(dataFilePath(folder, name)).isFile())
            missing.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
    return missing;
}

} // namespace kv::VidozoData
