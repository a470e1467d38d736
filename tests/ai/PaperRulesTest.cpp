/*
 * Checks how lines of text from a sheet become a Paper by fixed rules, and how a model's reading
 * is then merged in. readByRules goes through the lines in order, with tabs between cells, and
 * makes each one a title, a field, a table header or a row; blank and signature lines vanish, and
 * what fits nowhere is kept as a leftover. mergeModelReading starts from such a Paper and accepts
 * only what the same lines confirm. The checks compare whole Papers, so a line that ends up in the
 * wrong place fails as well.
 */
#include "ai/PaperToApp.h"

#include "ai/PaperSupport.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::PaperToApp;

namespace {

// Names the type of the nested braces, so that they are read as a list of rows and not matched to
// another constructor.
QList<QStringList> rows(std::initializer_list<QStringList> list)
{
    return QList<QStringList>(list);
}

} // namespace

TEST(PaperRulesTest, SmallTextRules)
{
    // Colons, dots and spaces at the ends go, and double spaces inside shrink to one. Text in
    // capitals is rewritten word by word, but a short one such as PLZ stays, since it may be an
    // abbreviation; DR is lowered because the text as a whole is longer.
    const std::pair<const char16_t*, const char16_t*> tidied[] = {
        {u"FIRST NAME:", u"First Name"},
        {u"2024", u"2024"},
        {u"name", u"Name"},
        {u"PLZ", u"PLZ"},
        {u"e-Mail", u"E-Mail"},
        {u"", u""},
        {u" .Kunde.: ", u"Kunde"},
        {u"ÄRZTIN  DR", u"Ärztin Dr"},
        {u"über", u"Über"},
        {u"...", u""},
    };
    test::expectEach(tidied, tidyCaption);

    // Currency signs, separators and spaces may stand around the digits, and digits of other
    // scripts count, as the two Arabic-Indic ones show. A letter or a plus sign rules the text
    // out.
    const std::pair<const char16_t*, bool> numbers[] = {
        {u"1.234,50 €", true}, {u"-12", true}, {u"-", true}, {u"$ 3", true}, {u"\u0663\u0662", true},
        {u"12a", false},       {u"€", false},  {u"", false}, {u"1 2", true}, {u"+1", false},
    };
    test::expectEach(numbers, looksLikeNumber);

    // Every row ends up as wide as the header: missing cells are added empty and surplus ones are
    // cut from the end.
    EXPECT_EQ(padRow({u"a"_qs}, 3), (QStringList{u"a"_qs, QString(), QString()}));
    EXPECT_EQ(padRow({u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}, 3), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
}

TEST(PaperRulesTest, FormsBecomePapers)
{
    // The two captions lie on either side of the limit: 40 characters still make a field, 41 leave
    // the whole line as a leftover.
    const QString longCaption = QString(41, u'a') + u": x"_qs;
    const QString longestCaption = QString(40, u'b') + u": y"_qs;
    struct Case
    {
        const char* what;
        QStringList lines;
        Paper paper;
    };
    // The members of Paper are given in the order title, fields, table columns, table rows,
    // leftovers. With three columns, a row of two cells is padded and one of four is cut, but one
    // of five ends the table, and a later line that would have fitted is then a leftover. A
    // caption needs more than one letter, so "A: value" is no field. Once a title is set, a
    // further heading in capitals is left over.
    const Case cases[] = {
        {"no lines", {}, Paper{}},
        {"only blank lines", {u""_qs, u" \t\u00A0"_qs}, Paper{}},
        {"a heading in capitals, then captions",
         {u"RECHNUNG"_qs, u"Kunde: Meier"_qs, u"  Datum:12.3.24 "_qs},
         Paper{u"Rechnung"_qs, {{u"Kunde"_qs, u"Meier"_qs}, {u"Datum"_qs, u"12.3.24"_qs}}, {}, {}, {}}},
        {"a heading after a field must be in capitals",
         {u"Kunde: Meier"_qs, u"Rechnung"_qs, u"LIEFERSCHEIN"_qs, u"AUFTRAG"_qs},
         Paper{u"Lieferschein"_qs, {{u"Kunde"_qs, u"Meier"_qs}}, {}, {}, {u"Rechnung"_qs, u"AUFTRAG"_qs}}},
        {"a caption read before goes on to the title test",
         {u"Kunde: Meier"_qs, u"Kunde: Schulz"_qs, u"KUNDE: SCHULZ"_qs},
         Paper{u"Kunde: Schulz"_qs, {{u"Kunde"_qs, u"Meier"_qs}}, {}, {}, {u"Kunde: Schulz"_qs}}},
        {"a caption and its value in two cells, a caption in capitals, an empty value",
         {u"Name:\tAnna"_qs, u"FIRST NAME: Jo"_qs, u"Bemerkungen: "_qs, u": value"_qs, u"A: value"_qs},
         Paper{u"Form"_qs,
               {{u"Name"_qs, u"Anna"_qs}, {u"First Name"_qs, u"Jo"_qs}, {u"Bemerkungen"_qs, QString()}},
               {},
               {},
               {u": value"_qs, u"A: value"_qs}}},
        {"a caption of 40 characters at most",
         {longestCaption, longCaption},
         Paper{u"Form"_qs, {{u"B"_qs + QString(39, u'b'), u"y"_qs}}, {}, {}, {longCaption}}},
        {"a table: short rows padded, a line of too many cells ends it",
         {u"Artikel\tMenge\tPreis"_qs, u"Äpfel\t3\t1,50"_qs, u"Birnen\t2"_qs, u"Kirschen\t1\t2,00\t9\t7"_qs,
          u"Äpfel\t3\t1,50"_qs, u"Summe: 7,50"_qs},
         Paper{u"Form"_qs,
               {{u"Summe"_qs, u"7,50"_qs}},
               {u"Artikel"_qs, u"Menge"_qs, u"Preis"_qs},
               rows({{u"Äpfel"_qs, u"3"_qs, u"1,50"_qs}, {u"Birnen"_qs, u"2"_qs, QString()}}),
               {u"Kirschen\t1\t2,00\t9\t7"_qs, u"Äpfel\t3\t1,50"_qs}}},
        {"signature lines and blank lines are dropped and do not end a table",
         {u"POS\tARTIKEL\tMENGE"_qs, u"1\tÄpfel\t3"_qs, u"Ort, Datum ____"_qs, u""_qs,
          u"Unterschrift des Kunden"_qs, u"Customer SIGNATURE"_qs, u"2\tBirnen\t1\t9"_qs},
         Paper{u"Form"_qs,
               {},
               {u"POS"_qs, u"Artikel"_qs, u"Menge"_qs},
               rows({{u"1"_qs, u"Äpfel"_qs, u"3"_qs}, {u"2"_qs, u"Birnen"_qs, u"1"_qs}}),
               {}}},
        {"a row needs a number; a header no number and short cells; only one table",
         {u"Datum\tStunden\tEine Tätigkeit von vielen Stunden"_qs, u"Datum\t8\tBeschreibung"_qs,
          u"Tag\tStunden\tTätigkeit"_qs, u"Montag\tacht\tputzen"_qs, u"Dienstag\t8\tputzen"_qs,
          u"Kunde\tOrt\tTelefon"_qs},
         Paper{u"Form"_qs,
               {},
               {u"Tag"_qs, u"Stunden"_qs, u"Tätigkeit"_qs},
               {},
               {u"Datum\tStunden\tEine Tätigkeit von vielen Stunden"_qs, u"Datum\t8\tBeschreibung"_qs,
                u"Montag\tacht\tputzen"_qs, u"Dienstag\t8\tputzen"_qs, u"Kunde\tOrt\tTelefon"_qs}}},
        {"a line of three captioned cells is a header, not a field",
         {u"Name: a\tOrt: b\tTel: c"_qs},
         Paper{u"Form"_qs, {}, {u"Name: a"_qs, u"Ort: b"_qs, u"Tel: c"_qs}, {}, {}}},
        {"a field ends a table",
         {u"Artikel\tMenge\tPreis"_qs, u"Summe: 3"_qs, u"Äpfel\t3\t1,50"_qs},
         Paper{u"Form"_qs,
               {{u"Summe"_qs, u"3"_qs}},
               {u"Artikel"_qs, u"Menge"_qs, u"Preis"_qs},
               {},
               {u"Äpfel\t3\t1,50"_qs}}},
    };
    // The description is printed on failure, as the cases have no other name.
    for (const Case& c : cases)
        EXPECT_EQ(readByRules(c.lines), c.paper) << c.what;
}

TEST(PaperRulesTest, TheModelAddsOnlyWhatTheLinesBearOut)
{
    // The reading each case starts from. It is const, so no case can change what the next one
    // sees.
    const Paper rules{u"Form"_qs, {{u"Kunde"_qs, u"Meier"_qs}}, {}, {}, {u"Lieferschein Nr 5"_qs}};
    // Each line confirms or refuses something: TELEFON has its colon after a space, Fax has none,
    // and Unterschrift has one but marks a signature. Artikel and Menge occur in one line, Preis
    // in none.
    const QStringList lines{u"Lieferschein Nr 5"_qs, u"Kunde: Meier"_qs,  u"TELEFON : 0301"_qs,
                            u"Fax 0302"_qs,          u"Artikel Menge"_qs, u"Unterschrift:"_qs};
    struct Case
    {
        const char* what;
        QString title;
        QList<Field> fields;
        QStringList columns;
        Paper paper;
    };
    Paper titled = rules;
    titled.title = u"Lieferschein"_qs;
    Paper phoned = rules;
    // Only the caption is tidied; the example keeps its spaces. The paper prints TELEFON, so the
    // caption is looked up without regard to case.
    phoned.fields.append({u"Telefon"_qs, u" 0301 "_qs});
    Paper twice = rules;
    // KUNDE is refused elsewhere because the rules already read Kunde, but both Telefon fields
    // come in: each is compared with the fields of the rules, not with those added just before.
    twice.fields += QList<Field>{{u"Telefon"_qs, u"1"_qs}, {u"Telefon"_qs, u"2"_qs}};
    Paper tabled = rules;
    // Of the four columns offered, Preis is in no line and the last is empty. The two that remain
    // are just enough; with Artikel alone no table is made.
    tabled.tableColumns = {u"Artikel"_qs, u"Menge"_qs};
    const Case cases[] = {
        {"nothing", QString(), {}, {}, rules},
        {"a title the lines hold, tidied", u"LIEFERSCHEIN"_qs, {}, {}, titled},
        {"a title the lines do not hold", u"Rechnung"_qs, {}, {}, rules},
        {"a caption printed with a colon, tidied, the example unchanged",
         QString(),
         {{u" Telefon: "_qs, u" 0301 "_qs}},
         {},
         phoned},
        {"captions without a colon on the paper, known or signatures are dropped",
         QString(),
         {{u"Fax"_qs, u"0302"_qs},
          {u"KUNDE"_qs, u"Schulz"_qs},
          {u"Unterschrift"_qs, QString()},
          {u"..."_qs, QString()},
          {u"Lieferschein"_qs, QString()}},
         {},
         rules},
        {"model fields are measured against the rules only",
         QString(),
         {{u"Telefon"_qs, u"1"_qs}, {u"telefon"_qs, u"2"_qs}},
         {},
         twice},
        {"columns the lines hold, at least two, tidied",
         QString(),
         {},
         {u"artikel"_qs, u"Menge"_qs, u"Preis"_qs, QString()},
         tabled},
        {"a single column the lines hold", QString(), {}, {u"Artikel"_qs, u"Preis"_qs}, rules},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mergeModelReading(rules, c.title, c.fields, c.columns, lines), c.paper) << c.what;

    // A table the rules read stays, and a model field named like one of its columns is dropped.
    const Paper withTable{u"Form"_qs, {}, {u"Artikel"_qs, u"Menge"_qs, u"Preis"_qs}, {}, {}};
    // "Menge: 3" would confirm the field, and the last line both new columns. Only the table that
    // was already read keeps them out.
    const QStringList tableLines{u"Artikel\tMenge\tPreis"_qs, u"Menge: 3"_qs, u"Farbe\tGröße"_qs};
    EXPECT_EQ(mergeModelReading(withTable, QString(), {{u"Menge"_qs, u"3"_qs}}, {u"Farbe"_qs, u"Größe"_qs},
                                tableLines),
              withTable);
}
