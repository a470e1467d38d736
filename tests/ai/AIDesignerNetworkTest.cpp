#include "ai/AIDesigner.h"
#include "ai/AIDesignerRequest.h"
#include "storage/DesignerSettings.h"

#include "MessagesServer.h"
#include "support/Eventually.h"
#include "support/QStringPrinting.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkReply>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace kv;
using namespace kv::AIDesigner;
using kv::test::CannedAnswer;
using kv::test::MessagesServer;

namespace {

const QString goodKey = u"sk-ant-api03-abcdefghij"_qs;

struct Client : kv::test::ClientSettings
{
    std::shared_ptr<CancelFlag> cancel = std::make_shared<CancelFlag>();
    QList<Glimpse> glimpses;

    explicit Client(const MessagesServer& server, const QString& key = goodKey)
        : ClientSettings(server.endpoint(), key)
    {
        settings.setModel(DesignerSettings::Model::sonnet);
    }

    std::expected<Reply, SendError> send(bool streamed)
    {
        ProgressCallback progress;
        if (streamed) progress = [this](const Glimpse& g) { glimpses.append(g); };
        const QJsonArray messages{
            QJsonObject{{u"role"_qs, u"user"_qs}, {u"content"_qs, u"Design this app:\n\nA"_qs}}};
        return kv::test::finish(fetchReply(messages, settings, progress, cancel, &network));
    }
};

// The body of a server-sent event stream: each data line as an event with a name and a blank line.
QByteArray events(const QStringList& data)
{
    QByteArray body;
    for (const QString& line : data)
        body += "event: x\r\ndata: " + line.toUtf8() + "\r\n\r\n";
    return body;
}

// The bytes in pieces of `size`, cutting lines and characters wherever they fall.
QList<QByteArray> pieces(const QByteArray& bytes, qsizetype size)
{
    QList<QByteArray> list;
    for (qsizetype i = 0; i < bytes.size(); i += size)
        list.append(bytes.mid(i, size));
    return list;
}

QString textDelta(const QString& text)
{
    return uR"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":")"_qs + text +
           u"\"}}"_qs;
}

Failure failureOf(const std::expected<Reply, SendError>& result)
{
    EXPECT_FALSE(result.has_value());
    if (result) return {};
    EXPECT_TRUE(std::holds_alternative<Failure>(result.error()));
    return std::holds_alternative<Failure>(result.error()) ? std::get<Failure>(result.error()) : Failure{};
}

} // namespace

TEST(AIDesignerNetwork, APlainReplyIsReadWhole)
{
    MessagesServer server(
        {"200 OK", pieces(R"({"content":[{"type":"tool_use"},{"type":"text","text":"{\"name\":\"Jö\"}"},)"
                          R"({"type":"text","text":"later"}],"stop_reason":"end_turn",)"
                          R"("usage":{"input_tokens":12,"output_tokens":34}})",
                          9)});
    Client client(server);
    client.settings.setWorkspaceID(u" wrkspc_9 "_qs);
    const auto reply = client.send(false);
    ASSERT_TRUE(reply) << failureOf(reply).message().toStdString();
    EXPECT_EQ(reply->text, u"{\"name\":\"Jö\"}"_qs);
    EXPECT_EQ(reply->stopReason, u"end_turn"_qs);
    EXPECT_EQ(reply->usage, (Usage{12, 34, 0, 0}));
    EXPECT_TRUE(client.glimpses.isEmpty());

    EXPECT_TRUE(server.head().startsWith("POST /v1/messages HTTP/1.1")) << server.head().toStdString();
    EXPECT_EQ(server.header("x-api-key"), goodKey.toUtf8());
    EXPECT_EQ(server.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(server.header("content-type"), "application/json");
    EXPECT_EQ(server.header("anthropic-workspace-id"), "wrkspc_9");
    EXPECT_EQ(server.header("anthropic-beta"), "");
    EXPECT_EQ(server.body().value(u"max_tokens"_qs).toInteger(), 32000);
    EXPECT_FALSE(server.body().contains(u"stream"_qs));
    EXPECT_EQ(server.body().value(u"model"_qs).toString(), u"claude-sonnet-5"_qs);
}

