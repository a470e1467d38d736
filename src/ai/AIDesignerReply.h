#pragma once

// One reply of the Messages API as the client reads it, whole or as server-sent events.

#include "ai/AIDesignerFailure.h"
#include "ai/AIDesignerProgress.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

namespace kv::AIDesigner {

struct Reply
{
    std::optional<QString> text; // the model's answer; none when the reply had none
    std::optional<QString> stopReason;
    QString refusalCategory;
    Usage usage;
    // A plain reply: the whole body; a streamed one: the answer text.
    QString raw;

    bool operator==(const Reply&) const = default;
};

// A plain reply's body (status 200 already checked): its first text block, stop reason, refusal
// category and usage; notJSON when the body is not a JSON object.
std::expected<Reply, Failure> readPlainBody(const QByteArray& body);

// The state of one streamed reply, fed one line of the event stream at a time.
class StreamAccumulator
{
public:
    // Reads one line: gives the event's type when the line was a "data:" line holding a typed JSON
    // object, none for any other line; an "error" event fails with an http failure.
    std::expected<std::optional<QString>, Failure> consume(QStringView line);

    const QString& text() const { return m_text; }
    // The characters of the text as a reader counts them.
    qsizetype characters() const { return m_characters; }
    const Reply& reply() const { return m_reply; }
    // The reply as it stands when the stream ends.
    Reply finished() const;

private:
    QString m_text;
    qsizetype m_characters = 0;
    Reply m_reply;
};

// Cuts a byte stream into lines at line feeds, carriage returns and their pair, whatever the
// pieces it arrives in. Each byte is looked at once, however many pieces a line comes in.
class LineBuffer
{
public:
    void append(const QByteArray& bytes);
    // The next whole line without its break; at the end of the stream also the unfinished rest.
    std::optional<QByteArray> next(bool atEnd);
    // The bytes of the line not yet finished.
    qsizetype unfinished() const { return m_pending.size() - m_start; }

private:
    QByteArray m_pending;
    qsizetype m_start = 0;    // where the unfinished line begins
    qsizetype m_searched = 0; // how far a break has been looked for
};

} // namespace kv::AIDesigner
