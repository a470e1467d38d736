#pragma once

// The Messages API client: one design request, sent once, read whole or as a stream of events,
// ending in a reply or in one failure sentence for the person.

#include "ai/AIDesignerFailure.h"
#include "ai/AIDesignerProgress.h"
#include "ai/AIDesignerReply.h"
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
