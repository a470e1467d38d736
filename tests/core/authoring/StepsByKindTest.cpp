/*
 * Pins down the rules that tie kinds of control to the action verbs, triggers, readable
 * properties, titles and help texts that go with them. Most tests walk a hand-written table of
 * expected values and compare it with a lookup function; QList equality covers length and order,
 * so reordering a result fails as surely as dropping an entry. One test goes further and builds a
 * small project, to see the property rules come out in the wire menu. The tests share nothing but
 * the constant tables at the top, so they can run in any order.
 */
#include "core/authoring/StepsByKind.h"

#include "core/authoring/GapRules.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

using K = ObjectKind;
using V = ActionVerb;
using T = ActionTrigger;
using P = ValueRef::Property;

// One expected row: the kind to ask about, and the exact list suitedVerbs must return for it. An
// empty list is a real expectation, namely that nothing is suggested for that kind.
struct SuggestionCase
{
    ObjectKind kind;
    QList<ActionVerb> verbs;
};

// Shared by the text field and the text area, so a change here alters what is expected of both. It
// has to stand above the suggestions table, because namespace-scope objects in one source file are
// initialised in the order they are defined and that table copies this list.
const QList<V> textVerbs = {V::lookupValue,    V::calculate, V::setText,   V::clearText,
                            V::putTheTimeIn,   V::readTag,   V::translate, V::summarize,
                            V::rewrite,        V::extract,   V::ask,       V::sentiment,
                            V::detectLanguage, V::dictate,   V::speak,     V::fetchURL};
// Shared by the canvas and the gantt, and defined before the suggestions table for the same reason
// as textVerbs.
const QList<V> boardVerbs = {V::deleteSelectedRow, V::deleteRecord, V::loadRecords,
                             V::fillFormFromRow,   V::shareImage,   V::forEachRow};

// Each row names its own kind, so the order of the rows is free, while the order of the verbs
// inside a row is part of the expectation. A new ObjectKind needs a row here even if it suggests
// nothing.
const SuggestionCase suggestions[] = {
    {K::screen,
     {V::fillFormFromRow, V::clearForm, V::saveRecord, V::updateRecord, V::extract, V::setVariable,
      V::setVisible, V::setEnabled, V::openScreen, V::presentModal, V::goBack, V::dismissModal, V::goToTab,
      V::openArea, V::leaveArea}},
    {K::navigationBar, {}},
    {K::barButton, {}},
    {K::tabBar, {}},
    {K::tabItem, {}},
    {K::scrollForm, {}},
    {K::label, {}},
    {K::textField, textVerbs},
    {K::textArea, textVerbs},
    {K::button, {}},
    {K::switchControl, {V::setValue, V::toggleValue}},
    {K::slider, {V::setValue, V::toggleValue}},
    {K::datePicker, {V::setValue, V::toggleValue, V::putTheTimeIn}},
    {K::picker, {V::setValue, V::toggleValue, V::classify}},
    {K::imageView, {}},
    {K::divider, {}},
    {K::spacer, {}},
    {K::listBox,
     {V::addRow, V::deleteSelectedRow, V::deleteRecord, V::loadRecords, V::loadRelated, V::filterList,
      V::fillFormFromRow, V::sortList, V::shareFile, V::forEachRow, V::findSimilar}},
    {K::calendar,
     {V::addRow, V::deleteSelectedRow, V::deleteRecord, V::loadRecords, V::loadRelated, V::filterList,
      V::fillFormFromRow, V::sortList, V::forEachRow, V::findSimilar, V::addToCalendar, V::loadCalendar}},
    {K::chart, {}},
    {K::photoGrid,
     {V::addRow, V::deleteSelectedRow, V::deleteRecord, V::loadRecords, V::loadRelated, V::filterList,
      V::fillFormFromRow, V::sortList, V::forEachRow, V::findSimilar}},
    {K::canvas, boardVerbs},
    {K::gantt, boardVerbs},
    {K::camera,
     {V::deleteSelectedRow, V::deleteRecord, V::loadRecords, V::fillFormFromRow, V::takePhoto,
      V::startScanning, V::stopScanning, V::clearCaptures, V::forEachRow}},
    {K::document, {V::showDocument, V::goToPage, V::findInDocument, V::printDocument, V::shareFile}},
    {K::map,
     {V::loadRecords, V::addPin, V::removePins, V::centerMap, V::zoomMap, V::useLocation, V::lookUpPlace,
      V::distanceTo, V::openDirections, V::searchPlaces, V::followMe, V::watchRadius, V::fillFormFromRow,
      V::deleteSelectedRow, V::shareImage}},
    {K::model,
     {V::showModel, V::setModelView, V::explodeModel, V::showOnlyPart, V::showAllParts, V::colorPart,
      V::placeInSpace, V::shareImage, V::loadRecords, V::filterList, V::fillFormFromRow}},
    {K::timer, {}},
    {K::settingsList, {}},
    {K::areaGrid, {}},
    {K::app, {}},
};

