// The name table of the exported code: one scope per place where Swift sees names side by side,
// every identifier the design and the generator write claimed in it before a file is written.

#include "analysis/SwiftGenerator.h"
#include "analysis/SwiftNameScope.h"

#include <array>

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/objects/KelvasterObjectFactory.h"

namespace kv {

namespace {

QString withNumber(const QString& stem, int attempt)
{
    return attempt == 0 ? stem : stem + QString::number(attempt + 1);
}

QString upperFirst(const QString& name)
{
    return name.isEmpty() ? name : name.front().toUpper() + name.mid(1);
}

// What a part of a longer run holds, named by its first and last members ("CustomersThroughOrders",
// "Customers" for a part of one).
QString spanName(const QString& first, const QString& last)
{
    const QString from = SwiftGenerator::upperCamel(first);
    const QString to = SwiftGenerator::upperCamel(last);
    return from == to ? from : from + u"Through"_qs + to;
}

// The names of the parts of a run cut into parts of `perPart` members, each by its span.
QStringList spanNames(const QStringList& members, qsizetype perPart)
{
    QStringList spans;
    for (qsizetype first = 0; first < members.size(); first += perPart)
        spans.append(spanName(members.at(first), members.at(std::min(first + perPart, members.size()) - 1)));
    return spans;
}

// What the generator declares of its own in a scope, as a set made once.
const QSet<QString>& own(SwiftScope scope)
{
    static const auto sets = [] {
        std::array<QSet<QString>, std::size_t(SwiftScope::inputs) + 1> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const QStringList& names = SwiftGenerator::ownNames(SwiftScope(i));
            made[i] = QSet<QString>(names.cbegin(), names.cend());
        }
        return made;
    }();
    return sets[std::size_t(scope)];
}

// Where a person's names and the generator's own meet, each holding what the generator declares
// there of its own before the design's names are claimed.
struct Scopes
{
    NameScope types{own(SwiftScope::types)};
    // Screen files stand in one folder, which on a Mac tells no letter case apart.
    NameScope screenFiles{own(SwiftScope::screenFiles)};
    NameScope model{own(SwiftScope::appModel)};
    NameScope routes{own(SwiftScope::routes)};
    NameScope database{own(SwiftScope::database)};
    NameScope variables{own(SwiftScope::variables)};
    NameScope settings{own(SwiftScope::settings)};
    NameScope areas{own(SwiftScope::areas)};
    NameScope functions{own(SwiftScope::functions)};
    // A module's inputs are its function's parameters: they keep clear of everything the function's
    // steps name without a prefix, which is the app model's.
    NameScope inputs{own(SwiftScope::inputs), &model};
};

// The file level: the app's entry, each screen's view, state and extraction form (and its file),
// then each table's row type.
void nameTypes(SwiftGenerator& g, Scopes& scopes)
{
    const KelvasterProject& project = g.project;
    g.appTypeName = claimName(scopes.types, {SwiftGenerator::upperCamel(project.name) + u"App"_qs});
    for (const auto& screen : project.screens) {
        const QString base = SwiftGenerator::screenBase(screen->name);
        const int attempt = claimFirstFree([&](int n) {
            const QString stem = withNumber(base, n);
            return NameClaim{{&scopes.types, stem + u"Screen"_qs},
                             {&scopes.types, stem + u"State"_qs},
                             {&scopes.screenFiles, (stem + u"Screen"_qs).toLower()}};
        });
        g.screenBaseByID.insert(screen->id, withNumber(base, attempt));
    }
    // The form an Extract step fills, named after the screen with only a leading "Screen" cut.
    for (const auto& screen : project.screens) {
        QString name = screen->name;
        if (name.startsWith(u"Screen"_qs)) name = name.mid(6);
        g.extractionTypes.insert(screen->id,
                                 claimName(scopes.types, {SwiftGenerator::upperCamel(name) + u"Extraction"_qs}));
    }
    for (const auto& table : project.schema.tables) {
        if (g.rowTypes.contains(table.name)) continue;
        const QString row = SwiftGenerator::rowTypeName(table.name);
        g.rowTypes.insert(table.name, claimName(scopes.types, {row, row + u"Row"_qs}));
    }
}

// The app model and its routes: each screen's state (its route), the handlers' methods and the
// modules.
void nameRoutesAndMethods(SwiftGenerator& g, Scopes& scopes)
{
    const KelvasterProject& project = g.project;
    for (const auto& screen : project.screens) {
        const QString route = SwiftGenerator::lowerCamel(g.screenBaseByID.value(screen->id));
        const QStringList candidates{route, route + u"Screen"_qs};
        const auto candidate = [&](int n) {
            return n < candidates.size() ? candidates.at(n) : withNumber(candidates.last(), n - 1);
        };
        const int attempt = claimFirstFree([&](int n) {
            return NameClaim{{&scopes.model, candidate(n)}, {&scopes.routes, candidate(n)}};
        });
        g.routeByID.insert(screen->id, candidate(attempt));
    }
    // A handler that asks first has its steps in a second method, named after the first.
    const auto claimHandlers = [&](const KelvasterObject& object) {
        for (const auto& handler : object.handlers) {
            const QString method =
                SwiftGenerator::lowerCamel(object.name) + SwiftGenerator::upperCamel(rawText(handler->trigger));
            const int attempt = claimFirstFree([&](int n) {
                return NameClaim{{&scopes.model, withNumber(method, n)},
                                 {&scopes.model, withNumber(method, n) + u"Confirmed"_qs}};
            });
            g.handlerMethods.insert(handler.get(), withNumber(method, attempt));
        }
    };
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects()) claimHandlers(*object);
    if (project.app) claimHandlers(*project.app);
    for (const auto& module : project.modules) {
        const QString method = SwiftGenerator::lowerCamel(module->name);
        g.moduleNames.insert(module->id, claimName(scopes.model, {method, method + u"Flow"_qs}));
    }
}

