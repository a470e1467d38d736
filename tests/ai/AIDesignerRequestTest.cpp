#include "ai/AIDesignerRequest.h"
#include "ai/AIDesignerFailure.h"
#include "ai/AIDesignerPrompt.h"
#include "storage/DesignerSettings.h"

#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::AIDesigner;
using Model = DesignerSettings::Model;

namespace {

struct Settings
{
    QTemporaryDir dir;
    DesignerSettings settings{std::make_unique<QSettings>(dir.filePath(u"s.ini"_qs), QSettings::IniFormat),
                              KeychainItem(std::make_shared<MemoryCredentialStore>())};
    Settings(Model model, const QString& workspace = {})
    {
        settings.setModel(model);
        settings.setWorkspaceID(workspace);
    }
};

QStringList lines(const QString& text)
{
    return text.split(u'\n');
}

} // namespace

TEST(AIDesignerRequest, HeadersFollowTheKeyTheWorkspaceAndTheModel)
{
    struct Case
    {
        Model model;
        QString workspace;
        QList<std::pair<QString, QString>> extra;
    };
    const Case cases[] = {
        {Model::opus, u""_qs, {{u"anthropic-beta"_qs, u"server-side-fallback-2026-07-01"_qs}}},
        {Model::sonnet, u" \t "_qs, {}},
        {Model::haiku, u"\t wrkspc_a b \u00A0"_qs, {{u"anthropic-workspace-id"_qs, u"wrkspc_a b"_qs}}},
        {Model::opus,
         u" wrkspc_1 "_qs,
         {{u"anthropic-workspace-id"_qs, u"wrkspc_1"_qs},
          {u"anthropic-beta"_qs, u"server-side-fallback-2026-07-01"_qs}}},
    };
    for (const auto& c : cases) {
        Settings s(c.model, c.workspace);
        QList<std::pair<QString, QString>> expected{{u"x-api-key"_qs, u"sk-ant-key"_qs},
                                                    {u"anthropic-version"_qs, u"2023-06-01"_qs},
                                                    {u"content-type"_qs, u"application/json"_qs}};
        expected += c.extra;
        EXPECT_EQ(headers(u"sk-ant-key"_qs, s.settings), expected) << c.workspace.toStdString();
    }
}

TEST(AIDesignerRequest, BodyNamesTheModelAndCarriesTheCachedSystemText)
{
    struct Case
    {
        Model model;
        const char* id;
        bool fallbacks;
    };
    const Case cases[] = {
        {Model::opus, "claude-opus-5", true},
        {Model::sonnet, "claude-sonnet-5", false},
        {Model::haiku, "claude-haiku-4-5", false},
    };
    const QJsonArray messages{
        QJsonObject{{u"role"_qs, u"user"_qs}, {u"content"_qs, u"Design this app:\n\nX"_qs}}};
    for (const auto& c : cases) {
        Settings s(c.model);
        const QJsonObject plain = requestBody(messages, s.settings, false);
        QStringList keys{u"max_tokens"_qs, u"messages"_qs, u"model"_qs, u"output_config"_qs, u"system"_qs};
        if (c.fallbacks) keys.prepend(u"fallbacks"_qs);
        EXPECT_EQ(plain.keys(), keys) << c.id;
        EXPECT_EQ(plain.value(u"model"_qs).toString(), QString::fromUtf8(c.id));
        EXPECT_EQ(plain.value(u"messages"_qs).toArray(), messages);
        EXPECT_EQ(plain.value(u"output_config"_qs).toObject(), (QJsonObject{{u"effort"_qs, u"high"_qs}}));
        EXPECT_EQ(
            plain.value(u"system"_qs).toArray(),
            (QJsonArray{QJsonObject{{u"type"_qs, u"text"_qs},
                                    {u"text"_qs, systemPrompt()},
                                    {u"cache_control"_qs, QJsonObject{{u"type"_qs, u"ephemeral"_qs}}}}}));
        if (c.fallbacks) {
            EXPECT_EQ(plain.value(u"fallbacks"_qs).toString(), u"default"_qs);
        }

        const QJsonObject streamed = requestBody(messages, s.settings, true);
        EXPECT_EQ(streamed.value(u"stream"_qs), QJsonValue(true));
        EXPECT_EQ(streamed.size(), plain.size() + 1);
    }
}

