#include "ai/AIDesignSession.h"
#include "storage/DesignerSettings.h"

#include "MessagesServer.h"
#include "support/Eventually.h"
#include "support/QStringPrinting.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::CannedAnswer;
using kv::test::MessagesServer;
using Glimpse = AIDesigner::Glimpse;
using Kind = AIDesignSession::Round::Kind;

namespace {

AIDesigner::Plan plan(const QString& json)
{
    auto decoded = AIDesigner::decodePlan(json);
    EXPECT_TRUE(decoded.has_value()) << json.toStdString();
    return decoded.value_or(AIDesigner::Plan{});
}

// A plan with the given screens and tables.
AIDesigner::Plan shaped(const QString& name, const QStringList& screens, const QStringList& tables,
                        const QString& summary = {})
{
    QJsonArray screenList, tableList;
    for (const QString& s : screens)
        screenList.append(QJsonObject{{u"name"_qs, s}});
    for (const QString& t : tables)
        tableList.append(QJsonObject{{u"name"_qs, t}});
    const QJsonObject object{
        {u"name"_qs, name}, {u"summary"_qs, summary}, {u"screens"_qs, screenList}, {u"tables"_qs, tableList}};
    return plan(QString::fromUtf8(QJsonDocument(object).toJson()));
}

AIDesigner::Answer answerOf(const AIDesigner::Plan& p, AIDesigner::Usage usage = {})
{
    return AIDesigner::Answer{p, usage};
}

// The streamed reply of a plan text, as the service sends it.
CannedAnswer streamOf(const QString& planText, qint64 outputTokens = 700)
{
    QByteArray body =
        R"(data: {"type":"message_start","message":{"usage":{"input_tokens":100,"cache_read_input_tokens":40}}})"
        "\n\n";
    const QByteArray quoted = QJsonDocument(QJsonArray{planText}).toJson(QJsonDocument::Compact);
    body += R"(data: {"type":"content_block_delta","delta":{"type":"text_delta","text":)" +
            quoted.mid(1, quoted.size() - 2) + "}}\n\n";
    body += R"(data: {"type":"message_delta","delta":{"stop_reason":"end_turn"},"usage":{"output_tokens":)" +
            QByteArray::number(outputTokens) + "}}\n\n";
    CannedAnswer answer;
    for (qsizetype i = 0; i < body.size(); i += 64)
        answer.pieces.append(body.mid(i, 64));
    return answer;
}

struct Fixture : kv::test::ClientSettings
{
    AIDesignSession::BuildReport report;
    AIDesignSession session{settings, &network, [this](const AIDesigner::Plan&) { return report; },
                            AIDesignSession::Timing{std::chrono::milliseconds(20),
                                                    std::chrono::milliseconds(30),
                                                    std::chrono::milliseconds(5)}};

    explicit Fixture(const QString& endpoint = u"http://127.0.0.1:1"_qs)
        : ClientSettings(endpoint, u"sk-ant-api03-abcdefghijklm"_qs)
    {
    }

    void waitUntilIdle()
    {
        bool done = !session.isWorking();
        const auto connection = QObject::connect(&session, &AIDesignSession::isWorkingChanged, &session, [&] {
            if (!session.isWorking()) done = true;
        });
        kv::test::spinUntilFinished(done);
        QObject::disconnect(connection);
    }
};

const QString jobBook =
    uR"({"name":"Job Book","summary":"Jobs for a plumber.","tables":[{"name":"Jobs","columns":[{"name":"Title"}]}],"screens":[{"name":"ScreenJobs","title":"Jobs","start":true}]})"_qs;

} // namespace

