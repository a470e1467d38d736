/*
 * Builds a divider and reads one from JSON, where decodeBase does all the reading.
 */
#include "core/models/objects/KDivider.h"

namespace kv {

KDivider::KDivider(QString name) : KelvasterObject(std::move(name)) {}

std::shared_ptr<KDivider> KDivider::decode(JsonReader& r)
{
    auto divider = std::make_shared<KDivider>(QString());
    divider->decodeBase(r);
    return divider;
}

} // namespace kv
