#pragma once

#include "core/models/objects/KelvasterObject.h"

namespace kv {

// Empty space of a set height.
class KSpacer : public KelvasterObject
{
public:
    KV_OBJECT_KIND(spacer)

    double height = 24;

    explicit KSpacer(QString name);
    KSpacer(QString name, double height);

    static std::shared_ptr<KSpacer> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
