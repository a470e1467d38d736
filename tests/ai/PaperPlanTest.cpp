/*
 * Checks how a Paper, meaning a title, captioned fields and perhaps a table, is turned into an
 * AIDesigner::Plan with its tables and screens. The rules for names, dates and line columns are
 * tried alone first. Then one full paper is compared with a plan stored as a fixture, and after
 * that come papers with parts missing. planOf makes the plans, and the small helpers reduce them
 * to lists of text that a check can compare.
 */
#include "ai/PaperToApp.h"
#include "support/Fixtures.h"

#include "ai/PaperSupport.h"
#include "support/QStringPrinting.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::PaperToApp;
using AIDesigner::Plan;

namespace {

// A missing plan is recorded as a failure but does not stop the test; the caller goes on with an
// empty Plan. Callers therefore read lists with value(), which gives a default when the index is
// out of range, or assert the size before using [].
Plan planOf(const Paper& paper)
{
    auto made = plan(paper);
    EXPECT_TRUE(made.has_value());
    return made.value_or(Plan{});
}

QStringList screenNames(const Plan& plan)
{
    QStringList names;
    for (const Plan::Screen& screen : plan.screens)
        names.append(screen.name);
    return names;
}

// A button is a field of its screen too, so a save button turns up in this list after the input
// fields.
QStringList fieldNames(const Plan::Screen& screen)
{
    QStringList names;
    for (const Plan::Field& field : screen.fields)
        names.append(field.name);
    return names;
}

// Each column reads as name, space and type, such as "A1 Number", in the order of the table.
QStringList columnTexts(const Plan::Table& table)
{
    QStringList texts;
    for (const Plan::Table::Column& column : table.columns)
        texts.append(column.name + u' ' + column.type);
    return texts;
}

} // namespace

TEST(PaperPlanTest, NamesDatesAndLineColumns)
{
    // Anything but letters and digits separates words, and each word starts with a capital:
    // "e-mail adresse" gives EMailAdresse. Umlauts and ß are spelled out, while é stays. When
    // nothing is left the name is Form, so that a name is never empty.
    const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"Lieferschein Nr.", u"LieferscheinNr"},
        {u"Straße", u"Strasse"},
        {u"---", u"Form"},
        {u"größe über ÖL", u"GroesseUeberOeL"},
        {u"e-mail adresse", u"EMailAdresse"},
        {u"Café 2", u"Café2"},
        {u"", u"Form"},
    };
    test::expectEach(names, nameFromCaption);

    // The day comes before the month, also with slashes, so 5/11/2023 is the fifth of November.
    // Day and month are padded to two digits and the year 24 becomes 2024. Text that does not
    // split into three numbers comes back unchanged, such as 1.a.2024.
    const std::pair<const char16_t*, const char16_t*> dates[] = {
        {u"12.3.24", u"2024-03-12"},    {u"5/11/2023", u"2023-11-05"}, {u"2024-03-12", u"2024-03-12"},
        {u"12.03.2024", u"2024-03-12"}, {u"3.12.99", u"2099-12-03"},   {u"1.2", u"1.2"},
        {u"1.a.2024", u"1.a.2024"},     {u"1..2.2024", u"2024-02-01"}, {u"+1.-2.2024", u"2024--2-01"},
    };
    test::expectEach(dates, isoDate);

    const QList<QStringList> rows{{u"Äpfel"_qs, u"3"_qs}, {u"Birnen"_qs}};
    // The index picks the cells that decide the type; the caption only gives the name.
    EXPECT_EQ(lineColumn(0, u"Artikel"_qs, rows),
              (QJsonObject{{u"name"_qs, u"Artikel"_qs}, {u"type"_qs, u"Text"_qs}}));
    EXPECT_EQ(lineColumn(1, u"Menge"_qs, rows).value(u"type"_qs), u"Text"_qs); // the second row has no cell
    // Number needs a cell that looks like a number in each row; separators and a currency sign are
    // allowed.
    EXPECT_EQ(lineColumn(1, u"Menge"_qs, {{u"a"_qs, u"3"_qs}, {u"b"_qs, u"1.000,5 €"_qs}}).value(u"type"_qs),
              u"Number"_qs);
    // Without rows nothing speaks for a number, so even Menge stays text.
    EXPECT_EQ(lineColumn(0, u"Menge"_qs, {}).value(u"type"_qs), u"Text"_qs);
}

TEST(PaperPlanTest, APaperWithATableBecomesTheWholePlan)
{
    const Paper paper{
        u"Lieferschein"_qs,
        {{u"Kunde"_qs, u"Meier"_qs}, {u"Datum"_qs, u"12.3.24"_qs}, {u"Betrag"_qs, u"12,50 €"_qs}},
        {u"Artikel"_qs, u"Menge"_qs, u"Preis"_qs},
        {{u"Äpfel"_qs, u"3"_qs, u"1,50"_qs}, {u"Birnen"_qs, u"2"_qs, QString()}},
        {u"Seite 1"_qs}};
    // The fixture is read by the designer's own readPlan, so two Plans are compared and the layout
    // of the JSON does not matter.
    const auto expected = AIDesigner::readPlan(
        test::readFile(kv::test::fixtures(u"/ai/lieferschein-paper-plan.json")));
    ASSERT_TRUE(expected.has_value());
    const Plan made = planOf(paper);
    EXPECT_EQ(made, *expected) << AIDesigner::planTextForModel(made).toStdString();

    // Without the table: two screens, one tab, and the summary says nothing of a table.
    Paper plain = paper;
    // The columns have to go as well: a header without rows is still enough for a table of lines,
    // as the paper Stunden below shows.
    plain.tableColumns.clear();
    plain.tableRows.clear();
    const Plan small = planOf(plain);
    EXPECT_EQ(screenNames(small), (QStringList{u"ScreenLieferscheinList"_qs, u"ScreenNewLieferschein"_qs}));
    EXPECT_EQ(small.tables.size(), 1);
    EXPECT_EQ(small.summary, u"Made from a photographed Lieferschein: 3 fields."_qs);
    // The first two screens must equal those of the full plan, so a table on the paper only adds
    // screens and leaves these as they are.
    EXPECT_EQ(small.screens.value(0), expected->screens.value(0));
    EXPECT_EQ(small.screens.value(1), expected->screens.value(1));
}

