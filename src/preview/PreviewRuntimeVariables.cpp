// The designed app's variables and its own settings page while it plays: start values, values set
// by steps, and the remembered ones kept in the designed app's own defaults between plays.

#include "preview/PreviewRuntime.h"

#include "core/models/project/KelvasterProject.h"
#include "core/values/CellText.h"
#include "core/values/DecimalText.h"
#include "preview/PreviewDefaults.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// The stored form of a value set into a variable; none when it does not fit the variable's type.
// A whole-number variable takes no fraction: 12.5 is no integer, where a cell would round it.
std::optional<QString> fittingText(const ProjectVariable& variable, const QString& value)
{
    if (variable.type == ColumnType::integer)
        if (const auto number = parseNumber(value); number && *number != std::trunc(*number))
            return std::nullopt;
    return canonicalText(variable.type, value, variable.scale);
}

} // namespace

void PreviewRuntime::setPreference(const QString& key, const QString& value)
{
    m_preferenceValues.insert(key, value);
    announce(Field::preferenceValues);
    if (const auto played = project())
        m_defaults->setText(PreviewDefaults::preferenceKey(played->bundleIdentifier, key), value);
}

void PreviewRuntime::loadPreferences(const KelvasterProject& project)
{
    setPreferenceValues({});
    for (const AppPreference& preference : project.preferences) {
        const QString value =
            m_defaults->text(PreviewDefaults::preferenceKey(project.bundleIdentifier, preference.name))
                .value_or(preference.startValue());
        m_preferenceValues.insert(preference.name, value);
        announce(Field::preferenceValues);
    }
    loadVariables(project);
}

void PreviewRuntime::loadVariables(const KelvasterProject& project)
{
    setVariableValues({});
    for (const ProjectVariable& variable : project.variables) {
        std::optional<QString> remembered;
        if (variable.isRemembered)
            remembered =
                m_defaults->text(PreviewDefaults::variableKey(project.bundleIdentifier, variable.name));
        m_variableValues.insert(variable.name, remembered.value_or(variable.initialValue()));
        announce(Field::variableValues);
    }
}

void PreviewRuntime::resetVariables(const QUuid& module, const KelvasterProject& project)
{
    for (const ProjectVariable& variable : ProjectVariable::inModule(module, project.variables)) {
        m_variableValues.insert(variable.name, variable.initialValue());
        announce(Field::variableValues);
    }
}

void PreviewRuntime::resetScreenVariables(const QUuid& screen)
{
    const auto played = project();
    if (!played) return;
    for (const ProjectVariable& variable : played->variables) {
        if (!(variable.scope == ProjectVariable::Scope::screen(screen))) continue;
        m_variableValues.insert(variable.name, variable.initialValue());
        announce(Field::variableValues);
    }
}

void PreviewRuntime::setVariable(const QString& name, const QString& value)
{
    const auto store = [this](const QString& key, const QString& text) {
        m_variableValues.insert(key, text);
        announce(Field::variableValues);
    };
    const auto played = project();
    if (!played) {
        store(name, value);
        return;
    }
    const std::optional<ProjectVariable> found =
        ProjectVariable::named(name, currentScreenID(), m_insideModule, played->variables);
    if (!found) {
        // A variable of a screen or module out of sight keeps its value, as in the exported app,
        // where no step can reach it from here.
        const bool outOfSight = std::ranges::any_of(
            played->variables, [&](const ProjectVariable& variable) { return variable.name == name; });
        if (!outOfSight) store(name, value);
        return;
    }
    // The value goes under the variable's declared spelling: a step that writes "total" changes the
    // variable Total, which is where every reader of Total looks.
    if (const auto formatted = fittingText(*found, value)) {
        store(found->name, *formatted);
    } else {
        store(found->name, value);
        setMessageField(MessageField::notice, u"\u201C"_qs + value + u"\u201D is not "_qs +
                                                  title(found->type).toLower() + u" \u2014 "_qs + name +
                                                  u" kept it as it is."_qs);
    }
    if (found->isRemembered)
        m_defaults->setText(PreviewDefaults::variableKey(played->bundleIdentifier, found->name),
                            m_variableValues.value(found->name));
}

} // namespace kv