// A settings list's sections by their titles and its rows by their preferences, in the screen's view.
void nameSettingsList(SwiftGenerator& g, NameScope& view, const KSettingsList& list)
{
    const QString stem = g.objectNames.value(list.id);
    QStringList sections;
    QStringList rows;
    for (const auto& [title, preferences] : list.sections(g.project.preferences)) {
        const QString titled = title.isEmpty() ? QString() : SwiftGenerator::upperCamel(title);
        sections.append(claimName(view, {stem + titled + u"Section"_qs}));
        for (const auto& preference : preferences)
            rows.append(claimName(view, {stem + SwiftGenerator::upperCamel(preference.name) + u"Setting"_qs}));
    }
    g.controlSections.insert(list.id, sections);
    g.controlSettings.insert(list.id, rows);
}

// Each screen's state: the controls of its form and its bar buttons, each with every member its kind
// declares; then its view's properties that draw them.
void nameScreenMembers(SwiftGenerator& g, const KScreen& screen)
{
    NameScope state{own(SwiftScope::screenState)};
    QList<KelvasterObjectPtr> holders = screen.scrollForm->fields;
    for (const auto& buttons : {screen.navigationBar->leftButtons, screen.navigationBar->rightButtons})
        for (const auto& button : buttons) holders.append(button);
    for (const auto& object : holders) {
        const QString stem = SwiftGenerator::lowerCamel(object->name);
        const QStringList& suffixes = SwiftGenerator::stateSuffixes(object->kind());
        const int attempt = claimFirstFree([&](int n) {
            const QString numbered = withNumber(stem, n);
            NameClaim claim;
            claim.reserve(suffixes.size());
            for (const QString& suffix : suffixes) claim.append({&state, numbered + suffix});
            return claim;
        });
        g.objectNames.insert(object->id, withNumber(stem, attempt));
    }
    // Each control of the form is drawn by a property of the screen's view of its own.
    NameScope view{own(SwiftScope::screenView)};
    const auto& fields = screen.scrollForm->fields;
    for (const auto& field : fields)
        g.controlViews.insert(field->id, claimName(view, {g.objectNames.value(field->id) + u"View"_qs}));
    for (const auto& field : fields)
        if (field->kind() == ObjectKind::listBox)
            g.controlRows.insert(field->id, claimName(view, {g.objectNames.value(field->id) + u"Row"_qs}));
    for (const auto& field : fields)
        if (field->kind() == ObjectKind::settingsList)
            nameSettingsList(g, view, static_cast<const KSettingsList&>(*field));
}

