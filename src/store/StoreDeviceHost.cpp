/*
 * Answers the live run's questions straight from the store at each call, keeping no copy, and
 * turns the messages of runs into activity log entries stamped with the store's clock.
 */
#include "store/StoreDeviceHost.h"

#include "store/ProjectStore.h"

namespace kv {

KelvasterProjectPtr StoreDeviceHost::project() const
{
    return m_store.project();
}

std::optional<QString> StoreDeviceHost::documentURL() const
{
    return m_store.documentURL();
}

qint64 StoreDeviceHost::revision() const
{
    return m_store.revision();
}

void StoreDeviceHost::add(Kind kind, const QString& message, std::optional<double> duration)
{
    ActivityLog::Entry entry;
    entry.time = m_store.clock()->now();
    entry.message = message;
    entry.duration = duration;
    // A kind that is neither success nor failure is logged as info.
    entry.kind = kind == Kind::success   ? ActivityLog::Kind::success
                 : kind == Kind::failure ? ActivityLog::Kind::failure
                                         : ActivityLog::Kind::info;
    m_store.log().add(std::move(entry));
}

} // namespace kv
