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

} // namespace

void SwiftGenerator::nameEverything()
{
    Scopes scopes;

    // The file level: the app's entry, each screen's view, state and extraction form (and its file),
    // then each table's row type.
    appTypeName = claimName(scopes.types, {upperCamel(project.name) + u"App"_qs});
    for (const auto& screen : project.screens) {
        const QString base = screenBase(screen->name);
        const int attempt = claimFirstFree([&](int n) {
            const QString stem = withNumber(base, n);
            return NameClaim{{&scopes.types, stem + u"Screen"_qs},
                             {&scopes.types, stem + u"State"_qs},
                             {&scopes.screenFiles, (stem + u"Screen"_qs).toLower()}};
        });
        screenBaseByID.insert(screen->id, withNumber(base, attempt));
    }
    // The form an Extract step fills, named after the screen with only a leading "Screen" cut.
    for (const auto& screen : project.screens) {
        QString name = screen->name;
        if (name.startsWith(u"Screen"_qs)) name = name.mid(6);
        extractionTypes.insert(screen->id, claimName(scopes.types, {upperCamel(name) + u"Extraction"_qs}));
    }
    for (const auto& table : project.schema.tables) {
        if (rowTypes.contains(table.name)) continue;
        const QString row = rowTypeName(table.name);
        rowTypes.insert(table.name, claimName(scopes.types, {row, row + u"Row"_qs}));
    }

    // The app model and its routes: each screen's state (its route), the handlers' methods, the
    // modules, then what the generator adds for screens and controls.
    for (const auto& screen : project.screens) {
        const QString route = lowerCamel(screenBaseByID.value(screen->id));
        const QStringList candidates{route, route + u"Screen"_qs};
        const int attempt = claimFirstFree([&](int n) {
            const QString name = n < candidates.size() ? candidates.at(n) : withNumber(candidates.last(), n - 1);
            return NameClaim{{&scopes.model, name}, {&scopes.routes, name}};
        });
        routeByID.insert(screen->id,
                         attempt < candidates.size() ? candidates.at(attempt) : withNumber(candidates.last(), attempt - 1));
    }
    // A handler that asks first has its steps in a second method, named after the first.
    const auto claimHandlers = [&](const KelvasterObject& object) {
        for (const auto& handler : object.handlers) {
            const QString method = lowerCamel(object.name) + upperCamel(rawText(handler->trigger));
            const int attempt = claimFirstFree([&](int n) {
                return NameClaim{{&scopes.model, withNumber(method, n)},
                                 {&scopes.model, withNumber(method, n) + u"Confirmed"_qs}};
            });
            handlerMethods.insert(handler.get(), withNumber(method, attempt));
        }
    };
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects()) claimHandlers(*object);
    if (project.app) claimHandlers(*project.app);
    for (const auto& module : project.modules) {
        const QString method = lowerCamel(module->name);
        moduleNames.insert(module->id, claimName(scopes.model, {method, method + u"Flow"_qs}));
    }

    // Each screen's state: the controls of its form and its bar buttons, each with every member its
    // kind declares.
    for (const auto& screen : project.screens) {
        NameScope state{own(SwiftScope::screenState)};
        QList<KelvasterObjectPtr> holders = screen->scrollForm->fields;
        for (const auto& buttons : {screen->navigationBar->leftButtons, screen->navigationBar->rightButtons})
            for (const auto& button : buttons) holders.append(button);
        for (const auto& object : holders) {
            const QString stem = lowerCamel(object->name);
            const QStringList& suffixes = stateSuffixes(object->kind());
            const int attempt = claimFirstFree([&](int n) {
                NameClaim claim;
                for (const QString& suffix : suffixes) claim.append({&state, withNumber(stem, n) + suffix});
                return claim;
            });
            objectNames.insert(object->id, withNumber(stem, attempt));
        }
        // Each control of the form is drawn by a property of the screen's view of its own.
        NameScope view{own(SwiftScope::screenView)};
        for (const auto& field : screen->scrollForm->fields)
            controlViews.insert(field->id, claimName(view, {objectNames.value(field->id) + u"View"_qs}));
        for (const auto& field : screen->scrollForm->fields)
            if (field->kind() == ObjectKind::listBox)
                controlRows.insert(field->id, claimName(view, {objectNames.value(field->id) + u"Row"_qs}));
        for (const auto& field : screen->scrollForm->fields)
            if (field->kind() == ObjectKind::settingsList) {
                QStringList sections;
                QStringList rows;
                const auto shown = static_cast<const KSettingsList&>(*field).sections(project.preferences);
                for (qsizetype i = 0; i < shown.size(); ++i) {
                    sections.append(claimName(view, {objectNames.value(field->id) + u"Section"_qs + QString::number(i + 1)}));
                    for (qsizetype j = 0; j < shown.at(i).second.size(); ++j)
                        rows.append(claimName(view, {objectNames.value(field->id) + u"Setting"_qs + QString::number(rows.size() + 1)}));
                }
                controlSections.insert(field->id, sections);
                controlSettings.insert(field->id, rows);
            }
    }

    for (const auto& screen : project.screens) {
        const QString base = screenBaseByID.value(screen->id);
        const QString route = routeByID.value(screen->id);
        requireFunctions.insert(screen->id, claimName(scopes.model, {u"require"_qs + base}));
        for (const auto& field : screen->scrollForm->fields) {
            const QString stem = upperFirst(objectNames.value(field->id));
            if (field->kind() == ObjectKind::picker && static_cast<const KPicker&>(*field).takesOptionsFromTable()) {
                pickerTexts.insert(field->id, claimName(scopes.model, {route + stem + u"Text"_qs}));
                pickerOptions.insert(field->id, claimName(scopes.model, {route + stem + u"Options"_qs}));
            }
            if (field->kind() == ObjectKind::gantt)
                ganttHeights.insert(field->id, claimName(scopes.model, {route + stem + u"Height"_qs}));
        }
    }

    // The parts of the handlers' and the modules' long step lists, named after the method and numbered
    // through it.
    const auto claimParts = [&](const QString& method, const QList<ActionRulePtr>& top,
                                QHash<const ActionRule*, QString>& parts, int& number) {
        const auto walk = [&](const auto& self, const QList<ActionRulePtr>& steps) -> void {
            if (steps.size() > stepsPerPart)
                for (qsizetype first = 0; first < steps.size(); first += stepsPerPart) {
                    ++number;
                    parts.insert(steps.at(first).get(),
                                 claimName(scopes.model, {method + u"Part"_qs + QString::number(number),
                                                          method + u"Steps"_qs + QString::number(number)}));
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
    };
    const auto claimHandlerParts = [&](const KelvasterObject& object) {
        for (const auto& handler : object.handlers) {
            int number = 0;
            claimParts(handlerMethod(object, *handler), handler->steps, stepParts, number);
        }
    };
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects()) claimHandlerParts(*object);
    if (project.app) claimHandlerParts(*project.app);
    for (const auto& module : project.modules) {
        int number = 0;
        for (const auto& scope : moduleScopes(*module))
            claimParts(moduleMethod(*module), module->steps, moduleStepParts[module->id][scope->id], number);
    }

    qsizetype boundLists = 0;
    for (const auto& screen : project.screens)
        for (const auto& field : screen->scrollForm->fields)
            if (field->kind() == ObjectKind::listBox)
                if (const auto& table = static_cast<const KListBox&>(*field).boundTable; table && project.schema.table(*table))
                    ++boundLists;
    if (boundLists > listsPerStart)
        for (qsizetype first = 0; first < boundLists; first += listsPerStart)
            listStarts.append(claimName(scopes.model, {u"showTables"_qs + QString::number(listStarts.size() + 1)}));

    // The database: each table's rows with the loaders and counts named after it.
    for (const auto& table : project.schema.tables) {
        if (tableProperties.contains(table.name)) continue;
        const QString property = lowerCamel(table.name);
        const QString suffix = upperCamel(table.name);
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
        tableProperties.insert(table.name, withNumber(property, attempt));
        tableSuffixes.insert(table.name, withNumber(suffix, attempt));
    }

    // Each row type: its table's columns beside what the boards and the write-back add to it. Two
    // columns whose names meet in one identifier are told apart by a number.
    for (const auto& table : project.schema.tables) {
        NameScope row{own(SwiftScope::row)};
        QHash<QString, QString> columns;
        for (const QString& name : table.columnNames()) columns.insert(name, claimName(row, {lowerCamel(name)}));
        columnProperties.insert(table.name, columns);
    }

    // Variables: every variable, whatever its scope, then the functions that start a module's own
    // and clear a screen's own.
    for (const auto& variable : project.variables)
        variableNames.insert(variable.id, claimName(scopes.variables, {lowerCamel(variable.name)}));
    for (const auto& module : project.modules)
        if (!ProjectVariable::inModule(module->id, project.variables).isEmpty())
            moduleStarts.insert(module->id, claimName(scopes.variables, {u"start"_qs + upperCamel(module->name)}));
    for (const auto& screen : project.screens)
        if (std::ranges::any_of(project.variables, [&](const ProjectVariable& variable) {
                return variable.scope == VariableScope::screen(screen->id);
            }))
            clearFunctions.insert(screen->id,
                                  claimName(scopes.variables, {u"clear"_qs + screenBaseByID.value(screen->id)}));

    for (const auto& preference : project.preferences)
        preferenceNames.append(claimName(scopes.settings, {lowerCamel(preference.name)}));
    // The holders of the observed classes' values, when a class has more than one holder's worth.
    const auto claimHolders = [&](Holders& holders, qsizetype count, NameScope& members, const QString& property,
                                  const QString& type, qsizetype perHolder = membersPerHolder) {
        if (count <= membersPerHolder) return;
        for (qsizetype first = 0; first < count; first += perHolder) {
            const QString number = QString::number(holders.properties.size() + 1);
            holders.properties.append(claimName(members, {property + number}));
            holders.types.append(claimName(scopes.types, {type + number}));
        }
    };
    claimHolders(variableHolders, project.variables.size(), scopes.variables, u"held"_qs, u"VariablesHeld"_qs);
    claimHolders(settingHolders, project.preferences.size(), scopes.settings, u"held"_qs, u"SettingsHeld"_qs);
    claimHolders(tableHolders, project.schema.tables.size(), scopes.database, u"tables"_qs, u"DatabaseTables"_qs,
                 tablesPerHolder);
    for (qsizetype i = 0; i < tableHolders.properties.size(); ++i)
        tableHolders.fillers.append(claimName(scopes.database, {u"fillTables"_qs + QString::number(i + 1)}));
    for (const auto& area : project.areas) areaCases.insert(area->id, claimName(scopes.areas, {lowerCamel(area->name)}));
    if (project.screens.size() > routesPerGroup)
        for (qsizetype first = 0; first < project.screens.size(); first += routesPerGroup)
            routeViewGroups.append(claimName(scopes.functions, {u"screenViewGroup"_qs + QString::number(routeViewGroups.size() + 1)}));
    for (const auto& area : project.areas)
        areaViews.insert(area->id, claimName(scopes.functions, {areaCases.value(area->id) + u"AreaTabs"_qs}));
    if (project.areas.size() > routesPerGroup)
        for (qsizetype first = 0; first < project.areas.size(); first += routesPerGroup)
            areaViewGroups.append(claimName(scopes.functions, {u"areaViewGroup"_qs + QString::number(areaViewGroups.size() + 1)}));

    // The inputs of every module by name: one name is one parameter in every module that has it.
    for (const auto& module : project.modules)
        for (const auto& parameter : module->parameters)
            if (!inputNames.contains(parameter->name))
                inputNames.insert(parameter->name, claimName(scopes.inputs, {lowerCamel(parameter->name)}));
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
    return controlViews.value(object.id, objectName(object) + u"View"_qs);
}

QString SwiftGenerator::controlRow(const KelvasterObject& object) const
{
    return controlRows.value(object.id, objectName(object) + u"Row"_qs);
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
    return areaViews.value(area.id, areaCase(area) + u"AreaTabs"_qs);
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