// What the app model adds for screens and controls: each screen's check of its required fields,
// a table-filled picker's text and options, a Gantt chart's height.
void nameScreenHelpers(SwiftGenerator& g, Scopes& scopes)
{
    for (const auto& screen : g.project.screens) {
        const QString route = g.routeByID.value(screen->id);
        g.requireFunctions.insert(screen->id,
                                  claimName(scopes.model, {u"require"_qs + g.screenBaseByID.value(screen->id)}));
        for (const auto& field : screen->scrollForm->fields) {
            const QString stem = upperFirst(g.objectNames.value(field->id));
            if (field->kind() == ObjectKind::picker && static_cast<const KPicker&>(*field).takesOptionsFromTable()) {
                g.pickerTexts.insert(field->id, claimName(scopes.model, {route + stem + u"Text"_qs}));
                g.pickerOptions.insert(field->id, claimName(scopes.model, {route + stem + u"Options"_qs}));
            }
            if (field->kind() == ObjectKind::gantt)
                g.ganttHeights.insert(field->id, claimName(scopes.model, {route + stem + u"Height"_qs}));
        }
    }
}

// The parts of a long list of steps, each named after the method and the step it starts with: its
// verb ("buttonStampInTappedFromStopTimer"), else its place ("goTappedFromStep9"); lists inside a For
// Each Row stay whole.
void nameStepParts(NameScope& model, const QString& method, const QList<ActionRulePtr>& top,
                   QHash<const ActionRule*, QString>& parts)
{
    const auto walk = [&](const auto& self, const QList<ActionRulePtr>& steps) -> void {
        if (steps.size() > SwiftGenerator::stepsPerPart)
            for (qsizetype first = 0; first < steps.size(); first += SwiftGenerator::stepsPerPart) {
                const QString from = method + u"From"_qs;
                parts.insert(steps.at(first).get(),
                             claimName(model, {from + SwiftGenerator::upperCamel(rawText(steps.at(first)->verb)),
                                               from + u"Step"_qs + QString::number(first + 1)}));
            }
        for (const auto& step : steps) {
            if (step->verb == ActionVerb::forEachRow) continue;
            if (step->verb == ActionVerb::choose) {
                for (const auto& arm : step->thenSteps) self(self, arm->thenSteps);
                continue;
            }
            self(self, step->thenSteps);
            self(self, step->elseSteps);
        }
    };
    walk(walk, top);
}

void nameAllStepParts(SwiftGenerator& g, Scopes& scopes)
{
    const auto handlerParts = [&](const KelvasterObject& object) {
        for (const auto& handler : object.handlers)
            nameStepParts(scopes.model, g.handlerMethod(object, *handler), handler->steps, g.stepParts);
    };
    for (const auto& screen : g.project.screens)
        for (const auto& object : screen->allObjects()) handlerParts(*object);
    if (g.project.app) handlerParts(*g.project.app);
    // A module written for several screens has its parts once for each: those for a calling screen
    // name it ("greetOnDetailFromShowAlert").
    for (const auto& module : g.project.modules) {
        const QList<KScreenPtr> scopesOfModule = g.moduleScopes(*module);
        for (qsizetype i = 0; i < scopesOfModule.size(); ++i) {
            const KScreen& scope = *scopesOfModule.at(i);
            const QString method =
                g.moduleMethod(*module) + (i == 0 ? QString() : u"On"_qs + upperFirst(g.routeByID.value(scope.id)));
            nameStepParts(scopes.model, method, module->steps, g.moduleStepParts[module->id][scope.id]);
        }
    }
}

// The methods that show the bound lists their tables as the app starts, named by the first and last
// list each shows ("showListBoxCustomersThroughListBoxOrders").
void nameListStarts(SwiftGenerator& g, Scopes& scopes)
{
    QStringList lists;
    for (const auto& screen : g.project.screens)
        for (const auto& field : screen->scrollForm->fields)
            if (field->kind() == ObjectKind::listBox)
                if (const auto& table = static_cast<const KListBox&>(*field).boundTable;
                    table && g.project.schema.table(*table))
                    lists.append(g.objectNames.value(field->id));
    if (lists.size() <= SwiftGenerator::listsPerStart) return;
    for (const QString& span : spanNames(lists, SwiftGenerator::listsPerStart))
        g.listStarts.append(claimName(scopes.model, {u"show"_qs + span, u"show"_qs + span + u"Lists"_qs}));
}

