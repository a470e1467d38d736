#include "remote/RemoteDesign.h"
#include "remote/RemoteSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Any JSON value, written as text.
QJsonValue remoteJson(const QByteArray& text)
{
    return parse("{\"v\": " + text + "}").value(u"v"_qs);
}

const QString remoteDesignKey = u"sk-ant-api03-abcdefghijklmnop"_qs;

const QString remoteVisitPlan =
    uR"({"name":"Visit Log","summary":"Visits for a care service.",
        "tables":[{"name":"Clients","columns":[{"name":"Name"},{"name":"Phone"}],"rows":[["Ann","1"],["Bo","2"]]}],
        "screens":[{"name":"ScreenClients","title":"Clients","start":true,
                    "fields":[{"kind":"TextField","name":"TextName"},
                              {"kind":"Button","name":"ButtonSave","steps":[{"verb":"GoBack"}]}]}]})"_qs;

// The plain Messages reply carrying a plan.
CannedAnswer remotePlainReply(const QString& planText)
{
    const QJsonObject reply{
        {u"content"_qs, QJsonArray{QJsonObject{{u"type"_qs, u"text"_qs}, {u"text"_qs, planText}}}},
        {u"stop_reason"_qs, u"end_turn"_qs},
        {u"usage"_qs, QJsonObject{{u"input_tokens"_qs, 10}, {u"output_tokens"_qs, 20}, {u"cache_read_input_tokens"_qs, 5}}}};
    return {"200 OK", {QJsonDocument(reply).toJson(QJsonDocument::Compact)}};
}

// The streamed reply of a plan, in pieces.
CannedAnswer remoteStreamedReply(const QString& planText)
{
    const QByteArray quoted = QJsonDocument(QJsonArray{planText}).toJson(QJsonDocument::Compact);
    const QByteArray body =
        R"(data: {"type":"message_start","message":{"usage":{"input_tokens":100}}})"
        "\n\n"
        R"(data: {"type":"content_block_delta","delta":{"type":"text_delta","text":)" +
        quoted.mid(1, quoted.size() - 2) +
        "}}\n\n"
        R"(data: {"type":"message_delta","delta":{"stop_reason":"end_turn"},"usage":{"output_tokens":700}})"
        "\n\n";
    CannedAnswer answer;
    for (qsizetype i = 0; i < body.size(); i += 64) answer.pieces.append(body.mid(i, 64));
    return answer;
}

TEST(RemoteDesignTest, StateBeforeAnyDesignAndTheWayChosen)
{
    RemoteFixture f;
    const QJsonObject state = f.send(R"({"cmd": "designstate"})");
    EXPECT_EQ(state, parse(R"({"ok": true, "result": {"isWorking": false, "elapsed": 0, "rounds": [], "hasKey": false,
        "notes": [], "problems": [], "usage": {"input": 0, "output": 0, "cacheRead": 0, "cacheWrite": 0},
        "glimpse": {"screens": 0, "tables": 0, "steps": 0, "characters": 0}}})"))
        << compact(state);
    EXPECT_EQ(f.send(R"({"cmd": "design"})"),
              parse(R"({"ok": false, "error": "design needs a prompt, a refine, or a file to replay"})"));
    EXPECT_EQ(f.send(R"({"cmd": "design", "refine": "add a date", "session": true})"),
              parse(R"({"ok": false, "error": "No plan to refine yet"})"));
    EXPECT_EQ(f.send(R"({"cmd": "design", "file": "/nowhere/plan.json", "show": true})"),
              parse(R"({"ok": false, "error": "Could not read /nowhere/plan.json"})"));
    // Without a key the direct way fails with the client's sentence and builds nothing.
    const auto before = f.store->project();
    EXPECT_EQ(f.sendAndWait(R"({"cmd": "design", "prompt": "a shop", "adopt": true})"),
              parse(R"({"ok": false, "error": "No API key yet — put one in Settings first."})"));
    EXPECT_EQ(f.store->project(), before);
}