// Checks the suggestions in both content and order, then their relation to the wider list:
// whatever is suggested for a kind must also be among the verbs otherVerbs allows it.
TEST(StepsByKind, SuggestedVerbsOfEveryKindInTheirOrder)
{
    // Forces the table to grow with the enum. Only the number of rows is compared, so give each
    // kind exactly one row: a kind listed twice would make up for one left out.
    ASSERT_EQ(std::size(suggestions), enumCount<ObjectKind>());
    for (const SuggestionCase& c : suggestions) {
        // Adds the kind's name to a failure in this pass of the loop; without it a mismatch would
        // not say which row it came from.
        SCOPED_TRACE(rawText(c.kind).toStdString());
        EXPECT_EQ(suitedVerbs(c.kind), c.verbs);
        // This runs over the function's own result rather than the table row, and does nothing for
        // a kind without suggestions. Timer, for example, has an empty list here and an empty
        // otherVerbs as well.
        for (const ActionVerb verb : suitedVerbs(c.kind))
            EXPECT_TRUE(otherVerbs(c.kind).contains(verb));
    }
}

// Builds the expected lists by taking verbs away from the full enum instead of writing them out,
// so a newly added verb is expected for buttons and lists unless it is removed here too.
TEST(StepsByKind, AllowedVerbsFollowEventsAndRows)
{
    // Filled in the order allCases yields, which is also the order otherVerbs has to keep, since
    // the comparisons below are between lists and not sets.
    QList<ActionVerb> everyVerb;
    for (const ActionVerb verb : allCases<ActionVerb>())
        everyVerb.append(verb);

    // A button has no rows, so the verb that deletes the selected one is taken out along with
    // whenValue. removeOne leaves the order of the rest alone.
    QList<ActionVerb> buttonVerbs = everyVerb;
    buttonVerbs.removeOne(V::whenValue);
    buttonVerbs.removeOne(V::deleteSelectedRow);
    EXPECT_EQ(otherVerbs(K::button), buttonVerbs);
    // Two verbs are removed, so 91 here means the enum holds 93. The fixed number makes adding or
    // dropping a verb a deliberate change: with one more allowed verb the comparison above still
    // holds, but this line must become 92.
    EXPECT_EQ(otherVerbs(K::button).size(), 91);

    // A list keeps deleteSelectedRow and loses whenValue alone, which leaves one verb more than a
    // button has: 92 against 91.
    QList<ActionVerb> listVerbs = everyVerb;
    listVerbs.removeOne(V::whenValue);
    EXPECT_EQ(otherVerbs(K::listBox), listVerbs);
    EXPECT_TRUE(otherVerbs(K::map).contains(V::deleteSelectedRow));
    EXPECT_FALSE(otherVerbs(K::model).contains(V::deleteSelectedRow));

    // Kinds that offer no trigger have nothing to hang a step on, so both lists must be empty.
    // Giving one of these kinds an event means moving it out of this loop.
    for (const ObjectKind kind : {K::navigationBar, K::scrollForm, K::label, K::imageView, K::divider,
                                  K::spacer, K::chart, K::timer, K::settingsList}) {
        SCOPED_TRACE(rawText(kind).toStdString());
        EXPECT_TRUE(offeredTriggers(kind).isEmpty());
        EXPECT_TRUE(otherVerbs(kind).isEmpty());
    }
    // With enum values counted from zero, the count is the first value past the last kind: 31
    // kinds run from 0 to 30, and this is 31. Both lookups must answer such a value with an empty
    // list.
    const auto pastLast = static_cast<ObjectKind>(enumCount<ObjectKind>());
    EXPECT_TRUE(offeredTriggers(pastLast).isEmpty());
    EXPECT_TRUE(otherVerbs(pastLast).isEmpty());
    // The order matters here as well: selecting first, then moving, then holding.
    EXPECT_EQ(offeredTriggers(K::gantt), (QList<T>{T::rowSelected, T::rowMoved, T::rowHeld}));
}

