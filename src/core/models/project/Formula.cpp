/*
 * Holds a formula as its source text and a parsed tree, and works on that tree by recursive
 * visits, one lambda per node type. The constructor parses the text into root or leaves a message
 * in error; the static functions then compute a value, collect names and sums, put the formula
 * into words or write it as code. Names and sums are never looked up during those visits:
 * callbacks supply them. Separate helpers decide what a written name refers to, read numbers
 * leniently from text and format results for display.
 */
#include "core/models/project/Formula.h"
#include "core/values/DecimalText.h"
#include "core/values/TextRules.h"

#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/FormulaParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>

namespace kv {

namespace {

// Compares what the pointers lead to, so two trees built separately can be equal. Two missing
// nodes are equal as well, which Round needs when neither side states its places.
bool samePointee(const Formula::NodePtr& a, const Formula::NodePtr& b)
{
    if (!a || !b) return !a && !b;
    return *a == *b;
}

// Merges several lambdas into one callable for std::visit. A node type that no lambda accepts
// stops the build, so a new type has to be handled in each visit.
template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};
// Spelled out for compilers that do not yet deduce an aggregate's template arguments themselves.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// Whole values written without decimals stay exact only below this magnitude.
constexpr double kWholeLimit = 1e15;

// The finite test and the limit also make the cast to long long in wholeText valid.
bool isWholeBelowLimit(double value)
{
    return std::isfinite(value) && value == std::round(value) && std::fabs(value) < kWholeLimit;
}

// Call it only for values that pass isWholeBelowLimit, as a cast beyond the range of long long is
// undefined. Negative zero comes out as "0".
QString wholeText(double value)
{
    std::array<char, 32> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<long long>(value));
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

// The shortest text that reads back as the same double; large values may take an exponent, as 1e15
// gives "1e+15".
QString shortestText(double value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

// The value rounded half away from zero to two places, taking its shortest decimal text as the
// exact value, so that 1.005 gives 1.01 although the double lies a shade below it.
QString twoPlaceText(double value)
{
    // Scientific form splits the number into digits and a power of ten. 1.005 gives "1.005e+00",
    // so the digits are "1005" and the exponent 0. The sign is put back at the end.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific);
    const std::string_view text(buffer.data(), result.ptr - buffer.data());
    const auto e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    // from_chars accepts a minus but no plus, so the plus is stepped over.
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);

    // The digits stand for 0.d1d2d3… × 10^(exponent + 1); hundredths are the first
    // exponent + 3 of them.
    const long long wholeCount = static_cast<long long>(exponent) + 3;
    std::string hundredths;
    bool roundUp = false;
    if (wholeCount > 0) {
        // Digits that run out are filled with zeros: 1e20 has the single digit "1" and needs 23
        // places. For 1.005 this takes "100", and the next digit, 5, rounds it up to "101".
        for (long long i = 0; i < wholeCount; ++i)
            hundredths +=
                i < static_cast<long long>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
        roundUp = wholeCount < static_cast<long long>(digits.size()) &&
                  digits[static_cast<std::size_t>(wholeCount)] >= '5';
    } else {
        // With wholeCount 0 the first digit is the thousandths: 0.005 rounds up to one hundredth,
        // 0.004 to none. Anything smaller has a negative count and stays zero.
        roundUp = wholeCount == 0 && digits.front() >= '5';
    }
    if (roundUp) {
        // Carries through trailing nines. 9.999 gives "999" to round up, which turns into "000"
        // and gets a leading 1: "1000", or 10.00. An empty text also lands in the insert and
        // becomes "1".
        auto it = hundredths.rbegin();
        for (; it != hundredths.rend() && *it == '9'; ++it)
            *it = '0';
        if (it == hundredths.rend())
            hundredths.insert(hundredths.begin(), '1');
        else
            ++*it;
    }
    // If only zeros are left the search finds nothing, and min cuts its npos down to the length,
    // so the text is emptied.
    hundredths.erase(0, std::min(hundredths.find_first_not_of('0'), hundredths.size()));
    const bool isZero = hundredths.empty();
    // At least three digits, so the point has one before it: "1" becomes "001" and then "0.01".
    while (hundredths.size() < 3)
        hundredths.insert(hundredths.begin(), '0');
    hundredths.insert(hundredths.end() - 2, '.');
    QString out = QString::fromLatin1(hundredths.data(), qsizetype(hundredths.size()));
    // A negative value that rounds to nothing gets no sign: -0.001 is "0.00".
    if (value < 0 && !isZero) out.prepend(u'-');
    return out;
}

// Signs for people to read, used by describe; code writes the plain operator.
QString shownOperator(QChar op)
{
    switch (op.unicode()) {
    case u'-':
        return u"−"_qs;
    case u'*':
        return u"×"_qs;
    case u'/':
        return u"÷"_qs;
    default:
        return QString(op);
    }
}

// Letter case and diacritics ignored, without a locale.
QString matchingForm(const QString& text)
{
    // Decomposing splits an accented letter into the letter and its mark, and the mark is then
    // dropped, so "É" and "e" compare equal.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    return out.toCaseFolded();
}

} // namespace

