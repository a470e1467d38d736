/*
 * Checks the commands that take sentences or lists of commands: script, ask and say. Script runs
 * other commands in order and gathers their answers, ask answers a question about the design and
 * logs the exchange, and say turns a sentence into steps of an object's event handler. The tests
 * are mostly tables of a command and its expected answer, sent with sendAndWait because these
 * answers may take several turns of the event loop. Beyond the answer, they look into the
 * fixture's store to see what was changed, logged or left alone.
 */
#include "remote/RemoteSupport.h"

#include "preview/RunningAppAnswers.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Gives the newest note of a handler as JSON, so that text and result can be compared in one go. A
// missing object, handler or note gives an empty object, which makes the comparison fail instead
// of crashing the test.
QJsonObject handlerNote(const RemoteFixture& f, const QString& object, ActionTrigger trigger)
{
    const auto found = remote::objectNamed(object, *f.store);
    const auto handler = found ? found->handler(trigger) : nullptr;
    if (!handler || handler->notes.isEmpty()) return {};
    const HandlerNote& note = handler->notes.last();
    return QJsonObject{{u"text"_qs, note.text}, {u"result"_qs, note.result}};
}

} // namespace

TEST(RemoteSentencesTest, AScriptRunsItsStepsInOrderAndStopsAtTheFirstFailure)
{
    struct Case
    {
        const char* command;
        const char* answer;
    };
    // A failing step ends the script by default: of dirty, nonsense, dirty just two answers come
    // back, and the script repeats the error of the second as its own. With stopOnError false all
    // three answers come back and the script itself counts as ok. A commands value that is absent,
    // not an array, or holds something other than objects is refused before any step runs.
    const Case cases[] = {
        {R"({"cmd": "script", "commands": []})", R"({"ok": true, "result": []})"},
        {R"({"cmd": "script"})", R"({"ok": false, "error": "script needs a commands array"})"},
        {R"({"cmd": "script", "commands": {"cmd": "dirty"}})",
         R"({"ok": false, "error": "script needs a commands array"})"},
        {R"({"cmd": "script", "commands": [{"cmd": "dirty"}, "dirty"]})",
         R"({"ok": false, "error": "script needs a commands array"})"},
        {R"({"cmd": "script", "commands": [{"cmd": "dirty"}, {"cmd": "nonsense"}, {"cmd": "dirty"}]})",
         R"({"ok": false, "error": "Unknown command 'nonsense'", "result": [{"ok": true, "result": false},
             {"ok": false, "error": "Unknown command 'nonsense'"}]})"},
        {R"({"cmd": "script", "stopOnError": false,
             "commands": [{"cmd": "nonsense"}, {"name": "x"}, {"cmd": "dirty"}]})",
         R"({"ok": true, "result": [{"ok": false, "error": "Unknown command 'nonsense'"},
             {"ok": false, "error": "Unknown command ''"}, {"ok": true, "result": false}]})"},
        // A step is any command, a script and a long command among them, each awaited.
        {R"({"cmd": "Script", "commands": [{"cmd": "script", "commands": [{"cmd": "dirty"}]},
             {"cmd": "ask"}]})",
         R"({"ok": false, "error": "ask needs a text", "result": [
             {"ok": true, "result": [{"ok": true, "result": false}]}, {"ok": false, "error": "ask needs a text"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A new fixture for each case, so that no case sees a project or a command count left by
        // the one before.
        RemoteFixture f;
        const QJsonObject answer = f.sendAndWait(c.command);
        EXPECT_EQ(answer, parse(c.answer)) << compact(answer);
    }
}

TEST(RemoteSentencesTest, AScriptAndEachOfItsStepsAreCounted)
{
    RemoteFixture f;
    // The say step has no name and fails, so it ends the script, and it is left out of the count
    // and of the last command.
    f.sendAndWait(R"({"cmd": "script", "commands": [{"cmd": "dirty"}, {"cmd": "state"}, {"cmd": "say"}]})");
    // The count is 3: one for the script, one for dirty and one for state. The last command is
    // then state, the inner step, not the script that contained it.
    EXPECT_EQ(f.remote->commandCount(), 3) << "the script and its two quick steps";
    EXPECT_EQ(f.remote->lastCommand().value_or(QString()).toStdString(), "state");
    // The steps before a failure keep what they did.
    f.sendAndWait(R"({"cmd": "script", "commands": [
        {"cmd": "rename", "name": "ButtonSaveContact", "to": "ButtonKeep"}, {"cmd": "nonsense"}]})");
    // The rename ran before the unknown command stopped the script, and it is not rolled back.
    EXPECT_TRUE(remote::objectNamed(u"ButtonKeep"_qs, *f.store));
}

