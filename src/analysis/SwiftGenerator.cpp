#include "analysis/SwiftGenerator.h"

#include "core/models/objects/KDocument.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/ProjectWalk.h"
#include "core/models/records/FormColumns.h"

namespace kv {

SwiftGenerator::SwiftGenerator(const KelvasterProject& project) : project(project)
{
    for (const auto& screen : project.screens) {
        for (const auto& object : screen->allObjects())
            objectsByID.insert(object->id, Placed{object, screen});
        if (!screensByID.contains(screen->id)) screensByID.insert(screen->id, screen);
    }
    // The screens a module plays on come first: its steps are named once for each of them.
    findModuleScreens();
    nameEverything();
    scanSteps();
    findFormSteps();
    findFillSources();
    findCrossScreenReaders();
}

void SwiftGenerator::findCrossScreenReaders()
{
    const auto noteWatches = [this](const QList<ActionRulePtr>& steps) {
        for (const auto& step : flattenSteps(steps))
            if ((step->verb == ActionVerb::followMe || step->verb == ActionVerb::watchRadius) && step->targetObjectID)
                watchedMaps.insert(*step->targetObjectID);
    };
    walkScreenHandlers(project.screens, [&](const KScreenPtr&, const KelvasterObjectPtr&, const EventHandlerPtr& handler) {
        noteWatches(handler->steps);
    });
    for (const auto& module : project.modules) noteWatches(module->steps);
    for (const auto& screen : project.screens) {
        if (const auto filled = fillSources.constFind(screen->id); filled != fillSources.cend())
            screensFilledFrom[*filled].append(screen);
        for (const auto& field : screen->scrollForm->fields)
            if (field->kind() == ObjectKind::listBox)
                if (const auto table = boundTable(*field)) listsShowing[*table].append(field);
    }
}

void SwiftGenerator::findModuleScreens()
{
    // The screens each module is called from: by the screens' handlers, then passed on through the
    // modules that call it until nothing more is learnt.
    QHash<QUuid, QSet<QUuid>> callers;
    const auto calls = [](const QList<ActionRulePtr>& steps, const auto& visit) {
        for (const auto& step : flattenSteps(steps))
            if (step->verb == ActionVerb::callModule && step->moduleID) visit(*step->moduleID);
    };
    walkScreenHandlers(project.screens, [&](const KScreenPtr& screen, const KelvasterObjectPtr&, const EventHandlerPtr& handler) {
        calls(handler->steps, [&](const QUuid& called) { callers[called].insert(screen->id); });
    });
    for (bool learnt = true; learnt;) {
        learnt = false;
        for (const auto& module : project.modules)
            calls(module->steps, [&](const QUuid& called) {
                const QSet<QUuid> from = callers.value(module->id);
                QSet<QUuid>& into = callers[called];
                const qsizetype before = into.size();
                into.unite(from);
                learnt = learnt || into.size() != before;
            });
    }
    for (const auto& module : project.modules) {
        const QSet<QUuid> from = callers.value(module->id);
        QList<KScreenPtr> calling;
        for (const auto& screen : project.screens)
            if (from.contains(screen->id)) calling.append(screen);
        if (!calling.isEmpty()) moduleCallerScreens.insert(module->id, calling);
        KScreenPtr screen = calling.size() == 1 ? calling.first() : nullptr;
        if (!screen) screen = project.screen(module->homeScreenID);
        if (!screen && !project.screens.isEmpty()) screen = project.screens.first();
        if (screen) moduleScreens.insert(module->id, screen);
    }
}

KScreenPtr SwiftGenerator::moduleScreen(const KelvaModule& module) const
{
    return moduleScreens.value(module.id);
}

bool SwiftGenerator::writtenPerCaller(const KelvaModule& module) const
{
    return moduleCallerScreens.value(module.id).size() > 1;
}

bool SwiftGenerator::isCalledFrom(const KelvaModule& module, const KScreen& screen) const
{
    return std::ranges::any_of(moduleCallerScreens.value(module.id),
                               [&](const KScreenPtr& caller) { return caller->id == screen.id; });
}

QList<KScreenPtr> SwiftGenerator::moduleScopes(const KelvaModule& module) const
{
    QList<KScreenPtr> scopes = moduleCallerScreens.value(module.id);
    if (const KScreenPtr played = moduleScreen(module); played && !scopes.contains(played)) scopes.prepend(played);
    return scopes;
}

namespace {

bool formHoldsSlider(const KScreen* screen)
{
    if (!screen) return false;
    for (const auto& field : screen->scrollForm->fields)
        if (field->kind() == ObjectKind::slider) return true;
    return false;
}

// The first label of the screen's form, which a filled form shows its row's first cell in.
std::optional<QUuid> firstLabel(const KScreen* screen)
{
    if (!screen) return std::nullopt;
    for (const auto& field : screen->scrollForm->fields)
        if (field->kind() == ObjectKind::label) return field->id;
    return std::nullopt;
}

// The image views of the screen's form whose names call for one of the columns.
QList<QUuid> picturesNamingColumns(const KScreen* screen, const QStringList& columns)
{
    QList<QUuid> found;
    if (!screen || columns.isEmpty()) return found;
    for (const auto& field : screen->scrollForm->fields)
        if (field->kind() == ObjectKind::imageView && columnIndexForField(QString(), field->name, columns))
            found.append(field->id);
    return found;
}

// Every step of the scope with the screen whose object owns its handler (for a module's steps, the
// screen the module plays on).
struct ScopedStep
{
    ActionRulePtr step;
    const KScreen* screen;
};

void appendFlattened(const QList<ActionRulePtr>& steps, const KScreen* screen, QList<ScopedStep>& into)
{
    for (const auto& step : flattenSteps(steps))
        into.append({step, screen});
}

} // namespace

void SwiftGenerator::scanSteps()
{
    // The verb scan: modules first, then every handler of every screen, then the app object's own
    // handlers, read on the screen whose file carries them (the start screen, else the first).
    QList<ScopedStep> verbScope;
    for (const auto& module : project.modules) {
        const QList<KScreenPtr> scopes = moduleScopes(*module);
        if (scopes.isEmpty()) appendFlattened(module->steps, nullptr, verbScope);
        for (const auto& scope : scopes) appendFlattened(module->steps, scope.get(), verbScope);
    }
    walkScreenHandlers(project.screens, [&](const KScreenPtr& screen, const KelvasterObjectPtr&, const EventHandlerPtr& handler) {
        appendFlattened(handler->steps, screen.get(), verbScope);
        for (const auto& step : flattenSteps(handler->steps)) {
            handlerTriggers.insert(step->id, handler->trigger);
            stepPlaces.insert(step->id, StepPlace{screen->id, std::nullopt});
        }
    });
    for (const auto& module : project.modules) {
        const KScreenPtr played = moduleScreen(*module);
        for (const auto& step : flattenSteps(module->steps))
            stepPlaces.insert(step->id, StepPlace{played ? std::optional<QUuid>(played->id) : std::nullopt, module->id});
    }
    if (project.app) {
        KScreenPtr context = project.screen(project.startScreenID);
        if (!context && !project.screens.isEmpty()) context = project.screens.first();
        for (const auto& handler : std::as_const(project.app->handlers)) {
            appendFlattened(handler->steps, context.get(), verbScope);
            for (const auto& step : flattenSteps(handler->steps)) handlerTriggers.insert(step->id, handler->trigger);
        }
    }

    bool needsCalc = false;
    bool namesPaper = false;
    const KScreen* firstScreen = project.screens.isEmpty() ? nullptr : project.screens.first().get();
    // The columns of the table whose rows the step's control shows.
    const auto rowColumns = [this](const ActionRule& step) {
        const KelvasterObjectPtr control = object(step.targetObjectID);
        const auto table = control ? project.schema.table(boundTable(*control)) : std::nullopt;
        return table ? table->columnNames() : QStringList();
    };
    const auto classOf = [this](const QUuid& id) -> std::optional<ObjectKind> {
        const auto found = objectsByID.constFind(id);
        if (found == objectsByID.cend()) return std::nullopt;
        return found->object->kind();
    };
    StepReadScan reads;
    for (const auto& [step, screen] : verbScope) reads.stepsByID.insert(step->id, step.get());
    // A document that shows a cell of another control's selected row reads that selection.
    for (const Placed& placed : std::as_const(objectsByID))
        if (placed.object->kind() == ObjectKind::document)
            if (const auto& document = static_cast<const KDocument&>(*placed.object);
                document.source == KDocument::Source::column && document.sourceObjectID)
                stepSelectionReads.insert(*document.sourceObjectID);
    for (const auto& [step, screen] : verbScope) {
        noteStepReads(*step, screen, reads);
        const std::optional<QUuid>& target = step->targetObjectID;
        if (answersIntoControl(step->verb)) {
            if (target) writtenLabels.insert(*target);
            usesIntelligence = true;
            continue;
        }
        // A number the step takes from a value reference is read through Calc.
        static const QList<ActionVerb> readsANumber{ActionVerb::setValue, ActionVerb::zoomMap,
                                                    ActionVerb::searchPlaces, ActionVerb::watchRadius,
                                                    ActionVerb::explodeModel};
        if (step->valueRef && readsANumber.contains(step->verb)) needsCalc = true;
        // Every verb of places is written through the location board, as the exporter writes it.
        if (reachesPlaces(step->verb)) usesLocation = true;
        switch (step->verb) {
        case ActionVerb::saveRecord:
        case ActionVerb::updateRecord:
            // A slider's number goes into a text through Calc.
            if (formHoldsSlider(screen ? screen : firstScreen)) needsCalc = true;
            break;
        case ActionVerb::fillFormFromRow: {
            const KScreen* form = step->sourceObjectID ? this->screen(step->sourceObjectID).get() : nullptr;
            if (!form) form = screen ? screen : firstScreen;
            if (formHoldsSlider(form)) needsCalc = true;
            // The form's first label shows the row's first cell, so it holds that text at run time;
            // a picture named for a column of the row shows that cell's picture.
            if (const auto label = firstLabel(form)) writtenLabels.insert(*label);
            for (const QUuid& picture : picturesNamingColumns(form, rowColumns(*step)))
                photoImageViews.insert(picture);
            break;
        }
        case ActionVerb::copyValue:
            if (target) {
                writtenLabels.insert(*target);
                // A switch or a slider reads the copied text through Calc.
                const auto kind = classOf(*target);
                if (kind == ObjectKind::switchControl || kind == ObjectKind::slider) needsCalc = true;
            }
            break;
        case ActionVerb::addUp:
            // The column's cells are added up as numbers and the sum written as a text.
            needsCalc = true;
            [[fallthrough]];
        case ActionVerb::lookupValue:
        case ActionVerb::setText:
        case ActionVerb::fetchURL:
            if (target) {
                writtenLabels.insert(*target);
                const auto kind = classOf(*target);
                if (kind == ObjectKind::slider) needsCalc = true;
                if (kind == ObjectKind::imageView) photoImageViews.insert(*target);
            }
            break;
        case ActionVerb::calculate:
            needsCalc = true;
            if (target) {
                writtenLabels.insert(*target);
                if (classOf(*target) == ObjectKind::imageView) photoImageViews.insert(*target);
            }
            break;
        case ActionVerb::setEnabled:
            if (target) toggledEnabled.insert(*target);
            break;
        case ActionVerb::setVisible:
            if (target) toggledVisible.insert(*target);
            break;
        case ActionVerb::putTheTimeIn:
            if (target) writtenLabels.insert(*target);
            reachesTheClock = true;
            break;
        case ActionVerb::makeDocument:
            if (target) writtenLabels.insert(*target);
            usesPaper = true;
            if (step->paperName && !step->paperName->isEmpty()) namesPaper = true;
            break;
        case ActionVerb::useLocation:
        case ActionVerb::distanceTo:
        case ActionVerb::lookUpPlace:
            if (target) writtenLabels.insert(*target);
            break;
        case ActionVerb::scheduleReminder:
        case ActionVerb::cancelReminders:
            usesReminders = true;
            break;
        case ActionVerb::readTag:
            if (target) writtenLabels.insert(*target);
            usesNFC = true;
            break;
        case ActionVerb::extract: {
            // The form it fills: the screen it names, else the one it runs on, as the preview fills.
            const KScreenPtr named = this->screen(step->sourceObjectID);
            if (named) extractedForms.insert(named->id);
            else if (screen) extractedForms.insert(screen->id);
            usesIntelligence = true;
            break;
        }
        case ActionVerb::classify:
        case ActionVerb::findSimilar:
        case ActionVerb::dictate:
        case ActionVerb::speak:
            usesIntelligence = true;
            break;
        case ActionVerb::share:
        case ActionVerb::shareImage:
        case ActionVerb::shareFile:
        case ActionVerb::playHaptic:
        case ActionVerb::playSound:
            usesFeedback = true;
            break;
        case ActionVerb::pickPhoto:
            if (target) photoImageViews.insert(*target);
            usesSystemAccess = true;
            break;
        case ActionVerb::pickContact:
        case ActionVerb::addToCalendar:
        case ActionVerb::loadCalendar:
            usesSystemAccess = true;
            break;
        default:
            break;
        }
    }

    // The condition and sort scans: every screen's handlers, the modules, then the app object's
    // handlers.
    QList<ActionRulePtr> wideScope;
    walkStepLists(project, [&wideScope](const QList<ActionRulePtr>& steps) { flattenSteps(steps, wideScope); });

    // A variable, a module's input or a setting compared as a number is read through Calc.
    const auto comparesVariable = [](const ActionRulePtr& step) {
        const auto& condition = step->condition;
        return condition && (condition->variableName || condition->parameterName || condition->preferenceName) &&
               (condition->test == ActionCondition::Test::isGreater ||
                condition->test == ActionCondition::Test::isLess);
    };
    usesCalc = needsCalc || std::ranges::any_of(wideScope, comparesVariable);
    usesSheets = namesPaper && !project.papers.isEmpty();

    const bool cloudTable = std::ranges::any_of(project.schema.tables, [](const DatabaseTable& table) {
        return table.source.kind == TableSource::Kind::cloud;
    });
    usesCloud = project.appSettings.cloud.isOn && cloudTable;

    usesProgress =
        std::ranges::any_of(wideScope, [this](const ActionRulePtr& step) { return sortsFileTable(*step); });

    // The tables some step looks rows up in, searches or sorts: a table read from a file in windows
    // has a function for each of these only where a step calls it.
    for (const auto& step : wideScope) {
        if (step->verb == ActionVerb::loadRelated && step->targetTable) relatedTables.insert(*step->targetTable);
        if (step->verb == ActionVerb::filterList && step->targetTable) searchedTables.insert(*step->targetTable);
        if (step->verb == ActionVerb::sortList)
            if (const auto target = object(step->targetObjectID))
                if (const std::optional<QString> bound = boundTable(*target)) sortedTables.insert(*bound);
    }

    usesAreas = !project.areas.isEmpty() && !project.areaGrids().isEmpty();
}

bool SwiftGenerator::sortsFileTable(const ActionRule& step) const
{
    if (step.verb != ActionVerb::sortList || !step.targetObjectID) return false;
    KelvasterObjectPtr target;
    if (project.app && project.app->id == *step.targetObjectID) {
        target = project.app;
    } else {
        for (const auto& screen : project.screens) {
            for (const auto& object : screen->allObjects())
                if (object->id == *step.targetObjectID) {
                    target = object;
                    break;
                }
            if (target) break;
        }
    }
    if (!target) return false;
    const std::optional<QString> bound = boundTable(*target);
    if (!bound) return false;
    const auto table = project.schema.table(*bound);
    return table && table->source.kind == TableSource::Kind::file;
}

std::optional<QString> SwiftGenerator::formFillSource(const KScreen& screen) const
{
    const auto found = fillSources.constFind(screen.id);
    if (found == fillSources.cend()) return std::nullopt;
    return *found;
}

void SwiftGenerator::findFillSources()
{
    // Each screen keeps the first step that fills it, in the order formFillSource promises: the
    // screens' handlers (nested steps included), then the modules' top-level steps, where a step
    // that names no screen fills each screen that calls its module.
    const auto note = [this](const ActionRule& step, const std::optional<QUuid>& currentScreenID) {
        if (step.verb != ActionVerb::fillFormFromRow) return;
        const std::optional<QUuid> filled = step.sourceObjectID ? step.sourceObjectID : currentScreenID;
        if (!filled || fillSources.contains(*filled)) return;
        const auto placed = objectsByID.constFind(*filled);
        if (placed == objectsByID.cend() || !placed->screen || placed->screen->id != *filled) return;
        if (auto table = fillSource(step, currentScreenID, *placed->screen)) fillSources.insert(*filled, *table);
    };
    walkScreenHandlers(project.screens, [&](const KScreenPtr& owner, const KelvasterObjectPtr&,
                                            const EventHandlerPtr& handler) {
        for (const auto& step : flattenSteps(handler->steps))
            note(*step, owner->id);
    });
    for (const auto& module : project.modules)
        for (const auto& step : module->steps) {
            if (step->sourceObjectID) {
                note(*step, std::nullopt);
                continue;
            }
            for (const auto& caller : moduleCallerScreens.value(module->id))
                note(*step, caller->id);
        }
}

std::optional<QString> SwiftGenerator::fillSource(const ActionRule& step,
                                                  const std::optional<QUuid>& currentScreenID,
                                                  const KScreen& screen) const
{
    if (step.verb != ActionVerb::fillFormFromRow) return std::nullopt;
    const std::optional<QUuid> filled = step.sourceObjectID ? step.sourceObjectID : currentScreenID;
    if (!filled || *filled != screen.id) return std::nullopt;
    const KelvasterObjectPtr control = object(step.targetObjectID);
    if (!control) return std::nullopt;
    switch (control->kind()) {
    case ObjectKind::listBox:
    case ObjectKind::calendar:
    case ObjectKind::photoGrid:
    case ObjectKind::canvas:
    case ObjectKind::gantt:
    case ObjectKind::map:
        return boundTable(*control);
    default:
        return std::nullopt;
    }
}

QStringList SwiftGenerator::linesOnce(const QString& key, const std::function<QStringList()>& make) const
{
    {
        const std::lock_guard held(making.lock);
        if (const auto found = madeLines.constFind(key); found != madeLines.cend()) return *found;
    }
    // Made outside the lock, which the making may ask for again; two threads making the same lines
    // make them alike, and the first kept stays.
    QStringList lines = make();
    const std::lock_guard held(making.lock);
    if (const auto found = madeLines.constFind(key); found != madeLines.cend()) return *found;
    madeLines.insert(key, lines);
    return lines;
}

KScreenPtr SwiftGenerator::screen(const std::optional<QUuid>& id) const
{
    return id ? screensByID.value(*id) : nullptr;
}

KelvasterObjectPtr SwiftGenerator::object(const std::optional<QUuid>& id) const
{
    if (!id) return nullptr;
    const auto found = objectsByID.constFind(*id);
    return found == objectsByID.cend() ? nullptr : found->object;
}

namespace {

void indexSteps(const QList<ActionRulePtr>& steps, const QUuid* ownerScreen, SwiftGenerator::StepIndex& index)
{
    for (const auto& step : steps) {
        if (step->verb == ActionVerb::choose)
            for (const auto& arm : step->thenSteps)
                index.arms.insert(arm.get());
        // A form filled without naming its screen is the form of the screen the handler sits on;
        // module steps fill no form of their own.
        if (step->verb == ActionVerb::fillFormFromRow) {
            if (step->sourceObjectID && ownerScreen)
                index.filledForms.insert(*step->sourceObjectID);
            else if (ownerScreen)
                index.filledForms.insert(*ownerScreen);
        }
        indexSteps(step->thenSteps, ownerScreen, index);
        indexSteps(step->elseSteps, ownerScreen, index);
    }
}

// Whether the generated code can read the object's current value as text.
bool hasTextValue(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
    case ObjectKind::label:
    case ObjectKind::picker:
    case ObjectKind::switchControl:
    case ObjectKind::slider:
    case ObjectKind::calendar:
    case ObjectKind::datePicker:
    case ObjectKind::document:
    case ObjectKind::map:
        return true;
    default:
        return false;
    }
}

// Whether the generated code can read the object's current value as a number.
bool hasNumberValue(ObjectKind kind)
{
    return kind == ObjectKind::slider || kind == ObjectKind::picker || isTextEntry(kind) ||
           kind == ObjectKind::listBox;
}

} // namespace

