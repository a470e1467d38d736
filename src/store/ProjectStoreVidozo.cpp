// Opening the trading-business example: one build at a time off the main thread, its progress
// shown as it comes, and the project taken in whole when it is ready.

#include "samples/SamplesOnDisk.h"
#include "samples/VidozoExampleBuilder.h"
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace kv {

namespace {

using Opened = std::expected<KelvasterProjectPtr, QString>;

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references would dangle after the first suspension. The QPointer lets the store be destroyed
// while the build runs.
QCoro::Task<> vidozoTask(QPointer<ProjectStore> store, QString samplesFolder, bool small,
                         std::function<void(bool)> completion)
{
    const VidozoExample::Progress progress = [store](const QString& text, double fraction) {
        ProjectStore::vidozoProgressReport(store, text, fraction);
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    // The worker gets its own copies of the folder, the flag and the callback, so it shares no
    // locals with the coroutine.
    QFuture<Opened> running = QtConcurrent::run(pool, [samplesFolder, small, progress] {
        return VidozoExample::openOrBuildIn(samplesFolder, small, progress, SamplesOnDisk::programDate());
    });
    const Opened opened = co_await running;
    if (store) {
        if (opened)
            store->openVidozoSucceeded(*opened);
        else
            store->openVidozoFailed(opened.error());
    }
    // True means the attempt ran to its end, not that it succeeded: it is also passed after a
    // failed build or when the store is gone.
    if (completion) completion(true);
}

} // namespace

void StoreStarterCommands::openVidozo(bool small, bool asks, std::function<void(bool)> completion)
{
    if (asks && !self().confirmDiscardingChanges(u"Opening Vidozo"_qs)) {
        if (completion) completion(false);
        return;
    }
    // The progress text doubles as the mark of a running build; both outcomes clear it.
    if (self().d->vidozoProgress) return;
    self().setVidozoProgress(u"Building Vidozo…"_qs);
    self().d->log->add(ActivityLog::Kind::info,
               u"Building Vidozo — this writes a few hundred megabytes the first time"_qs);
    // The coroutine runs at once up to its co_await. Dropping the Task does not cancel it; it
    // finishes on its own.
    QCoro::Task<> task =
        vidozoTask(QPointer<ProjectStore>(&self()), self().samplesFolder(), small, std::move(completion));
    Q_UNUSED(task);
}

void StoreStarterCommands::vidozoProgressReport(QPointer<ProjectStore> store, const QString& text, double fraction)
{
    // Cutting the fraction means 0.426 shows 42 % and 100 % appears only once the fraction reaches
    // 1.
    const QString shown = text + u" — "_qs + QString::number(qint64(std::trunc(fraction * 100))) + u" %"_qs;
    // Reports come from the pool's thread, so the update is queued to the application object's
    // thread, and the store is looked at only there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [store, shown] {
            // A report that arrives after the build has ended changes nothing.
            if (store && store->vidozoProgress()) store->setVidozoProgress(shown);
        },
        Qt::QueuedConnection);
}

void StoreStarterCommands::openVidozoSucceeded(KelvasterProjectPtr project)
{
    // Cleared first, so a report still in the queue finds no progress and is dropped.
    self().setVidozoProgress(std::nullopt);
    // The log entry is made before the project is moved away on the next line.
    const QString entry = self().openedEntry(u"Vidozo"_qs, *project);
    self().takeIn(std::move(project), QDir(self().samplesFolder()).filePath(u"Vidozo.kelvaster"_qs));
    self().setHasUnsavedChanges(false);
    self().d->log->add(ActivityLog::Kind::success, entry);
}

void StoreStarterCommands::openVidozoFailed(const QString& error)
{
    self().setVidozoProgress(std::nullopt);
    self().setStatusMessage(u"Could not build Vidozo: "_qs + error);
    self().d->log->add(ActivityLog::Kind::failure, u"Vidozo: "_qs + error);
}

} // namespace kv
