/*
 * Creates, stores and hashes the tabs of an area, using the same caption and icon for a new tab as
 * for one read without them.
 */
#include "core/models/project/AreaTab.h"

#include "core/values/JsonWriter.h"

namespace kv {

namespace {
const QString defaultCaption = u"Tab"_qs;
} // namespace

QString AreaTab::defaultIcon()
{
    return u"square"_qs;
}

AreaTab AreaTab::fresh()
{
    return AreaTab{QUuid::createUuid(), defaultCaption, defaultIcon(), std::nullopt};
}

AreaTab AreaTab::decode(JsonReader& reader)
{
    AreaTab tab;
    tab.id = reader.uuidOrNew(u"id");
    tab.caption = reader.string(u"caption", defaultCaption);
    tab.icon = reader.string(u"icon", defaultIcon());
    tab.screenID = reader.optUuid(u"screenID");
    return tab;
}

QJsonObject AreaTab::encode() const
{
    JsonWriter writer;
    writer.set(u"id", id);
    writer.set(u"caption", caption);
    writer.set(u"icon", icon);
    writer.setIfPresent(u"screenID", screenID);
    return writer.take();
}

size_t qHash(const AreaTab& tab, size_t seed)
{
    // Whether a screen is chosen is hashed beside its id, so no screen and a null id feed
    // different values although both end in QUuid().
    return qHashMulti(seed, tab.id, tab.caption, tab.icon, tab.screenID.has_value(),
                      tab.screenID.value_or(QUuid()));
}

} // namespace kv
