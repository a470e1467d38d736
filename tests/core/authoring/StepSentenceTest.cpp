/*
 * Pins down the sentences that describe single steps of a handler or module. Tables give a verb, a
 * function that fills in the step and the expected sentence; a loop builds each step with made,
 * narrates it through sentenceOf and compares the whole text. Other tests cover steps that hold
 * steps, the wording of value references and the small helpers of StepSentence. Each test builds
 * its own Shop, because some of them change its schema, handlers or modules.
 */
#include "NarrationSupport.h"

#include "core/authoring/Narration.h"
#include "core/models/project/Formula.h"
#include "support/ProjectFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace kv;
using namespace kv::narrationtest;

namespace {

using Setup = std::function<void(ActionRule&)>;

// One table row. A setup written as {} is an empty std::function, and calling one of those throws,
// so made has to recognise it and leave the step at its defaults. These rows show what the
// sentence says about a step nobody has filled in yet.
struct SentenceCase
{
    ActionVerb verb;
    // Runs only when the loop builds the step, not when the table is written. Many setups capture
    // the shop and the lookup lambda by reference, so both have to outlive the loop.
    Setup setup;
    // Compared as a whole, including the curly quotes and long dashes. The literals are turned
    // into QString as UTF-8, so those characters must be stored that way in this source.
    QString expected;
};

// Sets the variable name and leaves the other sources at their defaults. A reference can carry
// several sources at once and the wording picks one of them, so a second one set here could change
// what the rows below say.
ValueRef variable(const QString& name)
{
    ValueRef ref;
    ref.variableName = name;
    return ref;
}

// Passes the orders screen as the place the step is told from. Objects on another screen, such as
// Headline, are therefore found only if the lookup goes on through the rest of the project.
QString sentenceOf(const Shop& shop, const ActionRule& rule)
{
    return Narration::narrateSteps(rule, *shop.project, *shop.orders);
}

// Converting NaN or infinity to an integer is undefined in C++, so the narration has to notice
// them before it cuts a number. The rows that use them expect a dash where the number would stand,
// except explodeModel, where NaN reads like 0 and the model is put back together.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

} // namespace

