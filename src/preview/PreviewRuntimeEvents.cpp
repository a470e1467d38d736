// Every event of the playing app comes in here: taps and changes on the canvas, screens coming up,
// confirmations, and the phone's own events with the facts they change.

#include "preview/PreviewRuntime.h"

#include "core/models/objects/KApp.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/PostTask.h"
#include "preview/StepPerformer.h"

namespace kv {

QCoro::Task<> PreviewRuntime::fire(ActionTrigger trigger, KelvasterObjectPtr object,
                                   std::shared_ptr<KScreen> screen, std::optional<qint64> value)
{
    const auto keep = shared_from_this();
    const auto played = project();
    if (!played || !isEnabled(*object)) co_return;

    if (trigger == ActionTrigger::headerTapped && object->kind() == ObjectKind::listBox && value) {
        const auto& list = static_cast<const KListBox&>(*object);
        if (list.sortsOnHeaderTap) {
            const auto table = list.boundTable ? played->schema.table(*list.boundTable) : std::nullopt;
            const QList<qint64> mapped = list.columnIndexes(table ? &*table : nullptr);
            const qint64 column = *value >= 0 && *value < mapped.size() ? mapped.at(*value) : *value;
            const auto order = m_listOrder.constFind(list.id);
            const bool ascending =
                order != m_listOrder.constEnd() && order->column == column ? !order->ascending : true;
            sortList(object, column, ascending);
        }
    }

    const auto handler = object->handler(trigger);
    if (!handler || handler->steps.isEmpty()) co_return;
    if (trigger == ActionTrigger::tapped) setMessageField(MessageField::notice, std::nullopt);

    for (const auto& step : handler->steps) {
        if (!step->confirms) continue;
        PendingConfirmation question;
        if (!step->stringValue.isEmpty())
            question.message = step->stringValue;
        else
            question.message = deletesRows(step->verb) ? u"Delete this record?"_qs : u"Are you sure?"_qs;
        question.confirmTitle = deletesRows(step->verb) ? u"Delete"_qs : u"Continue"_qs;
        question.isDestructive = deletesRows(step->verb);
        question.run = [runtime = weak_from_this(), trigger, handler, object, screen, value]() {
            return confirmedRun(runtime, trigger, handler, object, screen, value);
        };
        setPendingConfirmation(std::move(question));
        co_return;
    }

    auto pending =
        runSteps(handler->steps, object, screen, played, value, eventFacts(trigger, *object, value), 0);
    co_await pending;
}

void PreviewRuntime::tap(KelvasterObjectPtr object, std::shared_ptr<KScreen> screen)
{
    if (!object || m_tapsRunning.contains(object->id)) return;
    m_tapsRunning.insert(object->id);
    postTask(this, [runtime = weak_from_this(), object, screen] {
        QCoro::Task<> run = tapRun(runtime, object, screen);
        Q_UNUSED(run);
    });
}

QCoro::Task<> PreviewRuntime::tapRun(std::weak_ptr<PreviewRuntime> runtime, KelvasterObjectPtr object,
                                     std::shared_ptr<KScreen> screen)
{
    const auto self = runtime.lock();
    if (!self) co_return;
    auto firing = self->fire(ActionTrigger::tapped, object, screen);
    co_await firing;
    self->m_tapsRunning.remove(object->id);
}

QCoro::Task<> PreviewRuntime::confirmedRun(std::weak_ptr<PreviewRuntime> runtime, ActionTrigger trigger,
                                           std::shared_ptr<EventHandler> handler, KelvasterObjectPtr object,
                                           std::shared_ptr<KScreen> screen, std::optional<qint64> value)
{
    const auto self = runtime.lock();
    if (!self) co_return;
    const auto played = self->project();
    if (!played) co_return;
    auto pending = self->runSteps(handler->steps, object, screen, played, value,
                                  self->eventFacts(trigger, *object, value), 0);
    co_await pending;
}

QCoro::Task<> PreviewRuntime::confirm()
{
    const auto keep = shared_from_this();
    std::optional<PendingConfirmation> pending = m_pendingConfirmation;
    setPendingConfirmation(std::nullopt);
    if (pending && pending->run) {
        auto awaited = pending->run();
        co_await awaited;
    }
}

QCoro::Task<> PreviewRuntime::screenOpened(std::shared_ptr<KScreen> screen)
{
    const auto keep = shared_from_this();
    const quint64 play = m_play;
    setMessageField(MessageField::notice, std::nullopt);
    // The tables its pickers take their options from are read before anything else, so that the
    // pickers have their options as the screen shows and its opening steps see them.
    if (const auto played = project(); played && screen->scrollForm && m_performer)
        for (const QString& table : KPicker::tablesReadOnShowing(screen->scrollForm->fields, played->schema)) {
            auto reading = m_performer->readTable(keep, table);
            co_await reading;
            if (m_play != play) co_return;
        }
    auto opening = fire(ActionTrigger::opening, screen, screen);
    co_await opening;
    if (m_play != play) co_return;
    auto appears = fire(ActionTrigger::appears, screen, screen);
    co_await appears;
    if (m_play != play || !screen->scrollForm) co_return;
    const QList<KelvasterObjectPtr> fields = screen->scrollForm->fields;
    for (const auto& field : fields) {
        if (!field->offeredTriggers().contains(ActionTrigger::appears)) continue;
        auto pending = fire(ActionTrigger::appears, field, screen);
        co_await pending;
        if (m_play != play) co_return;
    }
}

QCoro::Task<bool> PreviewRuntime::systemEvent(ActionTrigger trigger, std::optional<bool> flag,
                                              std::optional<qint64> level)
{
    const auto keep = shared_from_this();
    const auto played = project();
    if (!played) co_return false;

    const auto yesNo = [](bool on) { return on ? u"yes"_qs : u"no"_qs; };
    if (const auto fact = factTurnedBy(trigger); fact && flag) setAppFact(*fact, yesNo(*flag));
    if (trigger == ActionTrigger::batteryLow && level) setAppFact(u"Battery"_qs, QString::number(*level));

    const auto handler = played->app->handler(trigger);
    if (!handler || handler->steps.isEmpty()) co_return false;
    auto screen = played->screen(currentScreenID());
    if (!screen) screen = played->screen(played->startScreenID);
    if (!screen && !played->screens.isEmpty()) screen = played->screens.first();
    if (!screen) co_return false;
    auto ran = runSteps(handler->steps, played->app, screen, played, std::nullopt,
                        eventFacts(trigger, *played->app, std::nullopt), 0);
    co_return co_await ran;
}

} // namespace kv
