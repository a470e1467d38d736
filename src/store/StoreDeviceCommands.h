#pragma once

// Running the project on a phone and reading its reports.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

#include <qcoro/qcorotask.h>

namespace kv {

class StoreDeviceCommands : public StoreCommandFamily<StoreDeviceCommands>
{
public:
    // Runs the project on the device and says in the status message how it went.
    QCoro::Task<> runOnDevice(RunDevice device);
    // Turns live run on for the device and pushes the current revision at once.
    void startLiveRun(const RunDevice& device);
    // Logs that reports are being fetched and fetches them in the background; returns at once.
    void fetchReports(const RunDevice& device);
    void fetchPhoneReports(const RunDevice& device) { fetchReports(device); }
    // Fetches the reports on this thread, shows them and returns them.
    QList<PhoneReport> fetchReportsNow(const RunDevice& device);
    // Writes the reports into the log, each headline followed by its alert and trace, and counts
    // them in the status message.
    void showReports(const QList<PhoneReport>& reports, const RunDevice& device);
};

} // namespace kv