bool operator==(const Formula::Negate& a, const Formula::Negate& b)
{
    return samePointee(a.operand, b.operand);
}

bool operator==(const Formula::Binary& a, const Formula::Binary& b)
{
    return a.op == b.op && samePointee(a.left, b.left) && samePointee(a.right, b.right);
}

bool operator==(const Formula::Round& a, const Formula::Round& b)
{
    return samePointee(a.value, b.value) && samePointee(a.places, b.places);
}

// A blank text gets its own message and never reaches the parser. On any failure root stays unset,
// which withSumColumnsRenamed checks before walking the tree.
Formula::Formula(const QString& text) : source(text)
{
    const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    if (blank) {
        error = u"The formula is empty."_qs;
        return;
    }
    auto parsed = FormulaParser::parse(text);
    if (parsed)
        root = std::move(*parsed);
    else
        error = parsed.error().message;
}

// Works from the leaves up. A part without a value leaves the whole without one, except for the
// places of a rounding. nameValue and sumValue decide what a name or a sum is worth.
std::optional<double> Formula::evaluate(const Node& node, const NameValue& nameValue,
                                        const SumValue& sumValue)
{
    return std::visit(Overloaded{
                          [](const Number& n) -> std::optional<double> { return n.value; },
                          [&](const Reference& r) -> std::optional<double> { return nameValue(r.name); },
                          [&](const Negate& n) -> std::optional<double> {
                              const auto value = evaluate(*n.operand, nameValue, sumValue);
                              if (!value) return std::nullopt;
                              return -*value;
                          },
                          [&](const Binary& b) -> std::optional<double> {
                              const auto left = evaluate(*b.left, nameValue, sumValue);
                              // Returning here means the names on the right are not asked for once
                              // the left has no value.
                              if (!left) return std::nullopt;
                              const auto right = evaluate(*b.right, nameValue, sumValue);
                              if (!right) return std::nullopt;
                              switch (b.op.unicode()) {
                              case u'+':
                                  return *left + *right;
                              case u'-':
                                  return *left - *right;
                              case u'*':
                                  return *left * *right;
                              case u'/':
                                  // Division by zero gives no value rather than infinity; negative
                                  // zero compares equal and is caught too.
                                  if (*right == 0) return std::nullopt;
                                  return *left / *right;
                              default:
                                  return std::nullopt;
                              }
                          },
                          [&](const Round& r) -> std::optional<double> {
                              const auto value = evaluate(*r.value, nameValue, sumValue);
                              if (!value) return std::nullopt;
                              double places = 0;
                              // Places left out, or without a value, count as 0. Otherwise they
                              // are rounded and held between 0 and 6: 2.6 gives 3, -1 gives 0, 9
                              // gives 6. NaN is dealt with first because clamp would hand it
                              // through.
                              if (r.places) {
                                  if (const auto given = evaluate(*r.places, nameValue, sumValue))
                                      places =
                                          std::isnan(*given) ? 6 : std::clamp(std::round(*given), 0.0, 6.0);
                              }
                              const double scale = std::pow(10.0, places);
                              // Moves the wanted places before the point, rounds half away from
                              // zero and moves them back: 3.14159 to 2 places goes 314.159, 314,
                              // 3.14.
                              return std::round(*value * scale) / scale;
                          },
                          [&](const Sum& s) -> std::optional<double> { return sumValue(s.list, s.column); },
                      },
                      node.value);
}

