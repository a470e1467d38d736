#include "ai/AIDesignerFailure.h"

#include "core/values/TextRules.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kv::AIDesigner {

QString errorDetail(const QString& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
    const QJsonValue message = document.object().value(u"error").toObject().value(u"message");
    if (document.isObject() && message.isString()) return message.toString();
    return leadingCharacters(body, 200);
}

QString Failure::message() const
{
    switch (kind) {
    case Kind::refused:
        return u"The model declined this request"_qs + (text.isEmpty() ? QString() : u": "_qs + text) + u'.';
    case Kind::http:
        if (status == 429) return u"Too many requests for this key just now. Wait a moment and try again."_qs;
        if (status == 529) return u"Anthropic is overloaded right now. Try again in a moment."_qs;
        if (status == 401) return u"The API key was refused. Check it in Settings."_qs;
        if (status == 400 && text.contains(u"anthropic-workspace-id"))
            return u"This key belongs to the whole organisation rather than to one workspace, so Anthropic "
                   u"needs to know which workspace to bill. Put the Workspace ID in Settings — Console ▸ "
                   u"Settings ▸ Workspaces, it starts with wrkspc_ — or make a key inside a workspace, which "
                   u"carries its own."_qs;
        return u"Anthropic answered "_qs + QString::number(status) + u": "_qs + errorDetail(text);
    case Kind::notJSON:
        return u"The model answered with something that is not a plan: "_qs + leadingCharacters(text, 200);
    case Kind::transport:
        return text;
    case Kind::noKey:
        return u"No API key yet — put one in Settings first."_qs;
    case Kind::badKey:
        return u"That key does not look like an Anthropic key (they start with "_qs + keyPrefix.toString() +
               u")."_qs;
    case Kind::truncated:
        return u"The answer was cut off before the design was finished. Try again, or ask for something "
               u"smaller."_qs;
    }
    return text;
}

} // namespace kv::AIDesigner
