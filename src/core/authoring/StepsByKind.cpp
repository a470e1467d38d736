/*
 * Answers, for a kind of object, which events it offers, which verbs suit a step on it, which
 * values can be read from it and how its events are worded. The answers come mostly from constant
 * tables: some are searched by kind or trigger, while the verb table and the explanations are
 * indexed by enum position and so must keep the order of their enums. Verbs are narrowed in
 * stages: a kind without events gets none, then verbs that cannot stand there are dropped, and
 * then either a fixed list or the verb table picks the suggestions. The tables do not change once
 * they are built.
 */
#include "core/authoring/StepsByKind.h"

#include "core/models/objects/KelvasterObject.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>

namespace kv {

namespace {

using K = ObjectKind;
using V = ActionVerb;
using T = ActionTrigger;
using P = ValueRef::Property;

// Serves as the bound in isKind and as the length that kindExplanations must have.
constexpr std::size_t kindCount = enumCount<ObjectKind>();

// Guards the lookups that use a kind as an index or hand it on. A negative value becomes a huge
// number in the cast to size_t, so one comparison covers both ends.
bool isKind(ObjectKind kind)
{
    return static_cast<std::size_t>(kind) < kindCount;
}

struct SuitedRow
{
    ActionVerb verb;
    // An empty list means the verb acts on no particular kind; appWide collects such verbs, apart
    // from callModule.
    QList<ObjectKind> kinds;
};

// One row per verb, in declaration order.
const QList<SuitedRow>& suitedTable()
{
    // Built once, at the first call. suitedKinds uses the verb's number as the index into this
    // list, so a new verb needs its row at the same position as in the enumeration. A row left out
    // would shift those after it, and their verbs would be given a neighbour's kinds.
    static const QList<SuitedRow> rows = [] {
        // A change to one of these shared lists reaches each row that uses it by name.
        const QList<K> rowLists = {K::listBox, K::calendar, K::photoGrid, K::chart, K::model};
        // These are the kinds of rowLists plus canvas, gantt, camera and map. loadRecords spells
        // out the same nine kinds itself, so a change here does not reach it.
        const QList<K> allRows = {K::listBox, K::calendar, K::photoGrid, K::chart, K::canvas,
                                  K::gantt,   K::camera,   K::map,       K::model};
        // putTheTimeIn, extract and speak write out their text kinds themselves, so a kind added
        // here has to be considered for those rows separately.
        const QList<K> texts = {K::textField, K::textArea, K::label};
        const QList<K> values = {K::switchControl, K::slider, K::picker, K::datePicker};
        return QList<SuitedRow>{
            {V::openScreen, {K::screen}},
            {V::goBack, {K::screen}},
            {V::presentModal, {K::screen}},
            {V::dismissModal, {K::screen}},
            {V::goToTab, {K::screen}},
            {V::openArea, {K::screen}},
            {V::leaveArea, {K::screen}},
            {V::addRow, rowLists},
            {V::deleteSelectedRow, allRows},
            {V::saveRecord, {K::screen}},
            {V::updateRecord, {K::screen}},
            {V::deleteRecord, allRows},
            {V::loadRecords,
             {K::listBox, K::calendar, K::photoGrid, K::chart, K::model, K::canvas, K::gantt, K::camera,
              K::map}},
            {V::loadRelated, rowLists},
            {V::filterList, rowLists},
            {V::fillFormFromRow, allRows},
            {V::sortList, rowLists},
            {V::lookupValue, texts},
            {V::addUp, {}},
            {V::calculate, texts},
            {V::showAlert, {}},
            {V::setEnabled, {K::screen}},
            {V::setVisible, {K::screen}},
            {V::setText, texts},
            {V::setValue, values},
            {V::clearText, texts},
            {V::clearForm, {K::screen}},
            {V::toggleValue, values},
            {V::copyValue, {}},
            {V::copyToClipboard, {}},
            {V::openURL, {}},
            {V::setSetting, {}},
            {V::share, {}},
            {V::shareImage, {K::canvas, K::gantt, K::map, K::model}},
            {V::takePhoto, {K::camera}},
            {V::startScanning, {K::camera}},
            {V::stopScanning, {K::camera}},
            {V::clearCaptures, {K::camera}},
            {V::startTimer, {K::timer}},
            {V::stopTimer, {K::timer}},
            {V::resetTimer, {K::timer}},
            {V::putTheTimeIn, {K::textField, K::textArea, K::label, K::datePicker}},
            {V::showDocument, {K::document}},
            {V::goToPage, {K::document}},
            {V::findInDocument, {K::document}},
            {V::printDocument, {K::document}},
            {V::makeDocument, {K::screen}},
            {V::useLocation, {K::map}},
            {V::openDirections, {K::map}},
            {V::centerMap, {K::map}},
            {V::distanceTo, {K::map}},
            {V::scheduleReminder, {}},
            {V::cancelReminders, {}},
            {V::readTag, texts},
            {V::addPin, {K::map}},
            {V::removePins, {K::map}},
            {V::zoomMap, {K::map}},
            {V::setModelView, {K::model}},
            {V::explodeModel, {K::model}},
            {V::showOnlyPart, {K::model}},
            {V::showAllParts, {K::model}},
            {V::colorPart, {K::model}},
            {V::placeInSpace, {K::model}},
            {V::showModel, {K::model}},
            {V::shareFile, {K::document, K::imageView, K::model, K::listBox}},
            {V::setVariable, {}},
            {V::forEachRow, allRows},
            {V::choose, {}},
            {V::whenValue, {}},
            {V::searchPlaces, {K::map}},
            {V::followMe, {K::map}},
            {V::watchRadius, {K::map}},
            {V::lookUpPlace, {K::map}},
            {V::translate, texts},
            {V::summarize, texts},
            {V::rewrite, texts},
            {V::extract, {K::textField, K::textArea, K::screen}},
            {V::classify, {K::picker}},
            {V::ask, texts},
            {V::sentiment, texts},
            {V::detectLanguage, texts},
            {V::findSimilar, rowLists},
            {V::dictate, texts},
            {V::speak, {K::label, K::textField, K::textArea}},
            {V::playHaptic, {}},
            {V::playSound, {}},
            {V::fetchURL, texts},
            {V::pickPhoto, {K::imageView}},
            {V::pickContact, {}},
            {V::addToCalendar, {K::calendar}},
            {V::loadCalendar, {K::calendar}},
            {V::callModule, {}},
            {V::branch, {}},
        };
    }();
    return rows;
}

struct FixedSuggestions
{
    ObjectKind kind;
    // The order written here is the order in which suitedVerbs returns the verbs.
    QList<ActionVerb> verbs;
};

// The kinds whose suggestions follow an order of their own rather than declaration order.
const QList<FixedSuggestions>& fixedSuggestions()
{
    // A kind with a row here is not looked up in suitedTable, so a new verb for a screen, map,
    // model or timer is suggested only once it is added here too. A row may also name a verb whose
    // suited kinds leave the kind out: timer suggests setText, though suitedTable gives that verb
    // to text kinds alone.
    static const QList<FixedSuggestions> rows = {
        {K::screen,
         {V::fillFormFromRow, V::clearForm, V::saveRecord, V::updateRecord, V::extract, V::setVariable,
          V::setVisible, V::setEnabled, V::openScreen, V::presentModal, V::goBack, V::dismissModal,
          V::goToTab, V::openArea, V::leaveArea}},
        {K::map,
         {V::loadRecords, V::addPin, V::removePins, V::centerMap, V::zoomMap, V::useLocation, V::lookUpPlace,
          V::distanceTo, V::openDirections, V::searchPlaces, V::followMe, V::watchRadius, V::fillFormFromRow,
          V::deleteSelectedRow, V::shareImage}},
        {K::model,
         {V::showModel, V::setModelView, V::explodeModel, V::showOnlyPart, V::showAllParts, V::colorPart,
          V::placeInSpace, V::shareImage, V::loadRecords, V::filterList, V::fillFormFromRow,
          V::deleteSelectedRow}},
        {K::timer, {V::startTimer, V::stopTimer, V::resetTimer, V::setText}},
    };
    return rows;
}

struct PropertyRow
{
    ObjectKind kind;
    QList<ValueRef::Property> properties;
};

// By class; a text area is a text field, so it shares the row.
const QList<PropertyRow>& propertyTable()
{
    // A kind without a row still has a property: offeredProperties then answers with text alone. A
    // kind that offers text among others, such as picker or calendar, must therefore name it in
    // its row.
    static const QList<PropertyRow> rows = {
        {K::textField, {P::text}},
        {K::textArea, {P::text}},
        {K::label, {P::text}},
        {K::slider, {P::value}},
        {K::switchControl, {P::value}},
        {K::picker, {P::selectedIndex, P::text}},
        {K::listBox, {P::selectedRow, P::rowCount, P::cell}},
        {K::photoGrid, {P::cell, P::rowCount}},
        {K::gantt, {P::cell, P::rowCount}},
        {K::camera, {P::cell, P::rowCount}},
        {K::canvas, {P::cell, P::rowCount}},
        {K::calendar, {P::text, P::cell, P::rowCount}},
        {K::chart, {P::rowCount}},
        {K::map, {P::cell, P::rowCount, P::text}},
        {K::document, {P::text, P::value}},
        {K::datePicker, {P::value}},
    };
    return rows;
}

struct RowEventRow
{
    ObjectKind kind;
    ActionTrigger trigger;
    std::u16string_view title;
    // The phrase has no subject, so it needs the object named in front of it, as in "has a pin
    // tapped".
    std::u16string_view phrase;
};

// Holds the pairs of kind and trigger whose wording differs from the general one. A list box is
// absent, so a tapped row there keeps the trigger's own title. Each pair stands here once, since
// rowEvent stops at the first match.
constexpr auto rowEvents = std::to_array<RowEventRow>({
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
});

// Returns a pointer into the constant array, good for the program's whole run, or null when the
// pair has no wording of its own. titleForKind and phraseForKind both test for null before using
// it.
const RowEventRow* rowEvent(ActionTrigger trigger, ObjectKind kind)
{
    const auto found = std::ranges::find_if(
        rowEvents, [&](const RowEventRow& row) { return row.kind == kind && row.trigger == trigger; });
    return found == rowEvents.end() ? nullptr : &*found;
}

// The fact's identifier; the name the person sees is the same word capitalised.
struct FactRow
{
    ActionTrigger trigger;
    std::optional<ObjectKind> kind; // none: on any kind
    std::u16string_view swiftName;
    // Tells what sort of value the event hands over: a tapped row is an integer, a selected day a
    // date, a turned device a boolean.
    ColumnType type;
};

// Searched in order: the kind-specific rows of a trigger come before its row for any kind.
constexpr auto factTable = std::to_array<FactRow>({
    {T::rowSelected, K::calendar, u"entry", ColumnType::integer},
    {T::rowSelected, K::photoGrid, u"tile", ColumnType::integer},
    {T::rowSelected, K::canvas, u"shape", ColumnType::integer},
    {T::rowSelected, K::gantt, u"task", ColumnType::integer},
    {T::rowSelected, K::camera, u"capture", ColumnType::integer},
    {T::rowSelected, K::map, u"pin", ColumnType::integer},
    {T::rowSelected, K::areaGrid, u"area", ColumnType::integer},
    {T::rowSelected, std::nullopt, u"row", ColumnType::integer},
    {T::dateSelected, std::nullopt, u"day", ColumnType::date},
    {T::headerTapped, std::nullopt, u"column", ColumnType::integer},
    {T::rowMoved, std::nullopt, u"row", ColumnType::integer},
    {T::rowHeld, std::nullopt, u"row", ColumnType::integer},
    {T::strokeEnded, std::nullopt, u"row", ColumnType::integer},
    {T::recognized, std::nullopt, u"capture", ColumnType::integer},
    {T::photoTaken, std::nullopt, u"capture", ColumnType::integer},
    {T::documentOpened, std::nullopt, u"pages", ColumnType::integer},
    {T::pageChanged, std::nullopt, u"page", ColumnType::integer},
    {T::nearby, std::nullopt, u"pin", ColumnType::integer},
    {T::tabSelected, K::tabBar, u"index", ColumnType::integer},
    {T::turned, std::nullopt, u"sideways", ColumnType::boolean},
    {T::appearanceChanged, std::nullopt, u"dark", ColumnType::boolean},
    {T::networkChanged, std::nullopt, u"online", ColumnType::boolean},
});

// In declaration order of the kinds.
constexpr auto kindExplanations = std::to_array<std::u16string_view>({
    u"A page of the app. It carries the controls, opens with its own flow, and is what Open Screen and "
    u"Present Modal point at.",
    u"The bar at the top: the title, and the buttons beside it. The back button comes from iOS itself.",
    u"A button in the navigation bar. Cancel and Done on a sheet, Add and Search on a list.",
    u"The bar along the bottom edge. Up to five things, each a screen.",
    u"One tab: a caption, an icon, and the screen it shows.",
    u"The screen's body \u2014 everything on the page, in order, scrolling as one. It is furniture: it has "
    u"no "
    u"events of its own.",
    u"Text on the page. A heading, a hint, or a number a step writes into.",
    u"One line of typing. It can be marked required, drawn as a search bar, and it fires while it is typed "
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
    u"A table drawn as rows under headings. The one control that sorts, searches, refreshes and loads more.",
    u"A table drawn as a month, a week or a day. A row with a date is an entry.",
    u"A table drawn as bars or a line.",
    u"A table drawn as pictures. One tile per row, and a tapped tile is a picked record.",
    u"A table drawn as shapes on a board: a floor plan, a Kanban wall, a drawing. Every row is a shape.",
    u"A table drawn as a schedule. Every row is a bar, and dragging one writes its dates back.",
    u"A viewfinder that fills a table: barcodes, text, objects, faces and photos become rows.",
    u"A file shown on the page: PDF, HTML, Markdown, a picture, or an Office file.",
    u"A table drawn as pins, or a map with its own. It knows where the phone is and can hand a destination "
    u"to "
    u"Apple Maps.",
    u"A table drawn as parts in space, or one file to turn round. A tapped part is a picked record, and In "
    u"the "
    u"Room puts it on the floor in front of you.",
    u"The clock, while this screen is on show. It fires every so often, can show how long it has been "
    u"running, "
    u"and stops when the screen is left.",
    u"The app's own settings, as the person using the finished app changes them.",
    u"The hub: one tile per area, each with its own tabs behind it.",
    u"The app itself. It owns what happens to no control in particular: put away, come back, turned, dark, "
    u"network, battery.",
});
// The explanations are indexed by kind, so a missing or extra entry stops the build here. A
// dropped comma does too, because adjacent literals merge two entries into one. Two swapped
// entries pass, so their order has to be checked by eye.
static_assert(kindExplanations.size() == kindCount);

} // namespace

// Facts that compare equal must hash equal, so a field mixed in here has to count in the
// comparison as well. The type is hashed as its integer value.
size_t qHash(const ActionTriggerFact& fact, size_t seed)
{
    return qHashMulti(seed, fact.name, fact.swiftName, static_cast<int>(fact.type));
}

// showsRows tests against this list, and otherVerbs relies on that test for deleteSelectedRow, so
// adding a kind here also widens the verbs it may use.
QList<ObjectKind> rowKinds()
{
    return {K::listBox, K::calendar, K::photoGrid, K::chart, K::canvas, K::gantt, K::camera, K::map};
}

bool showsRows(ObjectKind kind)
{
    return rowKinds().contains(kind);
}

QList<ActionTrigger> offeredTriggers(ObjectKind kind)
{
    // The check comes before the class is asked, so a number outside the enumeration gives an
    // empty list. That carries on: otherVerbs and suitedVerbs return nothing for it either.
    if (!isKind(kind)) return {};
    return KelvasterObject::offeredTriggers(kind);
}

// Lists the verbs a step on this kind may use, whether or not they are suggested for it. A kind
// that offers no triggers has no event to start a step from, so it gets no verbs at all.
QList<ActionVerb> otherVerbs(ObjectKind kind)
{
    if (offeredTriggers(kind).isEmpty()) return {};
    QList<ActionVerb> verbs;
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        if (verb == V::whenValue) continue; // an arm lives only inside a Depending On step
        // Deleting the selected row needs a control that shows rows, so a label or a timer goes
        // without this verb.
        if (verb == V::deleteSelectedRow && !showsRows(kind)) continue;
        verbs.append(verb);
    }
    return verbs;
}

