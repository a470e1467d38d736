/*
 * Checks how SpokenTestPlan turns a spoken sentence into test steps in two stages. Rules read what
 * they can, and the clauses they leave over go to an on-device model, played here by FakeModel,
 * which records its prompts and gives back a prepared reply. The answered steps are then matched
 * against the project, and what does not fit comes back as unclear. The remaining tests pin down
 * the description of the app that the model is given and the list of step kinds it may answer
 * with.
 */
#include "SentenceSupport.h"

#include "ai/SpokenTestPlan.h"
#include "support/FakeOnDeviceModel.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Runs a reading to its end through finish, so a test gets either the reading or the error text
// and can look at the model's recorded prompts straight afterwards.
std::expected<SpokenTestPlan::Reading, QString> read(const QString& sentence, const Contacts& c,
                                                     const std::shared_ptr<FakeModel>& model)
{
    return finish(SpokenTestPlan::read(sentence, c.project, model));
}

// Builds the JSON object the model is expected to answer with. Both arguments are the bare
// contents of an array, already written as JSON, so an empty string gives an empty array.
QString answer(const QString& steps, const QString& unclear)
{
    return u"{\"steps\": ["_qs + steps + u"], \"unclear\": ["_qs + unclear + u"]}"_qs;
}

} // namespace

// Three rounds share one model, whose prompts list keeps growing, so its size after a round tells
// whether the model was asked. The first sentence is read completely by the rules and must not
// reach the model.
TEST(SpokenTestPlanTest, TheModelIsAskedOnlyAboutWhatTheRulesLeft)
{
    Contacts c;
    auto model = std::make_shared<FakeModel>();
    const auto whole = read(u"Öffne Kontakt und tippe auf Speichern"_qs, c, model);
    ASSERT_TRUE(whole);
    EXPECT_EQ(described(whole->steps), (QStringList{u"open|Kontakt|"_qs, u"tap|Speichern|"_qs}));
    EXPECT_TRUE(whole->unclear.isEmpty());
    EXPECT_TRUE(model->prompts.isEmpty());

    // With a model that is not ready the reading still succeeds: the step found by the rules
    // stays, and the two clauses left over are handed back as unclear.
    model->state = OnDeviceModel::Availability::notReady;
    const auto rulesOnly = read(u"Öffne Kontakt, das Wetter ist schön und es regnet"_qs, c, model);
    ASSERT_TRUE(rulesOnly);
    EXPECT_EQ(described(rulesOnly->steps), QStringList{u"open|Kontakt|"_qs});
    EXPECT_EQ(rulesOnly->unclear, (QStringList{u"das Wetter ist schön"_qs, u"es regnet"_qs}));
    EXPECT_TRUE(model->prompts.isEmpty());

    model->state = OnDeviceModel::Availability::available;
    // An empty but valid answer. The model's own unclear list takes the place of the leftover
    // clauses, so this time nothing is reported as unclear.
    model->reply = answer({}, {});
    const auto asked = read(u"Öffne Kontakt, das Wetter ist schön und es regnet"_qs, c, model);
    ASSERT_TRUE(asked);
    EXPECT_EQ(described(asked->steps), QStringList{u"open|Kontakt|"_qs});
    EXPECT_TRUE(asked->unclear.isEmpty());
    ASSERT_EQ(model->prompts.size(), 1);
    // The leftover clauses are joined with a comma into one sentence for the model. The clause
    // about opening Kontakt was read by the rules and must not appear in the prompt.
    const QString prompt = SpokenTestPlan::prompt(*c.project, {u"das Wetter ist schön"_qs, u"es regnet"_qs});
    EXPECT_TRUE(prompt.endsWith(u"\n\nThe sentence: \"das Wetter ist schön, es regnet\""_qs));
    EXPECT_TRUE(model->prompts.first().startsWith(prompt));
    EXPECT_FALSE(model->prompts.first().contains(u"Öffne"_qs));
    EXPECT_EQ(model->instructions, SpokenTestPlan::instructions());
}