const SwiftGenerator::StepIndex& SwiftGenerator::stepIndex() const
{
    const std::lock_guard held(making.lock);
    if (!index) {
        auto made = std::make_shared<StepIndex>();
        walkScreenHandlers(project.screens, [&](const KScreenPtr& screen, const KelvasterObjectPtr&, const EventHandlerPtr& handler) {
            indexSteps(handler->steps, &screen->id, *made);
        });
        for (const auto& module : project.modules) {
            const QList<KScreenPtr> scopes = moduleScopes(*module);
            if (scopes.isEmpty()) indexSteps(module->steps, nullptr, *made);
            for (const auto& scope : scopes) indexSteps(module->steps, &scope->id, *made);
        }
        // The app's own handlers hold arms too; they fill no form of a screen of their own.
        if (project.app)
            for (const auto& handler : std::as_const(project.app->handlers))
                indexSteps(handler->steps, nullptr, *made);
        index = std::move(made);
    }
    return *index;
}

bool SwiftGenerator::hasConditionTest(const ActionCondition& condition) const
{
    if (condition.variableName) {
        for (const auto& variable : project.variables)
            if (variable.name == *condition.variableName) return true;
    }
    // A module's input and a setting are texts: every test can be asked of them.
    if (condition.parameterName || condition.preferenceName) return true;
    const KelvasterObjectPtr subject = object(condition.subjectObjectID);
    if (!subject) return false;

    // A column of the subject's selected row, when its bound table has such a column.
    if (condition.column) {
        if (const auto table = project.schema.table(boundTable(*subject))) {
            for (const auto& name : table->columnNames())
                if (name.compare(*condition.column, Qt::CaseInsensitive) == 0) return true;
        }
    }

    const ObjectKind kind = subject->kind();
    using Test = ActionCondition::Test;
    switch (condition.test) {
    case Test::isEmpty:
    case Test::isNotEmpty:
    case Test::equals:
    case Test::notEquals:
    case Test::contains:
        return hasTextValue(kind);
    case Test::isOn:
    case Test::isOff:
        return kind == ObjectKind::switchControl;
    case Test::isGreater:
    case Test::isLess:
        return hasNumberValue(kind);
    case Test::hasSelection:
    case Test::hasNoSelection:
        return kind == ObjectKind::listBox;
    }
    return false;
}

} // namespace kv
