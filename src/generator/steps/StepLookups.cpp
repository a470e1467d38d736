#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

namespace kv::swiftgen {

KScreenPtr stepScreen(const SwiftGenerator& analysis, const std::optional<QUuid>& id)
{
    if (!id) return nullptr;
    for (const auto& screen : analysis.project.screens)
        if (screen->id == *id) return screen;
    return nullptr;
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

QString moduleArgument(const SwiftGenerator& analysis, const ModuleParameter& parameter, const ActionRule& step)
{
    const ModuleArgument argument = step.arguments.value(parameter.name);
    std::optional<QString> value;
    if (argument.valueRef)
        if (const auto object = analysis.object(argument.valueRef->objectID))
            value = textExpression(analysis, *object);
    const QString text = value.value_or(SwiftGenerator::literal(argument.literal));
    QString converted = text;
    switch (parameter.kind) {
    case ModuleParameter::Kind::text:
        break;
    case ModuleParameter::Kind::number:
        converted = u"Double("_qs + text + u") ?? 0"_qs;
        break;
    case ModuleParameter::Kind::boolean:
        converted = text + u" == \"true\""_qs;
        break;
    }
    return SwiftGenerator::lowerCamel(parameter.name) + u": "_qs + converted;
}

QStringList moduleCallArguments(const SwiftGenerator& analysis, const QList<ModuleParameterPtr>& parameters,
                                const ActionRule& step)
{
    QStringList arguments;
    for (const auto& parameter : parameters) arguments.append(moduleArgument(analysis, *parameter, step));
    return arguments;
}

} // namespace kv::swiftgen
