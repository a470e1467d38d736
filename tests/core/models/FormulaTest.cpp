/*
 * Checks the formula language from text to result. A Formula is built from its text and then holds
 * either a tree or the sentence for its first error; evaluating, describing, writing code and
 * collecting names all start from that tree. The helpers build expected trees by hand and evaluate
 * texts with a few known values. Further tests cover what a name in a formula refers to, and how
 * numbers are read from cells and written as text.
 */
#include "core/models/project/Formula.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <QHash>

#include <cmath>
#include <limits>

using namespace kv;

namespace {

// Nodes refer to their operands through shared pointers to const, so an operand is wrapped before
// it can go into a parent.
Formula::NodePtr ptr(Formula::Node node)
{
    return std::make_shared<const Formula::Node>(std::move(node));
}
Formula::Node num(double v)
{
    return {Formula::Number{v}};
}
Formula::Node ref(const char* name)
{
    return {Formula::Reference{QString::fromUtf8(name)}};
}
Formula::Node neg(Formula::Node n)
{
    return {Formula::Negate{ptr(std::move(n))}};
}
Formula::Node bin(char op, Formula::Node l, Formula::Node r)
{
    return {Formula::Binary{QChar(op), ptr(std::move(l)), ptr(std::move(r))}};
}
// No places leaves a null pointer, which makes a different tree from places of 0.
Formula::Node rnd(Formula::Node v, std::optional<Formula::Node> p = std::nullopt)
{
    return {Formula::Round{ptr(std::move(v)), p ? ptr(std::move(*p)) : nullptr}};
}
Formula::Node sum(const char* list, const char* column)
{
    return {Formula::Sum{QString::fromUtf8(list), QString::fromUtf8(column)}};
}

Formula read(const char* text)
{
    return Formula(QString::fromUtf8(text));
}

// An unreadable formula is recorded as a failure here and gives no value, so the caller can go on
// to its own comparison. Names without an entry count as 0, while a sum has a value for one list
// and column only.
std::optional<double> evaluate(const char* text)
{
    const Formula f = read(text);
    EXPECT_TRUE(f.root) << text << ": " << f.error.value_or(QString()).toStdString();
    if (!f.root) return std::nullopt;
    const QHash<QString, double> values{
        {u"price"_qs, 2.5}, {u"quantity"_qs, 4}, {u"net amount"_qs, 100}, {u"nan"_qs, std::nan("")}};
    return Formula::evaluate(
        *f.root, [&](const QString& name) { return values.value(name, 0); },
        [](const QString& list, const QString& column) -> std::optional<double> {
            if (list == u"ListBoxOrders" && column == u"Total") return 10;
            return std::nullopt;
        });
}

} // namespace

// Operators of equal rank group from the left: 10 − 4 − 3 is (10 − 4) − 3 = 3, and 8 / 4 / 2 is (8
// / 4) / 2 = 1. The typographic signs −, × and ÷ work like their ASCII forms.
TEST(Formula, Evaluates)
{
    struct Case
    {
        const char* text;
        // Empty where the formula has no value, after a division by zero or a sum that cannot be
        // found. That carries through the operations around it: adding 1 to such a sum or negating
        // it gives no value either.
        std::optional<double> value;
    };
    // Halves round away from zero, so -2.5 gives -3. Negative places count as 0, which turns
    // 1234.5 with -2 into 1235 and not 1200. Places without a value count as 0 as well, while
    // places that are not a number leave the value as it is. round(1.005, 2) gives 1, because the
    // nearest double lies just below 1.005.
    const Case cases[] = {
        {"2 + 3 * 4", 14},
        {"(2 + 3) * 4", 20},
        {"10 − 4 − 3", 3},
        {"8 / 4 / 2", 1},
        {"-2 * 3", -6},
        {"2 × 3 ÷ 4", 1.5},
        {"2 × −3", -6},
        {"--3", 3},
        {"1 / 0", std::nullopt},
        {"round(1 / 0)", std::nullopt},
        {"0 / 5", 0},
        {"round(2.5)", 3},
        {"round(-2.5)", -3},
        {"round(3.14159, 2)", 3.14},
        {"round(3.14159, 9)", 3.14159},
        {"round(1234.5, -2)", 1235},
        {"round(1.005, 2)", 1},
        {"round(2.345, nan)", 2.345},
        {"round(2.5, unknown)", 3},
        {"round(1.25, 1 / 0)", 1},
        {"{net amount} * 1.19", 119},
        {"{ net amount }", 100},
        {"price * quantity", 10},
        {".5 + 5.", 5.5},
        {"sum(ListBoxOrders, Total) + 1", 11},
        {"SUM (ListBoxOrders, Total)", 10},
        {"sum(Elsewhere, Total) + 1", std::nullopt},
        {"-sum(Elsewhere, Total)", std::nullopt},
        {"\n2\t+\u00A03\r\n", 5},
    };
    for (const auto& c : cases) {
        const auto value = evaluate(c.text);
        // Has to stop the test on a mismatch, since the comparison below reads both values.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << c.text;
        }
    }
}

