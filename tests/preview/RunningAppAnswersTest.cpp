/*
 * Checks how questions about the running app, in English and German, are answered. Fixed rules
 * come first and read the trace, the lists and the design; a question that no rule takes goes to
 * the on-device model together with a list of facts, and a fixed sentence answers when the model
 * gives nothing. The tests write the trace, rows and overrides straight into the runtime instead
 * of running flows, so each answer depends on exactly the state set before the question. Expected
 * wordings are compared in full almost throughout, and parts that describe the design are taken
 * from Narration, so that its wording may change without touching these tests.
 */
#include "PreviewSupport.h"
#include "support/FakeOnDeviceModel.h"

#include "core/authoring/Narration.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/AppArea.h"
#include "preview/DeviceIntelligence.h"
#include "preview/RunningAppAnswers.h"
#include "preview/TestSentenceParser.h"
#include "preview/TranslationBroker.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// The same sentence is written out in the instructions expected in TheModelAnswersFromTheFacts; a
// new wording has to be made in both places.
const QString dontKnow = u"I don't know \u2014 the trace and the state say nothing about that."_qs;

// A shop with a screen Home holding a list Orders bound to the table Orders and a button Save, and
// a sheet Details.
struct Asking : Play
{
    // Declared before details because the first screen added becomes the start screen, which the
    // answers about Home rely on.
    std::shared_ptr<KScreen> home = addScreen(u"Home"_qs);
    std::shared_ptr<KScreen> details = addScreen(u"Details"_qs);
    // The list and its table share a name, so an answer such as "Its table Orders" speaks of the
    // table and "Orders shows" of the list.
    std::shared_ptr<KListBox> orders = std::make_shared<KListBox>(u"Orders"_qs, u"Orders"_qs);
    std::shared_ptr<KButton> save = std::make_shared<KButton>(u"Save"_qs, u"Save"_qs);
    // Read anew by each app() call, so a test can switch it between two questions.
    bool previewing = true;

    // Table and controls are in place before start(). Save gets no handler here; tests that need a
    // flow add one.
    Asking()
    {
        project->schema.tables.append(table(u"Orders"_qs, {column(u"Item"_qs)}, {{u"Tea"_qs}}));
        home->scrollForm->append(orders);
        home->scrollForm->append(save);
        start(home);
    }
    // The screen handed over is Home in every test, also where the navigation stack has Details on
    // top; there the answer has to follow the runtime.
    RunningApp app() const { return RunningApp{project, runtime, previewing, home}; }
    // Asks the rules alone, without the model. An empty result means that no rule takes the
    // question.
    std::optional<QString> rule(const QString& question) const
    {
        return ruleAnswerAboutRunningApp(question, app());
    }

    // Trace entries numbered in order from 1.
    struct Entry
    {
        // The defaults describe a SetText step of Save that ran, so a test names just what
        // differs: {"c", skipped} is enough for a skipped step.
        QString text;
        StepTrace::Outcome outcome = StepTrace::Outcome::ran;
        QString owner = u"Save"_qs;
        QString verb = u"SetText"_qs;
        // Set when the answer has to find the step in its owner's flow; without it the trace entry
        // stands for itself.
        std::optional<QUuid> stepID = std::nullopt;
    };
    // Replaces the whole trace. The number is taken from the size before the entry is added, so
    // the first one gets 1, and each entry is placed on Home.
    void traced(const QList<Entry>& entries)
    {
        QList<StepTrace> trace;
        for (const Entry& e : entries)
            trace.append(
                StepTrace{trace.size() + 1, e.owner, u"Home"_qs, e.verb, e.text, e.outcome, 0, e.stepID});
        runtime->setTrace(std::move(trace));
    }
    // Sets the rows the list shows and the records its table holds separately, so the two can
    // disagree: (0, 4) is a list emptied over a full table. Zero held records still leave an entry
    // for Orders in the database, which is not the same as a database without that table.
    void showRows(qsizetype shown, qsizetype held)
    {
        runtime->setListRows({{orders->id, QList<QStringList>(shown, QStringList{u"Tea"_qs})}});
        runtime->setDatabase({{u"Orders"_qs, QList<Record>(held, Record{{u"Item"_qs, u"Tea"_qs}})}});
    }
};

