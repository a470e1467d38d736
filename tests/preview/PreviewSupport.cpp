/*
 * Builds the parts that the preview tests share: a recording performer, a play with its project
 * and runtime, and short makers for tables, steps and handlers. Play passes its recorder to the
 * runtime unless the caller brings another performer, so steps run by the runtime end up in the
 * recorder's lists. Screens are added to the project first, then start hands the project to the
 * runtime.
 */
#include "PreviewSupport.h"

#include "core/models/behaviour/ActionCondition.h"

namespace kv::test {

QCoro::Task<bool> RecordingPerformer::performStep(std::shared_ptr<PreviewRuntime> runtime,
                                                  StepRequest request)
{
    // A line is "verb:text", with "@1" added when the event carried the value 1, such as a
    // heading's index.
    QString line = rawText(request.step->verb) + u':' + request.step->stringValue;
    if (request.eventValue) line += u'@' + QString::number(*request.eventValue);
    performed.append(line);
    requests.append(request);
    // The step is listed before the hook runs, so the hook already finds it there. The refusal is
    // looked up afterwards, which lets a hook refuse the very step it was called for.
    if (onStep) onStep(*runtime, request);
    co_return !refused.contains(request.step->id);
}

Play::Play(PreviewRuntime::Services services)
{
    // A service the caller has set is kept. With another performer in place, the play's own
    // recorder stays empty.
    if (!services.performer) services.performer = performer;
    if (!services.defaults) services.defaults = defaults;
    if (!services.clock) services.clock = clock;
    runtime = PreviewRuntime::make(std::move(services));
}

std::shared_ptr<KScreen> Play::addScreen(const QString& name)
{
    auto screen = KScreen::make(name, name);
    // The first screen added becomes the project's start screen; later ones leave that choice
    // alone.
    if (project->screens.isEmpty()) project->startScreenID = screen->id;
    project->screens.append(screen);
    return screen;
}

void Play::start(const std::shared_ptr<KScreen>& screen)
{
    finish(runtime->start(project, screen->id));
}

DatabaseColumn column(const QString& name, ColumnType type)
{
    DatabaseColumn made;
    made.name = name;
    made.type = type;
    return made;
}

DatabaseTable table(const QString& name, const QList<DatabaseColumn>& columns, const QList<QStringList>& rows)
{
    DatabaseTable made;
    made.name = name;
    made.columns = columns;
    made.sampleRows = rows;
    return made;
}

ActionRulePtr step(const QString& text, ActionVerb verb)
{
    auto made = ActionRule::make(verb);
    made->stringValue = text;
    return made;
}

ActionRulePtr branch(ActionConditionPtr condition, QList<ActionRulePtr> thenSteps,
                     QList<ActionRulePtr> elseSteps)
{
    auto made = ActionRule::make(ActionVerb::branch);
    made->condition = std::move(condition);
    made->thenSteps = std::move(thenSteps);
    made->elseSteps = std::move(elseSteps);
    return made;
}

// Each label becomes one step, in order; an empty list still sets a handler, one without steps.
void on(KelvasterObject& object, ActionTrigger trigger, const QStringList& labels)
{
    QList<ActionRulePtr> steps;
    for (const QString& label : labels)
        steps.append(step(label));
    object.setHandler(EventHandler::make(trigger, steps));
}

void settle()
{
    // A failure is noted without ending the test, so the checks after it still run.
    EXPECT_TRUE(settled());
}

QStringList traceLines(const PreviewRuntime& runtime)
{
    QStringList lines;
    // One line per record, as "verb outcome@depth", so a test can compare a whole run, nesting
    // included, with a list of strings.
    for (const StepTrace& record : runtime.trace())
        lines.append(record.verb + u' ' + rawText(record.outcome) + u'@' + QString::number(record.depth));
    return lines;
}

} // namespace kv::test
