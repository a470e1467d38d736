#pragma once

// Where "now" and "today" come from, so that behaviour that depends on time can be tested
// without waiting.

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <memory>

namespace kv {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual QTimeZone timeZone() const { return QTimeZone::systemTimeZone(); }
    QDate today() const { return now().toTimeZone(timeZone()).date(); }

    // The clock of the machine.
    static std::shared_ptr<Clock> system();
};

// A clock that stands still until it is moved; for tests.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime now, QTimeZone zone = QTimeZone::utc())
        : m_now(std::move(now)), m_zone(zone)
    {
    }
    QDateTime now() const override { return m_now; }
    QTimeZone timeZone() const override { return m_zone; }
    void set(QDateTime now) { m_now = std::move(now); }
    void advance(qint64 milliseconds) { m_now = m_now.addMSecs(milliseconds); }

private:
    QDateTime m_now;
    QTimeZone m_zone;
};

} // namespace kv