// The wording depends on where reading stopped. After a complete expression the message ends in
// “here”, as for the second number in “2 3”; where a value should begin it does not, as for “+3”.
TEST(Formula, ReportsTheFirstError)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // A character outside the grammar is quoted whole, so the thumb with its skin tone appears as
    // one sign although it takes four UTF-16 units. Only ASCII digits make a number: the Arabic
    // digit is taken for one and then refused. An em space counts as blank, which makes the third
    // text empty.
    const Case cases[] = {
        {"", "The formula is empty."},
        {"   ", "The formula is empty."},
        {"\n\t\u2003", "The formula is empty."},
        {"2 +", "Something is missing at the end."},
        {"-", "Something is missing at the end."},
        {"2 3", "Did not expect “3” here."},
        {"2(3)", "Did not expect “(” here."},
        {"2 ^ 3", "Did not expect “^” here."},
        {"(1))", "Did not expect “)” here."},
        {",", "Did not expect “,”."},
        {"+3", "Did not expect “+”."},
        {"5 * 👍🏽", "Did not expect “👍🏽”."},
        {"1.2.3", "“1.2.3” is not a number."},
        {".", "“.” is not a number."},
        {"٣ + 1", "“٣” is not a number."},
        {"(2 + 3", "A closing bracket is missing."},
        {"{net amount", "A closing brace is missing."},
        {"{ \t }", "A name between braces is empty."},
        {"max(1, 2)", "Only round(…) and sum(…) are functions here."},
        {"round(2.5", "round(…) is missing its closing bracket."},
        {"round(2.5 3)", "round(…) is missing its closing bracket."},
        {"round(2.5, )", "Did not expect “)”."},
        {"sum(ListBoxOrders)", "sum(…) takes a list and a column: sum(ListBoxOrders, Total)."},
        {"sum(ListBoxOrders, Total", "sum(…) is missing its closing bracket."},
        {"sum(, Total)", "sum(…) needs a name here."},
        {"sum(Orders, )", "sum(…) needs a name here."},
        {"sum({Orders, Total)", "A closing brace is missing."},
    };
    for (const auto& c : cases) {
        const Formula f = read(c.text);
        // An error excludes a tree, and the source keeps the text exactly as given, blanks
        // included.
        EXPECT_FALSE(f.root) << c.text;
        EXPECT_EQ(f.error.value_or(QString()), QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(f.source, QString::fromUtf8(c.text));
    }
}

