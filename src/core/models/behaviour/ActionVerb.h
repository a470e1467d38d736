/*
 * Holds what the app knows about a step's verb in one compile-time table: the enum names the
 * verbs, EnumTable gives each its row, and the small functions at the end read one row through
 * enumRow. Nothing here changes at run time, so the functions can be called in any order. The
 * exception to the table is answersIntoControl, which lists its verbs in a switch. Adding a verb
 * therefore means an enumerator, a row at the same place in the table, and a decision about that
 * switch.
 */
#pragma once

#include "core/models/behaviour/ActionVerbGroup.h"
#include "core/models/project/AppCapability.h"
#include "core/values/EnumTable.h"

namespace kv {

// What the system asks of a verb's steps, as flags of its row.
namespace VerbTrait {
// The step opens a screen, pushed or presented over the one that runs it.
inline constexpr unsigned opensScreen = 1u << 0;
// The step removes rows: the selected row of a list, or the selected record of a table.
inline constexpr unsigned deletesRows = 1u << 1;
// The step holds steps of its own (the flow verbs and the arms of Depending On) and does nothing
// itself besides running them.
inline constexpr unsigned holdsSteps = 1u << 2;
// The step ends its line of the flow: it leaves the screen or the area, or splits the flow into
// its branches, so no step is offered after it.
inline constexpr unsigned endsFlow = 1u << 3;
// The step works with places: the phone's location, a map's camera or pins, an address looked up.
// The exported app carries its location board for it, and the exporter writes it through that board.
inline constexpr unsigned reachesPlaces = 1u << 4;
// The step works on a 3D model's view or parts, through the model board of the exported app.
inline constexpr unsigned worksOnModel = 1u << 5;
} // namespace VerbTrait

// What a step does. The declaration order is the order of every list that offers all verbs.
enum class ActionVerb {
    // Besides being first in the order, this is the verb ActionRule starts with and the one its
    // decode passes along when it reads the verb. Its row joins opensScreen (1) and endsFlow (8),
    // which makes its traits 9.
    openScreen,
    goBack,
    // Carries the same two traits, form and symbol as openScreen; the titles and explanations tell
    // the two apart. Code that must treat a pushed and a presented screen differently has to
    // compare the verb, since opensScreen is true for both.
    presentModal,
    dismissModal,
    // The one navigation verb without endsFlow: switching tabs does not close the line of steps,
    // so further steps can still be offered after it. It also lacks opensScreen, although it
    // shares form 1 with the two verbs that have it.
    goToTab,
    // Has a form of its own (50) because an area has to be chosen, while leaveArea needs no choice
    // and has form 0. Both end the flow.
    openArea,
    leaveArea,
    addRow,
    // Shares deletesRows with deleteRecord, but differs in what the step must name: this one has
    // form 0 and nothing to fill in, while deleteRecord has form 4. The trait covers just these
    // two verbs; removePins and clearCaptures take things away too, yet deletesRows is false for
    // them.
    deleteSelectedRow,
    // Uses the same form as updateRecord (3) and the same symbol. The difference is in the effect:
    // this verb writes the screen's fields into a table, the other writes them back into the
    // record that is selected.
    saveRecord,
    updateRecord,
    deleteRecord,
    loadRecords,
    loadRelated,
    filterList,
    fillFormFromRow,
    // Shares form 2 with addRow although the two do quite different things. A form number
    // describes which inputs are shown, so it must not be used to tell which verb a step has.
    sortList,
    // Its value label is Equals because the step's text is what the searched column is compared
    // with, not the text that ends up in the field.
    lookupValue,
    addUp,
    calculate,
    showAlert,
    // One verb covers both directions, as its title Enable / Disable says, and setVisible does the
    // same for showing and hiding. The direction is therefore a matter of the step's own values
    // and cannot be read from the verb.
    setEnabled,
    setVisible,
    setText,
    setValue,
    clearText,
    clearForm,
    // Shares form 8 with setValue, but flips whatever position the switch has, so its result
    // depends on the state at the moment it runs. Running it twice brings the switch back.
    toggleValue,
    copyValue,
    copyToClipboard,
    openURL,
    setSetting,
    share,
    shareImage,
    // The first of four verbs that need the camera and share form 17. stopScanning and
    // clearCaptures are among them, so an app whose only camera step is one that turns it off
    // still reports the camera as needed.
    takePhoto,
    startScanning,
    stopScanning,
    clearCaptures,
    // The three timer verbs share form 18 and ask for no capability. They sit in the feedback
    // group, apart from scheduleReminder, which needs notifications and belongs to the system
    // group.
    startTimer,
    stopTimer,
    resetTimer,
    // The row's raw text is TimeNow, which does not follow the enumerator's name. Code that builds
    // the raw text from the C++ name would miss this verb; it has to come from the table. The verb
    // shares form 7 with setText and clearText.
    putTheTimeIn,
    // This verb, goToPage and findInDocument share form 21 and are told apart there by their value
    // labels: File or URL, Page, and Find. printDocument has a form of its own (19) and no label,
    // as it takes no text.
    showDocument,
    goToPage,
    findInDocument,
    printDocument,
    makeDocument,
    // One of eleven verbs with reachesPlaces, of which three also need the location capability:
    // this one, openDirections and distanceTo. The trait and the capability answer different
    // questions, so neither can stand in for the other.
    useLocation,
    openDirections,
    // Has reachesPlaces but no fixed capability, because centring on the selected row or on the
    // pins does not need the phone's position, while centring on the phone does. That choice lies
    // in the step's values, not in the row.
    centerMap,
    distanceTo,
    scheduleReminder,
    // Has nothing to fill in (form 0) and still needs the notifications capability. A step without
    // a form must not be skipped when the needs of an app are gathered.
    cancelReminders,
    readTag,
    // Grouped under data rather than feedback because, on a map with a table, the pin becomes a
    // row. Its value label is Title, as the step's text is the pin's title and not its position.
    addPin,
    removePins,
    zoomMap,
    // The first of seven neighbouring verbs with worksOnModel. This one, showOnlyPart,
    // showAllParts and placeInSpace share form 32, explodeModel and colorPart share form 33, and
    // showModel has form 34.
    setModelView,
    explodeModel,
    showOnlyPart,
    showAllParts,
    colorPart,
    placeInSpace,
    showModel,
    // Does not have worksOnModel, although the file it shares may be a model: it hands over a file
    // and leaves the model's view and parts as they are.
    shareFile,
    setVariable,
    // Belongs to the data group but holds steps like the flow verbs. Code that looks for nested
    // steps has to ask holdsSteps, because testing for the flow group would miss this verb. It
    // does not end the flow, so steps can follow the loop.
    forEachRow,
    // Its arms are whenValue steps. An arm without a value matches what the others leave over.
    // Unlike branch, this verb has no endsFlow, so steps can be offered after it, and those come
    // after whichever arm has run.
    choose,
    // An arm of choose rather than a step that stands by itself: the value it is matched against
    // is the one the choose step looks at. It is a verb of its own so that an arm can hold steps
    // through the same lists as other steps.
    whenValue,
    searchPlaces,
    followMe,
    watchRadius,
    lookUpPlace,
    // The first of the six verbs with form 44, which are the same six that answersIntoControl
    // lists. A change to one of these two places should be checked against the other.
    translate,
    summarize,
    rewrite,
    // Stays outside answersIntoControl because it fills several fields of a screen instead of
    // giving one answer to one control. classify is left out as well: it picks one of a picker's
    // options and has form 46.
    extract,
    classify,
    ask,
    sentiment,
    detectLanguage,
    // Changes the order of a list by likeness to a text, so its result is a sorting and not a text
    // to place in a control.
    findSimilar,
    // The only verb that asks for the microphone. Its counterpart speak needs no capability and
    // shares form 5 with plain text steps such as showAlert and share.
    dictate,
    speak,
    playHaptic,
    playSound,
    fetchURL,
    // Needs the photos capability and not the camera, as the picture comes from the library;
    // takePhoto is the verb that needs the camera.
    pickPhoto,
    pickContact,
    // Shares form 52 and the calendar capability with loadCalendar, while the rows move in
    // opposite directions: this verb writes to the real calendar, the other reads its events into
    // a table.
    addToCalendar,
    loadCalendar,
    // Runs a module's steps without holding them, so holdsSteps is false. A walk through nested
    // steps does not reach what the module does; that takes following the step's moduleID. It is
    // the one verb of the modules group.
    callModule,
    // Joins holdsSteps (4) and endsFlow (8), so its traits are 12. The flow splits here: what
    // follows belongs under yes or under no, which is why no step is offered behind it. Its form
    // is 0, since the question and the two step lists are not form entries.
    branch
};

// A plain aggregate that the table fills by position, so the order of the members is the order of
// the entries in a row. A new member fits best at the end with a default, as traits does; placed
// in the middle, it would shift the entries of all rows after it.
struct ActionVerbRow
{
    // Repeats the enumerator so that a row can be checked against its place in the table.
    ActionVerb value;
    // The verb's fixed text, kept apart from the title so that a title can be reworded without
    // touching it.
    std::u16string_view raw;
    // Groups are not contiguous in the enum: addPin and fetchURL belong to data but stand far from
    // addRow. A list by group has to filter all verbs instead of taking a range.
    ActionVerbGroup group;
    // Often ends in a preposition, as in Load Records into, because the name of the step's target
    // is meant to follow it. shortTitle is the wording that stands alone.
    std::u16string_view title;
    // Empty where the verb has no plain title of its own and the title serves.
    std::u16string_view shortTitle;
    // A symbol name in the style of Apple's SF Symbols. It is not unique: setVisible and
    // showOnlyPart both use eye, so a symbol cannot lead back to its verb.
    std::u16string_view symbol;
    // Empty where the step's text value has no name of its own.
    std::u16string_view valueLabel;
    // Which fill-in form the step editor shows; 0 is a step with nothing to fill in.
    int gapForm;
    // What every step of the verb needs of the phone; a step's own values may ask for more.
    std::optional<AppCapability::Kind> capability;
    // Comes before the defaulted traits, which is why a row without traits can simply end with
    // this sentence.
    std::u16string_view explanation;
    // What the system asks of the verb's steps beyond the above (VerbTrait flags).
    unsigned traits = 0;
};

template <> struct EnumTable<ActionVerb>
{
    // The array's length is taken from the rows, so there is no count to keep up to date. Being
    // constexpr, the table can be read by the check below and by the constexpr functions while
    // compiling. Rows without a trait leave the last entry out and get 0.
    static constexpr auto rows = std::to_array<ActionVerbRow>({
        {ActionVerb::openScreen, u"OpenScreen", ActionVerbGroup::navigation, u"Open Screen", u"",
         u"rectangle.portrait.and.arrow.right", u"", 1, std::nullopt,
         u"Pushes a screen onto the navigation stack.", VerbTrait::opensScreen | VerbTrait::endsFlow},
        {ActionVerb::goBack, u"GoBack", ActionVerbGroup::navigation, u"Go Back", u"", u"arrow.uturn.backward",
         u"", 0, std::nullopt, u"Goes back to the previous screen.", VerbTrait::endsFlow},
        {ActionVerb::presentModal, u"PresentModal", ActionVerbGroup::navigation, u"Present Modal", u"",
         u"rectangle.portrait.and.arrow.right", u"", 1, std::nullopt, u"Slides a screen up over this one.",
         VerbTrait::opensScreen | VerbTrait::endsFlow},
        {ActionVerb::dismissModal, u"DismissModal", ActionVerbGroup::navigation, u"Dismiss Modal", u"",
         u"arrow.uturn.backward", u"", 0, std::nullopt, u"Closes the screen presented over this one.",
         VerbTrait::endsFlow},
        {ActionVerb::goToTab, u"GoToTab", ActionVerbGroup::navigation, u"Go to Tab", u"", u"square.grid.2x2",
         u"", 1, std::nullopt, u"Switches the tab bar to another tab."},
        {ActionVerb::openArea, u"OpenArea", ActionVerbGroup::navigation, u"Open Area", u"",
         u"square.grid.2x2.fill", u"", 50, std::nullopt,
         u"Dives into one of the app's areas, with its own tabs.", VerbTrait::endsFlow},
        {ActionVerb::leaveArea, u"LeaveArea", ActionVerbGroup::navigation, u"Leave Area", u"",
         u"rectangle.grid.2x2", u"", 0, std::nullopt, u"Comes back out of an area, to the hub.",
         VerbTrait::endsFlow},
        {ActionVerb::addRow, u"AddRow", ActionVerbGroup::data, u"Add Row to", u"Add a row",
         u"plus.rectangle.on.rectangle", u"Row Text", 2, std::nullopt, u"Appends a row to a list box."},
        {ActionVerb::deleteSelectedRow, u"DeleteSelectedRow", ActionVerbGroup::data, u"Delete Selected Row",
         u"Delete the row", u"minus.rectangle", u"", 0, std::nullopt, u"Removes the row the user picked.",
         VerbTrait::deletesRows},
        {ActionVerb::saveRecord, u"SaveRecord", ActionVerbGroup::data, u"Save Record to", u"",
         u"square.and.arrow.down", u"", 3, std::nullopt, u"Writes the fields on this screen into a table."},
        {ActionVerb::updateRecord, u"UpdateRecord", ActionVerbGroup::data, u"Update Selected Record in", u"",
         u"square.and.arrow.down", u"", 3, std::nullopt, u"Writes the fields back into the selected record."},
        {ActionVerb::deleteRecord, u"DeleteRecord", ActionVerbGroup::data, u"Delete Selected Record from",
         u"Delete the record", u"minus.rectangle", u"", 4, std::nullopt,
         u"Removes the selected record from a table.", VerbTrait::deletesRows},
        {ActionVerb::loadRecords, u"LoadRecords", ActionVerbGroup::data, u"Load Records into",
         u"Load the rows", u"arrow.down.doc", u"", 4, std::nullopt, u"Fills a list box from a table."},
        {ActionVerb::loadRelated, u"LoadRelated", ActionVerbGroup::data, u"Load Related Records into",
         u"Load related rows", u"link", u"", 11, std::nullopt,
         u"Fills a list box with the records that belong to one thing."},
        {ActionVerb::filterList, u"FilterList", ActionVerbGroup::data, u"Filter List by", u"Filter",
         u"line.3.horizontal.decrease", u"", 11, std::nullopt,
         u"Shows only the rows whose column contains what you typed."},
        {ActionVerb::fillFormFromRow, u"FillFormFromRow", ActionVerbGroup::data,
         u"Fill Form from Selected Row", u"Fill a form from the row", u"arrow.left.arrow.right", u"", 12,
         std::nullopt, u"Copies the selected row into a screen's fields."},
        {ActionVerb::sortList, u"SortList", ActionVerbGroup::data, u"Sort List by Column", u"Sort",
         u"arrow.up.arrow.down", u"", 2, std::nullopt, u"Sorts a list box by one of its columns."},
        {ActionVerb::lookupValue, u"LookupValue", ActionVerbGroup::data, u"Look Up Value into",
         u"Look a value up", u"text.magnifyingglass", u"Equals", 14, std::nullopt,
         u"Finds a table row by one column and copies another of its cells into a field."},
        {ActionVerb::addUp, u"AddUp", ActionVerbGroup::data, u"Add Up Into", u"", u"sum", u"", 20,
         std::nullopt,
         u"Adds up a column of every row whose key matches — a total, a count or an average — and writes it "
         u"into a field."},
        {ActionVerb::calculate, u"Calculate", ActionVerbGroup::data, u"Calculate into", u"Calculate",
         u"function", u"", 15, std::nullopt,
         u"Works out a formula over this screen's fields and writes the result."},
        {ActionVerb::showAlert, u"ShowAlert", ActionVerbGroup::feedback, u"Show Alert", u"",
         u"exclamationmark.bubble", u"Message", 5, std::nullopt,
         u"Shows a message the user has to acknowledge."},
        {ActionVerb::setEnabled, u"SetEnabled", ActionVerbGroup::feedback, u"Enable / Disable", u"", u"power",
         u"", 6, std::nullopt, u"Turns a control on or off."},
        {ActionVerb::setVisible, u"SetVisible", ActionVerbGroup::feedback, u"Show / Hide", u"", u"eye", u"",
         6, std::nullopt, u"Shows or hides a control."},
        {ActionVerb::setText, u"SetText", ActionVerbGroup::feedback, u"Set Text of", u"Set the text",
         u"textformat", u"Text", 7, std::nullopt, u"Replaces the text of a label or field."},
        {ActionVerb::setValue, u"SetValue", ActionVerbGroup::feedback, u"Set Value of", u"",
         u"slider.horizontal.3", u"", 8, std::nullopt, u"Sets a switch or slider."},
        {ActionVerb::clearText, u"ClearText", ActionVerbGroup::feedback, u"Clear Text of", u"Clear",
         u"eraser", u"", 7, std::nullopt, u"Empties a field."},
        {ActionVerb::clearForm, u"ClearForm", ActionVerbGroup::feedback, u"Clear All Fields", u"", u"eraser",
         u"", 0, std::nullopt, u"Empties every field on this screen."},
        {ActionVerb::toggleValue, u"ToggleValue", ActionVerbGroup::feedback, u"Toggle", u"", u"switch.2", u"",
         8, std::nullopt, u"Flips a switch to the other position."},
        {ActionVerb::copyValue, u"CopyValue", ActionVerbGroup::feedback, u"Copy Value", u"",
         u"arrow.right.doc.on.clipboard", u"", 9, std::nullopt, u"Copies one control's value into another."},
        {ActionVerb::copyToClipboard, u"CopyToClipboard", ActionVerbGroup::feedback, u"Copy to Clipboard",
         u"", u"doc.on.clipboard", u"Text", 5, std::nullopt, u"Puts text on the clipboard."},
        {ActionVerb::openURL, u"OpenURL", ActionVerbGroup::feedback, u"Open URL", u"", u"safari", u"URL", 5,
         std::nullopt, u"Opens a link outside the app."},
        {ActionVerb::setSetting, u"SetSetting", ActionVerbGroup::feedback, u"Set Setting", u"", u"gearshape",
         u"Value", 13, std::nullopt, u"Writes one of the app's settings, so it is remembered."},
        {ActionVerb::share, u"Share", ActionVerbGroup::feedback, u"Share", u"", u"square.and.arrow.up",
         u"Text", 5, std::nullopt, u"Opens the iOS share sheet with some text."},
        {ActionVerb::shareImage, u"ShareImage", ActionVerbGroup::feedback, u"Share as Image",
         u"Share as image", u"photo.badge.arrow.down", u"", 16, std::nullopt,
         u"Opens the share sheet with a picture of a canvas or Gantt chart."},
        {ActionVerb::takePhoto, u"TakePhoto", ActionVerbGroup::system, u"Take Photo", u"Take a photo",
         u"camera.shutter.button", u"", 17, AppCapability::Kind::camera,
         u"Takes a picture with the camera; it lands in the table as a Photo row."},
        {ActionVerb::startScanning, u"StartScanning", ActionVerbGroup::system, u"Start Scanning",
         u"Start scanning", u"camera.viewfinder", u"", 17, AppCapability::Kind::camera,
         u"Turns the camera on. A screen with a camera does this itself when it opens."},
        {ActionVerb::stopScanning, u"StopScanning", ActionVerbGroup::system, u"Stop Scanning",
         u"Stop scanning", u"camera.slash", u"", 17, AppCapability::Kind::camera,
         u"Turns the camera off — the finds stay in the table."},
        {ActionVerb::clearCaptures, u"ClearCaptures", ActionVerbGroup::system, u"Clear Captures",
         u"Clear the finds", u"eraser", u"", 17, AppCapability::Kind::camera,
         u"Forgets what the camera has seen this session, so the same code is new again."},
        {ActionVerb::startTimer, u"StartTimer", ActionVerbGroup::feedback, u"Start the Timer", u"Start it",
         u"play.circle", u"", 18, std::nullopt, u"Sets a timer on this screen going."},
        {ActionVerb::stopTimer, u"StopTimer", ActionVerbGroup::feedback, u"Stop the Timer", u"Stop it",
         u"pause.circle", u"", 18, std::nullopt,
         u"Stops it where it is — the figure stays, so it can be read."},
        {ActionVerb::resetTimer, u"ResetTimer", ActionVerbGroup::feedback, u"Reset the Timer",
         u"Back to nought", u"arrow.counterclockwise.circle", u"", 18, std::nullopt,
         u"Back to nought, still running or still stopped."},
        {ActionVerb::putTheTimeIn, u"TimeNow", ActionVerbGroup::feedback, u"Put the Time In",
         u"Put the time in", u"clock.badge.checkmark", u"", 7, std::nullopt,
         u"Writes the moment it runs into a field, in that field's own spelling."},
        {ActionVerb::showDocument, u"ShowDocument", ActionVerbGroup::feedback, u"Show Document",
         u"Show a document", u"doc.richtext", u"File or URL", 21, std::nullopt,
         u"Shows a file or a web address in a document viewer."},
        {ActionVerb::goToPage, u"GoToPage", ActionVerbGroup::feedback, u"Go to Page", u"Go to a page",
         u"book.pages", u"Page", 21, std::nullopt, u"Turns the document to a page."},
        {ActionVerb::findInDocument, u"FindInDocument", ActionVerbGroup::feedback, u"Find in Document",
         u"Find in the document", u"doc.text.magnifyingglass", u"Find", 21, std::nullopt,
         u"Searches the document and marks what it finds."},
        {ActionVerb::printDocument, u"PrintDocument", ActionVerbGroup::feedback, u"Print Document", u"Print",
         u"printer", u"", 19, std::nullopt, u"Opens the print dialog with the document."},
        {ActionVerb::makeDocument, u"MakeDocument", ActionVerbGroup::feedback, u"Make a PDF Of",
         u"Make a PDF", u"doc.badge.plus", u"", 22, std::nullopt,
         u"Writes what is on a screen out as a PDF — the title, the fields with their values, and a list as "
         u"a table — and puts the file it made where you point it."},
        {ActionVerb::useLocation, u"UseLocation", ActionVerbGroup::system, u"Use My Location into",
         u"My location into a field", u"location.fill", u"", 23, AppCapability::Kind::location,
         u"Writes where the phone is into a field — as a coordinate, an address, or one of the two.",
         VerbTrait::reachesPlaces},
        {ActionVerb::openDirections, u"OpenDirections", ActionVerbGroup::system, u"Open Directions to",
         u"Open directions", u"arrow.triangle.turn.up.right.diamond", u"", 24, AppCapability::Kind::location,
         u"Opens Apple Maps with the route to the selected row, or to an address in a field.",
         VerbTrait::reachesPlaces},
        {ActionVerb::centerMap, u"CenterMap", ActionVerbGroup::feedback, u"Center Map on", u"", u"scope", u"",
         25, std::nullopt,
         u"Moves a map's camera to the selected row, to the phone, or to take in every pin.",
         VerbTrait::reachesPlaces},
        {ActionVerb::distanceTo, u"DistanceTo", ActionVerbGroup::system, u"Distance to … into",
         u"Distance into a field", u"ruler", u"", 26, AppCapability::Kind::location,
         u"Writes how far the phone is from the selected row — 850 m, 2.3 km.", VerbTrait::reachesPlaces},
        {ActionVerb::scheduleReminder, u"ScheduleReminder", ActionVerbGroup::system, u"Schedule Reminder",
         u"", u"bell.badge", u"Message", 27, AppCapability::Kind::notifications,
         u"Rings a notification at a time, even when the app is closed."},
        {ActionVerb::cancelReminders, u"CancelReminders", ActionVerbGroup::system, u"Cancel Reminders", u"",
         u"bell.slash", u"", 0, AppCapability::Kind::notifications,
         u"Forgets every reminder this app has scheduled."},
        {ActionVerb::readTag, u"ReadTag", ActionVerbGroup::system, u"Read NFC Tag into",
         u"Read an NFC tag into", u"wave.3.right.circle", u"", 28, AppCapability::Kind::nfc,
         u"Opens the tag reader; what the tag holds lands in a field, and Text Changes runs."},
        {ActionVerb::addPin, u"AddPin", ActionVerbGroup::data, u"Set Pin on", u"Set a pin",
         u"mappin.and.ellipse", u"Title", 29, std::nullopt,
         u"Puts a pin on the map — where it was tapped, where the phone is, at an address or a coordinate — "
         u"with a title. A map with a table gets a row.", VerbTrait::reachesPlaces},
        {ActionVerb::removePins, u"RemovePins", ActionVerbGroup::data, u"Remove Pins from", u"Remove pins",
         u"mappin.slash", u"", 30, std::nullopt, u"Takes every pin off the map, or the selected one.",
         VerbTrait::reachesPlaces},
        {ActionVerb::zoomMap, u"ZoomMap", ActionVerbGroup::feedback, u"Zoom Map to", u"Zoom",
         u"plus.magnifyingglass", u"", 31, std::nullopt,
         u"Zooms the map to a street, a city, a region or a country around what it shows.",
         VerbTrait::reachesPlaces},
        {ActionVerb::setModelView, u"SetModelView", ActionVerbGroup::feedback, u"Set View of",
         u"Set the view", u"cube.transparent", u"", 32, std::nullopt,
         u"Moves the model's camera: iso, from above, from the front, from the side, or in on the part that "
         u"is picked.", VerbTrait::worksOnModel},
        {ActionVerb::explodeModel, u"ExplodeModel", ActionVerbGroup::feedback, u"Explode", u"Explode",
         u"arrow.up.left.and.arrow.down.right", u"", 33, std::nullopt,
         u"Pulls the assembly apart, from 0 (together) to 1 (twice as wide).", VerbTrait::worksOnModel},
        {ActionVerb::showOnlyPart, u"ShowOnlyPart", ActionVerbGroup::feedback, u"Show Only the Part in",
         u"Show only this part", u"eye", u"", 32, std::nullopt,
         u"Hides every part but the one picked. It is a view, not a change — the table keeps all its rows.",
         VerbTrait::worksOnModel},
        {ActionVerb::showAllParts, u"ShowAllParts", ActionVerbGroup::feedback, u"Show All Parts of",
         u"Show all parts", u"eye.fill", u"", 32, std::nullopt,
         u"Brings every part back, and puts the assembly together again.", VerbTrait::worksOnModel},
        {ActionVerb::colorPart, u"ColorPart", ActionVerbGroup::feedback, u"Colour the Part in",
         u"Colour a part", u"paintpalette", u"Colour", 33, std::nullopt,
         u"Gives the picked part a colour for this run.", VerbTrait::worksOnModel},
        {ActionVerb::placeInSpace, u"PlaceInSpace", ActionVerbGroup::feedback, u"Place in the Room",
         u"Put it in the room", u"arkit", u"", 32, std::nullopt,
         u"Opens the system's own viewer, which puts the model on the floor in front of you.",
         VerbTrait::worksOnModel},
        {ActionVerb::showModel, u"ShowModel", ActionVerbGroup::feedback, u"Show in", u"Show one file",
         u"cube", u"File", 34, std::nullopt,
         u"Shows one file in a model — the row a list picked, most often. It replaces whatever the model was "
         u"drawing until the run ends.", VerbTrait::worksOnModel},
        {ActionVerb::shareFile, u"ShareFile", ActionVerbGroup::feedback, u"Share the File of",
         u"Share its file", u"square.and.arrow.up.on.square", u"", 35, std::nullopt,
         u"Opens the share sheet with a file the app has: a document, a picture, a model, or a table as a "
         u"CSV."},
        {ActionVerb::setVariable, u"SetVariable", ActionVerbGroup::data, u"Remember in", u"Remember a value",
         u"tag", u"Value", 36, std::nullopt,
         u"Puts a value into a variable, so a later step or a condition can read it back."},
        {ActionVerb::forEachRow, u"ForEachRow", ActionVerbGroup::data, u"For Each Row Of",
         u"Do it for every row", u"arrow.trianglehead.2.clockwise.rotate.90", u"", 37, std::nullopt,
         u"Runs the steps under it once for every row, with that row picked — so every step inside reads it "
         u"as though somebody had tapped it.",
         VerbTrait::holdsSteps},
        {ActionVerb::choose, u"Choose", ActionVerbGroup::flow, u"Depending On", u"Depending on a value",
         u"list.bullet.indent", u"Look at", 38, std::nullopt,
         u"Looks at one value and runs the arm that matches it — the arm with no value catches everything "
         u"else.",
         VerbTrait::holdsSteps},
        {ActionVerb::whenValue, u"WhenValue", ActionVerbGroup::flow, u"When It Is", u"One case of it",
         u"equal.square", u"", 39, std::nullopt,
         u"One arm of a Depending On: the value it matches, and the steps that run when it does.",
         VerbTrait::holdsSteps},
        {ActionVerb::searchPlaces, u"SearchPlaces", ActionVerbGroup::data, u"Search Places on",
         u"Search places", u"magnifyingglass.circle.fill", u"Search for", 40, std::nullopt,
         u"Finds places by a word — cafés, fuel, a company — around the phone or a pin, and pins them.",
         VerbTrait::reachesPlaces},
        {ActionVerb::followMe, u"FollowMe", ActionVerbGroup::feedback, u"Follow Me on", u"Follow me",
         u"location.north.line", u"", 41, std::nullopt,
         u"Keeps the map centred on the phone as it moves, or stops doing so.", VerbTrait::reachesPlaces},
        {ActionVerb::watchRadius, u"WatchRadius", ActionVerbGroup::feedback, u"Watch Radius on",
         u"Watch a radius", u"circle.dashed", u"", 42, std::nullopt,
         u"Fires Near a Pin when the phone comes within a radius of a pin, an address or a coordinate.",
         VerbTrait::reachesPlaces},
        {ActionVerb::lookUpPlace, u"LookUpPlace", ActionVerbGroup::data, u"Look Up Place into",
         u"Look up an address", u"magnifyingglass.circle", u"Place", 43, std::nullopt,
         u"Turns an address into coordinates, or coordinates into an address, and writes the answer into a "
         u"field.", VerbTrait::reachesPlaces},
        {ActionVerb::translate, u"Translate", ActionVerbGroup::intelligence, u"Translate", u"Translate",
         u"character.book.closed", u"", 44, std::nullopt,
         u"Translates a text on the device and writes it into a field or label."},
        {ActionVerb::summarize, u"Summarize", ActionVerbGroup::intelligence, u"Summarize", u"Summarize",
         u"text.line.first.and.arrowtriangle.forward", u"", 44, std::nullopt,
         u"Shortens a text to a sentence, three points or a paragraph — on the device."},
        {ActionVerb::rewrite, u"Rewrite", ActionVerbGroup::intelligence, u"Rewrite", u"Rewrite",
         u"wand.and.sparkles", u"", 44, std::nullopt,
         u"Rewrites a text in a tone: friendly, formal, short, or just corrected."},
        {ActionVerb::extract, u"Extract", ActionVerbGroup::intelligence, u"Extract into Form", u"",
         u"text.badge.checkmark", u"", 45, std::nullopt,
         u"Fills a screen's fields from a text — the fields are the shape the model fills."},
        {ActionVerb::classify, u"Classify", ActionVerbGroup::intelligence, u"Classify", u"", u"tag", u"", 46,
         std::nullopt, u"Picks one of a picker's options for a text."},
        {ActionVerb::ask, u"Ask", ActionVerbGroup::intelligence, u"Ask", u"", u"questionmark.bubble", u"", 44,
         std::nullopt, u"Answers a question about a text or a table into a label."},
        {ActionVerb::sentiment, u"Sentiment", ActionVerbGroup::intelligence, u"Sentiment", u"",
         u"face.smiling", u"", 44, std::nullopt, u"Measures how a text feels, −1 to 1."},
        {ActionVerb::detectLanguage, u"DetectLanguage", ActionVerbGroup::intelligence, u"Detect Language",
         u"", u"globe", u"", 44, std::nullopt, u"Says which language a text is in, as a code like de or en."},
        {ActionVerb::findSimilar, u"FindSimilar", ActionVerbGroup::intelligence, u"Find Similar",
         u"Sort by likeness", u"text.magnifyingglass", u"", 47, std::nullopt,
         u"Sorts a list by how close its rows are in meaning to a text."},
        {ActionVerb::dictate, u"Dictate", ActionVerbGroup::intelligence, u"Dictate", u"Dictate into", u"mic",
         u"", 48, AppCapability::Kind::microphone, u"Listens, and writes what was said into a field."},
        {ActionVerb::speak, u"Speak", ActionVerbGroup::intelligence, u"Speak", u"Read aloud",
         u"speaker.wave.2", u"", 5, std::nullopt, u"Reads a text aloud."},
        {ActionVerb::playHaptic, u"PlayHaptic", ActionVerbGroup::feedback, u"Play Haptic", u"", u"waveform",
         u"", 0, std::nullopt, u"A short buzz, to confirm something happened."},
        {ActionVerb::playSound, u"PlaySound", ActionVerbGroup::feedback, u"Play Sound", u"",
         u"speaker.wave.2", u"", 53, std::nullopt, u"Plays one of the phone's built-in sounds."},
        {ActionVerb::fetchURL, u"FetchURL", ActionVerbGroup::data, u"Fetch URL into", u"", u"network", u"URL",
         54, std::nullopt, u"Reads text from a web address into a control."},
        {ActionVerb::pickPhoto, u"PickPhoto", ActionVerbGroup::system, u"Pick a Photo into", u"Pick a photo",
         u"photo.on.rectangle", u"", 49, AppCapability::Kind::photos,
         u"Lets the person choose a picture from their library."},
        {ActionVerb::pickContact, u"PickContact", ActionVerbGroup::system, u"Fill from a Contact", u"",
         u"person.crop.circle.badge.plus", u"", 51, AppCapability::Kind::contacts,
         u"Fills this screen's fields from someone in the address book."},
        {ActionVerb::addToCalendar, u"AddToCalendar", ActionVerbGroup::system, u"Add to Calendar",
         u"Add to the calendar", u"calendar.badge.plus", u"", 52, AppCapability::Kind::calendar,
         u"Adds this screen's appointment to the real calendar."},
        {ActionVerb::loadCalendar, u"LoadCalendar", ActionVerbGroup::system, u"Load the Calendar into",
         u"Load the calendar", u"calendar.badge.clock", u"", 52, AppCapability::Kind::calendar,
         u"Reads the real calendar's events into a table."},
        {ActionVerb::callModule, u"CallModule", ActionVerbGroup::modules, u"Call Module", u"", u"cube", u"",
         10, std::nullopt, u"Runs a module you built once and reuse everywhere."},
        {ActionVerb::branch, u"Branch", ActionVerbGroup::flow, u"If … Otherwise", u"",
         u"arrow.triangle.branch", u"", 0, std::nullopt,
         u"Asks one question and runs the steps under yes, or the ones under no.",
         VerbTrait::holdsSteps | VerbTrait::endsFlow},
    });
};
// Stops the build when the rows and the enum fall out of step. A verb put in the middle of the
// enum moves the ones behind it by one, so its row has to go in at the same place.
static_assert(tableIsInDeclarationOrder<ActionVerb>());

// For example, forEachRow gives data and branch gives flow, although both hold steps.
constexpr ActionVerbGroup groupOf(ActionVerb verb)
{
    return enumRow(verb).group;
}

// The phrase that names a step by its verb: palette, board, findings, the run's trace.
inline QString title(ActionVerb verb)
{
    return staticText(enumRow(verb).title);
}

// The plain title of the step picker, the class browser, the board and the step trace.
inline QString shortTitle(ActionVerb verb)
{
    // loadRecords has a short title and gives Load the rows; addUp has none and falls back to Add
    // Up Into. The result is thus empty only if a row had no title either.
    const auto& row = enumRow(verb);
    return staticText(row.shortTitle.empty() ? row.title : row.shortTitle);
}

// Full sentences, meant to be shown as they are and not joined to a target's name.
inline QString explanation(ActionVerb verb)
{
    return staticText(enumRow(verb).explanation);
}

// The result can be the same for different verbs, so it serves for drawing and not for telling
// steps apart.
inline QString symbol(ActionVerb verb)
{
    return staticText(enumRow(verb).symbol);
}

// The name of the step's text value where it is shown apart from the step; none for most verbs.
inline std::optional<QString> valueLabel(ActionVerb verb)
{
    const auto label = enumRow(verb).valueLabel;
    // An empty label becomes no value at all, so callers test for presence instead of comparing
    // text. setText gives Text, while clearText gives none because it takes no text.
    if (label.empty()) return std::nullopt;
    return staticText(label);
}

// Several verbs can give the same number. Zero, as for goBack or playHaptic, means there is
// nothing to fill in; it does not mean the verb has no effect or no needs.
constexpr int gapForm(ActionVerb verb)
{
    return enumRow(verb).gapForm;
}

// The answer is the least the verb asks for. None, as for centerMap, does not prove that a
// particular step needs nothing, because the step's values are not looked at here.
constexpr std::optional<AppCapability::Kind> neededCapability(ActionVerb verb)
{
    return enumRow(verb).capability;
}

// True for openScreen and presentModal. For openScreen, 9 & 1 is 1, so the test holds; goBack has
// 8, and 8 & 1 is 0. The comparison with 0 turns the masked bit into a plain yes or no, and the
// functions below work the same way.
constexpr bool opensScreen(ActionVerb verb)
{
    return (enumRow(verb).traits & VerbTrait::opensScreen) != 0;
}

// True for deleteSelectedRow and deleteRecord, whether or not a row happens to be selected when
// the step runs.
constexpr bool deletesRows(ActionVerb verb)
{
    return (enumRow(verb).traits & VerbTrait::deletesRows) != 0;
}

// True for forEachRow, choose, whenValue and branch. It speaks of the verb, so it is also true for
// a step whose lists are still empty.
constexpr bool holdsSteps(ActionVerb verb)
{
    return (enumRow(verb).traits & VerbTrait::holdsSteps) != 0;
}

// Not the same as leaving the screen: branch gives true as well, because its two lists take over
// from there. Code that wants to know whether the screen changes needs another test.
constexpr bool endsFlow(ActionVerb verb)
{
    return (enumRow(verb).traits & VerbTrait::endsFlow) != 0;
}

// Also true for verbs that give no location capability, such as zoomMap, so it tells which steps
// go through the location board, not which ones need permission.
constexpr bool reachesPlaces(ActionVerb verb)
{
    return (enumRow(verb).traits & VerbTrait::reachesPlaces) != 0;
}

// Covers the run of verbs from setModelView to showModel; the trait is read from the row, so
// moving a verb in the enum does not change the answer.
constexpr bool worksOnModel(ActionVerb verb)
{
    return (enumRow(verb).traits & VerbTrait::worksOnModel) != 0;
}

// The six language verbs that work on the step's text and put their answer into the target
// control: translate, summarize, rewrite, ask, sentiment and detectLanguage.
constexpr bool answersIntoControl(ActionVerb verb)
{
    // A verb not listed falls to the default and gives false without a compiler warning, so a new
    // language verb that answers into a control has to be added by hand. The intelligence group is
    // wider than this list: it also has extract, classify, findSimilar, dictate and speak.
    switch (verb) {
    case ActionVerb::translate:
    case ActionVerb::summarize:
    case ActionVerb::rewrite:
    case ActionVerb::ask:
    case ActionVerb::sentiment:
    case ActionVerb::detectLanguage:
        return true;
    default:
        return false;
    }
}

} // namespace kv
