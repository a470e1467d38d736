#pragma once

// What the pieces of the contacts demo's builder share: its screens, its modules and the object
// look-up the handlers use.

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvaModule.h"

#include <QHash>

namespace kv::SampleProjectParts {

struct Screens
{
    QList<KScreenPtr> inProjectOrder;
    QHash<QString, KelvasterObjectPtr> objects; // every object of every screen, by name

    QUuid id(const QString& name) const;
    KelvasterObjectPtr object(const QString& name) const;
};

// The 14 screens with their objects, tab bars and the handler made alongside them.
Screens makeScreens();

struct Modules
{
    KelvaModulePtr openContact;
    KelvaModulePtr openCompany;
    KelvaModulePtr saveContact;
    KelvaModulePtr saveAppointment;
};

Modules makeModules(const Screens& screens);

// The handlers attached once the project exists.
void attachHandlers(const Screens& screens, const Modules& modules);

// Step helpers shared by the module and handler builders.
ActionRulePtr step(ActionVerb verb, std::optional<QUuid> target = {}, std::optional<QString> table = {});
ValueRef objectValue(const QUuid& objectID, ValueRef::Property property = ValueRef::Property::text);
ActionConditionPtr onlyIf(const QUuid& subject, ActionCondition::Test test);
// The footer of the contacts list: how many contacts the list shows.
ActionRulePtr contactCount(const Screens& screens);
// The rows of the table whose Contact column holds what the control shows, into the list.
ActionRulePtr loadRelated(const Screens& screens, const QString& list, const QString& table,
                          const QString& matchedBy);

} // namespace kv::SampleProjectParts
