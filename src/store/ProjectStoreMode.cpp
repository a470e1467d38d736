// Design and preview: switching modes, the preview's data situation and staged system events.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

#include "preview/ClockHostView.h"
#include "preview/PostTask.h"
#include "preview/PreviewRuntime.h"

#include <QPointer>

namespace kv {

namespace {

// A free function, so that everything the event needs lives in the coroutine's own frame.
QCoro::Task<> stageSystemEvent(QPointer<ProjectStore> store, std::shared_ptr<PreviewRuntime> runtime,
                               ActionTrigger trigger, std::optional<bool> state, bool wired)
{
    const std::optional<qint64> level =
        trigger == ActionTrigger::batteryLow ? std::optional<qint64>(20) : std::nullopt;
    co_await runtime->systemEvent(trigger, state, level);
    if (!store) co_return;
    // Whether anything is wired is told by the app's handler, not by the run's answer: a handler that
    // ran and stopped early was wired all the same.
    if (wired)
        store->log().add(ActivityLog::Kind::success, u"App · "_qs + title(trigger));
    else
        store->log().add(ActivityLog::Kind::info, u"App · "_qs + title(trigger) + u" — nothing wired up"_qs);
    store->setRevision(store->revision() + 1);
}

} // namespace

std::shared_ptr<PreviewRuntime> ProjectStore::playRuntime() const
{
    return d->services.preview ? d->services.preview->playing() : nullptr;
}

RunningApp ProjectStore::runningApp() const
{
    std::shared_ptr<const PreviewRuntime> runtime = playRuntime();
    if (!runtime) runtime = PreviewRuntime::make();
    return RunningApp{d->project, std::move(runtime), d->mode == DesignerMode::preview, currentScreen()};
}

QCoro::Task<> ProjectStore::switchMode(DesignerMode mode)
{
    // A switch to preview already under way is not started twice.
    if (mode == DesignerMode::preview && d->enteringPreview) co_return;
    if (mode == d->mode && !d->enteringPreview) co_return;
    const quint64 generation = ++d->modeGeneration;
    if (mode == DesignerMode::preview) {
        d->enteringPreview = true;
        QPointer<ProjectStore> self(this);
        const auto preview = d->services.preview;
        preview->setProjectURL(d->documentURL);
        co_await preview->start(d->project, d->currentScreenID);
        // A switch made while the play started (back to design, say) has the last word.
        if (!self || generation != d->modeGeneration) co_return;
    }
    d->enteringPreview = false;
    setMode(mode);
    if (d->clockHost) d->clockHost->setRunning(mode == DesignerMode::preview);
}

void ProjectStore::setSituation(DataSituation situation)
{
    const auto runtime = playRuntime();
    if (!runtime || runtime->situation() == situation) return;
    runtime->setSituation(situation);
    if (d->mode == DesignerMode::preview) {
        d->services.preview->setProjectURL(d->documentURL);
        startPlayLater();
    }
    d->log->add(ActivityLog::Kind::info,
               u"Data: "_qs + rawText(situation) + u" — "_qs + situationDetail(situation));
}

QCoro::Task<> ProjectStore::simulateSystemEvent(ActionTrigger trigger)
{
    QPointer<ProjectStore> self(this);
    if (d->mode != DesignerMode::preview) {
        co_await switchMode(DesignerMode::preview);
        if (!self) co_return;
    }
    const auto runtime = playRuntime();
    if (!runtime) co_return;
    std::optional<bool> state;
    if (const auto fact = PreviewRuntime::factTurnedBy(trigger))
        state = runtime->appFacts().value(*fact) != u"yes"_qs;
    const auto handler = d->project->app ? d->project->app->handler(trigger) : nullptr;
    const bool wired = handler && !handler->steps.isEmpty();
    postTask(this, [self, runtime, trigger, state, wired] {
        QCoro::Task<> staged = stageSystemEvent(self, runtime, trigger, state, wired);
        Q_UNUSED(staged);
    });
}

} // namespace kv