// Lists names in reading order, each once per exact spelling, so "Price" and "price" are two
// entries. The list and column of a sum are not references; collectSums gathers those.
void Formula::collectReferences(const Node& node, QStringList& names)
{
    std::visit(Overloaded{
                   [](const Number&) {},
                   [&](const Reference& r) {
                       if (!names.contains(r.name)) names.append(r.name);
                   },
                   [&](const Negate& n) { collectReferences(*n.operand, names); },
                   [&](const Binary& b) {
                       collectReferences(*b.left, names);
                       collectReferences(*b.right, names);
                   },
                   [&](const Round& r) {
                       collectReferences(*r.value, names);
                       if (r.places) collectReferences(*r.places, names);
                   },
                   [](const Sum&) {},
               },
               node.value);
}

namespace {

// Every sum of the tree in reading order.
void forEachSum(const Formula::Node& node, const std::function<void(const Formula::Sum&)>& visit)
{
    std::visit(Overloaded{
                   [](const Formula::Number&) {},
                   [](const Formula::Reference&) {},
                   [&](const Formula::Negate& n) { forEachSum(*n.operand, visit); },
                   [&](const Formula::Binary& b) {
                       forEachSum(*b.left, visit);
                       forEachSum(*b.right, visit);
                   },
                   [&](const Formula::Round& r) {
                       forEachSum(*r.value, visit);
                       if (r.places) forEachSum(*r.places, visit);
                   },
                   [&](const Formula::Sum& s) { visit(s); },
               },
               node.value);
}

// A column's name as a sum's text reads it back: as it is when it is made of letters, digits,
// underscores and inner blanks, else between braces.
std::optional<QString> sumColumnText(const QString& name)
{
    const QList<QStringView> characters = FormulaParser::characters(name);
    // An empty name, or one that begins or ends with white space, is refused outright; braces are
    // not tried.
    if (characters.isEmpty() || FormulaParser::isWhiteSpace(characters.first()) ||
        FormulaParser::isWhiteSpace(characters.last()))
        return std::nullopt;
    const bool plain = std::all_of(characters.begin(), characters.end(), [](QStringView c) {
        return FormulaParser::isLetter(c) || FormulaParser::isNumeric(c) || c == u"_" || c == u" ";
    });
    if (plain) return name;
    // Names with other characters go between braces, as "Price (net)" becomes "{Price (net)}". A
    // closing brace inside would end the name early, so such a name has no written form.
    if (name.contains(u'}')) return std::nullopt;
    return u'{' + name + u'}';
}

} // namespace

void Formula::collectSums(const Node& node, QList<std::pair<QString, QString>>& sums)
{
    // Unlike the names above, repeats are kept: the same sum written twice gives two entries.
    forEachSum(node, [&](const Sum& s) { sums.append({s.list, s.column}); });
}

// Edits the source text instead of writing it anew from the tree, so spacing and everything
// outside the column names stay as typed. The renames callback picks the sums to change. The
// result is none when there is no tree, the new name can't be written, or no sum was picked.
std::optional<QString> Formula::withSumColumnsRenamed(const SumPick& renames, const QString& column) const
{
    if (!root) return std::nullopt;
    const auto written = sumColumnText(column);
    if (!written) return std::nullopt;
    // Start and end offsets into source, the end not included.
    QList<std::pair<qsizetype, qsizetype>> places;
    forEachSum(*root, [&](const Sum& s) {
        // A sum made by hand, not read from the source, has no place in it.
        if (s.columnFrom >= 0 && renames(s.list, s.column))
            places.append({s.columnFrom, s.columnTo});
    });
    if (places.isEmpty()) return std::nullopt;
    // From the end, so that the places before stay where they were.
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // With places 5 to 8 and 20 to 23, replacing the first by a longer name would push the second
    // away from its offsets; going backwards leaves 5 to 8 untouched.
    QString text = source;
    for (const auto& [from, to] : places)
        text.replace(from, to - from, *written);
    return text;
}

