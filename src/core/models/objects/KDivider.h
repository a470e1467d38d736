#pragma once

#include "core/models/objects/KelvasterObject.h"

namespace kv {

// A thin line between form fields; nothing of its own beyond the base.
class KDivider : public KelvasterObject
{
public:
    KV_OBJECT_KIND(divider)

    explicit KDivider(QString name);

    static std::shared_ptr<KDivider> decode(JsonReader& reader);
};

} // namespace kv