// Picks from the result of otherVerbs, so nothing is suggested that the kind may not use. A kind
// with a fixed list keeps that list's order; the rest follow the order of otherVerbs. For a
// document the verb table leaves showDocument, goToPage, findInDocument, printDocument and
// shareFile.
QList<ActionVerb> suitedVerbs(ObjectKind kind)
{
    const QList<ActionVerb> allowed = otherVerbs(kind);
    QList<ActionVerb> verbs;
    // fixedSuggestions() hands out the same static list at each call, so this iterator and the
    // end() it is compared with belong together.
    const auto fixed = std::ranges::find(fixedSuggestions(), kind, &FixedSuggestions::kind);
    if (fixed != fixedSuggestions().end()) {
        // The fixed list is filtered as well: a verb that otherVerbs dropped stays out, and the
        // others keep their order.
        for (const ActionVerb verb : fixed->verbs)
            if (allowed.contains(verb)) verbs.append(verb);
        return verbs;
    }
    for (const ActionVerb verb : allowed)
        if (suitedKinds(verb).contains(kind)) verbs.append(verb);
    return verbs;
}

// Looks the verb up by position instead of searching. A verb outside the table gives an empty
// list, the same answer as for a verb bound to no kind, so callers cannot tell the two apart.
QList<ObjectKind> suitedKinds(ActionVerb verb)
{
    const auto index = static_cast<qsizetype>(verb);
    const auto& table = suitedTable();
    if (index < 0 || index >= table.size()) return {};
    // Catches a table whose order has drifted from the enumeration, in builds where Q_ASSERT is
    // active. Elsewhere the kinds of another verb would be returned without notice.
    Q_ASSERT(table[index].verb == verb);
    return table[index].kinds;
}

