/*
 * Turns a built project into plain text, collects its ids into a set, and reads or rewrites the
 * stored text that a build is compared with. The text is made by one walk over the project whose
 * helpers append to the same list of lines, so the order of the calls is the order of the record.
 * Steps nest, so their helper calls itself with a deeper indent. Ids are looked up as names on the
 * way, which lets two separate builds with different ids give equal text. The id set covers what
 * the text leaves out: whether ids are present, distinct between builds and complete.
 */
#include "samples/ProjectStructureSupport.h"
#include "support/Fixtures.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"

#include <QFile>

namespace kv::test {

namespace {

// Tries screens first, then objects, then the app itself. An unset id gives an empty string, while
// an id that leads nowhere gives "<missing>", so a dangling reference shows up in the record
// instead of looking like a reference that was never set.
QString structureName(const KelvasterProject& project, const std::optional<QUuid>& id)
{
    if (!id) return {};
    if (auto screen = project.screen(id)) return screen->name;
    if (auto object = project.object(*id)) return object->name;
    if (*id == project.app->id) return project.app->name;
    return u"<missing>"_qs;
}

// The first name that is set wins, in the order parameter, preference, variable; only without any
// of them is the reference read as an object's property. A reference with a column reads like
// List.property(Column), and one without an object starts with the bare dot.
QString refText(const KelvasterProject& project, const ValueRef& ref)
{
    if (ref.parameterName) return u"parameter "_qs + *ref.parameterName;
    if (ref.preferenceName) return u"preference "_qs + *ref.preferenceName;
    if (ref.variableName) return u"variable "_qs + *ref.variableName;
    QString text = structureName(project, ref.objectID) + u"."_qs + rawText(ref.property);
    if (ref.column) text += u"("_qs + *ref.column + u")"_qs;
    return text;
}

// Gives one step as a single line, without its nested steps, which addSteps writes below it. Parts
// are added only when they are set or differ from the value taken as usual, so a plain step stays
// short and a newly set field appears as a new word in the line.
QString structureStepText(const KelvasterProject& project, const ActionRule& step)
{
    QStringList parts{rawText(step.verb)};
    if (step.targetObjectID) parts << u"target="_qs + structureName(project, step.targetObjectID);
    if (step.sourceObjectID) parts << u"source="_qs + structureName(project, step.sourceObjectID);
    if (step.targetTable) parts << u"table="_qs + *step.targetTable;
    if (step.columnName) parts << u"column="_qs + *step.columnName;
    if (step.option) parts << u"option="_qs + *step.option;
    if (!step.stringValue.isEmpty()) parts << u"text=\""_qs + step.stringValue + u"\""_qs;
    // True counts as the usual value here, so only false is written; for the number it is zero
    // that stays silent.
    if (!step.boolValue) parts << u"bool=false"_qs;
    if (step.numberValue != 0) parts << u"number="_qs + QString::number(step.numberValue);
    if (step.confirms) parts << u"confirms"_qs;
    if (step.valueRef) parts << u"ref="_qs + refText(project, *step.valueRef);
    if (step.condition) {
        const ActionCondition& c = *step.condition;
        QString text = u"if="_qs + structureName(project, c.subjectObjectID);
        if (c.column) text += u"."_qs + *c.column;
        text += u" "_qs + rawText(c.test);
        if (!c.value.isEmpty()) text += u" \""_qs + c.value + u"\""_qs;
        parts << text;
    }
    if (step.moduleID)
        parts << u"module="_qs +
                     (project.module(step.moduleID) ? project.module(step.moduleID)->name : u"<missing>"_qs);
    // An argument is shown by its literal alone, so two arguments that differ in anything else
    // read the same.
    for (auto it = step.arguments.begin(); it != step.arguments.end(); ++it)
        parts << u"arg "_qs + it.key() + u"=\""_qs + it.value().literal + u"\""_qs;
    return parts.join(u' ');
}

// Writes steps depth first, each parent before its branches. With an indent of two spaces a step
// starts at column 2, its "then:" or "else:" at 4 and the steps inside at 6, so the depth of a
// step can be read from its indent. An empty branch leaves no heading.
void addSteps(const KelvasterProject& project, const QList<ActionRulePtr>& steps, const QString& indent,
              QStringList& lines)
{
    for (const auto& step : steps) {
        lines << indent + structureStepText(project, *step);
        if (!step->thenSteps.isEmpty()) {
            lines << indent + u"  then:"_qs;
            addSteps(project, step->thenSteps, indent + u"    "_qs, lines);
        }
        if (!step->elseSteps.isEmpty()) {
            lines << indent + u"  else:"_qs;
            addSteps(project, step->elseSteps, indent + u"    "_qs, lines);
        }
    }
}

void addHandlers(const KelvasterProject& project, const KelvasterObject& object, const QString& indent,
                 QStringList& lines)
{
    for (const auto& handler : object.handlers) {
        lines << indent + u"on "_qs + rawText(handler->trigger);
        addSteps(project, handler->steps, indent + u"  "_qs, lines);
    }
}

} // namespace

// Lists are written in the order the project holds them and nothing is sorted, so moving a screen,
// a column or a step changes the text just as renaming it does. Any change to the wording or
// spacing here alters every stored record made with it, which then has to be written anew.
QString projectStructure(const KelvasterProject& p)
{
    QStringList lines;
    lines << u"project "_qs + p.name + u" "_qs + p.bundleIdentifier + u" start="_qs +
                 structureName(p, p.startScreenID);
    lines << u"folders "_qs + p.screenFolders.join(u", "_qs);
    for (const auto& table : p.schema.tables) {
        QStringList columns;
        for (const auto& column : table.columns)
            columns << column.name + u":"_qs + rawText(column.type);
        lines << u"table "_qs + table.name + u" ["_qs + rawText(table.source.kind) + u"] "_qs +
                     columns.join(u", "_qs);
        for (const auto& row : table.sampleRows)
            lines << u"  | "_qs + row.join(u" | "_qs);
    }
    for (const auto& module : p.modules) {
        QStringList params;
        for (const auto& parameter : module->parameters)
            params << parameter->name + u":"_qs + rawText(parameter->kind) + u"=\""_qs +
                          parameter->defaultValue + u"\""_qs;
        lines << u"module "_qs + module->name + u" home="_qs + structureName(p, module->homeScreenID) +
                     u" icon="_qs + module->icon + u" params=["_qs + params.join(u", "_qs) + u"] \""_qs +
                     module->summary + u"\""_qs;
        addSteps(p, module->steps, u"  "_qs, lines);
    }
    for (const auto& preference : p.preferences)
        lines << u"preference "_qs + preference.name + u" / "_qs + preference.title + u" ["_qs +
                     preference.group + u"] "_qs + rawText(preference.kind) + u" ("_qs +
                     preference.options.join(u", "_qs) + u") = \""_qs + preference.defaultValue +
                     u"\" \""_qs + preference.footnote + u"\""_qs;
    for (const auto& capability : p.capabilities)
        lines << u"capability "_qs + rawText(capability.kind) + u" \""_qs + capability.usageDescription +
                     u"\""_qs;
    lines << u"app "_qs + p.app->name;
    addHandlers(p, *p.app, u"  "_qs, lines);
    for (const auto& screen : p.screens) {
        lines << u"screen "_qs + screen->name + u" \""_qs + screen->title + u"\" folder="_qs +
                     screen->folder + u" tabBar="_qs + (screen->showTabBar ? u"shown"_qs : u"hidden"_qs);
        for (const auto& object : screen->allObjects()) {
            QString line = u"  "_qs + object->kindName() + u" "_qs + object->name;
            // The three flags appear together as soon as one departs from visible, enabled and not
            // filling the height; an object with the usual three keeps a short line.
            if (!object->isVisible || !object->isEnabled || object->fillsHeight)
                line += u" visible=%1 enabled=%2 fills=%3"_qs.arg(object->isVisible)
                            .arg(object->isEnabled)
                            .arg(object->fillsHeight);
            if (auto item = std::dynamic_pointer_cast<KTabItem>(object))
                line += u" -> "_qs + structureName(p, item->linkedScreenID);
            if (auto bar = std::dynamic_pointer_cast<KTabBar>(object))
                line += u" selected="_qs + QString::number(bar->selectedIndex);
            lines << line;
            addHandlers(p, *object, u"    "_qs, lines);
        }
    }
    return lines.join(u'\n') + u'\n';
}

// Being a set, the result counts distinct ids: two things sharing an id would make it smaller, not
// fail. A new kind of project member with an id of its own needs a loop here, or comparisons
// between builds will not notice it.
QSet<QUuid> allIds(const KelvasterProject& p, bool withHandlerIds)
{
    QSet<QUuid> ids{p.app->id};
    const auto addHandlerIds = [&](const QList<EventHandlerPtr>& handlers) {
        for (const auto& handler : handlers) {
            if (withHandlerIds) ids << handler->id;
            // Steps are flattened so that those inside branches count too, and their ids are taken
            // even when the ids of their handlers are left out.
            for (const auto& step : flattenSteps(handler->steps))
                ids << step->id;
        }
    };
    addHandlerIds(p.app->handlers);
    for (const auto& table : p.schema.tables) {
        ids << table.id;
        for (const auto& column : table.columns)
            ids << column.id;
    }
    for (const auto& module : p.modules) {
        ids << module->id;
        for (const auto& parameter : module->parameters)
            ids << parameter->id;
        for (const auto& step : flattenSteps(module->steps))
            ids << step->id;
    }
    for (const auto& screen : p.screens)
        for (const auto& object : screen->allObjects()) {
            ids << object->id;
            addHandlerIds(object->handlers);
        }
    for (const auto& preference : p.preferences)
        ids << preference.id;
    for (const auto& capability : p.capabilities)
        ids << capability.id;
    return ids;
}

// With the variable set, the text is written and then read back from the same file, so the
// caller's comparison passes and proves nothing about the build; such a run only renews the
// record. If the file cannot be opened for writing, the old record stays and is compared as usual.
QString goldenRecord(const QString& name, const QString& actual)
{
    const QString path = kv::test::fixtures(u"/samples/") + name;
    if (qEnvironmentVariableIsSet("KV_WRITE_GOLDEN")) {
        // The inner block matters: leaving it closes the file and flushes the text before the same
        // path is opened for reading.
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(actual.toUtf8());
    }
    QFile file(path);
    // A missing record comes back as a message with its path, which differs from any real
    // structure text, so the comparison fails and says where the file was expected.
    if (!file.open(QIODevice::ReadOnly)) return u"(no golden record at "_qs + path + u")"_qs;
    return QString::fromUtf8(file.readAll());
}

} // namespace kv::test