// Shows steps filled in, half filled in and empty. Missing parts are told in three ways. Some
// verbs give up the whole sentence for a phrase like “— a screen is still missing —”. Others put
// that phrase in the gap, as in “Start — a timer is still missing —”. A text or value that is not
// set leaves a single dash, as in “Share —”. An id that belongs to nothing in the project reads
// the same as one that is not set, which the rows with random ids check.
TEST(StepSentence, EveryVerb)
{
    const Shop shop;
    // Gives the id of the fixture object with this name. The object behind the id matters as well
    // as its name: setValue on Sound reads boolValue and says on or off, while on Volume it reads
    // numberValue and says a number.
    const auto target = [&](const char* name) { return shop.id(QString::fromUtf8(name)); };
    const auto text = [](const char* value) { return QString::fromUtf8(value); };
    using A = ActionVerb;

    // Numbers follow a few rules here. A whole number has no decimals and others have two, so
    // setValue tells 3 as “3” and 2.5 as “2.50”. 1e19 is too large for a signed 64-bit integer and
    // becomes a dash. The column of sortList counts from 0 and is cut, so 2.7 becomes 2 and is
    // told as column 3, while the default tells column 1.
    const SentenceCase cases[] = {
        {A::openScreen, [&](ActionRule& r) { r.targetObjectID = target("Details"); }, "Open Details"},
        {A::openScreen, {}, "— a screen is still missing —"},
        {A::openScreen, [](ActionRule& r) { r.targetObjectID = QUuid::createUuid(); }, "— a screen is still missing —"},
        {A::goBack, {}, "Go back"},
        {A::presentModal, [&](ActionRule& r) { r.targetObjectID = target("Details"); }, "Present Details over this screen"},
        {A::presentModal, {}, "— a screen is still missing —"},
        {A::dismissModal, {}, "Close the screen presented over this one"},
        {A::goToTab, [&](ActionRule& r) { r.targetObjectID = target("Details"); }, "Switch to the Details tab"},
        {A::goToTab, {}, "— a tab is still missing —"},
        {A::openArea, [&](ActionRule& r) { r.areaID = shop.stores->id; }, "Go into Stores"},
        {A::openArea, [](ActionRule& r) { r.areaID = QUuid::createUuid(); }, "— an area is still missing —"},
        {A::leaveArea, {}, "Come back out to the hub"},
        {A::addRow, [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.stringValue = text("Tea"); },
         "Add a row to OrderList with “Tea”"},
        {A::addRow, [&](ActionRule& r) { r.targetObjectID = target("OrderList"); },
         "Add a row to OrderList from the fields on this screen"},
        {A::addRow, {}, "— a list is still missing —"},
        {A::deleteSelectedRow, [&](ActionRule& r) { r.targetObjectID = target("OrderList"); },
         "Remove the selected row from OrderList"},
        {A::deleteSelectedRow, {}, "Remove the selected row from the list"},
        {A::saveRecord, [](ActionRule& r) { r.targetTable = "Orders"; }, "Save the fields on this screen into Orders"},
        {A::saveRecord, {}, "— a table is still missing —"},
        {A::updateRecord, [](ActionRule& r) { r.targetTable = "Orders"; }, "Update the selected record in Orders"},
        {A::updateRecord, {}, "— a table is still missing —"},
        {A::deleteRecord, [](ActionRule& r) { r.targetTable = "Orders"; }, "Delete the selected record from Orders"},
        {A::deleteRecord, {}, "— a table is still missing —"},
        {A::loadRecords, [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.targetTable = "Orders"; },
         "Fill OrderList from Orders"},
        {A::loadRecords, [&](ActionRule& r) { r.targetObjectID = target("OrderList"); },
         "— a list and a table is still missing —"},
        {A::loadRelated,
         [&](ActionRule& r) {
             // The list and the table are required, the column and the value are not. When only
             // the latter two are unset, as in the next row, the sentence is still told, with “a
             // column” and a dash in their places; without the list it shrinks to the missing
             // phrase.
             r.targetObjectID = target("OrderList"), r.targetTable = "Orders", r.columnName = "Customer";
             r.valueRef = variable("customer");
         },
         "Fill OrderList from Orders — every row whose Customer matches the variable customer"},
        {A::loadRelated, [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.targetTable = "Orders"; },
         "Fill OrderList from Orders — every row whose a column matches —"},
        {A::loadRelated, [](ActionRule& r) { r.targetTable = "Orders"; }, "— a list and a table is still missing —"},
        {A::filterList,
         [&](ActionRule& r) {
             // The column decides what this verb says. With one, the sentence tells which rows
             // remain; without one, as in the next row, it says that every row is shown again. The
             // reference names no property, and its default is told as Text, hence “Amount.Text”.
             r.targetObjectID = target("OrderList"), r.targetTable = "Orders", r.columnName = "Name";
             r.valueRef = ValueRef{.objectID = target("Amount")};
         },
         "Show only the rows from Orders in OrderList whose Name contains Amount.Text"},
        {A::filterList, [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.targetTable = "Orders"; },
         "Show every row from Orders in OrderList again"},
        {A::filterList, {}, "— a list and a table is still missing —"},
        {A::fillFormFromRow,
         [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.sourceObjectID = target("Details"); },
         "Copy the selected row of OrderList into the fields on Details"},
        {A::fillFormFromRow, [&](ActionRule& r) { r.targetObjectID = target("OrderList"); },
         "Copy the selected row of OrderList into the fields"},
        {A::fillFormFromRow, {}, "— a list is still missing —"},
        {A::sortList, [&](ActionRule& r) { r.targetObjectID = target("OrderList"); }, "Sort OrderList by column 1"},
        {A::sortList, [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.numberValue = 2.7; },
         "Sort OrderList by column 3"},
        {A::sortList,
         [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.numberValue = 2, r.boolValue = false; },
         "Sort OrderList by column 3, Z to A and 9 to 0"},
        {A::sortList, [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.numberValue = notANumber; },
         "Sort OrderList by column —"},
        {A::sortList, [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.numberValue = 1e300; },
         "Sort OrderList by column —"},
        {A::sortList, {}, "— a list is still missing —"},
        {A::lookupValue,
         [&](ActionRule& r) {
             // columnName is the column that is compared and resultColumn the one whose value is
             // fetched, so swapping them reverses the meaning of the sentence. Both may be unset:
             // the next row then says “a column” for each and does not report them as missing.
             r.targetObjectID = target("Sum"), r.targetTable = "Prices", r.columnName = "Code";
             r.stringValue = "A1", r.resultColumn = "Price";
         },
         "Find the Prices row whose Code is “A1” and put its Price into Sum"},
        {A::lookupValue, [&](ActionRule& r) { r.targetObjectID = target("Sum"), r.targetTable = "Prices"; },
         "Find the Prices row whose a column is — and put its a column into Sum"},
        {A::lookupValue, [](ActionRule& r) { r.targetTable = "Prices"; }, "— a field and a table is still missing —"},
        {A::addUp,
         [&](ActionRule& r) {
             // resultColumn is the column added up, while columnName and valueRef narrow the rows.
             // No option means total. Options are matched by their exact spelling: “How many” in
             // the next row counts rows and names no column, but “how many” after it falls back to
             // total. setModelView does the same further down, where “top” looks from above and
             // “Top” gives iso.
             r.targetObjectID = target("Sum"), r.targetTable = "Orders", r.resultColumn = "Amount";
             r.columnName = "Customer", r.valueRef = variable("customer");
         },
         "Put total of the Amount of Orders whose Customer is the variable customer into Sum"},
        {A::addUp, [&](ActionRule& r) { r.targetObjectID = target("Sum"), r.targetTable = "Orders", r.option = "How many"; },
         "Put how many of Orders rows into Sum"},
        {A::addUp, [&](ActionRule& r) { r.targetObjectID = target("Sum"), r.targetTable = "Orders", r.option = "how many"; },
         "Put total of the a column of Orders into Sum"},
        {A::addUp,
         [&](ActionRule& r) {
             // A filter column without a value keeps its clause and shows a dash for the value.
             // With no column set, as in the row before, the clause goes altogether.
             r.targetObjectID = target("Sum"), r.targetTable = "Orders", r.option = "Largest", r.columnName = "Kind";
         },
         "Put largest of the a column of Orders whose Kind is — into Sum"},
        {A::addUp, [&](ActionRule& r) { r.targetObjectID = target("Sum"); }, "— a field and a table is still missing —"},
        {A::calculate, [&](ActionRule& r) { r.targetObjectID = target("Sum"), r.stringValue = "Amount * 2"; },
         "Set Sum to Amount × 2"},
        {A::calculate, [&](ActionRule& r) { r.targetObjectID = target("Sum"), r.stringValue = " \t "; },
         "— a formula is still missing —"},
        {A::calculate, [](ActionRule& r) { r.stringValue = "1"; }, "— a field is still missing —"},
        {A::showAlert, [](ActionRule& r) { r.stringValue = "Big order"; }, "Show the message “Big order”"},
        {A::showAlert, [](ActionRule& r) { r.stringValue = "Hi {}", r.valueRef = variable("who"); },
         "Show the message from “Hi …”, with the variable who in place of …"},
        {A::showAlert, [](ActionRule& r) { r.valueRef = variable("total"); }, "Show the message from the variable total"},
        {A::showAlert, {}, "Show the message —"},
        {A::setEnabled, [&](ActionRule& r) { r.targetObjectID = target("Save"); }, "Enable Save"},
        {A::setEnabled, [&](ActionRule& r) { r.targetObjectID = target("Save"), r.boolValue = false; }, "Disable Save"},
        {A::setEnabled, {}, "— a control is still missing —"},
        {A::setVisible, [&](ActionRule& r) { r.targetObjectID = target("Save"); }, "Show Save"},
        {A::setVisible, [&](ActionRule& r) { r.targetObjectID = target("Save"), r.boolValue = false; }, "Hide Save"},
        {A::setVisible, {}, "— a control is still missing —"},
        {A::setText,
         [&](ActionRule& r) { r.targetObjectID = target("Sum"), r.valueRef = ValueRef{.preferenceName = "Currency"}; },
         "Set the text of Sum to Setting “Currency”"},
        {A::setText, [&](ActionRule& r) { r.targetObjectID = target("Sum"); }, "Set the text of Sum to —"},
        {A::setText, {}, "— a control is still missing —"},
        {A::setValue, [&](ActionRule& r) { r.targetObjectID = target("Sound"); }, "Set Sound to on"},
        {A::setValue, [&](ActionRule& r) { r.targetObjectID = target("Sound"), r.boolValue = false; }, "Set Sound to off"},
        {A::setValue, [&](ActionRule& r) { r.targetObjectID = target("Volume"), r.numberValue = 3; }, "Set Volume to 3"},
        {A::setValue, [&](ActionRule& r) { r.targetObjectID = target("Volume"), r.numberValue = 2.5; },
         "Set Volume to 2.50"},
        {A::setValue, [&](ActionRule& r) { r.targetObjectID = target("Volume"), r.numberValue = -0.5; },
         "Set Volume to -0.50"},
        {A::setValue, [&](ActionRule& r) { r.targetObjectID = target("Volume"), r.numberValue = infinity; },
         "Set Volume to —"},
        {A::setValue, [&](ActionRule& r) { r.targetObjectID = target("Volume"), r.numberValue = 1e19; },
         "Set Volume to —"},
        {A::setValue, {}, "— a control is still missing —"},
        {A::clearText, [&](ActionRule& r) { r.targetObjectID = target("Amount"); }, "Clear Amount"},
        {A::clearText, {}, "— a field is still missing —"},
        {A::clearForm, {}, "Clear every field on this screen"},
        {A::toggleValue, [&](ActionRule& r) { r.targetObjectID = target("Sound"); }, "Toggle Sound"},
        {A::toggleValue, {}, "— a switch is still missing —"},
        {A::copyValue, [&](ActionRule& r) { r.sourceObjectID = target("Amount"), r.targetObjectID = target("Sum"); },
         "Copy the value of Amount into Sum"},
        {A::copyValue, [&](ActionRule& r) { r.targetObjectID = target("Sum"); },
         "— a source and a destination is still missing —"},
        {A::copyToClipboard, [](ActionRule& r) { r.stringValue = "code"; }, "Put “code” on the clipboard"},
        {A::copyToClipboard, {}, "Put — on the clipboard"},
        {A::openURL, [](ActionRule& r) { r.stringValue = "https://x.example"; }, "Open the link “https://x.example”"},
        {A::openURL, [](ActionRule& r) { r.valueRef = ValueRef{.eventFact = "Row"}; },
         "Open the link from the row this event gave"},
        {A::openURL, {}, "Open the link —"},
        {A::setSetting, [](ActionRule& r) { r.targetPreference = "Currency", r.stringValue = "EUR"; },
         "Set the setting “Currency” to “EUR”"},
        {A::setSetting, [](ActionRule& r) { r.targetPreference = "Currency"; }, "Set the setting “Currency” to —"},
        {A::setSetting, [](ActionRule& r) { r.targetPreference = ""; }, "— a setting is still missing —"},
        {A::share, [](ActionRule& r) { r.stringValue = "Hello"; }, "Share “Hello”"},
        {A::share, {}, "Share —"},
        {A::shareImage, [&](ActionRule& r) { r.targetObjectID = target("Map"); }, "Share a picture of Map"},
        {A::shareImage, {}, "Share a picture of — a canvas or Gantt chart is still missing —"},
        {A::takePhoto, [&](ActionRule& r) { r.targetObjectID = target("Scanner"); }, "Take a picture with Scanner"},
        {A::takePhoto, {}, "Take a picture with — a camera is still missing —"},
        {A::startScanning, [&](ActionRule& r) { r.targetObjectID = target("Scanner"); }, "Start Scanner scanning"},
        {A::startScanning, {}, "Start — a camera is still missing — scanning"},
        {A::stopScanning, [&](ActionRule& r) { r.targetObjectID = target("Scanner"); }, "Stop Scanner scanning"},
        {A::clearCaptures, [&](ActionRule& r) { r.targetObjectID = target("Scanner"); }, "Clear what Scanner has seen"},
        {A::clearCaptures, {}, "Clear what — a camera is still missing — has seen"},
        {A::startTimer, [&](ActionRule& r) { r.targetObjectID = target("Clock"); }, "Start Clock"},
        {A::startTimer, {}, "Start — a timer is still missing —"},
        {A::stopTimer, [&](ActionRule& r) { r.targetObjectID = target("Clock"); }, "Stop Clock"},
        {A::resetTimer, [&](ActionRule& r) { r.targetObjectID = target("Clock"); }, "Put Clock back to nought"},
        {A::resetTimer, {}, "Put — a timer is still missing — back to nought"},
        {A::putTheTimeIn, [&](ActionRule& r) { r.targetObjectID = target("Amount"); }, "Put the time now into Amount"},
        {A::putTheTimeIn, {}, "Put the time now into — a field is still missing —"},
        {A::showDocument, [&](ActionRule& r) { r.targetObjectID = target("Viewer"), r.stringValue = "manual.pdf"; },
         "Show “manual.pdf” in Viewer"},
        {A::showDocument, {}, "Show — in — a document viewer is still missing —"},
        {A::goToPage, [&](ActionRule& r) { r.targetObjectID = target("Viewer"), r.stringValue = "3"; },
         "Turn Viewer to page “3”"},
        {A::goToPage, {}, "Turn — a document viewer is still missing — to page —"},
        {A::findInDocument, [&](ActionRule& r) { r.targetObjectID = target("Viewer"), r.stringValue = "brake"; },
         "Find “brake” in Viewer"},
        {A::printDocument, [&](ActionRule& r) { r.targetObjectID = target("Viewer"); }, "Print Viewer"},
        {A::printDocument, {}, "Print — a document viewer is still missing —"},
        {A::makeDocument,
         [&](ActionRule& r) {
             // The option says which records the document covers; left unset, it is the record on
             // this screen. An empty paperName counts as no paper. The PDF is then made of the
             // screen in sourceObjectID, told by its title “Order details”, or of this screen when
             // that is unset too. A missing target does not stop the sentence but reads “nowhere
             // yet”.
             r.paperName = "Invoice", r.option = "Every row in the table", r.targetObjectID = target("Photo");
         },
         "Make a PDF of “Invoice” over every row and put it in Photo"},
        {A::makeDocument, [&](ActionRule& r) { r.paperName = "Invoice", r.targetObjectID = target("Photo"); },
         "Make a PDF of “Invoice” over the record on this screen and put it in Photo"},
        {A::makeDocument, [](ActionRule& r) { r.paperName = "Invoice", r.option = "The rows the list shows"; },
         "Make a PDF of “Invoice” over the rows the list has found and put it in — nowhere yet —"},
        {A::makeDocument, [&](ActionRule& r) { r.paperName = "", r.sourceObjectID = shop.details->id; },
         "Make a PDF of Order details and put it in — nowhere yet —"},
        {A::makeDocument, [&](ActionRule& r) { r.targetObjectID = target("Photo"); },
         "Make a PDF of this screen and put it in Photo"},
        {A::useLocation, [&](ActionRule& r) { r.option = "Address", r.targetObjectID = target("Amount"); },
         "Put my location, as address, into Amount"},
        {A::useLocation, {}, "Put my location, as coordinates, into — a field is still missing —"},
        {A::openDirections, [&](ActionRule& r) { r.option = "Walking", r.targetObjectID = target("OrderList"); },
         "Open directions to OrderList in Apple Maps, walking"},
        {A::openDirections, {}, "Open directions to — a destination is still missing — in Apple Maps, driving"},
        {A::centerMap, [&](ActionRule& r) { r.option = "My location", r.targetObjectID = target("Map"); },
         "Center Map on my location"},
        {A::centerMap, {}, "Center — a map is still missing — on selected row"},
        {A::distanceTo,
         [&](ActionRule& r) {
             // The source is the object whose selected row gives the place to measure to, and the
             // target is the field that receives the result. They are reported separately when
             // missing, each in its own gap, as the empty row below shows.
             r.sourceObjectID = target("OrderList"), r.targetObjectID = target("Amount"), r.option = "Kilometres";
         },
         "Put the distance to OrderList into Amount, in kilometres"},
        {A::distanceTo,
         [&](ActionRule& r) {
             // “As read” adds no unit, so the sentence ends with the field. An option that is not
             // set at all has the same effect in the next row.
             r.sourceObjectID = target("OrderList"), r.targetObjectID = target("Amount"), r.option = "As read";
         },
         "Put the distance to OrderList into Amount"},
        {A::distanceTo, {},
         "Put the distance to — a control with a selected row is still missing — into — a field is still missing —"},
        {A::scheduleReminder, [&](ActionRule& r) { r.stringValue = "Call back", r.targetObjectID = target("Amount"); },
         "Remind with “Call back” at the time in Amount"},
        {A::scheduleReminder, {}, "Remind with — at the time in — a field with the time is still missing —"},
        {A::cancelReminders, {}, "Cancel every reminder"},
        {A::readTag, [&](ActionRule& r) { r.option = "Serial number", r.targetObjectID = target("Amount"); },
         "Read an NFC tag's serial number into Amount"},
        {A::readTag, {}, "Read an NFC tag's text or link into — a field is still missing —"},
        {A::addPin, [&](ActionRule& r) { r.stringValue = "Depot", r.targetObjectID = target("Map"); },
         "Set a pin called “Depot” on Map where it was tapped"},
        {A::addPin, [&](ActionRule& r) { r.option = "My location", r.targetObjectID = target("Map"); },
         "Set a pin called — on Map where the phone is"},
        {A::addPin, [&](ActionRule& r) { r.option = "An address", r.place = "Main St 1", r.targetObjectID = target("Map"); },
         "Set a pin called — on Map at “Main St 1”"},
        {A::addPin, [](ActionRule& r) { r.option = "An address"; },
         "Set a pin called — on — a map is still missing — at — an address is still missing —"},
        {A::addPin, [&](ActionRule& r) { r.option = "A coordinate", r.place = "47.1, 8.5", r.targetObjectID = target("Map"); },
         "Set a pin called — on Map at 47.1, 8.5"},
        {A::addPin, [&](ActionRule& r) { r.option = "A coordinate", r.place = "", r.targetObjectID = target("Map"); },
         "Set a pin called — on Map at — a coordinate is still missing —"},
        {A::removePins, [&](ActionRule& r) { r.option = "The selected pin", r.targetObjectID = target("Map"); },
         "Remove the selected pin from Map"},
        {A::removePins, {}, "Remove every pin from — a map is still missing —"},
        {A::zoomMap, [&](ActionRule& r) { r.option = "Street", r.targetObjectID = target("Map"); }, "Zoom Map to street level"},
        {A::zoomMap, {}, "Zoom — a map is still missing — to city level"},
        {A::setModelView, [&](ActionRule& r) { r.option = "top", r.targetObjectID = target("Engine"); },
         "Look at Engine from above"},
        {A::setModelView, [&](ActionRule& r) { r.option = "selection", r.targetObjectID = target("Engine"); },
         "Look at Engine on the selected part"},
        {A::setModelView, [](ActionRule& r) { r.option = "Top"; }, "Look at — a model is still missing — iso"},
        {A::explodeModel, [&](ActionRule& r) { r.targetObjectID = target("Engine"); }, "Put Engine back together"},
        {A::explodeModel, [&](ActionRule& r) { r.targetObjectID = target("Engine"), r.numberValue = 0.5; },
         "Pull Engine apart, 0.50 of the way"},
        {A::explodeModel, [&](ActionRule& r) { r.targetObjectID = target("Engine"), r.numberValue = 1; },
         "Pull Engine apart, 1 of the way"},
        {A::explodeModel, [&](ActionRule& r) { r.targetObjectID = target("Engine"), r.numberValue = notANumber; },
         "Put Engine back together"},
        {A::showOnlyPart, [&](ActionRule& r) { r.targetObjectID = target("Engine"); }, "Show only the picked part of Engine"},
        {A::showAllParts, [&](ActionRule& r) { r.targetObjectID = target("Engine"); }, "Show every part of Engine again"},
        {A::showAllParts, {}, "Show every part of — a model is still missing — again"},
        {A::colorPart, [&](ActionRule& r) { r.targetObjectID = target("Engine"), r.stringValue = "FF0000"; },
         "Colour the picked part of Engine “FF0000”"},
        {A::colorPart, [&](ActionRule& r) { r.targetObjectID = target("Engine"); },
         "Colour the picked part of Engine — a colour is still missing —"},
        {A::placeInSpace, [&](ActionRule& r) { r.targetObjectID = target("Engine"); },
         "Put Engine in the room in front of you"},
        {A::showModel, [&](ActionRule& r) { r.targetObjectID = target("Engine"), r.stringValue = "pump.usdz"; },
         "Show “pump.usdz” in Engine"},
        {A::showModel, {}, "Show — a file is still missing — in — a model is still missing —"},
        {A::shareFile, [&](ActionRule& r) { r.targetObjectID = target("Viewer"); }, "Share the file of Viewer"},
        {A::shareFile, {}, "Share the file of — nothing is picked yet —"},
        {A::setVariable, [](ActionRule& r) { r.stringValue = "5", r.columnName = "count"; }, "Remember “5” in count"},
        {A::setVariable, [](ActionRule& r) { r.columnName = ""; }, "Remember nothing in — a variable is still missing —"},
        {A::searchPlaces,
         [&](ActionRule& r) { r.stringValue = "cafés", r.targetObjectID = target("Map"), r.numberValue = 500.9; },
         "Search “cafés” around the phone within 500 m and pin what is found on Map"},
        {A::searchPlaces,
         [&](ActionRule& r) {
             // The place is told only for the option that uses it. numberValue is left at its
             // default here and the distance clause drops out, whereas 500.9 in the row above is
             // cut and told as “within 500 m”. Infinity, two rows down, keeps the clause but has a
             // dash for the number.
             r.stringValue = "fuel", r.option = "Around a place", r.place = "Bern", r.targetObjectID = target("Map");
         },
         "Search “fuel” around “Bern” and pin what is found on Map"},
        {A::searchPlaces, [&](ActionRule& r) { r.option = "Around a place", r.targetObjectID = target("Map"); },
         "Search — around — a place is still missing — and pin what is found on Map"},
        {A::searchPlaces, [&](ActionRule& r) { r.option = "Around the map's centre", r.numberValue = infinity; },
         "Search — around what the map shows within — m and pin what is found on — a map is still missing —"},
        {A::searchPlaces, [&](ActionRule& r) { r.option = "Around the selected pin", r.targetObjectID = target("Map"); },
         "Search — around the selected pin and pin what is found on Map"},
        {A::followMe, [&](ActionRule& r) { r.option = "Off", r.targetObjectID = target("Map"); },
         "Stop following the phone on Map"},
        {A::followMe, [&](ActionRule& r) { r.targetObjectID = target("Map"); }, "Follow the phone on Map"},
        {A::watchRadius,
         [&](ActionRule& r) {
             // 250.7 is cut to 250. Unlike searchPlaces, this verb tells a distance even when none
             // was set, and then says 1 m. NaN gives a dash. With no option the centre is the
             // selected pin, so the place field matters only when the option asks for it.
             r.targetObjectID = target("Map"), r.numberValue = 250.7, r.option = "Around a place", r.place = "Depot";
         },
         "Fire Near a Pin on Map when the phone comes within 250 m of “Depot”"},
        {A::watchRadius, [&](ActionRule& r) { r.targetObjectID = target("Map"); },
         "Fire Near a Pin on Map when the phone comes within 1 m of the selected pin"},
        {A::watchRadius, [](ActionRule& r) { r.option = "Around me", r.numberValue = notANumber; },
         "Fire Near a Pin on — a map is still missing — when the phone comes within — m of — a place is still missing —"},
        {A::lookUpPlace,
         [&](ActionRule& r) { r.stringValue = "Bahnhofstrasse 1", r.option = "Address", r.targetObjectID = target("Amount"); },
         "Look up “Bahnhofstrasse 1” and put its address into Amount"},
        {A::lookUpPlace, {}, "Look up — and put its coordinates into — a field is still missing —"},
        {A::translate,
         [&](ActionRule& r) { r.valueRef = ValueRef{.objectID = target("Amount")}, r.targetObjectID = target("Sum"); },
         "Translate Amount.Text into Sum"},
        {A::translate, {}, "Translate — into — a field is still missing —"},
        {A::summarize, [&](ActionRule& r) { r.stringValue = "long text", r.targetObjectID = target("Sum"); },
         "Summarize “long text” into Sum"},
        {A::rewrite, [&](ActionRule& r) { r.stringValue = "hi", r.targetObjectID = target("Sum"); }, "Rewrite “hi” into Sum"},
        {A::extract, [](ActionRule& r) { r.stringValue = "Text"; }, "Fill the form from “Text”"},
        {A::extract, {}, "Fill the form from —"},
        {A::classify, [&](ActionRule& r) { r.stringValue = "x", r.targetObjectID = target("Status"); },
         "Classify “x” into Status"},
        {A::classify, {}, "Classify — into — a picker is still missing —"},
        {A::ask, [&](ActionRule& r) { r.stringValue = "Why?", r.targetObjectID = target("Sum"); }, "Answer “Why?” into Sum"},
        {A::ask, {}, "Answer — into — a label is still missing —"},
        {A::sentiment, [&](ActionRule& r) { r.stringValue = "Great", r.targetObjectID = target("Sum"); },
         "Measure how “Great” feels, into Sum"},
        {A::detectLanguage, [&](ActionRule& r) { r.stringValue = "Hallo", r.targetObjectID = target("Sum"); },
         "Tell the language of “Hallo”, into Sum"},
        {A::findSimilar, [&](ActionRule& r) { r.stringValue = "tea", r.targetObjectID = target("OrderList"); },
         "Sort OrderList by likeness to “tea”"},
        {A::findSimilar, {}, "Sort — a list is still missing — by likeness to —"},
        {A::dictate, [&](ActionRule& r) { r.targetObjectID = target("Amount"); }, "Dictate into Amount"},
        {A::dictate, {}, "Dictate into — a field is still missing —"},
        {A::speak, [](ActionRule& r) { r.stringValue = "Hello"; }, "Read “Hello” aloud"},
        {A::speak, {}, "Read — aloud"},
        {A::playHaptic, {}, "Play a short haptic"},
        {A::playSound, {}, "Play the Tap sound"},
        {A::playSound, [](ActionRule& r) { r.stringValue = "Chime"; }, "Play the Chime sound"},
        {A::fetchURL, [&](ActionRule& r) { r.stringValue = "https://a.example", r.targetObjectID = target("Sum"); },
         "Fetch “https://a.example” into Sum"},
        {A::fetchURL, [&](ActionRule& r) { r.targetObjectID = target("Sum"); }, "Fetch — into Sum"},
        {A::fetchURL, [](ActionRule& r) { r.stringValue = "https://a.example"; }, "— a control is still missing —"},
        {A::pickPhoto, [&](ActionRule& r) { r.targetObjectID = target("Photo"); }, "Let the person choose a photo for Photo"},
        {A::pickPhoto, {}, "— an image is still missing —"},
        {A::pickContact, {}, "Fill the fields from a contact the person picks"},
        {A::pickContact, [&](ActionRule& r) { r.targetObjectID = target("Details"); },
         "Fill the fields on Details from a contact the person picks"},
        {A::addToCalendar, [&](ActionRule& r) { r.targetObjectID = target("Agenda"); },
         "Add this screen's appointment to the real calendar behind Agenda"},
        {A::addToCalendar, {}, "— a calendar is still missing —"},
        {A::loadCalendar, [&](ActionRule& r) { r.targetObjectID = target("Agenda"); },
         "Load the real calendar's events into Agenda"},
        {A::loadCalendar, {}, "— a calendar is still missing —"},
        // An object on another screen is found there.
        {A::setText, [&](ActionRule& r) { r.targetObjectID = target("Headline"), r.stringValue = "Hi"; },
         "Set the text of Headline to “Hi”"},
    };
    // The rows do not depend on each other, as each pass builds a new step. EXPECT_EQ lets the
    // loop go on after a mismatch, so one run lists every sentence that differs, and the verb's
    // raw text says which verb it belongs to.
    for (const auto& c : cases) {
        const auto rule = made(c.verb, c.setup);
        EXPECT_EQ(sentenceOf(shop, *rule), c.expected) << rawText(c.verb).toStdString();
    }
}

