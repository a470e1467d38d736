#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

namespace kv::swiftgen {

KScreenPtr stepScreen(const SwiftGenerator& analysis, const std::optional<QUuid>& id)
{
    return analysis.screen(id);
}

KelvaModulePtr stepModule(const SwiftGenerator& analysis, const std::optional<QUuid>& id)
{
    if (!id) return nullptr;
    for (const auto& module : analysis.project.modules)
        if (module->id == *id) return module;
    return nullptr;
}

std::optional<QString> shownRows(const SwiftGenerator& analysis, const KelvasterObject& control)
{
    const auto placed = analysis.objectsByID.constFind(control.id);
    if (placed == analysis.objectsByID.cend() || !placed->screen) return std::nullopt;
    return rowsExpression(analysis, control, *placed->screen, {});
}

QString rowsMember(const KelvasterObject& control, const QString& path)
{
    return control.kind() == ObjectKind::listBox ? path : path + u"Rows"_qs;
}

KScreenPtr screenHolding(const QList<KScreenPtr>& screens, const KelvasterObject& object)
{
    for (const auto& screen : screens)
        for (const auto& held : screen->allObjects())
            if (held->id == object.id) return screen;
    return nullptr;
}

QString moduleArgument(const SwiftGenerator& analysis, const ModuleParameter& parameter, const ActionRule& step,
                       const QStringList& inputs)
{
    // Every input is a text, as the preview hands it: a reference is read where the call stands (a
    // variable, a setting, the tapped row, the calling module's own input, a control), and a typed
    // argument with nothing in it takes the input's default.
    const ModuleArgument argument = step.arguments.value(parameter.name);
    QString value;
    if (argument.valueRef) {
        ActionRule reading(ActionVerb::callModule);
        // The call's own id: what its handler's event gave is in its sight.
        reading.id = step.id;
        reading.valueRef = argument.valueRef;
        value = valueExpression(analysis, reading, inputs);
    } else {
        value = SwiftGenerator::literal(argument.literal.isEmpty() ? parameter.defaultValue : argument.literal);
    }
    return analysis.inputLabel(parameter.name) + u": "_qs + value;
}

QStringList moduleCallArguments(const SwiftGenerator& analysis, const QList<ModuleParameterPtr>& parameters,
                                const ActionRule& step, const QStringList& inputs)
{
    QStringList arguments;
    for (const auto& parameter : parameters) arguments.append(moduleArgument(analysis, *parameter, step, inputs));
    return arguments;
}

} // namespace kv::swiftgen
