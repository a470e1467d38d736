#include "store/ProjectReferences.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/papers/PaperBlock.h"

namespace kv::ProjectReferences {

namespace {

// The table field of an object bound to a table; null for objects without one.
std::optional<QString>* boundTableField(KelvasterObject& object)
{
    switch (object.kind()) {
    case ObjectKind::listBox:
        return &static_cast<KListBox&>(object).boundTable;
    case ObjectKind::calendar:
        return &static_cast<KCalendar&>(object).boundTable;
    case ObjectKind::chart:
        return &static_cast<KChart&>(object).boundTable;
    case ObjectKind::photoGrid:
        return &static_cast<KPhotoGrid&>(object).boundTable;
    case ObjectKind::canvas:
        return &static_cast<KCanvas&>(object).boundTable;
    case ObjectKind::gantt:
        return &static_cast<KGantt&>(object).boundTable;
    case ObjectKind::camera:
        return &static_cast<KCamera&>(object).boundTable;
    case ObjectKind::document:
        return &static_cast<KDocument&>(object).boundTable;
    case ObjectKind::map:
        return &static_cast<KMap&>(object).boundTable;
    case ObjectKind::model:
        return &static_cast<KModel&>(object).boundTable;
    case ObjectKind::picker:
        return &static_cast<KPicker&>(object).optionsTable;
    default:
        return nullptr;
    }
}

// The fields of a bound object that name columns of its table.
QList<QString*> columnFields(KelvasterObject& object)
{
    switch (object.kind()) {
    case ObjectKind::calendar: {
        auto& c = static_cast<KCalendar&>(object);
        return {&c.dateColumn, &c.timeColumn, &c.endTimeColumn, &c.titleColumn, &c.subtitleColumn};
    }
    case ObjectKind::chart: {
        auto& c = static_cast<KChart&>(object);
        return {&c.labelColumn, &c.valueColumn};
    }
    case ObjectKind::photoGrid: {
        auto& g = static_cast<KPhotoGrid&>(object);
        return {&g.imageColumn, &g.captionColumn};
    }
    case ObjectKind::gantt: {
        auto& g = static_cast<KGantt&>(object);
        return {&g.titleColumn,    &g.startColumn, &g.endColumn,   &g.groupColumn,
                &g.progressColumn, &g.afterColumn, &g.colorColumn, &g.lockedColumn};
    }
    case ObjectKind::map: {
        auto& m = static_cast<KMap&>(object);
        return {&m.latitudeColumn, &m.longitudeColumn, &m.addressColumn,
                &m.titleColumn,    &m.subtitleColumn,  &m.colorColumn};
    }
    case ObjectKind::document:
        return {&static_cast<KDocument&>(object).column};
    default:
        return {};
    }
}

void forEachPaperBlock(const KelvasterProject& project,
                       const std::function<void(KelvasterPaper&, PaperBlock*)>& visit)
{
    for (const auto& paper : project.papers) {
        visit(*paper, nullptr);
        for (const auto& block : flattenBlocks(paper->blocks))
            visit(*paper, block.get());
    }
}

} // namespace

void renameTable(KelvasterProject& project, const QString& oldName, const QString& newName)
{
    forEachStep(project, [&](ActionRule& step, const StepContext&) {
        if (step.targetTable == oldName) step.targetTable = newName;
    });
    for (const auto& object : allObjects(project))
        if (auto* bound = boundTableField(*object); bound && *bound == oldName) *bound = newName;
    for (const auto& area : project.areas)
        if (area->badgeTable == oldName) area->badgeTable = newName;
    for (auto& table : project.schema.tables)
        for (auto& column : table.columns)
            if (column.pointsAt == oldName) column.pointsAt = newName;
    forEachPaperBlock(project, [&](KelvasterPaper& paper, PaperBlock* block) {
        if (!block && paper.tableName == oldName) paper.tableName = newName;
        if (block && block->table == oldName) block->table = newName;
    });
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

void renameColumn(KelvasterProject& project, const QString& tableName, const QString& oldName,
                  const QString& newName)
{
    forEachStep(project, [&](ActionRule& step, const StepContext&) {
        if (step.targetTable == tableName && step.columnName == oldName) step.columnName = newName;
    });
    for (const auto& object : allObjects(project)) {
        auto* bound = boundTableField(*object);
        if (!bound || *bound != tableName) continue;
        for (QString* field : columnFields(*object))
            if (*field == oldName) *field = newName;
        if (object->kind() == ObjectKind::picker) {
            auto& picker = static_cast<KPicker&>(*object);
            if (picker.optionsColumn == oldName) picker.optionsColumn = newName;
        }
        if (object->kind() == ObjectKind::listBox)
            // A list finds its columns by heading, ignoring letter case.
            for (QString& heading : static_cast<KListBox&>(*object).columnHeadings)
                if (heading.compare(oldName, Qt::CaseInsensitive) == 0) heading = newName;
    }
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
