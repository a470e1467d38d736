// The step compiler's frame: the required-fields guard, the verbs of navigation, areas and module
// calls, and the dispatch to the verb group that writes each other verb.

#include "generator/steps/StepVerbs.h"

#include "core/models/objects/KTextField.h"

namespace kv::swiftgen {

namespace {

bool hasRequiredTextField(const KScreen& screen)
{
    return std::ranges::any_of(screen.scrollForm->fields, [](const KelvasterObjectPtr& field) {
        const ObjectKind kind = field->kind();
        return isTextEntry(kind) && static_cast<const KTextField&>(*field).isRequired;
    });
}

void navigation(const SwiftGenerator& analysis, const ActionRule& step, Code& code)
{
    switch (step.verb) {
    case ActionVerb::goBack:
        // A screen shown over the stack goes first, as Back closes it in the preview.
        code.line(u"if !path.isEmpty { if modal != nil { modal = nil } else { path.removeLast() } }"_qs);
        return;
    case ActionVerb::dismissModal:
        code.line(u"modal = nil"_qs);
        return;
    case ActionVerb::leaveArea:
        code.line(u"leaveArea()"_qs);
        return;
    case ActionVerb::openArea:
        for (const auto& area : analysis.project.areas)
            if (step.areaID && area->id == *step.areaID) {
                code.line(u"enter(."_qs + analysis.areaCase(*area) + u')');
                return;
            }
        return;
    default:
        break;
    }
    const auto screen = stepScreen(analysis, step.targetObjectID);
    if (!screen) return;
    const QString state = analysis.route(*screen);
    if (step.verb == ActionVerb::openScreen) code.line(u"path.append(."_qs + state + u')');
    if (step.verb == ActionVerb::presentModal) code.line(u"modal = ."_qs + state);
    if (step.verb == ActionVerb::goToTab) {
        // The screen comes up alone, on the tab that shows it: inside an area on the area's tab. An
        // app whose root is no tab view has no tab to choose.
        if (tabHolder(analysis.project)) code.line(u"selectedTab = ."_qs + state);
        if (analysis.usesAreas)
            code.line(u"if currentArea?.tabs.contains(where: { $0.route == ."_qs + state +
                      u" }) == true { areaTab = ."_qs + state + u" }"_qs);
        code.line(u"path.removeAll()"_qs);
        code.line(u"modal = nil"_qs);
    }
}

void callModule(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                const QStringList& inputs, Code& code)
{
    const auto module = stepModule(analysis, step.moduleID);
    if (!module) return;
    const QString method = analysis.moduleMethod(*module);
    QStringList arguments = moduleCallArguments(analysis, module->parameters, step, inputs);
    // A module several screens call plays on the screen that calls it.
    if (analysis.writtenPerCaller(*module) && analysis.isCalledFrom(*module, screen))
        arguments.append(u"from: ."_qs + analysis.route(screen));
    code.line(u"await "_qs + method + u'(' + arguments.join(u", "_qs) + u')');
}

} // namespace

const QList<ActionVerb>& verbsWithoutStatements()
{
    static const QList<ActionVerb> verbs = [] {
        QList<ActionVerb> holding;
        for (const ActionVerb verb : allCases<ActionVerb>())
            if (holdsSteps(verb)) holding.append(verb);
        return holding;
    }();
    return verbs;
}

bool verbStatements(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                    const QStringList& inputs, Code& code)
{
    if (enumRow(step.verb).group == ActionVerbGroup::navigation) {
        navigation(analysis, step, code);
        return true;
    }
    if (step.verb == ActionVerb::callModule) {
        callModule(analysis, step, screen, inputs, code);
        return true;
    }
    return controlVerbCode(analysis, step, screen, inputs, code) ||
           dataVerbCode(analysis, step, screen, inputs, code) ||
           feedbackVerbCode(analysis, step, inputs, code) || printVerbCode(analysis, step, screen, code) ||
           deviceVerbCode(analysis, step, screen, inputs, code) ||
           intelligenceVerbCode(analysis, step, screen, inputs, code);
}

Code stepCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
              const QStringList& inputs)
{
    Code code;
    const ActionVerb verb = step.verb;
    if ((verb == ActionVerb::addRow || verb == ActionVerb::saveRecord || verb == ActionVerb::updateRecord) &&
        hasRequiredTextField(screen))
        code.line(u"guard "_qs + analysis.requireFunction(screen) + u"() else { return }"_qs);
    verbStatements(analysis, step, screen, inputs, code);
    return code;
}

} // namespace kv::swiftgen