// Looks from the verb to the kinds it suits, which is not simply suitedVerbs turned round. Chart
// is among the kinds for loadRecords, yet suitedVerbs gives chart nothing, so a change to one
// direction doesn't carry over to the other.
TEST(StepsByKind, SuitedKindsAndAppWideVerbs)
{
    // An empty list means the verb is tied to no kind. That alone doesn't make it app-wide: addUp
    // and branch appear in appWide below, callModule does not.
    const std::pair<ActionVerb, QList<ObjectKind>> cases[] = {
        {V::openScreen, {K::screen}},
        {V::loadRecords,
         {K::listBox, K::calendar, K::photoGrid, K::chart, K::model, K::canvas, K::gantt, K::camera, K::map}},
        {V::deleteSelectedRow,
         {K::listBox, K::calendar, K::photoGrid, K::chart, K::canvas, K::gantt, K::camera, K::map, K::model}},
        {V::putTheTimeIn, {K::textField, K::textArea, K::label, K::datePicker}},
        {V::shareFile, {K::document, K::imageView, K::model, K::listBox}},
        {V::extract, {K::textField, K::textArea, K::screen}},
        {V::speak, {K::label, K::textField, K::textArea}},
        {V::addUp, {}},
        {V::callModule, {}},
        {V::branch, {}},
    };
    for (const auto& [verb, kinds] : cases)
        EXPECT_EQ(suitedKinds(verb), kinds) << rawText(verb).toStdString();

    // whenValue is in this list although the button and list box expectations above leave it out
    // of otherVerbs, so the two lists have to be kept separately.
    EXPECT_EQ(appWide(),
              (QList<V>{V::addUp, V::showAlert, V::copyValue, V::copyToClipboard, V::openURL, V::setSetting,
                        V::share, V::scheduleReminder, V::cancelReminders, V::setVariable, V::choose,
                        V::whenValue, V::playHaptic, V::playSound, V::pickContact, V::branch}));
    // These are the kinds expected for loadRecords above, in the same order but without model.
    EXPECT_EQ(rowKinds(), (QList<K>{K::listBox, K::calendar, K::photoGrid, K::chart, K::canvas, K::gantt,
                                    K::camera, K::map}));
}

// What the table of readable properties is for: a step's wire menu offers each control on the
// screen by the first property a step can read from it, and a control bound to a table by its
// selected row's columns where it reads cells.
TEST(StepsByKind, AStepsWireMenuOffersEachControlByWhatItReadsFromIt)
{
    // The screen is filled first, then handed to a project, because the menu is worked out from
    // the project, the owner of the step and the screen together.
    const KScreenPtr screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    // The order of this list is the order expected in the menu. Two maps are included so that the
    // same kind is seen once without a table and once bound to one.
    const std::pair<ObjectKind, QString> controls[] = {
        {K::textField, u"Customer"_qs}, {K::slider, u"Quantity"_qs}, {K::switchControl, u"Gift"_qs},
        {K::picker, u"Size"_qs},        {K::listBox, u"Lines"_qs},   {K::chart, u"Sales"_qs},
        {K::map, u"Places"_qs},         {K::map, u"Stores"_qs},      {K::calendar, u"Diary"_qs},
        {K::document, u"Manual"_qs},    {K::datePicker, u"Due"_qs},  {K::button, u"Buy"_qs},
    };
    for (const auto& [kind, name] : controls)
        screen->scrollForm->append(KelvasterObjectFactory::makeNew(kind, name));
    // The cast is unchecked, so the name must belong to a control made as a map. Only Stores is
    // bound; Places stays unbound and is therefore expected as a plain row count.
    std::static_pointer_cast<KMap>(screen->object(u"Stores"_qs))->boundTable = u"Stores"_qs;
    KelvasterProject::Parts parts;
    parts.screens << screen;
    parts.startScreenID = screen->id;
    const KelvasterProjectPtr project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    // The table's name has to equal the map's boundTable, as that text is the link between them.
    // Its two columns, Town and Street, become the two entries expected under the map's submenu.
    DatabaseTable stores;
    stores.name = u"Stores"_qs;
    stores.columns = {DatabaseColumn{.name = u"Town"_qs}, DatabaseColumn{.name = u"Street"_qs}};
    project->schema.tables << stores;

    // The step belongs to the tap on Buy, so that control must already be on the screen when its
    // id is read. Buy is still expected among the offers, as the last one.
    const StepOwner owner = StepOwner::handler(screen->object(u"Buy"_qs)->id, T::tapped);
    // Flattens the choices of one section into text, so the whole menu can be compared at once. A
    // choice in a submenu gets that submenu's title and a bar in front, as in "Stores · selected
    // row | Town"; other sections are left out.
    QStringList offered;
    for (const WireChoice& choice : GapRules::wireChoices(*project, owner, std::nullopt, screen))
        if (choice.section == u"On this screen")
            offered.append(choice.submenu.isEmpty() ? choice.title
                                                    : choice.submenu + u" | "_qs + choice.title);
    EXPECT_EQ(offered, (QStringList{
                           u"Customer.Text"_qs, u"Quantity.Value"_qs, u"Gift.Value"_qs,
                           u"Size.SelectedIndex"_qs, u"Lines.SelectedRow"_qs, u"Sales.RowCount"_qs,
                           u"Places.RowCount"_qs, // a map without a table has no row to read cells of
                           u"Stores \u00B7 selected row | Town"_qs, u"Stores \u00B7 selected row | Street"_qs,
                           u"Diary.Text"_qs, u"Manual.Text"_qs, u"Due.Value"_qs,
                           u"Buy.Text"_qs, // a control without a value of its own is read by its text
                       }));
}