// A step's sentence says every choice that makes it what it is: the value a picker or a date
// picker is set to, the asking before a flow runs, a language, a length, a tone, a place, a column.
TEST(StepSentence, TheSentenceSaysEveryChoiceOfTheStep)
{
    Shop shop;
    // Two columns are enough to show both forms of sortList. A numberValue of 1 is the second
    // column and is told by its name, “Due date”. A numberValue of 2 lies past the end and falls
    // back to “column 3”. Renaming or adding a column here changes those two sentences.
    shop.project->schema.tables = {kv::test::table(u"Orders"_qs, {u"Name"_qs, u"Due date"_qs})};
    const auto target = [&](const char* name) { return shop.id(QString::fromUtf8(name)); };
    using A = ActionVerb;
    // These rows set a choice that the plain sentence of the verb would leave out, and the choice
    // must then show up. A language is stored as a code and told by name, so “de” reads German and
    // “fr” French. With confirms set, the asking comes first and the rest goes on with a small
    // letter; a stringValue then becomes the question, as in “Ask “Sure?”, if yes delete …”.
    const SentenceCase cases[] = {
        {A::setValue, [&](ActionRule& r) { r.targetObjectID = target("Status"), r.stringValue = "Long"; },
         "Set Status to “Long”"},
        {A::setValue, [&](ActionRule& r) { r.targetObjectID = target("Due"), r.stringValue = "2026-03-01"; },
         "Set Due to “2026-03-01”"},
        {A::setValue, [&](ActionRule& r) { r.targetObjectID = target("Due"), r.valueRef = ValueRef{.objectID = target("Amount")}; },
         "Set Due to Amount.Text"},
        {A::deleteRecord, [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.targetTable = "Orders"; },
         "Delete the record selected in OrderList from Orders"},
        {A::deleteRecord, [](ActionRule& r) { r.targetTable = "Orders", r.confirms = true; },
         "Ask first, if yes delete the selected record from Orders"},
        {A::deleteRecord, [](ActionRule& r) { r.targetTable = "Orders", r.confirms = true, r.stringValue = "Sure?"; },
         "Ask “Sure?”, if yes delete the selected record from Orders"},
        {A::sortList, [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.numberValue = 1; },
         "Sort OrderList by Due date"},
        {A::sortList, [&](ActionRule& r) { r.targetObjectID = target("OrderList"), r.numberValue = 2; },
         "Sort OrderList by column 3"},
        {A::translate, [&](ActionRule& r) { r.stringValue = "Good dog", r.option = "de", r.targetObjectID = target("Sum"); },
         "Translate “Good dog” into German, into Sum"},
        {A::summarize, [&](ActionRule& r) { r.stringValue = "x", r.option = "Three points", r.targetObjectID = target("Sum"); },
         "Summarize “x” into Sum, as three points"},
        {A::rewrite, [&](ActionRule& r) { r.stringValue = "x", r.option = "Formal", r.targetObjectID = target("Sum"); },
         "Rewrite “x” into Sum, more formal"},
        {A::classify, [&](ActionRule& r) { r.stringValue = "x", r.option = "First option", r.targetObjectID = target("Status"); },
         "Classify “x” into Status, taking the first option when unsure"},
        {A::ask, [&](ActionRule& r) {
             // The table and the option are both extras here. The table adds “about Orders” after
             // the question and “A number” adds “as a number” at the end. With neither, the
             // sentence is just “Answer “Why?” into Sum”, as in EveryVerb.
             r.stringValue = "Why?", r.targetTable = "Orders", r.option = "A number", r.targetObjectID = target("Sum");
         },
         "Answer “Why?” about Orders into Sum, as a number"},
        {A::findSimilar, [&](ActionRule& r) { r.stringValue = "tea", r.columnName = "Name", r.targetObjectID = target("OrderList"); },
         "Sort OrderList by the likeness of its Name to “tea”"},
        {A::dictate, [&](ActionRule& r) { r.option = "fr", r.targetObjectID = target("Amount"); }, "Dictate into Amount, in French"},
        {A::centerMap, [&](ActionRule& r) { r.option = "A place", r.place = "Bergen", r.targetObjectID = target("Map"); },
         "Center Map on “Bergen”"},
        {A::extract, [&](ActionRule& r) { r.stringValue = "Text", r.sourceObjectID = shop.details->id; },
         "Fill the form on Details from “Text”"},
    };
    for (const auto& c : cases) {
        const auto rule = made(c.verb, c.setup);
        EXPECT_EQ(sentenceOf(shop, *rule), c.expected) << rawText(c.verb).toStdString();
    }

    // In German, as the reader reads German back.
    const StepSentence german(*shop.project, *shop.orders, nullptr, Tongue::german);
    // A step that hides something and has a condition of its own, which puts two traits of German
    // into one sentence. “Ausblenden” splits around the object, giving “Blende Save aus”, and the
    // verb of the “nur wenn” clause stands at its end. A word-for-word swap of the English parts
    // would give neither.
    const auto hidden = made(A::setVisible, [&](ActionRule& r) {
        r.targetObjectID = target("Save"), r.boolValue = false;
        r.condition = std::make_shared<ActionCondition>(target("Amount"), ActionCondition::Test::isGreater, u"100"_qs);
    });
    // told gives one step together with its condition, without a full stop, so that flow can go on
    // from it.
    EXPECT_EQ(german.told(*hidden), u"Blende Save aus, nur wenn Amount größer als 100 ist"_qs);
    // flow joins the steps with “, dann” and starts the second one with a small letter. The
    // condition stays with the first step, so the text after the comma is not limited by it.
    EXPECT_EQ(german.flow({hidden, made(A::goBack)}), u"Blende Save aus, nur wenn Amount größer als 100 ist, dann gehe zurück"_qs);
}