TEST(AIDesignerNetwork, AStreamedReplyArrivesInPiecesWithProgress)
{
    const QString chunk = QString(148, u'x') + u"é\\\""_qs; // 150 characters once the escape is read
    const QByteArray body = events({
        uR"({"type":"message_start","message":{"usage":{"input_tokens":10,"output_tokens":1,"cache_read_input_tokens":5,"cache_creation_input_tokens":7}}})"_qs,
        textDelta(chunk),
        textDelta(chunk),
        u"{\"type\":\"ping\"}"_qs,
        textDelta(chunk),
        textDelta(u"!"_qs),
        uR"({"type":"message_delta","delta":{"stop_reason":"end_turn"},"usage":{"output_tokens":900}})"_qs,
        uR"({"type":"message_stop"})"_qs,
    });
    MessagesServer server({"200 OK", pieces(body, 7)});
    Client client(server);
    const auto reply = client.send(true);
    ASSERT_TRUE(reply) << failureOf(reply).message().toStdString();

    const QString one = QString(148, u'x') + u"é\""_qs;
    EXPECT_EQ(reply->text, one + one + one + u"!"_qs);
    EXPECT_EQ(reply->raw, reply->text);
    EXPECT_EQ(reply->stopReason, u"end_turn"_qs);
    EXPECT_EQ(reply->usage, (Usage{10, 900, 5, 7}));

    // After the third delta (450 characters grown), at the message delta, and once more when done.
    ASSERT_EQ(client.glimpses.size(), 3);
    EXPECT_EQ(client.glimpses[0].characters, 450);
    EXPECT_EQ(client.glimpses[0].outputTokens, 0);
    EXPECT_EQ(client.glimpses[1].characters, 451);
    EXPECT_EQ(client.glimpses[1].outputTokens, 900);
    EXPECT_FALSE(client.glimpses[1].isDone);
    EXPECT_EQ(client.glimpses[2].characters, 451);
    EXPECT_TRUE(client.glimpses[2].isDone);

    EXPECT_EQ(server.body().value(u"stream"_qs), QJsonValue(true));
    EXPECT_EQ(server.body().value(u"max_tokens"_qs).toInteger(), 128000);
}

TEST(AIDesignerNetwork, FailuresOfTheService)
{
    struct Case
    {
        const char* name;
        bool streamed;
        CannedAnswer answer;
        QString sentence;
    };
    const QByteArray apiError =
        R"({"type":"error","error":{"type":"invalid_request_error","message":"messages: empty"}})";
    const Case cases[] = {
        {"plain 400", false, {"400 Bad Request", {apiError}}, u"Anthropic answered 400: messages: empty"_qs},
        {"streamed 400",
         true,
         {"400 Bad Request", pieces(apiError, 10)},
         u"Anthropic answered 400: messages: empty"_qs},
        {"streamed 529",
         true,
         {"529 Overloaded", {apiError}},
         u"Anthropic is overloaded right now. Try again in a moment."_qs},
        {"plain 401",
         false,
         {"401 Unauthorized", {"{}"}},
         u"The API key was refused. Check it in Settings."_qs},
        {"plain 500 text",
         false,
         {"500 Internal Server Error", {"oops"}},
         u"Anthropic answered 500: oops"_qs},
        {"error event",
         true,
         {"200 OK",
          {events({textDelta(u"{"_qs),
                   uR"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})"_qs})}},
         u"Anthropic is overloaded right now. Try again in a moment."_qs},
        {"plain not JSON",
         false,
         {"200 OK", {"<html>"}},
         u"The model answered with something that is not a plan: <html>"_qs},
    };
    for (const auto& c : cases) {
        MessagesServer server(c.answer);
        Client client(server);
        const auto result = client.send(c.streamed);
        EXPECT_EQ(failureOf(result).message(), c.sentence) << c.name;
        if (c.streamed && !c.answer.status.startsWith("200")) {
            EXPECT_TRUE(client.glimpses.isEmpty()) << c.name;
        }
    }
}

// A connection that drops before the reply is whole is a failed transfer. Qt ends such a chunked
// reply now with an error and now as though it were whole, so a body that breaks off counts as a
// dropped connection even where the transfer itself ended in order.
TEST(AIDesignerNetwork, ADroppedConnectionIsATransportFailure)
{
    const QString brokeOff =
        u"The connection to the Messages API failed: it closed before the whole reply had arrived."_qs;
    for (const auto end : {CannedAnswer::End::drop, CannedAnswer::End::finish}) {
        for (const bool streamed : {true, false}) {
            const QByteArray body =
                streamed ? events({textDelta(QString(500, u'a'))}) : QByteArray(R"({"content":[)");
            MessagesServer server({"200 OK", pieces(body, 100), end});
            Client client(server);
            const Failure failure = failureOf(client.send(streamed));
            SCOPED_TRACE(::testing::Message() << (end == CannedAnswer::End::drop ? "dropped" : "finished")
                                              << (streamed ? ", streamed" : ", plain"));
            EXPECT_EQ(failure.kind, Failure::Kind::transport);
            if (end == CannedAnswer::End::finish) {
                EXPECT_EQ(failure.message(), brokeOff);
            }
            EXPECT_TRUE(failure.message().startsWith(u"The connection to the Messages API failed: "_qs))
                << failure.message().toStdString();
            // Progress that was reported stays; no last report follows.
            for (const Glimpse& g : client.glimpses)
                EXPECT_FALSE(g.isDone);
        }
    }
}

