/*
 * Names the events a handler can answer and pairs each with a fixed text. The enum sets identity
 * and order, the table beneath it sets the texts, and a compile-time assertion ties the two
 * together. Adding an event means adding an enumerator and a row at the same position.
 */
#pragma once

#include "core/models/EnumTable.h"

namespace kv {

// The events a handler can answer. The declaration order is the order of an object's handlers
// and of every list that offers all triggers.
enum class ActionTrigger {
    // No value is written out, so they count from 0: tapped is 0 and rowSelected is 4. An event
    // inserted before rowSelected makes it 5 and shifts every later one too.
    tapped, textChanged, editingEnded, valueChanged, rowSelected, dateSelected, headerTapped,
    pulledToRefresh, rowMoved, rowHeld, strokeEnded, recognized, photoTaken, documentOpened,
    pageChanged, linkTapped, ticks, mapTapped, locationChanged, mapHeld, regionChanged, nearby,
    tabSelected, launched, putAway, cameBack, ended, turned, appearanceChanged, networkChanged,
    batteryLow, memoryLow, opening, appears, disappears
};

template <> struct EnumTable<ActionTrigger> {
    // The text is mostly the enumerator with a capital, but tabSelected is "Selected", appears is
    // "Shown" and disappears is "Closing". It can't be derived from the name, and renaming an
    // enumerator leaves its text as it was.
    static constexpr auto rows = std::to_array<EnumRow<ActionTrigger>>({
    {ActionTrigger::tapped, u"Tapped"},
    {ActionTrigger::textChanged, u"TextChanged"},
    {ActionTrigger::editingEnded, u"EditingEnded"},
    {ActionTrigger::valueChanged, u"ValueChanged"},
    {ActionTrigger::rowSelected, u"RowSelected"},
    {ActionTrigger::dateSelected, u"DateSelected"},
    {ActionTrigger::headerTapped, u"HeaderTapped"},
    {ActionTrigger::pulledToRefresh, u"PulledToRefresh"},
    {ActionTrigger::rowMoved, u"RowMoved"},
    {ActionTrigger::rowHeld, u"RowHeld"},
    {ActionTrigger::strokeEnded, u"StrokeEnded"},
    {ActionTrigger::recognized, u"Recognized"},
    {ActionTrigger::photoTaken, u"PhotoTaken"},
    {ActionTrigger::documentOpened, u"DocumentOpened"},
    {ActionTrigger::pageChanged, u"PageChanged"},
    {ActionTrigger::linkTapped, u"LinkTapped"},
    {ActionTrigger::ticks, u"Ticks"},
    {ActionTrigger::mapTapped, u"MapTapped"},
    {ActionTrigger::locationChanged, u"LocationChanged"},
    {ActionTrigger::mapHeld, u"MapHeld"},
    {ActionTrigger::regionChanged, u"RegionChanged"},
    {ActionTrigger::nearby, u"Nearby"},
    {ActionTrigger::tabSelected, u"Selected"},
    {ActionTrigger::launched, u"Launched"},
    {ActionTrigger::putAway, u"PutAway"},
    {ActionTrigger::cameBack, u"CameBack"},
    {ActionTrigger::ended, u"Ended"},
    {ActionTrigger::turned, u"Turned"},
    {ActionTrigger::appearanceChanged, u"AppearanceChanged"},
    {ActionTrigger::networkChanged, u"NetworkChanged"},
    {ActionTrigger::batteryLow, u"BatteryLow"},
    {ActionTrigger::memoryLow, u"MemoryLow"},
    {ActionTrigger::opening, u"Opening"},
    {ActionTrigger::appears, u"Shown"},
    {ActionTrigger::disappears, u"Closing"},
    });
};
// Has to follow the specialization, since the check needs the finished table.
static_assert(tableIsInDeclarationOrder<ActionTrigger>());

} // namespace kv
