/*
 * Words a trigger as a phrase that follows the name of the thing it happens to, such as "is
 * tapped". The kind's own phrase from phraseForKind comes first, then the general one in the table
 * here, and the lower-cased title where that entry is empty. The table is indexed by the trigger's
 * number, which a check at compile time makes sound.
 */
#include "core/authoring/TriggerPhrase.h"

#include "core/authoring/StepsByKind.h"

namespace kv {

namespace {

struct PhraseRow
{
    ActionTrigger trigger;
    std::u16string_view phrase; // empty: the trigger's title, lower-cased
};

using T = ActionTrigger;

// A new trigger needs its entry at the same position as in the enumeration.
constexpr auto phrases = std::to_array<PhraseRow>({
    {T::tapped, u"is tapped"},
    {T::textChanged, u"changes"},
    {T::editingEnded, u"finishes editing"},
    {T::valueChanged, u"is changed"},
    {T::rowSelected, u"has a row selected"},
    {T::dateSelected, u"has a day picked"},
    {T::headerTapped, u"has a heading tapped"},
    {T::pulledToRefresh, u"is pulled down to refresh"},
    {T::rowMoved, u"has a row moved"},
    {T::rowHeld, u"has a row held down"},
    {T::strokeEnded, u"has a stroke drawn on it"},
    {T::recognized, u"recognises something new"},
    {T::photoTaken, u"takes a picture"},
    {T::documentOpened, u"has opened its document"},
    {T::pageChanged, u"is turned to another page"},
    {T::linkTapped, u"has a link tapped"},
    {T::ticks, u""},
    {T::mapTapped, u"is tapped on empty map"},
    {T::locationChanged, u"sees the phone move"},
    {T::mapHeld, u"is held down on empty map"},
    {T::regionChanged, u"is moved or zoomed"},
    {T::nearby, u"sees the phone come near a pin"},
    {T::tabSelected, u"is picked in the tab bar"},
    {T::launched, u"starts"},
    {T::putAway, u"is put away"},
    {T::cameBack, u"comes back"},
    {T::ended, u"is closed"},
    {T::turned, u"is turned"},
    {T::appearanceChanged, u"changes between light and dark"},
    {T::networkChanged, u"loses or finds the network"},
    {T::batteryLow, u"runs low on battery"},
    {T::memoryLow, u"is asked for memory back"},
    {T::opening, u"is opening"},
    {T::appears, u"appears"},
    {T::disappears, u"disappears"},
});

// Compares the size first, then each position: with the first two entries swapped, the test fails
// at i = 0.
constexpr bool everyTriggerOnceInOrder()
{
    if (phrases.size() != enumCount<ActionTrigger>()) return false;
    for (std::size_t i = 0; i < phrases.size(); ++i)
        if (static_cast<std::size_t>(phrases[i].trigger) != i) return false;
    return true;
}
// Stops the build when the table and the enumeration drift apart, instead of letting phrase return
// another trigger's words.
static_assert(everyTriggerOnceInOrder());

} // namespace

QString phrase(ActionTrigger trigger, std::optional<ObjectKind> kind)
{
    if (kind)
        if (auto own = phraseForKind(trigger, *kind)) return *own;
    // Indexes without a range check, so the trigger must be one of the declared cases.
    const auto words = phrases[static_cast<std::size_t>(trigger)].phrase;
    return words.empty() ? title(trigger).toLower() : staticText(words);
}

} // namespace kv
