/*
 * Holds a tab bar's items and the index of the selected one, and carries them to and from JSON.
 * The index is not checked when set or read, so selectedItem tests it at each call.
 */
#include "core/models/objects/KTabBar.h"

namespace kv {

KTabBar::KTabBar(QString name, QList<std::shared_ptr<KTabItem>> items)
    : KelvasterObject(std::move(name)), items(std::move(items))
{
}

KTabBar::KTabBar(QString name, qint64 selectedIndex, QList<std::shared_ptr<KTabItem>> items)
    : KelvasterObject(std::move(name)), selectedIndex(selectedIndex), items(std::move(items))
{
}

std::shared_ptr<KTabItem> KTabBar::selectedItem() const
{
    // This also covers a bar without items, where even the default index 0 is outside.
    if (selectedIndex < 0 || selectedIndex >= items.size()) return nullptr;
    return items.at(selectedIndex);
}

std::shared_ptr<KTabBar> KTabBar::decode(JsonReader& r)
{
    auto bar = std::make_shared<KTabBar>(QString(), r.objectList(u"items", KTabItem::decode));
    bar->selectedIndex = r.integer(u"selectedIndex", bar->selectedIndex);
    bar->decodeBase(r);
    return bar;
}

void KTabBar::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"selectedIndex", selectedIndex);
    w.setObjectList(u"items", items, [](JsonWriter& iw, const std::shared_ptr<KTabItem>& i) { i->encodeFields(iw); });
}

} // namespace kv