// Collects the verbs whose row names no kind, such as showAlert or openURL, in table order.
// callModule has an empty row too and is left out by name, so giving another verb an empty row
// makes it appear here at once.
QList<ActionVerb> appWide()
{
    QList<ActionVerb> verbs;
    for (const SuitedRow& row : suitedTable())
        if (row.kinds.isEmpty() && row.verb != V::callModule) verbs.append(row.verb);
    return verbs;
}

QList<ValueRef::Property> offeredProperties(ObjectKind kind)
{
    const auto found = std::ranges::find(propertyTable(), kind, &PropertyRow::kind);
    // An image view has no row and so gives text alone, while a picker gives selectedIndex first
    // and then text.
    return found == propertyTable().end() ? QList<P>{P::text} : found->properties;
}

QList<ValueRef::Property> offeredProperties(const KelvasterObject& object)
{
    return offeredProperties(object.kind());
}

// rowSelected on a map gives "Pin Tapped"; on a list box no row matches and the trigger's general
// title is used.
QString titleForKind(ActionTrigger trigger, ObjectKind kind)
{
    if (const RowEventRow* row = rowEvent(trigger, kind)) return staticText(row->title);
    return title(trigger);
}

// Unlike titleForKind this has no general wording to fall back on; nullopt leaves the choice of
// words to the caller.
std::optional<QString> phraseForKind(ActionTrigger trigger, ObjectKind kind)
{
    if (const RowEventRow* row = rowEvent(trigger, kind)) return staticText(row->phrase);
    return std::nullopt;
}

// Returns one fact at most, because the first fitting row ends the search. rowSelected on a map
// meets the pin row and gives "Pin", while a list box passes the kind-specific rows and gets
// "Row". Without a fitting row the list is empty, as for tabSelected on anything but a tab bar.
QList<ActionTriggerFact> facts(ActionTrigger trigger, ObjectKind kind)
{
    for (const FactRow& row : factTable) {
        if (row.trigger != trigger || (row.kind && *row.kind != kind)) continue;
        const QString swiftName = staticText(row.swiftName);
        return {{swiftName.left(1).toUpper() + swiftName.mid(1), swiftName, row.type}};
    }
    return {};
}

QString explanation(ObjectKind kind)
{
    // The array access below does not check its index, so a kind outside the enumeration has to be
    // stopped here; it gets an empty text.
    if (!isKind(kind)) return {};
    return staticText(kindExplanations[static_cast<std::size_t>(kind)]);
}

} // namespace kv
