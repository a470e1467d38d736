// The whole project told as text (what the exported README holds) for a generated project of
// 100 screens and 3,000 steps, many of which read earlier steps' results. Prints the time of one
// telling and steps per second.

#include "core/authoring/Narration.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"

#include <benchmark/benchmark.h>

using namespace kv;

namespace {

constexpr int screenCount = 100;
// Must not exceed 3, since the loop over handlers indexes the triggers and owners arrays, which
// have three entries each.
constexpr int handlersPerScreen = 3;
constexpr int stepsPerHandler = 10;

// Gives each screen a field, a list and a button, and hangs the handlers on the screen, the button
// and the list. The ids of finished steps are kept across handlers and screens so that later steps
// can refer to them.
KelvasterProjectPtr generatedProject()
{
    KelvasterProject::Parts parts;
    QList<QUuid> earlierSteps;
    // Made before the screens because their callModule steps need its id. Its one step shows
    // whatever the caller passes as message.
    const auto module = KelvaModule::make(u"Notify"_qs);
    module->parameters = {std::make_shared<ModuleParameter>(u"message"_qs)};
    module->steps = {ActionRule::make(ActionVerb::showAlert)};
    module->steps.first()->valueRef = ValueRef::parameter(u"message"_qs);
    parts.modules = {module};

    for (int s = 0; s < screenCount; ++s) {
        const auto screen = KScreen::make(u"Screen%1"_qs.arg(s), u"Screen %1"_qs.arg(s));
        const auto field = std::make_shared<KTextField>(u"Field%1"_qs.arg(s), QString(), u"Name"_qs);
        const auto list = std::make_shared<KListBox>(u"List%1"_qs.arg(s), u"Orders"_qs);
        const auto button = std::make_shared<KButton>(u"Save%1"_qs.arg(s), u"Save"_qs);
        screen->scrollForm->append(field);
        screen->scrollForm->append(list);
        screen->scrollForm->append(button);
        const ActionTrigger triggers[] = {ActionTrigger::opening, ActionTrigger::tapped,
                                          ActionTrigger::rowSelected};
        // Runs parallel to triggers: entry h of one belongs to entry h of the other, so the screen
        // gets opening, the button tapped and the list rowSelected.
        const KelvasterObjectPtr owners[] = {screen, button, list};
        for (int h = 0; h < handlersPerScreen; ++h) {
            QList<ActionRulePtr> steps;
            for (int i = 0; i < stepsPerHandler; ++i) {
                ActionRulePtr step;
                // Ten steps per handler go twice through the five kinds, so each kind occurs 600
                // times in the project.
                switch (i % 5) {
                case 0:
                    step = ActionRule::make(ActionVerb::lookupValue);
                    step->targetObjectID = field->id;
                    step->targetTable = u"Orders"_qs;
                    break;
                case 1:
                    step = ActionRule::make(ActionVerb::setText);
                    step->targetObjectID = field->id;
                    // The step before this one is already recorded: at i = 1 the last id is that
                    // of the lookup made at i = 0, so the text refers to the lookup's result.
                    step->valueRef = ValueRef{.stepID = earlierSteps.isEmpty() ? QUuid::createUuid()
                                                                               : earlierSteps.last()};
                    break;
                case 2:
                    // A reference to a step that no longer exists: the costliest look-up.
                    step = ActionRule::make(ActionVerb::showAlert);
                    step->stringValue = u"Done {}"_qs;
                    step->valueRef = ValueRef{.stepID = QUuid::createUuid()};
                    break;
                case 3:
                    step = ActionRule::make(ActionVerb::callModule);
                    step->moduleID = module->id;
                    // The key has to equal the name of the module's parameter, message.
                    step->arguments.insert(u"message"_qs, ModuleArgument{.literal = u"Saved"_qs});
                    break;
                default:
                    step = ActionRule::make(ActionVerb::branch);
                    step->condition = std::make_shared<ActionCondition>(
                        field->id, ActionCondition::Test::isEmpty, QString());
                    // The nested goBack is not recorded in earlierSteps, so no later step refers
                    // to it, and the steps/s figure does not count it.
                    step->thenSteps = {ActionRule::make(ActionVerb::goBack)};
                    break;
                }
                // Recorded only after the switch, so a step can never refer to itself.
                earlierSteps.append(step->id);
                steps.append(step);
            }
            owners[h]->handlers.append(EventHandler::make(triggers[h], steps));
        }
        parts.screens.append(screen);
    }
    return KelvasterProject::make(u"Generated"_qs, u"com.example.generated"_qs, std::move(parts));
}

// The project is generated once outside the loop, so the time covers the telling alone.
void projectText(benchmark::State& state)
{
    const auto project = generatedProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(Narration::projectText(project->screens, *project));
    // Counts the 3,000 handler steps once per iteration, leaving out the module's own step: a
    // telling of 10 ms gives 300,000 steps per second.
    state.counters["steps/s"] = benchmark::Counter(double(screenCount * handlersPerScreen * stepsPerHandler) *
                                                       double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(projectText)->Unit(benchmark::kMillisecond);

// This main creates no Qt application object, so code timed here must not depend on one or on an
// event loop.
BENCHMARK_MAIN();
