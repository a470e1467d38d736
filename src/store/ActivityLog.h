#pragma once

// What happened in one project window, in whole sentences for the person, newest first. The
// console shows it; nothing of it is saved with the project.

#include "core/values/EnumTable.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace kv {

class ActivityLog final : public QObject
{
    Q_OBJECT
public:
    enum class Kind { info, success, failure };

    // A place in the design an entry points at: a screen by name, and optionally an object on it.
    struct Jump
    {
        QString screen;
        std::optional<QString> object;
        bool operator==(const Jump&) const = default;
    };

    struct Entry
    {
        QUuid id = QUuid::createUuid();
        QDateTime time;
        QString message;
        std::optional<double> duration; // seconds of the reported work
        Kind kind = Kind::info;
        std::optional<Jump> jump;
        std::optional<QString> attachment; // a file the entry refers to
        qint64 indent = 0;                 // 1 for a line under the entry above it

        bool operator==(const Entry&) const = default;

        // "3.2s" under 10 s, "42s" under 60 s, "62m 05s" from a minute on; none without a duration.
        std::optional<QString> durationText() const;
        static QString durationText(double seconds);
    };

    static constexpr qsizetype limit = 200;

    explicit ActivityLog(std::shared_ptr<Clock> clock = Clock::system(), QObject* parent = nullptr);

    const QList<Entry>& entries() const { return m_entries; }
    void setEntries(QList<Entry> entries);

    // Puts the entry first and drops the oldest beyond the limit.
    void add(Entry entry);
    // An entry made now, indent 0, without duration, jump or attachment.
    void add(Kind kind, const QString& message);
    // A question about the running app and, under it, its answer.
    void addAnswer(const QString& question, const QString& answer);
    void clear();

signals:
    void entriesChanged();

private:
    std::shared_ptr<Clock> m_clock;
    QList<Entry> m_entries;
};

size_t qHash(const ActivityLog::Jump& jump, size_t seed = 0);

template <> struct EnumTable<ActivityLog::Kind>
{
    static constexpr auto rows = std::to_array<EnumRow<ActivityLog::Kind>>({
        {ActivityLog::Kind::info, u"info"},
        {ActivityLog::Kind::success, u"success"},
        {ActivityLog::Kind::failure, u"failure"},
    });
};
static_assert(tableIsInDeclarationOrder<ActivityLog::Kind>());

} // namespace kv
