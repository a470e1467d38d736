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
#include <QTimer>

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

// The start of a refusal's body as text: a character cut in two at the limit is dropped.
QString refusalBody(QByteArray bytes, qsizetype limit)
{
    if (bytes.size() > limit) {
        bytes.truncate(limit);
        for (int i = 0; i < 3 && !bytes.isValidUtf8(); ++i)
            bytes.chop(1);
    }
    return utf8OrEmpty(bytes);
}

// Set on a reply that ran past the total time limit and was stopped.
constexpr char overdueProperty[] = "kelvasterOverdue";

ReplyHandle post(QNetworkAccessManager* network, const QNetworkRequest& request, const QByteArray& body,
                 const std::shared_ptr<CancelFlag>& cancel)
{
    ReplyHandle reply((network ? *network : sharedNetwork()).post(request, body));
    // The network thread hears of the limit only once the request has started, which Qt does on a
    // later turn of the event loop: said now for the reply, and again once that turn has come.
    const qint64 readBuffer = transferLimits().readBuffer;
    reply->setReadBufferSize(readBuffer);
    QMetaObject::invokeMethod(
        reply.get(), [raw = reply.get(), readBuffer] { raw->setReadBufferSize(readBuffer); }, Qt::QueuedConnection);
    // Queued, so that the waiting coroutine never resumes inside the owner's call to cancel.
    QObject::connect(cancel.get(), &CancelFlag::cancelled, reply.get(), &QNetworkReply::abort,
                     Qt::QueuedConnection);
    // The idle limit never ends a transfer that sends a byte now and then: this one does.
    QNetworkReply* raw = reply.get();
    QTimer::singleShot(transferLimits().totalMilliseconds, raw, [raw] {
        if (raw->isFinished()) return;
        raw->setProperty(overdueProperty, true);
        raw->abort();
    });
    return reply;
}

QString minutesText(int milliseconds)
{
    const int minutes = std::max(1, (milliseconds + 59999) / 60000);
    return minutes == 1 ? u"a minute"_qs : QString::number(minutes) + u" minutes"_qs;
}

// The sentence for a transfer that ended without a whole reply; Qt's own words only where they
// say something a person can act on.
Failure transferFailure(const QNetworkReply& reply, const CancelFlag& cancel)
{
    if (reply.property(overdueProperty).toBool())
        return Failure::transport(u"The Messages API was still sending after "_qs +
                                  minutesText(transferLimits().totalMilliseconds) +
                                  u", so the request was stopped."_qs);
    if (cancel.isCancelled()) return Failure::transport(u"The request was stopped."_qs);
    if (reply.error() == QNetworkReply::OperationCanceledError ||
        reply.error() == QNetworkReply::TimeoutError)
        return Failure::transport(u"The Messages API sent nothing for "_qs +
                                  minutesText(transferLimits().idleMilliseconds) +
                                  u", so the request was stopped."_qs);
    return Failure::transport(u"The connection to the Messages API failed: "_qs + reply.errorString());
}

// Qt ends a chunked reply whose connection closes before the last chunk as though the body were
// whole. What is missing then shows in the body: JSON that stops before it closes, or a stream the
// service never said it stopped (every stream it finishes carries a message delta).
Failure brokenOffFailure()
{
    return Failure::transport(
        u"The connection to the Messages API failed: it closed before the whole reply had "
        u"arrived."_qs);
}

bool endsBeforeItCloses(const QByteArray& json)
{
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    return error.error != QJsonParseError::NoError && error.offset >= json.size();
}

Failure tooLargeFailure()
{
    return Failure::transport(u"The Messages API sent far more than any design needs, so the request was "
                              u"stopped."_qs);
}

// A redirect is never followed: it would take the key's header with it.
Failure redirectFailure(int status)
{
    return Failure::transport(u"The Messages API answered with a redirect (%1) to another address. The key "
                              u"is never sent along a redirect, so nothing more was asked."_qs.arg(status));
}