TEST(SpokenTestPlanTest, AFailingAnswerFailsTheReading)
{
    Contacts c;
    // No reply is set on this model, which stands for a model that stays silent. The error
    // replaces the whole reading, even though the rules had already read the step that opens
    // Kontakt.
    auto model = std::make_shared<FakeModel>();
    EXPECT_EQ(read(u"Öffne Kontakt und es regnet"_qs, c, model).error(),
              u"The on-device model gave no answer."_qs);
    model->reply = u"I think you should open the form."_qs;
    EXPECT_EQ(read(u"Öffne Kontakt und es regnet"_qs, c, model).error(),
              u"The on-device model's answer could not be read."_qs);
}

TEST(SpokenTestPlanTest, AnsweredStepsAreMatchedAgainstTheProject)
{
    Contacts c;
    auto model = std::make_shared<FakeModel>();
    // The reply sits in a code fence, which must be tolerated. Kinds are matched by exact case, so
    // "Open" is refused, while targets ignore case and take the project's spelling: "kontakt"
    // becomes Kontakt. Fields a kind has no use for are dropped, such as the text "x" and count 2
    // of open or the target of back. A count of 0 or -1 means no count, whereas 2 is kept for
    // selectRow.
    model->reply = u"```json\n"_qs +
                   answer(uR"({"kind": "Open", "target": "Kontakt", "text": "", "count": 0},
                              {"kind": "open", "target": "kontakt", "text": "x", "count": 2},
                              {"kind": "back", "target": "Kunden", "text": "", "count": 0},
                              {"kind": "dismiss", "target": "", "text": "now", "count": 0},
                              {"kind": "expectAlert", "target": "Name", "text": "Name fehlt", "count": 0},
                              {"kind": "expectTableCount", "target": "kunden", "text": "", "count": 0},
                              {"kind": "expectTableContains", "target": "Orders", "text": "Ada", "count": 0},
                              {"kind": "selectRow", "target": "Kunden", "text": "", "count": 2},
                              {"kind": "tap", "target": "speichern", "text": "", "count": -1},
                              {"kind": "tap", "target": "Nowhere", "text": "", "count": 0})"_qs,
                          uR"("es regnet", "Es regnet und es ist kalt", "kalt")"_qs) +
                   u"\n```"_qs;
    const auto reading = read(u"Tippe auf Neu und es regnet"_qs, c, model);
    ASSERT_TRUE(reading);
    EXPECT_EQ(described(reading->steps),
              (QStringList{u"tap|ButtonNeu|"_qs, u"open|Kontakt|"_qs, u"back||"_qs, u"dismiss||"_qs,
                           u"expectAlert||Name fehlt"_qs, u"expectTableCount|Kunden|"_qs,
                           u"selectRow|Kunden||2"_qs, u"tap|Speichern|"_qs}));
    // The model's own unclear entries come first, then the refused steps in their order: an
    // unknown kind by its kind alone, an unknown target as kind and target. "es regnet" merely
    // repeats the clause that was asked about and is dropped, since the answer also held usable
    // steps.
    EXPECT_EQ(reading->unclear, (QStringList{u"Es regnet und es ist kalt"_qs, u"kalt"_qs, u"Open"_qs,
                                             u"expectTableContains Orders"_qs, u"tap Nowhere"_qs}));

    // Here the one answered step has no matching target, so the answer yields nothing usable. The
    // repeated clause "es regnet" must now stay in the unclear list, or the person would not learn
    // that it was not understood.
    model->reply = answer(uR"({"kind": "tap", "target": "Nowhere", "text": "", "count": 0})"_qs,
                          uR"("es regnet", "Tippe auf Neu und es regnet")"_qs);
    const auto nothingUsable = read(u"Tippe auf Neu und es regnet"_qs, c, model);
    ASSERT_TRUE(nothingUsable);
    EXPECT_EQ(nothingUsable->unclear,
              (QStringList{u"es regnet"_qs, u"Tippe auf Neu und es regnet"_qs, u"tap Nowhere"_qs}));
}