TEST(AIDesignSession, ProgressFigures)
{
    Glimpse g;
    EXPECT_EQ(AIDesignSession::progressFraction(g, 0), 0.0);
    g.characters = 4000;
    EXPECT_NEAR(AIDesignSession::progressFraction(g, 0), 1 - std::exp(-2.3 * 1000 / 9000), 1e-9);
    EXPECT_NEAR(AIDesignSession::progressFraction(g, 0), 0.2255, 1e-4);
    g.outputTokens = 1500;
    EXPECT_NEAR(AIDesignSession::progressFraction(g, 3000), 1 - std::exp(-2.3 * 1500 / 3000), 1e-9);
    g.characters = 4'000'000;
    EXPECT_EQ(AIDesignSession::progressFraction(g, 0), 0.96);
    g.isDone = true;
    EXPECT_EQ(AIDesignSession::progressFraction(g, 0), 1.0);

    struct Case
    {
        Glimpse glimpse;
        qint64 elapsed;
        QString phrase;
    };
    const Case cases[] = {
        {Glimpse{}, 0, u"Thinking about the job…"_qs},
        {Glimpse{}, 5, u"Thinking about the job…"_qs},
        {Glimpse{}, 6, u"Still thinking — a big design takes a while…"_qs},
        {Glimpse{.characters = 3}, 60, u"Starting to write…"_qs},
        {Glimpse{.characters = 3, .tableCount = 1}, 0, u"Working out the tables…"_qs},
        {Glimpse{.characters = 3, .screens = {u"A"_qs}, .tableCount = 1}, 0, u"Laying out the screens…"_qs},
        {Glimpse{.screens = {u"A"_qs}, .tableCount = 1}, 0, u"Thinking about the job…"_qs},
        {Glimpse{.isDone = true}, 0, u"Reading the plan…"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AIDesignSession::phraseFor(c.glimpse, c.elapsed), c.phrase);

    EXPECT_EQ(AIDesignSession::partsOf(Glimpse{.screens = {u"A"_qs}, .tableCount = 2, .questions = 1}),
              (QStringList{u"2 tables"_qs, u"1 screen"_qs, u"1 question"_qs}));
    EXPECT_EQ(
        AIDesignSession::partsOf(Glimpse{
            .screens = {u"A"_qs, u"B"_qs, u"C"_qs}, .tableCount = 1, .steps = 1, .questions = 0, .areas = 2}),
        (QStringList{u"1 table"_qs, u"3 screens"_qs, u"1 step"_qs, u"2 areas"_qs}));
    EXPECT_TRUE(AIDesignSession::partsOf(Glimpse{.characters = 10}).isEmpty());
}

TEST(AIDesignSession, MessagesOfEachKindOfRound)
{
    EXPECT_EQ(AIDesignSession::describeMessages(u"A job book"_qs),
              (QJsonArray{QJsonObject{{u"role"_qs, u"user"_qs},
                                      {u"content"_qs, u"Design this app:\n\nA job book"_qs}}}));

    const AIDesigner::Plan previous = plan(jobBook);
    const QJsonArray change = AIDesignSession::changeMessages(previous, u"\n"_qs);
    ASSERT_EQ(change.size(), 3);
    EXPECT_EQ(change[0].toObject().value(u"content"_qs).toString(), u"Design this app:\n\nJob Book"_qs);
    EXPECT_EQ(change[1].toObject().value(u"role"_qs).toString(), u"assistant"_qs);
    EXPECT_EQ(change[1].toObject().value(u"content"_qs).toString(), AIDesigner::planTextForModel(previous));
    EXPECT_FALSE(change[1].toObject().value(u"content"_qs).toString().contains(u'\n'));
    EXPECT_EQ(
        change[2].toObject(),
        (QJsonObject{{u"role"_qs, u"user"_qs},
                     {u"content"_qs, u"Change it: \n\n\nAnswer with the whole plan again, changed."_qs}}));

    const QString lines = AIDesignSession::answerLines(
        {{u"Colour?"_qs, u"Blue"_qs}, {u"Budget?"_qs, u"Small"_qs}, {u"budget?"_qs, u"x"_qs}});
    EXPECT_EQ(lines, u"Budget? — Small\nColour? — Blue\nbudget? — x"_qs);
    EXPECT_EQ(
        AIDesignSession::answersAsk(u"A — B"_qs),
        u"Here are the answers to what you asked. Change the design to match them. Do not ask new questions "
        u"unless one of these answers forces a decision only they can make — otherwise `questions` is "
        u"empty:\n\nA — B"_qs);
}

TEST(AIDesignSession, ApplyingWorksOutWhatChanged)
{
    struct Case
    {
        QStringList oldScreens, oldTables, newScreens, newTables;
        QStringList changes;
    };
    const Case cases[] = {
        {{u"Orders"_qs},
         {u"Jobs"_qs},
         {u"Orders"_qs},
         {u"Jobs"_qs},
         {u"the same screens and tables, changed inside"_qs}},
        {{u"Orders"_qs, u"Home"_qs},
         {u"Jobs"_qs},
         {u"Home"_qs, u"Jobs"_qs},
         {u"Jobs"_qs, u"Parts"_qs},
         {u"added screen Jobs"_qs, u"removed screen Orders"_qs, u"added table Parts"_qs}},
        {{u"A"_qs}, {}, {u"A"_qs, u"B"_qs, u"B"_qs}, {}, {u"added screen B"_qs, u"added screen B"_qs}},
        {{u"orders"_qs},
         {u"T"_qs},
         {u"Orders"_qs},
         {},
         {u"added screen Orders"_qs, u"removed screen orders"_qs, u"removed table T"_qs}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.session.apply(answerOf(shaped(u"X"_qs, c.oldScreens, c.oldTables), {5, 300, 1, 2}), Kind::describe,
                        u"first"_qs);
        EXPECT_TRUE(f.session.changes().isEmpty());
        f.session.apply(answerOf(shaped(u"X"_qs, c.newScreens, c.newTables, u"Now"_qs), {1, 0, 0, 0}),
                        Kind::change, u"second"_qs);
        EXPECT_EQ(f.session.changes(), c.changes);
        EXPECT_EQ(f.session.previousShape(), (AIDesignSession::Shape{c.newScreens, c.newTables}));
        ASSERT_EQ(f.session.rounds().size(), 2);
        EXPECT_EQ(f.session.rounds()[1].ask, u"second"_qs);
        EXPECT_EQ(f.session.rounds()[1].summary, u"Now"_qs);
        EXPECT_EQ(f.session.rounds()[1].kind, Kind::change);
        EXPECT_NE(f.session.rounds()[0].id, f.session.rounds()[1].id);
        EXPECT_EQ(f.session.usage(), (AIDesigner::Usage{6, 300, 1, 2}));
        // A reply without output tokens keeps the size of the one before.
        EXPECT_EQ(f.session.lastOutputTokens(), 300);
    }

    Fixture f;
    f.report = {{u"Left out the map."_qs}, {u"ScreenA: has no name"_qs, u"Table B: is empty"_qs}};
    f.session.apply(answerOf(shaped(u"X"_qs, {}, {})), Kind::describe, u"a"_qs);
    EXPECT_EQ(f.session.notes(), QStringList{u"Left out the map."_qs});
    EXPECT_EQ(f.session.problems(), (QStringList{u"ScreenA: has no name"_qs, u"Table B: is empty"_qs}));
}

TEST(AIDesignSession, ARoundFromDescriptionToPlan)
{
    MessagesServer server(streamOf(jobBook));
    Fixture f(server.endpoint());
    f.session.setDescription(u" \n\t"_qs);
    EXPECT_FALSE(f.session.canDesign());
    f.session.design();
    EXPECT_FALSE(f.session.isWorking());

    f.session.setDescription(u"  A job book for a plumber\n"_qs);
    EXPECT_TRUE(f.session.canDesign());
    QList<Glimpse> seen;
    QObject::connect(&f.session, &AIDesignSession::glimpseChanged, [&] { seen.append(f.session.glimpse()); });
    f.session.design();
    EXPECT_TRUE(f.session.isWorking());
    EXPECT_FALSE(f.session.canDesign());
    EXPECT_EQ(f.session.elapsed(), 0);
    EXPECT_EQ(f.session.progressPhrase(), u"Thinking about the job…"_qs);
    f.session.design(); // a second round while one runs is dropped
    f.waitUntilIdle();

    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(server.body().value(u"messages"_qs).toArray(),
              AIDesignSession::describeMessages(u"A job book for a plumber"_qs));
    ASSERT_TRUE(f.session.plan().has_value());
    EXPECT_EQ(f.session.plan()->name, u"Job Book"_qs);
    EXPECT_EQ(f.session.failure(), std::nullopt);
    ASSERT_EQ(f.session.rounds().size(), 1);
    EXPECT_EQ(f.session.rounds()[0].ask, u"A job book for a plumber"_qs);
    EXPECT_EQ(f.session.rounds()[0].kind, Kind::describe);
    EXPECT_EQ(f.session.rounds()[0].summary, u"Jobs for a plumber."_qs);
    EXPECT_EQ(f.session.usage(), (AIDesigner::Usage{100, 700, 40, 0}));
    EXPECT_EQ(f.session.lastOutputTokens(), 700);
    EXPECT_TRUE(f.session.glimpse().isDone);
    EXPECT_EQ(f.session.progress(), 1.0);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last().screens, QStringList{u"Jobs"_qs});
    EXPECT_EQ(f.session.previousShape(), (AIDesignSession::Shape{{u"ScreenJobs"_qs}, {u"Jobs"_qs}}));
}

TEST(AIDesignSession, ChangeRoundsCarryThePreviousPlan)
{
    const QString changed =
        uR"({"name":"Job Book","summary":"Now with parts.","tables":[{"name":"Jobs"},{"name":"Parts"}],"screens":[{"name":"ScreenJobs"}]})"_qs;
    MessagesServer server(streamOf(changed, 0));
    Fixture f(server.endpoint());
    f.session.setDescription(u"Something else entirely"_qs);
    f.session.apply(answerOf(plan(jobBook), {0, 500, 0, 0}), Kind::describe, u"first"_qs);

    f.session.setRequest(u" \t "_qs);
    EXPECT_FALSE(f.session.canChange());
    f.session.change();
    EXPECT_EQ(f.session.request(), u" \t "_qs);
    EXPECT_FALSE(f.session.isWorking());

    f.session.setRequest(u"  add parts\t"_qs);
    EXPECT_TRUE(f.session.canChange());
    f.session.change();
    EXPECT_EQ(f.session.request(), QString());
    // A change typed while the round runs is emptied and starts nothing.
    f.session.setRequest(u"more"_qs);
    f.session.change();
    EXPECT_EQ(f.session.request(), QString());
    f.waitUntilIdle();

    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(server.body().value(u"messages"_qs).toArray(),
              AIDesignSession::changeMessages(plan(jobBook), u"add parts"_qs));
    EXPECT_EQ(f.session.changes(), QStringList{u"added table Parts"_qs});
    ASSERT_EQ(f.session.rounds().size(), 2);
    EXPECT_EQ(f.session.rounds()[1].ask, u"add parts"_qs);
    EXPECT_EQ(f.session.rounds()[1].kind, Kind::change);
    EXPECT_EQ(f.session.lastOutputTokens(), 500);
}

TEST(AIDesignSession, AnswersRoundsAskWithTheSortedLines)
{
    MessagesServer server(streamOf(jobBook));
    Fixture f(server.endpoint());
    f.session.setAnswers({{u"Colour?"_qs, u"Blue"_qs}});
    f.session.answer(); // no plan yet
    EXPECT_FALSE(f.session.isWorking());

    f.session.apply(answerOf(plan(jobBook)), Kind::describe, u"first"_qs);
    f.session.setAnswers({{u"Colour?"_qs, u"Blue"_qs}, {u"Budget?"_qs, u"Small"_qs}});
    f.session.answer();
    EXPECT_TRUE(f.session.answers().isEmpty());
    f.waitUntilIdle();
    const QString lines = u"Budget? — Small\nColour? — Blue"_qs;
    EXPECT_EQ(server.body().value(u"messages"_qs).toArray(),
              AIDesignSession::changeMessages(plan(jobBook), AIDesignSession::answersAsk(lines)));
    ASSERT_EQ(f.session.rounds().size(), 2);
    EXPECT_EQ(f.session.rounds()[1].ask, lines);
    EXPECT_EQ(f.session.rounds()[1].kind, Kind::answers);
}

TEST(AIDesignSession, AFailedRoundKeepsThePreviousDesign)
{
    MessagesServer server({"429 Too Many Requests", {"{}"}});
    Fixture f(server.endpoint());
    f.session.apply(answerOf(plan(jobBook), {1, 2, 3, 4}), Kind::describe, u"first"_qs);
    f.session.setRequest(u"bigger"_qs);
    f.session.change();
    f.waitUntilIdle();
    EXPECT_EQ(f.session.failure(),
              u"Too many requests for this key just now. Wait a moment and try again."_qs);
    EXPECT_EQ(f.session.rounds().size(), 1);
    EXPECT_EQ(f.session.usage(), (AIDesigner::Usage{1, 2, 3, 4}));
    EXPECT_EQ(f.session.plan()->name, u"Job Book"_qs);
    EXPECT_EQ(f.session.request(), QString());
    EXPECT_FALSE(f.session.isWorking());

    // Without a key the round fails at once with its sentence; the next round clears it.
    f.keychain->remove(u"anthropic.apiKey"_qs);
    f.session.setDescription(u"x"_qs);
    f.session.design();
    EXPECT_EQ(f.session.failure(), std::nullopt);
    f.waitUntilIdle();
    EXPECT_EQ(f.session.failure(), u"No API key yet — put one in Settings first."_qs);
}

TEST(AIDesignSession, StoppingAndResetting)
{
    MessagesServer server({"200 OK", {"data: {\"type\":\"ping\"}\n\n"}, CannedAnswer::End::hold});
    Fixture f(server.endpoint());
    f.session.apply(answerOf(plan(jobBook), {1, 800, 0, 0}), Kind::describe, u"first"_qs);
    f.session.setDescription(u"A job book"_qs);
    f.session.design();
    // Let a few ticks of the (short) second pass.
    bool ticked = false;
    QObject::connect(&f.session, &AIDesignSession::elapsedChanged,
                     [&] { ticked = f.session.elapsed() >= 2; });
    kv::test::spinUntilFinished(ticked);
    // On a busy machine the seconds may tick before the request has reached the server.
    ASSERT_TRUE(kv::test::eventually([&] { return server.answering(); }));

    f.session.stop();
    EXPECT_FALSE(f.session.isWorking());
    EXPECT_EQ(f.session.work(), nullptr);
    const qint64 counted = f.session.elapsed();
    EXPECT_GE(counted, 2);
    // Nothing more arrives: no failure, no round, and the seconds stay. A tick still under way
    // would come before a wait of a few ticks' length that starts after it.
    const auto ticksLater = std::make_shared<bool>(false);
    QTimer::singleShot(5 * 20, [ticksLater] { *ticksLater = true; });
    ASSERT_TRUE(kv::test::eventually([&] { return *ticksLater; }));
    ASSERT_TRUE(kv::test::settled());
    EXPECT_EQ(f.session.elapsed(), counted);
    EXPECT_EQ(f.session.failure(), std::nullopt);
    EXPECT_EQ(f.session.rounds().size(), 1);
    // The closed connection reaches the server when the machine gets round to it.
    EXPECT_TRUE(kv::test::eventually([&] { return server.sawClientLeave(); }));

    f.session.setRequest(u"r"_qs);
    f.session.setAnswers({{u"Q"_qs, u"A"_qs}});
    f.session.reset();
    EXPECT_EQ(f.session.plan(), std::nullopt);
    EXPECT_TRUE(f.session.rounds().isEmpty());
    EXPECT_EQ(f.session.usage(), AIDesigner::Usage{});
    EXPECT_EQ(f.session.previousShape(), AIDesignSession::Shape{});
    EXPECT_EQ(f.session.request(), QString());
    EXPECT_TRUE(f.session.answers().isEmpty());
    EXPECT_EQ(f.session.description(), u"A job book"_qs);
    EXPECT_EQ(f.session.lastOutputTokens(), 800);
    EXPECT_EQ(f.session.elapsed(), counted);

    int requests = 0;
    QObject::connect(&f.session, &AIDesignSession::windowRequestsChanged, [&] { ++requests; });
    f.session.requestWindow();
    f.session.requestWindow();
    EXPECT_EQ(f.session.windowRequests(), 2);
    EXPECT_EQ(requests, 2);
}

TEST(AIDesignSession, ReplayingASavedReply)
{
    Fixture f;
    const QString padding(1000 - jobBook.size() - 6, u' ');
    const QString text = u"Here: "_qs + jobBook + padding;
    ASSERT_EQ(text.size(), 1000);
    QList<Glimpse> seen;
    QObject::connect(&f.session, &AIDesignSession::glimpseChanged, [&] { seen.append(f.session.glimpse()); });
    f.session.apply(answerOf(shaped(u"Old"_qs, {u"ScreenOld"_qs}, {u"Jobs"_qs}), {1, 90, 0, 0}), Kind::change,
                    u"a"_qs);
    f.session.replay(text, u"Replayed from disk"_qs, true);
    EXPECT_TRUE(f.session.isWorking());
    f.session.replay(text, u"again"_qs, false); // ignored while the first runs
    f.waitUntilIdle();

    QList<qint64> tokens;
    for (const Glimpse& g : seen)
        tokens.append(g.outputTokens);
    // Five steps of 200 characters, then the whole text once more as done.
    EXPECT_EQ(tokens, (QList<qint64>{50, 100, 150, 200, 250, 250}));
    EXPECT_TRUE(seen.last().isDone);
    EXPECT_EQ(seen[1].characters, 400);
    ASSERT_EQ(f.session.rounds().size(), 2);
    EXPECT_EQ(f.session.rounds()[1].kind, Kind::describe);
    EXPECT_EQ(f.session.rounds()[1].ask, u"Replayed from disk"_qs);
    EXPECT_EQ(f.session.changes(),
              (QStringList{u"added screen ScreenJobs"_qs, u"removed screen ScreenOld"_qs}));
    EXPECT_EQ(f.session.usage(), (AIDesigner::Usage{1, 90, 0, 0}));
    EXPECT_EQ(f.session.lastOutputTokens(), 90);

    // A long text goes in forty steps.
    f.session.replay(jobBook + QString(12000 - jobBook.size(), u' '), u"long"_qs, false);
    seen.clear();
    f.waitUntilIdle();
    ASSERT_EQ(seen.size(), 41);
    EXPECT_EQ(seen[0].characters, 300);
    EXPECT_EQ(seen[39].characters, 12000);

    // An empty text has no steps and no plan.
    f.session.replay(QString(), u"empty"_qs, false);
    seen.clear();
    f.waitUntilIdle();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], (Glimpse{.isDone = true}));
    ASSERT_TRUE(f.session.failure().has_value());
    EXPECT_TRUE(
        f.session.failure()->startsWith(u"The model answered with something that is not a plan: "_qs));
    EXPECT_EQ(f.session.rounds().size(), 3);
}

TEST(AIDesignSession, BuildingAPlanOnceGivesItsNotesAndExportProblems)
{
    const auto report = AIDesignSession::checkPlan(plan(
        uR"({"name":"Snap","screens":[{"name":"ScreenA","start":true,"fields":[{"kind":"Hologram","name":"H"},
            {"kind":"ImageView","name":"ImagePhoto"},
            {"kind":"Button","name":"ButtonPick","steps":[{"verb":"PickPhoto","target":"ImagePhoto"}]}]}]})"_qs));
    EXPECT_FALSE(report.notes.isEmpty());
    EXPECT_TRUE(report.notes.join(u'\n').contains(u"Hologram"_qs)) << report.notes.join(u'\n').toStdString();
    // A plan that the export accepts gives no problem lines.
    EXPECT_EQ(report.problems, QStringList()) << report.notes.join(u'\n').toStdString();
}
