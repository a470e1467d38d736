#pragma once

// What a reply cost and how far a plan being written has got.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>

namespace kv::AIDesigner {

// The token counts of one reply; 0 where the service reported none.
struct Usage
{
    qint64 input = 0;
    qint64 output = 0;
    qint64 cacheRead = 0;
    qint64 cacheWrite = 0;

    Usage& operator+=(const Usage& other);
    bool operator==(const Usage&) const = default;
};

// What can be told of a partial plan text: its size and what has appeared in it so far.
struct Glimpse
{
    qsizetype characters = 0;
    qint64 outputTokens = 0;
    QStringList screens; // screen titles, as written in the JSON (escapes stay)
    QStringList tables;  // table names written directly before their columns
    int tableCount = 0;
    int steps = 0;
    int questions = 0;
    int areas = 0;
    bool isDone = false;

    bool operator==(const Glimpse&) const = default;
};

// The counts under "usage" of a reply or a message; all 0 when it has none.
Usage readUsage(const QJsonObject& object);

// The glimpse of a text with the output tokens reported for it; never done.
Glimpse glimpse(const QString& text, qint64 outputTokens);

// The glimpse of a text that only ever grows, kept up to date by looking at what is new since the
// last look and a short stretch before it (where a name may have begun), so that a long answer is
// read once over rather than once per report. A name longer than that stretch which arrives split
// across two looks may be missed; the glimpse is only a sign of progress.
class GlimpseTracker
{
public:
    // The glimpse of `text`, which holds the text of the previous call at its start; `characters`
    // is its length as a reader counts it.
    const Glimpse& update(const QString& text, qsizetype characters, qint64 outputTokens);

private:
    Glimpse m_glimpse;
    qsizetype m_seen = 0;
    int m_columnsOpen = 0;
    // Per pattern: where the next call reads from (where a match still open began, else the end
    // of what was read).
    std::array<qsizetype, 6> m_resume{};
};

} // namespace kv::AIDesigner