constexpr auto ran = StepTrace::Outcome::ran;
constexpr auto skipped = StepTrace::Outcome::skipped;
constexpr auto refused = StepTrace::Outcome::refused;

} // namespace

TEST(RunningAppAnswers, BuildRequestsAreToldWhereToBuild)
{
    // The answer has four lines, an introduction and three points. Its beginning and end are
    // compared word for word, the middle by the count of three line breaks.
    Asking a;
    const auto answer = a.rule(u"Mach mir eine Liste der Kunden"_qs);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(
        answer->startsWith(u"That is something to build, and this row only answers what the app just did "
                           u"\u2014 it reads the trace, and what has not been built has no trace.\n"
                           u"\u2022 One screen's worth: "_qs));
    EXPECT_TRUE(
        answer->endsWith(u"\u2022 A table with the right columns: the control's own Inspector offers to "
                         u"make one \u2014 a calendar has Make an Appointments table, a map Make a "
                         u"Places table."_qs));
    EXPECT_EQ(answer->count(u'\n'), 3);
    // A question mark is a why word: the same words as a question are not a request.
    EXPECT_FALSE(a.rule(u"Mach mir eine Liste?"_qs));
    // The English request has to give the very same text as the German one.
    EXPECT_EQ(a.rule(u"Make me a list"_qs), answer);
}

TEST(RunningAppAnswers, WhatAControlDoesWithItsModulesAndItsLastStep)
{
    Asking a;
    auto tidy = KelvaModule::make(u"Tidy"_qs);
    tidy->steps = {step(u"Done"_qs, ActionVerb::showAlert)};
    a.project->modules.append(tidy);
    // Save does nothing but call the module. The answer therefore adds the module's own steps
    // after the summary, since the summary alone would not say what a tap leads to.
    auto call = ActionRule::make(ActionVerb::callModule);
    call->moduleID = tidy->id;
    a.save->setHandler(EventHandler::make(ActionTrigger::tapped, {call}));
    const QString summary = Narration::objectSummary(*a.save, *a.home, *a.project);
    const QString tidies = Narration::stepsOf(tidy->steps, *a.project, *a.home).first().text;

    EXPECT_EQ(a.rule(u"What happens when I tap Save?"_qs), summary + u" Tidy does: "_qs + tidies + u'.');
    // The newest entry belongs to Orders and must be passed over: the answer quotes the last step
    // of Save. The question before it was asked with an empty trace and so has no sentence about a
    // last time.
    a.traced({{u"Put the time in Clock"_qs, ran}, {u"Show Orders"_qs, ran, u"Orders"_qs}});
    EXPECT_EQ(a.rule(u"was macht Save"_qs),
              summary + u" Tidy does: "_qs + tidies +
                  u". Last time it ran, the last step was: Put the time in Clock [ran]."_qs);
}

TEST(RunningAppAnswers, ATapIsAnsweredAboutWhatTakesTapsOnTheScreenInSightFirst)
{
    Asking a;
    // Words of the question that name labels elsewhere are no tap.
    a.details->scrollForm->append(std::make_shared<KLabel>(u"LabelInvoiceWhen"_qs, u"When"_qs));
    a.home->scrollForm->append(std::make_shared<KAreaGrid>(u"Hub"_qs));
    // Sales is the name of an area, not of a control. The answer names the screen behind its tab,
    // Details, and not the tab's caption.
    auto sales = AppArea::fresh(u"Sales"_qs, {});
    sales->tabs = {AreaTab{.caption = "Invoices", .screenID = a.details->id}};
    a.project->areas.append(sales);
    EXPECT_EQ(a.rule(u"what happens when I tap Sales"_qs), u"Tapping Sales opens the area Sales on Details."_qs);

    // A label in sight cannot be tapped; the button of that name on another screen can.
    a.home->scrollForm->append(std::make_shared<KLabel>(u"Total"_qs, u"0"_qs));
    a.details->scrollForm->append(std::make_shared<KButton>(u"ButtonTotal"_qs, u"Total"_qs));
    // The question uses the label Total, the answer the button's name ButtonTotal. Without a
    // handler it "does nothing yet".
    EXPECT_EQ(a.rule(u"What happens if I press Total?"_qs), u"ButtonTotal does nothing yet."_qs);
    // A button of the same name in sight and elsewhere: the one in sight.
    a.details->scrollForm->append(std::make_shared<KButton>(u"SaveAll"_qs, u"Save"_qs));
    EXPECT_EQ(a.rule(u"what happens when I tap Save"_qs), u"Save does nothing yet."_qs);
}

