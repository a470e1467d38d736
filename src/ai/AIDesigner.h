#pragma once

// The Messages API client: one design request, sent once, read whole or as a stream of events,
// ending in a reply or in one failure sentence for the person.

#include "ai/AIDesignerFailure.h"
#include "ai/AIDesignerProgress.h"
#include "ai/AIDesignerReply.h"
#include "ai/AIPlan.h"
#include "ai/CancelFlag.h"

#include <QJsonArray>

#include <qcoro/qcorotask.h>

#include <expected>
#include <functional>
#include <memory>
#include <variant>

class QNetworkAccessManager;
class QNetworkRequest;

namespace kv {
class DesignerSettings;
}

namespace kv::AIDesigner {

// The owner stopped the request while it was streaming.
struct Cancelled
{
    bool operator==(const Cancelled&) const = default;
};

using SendError = std::variant<Failure, Cancelled>;
using ProgressCallback = std::function<void(const Glimpse&)>;

// What one design request gives: the plan and the tokens it cost.
struct Answer
{
    Plan plan;
    Usage usage;

    bool operator==(const Answer&) const = default;
};

// The one entry of the client: sends the conversation (streamed with progress when a callback is
// given) and reads the reply's plan. Fails with one Failure sentence, or with Cancelled when the
// owner stopped a streamed request.
QCoro::Task<std::expected<Answer, SendError>> send(QJsonArray messages, DesignerSettings& settings,
                                                   ProgressCallback progress,
                                                   std::shared_ptr<CancelFlag> cancel,
                                                   QNetworkAccessManager* network = nullptr);

// A reply judged: a refusal, a cut-off answer and a reply without text fail; otherwise the text is
// kept in the last-reply file and read as a plan.
std::expected<Answer, Failure> answer(const Reply& reply);

// The plan in a reply text: the text from its first "{" to its last "}" (prose or a code fence
// around it dropped), read forgivingly; notJSON with the reason and the start of the text otherwise.
std::expected<Plan, Failure> decodePlan(const QString& text);

// The sentence for a plan that could not be read.
QString diagnose(const DecodingError& error);
// The path of a value in a plan, ".screens[2].fields[0]"; "the top level" for the plan itself.
QString codingPathText(const QString& codingPath);

// Where the text of the latest answer is kept for a person to look at, written and never read:
// "kelvaster-last-plan.json" in the designer's private temporary folder.
QString lastReplyPath();

// Checks the key in the settings' keychain, sends the conversation to the settings' endpoint
// and reads the reply: streamed, with progress, when a callback is given, else whole. The
// settings are read before the first wait. One attempt, nothing retried. `network` defaults to
// the application's shared manager.
QCoro::Task<std::expected<Reply, SendError>> fetchReply(QJsonArray messages, DesignerSettings& settings,
                                                        ProgressCallback progress,
                                                        std::shared_ptr<CancelFlag> cancel,
                                                        QNetworkAccessManager* network = nullptr);

// The whole body of a request; a status other than 200 or a failed transfer is a failure.
QCoro::Task<std::expected<Reply, SendError>> plainReply(QNetworkRequest request, QByteArray body,
                                                        std::shared_ptr<CancelFlag> cancel,
                                                        QNetworkAccessManager* network);
// The reply as server-sent events, reporting progress as the text grows.
QCoro::Task<std::expected<Reply, SendError>> streamReply(QNetworkRequest request, QByteArray body,
                                                         ProgressCallback progress,
                                                         std::shared_ptr<CancelFlag> cancel,
                                                         QNetworkAccessManager* network);

// Whether a stored key can be sent: none or an empty one is noKey, a key that does not look like
// one of the service's is badKey.
std::expected<QString, Failure> checkedKey(const std::optional<QString>& stored);

} // namespace kv::AIDesigner
