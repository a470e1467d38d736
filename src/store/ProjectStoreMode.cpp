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

std::shared_ptr<PreviewRuntime> StorePlayCommands::playRuntime() const
{
    return self().d->services.preview ? self().d->services.preview->playing() : nullptr;
}

RunningApp StorePlayCommands::runningApp() const
{
    std::shared_ptr<const PreviewRuntime> runtime = self().playRuntime();
    if (!runtime) runtime = PreviewRuntime::make();
    return RunningApp{self().d->project, std::move(runtime), self().d->mode == DesignerMode::preview, self().currentScreen()};
}

QCoro::Task<> StorePlayCommands::switchMode(DesignerMode mode)
{
    // A switch to preview already under way is not started twice.
    if (mode == DesignerMode::preview && self().d->enteringPreview) co_return;
    if (mode == self().d->mode && !self().d->enteringPreview) co_return;
    const quint64 generation = ++self().d->modeGeneration;
    if (mode == DesignerMode::preview) {
        self().d->enteringPreview = true;
        QPointer<ProjectStore> alive(&self());
        const auto preview = self().d->services.preview;
        preview->setProjectURL(self().d->documentURL);
        co_await preview->start(self().d->project, self().d->currentScreenID);
        // A switch made while the play started (back to design, say) has the last word.
        if (!alive || generation != self().d->modeGeneration) co_return;
    }
    self().d->enteringPreview = false;
    self().setMode(mode);
    if (self().d->clockHost) self().d->clockHost->setRunning(mode == DesignerMode::preview);
}

void StorePlayCommands::setSituation(DataSituation situation)
{
    const auto runtime = self().playRuntime();
    if (!runtime || runtime->situation() == situation) return;
    runtime->setSituation(situation);
    if (self().d->mode == DesignerMode::preview) {
        self().d->services.preview->setProjectURL(self().d->documentURL);
        self().startPlayLater();
    }
    self().d->log->add(ActivityLog::Kind::info,
               u"Data: "_qs + rawText(situation) + u" — "_qs + situationDetail(situation));
}

QCoro::Task<> StorePlayCommands::simulateSystemEvent(ActionTrigger trigger)
{
    QPointer<ProjectStore> alive(&self());
    if (self().d->mode != DesignerMode::preview) {
        co_await self().switchMode(DesignerMode::preview);
        if (!alive) co_return;
    }
    const auto runtime = self().playRuntime();
    if (!runtime) co_return;
    std::optional<bool> state;
    if (const auto fact = PreviewRuntime::factTurnedBy(trigger))
        state = runtime->appFacts().value(*fact) != u"yes"_qs;
    const auto handler = self().d->project->app ? self().d->project->app->handler(trigger) : nullptr;
    const bool wired = handler && !handler->steps.isEmpty();
    postTask(&self(), [alive, runtime, trigger, state, wired] {
        QCoro::Task<> staged = stageSystemEvent(alive, runtime, trigger, state, wired);
        Q_UNUSED(staged);
    });
}

} // namespace kv
