/*
 * Builds the parts of a design request from the conversation and the settings: the header list,
 * the JSON body and the QNetworkRequest with its address. The caller passes the list from
 * headers() on to messagesRequest, which may refuse with a sentence instead of a request. The
 * transfer limits and the one-shot token override are process-wide values, handed out by reference
 * so that callers can change them in place.
 */
#include "ai/AIDesignerRequest.h"

#include "ai/AIDesignerPrompt.h"
#include "core/values/ShownAddress.h"
#include "core/values/TextRules.h"
#include "storage/DesignerSettings.h"

#include <QHostAddress>
#include <QUrl>

namespace kv::AIDesigner {

namespace {

bool isThisComputer(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

TransferLimits& transferLimits()
{
    static TransferLimits limits;
    return limits;
}

std::optional<qint64>& maxTokensOverride()
{
    static std::optional<qint64> override;
    return override;
}

QList<std::pair<QString, QString>> headers(const QString& key, const DesignerSettings& settings)
{
    QList<std::pair<QString, QString>> list{
        {u"x-api-key"_qs, key},
        {u"anthropic-version"_qs, u"2023-06-01"_qs},
        {u"content-type"_qs, u"application/json"_qs},
    };
    // A workspace of nothing but blanks counts as none, so no empty header is sent.
    const QString workspace = trimBlanks(settings.workspaceID()).toString();
    if (!workspace.isEmpty()) list.append({u"anthropic-workspace-id"_qs, workspace});
    // requestBody adds "fallbacks" under the same test; the two conditions must stay alike.
    if (settings.model() == DesignerSettings::Model::opus)
        list.append({u"anthropic-beta"_qs, u"server-side-fallback-2026-07-01"_qs});
    return list;
}

QJsonObject requestBody(const QJsonArray& messages, const DesignerSettings& settings, bool streaming)
{
    // With an override of 500 this body asks for 500 tokens, and the next one is back at 128000
    // streamed or 32000 plain.
    const qint64 limit = maxTokensOverride().value_or(streaming ? streamedTokenLimit : plainTokenLimit);
    maxTokensOverride().reset();

    QJsonObject body{
        {u"model"_qs, rawText(settings.model())},
        {u"max_tokens"_qs, limit},
        {u"system"_qs,
         QJsonArray{QJsonObject{{u"type"_qs, u"text"_qs},
                                {u"text"_qs, systemPrompt()},
                                {u"cache_control"_qs, QJsonObject{{u"type"_qs, u"ephemeral"_qs}}}}}},
        {u"output_config"_qs, QJsonObject{{u"effort"_qs, u"high"_qs}}},
        {u"messages"_qs, messages},
    };
    if (settings.model() == DesignerSettings::Model::opus) body.insert(u"fallbacks"_qs, u"default"_qs);
    if (streaming) body.insert(u"stream"_qs, true);
    return body;
}

std::expected<QNetworkRequest, QString> messagesRequest(const DesignerSettings& settings,
                                                        const QList<std::pair<QString, QString>>& headers)
{
    // Strict mode makes a malformed address invalid instead of letting Qt repair it into one the
    // user did not write.
    const QUrl base(settings.endpoint(), QUrl::StrictMode);
    const QString scheme = base.scheme().toLower();
    // The key travels in a header: never in the clear to another computer.
    const bool safe = base.isValid() && !base.host().isEmpty() &&
                      (scheme == u"https" || (scheme == u"http" && isThisComputer(base.host())));
    if (!safe)
        return std::unexpected(
            u"The Messages API address in Settings (%1) is not an https address, so the key "
            u"is not sent there."_qs.arg(shownAddress(settings.endpoint())));
    QUrl url = base;
    QString path = base.path();
    // Trailing slashes go so that the join gives one slash: "/proxy/" becomes
    // "/proxy/v1/messages", and an empty path "/v1/messages".
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + u"/v1/messages"_qs);

    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    // A redirect would carry the key's header to wherever the server points, past the check above.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // This bounds the silence between pieces of data, not the whole transfer; totalMilliseconds is
    // not applied here.
    request.setTransferTimeout(transferLimits().idleMilliseconds);
    return request;
}

} // namespace kv::AIDesigner
