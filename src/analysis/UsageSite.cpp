/*
 * Finds where a project uses a table, column, preference, variable, module or screen, and returns
 * each finding as a line with a location and a few words on the use. The queries about steps share
 * one path: stepSites lays out the steps of modules and screen handlers in a flat list, a test
 * given by the query picks a detail or passes the step over, and stepUse turns the match into a
 * UsageSite. Uses outside steps, such as bound controls, papers, areas and tabs, are gathered by
 * separate loops and appended after the step uses. flowsCallingModule stands apart: it returns the
 * owners of the calling steps rather than lines to show. Nothing is cached, so each call walks the
 * project again and keeps no state.
 */
#include "analysis/UsageSite.h"

#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/ColumnBindings.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/papers/PaperBlock.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/ProjectWalk.h"
#include "core/models/project/Formula.h"
#include "core/models/records/FormColumns.h"

#include <QSet>

#include <functional>

namespace kv {

namespace {

// StepSite::location joins its parts with the same separator, so a control's line and a handler's
// line on one screen begin alike.
QString place(const KScreen& screen, const KelvasterObject& object)
{
    return screen.name + u" · "_qs + object.name;
}

// The words a where-used line calls a bound control by.
QString usageKindWord(ObjectKind kind)
{
    // Kinds whose raw name would not read as plain words get their own wording; the rest fall
    // through to the raw name in lower case.
    switch (kind) {
    case ObjectKind::listBox:
        return u"list"_qs;
    case ObjectKind::photoGrid:
        return u"photo grid"_qs;
    case ObjectKind::gantt:
        return u"Gantt chart"_qs;
    case ObjectKind::model:
        return u"3D model"_qs;
    default:
        return rawText(kind).toLower();
    }
}

// The screens' controls bound to the table, with the screen each stands on.
void forEachBoundControl(const KelvasterProject& project, const QString& tableName,
                         const std::function<void(const KScreen&, KelvasterObject&)>& visit)
{
    // The pointer is null for an object that has no table field at all, so it is tested before the
    // names are compared. Visits follow the order of the screens and of their objects, which sets
    // the order of the resulting lines.
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            if (const auto* bound = boundTableField(*object); bound && *bound == tableName)
                visit(*screen, *object);
}

// Screens whose steps make a record of the table from their form (Save and Update).
QList<KScreenPtr> screensSavingInto(const KelvasterProject& project, const QString& tableName)
{
    QList<KScreenPtr> screens;
    walkScreenHandlers(project.screens, [&](const KScreenPtr& screen, const KelvasterObjectPtr&,
                                            const EventHandlerPtr& handler) {
        // A screen with several saving handlers is listed once; otherwise its form fields would be
        // reported again for each of them.
        if (screens.contains(screen)) return;
        for (const auto& step : flattenSteps(handler->steps))
            if ((step->verb == ActionVerb::saveRecord || step->verb == ActionVerb::updateRecord) &&
                step->targetTable == tableName) {
                screens.append(screen);
                // This leaves only the callback for the current handler; the walk goes on with the
                // next one.
                return;
            }
    });
    return screens;
}

// A step as a where-used line names it: its verb's title without the word that leads to its gap
// ("Save Record to" is Save Record, "Look Up Value into" is Look Up Value), never the raw name a
// file keeps (SaveRecord, LookupValue).
QString stepWords(ActionVerb verb)
{
    static const QStringList leading{u"to"_qs, u"into"_qs, u"in"_qs, u"from"_qs, u"of"_qs, u"by"_qs};
    QString words = title(verb);
    // Only the last word can be cut. For "Save Record to" the last blank is at 11 and "to" is in
    // the list, so 11 characters stay. A title of one word has no blank, gives -1 and is kept
    // whole.
    const qsizetype blank = words.lastIndexOf(u' ');
    if (blank > 0 && leading.contains(words.mid(blank + 1).toLower())) words.truncate(blank);
    return words;
}

// What the step does with a column one of its column gaps names: finds rows by it, returns it,
// totals it.
QString columnUse(const ActionRule& step, StepField field)
{
    // The result column is what the step hands back, so it is worded apart from the other gaps,
    // which are taken as the ones that choose rows.
    if (field == StepField::resultColumn)
        return stepWords(step.verb) + (step.verb == ActionVerb::addUp ? u" totals it"_qs : u" returns it"_qs);
    return stepWords(step.verb) + u" finds rows by it"_qs;
}

UsageSite stepUse(const UsageSite::StepSite& site, const QString& detail)
{
    // Screen and object start out unset, and stay so for a module's step, whose trigger name is
    // empty.
    UsageSite use = UsageSite::make(site.location(), detail);
    // A screen's handler leads to its object on that screen; a module's step to nothing.
    if (!site.triggerName.isEmpty()) {
        use.screen = site.placeName;
        use.object = site.objectName;
    }
    return use;
}

// Whether one of the step's own gaps names the column, as its verb's slots say which gaps name
// a column: a column of the step's table, a column of the table of its target control, or the
// column a formula adds up over a list of the step's screen.
std::optional<QString> stepUseOfColumn(const ActionRule& step, const KScreen* screen,
                                       const QString& tableName, const QString& columnName,
                                       const QSet<QUuid>& boundToTable)
{
    // Returns the first field of the slot that holds exactly this column name, letter case
    // included. The caller needs the field itself, not just a yes, because columnUse words the
    // result column differently.
    const auto writtenField = [&](const VerbSlot& slot) -> std::optional<StepField> {
        for (const StepField field : slot.writes) {
            const auto* column = step.optionalTextField(field);
            if (column && *column == columnName) return field;
        }
        return std::nullopt;
    };
    // The first slot that matches decides the wording, so a step gives at most one detail however
    // many of its gaps name the column. A break inside the switch only moves on to the next slot.
    for (const VerbSlot& slot : VerbSlots::of(step.verb)) {
        switch (slot.gap) {
        case GapField::columnPicker:
            // Another table may have a column of the same name, so the name counts only when the
            // step works on the table asked about.
            if (step.targetTable != tableName) break;
            if (const auto field = writtenField(slot)) return columnUse(step, *field);
            break;
        case GapField::likenessColumnPicker:
            // Here the table comes from the control the step points at, not from the step's own
            // target table, hence the lookup in the set of bound controls.
            if (step.targetObjectID && boundToTable.contains(*step.targetObjectID) && writtenField(slot))
                return stepWords(step.verb) + u" compares by it"_qs;
            break;
        case GapField::formulaGap: {
            // The list names in a formula are resolved against the fields of a screen's form.
            // Steps of modules arrive with a null screen, so there is nothing to resolve them
            // against.
            if (!screen || !screen->scrollForm) break;
            const Formula formula(step.stringValue);
            // Without a root there is no tree to collect sums from, and the dereference below
            // would fail.
            if (!formula.root) break;
            QList<std::pair<QString, QString>> sums;
            Formula::collectSums(*formula.root, sums);
            for (const auto& [list, column] : sums) {
                // A list reads its columns ignoring letter case, and so does its sum.
                if (column.compare(columnName, Qt::CaseInsensitive) != 0) continue;
                // A matching column name is not enough: the list being summed must resolve to a
                // list box bound to this table, since a list on another table may have a column of
                // the same name.
                const auto object = Formula::resolveReference(list, screen->scrollForm->fields);
                if (object && object->kind() == ObjectKind::listBox && boundToTable.contains(object->id))
                    return stepWords(step.verb) + u" adds it up"_qs;
            }
            break;
        }
        default:
            break;
        }
    }
    return std::nullopt;
}

// The test returns the detail to show, or nothing to pass the step over. It is asked once per
// step, so a step adds at most one line to a query built on this.
template <class Wanted>
void addStepUses(QList<UsageSite>& sites, const KelvasterProject& project, Wanted wanted)
{
    for (const auto& site : UsageSite::stepSites(project))
        if (const auto detail = wanted(*site.step)) sites.append(stepUse(site, *detail));
}

} // namespace

UsageSite UsageSite::make(QString location, QString detail)
{
    // Each call draws a new random id, so two sites with the same text are still distinct, and
    // running a query again gives other ids. Ids must not be used to match results between runs.
    return UsageSite{QUuid::createUuid(), std::move(location), std::move(detail), std::nullopt, std::nullopt};
}

UsageSite UsageSite::on(const KScreen& screen, const KelvasterObject& object, QString detail)
{
    // Besides the readable location, the screen and object names are kept in their own fields, so
    // that nobody has to split the location text to find the control.
    UsageSite site = make(place(screen, object), std::move(detail));
    site.screen = screen.name;
    site.object = object.name;
    return site;
}

QString UsageSite::StepSite::location() const
{
    // A handler's step reads like "Orders · Save · " and then the trigger's title. A step of a
    // module Greet has no trigger and reads "Module Greet · Greet".
    QString text = placeName + u" · "_qs + objectName;
    if (!triggerName.isEmpty()) text += u" · "_qs + triggerName;
    return text;
}

QList<UsageSite::StepSite> UsageSite::stepSites(const KelvasterProject& project)
{
    // Modules come first, then screen handlers, and queries keep that order. The empty trigger
    // name given to module steps is the mark that location and stepUse go by, so a handler's site
    // must carry a trigger title.
    QList<StepSite> sites;
    for (const auto& module : project.modules)
        for (const auto& step : flattenSteps(module->steps))
            sites.append(StepSite{u"Module "_qs + module->name, module->name, QString(), step, nullptr});
    walkScreenHandlers(project.screens, [&](const KScreenPtr& screen, const KelvasterObjectPtr& object,
                                            const EventHandlerPtr& handler) {
        for (const auto& step : flattenSteps(handler->steps))
            sites.append(StepSite{screen->name, object->name, title(handler->trigger), step, screen});
    });
    return sites;
}

QList<UsageSite> UsageSite::usesOfTable(const KelvasterProject& project, const QString& tableName)
{
    QList<UsageSite> sites;
    addStepUses(sites, project, [&](const ActionRule& step) -> std::optional<QString> {
        // The detail is the verb's words alone, since the verb already says what is done with the
        // table.
        if (step.targetTable != tableName) return std::nullopt;
        return stepWords(step.verb);
    });
    forEachBoundControl(project, tableName, [&](const KScreen& screen, KelvasterObject& object) {
        // A picker draws its choices from the table instead of showing its rows, so it gets a
        // sentence of its own.
        sites.append(on(screen, object, object.kind() == ObjectKind::picker
                                                     ? u"picker takes its options from it"_qs
                                                     : usageKindWord(object.kind()) + u" is bound to it"_qs));
    });
    for (const auto& paper : project.papers) {
        // A paper may name the table itself or through its blocks; the flag gathers both, so a
        // paper with three blocks on the table still gives one line.
        bool reads = paper->tableName == tableName;
        for (const auto& block : flattenBlocks(paper->blocks))
            reads = reads || block->table == tableName;
        if (reads) sites.append(make(u"Paper "_qs + paper->name, u"paper reads it"_qs));
    }
    for (const auto& area : project.areas)
        if (area->badgeTable == tableName)
            sites.append(make(u"App ▸ Areas ▸ "_qs + area->name, u"badge counts its rows"_qs));
    return sites;
}

QList<UsageSite> UsageSite::usesOfColumn(const KelvasterProject& project, const QString& columnName,
                                         const QString& tableName)
{
    QList<UsageSite> sites;
    // A value or a condition that reads a cell of the selected row of a control bound to the table
    // names one of its columns.
    // The controls bound to the table are found once, for the steps' reads and for their own uses.
    QList<std::pair<const KScreen*, KelvasterObject*>> boundControls;
    // Must be filled before the steps are walked, because both stepUseOfColumn and readsCell test
    // against it.
    QSet<QUuid> boundToTable;
    forEachBoundControl(project, tableName, [&](const KScreen& screen, KelvasterObject& object) {
        boundControls.append({&screen, &object});
        boundToTable.insert(object.id);
    });
    // A reference counts only if it names a control, that control is bound to the table, and the
    // column name is the same to the letter.
    const auto readsCell = [&](const std::optional<QUuid>& objectID, const std::optional<QString>& column) {
        return objectID && boundToTable.contains(*objectID) && column == columnName;
    };
    for (const auto& site : stepSites(project)) {
        const ActionRule& step = *site.step;
        // A step is reported once, by its strongest use: a gap of its own first, then a value it
        // reads, then its condition. The continue keeps a step that finds rows by the column from
        // being listed again for reading it.
        if (const auto detail =
                stepUseOfColumn(step, site.screen.get(), tableName, columnName, boundToTable)) {
            sites.append(stepUse(site, *detail));
            continue;
        }
        const QString verb = stepWords(step.verb);
        // The step's own value and the values of its arguments count alike and end in one line,
        // even when several of them read the column.
        bool reads = step.valueRef && readsCell(step.valueRef->objectID, step.valueRef->column);
        for (const auto& argument : step.arguments)
            reads = reads ||
                    (argument.valueRef && readsCell(argument.valueRef->objectID, argument.valueRef->column));
        if (reads)
            sites.append(stepUse(site, verb + u" reads it"_qs));
        else if (step.condition && readsCell(step.condition->subjectObjectID, step.condition->column))
            sites.append(stepUse(site, verb + u" asks about it"_qs));
    }
    const auto table = project.schema.table(tableName);
    const QStringList columns = table ? table->columnNames() : QStringList();
    // Is -1 when the schema lacks the table or the column. The checks by position further down are
    // then skipped, while those by name still run.
    const qsizetype position = columns.indexOf(columnName);
    // Unlike a step, a control may give several lines, one for each way it uses the column.
    const auto usesOnControl = [&](const KScreen& screen, KelvasterObject& object) {
        const QString word = usageKindWord(object.kind());
        for (const ColumnBinding& binding : columnBindings(object))
            if (*binding.column == columnName)
                sites.append(on(screen, object, word + u" reads it as the "_qs + binding.role));
        if (object.kind() == ObjectKind::picker && static_cast<KPicker&>(object).optionsColumn == columnName)
            sites.append(on(screen, object, u"picker takes its options from it"_qs));
        // What follows compares positions and reads list box fields, so other kinds must leave
        // before the cast below.
        if (object.kind() != ObjectKind::listBox || position < 0) return;
        const auto& list = static_cast<const KListBox&>(object);
        // A list without headings shows its rows' first cells.
        const auto shown =
            list.columnHeadings.isEmpty() ? QList<qint64>{0} : list.columnIndexes(table ? &*table : nullptr);
        // With columns Name and City and no headings, the shown positions are just 0: Name is
        // reported as shown and City, at 1, is not. A list that both shows and groups by the
        // column gives two lines.
        if (shown.contains(position))
            sites.append(on(screen, object, u"list shows it"_qs));
        if (list.groupByColumn == position) sites.append(on(screen, object, u"list groups by it"_qs));
    };
    // The pairs hold plain pointers to objects owned by the project, which is fine only because
    // the list ends with this call.
    for (const auto& [screen, object] : boundControls)
        usesOnControl(*screen, *object);
    // A form field is tied to a column by position, so this needs the column to exist in the
    // schema. The same position is looked for on each screen that saves or updates records of the
    // table.
    if (position >= 0)
        for (const auto& screen : screensSavingInto(project, tableName))
            for (const FormColumn& field : formColumns(*screen, columns))
                if (field.column == position)
                    sites.append(on(*screen, *field.control, u"form field fills it"_qs));
    return sites;
}

QList<UsageSite> UsageSite::usesOfPreference(const KelvasterProject& project, const QString& preferenceName)
{
    QList<UsageSite> sites;
    addStepUses(sites, project, [&](const ActionRule& step) -> std::optional<QString> {
        // The value is asked about before the condition, so a step that does both is listed as
        // reading the preference.
        if (step.valueRef && step.valueRef->preferenceName == preferenceName)
            return stepWords(step.verb) + u" reads it"_qs;
        if (step.condition && step.condition->preferenceName == preferenceName)
            return stepWords(step.verb) + u" asks about it"_qs;
        return std::nullopt;
    });
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects()) {
            if (object->kind() != ObjectKind::settingsList) continue;
            // The list itself works out which of the project's preferences it holds, grouped as
            // pairs of a title and its preferences; the nested search below looks through the
            // second half of each pair.
            const auto sections = static_cast<const KSettingsList&>(*object).sections(project.preferences);
            const bool shown = std::ranges::any_of(sections, [&](const auto& section) {
                return std::ranges::any_of(section.second,
                                           [&](const AppPreference& p) { return p.name == preferenceName; });
            });
            if (shown) sites.append(on(*screen, *object, u"shown here"_qs));
        }
    return sites;
}

