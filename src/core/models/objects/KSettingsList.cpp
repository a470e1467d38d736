/*
 * Picks the preferences that belong to the list's chosen groups and leaves the grouping itself to
 * AppPreference, and reads and writes the group names as JSON.
 */
#include "core/models/objects/KSettingsList.h"

#include "core/models/project/AppPreference.h"

namespace kv {

KSettingsList::KSettingsList(QString name, QStringList groups)
    : KelvasterObject(std::move(name)), groups(std::move(groups))
{
}

QList<std::pair<QString, QList<AppPreference>>>
KSettingsList::sections(const QList<AppPreference>& preferences) const
{
    // No chosen groups means no filter, not an empty list.
    if (groups.isEmpty()) return AppPreference::grouped(preferences);
    QList<AppPreference> kept;
    // The preferences are walked, not the group names, so the kept ones stay in the order given
    // and a repeated group name adds nothing twice.
    for (const AppPreference& preference : preferences)
        if (groups.contains(preference.group, Qt::CaseSensitive)) kept.append(preference);
    return AppPreference::grouped(kept);
}

std::shared_ptr<KSettingsList> KSettingsList::decode(JsonReader& r)
{
    auto list = std::make_shared<KSettingsList>(QString());
    list->groups = r.stringList(u"groups");
    list->decodeBase(r);
    return list;
}

void KSettingsList::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"groups", groups);
}

} // namespace kv