// The table's own rules: every control can be read, each property a control offers is one the
// preview and the exported app read from a control of that kind, and nothing twice.
TEST(StepsByKind, ReadablePropertiesFollowWhatTheControlHolds)
{
    for (const ObjectKind kind : allCases<ObjectKind>()) {
        SCOPED_TRACE(rawText(kind).toStdString());
        const QList<P> offered = offeredProperties(kind);
        // An assertion and not an expectation: an empty list ends the whole test here, so the
        // kinds after it are not looked at until this one is put right.
        ASSERT_FALSE(offered.isEmpty());
        // A set drops repeats, so a list of three with one property twice gives 2 against 3 and
        // fails.
        EXPECT_EQ(QSet<P>(offered.begin(), offered.end()).size(), offered.size())
            << "a property offered twice";
        EXPECT_FALSE(offered.contains(P::result)) << "a result is read from a step, not from a control";
        // Comparing two booleans checks both directions at once: the picker must offer the
        // selected index, and no other kind may. The two lines after it work the same way for the
        // selected row and the row count.
        EXPECT_EQ(offered.contains(P::selectedIndex), kind == K::picker);
        EXPECT_EQ(offered.contains(P::selectedRow), kind == K::listBox);
        EXPECT_EQ(offered.contains(P::rowCount), showsRows(kind))
            << "rows are counted where a control shows rows";
        // This one holds in one direction only: a kind that offers cells must show rows, but a
        // kind that shows rows need not offer cells.
        if (offered.contains(P::cell)) {
            EXPECT_TRUE(showsRows(kind)) << "cells are read from a shown row";
        }
        // The factory may give back null for a kind, and then the comparison is skipped. Where an
        // object is made, asking about the object must give the same list as asking about its
        // kind.
        if (const auto object = KelvasterObjectFactory::makeNew(kind, u"Thing"_qs)) {
            EXPECT_EQ(offeredProperties(*object), offered);
        }
    }
}