QList<UsageSite> UsageSite::usesOfVariable(const KelvasterProject& project, const QString& variableName)
{
    QList<UsageSite> sites;
    addStepUses(sites, project, [&](const ActionRule& step) -> std::optional<QString> {
        const QString verb = stepWords(step.verb);
        // For this verb the step keeps the variable's name in its column field. Writing is tested
        // first, so a step that sets a counter from its own value is listed as setting it, not as
        // reading it.
        if (step.verb == ActionVerb::setVariable && step.columnName == variableName) return verb;
        if (step.valueRef && step.valueRef->variableName == variableName) return verb + u" reads it"_qs;
        if (step.condition && step.condition->variableName == variableName)
            return verb + u" asks about it"_qs;
        return std::nullopt;
    });
    return sites;
}

QList<UsageSite> UsageSite::usesOfModule(const KelvasterProject& project, const QUuid& moduleID)
{
    QList<UsageSite> sites;
    addStepUses(sites, project, [&](const ActionRule& step) -> std::optional<QString> {
        // The verb is checked along with the id, so an id held by a step of another verb does not
        // count as a call.
        if (step.verb != ActionVerb::callModule || step.moduleID != moduleID) return std::nullopt;
        return stepWords(step.verb);
    });
    return sites;
}

QList<StepOwner> UsageSite::flowsCallingModule(const KelvasterProject& project, const QUuid& moduleID)
{
    const auto calls = [&](const QList<ActionRulePtr>& steps) {
        // Stops at the first call, so a flow that calls the module several times appears once,
        // whereas usesOfModule lists each calling step.
        return std::ranges::any_of(flattenSteps(steps), [&](const ActionRulePtr& step) {
            return step->verb == ActionVerb::callModule && step->moduleID == moduleID;
        });
    };
    QList<StepOwner> flows;
    for (const auto& module : project.modules)
        if (module->id != moduleID && calls(module->steps)) flows.append(StepOwner::module(module->id));
    walkScreenHandlers(project.screens, [&](const KScreenPtr&, const KelvasterObjectPtr& object,
                                            const EventHandlerPtr& handler) {
        if (calls(handler->steps)) flows.append(StepOwner::handler(object->id, handler->trigger));
    });
    // The walk above is given the screens alone, so the handlers of the app object, which may be
    // absent, are searched here.
    if (project.app)
        for (const auto& handler : std::as_const(project.app->handlers))
            if (calls(handler->steps)) flows.append(StepOwner::handler(project.app->id, handler->trigger));
    return flows;
}