// Goes through the reasons for an empty list one by one. Rows on show end the matter at once;
// otherwise the answer depends on the binding, on what the table holds, on the steps of the trace
// and on where the table's rows come from.
TEST(RunningAppAnswers, WhyAListIsEmpty)
{
    struct Case
    {
        const char* name;
        std::function<void(Asking&)> arrange;
        std::optional<QString> answer;
    };
    // Makes an arrangement for a table of the given source that holds nothing and has no trace.
    // The kind is captured by value because the inner function runs after this call has returned.
    // Web and cloud share one wording, a file has its own.
    const auto source = [](TableSource::Kind kind) {
        return [kind](Asking& a) {
            a.project->schema.tables.first().source.kind = kind;
            a.showRows(0, 0);
        };
    };
    // The common start of the answers that go on to speak of the table.
    const QString none = u"Orders shows 0 rows. Its table Orders "_qs;
    const Case cases[] = {
        {"three rows", [](Asking& a) { a.showRows(3, 3); },
         u"Orders shows 3 rows right now \u2014 it is not empty."_qs},
        {"one row", [](Asking& a) { a.showRows(1, 1); },
         u"Orders shows 1 row right now \u2014 it is not empty."_qs},
        {"emptied by a step",
         [](Asking& a) {
             a.showRows(0, 4);
             // Four steps, of which the answer lists the last three: a drops out, and the skipped
             // c is kept with its reason.
             a.traced({{u"a"_qs}, {u"b"_qs}, {u"c"_qs, skipped}, {u"d"_qs}});
         },
         none + u"holds 4 rows, so the list was emptied by a step \u2014 the trace shows: b [ran]; "
                u"c [skipped \u2014 its condition was false]; d [ran]."_qs},
        {"one preview row, no trace", [](Asking& a) { a.showRows(0, 1); },
         none + u"holds 1 row, so the list was emptied by a step \u2014 the trace shows: nothing yet."_qs},
        {"filtered",
         [](Asking& a) {
             a.showRows(0, 4);
             // The filter is not the newest entry, yet it is named as the cause, because the step
             // after it did not touch the list.
             a.traced({{u"Filter Orders by Tea"_qs, ran, u"Find"_qs, u"FilterList"_qs}, {u"x"_qs}});
         },
         u"Orders shows 0 rows. The last thing that touched it was a filter: Filter Orders by Tea "
         u"\u2014 and no row matched."_qs},
        {"web", source(TableSource::Kind::web),
         none + u"comes from the web and nothing has loaded it yet \u2014 no Load Records has run."_qs},
        {"cloud", source(TableSource::Kind::cloud),
         none + u"comes from the web and nothing has loaded it yet \u2014 no Load Records has run."_qs},
        {"file", source(TableSource::Kind::file),
         none + u"comes from a file and nothing has loaded it yet \u2014 no Load Records has run."_qs},
        {"loaded from the web",
         [](Asking& a) {
             a.project->schema.tables.first().source.kind = TableSource::Kind::web;
             a.showRows(0, 0);
             // A Load Records in the trace rules out "nothing has loaded it yet", so the same
             // empty web table is now said to hold no rows.
             a.traced({{u"Load Orders"_qs, ran, u"Save"_qs, u"LoadRecords"_qs}});
         },
         none + u"holds no rows."_qs},
        {"empty situation",
         [](Asking& a) {
             a.showRows(0, 0);
             a.runtime->setSituation(DataSituation::empty);
         },
         none + u"holds no rows because the data situation is Empty."_qs},
        {"unbound",
         [](Asking& a) {
             a.orders->boundTable = std::nullopt;
             a.showRows(0, 0);
         },
         u"Orders shows 0 rows. It is bound to no table, so nothing can fill it."_qs},
    };
    for (const Case& c : cases) {
        // A new app for each case, so that no trace, source or situation carries over to the next
        // one.
        Asking a;
        c.arrange(a);
        EXPECT_EQ(a.rule(u"Warum ist die Liste leer?"_qs), c.answer) << c.name;
    }

    // A named control wins over the screen's lists, and a button shows no rows.
    Asking a;
    // Orders is empty again, so falling back to the screen's list would give an answer here and
    // fail the check.
    a.showRows(0, 4);
    EXPECT_FALSE(a.rule(u"Warum ist Save leer?"_qs));
}

