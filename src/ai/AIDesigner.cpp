#include "ai/AIDesigner.h"

#include "ai/AIDesignerRequest.h"
#include "core/values/TextRules.h"
#include "platform/AppDataFolders.h"
#include "storage/DesignerSettings.h"
#include "storage/KeychainItem.h"
#include "storage/SharedNetwork.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

#include <QCoreApplication>

#include <coroutine>

namespace kv::AIDesigner {

namespace {

// Waits until a reply has moved: its headers, more data or its end have arrived. The coroutine
// goes on from the event loop, never inside the reply's own signal, and only once however many
// signals came together.
class ReplyMoved
{
public:
    explicit ReplyMoved(QNetworkReply* reply) : m_reply(reply) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        struct State
        {
            bool fired = false;
            QList<QMetaObject::Connection> connections;
        };
        auto state = std::make_shared<State>();
        auto moved = [state, waiting] {
            if (state->fired) return;
            state->fired = true;
            for (const auto& connection : state->connections)
                QObject::disconnect(connection);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
        };
        state->connections = {
            QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply, moved),
            QObject::connect(m_reply, &QNetworkReply::readyRead, m_reply, moved),
            QObject::connect(m_reply, &QNetworkReply::finished, m_reply, moved),
        };
    }
    void await_resume() const noexcept {}

private:
    QNetworkReply* m_reply;
};

struct LaterDeleter
{
    void operator()(QNetworkReply* reply) const
    {
        if (!reply) return;
        if (reply->isRunning()) reply->abort();
        reply->deleteLater();
    }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, LaterDeleter>;

QString utf8OrEmpty(const QByteArray& bytes)
{
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString();
}

ReplyHandle post(QNetworkAccessManager* network, const QNetworkRequest& request, const QByteArray& body,
                 const std::shared_ptr<CancelFlag>& cancel)
{
    ReplyHandle reply((network ? *network : sharedNetwork()).post(request, body));
    // Queued, so that the waiting coroutine never resumes inside the owner's call to cancel.
    QObject::connect(cancel.get(), &CancelFlag::cancelled, reply.get(), &QNetworkReply::abort,
                     Qt::QueuedConnection);
    return reply;
}

std::optional<int> statusOf(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return std::nullopt;
    return status.toInt();
}

// A failure's words may come from the network or the server; the key must never be among them.
SendError withoutKey(SendError error, const QString& key)
{
    if (auto* failure = std::get_if<Failure>(&error)) {
        for (const QString& secret : {key, trimBlanks(key).toString()})
            if (secret.size() > 3) failure->text.replace(secret, u"•••"_qs);
    }
    return error;
}

// The answer text is replaced whole; a failure to keep it changes nothing.
void keepLastReply(const QString& text)
{
    const QString path = lastReplyPath();
    if (path.isEmpty()) return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(text.toUtf8());
    file.commit();
}

} // namespace

QString lastReplyPath()
{
    const auto folder = AppDataFolders::privateTemporaryFolder();
    if (!folder) return QString();
    return *folder + u"/kelvaster-last-plan.json"_qs;
}

QString codingPathText(const QString& codingPath)
{
    return codingPath.isEmpty() ? u"the top level"_qs : codingPath;
}

QString diagnose(const DecodingError& error)
{
    const QString path = codingPathText(error.codingPath);
    switch (error.kind) {
    case DecodingError::Kind::typeMismatch:
        return path + u" is not a "_qs + error.expectedType + u" — "_qs + error.explanation;
    case DecodingError::Kind::valueNotFound:
        return path + u" has no "_qs + error.expectedType;
    case DecodingError::Kind::dataCorrupted:
        return path + u" is not readable JSON — "_qs + error.explanation;
    }
    return error.explanation;
}

std::expected<Plan, Failure> decodePlan(const QString& text)
{
    QString cut = text.trimmed();
    const qsizetype open = cut.indexOf(u'{');
    const qsizetype close = cut.lastIndexOf(u'}');
    // A last "}" before the first "{" gives no cut: the text is read as it is and fails.
    if (open >= 0 && close > open) cut = cut.mid(open, close - open + 1);
    auto plan = readPlan(cut.toUtf8());
    if (!plan)
        return std::unexpected(
            Failure::notJSON(diagnose(plan.error()) + u" — "_qs + leadingCharacters(cut, 300)));
    return std::move(*plan);
}

std::expected<Answer, Failure> answer(const Reply& reply)
{
    if (reply.stopReason == u"refusal") return std::unexpected(Failure::refused(reply.refusalCategory));
    if (reply.stopReason == u"max_tokens") return std::unexpected(Failure::truncated());
    if (!reply.text) return std::unexpected(Failure::notJSON(reply.raw));
    keepLastReply(*reply.text);
    auto plan = decodePlan(*reply.text);
    if (!plan) return std::unexpected(plan.error());
    return Answer{std::move(*plan), reply.usage};
}