// The database: each table's rows with the loaders and counts named after it, then each row type's
// columns beside what the boards and the write-back add to it. Two columns whose names meet in one
// identifier are told apart by a number.
void nameTables(SwiftGenerator& g, Scopes& scopes)
{
    for (const auto& table : g.project.schema.tables) {
        if (g.tableProperties.contains(table.name)) continue;
        const QString property = SwiftGenerator::lowerCamel(table.name);
        const QString suffix = SwiftGenerator::upperCamel(table.name);
        const int attempt = claimFirstFree([&](int n) {
            const QString own = withNumber(property, n);
            const QString part = withNumber(suffix, n);
            NameClaim claim{{&scopes.database, own}, {&scopes.database, own + u"Total"_qs}};
            // What a table read from a file keeps of the reading and of the person's changes.
            for (const QString& kept : {u"Read"_qs, u"Carried"_qs, u"Changes"_qs})
                claim.append({&scopes.database, own + kept});
            for (const QString& verb : {u"load"_qs, u"decode"_qs, u"related"_qs, u"sorted"_qs,
                                        u"searching"_qs, u"baked"_qs, u"cells"_qs, u"kept"_qs})
                claim.append({&scopes.database, verb + part});
            return claim;
        });
        g.tableProperties.insert(table.name, withNumber(property, attempt));
        g.tableSuffixes.insert(table.name, withNumber(suffix, attempt));
    }
    for (const auto& table : g.project.schema.tables) {
        NameScope row{own(SwiftScope::row)};
        QHash<QString, QString> columns;
        for (const QString& name : table.columnNames())
            columns.insert(name, claimName(row, {SwiftGenerator::lowerCamel(name)}));
        g.columnProperties.insert(table.name, columns);
    }
}

// The holders of an observed class's values, when it has more than one holder's worth: each named
// by the first and last value it holds ("customersThroughOrders" of type "CustomersThroughOrdersTables").
void nameHolders(SwiftGenerator::Holders& holders, const QStringList& values, NameScope& members, NameScope& types,
                 const QString& kind, qsizetype perHolder)
{
    if (values.size() <= SwiftGenerator::membersPerHolder) return;
    for (const QString& span : spanNames(values, perHolder)) {
        holders.properties.append(claimName(members, {SwiftGenerator::lowerCamel(span), SwiftGenerator::lowerCamel(span) + kind}));
        holders.types.append(claimName(types, {span + kind}));
    }
}

// Variables: every variable, whatever its scope, then the functions that start a module's own and
// clear a screen's own; the settings; and the holders of the three observed classes.
void nameValues(SwiftGenerator& g, Scopes& scopes)
{
    const KelvasterProject& project = g.project;
    QStringList variables;
    for (const auto& variable : project.variables) {
        g.variableNames.insert(variable.id, claimName(scopes.variables, {SwiftGenerator::lowerCamel(variable.name)}));
        variables.append(variable.name);
    }
    for (const auto& module : project.modules)
        if (!ProjectVariable::inModule(module->id, project.variables).isEmpty())
            g.moduleStarts.insert(module->id,
                                  claimName(scopes.variables, {u"start"_qs + SwiftGenerator::upperCamel(module->name)}));
    for (const auto& screen : project.screens)
        if (std::ranges::any_of(project.variables, [&](const ProjectVariable& variable) {
                return variable.scope == VariableScope::screen(screen->id);
            }))
            g.clearFunctions.insert(screen->id,
                                    claimName(scopes.variables, {u"clear"_qs + g.screenBaseByID.value(screen->id)}));

    QStringList preferences;
    for (const auto& preference : project.preferences) {
        g.preferenceNames.append(claimName(scopes.settings, {SwiftGenerator::lowerCamel(preference.name)}));
        preferences.append(preference.name);
    }
    QStringList tables;
    for (const auto& table : project.schema.tables) tables.append(table.name);
    nameHolders(g.variableHolders, variables, scopes.variables, scopes.types, u"Variables"_qs,
                SwiftGenerator::membersPerHolder);
    nameHolders(g.settingHolders, preferences, scopes.settings, scopes.types, u"Settings"_qs,
                SwiftGenerator::membersPerHolder);
    nameHolders(g.tableHolders, tables, scopes.database, scopes.types, u"Tables"_qs, SwiftGenerator::tablesPerHolder);
    for (const QString& holder : g.tableHolders.properties)
        g.tableHolders.fillers.append(claimName(scopes.database, {u"fill"_qs + upperFirst(holder)}));
}

