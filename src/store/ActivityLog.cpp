/*
 * Keeps the entries newest first and announces changes through entriesChanged. The shorter calls
 * stamp an entry with the clock's time and pass it to add(Entry), which alone trims the list to
 * the limit. setEntries takes a list as it is, whatever its length.
 */
#include "store/ActivityLog.h"

#include <QHashFunctions>

#include <cmath>
#include <cstdio>

namespace kv {

QString ActivityLog::Entry::durationText(double d)
{
    char buffer[64];
    // The comparisons use the exact value; only the printing rounds (9.96 s reads "10.0s").
    if (d < 10)
        std::snprintf(buffer, sizeof buffer, "%.1fs", d);
    else if (d < 60)
        std::snprintf(buffer, sizeof buffer, "%.0fs", d);
    else {
        // Cut, not rounded: 119.9 becomes 119 and reads "1m 59s".
        const auto whole = static_cast<long long>(std::trunc(d));
        std::snprintf(buffer, sizeof buffer, "%lldm %02llds", whole / 60, whole % 60);
    }
    return QString::fromLatin1(buffer);
}

std::optional<QString> ActivityLog::Entry::durationText() const
{
    // Infinity and NaN stop here, as neither can be cast to whole seconds.
    if (!duration || !std::isfinite(*duration)) return std::nullopt;
    return durationText(*duration);
}

ActivityLog::ActivityLog(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock))
{
}

void ActivityLog::setEntries(QList<Entry> entries)
{
    m_entries = std::move(entries);
    emit entriesChanged();
}

void ActivityLog::add(Entry entry)
{
    m_entries.prepend(std::move(entry));
    emit entriesChanged();
    // The oldest entries stand at the end, so resize drops those; the second signal tells
    // listeners of the shortened list.
    if (m_entries.size() > limit) {
        m_entries.resize(limit);
        emit entriesChanged();
    }
}

void ActivityLog::add(Kind kind, const QString& message)
{
    Entry entry;
    entry.time = m_clock->now();
    entry.message = message;
    entry.kind = kind;
    add(std::move(entry));
}

void ActivityLog::addAnswer(const QString& question, const QString& answer)
{
    add(Kind::info, u"You asked: "_qs + question);
    Entry reply;
    reply.time = m_clock->now();
    reply.message = answer;
    reply.indent = 1;
    add(std::move(reply));
}

void ActivityLog::clear()
{
    m_entries.clear();
    emit entriesChanged();
}

size_t qHash(const ActivityLog::Jump& jump, size_t seed)
{
    // The flag tells a jump without an object from one whose object is an empty string.
    return jump.object ? qHashMulti(seed, jump.screen, true, *jump.object)
                       : qHashMulti(seed, jump.screen, false);
}

} // namespace kv
