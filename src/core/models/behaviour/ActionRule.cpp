/*
 * Creates, copies, searches and serialises the steps of a handler, which form a tree through
 * thenSteps and elseSteps. Reading recurses through decode and decodeList, writing through
 * encodeFields and writeList, and copying and searching walk the same two lists. Code that adds
 * another nested list has to extend all of these walks. The lists are expected to hold no null
 * pointers, since the steps are used unchecked.
 */
#include "core/models/behaviour/ActionRule.h"

#include "core/values/JsonWriter.h"

namespace kv {

ActionRule::ActionRule(ActionVerb verb) : id(QUuid::createUuid()), verb(verb) {}

ActionRulePtr ActionRule::copy() const
{
    // The copy constructor duplicates the pointers, so at this point the new step still shares its
    // condition and nested steps with the original. The lines below replace them one by one.
    // Writing through the lists detaches them first, so the original's lists keep their own steps.
    auto step = std::make_shared<ActionRule>(*this);
    step->id = QUuid::createUuid();
    step->condition = condition ? condition->copy() : nullptr;
    for (auto& nested : step->thenSteps)
        nested = nested->copy();
    for (auto& nested : step->elseSteps)
        nested = nested->copy();
    return step;
}

// The pointer leads into this step: writing through it changes the step, and it must not outlive
// the step. Callers have to check for null before using it.
std::optional<QUuid>* ActionRule::idField(StepField field)
{
    switch (field) {
    case StepField::targetObjectID:
        return &targetObjectID;
    case StepField::sourceObjectID:
        return &sourceObjectID;
    case StepField::areaID:
        return &areaID;
    case StepField::moduleID:
        return &moduleID;
    default:
        return nullptr;
    }
}

// stringValue is no case here because it is a plain QString, not an optional one.
std::optional<QString>* ActionRule::optionalTextField(StepField field)
{
    switch (field) {
    case StepField::targetTable:
        return &targetTable;
    case StepField::columnName:
        return &columnName;
    case StepField::resultColumn:
        return &resultColumn;
    case StepField::targetPreference:
        return &targetPreference;
    case StepField::place:
        return &place;
    case StepField::option:
        return &option;
    case StepField::paperName:
        return &paperName;
    default:
        return nullptr;
    }
}

ActionRulePtr ActionRule::decode(JsonReader& r)
{
    // Keys are read in a fixed order so that the first failure reported is always the same one.
    QUuid id = r.uuidOrNew(u"id");
    // The verb is read before the step exists because the constructor needs it. The id the
    // constructor makes is then replaced by the one read above.
    const ActionVerb verb = r.requiredEnum(u"verb", ActionVerb::openScreen);
    auto step = std::make_shared<ActionRule>(verb);
    step->id = id;
    step->targetObjectID = r.optUuid(u"targetObjectID");
    step->sourceObjectID = r.optUuid(u"sourceObjectID");
    step->targetTable = r.optString(u"targetTable");
    step->stringValue = r.string(u"stringValue");
    // The fallbacks are the step's own starting values (true here, 0 for numberValue, false for
    // confirms), so they are defined once, in the class.
    step->boolValue = r.boolean(u"boolValue", step->boolValue);
    step->numberValue = r.number(u"numberValue", step->numberValue);
    // The condition is a pointer whose null already means none, so the optional is unwrapped;
    // valueRef and position are optionals themselves and take the result directly.
    if (auto condition = r.optObject(u"condition", ActionCondition::decode)) step->condition = *condition;
    step->valueRef = r.optObject(u"valueRef", ValueRef::decode);
    step->position = r.optObject(u"position", WirePosition::decode);
    step->columnName = r.optString(u"columnName");
    step->resultColumn = r.optString(u"resultColumn");
    step->targetPreference = r.optString(u"targetPreference");
    step->option = r.optString(u"option");
    step->paperName = r.optString(u"paperName");
    step->place = r.optString(u"place");
    step->thenSteps = decodeList(r, u"thenSteps");
    step->elseSteps = decodeList(r, u"elseSteps");
    step->areaID = r.optUuid(u"areaID");
    step->moduleID = r.optUuid(u"moduleID");
    step->arguments = r.objectMap(u"arguments", ModuleArgument::decode);
    step->confirms = r.boolean(u"confirms", step->confirms);
    return step;
}

QList<ActionRulePtr> ActionRule::decodeList(JsonReader& r, QStringView key)
{
    return r.objectList(key, ActionRule::decode);
}

QJsonArray ActionRule::encodeList(const QList<ActionRulePtr>& steps)
{
    QJsonArray array;
    for (const auto& step : steps)
        array.append(step->encode());
    return array;
}

void ActionRule::writeList(JsonWriter& w, QStringView key, const QList<ActionRulePtr>& steps,
                           const QJsonArray& after)
{
    w.setObjectList(key, steps, [](JsonWriter& sw, const ActionRulePtr& step) { step->encodeFields(sw); }, after);
}

QJsonObject ActionRule::encode() const
{
    JsonWriter w;
    encodeFields(w);
    return w.take();
}

// Shared by encode, which wraps it in a writer of its own, and by writeList, which calls it for a
// nested step, so a step is written alike at the top and at depth.
void ActionRule::encodeFields(JsonWriter& w) const
{
    w.set(u"id", id);
    w.set(u"verb", verb);
    w.setIfPresent(u"targetObjectID", targetObjectID);
    w.setIfPresent(u"sourceObjectID", sourceObjectID);
    w.setIfPresent(u"targetTable", targetTable);
    w.set(u"stringValue", stringValue);
    w.set(u"boolValue", boolValue);
    w.set(u"numberValue", numberValue);
    if (condition) w.set(u"condition", condition->encode());
    if (valueRef) w.set(u"valueRef", valueRef->encode());
    if (position) w.set(u"position", position->encode());
    w.setIfPresent(u"columnName", columnName);
    w.setIfPresent(u"targetPreference", targetPreference);
    w.setIfPresent(u"areaID", areaID);
    w.setIfPresent(u"moduleID", moduleID);
    // Unlike the optional fields, the arguments are written even when there are none, as an empty
    // object.
    QJsonObject args;
    for (auto it = arguments.begin(); it != arguments.end(); ++it)
        args.insert(it.key(), it.value().encode());
    w.set(u"arguments", args);
    w.set(u"confirms", confirms);
    w.setIfPresent(u"resultColumn", resultColumn);
    w.setIfPresent(u"option", option);
    w.setIfPresent(u"place", place);
    w.setIfPresent(u"paperName", paperName);
    writeList(w, u"thenSteps", thenSteps);
    writeList(w, u"elseSteps", elseSteps);
}

ActionRulePtr findStep(const QList<ActionRulePtr>& steps, const QUuid& id)
{
    for (const auto& step : steps) {
        // With a step A holding B under then and C under else, followed by D, the order tried is
        // A, B, C, D. If two steps had the same id, the earlier one in that order would be
        // returned. An empty list ends the recursion.
        if (step->id == id) return step;
        if (auto found = findStep(step->thenSteps, id)) return found;
        if (auto found = findStep(step->elseSteps, id)) return found;
    }
    return nullptr;
}

} // namespace kv