// A formula that does not read is different from one that is missing. The step has both its parts,
// so the sentence is told in full, with the typed text and then the reason it could not be read.
TEST(StepSentence, CalculateWithAFormulaThatDoesNotRead)
{
    const Shop shop;
    const auto rule = made(ActionVerb::calculate, [&](ActionRule& r) {
        r.targetObjectID = shop.id("Sum");
        r.stringValue = "2 +";
    });
    // Reads the same text as the step holds, only to get at the error message. The test therefore
    // needs no copy of that message and stays valid when its words change, but the two literals
    // have to be kept the same.
    const Formula formula(u"2 +"_qs);
    // An ASSERT, because the check below dereferences the error, which must not be done when there
    // is none.
    ASSERT_TRUE(formula.error);
    // The formula is repeated as typed, since nothing could be parsed out of it. One that does
    // read is written anew, which is why “Amount * 2” is told as “Amount × 2” in EveryVerb.
    EXPECT_EQ(sentenceOf(shop, *rule), u"Set Sum to 2 + — "_qs + *formula.error);
}

// Covers verbs that hold other steps, and calls to modules. The inner steps become sentences with
// a small first letter, joined by commas after a colon. An empty body is still told: a loop or an
// arm says “nothing yet”, a branch says “nothing”.
TEST(StepSentence, NestedForms)
{
    const Shop shop;
    using A = ActionVerb;
    const auto amount = shop.id("Amount");
    // The value to compare with is held as text. Here 100 is told bare, while words such as “Paid”
    // in the rows below are put in quotes.
    const auto greaterThan100 =
        std::make_shared<ActionCondition>(amount, ActionCondition::Test::isGreater, "100");

    const SentenceCase cases[] = {
        {A::forEachRow,
         [&](ActionRule& r) {
             // With no option set, the loop runs over the list itself and the sentence names the
             // list. The option in the next row moves it to the table, and the wording changes
             // with it.
             r.targetObjectID = shop.id("OrderList");
             r.thenSteps = {made(
                 A::setText, [&](ActionRule& s) { s.targetObjectID = shop.id("Sum"), s.stringValue = "x"; })};
         },
         "For every row of OrderList: set the text of Sum to “x”"},
        {A::forEachRow, [](ActionRule& r) { r.option = "Every row in the table"; },
         "For every row of — a list is still missing —'s table: nothing yet"},
        {A::forEachRow,
         [](ActionRule& r) {
             // Here the name comes from targetTable, so no list is needed. The row above has
             // neither and puts the missing phrase where the name would be. The first inner step
             // is unfinished; its phrase takes its place in the comma list and the steps after it
             // are still told.
             r.targetTable = "Orders", r.option = "Every row in the table";
             r.thenSteps = {made(A::openScreen), made(A::goBack)};
         },
         "For every row of Orders's table: — a screen is still missing —, go back"},
        {A::choose,
         [](ActionRule& r) {
             // The arms of a choice are whenValue steps inside thenSteps, told in order and
             // separated by semicolons. The showAlert between them is not an arm and leaves no
             // trace in the sentence. The last whenValue has no value, which makes it the arm for
             // “anything else”.
             r.valueRef = variable("status");
             r.thenSteps = {
                 made(A::whenValue,
                      [](ActionRule& arm) { arm.stringValue = "Paid", arm.thenSteps = {made(A::goBack)}; }),
                 made(A::showAlert), made(A::whenValue)};
         },
         "Depending on the variable status: when it is “Paid”: go back; anything else: nothing yet"},
        {A::choose, {}, "Depending on — something to look at is still missing —: — no arms yet —"},
        {A::whenValue,
         [](ActionRule& r) {
             // An arm told by itself, outside a choice. Its value is taken literally: “{}” stays
             // as it is and the reference is not used, whereas showAlert turns “Hi {}” with a
             // reference into “Hi …” and tells what goes in the gap.
             r.stringValue = "{}";
             r.valueRef = variable("ignored");
             r.thenSteps = {made(A::goBack), made(A::clearForm)};
         },
         "When it is “{}”: go back, clear every field on this screen"},
        {A::branch,
         [&](ActionRule& r) {
             // The condition comes first, then thenSteps after the colon and elseSteps after
             // “otherwise”. The nested sentences start with a small letter, but the quoted message
             // keeps its capital, as it is the person's own text.
             r.condition = greaterThan100;
             r.thenSteps = {made(A::showAlert, [](ActionRule& s) { s.stringValue = "Big order"; })};
             r.elseSteps = {made(A::goBack)};
         },
         "If Amount is greater than 100: show the message “Big order”, otherwise go back"},
        {A::branch,
         [](ActionRule& r) {
             // Neither a condition nor a step for yes, yet the steps for no are still told. The
             // word “nothing” holds the place before “otherwise”; leaving it out would make the
             // second half read as the first. Without elseSteps, as in the next row, the sentence
             // ends at “nothing”.
             r.elseSteps = {made(A::goBack), made(A::clearForm)};
         },
         "If — a question is still missing —: nothing, otherwise go back, clear every field on this screen"},
        {A::branch,
         [](ActionRule& r) {
             // The condition exists but asks about an object the project does not have, so it
             // reads as a missing question, just like no condition at all. A check for null alone
             // would not be enough to tell the two states apart from a working one.
             r.condition =
                 std::make_shared<ActionCondition>(QUuid::createUuid(), ActionCondition::Test::isOn, "");
         },
         "If — a question is still missing —: nothing"},
        {A::branch,
         [&](ActionRule& r) {
             // No object is given; the name in the last argument becomes the subject, so the
             // sentence reads “If status is “Paid””. The value and the comparison are worded as
             // they are for an object.
             r.condition = std::make_shared<ActionCondition>(std::nullopt, ActionCondition::Test::equals,
                                                             "Paid", std::nullopt, "status");
             // Two levels of nesting in one sentence: the loop follows the colon of the branch and
             // brings a colon of its own. The module call at the bottom is unfinished, and only
             // its own part is replaced by the missing phrase.
             r.thenSteps = {made(A::forEachRow, [&](ActionRule& inner) {
                 inner.targetObjectID = shop.id("OrderList");
                 inner.thenSteps = {made(A::callModule)};
             })};
         },
         "If status is “Paid”: for every row of OrderList: — a module is still missing —"},
        // The person's own words keep an "only if " they contain.
        {A::branch,
         [&](ActionRule& r) {
             r.condition =
                 std::make_shared<ActionCondition>(amount, ActionCondition::Test::equals, "only if paid");
         },
         "If Amount is “only if paid”: nothing"},
        {A::callModule,
         [&](ActionRule& r) {
             // The arguments are told in the form “value as name”. A literal is put in quotes and
             // a reference is worded like any other, here “the variable n”. The argument called
             // unused has a value too but does not appear in the sentence.
             r.moduleID = shop.greet->id;
             r.arguments = {{"name", ModuleArgument{.literal = "Ann"}},
                            {"count", ModuleArgument{.valueRef = variable("n")}},
                            {"unused", ModuleArgument{.literal = "x"}}};
         },
         "Run Greet with “Ann” as name, the variable n as count"},
        {A::callModule,
         [&](ActionRule& r) {
             r.moduleID = shop.greet->id;
             // An argument with neither a literal nor a reference has nothing to tell, so it is
             // left out, and the word “with” goes too when no other is left.
             r.arguments = {{"name", ModuleArgument{}}};
         },
         "Run Greet"},
        {A::callModule, [](ActionRule& r) { r.moduleID = QUuid::createUuid(); },
         "— a module is still missing —"},
    };
    for (const auto& c : cases) {
        const auto rule = made(c.verb, c.setup);
        EXPECT_EQ(sentenceOf(shop, *rule), c.expected) << rawText(c.verb).toStdString();
    }
}