TEST(RemoteSentencesTest, AskAnswersByRuleFromTheDesignAndLogsTheExchange)
{
    RemoteFixture f;
    EXPECT_EQ(f.sendAndWait(R"({"cmd": "ask", "text": ""})"),
              parse(R"({"ok": false, "error": "ask needs a text"})"));
    // A text that is not a string is treated like an empty one; the number 3 is not turned into
    // the question "3".
    EXPECT_EQ(f.sendAndWait(R"({"cmd": "ask", "text": 3})"),
              parse(R"({"ok": false, "error": "ask needs a text"})"));

    struct Case
    {
        const char* command;
        QString question;
        QString answer;
    };
    // The first question asks for rules outright and has no rule that fits, so the fixed "don't
    // know" answer is expected. The second leaves the flag out and is still answered by rule. Its
    // expected text comes from the rule function itself, which must return a value for this
    // question, as the result is dereferenced at once.
    const Case cases[] = {
        {R"({"cmd": "ask", "text": "What is the weather?", "rules": true})", u"What is the weather?"_qs,
         QString::fromUtf16(dontKnowAnswer)},
        {R"({"cmd": "ask", "text": "Make me a booking app"})", u"Make me a booking app"_qs,
         *ruleAnswerAboutRunningApp(u"Make me a booking app"_qs, f.store->runningApp())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const QJsonObject answer = f.sendAndWait(c.command);
        const QJsonArray facts = answer.value(u"result"_qs).toObject().value(u"facts"_qs).toArray();
        ASSERT_FALSE(facts.isEmpty()) << compact(answer);
        SCOPED_TRACE(compact(answer));
        // The fixture's preview does not play by default here, so one of the facts has to say that
        // the app is not running.
        EXPECT_TRUE(facts.contains(
            u"The app is not running — Preview is off, so the facts are about the design only."_qs));
        // The facts depend on the question as well as on the app, so they are computed again for
        // each case and compared in order.
        EXPECT_EQ(facts, QJsonArray::fromStringList(runningAppFacts(f.store->runningApp(), c.question)));
        // The whole answer is compared, not a subset, so an additional key beside answer, byRule
        // and facts would fail the test.
        EXPECT_EQ(answer, QJsonObject({{u"ok"_qs, true},
                                       {u"result"_qs, QJsonObject{{u"answer"_qs, c.answer},
                                                                  {u"byRule"_qs, true},
                                                                  {u"facts"_qs, facts}}}}))
            << compact(answer);
        // The log has its newest entry first: the answer stands at 0, indented by one, and the
        // question it belongs to at 1. The size check comes first because both indexes are read
        // below.
        const auto& entries = f.store->log().entries();
        ASSERT_GE(entries.size(), 2);
        EXPECT_EQ(entries[0].message, c.answer);
        EXPECT_EQ(entries[0].indent, 1);
        EXPECT_EQ(entries[1].message, u"You asked: "_qs + c.question);
        EXPECT_EQ(entries[1].indent, 0);
    }
}

TEST(RemoteSentencesTest, SayRefusesWhatItCannotPlace)
{
    RemoteFixture f;
    struct Case
    {
        const char* command;
        const char* error;
    };
    // The second case shows that object names are matched by exact letter case:
    // "buttonsavecontact" does not find ButtonSaveContact. The app object is the exception, as the
    // next test shows.
    const Case cases[] = {
        {R"({"cmd": "say", "text": "buzz"})", "Unknown object"},
        {R"({"cmd": "say", "name": "buttonsavecontact", "text": "buzz"})", "Unknown object"},
        // The checks go in order: no object wins over no sentence, no event over no sentence.
        {R"({"cmd": "say", "name": "Nobody"})", "Unknown object"},
        {R"({"cmd": "say", "name": "DividerContacts"})", "Divider has no events"},
        {R"({"cmd": "say", "name": "ButtonSaveContact", "text": ""})", "say needs a text"},
    };
    // Taken before the loop and compared after it, since a refused sentence must leave the project
    // untouched. All cases can share one fixture for the same reason.
    const qint64 revision = f.store->revision();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(f.sendAndWait(c.command), RemoteControl::errorAnswer(QString::fromUtf8(c.error)));
    }
    EXPECT_EQ(f.store->revision(), revision);
}