// The areas' cases and views, and the functions that each draw a group of the routes or the areas,
// named by the first and last of the group.
void nameAreasAndGroups(SwiftGenerator& g, Scopes& scopes)
{
    const KelvasterProject& project = g.project;
    for (const auto& area : project.areas)
        g.areaCases.insert(area->id, claimName(scopes.areas, {SwiftGenerator::lowerCamel(area->name)}));
    if (project.screens.size() > SwiftGenerator::routesPerGroup) {
        QStringList routes;
        for (const auto& screen : project.screens) routes.append(g.routeByID.value(screen->id));
        for (const QString& span : spanNames(routes, SwiftGenerator::routesPerGroup))
            g.routeViewGroups.append(claimName(scopes.functions, {u"screenViews"_qs + span}));
    }
    for (const auto& area : project.areas)
        g.areaViews.insert(area->id, claimName(scopes.functions, {g.areaCases.value(area->id) + u"AreaTabs"_qs}));
    if (project.areas.size() > SwiftGenerator::routesPerGroup) {
        QStringList cases;
        for (const auto& area : project.areas) cases.append(g.areaCases.value(area->id));
        for (const QString& span : spanNames(cases, SwiftGenerator::routesPerGroup))
            g.areaViewGroups.append(claimName(scopes.functions, {u"areaViews"_qs + span}));
    }
}

// The inputs of every module by name: one name is one parameter in every module that has it.
void nameInputs(SwiftGenerator& g, Scopes& scopes)
{
    for (const auto& module : g.project.modules)
        for (const auto& parameter : module->parameters)
            if (!g.inputNames.contains(parameter->name)) {
                const QString name = SwiftGenerator::lowerCamel(parameter->name);
                g.inputNames.insert(parameter->name, claimName(scopes.inputs, {name, name + u"Input"_qs}));
            }
}

} // namespace

void SwiftGenerator::nameEverything()
{
    Scopes scopes;
    nameTypes(*this, scopes);
    nameRoutesAndMethods(*this, scopes);
    for (const auto& screen : project.screens) nameScreenMembers(*this, *screen);
    nameScreenHelpers(*this, scopes);
    nameAllStepParts(*this, scopes);
    nameListStarts(*this, scopes);
    nameTables(*this, scopes);
    nameValues(*this, scopes);
    nameAreasAndGroups(*this, scopes);
    nameInputs(*this, scopes);
}

QString SwiftGenerator::screenBaseOf(const KScreen& screen) const
{
    if (const auto found = screenBaseByID.constFind(screen.id); found != screenBaseByID.cend()) return *found;
    return screenBase(screen.name);
}

QString SwiftGenerator::route(const KScreen& screen) const
{
    if (const auto found = routeByID.constFind(screen.id); found != routeByID.cend()) return *found;
    return routeCase(screen);
}

QString SwiftGenerator::extractionType(const KScreen& screen) const
{
    if (const auto found = extractionTypes.constFind(screen.id); found != extractionTypes.cend()) return *found;
    QString name = screen.name;
    if (name.startsWith(u"Screen"_qs)) name = name.mid(6);
    return upperCamel(name) + u"Extraction"_qs;
}

QString SwiftGenerator::objectName(const KelvasterObject& object) const
{
    if (const auto found = objectNames.constFind(object.id); found != objectNames.cend()) return *found;
    return lowerCamel(object.name);
}

QString SwiftGenerator::controlView(const KelvasterObject& object) const
{
    if (const auto found = controlViews.constFind(object.id); found != controlViews.cend()) return *found;
    return objectName(object) + u"View"_qs;
}

QString SwiftGenerator::controlRow(const KelvasterObject& object) const
{
    if (const auto found = controlRows.constFind(object.id); found != controlRows.cend()) return *found;
    return objectName(object) + u"Row"_qs;
}

QString SwiftGenerator::handlerMethod(const KelvasterObject& object, const EventHandler& handler) const
{
    if (const auto found = handlerMethods.constFind(&handler); found != handlerMethods.cend()) return *found;
    return lowerCamel(object.name) + upperCamel(rawText(handler.trigger));
}