QList<UsageSite> UsageSite::usesOfScreen(const KelvasterProject& project, const QUuid& screenID)
{
    QList<UsageSite> sites;
    const KScreenPtr target = project.screen(screenID);
    addStepUses(sites, project, [&](const ActionRule& step) -> std::optional<QString> {
        // Steps may name a screen as target or as source. Either is enough, and a step naming it
        // as both gives one line.
        if (step.targetObjectID != screenID && step.sourceObjectID != screenID) return std::nullopt;
        return stepWords(step.verb);
    });
    // The start line needs the screen to be found in the project, not merely an id equal to the
    // start id.
    if (target && project.startScreenID == screenID)
        sites.append(make(project.name, u"the app starts here"_qs));
    // Not every screen has a tab bar, hence the null check. Two tabs that lead to the same screen
    // give two lines, each placed on its own tab item.
    for (const auto& screen : project.screens)
        if (screen->tabBar)
            for (const auto& item : screen->tabBar->items)
                if (item->linkedScreenID == screenID)
                    sites.append(on(*screen, *item, u"tab shows it"_qs));
    // A tab of an area is not an object on a screen, so its line carries only a location, such as
    // "App ▸ Areas ▸ Sales · Orders", and no screen or object to lead to.
    for (const auto& area : project.areas)
        for (const auto& tab : area->tabs)
            if (tab.screenID == screenID)
                sites.append(
                    make(u"App ▸ Areas ▸ "_qs + area->name + u" · "_qs + tab.caption, u"tab shows it"_qs));
    return sites;
}

} // namespace kv
