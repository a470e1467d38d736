/*
 * Stores the height of a blank stretch as given, with no lower bound, and carries it to and from
 * JSON with the base fields.
 */
#include "core/models/objects/KSpacer.h"

namespace kv {

KSpacer::KSpacer(QString name) : KelvasterObject(std::move(name)) {}

KSpacer::KSpacer(QString name, double height) : KelvasterObject(std::move(name)), height(height) {}

std::shared_ptr<KSpacer> KSpacer::decode(JsonReader& r)
{
    auto spacer = std::make_shared<KSpacer>(QString());
    // The height set in the class serves as the fallback.
    spacer->height = r.number(u"height", spacer->height);
    spacer->decodeBase(r);
    return spacer;
}

void KSpacer::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"height", height);
}

} // namespace kv
