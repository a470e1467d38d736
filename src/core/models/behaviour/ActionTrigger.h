#pragma once

#include "core/values/EnumTable.h"

#include <algorithm>

namespace kv {

// The events a handler can answer. The declaration order is the order of an object's handlers
// and of every list that offers all triggers.
enum class ActionTrigger {
    tapped,
    textChanged,
    editingEnded,
    valueChanged,
    rowSelected,
    dateSelected,
    headerTapped,
    pulledToRefresh,
    rowMoved,
    rowHeld,
    strokeEnded,
    recognized,
    photoTaken,
    documentOpened,
    pageChanged,
    linkTapped,
    ticks,
    mapTapped,
    locationChanged,
    mapHeld,
    regionChanged,
    nearby,
    tabSelected,
    launched,
    putAway,
    cameBack,
    ended,
    turned,
    appearanceChanged,
    networkChanged,
    batteryLow,
    memoryLow,
    opening,
    appears,
    disappears
};

// What the system asks of a trigger beyond its names, as flags of its row.
namespace TriggerTrait {
// The event is about one row of the object's table: a row picked, held, moved or added by a
// stroke, a capture or a photo, or a column heading tapped.
inline constexpr unsigned rowEvent = 1u << 0;
// The event carries a position: a row as above, a page or document, or the pin the phone is near.
inline constexpr unsigned indexEvent = 1u << 1;
// The event turns a yes/no fact of the running app (the phone turned sideways, dark appearance,
// online): the row names the fact, the preview keeps it, and the exported app's handler is given
// its new value.
inline constexpr unsigned turnsFact = 1u << 2;
} // namespace TriggerTrait

struct ActionTriggerRow
{
    ActionTrigger value;
    std::u16string_view raw;
    // The event's name wherever an event is named, unless the object's kind renames it.
    std::u16string_view title;
    // What the object does, after its name, in a handler's headline ("When Save is tapped:").
    std::u16string_view narrationPhrase;
    unsigned traits = 0; // TriggerTrait flags
    // The yes/no fact a turnsFact event turns, as the preview names it ("Sideways").
    std::u16string_view fact = {};
};

template <> struct EnumTable<ActionTrigger>
{
    static constexpr auto rows = std::to_array<ActionTriggerRow>({
        {ActionTrigger::tapped, u"Tapped", u"Tapped", u"is tapped"},
        {ActionTrigger::textChanged, u"TextChanged", u"Text Changes", u"changes"},
        {ActionTrigger::editingEnded, u"EditingEnded", u"Editing Ends", u"finishes editing"},
        {ActionTrigger::valueChanged, u"ValueChanged", u"Value Changes", u"is changed"},
        {ActionTrigger::rowSelected, u"RowSelected", u"Row Selected", u"has a row selected",
         TriggerTrait::rowEvent | TriggerTrait::indexEvent},
        {ActionTrigger::dateSelected, u"DateSelected", u"Date Selected", u"has a day picked"},
        {ActionTrigger::headerTapped, u"HeaderTapped", u"Header Tapped", u"has a heading tapped",
         TriggerTrait::rowEvent | TriggerTrait::indexEvent},
        {ActionTrigger::pulledToRefresh, u"PulledToRefresh", u"Pulled to Refresh", u"is pulled to refresh"},
        {ActionTrigger::rowMoved, u"RowMoved", u"Row Moved", u"has a row moved",
         TriggerTrait::rowEvent | TriggerTrait::indexEvent},
        {ActionTrigger::rowHeld, u"RowHeld", u"Row Held", u"has a row held down",
         TriggerTrait::rowEvent | TriggerTrait::indexEvent},
        {ActionTrigger::strokeEnded, u"StrokeEnded", u"Stroke Ended", u"has a stroke drawn on it",
         TriggerTrait::rowEvent | TriggerTrait::indexEvent},
        {ActionTrigger::recognized, u"Recognized", u"Recognized", u"recognises something new",
         TriggerTrait::rowEvent | TriggerTrait::indexEvent},
        {ActionTrigger::photoTaken, u"PhotoTaken", u"Photo Taken", u"takes a picture",
         TriggerTrait::rowEvent | TriggerTrait::indexEvent},
        {ActionTrigger::documentOpened, u"DocumentOpened", u"Opened", u"has opened its document",
         TriggerTrait::indexEvent},
        {ActionTrigger::pageChanged, u"PageChanged", u"Page Changed", u"is turned to another page",
         TriggerTrait::indexEvent},
        {ActionTrigger::linkTapped, u"LinkTapped", u"Link Tapped", u"has a link tapped"},
        {ActionTrigger::ticks, u"Ticks", u"Ticks", u"comes round"},
        {ActionTrigger::mapTapped, u"MapTapped", u"Map Tapped", u"is tapped on empty map"},
        {ActionTrigger::locationChanged, u"LocationChanged", u"Location Changed", u"sees the phone move"},
        {ActionTrigger::mapHeld, u"MapHeld", u"Map Held", u"is held down on empty map"},
        {ActionTrigger::regionChanged, u"RegionChanged", u"Region Moved", u"is moved or zoomed"},
        {ActionTrigger::nearby, u"Nearby", u"Near a Pin", u"sees the phone come near a pin",
         TriggerTrait::indexEvent},
        {ActionTrigger::tabSelected, u"Selected", u"Tab Selected", u"is selected"},
        {ActionTrigger::launched, u"Launched", u"Launched", u"starts"},
        {ActionTrigger::putAway, u"PutAway", u"Put Away", u"is put away"},
        {ActionTrigger::cameBack, u"CameBack", u"Came Back", u"comes back"},
        {ActionTrigger::ended, u"Ended", u"Ended", u"is closed"},
        {ActionTrigger::turned, u"Turned", u"Turned", u"is turned", TriggerTrait::turnsFact, u"Sideways"},
        {ActionTrigger::appearanceChanged, u"AppearanceChanged", u"Appearance Changed",
         u"changes between light and dark", TriggerTrait::turnsFact, u"Dark"},
        {ActionTrigger::networkChanged, u"NetworkChanged", u"Network Changed", u"loses or finds the network",
         TriggerTrait::turnsFact, u"Online"},
        {ActionTrigger::batteryLow, u"BatteryLow", u"Battery Low", u"runs low on battery"},
        {ActionTrigger::memoryLow, u"MemoryLow", u"Memory Low", u"is asked for memory back"},
        {ActionTrigger::opening, u"Opening", u"Opening", u"is opening"},
        {ActionTrigger::appears, u"Shown", u"Appears", u"appears"},
        {ActionTrigger::disappears, u"Closing", u"Disappears", u"disappears"},
    });
};
static_assert(tableIsInDeclarationOrder<ActionTrigger>());
static_assert(std::ranges::all_of(EnumTable<ActionTrigger>::rows, [](const ActionTriggerRow& row) {
                  return ((row.traits & TriggerTrait::turnsFact) != 0) == !row.fact.empty();
              }),
              "a trigger that turns a fact names it, and only such a trigger names one");

inline QString title(ActionTrigger trigger)
{
    return staticText(enumRow(trigger).title);
}

inline QString narrationPhrase(ActionTrigger trigger)
{
    return staticText(enumRow(trigger).narrationPhrase);
}

constexpr bool isRowEvent(ActionTrigger trigger)
{
    return (enumRow(trigger).traits & TriggerTrait::rowEvent) != 0;
}

constexpr bool carriesIndex(ActionTrigger trigger)
{
    return (enumRow(trigger).traits & TriggerTrait::indexEvent) != 0;
}

constexpr bool turnsFact(ActionTrigger trigger)
{
    return (enumRow(trigger).traits & TriggerTrait::turnsFact) != 0;
}

// The yes/no fact the event turns ("Sideways", "Dark", "Online"); empty for every other event.
inline QString turnedFact(ActionTrigger trigger)
{
    return staticText(enumRow(trigger).fact);
}

} // namespace kv
