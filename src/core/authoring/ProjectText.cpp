#include "core/authoring/Narration.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/TextRules.h"
#include "core/models/project/ProjectWalk.h"

#include <QSet>

namespace kv {

QList<KelvaModulePtr> Narration::calledModules(const QList<KScreenPtr>& screens,
                                               const KelvasterProject& project)
{
    // Only the top level of each handler: a module called from inside a branch or a loop is told
    // with the step that holds it.
    QSet<QUuid> called;
    walkScreenHandlers(screens, [&](const KScreenPtr&, const KelvasterObjectPtr&, const EventHandlerPtr& handler) {
        for (const auto& step : handler->steps)
            if (step->verb == ActionVerb::callModule && step->moduleID) called.insert(*step->moduleID);
    });

    QList<KelvaModulePtr> modules;
    for (const auto& module : project.modules)
        if (called.contains(module->id) && !modules.contains(module)) modules.append(module);
    return modules;
}

QString Narration::projectText(const QList<KScreenPtr>& screens, const KelvasterProject& project,
                               const std::optional<QString>& title)
{
    // One index for the whole text, so that a step reading another step's result does not walk
    // the project again for every such step.
    const StepSentence::Index index(project);

    QStringList lines;
    if (title) {
        lines.append(*title);
        lines.append(QString(characterCount(*title), u'='));
    }
    for (const auto& screen : screens) {
        lines.append(QString());
        lines.append(screen->name);
        lines.append(QString(characterCount(screen->name), u'-'));
        const auto narrations = forScreen(*screen, StepSentence(project, *screen, &index));
        if (narrations.isEmpty()) {
            lines.append(u"(nothing yet)"_qs);
            continue;
        }
        for (const auto& [object, narration] : narrations) {
            appendLines(narration, lines);
            for (const auto& handler : std::as_const(object->handlers)) {
                if (headlineOf(handler->trigger, *object) != narration.headline) continue;
                for (const auto& note : handler->notes)
                    lines.append(u"     Asked for on "_qs + note.dateLine() + u": “"_qs + note.text + u'”');
                break;
            }
        }
    }
    const auto modules = calledModules(screens, project);
    if (!modules.isEmpty()) {
        lines.append(QString());
        lines.append(u"Modules"_qs);
        lines.append(u"-------"_qs);
        for (const auto& module : modules) {
            const auto context = project.moduleContext(*module);
            appendLines(ofModule(*module, StepSentence(project, *context, &index)), lines);
        }
    }
    return lines.join(u'\n');
}

} // namespace kv