// A sign binds tighter than multiplication: “-2 * 3” is the product of a negated 2 and 3. The
// words sum and round are functions only before a bracket and otherwise ordinary names, which keep
// their case.
TEST(Formula, ReadsTheTree)
{
    struct Case
    {
        const char* text;
        Formula::Node tree;
    };
    // Braces allow operators inside a name, so {a + b} is one reference. Empty braces are accepted
    // as the column of a sum, though not as a reference. Accented letters stay as typed, whether
    // composed or written with a combining mark.
    const Case cases[] = {
        {"a - b - c", bin('-', bin('-', ref("a"), ref("b")), ref("c"))},
        {"a − b × c ÷ d", bin('-', ref("a"), bin('/', bin('*', ref("b"), ref("c")), ref("d")))},
        {"-2 * 3", bin('*', neg(num(2)), num(3))},
        {"sum(List Box Orders, Total)", sum("List Box Orders", "Total")},
        {"Sum ( { Orders } , {} )", sum("Orders", "")},
        {"sum + 1", bin('+', ref("sum"), num(1))},
        {"round + Round", bin('+', ref("round"), ref("Round"))},
        {"ROUND(x, 2)", rnd(ref("x"), num(2))},
        {"round(x)", rnd(ref("x"))},
        {"{a + b} * 2", bin('*', ref("a + b"), num(2))},
        {"_tax_2 * Größe", bin('*', ref("_tax_2"), ref("Größe"))},
        {"e\u0301t\u00E9", ref("e\u0301t\u00E9")},
    };
    for (const auto& c : cases) {
        const Formula f = read(c.text);
        ASSERT_TRUE(f.root) << c.text << ": " << f.error.value_or(QString()).toStdString();
        EXPECT_EQ(*f.root, c.tree) << c.text;
        EXPECT_FALSE(f.error);
    }
}

TEST(Formula, ComparesTrees)
{
    // Trees are compared by content, so two separate readings are equal. Blanks, the form of a
    // sign and 3 against 3.0 make no difference.
    EXPECT_EQ(read("a-b").root, read(" a − b ").root);
    EXPECT_EQ(read("2 × 3").root, read("2*3.0").root);
    // Leaving out the places gives a different tree from writing 0, although both round to a whole
    // number.
    EXPECT_NE(read("round(a)").root, read("round(a, 0)").root);
    EXPECT_NE(read("a + b").root, read("b + a").root);
    EXPECT_NE(read("a + b").root, read("a - b").root);
    // Whole formulas compare their text too, so a difference in blanks is enough to tell them
    // apart.
    EXPECT_NE(read("a + b"), read("a+b"));
    EXPECT_EQ(read("a + b"), read("a + b"));
}

TEST(Formula, RefusesDeepNestingWithASentence)
{
    // The limit has to turn such texts into an ordinary error, since following them by recursion
    // could use up the stack.
    const QString tooDeep = u"The formula is nested too deeply to be read."_qs;
    const qsizetype n = 100000;
    // The chain of additions has no brackets, but it groups from the left and so makes a tree as
    // deep as it is long. In the texts with unclosed brackets the depth is reported and not the
    // missing bracket.
    const QString texts[] = {
        QString(n, u'('),
        QString(n, u'(') + u'1' + QString(n, u')'),
        QString(n, u'-') + u'1',
        u"1"_qs + u" + 1"_qs.repeated(n),
        u"round("_qs.repeated(n) + u'1',
    };
    for (const QString& text : texts) {
        const Formula f(text);
        EXPECT_FALSE(f.root);
        EXPECT_EQ(f.error.value_or(QString()), tooDeep) << text.left(20).toStdString();
    }

    // 200 levels must still be read and evaluated, so the limit may not be set below that.
    const Formula nested(QString(200, u'(') + u"1 + 1"_qs + QString(200, u')'));
    ASSERT_TRUE(nested.root) << nested.error.value_or(QString()).toStdString();
    EXPECT_EQ(Formula::evaluate(
                  *nested.root, [](const QString&) { return 0.0; },
                  [](const QString&, const QString&) { return std::optional<double>(); }),
              2.0);
}

