/*
 * Pins down the fixed texts and facts attached to each action verb and trigger, and the arithmetic
 * of the add-up modes. Two tables list the expected values in enum order, and the tests walk them
 * with a running index, so a new, removed or moved enumerator shows up as a wrong size or
 * position. Smaller tests cover what the tables cannot: exact explanations, capabilities that
 * depend on a step's contents, and results for empty, single and mixed numbers. Lookups such as
 * title and neededCapability are overloaded, so the type of the argument picks the one under test.
 */
#include "core/authoring/VerbTexts.h"
#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/behaviour/ActionVerb.h"
#include "core/models/behaviour/AddUpMode.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// One expected row for each verb. Texts are kept as UTF-16 literals and become QString only when
// compared, which lets a title such as "If … Otherwise" hold its ellipsis as a single character.
struct VerbTextCase
{
    ActionVerb verb;
    // Often ends in a preposition, as in "Add Row to" or "Look Up Value into", and that ending is
    // part of the compared text.
    const char16_t* title;
    // Repeats the title where there is no separate short form, as for openScreen. It is written
    // out even then, so a change to either text is noticed on its own.
    const char16_t* shortTitle;
    // Not unique: clearText, clearForm and clearCaptures all use "eraser", so a symbol cannot be
    // traced back to one verb.
    const char16_t* symbol;
    const char16_t* valueLabel; // null: none
    // Several verbs may share a number, as the four camera verbs share 17, so a change to one form
    // can touch more than one row.
    int form;
    // What the verb needs whatever its step contains. centerMap and addPin have none here,
    // although a particular step of either can still need the location, which StepCapability
    // checks.
    std::optional<AppCapability::Kind> capability;
};