// Goes through the answers in turn: nothing has run, everything ran, a step refused, a condition
// was false, a sheet is still up.
TEST(RunningAppAnswers, WhySomethingDidNotWork)
{
    Asking a;
    EXPECT_EQ(a.rule(u"Nothing happened"_qs), u"No step has run yet, so nothing was refused or skipped."_qs);
    // One step that ran explains no failure, so the rules leave the question open.
    a.traced({{u"Say hi"_qs}});
    EXPECT_FALSE(a.rule(u"It didn't work"_qs));

    a.traced(
        {{u"Say hi"_qs}, {u"Check Email"_qs, refused}, {u"Save order"_qs, skipped}, {u"Close"_qs, skipped}});
    // The message of the alert on show is quoted as the reason of the refusal. It is cleared again
    // below, so the later answers end at "it refused".
    a.runtime->setMessageField(PreviewRuntime::MessageField::alert, u"Please fill in: Email."_qs);
    EXPECT_EQ(
        a.rule(u"Warum wurde nicht gespeichert?"_qs),
        u"Save was stopped at: Check Email \u2014 it refused (\"Please fill in: Email.\"). Everything after "
        u"it was skipped: Save order; Close."_qs);
    a.runtime->setMessageField(PreviewRuntime::MessageField::alert, std::nullopt);

    // A refused step at the top of a flow names the steps after it; one nested in a branch cannot.
    auto check = step(u"Check"_qs);
    auto after = step(u"After"_qs, ActionVerb::showAlert);
    auto nested = step(u"Nested"_qs);
    // The flow has three steps at the top, the last of them a branch that holds two more in its
    // else part.
    a.save->setHandler(EventHandler::make(ActionTrigger::tapped,
                                          {check, after, branch(nullptr, {}, {nested, step(u"x"_qs)})}));
    const QList<NarratedStep> narrated =
        Narration::stepsOf(a.save->handlers.first()->steps, *a.project, *a.home);
    // The branch counts as one narrated step, whatever it holds.
    ASSERT_EQ(narrated.size(), 3);
    // This trace has no skipped entries to list. The id leads to the step's place in the flow
    // instead: Check is the first of three, so narrated steps 1 and 2 are the ones that did not
    // run.
    a.traced({{u"Check"_qs, refused, u"Save"_qs, u"SetText"_qs, check->id}});
    EXPECT_EQ(a.rule(u"it did not work"_qs),
              u"Save was stopped at: Check \u2014 it refused. The steps after it did not "
              u"run: "_qs +
                  narrated.at(1).text + u"; "_qs + narrated.at(2).text + u'.');
    // Nested is in the branch and not among the top steps, so the answer says that later steps did
    // not run without naming them.
    a.traced({{u"Nested"_qs, refused, u"Save"_qs, u"SetText"_qs, nested->id}});
    EXPECT_EQ(a.rule(u"it did not work"_qs),
              u"Save was stopped at: Nested \u2014 it refused. The steps after it did not run."_qs);

    // No step refused and no sheet is up, so the skipped step is the explanation, although a later
    // step ran.
    a.traced({{u"Only if paid"_qs, skipped}, {u"Say hi"_qs}});
    EXPECT_EQ(a.rule(u"Das Blatt bleibt offen"_qs),
              u"Only if paid was skipped \u2014 its condition was false."_qs);

    a.traced({{u"a"_qs}, {u"b"_qs}, {u"c"_qs}, {u"d"_qs}});
    // With a sheet up and no step refused or skipped, the answer names the sheet and the last
    // three of the four steps.
    a.runtime->setModalScreenID(a.details->id);
    EXPECT_EQ(
        a.rule(u"The sheet stays open"_qs),
        u"The sheet Details is still up. The last steps that ran: b; c; d \u2014 none of them closes it."_qs);
}