// Fixes which source wins when a reference carries more than one. A parameter, a preference and an
// event fact each come before a variable, a variable comes before a step, and a step comes before
// an object. The names called “ignored” would show up in the wording if that order changed.
TEST(StepSentence, ValueReferenceWordings)
{
    Shop shop;
    // Steps whose results later steps read: one on a screen's handler, one nested in a module,
    // one in an app handler.
    const auto lookup = made(ActionVerb::lookupValue);
    shop.objects.value("Save")->handlers = {EventHandler::make(ActionTrigger::tapped, {lookup})};
    const auto calculated = made(ActionVerb::calculate);
    // The step sits in the elseSteps of a branch, so finding it by id means going down into nested
    // lists. A search over the module's top steps alone would reach the branch and word the
    // reference as “an earlier step”.
    shop.greet->steps = {made(ActionVerb::branch, [&](ActionRule& r) { r.elseSteps = {calculated}; })};
    const auto fetched = made(ActionVerb::fetchURL);
    shop.project->app->handlers = {EventHandler::make(ActionTrigger::launched, {fetched})};

    struct Case
    {
        ValueRef ref;
        QString expected;
    };
    // A step is told by its verb's wording, as in “what Fetch URL into wrote”; an id that no step
    // has still gives a sentence, with “an earlier step”. A cell with a column is told as
    // “OrderList’s Customer”, and one with an empty column falls back to “OrderList.Cell”. An
    // object that cannot be found and a reference with no source both end as a dash.
    const Case cases[] = {
        {ValueRef{.parameterName = "name", .variableName = "ignored"}, "name"},
        {ValueRef{.preferenceName = "Currency", .variableName = "ignored"}, "Setting “Currency”"},
        {ValueRef{.variableName = "ignored", .eventFact = "Day"}, "the day this event gave"},
        {ValueRef{.variableName = "total", .stepID = lookup->id}, "the variable total"},
        {ValueRef{.objectID = shop.id("Sum"), .stepID = lookup->id}, "what Look Up Value into wrote"},
        {ValueRef{.stepID = calculated->id}, "what Calculate into wrote"},
        {ValueRef{.stepID = fetched->id}, "what Fetch URL into wrote"},
        {ValueRef{.stepID = QUuid::createUuid()}, "what an earlier step wrote"},
        {ValueRef{.objectID = shop.id("Volume"), .property = ValueRef::Property::value}, "Volume.Value"},
        {ValueRef{.objectID = shop.id("Status"), .property = ValueRef::Property::selectedIndex},
         "Status.SelectedIndex"},
        {ValueRef{.objectID = shop.id("OrderList"), .property = ValueRef::Property::rowCount},
         "OrderList.RowCount"},
        {ValueRef{
             .objectID = shop.id("OrderList"), .property = ValueRef::Property::cell, .column = "Customer"},
         "OrderList’s Customer"},
        {ValueRef{.objectID = shop.id("OrderList"), .property = ValueRef::Property::cell, .column = ""},
         "OrderList.Cell"},
        {ValueRef{.objectID = shop.id("Headline"), .property = ValueRef::Property::result},
         "Headline.Result"},
        {ValueRef{.objectID = QUuid::createUuid()}, "—"},
        {ValueRef{}, "—"},
    };
    const StepSentence sentences(*shop.project, *shop.orders);
    // Made after the three steps above are in place, because it is built from the project as it
    // stands at this point. It is declared before the object that gets its address, so it is also
    // destroyed after it.
    const StepSentence::Index index(*shop.project);
    const StepSentence indexed(*shop.project, *shop.orders, &index);
    // Both objects must give the same words for each reference. The index may change how a step is
    // found, but not how it is told, so a difference between the two checks points to the index.
    for (const auto& c : cases) {
        EXPECT_EQ(sentences.wording(c.ref), c.expected);
        EXPECT_EQ(indexed.wording(c.ref), c.expected);
    }
}