TEST(Formula, CollectsReferencesAndSums)
{
    // Names come in the order of their first appearance, and the second a is not added again.
    QStringList names;
    Formula::collectReferences(*read("a + b * a + {c d}").root, names);
    EXPECT_EQ(names, (QStringList{u"a"_qs, u"b"_qs, u"c d"_qs}));

    // The list is added to, not replaced: b is already there, so it keeps its place and only a and
    // c d follow.
    QStringList existing{u"b"_qs};
    Formula::collectReferences(*read("a + b * a + {c d}").root, existing);
    EXPECT_EQ(existing, (QStringList{u"b"_qs, u"a"_qs, u"c d"_qs}));

    // Both parts of a rounding are searched, the value and its places. The list and column of a
    // sum are not references.
    QStringList inRound;
    Formula::collectReferences(*read("-round(x, p) + sum(L, C) + 2").root, inRound);
    EXPECT_EQ(inRound, (QStringList{u"x"_qs, u"p"_qs}));

    // Unlike references, sums are kept once per occurrence, so A and B appear twice. Those inside
    // a rounding or behind a sign are found as well.
    QList<std::pair<QString, QString>> sums;
    Formula::collectSums(*read("sum(A, B) + round(sum(A, B)) * -sum(C, D) + e").root, sums);
    const QList<std::pair<QString, QString>> expected{
        {u"A"_qs, u"B"_qs}, {u"A"_qs, u"B"_qs}, {u"C"_qs, u"D"_qs}};
    EXPECT_EQ(sums, expected);
}

// A sum's column takes a new name in the text where it stood, braced where the name needs it, and
// the rest of the text stays as the person wrote it; the new text reads back with the new name.
TEST(Formula, RenamesTheColumnsOfPickedSumsInTheText)
{
    struct Case
    {
        const char* source;
        const char* list; // the list whose sums are picked; null picks every sum
        const char* renamed;
        std::optional<const char*> expected;
    };
    // Blanks around the old name stay, and a name with a blank needs no braces. With “Betrag” one
    // letter longer than “Total”, the first replacement moves the place of the second sum, yet
    // both must be hit. No text comes back if no sum is picked, if the source cannot be read, or
    // if the name could not be read back: a closing brace would end it early, and a leading blank
    // would be trimmed.
    const Case cases[] = {
        {"sum(ListOrders, Total) * 2", nullptr, "Amount", "sum(ListOrders, Amount) * 2"},
        {"sum( ListOrders ,  Total  )+1", nullptr, "Net Amount", "sum( ListOrders ,  Net Amount  )+1"},
        {"sum(ListOrders, {Total}) + sum(ListClients, Total)", "ListOrders", "Sum, net",
         "sum(ListOrders, {Sum, net}) + sum(ListClients, Total)"},
        {"größe × sum(Liste, Total) − sum(Liste,Total)", nullptr, "Betrag",
         "größe × sum(Liste, Betrag) − sum(Liste,Betrag)"},
        {"round(sum(ListOrders, Total), 2)", nullptr, "Ümsatz_2", "round(sum(ListOrders, Ümsatz_2), 2)"},
        {"sum(ListClients, Total)", "ListOrders", "Amount", std::nullopt},
        {"sum(ListOrders, Total", nullptr, "Amount", std::nullopt},
        {"sum(ListOrders, Total)", nullptr, "A}B", std::nullopt},
        {"sum(ListOrders, Total)", nullptr, " Amount", std::nullopt},
    };
    for (const Case& c : cases) {
        const Formula formula = read(c.source);
        // The callback picks sums by list and column; the test decides by the list alone and picks
        // every sum when none is given.
        const auto text = formula.withSumColumnsRenamed(
            [&](const QString& list, const QString&) { return !c.list || list == QString::fromUtf8(c.list); },
            QString::fromUtf8(c.renamed));
        ASSERT_EQ(text.has_value(), c.expected.has_value()) << c.source;
        if (!text) continue;
        EXPECT_EQ(*text, QString::fromUtf8(*c.expected)) << c.source;
        QList<std::pair<QString, QString>> sums;
        Formula::collectSums(*read(c.expected.value()).root, sums);
        // Sums of other lists are left out of the check, as ListClients keeps its Total in the
        // third case.
        for (const auto& [list, column] : sums) {
            if (!c.list || list == QString::fromUtf8(c.list)) {
                EXPECT_EQ(column, QString::fromUtf8(c.renamed)) << c.source;
            }
        }
    }
}

