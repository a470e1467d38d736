// The step compiler's frame: the look-ups every verb shares, the required-fields guard, and the
// verbs of navigation, areas, flow and module calls. The other verb groups join the dispatch as
// they are written; until then their steps write nothing.

#include "generator/steps/StepVerbs.h"

#include "core/models/objects/KTextField.h"

namespace kv::swiftgen {

namespace {

bool hasRequiredTextField(const KScreen& screen)
{
    return std::ranges::any_of(screen.scrollForm->fields, [](const KelvasterObjectPtr& field) {
        const ObjectKind kind = field->kind();
        return (kind == ObjectKind::textField || kind == ObjectKind::textArea) &&
               static_cast<const KTextField&>(*field).isRequired;
    });
}

void navigation(const SwiftGenerator& analysis, const ActionRule& step, Code& code)
{
    switch (step.verb) {
    case ActionVerb::goBack:
        code.line(u"if !path.isEmpty { path.removeLast() }"_qs);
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
                code.line(u"enter(."_qs + SwiftGenerator::lowerCamel(area->name) + u')');
                return;
            }
        return;
    default:
        break;
    }
    const auto screen = stepScreen(analysis, step.targetObjectID);
    if (!screen) return;
    const QString state = SwiftGenerator::routeCase(*screen);
    if (step.verb == ActionVerb::openScreen) code.line(u"path.append(."_qs + state + u')');
    if (step.verb == ActionVerb::presentModal) code.line(u"modal = ."_qs + state);
    if (step.verb == ActionVerb::goToTab) {
        code.line(u"selectedTab = ."_qs + state);
        code.line(u"path.removeAll()"_qs);
    }
}

void callModule(const SwiftGenerator& analysis, const ActionRule& step, Code& code)
{
    const auto module = stepModule(analysis, step.moduleID);
    if (!module) return;
    const QString method = analysis.moduleNames.value(module->id, SwiftGenerator::lowerCamel(module->name));
    code.line(u"await "_qs + method + u'(' + moduleCallArguments(analysis, module->parameters, step).join(u", "_qs) +
              u')');
}

} // namespace

Code stepCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
              const QStringList& inputs)
{
    Code code;
    const ActionVerb verb = step.verb;
    if ((verb == ActionVerb::addRow || verb == ActionVerb::saveRecord || verb == ActionVerb::updateRecord) &&
        hasRequiredTextField(screen))
        code.line(u"guard require"_qs + SwiftGenerator::screenBase(screen.name) + u"() else { return }"_qs);
    if (enumRow(verb).group == ActionVerbGroup::navigation)
        navigation(analysis, step, code);
    else if (verb == ActionVerb::callModule)
        callModule(analysis, step, code);
    // The flow verbs are written by the step-list emitter; the verbs of the records and lists
    // write nothing until their group joins here.
    else if (!controlVerbCode(analysis, step, screen, inputs, code) &&
             !feedbackVerbCode(analysis, step, inputs, code) &&
             !printVerbCode(analysis, step, screen, code) &&
             !deviceVerbCode(analysis, step, screen, inputs, code))
        intelligenceVerbCode(analysis, step, screen, inputs, code);
    return code;
}

} // namespace kv::swiftgen