// Tests helpers directly that the longer sentences are put together from, including what they
// return when they have nothing to give.
TEST(StepSentence, NestedSentencesLowerOnlyTheFirstLetter)
{
    const Shop shop;
    const StepSentence sentences(*shop.project, *shop.orders);
    const QList<ActionRulePtr> steps{
        made(ActionVerb::openScreen, [&](ActionRule& r) { r.targetObjectID = shop.id("Details"); }),
        made(ActionVerb::openScreen),
        made(ActionVerb::showAlert, [](ActionRule& r) { r.stringValue = "OK"; }),
    };
    // “Open Details” loses its first capital but keeps that of the screen's name. The second
    // sentence starts with a dash, so there is no letter to lower and it stays as it is. The
    // quoted OK is not touched either.
    EXPECT_EQ(sentences.nestedSentences(steps),
              QStringList({"open Details", "— a screen is still missing —", "show the message “OK”"}));
    // Without a column there is no clause, even if a value is given. With a column and no value
    // the clause stays and shows a dash. It starts with a blank, so a caller can append it
    // directly to a sentence.
    EXPECT_EQ(StepSentence::whoseClause(std::nullopt, u"x"_qs), std::nullopt);
    EXPECT_EQ(StepSentence::whoseClause(u"City"_qs, std::nullopt), u" whose City is —"_qs);
    // Gives the title, which differs from the name: this screen is called Details and titled
    // “Order details”.
    EXPECT_EQ(StepSentence::screenTitle(shop.details->id, *shop.project), u"Order details"_qs);
    // The id is a real one but belongs to an object on a screen and not to a screen, so no title
    // comes back. Callers can use this to tell the two kinds of id apart.
    EXPECT_EQ(StepSentence::screenTitle(shop.id("Sum"), *shop.project), std::nullopt);
    EXPECT_EQ(Narration::objectName(shop.id("Headline"), *shop.project, *shop.orders), u"Headline"_qs);
    // With no id the result is a null pointer, so it has to be checked before use.
    EXPECT_EQ(Narration::findObject(std::nullopt, *shop.project, *shop.orders), nullptr);
    // The caller supplies the article with the noun; only the dashes and “is still missing” are
    // added. That is why a phrase naming two parts also keeps “is”.
    EXPECT_EQ(Narration::missing(u"a screen"_qs), u"— a screen is still missing —"_qs);
}
