#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

namespace kv {

namespace {

// The optional keys of "add" and "set" that change a variable without renaming it, in the order
// they are applied. A key of another JSON type is left out.
void applyVariableKeys(const QJsonObject& command, const QUuid& id, ProjectStore& store, bool withPlaces)
{
    if (const auto word = text(command, u"type"_qs))
        if (const auto type = columnTypeFromWord(*word)) store.setVariableType(id, *type);
    if (const auto starts = text(command, u"starts"_qs)) store.setVariableStartValue(id, *starts);
    if (withPlaces)
        if (const auto places = integer(command, u"places"_qs)) store.setVariableScale(id, *places);
    if (const auto remember = flag(command, u"remember"_qs)) store.setVariableRemembered(id, *remember);
}

// The variable as it stands now: renaming compares against the old name, so it must not see the
// stored one change under it.
std::optional<ProjectVariable> variableWithID(const QUuid& id, const ProjectStore& store)
{
    for (const auto& variable : store.project()->variables)
        if (variable.id == id) return variable;
    return std::nullopt;
}

// Why the rename was refused; none when it was done or nothing was asked.
std::optional<QString> renameVariable(const QUuid& id, const std::optional<QString>& name, ProjectStore& store)
{
    if (!name) return std::nullopt;
    if (const auto variable = variableWithID(id, store)) return store.renameVariable(*variable, *name);
    return std::nullopt;
}

} // namespace

QJsonObject RemoteControl::Commands::variable(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const QString action = text(command, u"action"_qs).value_or(u"list"_qs).toLower();
    if (action == u"list"_qs) return okAnswer(variableList(store));
    if (action == u"add"_qs) {
        auto scope = ProjectVariable::Scope::app();
        if (const auto name = text(command, u"screen"_qs)) {
            const auto screen = screenExactlyNamed(store.project()->screens, *name);
            if (!screen) return errorAnswer(u"Unknown screen "_qs + *name);
            scope = ProjectVariable::Scope::screen(screen->id);
        }
        // A name the variable could not take refuses the command: nothing is added under another name.
        const auto name = text(command, u"name"_qs);
        if (name && !trimBlanks(*name).isEmpty())
            if (const auto refused = store.variableNameRefusal(*name)) return errorAnswer(*refused);
        store.addVariable(scope);
        const auto& variables = store.project()->variables;
        if (variables.isEmpty()) return errorAnswer(u"Nothing was added"_qs);
        const QUuid id = variables.last().id;
        // A later key that is refused keeps the variable and what came before.
        renameVariable(id, name, store);
        applyVariableKeys(command, id, store, false);
        return okAnswer(variableList(store));
    }
    if (action == u"set"_qs) {
        const auto variable = variableNamed(text(command, u"name"_qs), store);
        if (!variable) return errorAnswer(u"Unknown variable"_qs);
        applyVariableKeys(command, variable->id, store, true);
        if (const auto refused = renameVariable(variable->id, text(command, u"to"_qs), store))
            return errorAnswer(*refused);
        return okAnswer(variableList(store));
    }
    if (action == u"remove"_qs) {
        const auto variable = variableNamed(text(command, u"name"_qs), store);
        if (!variable) return errorAnswer(u"Unknown variable"_qs);
        store.removeVariable(variable->id);
        return okAnswer(variableList(store));
    }
    return errorAnswer(u"variable takes list, add, set or remove"_qs);
}

} // namespace kv