TEST(RemoteSentencesTest, SayTurnsASentenceIntoStepsAtTheEndOfTheFlowAndKeepsANote)
{
    struct Case
    {
        const char* command;
        const char* object;
        std::optional<ActionTrigger> trigger; // none: the object's first event
        // Just the contents of the answer's result key; the ok around it is added when comparing.
        const char* result;
        // The result text kept with the handler's note. It counts the cards and lists what was not
        // understood.
        const char* note;
    };
    // A sentence is split into parts, and each becomes a card or lands in unclear. "buzz and
    // frobnicate the wombat, then juggle" gives one card and two unclear parts, hence the note "1
    // card; not understood: frobnicate the wombat, juggle". A sentence of which nothing is
    // understood is still ok, with 0 cards, and leaves a note too.
    const Case cases[] = {
        {R"({"cmd": "say", "name": "ButtonSaveContact", "text": "buzz"})", "ButtonSaveContact",
         ActionTrigger::tapped,
         R"({"cards": ["Play a short haptic"], "unclear": [], "asked": "", "notes": []})", "1 card"},
        {R"({"cmd": "say", "name": "ButtonSaveContact", "text": "buzz and go back"})", "ButtonSaveContact",
         ActionTrigger::tapped,
         R"({"cards": ["Play a short haptic", "Go back"], "unclear": [], "asked": "", "notes": []})",
         "2 cards"},
        {R"({"cmd": "say", "name": "ButtonSaveContact", "text": "buzz and frobnicate the wombat, then juggle"})",
         "ButtonSaveContact", ActionTrigger::tapped,
         R"({"cards": ["Play a short haptic"], "unclear": ["frobnicate the wombat", "juggle"], "asked": "",
             "notes": []})",
         "1 card; not understood: frobnicate the wombat, juggle"},
        {R"({"cmd": "say", "name": "ButtonSaveContact", "text": "frobnicate"})", "ButtonSaveContact",
         ActionTrigger::tapped, R"({"cards": [], "unclear": ["frobnicate"], "asked": "", "notes": []})",
         "0 cards; not understood: frobnicate"},
        // A step that needs the phone's location declares it on the way.
        {R"({"cmd": "say", "name": "ButtonSaveContact", "text": "put my location into TextFieldName"})",
         "ButtonSaveContact", ActionTrigger::tapped,
         R"({"cards": ["Put my location, as coordinates, into TextFieldName"], "unclear": [], "asked": "Location",
             "notes": []})",
         "1 card"},
        // A step that asks first, and one under a condition, are carded with the asking and the condition.
        {R"({"cmd": "say", "name": "ButtonSaveContact",
             "text": "ask \"Leave now?\", if yes buzz, then go back, only if TextFieldName is not empty"})",
         "ButtonSaveContact", ActionTrigger::tapped,
         R"({"cards": ["Ask “Leave now?”, if yes play a short haptic",
                       "Go back, only if TextFieldName is not empty"], "unclear": [], "asked": "", "notes": []})",
         "2 cards"},
        // The app object answers to its name in any letter case; an event by its title, spaces or not.
        {R"({"cmd": "say", "name": "aPP", "trigger": "put away", "text": "buzz"})", "App",
         ActionTrigger::putAway,
         R"({"cards": ["Play a short haptic"], "unclear": [], "asked": "", "notes": []})", "1 card"},
        {R"({"cmd": "say", "name": "App", "trigger": "Nonsense", "text": "buzz"})", "App", std::nullopt,
         R"({"cards": ["Play a short haptic"], "unclear": [], "asked": "", "notes": []})", "1 card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        RemoteFixture f;
        const auto object = remote::objectNamed(QString::fromUtf8(c.object), *f.store);
        ASSERT_TRUE(object);
        // An event name that fits nothing, such as "Nonsense", is not an error: the sentence goes
        // to the first event the object offers.
        const ActionTrigger trigger = c.trigger.value_or(object->offeredTriggers().first());
        // The handler may not exist yet. Its steps are copied into a list now, because the handler
        // itself can be changed by the command and would no longer show the earlier state.
        const auto before = object->handler(trigger);
        const QList<ActionRulePtr> stepsBefore = before ? before->steps : QList<ActionRulePtr>();
        const bool hadLocation = f.store->project()->hasCapability(AppCapability::Kind::location);

        const QJsonObject answer = f.sendAndWait(c.command);
        EXPECT_EQ(answer, QJsonObject({{u"ok"_qs, true}, {u"result"_qs, parse(c.result)}}))
            << compact(answer);
        // Fetched anew after the command, as an object without a handler for this event gets one
        // from it, even if the sentence gave no step.
        const auto handler = object->handler(trigger);
        ASSERT_TRUE(handler);
        const qsizetype cards = answer.value(u"result"_qs).toObject().value(u"cards"_qs).toArray().size();
        // The earlier steps must still lead the flow in their old order, and the growth must equal
        // the number of cards: with two cards, n steps become n + 2.
        EXPECT_EQ(handler->steps.mid(0, stepsBefore.size()), stepsBefore) << "the new steps come last";
        EXPECT_EQ(handler->steps.size(), stepsBefore.size() + cards);
        // The note keeps the sentence as it was typed, including the parts that were not
        // understood.
        EXPECT_EQ(handlerNote(f, QString::fromUtf8(c.object), trigger),
                  QJsonObject({{u"text"_qs, remote::text(parse(c.command), u"text"_qs).value_or(QString())},
                               {u"result"_qs, QString::fromUtf8(c.note)}}));
        // Just the location sentence reports something asked. The project must have lacked the
        // capability before, or finding it now would prove nothing.
        if (answer.value(u"result"_qs).toObject().value(u"asked"_qs) == u"Location"_qs) {
            EXPECT_FALSE(hadLocation);
            const auto declared =
                std::find_if(f.store->project()->capabilities.begin(), f.store->project()->capabilities.end(),
                             [](const AppCapability& capability) {
                                 return capability.kind == AppCapability::Kind::location;
                             });
            ASSERT_NE(declared, f.store->project()->capabilities.end());
            EXPECT_EQ(declared->usageDescription,
                      u"This app shows where you are on the map and works out distances and directions."_qs);
            // The capability is declared as part of the command, with no permission question left
            // open in the store for someone to answer.
            EXPECT_FALSE(f.store->permissionAsk().has_value());
        }
    }
}