TEST(Formula, DescribesInPlainWords)
{
    struct Case
    {
        const char* text;
        const char* words;
    };
    // A sum or difference gets brackets as a factor or behind a sign, as in (a + b) × c. Numbers
    // follow the form of numberText: 2.5 becomes 2.50, and the whole number 4 stays without
    // decimals.
    const Case cases[] = {
        {"(a + b) * c", "(a + b) × c"},
        {"a * (b - c)", "a × (b − c)"},
        {"-(a + b)", "−(a + b)"},
        {"-a * b", "−a × b"},
        {"a - (b - c)", "a − b − c"},
        {"a / (b * c)", "a ÷ b × c"},
        {"round(a / 3, 2)", "a ÷ 3 rounded to 2 places"},
        {"round(a + b) * 2", "a + b rounded × 2"},
        {"2.5 * 4", "2.50 × 4"},
        {"sum(ListBoxOrders, Total) / 2", "the Total of every row in ListBoxOrders, added up ÷ 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formula::describe(*read(c.text).root), QString::fromUtf8(c.words)) << c.text;
}

// Every operation is written in brackets of its own, so the result does not lean on the precedence
// rules of the language that reads it.
TEST(Formula, WritesCode)
{
    struct Case
    {
        const char* text;
        const char* code;
    };
    // Whole numbers get “.0”, so that they read as floating point. From 1e15 on the exponent form
    // takes over, which needs no such ending. A rounding without places is written with 0.0 as its
    // second argument.
    const Case cases[] = {
        {"round(a * 2, 1)", "Calc.round((a * 2.0), 1.0)"},
        {"round(a)", "Calc.round(a, 0.0)"},
        {"-x", "-(x)"},
        {"a − b ÷ 0.25", "(a - (b / 0.25))"},
        {"999999999999999", "999999999999999.0"},
        {"1000000000000000", "1e+15"},
        {"0.1", "0.1"},
        {"sum(List Box Orders, Total) * 2", "(total(List Box Orders|Total) * 2.0)"},
    };
    for (const auto& c : cases) {
        // The caller decides how names and sums appear in the code. Here names pass unchanged, and
        // sums get a made-up form that shows both parts arrived.
        const QString code = Formula::code(
            *read(c.text).root, [](const QString& name) { return name; },
            [](const QString& list, const QString& column) { return u"total(%1|%2)"_qs.arg(list, column); });
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.text;
    }
}

// A whole name counts before a caption, and a caption before an ending of a name. So “sum” finds
// the control named Sum at 5 and not the earlier one with that caption at 0. Blanks at the ends,
// case and accents do not matter: “apfel” finds “Äpfel”.
TEST(Formula, FindsTheControlANameMeans)
{
    const QList<Formula::Candidate> candidates{
        {u"TextFieldTotal"_qs, u"Sum"_qs},    {u"LabelFirstName"_qs, std::nullopt},
        {u"TextField1"_qs, u"Net amount"_qs}, {u"Switch1"_qs, u"Äpfel"_qs},
        {u"Label2"_qs, std::nullopt},         {u"Sum"_qs, std::nullopt},
        {u"Crème"_qs, std::nullopt},          {u"TextFieldSeparate"_qs, std::nullopt},
        {u"SwitchOn"_qs, std::nullopt},
    };
    struct Case
    {
        const char* name;
        std::optional<qsizetype> index;
    };
    // “first name” fits the ending of LabelFirstName once its space is gone. “1” fits the endings
    // of both TextField1 and Switch1, and the first in the list wins.
    const Case cases[] = {
        {"total", 0},
        {"first name", 1},
        {"  NET AMOUNT\t", 2},
        {"apfel", 3},
        {"sum", 5},
        {"CREME", 6},
        {"label2", 4},
        {"Nothing", std::nullopt},
        {"abel first", std::nullopt},
        // An ending counts only where a word of the name begins.
        {"rate", std::nullopt},
        {"n", std::nullopt},
        {"on", 8},
        {"1", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formula::resolveReference(QString::fromUtf8(c.name), candidates), c.index) << c.name;
}

// Runs the same lookup on real controls, whose caption comes from a different property depending
// on the kind. The button is not found by its text, so “discount” gives none.
TEST(Formula, FindsControlsByNameOrCaption)
{
    const QList<std::shared_ptr<KelvasterObject>> objects{
        std::make_shared<KButton>(u"Button1"_qs, u"Discount"_qs),
        std::make_shared<KLabel>(u"LabelFirstName"_qs, QString()),
        std::make_shared<KTextArea>(u"TextArea1"_qs, QString(), u"Remarks"_qs),
        std::make_shared<KPicker>(u"Picker1"_qs, QStringList(), u"Größe"_qs),
        std::make_shared<KSwitch>(u"Switch1"_qs, u"Urgent"_qs),
        std::make_shared<KTextField>(u"TextFieldTotal"_qs, QString(), u"Net"_qs),
    };
    struct Case
    {
        const char* name;
        int index; // -1: none
    };
    const Case cases[] = {{"remarks", 2}, {"GROßE", 3},      {"urgent", 4},   {"net", 5},
                          {"total", 5},   {"first name", 1}, {"discount", -1}};
    for (const auto& c : cases) {
        const auto found = Formula::resolveReference(QString::fromUtf8(c.name), objects);
        // Compares pointers: the object found must be the very one in the list, or null.
        EXPECT_EQ(found, c.index < 0 ? nullptr : objects[c.index]) << c.name;
    }
}

// The fields and variables overlap on purpose. Rate is both a control and a variable, and Base is
// both a variable and the ending of a control's name, so each result shows which step came first.
TEST(Formula, ANameMeansAnInputThenANamedControlThenAVariableThenAnEnding)
{
    const QUuid screen = QUuid::createUuid();
    const QUuid module = QUuid::createUuid();
    const QList<std::shared_ptr<KelvasterObject>> fields{
        std::make_shared<KTextField>(u"Rate"_qs, QString()),
        std::make_shared<KTextField>(u"TextFieldBase"_qs, QString()),
        std::make_shared<KTextField>(u"TextFieldTotal"_qs, QString()),
    };
    const auto variable = [](const QString& name, VariableScope scope) {
        return ProjectVariable{.name = name, .scope = scope};
    };
    // Tip belongs to a screen with a fresh id, so it is out of reach from the screen asked about
    // and the name means nothing there.
    const QList<ProjectVariable> variables{variable(u"Rate"_qs, VariableScope::module(module)),
                                           variable(u"Base"_qs, VariableScope::module(module)),
                                           variable(u"Tip"_qs, VariableScope::screen(QUuid::createUuid()))};
    // Reduces the answer to one text that carries its type, so a control and a variable of the
    // same name cannot be confused.
    const auto meaning = [&](const char* name) {
        const auto found = Formula::meaningOf(QString::fromUtf8(name), {u"Amount"_qs}, fields, screen, module, variables);
        if (found.input) return u"input "_qs + *found.input;
        if (found.control) return u"control "_qs + found.control->name;
        if (found.variable) return u"variable "_qs + found.variable->name;
        return u"nothing"_qs;
    };
    EXPECT_EQ(meaning(" amount "), u"input Amount"_qs);
    EXPECT_EQ(meaning("rate"), u"control Rate"_qs);
    EXPECT_EQ(meaning("Base"), u"variable Base"_qs);
    EXPECT_EQ(meaning("total"), u"control TextFieldTotal"_qs);
    EXPECT_EQ(meaning("Tip"), u"nothing"_qs);
}

// Characters that are no part of a number are skipped, not refused, so “1e5” reads as 15 and a
// text without ASCII digits as 0. A minus counts only before the first digit or separator: “12-”
// is 12 and “.-5” is 0.5.
TEST(Formula, ReadsNumbersLeniently)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // If point and comma both occur, the later kind marks the decimals: “1.240,50” is 1240.5 and
    // “1,234.5” is 1234.5. If only one kind occurs, its first mark does and further ones are
    // dropped, so “1.234.567” is 1.234567.
    const Case cases[] = {
        {"1.240,50", 1240.5},
        {"280.25", 280.25},
        {"1,5", 1.5},
        {"1.234.567", 1.234567},
        {"-12 kg", -12},
        {"12-", 12},
        {"abc", 0},
        {"", 0},
        {"1e5", 15},
        {"€ 1.234,56", 1234.56},
        {"½", 0},
        {"٣", 0},
        {"-.5", -0.5},
        {".-5", 0.5},
        {"1,234.5", 1234.5},
        {"  -7,25 €", -7.25},
        {"-3\r\n4", -34},
        {"reading of a long cell past any small buffer that the reader keeps: 1.234,5 kg net", 1234.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Formula::readNumber(QString::fromUtf8(c.text)), c.value) << c.text;
        const QByteArrayView bytes(c.text);
        // The byte reader must agree with the text reader wherever the input is pure ASCII.
        // Without the cast, a signed char of 0x80 or more would be negative and pass the test.
        if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) < 0x80; })) {
            EXPECT_DOUBLE_EQ(Formula::readAsciiNumber(bytes), c.value) << c.text;
        }
    }

    // A minus without digits gives negative zero. It compares equal to 0.0, so the sign has to be
    // checked separately.
    const double loneMinus = Formula::readNumber(u"-");
    EXPECT_EQ(loneMinus, 0.0);
    EXPECT_TRUE(std::signbit(loneMinus));
}