// Title and phrase are checked side by side because they fall back differently: without wording of
// its own a pair still gets the trigger's general title, but no phrase at all.
TEST(StepsByKind, RowEventTitlesAndPhrases)
{
    struct Case
    {
        ObjectKind kind;
        ActionTrigger trigger;
        const char16_t* title;
        const char16_t* phrase; // null: none of its own
    };
    // Wording depends on the pair, not on the kind alone. A map has its own words for a moved pin
    // but falls back to "Row Held" for a held one, while a canvas has its own for both.
    const Case cases[] = {
        {K::calendar, T::rowSelected, u"Entry Tapped", u"has an entry tapped"},
        {K::photoGrid, T::rowSelected, u"Tile Tapped", u"has a tile tapped"},
        {K::canvas, T::rowSelected, u"Shape Tapped", u"has a shape tapped"},
        {K::canvas, T::rowMoved, u"Shape Moved", u"has a shape moved"},
        {K::canvas, T::rowHeld, u"Shape Held", u"has a shape held down"},
        {K::gantt, T::rowSelected, u"Bar Tapped", u"has a bar tapped"},
        {K::gantt, T::rowMoved, u"Bar Moved", u"has a bar moved"},
        {K::gantt, T::rowHeld, u"Bar Held", u"has a bar held down"},
        {K::camera, T::rowSelected, u"Find Tapped", u"has a find tapped"},
        {K::map, T::rowSelected, u"Pin Tapped", u"has a pin tapped"},
        {K::map, T::rowMoved, u"Pin Moved", u"has a pin moved"},
        {K::areaGrid, T::rowSelected, u"Area Tapped", u"has an area tapped"},
        {K::listBox, T::rowSelected, u"Row Selected", nullptr},
        {K::map, T::rowHeld, u"Row Held", nullptr},
        {K::model, T::rowSelected, u"Row Selected", nullptr},
        {K::calendar, T::dateSelected, u"Date Selected", nullptr},
        {K::document, T::documentOpened, u"Opened", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawText(c.kind).toStdString() + " " + rawText(c.trigger).toStdString());
        EXPECT_EQ(titleForKind(c.trigger, c.kind), QString::fromUtf16(c.title));
        // A null phrase in the table becomes an empty optional, which is different from an empty
        // string. The QString is wrapped in std::optional so that both branches of the conditional
        // have a common type with nullopt.
        const std::optional<QString> phrase =
            c.phrase ? std::optional(QString::fromUtf16(c.phrase)) : std::nullopt;
        EXPECT_EQ(phraseForKind(c.trigger, c.kind), phrase);
    }
}

// Facts are the named, typed values that come with an event. Both the trigger and the kind go into
// the lookup, and the table shows where the kind makes a difference.
TEST(StepsByKind, FactsOfEvents)
{
    struct Case
    {
        ActionTrigger trigger;
        ObjectKind kind;
        QList<ActionTriggerFact> facts;
    };
    // Makes a list of exactly one fact, which is the most any row here expects, and is why taking
    // element 0 of its result further down is in range. Rows with empty braces expect no facts.
    auto fact = [](const char* name, const char* swiftName, ColumnType type) {
        return QList<ActionTriggerFact>{{QString::fromUtf8(name), QString::fromUtf8(swiftName), type}};
    };
    // rowSelected names its fact after the kind, such as Pin for a map, but rowHeld on the same
    // map gives the general Row. dateSelected gives Day even for a button, so that fact doesn't
    // hang on the kind being a calendar.
    const Case cases[] = {
        {T::rowSelected, K::calendar, fact("Entry", "entry", ColumnType::integer)},
        {T::rowSelected, K::photoGrid, fact("Tile", "tile", ColumnType::integer)},
        {T::rowSelected, K::canvas, fact("Shape", "shape", ColumnType::integer)},
        {T::rowSelected, K::gantt, fact("Task", "task", ColumnType::integer)},
        {T::rowSelected, K::camera, fact("Capture", "capture", ColumnType::integer)},
        {T::rowSelected, K::map, fact("Pin", "pin", ColumnType::integer)},
        {T::rowSelected, K::areaGrid, fact("Area", "area", ColumnType::integer)},
        {T::rowSelected, K::listBox, fact("Row", "row", ColumnType::integer)},
        {T::rowSelected, K::model, fact("Row", "row", ColumnType::integer)},
        {T::dateSelected, K::calendar, fact("Day", "day", ColumnType::date)},
        {T::dateSelected, K::button, fact("Day", "day", ColumnType::date)},
        {T::headerTapped, K::listBox, fact("Column", "column", ColumnType::integer)},
        {T::rowMoved, K::canvas, fact("Row", "row", ColumnType::integer)},
        {T::rowHeld, K::map, fact("Row", "row", ColumnType::integer)},
        {T::strokeEnded, K::canvas, fact("Row", "row", ColumnType::integer)},
        {T::recognized, K::camera, fact("Capture", "capture", ColumnType::integer)},
        {T::photoTaken, K::camera, fact("Capture", "capture", ColumnType::integer)},
        {T::documentOpened, K::document, fact("Pages", "pages", ColumnType::integer)},
        {T::pageChanged, K::document, fact("Page", "page", ColumnType::integer)},
        {T::nearby, K::map, fact("Pin", "pin", ColumnType::integer)},
        {T::tabSelected, K::tabBar, fact("Index", "index", ColumnType::integer)},
        {T::tabSelected, K::tabItem, {}},
        {T::turned, K::app, fact("Sideways", "sideways", ColumnType::boolean)},
        {T::appearanceChanged, K::app, fact("Dark", "dark", ColumnType::boolean)},
        {T::networkChanged, K::app, fact("Online", "online", ColumnType::boolean)},
        {T::tapped, K::button, {}},
        {T::batteryLow, K::app, {}},
        {T::appears, K::screen, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawText(c.kind).toStdString() + " " + rawText(c.trigger).toStdString());
        EXPECT_EQ(facts(c.trigger, c.kind), c.facts);
    }
    // The two facts share their type and differ only in their names, so a hash built from the type
    // alone would fail here.
    EXPECT_NE(qHash(fact("Row", "row", ColumnType::integer)[0]),
              qHash(fact("Pin", "pin", ColumnType::integer)[0]));
}