TEST(AIDesignerRequest, TokenLimitsAndTheOneShotOverride)
{
    Settings s(Model::sonnet);
    const auto limit = [&](bool streaming) {
        return requestBody({}, s.settings, streaming).value(u"max_tokens"_qs).toInteger();
    };
    EXPECT_EQ(limit(true), 128000);
    EXPECT_EQ(limit(false), 32000);

    maxTokensOverride() = 5000;
    EXPECT_EQ(limit(false), 5000);
    EXPECT_EQ(limit(false), 32000);

    // Used by the very next body, streamed or not, and not kept for a later one.
    maxTokensOverride() = 7000;
    EXPECT_EQ(limit(true), 7000);
    EXPECT_FALSE(maxTokensOverride().has_value());
    EXPECT_EQ(limit(false), 32000);
}

TEST(AIDesignerRequest, TheKeyGoesOnlyToHttpsOrThisComputer)
{
    struct Case
    {
        const char* endpoint;
        const char* url; // empty: refused
    };
    const Case cases[] = {
        {"https://api.anthropic.com", "https://api.anthropic.com/v1/messages"},
        {"http://127.0.0.1:4711/", "http://127.0.0.1:4711/v1/messages"},
        {"http://localhost:80", "http://localhost:80/v1/messages"},
        {"https://proxy.example/anthropic", "https://proxy.example/anthropic/v1/messages"},
        {"http://api.example.com", ""},
        {"ftp://127.0.0.1", ""},
        {"not an address", ""},
    };
    for (const auto& c : cases) {
        Settings s(Model::opus);
        s.settings.setEndpoint(QString::fromUtf8(c.endpoint));
        const auto request = messagesRequest(s.settings, headers(u"sk-ant-secret"_qs, s.settings));
        if (*c.url) {
            ASSERT_TRUE(request) << c.endpoint;
            EXPECT_EQ(request->url().toString(), QString::fromUtf8(c.url));
            EXPECT_EQ(request->rawHeader("x-api-key"), "sk-ant-secret");
            EXPECT_EQ(request->rawHeader("anthropic-beta"), "server-side-fallback-2026-07-01");
            EXPECT_EQ(request->transferTimeout(), 900000);
        } else {
            ASSERT_FALSE(request) << c.endpoint;
            EXPECT_TRUE(request.error().contains(u"is not an https address"_qs))
                << request.error().toStdString();
        }
    }
}

