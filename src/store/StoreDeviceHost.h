#pragma once

// The project window as the phone runs see it: the live run reads the project, its folder and
// revision through it, and both the live run and the device runner write their sentences into
// the window's activity log through it.

#include "devices/LiveRunHost.h"
#include "devices/RunLog.h"

namespace kv {

class ProjectStore;

class StoreDeviceHost final : public LiveRunHost, public RunLog
{
public:
    explicit StoreDeviceHost(ProjectStore& store) : m_store(store) {}

    KelvasterProjectPtr project() const override;
    std::optional<QString> documentURL() const override;
    qint64 revision() const override;
    RunLog& log() override { return *this; }
    void add(Kind kind, const QString& message, std::optional<double> duration) override;

private:
    ProjectStore& m_store;
};

} // namespace kv
