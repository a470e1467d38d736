/*
 * Checks how form fields find their columns, first for a single field, then for a whole form, then
 * for a list with its own headings and a table behind it. A field is matched by its caption and
 * then by its name; a form of which no entry matches pairs its text fields with the columns by
 * position. The last test covers the filling up of short rows for display. Results are optional
 * indexes, which shown turns into text for the comparisons.
 */
#include "core/models/records/FormColumns.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Text lets a single expected string stand for an index or for none, and makes a failure readable.
QString shown(std::optional<qsizetype> index)
{
    return index ? QString::number(*index) : u"none"_qs;
}

// The caption is tried first, trimmed and without regard to case, against the whole column text.
// Failing that, the column without its spaces must equal the name or an ending of it. An ending
// has to begin a word, that is with a capital or a digit: “Name” fits customerName but not
// username or first_name.
TEST(FormColumns, ColumnIndexForField)
{
    struct Case
    {
        const char* name;
        QString caption;
        QString field;
        QStringList columns;
        QString expected;
    };
    // The first fitting column wins, not the longest: for lastName both “Name” and “Last Name”
    // fit, and either order gives 0. A column of spaces must be skipped, as without its spaces it
    // would be an empty ending that fits any name.
    const Case cases[] = {
        {"caption ignores case and blanks", u"  customer\t"_qs, u"x"_qs, {u"Id"_qs, u"Customer"_qs}, u"1"_qs},
        {"column text is not trimmed", u"Customer"_qs, u"x"_qs, {u" Customer "_qs}, u"none"_qs},
        {"first of two equal columns", u"name"_qs, u"x"_qs, {u"NAME"_qs, u"Name"_qs}, u"0"_qs},
        {"blank caption skips to the name", u"   "_qs, u"customerName"_qs, {u"Id"_qs, u"Name"_qs}, u"1"_qs},
        {"caption missing, name still tried", u"Phone"_qs, u"zoruriNumber"_qs, {u"Number"_qs}, u"0"_qs},
        {"first fitting column wins", {}, u"lastName"_qs, {u"Name"_qs, u"Last Name"_qs}, u"0"_qs},
        {"longer column first", {}, u"lastName"_qs, {u"Last Name"_qs, u"Name"_qs}, u"0"_qs},
        {"spaces removed, key is the name", {}, u"email"_qs, {u"E mail"_qs}, u"0"_qs},
        {"hyphen stays", {}, u"email"_qs, {u"E-mail"_qs}, u"none"_qs},
        {"lower-case start of ending", {}, u"username"_qs, {u"Name"_qs}, u"none"_qs},
        {"underscore counts for nothing", {}, u"first_name"_qs, {u"Name"_qs}, u"none"_qs},
        {"digit begins a word", {}, u"address2"_qs, {u"2"_qs}, u"0"_qs},
        {"camel case with a spaced column", {}, u"customerName"_qs, {u"Customer Name"_qs}, u"0"_qs},
        {"column of spaces is passed over", {}, u"x"_qs, {u"   "_qs, u"X"_qs}, u"1"_qs},
        {"no columns", u"Name"_qs, u"name"_qs, {}, u"none"_qs},
        {"umlaut ending", {}, u"kundenÄrger"_qs, {u"Ärger"_qs}, u"0"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(columnIndexForField(c.caption, c.field, c.columns)), c.expected) << c.name;
}

// Forms are paired one after the other, often the same form again: every pairing, asked in either
// order, answers for its own entries and columns.
TEST(FormColumns, RecordColumnsPairEachFormWithItsColumns)
{
    struct Case
    {
        const char* name;
        QList<FormEntry> entries;
        QStringList columns;
        QString expected;
    };
    const QList<FormEntry> named{{{}, u"customerName"_qs, true}, {{}, u"phone"_qs, true}};
    // Pairing by position happens only if no entry found a column. In the second case customerName
    // finds column 1, so phone stays without one although column 0 is free. By position only text
    // fields count: a gets 0, b is passed over and c gets 1. Text fields beyond the last column
    // get none.
    const Case cases[] = {
        {"each by its name", named, {u"Phone"_qs, u"Name"_qs}, u"1 0"_qs},
        {"the same form, other columns", named, {u"Id"_qs, u"Customer Name"_qs}, u"1 none"_qs},
        {"none named: text fields by place", {{{}, u"a"_qs, true}, {{}, u"b"_qs, false}, {{}, u"c"_qs, true}},
         {u"X"_qs, u"Y"_qs}, u"0 none 1"_qs},
        {"more text fields than columns", {{{}, u"a"_qs, true}, {{}, u"b"_qs, true}}, {u"X"_qs}, u"0 none"_qs},
        {"only the kind differs", {{{}, u"a"_qs, false}, {{}, u"b"_qs, true}}, {u"X"_qs}, u"none 0"_qs},
        {"a caption names a column", {{u"Phone"_qs, u"a"_qs, true}, {{}, u"b"_qs, true}}, {u"X"_qs, u"phone"_qs},
         u"1 none"_qs},
    };
    const auto pairing = [](const Case& c) {
        QStringList at;
        for (const auto& index : recordColumnsOf(c.entries, c.columns)) at.append(shown(index));
        return at.join(u' ');
    };
    for (const auto& c : cases)
        EXPECT_EQ(pairing(c).toStdString(), c.expected.toStdString()) << c.name;
    // The same entries occur above with different columns, so an answer kept from an earlier call
    // and picked by the entries alone would fail here or in the loop before.
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
        EXPECT_EQ(pairing(*c).toStdString(), c->expected.toStdString()) << c->name << ", asked again";
        EXPECT_EQ(pairing(*c).toStdString(), c->expected.toStdString()) << c->name << ", asked twice in a row";
    }
}