// Passes the surrounding operator down so that a part can tell whether it needs brackets. A
// negation passes "*", which puts a sum or difference under it in brackets. The sum's two names
// are filled in by one arg call, so a "%2" inside a column name is not replaced in turn.
QString Formula::describe(const Node& node, std::optional<QChar> enclosing)
{
    return std::visit(
        Overloaded{
            [](const Number& n) { return numberText(n.value); },
            [](const Reference& r) { return r.name; },
            [](const Negate& n) { return u"−"_qs + describe(*n.operand, QChar(u'*')); },
            [&](const Binary& b) {
                QString words =
                    describe(*b.left, b.op) + u' ' + shownOperator(b.op) + u' ' + describe(*b.right, b.op);
                const bool additive = b.op == u'+' || b.op == u'-';
                const bool enclosedByProduct = enclosing && (*enclosing == u'*' || *enclosing == u'/');
                // Brackets appear around + and - inside a product or quotient: "(a + b) × c" keeps
                // them, "a × b + c" gets none.
                if (additive && enclosedByProduct) return u'(' + words + u')';
                return words;
            },
            [](const Round& r) {
                if (!r.places) return describe(*r.value) + u" rounded"_qs;
                return describe(*r.value) + u" rounded to "_qs + describe(*r.places) + u" places"_qs;
            },
            [](const Sum& s) { return u"the %1 of every row in %2, added up"_qs.arg(s.column, s.list); },
        },
        node.value);
}

// Each operation gets its own brackets, so the order in the tree holds without relying on the
// precedence rules of the written code. nameCode and sumCode supply the text for names and sums.
QString Formula::code(const Node& node, const NameCode& nameCode, const SumCode& sumCode)
{
    return std::visit(
        Overloaded{
            [](const Number& n) {
                // The added ".0" keeps whole numbers decimal, so 3 / 2 is written (3.0 / 2.0) and
                // not as a division of integers.
                if (isWholeBelowLimit(n.value)) return wholeText(n.value) + u".0"_qs;
                return shortestText(n.value);
            },
            [&](const Reference& r) { return nameCode(r.name); },
            [&](const Negate& n) { return u"-("_qs + code(*n.operand, nameCode, sumCode) + u')'; },
            [&](const Binary& b) {
                return u'(' + code(*b.left, nameCode, sumCode) + u' ' + b.op + u' ' +
                       code(*b.right, nameCode, sumCode) + u')';
            },
            [&](const Round& r) {
                // Places left out become 0.0, the same default that evaluate uses.
                const QString places = r.places ? code(*r.places, nameCode, sumCode) : u"0.0"_qs;
                return u"Calc.round("_qs + code(*r.value, nameCode, sumCode) + u", "_qs + places + u')';
            },
            [&](const Sum& s) { return sumCode(s.list, s.column); },
        },
        node.value);
}

// Goes from strict to loose: names, then captions, then name endings if reach allows. Within a
// pass the first candidate wins, so the caller's order matters.
std::optional<qsizetype> Formula::resolveReference(const QString& name, const QList<Candidate>& candidates,
                                                   Reach reach)
{
    const QString trimmed = trimBlanks(name).toString();
    const QString wanted = matchingForm(trimmed);
    // A full pass over the names comes before any caption, so a later candidate's name beats an
    // earlier one's caption.
    for (qsizetype i = 0; i < candidates.size(); ++i)
        if (matchingForm(candidates[i].name) == wanted) return i;
    for (qsizetype i = 0; i < candidates.size(); ++i)
        if (candidates[i].caption && matchingForm(*candidates[i].caption) == wanted) return i;
    if (reach == Reach::named) return std::nullopt;
    // Only where a word of the name begins: a plain ending made "rate" mean TextFieldSeparate and
    // "n" mean SwitchOn.
    const QString ending = QString(trimmed).remove(u' ').toLower();
    // Blanks inside the written name are gone by now: "tax rate" is tried as "taxrate".
    for (qsizetype i = 0; i < candidates.size(); ++i)
        if (endsWithCamelWord(candidates[i].name, ending)) return i;
    return std::nullopt;
}

