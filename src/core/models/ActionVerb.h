/*
 * Lists what a step can do and gives each verb a fixed text and one group, all as compile-time
 * data. The enum carries identity and order, the EnumTable specialization carries text and group,
 * and groupOf reads the group back out of the row. Enum and table have to grow together: a new
 * verb needs its row at the same position, which an assertion checks during the build. Carrying
 * out a step is no concern of this code; it only describes the verbs.
 */
#pragma once

#include "core/models/ActionVerbGroup.h"
#include "core/models/EnumTable.h"

namespace kv {

// What a step does. The declaration order is the order of every list that offers all verbs.
enum class ActionVerb {
    // The values are implicit and count from 0: openScreen is 0, goToTab is 4 and addRow is 7. A
    // verb inserted before addRow makes it 8 and moves all later ones, while one added after
    // branch leaves the existing numbers alone. Because the position also decides where a verb
    // shows up in lists, the place for a new one is a choice of display order as well.
    openScreen, goBack, presentModal, dismissModal, goToTab, openArea, leaveArea, addRow,
    deleteSelectedRow, saveRecord, updateRecord, deleteRecord, loadRecords, loadRelated,
    filterList, fillFormFromRow, sortList, lookupValue, addUp, calculate, showAlert, setEnabled,
    setVisible, setText, setValue, clearText, clearForm, toggleValue, copyValue, copyToClipboard,
    openURL, setSetting, share, shareImage, takePhoto, startScanning, stopScanning, clearCaptures,
    startTimer, stopTimer, resetTimer, putTheTimeIn, showDocument, goToPage, findInDocument,
    printDocument, makeDocument, useLocation, openDirections, centerMap, distanceTo,
    scheduleReminder, cancelReminders, readTag, addPin, removePins, zoomMap, setModelView,
    explodeModel, showOnlyPart, showAllParts, colorPart, placeInSpace, showModel, shareFile,
    setVariable, forEachRow, choose, whenValue, searchPlaces, followMe, watchRadius, lookUpPlace,
    translate, summarize, rewrite, extract, classify, ask, sentiment, detectLanguage, findSimilar,
    dictate, speak, playHaptic, playSound, fetchURL, pickPhoto, pickContact, addToCalendar,
    loadCalendar, callModule, branch
};

// A row type of its own, because a verb needs a group besides its text. Rows are filled by
// position, so the order of the members matters to the whole table. No member has a default: a row
// written without its group still compiles and gets the group numbered 0. The text is only a view
// and owns nothing, which works here because string literals live as long as the program; a row
// made from a temporary string would be left dangling.
struct ActionVerbRow {
    ActionVerb value;
    std::u16string_view raw;
    ActionVerbGroup group;
};

// The specialization has to be declared before anything makes the compiler instantiate EnumTable
// for this enum, so the assertion and groupOf come after it.
template <> struct EnumTable<ActionVerb> {
    // The array takes its length from the rows listed, so its type alone doesn't tie it to the
    // number of verbs. The groups are not contiguous: data covers addRow to calculate, then
    // returns at addPin, setVariable, searchPlaces and fetchURL, so the verbs of one group have to
    // be picked by the group field and not by a range of positions. The text is the enumerator
    // with a capital except for putTheTimeIn, which is "TimeNow". To the compiler a mistyped text
    // or a wrong group is still a valid row.
    static constexpr auto rows = std::to_array<ActionVerbRow>({
    {ActionVerb::openScreen, u"OpenScreen", ActionVerbGroup::navigation},
    {ActionVerb::goBack, u"GoBack", ActionVerbGroup::navigation},
    {ActionVerb::presentModal, u"PresentModal", ActionVerbGroup::navigation},
    {ActionVerb::dismissModal, u"DismissModal", ActionVerbGroup::navigation},
    {ActionVerb::goToTab, u"GoToTab", ActionVerbGroup::navigation},
    {ActionVerb::openArea, u"OpenArea", ActionVerbGroup::navigation},
    {ActionVerb::leaveArea, u"LeaveArea", ActionVerbGroup::navigation},
    {ActionVerb::addRow, u"AddRow", ActionVerbGroup::data},
    {ActionVerb::deleteSelectedRow, u"DeleteSelectedRow", ActionVerbGroup::data},
    {ActionVerb::saveRecord, u"SaveRecord", ActionVerbGroup::data},
    {ActionVerb::updateRecord, u"UpdateRecord", ActionVerbGroup::data},
    {ActionVerb::deleteRecord, u"DeleteRecord", ActionVerbGroup::data},
    {ActionVerb::loadRecords, u"LoadRecords", ActionVerbGroup::data},
    {ActionVerb::loadRelated, u"LoadRelated", ActionVerbGroup::data},
    {ActionVerb::filterList, u"FilterList", ActionVerbGroup::data},
    {ActionVerb::fillFormFromRow, u"FillFormFromRow", ActionVerbGroup::data},
    {ActionVerb::sortList, u"SortList", ActionVerbGroup::data},
    {ActionVerb::lookupValue, u"LookupValue", ActionVerbGroup::data},
    {ActionVerb::addUp, u"AddUp", ActionVerbGroup::data},
    {ActionVerb::calculate, u"Calculate", ActionVerbGroup::data},
    {ActionVerb::showAlert, u"ShowAlert", ActionVerbGroup::feedback},
    {ActionVerb::setEnabled, u"SetEnabled", ActionVerbGroup::feedback},
    {ActionVerb::setVisible, u"SetVisible", ActionVerbGroup::feedback},
    {ActionVerb::setText, u"SetText", ActionVerbGroup::feedback},
    {ActionVerb::setValue, u"SetValue", ActionVerbGroup::feedback},
    {ActionVerb::clearText, u"ClearText", ActionVerbGroup::feedback},
    {ActionVerb::clearForm, u"ClearForm", ActionVerbGroup::feedback},
    {ActionVerb::toggleValue, u"ToggleValue", ActionVerbGroup::feedback},
    {ActionVerb::copyValue, u"CopyValue", ActionVerbGroup::feedback},
    {ActionVerb::copyToClipboard, u"CopyToClipboard", ActionVerbGroup::feedback},
    {ActionVerb::openURL, u"OpenURL", ActionVerbGroup::feedback},
    {ActionVerb::setSetting, u"SetSetting", ActionVerbGroup::feedback},
    {ActionVerb::share, u"Share", ActionVerbGroup::feedback},
    {ActionVerb::shareImage, u"ShareImage", ActionVerbGroup::feedback},
    {ActionVerb::takePhoto, u"TakePhoto", ActionVerbGroup::system},
    {ActionVerb::startScanning, u"StartScanning", ActionVerbGroup::system},
    {ActionVerb::stopScanning, u"StopScanning", ActionVerbGroup::system},
    {ActionVerb::clearCaptures, u"ClearCaptures", ActionVerbGroup::system},
    {ActionVerb::startTimer, u"StartTimer", ActionVerbGroup::feedback},
    {ActionVerb::stopTimer, u"StopTimer", ActionVerbGroup::feedback},
    {ActionVerb::resetTimer, u"ResetTimer", ActionVerbGroup::feedback},
    {ActionVerb::putTheTimeIn, u"TimeNow", ActionVerbGroup::feedback},
    {ActionVerb::showDocument, u"ShowDocument", ActionVerbGroup::feedback},
    {ActionVerb::goToPage, u"GoToPage", ActionVerbGroup::feedback},
    {ActionVerb::findInDocument, u"FindInDocument", ActionVerbGroup::feedback},
    {ActionVerb::printDocument, u"PrintDocument", ActionVerbGroup::feedback},
    {ActionVerb::makeDocument, u"MakeDocument", ActionVerbGroup::feedback},
    {ActionVerb::useLocation, u"UseLocation", ActionVerbGroup::system},
    {ActionVerb::openDirections, u"OpenDirections", ActionVerbGroup::system},
    {ActionVerb::centerMap, u"CenterMap", ActionVerbGroup::feedback},
    {ActionVerb::distanceTo, u"DistanceTo", ActionVerbGroup::system},
    {ActionVerb::scheduleReminder, u"ScheduleReminder", ActionVerbGroup::system},
    {ActionVerb::cancelReminders, u"CancelReminders", ActionVerbGroup::system},
    {ActionVerb::readTag, u"ReadTag", ActionVerbGroup::system},
    {ActionVerb::addPin, u"AddPin", ActionVerbGroup::data},
    {ActionVerb::removePins, u"RemovePins", ActionVerbGroup::data},
    {ActionVerb::zoomMap, u"ZoomMap", ActionVerbGroup::feedback},
    {ActionVerb::setModelView, u"SetModelView", ActionVerbGroup::feedback},
    {ActionVerb::explodeModel, u"ExplodeModel", ActionVerbGroup::feedback},
    {ActionVerb::showOnlyPart, u"ShowOnlyPart", ActionVerbGroup::feedback},
    {ActionVerb::showAllParts, u"ShowAllParts", ActionVerbGroup::feedback},
    {ActionVerb::colorPart, u"ColorPart", ActionVerbGroup::feedback},
    {ActionVerb::placeInSpace, u"PlaceInSpace", ActionVerbGroup::feedback},
    {ActionVerb::showModel, u"ShowModel", ActionVerbGroup::feedback},
    {ActionVerb::shareFile, u"ShareFile", ActionVerbGroup::feedback},
    {ActionVerb::setVariable, u"SetVariable", ActionVerbGroup::data},
    {ActionVerb::forEachRow, u"ForEachRow", ActionVerbGroup::data},
    {ActionVerb::choose, u"Choose", ActionVerbGroup::flow},
    {ActionVerb::whenValue, u"WhenValue", ActionVerbGroup::flow},
    {ActionVerb::searchPlaces, u"SearchPlaces", ActionVerbGroup::data},
    {ActionVerb::followMe, u"FollowMe", ActionVerbGroup::feedback},
    {ActionVerb::watchRadius, u"WatchRadius", ActionVerbGroup::feedback},
    {ActionVerb::lookUpPlace, u"LookUpPlace", ActionVerbGroup::data},
    {ActionVerb::translate, u"Translate", ActionVerbGroup::intelligence},
    {ActionVerb::summarize, u"Summarize", ActionVerbGroup::intelligence},
    {ActionVerb::rewrite, u"Rewrite", ActionVerbGroup::intelligence},
    {ActionVerb::extract, u"Extract", ActionVerbGroup::intelligence},
    {ActionVerb::classify, u"Classify", ActionVerbGroup::intelligence},
    {ActionVerb::ask, u"Ask", ActionVerbGroup::intelligence},
    {ActionVerb::sentiment, u"Sentiment", ActionVerbGroup::intelligence},
    {ActionVerb::detectLanguage, u"DetectLanguage", ActionVerbGroup::intelligence},
    {ActionVerb::findSimilar, u"FindSimilar", ActionVerbGroup::intelligence},
    {ActionVerb::dictate, u"Dictate", ActionVerbGroup::intelligence},
    {ActionVerb::speak, u"Speak", ActionVerbGroup::intelligence},
    {ActionVerb::playHaptic, u"PlayHaptic", ActionVerbGroup::feedback},
    {ActionVerb::playSound, u"PlaySound", ActionVerbGroup::feedback},
    {ActionVerb::fetchURL, u"FetchURL", ActionVerbGroup::data},
    {ActionVerb::pickPhoto, u"PickPhoto", ActionVerbGroup::system},
    {ActionVerb::pickContact, u"PickContact", ActionVerbGroup::system},
    {ActionVerb::addToCalendar, u"AddToCalendar", ActionVerbGroup::system},
    {ActionVerb::loadCalendar, u"LoadCalendar", ActionVerbGroup::system},
    {ActionVerb::callModule, u"CallModule", ActionVerbGroup::modules},
    {ActionVerb::branch, u"Branch", ActionVerbGroup::flow},
    });
};
// A false result stops the build in each source file that includes this header, so a verb added in
// one place only should surface before the program runs. Keep it ahead of groupOf, which relies on
// the same table.
static_assert(tableIsInDeclarationOrder<ActionVerb>());

// Looks the verb up in the table, so the group is stated once, in its row. For example, startTimer
// gives feedback while its neighbour clearCaptures gives system. The verb has to be a declared
// one: a number cast to ActionVerb from outside the list has no row to find. Being constexpr, it
// can also be used in constant expressions, and it is implicitly inline, so defining it in a
// header is fine.
constexpr ActionVerbGroup groupOf(ActionVerb verb) { return enumRow(verb).group; }

} // namespace kv
