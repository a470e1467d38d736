#pragma once

// Designer mode and playing: switching to preview, system events, trying and walking a flow.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/DesignerMode.h"
#include "store/StoreCommandFamily.h"

#include "preview/StepTrace.h"

#include <qcoro/qcorotask.h>

namespace kv {

class StorePlayCommands : public StoreCommandFamily<StorePlayCommands>
{
public:
    // The play the preview shows; none when the store was given a preview double.
    std::shared_ptr<PreviewRuntime> playRuntime() const;
    // What the answers about the running app read of this window; without a play of its own an
    // empty runtime, so the facts are the design's.
    RunningApp runningApp() const;
    // Switches between designing and playing; entering preview starts the play afresh from the
    // project folder, on the current screen, and shows preview only once it has started.
    QCoro::Task<> switchMode(DesignerMode mode);
    void setSituation(DataSituation situation);
    // Says in the preview's banner when the play starts on a screen a list's row fills, which
    // then shows no record ("Playing from ScreenBookingDetail, which is opened from a list: no
    // record yet").
    void sayWhenPlayingWithoutARecord();
    QCoro::Task<> simulateSystemEvent(ActionTrigger trigger);

    // Trying and walking flows

    QCoro::Task<> tryFlow(KelvasterObjectPtr object, ActionTrigger trigger, KScreenPtr screen);
    QCoro::Task<> walkFlow(qint64 count, KelvasterObjectPtr object, ActionTrigger trigger, KScreenPtr screen);
    void endWalk();
    // "10 ran, 2 refused": each outcome's count and word, sorted as texts.
    static QString tryOutcomeSummary(const QHash<QUuid, StepTrace::Outcome>& outcomes);
    // The step of the list (or of its nested lists) through which the step is reached: itself, or
    // the module call that leads to it.
    std::optional<QUuid> stepLeadingTo(const QList<ActionRulePtr>& steps, qint64 depth,
                                       const QUuid& id) const;
    qint64 countSteps(const QList<ActionRulePtr>& steps, qint64 depth) const;
};

} // namespace kv
