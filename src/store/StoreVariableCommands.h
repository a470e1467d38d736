#pragma once

// Variables and the app's own settings page.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

struct ProjectVariable; // core/models/project/ProjectVariable.h
struct VariableScope;

class StoreVariableCommands : public StoreCommandFamily<StoreVariableCommands>
{
public:
    void addVariable(const VariableScope& scope);
    void removeVariable(const QUuid& id);
    // Renames the variable and the steps that name it, at any depth; leaves empty and unchanged
    // names alone. A name another variable has, in any letter case, is refused: the sentence saying
    // why is given back and put into the status line.
    std::optional<QString> renameVariable(const ProjectVariable& variable, const QString& name);
    // Why a variable (the one with `id`, or a new one) cannot take the name: too long, or another
    // variable's in any letter case. None when it can.
    std::optional<QString> variableNameRefusal(const QString& name, const std::optional<QUuid>& id = {}) const;
    void setVariableName(const QUuid& id, const QString& name);
    void setVariableType(const QUuid& id, ColumnType type);
    void setVariableStartValue(const QUuid& id, const QString& text);
    void setVariableScale(const QUuid& id, qint64 scale);
    void setVariableScale(const QUuid& id, double scale);
    void setVariableRemembered(const QUuid& id, bool remembered);
    void toggleVariableRemembered(const QUuid& id);

    // The app's own settings page

    QString addPreferenceGroup();
    AppPreference addPreference(const QString& group);
    void renamePreferenceGroup(const QString& oldName, const QString& newName);
    void movePreference(const QUuid& id, qint64 offset);
    void removePreference(const QUuid& id);
    bool renamePreference(const QString& oldName, const QString& newName);
    // Sets one field of the setting with the id through its row of the preferences table
    // (PreferenceProperties), one undo step naming the setting and the key; false, with the row's
    // sentence in the status line, when the row refuses the value or no row has the key; false
    // without a word when no setting has the id (it was removed meanwhile).
    bool setPreferenceProperty(const QUuid& preferenceID, QStringView key, const PropertyValue& value);

private:
    // Finds the variable by id, changes it, keeps remembering to app-wide variables and marks the
    // change; nothing when no variable has the id.
    void changeVariable(const QUuid& id, const std::function<void(ProjectVariable&)>& change);
};

} // namespace kv