// The value is rounded straight to the scale of the column. An integer column ignores the scale,
// so -2.5 becomes -3, and a decimal column fills up with zeros, so 7 at scale 6 becomes 7.000000.
// The 1.005 that round takes down to 1 is written as 1.01 here.
TEST(Formula, WritesResultsIntoNumberColumnsRoundedOnce)
{
    const std::tuple<double, ColumnType, qint64, const char*> cases[] = {
        {2.495, ColumnType::integer, 2, "2"},   // not 2.50 first, and then 3
        {-2.5, ColumnType::integer, 0, "-3"},
        {2.675, ColumnType::decimal, 3, "2.675"},
        {1.0049, ColumnType::decimal, 3, "1.005"},
        {1.005, ColumnType::amount, 2, "1.01"},
        {7.0, ColumnType::decimal, 6, "7.000000"},
        {1e17, ColumnType::amount, 2, "100000000000000000.00"}, // too big for its cents: as numberText writes it
        {1e13, ColumnType::decimal, 6, "10000000000000"},
    };
    for (const auto& [value, type, scale, text] : cases)
        EXPECT_EQ(Formula::numberText(value, type, scale), QString::fromUtf8(text)) << text;
    // A formula without a value gives an empty text, not a zero.
    EXPECT_EQ(Formula::resultText(std::nullopt), QString());
    EXPECT_EQ(Formula::resultText(2.5), u"2.50"_qs);
}

TEST(Formula, WritesNumbersInOneForm)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Whole numbers below 1e15 in size are written without decimals, the rest with two. Halves are
    // judged by the decimal form, so 1.005 gives 1.01 and 0.995 gives 1.00. A result of zero loses
    // its sign: -0.001 is written as 0.00.
    const Case cases[] = {
        {3.0, "3"},
        {-3.0, "-3"},
        {-0.0, "0"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000.00"},
        {1e20, "100000000000000000000.00"},
        {0.1 + 0.2, "0.30"},
        {1.005, "1.01"},
        {-1.005, "-1.01"},
        {2.5, "2.50"},
        {0.05, "0.05"},
        {0.995, "1.00"},
        {1234.5678, "1234.57"},
        {-0.001, "0.00"},
        {99.995, "100.00"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::nan(""), "nan"},
    };
    // A default QLocale is a copy of the current default, kept to be put back at the end. The
    // default holds for the whole process and would otherwise reach the tests that run later.
    const QLocale saved;
    // German writes a decimal comma, so the points expected above show that the text does not
    // follow the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases)
        EXPECT_EQ(Formula::numberText(c.value), QString::fromUtf8(c.text)) << c.text;
    QLocale::setDefault(saved);
}
