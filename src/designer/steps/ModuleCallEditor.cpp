/*
 * Shows one step's module call as a widget and turns the user's choices into store commands,
 * without changing the step itself. Edits go out through the store; its change signals bring
 * control back to refresh, which finds the step and screen again by id, then updates the module
 * menu, the button and the input rows. Two strings, one for the menu and one for the rows, record
 * what was last built, so widgets are replaced only when that differs and are otherwise updated in
 * place. Module choices for a step inside a module pass through a recursive search that keeps out
 * calls leading back to it.
 */
#include "designer/steps/ModuleCallEditor.h"

#include "core/authoring/GapRules.h"
#include "core/authoring/StepsByKind.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/steps/GapsEditorFields.h"
#include "store/ProjectStore.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// The module menu at its widest, and the least it shrinks to beside the Open or New Module button.
constexpr int moduleCallMenuWidth = 190;
constexpr int moduleCallMenuMinimumWidth = 100;

// Whether the module is the target, or calls at the top level of its steps a module that leads to it.
bool moduleCallLeadsTo(const KelvasterProject& project, const KelvaModule& module, const QUuid& target,
                       QSet<QUuid>& visited)
{
    // Tested before the visited set, so a module counts as leading to itself and is not offered to
    // its own steps.
    if (module.id == target) return true;
    // Modules that already call each other in a ring would recurse without end if a second visit
    // were not cut short here.
    if (visited.contains(module.id)) return false;
    visited.insert(module.id);
    for (const auto& step : module.steps) {
        if (step->verb != ActionVerb::callModule || !step->moduleID) continue;
        const auto called = project.module(step->moduleID);
        // A step may name a module the project does not hold; it leads nowhere and the search goes
        // on.
        if (called && moduleCallLeadsTo(project, *called, target, visited)) return true;
    }
    return false;
}

QLabel* moduleCallRowLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(11);
    label->setFont(font);
    // One fixed width for the module label and the input labels keeps the controls beside them in
    // one column.
    label->setFixedWidth(66);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Theme::setInk(label, Theme::colour(Theme::Colour::inkTertiary, parent));
    return label;
}

QString moduleCallKindWord(ModuleParameter::Kind kind)
{
    return title(kind);
}

} // namespace

// One input of the called module, in one of two forms: typed, with field and binding set, or
// bound, with bound and cut set. The other pair stays null, which the lookups and refresh rely on.
// The struct belongs to m_rows, while the widgets belong to their Qt parents.
struct ModuleCallEditor::InputRow
{
    QString name;
    QWidget* widget = nullptr;
    InspectorTextField* field = nullptr;
    QToolButton* binding = nullptr;
    QLabel* bound = nullptr;
    ChromeButton* cut = nullptr;
};

