// The statements of the 3D model steps: the view, the explosion, one part alone, colours, the
// room viewer and a single file in place of the table.

#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepVerbs.h"

#include "core/models/objects/KModel.h"

namespace kv::swiftgen {

// Gives no lines for a target that is not a model, a model without a path, or a verb not handled
// here. The kind is checked before the cast, which does not check it.
Code modelStepCode(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterObject& target,
                   const QStringList& inputs)
{
    Code code;
    if (target.kind() != ObjectKind::model) return code;
    const auto& model = static_cast<const KModel&>(target);
    const auto found = analysis.controlPath(model.id);
    if (!found) return code;
    const QString& p = *found;
    switch (step.verb) {
    case ActionVerb::setModelView: {
        // A missing or unknown option gives the iso view. The rising serial lets the same view be
        // asked for twice in a row.
        const auto view = step.option ? enumFromRaw<ModelView>(*step.option) : std::nullopt;
        code.line(p + u"View = ModelViewRequest(view: "_qs +
                  SwiftGenerator::literal(rawText(view.value_or(ModelView::iso))) + u", serial: ("_qs + p +
                  u"View?.serial ?? 0) + 1)"_qs);
        break;
    }
    case ActionVerb::explodeModel:
        // Limited twice: the designed number here, so 1.7 becomes 1, and a value read while the
        // app runs by the Swift max and min, so -0.2 becomes 0.
        code.line(p + u"Explode = max(0, min(1, "_qs +
                  valueNumber(analysis, step, inputs, std::clamp(step.numberValue, 0.0, 1.0)) + u"))"_qs);
        break;
    case ActionVerb::showOnlyPart:
        // With nothing selected anywhere this stores nil, the same value that showAllParts sets.
        code.line(p + u"Isolated = "_qs + p + u"Selection"_qs + modelSelectionFallback(analysis, model));
        break;
    case ActionVerb::showAllParts:
        code.line(p + u"Isolated = nil"_qs);
        code.line(p + u"Explode = 0"_qs);
        break;
    case ActionVerb::colorPart:
        // With no selection the step changes nothing.
        code.line(u"if let row = "_qs + p + u"Selection"_qs + modelSelectionFallback(analysis, model) +
                  u" {"_qs);
        code.line(u"    "_qs + p + u"Colors[row] = ModelPart.hex("_qs + valueText(analysis, step, inputs) +
                  u")"_qs);
        code.line(u"}"_qs);
        break;
    case ActionVerb::placeInSpace:
        code.line(u"ModelSpace.show("_qs + modelSpaceFile(analysis, model) + u')');
        break;
    case ActionVerb::showModel:
        // An empty text brings the table's rows back, since the view tests File for that. The
        // members below are reset because their indices belong to the parts shown before.
        code.line(p + u"File = "_qs + valueText(analysis, step, inputs));
        code.line(p + u"Isolated = nil"_qs);
        code.line(p + u"Explode = 0"_qs);
        code.line(p + u"Selection = nil"_qs);
        break;
    default:
        break;
    }
    return code;
}

} // namespace kv::swiftgen
