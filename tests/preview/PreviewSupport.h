#pragma once

// Helpers of the preview tests: a performer that records the steps it is given, a way to let a task
// run to its end on the event loop, and small projects.

#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"
#include "platform/Clock.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewRuntime.h"
#include "preview/StepPerformer.h"
#include "support/Eventually.h"
#include "support/QStringPrinting.h"
#include "support/TaskResult.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <ostream>

namespace kv::test {

// Records every step it is handed as "Verb:text" (with "@row" when the run has an event value) and
// carries it out, except steps whose id is in `refused`. Steps of other verbs than the ones named in
// `performs` are still recorded; `onStep` lets a test change the runtime while a step runs.
class RecordingPerformer final : public StepPerformer
{
public:
    QCoro::Task<bool> performStep(std::shared_ptr<PreviewRuntime> runtime, StepRequest request) override;

    QStringList performed;
    QList<StepRequest> requests;
    QSet<QUuid> refused;
    std::function<void(PreviewRuntime&, const StepRequest&)> onStep;
};

struct Play
{
    std::shared_ptr<RecordingPerformer> performer = std::make_shared<RecordingPerformer>();
    std::shared_ptr<MemoryPreviewDefaults> defaults = std::make_shared<MemoryPreviewDefaults>();
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 3), QTime(9, 30), QTimeZone::utc()));
    std::shared_ptr<PreviewRuntime> runtime;
    std::shared_ptr<KelvasterProject> project = KelvasterProject::make(u"Test"_qs, u"com.example.test"_qs);

    explicit Play(PreviewRuntime::Services services = {});
    // A screen added to the project (the first becomes the start screen).
    std::shared_ptr<KScreen> addScreen(const QString& name);
    void start(const std::shared_ptr<KScreen>& screen);
};

DatabaseColumn column(const QString& name, ColumnType type = ColumnType::text);
DatabaseTable table(const QString& name, const QList<DatabaseColumn>& columns,
                    const QList<QStringList>& rows = {});

// A step of a verb the runner hands to the performer, labelled with a text.
ActionRulePtr step(const QString& text, ActionVerb verb = ActionVerb::setText);
ActionRulePtr branch(ActionConditionPtr condition, QList<ActionRulePtr> thenSteps,
                     QList<ActionRulePtr> elseSteps = {});

// Gives the object a handler for the trigger with steps labelled by the texts.
void on(KelvasterObject& object, ActionTrigger trigger, const QStringList& labels);

// Runs the event loop until the posted tasks, and what they post in turn, have run.
void settle();

// The trace as "Verb outcome@depth" lines.
QStringList traceLines(const PreviewRuntime& runtime);

} // namespace kv::test