// Settles which kind of thing a name means; the first kind that matches wins: inputs, controls by
// name or caption, variables, settings, and last controls by ending. At most one member of the
// result is filled, and none for an unknown name.
Formula::NameMeaning Formula::meaningOf(const QString& name, const QStringList& inputs,
                                        const QList<std::shared_ptr<KelvasterObject>>& fields,
                                        const std::optional<QUuid>& screen, const std::optional<QUuid>& module,
                                        const QList<ProjectVariable>& variables,
                                        const QList<AppPreference>& settings)
{
    NameMeaning meaning;
    const QString wanted = name.trimmed();
    for (const QString& input : inputs)
        if (input.compare(wanted, Qt::CaseInsensitive) == 0) {
            meaning.input = input;
            return meaning;
        }
    // The assignment inside the condition is intended: it stores the match and tests it at once.
    if ((meaning.control = resolveReference(name, fields, Reach::named))) return meaning;
    if ((meaning.variable = ProjectVariable::named(wanted, screen, module, variables))) return meaning;
    for (const AppPreference& setting : settings)
        if (setting.name.compare(wanted, Qt::CaseInsensitive) == 0) {
            meaning.setting = setting;
            return meaning;
        }
    // The strict passes run again here but have already failed, so only the ending can add a
    // match. Trying it last keeps a loose control match from hiding a variable or setting of that
    // very name.
    meaning.control = resolveReference(name, fields, Reach::namedOrEnding);
    return meaning;
}

std::shared_ptr<KelvasterObject>
Formula::resolveReference(const QString& name, const QList<std::shared_ptr<KelvasterObject>>& objects, Reach reach)
{
    // Reduces the objects to names and captions for the overload above. The pointers must be set,
    // as name is read without a check.
    QList<Candidate> candidates;
    candidates.reserve(objects.size());
    for (const auto& object : objects) {
        Candidate candidate{object->name, std::nullopt};
        // Text fields count with their subclasses; pickers and switches only as themselves.
        if (const auto* field = dynamic_cast<const KTextField*>(object.get()))
            candidate.caption = field->caption;
        else if (typeid(*object) == typeid(KPicker))
            candidate.caption = static_cast<const KPicker&>(*object).caption;
        else if (typeid(*object) == typeid(KSwitch))
            candidate.caption = static_cast<const KSwitch&>(*object).caption;
        candidates.append(std::move(candidate));
    }
    // Candidates were added one per object in the same order, so the index fits both lists.
    const auto index = resolveReference(name, candidates, reach);
    return index ? objects[*index] : nullptr;
}

namespace {

// The lenient number reading over plain ASCII, one code unit a character: digits, the later of
// "." and "," as the one decimal mark (its first occurrence), a "-" before anything else as the
// sign, everything else passed over; 0 when that leaves nothing that reads. Cells are read this
// way by the thousand, so it allocates nothing for cells of ordinary length.
template <class Unit> double asciiNumber(const Unit* p, qsizetype n)
{
    // The later mark is taken as the decimal one: "1.234,50" gives 1234.5 and "$1,234.50" gives
    // 1234.5 too. A lone comma also counts as decimal, so "1,234" is 1.234.
    qsizetype lastPoint = -1;
    qsizetype lastComma = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == Unit('.'))
            lastPoint = i;
        else if (p[i] == Unit(','))
            lastComma = i;
    }
    const char separator = lastPoint < 0 && lastComma < 0 ? 0 : (lastPoint > lastComma ? '.' : ',');
    char small[64];
    std::string large;
    char* plain = small;
    // Each unit read writes at most one character, so n characters are enough; only texts over 64
    // units need the string.
    if (n > qsizetype(sizeof small)) {
        large.resize(std::size_t(n));
        plain = large.data();
    }
    qsizetype length = 0;
    bool negative = false;
    bool separatorTaken = false;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = p[i];
        if (c >= Unit('0') && c <= Unit('9')) {
            plain[length++] = char(c);
        } else if (separator && c == Unit(separator)) {
            // Later occurrences of the mark are dropped: "1.234.567" reads as 1.234567.
            if (!separatorTaken) plain[length++] = '.';
            separatorTaken = true;
        } else if (c == Unit('-') && length == 0) {
            // A minus counts only before the first digit or mark has been kept: "$-5" is -5, while
            // "3-5" is 35.
            negative = true;
        }
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(plain, plain + length, value, std::chars_format::fixed);
    // A text without digits, a value out of range or a leftover character all end as 0.
    if (ec != std::errc() || end != plain + length) value = 0;
    return negative ? -value : value;
}

} // namespace

