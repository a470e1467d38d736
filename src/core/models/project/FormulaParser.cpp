/*
 * Turns the text of a formula into a tree by recursive descent, or into the sentence of the first
 * error. The text is first cut into user-visible characters; a single forward cursor then moves
 * over them without backtracking, through sums and differences, then products, then single
 * operands, which call back into the top level for brackets and function arguments. An error at
 * any depth is thrown and becomes a returned value only at the entry point. Two limits work side
 * by side: one on the recursion while reading, one on the height of the finished tree.
 */
#include "core/models/project/FormulaParser.h"
#include "core/values/TextRules.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <charconv>
#include <new>

namespace kv {

namespace {

const QString kSumUsage = u"sum(…) takes a list and a column: sum(ListBoxOrders, Total)."_qs;

// Unwinds the descent at the first error; never leaves this file.
struct Stop
{
    QString message;
};

// Only plain decimal digits with at most one point read as a number; the run may hold other
// numeric characters, which make it unreadable.
std::optional<double> readDecimal(QStringView text)
{
    // Accepts "5", "5." and ".5"; refuses "." for having no digit, "1.2.3" for its second point
    // and "½" for not being a decimal digit.
    QByteArray ascii;
    ascii.reserve(text.size());
    int points = 0;
    int digits = 0;
    for (QChar c : text) {
        if (c == u'.')
            ++points;
        else if (c >= u'0' && c <= u'9')
            ++digits;
        else
            return std::nullopt;
        // The narrowing loses nothing, since only a point or 0 to 9 gets this far.
        ascii.append(char(c.unicode()));
    }
    if (points > 1 || digits == 0) return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value, std::chars_format::fixed);
    // A run of digits too large for a double ends here as well, through the out-of-range error
    // code, so it never becomes an infinite value.
    if (ec != std::errc() || end != ascii.constData() + ascii.size()) return std::nullopt;
    return value;
}

// Holds views into the text, so the text must outlive the reader. One reader serves one formula:
// the cursor only moves forward, and after a throw the depth count is not restored for another
// use.
class Reader
{
public:
    explicit Reader(QStringView text) : m_text(text), m_chars(FormulaParser::characters(text)) {}

    Formula::Node formula()
    {
        Formula::NodePtr node = expression();
        skipWhiteSpace();
        // Whatever the grammar could not use is an error: in "2 3" the expression ends after 2,
        // and the 3 is refused here.
        if (!atEnd()) stop(u"Did not expect “%1” here."_qs.arg(current()));
        return *node;
    }

private:
    QStringView m_text;
    QList<QStringView> m_chars;
    // Index into m_chars, not into the text; the two drift apart once a character takes more than
    // one UTF-16 unit. offsetOf converts.
    qsizetype m_at = 0;
    int m_depth = 0;

    // Keeps the descent from running off the stack on deeply nested input.
    struct Nest
    {
        explicit Nest(Reader& reader) : m_reader(reader)
        {
            // Each operand being read counts as one level, so "((1))" needs three. If this throws,
            // the destructor does not run and the count stays raised, which is harmless because
            // the whole read is given up.
            if (++m_reader.m_depth > Formula::nestingLimit) m_reader.tooDeep();
        }
        ~Nest() { --m_reader.m_depth; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
        Reader& m_reader;
    };

    // Being marked as not returning is what lets factor() and nameOrFunction() end in a call to it
    // without a return value.
    [[noreturn]] static void stop(const QString& message) { throw Stop{message}; }
    [[noreturn]] void tooDeep() { stop(u"The formula is nested too deeply to be read."_qs); }

    bool atEnd() const { return m_at >= m_chars.size(); }
    QStringView current() const { return m_chars[m_at]; }
    // False at the end of the text, so callers can test for a sign without checking the end first;
    // current() itself must not be called there.
    bool is(QStringView text) const { return !atEnd() && current() == text; }
    void skipWhiteSpace()
    {
        while (!atEnd() && FormulaParser::isWhiteSpace(current()))
            ++m_at;
    }

    Formula::NodePtr make(Formula::Node node)
    {
        // The nesting limit cannot catch a long chain such as 1+1+1, which is read in a loop but
        // grows one level per operand; with 1025 operands it is refused here.
        if (node.height > Formula::heightLimit) tooDeep();
        return std::make_shared<const Formula::Node>(std::move(node));
    }
    Formula::NodePtr binary(QChar op, Formula::NodePtr left, Formula::NodePtr right)
    {
        // Must be worked out before the children are moved away in the next statement.
        const int height = std::max(left->height, right->height) + 1;
        return make({Formula::Binary{op, std::move(left), std::move(right)}, height});
    }