QCoro::Task<std::expected<Answer, SendError>> send(QJsonArray messages, DesignerSettings& settings,
                                                   ProgressCallback progress,
                                                   std::shared_ptr<CancelFlag> cancel,
                                                   QNetworkAccessManager* network)
{
    const auto reply =
        co_await fetchReply(std::move(messages), settings, std::move(progress), std::move(cancel), network);
    if (!reply) co_return std::unexpected(reply.error());
    auto answered = answer(*reply);
    if (!answered) co_return std::unexpected(SendError(answered.error()));
    co_return std::move(*answered);
}

std::expected<QString, Failure> checkedKey(const std::optional<QString>& stored)
{
    const QString key = stored.value_or(QString());
    if (key.isEmpty()) return std::unexpected(Failure::noKey());
    const QStringView trimmed = trimBlanks(key);
    if (!trimmed.startsWith(keyPrefix) || trimmed.size() <= 20) return std::unexpected(Failure::badKey());
    return key;
}

QCoro::Task<std::expected<Reply, SendError>> fetchReply(QJsonArray messages, DesignerSettings& settings,
                                                        ProgressCallback progress,
                                                        std::shared_ptr<CancelFlag> cancel,
                                                        QNetworkAccessManager* network)
{
    if (!cancel) cancel = std::make_shared<CancelFlag>();
    const auto stored = settings.keychain().read(KeychainAccount::aiKey());
    const auto key = checkedKey(stored ? *stored : std::nullopt);
    if (!key) co_return std::unexpected(key.error());

    const bool streaming = bool(progress);
    const auto request = messagesRequest(settings, headers(*key, settings));
    if (!request) co_return std::unexpected(Failure::transport(request.error()));
    const QByteArray body =
        QJsonDocument(requestBody(messages, settings, streaming)).toJson(QJsonDocument::Compact);

    // Each wait stands in a statement of its own: g++ 12 mishandles a co_await inside a conditional.
    std::expected<Reply, SendError> reply = std::unexpected(Cancelled{});
    if (streaming)
        reply = co_await streamReply(*request, body, std::move(progress), cancel, network);
    else
        reply = co_await plainReply(*request, body, cancel, network);
    if (!reply) co_return std::unexpected(withoutKey(reply.error(), *key));
    co_return std::move(*reply);
}

QCoro::Task<std::expected<Reply, SendError>> plainReply(QNetworkRequest request, QByteArray body,
                                                        std::shared_ptr<CancelFlag> cancel,
                                                        QNetworkAccessManager* network)
{
    ReplyHandle reply = post(network, request, body, cancel);
    while (!reply->isFinished())
        co_await ReplyMoved(reply.get());

    const auto status = statusOf(*reply);
    // A plain request knows no cancellation of its own: stopping it is one more failed transfer.
    if (!status || (*status == 200 && reply->error() != QNetworkReply::NoError))
        co_return std::unexpected(Failure::transport(reply->errorString()));
    const QByteArray bytes = reply->readAll();
    if (*status != 200) co_return std::unexpected(Failure::http(*status, utf8OrEmpty(bytes)));
    auto read = readPlainBody(bytes);
    if (!read) co_return std::unexpected(read.error());
    co_return *read;
}

QCoro::Task<std::expected<Reply, SendError>> streamReply(QNetworkRequest request, QByteArray body,
                                                         ProgressCallback progress,
                                                         std::shared_ptr<CancelFlag> cancel,
                                                         QNetworkAccessManager* network)
{
    if (cancel->isCancelled()) co_return std::unexpected(Cancelled{});
    ReplyHandle reply = post(network, request, body, cancel);

    while (!reply->isFinished() && !statusOf(*reply))
        co_await ReplyMoved(reply.get());
    if (cancel->isCancelled()) co_return std::unexpected(Cancelled{});
    const auto status = statusOf(*reply);
    if (!status) co_return std::unexpected(Failure::transport(reply->errorString()));
    if (*status != 200) {
        while (!reply->isFinished())
            co_await ReplyMoved(reply.get());
        if (cancel->isCancelled()) co_return std::unexpected(Cancelled{});
        co_return std::unexpected(Failure::http(*status, utf8OrEmpty(reply->readAll())));
    }

    StreamAccumulator accumulator;
    LineBuffer lines;
    qsizetype lastReported = 0;
    for (;;) {
        if (cancel->isCancelled()) co_return std::unexpected(Cancelled{});
        lines.append(reply->readAll());
        const bool atEnd = reply->isFinished();
        while (auto line = lines.next(atEnd)) {
            if (cancel->isCancelled()) co_return std::unexpected(Cancelled{});
            const auto type = accumulator.consume(QString::fromUtf8(*line));
            if (!type) co_return std::unexpected(type.error());
            if (*type && (accumulator.characters() - lastReported > 399 || **type == u"message_delta")) {
                lastReported = accumulator.characters();
                progress(glimpse(accumulator.text(), accumulator.reply().usage.output));
            }
        }
        if (atEnd) break;
        co_await ReplyMoved(reply.get());
    }
    if (cancel->isCancelled()) co_return std::unexpected(Cancelled{});
    if (reply->error() != QNetworkReply::NoError)
        co_return std::unexpected(Failure::transport(reply->errorString()));

    Glimpse last = glimpse(accumulator.text(), accumulator.reply().usage.output);
    last.isDone = true;
    progress(last);
    co_return accumulator.finished();
}

} // namespace kv::AIDesigner