// Row order is part of the test: the position of a row must equal the numeric value of its verb,
// starting at 0 with openScreen. A new verb therefore needs its row at the same place as in the
// enum. Put at the end instead, it would fail there and shift the expected position of every verb
// that follows it in the enum.
const VerbTextCase verbTexts[] = {
    {ActionVerb::openScreen, u"Open Screen", u"Open Screen", u"rectangle.portrait.and.arrow.right", nullptr,
     1, std::nullopt},
    {ActionVerb::goBack, u"Go Back", u"Go Back", u"arrow.uturn.backward", nullptr, 0, std::nullopt},
    {ActionVerb::presentModal, u"Present Modal", u"Present Modal", u"rectangle.portrait.and.arrow.right",
     nullptr, 1, std::nullopt},
    {ActionVerb::dismissModal, u"Dismiss Modal", u"Dismiss Modal", u"arrow.uturn.backward", nullptr, 0,
     std::nullopt},
    {ActionVerb::goToTab, u"Go to Tab", u"Go to Tab", u"square.grid.2x2", nullptr, 1, std::nullopt},
    {ActionVerb::openArea, u"Open Area", u"Open Area", u"square.grid.2x2.fill", nullptr, 50, std::nullopt},
    {ActionVerb::leaveArea, u"Leave Area", u"Leave Area", u"rectangle.grid.2x2", nullptr, 0, std::nullopt},
    {ActionVerb::addRow, u"Add Row to", u"Add a row", u"plus.rectangle.on.rectangle", u"Row Text", 2,
     std::nullopt},
    {ActionVerb::deleteSelectedRow, u"Delete Selected Row", u"Delete the row", u"minus.rectangle", nullptr, 0,
     std::nullopt},
    {ActionVerb::saveRecord, u"Save Record to", u"Save Record to", u"square.and.arrow.down", nullptr, 3,
     std::nullopt},
    {ActionVerb::updateRecord, u"Update Selected Record in", u"Update Selected Record in",
     u"square.and.arrow.down", nullptr, 3, std::nullopt},
    {ActionVerb::deleteRecord, u"Delete Selected Record from", u"Delete the record", u"minus.rectangle",
     nullptr, 4, std::nullopt},
    {ActionVerb::loadRecords, u"Load Records into", u"Load the rows", u"arrow.down.doc", nullptr, 4,
     std::nullopt},
    {ActionVerb::loadRelated, u"Load Related Records into", u"Load related rows", u"link", nullptr, 11,
     std::nullopt},
    {ActionVerb::filterList, u"Filter List by", u"Filter", u"line.3.horizontal.decrease", nullptr, 11,
     std::nullopt},
    {ActionVerb::fillFormFromRow, u"Fill Form from Selected Row", u"Fill a form from the row",
     u"arrow.left.arrow.right", nullptr, 12, std::nullopt},
    {ActionVerb::sortList, u"Sort List by Column", u"Sort", u"arrow.up.arrow.down", nullptr, 2, std::nullopt},
    {ActionVerb::lookupValue, u"Look Up Value into", u"Look a value up", u"text.magnifyingglass", u"Equals",
     14, std::nullopt},
    {ActionVerb::addUp, u"Add Up Into", u"Add Up Into", u"sum", nullptr, 20, std::nullopt},
    {ActionVerb::calculate, u"Calculate into", u"Calculate", u"function", nullptr, 15, std::nullopt},
    {ActionVerb::showAlert, u"Show Alert", u"Show Alert", u"exclamationmark.bubble", u"Message", 5,
     std::nullopt},
    {ActionVerb::setEnabled, u"Enable / Disable", u"Enable / Disable", u"power", nullptr, 6, std::nullopt},
    {ActionVerb::setVisible, u"Show / Hide", u"Show / Hide", u"eye", nullptr, 6, std::nullopt},
    {ActionVerb::setText, u"Set Text of", u"Set the text", u"textformat", u"Text", 7, std::nullopt},
    {ActionVerb::setValue, u"Set Value of", u"Set Value of", u"slider.horizontal.3", nullptr, 8,
     std::nullopt},
    {ActionVerb::clearText, u"Clear Text of", u"Clear", u"eraser", nullptr, 7, std::nullopt},
    {ActionVerb::clearForm, u"Clear All Fields", u"Clear All Fields", u"eraser", nullptr, 0, std::nullopt},
    {ActionVerb::toggleValue, u"Toggle", u"Toggle", u"switch.2", nullptr, 8, std::nullopt},
    {ActionVerb::copyValue, u"Copy Value", u"Copy Value", u"arrow.right.doc.on.clipboard", nullptr, 9,
     std::nullopt},
    {ActionVerb::copyToClipboard, u"Copy to Clipboard", u"Copy to Clipboard", u"doc.on.clipboard", u"Text", 5,
     std::nullopt},
    {ActionVerb::openURL, u"Open URL", u"Open URL", u"safari", u"URL", 5, std::nullopt},
    {ActionVerb::setSetting, u"Set Setting", u"Set Setting", u"gearshape", u"Value", 13, std::nullopt},
    {ActionVerb::share, u"Share", u"Share", u"square.and.arrow.up", u"Text", 5, std::nullopt},
    {ActionVerb::shareImage, u"Share as Image", u"Share as image", u"photo.badge.arrow.down", nullptr, 16,
     std::nullopt},
    {ActionVerb::takePhoto, u"Take Photo", u"Take a photo", u"camera.shutter.button", nullptr, 17,
     AppCapability::Kind::camera},
    {ActionVerb::startScanning, u"Start Scanning", u"Start scanning", u"camera.viewfinder", nullptr, 17,
     AppCapability::Kind::camera},
    {ActionVerb::stopScanning, u"Stop Scanning", u"Stop scanning", u"camera.slash", nullptr, 17,
     AppCapability::Kind::camera},
    {ActionVerb::clearCaptures, u"Clear Captures", u"Clear the finds", u"eraser", nullptr, 17,
     AppCapability::Kind::camera},
    {ActionVerb::startTimer, u"Start the Timer", u"Start it", u"play.circle", nullptr, 18, std::nullopt},
    {ActionVerb::stopTimer, u"Stop the Timer", u"Stop it", u"pause.circle", nullptr, 18, std::nullopt},
    {ActionVerb::resetTimer, u"Reset the Timer", u"Back to nought", u"arrow.counterclockwise.circle", nullptr,
     18, std::nullopt},
    {ActionVerb::putTheTimeIn, u"Put the Time In", u"Put the time in", u"clock.badge.checkmark", nullptr, 7,
     std::nullopt},
    {ActionVerb::showDocument, u"Show Document", u"Show a document", u"doc.richtext", u"File or URL", 21,
     std::nullopt},
    {ActionVerb::goToPage, u"Go to Page", u"Go to a page", u"book.pages", u"Page", 21, std::nullopt},
    {ActionVerb::findInDocument, u"Find in Document", u"Find in the document", u"doc.text.magnifyingglass",
     u"Find", 21, std::nullopt},
    {ActionVerb::printDocument, u"Print Document", u"Print", u"printer", nullptr, 19, std::nullopt},
    {ActionVerb::makeDocument, u"Make a PDF Of", u"Make a PDF", u"doc.badge.plus", nullptr, 22, std::nullopt},
    {ActionVerb::useLocation, u"Use My Location into", u"My location into a field", u"location.fill", nullptr,
     23, AppCapability::Kind::location},
    {ActionVerb::openDirections, u"Open Directions to", u"Open directions",
     u"arrow.triangle.turn.up.right.diamond", nullptr, 24, AppCapability::Kind::location},
    {ActionVerb::centerMap, u"Center Map on", u"Center Map on", u"scope", nullptr, 25, std::nullopt},
    {ActionVerb::distanceTo, u"Distance to … into", u"Distance into a field", u"ruler", nullptr, 26,
     AppCapability::Kind::location},
    {ActionVerb::scheduleReminder, u"Schedule Reminder", u"Schedule Reminder", u"bell.badge", u"Message", 27,
     AppCapability::Kind::notifications},
    {ActionVerb::cancelReminders, u"Cancel Reminders", u"Cancel Reminders", u"bell.slash", nullptr, 0,
     AppCapability::Kind::notifications},
    {ActionVerb::readTag, u"Read NFC Tag into", u"Read an NFC tag into", u"wave.3.right.circle", nullptr, 28,
     AppCapability::Kind::nfc},
    {ActionVerb::addPin, u"Set Pin on", u"Set a pin", u"mappin.and.ellipse", u"Title", 29, std::nullopt},
    {ActionVerb::removePins, u"Remove Pins from", u"Remove pins", u"mappin.slash", nullptr, 30, std::nullopt},
    {ActionVerb::zoomMap, u"Zoom Map to", u"Zoom", u"plus.magnifyingglass", nullptr, 31, std::nullopt},
    {ActionVerb::setModelView, u"Set View of", u"Set the view", u"cube.transparent", nullptr, 32,
     std::nullopt},
    {ActionVerb::explodeModel, u"Explode", u"Explode", u"arrow.up.left.and.arrow.down.right", nullptr, 33,
     std::nullopt},
    {ActionVerb::showOnlyPart, u"Show Only the Part in", u"Show only this part", u"eye", nullptr, 32,
     std::nullopt},
    {ActionVerb::showAllParts, u"Show All Parts of", u"Show all parts", u"eye.fill", nullptr, 32,
     std::nullopt},
    {ActionVerb::colorPart, u"Colour the Part in", u"Colour a part", u"paintpalette", u"Colour", 33,
     std::nullopt},
    {ActionVerb::placeInSpace, u"Place in the Room", u"Put it in the room", u"arkit", nullptr, 32,
     std::nullopt},
    {ActionVerb::showModel, u"Show in", u"Show one file", u"cube", u"File", 34, std::nullopt},
    {ActionVerb::shareFile, u"Share the File of", u"Share its file", u"square.and.arrow.up.on.square",
     nullptr, 35, std::nullopt},
    {ActionVerb::setVariable, u"Remember in", u"Remember a value", u"tag", u"Value", 36, std::nullopt},
    {ActionVerb::forEachRow, u"For Each Row Of", u"Do it for every row",
     u"arrow.trianglehead.2.clockwise.rotate.90", nullptr, 37, std::nullopt},
    {ActionVerb::choose, u"Depending On", u"Depending on a value", u"list.bullet.indent", u"Look at", 38,
     std::nullopt},
    {ActionVerb::whenValue, u"When It Is", u"One case of it", u"equal.square", nullptr, 39, std::nullopt},
    {ActionVerb::searchPlaces, u"Search Places on", u"Search places", u"magnifyingglass.circle.fill",
     u"Search for", 40, std::nullopt},
    {ActionVerb::followMe, u"Follow Me on", u"Follow me", u"location.north.line", nullptr, 41, std::nullopt},
    {ActionVerb::watchRadius, u"Watch Radius on", u"Watch a radius", u"circle.dashed", nullptr, 42,
     std::nullopt},
    {ActionVerb::lookUpPlace, u"Look Up Place into", u"Look up an address", u"magnifyingglass.circle",
     u"Place", 43, std::nullopt},
    {ActionVerb::translate, u"Translate", u"Translate", u"character.book.closed", nullptr, 44, std::nullopt},
    {ActionVerb::summarize, u"Summarize", u"Summarize", u"text.line.first.and.arrowtriangle.forward", nullptr,
     44, std::nullopt},
    {ActionVerb::rewrite, u"Rewrite", u"Rewrite", u"wand.and.sparkles", nullptr, 44, std::nullopt},
    {ActionVerb::extract, u"Extract into Form", u"Extract into Form", u"text.badge.checkmark", nullptr, 45,
     std::nullopt},
    {ActionVerb::classify, u"Classify", u"Classify", u"tag", nullptr, 46, std::nullopt},
    {ActionVerb::ask, u"Ask", u"Ask", u"questionmark.bubble", nullptr, 44, std::nullopt},
    {ActionVerb::sentiment, u"Sentiment", u"Sentiment", u"face.smiling", nullptr, 44, std::nullopt},
    {ActionVerb::detectLanguage, u"Detect Language", u"Detect Language", u"globe", nullptr, 44, std::nullopt},
    {ActionVerb::findSimilar, u"Find Similar", u"Sort by likeness", u"text.magnifyingglass", nullptr, 47,
     std::nullopt},
    {ActionVerb::dictate, u"Dictate", u"Dictate into", u"mic", nullptr, 48, AppCapability::Kind::microphone},
    {ActionVerb::speak, u"Speak", u"Read aloud", u"speaker.wave.2", nullptr, 5, std::nullopt},
    {ActionVerb::playHaptic, u"Play Haptic", u"Play Haptic", u"waveform", nullptr, 0, std::nullopt},
    {ActionVerb::playSound, u"Play Sound", u"Play Sound", u"speaker.wave.2", nullptr, 53, std::nullopt},
    {ActionVerb::fetchURL, u"Fetch URL into", u"Fetch URL into", u"network", u"URL", 54, std::nullopt},
    {ActionVerb::pickPhoto, u"Pick a Photo into", u"Pick a photo", u"photo.on.rectangle", nullptr, 49,
     AppCapability::Kind::photos},
    {ActionVerb::pickContact, u"Fill from a Contact", u"Fill from a Contact",
     u"person.crop.circle.badge.plus", nullptr, 51, AppCapability::Kind::contacts},
    {ActionVerb::addToCalendar, u"Add to Calendar", u"Add to the calendar", u"calendar.badge.plus", nullptr,
     52, AppCapability::Kind::calendar},
    {ActionVerb::loadCalendar, u"Load the Calendar into", u"Load the calendar", u"calendar.badge.clock",
     nullptr, 52, AppCapability::Kind::calendar},
    {ActionVerb::callModule, u"Call Module", u"Call Module", u"cube", nullptr, 10, std::nullopt},
    {ActionVerb::branch, u"If … Otherwise", u"If … Otherwise", u"arrow.triangle.branch", nullptr, 0,
     std::nullopt},
};

