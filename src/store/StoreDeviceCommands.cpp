// Running the project on a simulator or phone, keeping a phone live, and showing the reports the
// person wrote on the phone.

#include "platform/LaterResult.h"
#include "platform/LongWork.h"
#include "platform/PathSafety.h"
#include "store/ProjectStore.h"
#include "store/StoreCore.h"
#include "store/StoreDeviceHost.h"
#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it:
// references would dangle after the first suspension. The store comes as a QPointer, since it may
// be destroyed while the phone is read.
QCoro::Task<> reportsTask(QPointer<ProjectStore> store, std::shared_ptr<DeviceTooling> tooling,
                          RunDevice device, QString bundleID, std::shared_ptr<Clock> clock)
{
    // The worker captures shared pointers and copies, never the store, so the fetch can finish
    // after the store is gone.
    QFuture<QList<PhoneReport>> fetching = QtConcurrent::run(longWork(), [tooling, device, bundleID, clock] {
        return PhoneReport::fetch(*tooling, device, bundleID, *clock);
    });
    // Shown from the event loop, after the line that says the reports are coming, however fast they came.
    const QList<PhoneReport> reports = co_await resultInALaterTurn(std::move(fetching));
    // A store destroyed in the meantime leaves the pointer null, and the reports are dropped.
    if (store) store->showReports(reports, device);
}

ActivityLog::Entry entry(ActivityLog::Kind kind, const QString& message, const QDateTime& time, qint64 indent)
{
    ActivityLog::Entry made;
    made.time = time;
    made.message = message;
    made.kind = kind;
    made.indent = indent;
    return made;
}

} // namespace

QCoro::Task<> StoreDeviceCommands::runOnDevice(RunDevice device)
{
    // Guards the wait below: self() must not be touched after the co_await until this pointer is
    // found still set.
    QPointer<ProjectStore> alive(&self());
    const bool started = co_await self().devices().run(self().project(), device, self().documentURL());
    if (!alive) co_return;
    // The runner's own last message wins over the two fallback texts, but the status kind follows
    // the result alone, so a failed run shows as a warning whatever the message says.
    self().setStatusMessage(self().devices().lastMessage().value_or(started ? u"Running"_qs : u"Could not run"_qs),
                            started ? ProjectStore::StatusKind::success : ProjectStore::StatusKind::warning);
}

void StoreDeviceCommands::startLiveRun(const RunDevice& device)
{
    self().live().start(device, core().deviceHost());
    self().live().pushIfChanged();
}

void StoreDeviceCommands::fetchReports(const RunDevice& device)
{
    self().log().add(ActivityLog::Kind::info, u"Fetching reports from "_qs + device.name + u"…"_qs);
    // The task is let go at the end of this method without being awaited; QCoro keeps the
    // suspended coroutine running until it finishes.
    QCoro::Task<> task = reportsTask(QPointer<ProjectStore>(&self()), core().services().deviceTooling, device,
                                     self().devices().runningBundleID(), self().clock());
}

QList<PhoneReport> StoreDeviceCommands::fetchReportsNow(const RunDevice& device)
{
    // Blocks the calling thread until the fetch returns, unlike fetchReports.
    const QList<PhoneReport> reports = PhoneReport::fetch(*core().services().deviceTooling, device,
                                                          self().devices().runningBundleID(), *self().clock());
    self().showReports(reports, device);
    return reports;
}

void StoreDeviceCommands::showReports(const QList<PhoneReport>& reports, const RunDevice& device)
{
    // Read once, so that all entries of this batch carry the same time.
    const QDateTime now = self().clock()->now();
    if (reports.isEmpty()) {
        self().log().add(entry(ActivityLog::Kind::info,
                         u"Nothing reported from "_qs + device.name + u". "_qs +
                             u"Hold two fingers on the player to write one."_qs,
                         now, 0));
        // Leaves before the count below, so the status message stays as it was.
        return;
    }
    // Added back to front, so that the log reads in the reports' own order from its top.
    const std::optional<QString> reportsFolder = PhoneReport::reportsFolder();
    for (auto report = reports.crbegin(); report != reports.crend(); ++report) {
        // Within a report the headline is added last to stand on top. With an alert and trace
        // lines t1, t2, the adds run t2, t1, alert, headline, and the log reads headline, alert,
        // t1, t2.
        for (auto line = report->trace.crbegin(); line != report->trace.crend(); ++line)
            self().log().add(entry(ActivityLog::Kind::info, *line, now, 1));
        if (!report->alert.isEmpty())
            self().log().add(entry(ActivityLog::Kind::info, u"Alert: "_qs + report->alert, now, 1));
        // A report without a note still gets a headline, from the stock words and its screen.
        ActivityLog::Entry headline =
            entry(ActivityLog::Kind::failure,
                  (report->note.isEmpty() ? u"Reported from the phone"_qs : report->note) + u" — "_qs +
                      report->screen,
                  now, 0);
        headline.jump = ActivityLog::Jump{report->screen, std::nullopt};
        // The picture is opened from the console: only a file of the designer's own reports
        // folder is offered.
        if (report->picture && reportsFolder && PathSafety::staysInside(*reportsFolder, *report->picture))
            headline.attachment = report->picture;
        self().log().add(std::move(headline));
    }
    // Counts reports, not log entries: 1 gives "1 report from", 3 gives "3 reports from".
    const qsizetype count = reports.size();
    self().setStatusMessage(QString::number(count) + u" report"_qs + (count == 1 ? u""_qs : u"s"_qs) + u" from "_qs +
                     device.name, ProjectStore::StatusKind::success);
}

} // namespace kv
