/*
 * Finds the first thing a step still lacks and names it in a short phrase. Verbs with needs of
 * their own are checked directly in the switch; the rest go to formGap, which decides by the
 * number of the fill-in form. In both, the order of the checks is the order in which gaps are
 * reported, since the first one found ends the search. Only the step itself is judged: steps
 * nested under it are counted or tested for being there, not checked for gaps of their own.
 */
#include "core/authoring/FlowGapFinder.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

namespace {

// An absent text and an empty one count alike as not filled in.
bool gapTextUnset(const std::optional<QString>& text)
{
    return !text || text->isEmpty();
}

bool gapFormNeedsTable(int form)
{
    return form == 3 || form == 4 || form == 11 || form == 14;
}

// Forms 4, 11 and 14 are also in gapFormNeedsTable, so they need a table as well as a target.
bool gapFormNeedsTarget(int form)
{
    if (form == 1 || form == 2 || form == 4 || form == 11 || form == 12 || form == 52 || form == 54) return true;
    return (form >= 6 && form <= 9) || (form >= 14 && form <= 35) || (form >= 40 && form <= 44) ||
           (form >= 46 && form <= 49);
}

// The gaps every verb without checks of its own has, by the fill-in form it shows.
std::optional<QString> formGap(const ActionRule& step)
{
    const int form = gapForm(step.verb);
    // The table is asked for before the target: form 11 with neither set reports "no table yet",
    // and "nothing to point at" once the table is there.
    if (gapFormNeedsTable(form) && gapTextUnset(step.targetTable)) return u"no table yet"_qs;
    // A Delete Record without a list deletes the record its screen was filled from; a Calculate
    // may keep its result in a variable alone.
    const bool worksWithoutTarget = step.verb == ActionVerb::deleteRecord ||
                                    (step.verb == ActionVerb::calculate && !gapTextUnset(step.columnName));
    if (gapFormNeedsTarget(form) && !step.targetObjectID && !worksWithoutTarget)
        return form == 1 ? u"no screen yet"_qs : u"nothing to point at"_qs;
    // Form 15 also lies in the target range above, so its formula is looked at only when a target
    // is set or the step works without one.
    if (form == 15) {
        if (step.stringValue.isEmpty()) return u"no formula yet"_qs;
        // The formula is parsed here just to learn whether it has an error; the result is thrown
        // away.
        if (Formula(step.stringValue).error) return u"the formula does not add up"_qs;
    }
    if (form == 50 && !step.areaID) return u"no area yet"_qs;
    if (form == 13 && gapTextUnset(step.targetPreference)) return u"no setting yet"_qs;
    return std::nullopt;
}

} // namespace

std::optional<QString> FlowGapFinder::gap(const ActionRule& step, const KelvasterProject& project,
                                          const std::optional<QUuid>& screenID)
{
    switch (step.verb) {
    case ActionVerb::setVariable: {
        if (gapTextUnset(step.columnName)) return u"no variable yet"_qs;
        // A step of a module also sees the module's own variables.
        std::optional<QUuid> module;
        // The step does not know its module, so each module's steps are searched for its id. If
        // none has it, module stays unset.
        for (const auto& each : project.modules)
            if (findStep(each->steps, step.id)) module = each->id;
        const auto visible = ProjectVariable::visible(screenID, module, project.variables);
        const bool known = std::any_of(visible.begin(), visible.end(), [&](const ProjectVariable& variable) {
            // Upper and lower case do not matter: a step that names total is content with a
            // variable called Total.
            return variable.name.compare(*step.columnName, Qt::CaseInsensitive) == 0;
        });
        if (!known) return u"no variable called "_qs + *step.columnName;
        return std::nullopt;
    }
    case ActionVerb::forEachRow:
        // Either source of rows is enough, a control or a table.
        if (!step.targetObjectID && gapTextUnset(step.targetTable)) return u"no rows yet"_qs;
        if (step.thenSteps.isEmpty()) return u"nothing to do for each row"_qs;
        return std::nullopt;
    case ActionVerb::choose: {
        bool anyArm = false;
        bool anyBody = false;
        for (const auto& arm : step.thenSteps) {
            // Steps directly under a choose that are not whenValue are passed over, so they count
            // neither as an arm nor as a body. One arm with steps in it is enough to fill the
            // choose.
            if (arm->verb != ActionVerb::whenValue) continue;
            anyArm = true;
            anyBody = anyBody || !arm->thenSteps.isEmpty();
        }
        if (!anyArm) return u"no arms yet"_qs;
        if (!anyBody) return u"every arm is empty"_qs;
        return std::nullopt;
    }
    case ActionVerb::whenValue:
        if (step.thenSteps.isEmpty()) return u"nothing under it yet"_qs;
        return std::nullopt;
    case ActionVerb::callModule: {
        // The id must belong to a module the project still has; an id left over from a removed
        // module counts as no module.
        const bool known = step.moduleID && std::any_of(project.modules.begin(), project.modules.end(),
                                                        [&](const KelvaModulePtr& m) { return m->id == *step.moduleID; });
        if (!known) return u"no module yet"_qs;
        return std::nullopt;
    }
    case ActionVerb::branch:
        if (!step.condition) return u"no question yet"_qs;
        // One filled way is enough, so a branch may leave its other way empty.
        if (step.thenSteps.isEmpty() && step.elseSteps.isEmpty()) return u"both ways are empty"_qs;
        return std::nullopt;
    default:
        return formGap(step);
    }
}

} // namespace kv