// The expected title of one trigger, compared as UTF-16 in the same way as the verb texts.
struct TriggerTextCase
{
    ActionTrigger trigger;
    const char16_t* title;
};

// Follows the order of the trigger enum from 0, under the same rule as the verb table. Titles
// cannot be derived from the enumerator names: documentOpened reads "Opened", regionChanged reads
// "Region Moved" and nearby reads "Near a Pin".
const TriggerTextCase triggerTexts[] = {
    {ActionTrigger::tapped, u"Tapped"},
    {ActionTrigger::textChanged, u"Text Changes"},
    {ActionTrigger::editingEnded, u"Editing Ends"},
    {ActionTrigger::valueChanged, u"Value Changes"},
    {ActionTrigger::rowSelected, u"Row Selected"},
    {ActionTrigger::dateSelected, u"Date Selected"},
    {ActionTrigger::headerTapped, u"Header Tapped"},
    {ActionTrigger::pulledToRefresh, u"Pulled to Refresh"},
    {ActionTrigger::rowMoved, u"Row Moved"},
    {ActionTrigger::rowHeld, u"Row Held"},
    {ActionTrigger::strokeEnded, u"Stroke Ended"},
    {ActionTrigger::recognized, u"Recognized"},
    {ActionTrigger::photoTaken, u"Photo Taken"},
    {ActionTrigger::documentOpened, u"Opened"},
    {ActionTrigger::pageChanged, u"Page Changed"},
    {ActionTrigger::linkTapped, u"Link Tapped"},
    {ActionTrigger::ticks, u"Ticks"},
    {ActionTrigger::mapTapped, u"Map Tapped"},
    {ActionTrigger::locationChanged, u"Location Changed"},
    {ActionTrigger::mapHeld, u"Map Held"},
    {ActionTrigger::regionChanged, u"Region Moved"},
    {ActionTrigger::nearby, u"Near a Pin"},
    {ActionTrigger::tabSelected, u"Tab Selected"},
    {ActionTrigger::launched, u"Launched"},
    {ActionTrigger::putAway, u"Put Away"},
    {ActionTrigger::cameBack, u"Came Back"},
    {ActionTrigger::ended, u"Ended"},
    {ActionTrigger::turned, u"Turned"},
    {ActionTrigger::appearanceChanged, u"Appearance Changed"},
    {ActionTrigger::networkChanged, u"Network Changed"},
    {ActionTrigger::batteryLow, u"Battery Low"},
    {ActionTrigger::memoryLow, u"Memory Low"},
    {ActionTrigger::opening, u"Opening"},
    {ActionTrigger::appears, u"Appears"},
    {ActionTrigger::disappears, u"Disappears"},
};

} // namespace