TEST(AIDesignerNetwork, CancellingAStreamStopsIt)
{
    MessagesServer server({"200 OK", {events({textDelta(QString(450, u'a'))})}, CannedAnswer::End::hold});
    Client client(server);
    ProgressCallback progress = [&](const Glimpse& g) {
        client.glimpses.append(g);
        client.cancel->cancel();
    };
    auto result = kv::test::finish(fetchReply({}, client.settings, progress, client.cancel, &client.network));
    ASSERT_FALSE(result);
    EXPECT_TRUE(std::holds_alternative<Cancelled>(result.error()));
    EXPECT_EQ(client.glimpses.size(), 1);

    // A plain request that is stopped is one more failed transfer.
    MessagesServer held({"200 OK", {"{"}, CannedAnswer::End::hold});
    Client plain(held);
    auto task = fetchReply({}, plain.settings, {}, plain.cancel, &plain.network);
    ASSERT_TRUE(kv::test::eventually([&] { return held.answering(); }));
    plain.cancel->cancel();
    const Failure failure = failureOf(kv::test::finish(std::move(task)));
    EXPECT_EQ(failure.kind, Failure::Kind::transport);
}

TEST(AIDesignerNetwork, KeysAreCheckedBeforeAnythingIsSent)
{
    struct Case
    {
        QString stored; // null: nothing stored
        std::optional<Failure> failure;
    };
    const Case cases[] = {
        {QString(), Failure::noKey()},
        {u"   "_qs, Failure::badKey()},
        {u"sk-ant-0123456789abc"_qs, Failure::badKey()},     // 20 characters
        {u"  sk-ant-0123456789abc\t"_qs, Failure::badKey()}, // blanks do not count
        {u"sk-abc-0123456789abcd"_qs, Failure::badKey()},
        {u"sk-ant-0123456789abcd"_qs, std::nullopt}, // 21 characters
    };
    for (const auto& c : cases) {
        const auto checked = checkedKey(c.stored.isNull() ? std::nullopt : std::optional(c.stored));
        if (c.failure) {
            EXPECT_EQ(checked, std::unexpected(*c.failure)) << c.stored.toStdString();
        } else {
            EXPECT_EQ(checked, c.stored);
        }
    }

    MessagesServer server({"200 OK", {"{}"}});
    Client none(server, QString());
    EXPECT_EQ(failureOf(none.send(true)), Failure::noKey());
    none.keychain->write(u"anthropic.apiKey"_qs, goodKey);
    none.keychain->setRefusal(KeychainFailure::Kind::denied);
    EXPECT_EQ(failureOf(none.send(true)), Failure::noKey());
    EXPECT_EQ(server.connections(), 0);
}

TEST(AIDesignerNetwork, TheKeyNeverAppearsInAFailure)
{
    MessagesServer server(
        {"403 Forbidden", {"{\"error\":{\"message\":\"key " + goodKey.toUtf8() + " is blocked\"}}"}});
    Client client(server);
    const QString sentence = failureOf(client.send(false)).message();
    EXPECT_EQ(sentence, u"Anthropic answered 403: key ••• is blocked"_qs);

    // Nor does it go to a plain-text address elsewhere.
    client.settings.setEndpoint(u"http://example.invalid"_qs);
    const Failure refused = failureOf(client.send(false));
    EXPECT_EQ(refused.kind, Failure::Kind::transport);
    EXPECT_FALSE(refused.message().contains(goodKey));
    EXPECT_EQ(server.connections(), 1);
}