// Sets up something for each kind of fact and compares the whole list, so the order of the facts
// is checked along with their wording.
TEST(RunningAppAnswers, TheFactsOfThisMoment)
{
    Asking a;
    a.previewing = false;
    auto email = std::make_shared<KTextField>(u"Email"_qs, u"Your address"_qs);
    email->isRequired = true;
    auto note = std::make_shared<KTextField>(u"Note"_qs, QString(), u"Note"_qs, u"Hello"_qs);
    auto secret = std::make_shared<KTextField>(u"Secret"_qs);
    secret->isVisible = false;
    // Hidden and disabled at once: the facts mention just that it is hidden. Locked, disabled by
    // an override, shows the other wording.
    secret->isEnabled = false;
    auto locked = std::make_shared<KTextField>(u"Locked"_qs);
    a.home->scrollForm->append(email);
    a.home->scrollForm->append(note);
    a.home->scrollForm->append(secret);
    a.home->scrollForm->append(locked);
    a.project->schema.tables.first().source.kind = TableSource::Kind::file;
    ProjectVariable count;
    count.name = u"Count"_qs;
    count.isRemembered = true;
    ProjectVariable total;
    total.name = u"Total"_qs;
    a.project->variables = {count, total};
    a.runtime->setVariableValues({{u"Total"_qs, u"3"_qs}});
    // Spaces alone leave a required field empty.
    a.runtime->setTextValues({{email->id, u"   "_qs}});
    a.runtime->setEnabledOverrides({{locked->id, false}});
    // Without an entry in the database the designed row Tea counts, hence "holds 1 row" while the
    // list itself shows none.
    a.runtime->setDatabase({});
    a.runtime->setListRows({{a.orders->id, {}}});
    a.runtime->setMessageField(PreviewRuntime::MessageField::alert, u"Saved."_qs);
    a.runtime->setNotice(u"Staged."_qs);
    a.runtime->setSituation(DataSituation::many);
    QList<Asking::Entry> entries;
    // Five more than the facts report: the last twenty remain, steps 6 to 25. The final one is
    // refused and gets the longer remark.
    for (int i = 1; i <= 25; ++i)
        entries.append({u"Step "_qs + QString::number(i), i == 25 ? refused : ran});
    a.traced(entries);

    const QStringList facts = runningAppFacts(a.app(), u"What does Save do?"_qs);
    QStringList expected{
        u"The app is \"Test\", about Orders; it has 2 screens."_qs,
        u"The app is not running \u2014 Preview is off, so the facts are about the design only."_qs,
        u"Variables right now: Count = empty (kept between runs), Total = \"3\"."_qs,
        u"The screen on show is Home (\"Home\")."_qs,
        u"Orders shows 0 rows; its table Orders holds 1 row and comes from a file."_qs,
        u"Email (Your address) is required and empty."_qs,
        u"Note reads \"Hello\"."_qs,
        u"Secret is hidden."_qs,
        u"Locked is disabled."_qs,
        u"An alert is up: \"Saved.\"."_qs,
        u"A notice says: \"Staged.\"."_qs,
        u"The data situation is 500 Rows."_qs,
        u"The last steps that ran, oldest first:"_qs,
    };
    for (int i = 6; i <= 25; ++i)
        expected.append(u"- Save on Home: Step "_qs + QString::number(i) +
                        (i == 25 ? u" [refused \u2014 the rest of the flow was dropped]"_qs : u" [ran]"_qs));
    // This line is there because the question names Save.
    expected.append(u"What Save does by design: "_qs +
                    Narration::objectSummary(*a.save, *a.home, *a.project));
    EXPECT_EQ(facts, expected);

    // With the preview on, the line about it not running disappears and the variables move up from
    // index 2 to 1. The new question names no control, so the remark about the empty trace is the
    // last fact.
    a.previewing = true;
    a.traced({});
    a.runtime->setPendingConfirmation(PendingConfirmation{u"Delete?"_qs, u"Delete"_qs, true, {}});
    const QStringList later = runningAppFacts(a.app(), u"Hallo"_qs);
    EXPECT_EQ(later.at(1), u"Variables right now: Count = empty (kept between runs), Total = \"3\"."_qs);
    EXPECT_TRUE(later.contains(u"The app is asking a question and waits for an answer."_qs));
    EXPECT_EQ(later.last(), u"No step has run yet."_qs);
}