    Formula::NodePtr expression()
    {
        // The loop makes operators of equal rank group to the left: 10-4-3 becomes (10-4)-3, which
        // is 3. Since each operand is a whole term, 2+3*4 keeps 3*4 together.
        Formula::NodePtr left = term();
        for (;;) {
            skipWhiteSpace();
            QChar op;
            if (is(u"+"))
                op = u'+';
            else if (is(u"-") || is(u"−"))
                op = u'-';
            else
                return left;
            ++m_at;
            left = binary(op, std::move(left), term());
        }
    }

    Formula::NodePtr term()
    {
        Formula::NodePtr left = factor();
        for (;;) {
            skipWhiteSpace();
            QChar op;
            if (is(u"*") || is(u"×"))
                op = u'*';
            else if (is(u"/") || is(u"÷"))
                op = u'/';
            else
                return left;
            ++m_at;
            left = binary(op, std::move(left), factor());
        }
    }

    Formula::NodePtr factor()
    {
        // All recursion of the grammar passes through here, so this one guard covers brackets,
        // minus signs and function arguments alike.
        Nest nest(*this);
        skipWhiteSpace();
        if (atEnd()) stop(u"Something is missing at the end."_qs);
        const QStringView c = current();
        if (c == u"-" || c == u"−") {
            ++m_at;
            // The minus takes only the next factor, so -2*3 reads as (-2)*3, and repeated signs
            // such as --2 are allowed.
            Formula::NodePtr operand = factor();
            const int height = operand->height + 1;
            return make({Formula::Negate{std::move(operand)}, height});
        }
        if (c == u"(") {
            ++m_at;
            Formula::NodePtr inner = expression();
            skipWhiteSpace();
            if (!is(u")")) stop(u"A closing bracket is missing."_qs);
            ++m_at;
            // Brackets leave no node of their own; the grouping lives in the tree's shape alone,
            // so they add nothing to its height.
            return inner;
        }
        if (FormulaParser::isNumeric(c) || c == u".") return number();
        if (c == u"{") {
            ++m_at;
            return make({Formula::Reference{braceName(false)}});
        }
        if (FormulaParser::isLetter(c) || c == u"_") return nameOrFunction();
        stop(u"Did not expect “%1”."_qs.arg(c));
    }

    Formula::NodePtr number()
    {
        QString text;
        // Gathers the whole run before judging it, so the message for "1.2.3" quotes all of it.
        while (!atEnd() && (FormulaParser::isNumeric(current()) || current() == u".")) {
            text += current();
            ++m_at;
        }
        const auto value = readDecimal(text);
        if (!value) stop(u"“%1” is not a number."_qs.arg(text));
        return make({Formula::Number{*value}});
    }

    // After "{": the name up to the next "}", trimmed of blanks and tabs.
    QString braceName(bool mayBeEmpty)
    {
        // There is no escape for a closing brace: the first one ends the name, while operators and
        // brackets before it are plain text.
        QString raw;
        while (!atEnd() && current() != u"}") {
            raw += current();
            ++m_at;
        }
        if (atEnd()) stop(u"A closing brace is missing."_qs);
        ++m_at;
        QString name = trimBlanks(raw).toString();
        if (name.isEmpty() && !mayBeEmpty) stop(u"A name between braces is empty."_qs);
        return name;
    }

    bool isNameCharacter(QStringView c) const
    {
        return FormulaParser::isLetter(c) || FormulaParser::isNumeric(c) || c == u"_";
    }

    Formula::NodePtr nameOrFunction()
    {
        QString name;
        while (!atEnd() && isNameCharacter(current())) {
            name += current();
            ++m_at;
        }
        skipWhiteSpace();
        // Only a following bracket makes a function, so a bare sum or round is an ordinary
        // reference. Blanks before the bracket are allowed, and the function's name may be in any
        // letter case.
        if (!is(u"(")) return make({Formula::Reference{name}});
        ++m_at;
        const QString lower = name.toLower();
        if (lower == u"sum") return sum();
        if (lower == u"round") return round();
        stop(u"Only round(…) and sum(…) are functions here."_qs);
    }

    // Where the character at `index` begins in the text; the text's end past the last one.
    qsizetype offsetOf(qsizetype index) const
    {
        // Pointer subtraction works because every entry of m_chars is a slice of m_text itself; a
        // copied character would break it.
        return index < m_chars.size() ? m_chars[index].data() - m_text.data() : m_text.size();
    }