ModuleCallEditor::ModuleCallEditor(ProjectStore& store, StepOwner owner, ActionRulePtr step, KScreenPtr screen,
                                   QWidget* parent)
    : QWidget(parent), m_store(store), m_owner(owner), m_step(std::move(step)), m_screen(std::move(screen))
{
    setObjectName(QStringLiteral("moduleCallEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* moduleRow = new QWidget(this);
    auto* moduleLayout = new QHBoxLayout(moduleRow);
    moduleLayout->setContentsMargins(0, 0, 0, 0);
    moduleLayout->setSpacing(8);
    moduleLayout->addWidget(moduleCallRowLabel(QStringLiteral("Module"), moduleRow));
    m_menuHolder = new QWidget(moduleRow);
    auto* holderLayout = new QHBoxLayout(m_menuHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(5);
    // Made with an empty action: refresh gives it its title, symbol and action according to
    // whether the step has a module.
    m_moduleButton = new ChromeButton(QStringLiteral("New Module"), QStringLiteral("plus"), false, {}, m_menuHolder);
    // The button keeps its whole width; the menu takes what is left of the row, up to its own width.
    m_moduleButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    holderLayout->addWidget(m_moduleButton);
    holderLayout->addStretch(1);
    moduleLayout->addWidget(m_menuHolder, 1);
    column->addWidget(moduleRow);

    auto* rows = new QWidget(this);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    column->addWidget(rows);

    for (const auto signal : {&ProjectStore::revisionChanged, &ProjectStore::projectChanged,
                              &ProjectStore::editingModuleIDChanged})
        connect(&m_store, signal, this, &ModuleCallEditor::refresh);
    // Run once by hand, since the menu does not exist until the first refresh makes it.
    refresh();
}

ModuleCallEditor::~ModuleCallEditor()
{
    // Frees the row structs alone; their widgets are children of this editor and go with it.
    qDeleteAll(m_rows);
}

QList<KelvaModulePtr> ModuleCallEditor::offeredModules(const KelvasterProject& project, const StepOwner& owner)
{
    // A handler is not a module, so no module can call back into it and nothing needs filtering.
    if (!owner.isModule()) return project.modules;
    QList<KelvaModulePtr> offered;
    for (const auto& module : project.modules) {
        // A fresh set for each module, because a shared one would hide known paths. Say B calls
        // the owner and C calls B: after B is searched, a shared set holds B, so the search from C
        // would stop there, return false and offer C.
        QSet<QUuid> visited;
        if (!moduleCallLeadsTo(project, *module, owner.id, visited)) offered.append(module);
    }
    return offered;
}

QString ModuleCallEditor::boundText(const ValueRef& ref, const KelvasterProject& project)
{
    return GapRules::wiredValueText(project, ref);
}

KelvaModulePtr ModuleCallEditor::calledModule() const
{
    // Null both when the step has no module yet and when its id matches no module in the project;
    // callers test for it.
    return m_store.project()->module(m_step->moduleID);
}

void ModuleCallEditor::setArgument(const QString& input, const ModuleArgument& argument)
{
    m_store.setModuleCallArgument(m_owner, m_step->id, input, argument);
}

void ModuleCallEditor::chooseModule(const QUuid& id)
{
    m_store.setModuleCall(m_owner, m_step->id, id);
}

void ModuleCallEditor::openModule()
{
    const auto module = calledModule();
    if (!module) return;
    // The module is set before the window is asked for, so that whatever answers the request finds
    // the right id in the store.
    m_store.setEditingModuleID(module->id);
    m_store.setWantsModuleWindow(true);
}

void ModuleCallEditor::newModule()
{
    // The window is asked for only if the store reports that a module was added.
    if (m_store.addModuleCalledBy(m_owner, m_step->id)) m_store.setWantsModuleWindow(true);
}

void ModuleCallEditor::setLiteral(const QString& input, const QString& text)
{
    // The whole argument is replaced, so typing a value also drops a binding the input had.
    setArgument(input, ModuleArgument{text, std::nullopt});
}

void ModuleCallEditor::bindToInput(const QString& input, const QString& parameter)
{
    ValueRef ref;
    ref.parameterName = parameter;
    ref.property = ValueRef::Property::text;
    setArgument(input, ModuleArgument{QString(), ref});
}

void ModuleCallEditor::bindToObject(const QString& input, const KelvasterObject& object)
{
    // Binds to the first property the object offers, or to its text when it offers none.
    const auto offered = offeredProperties(object);
    ValueRef ref;
    ref.objectID = object.id;
    ref.property = offered.isEmpty() ? ValueRef::Property::text : offered.first();
    setArgument(input, ModuleArgument{QString(), ref});
}

void ModuleCallEditor::clearArgument(const QString& input)
{
    // An empty literal without a reference puts the row back in its typed form at the next
    // refresh.
    setArgument(input, ModuleArgument{QString(), std::nullopt});
}

void ModuleCallEditor::bindTo(const QString& input, const ValueRef& ref)
{
    setArgument(input, ModuleArgument{QString(), ref});
}

// The flag passed after the choices is true for a handler even if m_screen is null, but for a
// module's step only when there is a screen.
void ModuleCallEditor::fillBindingMenu(QMenu* menu, const QString& input)
{
    // The same sources a step's own value is wired to: the event's facts, the module's inputs, the
    // variables in sight, the app's settings and the controls of the call's screen.
    fillWireMenu(menu,
                 GapRules::wireChoices(*m_store.project(), m_owner, m_store.editingModuleID(), m_screen),
                 !m_owner.isModule() || m_screen, [this, input](const ValueRef& ref) { bindTo(input, ref); });
}

QMenu* ModuleCallEditor::bindingMenu(const QString& input)
{
    // A bound row has no binding button, so it gives null here, as does an unknown input name.
    auto* button = bindingButton(input);
    if (!button || !button->menu()) return nullptr;
    fillBindingMenu(button->menu(), input);
    return button->menu();
}

void ModuleCallEditor::rebuildRows()
{
    // A rebuild can start from a signal of a control inside one of these rows, such as its cut
    // button, so the widgets are deleted later, not at once. Hiding them first keeps the old rows
    // from showing beside the new ones until then.
    for (auto* row : m_rows) {
        row->widget->hide();
        row->widget->deleteLater();
    }
    // The structs can go at once, as the connections made below capture the input's name and not
    // the row.
    qDeleteAll(m_rows);
    m_rows.clear();
    const auto module = calledModule();
    if (!module) return;
    for (const auto& parameter : module->parameters) {
        auto* row = new InputRow;
        row->name = parameter->name;
        // Made without a parent; adding it to m_rowsLayout at the end of the loop gives it one.
        row->widget = new QWidget;
        auto* layout = new QHBoxLayout(row->widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(moduleCallRowLabel(parameter->name, row->widget));
        auto* controls = new QHBoxLayout;
        controls->setSpacing(5);
        // An input the step has no argument for yields a default one, without a reference, and so
        // starts in the typed form.
        const auto argument = m_step->arguments.value(parameter->name);
        const QString name = parameter->name;
        if (!argument.valueRef) {
            row->field = new InspectorTextField(
                parameter->defaultValue.isEmpty() ? moduleCallKindWord(parameter->kind) : parameter->defaultValue, false,
                row->widget);
            row->field->setFixedWidth(200);
            // Listens to textEdited, which in Qt's line edits reports the user's typing but not
            // setText, so the text refresh puts in is not written back to the store as an edit.
            connect(row->field, &InspectorTextField::textEdited, this,
                    [this, name](const QString& text) { setLiteral(name, text); });
            controls->addWidget(row->field);
            row->binding = new QToolButton(row->widget);
            row->binding->setAutoRaise(true);
            row->binding->setPopupMode(QToolButton::InstantPopup);
            row->binding->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
            row->binding->setText(Symbol::glyph(QStringLiteral("point.topleft.down.curvedto.point.bottomright.up")));
            row->binding->setProperty("systemImage", QStringLiteral("point.topleft.down.curvedto.point.bottomright.up"));
            QFont font = row->binding->font();
            font.setPointSizeF(10);
            font.setWeight(QFont::Medium);
            row->binding->setFont(font);
            auto* menu = new QMenu(row->binding);
            // The menu is made empty and filled each time it is about to open, so its choices
            // follow the project without a rebuild of the row.
            connect(menu, &QMenu::aboutToShow, this, [this, menu, name] { fillBindingMenu(menu, name); });
            row->binding->setMenu(menu);
            FocusRing::ringWhileFocused(*row->binding);
            FocusRing::pressOnReturn(*row->binding);
            controls->addWidget(row->binding);
        } else {
            // Left without text here; refresh sets the words right after the rebuild and again
            // whenever the project changes.
            row->bound = new QLabel(row->widget);
            QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setPointSizeF(12);
            row->bound->setFont(font);
            Theme::setInk(row->bound, Theme::accent());
            controls->addWidget(row->bound);
            row->cut = new ChromeButton(QString(), QStringLiteral("scissors"), false, [this, name] { clearArgument(name); },
                                        row->widget);
            controls->addWidget(row->cut);
        }
        layout->addLayout(controls);
        layout->addStretch(1);
        m_rowsLayout->addWidget(row->widget);
        m_rows.append(row);
    }
}

void ModuleCallEditor::refresh()
{
    // Undo brings back a project read from its snapshot: follow the step and screen of the same ids.
    if (const auto current = findStep(m_store.ownerSteps(m_owner), m_step->id)) m_step = current;
    // If the project no longer has a screen of this id, the one already held is kept.
    if (m_screen)
        if (const auto current = m_store.project()->screen(m_screen->id)) m_screen = current;
    const auto& project = *m_store.project();
    // The module menu, made again only when what it offers changes.
    const auto offered = offeredModules(project, m_owner);
    QString menuShape;
    QList<InspectorMenu::Item> items;
    for (const auto& module : offered) {
        items.append({module->id.toString(), module->name, {}, {}});
        // Ids, names and their order make up the shape, so adding, removing, renaming or moving a
        // module remakes the menu, while choosing another one does not.
        menuShape += module->id.toString() + module->name + u'\n';
    }
    // The null test matters with no modules: both shapes are then empty strings and compare equal,
    // yet the first menu must still be made before setSelection is called on it.
    if (!m_menu || menuShape != m_menuShape) {
        if (m_menu) {
            // The menu's own choice can lead back here through the store, so it is hidden now and
            // deleted once control returns to the event loop.
            m_menu->hide();
            m_menu->deleteLater();
        }
        m_menu = new InspectorMenu(items, offered.isEmpty() ? QStringLiteral("No modules yet") : QStringLiteral("Choose a module"),
                                   [this](const QString& key) { chooseModule(QUuid::fromString(key)); }, m_menuHolder);
        m_menu->setObjectName(QStringLiteral("moduleMenu"));
        m_menu->setMinimumWidth(moduleCallMenuMinimumWidth);
        m_menu->setMaximumWidth(moduleCallMenuWidth);
        m_menu->setSizePolicy(QSizePolicy::Expanding, m_menu->sizePolicy().verticalPolicy());
        // Index 0 puts the new menu before the button, where the old one stood. The cast relies on
        // the constructor giving the holder a QHBoxLayout.
        static_cast<QHBoxLayout*>(m_menuHolder->layout())->insertWidget(0, m_menu, 1);
        m_menuShape = menuShape;
    }
    // With no module set, a newly made id serves as a key that matches no item, so none is
    // selected.
    m_menu->setSelection(m_step->moduleID ? m_step->moduleID->toString() : QUuid::createUuid().toString());

    const auto module = calledModule();
    // Goes by the module found, not by the id: a step whose module has been removed gets New
    // Module again.
    if (module) {
        m_moduleButton->setTitle(QStringLiteral("Open"));
        m_moduleButton->setSystemImage(QStringLiteral("cube"));
        m_moduleButton->setAction([this] { openModule(); });
    } else {
        m_moduleButton->setTitle(QStringLiteral("New Module"));
        m_moduleButton->setSystemImage(QStringLiteral("plus"));
        m_moduleButton->setAction([this] { newModule(); });
    }

    // The input rows, made again only when their shape changes; typed text is updated in place.
    QString shape = module ? module->id.toString() : QString();
    // An input "title" with the default "Hello" adds a line of its name, kind, default and
    // "typed". Binding it turns the last word into "bound" and the rows are rebuilt; typing
    // changes only the literal, which is not in the shape, so the field in use survives.
    if (module)
        for (const auto& parameter : module->parameters)
            shape += u'\n' + parameter->name + u'|' + rawText(parameter->kind) + u'|' + parameter->defaultValue
                     + (m_step->arguments.value(parameter->name).valueRef ? u"|bound"_qs : u"|typed"_qs);
    if (shape != m_shape) {
        rebuildRows();
        m_shape = shape;
    }
    // Runs after any rebuild, so new rows get their values here too. The reference is tested again
    // because it is dereferenced.
    for (auto* row : m_rows) {
        const auto argument = m_step->arguments.value(row->name);
        if (row->field) row->field->setText(argument.literal);
        if (row->bound && argument.valueRef) row->bound->setText(boundText(*argument.valueRef, project));
    }
}

InspectorTextField* ModuleCallEditor::literalField(const QString& input) const
{
    // Like the three lookups after it, takes the first row of that name and gives null for an
    // unknown one. The pointer holds only until the next rebuild, so look it up again after an
    // edit.
    for (auto* row : m_rows)
        if (row->name == input) return row->field;
    return nullptr;
}

QToolButton* ModuleCallEditor::bindingButton(const QString& input) const
{
    for (auto* row : m_rows)
        if (row->name == input) return row->binding;
    return nullptr;
}

QLabel* ModuleCallEditor::boundLabel(const QString& input) const
{
    for (auto* row : m_rows)
        if (row->name == input) return row->bound;
    return nullptr;
}

ChromeButton* ModuleCallEditor::cutButton(const QString& input) const
{
    for (auto* row : m_rows)
        if (row->name == input) return row->cut;
    return nullptr;
}

QStringList ModuleCallEditor::inputNames() const
{
    // In the order of the module's parameters as of the last rebuild; empty when the step calls no
    // module.
    QStringList names;
    for (auto* row : m_rows) names.append(row->name);
    return names;
}

} // namespace kv