TEST(RunningAppAnswers, TheModelAnswersFromTheFacts)
{
    Asking a;
    // Shared with the DeviceIntelligence, so the test can change reply and state between questions
    // and read the prompt that arrived.
    auto model = std::make_shared<FakeModel>();
    TranslationBroker broker;
    auto intelligence = std::make_shared<DeviceIntelligence>(model, broker, nullptr);
    // No rule takes a question about a colour, so it gets as far as the model.
    const QString question = u"Welche Farbe hat der Knopf?"_qs;
    const QStringList facts = runningAppFacts(a.app(), question);

    model->reply = u"  Blau.  "_qs;
    // The spaces around the reply are cut off. The flag is false for the model's own sentences and
    // true for rule answers and fixed sentences.
    EXPECT_EQ(finish(answerAboutRunningApp(question, a.app(), true, intelligence)),
              (AppAnswer{u"Blau."_qs, false}));
    EXPECT_EQ(model->prompt,
              u"Facts:\n"_qs + facts.join(u'\n') + u"\n\nQuestion: Welche Farbe hat der Knopf?"_qs);
    EXPECT_EQ(
        model->instructions,
        u"You are the running app answering a question about itself. Answer only from the facts given, in at "
        u"most three short sentences, in the language of the question. Keep every name that starts with a "
        u"capital letter exactly as written. Never guess and never add knowledge of your own: when the facts "
        u"do not answer the question, answer exactly \"I don't know \u2014 the trace and the state say "
        u"nothing about that.\" Answer with the sentences only."_qs);

    // What answers when the model gives nothing: the fixed sentence followed by the first three
    // facts in brackets. A blank reply leads here as well as a model that is not ready, even
    // though a reply is waiting in it.
    const AppAnswer fallback{dontKnow + u" ("_qs + facts.mid(0, 3).join(u' ') + u')', true};
    model->reply = u"   "_qs;
    EXPECT_EQ(finish(answerAboutRunningApp(question, a.app(), true, intelligence)), fallback);
    model->state = OnDeviceModel::Availability::notReady;
    model->reply = u"Blau."_qs;
    EXPECT_EQ(finish(answerAboutRunningApp(question, a.app(), true, intelligence)), fallback);
    // With false as the third argument the fixed sentence stands alone, without the facts.
    EXPECT_EQ(finish(answerAboutRunningApp(question, a.app(), false, intelligence)),
              (AppAnswer{dontKnow, true}));
    // A rule answer never reaches the model.
    model->state = OnDeviceModel::Availability::available;
    // Cleared after the model has been made available again, so an empty prompt at the end proves
    // that it was not asked, and not that it could not be.
    model->prompt.clear();
    EXPECT_EQ(finish(answerAboutRunningApp(u"nothing happened"_qs, a.app(), true, intelligence)),
              (AppAnswer{u"No step has run yet, so nothing was refused or skipped."_qs, true}));
    EXPECT_TRUE(model->prompt.isEmpty());
}

