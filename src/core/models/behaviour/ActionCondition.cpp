/*
 * Builds step conditions, copies them and carries them to and from JSON. decode starts from a
 * default condition and fills its seven fields by key, and encode writes the same seven keys, so a
 * field added to one side must be added to the other or it is lost on a round trip.
 */
#include "core/models/behaviour/ActionCondition.h"

#include "core/values/JsonWriter.h"

namespace kv {

ActionCondition::ActionCondition(std::optional<QUuid> subject, Test test, QString value,
                                 std::optional<QString> column, std::optional<QString> variableName)
    : subjectObjectID(subject), test(test), value(std::move(value)), column(std::move(column)),
      variableName(std::move(variableName))
{
}

std::shared_ptr<ActionCondition> ActionCondition::copy() const
{
    // The members are plain values, so the copy constructor already yields an independent
    // condition; a pointer member would need its own copying here.
    return std::make_shared<ActionCondition>(*this);
}

std::shared_ptr<ActionCondition> ActionCondition::decode(JsonReader& r)
{
    // Starts from the default constructor because the five-argument one has no place for
    // parameterName and preferenceName.
    auto condition = std::make_shared<ActionCondition>();
    condition->subjectObjectID = r.optUuid(u"subjectObjectID");
    condition->test = r.requiredEnum(u"test", Test::isEmpty);
    condition->value = r.requiredString(u"value");
    condition->column = r.optString(u"column");
    condition->variableName = r.optString(u"variableName");
    condition->parameterName = r.optString(u"parameterName");
    condition->preferenceName = r.optString(u"preferenceName");
    return condition;
}

QJsonObject ActionCondition::encode() const
{
    JsonWriter w;
    w.setIfPresent(u"subjectObjectID", subjectObjectID);
    w.set(u"test", test);
    w.set(u"value", value);
    w.setIfPresent(u"column", column);
    w.setIfPresent(u"variableName", variableName);
    w.setIfPresent(u"parameterName", parameterName);
    w.setIfPresent(u"preferenceName", preferenceName);
    return w.take();
}

} // namespace kv
