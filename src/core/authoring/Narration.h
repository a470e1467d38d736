#pragma once

#include "core/authoring/NarratedStep.h"
#include "core/authoring/StepSentence.h"
#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvaModule.h"

#include <QStringList>

namespace kv {

class KelvasterProject;

// A step list told in plain English: a headline, the numbered sentences, and what is shown when
// there are no steps. Computed afresh whenever asked for; never stored.
struct Narration
{
    QString headline;
    QList<NarratedStep> steps;
    QString emptyText;

    bool operator==(const Narration&) const = default;

    static QList<NarratedStep> stepsOf(const QList<ActionRulePtr>& steps, const KelvasterProject& project,
                                       const KScreen& screen);
    static QList<NarratedStep> stepsOf(const QList<ActionRulePtr>& steps, const StepSentence& sentences);

    // Every handler with steps of every object of the screen, in the screen's object order.
    static QList<std::pair<KelvasterObjectPtr, Narration>> forScreen(const KScreen& screen,
                                                                     const KelvasterProject& project);
    static QList<std::pair<KelvasterObjectPtr, Narration>> forScreen(const KScreen& screen,
                                                                     const StepSentence& sentences);

    static Narration ofHandler(ActionTrigger trigger, const KelvasterObject& object,
                               const QList<ActionRulePtr>& steps, const KelvasterProject& project,
                               const KScreen& screen);
    static Narration ofModule(const KelvaModule& module, const KelvasterProject& project,
                              const KScreen& screen);
    static Narration ofModule(const KelvaModule& module, const StepSentence& sentences);

    // "When Save is tapped:", with the kind's own phrase for its row events.
    static QString headlineOf(ActionTrigger trigger, const KelvasterObject& object);

    // Everything the object does, one sentence per handler with steps, each followed by what the
    // screens it opens then show; "<name> does nothing yet." when it does nothing.
    static QString objectSummary(const KelvasterObject& object, const KScreen& screen,
                                 const KelvasterProject& project);
    // The same sentences, one a line, the one of the event a person picked first ("When … : nothing
    // yet." when that event has no steps and others have).
    static QString objectSummary(const KelvasterObject& object, const KScreen& screen,
                                 const KelvasterProject& project, ActionTrigger pickedFirst);

    // "Empty", the first sentence, or the first sentence and " + n more".
    static QString summaryLine(const QList<ActionRulePtr>& steps, const KelvasterProject& project,
                               const KScreen& screen);

    // An empty line, the headline, then the numbered steps with their conditions, or the empty text.
    static void appendLines(const Narration& narration, QStringList& lines);

    // The modules that the top-level steps of the screens' handlers call, in project order.
    static QList<KelvaModulePtr> calledModules(const QList<KScreenPtr>& screens,
                                               const KelvasterProject& project);

    // Every screen's handlers and the modules they call, as text; under a title when one is given.
    static QString projectText(const QList<KScreenPtr>& screens, const KelvasterProject& project,
                               const std::optional<QString>& title = std::nullopt);

    // The sentence of one step.
    static QString narrateSteps(const ActionRule& step, const KelvasterProject& project,
                                const KScreen& screen);

    // The object with the id: on the screen first, then on every screen of the project in order.
    static KelvasterObjectPtr findObject(const std::optional<QUuid>& id, const KelvasterProject& project,
                                         const KScreen& screen);
    static std::optional<QString> objectName(const std::optional<QUuid>& id, const KelvasterProject& project,
                                             const KScreen& screen);
    static QString missing(const QString& part) { return StepSentence::missing(part); }
};

// "only if Amount is greater than 100"; none when the condition names nothing that can be found.
std::optional<QString> phrase(const ActionCondition& condition, const KelvasterProject& project,
                              const KScreen& screen);

} // namespace kv
