#include "analysis/SwiftGenerator.h"

#include "core/models/objects/KelvasterObjectFactory.h"

namespace kv {

SwiftGenerator::SwiftGenerator(const KelvasterProject& project) : project(project)
{
    for (const auto& screen : project.screens) {
        screenBaseByID.insert(screen->id, screenBase(screen->name));
        for (const auto& object : screen->allObjects())
            objectsByID.insert(object->id, Placed{object, screen});
    }

    for (const auto& table : project.schema.tables) {
        rowTypes.insert(table.name, rowTypeName(table.name));
        tableProperties.insert(table.name, lowerCamel(table.name));
        const QStringList names = table.columnNames();
        QStringList properties;
        properties.reserve(names.size());
        for (const auto& name : names)
            properties.append(lowerCamel(name));
        // Two columns whose names meet in one identifier are told apart by a number.
        properties = uniqued(properties);
        QHash<QString, QString> columns;
        for (qsizetype i = 0; i < names.size(); ++i)
            columns.insert(names.at(i), properties.at(i));
        columnProperties.insert(table.name, columns);
    }

    for (const auto& module : project.modules)
        moduleNames.insert(module->id, lowerCamel(module->name));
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

bool isTextField(ObjectKind kind)
{
    return kind == ObjectKind::textField || kind == ObjectKind::textArea;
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
    return kind == ObjectKind::slider || kind == ObjectKind::picker || isTextField(kind) ||
           kind == ObjectKind::listBox;
}

} // namespace

const SwiftGenerator::StepIndex& SwiftGenerator::stepIndex() const
{
    if (!index) {
        auto made = std::make_shared<StepIndex>();
        for (const auto& screen : project.screens)
            for (const auto& object : screen->allObjects())
                for (const auto& handler : object->handlers)
                    indexSteps(handler->steps, &screen->id, *made);
        for (const auto& module : project.modules)
            indexSteps(module->steps, nullptr, *made);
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
