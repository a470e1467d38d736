#include "store/ProjectReferences.h"

#include "core/models/objects/ColumnBindings.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/papers/PaperBlock.h"
#include "core/models/project/Formula.h"

namespace kv::ProjectReferences {

namespace {

void forEachPaperBlock(const KelvasterProject& project,
                       const std::function<void(KelvasterPaper&, PaperBlock*)>& visit)
{
    for (const auto& paper : project.papers) {
        visit(*paper, nullptr);
        for (const auto& block : flattenBlocks(paper->blocks))
            visit(*paper, block.get());
    }
}

// Every field of the object that names a table by its name: its binding and the table of each
// step of its handlers at every depth.
template <class Visit> void forEachStepTableName(const QList<ActionRulePtr>& steps, const Visit& visit)
{
    for (const auto& step : steps) {
        visit(step->targetTable);
        forEachStepTableName(step->thenSteps, visit);
        forEachStepTableName(step->elseSteps, visit);
    }
}

template <class Visit> void forEachTableName(KelvasterObject& object, const Visit& visit)
{
    if (auto* bound = boundTableField(object)) visit(*bound);
    // Read, not changed: the list of handlers stays shared with the states that share it.
    for (const auto& handler : std::as_const(object.handlers))
        forEachStepTableName(handler->steps, visit);
}

template <class Visit> void forEachTableNameOn(const KScreen& screen, const Visit& visit)
{
    for (const auto& object : screen.allObjects())
        forEachTableName(*object, visit);
}

} // namespace

int renameTableOn(const KScreen& screen, const QString& oldName, const QString& newName)
{
    int renamed = 0;
    forEachTableNameOn(screen, [&](std::optional<QString>& name) {
        if (name != oldName) return;
        name = newName;
        ++renamed;
    });
    return renamed;
}

int tableNamesOn(const KScreen& screen, const QString& name)
{
    int held = 0;
    forEachTableNameOn(screen, [&](const std::optional<QString>& field) { held += field == name; });
    return held;
}

QHash<QUuid, int> renameTable(KelvasterProject& project, const QString& oldName, const QString& newName)
{
    const auto follow = [&](std::optional<QString>& name) {
        if (name == oldName) name = newName;
    };
    for (const auto& module : project.modules)
        for (const auto& step : flattenSteps(module->steps))
            follow(step->targetTable);
    if (project.app) forEachTableName(*project.app, follow);
    QHash<QUuid, int> renamedOn;
    for (const auto& screen : project.screens)
        if (const int renamed = renameTableOn(*screen, oldName, newName)) renamedOn.insert(screen->id, renamed);
    for (const auto& area : project.areas)
        if (area->badgeTable == oldName) area->badgeTable = newName;
    for (auto& table : project.schema.tables)
        for (auto& column : table.columns)
            if (column.pointsAt == oldName) column.pointsAt = newName;
    forEachPaperBlock(project, [&](KelvasterPaper& paper, PaperBlock* block) {
        if (!block && paper.tableName == oldName) paper.tableName = newName;
        if (block && block->table == oldName) block->table = newName;
    });
    return renamedOn;
}

void renameVariable(KelvasterProject& project, const QString& oldName, const QString& newName)
{
    const auto follow = [&](std::optional<QString>& name) {
        if (name && sameText(*name, oldName)) name = newName;
    };
    forEachStep(project, [&](ActionRule& step, const StepContext&) {
        if (step.valueRef) follow(step.valueRef->variableName);
        if (step.verb == ActionVerb::setVariable) follow(step.columnName);
        if (step.condition) follow(step.condition->variableName);
        for (auto& argument : step.arguments)
            if (argument.valueRef) follow(argument.valueRef->variableName);
    });
}

QStringList forgetTable(KelvasterProject& project, const QString& name)
{
    QStringList unbound;
    const auto forget = [&](KelvasterObject& object, const QString& place) {
        auto* bound = boundTableField(object);
        if (!bound || *bound != name) return;
        bound->reset();
        if (object.kind() == ObjectKind::picker) static_cast<KPicker&>(object).optionsColumn.reset();
        unbound.append(place.isEmpty() ? object.name : object.name + u" on "_qs + place);
    };
    forget(*project.app, QString());
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            forget(*object, screen->name);
    for (const auto& area : project.areas)
        if (area->badgeTable == name) {
            area->badgeTable.clear();
            unbound.append(u"the badge of the area "_qs + area->name);
        }
    return unbound;
}

QHash<QUuid, int> renameColumn(KelvasterProject& project, const QString& tableName, const QString& oldName,
                               const QString& newName)
{
    // A condition or a value that reads a cell of the selected row of one of these objects names a
    // column of the table.
    QSet<QUuid> boundToTable;
    for (const auto& object : allObjects(project))
        if (boundTable(*object) == tableName) boundToTable.insert(object->id);
    // Gives how many of the step's fields took the new name. On a screen, a Calculate step's sums
    // of a list bound to the table name its columns too, in the formula's text; a list reads its
    // column there ignoring letter case, and so does the rename.
    const auto followStep = [&](ActionRule& step, const KScreen* screen) {
        int renamed = 0;
        const auto follow = [&](std::optional<QString>& column) {
            if (column != oldName) return;
            column = newName;
            ++renamed;
        };
        const auto followCell = [&](const std::optional<QUuid>& objectID, std::optional<QString>& column) {
            if (objectID && boundToTable.contains(*objectID)) follow(column);
        };
        if (step.targetTable == tableName) {
            follow(step.columnName);
            follow(step.resultColumn);
        }
        if (step.condition) followCell(step.condition->subjectObjectID, step.condition->column);
        if (step.valueRef) followCell(step.valueRef->objectID, step.valueRef->column);
        for (auto& argument : step.arguments)
            if (argument.valueRef) followCell(argument.valueRef->objectID, argument.valueRef->column);
        if (screen && step.verb == ActionVerb::calculate && step.stringValue.contains(oldName, Qt::CaseInsensitive)) {
            const QList<KelvasterObjectPtr> fields =
                screen->scrollForm ? screen->scrollForm->fields : QList<KelvasterObjectPtr>();
            const auto text = Formula(step.stringValue).withSumColumnsRenamed(
                [&](const QString& list, const QString& column) {
                    if (column.compare(oldName, Qt::CaseInsensitive) != 0) return false;
                    const auto object = Formula::resolveReference(list, fields);
                    return object && object->kind() == ObjectKind::listBox && boundToTable.contains(object->id);
                },
                newName);
            if (text) {
                step.stringValue = *text;
                ++renamed;
            }
        }
        return renamed;
    };
    // Gives how many fields took the new name, or -1 when one of them held the old name in other
    // letters (a heading): that name does not stand in the object's text as the old one is written.
    const auto followObject = [&](KelvasterObject& object, const KScreen* screen) {
        int renamed = 0;
        bool otherwise = false;
        // Read, not changed: the list of handlers stays shared with the states that share it.
        for (const auto& handler : std::as_const(object.handlers))
            for (const auto& step : flattenSteps(handler->steps))
                renamed += followStep(*step, screen);
        auto* bound = boundTableField(object);
        if (!bound || *bound != tableName) return renamed;
        for (const ColumnBinding& binding : columnBindings(object))
            if (*binding.column == oldName) {
                *binding.column = newName;
                ++renamed;
            }
        if (object.kind() == ObjectKind::picker) {
            auto& picker = static_cast<KPicker&>(object);
            if (picker.optionsColumn == oldName) {
                picker.optionsColumn = newName;
                ++renamed;
            }
        }
        if (object.kind() == ObjectKind::listBox)
            // A list finds its columns by heading, ignoring letter case.
            for (QString& heading : static_cast<KListBox&>(object).columnHeadings)
                if (heading.compare(oldName, Qt::CaseInsensitive) == 0) {
                    otherwise = otherwise || heading != oldName;
                    heading = newName;
                    ++renamed;
                }
        return otherwise ? -1 : renamed;
    };
    for (const auto& module : project.modules)
        for (const auto& step : flattenSteps(module->steps))
            followStep(*step, nullptr);
    if (project.app) followObject(*project.app, nullptr);
    QHash<QUuid, int> renamedOn;
    for (const auto& screen : project.screens) {
        int renamed = 0;
        for (const auto& object : screen->allObjects()) {
            const int on = followObject(*object, screen.get());
            renamed = renamed < 0 || on < 0 ? -1 : renamed + on;
        }
        if (renamed != 0) renamedOn.insert(screen->id, renamed);
    }
    return renamedOn;
}

void forgetScreen(KelvasterProject& project, const QUuid& screenID, const QList<ProjectVariable>& before)
{
    const auto screenScope = ProjectVariable::Scope::screen(screenID);
    // A name only counts when, seen from where the step runs, it led to one of the screen's own
    // variables; the same name of an app or module variable stays.
    const auto ledToScreen = [&](const std::optional<QString>& name, const StepContext& context) {
        if (!name) return false;
        const auto variable = ProjectVariable::named(*name, context.screen, context.module, before);
        return variable && variable->scope == screenScope;
    };
    forEachStep(project, [&](ActionRule& step, const StepContext& context) {
        if (step.valueRef && ledToScreen(step.valueRef->variableName, context)) step.valueRef.reset();
        if (step.verb == ActionVerb::setVariable && ledToScreen(step.columnName, context))
            step.columnName.reset();
        if (step.condition && ledToScreen(step.condition->variableName, context)) step.condition.reset();
        for (auto& argument : step.arguments)
            if (argument.valueRef && ledToScreen(argument.valueRef->variableName, context))
                argument.valueRef.reset();
        if (step.targetObjectID == screenID) step.targetObjectID.reset();
    });
    for (const auto& s : project.screens)
        if (s->tabBar)
            for (const auto& item : s->tabBar->items)
                if (item->linkedScreenID == screenID) item->linkedScreenID.reset();
    for (const auto& m : project.modules)
        if (m->homeScreenID == screenID) m->homeScreenID.reset();
    for (const auto& area : project.areas)
        for (auto& tab : area->tabs)
            if (tab.screenID == screenID) tab.screenID.reset();
}

} // namespace kv::ProjectReferences