// Compares the help text of each kind word for word, so any change of wording has to be made here
// too.
TEST(StepsByKind, ExplanationOfEveryKind)
{
    // The rows carry no kind, so position is all that links a text to its kind: they must follow
    // the order of ObjectKind, and a kind inserted in the middle needs its text at the same place.
    // Neighbouring literals without a comma between them join into one text, so a missing comma
    // merges two entries and shortens the array.
    const char16_t* texts[] = {
        u"A page of the app. It carries the controls, opens with its own flow, and is what Open Screen and "
        u"Present Modal point at.",
        u"The bar at the top: the title, and the buttons beside it. The back button comes from iOS itself.",
        u"A button in the navigation bar. Cancel and Done on a sheet, Add and Search on a list.",
        u"The bar along the bottom edge. Up to five things, each a screen.",
        u"One tab: a caption, an icon, and the screen it shows.",
        u"The screen's body \u2014 everything on the page, in order, scrolling as one. It is furniture: it "
        u"has "
        u"no events of its own.",
        u"Text on the page. A heading, a hint, or a number a step writes into.",
        u"One line of typing. It can be marked required, drawn as a search bar, and it fires while it is "
        u"typed "
        u"into.",
        u"Several lines of typing, for a note.",
        u"The thing you press. What it says decides what it usually does.",
        u"On or off. It reads and writes a Boolean column, and can remember itself as a setting.",
        u"A number between two ends, or a stepper.",
        u"A day, or a day and a time. It converts to and from the text a column holds.",
        u"A choice from a list \u2014 typed in, or the values of a table's column.",
        u"A picture or an SF Symbol. Pick Photo writes into it, and the name it holds goes into the record.",
        u"A line between things.",
        u"Empty room, to push what follows down.",
        u"A table drawn as rows under headings. The one control that sorts, searches, refreshes and loads "
        u"more.",
        u"A table drawn as a month, a week or a day. A row with a date is an entry.",
        u"A table drawn as bars or a line.",
        u"A table drawn as pictures. One tile per row, and a tapped tile is a picked record.",
        u"A table drawn as shapes on a board: a floor plan, a Kanban wall, a drawing. Every row is a shape.",
        u"A table drawn as a schedule. Every row is a bar, and dragging one writes its dates back.",
        u"A viewfinder that fills a table: barcodes, text, objects, faces and photos become rows.",
        u"A file shown on the page: PDF, HTML, Markdown, a picture, or an Office file.",
        u"A table drawn as pins, or a map with its own. It knows where the phone is and can hand a "
        u"destination "
        u"to Apple Maps.",
        u"A table drawn as parts in space, or one file to turn round. A tapped part is a picked record, and "
        u"In "
        u"the Room puts it on the floor in front of you.",
        u"The clock, while this screen is on show. It fires every so often, can show how long it has been "
        u"running, and stops when the screen is left.",
        u"The app's own settings, as the person using the finished app changes them.",
        u"The hub: one tile per area, each with its own tabs behind it.",
        u"The app itself. It owns what happens to no control in particular: put away, come back, turned, "
        u"dark, "
        u"network, battery.",
    };
    // Has to come before the loop and has to stop the test, because the enum value is used
    // directly as an index below. With a text too few, the last kind would read past the end of
    // the array.
    ASSERT_EQ(std::size(texts), enumCount<ObjectKind>());
    for (const ObjectKind kind : allCases<ObjectKind>())
        EXPECT_EQ(explanation(kind), QString::fromUtf16(texts[static_cast<std::size_t>(kind)]))
            << rawText(kind).toStdString();
}

} // namespace