TEST(AIDesignerNetwork, ARedirectIsNeverFollowedWithTheKey)
{
    const QByteArray plainBody = R"({"content":[{"type":"text","text":"{}"}],"stop_reason":"end_turn"})";
    for (const QByteArray status :
         {"301 Moved Permanently", "302 Found", "307 Temporary Redirect", "308 Permanent Redirect"}) {
        for (const bool streamed : {false, true}) {
            MessagesServer elsewhere({"200 OK", {plainBody}});
            MessagesServer server({status,
                                   {"moved"},
                                   CannedAnswer::End::finish,
                                   "Location: " + elsewhere.endpoint().toUtf8() + "/v1/messages\r\n"});
            Client client(server);
            const Failure failure = failureOf(client.send(streamed));
            EXPECT_EQ(failure.message(),
                      u"The Messages API answered with a redirect (%1) to another address. The key is never "
                      u"sent along a redirect, so nothing more was asked."_qs.arg(status.left(3)))
                << status.toStdString() << streamed;
            EXPECT_EQ(server.header("x-api-key"), goodKey.toUtf8());
            EXPECT_EQ(elsewhere.connections(), 0) << status.toStdString() << streamed;
        }
    }
}

namespace {

// Narrows the transfer limits for one test and puts the real ones back after it.
struct NarrowLimits
{
    TransferLimits saved = transferLimits();
    explicit NarrowLimits(const TransferLimits& narrow) { transferLimits() = narrow; }
    ~NarrowLimits() { transferLimits() = saved; }
};

QList<QByteArray> repeated(const QByteArray& piece, int count)
{
    return QList<QByteArray>(count, piece);
}

} // namespace

TEST(AIDesignerNetwork, RepliesAreBoundedInSizeAndTime)
{
    // Sizes are narrowed for every case, times only for the case about them: a busy machine may
    // leave a gap between two pieces of any answer, which must not end one that is about size.
    const TransferLimits narrowed{.line = 4000, .reply = 60000, .errorBody = 3000, .idleMilliseconds = 60000};
    const NarrowLimits narrow(narrowed);
    const QString tooMuch =
        u"The Messages API sent far more than any design needs, so the request was stopped."_qs;
    struct Case
    {
        const char* name;
        bool streamed;
        CannedAnswer answer;
        QString sentence;
        int idleMilliseconds = 60000;
        int totalMilliseconds = 60 * 60 * 1000;
    };
    const QByteArray delta = events(QStringList(20, textDelta(QString(1000, u'a'))));
    const Case cases[] = {
        {"a line that never ends", true, {"200 OK", repeated("data: " + QByteArray(1000, 'a'), 10)}, tooMuch},
        {"events past the reply's size", true, {"200 OK", repeated(delta, 8)}, tooMuch},
        {"a plain body past the reply's size",
         false,
         {"200 OK", repeated(QByteArray(20000, ' '), 8)},
         tooMuch},
        {"a byte now and then",
         true,
         {"200 OK", repeated(":\n", 1500)},
         u"The Messages API was still sending after a minute, so the request was stopped."_qs,
         60000,
         2000},
        {"nothing after the headers",
         true,
         {"200 OK", {}, CannedAnswer::End::hold},
         u"The Messages API sent nothing for a minute, so the request was stopped."_qs,
         300},
        {"a plain reply that stalls",
         false,
         {"200 OK", {"{"}, CannedAnswer::End::hold},
         u"The Messages API sent nothing for a minute, so the request was stopped."_qs,
         300},
    };
    for (const auto& c : cases) {
        TransferLimits limits = narrowed;
        limits.idleMilliseconds = c.idleMilliseconds;
        limits.totalMilliseconds = c.totalMilliseconds;
        const NarrowLimits timed(limits);
        MessagesServer server(c.answer);
        Client client(server);
        EXPECT_EQ(failureOf(client.send(c.streamed)).message(), c.sentence) << c.name;
    }

    // A refusal's body is read only as far as it is shown; the rest is not waited for.
    for (const bool streamed : {false, true}) {
        MessagesServer server({"500 Internal Server Error", repeated(QByteArray(1000, 'x'), 100)});
        Client client(server);
        EXPECT_EQ(failureOf(client.send(streamed)).message(),
                  u"Anthropic answered 500: "_qs + QString(200, u'x'))
            << streamed;
        EXPECT_TRUE(kv::test::eventually([&] { return server.sawClientLeave(); })) << streamed;
    }

    // A plain request that is stopped says so in words of its own.
    MessagesServer held({"200 OK", {"{"}, CannedAnswer::End::hold});
    Client plain(held);
    auto task = fetchReply({}, plain.settings, {}, plain.cancel, &plain.network);
    ASSERT_TRUE(kv::test::eventually([&] { return held.answering(); }));
    plain.cancel->cancel();
    EXPECT_EQ(failureOf(kv::test::finish(std::move(task))).message(), u"The request was stopped."_qs);
}