// Compares every lookup for a verb with its table row. The checks inside the loop are
// expectations, so one wrong text does not hide the others.
TEST(VerbTexts, EveryVerb)
{
    // The loop only walks the table, so a verb missing from its end would go unnoticed without
    // this check. It stops the test at once, since positions mean little when the sizes differ.
    ASSERT_EQ(std::size(verbTexts), enumCount<ActionVerb>());
    std::size_t index = 0;
    for (const auto& c : verbTexts) {
        // Adds the verb's raw text to every failure in this pass, because the expectations below
        // do not name the verb themselves. The trace ends with the pass.
        SCOPED_TRACE(rawText(c.verb).toStdString());
        // goBack, the second row, must have the value 1. With the size check above, this shows
        // that each verb has exactly one row. The index moves on even when the comparison fails.
        EXPECT_EQ(std::size_t(c.verb), index++);
        EXPECT_EQ(title(c.verb), QString::fromUtf16(c.title));
        EXPECT_EQ(shortTitle(c.verb), QString::fromUtf16(c.shortTitle));
        EXPECT_EQ(symbol(c.verb), QString::fromUtf16(c.symbol));
        // The null pointer has to be turned into an empty optional by hand. Passed to fromUtf16 it
        // would give an optional that holds an empty string, which is not equal to having no
        // label.
        EXPECT_EQ(valueLabel(c.verb),
                  c.valueLabel ? std::optional(QString::fromUtf16(c.valueLabel)) : std::nullopt);
        EXPECT_EQ(gapForm(c.verb), c.form);
        EXPECT_EQ(neededCapability(c.verb), c.capability);
        // Only asks that some text exists for every verb; the exact wording is compared for a few
        // of them in the next test.
        EXPECT_FALSE(explanation(c.verb).isEmpty());
    }
}