TEST(AIDesignerFailure, EachFailureIsOneSentence)
{
    const QString longBody = QString(250, u'x');
    struct Case
    {
        Failure failure;
        QString sentence;
    };
    const Case cases[] = {
        {Failure::refused({}), u"The model declined this request."_qs},
        {Failure::refused(u"cyber"_qs), u"The model declined this request: cyber."_qs},
        {Failure::http(429, u"{}"_qs),
         u"Too many requests for this key just now. Wait a moment and try again."_qs},
        {Failure::http(529, {}), u"Anthropic is overloaded right now. Try again in a moment."_qs},
        {Failure::http(401, {}), u"The API key was refused. Check it in Settings."_qs},
        {Failure::http(400, u"{\"error\":{\"message\":\"anthropic-workspace-id header is required\"}}"_qs),
         u"This key belongs to the whole organisation rather than to one workspace, so Anthropic needs to "
         u"know "
         u"which workspace to bill. Put the Workspace ID in Settings — Console ▸ Settings ▸ Workspaces, it "
         u"starts with wrkspc_ — or make a key inside a workspace, which carries its own."_qs},
        {Failure::http(
             400, u"{\"error\":{\"type\":\"invalid_request_error\",\"message\":\"max_tokens: too big\"}}"_qs),
         u"Anthropic answered 400: max_tokens: too big"_qs},
        {Failure::http(500, u"oops"_qs), u"Anthropic answered 500: oops"_qs},
        {Failure::http(502, longBody), u"Anthropic answered 502: "_qs + QString(200, u'x')},
        {Failure::http(503, u"{\"error\":\"down\"}"_qs), u"Anthropic answered 503: {\"error\":\"down\"}"_qs},
        {Failure::notJSON(longBody),
         u"The model answered with something that is not a plan: "_qs + QString(200, u'x')},
        {Failure::notJSON({}), u"The model answered with something that is not a plan: "_qs},
        {Failure::transport(u"Connection refused"_qs), u"Connection refused"_qs},
        {Failure::noKey(), u"No API key yet — put one in Settings first."_qs},
        {Failure::badKey(), u"That key does not look like an Anthropic key (they start with sk-ant-)."_qs},
        {Failure::truncated(),
         u"The answer was cut off before the design was finished. Try again, or ask for something smaller."_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.failure.message(), c.sentence);
}

TEST(AIDesignerPrompt, CataloguesAreAlignedAndSorted)
{
    const QStringList kinds = lines(alignedList(fieldKindNotes()));
    const QStringList steps = lines(alignedList(verbNotes()));
    ASSERT_EQ(kinds.size(), 18);
    ASSERT_EQ(steps.size(), 50);
    EXPECT_EQ(
        kinds.first(),
        u"      Areas       style (cards | rows), columns (how many across), showsSubtitle — the hub. Put "
        u"one on the start screen when the app has areas; it draws them and dives into them by "
        u"itself."_qs);
    EXPECT_TRUE(kinds.last().startsWith(u"      TextField   caption, placeholder, required"_qs))
        << kinds.last().toStdString();
    EXPECT_EQ(steps.first(), u"      AddRow             list"_qs);
    EXPECT_TRUE(steps.last().startsWith(u"      UseLocation        target (a field or label"_qs))
        << steps.last().toStdString();
    for (const auto& [list, column] : {std::pair{kinds, 6 + 10 + 2}, std::pair{steps, 6 + 17 + 2}}) {
        QStringList names;
        for (const QString& line : list) {
            EXPECT_TRUE(line.startsWith(QString(6, u' '))) << line.toStdString();
            EXPECT_NE(line.at(column), u' ') << line.toStdString();
            EXPECT_EQ(line.at(column - 1), u' ') << line.toStdString();
            names.append(line.mid(6, column - 6).trimmed());
        }
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(names, sorted);
    }
    EXPECT_EQ(alignedList({}), QString());
    // Upper-case letters sort before lower-case ones.
    EXPECT_EQ(alignedList({{u"b"_qs, u"2"_qs}, {u"C"_qs, u"3"_qs}, {u"aa"_qs, u"1"_qs}}),
              u"      C   3\n      aa  1\n      b   2"_qs);
}

TEST(AIDesignerPrompt, TheSystemTextIsAssembledOnce)
{
    const QString& text = systemPrompt();
    EXPECT_EQ(&text, &systemPrompt());
    EXPECT_TRUE(text.startsWith(u"You design small iPhone apps for Kelvaster, a no-code designer."_qs));
    EXPECT_EQ(text.count(u"Kelvaster"_qs), 1);
    EXPECT_TRUE(
        text.contains(u"Answer with the JSON plan and nothing else — no prose before it, no markdown fence "
                      u"around it."_qs));
    EXPECT_TRUE(text.contains(
        u"\n\nField kinds, and what each takes — every field also has a `name`:\n      Areas "_qs));
    EXPECT_TRUE(
        text.contains(u"the hub. Put one on the start screen when the app has areas; it draws them and dives "
                      u"into them by itself."_qs));
    EXPECT_TRUE(text.contains(u"\n\nSteps, by name — never an id. A step may carry `onlyIf` naming a "
                              u"field,\nand then it runs only when "
                              u"that field has something in it:\n      AddRow "_qs));
    EXPECT_TRUE(text.contains(
        u"\n\nCapabilities: Photos, Contacts, Calendar, Camera, Microphone, Location, "
        u"Notifications, NFC. List one in `capabilities` before using a step that needs it"_qs));
    EXPECT_TRUE(text.endsWith(u"three good screens beat eight empty ones."_qs));
    EXPECT_TRUE(promptReference().startsWith(u"Field kinds"_qs));
    EXPECT_TRUE(text.contains(promptReference()));
    EXPECT_TRUE(text.contains(u"\n\nBefore you lay out a single screen, think the job through"_qs));
    EXPECT_TRUE(text.contains(u"\n\nRules that make the difference between an app and a sketch:\n"_qs));
}
