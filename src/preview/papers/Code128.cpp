/*
 * Turns bytes into Code 128 symbol values, and those into a row of modules. symbols picks a start
 * set, walks the bytes once, switching sets where digit runs or unfitting characters call for it,
 * and closes with the check and stop symbols. modules then looks up the widths of the values and
 * writes them as alternating bars and spaces. What a value means depends on the set in force, so
 * the set variable and the switch symbol must change together.
 */
#include "preview/papers/Code128.h"

#include <array>

namespace kv {

namespace Code128 {

namespace {

// Bar and space widths of every symbol value; each symbol is 11 modules wide, the stop 13.
constexpr auto kWidths = std::to_array<const char*>({
    "212222", "222122", "222221", "121223", "121322", "131222", "122213",  "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221",  "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313",  "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321",  "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121",  "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421",  "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114",  "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212",  "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311",  "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
});

enum class Set { a, b, c };

// The same number means different things by set: 99 is the digit pair 99 in set C, but the switch
// to C in sets A and B.
constexpr int kCodeC = 99;
constexpr int kCodeB = 100;
constexpr int kCodeA = 101;
constexpr int kStartA = 103;
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kStop = 106;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

qsizetype digitRun(const QByteArray& data, qsizetype from)
{
    qsizetype end = from;
    while (end < data.size() && isDigit(data[end]))
        ++end;
    return end - from;
}

// A for a text whose next special character is a control character, B otherwise.
Set letterSet(const QByteArray& data, qsizetype from)
{
    // Characters 32 to 95 exist in both letter sets and decide nothing, so the search goes on past
    // them.
    for (qsizetype i = from; i < data.size(); ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c < 32) return Set::a;
        if (c >= 96) return Set::b;
    }
    return Set::b;
}

bool fits(Set set, unsigned char c)
{
    return set == Set::a ? c < 96 : c >= 32;
}

int letterValue(Set set, unsigned char c)
{
    // Set A holds its control characters behind the 64 shared ones: a tab, 9, becomes 73, while
    // 'A', 65, is 33 in both sets.
    if (set == Set::a && c < 32) return c + 64;
    return c - 32;
}

} // namespace

QString widths(int value)
{
    if (value < 0 || value >= int(kWidths.size())) return QString();
    return QString::fromLatin1(kWidths[std::size_t(value)]);
}

std::optional<QList<int>> symbols(const QByteArray& data)
{
    if (data.isEmpty()) return std::nullopt;
    for (const char c : data)
        if (static_cast<unsigned char>(c) > 127) return std::nullopt;

    QList<int> out;
    Set set;
    const qsizetype leadingDigits = digitRun(data, 0);
    // Set C packs two digits into one symbol. "12" starts in C because no digit is left over,
    // "123" starts in B, and "12345" starts in C and leaves its last digit to B.
    if (leadingDigits >= 4 || (leadingDigits == data.size() && leadingDigits % 2 == 0)) {
        set = Set::c;
        out.append(kStartC);
    } else {
        set = letterSet(data, 0);
        out.append(set == Set::a ? kStartA : kStartB);
    }

    qsizetype i = 0;
    while (i < data.size()) {
        const qsizetype run = digitRun(data, i);
        if (set == Set::c) {
            if (run >= 2) {
                out.append((data[i] - '0') * 10 + (data[i + 1] - '0'));
                i += 2;
                continue;
            }
            // The position stays put after a switch; the next turn of the loop encodes the
            // character in the new set.
            set = letterSet(data, i);
            out.append(set == Set::a ? kCodeA : kCodeB);
            continue;
        }
        // Set C pays for its switch with a run of four digits at the end or six in the middle.
        if (run >= 6 || (run >= 4 && i + run == data.size())) {
            // An odd run gives its first digit to the letter set so that the rest pairs up: the
            // digits of "AB12345" become 17, the switch 99, then 23 and 45.
            if (run % 2 == 1) {
                out.append(letterValue(set, static_cast<unsigned char>(data[i])));
                ++i;
            }
            set = Set::c;
            out.append(kCodeC);
            continue;
        }
        const auto c = static_cast<unsigned char>(data[i]);
        if (!fits(set, c)) {
            set = set == Set::a ? Set::b : Set::a;
            out.append(set == Set::a ? kCodeA : kCodeB);
        }
        out.append(letterValue(set, c));
        ++i;
    }

    // The start symbol and the first data symbol both weigh 1, later ones their position. "1234"
    // gives 105 + 1 * 12 + 2 * 34 = 185, and 185 % 103 = 82.
    int check = out.front();
    for (qsizetype position = 1; position < out.size(); ++position)
        check += int(position) * out[position];
    out.append(check % 103);
    out.append(kStop);
    return out;
}

QString modules(const QList<int>& symbols)
{
    QString out;
    for (const int value : symbols) {
        const QString pattern = widths(value);
        // Even places are bars and odd ones spaces: "212222" becomes 11011001100. A value outside
        // the table has an empty pattern and adds nothing.
        for (qsizetype i = 0; i < pattern.size(); ++i)
            out += QString(pattern[i].digitValue(), i % 2 == 0 ? u'1' : u'0');
    }
    return out;
}

} // namespace Code128

} // namespace kv
