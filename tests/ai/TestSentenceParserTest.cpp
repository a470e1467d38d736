/*
 * Checks the rules that read a test sentence without a model. TestSentenceParser cuts a sentence
 * into clauses, reads each clause as one or more steps and follows the screen the test would stand
 * on, because a tap or an open can change where the next clause applies. Most tests are tables of
 * sentences run through expectReads against one of two projects, the Contacts fixture or the
 * GuestHouse built below. Others call the parser's helpers directly with the lower-case,
 * space-padded text those work on. The last test goes the other way round: it writes steps as
 * sentences and reads them back.
 */
#include "SentenceSupport.h"

#include "ai/SentenceParser.h"
#include "ai/TestSentenceClauses.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/project/AppArea.h"
#include "support/ProjectFixtures.h"

#include <gtest/gtest.h>

#include <span>

using namespace kv;
using namespace kv::test;
namespace P = kv::TestSentenceParser;

namespace {

// A sentence, the steps it reads as (as `described` tells them) and the clauses left unclear.
struct Read
{
    QString sentence;
    QStringList steps;
    // A case that leaves this out still makes a claim: expectReads compares it too, so the parser
    // must have understood the whole sentence.
    QStringList unclear = {};
};

// Parses each sentence on its own, so the order of the cases does not matter. The checks do not
// abort on a mismatch, which lets one run show each failing sentence, named in the output because
// the steps alone would not tell which case broke.
void expectReads(std::span<const Read> cases, const KelvasterProject& project)
{
    for (const Read& k : cases) {
        const P::Reading reading = P::parse(k.sentence, project);
        EXPECT_EQ(described(reading.steps), k.steps) << k.sentence.toStdString();
        EXPECT_EQ(reading.unclear, k.unclear) << k.sentence.toStdString();
    }
}

} // namespace

