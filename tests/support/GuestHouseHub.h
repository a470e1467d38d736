#pragma once

// A guest house app with a hub in front, where an app test reaches beyond a control: Screen1 holds
// the area grid of the areas Bookings and Services; ScreenBookings a button that adds to the
// calendar and the label LabelState ("Rock'n'Roll Club"), which the app's handlers set to "Away"
// when it is put away and to "Back again" when it comes back; ScreenServices nothing.

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/project/KelvasterProject.h"
#include "support/ProjectFixtures.h"

namespace kv::test {

inline KelvasterProjectPtr guestHouseWithHub()
{
    const KScreenPtr hub = KScreen::make(u"Screen1"_qs, u"Welcome"_qs);
    const KScreenPtr bookings = KScreen::make(u"ScreenBookings"_qs, u"Bookings"_qs);
    const KScreenPtr services = KScreen::make(u"ScreenServices"_qs, u"Services"_qs);
    place<KAreaGrid>(hub, u"AreaGrid1"_qs);
    place<KButton>(bookings, u"ButtonAdd"_qs, u"Add to calendar"_qs)
        ->setHandler(EventHandler::make(ActionTrigger::tapped, {ActionRule::make(ActionVerb::addToCalendar)}));
    const auto state = place<KLabel>(bookings, u"LabelState"_qs, u"Rock'n'Roll Club"_qs);
    KelvasterProject::Parts parts;
    parts.screens = {hub, bookings, services};
    parts.startScreenID = hub->id;
    parts.areas = {areaShowing(u"Bookings"_qs, bookings), areaShowing(u"Services"_qs, services)};
    auto project = KelvasterProject::make(u"Guests"_qs, u"com.example.guests"_qs, parts);
    for (const auto& [trigger, text] :
         {std::pair{ActionTrigger::putAway, u"Away"_qs}, std::pair{ActionTrigger::cameBack, u"Back again"_qs}}) {
        auto write = ActionRule::make(ActionVerb::setText);
        write->targetObjectID = state->id;
        write->stringValue = text;
        project->app->setHandler(EventHandler::make(trigger, {write}));
    }
    return project;
}

} // namespace kv::test