namespace {

// A Messages API on a thread of its own that answers one request with a chunked body that never
// ends, sent as fast as the client takes it, until the client goes away. It runs apart from the
// event loop, so what it sends is not held back while the client's thread is busy.
class FloodServer
{
public:
    FloodServer(QByteArray status, QByteArray start, QByteArray fill) : m_status(std::move(status))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no listening socket";
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, start = std::move(start), fill = std::move(fill)] { serve(start, fill); });
    }
    ~FloodServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

    QString endpoint() const { return u"http://127.0.0.1:%1"_qs.arg(m_port); }
    bool clientLeft() const { return m_left.load(); }

private:
    void serve(const QByteArray& start, const QByteArray& fill)
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) return;
        QByteArray request;
        char buffer[4096];
        // The request's head and its body, as long as its length says.
        for (;;) {
            const qsizetype end = request.indexOf("\r\n\r\n");
            if (end >= 0) {
                const qsizetype at = request.toLower().indexOf("content-length:");
                const qsizetype length =
                    at < 0 ? 0 : request.mid(at + 15, request.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                if (request.size() >= end + 4 + length) break;
            }
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return (void)::close(client);
            request.append(buffer, got);
        }
        const QByteArray head = "HTTP/1.1 " + m_status +
                                "\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n";
        const auto chunk = [](const QByteArray& bytes) {
            return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
        };
        bool sending = sendAll(client, head + chunk(start));
        const QByteArray piece = chunk(fill);
        while (sending)
            sending = sendAll(client, piece);
        m_left = true;
        ::close(client);
    }

    static bool sendAll(int socket, const QByteArray& bytes)
    {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += n;
        }
        return true;
    }

    QByteArray m_status;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_left{false};
    std::thread m_thread;
};

// A network manager that watches each reply it makes: how much it held unread at the most, and
// how much it was allowed to.
class WatchedNetwork final : public QNetworkAccessManager
{
public:
    qint64 mostUnread = 0;
    qint64 allowed = -1;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, data);
        connect(reply, &QIODevice::readyRead, this, [this, reply] {
            mostUnread = std::max(mostUnread, reply->bytesAvailable());
            allowed = reply->readBufferSize();
        });
        return reply;
    }
};

} // namespace

// A server that sends without end, faster than the client reads: a refusal's body, a line that
// never ends, a reply past its size. The client holds no more than its read buffer at any time
// and stops with its sentence as soon as a limit is passed, whatever is still arriving.
TEST(AIDesignerNetwork, AFloodIsHeldToTheReadBufferAndStoppedAtItsLimit)
{
    TransferLimits narrowed;
    narrowed.line = 1024 * 1024;
    narrowed.reply = 4 * 1024 * 1024;
    const NarrowLimits narrow(narrowed);
    const QString tooMuch =
        u"The Messages API sent far more than any design needs, so the request was stopped."_qs;
    const QString refused = u"Anthropic answered 500: "_qs + QString(200, u'x');
    struct Case
    {
        const char* name;
        bool streamed;
        QByteArray status;
        QByteArray start;
        QByteArray fill;
        QString sentence;
    };
    const Case cases[] = {
        {"a refusal's endless body, plain", false, "500 Internal Server Error", "x", QByteArray(65536, 'x'), refused},
        {"a refusal's endless body, streamed", true, "500 Internal Server Error", "x", QByteArray(65536, 'x'), refused},
        {"a line that never ends", true, "200 OK", "data: ", QByteArray(65536, 'a'), tooMuch},
        {"a plain reply that never ends", false, "200 OK", "{", QByteArray(65536, ' '), tooMuch},
    };
    for (const auto& c : cases) {
        FloodServer server(c.status, c.start, c.fill);
        kv::test::ClientSettings client(server.endpoint(), goodKey);
        WatchedNetwork network;
        ProgressCallback progress;
        if (c.streamed) progress = [](const Glimpse&) {};
        const auto result = kv::test::finish(fetchReply({}, client.settings, progress, {}, &network));
        EXPECT_EQ(failureOf(result).message(), c.sentence) << c.name;
        EXPECT_EQ(network.allowed, narrowed.readBuffer) << c.name;
        EXPECT_LE(network.mostUnread, narrowed.readBuffer) << c.name;
        EXPECT_TRUE(kv::test::eventually([&] { return server.clientLeft(); })) << c.name;
    }
}
