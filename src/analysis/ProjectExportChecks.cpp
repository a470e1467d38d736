// The checks a whole project must pass before it is exported, in the order the person reads them.

#include "analysis/ExportNameClashes.h"
#include "analysis/ExportProblem.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/values/TextRules.h"

#include <QSet>

namespace kv {

namespace {

using V = ActionVerb;

// Builds the place under which a module's problem is listed. The schedule checks and the circle
// check both use it, so their problems about one module carry the same heading.
QString modulePlace(const KelvaModule& module)
{
    return u"Modules ▸ "_qs + module.name;
}

QString tablePlace(const QString& name)
{
    return u"Data ▸ "_qs + name;
}

// An empty text counts as blank too, because all_of holds when there is nothing to test. The
// bundle identifier check relies on this to catch an identifier that was never set.
bool isBlankText(const QString& text)
{
    return std::ranges::all_of(text, isBlank);
}

// What a bundle identifier may hold: the letters A to Z, digits, full stops and hyphens.
bool isBundleCharacter(QChar c)
{
    // The ranges are spelled out because QChar's own letter test would also accept letters such as
    // é or ß, which lie outside A to Z.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
           c == u'-';
}

// The caller picks the case rule. The cloud key, Gantt and canvas checks pass Qt::CaseInsensitive,
// so a key named "id" is found in a column named "ID". The picker check does not come through
// here.
bool hasColumn(const DatabaseTable& table, const QString& name, Qt::CaseSensitivity sensitivity)
{
    return std::ranges::any_of(table.columns, [&](const DatabaseColumn& column) {
        return column.name.compare(name, sensitivity) == 0;
    });
}

// The first object with the id on any screen, screens and their objects in order.
KelvasterObjectPtr objectOnScreens(const KelvasterProject& project, const QUuid& id)
{
    // Returns at the first match, so an id that turned up twice would give the object on the
    // earlier screen. Null means that no screen holds the id.
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            if (object->id == id) return object;
    return nullptr;
}

// Works in three passes over the modules, so problems come out grouped by kind rather than by
// module: inputs the clock cannot fill, lists read before they are loaded, and event values. The
// first two passes skip modules without a schedule; the third looks at all modules, since none of
// them has an event to read from.
void scheduledModuleChecks(const KelvasterProject& project, QList<ExportProblem>& problems)
{
    for (const auto& module : project.modules) {
        if (module->schedule.kind == ModuleSchedule::Kind::never || module->parameters.isEmpty()) continue;
        // The names are gathered first so that a module gets one problem listing its inputs, not
        // one problem for each input.
        QStringList names;
        for (const auto& parameter : module->parameters)
            names.append(parameter->name);
        ExportProblem::add(problems, modulePlace(*module),
            module->name + u" runs on a schedule and takes "_qs + names.join(u", "_qs) +
                u" — the clock has nothing to pass in. Take the inputs off, or take the schedule "
                "off and call it from a flow."_qs);
    }

    for (const auto& module : project.modules) {
        if (module->schedule.kind == ModuleSchedule::Kind::never) continue;
        // The ids of lists that need no further report in this module: those a Load Records step
        // has filled so far, and those already reported. It starts empty for each module, so a
        // load in one module does not count for another.
        QSet<QUuid> loaded;
        // Order matters here: a load counts only for steps that come after it in the flattened
        // list. Reading list L at step 1 and loading it at step 2 is reported; the other way round
        // is not. Whether a branch holding the load would really be taken is not weighed.
        for (const auto& step : flattenSteps(module->steps)) {
            // There is no continue after this line, because a load step may also carry a value
            // that reads a cell, and that is looked at below.
            if (step->verb == V::loadRecords && step->targetObjectID) loaded.insert(*step->targetObjectID);
            std::optional<QUuid> read;
            if (step->verb == V::forEachRow)
                read = step->targetObjectID;
            else if (step->valueRef && step->valueRef->property == ValueRef::Property::cell)
                read = step->valueRef->objectID;
            else
                continue;
            // `read` is still empty when a For Each Row step has no target yet. That gives nothing
            // to look up here, so the step is passed over.
            if (!read || loaded.contains(*read)) continue;
            const KelvasterObjectPtr object = objectOnScreens(project, *read);
            if (!object) continue;
            // Only a list bound to a table is reported, because the advice in the message names
            // the table to load from.
            const auto bound = boundTable(*object);
            if (!bound) continue;
            // Marking the list as loaded after reporting it keeps the problem to one per list and
            // module: three steps reading the same unloaded list give a single problem.
            loaded.insert(*read);
            ExportProblem::add(problems, modulePlace(*module),
                module->name + u" runs on its own, with no screen open, and "_qs + title(step->verb) +
                    u" reads the rows of "_qs + object->name +
                    u" — a list has rows only because something put them there. Put a Load "
                    "Records of "_qs +
                    *bound + u" into "_qs + object->name + u" first."_qs);
        }
    }

    for (const auto& module : project.modules)
        for (const auto& step : flattenSteps(module->steps))
            if (step->valueRef && step->valueRef->eventFact)
                ExportProblem::add(problems, modulePlace(*module),
                    title(step->verb) +
                        u" reads what an event gave, which a module does not have. "
                        "Give "_qs +
                        module->name + u" an input and pass it in."_qs);
}

// Modules that call each other in a circle: the preview stops such calls, the phone would not, so
// the exported functions would call each other until the app is out of stack. Each circle is named
// once, in the order the calls go, starting at its first module in the project's order. The walk
// keeps its own stack, so a long chain of modules cannot overflow the checker's.
void moduleCycleChecks(const KelvasterProject& project, QList<ExportProblem>& problems)
{
    const qsizetype count = project.modules.size();
    // From here on modules are handled by their position in project.modules. That makes the marks
    // plain arrays and lets "first in the project's order" mean the smallest index.
    QHash<QUuid, qsizetype> indexByID;
    for (qsizetype i = 0; i < count; ++i)
        indexByID.insert(project.modules[i]->id, i);
    // For each module, the indices of the modules it calls, in step order and without repeats.
    // With A, B, C at 0, 1, 2, a module calling B, B and then C gets [1, 2]. Calls to an id that
    // no module has are left out, so each index stored here is valid.
    QList<QList<qsizetype>> callees(count);
    for (qsizetype i = 0; i < count; ++i)
        for (const auto& step : flattenSteps(project.modules[i]->steps)) {
            if (step->verb != V::callModule || !step->moduleID) continue;
            const auto callee = indexByID.constFind(*step->moduleID);
            if (callee != indexByID.cend() && !callees[i].contains(*callee)) callees[i].append(*callee);
        }

    // `onPath` means the module is on the chain of calls now being followed, so meeting it again
    // closes a circle. `done` means its callees have all been followed; meeting it again is merely
    // a second way to reach it.
    enum class Mark : char { unseen, onPath, done };
    QList<Mark> marks(count, Mark::unseen);
    // Set for modules that have appeared in a reported circle. It is separate from `marks`, since
    // a module can be done without being part of a circle.
    QList<bool> named(count, false);
    for (qsizetype start = 0; start < count; ++start) {
        // A module reached from an earlier start has been walked already. Starting from each
        // remaining one covers groups of modules that do not call each other.
        if (marks[start] != Mark::unseen) continue;
        // The path from `start`, each module with the index of the next callee to follow.
        QList<std::pair<qsizetype, qsizetype>> path = {{start, 0}};
        marks[start] = Mark::onPath;
        while (!path.isEmpty()) {
            // Both names refer into the last entry of `path`, so removing or appending an entry
            // makes them invalid. That is why each such change below is followed at once by
            // continue.
            auto& [at, next] = path.last();
            if (next == callees[at].size()) {
                marks[at] = Mark::done;
                path.removeLast();
                continue;
            }
            // `next` moves on before the callee is entered, so when the walk comes back to this
            // module it goes on with the following callee instead of the same one.
            const qsizetype callee = callees[at][next++];
            if (marks[callee] == Mark::unseen) {
                marks[callee] = Mark::onPath;
                path.append({callee, 0});
                continue;
            }
            if (marks[callee] != Mark::onPath) continue;
            // The callee is marked onPath, so the search finds it, and the entries from there to
            // the end are the circle. If A calls C, C calls B and B calls C, the path is 0, 2, 1
            // and the callee is 2, giving the circle [2, 1]; A only leads into it and is left out.
            const auto from = std::ranges::find(path, callee, &std::pair<qsizetype, qsizetype>::first);
            QList<qsizetype> circle;
            for (auto it = from; it != path.end(); ++it)
                circle.append(it->first);
            // A circle is passed over only when all of its modules were named before. One that
            // shares some modules with an earlier circle but adds a new one is still reported.
            if (std::ranges::all_of(circle, [&](qsizetype i) { return named[i]; })) continue;
            const auto first = std::ranges::min_element(circle);
            // Rotating, rather than sorting, keeps the order of the calls while putting the
            // earliest module first: [2, 1] becomes [1, 2], told as "B → C → B".
            std::ranges::rotate(circle, first);
            QStringList names;
            for (const qsizetype i : circle) {
                named[i] = true;
                names.append(project.modules[i]->name);
            }
            // The first name is repeated at the end to show the call that closes the circle. A
            // module that calls itself has its own wording and does not use this list.
            names.append(project.modules[circle.first()]->name);
            const KelvaModule& lead = *project.modules[circle.first()];
            ExportProblem::add(problems, modulePlace(lead),
                (circle.size() == 1
                     ? lead.name + u" calls itself"_qs
                     : names.join(u" → "_qs) + u": these modules call each other in a circle"_qs) +
                    u", and on the phone the calls would never stop. Take one of the calls out."_qs);
        }
    }
}

// Header names under which a web service expects a key, a token or a password.
bool looksLikeCredential(const QString& headerName)
{
    // Fragments must be written in lower case and with hyphens, never underscores, because the
    // header name is brought into that form before it is compared.
    static const QStringList fragments = {
        u"auth"_qs,    u"token"_qs,      u"apikey"_qs,      u"api-key"_qs,
        u"secret"_qs,  u"password"_qs,   u"passwd"_qs,      u"cookie"_qs,
        u"session"_qs, u"access-key"_qs, u"private-key"_qs, u"subscription-key"_qs,
    };
    // With case and underscores evened out, "X_API_Key" becomes "x-api-key" and matches "api-key".
    // The fragment may stand anywhere in the name, so "Authorization" matches through "auth".
    QString name = headerName.toLower();
    name.replace(u'_', u'-');
    return std::ranges::any_of(fragments, [&](const QString& fragment) { return name.contains(fragment); });
}

// Three passes, so problems are grouped by kind: write-back, then iCloud tables, then headers. A
// table with several faults therefore appears in more than one group.
void tableChecks(const KelvasterProject& project, QList<ExportProblem>& problems)
{
    for (const auto& table : project.schema.tables)
        if (const auto problem = table.writeBackProblem()) ExportProblem::add(problems, tablePlace(table.name), *problem);

    for (const auto& table : project.schema.tables) {
        if (table.source.kind != TableSource::Kind::cloud) continue;
        const QString place = tablePlace(table.name);
        if (!project.appSettings.cloud.isOn)
            ExportProblem::add(problems, place, table.name + u" keeps its rows in iCloud, and App ▸ Cloud is off."_qs);
        const QString& key = table.source.keyColumn;
        // A key that is set but not among the columns and a key that is not set at all get
        // different messages, and a table gets at most one of them.
        if (!key.isEmpty() && !hasColumn(table, key, Qt::CaseInsensitive))
            ExportProblem::add(problems, place,
                table.name + u" is known by the column "_qs + key + u", which the table does not have."_qs);
        else if (key.isEmpty())
            ExportProblem::add(problems, place,
                table.name + u" is in iCloud and names no key column — a row could be written "
                             "and never changed again."_qs);
    }

    for (const auto& table : project.schema.tables) {
        const QString place = tablePlace(table.name);
        // The headers are written into the generated loader and write-back for anyone to read.
        const bool headersInCode = table.source.kind == TableSource::Kind::web ||
                                   table.source.writeBack.to != WriteBack::Destination::none;
        if (headersInCode) {
            // A header with an empty value is passed over, since there is no value that could end
            // up in the code. The message gives the header's name but not its value.
            for (auto header = table.source.headers.cbegin(); header != table.source.headers.cend(); ++header)
                if (!header.value().isEmpty() && looksLikeCredential(header.key()))
                    ExportProblem::add(problems, place,
                        table.name + u" sends the header “"_qs + header.key() +
                            u"”, which looks like a key or a password: the exported app would "
                            "carry its value in its code for anyone to read. Take it out of the "
                            "table's headers."_qs);
        }
    }
}

void frameworkCheck(const KelvasterProject& project, QList<ExportProblem>& problems)
{
    static const QStringList frameworks = {
        u"SwiftUI"_qs,  u"Foundation"_qs,   u"UIKit"_qs,      u"Combine"_qs,      u"Observation"_qs,
        u"Charts"_qs,   u"Contacts"_qs,     u"ContactsUI"_qs, u"EventKit"_qs,     u"Photos"_qs,
        u"PhotosUI"_qs, u"AudioToolbox"_qs, u"MapKit"_qs,     u"AVFoundation"_qs,
    };
    // The name is compared in the form SwiftGenerator gives it, not as typed, and the match is
    // exact in case. When the generated code starts to import another framework, its name belongs
    // in the list above.
    if (frameworks.contains(SwiftGenerator::upperCamel(project.name)))
        ExportProblem::add(problems, project.name,
            u"The app name “"_qs + project.name +
                u"” clashes with a system framework the code imports. Rename it in App Settings."_qs);
}

// Each kind of control has its own loop, so a screen's problems are listed by kind and only then
// in field order. Only fields of the scroll form are looked at, whereas objectChecks goes through
// all objects of the screen.
void boundControlChecks(const KelvasterProject& project, const KScreen& screen,
                        const SwiftGenerator& analysis, QList<ExportProblem>& problems)
{
    const auto place = [&](const KelvasterObject& object) { return screen.name + u" · "_qs + object.name; };
    // Goes from the control to its bound table's name and from there to the table. The checks
    // below read a null result as "not bound".
    const auto tableOf = [&](const KelvasterObject& object) {
        return ExportProblem::tableNamed(boundTable(object), analysis);
    };
    // A screen without a scroll form gives an empty list, so the loops below have nothing to do
    // and need no null test of their own.
    const QList<KelvasterObjectPtr> fields =
        screen.scrollForm ? screen.scrollForm->fields : QList<KelvasterObjectPtr>();

    for (const auto& field : fields)
        if (field->kind() == ObjectKind::calendar && !tableOf(*field))
            ExportProblem::add(problems, place(*field),
                u"The calendar is not bound to a table, so it has nothing to place."_qs);

    for (const auto& field : fields)
        if (field->kind() == ObjectKind::photoGrid && !tableOf(*field))
            ExportProblem::add(problems, place(*field),
                u"The photo grid is not bound to a table, so it has no pictures to show."_qs);

    for (const auto& field : fields) {
        if (field->kind() != ObjectKind::gantt) continue;
        // The cast is unchecked and rests on the kind test just above it. The canvas, picker and
        // area grid loops follow the same pattern, so the test and the cast must be changed
        // together.
        const auto& gantt = static_cast<const KGantt&>(*field);
        const DatabaseTable* table = tableOf(gantt);
        if (!table) {
            ExportProblem::add(problems, place(gantt),
                u"The Gantt chart is not bound to a table, so it has no bars to draw."_qs);
            // The column checks below dereference `table`, so a chart without one must stop here.
            // It also spares the person three column problems that follow from the missing table.
            continue;
        }
        // The pairs point at the chart's own strings, and each column is checked by itself, so one
        // chart can give up to three problems.
        const std::pair<const char16_t*, const QString*> columns[] = {
            {u"title", &gantt.titleColumn}, {u"start", &gantt.startColumn}, {u"end", &gantt.endColumn}};
        for (const auto& [word, column] : columns)
            if (!hasColumn(*table, *column, Qt::CaseInsensitive))
                ExportProblem::add(problems, place(gantt),
                    u"The Gantt chart's "_qs + QString::fromUtf16(word) + u" column “"_qs + *column +
                        u"” is not in "_qs + table->name + u'.');
    }

    for (const auto& field : fields) {
        if (field->kind() != ObjectKind::canvas) continue;
        const auto& canvas = static_cast<const KCanvas&>(*field);
        const DatabaseTable* table = tableOf(canvas);
        if (!table) {
            ExportProblem::add(problems, place(canvas),
                u"The canvas is not bound to a table, so it has nothing to draw."_qs);
            continue;
        }
        // These column names are fixed, unlike the Gantt chart's, which are chosen per chart. Case
        // does not matter, so a column named "x" serves for X.
        for (const auto* name : {u"Kind", u"X", u"Y"})
            if (!hasColumn(*table, QString::fromUtf16(name), Qt::CaseInsensitive))
                ExportProblem::add(problems, place(canvas),
                    u"The canvas reads a “"_qs + QString::fromUtf16(name) + u"” column, and "_qs +
                        table->name + u" has none."_qs);
        // A canvas that is only looked at does not need this column, so it is asked for only when
        // drawing is on.
        if (canvas.isDrawable && !hasColumn(*table, u"points"_qs, Qt::CaseInsensitive))
            ExportProblem::add(problems, place(canvas),
                u"The canvas lets a finger draw, and a stroke needs a “Points” column in "_qs + table->name +
                    u'.');
    }

    for (const auto& field : fields) {
        if (field->kind() != ObjectKind::picker) continue;
        const auto& picker = static_cast<const KPicker&>(*field);
        // The dereferences of optionsTable and optionsColumn below depend on this test having
        // passed.
        if (!picker.takesOptionsFromTable()) continue;
        const DatabaseTable* table = ExportProblem::tableNamed(picker.optionsTable, analysis);
        // The column is looked up only once the table is found, so a picker gets at most one
        // problem here. The column name must match exactly, case included.
        if (!table)
            ExportProblem::add(problems, place(picker),
                u"The picker takes its options from the table “"_qs + *picker.optionsTable +
                    u"”, which does not exist."_qs);
        else if (!table->columnNames().contains(*picker.optionsColumn))
            ExportProblem::add(problems, place(picker),
                u"The picker takes its options from "_qs + table->name + u'·' + *picker.optionsColumn +
                    u", and that column does not exist."_qs);
    }

    for (const auto& field : fields) {
        if (field->kind() != ObjectKind::areaGrid) continue;
        const auto& hub = static_cast<const KAreaGrid&>(*field);
        const auto shown = hub.shownAreas(project.areas);
        // An empty result has two causes with different remedies: the project has no areas at all,
        // or it has some but none that this hub shows. In both cases the loop below does nothing.
        if (shown.isEmpty())
            ExportProblem::add(problems, place(hub),
                project.areas.isEmpty()
                    ? u"There are no areas yet, so the hub has nothing to show. Add them under App ▸ "
                      "Areas."_qs
                    : u"None of the areas this hub was told to show still exist."_qs);
        for (const auto& area : shown)
            if (!project.screen(area->firstScreenID()))
                ExportProblem::add(problems, place(hub) + u" · "_qs + area->name,
                    u"The "_qs + area->name +
                        u" area has no tab pointing at a screen, so there is nowhere to go."_qs);
    }
}

void objectChecks(const KScreen& screen, const SwiftGenerator& analysis, QList<ExportProblem>& problems)
{
    for (const auto& object : screen.allObjects()) problems.append(ExportProblem::objectStepProblems(*object, screen, analysis));
}

} // namespace

// Problems are gathered and never end the run early, so the person sees them together. The order
// of the calls is the order in the list; moving one moves its problems.
QList<ExportProblem> ExportCheckSections::beforeScreens(const KelvasterProject& project, const SwiftGenerator&)
{
    QList<ExportProblem> problems;
    if (project.screens.isEmpty()) ExportProblem::add(problems, project.name, u"The app has no screens."_qs);

    // Blankness must be tested first: an empty identifier would pass the character test, having no
    // character to fail it, and one made of spaces would get the message about wrong characters
    // instead of the one about a missing identifier.
    if (isBlankText(project.bundleIdentifier))
        ExportProblem::add(problems, project.name, u"No bundle identifier. Set one in App Settings."_qs);
    else if (!std::ranges::all_of(project.bundleIdentifier, isBundleCharacter))
        // The phone refuses to install an app whose identifier holds anything else.
        ExportProblem::add(problems, project.name,
            u"The bundle identifier “"_qs + project.bundleIdentifier +
                u"” may hold only the letters A to Z, digits, full stops and hyphens. Change it in "
                "App Settings."_qs);

    scheduledModuleChecks(project, problems);
    moduleCycleChecks(project, problems);
    tableChecks(project, problems);

    if (const auto problem = project.appSettings.cloud.containerProblem(project.bundleIdentifier))
        ExportProblem::add(problems, u"App ▸ Cloud"_qs, *problem);

    frameworkCheck(project, problems);
    problems.append(nameClashes(project));
    return problems;
}

// The problems of a screen's controls come before those of the steps on its objects.
QList<ExportProblem> ExportCheckSections::ofScreen(const KelvasterProject& project, const KScreen& screen,
                                                   const SwiftGenerator& analysis)
{
    QList<ExportProblem> problems;
    boundControlChecks(project, screen, analysis, problems);
    objectChecks(screen, analysis, problems);
    return problems;
}

QList<ExportProblem> ExportCheckSections::afterScreens(const KelvasterProject& project,
                                                       const SwiftGenerator& analysis)
{
    QList<ExportProblem> problems;
    // Every step of a module, those under a branch or a loop too, numbered as a handler's are: the
    // exported module runs them all.
    for (const auto& module : project.modules) {
        // Starts again for each module and rises for each step, whether or not it has a problem.
        // If only the third step is at fault, it is told as "step 3".
        qint64 number = 0;
        for (const auto& step : flattenSteps(module->steps))
            problems.append(ExportProblem::stepProblems(
                *step, u"Module "_qs + module->name + u", step "_qs + QString::number(++number), nullptr,
                analysis));
    }
    // The app's own handlers are exported too, read on the screen the app starts at.
    if (project.app) {
        KScreenPtr context = project.screen(project.startScreenID);
        // Falls back to the first screen when the start screen's id leads nowhere. In a project
        // with no screens the context stays null, and the handler steps are checked without a
        // screen, as a module's are.
        if (!context && !project.screens.isEmpty()) context = project.screens.first();
        // as_const keeps the loop from detaching, and so copying, the shared list, which Qt would
        // otherwise do when a non-const list is iterated.
        for (const auto& handler : std::as_const(project.app->handlers)) {
            qint64 number = 0;
            for (const auto& step : flattenSteps(handler->steps))
                problems.append(ExportProblem::stepProblems(
                    *step, u"App · "_qs + rawText(handler->trigger) + u", step "_qs + QString::number(++number),
                    context.get(), analysis));
        }
    }
    return problems;
}

// Joins the three sections in reading order, with the screens in project order between the
// project-wide checks and those of module and app steps. An empty result means that none of the
// checks found anything to report.
QList<ExportProblem> exportProblems(const KelvasterProject& project, const SwiftGenerator& analysis)
{
    QList<ExportProblem> problems = ExportCheckSections::beforeScreens(project, analysis);
    for (const auto& screen : project.screens)
        problems.append(ExportCheckSections::ofScreen(project, *screen, analysis));
    problems.append(ExportCheckSections::afterScreens(project, analysis));
    return problems;
}

} // namespace kv