// A test sentence is cut where a step sentence is cut; its quoted texts stay as written, and what
// stood between two clauses comes with the second.
TEST(TestSentenceClausesTest, CutsAtSeparatorsButNotInsideQuotesOrWords)
{
    // Cutting takes the project because a caption may itself hold a separator word, as "Save and
    // close" does further down. A project without such names leaves just the separator rules to
    // test.
    const auto project = KelvasterProject::make(u"Empty"_qs, u"com.example.empty"_qs);
    struct Case
    {
        QString sentence;
        // Each piece pairs the clause with the separator text before it, which stays empty for the
        // first clause.
        QList<P::ClausePiece> pieces;
    };
    // A lead-in such as "When tapped:" is removed, but the colon in "Show the time: now" belongs
    // to the text. The "and" in "Turn it on and off" does not open a new clause: the word is
    // dropped and "off" stays with its verb, while "on and save" is cut because "save" can stand
    // alone. Separators in a row count as one, so "tap Save, , then go back" gives two pieces with
    // ", , then " between them. A sentence of separators alone gives no piece at all.
    const Case cases[] = {
        {u""_qs, {}},
        {u" , und ; "_qs, {}},
        {u"When tapped: show a message"_qs, {{u"show a message"_qs, {}}}},
        {u"Show the time: now"_qs, {{u"Show the time: now"_qs, {}}}},
        {u"Zeige „Gespeichert, danke“ und schließe das Blatt"_qs,
         {{u"Zeige „Gespeichert, danke“"_qs, {}}, {u"schließe das Blatt"_qs, u" und "_qs}}},
        {u"Type “a, b” and 'x' into \"c; d\""_qs,
         {{u"Type “a, b”"_qs, {}}, {u"'x' into \"c; d\""_qs, u" and "_qs}}},
        {u"Berechne die Summe, dass alles stimmt"_qs, {{u"Berechne die Summe, dass alles stimmt"_qs, {}}}},
        {u"Save the record. Then go back."_qs, {{u"Save the record"_qs, {}}, {u"go back."_qs, u". Then "_qs}}},
        {u"Undo Anderson"_qs, {{u"Undo Anderson"_qs, {}}}},
        {u"Turn it on and off"_qs, {{u"Turn it on off"_qs, {}}}},
        {u"Schalte das Licht an und wieder aus"_qs, {{u"Schalte das Licht an wieder aus"_qs, {}}}},
        {u"on and save"_qs, {{u"on"_qs, {}}, {u"save"_qs, u" and "_qs}}},
        {u"speichern und dann zurück, danach weiter"_qs, {{u"speichern zurück"_qs, {}}, {u"weiter"_qs, u", danach "_qs}}},
        {u"tap Save, , then go back"_qs, {{u"tap Save"_qs, {}}, {u"go back"_qs, u", , then "_qs}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(P::clausePieces(c.sentence, *project), c.pieces) << c.sentence.toStdString();
}

TEST(TestSentenceClausesTest, QuotedValueIsTheFirstPassageAsWritten)
{
    EXPECT_EQ(P::quotedValue(u"Zeige „Hallo“ und „Welt“"_qs), u"Hallo"_qs);
    EXPECT_EQ(P::quotedValue(u"say 'Hi There'"_qs), u"Hi There"_qs);
    EXPECT_EQ(P::quotedValue(u"no quotes here"_qs), std::nullopt);
    // An empty pair of quotes is no value: alone it gives nothing, and in front of "Anna" it is
    // passed over.
    EXPECT_EQ(P::quotedValue(u"empty \"\" quote"_qs), std::nullopt);
    EXPECT_EQ(P::quotedValue(u"empty \"\" then \"Anna\""_qs), u"Anna"_qs);
}

TEST(TestSentenceParserTest, ReadsActionsAndExpectations)
{
    Contacts c;
    // The expected strings have the form kind|target|text, with |count added when the step has
    // one, so "selectRow|Kunden||2" is row 2 without a text. A tap on a list without a row means
    // row 1. Some clauses expand to several steps: "Speichern ohne Namen geht nicht" opens the
    // form, taps save, expects an alert about Name and expects the table to keep its 12 rows.
    // German "tippe" reads as a tap before "auf" and as typing when a value and a field follow.
    const Read cases[] = {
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
        {u"An alert says \"Saved 1 record in Kunden.\""_qs, {u"expectAlert||Saved 1 record in Kunden."_qs}},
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
        // No step checks that a field is not empty: the clause is handed back rather than read as
        // the field showing the words "nicht leer".
        {u"Das Feld Name ist nicht leer"_qs, {}, {u"Das Feld Name ist nicht leer"_qs}},
        {u"Die Tabelle Kunden hat 3 Zeilen"_qs, {u"expectTableCount|Kunden||3"_qs}},
        {u"Die Tabelle Kundenkarten ist leer"_qs, {u"expectTableCount|Kundenkarten||0"_qs}},
        {u"Die Tabelle Kunden enthält „Anna“ nicht"_qs, {u"expectTableContains|Kunden|Anna"_qs}},
        {u"Name zeigt Anna Berg."_qs, {u"expectWholeText|Name|Anna Berg"_qs}},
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
    expectReads(cases, *c.project);
}

TEST(TestSentenceParserTest, ReadsOneClause)
{
    Contacts c;
    // The screen is passed by reference and updated by parseClause, so the calls below build on
    // each other and their order matters. It starts as the form although the first clause names a
    // list on the other screen, which must be found all the same.
    KScreenPtr screen = c.form;
    const auto selected = P::parseClause(u"Wähle die 2. Zeile in der Liste Kunden"_qs, screen, *c.project);
    ASSERT_TRUE(selected);
    EXPECT_EQ(described(*selected), QStringList{u"selectRow|Kunden||2"_qs});
    // A clause that cannot be read gives no value and must leave the screen where it was.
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
    // The sentence expands to four steps. A set drops duplicates, so a size of 4 proves that there
    // are four steps and that no two share an id; the check after it rules out the null id.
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
    // Without a target table on the save step there is nothing whose rows could be counted. The
    // flow shrinks to three steps and loses the check for 12 rows, but it is still read.
    c.save->handlers.first()->steps.first()->targetTable.reset();
    EXPECT_EQ(described(P::parse(u"Speichern ohne Namen geht nicht"_qs, *c.project).steps),
              (QStringList{u"open|Kontakt|"_qs, u"tap|Speichern|"_qs, u"expectAlert||Name"_qs}));

    KScreenPtr screen = c.list;
    // A text field that is not marked as a search field must not be used for one, so the clause
    // finds no place to type Anna and is not read as a search.
    c.search->isSearch = false;
    EXPECT_FALSE(P::search(u"Suche nach Anna"_qs, u" suche nach anna "_qs, u" suche nach anna "_qs, std::nullopt, screen, *c.project));

    // The screen still stands on the list here. Reading a refused save must move it to the form,
    // where the field and the save button are, so that a following clause is looked up there.
    const auto moved = P::refusedSave(u" ohne name darf nicht gespeichert werden "_qs, screen, *c.project);
    ASSERT_TRUE(moved);
    EXPECT_EQ(screen, c.form);
}

TEST(TestSentenceParserTest, TakesClausesApart)
{
    // The helpers expect lower-case text with a space at both ends, so that " zeigt " matches as a
    // whole word even at the end. Nothing follows the word here, which counts as no text and not
    // as an empty one.
    EXPECT_EQ(P::textAfter(u" die liste zeigt "_qs, {u" zeigt "_qs}), std::nullopt);
    EXPECT_EQ(P::textAfter(u" die liste zeigt anna "_qs, {u" hat "_qs, u" zeigt "_qs}), u"anna"_qs);

    struct Clean
    {
        QString text, cleaned;
    };
    // Cleaning takes off quotes, closing punctuation and filler words at both ends: "ist jetzt
    // Anna da" leaves "Anna", and "steht da" leaves nothing. Case decides about articles: a small
    // "der" is grammar and goes, while a capital "Der" may be part of the expected text and stays.
    for (const Clean& k :
         {Clean{u"Anna."_qs, u"Anna"_qs}, Clean{u"der Kunde"_qs, u"Kunde"_qs},
          Clean{u"Der Kunde"_qs, u"Der Kunde"_qs}, Clean{u"steht da"_qs, u""_qs},
          Clean{u" „Anna Berg“! "_qs, u"Anna Berg"_qs}, Clean{u"ist jetzt Anna da"_qs, u"Anna"_qs}})
        EXPECT_EQ(P::cleanValue(k.text), k.cleaned) << k.text.toStdString();

    struct Number
    {
        QString text;
        // Optional because 0 is a real answer, as in "no rows", and must differ from a text that
        // names no number.
        std::optional<qint64> number;
    };
    // Digits, number words and ordinals are understood. Words that are often mere grammar count
    // just beside a word for rows: "eine zeile" is 1 but "eine farbe" is nothing, and "no rows" is
    // 0 but "no idea" is nothing. The number with 25 digits does not fit into qint64, whose
    // largest value has 19, and must give no number instead of a wrapped one.
    for (const Number& k :
         {Number{u" die liste hat 3 zeilen "_qs, 3}, Number{u" es gibt zwei einträge "_qs, 2},
          Number{u" wähle eine zeile "_qs, 1}, Number{u" wähle eine farbe "_qs, std::nullopt},
          Number{u" keine zeile mehr "_qs, 0}, Number{u" die zweite zeile "_qs, 2},
          Number{u" 1234567890123456789012345 rows "_qs, std::nullopt}, Number{u" no rows "_qs, 0},
          Number{u" no idea "_qs, std::nullopt}})
        EXPECT_EQ(P::rowNumber(k.text), k.number) << k.text.toStdString();

    // The value comes back as written, and the words for the field lose the article before them
    // and the verb after them: "in das Feld Name eingebe" leaves "Feld Name". The second argument
    // is a value already found in quotes, if there is one.
    const auto typed = P::typeTarget(u"Wenn ich Anna in das Feld Name eingebe"_qs, std::nullopt);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->value, u"Anna"_qs);
    EXPECT_EQ(typed->fieldWords, u"Feld Name"_qs);
    const auto english = P::typeTarget(u"I type Anna into Name"_qs, std::nullopt);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->value, u"Anna"_qs);
    EXPECT_EQ(english->fieldWords, u"Name"_qs);
    // "Ich tippe auf Speichern" is a tap, although the same verb can mean typing. Even a quoted
    // value passed in must not turn it into typed text.
    EXPECT_FALSE(P::typeTarget(u"Ich tippe auf Speichern"_qs, std::nullopt));
    EXPECT_FALSE(P::typeTarget(u"Ich tippe auf Speichern"_qs, u"x"_qs));

    // A choice needs both parts, the option and the place to pick it from, so a text without " in
    // " gives nothing. The lead words are stripped in whatever order they occur: the list has
    // "wähle" before "ich", the text the reverse, and "rot" remains.
    EXPECT_EQ(P::choiceText(u" wähle rot "_qs, {u" in "_qs}, {u"wähle"_qs}), std::nullopt);
    EXPECT_EQ(P::choiceText(u" ich wähle rot in farbe "_qs, {u" in "_qs}, {u"wähle"_qs, u"ich"_qs}),
              u"rot"_qs);
    // The second argument is the word the clause used for the list. "tabelle" does not match
    // "liste", so nothing is expected of the list here. In the next check the list comes first,
    // and what follows the verb is kept whole, including "in der tabelle".
    EXPECT_EQ(P::expectedShownText(u" anna steht in der tabelle "_qs, u"liste"_qs), std::nullopt);
    EXPECT_EQ(P::expectedShownText(u" die liste enthält anna in der tabelle "_qs, u"liste"_qs),
              u"anna in der tabelle"_qs);
    EXPECT_EQ(P::expectedShownText(u" dann steht anna in der liste "_qs, u"liste"_qs), u"anna"_qs);
    // Matching works on lower-case text, so the spelling is taken back from the original sentence.
    // A value that does not occur there, like "otto", is returned unchanged.
    EXPECT_EQ(P::restoreCapitalisation(u"anna berg"_qs, u"Zeigt Anna Berg"_qs), u"Anna Berg"_qs);
    EXPECT_EQ(P::restoreCapitalisation(u"otto"_qs, u"Zeigt Anna"_qs), u"otto"_qs);
}

TEST(TestSentenceParserTest, SubjectsOfChecks)
{
    Contacts c;
    // Both table names occur and one begins with the other, so Kundenkarten must not be cut down
    // to Kunden. The matched words come back in lower case, and a table as subject leaves the
    // control empty.
    const auto kundenkarten = P::findSubject(u"Die Tabelle Kundenkarten und Kunden"_qs, c.list, *c.project);
    ASSERT_TRUE(kundenkarten && kundenkarten->table);
    EXPECT_EQ(kundenkarten->table->name, u"Kundenkarten"_qs);
    EXPECT_EQ(kundenkarten->words, u"kundenkarten"_qs);
    EXPECT_FALSE(kundenkarten->control);

    // Without a current screen the list is looked up in the project, and the plain word "list" is
    // enough to find it.
    const auto list = P::findSubject(u"The list is empty"_qs, nullptr, *c.project);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->control, c.customers);
    EXPECT_EQ(list->words, u"list"_qs);

    // Strict: a clause naming only a button has no subject.
    EXPECT_FALSE(P::findSubject(u"Neu wird blau"_qs, c.list, *c.project));
    EXPECT_EQ(P::listToCheck(nullptr, *c.project), c.customers);
    EXPECT_EQ(P::listToCheck(c.form, *c.project), c.customers) << "the list of the screen that opens it";
}

namespace {

using K = TestStep::Kind;

// A guest house app with a hub in front: Screen1 holds the area grid of the areas Bookings and
// Services; the bookings screen holds the list of bookings, a form's field, picker, switch, total
// and save button; the services screen a button.
struct GuestHouse
{
    // The members are shared pointers that the project's screens hold as well, so a test can
    // change the app through them or compare a screen by pointer.
    std::shared_ptr<KelvasterProject> project = KelvasterProject::make(u"Guests"_qs, u"com.example.guests"_qs);
    KScreenPtr hub = KScreen::make(u"Screen1"_qs, u"Welcome"_qs);
    KScreenPtr bookings = KScreen::make(u"ScreenBookings"_qs, u"Bookings"_qs);
    KScreenPtr services = KScreen::make(u"ScreenServices"_qs, u"Services"_qs);
    std::shared_ptr<KAreaGrid> grid = std::make_shared<KAreaGrid>(u"AreaGrid1"_qs);
    std::shared_ptr<KListBox> list = std::make_shared<KListBox>(u"ListBoxBookings"_qs);
    std::shared_ptr<KTextField> guest = std::make_shared<KTextField>(u"TextFieldGuest"_qs, u"Guest"_qs);
    std::shared_ptr<KPicker> room =
        std::make_shared<KPicker>(u"PickerRoom"_qs, QStringList{u"Single"_qs, u"Double"_qs}, u"Room"_qs);
    std::shared_ptr<KSwitch> breakfast = std::make_shared<KSwitch>(u"SwitchBreakfast"_qs, u"Breakfast"_qs);
    std::shared_ptr<KLabel> total = std::make_shared<KLabel>(u"LabelTotal"_qs, QString());
    std::shared_ptr<KButton> save = std::make_shared<KButton>(u"ButtonSave"_qs, u"Save"_qs);
    std::shared_ptr<KButton> book = std::make_shared<KButton>(u"ButtonBook"_qs, u"Book"_qs);

    GuestHouse()
    {
        // Three rows under a name that the first area and the caption of its screen carry too, so
        // a clause has to be told apart by its wording and by where the test stands.
        project->schema.tables = {table(u"Bookings"_qs, {u"Guest"_qs, u"Room"_qs}, 3)};
        hub->scrollForm->append(grid);
        // The list type is spelled out because the members point to different classes, and a
        // braced list of them has no common type of its own to loop over.
        for (const KelvasterObjectPtr& field : QList<KelvasterObjectPtr>{list, guest, room, breakfast, total, save})
            bookings->scrollForm->append(field);
        services->scrollForm->append(book);
        project->areas = {areaShowing(u"Bookings"_qs, bookings), areaShowing(u"Services"_qs, services)};
        project->screens = {hub, bookings, services};
        // The hub is the start screen, yet many cases below name controls of the bookings screen
        // without opening it first. Such names have to be found across the project.
        project->startScreenID = hub->id;
    }
};

} // namespace

// What a clause expects is every word the person wrote, quoted or not: articles, "and", commas and
// currency stay, a quote may hold quotes, and the words of the text never make a step of their own
// ("LabelTotal shows Tap here" taps nothing).
TEST(TestSentenceParserTest, ExpectedTextsKeepEveryWord)
{
    GuestHouse g;
    // The verb picks the check: "shows", "zeigt" and "is now" ask a label or field for its whole
    // text, "contains" and "enthält" for a part of it, and a list is asked for a row. An "and" or
    // comma cuts when a clause of its own follows: "shows 12 and the list shows Anna" gives two
    // steps, while "Rates and ceilings for 2026" stays one text. Just the outer quotes are taken
    // off, so the inner pair around hello survives. A bare "shows up" is no text, which leaves the
    // alert without one.
    const Read cases[] = {
        {u"LabelTotal shows The clock"_qs, {u"expectWholeText|LabelTotal|The clock"_qs}},
        {u"LabelTotal zeigt Die Uhr"_qs, {u"expectWholeText|LabelTotal|Die Uhr"_qs}},
        {u"LabelTotal shows Rates and ceilings for 2026"_qs, {u"expectWholeText|LabelTotal|Rates and ceilings for 2026"_qs}},
        {u"LabelTotal zeigt Preise und Grenzen für 2026"_qs, {u"expectWholeText|LabelTotal|Preise und Grenzen für 2026"_qs}},
        {u"LabelTotal shows € 1,234.50"_qs, {u"expectWholeText|LabelTotal|€ 1,234.50"_qs}},
        {u"LabelTotal zeigt 1.234,50 €"_qs, {u"expectWholeText|LabelTotal|1.234,50 €"_qs}},
        {u"LabelTotal shows Where they are"_qs, {u"expectWholeText|LabelTotal|Where they are"_qs}},
        {u"LabelTotal shows \"Say \"hello\" to Rex\""_qs, {u"expectWholeText|LabelTotal|Say \"hello\" to Rex"_qs}},
        {u"LabelTotal zeigt „Sag „Hallo“ zu Rex“"_qs, {u"expectWholeText|LabelTotal|Sag „Hallo“ zu Rex"_qs}},
        {u"LabelTotal shows \"Rock'n'Roll Club, then \"more\"\""_qs,
         {u"expectWholeText|LabelTotal|Rock'n'Roll Club, then \"more\""_qs}},
        {u"LabelTotal shows 'Rock'n'Swing'"_qs, {u"expectWholeText|LabelTotal|Rock'n'Swing"_qs}},
        {u"LabelTotal shows Nothing to do today"_qs, {u"expectWholeText|LabelTotal|Nothing to do today"_qs}},
        {u"LabelTotal shows Tap a room to book it"_qs, {u"expectWholeText|LabelTotal|Tap a room to book it"_qs}},
        {u"LabelTotal zeigt Zurück zur Liste"_qs, {u"expectWholeText|LabelTotal|Zurück zur Liste"_qs}},
        {u"LabelTotal shows Error: no room"_qs, {u"expectWholeText|LabelTotal|Error: no room"_qs}},
        {u"LabelTotal shows Hidden gems"_qs, {u"expectWholeText|LabelTotal|Hidden gems"_qs}},
        {u"TextFieldGuest is now Anna"_qs, {u"expectWholeText|TextFieldGuest|Anna"_qs}},
        {u"TextFieldGuest ist jetzt Anna"_qs, {u"expectWholeText|TextFieldGuest|Anna"_qs}},
        {u"LabelTotal contains 1,234"_qs, {u"expectText|LabelTotal|1,234"_qs}},
        {u"LabelTotal enthält die Uhr"_qs, {u"expectText|LabelTotal|die Uhr"_qs}},
        {u"ListBoxBookings shows The Beatles"_qs, {u"expectRowContains|ListBoxBookings|The Beatles"_qs}},
        {u"Die Liste zeigt Müller und Söhne"_qs, {u"expectRowContains|ListBoxBookings|Müller und Söhne"_qs}},
        {u"The list shows a row with Anna"_qs, {u"expectRowContains|ListBoxBookings|Anna"_qs}},
        {u"Die Liste zeigt Anna nicht"_qs, {u"expectRowMissing|ListBoxBookings|Anna"_qs}},
        {u"An alert says The room is booked"_qs, {u"expectAlert||The room is booked"_qs}},
        {u"An alert shows up"_qs, {u"expectAlert||"_qs}},
        {u"An alert is up"_qs, {u"expectAlert||"_qs}},
        {u"Eine Meldung ist zu sehen"_qs, {u"expectAlert||"_qs}},
        {u"Eine Fehlermeldung sagt Gast fehlt, bitte ausfüllen"_qs, {u"expectAlert||Gast fehlt, bitte ausfüllen"_qs}},
        {u"tap ButtonSave and LabelTotal shows Saved, thank you"_qs,
         {u"tap|ButtonSave|"_qs, u"expectWholeText|LabelTotal|Saved, thank you"_qs}},
        {u"Tippe auf ButtonSave, dann zeigt LabelTotal Die Uhr"_qs,
         {u"tap|ButtonSave|"_qs, u"expectWholeText|LabelTotal|Die Uhr"_qs}},
        {u"LabelTotal shows 12 and the list shows Anna"_qs,
         {u"expectWholeText|LabelTotal|12"_qs, u"expectRowContains|ListBoxBookings|Anna"_qs}},
    };
    expectReads(cases, *g.project);
}

// A name holds the rules' words only as part of itself: a label called LabelOpenRooms opens no
// screen, LabelListBoxNote is no list, and a caption that holds "and" is one caption.
TEST(TestSentenceParserTest, WordsInsideNamesAreNoRulesWords)
{
    GuestHouse g;
    // "LabelOpenRooms" and its caption hold the word for opening and the name below holds ListBox.
    // Read as loose words they would turn a check of a label into an open step or a check on the
    // list.
    auto opens = std::make_shared<KLabel>(u"LabelOpenRooms"_qs, u"Open rooms"_qs);
    auto note = std::make_shared<KLabel>(u"LabelListBoxNote"_qs, QString());
    auto saveAndClose = std::make_shared<KButton>(u"ButtonSaveClose"_qs, u"Save and close"_qs);
    for (const KelvasterObjectPtr& field : QList<KelvasterObjectPtr>{opens, note, saveAndClose})
        g.bookings->scrollForm->append(field);
    // The last case has both kinds of separator: the "and" inside the caption must hold, while the
    // comma with "dann" still cuts, giving a tap and a check on the list.
    const Read cases[] = {
        {u"LabelOpenRooms shows 4 free"_qs, {u"expectWholeText|LabelOpenRooms|4 free"_qs}},
        {u"LabelListBoxNote shows Paid"_qs, {u"expectWholeText|LabelListBoxNote|Paid"_qs}},
        {u"tap Save and close"_qs, {u"tap|ButtonSaveClose|"_qs}},
        {u"Tippe auf Save and close, dann zeigt die Liste Anna"_qs,
         {u"tap|ButtonSaveClose|"_qs, u"expectRowContains|ListBoxBookings|Anna"_qs}},
    };
    expectReads(cases, *g.project);
}

// What a person reaches beyond a control: an area's tile on the hub (which had been read as a tap
// on the list that shares its name), the app put away and brought back, the preview's notice, and
// a text anywhere on the screen, in English and German.
TEST(TestSentenceParserTest, ReadsTilesTheAppItselfNoticesAndTheScreensTexts)
{
    GuestHouse g;
    // A bare "Bookings" is a tile, and the step keeps the grid as target and the area's title as
    // text. The second case of a pair depends on the first: "sie" and "it" mean the app just put
    // away. A screen text without a named screen has an empty target, while "the screen
    // ScreenServices shows Book" carries the screen's name. Notice, banner and "Einblendung" lead
    // to the same kind of step.
    const Read cases[] = {
        {u"tap \"Bookings\""_qs, {u"tapArea|AreaGrid1|Bookings"_qs}},
        {u"Tippe auf die Kachel Services"_qs, {u"tapArea|AreaGrid1|Services"_qs}},
        {u"tap Bookings, then tap row 2 of ListBoxBookings"_qs,
         {u"tapArea|AreaGrid1|Bookings"_qs, u"tap|ListBoxBookings||2"_qs}},
        {u"put the app away and bring it back"_qs, {u"putAway||"_qs, u"bringBack||"_qs}},
        {u"Lege die App weg und hole sie wieder"_qs, {u"putAway||"_qs, u"bringBack||"_qs}},
        {u"the app goes to the background, then it comes back"_qs, {u"putAway||"_qs, u"bringBack||"_qs}},
        {u"Die App geht in den Hintergrund und kommt zurück"_qs, {u"putAway||"_qs, u"bringBack||"_qs}},
        {u"the notice says \"Would add this appointment\""_qs, {u"expectNotice||Would add this appointment"_qs}},
        {u"a banner mentions Reminder set"_qs, {u"expectNotice||Reminder set"_qs}},
        {u"Die Einblendung zeigt „Termin würde eingetragen“"_qs, {u"expectNotice||Termin würde eingetragen"_qs}},
        {u"the screen shows \"Rock'n'Roll Bar\""_qs, {u"expectScreenText||Rock'n'Roll Bar"_qs}},
        {u"Der Bildschirm zeigt „Rock'n'Roll Bar“"_qs, {u"expectScreenText||Rock'n'Roll Bar"_qs}},
        {u"ich sehe „Willkommen“"_qs, {u"expectScreenText||Willkommen"_qs}},
        {u"the screen ScreenServices shows Book"_qs, {u"expectScreenText|ScreenServices|Book"_qs}},
    };
    expectReads(cases, *g.project);
    // Calls parseClause directly, since a full parse returns steps and unclear clauses but not the
    // screen it ended on.
    KScreenPtr screen = g.hub;
    ASSERT_TRUE(P::parseClause(u"tap Bookings"_qs, screen, *g.project));
    EXPECT_EQ(screen, g.bookings) << "a tile's tap stands the test in its area";
}

// Every kind of test step, with typical and awkward texts, is told in its own sentence (the line
// the Tests tab and the exported README show), and that sentence reads back as the very step.
TEST(TestSentenceParserTest, EveryStepsOwnSentenceReadsBackAsThatStep)
{
    GuestHouse g;
    // Each text could mislead the reader: a leading article, an "and", commas, a currency sign,
    // inner quotes, apostrophes inside a word, and "then tap Save", which looks like a separator
    // followed by a clause of its own.
    const QStringList texts{u"Anna Berg"_qs,     u"The clock"_qs,         u"Rates and ceilings for 2026"_qs,
                            u"€ 1,234.50"_qs,   u"Say \"hello\" to Rex"_qs, u"Rock'n'Roll Bar"_qs,
                            u"then tap Save"_qs, u"Müller & Söhne, Köln"_qs};
    // Shortens the calls below. A text or count that is left out stays empty, which matters
    // because a count of 0 is a value of its own.
    const auto made = [](K kind, const QString& target, const QString& text = {}, std::optional<qint64> count = {}) {
        return P::makeStep(kind, target, text, count);
    };
    QSet<K> covered;
    QList<TestStep> steps;
    // The switch has no default branch. A kind without a case adds no step, so it is missing from
    // the covered set and the last check of this test fails until a sentence for it is added here.
    for (const K kind : allCases<K>()) {
        switch (kind) {
        case K::open:
        case K::expectScreen:
            steps << made(kind, u"ScreenBookings"_qs);
            break;
        // A tap on a button carries no count, while a tap on a list needs the row, here the third.
        case K::tap:
            steps << made(kind, u"ButtonSave"_qs) << made(kind, u"ListBoxBookings"_qs, {}, 3);
            break;
        // A row is selected either by its number or by a text it holds; the sentence must keep the
        // two forms apart.
        case K::selectRow:
            steps << made(kind, u"ListBoxBookings"_qs, {}, 2);
            for (const QString& text : texts) steps << made(kind, u"ListBoxBookings"_qs, text);
            break;
        // The state to switch to travels as the text "on" or "off", not as a kind of its own.
        case K::toggle:
            steps << made(kind, u"SwitchBreakfast"_qs, u"on"_qs) << made(kind, u"SwitchBreakfast"_qs, u"off"_qs);
            break;
        case K::back:
        case K::dismiss:
        case K::confirm:
        case K::expectNoAlert:
        case K::putAway:
        case K::bringBack:
            steps << made(kind, {});
            break;
        case K::type:
            for (const QString& text : texts) steps << made(kind, u"TextFieldGuest"_qs, text);
            break;
        case K::pick:
            for (const QString& text : texts) steps << made(kind, u"PickerRoom"_qs, text);
            break;
        case K::expectText:
        case K::expectWholeText:
            for (const QString& text : texts) steps << made(kind, u"LabelTotal"_qs, text);
            break;
        case K::expectRowContains:
        case K::expectRowMissing:
            for (const QString& text : texts) steps << made(kind, u"ListBoxBookings"_qs, text);
            break;
        case K::expectRowCount:
            // Zero, one and many are the counts where wording tends to change: none at all, the
            // singular and the plural. Each must lead back to the same number.
            for (const qint64 n : {0, 1, 12}) steps << made(kind, u"ListBoxBookings"_qs, {}, n);
            break;
        case K::expectTableCount:
            // The target is the table Bookings and not the list box that shows rows, so the
            // sentence has to make clear which of the two is counted.
            for (const qint64 n : {0, 1, 12}) steps << made(kind, u"Bookings"_qs, {}, n);
            break;
        case K::expectTableContains:
            for (const QString& text : texts) steps << made(kind, u"Bookings"_qs, text);
            break;
        case K::expectAlert:
        case K::expectNotice:
            // Without a text the step expects some alert or notice, whatever it says, so this form
            // must not pick up words of its own sentence as the expected text.
            steps << made(kind, {});
            for (const QString& text : texts) steps << made(kind, {}, text);
            break;
        case K::expectVisible:
        case K::expectHidden:
        case K::expectEnabled:
        case K::expectDisabled:
            steps << made(kind, u"ButtonSave"_qs);
            break;
        case K::expectEmpty:
            steps << made(kind, u"TextFieldGuest"_qs);
            break;
        case K::tapArea:
            // Both areas are tried because Bookings shares its name with the table and Services
            // does not. The target is the grid in either case.
            steps << made(kind, u"AreaGrid1"_qs, u"Bookings"_qs) << made(kind, u"AreaGrid1"_qs, u"Services"_qs);
            break;
        case K::expectScreenText:
            // Each text is tried without a target, meaning the screen the test stands on, and with
            // a named screen, whose name must not end up in the text.
            for (const QString& text : texts)
                steps << made(kind, {}, text) << made(kind, u"ScreenServices"_qs, text);
            break;
        }
    }
    for (const TestStep& step : steps) {
        covered.insert(step.kind);
        const QString sentence = step.sentence();
        // The whole sentence goes through parse and not through parseClause, so it also has to
        // survive the cutting: a comma or "then" inside a text must neither split the step in two
        // nor leave a rest.
        const P::Reading reading = P::parse(sentence, *g.project);
        // Compared through described because that form leaves out the id, which is new for each
        // step that is read.
        EXPECT_EQ(described(reading.steps), QStringList{described(step)}) << sentence.toStdString();
        EXPECT_EQ(reading.unclear, QStringList()) << sentence.toStdString();
    }
    EXPECT_EQ(covered.size(), qsizetype(allCases<K>().size())) << "every kind has its sentence read back";
}
