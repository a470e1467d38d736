/*
 * Holds one tab's caption, icon and optional link to a screen, and carries them to and from JSON.
 */
#include "core/models/objects/KTabItem.h"

namespace kv {

KTabItem::KTabItem(QString name, QString caption)
    : KelvasterObject(std::move(name)), caption(std::move(caption))
{
}

std::shared_ptr<KTabItem> KTabItem::decode(JsonReader& r)
{
    // The caption is required, while the icon has a fallback and the link may be absent.
    auto item = std::make_shared<KTabItem>(QString(), r.requiredString(u"caption"));
    item->icon = r.string(u"icon", item->icon);
    item->linkedScreenID = r.optUuid(u"linkedScreenID");
    item->decodeBase(r);
    return item;
}

void KTabItem::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"caption", caption);
    w.set(u"icon", icon);
    w.setIfPresent(u"linkedScreenID", linkedScreenID);
}

} // namespace kv