TEST(PaperPlanTest, ShapesOfPapers)
{
    // Every example empty: no sample row, every column text; a date first makes no field required.
    const Plan blank =
        planOf(Paper{u"---"_qs, {{u"Datum"_qs, QString()}, {u"Name"_qs, QString()}}, {}, {}, {}});
    ASSERT_EQ(blank.tables.size(), 1);
    EXPECT_TRUE(blank.tables[0].rows.isEmpty());
    EXPECT_EQ(columnTexts(blank.tables[0]), (QStringList{u"Datum Text"_qs, u"Name Text"_qs}));
    // The example decides the type, not the caption. Datum has no example here, so it is a text
    // field, and as the first field it is required.
    EXPECT_EQ(blank.screens.value(1).fields.value(0).required, true);
    EXPECT_FALSE(blank.screens.value(1).fields.value(0).placeholder.has_value()); // blank reads as none
    // A title without letters or digits names things "Form" but is shown as it is.
    EXPECT_EQ(blank.name, u"---"_qs);
    EXPECT_EQ(screenNames(blank), (QStringList{u"ScreenFormList"_qs, u"ScreenNewForm"_qs}));
    EXPECT_EQ(blank.screens.value(0).title, u"---"_qs);
    EXPECT_EQ(blank.screens.value(1).title, u"New ---"_qs);
    EXPECT_EQ(blank.summary, u"Made from a photographed ---: 2 fields."_qs);

    const Plan dated =
        planOf(Paper{u"Zeit"_qs, {{u"Tag"_qs, u"1.2.2024"_qs}, {u"Ort"_qs, u"x"_qs}}, {}, {}, {}});
    EXPECT_EQ(dated.screens.value(1).fields.value(0).kind, u"DatePicker"_qs);
    // The first field is a date and not required, and the requirement does not pass on to the
    // second field.
    EXPECT_EQ(dated.screens.value(1).fields.value(1).required, false);
    EXPECT_EQ(dated.tables.value(0).rows, (QList<QStringList>{{u"2024-02-01"_qs, u"x"_qs}}));

    // Five fields: the list shows the first three, the new-record screen has all five and its button.
    Paper five{u"Auftrag"_qs, {}, {}, {}, {}};
    // "1.2.3" is given to each field, so they differ only by caption. E-5 loses its hyphen in the
    // field name TextFieldE5.
    for (const char16_t* caption : {u"A1", u"B2", u"C3", u"D4", u"E-5"})
        five.fields.append({QString::fromUtf16(caption), u"1.2.3"_qs});
    const Plan many = planOf(five);
    EXPECT_EQ(many.screens.value(0).fields.value(0).columns, (QStringList{u"A1"_qs, u"B2"_qs, u"C3"_qs}));
    EXPECT_EQ(fieldNames(many.screens.value(1)),
              (QStringList{u"TextFieldA1"_qs, u"TextFieldB2"_qs, u"TextFieldC3"_qs, u"TextFieldD4"_qs,
                           u"TextFieldE5"_qs, u"ButtonSaveAuftrag"_qs}));
    // '1.2.3' is no date (a year has two digits at least), but it looks like a number.
    EXPECT_EQ(columnTexts(many.tables.value(0)).value(0), u"A1 Number"_qs);
    EXPECT_EQ(many.summary, u"Made from a photographed Auftrag: 5 fields."_qs);

    // Only a table of six columns and no rows: a main table without columns, a list of four.
    const Plan lines =
        planOf(Paper{u"Stunden"_qs, {}, {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs, u"E-Mail"_qs}, {}, {}});
    // Both tables are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(lines.tables.size(), 2);
    EXPECT_TRUE(lines.tables[0].columns.isEmpty());
    EXPECT_EQ(lines.tables[1].name, u"StundenLines"_qs);
    EXPECT_EQ(columnTexts(lines.tables[1]).value(5), u"EMail Text"_qs);
    EXPECT_EQ(lines.screens.value(2).fields.value(0).columns,
              (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}));
    // The screen for a new record is made even when the paper has no fields, and then holds just
    // its button.
    EXPECT_EQ(fieldNames(lines.screens.value(1)), (QStringList{u"ButtonSaveStunden"_qs}));
    // The caption keeps the paper's spelling, E-Mail, while the column is named EMail.
    EXPECT_EQ(lines.screens.value(3).fields.value(5).caption, u"E-Mail"_qs);
    EXPECT_EQ(lines.summary, u"Made from a photographed Stunden: 0 fields and a table with 6 columns."_qs);

    // One field; two captions giving one name are not made unique.
    const Plan twins =
        planOf(Paper{u"Kontakt"_qs, {{u"E-Mail"_qs, u"a@b"_qs}, {u"E Mail"_qs, u""_qs}}, {}, {}, {}});
    EXPECT_EQ(columnTexts(twins.tables.value(0)), (QStringList{u"EMail Text"_qs, u"EMail Text"_qs}));
    // A single field is counted in the singular.
    EXPECT_EQ(planOf(Paper{u"X"_qs, {{u"Name"_qs, u"a"_qs}}, {}, {}, {}}).summary,
              u"Made from a photographed X: 1 field."_qs);
}