    // A name of a sum, and where it stands in the text (its braces included; blanks after a name
    // written without them left out).
    struct SumName
    {
        QString name;
        qsizetype from = 0;
        qsizetype to = 0;
    };
    SumName sumName()
    {
        skipWhiteSpace();
        const qsizetype from = offsetOf(m_at);
        if (is(u"{")) {
            ++m_at;
            // Unlike a reference, a sum may carry an empty name when it is written as {}.
            QString name = braceName(true);
            return {std::move(name), from, offsetOf(m_at)};
        }
        QString raw;
        qsizetype end = m_at;
        while (!atEnd() && (isNameCharacter(current()) || current() == u" ")) {
            // Remembers the place just after the last non-blank. In "sum(A, B )" the column spans
            // offsets 7 to 8, leaving the blank before the bracket outside. Blanks inside a name
            // are kept, but a tab ends it.
            if (current() != u" ") end = m_at + 1;
            raw += current();
            ++m_at;
        }
        QString name = trimBlanks(raw).toString();
        if (name.isEmpty()) stop(u"sum(…) needs a name here."_qs);
        return {std::move(name), from, offsetOf(end)};
    }

    // Entered with the cursor just past the opening bracket. Both arguments are names, not
    // expressions, so the node has no children and keeps the default height of 1.
    Formula::NodePtr sum()
    {
        SumName list = sumName();
        skipWhiteSpace();
        if (!is(u",")) stop(kSumUsage);
        ++m_at;
        SumName column = sumName();
        skipWhiteSpace();
        if (!is(u")")) stop(u"sum(…) is missing its closing bracket."_qs);
        ++m_at;
        return make({Formula::Sum{std::move(list.name), std::move(column.name), column.from, column.to}});
    }

    Formula::NodePtr round()
    {
        Formula::NodePtr value = expression();
        Formula::NodePtr places;
        skipWhiteSpace();
        if (is(u",")) {
            ++m_at;
            // The places are a full expression, not just a digit; when there is no comma the
            // pointer stays null and counts as height 0 below.
            places = expression();
            skipWhiteSpace();
        }
        if (!is(u")")) stop(u"round(…) is missing its closing bracket."_qs);
        ++m_at;
        const int height = std::max(value->height, places ? places->height : 0) + 1;
        return make({Formula::Round{std::move(value), std::move(places)}, height});
    }
};

} // namespace

std::expected<Formula::Node, Formula::ParseError> FormulaParser::parse(const QString& text)
{
    try {
        return Reader(text).formula();
    } catch (const Stop& stop) {
        return std::unexpected(Formula::ParseError{stop.message});
    } catch (const std::bad_alloc&) {
        // Running out of memory while building the tree is reported like any other unreadable
        // formula instead of reaching the caller as an exception.
        return std::unexpected(Formula::ParseError{u"Could not read the formula."_qs});
    }
}

// The slices cover the text in order without gaps and point into it, which the source offsets of
// sums rely on. An accent typed as a separate combining mark stays with its letter as one
// character.
QList<QStringView> FormulaParser::characters(QStringView text)
{
    QList<QStringView> out;
    out.reserve(text.size());
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        // In plain ASCII only a carriage return followed by a line feed joins into one character.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length =
                (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            out.append(text.sliced(i, length));
            // Steps over the line feed of a joined pair; the loop's own increment does the rest.
            i += length - 1;
        }
        return out;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype from = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype to = finder.position();
        out.append(text.sliced(from, to - from));
        from = to;
    }
    return out;
}

// Characters are classified by their first code point, so a letter with combining marks still
// counts as a letter. An empty view gives 0, which is neither white space, number nor letter.
char32_t FormulaParser::firstCodePoint(QStringView character)
{
    if (character.isEmpty()) return 0;
    if (character.size() > 1 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return character[0].unicode();
}

bool FormulaParser::isWhiteSpace(QStringView character)
{
    return QChar::isSpace(firstCodePoint(character));
}

bool FormulaParser::isNumeric(QStringView character)
{
    // Wider than 0 to 9: signs such as ½ or ² count too, so they may continue a name, while at the
    // start of an operand they lead to the "is not a number" error.
    return QChar::isNumber(firstCodePoint(character));
}

bool FormulaParser::isLetter(QStringView character)
{
    return QChar::isLetter(firstCodePoint(character));
}

} // namespace kv
