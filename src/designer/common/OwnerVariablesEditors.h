#pragma once

// The variables of one screen or one module in compact rows, with the add button and, while the
// owner has none, what such a variable is for. The inspector embeds the screen's, the modules
// editor the module's.

#include "core/models/project/ProjectVariable.h"

#include <QWidget>

class QBoxLayout;
class QLabel;

namespace kv {

class ChromeButton;
class ProjectStore;
class VariableRow;

class OwnerVariablesEditor : public QWidget
{
    Q_OBJECT
public:
    // The owner's variables, in project order.
    QList<ProjectVariable> ownVariables() const;
    const ProjectVariable::Scope& scope() const { return m_scope; }
    ChromeButton* addButton() const { return m_add; }
    QList<VariableRow*> rows() const { return m_rows; }
    QLabel* hint() const { return m_hint; }

protected:
    OwnerVariablesEditor(ProjectStore& store, ProjectVariable::Scope scope, bool isModule, QWidget* parent);

private:
    void refresh();

    ProjectStore& m_store;
    ProjectVariable::Scope m_scope;
    bool m_isModule = false;
    QBoxLayout* m_rowsLayout = nullptr;
    QWidget* m_rowsBox = nullptr;
    QList<VariableRow*> m_rows;
    QList<QUuid> m_rowIDs;
    QWidget* m_buttonLine = nullptr;
    ChromeButton* m_add = nullptr;
    QLabel* m_hint = nullptr;
};

class ScreenVariablesEditor final : public OwnerVariablesEditor
{
    Q_OBJECT
public:
    ScreenVariablesEditor(ProjectStore& store, const QUuid& screenID, QWidget* parent = nullptr);
};

class ModuleVariablesEditor final : public OwnerVariablesEditor
{
    Q_OBJECT
public:
    ModuleVariablesEditor(ProjectStore& store, const QUuid& moduleID, QWidget* parent = nullptr);
};

} // namespace kv