TEST(FormColumns, HeadingIndexPrefersTheTableColumns)
{
    // Due stands at 2 in the table and at 1 in the headings, so the index tells which of the two
    // lists was used.
    const QStringList table = {u"Id"_qs, u"Title"_qs, u"Due"_qs};
    const QStringList headings = {u"Task"_qs, u"Due"_qs};
    EXPECT_EQ(shown(headingIndexForField({}, u"taskTitle"_qs, headings, table)), u"1");
    EXPECT_EQ(shown(headingIndexForField(u"Due"_qs, u"x"_qs, headings, table)), u"2");
    // With table columns present the headings are not asked, even when the table has no match:
    // “Task” is heading 0 and still gives none.
    EXPECT_EQ(shown(headingIndexForField(u"Task"_qs, u"entry"_qs, headings, table)), u"none");
    EXPECT_EQ(shown(headingIndexForField(u"Task"_qs, u"entry"_qs, headings, {})), u"0");
    EXPECT_EQ(shown(headingIndexForField(u"Due"_qs, u"entry"_qs, headings, {})), u"1");

    auto title = std::make_shared<KTextField>(u"taskTitle"_qs);
    auto due = std::make_shared<KTextField>(u"x"_qs, QString(), u"Due"_qs);
    auto other = std::make_shared<KTextField>(u"entry"_qs, QString(), u"Task"_qs);
    // The results stand in the order of the fields, with an empty entry kept for a field that has
    // no column. They agree with the single lookups above.
    const auto indexes = headingIndexesForTextFields({title, due, other}, headings, table);
    QStringList texts;
    for (const auto& index : indexes)
        texts.append(shown(index));
    EXPECT_EQ(texts, (QStringList{u"1"_qs, u"2"_qs, u"none"_qs}));
}

TEST(FormColumns, PaddedListRows)
{
    // Without headings a row is still filled up to one cell, so the empty row gets an empty
    // string. Longer rows keep their cells.
    KListBox noHeadings(u"List"_qs);
    noHeadings.columnHeadings = {};
    EXPECT_EQ(paddedListRows({{}, {u"a"_qs, u"b"_qs, u"c"_qs}}, noHeadings),
              (QList<QStringList>{{QString()}, {u"a"_qs, u"b"_qs, u"c"_qs}}));

    KListBox three(u"List"_qs);
    three.columnHeadings = {u"A"_qs, u"B"_qs, u"C"_qs};
    // Three headings fill a row of one cell with two empty ones, and a row of five is not cut to
    // three.
    EXPECT_EQ(
        paddedListRows({{u"x"_qs}, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}}, three),
        (QList<QStringList>{{u"x"_qs, QString(), QString()}, {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}}));

    // An object that is not a list box gets its rows back unchanged; here the empty row stays
    // empty.
    KCalendar calendar(u"Calendar"_qs);
    EXPECT_EQ(paddedListRows({{}, {u"x"_qs}}, calendar), (QList<QStringList>{{}, {u"x"_qs}}));
}

} // namespace
