#pragma once

// What a design request to the Messages API carries: its headers and its JSON body.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QString>

#include <expected>
#include <optional>
#include <utility>

namespace kv {
class DesignerSettings;
}

namespace kv::AIDesigner {

// A one-shot token limit: the next request body that is built uses it and clears it.
std::optional<qint64>& maxTokensOverride();

inline constexpr qint64 streamedTokenLimit = 128000;
inline constexpr qint64 plainTokenLimit = 32000;
// The longest a request may wait without receiving data.
inline constexpr int requestTimeoutMilliseconds = 900000;

// What one reply may bring and how long it may take: far above any real design reply (a few MB
// at most), so that only a broken or hostile server ever meets them.
struct TransferLimits
{
    qsizetype line = 4 * 1024 * 1024;   // one line of an event stream
    qsizetype reply = 32 * 1024 * 1024; // the body of a reply
    qsizetype errorBody = 64 * 1024;    // what is read of a refusal's body; the rest is not waited for
    int idleMilliseconds = requestTimeoutMilliseconds;
    int totalMilliseconds = 60 * 60 * 1000; // from sending to the last byte
    // What the network may hold for the client between two of its reads: the transfer waits
    // while this much is unread, so a server that sends faster than the client reads costs no
    // more than this, and every limit above is met within this much of being passed.
    qint64 readBuffer = 256 * 1024;

    bool operator==(const TransferLimits&) const = default;
};

// The limits every design request is held to; tests narrow them.
TransferLimits& transferLimits();

// The headers in the order they are set: key, version, content type, then the workspace and the
// beta header where they apply.
QList<std::pair<QString, QString>> headers(const QString& key, const DesignerSettings& settings);

// The body: model, token limit, the cached system text, effort, the conversation, and the
// fallbacks and stream keys where they apply. Consumes the one-shot override.
QJsonObject requestBody(const QJsonArray& messages, const DesignerSettings& settings, bool streaming);

// The request to the settings' endpoint with the given headers; the key goes only to https, or to
// this computer itself, and never along a redirect: one is not followed but answered as a
// failure. Otherwise the sentence that says why nothing is sent.
std::expected<QNetworkRequest, QString> messagesRequest(const DesignerSettings& settings,
                                                        const QList<std::pair<QString, QString>>& headers);

} // namespace kv::AIDesigner
