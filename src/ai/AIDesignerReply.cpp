/*
 * Turns what the Messages API sends back into a Reply, along two paths. A plain body is parsed in
 * one go by readPlainBody. A streamed one arrives as bytes, which LineBuffer cuts into lines; the
 * lines, decoded to text in between, go in order to StreamAccumulator::consume. That gathers the
 * answer piece by piece and takes the usage numbers and the stop reason from different events, so
 * the reply is complete only once the stream has ended and finished() joins the parts.
 */
#include "ai/AIDesignerReply.h"

#include "core/values/TextRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kv::AIDesigner {

namespace {

// A missing key and a value of another type both give none; an empty string is still a value.
std::optional<QString> textMember(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

// toObject() gives an empty object when "stop_details" is missing or null, so no refusal simply
// ends as the empty text.
QString refusalCategoryOf(const QJsonObject& holder)
{
    return textMember(holder.value(u"stop_details").toObject(), u"category").value_or(QString());
}

// The API's error body as this client builds it from an error event: {"error":{"message":…}}.
QString errorBody(const QString& message)
{
    // A QJsonDocument holds only an array or an object, so the message is wrapped in an array to
    // get Qt's escaping: say "hi" becomes ["say \"hi\""].
    const QByteArray quoted = QJsonDocument(QJsonArray{message}).toJson(QJsonDocument::Compact);
    // The array's brackets go; what stays is the message as one JSON string.
    return u"{\"error\":{\"message\":"_qs + QString::fromUtf8(quoted.mid(1, quoted.size() - 2)) + u"}}"_qs;
}

} // namespace

std::expected<Reply, Failure> readPlainBody(const QByteArray& body)
{
    Reply reply;
    // Bytes that are not valid UTF-8 leave raw empty instead of filling it with replacement
    // characters.
    reply.raw = body.isValidUtf8() ? QString::fromUtf8(body) : QString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(Failure::notJSON(reply.raw));
    const QJsonObject object = document.object();
    reply.stopReason = textMember(object, u"stop_reason");
    reply.refusalCategory = refusalCategoryOf(object);
    // Blocks without a "text" string are passed over, and the first one that has it ends the
    // search.
    for (const QJsonValue item : object.value(u"content").toArray()) {
        if (auto text = textMember(item.toObject(), u"text")) {
            reply.text = *text;
            break;
        }
    }
    reply.usage = readUsage(object);
    return reply;
}

std::expected<std::optional<QString>, Failure> StreamAccumulator::consume(QStringView line)
{
    if (!line.startsWith(u"data:")) return std::nullopt;
    const QStringView data = trimBlanks(line.mid(5));
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8());
    if (!document.isObject()) return std::nullopt;
    const QJsonObject event = document.object();
    const auto type = textMember(event, u"type");
    if (!type) return std::nullopt;

    if (*type == u"message_start") {
        const QJsonValue message = event.value(u"message");
        if (message.isObject()) {
            // Only the input and cache counts are taken here, one by one, so that the output count
            // stays under the control of message_delta.
            const Usage read = readUsage(message.toObject());
            m_reply.usage.input = read.input;
            m_reply.usage.cacheRead = read.cacheRead;
            m_reply.usage.cacheWrite = read.cacheWrite;
        }
        return type;
    }
    if (*type == u"content_block_delta") {
        const QJsonObject delta = event.value(u"delta").toObject();
        if (textMember(delta, u"type") == u"text_delta") {
            if (auto piece = textMember(delta, u"text")) {
                // Text and character count grow together; counting just the new piece spares a
                // recount of the whole answer at every delta.
                m_text += *piece;
                m_characters += characterCount(*piece);
            }
        }
        return type;
    }
    if (*type == u"message_delta") {
        const QJsonValue delta = event.value(u"delta");
        if (delta.isObject()) {
            // Both values are overwritten even when this delta lacks them, so the last
            // message_delta with a delta object decides.
            m_reply.stopReason = textMember(delta.toObject(), u"stop_reason");
            m_reply.refusalCategory = refusalCategoryOf(delta.toObject());
        }
        const QJsonValue output = event.value(u"usage").toObject().value(u"output_tokens");
        // A missing or fractional count leaves the earlier one standing.
        if (output.isDouble() && output.toDouble() == std::floor(output.toDouble()))
            m_reply.usage.output = qint64(output.toDouble());
        return type;
    }
    if (*type == u"error") {
        const QJsonObject error = event.value(u"error").toObject();
        const QString errorType = textMember(error, u"type").value_or(QString());
        const QString message = textMember(error, u"message").value_or(errorType);
        // An overload is reported as status 529 and any other error event as 500, since the stream
        // itself carries no status of its own.
        return std::unexpected(
            Failure::http(errorType == u"overloaded_error" ? 529 : 500, errorBody(message)));
    }
    // Typed events other than the four above also give none and change nothing.
    return std::nullopt;
}

Reply StreamAccumulator::finished() const
{
    Reply reply = m_reply;
    // With no text received, text stays none while raw is empty, which keeps "no answer" apart
    // from an answer.
    if (!m_text.isEmpty()) reply.text = m_text;
    reply.raw = m_text;
    return reply;
}

void LineBuffer::append(const QByteArray& bytes)
{
    // Lines already handed out go once some are there; the unfinished one moves to the front.
    if (m_start > 0) {
        m_pending.remove(0, m_start);
        // The search position moves with the bytes: with 4 bytes removed and 6 searched, the
        // search goes on at 2.
        m_searched -= m_start;
        m_start = 0;
    }
    m_pending += bytes;
}

std::optional<QByteArray> LineBuffer::next(bool atEnd)
{
    qsizetype i = std::max(m_searched, m_start);
    const qsizetype size = m_pending.size();
    while (i < size && m_pending[i] != '\n' && m_pending[i] != '\r')
        ++i;
    // When i stands on a carriage return that ends the buffer, the next call looks at that same
    // byte again, now with its successor.
    m_searched = i;
    if (i == size) {
        // The unfinished rest is handed out once; the emptied buffer then gives none.
        if (!atEnd || m_start == size) return std::nullopt;
        QByteArray rest = m_pending.mid(m_start);
        m_pending.clear();
        m_start = m_searched = 0;
        return rest;
    }
    // A carriage return at the very end may be the first half of a pair still on its way.
    if (m_pending[i] == '\r' && i + 1 == size && !atEnd) return std::nullopt;
    QByteArray line = m_pending.mid(m_start, i - m_start);
    // For "ab\r\ncd" the break at 2 is two bytes long, so the next line begins at 4.
    const qsizetype breakLength = (m_pending[i] == '\r' && i + 1 < size && m_pending[i + 1] == '\n') ? 2 : 1;
    m_start = m_searched = i + breakLength;
    return line;
}

} // namespace kv::AIDesigner