// Compares the full wording for a handful of verbs, so a change to one of these sentences has to
// be repeated here.
TEST(VerbTexts, Explanations)
{
    struct Case
    {
        ActionVerb verb;
        const char16_t* text;
    };
    // The comparison is exact down to the punctuation: the dashes are em dashes, and the −1 uses a
    // real minus sign, so a plain hyphen in either place would fail. Neighbouring literals join
    // without a gap, which is why the pieces end in a space.
    const Case cases[] = {
        {ActionVerb::openScreen, u"Pushes a screen onto the navigation stack."},
        {ActionVerb::addUp,
         u"Adds up a column of every row whose key matches — a total, a count or an average "
         u"— and writes it into a field."},
        {ActionVerb::sentiment, u"Measures how a text feels, −1 to 1."},
        {ActionVerb::choose, u"Looks at one value and runs the arm that matches it — the arm with no value "
                             u"catches everything else."},
        {ActionVerb::branch, u"Asks one question and runs the steps under yes, or the ones under no."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(explanation(c.verb), QString::fromUtf16(c.text)) << rawText(c.verb).toStdString();
}

// Does for triggers what EveryVerb does for verbs, with the title as the one text compared in
// full.
TEST(VerbTexts, EveryTrigger)
{
    // Catches a trigger that was added to the enum without a row, which the loop alone would miss.
    ASSERT_EQ(std::size(triggerTexts), enumCount<ActionTrigger>());
    std::size_t index = 0;
    for (const auto& c : triggerTexts) {
        // tapped must be 0, textChanged 1 and so on, so a swapped pair of rows fails at both
        // positions.
        EXPECT_EQ(std::size_t(c.trigger), index++);
        EXPECT_EQ(title(c.trigger), QString::fromUtf16(c.title)) << rawText(c.trigger).toStdString();
        // The wording is left open here; a trigger that has no phrase at all is what fails.
        EXPECT_FALSE(narrationPhrase(c.trigger).isEmpty());
    }
}

// Asks for the capability of a whole step rather than a bare verb, since the option or the text of
// a step can bring in a need that its verb does not have.
TEST(VerbTexts, StepCapability)
{
    struct Case
    {
        ActionVerb verb;
        // Absent is a case of its own: a centerMap step without an option needs nothing.
        std::optional<QString> option;
        QString text;
        std::optional<AppCapability::Kind> capability;
    };
    using K = AppCapability::Kind;
    // For centerMap the option must match "My location" exactly, and a small m is enough to lose
    // the capability. For addPin the phrase is found inside a longer text, in English or German
    // and in odd capitals, while "Depot" needs nothing. The last three rows show steps whose
    // answer is simply that of their verb, including none for showAlert.
    const Case cases[] = {
        {ActionVerb::centerMap, u"My location"_qs, {}, K::location},
        {ActionVerb::centerMap, u"my location"_qs, {}, std::nullopt},
        {ActionVerb::centerMap, std::nullopt, {}, std::nullopt},
        {ActionVerb::addPin, std::nullopt, u"Pin at MEIN Standort now"_qs, K::location},
        {ActionVerb::addPin, std::nullopt, u"at My Location"_qs, K::location},
        {ActionVerb::addPin, std::nullopt, u"Depot"_qs, std::nullopt},
        {ActionVerb::takePhoto, std::nullopt, {}, K::camera},
        {ActionVerb::loadCalendar, std::nullopt, {}, K::calendar},
        {ActionVerb::showAlert, std::nullopt, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh step for each case, so an option or text from the row before cannot affect the
        // answer.
        ActionRule step(c.verb);
        step.option = c.option;
        step.stringValue = c.text;
        EXPECT_EQ(neededCapability(step), c.capability)
            << rawText(c.verb).toStdString() << " " << c.text.toStdString();
    }
}

// Covers how a mode is read from its raw text, and then what each mode makes of three lists of
// numbers.
TEST(VerbTexts, AddUpModes)
{
    EXPECT_EQ(enumFromRaw<AddUpMode>(u"How many"), AddUpMode::howMany);
    // Reading is strict about capitals and spaces: neither this spelling nor the enumerator-like
    // one after it is accepted, and both give an empty optional instead of a default mode.
    EXPECT_EQ(enumFromRaw<AddUpMode>(u"how many"), std::nullopt);
    EXPECT_EQ(enumFromRaw<AddUpMode>(u"HowMany"), std::nullopt);
    struct Case
    {
        AddUpMode mode;
        // Expected results for no numbers, for the single number 7, and for the mixed list below.
        double empty, seven, mixed;
    };
    // The repeated 4 shows that equal values are not merged: the total is 4 − 2 + 4 + 10 = 16 and
    // the count is 4, where distinct values would give 12 and 3. The negative number makes the
    // smallest differ from 0.
    const QList<double> mixed{4, -2, 4, 10};
    // An empty list gives 0 in every mode, so the average must not divide by a count of zero. In
    // the mixed list the average, 16 / 4, equals the count; the single 7 tells those two apart,
    // with 7 against 1.
    const Case cases[] = {
        {AddUpMode::total, 0, 7, 16},    {AddUpMode::howMany, 0, 1, 4},  {AddUpMode::average, 0, 7, 4},
        {AddUpMode::smallest, 0, 7, -2}, {AddUpMode::largest, 0, 7, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawText(c.mode).toStdString());
        // The doubles can be compared exactly because all the inputs and results are whole
        // numbers.
        EXPECT_EQ(apply(c.mode, {}), c.empty);
        EXPECT_EQ(apply(c.mode, {7}), c.seven);
        EXPECT_EQ(apply(c.mode, mixed), c.mixed);
        // howMany is the one mode whose result is a number of entries and not a value taken from
        // the numbers themselves.
        EXPECT_EQ(isCount(c.mode), c.mode == AddUpMode::howMany);
    }
}
