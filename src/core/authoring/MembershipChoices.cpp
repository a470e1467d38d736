/*
 * Offers the project's areas to an area grid, or its preference groups to a settings list, as
 * entries to switch on and off. An empty stored list stands for all of them, a rule that choices()
 * and header() both follow. The key of a choice is what setShown() takes back to identify the
 * entry. Objects of other kinds get no choices and an empty header, and are left unchanged.
 */
#include "core/authoring/MembershipChoices.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/AppPreference.h"
#include "core/models/project/KelvasterProject.h"

namespace kv::MembershipChoices {

namespace {

QList<QUuid> membershipAreaIDs(const KelvasterProject& project)
{
    QList<QUuid> ids;
    for (const auto& area : project.areas)
        ids.append(area->id);
    return ids;
}

QStringList membershipGroupNames(const KelvasterProject& project)
{
    QStringList names;
    for (const auto& [name, preferences] : AppPreference::grouped(project.preferences))
        names.append(name);
    return names;
}

// QUuid::fromString accepts this form without braces and in upper case, so setShown() can turn the
// key back into the id.
QString membershipIDText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

QList<Choice> choices(const KelvasterProject& project, const KelvasterObject& object)
{
    QList<Choice> result;
    if (object.kind() == ObjectKind::areaGrid) {
        const auto& stored = static_cast<const KAreaGrid&>(object).areaIDs;
        // With areas A, B and C, an empty stored list marks all three as shown, while a list
        // holding only B marks just B.
        for (const auto& area : project.areas)
            result.append({membershipIDText(area->id), area->name, stored.isEmpty() || stored.contains(area->id)});
    } else if (object.kind() == ObjectKind::settingsList) {
        const auto& stored = static_cast<const KSettingsList&>(object).groups;
        // The group without a name keeps its empty text as the key; "(no group)" is only its title
        // and must not be passed to setShown().
        for (const QString& name : membershipGroupNames(project))
            result.append({name, name.isEmpty() ? u"(no group)"_qs : name, stored.isEmpty() || stored.contains(name)});
    }
    return result;
}

QString header(const KelvasterObject& object)
{
    if (object.kind() == ObjectKind::areaGrid)
        return static_cast<const KAreaGrid&>(object).areaIDs.isEmpty() ? u"Every area"_qs : u"Chosen areas"_qs;
    if (object.kind() == ObjectKind::settingsList)
        return static_cast<const KSettingsList&>(object).groups.isEmpty() ? u"Every group"_qs : u"Chosen groups"_qs;
    return {};
}

bool setShown(const KelvasterProject& project, KelvasterObject& object, const QString& key, bool on)
{
    if (object.kind() == ObjectKind::areaGrid) {
        auto& grid = static_cast<KAreaGrid&>(object);
        // The full list goes along because an empty stored list does not say which areas remain
        // when one is switched off.
        grid.areaIDs = switched(grid.areaIDs, membershipAreaIDs(project), QUuid::fromString(key), on);
        return true;
    }
    if (object.kind() == ObjectKind::settingsList) {
        auto& list = static_cast<KSettingsList&>(object);
        list.groups = switched<QString>(list.groups, membershipGroupNames(project), key, on);
        return true;
    }
    // False means the object's kind has no memberships; true does not promise that the stored list
    // changed.
    return false;
}

} // namespace kv::MembershipChoices
