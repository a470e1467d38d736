/*
 * Declares an on/off control that adds a value and a caption to the base object and carries them
 * to and from JSON.
 */
#pragma once

#include "core/models/objects/KelvasterObject.h"

namespace kv {

// An on/off flag with a title.
class KSwitch : public KelvasterObject
{
public:
    KV_OBJECT_KIND(switchControl)

    bool value = false;
    QString caption;

    KSwitch(QString name, QString caption);
    KSwitch(QString name, QString caption, bool value);

    static std::shared_ptr<KSwitch> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
