/*
 * Builds a module with a fresh id and carries it to and from JSON, decode and encode using the
 * same keys so that what one writes the other reads back.
 */
#include "core/models/project/KelvaModule.h"

#include "core/values/JsonWriter.h"

namespace kv {

KelvaModule::KelvaModule(QString name) : id(QUuid::createUuid()), name(std::move(name)) {}

std::shared_ptr<KelvaModule> KelvaModule::decode(JsonReader& r)
{
    const QUuid id = r.uuidOrNew(u"id");
    auto module = std::make_shared<KelvaModule>(r.requiredString(u"name"));
    // Replaces the id the constructor has just made up, so a stored module keeps the identity by
    // which callModule steps refer to it.
    module->id = id;
    module->summary = r.string(u"summary");
    module->icon = r.string(u"icon", defaultIcon());
    module->parameters = r.objectList(u"parameters", ModuleParameter::decode);
    module->steps = ActionRule::decodeList(r, u"steps");
    module->homeScreenID = r.optUuid(u"homeScreenID");
    // Without a stored schedule the module keeps its default one.
    if (auto schedule = r.optObject(u"schedule", ModuleSchedule::decode)) module->schedule = *schedule;
    return module;
}

QJsonObject KelvaModule::encode() const
{
    JsonWriter w;
    w.set(u"id", id);
    w.set(u"name", name);
    w.set(u"summary", summary);
    w.set(u"icon", icon);
    w.setList(u"parameters", parameters, [](const ModuleParameterPtr& p) { return p->encode(); });
    w.set(u"steps", ActionRule::encodeList(steps));
    w.setIfPresent(u"homeScreenID", homeScreenID);
    w.set(u"schedule", schedule.encode());
    return w.take();
}

} // namespace kv