// Reads raw bytes without making a string of them. Bytes outside ASCII are passed over, so the
// result can differ from readNumber's for such text.
double Formula::readAsciiNumber(QByteArrayView text)
{
    return asciiNumber(text.data(), text.size());
}

// Plain ASCII takes the quick path; one other character, as in "1.234,50 €", sends the whole text
// through the slower loop below. Both follow the same rules for marks and sign, so a change to one
// belongs in the other.
double Formula::readNumber(QStringView text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return asciiNumber(text.utf16(), text.size());

    // From here the unit is a character as FormulaParser::characters cuts it, which can span
    // several code units.
    const QList<QStringView> characters = FormulaParser::characters(text);
    qsizetype lastPoint = -1;
    qsizetype lastComma = -1;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (characters[i] == u".")
            lastPoint = i;
        else if (characters[i] == u",")
            lastComma = i;
    }
    const QStringView separator = lastPoint < 0 && lastComma < 0 ? QStringView()
                                  : lastPoint > lastComma        ? QStringView(u".")
                                                                 : QStringView(u",");

    QString plain;
    bool negative = false;
    bool separatorTaken = false;
    for (const QStringView c : characters) {
        if (FormulaParser::isNumeric(c)) {
            plain += c;
        } else if (!separator.isEmpty() && c == separator) {
            if (!separatorTaken) plain += u'.';
            separatorTaken = true;
        } else if (c == u"-" && plain.isEmpty()) {
            negative = true;
        }
    }

    double value = 0;
    const QByteArray ascii = plain.toLatin1();
    // A character that isNumeric accepts but that is not 0 to 9 makes the whole reading 0 instead
    // of being skipped. The Latin-1 bytes are used only after this test, when each character is
    // exactly one byte.
    const bool onlyDigits = std::all_of(plain.begin(), plain.end(),
                                        [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
    if (onlyDigits) {
        const auto [end, ec] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value,
                                               std::chars_format::fixed);
        if (ec != std::errc() || end != ascii.constData() + ascii.size()) value = 0;
    }
    return negative ? -value : value;
}

// Whole values go without decimals and others with two: 3 is "3", 2.5 is "2.50". From 1e15 on,
// whole values take the two-place way as well. NaN and infinity must be caught first, since
// twoPlaceText expects digits.
QString Formula::numberText(double value)
{
    if (std::isnan(value)) return u"nan"_qs;
    if (std::isinf(value)) return value < 0 ? u"-inf"_qs : u"inf"_qs;
    if (isWholeBelowLimit(value)) return wholeText(value);
    return twoPlaceText(value);
}

// An integer column ignores the scale and gets no decimals.
QString Formula::numberText(double value, ColumnType type, qint64 scale)
{
    // Rounded once, to the column's places: the two-place text first would round 2.495 up to 3.
    if (const auto text = decimalText(value, type == ColumnType::integer ? 0 : scale)) return *text;
    // Reached only when decimalText gives no text; the general format then applies.
    return numberText(value);
}

QString Formula::resultText(const std::optional<double>& value)
{
    // No value shows as an empty text, unlike NaN or infinity, which show as "0".
    if (!value) return {};
    return numberText(std::isfinite(*value) ? *value : 0.0);
}

} // namespace kv
