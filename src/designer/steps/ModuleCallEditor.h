#pragma once

// The part of the step editor that fills a Call Module step: which module it runs (or a new one),
// and for every input of that module a typed value or a binding to a live value. It writes
// through the store's module-call commands, each edit one undo step.

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/StepOwner.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvaModule.h"

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace kv {

class ChromeButton;
class InspectorMenu;
class InspectorTextField;
class KelvasterProject;
class ProjectStore;

class ModuleCallEditor : public QWidget
{
    Q_OBJECT

public:
    ModuleCallEditor(ProjectStore& store, StepOwner owner, ActionRulePtr step, KScreenPtr screen,
                     QWidget* parent = nullptr);
    ~ModuleCallEditor() override;

    // The modules the step may call: all of them for a handler; for a module, none that leads back
    // to it through the top level of the modules' steps.
    static QList<KelvaModulePtr> offeredModules(const KelvasterProject& project, const StepOwner& owner);
    // The words of a binding, as a wired step value reads: a fact's, an input's, a variable's or a
    // setting's name, an object's name and property, or "—".
    static QString boundText(const ValueRef& ref, const KelvasterProject& project);

    void chooseModule(const QUuid& id);
    void openModule();
    void newModule();
    void setLiteral(const QString& input, const QString& text);
    void bindToInput(const QString& input, const QString& parameter);
    void bindToObject(const QString& input, const KelvasterObject& object);
    void bindTo(const QString& input, const ValueRef& ref);
    void clearArgument(const QString& input);

    InspectorMenu* moduleMenu() const { return m_menu; }
    ChromeButton* moduleButton() const { return m_moduleButton; }
    // The controls of one input row; null when the row shows the other form.
    InspectorTextField* literalField(const QString& input) const;
    QToolButton* bindingButton(const QString& input) const;
    QLabel* boundLabel(const QString& input) const;
    ChromeButton* cutButton(const QString& input) const;
    QStringList inputNames() const;
    // The binding menu of the input, filled as it is when it opens.
    QMenu* bindingMenu(const QString& input);

    void refresh();

private:
    struct InputRow;
    KelvaModulePtr calledModule() const;
    // Sets what the step passes to the input through the store: one undo step.
    void setArgument(const QString& input, const ModuleArgument& argument);
    void fillBindingMenu(QMenu* menu, const QString& input);
    void rebuildRows();

    ProjectStore& m_store;
    StepOwner m_owner;
    ActionRulePtr m_step;
    KScreenPtr m_screen;
    InspectorMenu* m_menu = nullptr;
    QWidget* m_menuHolder = nullptr;
    ChromeButton* m_moduleButton = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<InputRow*> m_rows;
    QString m_shape;
    QString m_menuShape;
};

} // namespace kv