TEST(RunningAppAnswers, TheControlAQuestionNames)
{
    // Uses Play without calling start(): finding controls needs the project and the screen in
    // sight, not a running app.
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    auto other = p.addScreen(u"Other"_qs);
    auto save = std::make_shared<KButton>(u"ButtonSave"_qs, u"Store"_qs);
    auto email = std::make_shared<KTextField>(u"Mail"_qs, u"Your address"_qs);
    // Its name is exactly Save, but it sits on the other screen; this makes "what does save do" a
    // choice between the two buttons.
    auto saveLabel = std::make_shared<KButton>(u"Save"_qs, u"Keep"_qs);
    home->scrollForm->append(save);
    home->scrollForm->append(email);
    other->scrollForm->append(saveLabel);
    auto orders = std::make_shared<KListBox>(u"Orders"_qs);
    other->scrollForm->append(orders);

    struct Case
    {
        QString sentence;
        KelvasterObjectPtr control;
    };
    // A control is found by its label, its name, the rest of its name or its placeholder, without
    // regard to case. Controls of the other screen are found too, such as Orders and "keep it",
    // when Home has no match.
    const Case cases[] = {
        {u"tap store"_qs, save},
        {u"what does save do"_qs, save}, // the rest of "ButtonSave", favoured on its screen
        {u"type into your address"_qs, email},
        {u"wo ist Mail?"_qs, email},
        {u"mailbox"_qs, nullptr}, // not a whole word
        {u"the orders list"_qs, orders},
        {u"keep it"_qs, saveLabel},
        {u"x"_qs, nullptr},
    };
    for (const Case& c : cases) {
        const auto found = TestSentenceParser::findControl(c.sentence, home, *p.project, false,
                                                           TestSentenceParser::Preference::askPreferred);
        EXPECT_EQ(found ? found->object : nullptr, c.control) << c.sentence.toStdString();
    }
    EXPECT_EQ(TestSentenceParser::screenOf(*orders, *p.project, home), other);
    // Home has no list, so the one on the other screen is taken.
    EXPECT_EQ(TestSentenceParser::listToCheck(home, *p.project), orders);
}

// What the console lists of the trace answers why the screen shown is up: the step that opened it,
// as the trace lists it; the start screen when no step has opened another.
TEST(RunningAppAnswers, WhyAScreenIsShownIsTheStepOfTheTraceThatOpenedIt)
{
    Asking a;
    EXPECT_EQ(a.rule(u"Why did this screen open?"_qs),
              u"Home is the screen the app starts on (App Settings \u25b8 Events \u25b8 Start screen); no step has "
              u"opened another since."_qs);
    // The step that opened the screen is neither the first nor the last, so it has to be found by
    // its verb; taking the newest entry would name the clock.
    a.traced({{u"Show Orders"_qs, ran, u"Orders"_qs, u"LoadRecords"_qs},
              {u"Open Details"_qs, ran, u"Orders"_qs, u"OpenScreen"_qs},
              {u"Put the time in Clock"_qs, ran}});
    // Details is on top of the stack and so the screen the question is about, while the step is
    // still reported with the screen it ran on, Home.
    a.runtime->setNavigationStack({a.home->id, a.details->id});
    for (const QString& question :
         {u"Why did this screen open?"_qs, u"Warum wurde dieser Bildschirm geöffnet?"_qs, u"why is this screen showing"_qs})
        EXPECT_EQ(a.rule(question), u"Details is shown because this step ran: Orders on Home: Open Details [ran]."_qs)
            << qPrintable(question);
}

// Why a list shows so few rows: how many it shows of what its table holds, and the last step of
// the trace that shaped them (a filter, after a search).
TEST(RunningAppAnswers, WhyAListShowsTheRowsItShowsIsTheLastStepThatShapedThem)
{
    Asking a;
    // One row on show of three held, with no trace: the answer gives both counts and says that no
    // step is behind it.
    a.showRows(1, 3);
    EXPECT_EQ(a.rule(u"Why does the list show only one order?"_qs),
              u"Orders shows 1 row of the 3 its table Orders holds. No step of the trace has touched it: it shows "
              u"its table's rows as they are."_qs);
    // Loading and filtering both shape the list, and the later of them counts. The step after them
    // sets a text elsewhere and is passed over.
    a.traced({{u"Show Orders"_qs, ran, u"Orders"_qs, u"LoadRecords"_qs},
              {u"Filter Orders by Item"_qs, ran, u"Search"_qs, u"FilterList"_qs},
              {u"Put the time in Clock"_qs, ran}});
    EXPECT_EQ(a.rule(u"Why does the list show only one order?"_qs),
              u"Orders shows 1 row of the 3 its table Orders holds. The last step that shaped it: Search on Home: "
              u"Filter Orders by Item [ran]."_qs);
    // Compared with the English answer instead of a second copy of the text, so both wordings have
    // to reach the same rule.
    EXPECT_EQ(a.rule(u"Warum zeigt die Liste nur einen Eintrag?"_qs), a.rule(u"Why does the list show only one order?"_qs));
}