bool isRedirect(int status)
{
    return status >= 300 && status < 400;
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
    const TransferLimits limits = transferLimits();
    QByteArray bytes;
    bool cut = false; // a refusal's body was read as far as it is kept
    while (!reply->isFinished()) {
        co_await ReplyMoved(reply.get());
        const auto status = statusOf(*reply);
        if (!status) continue;
        bytes += reply->readAll();
        if (*status == 200 && bytes.size() > limits.reply) co_return std::unexpected(tooLargeFailure());
        if (*status != 200 && bytes.size() >= limits.errorBody) {
            cut = true;
            break;
        }
    }

    const auto status = statusOf(*reply);
    // A plain request knows no cancellation of its own: stopping it is one more failed transfer.
    if (!status || (*status == 200 && reply->error() != QNetworkReply::NoError))
        co_return std::unexpected(transferFailure(*reply, *cancel));
    if (isRedirect(*status)) co_return std::unexpected(redirectFailure(*status));
    if (!cut) bytes += reply->readAll();
    if (*status == 200 && bytes.size() > limits.reply) co_return std::unexpected(tooLargeFailure());
    if (*status != 200)
        co_return std::unexpected(Failure::http(*status, refusalBody(bytes, limits.errorBody)));
    if (endsBeforeItCloses(bytes)) co_return std::unexpected(brokenOffFailure());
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
    const TransferLimits limits = transferLimits();

    while (!reply->isFinished() && !statusOf(*reply))
        co_await ReplyMoved(reply.get());
    if (cancel->isCancelled()) co_return std::unexpected(Cancelled{});
    const auto status = statusOf(*reply);
    if (!status) co_return std::unexpected(transferFailure(*reply, *cancel));
    if (isRedirect(*status)) co_return std::unexpected(redirectFailure(*status));
    if (*status != 200) {
        // What is kept of a refusal is its start; a body that goes on is not waited for.
        QByteArray bytes = reply->readAll();
        while (!reply->isFinished() && bytes.size() < limits.errorBody) {
            co_await ReplyMoved(reply.get());
            bytes += reply->readAll();
        }
        if (cancel->isCancelled()) co_return std::unexpected(Cancelled{});
        co_return std::unexpected(Failure::http(*status, refusalBody(bytes, limits.errorBody)));
    }

    StreamAccumulator accumulator;
    LineBuffer lines;
    GlimpseTracker tracker;
    qsizetype lastReported = 0;
    qsizetype received = 0;
    bool stopSaid = false;
    for (;;) {
        if (cancel->isCancelled()) co_return std::unexpected(Cancelled{});
        const QByteArray bytes = reply->readAll();
        received += bytes.size();
        if (received > limits.reply) co_return std::unexpected(tooLargeFailure());
        lines.append(bytes);
        const bool atEnd = reply->isFinished();
        while (auto line = lines.next(atEnd)) {
            if (cancel->isCancelled()) co_return std::unexpected(Cancelled{});
            if (line->size() > limits.line) co_return std::unexpected(tooLargeFailure());
            const auto type = accumulator.consume(QString::fromUtf8(*line));
            if (!type) co_return std::unexpected(type.error());
            if (*type && **type == u"message_delta") stopSaid = true;
            if (*type && (accumulator.characters() - lastReported > 399 || **type == u"message_delta")) {
                lastReported = accumulator.characters();
                progress(tracker.update(accumulator.text(), accumulator.characters(),
                                        accumulator.reply().usage.output));
            }
        }
        if (lines.unfinished() > limits.line) co_return std::unexpected(tooLargeFailure());
        if (atEnd) break;
        co_await ReplyMoved(reply.get());
    }
    if (cancel->isCancelled()) co_return std::unexpected(Cancelled{});
    if (reply->error() != QNetworkReply::NoError) co_return std::unexpected(transferFailure(*reply, *cancel));
    if (!stopSaid) co_return std::unexpected(brokenOffFailure());

    Glimpse last =
        tracker.update(accumulator.text(), accumulator.characters(), accumulator.reply().usage.output);
    last.isDone = true;
    progress(last);
    co_return accumulator.finished();
}

} // namespace kv::AIDesigner