TEST(SpokenTestPlanTest, TheContextDescribesTheApp)
{
    Contacts c;
    // Seven saved tests go in and the context quotes Test 3 to Test 7, the last five.
    for (int i = 1; i <= 7; ++i) {
        AppTest test;
        test.sentence = u"Test "_qs + QString::number(i);
        c.project->tests.append(test);
    }
    const QStringList lines = SpokenTestPlan::contextText(*c.project).split(u'\n');
    EXPECT_EQ(lines,
              (QStringList{
                  u"The app is \"Contacts\", about Kunden, Kundenkarten; it has 2 screens."_qs,
                  u"The app starts on the screen Kunden."_qs,
                  u"Tests that already exist, as sentences: \"Test 3\", \"Test 4\", \"Test 5\", \"Test 6\", "
                  u"\"Test 7\""_qs,
                  u"Screens, with their controls (name — kind — caption):"_qs,
                  u"- Kunden (Kundenliste)"_qs,
                  u"    - Suche — TextField — Suchen"_qs,
                  u"    - Kunden — ListBox — shows the table Kunden"_qs,
                  u"    - ButtonNeu — Button — Neu"_qs,
                  u"- Kontakt (Neuer Kontakt)"_qs,
                  u"    - Name — TextField — Name — required"_qs,
                  u"    - TextFieldOrt — TextField — Wohnort"_qs,
                  u"    - Farbe — Picker — Farbe"_qs,
                  u"    - Benachrichtigungen — Switch — Notifications"_qs,
                  u"    - Speichern — Button — Speichern"_qs,
                  u"    - Zurücksetzen — Button — Zurücksetzen"_qs,
                  u"    - Summe — Label"_qs,
                  u"Tables (name: columns, rows now):"_qs,
                  u"- Kunden: Name, Ort (12 rows)"_qs,
                  u"- Kundenkarten: Nummer (0 rows)"_qs,
                  u"Flows, so you know what a tap does:"_qs,
                  u"- When ButtonNeu is tapped:"_qs,
                  u"- When Speichern is tapped:"_qs,
              }));

    // With one screen the word is singular, and without tables the part that begins with "about"
    // is left out.
    auto one = KelvasterProject::make(u"One"_qs, u"com.example.one"_qs);
    one->screens = {KScreen::make(u"Home"_qs, u"Home"_qs)};
    EXPECT_TRUE(SpokenTestPlan::contextText(*one).startsWith(u"The app is \"One\"; it has 1 screen.\n"_qs))
        << qPrintable(SpokenTestPlan::contextText(*one));

    // Nothing to describe must still give a well-formed text: the headings stay without entries,
    // the name of the start screen is blank, and the line about existing tests disappears.
    auto empty = KelvasterProject::make(u"Empty"_qs, u"com.example.empty"_qs);
    empty->screens.clear();
    empty->startScreenID.reset();
    EXPECT_EQ(SpokenTestPlan::contextText(*empty), u"The app is \"Empty\"; it has 0 screens.\n"
                                                   u"The app starts on the screen .\n"
                                                   u"Screens, with their controls (name — kind — caption):\n"
                                                   u"Tables (name: columns, rows now):\n"
                                                   u"Flows, so you know what a tap does:"_qs);
}

TEST(SpokenTestPlanTest, BoundChartsAndModelsShowNoTable)
{
    Contacts c;
    const QList<KelvasterObjectPtr> bound = addBoundViews(c);
    const QStringList lines = SpokenTestPlan::contextText(*c.project).split(u'\n');
    // The lines of the chart and the model end after the kind, while Karte names its table, here
    // worded as "shows the table" instead of "bound to the table".
    EXPECT_TRUE(lines.contains(u"    - Umsatz — "_qs + bound[0]->kindName()));
    EXPECT_TRUE(lines.contains(u"    - Modell — "_qs + bound[1]->kindName()));
    EXPECT_TRUE(
        lines.contains(u"    - Karte — "_qs + bound[2]->kindName() + u" — shows the table Kunden"_qs));
}

TEST(SpokenTestPlanTest, AllowedKindsAreTheStepKindsInOrder)
{
    // The size and four sampled positions hold the order in place, so a kind added or moved in the
    // enum is noticed here and the expected numbers have to follow.
    const QStringList& kinds = SpokenTestPlan::allowedKinds();
    ASSERT_EQ(kinds.size(), 29);
    EXPECT_EQ(kinds.first(), u"open"_qs);
    EXPECT_EQ(kinds.at(5), u"selectRow"_qs);
    EXPECT_EQ(kinds.at(23), u"expectWholeText"_qs);
    EXPECT_EQ(kinds.last(), u"expectScreenText"_qs);
    // The instructions name every kind the model may answer.
    for (const QString& kind : kinds)
        EXPECT_TRUE(SpokenTestPlan::instructions().contains(kind)) << kind.toStdString();
}
