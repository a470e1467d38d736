/*
 * Reads the machine's time in UTC through one shared instance, made on the first call to system().
 */
#include "platform/Clock.h"

namespace kv {

namespace {
class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};
} // namespace

std::shared_ptr<Clock> Clock::system()
{
    static const auto clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace kv
