#include "SentenceSupport.h"

#include "ai/SentenceParser.h"
#include "ai/TestSentenceClauses.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextArea.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;
namespace P = kv::TestSentenceParser;

TEST(SentenceClausesTest, SplitsAtSeparatorsButNotInsideQuotesOrWords)
{
    struct Case
    {
        QString sentence;
        QStringList clauses;
    };
    const Case cases[] = {
        {u""_qs, {}},
        {u" , und ; "_qs, {}},
        {u"When tapped: show a message"_qs, {u"show a message"_qs}},
        {u"Show the time: now"_qs, {u"Show the time: now"_qs}},
        {u"Zeige „Gespeichert, danke“ und schließe das Blatt"_qs,
         {u"Zeige \"Gespeichert, danke\""_qs, u"schließe das Blatt"_qs}},
        {u"Type “a, b” and 'x' into \"c; d\""_qs, {u"Type \"a, b\""_qs, u"'x' into \"c; d\""_qs}},
        {u"Berechne die Summe, dass alles stimmt"_qs, {u"Berechne die Summe, dass alles stimmt"_qs}},
        {u"Save the record. Then go back."_qs, {u"Save the record"_qs, u"go back."_qs}},
        {u"Undo Anderson"_qs, {u"Undo Anderson"_qs}},
        {u"Turn it on and off"_qs, {u"Turn it on off"_qs}},
        {u"Schalte das Licht an und wieder aus"_qs, {u"Schalte das Licht an wieder aus"_qs}},
        {u"on and save"_qs, {u"on"_qs, u"save"_qs}},
        {u"speichern und dann zurück, danach weiter"_qs, {u"speichern zurück"_qs, u"weiter"_qs}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SentenceParser::clauses(c.sentence), c.clauses) << c.sentence.toStdString();
}

TEST(SentenceClausesTest, QuotedTextIsTheFirstPassageAsWritten)
{
    EXPECT_EQ(SentenceParser::quotedText(u"Zeige „Hallo“ und „Welt“"_qs), u"Hallo"_qs);
    EXPECT_EQ(SentenceParser::quotedText(u"say 'Hi There'"_qs), u"Hi There"_qs);
    EXPECT_EQ(SentenceParser::quotedText(u"no quotes here"_qs), std::nullopt);
    EXPECT_EQ(SentenceParser::quotedText(u"empty \"\" quote"_qs), std::nullopt);
}

TEST(TestSentenceParserTest, ReadsActionsAndExpectations)
{
    Contacts c;
    struct Case
    {
        QString sentence;
        QStringList steps;
        QStringList unclear = {};
    };
    const Case cases[] = {
        {u""_qs, {}},
        {u"Go back"_qs, {u"back||"_qs}},
        {u"Tippe auf Zurücksetzen"_qs, {u"tap|Zurücksetzen|"_qs}},
        {u"Bestätige"_qs, {u"confirm||"_qs}},
        {u"Close the sheet"_qs, {u"dismiss||"_qs}},
        {u"Schalte Benachrichtigungen aus"_qs, {u"toggle|Benachrichtigungen|off"_qs}},
        {u"Turn on Notifications"_qs, {u"toggle|Benachrichtigungen|on"_qs}},
        {u"Der Schalter ist an"_qs, {}, {u"Der Schalter ist an"_qs}},
        {u"Wähle die zweite Zeile in der Liste Kunden"_qs, {u"selectRow|Kunden||2"_qs}},
        {u"Wähle „Anna“ aus Kunden"_qs, {u"selectRow|Kunden|Anna"_qs}},
        {u"Wähle Rot in Farbe"_qs, {u"pick|Farbe|Rot"_qs}},
        {u"Tap the list Kunden"_qs, {u"tap|Kunden||1"_qs}},
        {u"Tippe auf die Zeile 3 von Kunden"_qs, {u"tap|Kunden||3"_qs}},
        {u"tap row 2 in the list"_qs, {u"tap|Kunden||2"_qs}},
        {u"Tippe auf die zweite Zeile in der Liste"_qs, {u"tap|Kunden||2"_qs}},
        {u"An alert says \"Saved 1 record in Kunden.\""_qs, {u"expectAlert||Saved 1 record in Kunden"_qs}},
        {u"Eine Meldung nennt „Gespeichert im Kontakt“"_qs, {u"expectAlert||Gespeichert im Kontakt"_qs}},
        {u"Öffne Kontakt"_qs, {u"open|Kontakt|"_qs}},
        {u"No alert shows up"_qs, {u"expectNoAlert||"_qs}},
        {u"Eine Meldung nennt „Bitte Name ausfüllen“"_qs, {u"expectAlert||Bitte Name ausfüllen"_qs}},
        {u"An error message says Name fehlt."_qs, {u"expectAlert||Name fehlt"_qs}},
        {u"Der Knopf Speichern ist nicht aktiv"_qs, {u"expectDisabled|Speichern|"_qs}},
        {u"Speichern is not enabled"_qs, {u"expectDisabled|Speichern|"_qs}},
        {u"Speichern is enabled"_qs, {u"expectEnabled|Speichern|"_qs}},
        {u"Der Knopf Speichern ist nicht versteckt"_qs, {u"expectHidden|Speichern|"_qs}},
        {u"Summe ist sichtbar"_qs, {u"expectVisible|Summe|"_qs}},
        {u"Der Bildschirm Kontakt ist zu sehen"_qs, {u"expectScreen|Kontakt|"_qs}},
        {u"Die Liste ist leer"_qs, {u"expectRowCount|Kunden||0"_qs}},
        {u"Das Feld Name ist leer"_qs, {u"expectEmpty|Name|"_qs}},
        {u"Das Feld Name ist nicht leer"_qs, {u"expectText|Name|nicht leer"_qs}},
        {u"Die Tabelle Kunden hat 3 Zeilen"_qs, {u"expectTableCount|Kunden||3"_qs}},
        {u"Die Tabelle Kundenkarten ist leer"_qs, {u"expectTableCount|Kundenkarten||0"_qs}},
        {u"Die Tabelle Kunden enthält „Anna“ nicht"_qs, {u"expectTableContains|Kunden|Anna"_qs}},
        {u"Name zeigt Anna Berg."_qs, {u"expectText|Name|Anna Berg"_qs}},
        {u"Die Liste zeigt Anna"_qs, {u"expectRowContains|Kunden|Anna"_qs}},
        {u"Dann zeigt die Liste Anna Berg"_qs, {u"expectRowContains|Kunden|Anna Berg"_qs}},
        {u"Tippe auf Neu, dann zeigt die Liste Anna"_qs, {u"tap|ButtonNeu|"_qs, u"expectRowContains|Kunden|Anna"_qs}},
        {u"„Anna“ steht nicht in der Liste"_qs, {u"expectRowMissing|Kunden|Anna"_qs}},
        {u"Anna steht in der Liste"_qs, {u"expectRowContains|Kunden|Anna"_qs}},
        {u"Das Wetter ist schön"_qs, {}, {u"Das Wetter ist schön"_qs}},
        {u"Wenn ich Anna in das Feld Name eingebe"_qs, {u"type|Name|Anna"_qs}},
        {u"I type Anna into Name"_qs, {u"type|Name|Anna"_qs}},
        {u"Tippe „Anna“ in die Suche"_qs, {u"type|Suche|Anna"_qs}},
        {u"Trage Berlin in Ort ein"_qs, {u"type|TextFieldOrt|Berlin"_qs}},
        {u"Speichern ohne Namen geht nicht"_qs,
         {u"open|Kontakt|"_qs, u"tap|Speichern|"_qs, u"expectAlert||Name"_qs,
          u"expectTableCount|Kunden||12"_qs}},
        {u"A record without a name must not be saved"_qs,
         {u"open|Kontakt|"_qs, u"tap|Speichern|"_qs, u"expectAlert||Name"_qs,
          u"expectTableCount|Kunden||12"_qs}},
        {u"Nach dem Speichern von „Anna“ steht Anna in der Liste"_qs,
         {u"open|Kontakt|"_qs, u"type|Name|Anna"_qs, u"tap|Speichern|"_qs,
          u"expectRowContains|Kunden|Anna"_qs}},
        {u"After saving"_qs, {u"open|Kontakt|"_qs, u"tap|Speichern|"_qs}},
        {u"Suche nach Anna zeigt 1 Treffer"_qs, {u"type|Suche|Anna"_qs, u"expectRowCount|Kunden||1"_qs}},
        {u"Searching for Berg shows it"_qs, {u"type|Suche|Berg"_qs, u"expectRowContains|Kunden|Berg"_qs}},
        {u"Tippe auf Neu, gib „Anna“ in Name ein und das Wetter ist schön"_qs,
         {u"tap|ButtonNeu|"_qs, u"type|Name|Anna"_qs},
         {u"das Wetter ist schön"_qs}},
    };
    for (const Case& k : cases) {
        const P::Reading reading = P::parse(k.sentence, *c.project);
        EXPECT_EQ(described(reading.steps), k.steps) << k.sentence.toStdString();
        EXPECT_EQ(reading.unclear, k.unclear) << k.sentence.toStdString();
    }
}

TEST(TestSentenceParserTest, ReadsOneClause)
{
    Contacts c;
    KScreenPtr screen = c.form;
    const auto selected = P::parseClause(u"Wähle die 2. Zeile in der Liste Kunden"_qs, screen, *c.project);
    ASSERT_TRUE(selected);
    EXPECT_EQ(described(*selected), QStringList{u"selectRow|Kunden||2"_qs});
    EXPECT_FALSE(P::parseClause(u"Das Wetter ist schön"_qs, screen, *c.project));
    EXPECT_EQ(screen, c.form);
    const auto tapped = P::parseClause(u"Tippe auf Speichern"_qs, screen, *c.project);
    ASSERT_TRUE(tapped);
    EXPECT_EQ(screen, c.list) << "saving goes back to the screen that opens the form";
    ASSERT_TRUE(P::parseClause(u"Öffne Kontakt"_qs, screen, *c.project));
    EXPECT_EQ(screen, c.form);
}

TEST(TestSentenceParserTest, EveryStepHasItsOwnID)
{
    Contacts c;
    const auto reading = P::parse(u"Speichern ohne Namen geht nicht"_qs, *c.project);
    QSet<QUuid> ids;
    for (const auto& step : reading.steps)
        ids.insert(step.id);
    EXPECT_EQ(ids.size(), 4);
    EXPECT_FALSE(ids.contains(QUuid()));
}

TEST(TestSentenceParserTest, FlowsNeedAFittingForm)
{
    Contacts c;
    c.save->handlers.first()->steps.first()->targetTable.reset();
    EXPECT_EQ(described(P::parse(u"Speichern ohne Namen geht nicht"_qs, *c.project).steps),
              (QStringList{u"open|Kontakt|"_qs, u"tap|Speichern|"_qs, u"expectAlert||Name"_qs}));

    KScreenPtr screen = c.list;
    c.search->isSearch = false;
    EXPECT_FALSE(P::search(u"Suche nach Anna"_qs, u" suche nach anna "_qs, std::nullopt, screen, *c.project));

    const auto moved = P::refusedSave(u" ohne name darf nicht gespeichert werden "_qs, screen, *c.project);
    ASSERT_TRUE(moved);
    EXPECT_EQ(screen, c.form);
}

TEST(TestSentenceParserTest, TakesClausesApart)
{
    EXPECT_EQ(P::textAfter(u" die liste zeigt "_qs, {u" zeigt "_qs}), std::nullopt);
    EXPECT_EQ(P::textAfter(u" die liste zeigt anna "_qs, {u" hat "_qs, u" zeigt "_qs}), u"anna"_qs);

    struct Clean
    {
        QString text, cleaned;
    };
    for (const Clean& k :
         {Clean{u"Anna."_qs, u"Anna"_qs}, Clean{u"der Kunde"_qs, u"Kunde"_qs},
          Clean{u"Der Kunde"_qs, u"Der Kunde"_qs}, Clean{u"steht da"_qs, u""_qs},
          Clean{u" „Anna Berg“! "_qs, u"Anna Berg"_qs}, Clean{u"ist jetzt Anna da"_qs, u"Anna"_qs}})
        EXPECT_EQ(P::cleanValue(k.text), k.cleaned) << k.text.toStdString();

    struct Number
    {
        QString text;
        std::optional<qint64> number;
    };
    for (const Number& k :
         {Number{u" die liste hat 3 zeilen "_qs, 3}, Number{u" es gibt zwei einträge "_qs, 2},
          Number{u" wähle eine zeile "_qs, 1}, Number{u" wähle eine farbe "_qs, std::nullopt},
          Number{u" keine zeile mehr "_qs, 0}, Number{u" die zweite zeile "_qs, 2},
          Number{u" 1234567890123456789012345 rows "_qs, std::nullopt}, Number{u" no rows "_qs, 0},
          Number{u" no idea "_qs, std::nullopt}})
        EXPECT_EQ(P::rowNumber(k.text), k.number) << k.text.toStdString();

    const auto typed = P::typeTarget(u"Wenn ich Anna in das Feld Name eingebe"_qs, std::nullopt);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->value, u"Anna"_qs);
    EXPECT_EQ(typed->fieldWords, u"Feld Name"_qs);
    const auto english = P::typeTarget(u"I type Anna into Name"_qs, std::nullopt);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->value, u"Anna"_qs);
    EXPECT_EQ(english->fieldWords, u"Name"_qs);
    EXPECT_FALSE(P::typeTarget(u"Ich tippe auf Speichern"_qs, std::nullopt));
    EXPECT_FALSE(P::typeTarget(u"Ich tippe auf Speichern"_qs, u"x"_qs));

    EXPECT_EQ(P::choiceText(u" wähle rot "_qs, {u" in "_qs}, {u"wähle"_qs}), std::nullopt);
    EXPECT_EQ(P::choiceText(u" ich wähle rot in farbe "_qs, {u" in "_qs}, {u"wähle"_qs, u"ich"_qs}),
              u"rot"_qs);
    EXPECT_EQ(P::expectedShownText(u" anna steht in der tabelle "_qs, u"liste"_qs), std::nullopt);
    EXPECT_EQ(P::expectedShownText(u" die liste enthält anna in der tabelle "_qs, u"liste"_qs),
              u"anna in der tabelle"_qs);
    EXPECT_EQ(P::expectedShownText(u" dann steht anna in der liste "_qs, u"liste"_qs), u"anna"_qs);
    EXPECT_EQ(P::restoreCapitalisation(u"anna berg"_qs, u"Zeigt Anna Berg"_qs), u"Anna Berg"_qs);
    EXPECT_EQ(P::restoreCapitalisation(u"otto"_qs, u"Zeigt Anna"_qs), u"otto"_qs);
}

TEST(TestSentenceParserTest, SubjectsOfChecks)
{
    Contacts c;
    const auto kundenkarten = P::findSubject(u"Die Tabelle Kundenkarten und Kunden"_qs, c.list, *c.project);
    ASSERT_TRUE(kundenkarten && kundenkarten->table);
    EXPECT_EQ(kundenkarten->table->name, u"Kundenkarten"_qs);
    EXPECT_EQ(kundenkarten->words, u"kundenkarten"_qs);
    EXPECT_FALSE(kundenkarten->control);

    const auto list = P::findSubject(u"The list is empty"_qs, nullptr, *c.project);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->control, c.customers);
    EXPECT_EQ(list->words, u"list"_qs);

    // Strict: a clause naming only a button has no subject.
    EXPECT_FALSE(P::findSubject(u"Neu wird blau"_qs, c.list, *c.project));
    EXPECT_EQ(P::listToCheck(nullptr, *c.project), c.customers);
    EXPECT_EQ(P::listToCheck(c.form, *c.project), c.customers) << "the list of the screen that opens it";
}