TEST(RemoteDesignTest, APlanFileIsBuiltSummarisedAndAdopted)
{
    RemoteFixture f;
    const QString path = f.dir.filePath(u"plan.json"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(remoteVisitPlan.toUtf8());
    file.close();
    const QJsonObject answer = f.sendAndWait(
        QJsonDocument(QJsonObject{{u"cmd"_qs, u"design"_qs}, {u"file"_qs, path}, {u"adopt"_qs, true}}).toJson());
    ASSERT_TRUE(answer.value(u"ok"_qs).toBool()) << compact(answer);
    const QJsonObject result = answer.value(u"result"_qs).toObject();
    EXPECT_EQ(result.value(u"name"_qs).toString(), u"Visit Log"_qs);
    EXPECT_EQ(result.value(u"tables"_qs), remoteJson(R"(["Clients (Name, Phone) · 2 rows"])"));
    EXPECT_EQ(result.value(u"usage"_qs), remoteJson(R"({"input": 0, "output": 0, "cached": 0})"));
    const QJsonObject screen = result.value(u"screens"_qs).toArray().at(0).toObject();
    EXPECT_EQ(screen.value(u"title"_qs).toString(), u"Clients"_qs);
    EXPECT_TRUE(screen.value(u"isStart"_qs).toBool());
    EXPECT_TRUE(screen.value(u"fields"_qs).toArray().contains(u"TextField TextName"_qs)) << compact(screen);
    bool savesTheForm = false;
    for (const auto& line : screen.value(u"handlers"_qs).toArray())
        savesTheForm = savesTheForm || line.toString() == u"ButtonSave.Tapped: GoBack"_qs;
    EXPECT_TRUE(savesTheForm) << compact(screen);
    EXPECT_EQ(f.store->project()->name, u"Visit Log"_qs);
    EXPECT_EQ(f.designSession.rounds().size(), 0);
}

TEST(RemoteDesignTest, TheDirectWaySendsOneRequest)
{
    RemoteFixture f;
    MessagesServer server(remotePlainReply(remoteVisitPlan));
    f.design.settings.setEndpoint(server.endpoint());
    f.design.keychain->write(u"anthropic.apiKey"_qs, remoteDesignKey);
    const auto before = f.store->project();
    const QJsonObject answer = f.sendAndWait(R"({"cmd": "design", "prompt": "  a visit log"})");
    ASSERT_TRUE(answer.value(u"ok"_qs).toBool()) << compact(answer);
    EXPECT_EQ(answer.value(u"result"_qs).toObject().value(u"usage"_qs), remoteJson(R"({"input": 10, "output": 20, "cached": 5})"));
    EXPECT_EQ(server.body().value(u"messages"_qs),
              remoteJson(R"([{"role": "user", "content": "Design this app:\n\n  a visit log"}])"));
    EXPECT_EQ(f.store->project(), before);
}

TEST(RemoteDesignTest, ASessionRoundRunsInTheWindowAndIsPolled)
{
    RemoteFixture f;
    MessagesServer server(remoteStreamedReply(remoteVisitPlan));
    f.design.settings.setEndpoint(server.endpoint());
    f.design.keychain->write(u"anthropic.apiKey"_qs, remoteDesignKey);
    EXPECT_EQ(f.send(R"({"cmd": "design", "prompt": "a visit log", "session": true, "maxTokens": 900})"),
              parse(R"({"ok": true, "result": {"started": "design"}})"));
    EXPECT_EQ(f.designWindowsOpened, 1);
    EXPECT_EQ(f.designSession.windowRequests(), 1);
    ASSERT_TRUE(RemoteFixture::spinUntil([&] { return !f.designSession.isWorking(); }));
    EXPECT_EQ(server.body().value(u"max_tokens"_qs).toInt(), 900);
    const QJsonObject state = f.send(R"({"cmd": "designstate"})").value(u"result"_qs).toObject();
    EXPECT_TRUE(containsSubset(state, parse(R"({"isWorking": false, "hasKey": true,
        "rounds": [{"kind": "describe", "ask": "a visit log", "summary": "Visits for a care service."}],
        "plan": {"name": "Visit Log", "summary": "Visits for a care service.", "screens": 1, "tables": 1,
                 "areas": [], "capabilities": []}})")))
        << compact(state);
    EXPECT_FALSE(state.contains(u"failure"_qs));

    EXPECT_EQ(f.send(R"({"cmd": "design", "refine": "add a date", "prompt": "ignored", "session": true})"),
              parse(R"({"ok": true, "result": {"started": "refine"}})"));
    ASSERT_TRUE(RemoteFixture::spinUntil([&] { return !f.designSession.isWorking(); }));
    ASSERT_EQ(f.designSession.rounds().size(), 2);
    EXPECT_EQ(f.designSession.rounds()[1].ask, u"add a date"_qs);
}

TEST(RemoteDesignTest, RoundsShowTheFirstEightyCharacters)
{
    AIDesignSession::Round round{QUuid::createUuid(), QString(79, u'a') + u"e\u0301z"_qs, u"s"_qs,
                                 AIDesignSession::Round::Kind::answers};
    const QJsonArray list = RemoteDesign::roundList({round});
    EXPECT_EQ(QJsonValue(list), remoteJson(R"([{"kind": "answers", "ask": ")" + QString(79, u'a').toUtf8() +
                                           "e\xcc\x81\", \"summary\": \"s\"}]"));
}

} // namespace
} // namespace kv::test