QString SwiftGenerator::handlerMethod(const KelvasterObject& object, ActionTrigger trigger) const
{
    if (const EventHandlerPtr handler = object.handler(trigger)) return handlerMethod(object, *handler);
    return lowerCamel(object.name) + upperCamel(rawText(trigger));
}

QString SwiftGenerator::moduleMethod(const KelvaModule& module) const
{
    if (const auto found = moduleNames.constFind(module.id); found != moduleNames.cend()) return *found;
    return lowerCamel(module.name);
}

QString SwiftGenerator::moduleStart(const KelvaModule& module) const
{
    if (const auto found = moduleStarts.constFind(module.id); found != moduleStarts.cend()) return *found;
    return u"start"_qs + upperCamel(module.name);
}

QString SwiftGenerator::inputName(const QString& parameterName) const
{
    if (const auto found = inputNames.constFind(parameterName); found != inputNames.cend()) return *found;
    return lowerCamel(parameterName);
}

QString SwiftGenerator::inputLabel(const QString& parameterName) const
{
    return lowerCamel(parameterName);
}

QString SwiftGenerator::inputParameter(const QString& parameterName) const
{
    const QString label = inputLabel(parameterName);
    const QString name = inputName(parameterName);
    return (label == name ? name : label + u' ' + name) + u": String"_qs;
}

QString SwiftGenerator::variableProperty(const ProjectVariable& variable) const
{
    if (const auto found = variableNames.constFind(variable.id); found != variableNames.cend()) return *found;
    return lowerCamel(variable.name);
}

QString SwiftGenerator::variableNamed(const QString& name, const std::optional<QUuid>& stepID) const
{
    const StepPlace place = stepID ? stepPlaces.value(*stepID) : StepPlace{};
    if (const auto variable = ProjectVariable::named(name, place.screen, place.module, project.variables))
        return variableProperty(*variable);
    for (const auto& variable : project.variables)
        if (variable.name == name) return variableProperty(variable);
    return lowerCamel(name);
}

QString SwiftGenerator::preferenceProperty(const QString& preferenceName) const
{
    const auto& preferences = project.preferences;
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (qsizetype i = 0; i < preferences.size() && i < preferenceNames.size(); ++i)
            if (preferences.at(i).name.compare(preferenceName, sensitivity) == 0) return preferenceNames.at(i);
    return lowerCamel(preferenceName);
}

QString SwiftGenerator::preferenceProperty(const AppPreference& preference) const
{
    const auto& preferences = project.preferences;
    for (qsizetype i = 0; i < preferences.size() && i < preferenceNames.size(); ++i)
        if (preferences.at(i).id == preference.id && preferences.at(i).name == preference.name)
            return preferenceNames.at(i);
    return preferenceProperty(preference.name);
}

QString SwiftGenerator::areaCase(const AppArea& area) const
{
    if (const auto found = areaCases.constFind(area.id); found != areaCases.cend()) return *found;
    return lowerCamel(area.name);
}

QString SwiftGenerator::areaView(const AppArea& area) const
{
    if (const auto found = areaViews.constFind(area.id); found != areaViews.cend()) return *found;
    return areaCase(area) + u"AreaTabs"_qs;
}

QString SwiftGenerator::requireFunction(const KScreen& screen) const
{
    if (const auto found = requireFunctions.constFind(screen.id); found != requireFunctions.cend()) return *found;
    return u"require"_qs + screenBaseOf(screen);
}

QString SwiftGenerator::clearFunction(const KScreen& screen) const
{
    if (const auto found = clearFunctions.constFind(screen.id); found != clearFunctions.cend()) return *found;
    return u"clear"_qs + screenBaseOf(screen);
}

QString SwiftGenerator::tableSuffix(const QString& tableName) const
{
    if (const auto found = tableSuffixes.constFind(tableName); found != tableSuffixes.cend()) return *found;
    return upperCamel(tableName);
}

QString SwiftGenerator::ganttHeight(const KelvasterObject& gantt) const
{
    if (const auto found = ganttHeights.constFind(gantt.id); found != ganttHeights.cend()) return *found;
    const auto placed = objectsByID.constFind(gantt.id);
    const QString route = placed != objectsByID.cend() ? this->route(*placed->screen) : QString();
    return route + upperFirst(objectName(gantt)) + u"Height"_qs;
}

} // namespace kv
