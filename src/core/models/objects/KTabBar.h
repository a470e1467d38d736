#pragma once

#include "core/models/objects/KTabItem.h"

namespace kv {

// The bar at the bottom of a screen. The selected index is carried as given, even outside the items.
class KTabBar : public KelvasterObject
{
public:
    KV_OBJECT_KIND(tabBar)

    qint64 selectedIndex = 0;
    QList<std::shared_ptr<KTabItem>> items;

    KTabBar(QString name, QList<std::shared_ptr<KTabItem>> items);
    KTabBar(QString name, qint64 selectedIndex, QList<std::shared_ptr<KTabItem>> items);

    // The selected item, or none when the index lies outside the items.
    std::shared_ptr<KTabItem> selectedItem() const;

    static std::shared_ptr<KTabBar> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
