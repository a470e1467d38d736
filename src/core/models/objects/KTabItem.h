#pragma once

#include "core/models/objects/KelvasterObject.h"

namespace kv {

// One item of a tab bar; it opens the screen it is linked to.
class KTabItem : public KelvasterObject
{
public:
    KV_OBJECT_KIND(tabItem)

    QString caption;
    QString icon = u"square"_qs;
    std::optional<QUuid> linkedScreenID;

    KTabItem(QString name, QString caption);

    static std::shared_ptr<KTabItem> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
