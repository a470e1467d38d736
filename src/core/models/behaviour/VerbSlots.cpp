/*
 * Holds the tables that say which gaps each verb's form has, which step fields those gaps write,
 * which texts the option menus offer and what a new step is filled with. While building, the slots
 * listed by form are resolved into one run of slots per verb, and VerbSlots::of hands out that run
 * as a span. shown then narrows the run to the slots that suit a step's present values and the
 * kind of its target. The menu and fresh-fill tables are read by enum value, so their row order
 * matters and is checked by static assertions. Nothing here changes at run time, and the spans
 * handed out point into constant tables.
 */
#include "core/models/behaviour/VerbSlots.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

using A = ActionVerb;
using F = StepField;
using G = GapField;
using K = ObjectKind;
using M = OptionMenu;
using S = FreshSource;
using W = SlotShow;

// Each list of arguments names one constant array with static storage. A slot keeps only a span,
// so it needs such an array: a span over a temporary would be left pointing at nothing.
template <ObjectKind... kind> constexpr std::array<ObjectKind, sizeof...(kind)> kinds{kind...};
template <ActionVerb... verb> constexpr std::array<ActionVerb, sizeof...(verb)> verbs{verb...};
template <StepField... field> constexpr std::array<StepField, sizeof...(field)> writes{field...};

// Every kind a person can place on a screen's form, except the timer, which has no value or look
// of its own to switch, show or copy.
constexpr auto everyControl =
    kinds<K::label, K::textField, K::textArea, K::button, K::switchControl, K::slider, K::datePicker,
          K::picker, K::imageView, K::divider, K::spacer, K::listBox, K::calendar, K::chart, K::photoGrid,
          K::canvas, K::gantt, K::camera, K::document, K::map, K::model, K::settingsList, K::areaGrid>;
constexpr auto listControls = kinds<K::listBox, K::calendar, K::photoGrid, K::chart>;
// The same seven kinds as in form 12's From slot, in another order. VerbSlot::offers just searches
// the list, so the order makes no difference to it.
constexpr auto rowControls =
    kinds<K::map, K::listBox, K::canvas, K::gantt, K::calendar, K::photoGrid, K::camera>;
constexpr auto textControls = kinds<K::label, K::textField, K::textArea>;
constexpr auto fieldsAndLabels = kinds<K::textField, K::label>;

constexpr auto target = writes<F::targetObjectID>;
constexpr auto source = writes<F::sourceObjectID>;
// A value is either literal text or a reference, so one gap writes both fields, and
// VerbSlots::find can reach the gap through either of them.
constexpr auto valueFields = writes<F::stringValue, F::valueRef>;

// Builds a control picker that writes the step's target. Pickers that write the source instead, as
// in forms 9 and 26, are spelled out in the table. The offered kinds must come from a constant
// array, since the slot keeps the span.
constexpr VerbSlot control(int form, std::u16string_view label, std::span<const ObjectKind> offered)
{
    return {.form = form, .label = label, .gap = G::controlPicker, .writes = target, .kinds = offered};
}

constexpr VerbSlot valueGap(int form, std::u16string_view label)
{
    return {.form = form, .label = label, .gap = G::valueSourceGap, .writes = valueFields};
}

constexpr VerbSlot table(int form, std::u16string_view label)
{
    return {.form = form, .label = label, .gap = G::tableGap, .writes = writes<F::targetTable>};
}

constexpr VerbSlot options(int form, std::u16string_view label, OptionMenu menu)
{
    return {.form = form, .label = label, .gap = G::optionPicker, .writes = writes<F::option>, .menu = menu};
}

// Limits a slot to some of its form's verbs. It changes a copy and replaces the verb list as a
// whole; a slot that never passes through here keeps an empty list, which hasSlot takes to mean
// every verb of the form.
constexpr VerbSlot only(VerbSlot slot, std::span<const ActionVerb> having)
{
    slot.verbs = having;
    return slot;
}

// Sets the condition that VerbSlots::shows tests against the step. The option text counts for
// W::optionIs alone and stays empty for the others. Wrapped in only, as in form 8, a slot has to
// pass both tests: the verb must be listed and the condition must hold.
constexpr VerbSlot when(VerbSlot slot, SlotShow show, std::u16string_view option = {})
{
    slot.show = show;
    slot.showOption = option;
    return slot;
}

// Every form's slots, forms in number order, each form's slots in display order.
constexpr auto formSlots = std::to_array<VerbSlot>({
    // 1: the navigation verbs
    {.form = 1,
     .label = u"Screen",
     .gap = G::screenPicker,
     .writes = target,
     .placeholder = u"Choose a screen"},
    // 2
    control(2, u"Rows in", listControls),
    only(valueGap(2, u"Row Text"), verbs<A::addRow>),
    only({.form = 2, .label = u"Column", .gap = G::numberField, .writes = writes<F::numberValue>},
         verbs<A::sortList>),
    only({.form = 2,
          .label = u"Order",
          .gap = G::choiceSwitch,
          .writes = writes<F::boolValue>,
          .choices = {u"A to Z, 0 to 9", u"Z to A, 9 to 0"}},
         verbs<A::sortList>),
    // 3
    table(3, u"Table"),
    // 4
    control(4, u"Rows in", listControls),
    table(4, u"Table"),
    // 5
    only(valueGap(5, u"URL"), verbs<A::openURL>),
    only(valueGap(5, u"Text"), verbs<A::showAlert, A::copyToClipboard, A::share, A::speak>),
    // 6
    control(6, u"Control", everyControl),
    only({.form = 6,
          .label = u"State",
          .gap = G::choiceSwitch,
          .writes = writes<F::boolValue>,
          .choices = {u"Enable", u"Disable"}},
         verbs<A::setEnabled>),
    only({.form = 6,
          .label = u"Visibility",
          .gap = G::choiceSwitch,
          .writes = writes<F::boolValue>,
          .choices = {u"Show", u"Hide"}},
         verbs<A::setVisible>),
    // 7
    control(7, u"Control", textControls),
    only(valueGap(7, u"Text"), verbs<A::setText>),
    // 8: the value row follows the class of the target control
    control(8, u"Control", kinds<K::switchControl, K::slider, K::picker, K::datePicker>),
    only(when({.form = 8, .label = u"Value", .gap = G::numberField, .writes = writes<F::numberValue>},
              W::targetIsSlider),
         verbs<A::setValue>),
    only(when({.form = 8, .label = u"Option", .gap = G::pickerOptionPicker, .writes = writes<F::stringValue>},
              W::targetIsPicker),
         verbs<A::setValue>),
    only(when(valueGap(8, u"Date"), W::targetIsDatePicker), verbs<A::setValue>),
    only(when({.form = 8,
               .label = u"Value",
               .gap = G::choiceSwitch,
               .writes = writes<F::boolValue>,
               .choices = {u"On", u"Off"}},
              W::targetIsOther),
         verbs<A::setValue>),
    // 9
    {.form = 9, .label = u"From", .gap = G::controlPicker, .writes = source, .kinds = everyControl},
    control(9, u"Into", everyControl),
    // 10: the module call has no row, only its editor
    {.form = 10, .gap = G::moduleCallEditor, .writes = writes<F::moduleID, F::arguments>},
    // 11
    control(11, u"Show in", listControls),
    table(11, u"Table"),
    {.form = 11, .label = u"Match on", .gap = G::columnPicker, .writes = writes<F::columnName>},
    valueGap(11, u"Equals"),
    // 12: the rows may be picked on another screen, as an edit form is filled from the list
    {.form = 12,
     .label = u"From",
     .gap = G::controlPicker,
     .writes = target,
     .kinds = kinds<K::listBox, K::map, K::canvas, K::gantt, K::calendar, K::photoGrid, K::camera>,
     .acrossScreens = true},
    {.form = 12, .label = u"Fill", .gap = G::screenPicker, .writes = source, .placeholder = u"This screen"},
    // 13
    {.form = 13, .label = u"Setting", .gap = G::settingPicker, .writes = writes<F::targetPreference>},
    valueGap(13, u"Value"),
    // 14
    control(14, u"Into", textControls),
    table(14, u"Table"),
    {.form = 14, .label = u"Where", .gap = G::columnPicker, .writes = writes<F::columnName>},
    valueGap(14, u"Equals"),
    {.form = 14, .label = u"Take", .gap = G::columnPicker, .writes = writes<F::resultColumn>},
    // 15: the result goes into a control, or is kept in a variable (a module computes without one)
    control(15, u"Into", textControls),
    {.form = 15, .label = u"Formula", .gap = G::formulaGap, .writes = writes<F::stringValue>},
    {.form = 15, .label = u"Keep in", .gap = G::variablePicker, .writes = writes<F::columnName>},
    // 16
    control(16, u"Board", kinds<K::canvas, K::gantt>),
    // 17
    control(17, u"Camera", kinds<K::camera>),
    // 18
    control(18, u"Timer", kinds<K::timer>),
    // 19
    control(19, u"Document", kinds<K::document>),
    // 20
    options(20, u"Put", M::addUp),
    table(20, u"Of"),
    {.form = 20, .label = u"Column", .gap = G::columnPicker, .writes = writes<F::resultColumn>},
    {.form = 20, .label = u"Only where", .gap = G::columnPicker, .writes = writes<F::columnName>},
    valueGap(20, u"Is"),
    control(20, u"Into", fieldsAndLabels),
    // 21
    control(21, u"Document", kinds<K::document>),
    only(valueGap(21, u"File or URL"), verbs<A::showDocument>),
    only(valueGap(21, u"Page"), verbs<A::goToPage>),
    only(valueGap(21, u"Find"), verbs<A::findInDocument>),
    // 22: a chosen paper is printed over a scope; without one the screen itself is printed
    {.form = 22, .label = u"Sheet", .gap = G::paperPicker, .writes = writes<F::paperName>},
    when({.form = 22, .label = u"Over", .gap = G::paperScopePicker, .writes = writes<F::option>},
         W::paperChosen),
    when({.form = 22, .gap = G::paperNotes}, W::paperChosen),
    when(
        {.form = 22, .label = u"Of", .gap = G::screenPicker, .writes = source, .placeholder = u"This screen"},
        W::noPaperChosen),
    control(22, u"Into", kinds<K::document, K::textField, K::label>),
    // 23
    control(23, u"Into", fieldsAndLabels),
    options(23, u"As", M::locationPart),
    // 24
    control(24, u"To",
            kinds<K::map, K::listBox, K::canvas, K::gantt, K::calendar, K::photoGrid, K::camera, K::textField,
                  K::label>),
    options(24, u"By", M::travelMode),
    // 25
    control(25, u"Map", kinds<K::map>),
    options(25, u"On", M::mapFocus),
    when({.form = 25, .label = u"Place", .gap = G::addressField, .writes = writes<F::place>}, W::optionIs,
         u"A place"),
    // 26
    {.form = 26, .label = u"To", .gap = G::controlPicker, .writes = source, .kinds = rowControls},
    control(26, u"Into", fieldsAndLabels),
    options(26, u"As", M::distanceUnit),
    // 27
    valueGap(27, u"Message"),
    control(27, u"When", kinds<K::datePicker, K::textField, K::label>),
    // 28
    control(28, u"Into", fieldsAndLabels),
    options(28, u"Part", M::tagContent),
    // 29
    control(29, u"Map", kinds<K::map>),
    options(29, u"Where", M::placeSource),
    when({.form = 29,
          .label = u"Address",
          .gap = G::placeField,
          .writes = writes<F::place>,
          .placeholder = u"Ottobrunn, München"},
         W::optionIs, u"An address"),
    when({.form = 29,
          .label = u"Coordinate",
          .gap = G::placeField,
          .writes = writes<F::place>,
          .placeholder = u"48.13, 11.57"},
         W::optionIs, u"A coordinate"),
    valueGap(29, u"Title"),
    // 30
    control(30, u"Map", kinds<K::map>),
    options(30, u"Which", M::pins),
    // 31
    control(31, u"Map", kinds<K::map>),
    options(31, u"To", M::zoom),
    // 32
    control(32, u"Model", kinds<K::model>),
    only(options(32, u"View", M::modelView), verbs<A::setModelView>),
    // 33
    control(33, u"Model", kinds<K::model>),
    only({.form = 33, .label = u"Apart", .gap = G::numberField, .writes = writes<F::numberValue>},
         verbs<A::explodeModel>),
    only(valueGap(33, u"Colour"), verbs<A::colorPart>),
    // 34
    control(34, u"Model", kinds<K::model>),
    valueGap(34, u"File"),
    // 35
    control(35, u"Share", kinds<K::document, K::imageView, K::model, K::listBox>),
    // 36
    valueGap(36, u"Remember"),
    {.form = 36, .label = u"In", .gap = G::variablePicker, .writes = writes<F::columnName>},
    // 37
    control(37, u"Every row of",
            kinds<K::listBox, K::calendar, K::photoGrid, K::chart, K::canvas, K::gantt, K::camera, K::map,
                  K::model>),
    options(37, u"Which", M::rows),
    // 38
    valueGap(38, u"Look at"),
    {.form = 38, .label = u"Cases", .gap = G::casesGap, .writes = writes<F::thenSteps>},
    // 39
    {.form = 39, .label = u"When it is", .gap = G::caseValueField, .writes = writes<F::stringValue>},
    // 40
    control(40, u"Map", kinds<K::map>),
    valueGap(40, u"Search for"),
    options(40, u"Around", M::nearbyCentre),
    when({.form = 40, .label = u"Place", .gap = G::addressField, .writes = writes<F::place>}, W::optionIs,
         u"Around a place"),
    {.form = 40, .label = u"Within", .gap = G::radiusRow, .writes = writes<F::numberValue>, .metres = 2000},
    // 41
    control(41, u"Map", kinds<K::map>),
    options(41, u"Follow", M::follow),
    // 42
    control(42, u"Map", kinds<K::map>),
    options(42, u"Around", M::watchCentre),
    when({.form = 42, .label = u"Place", .gap = G::addressField, .writes = writes<F::place>}, W::optionIs,
         u"Around a place"),
    {.form = 42, .label = u"Radius", .gap = G::radiusRow, .writes = writes<F::numberValue>, .metres = 200},
    // 43
    valueGap(43, u"Place"),
    control(43, u"Into", fieldsAndLabels),
    options(43, u"As", M::locationPart),
    // 44: the language verbs; each but the last two adds rows of its own
    valueGap(44, u"Text"),
    control(44, u"Into", textControls),
    only(options(44, u"Into", M::languages), verbs<A::translate>),
    only(options(44, u"Length", M::summaryLength), verbs<A::summarize>),
    only(options(44, u"Tone", M::tone), verbs<A::rewrite>),
    only(table(44, u"About"), verbs<A::ask>),
    only(options(44, u"Answer", M::answerKind), verbs<A::ask>),
    // 45
    valueGap(45, u"Text"),
    {.form = 45, .label = u"Fill", .gap = G::screenPicker, .writes = source, .placeholder = u"This screen"},
    // 46
    valueGap(46, u"Text"),
    control(46, u"Picker", kinds<K::picker>),
    options(46, u"Unsure", M::unsure),
    // 47
    valueGap(47, u"Text"),
    control(47, u"Rows in", listControls),
    {.form = 47, .label = u"Column", .gap = G::likenessColumnPicker, .writes = writes<F::columnName>},
    // 48
    control(48, u"Into", kinds<K::textField, K::textArea>),
    options(48, u"Language", M::languages),
    // 49
    control(49, u"Image", kinds<K::imageView>),
    // 50
    {.form = 50, .label = u"Area", .gap = G::areaPicker, .writes = writes<F::areaID>},
    // 51
    {.form = 51, .label = u"Fill", .gap = G::screenPicker, .writes = target, .placeholder = u"This screen"},
    // 52
    control(52, u"Calendar", kinds<K::calendar>),
    // 53
    {.form = 53, .label = u"Sound", .gap = G::soundPicker, .writes = writes<F::stringValue>},
    // 54
    valueGap(54, u"URL"),
    control(54, u"Into", textControls),
});

// The form is compared first, then the verb list, where an empty list lets every verb of the form
// through. In form 2, for example, addRow and sortList both have "Rows in", but "Row Text" goes to
// addRow alone and "Column" and "Order" to sortList alone.
constexpr bool hasSlot(const VerbSlot& slot, ActionVerb verb)
{
    if (slot.form != gapForm(verb)) return false;
    if (slot.verbs.empty()) return true;
    return std::ranges::find(slot.verbs, verb) != slot.verbs.end();
}

// A slot naming a verb of another form would never be shown: catch the slip when building.
constexpr bool verbsBelongToTheirForm()
{
    // Slots without a verb list have nothing to check here, as the inner loop does not run for
    // them.
    for (const VerbSlot& slot : formSlots)
        for (const ActionVerb verb : slot.verbs)
            if (gapForm(verb) != slot.form) return false;
    return true;
}
static_assert(verbsBelongToTheirForm());

constexpr std::size_t verbCount = enumCount<ActionVerb>();

// Counts pairs of verb and slot, not slots: form 5's "Text" slot names four verbs and so counts
// four times. It has to use the same test as the filling of perVerb, because the count sets the
// size of the array filled there.
constexpr std::size_t resolvedCount()
{
    std::size_t count = 0;
    for (const ActionVerb verb : allCases<ActionVerb>())
        for (const VerbSlot& slot : formSlots)
            if (hasSlot(slot, verb)) ++count;
    return count;
}

// Each verb's own slots, one run after another in verb order, so a verb's slots are one span.
struct PerVerb
{
    std::array<VerbSlot, resolvedCount()> verbSlots{};
    // One entry longer than the number of verbs: the last holds the end of the last run. The slots
    // of verb i lie from starts[i] up to, but not including, starts[i + 1], and a verb without
    // slots has two equal entries.
    std::array<std::size_t, verbCount + 1> starts{};
};

// Worked out while building. If the first three verbs had two, none and three slots, the starts
// would begin 0, 2, 2, 5. A write past the end of verbSlots would stop the build, since a constant
// expression may not index out of bounds.
constexpr PerVerb perVerb = [] {
    PerVerb built;
    std::size_t next = 0;
    // The verbs have to come in rising order of value, because VerbSlots::of takes the next
    // value's start as the end of a run.
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        built.starts[static_cast<std::size_t>(verb)] = next;
        // Going through the table from top to bottom keeps the display order within each verb's
        // run.
        for (const VerbSlot& slot : formSlots)
            if (hasSlot(slot, verb)) built.verbSlots[next++] = slot;
    }
    built.starts[verbCount] = next;
    return built;
}();

// For this menu the option text is a code, and optionTitle turns it into a name by its position in
// the list below.
constexpr std::u16string_view languageCodes[] = {u"device", u"en", u"de", u"fr", u"es", u"it", u"pt",
                                                 u"nl",     u"pl", u"tr", u"uk", u"ar", u"zh", u"ja"};

// The names of the language codes above, in the same order.
constexpr std::u16string_view languageNames[] = {
    u"The device's language", u"English", u"German",     u"French",    u"Spanish", u"Italian", u"Portuguese",
    u"Dutch",                 u"Polish",  u"Turkish",    u"Ukrainian", u"Arabic",  u"Chinese", u"Japanese"};
// Compares the lengths only. The order has to be kept by hand: a code put in at another place than
// its name would shift the titles after it.
static_assert(std::size(languageNames) == std::size(languageCodes));

// Titles for the entries of modelViews, matched by position: "top" is shown as "From above" and
// "selection" as "On the selected part". If the two lists differ in length, optionTitle falls back
// to the raw text.
constexpr std::u16string_view modelViewTitles[] = {u"Iso", u"From above", u"From the front", u"From the side",
                                                   u"On the selected part"};

// Apart from the language codes and model views, a menu's text is also its title, so rewording an
// entry changes the option text that steps are compared with, not just what is displayed.
constexpr std::u16string_view rowScopes[] = {u"The rows it shows", u"Every row in the table"};
constexpr std::u16string_view addUpModes[] = {u"Total", u"How many", u"Average", u"Smallest", u"Largest"};
constexpr std::u16string_view modelViews[] = {u"iso", u"top", u"front", u"side", u"selection"};
constexpr std::u16string_view summaryLengths[] = {u"One sentence", u"Three points", u"A paragraph"};
constexpr std::u16string_view tones[] = {u"Friendly", u"Formal", u"Short", u"Corrected"};
constexpr std::u16string_view answerKinds[] = {u"One sentence", u"A number", u"Yes or no"};
constexpr std::u16string_view unsureChoices[] = {u"Leave it", u"First option"};
constexpr std::u16string_view locationParts[] = {u"Coordinates", u"Address", u"Latitude", u"Longitude"};
constexpr std::u16string_view travelModes[] = {u"Driving", u"Walking", u"Transit"};
// "A place" is spelled again in form 25, where it is the condition for the Place row. Both have to
// match to the letter, or choosing the entry would not bring up the row.
constexpr std::u16string_view mapFoci[] = {u"Selected row", u"My location", u"All pins", u"A place"};
constexpr std::u16string_view distanceUnits[] = {u"As read", u"Metres", u"Kilometres"};
// "An address" and "A coordinate" each bring up a row of their own in form 29, which repeats these
// texts as its conditions. Both rows write the same place field.
constexpr std::u16string_view placeSources[] = {u"Where the map was tapped", u"My location", u"An address",
                                                u"A coordinate"};
constexpr std::u16string_view pinChoices[] = {u"All pins", u"The selected pin"};
constexpr std::u16string_view zoomLevels[] = {u"Street", u"City", u"Region", u"Country"};
// "Around a place" is the condition for the Place row in form 40, and the same text in
// watchCentres does that for form 42. Rewording it takes a change to the menu and to the form
// alike.
constexpr std::u16string_view nearbyCentres[] = {u"Around me", u"Around the selected pin",
                                                 u"Around the map's centre", u"Around a place"};
constexpr std::u16string_view followChoices[] = {u"On", u"Off"};
constexpr std::u16string_view watchCentres[] = {u"Around the selected pin", u"Around a place"};
constexpr std::u16string_view tagContents[] = {u"Text or link", u"Serial number"};

// In declaration order.
constexpr auto optionMenus = std::to_array<OptionMenuRow>({
    {M::rows, rowScopes, u"The rows it shows"},
    {M::addUp, addUpModes, u"Total"},
    {M::modelView, modelViews, u"iso"},
    {M::languages, languageCodes, u"device"},
    {M::summaryLength, summaryLengths, u"One sentence"},
    {M::tone, tones, u"Friendly"},
    {M::answerKind, answerKinds, u"One sentence"},
    {M::unsure, unsureChoices, u"Leave it"},
    {M::locationPart, locationParts, u"Coordinates"},
    {M::travelMode, travelModes, u"Driving"},
    {M::mapFocus, mapFoci, u"Selected row"},
    {M::distanceUnit, distanceUnits, u"As read"},
    {M::placeSource, placeSources, u"Where the map was tapped"},
    {M::pins, pinChoices, u"All pins"},
    {M::zoom, zoomLevels, u"City"},
    {M::nearbyCentre, nearbyCentres, u"Around me"},
    {M::follow, followChoices, u"On"},
    {M::watchCentre, watchCentres, u"Around the selected pin"},
    {M::tagContent, tagContents, u"Text or link"},
});

// VerbSlots::menu uses the enum value as an index, so row i has to hold the menu whose value is i.
// Swapping two rows stops the build instead of giving a gap the wrong menu.
constexpr bool menusInOrder()
{
    for (std::size_t i = 0; i < optionMenus.size(); ++i)
        if (static_cast<std::size_t>(optionMenus[i].value) != i) return false;
    return true;
}
static_assert(menusInOrder());

// A fill pairs a step field with the source of its first value; S::text is followed by the literal
// text to use. The lists are named arrays because FreshRow keeps only a span of them.
constexpr FreshFill targetFill[] = {{F::targetObjectID, S::object}};
constexpr FreshFill targetAndTable[] = {{F::targetObjectID, S::object}, {F::targetTable, S::boundTable}};
constexpr FreshFill firstTableFill[] = {{F::targetTable, S::firstTable}};
constexpr FreshFill filterFills[] = {{F::targetObjectID, S::object},
                                     {F::targetTable, S::boundTable},
                                     {F::valueRef, S::firstTextFieldText},
                                     {F::columnName, S::keyColumn}};
constexpr FreshFill relatedFills[] = {{F::sourceObjectID, S::object}};
// The target here is the object and the source is a screen, which agrees with form 12: its From
// slot writes the target, and its Fill slot writes the source.
constexpr FreshFill fillFormFills[] = {{F::targetObjectID, S::object}, {F::sourceObjectID, S::detailScreen}};
// The option takes the code "en", not the name "English", as languageCodes is what the languages
// menu holds. The menu's own default is "device", so a fresh step need not start with the default.
constexpr FreshFill translateFills[] = {{F::targetObjectID, S::object}, {F::option, S::text, u"en"}};
// "Address" is an entry of locationParts, whose menu default is "Coordinates". A text filled in
// here has to be spelled as in its menu, or optionTexts would have no entry equal to it.
constexpr FreshFill locationFills[] = {{F::targetObjectID, S::textFieldOrFirst},
                                       {F::option, S::text, u"Address"}};
constexpr FreshFill intoTextField[] = {{F::targetObjectID, S::textFieldOrFirst}};
constexpr FreshFill directionsFills[] = {{F::targetObjectID, S::object}, {F::option, S::text, u"Driving"}};
constexpr FreshFill centreFills[] = {{F::targetObjectID, S::object}, {F::option, S::text, u"My location"}};
// Both ends are filled: the source from the object, the target from a text field. That is the way
// round of form 26, where "To" writes the source and "Into" writes the target.
constexpr FreshFill distanceFills[] = {{F::sourceObjectID, S::object},
                                       {F::targetObjectID, S::firstTextField},
                                       {F::option, S::text, u"Kilometres"}};
constexpr FreshFill pinFills[] = {{F::targetObjectID, S::object},
                                  {F::stringValue, S::text, u"New place"},
                                  {F::option, S::text, u"Where the map was tapped"}};
constexpr FreshFill zoomFills[] = {{F::targetObjectID, S::object}, {F::option, S::text, u"City"}};
// S::metres comes without a number here. The radius rows carry their own: 2000 in form 40 and 200
// in form 42.
constexpr FreshFill searchFills[] = {{F::targetObjectID, S::object},
                                     {F::option, S::text, u"Around me"},
                                     {F::stringValue, S::text, u"Café"},
                                     {F::numberValue, S::metres}};
constexpr FreshFill followFills[] = {{F::targetObjectID, S::object}, {F::option, S::text, u"On"}};
constexpr FreshFill watchFills[] = {{F::targetObjectID, S::object},
                                    {F::option, S::text, u"Around the selected pin"},
                                    {F::numberValue, S::metres}};
// Fills the reference and not the literal text; a value gap writes either field.
constexpr FreshFill speakFills[] = {{F::valueRef, S::objectText}};

// One verb's starting fills. The verb is there for freshRowsInOrder to check; freshFills finds the
// row by its position and does not look at it.
struct FreshRow
{
    ActionVerb verb;
    std::span<const FreshFill> fills;
};

// In declaration order. Navigation, alerts, settings, the model verbs, variables, branches and the
// like start empty: nothing about the object tells what they should point at.
constexpr auto freshRows = std::to_array<FreshRow>({
    {A::openScreen, {}},
    {A::goBack, {}},
    {A::presentModal, {}},
    {A::dismissModal, {}},
    {A::goToTab, {}},
    {A::openArea, {}},
    {A::leaveArea, {}},
    {A::addRow, targetAndTable},
    {A::deleteSelectedRow, targetAndTable},
    {A::saveRecord, firstTableFill},
    {A::updateRecord, firstTableFill},
    {A::deleteRecord, targetAndTable},
    {A::loadRecords, targetAndTable},
    {A::loadRelated, relatedFills},
    {A::filterList, filterFills},
    {A::fillFormFromRow, fillFormFills},
    {A::sortList, targetAndTable},
    {A::lookupValue, targetFill},
    {A::addUp, {}},
    {A::calculate, targetFill},
    {A::showAlert, {}},
    {A::setEnabled, {}},
    {A::setVisible, {}},
    {A::setText, targetFill},
    {A::setValue, targetFill},
    {A::clearText, targetFill},
    {A::clearForm, {}},
    {A::toggleValue, targetFill},
    {A::copyValue, {}},
    {A::copyToClipboard, {}},
    {A::openURL, {}},
    {A::setSetting, {}},
    {A::share, {}},
    {A::shareImage, targetFill},
    {A::takePhoto, targetFill},
    {A::startScanning, targetFill},
    {A::stopScanning, targetFill},
    {A::clearCaptures, targetFill},
    {A::startTimer, targetFill},
    {A::stopTimer, targetFill},
    {A::resetTimer, targetFill},
    {A::putTheTimeIn, {}},
    {A::showDocument, targetFill},
    {A::goToPage, targetFill},
    {A::findInDocument, targetFill},
    {A::printDocument, targetFill},
    {A::makeDocument, {}},
    {A::useLocation, locationFills},
    {A::openDirections, directionsFills},
    {A::centerMap, centreFills},
    {A::distanceTo, distanceFills},
    {A::scheduleReminder, {}},
    {A::cancelReminders, {}},
    {A::readTag, intoTextField},
    {A::addPin, pinFills},
    {A::removePins, targetFill},
    {A::zoomMap, zoomFills},
    {A::setModelView, {}},
    {A::explodeModel, {}},
    {A::showOnlyPart, {}},
    {A::showAllParts, {}},
    {A::colorPart, {}},
    {A::placeInSpace, {}},
    {A::showModel, {}},
    {A::shareFile, {}},
    {A::setVariable, {}},
    {A::forEachRow, {}},
    {A::choose, {}},
    {A::whenValue, {}},
    {A::searchPlaces, searchFills},
    {A::followMe, followFills},
    {A::watchRadius, watchFills},
    {A::lookUpPlace, intoTextField},
    {A::translate, translateFills},
    {A::summarize, targetFill},
    {A::rewrite, targetFill},
    {A::extract, targetFill},
    {A::classify, targetFill},
    {A::ask, targetFill},
    {A::sentiment, targetFill},
    {A::detectLanguage, targetFill},
    {A::findSimilar, targetAndTable},
    {A::dictate, targetFill},
    {A::speak, speakFills},
    {A::playHaptic, {}},
    {A::playSound, {}},
    {A::fetchURL, targetFill},
    {A::pickPhoto, targetFill},
    {A::pickContact, {}},
    {A::addToCalendar, targetAndTable},
    {A::loadCalendar, targetAndTable},
    {A::callModule, {}},
    {A::branch, {}},
});

// The length is compared first, so a verb added without a row here stops the build, and freshFills
// can index the table with any value below verbCount. The loop then makes sure that each row
// stands at its own verb's value.
constexpr bool freshRowsInOrder()
{
    if (freshRows.size() != verbCount) return false;
    for (std::size_t i = 0; i < freshRows.size(); ++i)
        if (static_cast<std::size_t>(freshRows[i].verb) != i) return false;
    return true;
}
static_assert(freshRowsInOrder());

// Has to name every condition for which VerbSlots::shows looks at the target's kind. shown looks
// the target up only when this returns true for one of the verb's slots, so a condition left out
// could be tested against an empty kind.
bool dependsOnTarget(SlotShow show)
{
    return show == W::targetIsSlider || show == W::targetIsPicker || show == W::targetIsDatePicker ||
           show == W::targetIsOther;
}

// An empty name counts as no paper, just like an absent one. W::paperChosen and W::noPaperChosen
// both rest on this, so exactly one of them holds for any step.
bool namesPaper(const ActionRule& step)
{
    return step.paperName && !step.paperName->isEmpty();
}

} // namespace

// An empty list of kinds offers nothing, unlike an empty list of verbs, which means all of the
// form's verbs.
bool VerbSlot::offers(ObjectKind kind) const
{
    return std::ranges::find(kinds, kind) != kinds.end();
}

// A slot can write several fields, as a value gap does, or none, as the paper notes of form 22.
bool VerbSlot::writesField(StepField field) const
{
    return std::ranges::find(writes, field) != writes.end();
}

// Returns the verb's run from perVerb without copying. The span stays valid for as long as the
// program runs, and its slots are in display order, whether or not their conditions hold for a
// given step.
std::span<const VerbSlot> VerbSlots::of(ActionVerb verb)
{
    const auto index = static_cast<std::size_t>(verb);
    // A value outside the enum gets an empty span, so loops over the result simply do nothing.
    if (index >= verbCount) return {};
    const std::size_t start = perVerb.starts[index];
    // The entry after the last verb's start exists too, so the last verb needs no case of its own.
    return std::span<const VerbSlot>(perVerb.verbSlots).subspan(start, perVerb.starts[index + 1] - start);
}

// Decides on one slot for one step. The caller passes in the target's kind, so no project is
// needed here; an empty kind stands for a step without a target or with one that was not found.
bool VerbSlots::shows(const VerbSlot& slot, const ActionRule& step, std::optional<ObjectKind> targetKind)
{
    // A slot that the step's verb does not have is turned down before its condition is looked at.
    if (!hasSlot(slot, step.verb)) return false;
    switch (slot.show) {
    case W::always:
        return true;
    case W::targetIsSlider:
        // An empty kind equals no kind, so without a target this slot and those for the picker and
        // the date picker stay hidden.
        return targetKind == K::slider;
    case W::targetIsPicker:
        return targetKind == K::picker;
    case W::targetIsDatePicker:
        return targetKind == K::datePicker;
    case W::targetIsOther:
        // An empty kind differs from all three, so this holds when there is no target: a setValue
        // step without one shows the "On" and "Off" choice of form 8.
        return targetKind != K::slider && targetKind != K::picker && targetKind != K::datePicker;
    case W::paperChosen:
        return namesPaper(step);
    case W::noPaperChosen:
        return !namesPaper(step);
    case W::optionIs:
        // An unset option is compared as empty text, not as the menu's default. In form 25 the
        // Place row shows for "A place" and stays hidden for "My location" or for no option at
        // all.
        return step.option.value_or(QString()) == toView(slot.showOption);
    }
    // Reached when slot.show is none of the cases above. Without a default label, a compiler can
    // warn about an enumerator that the switch leaves out.
    return false;
}

// Filters the verb's slots for this step and keeps their order. The result depends on the step's
// option and paper and on the target's kind, so it has to be asked for again when one of them
// changes.
QList<VerbSlot> VerbSlots::shown(const ActionRule& step, const KelvasterProject& project)
{
    const auto verbSlots = of(step.verb);
    std::optional<ObjectKind> targetKind;
    // The project is searched only if a slot's condition depends on the target, as with setValue;
    // for other verbs the kind stays empty and no condition reads it.
    const bool needsTarget =
        std::ranges::any_of(verbSlots, [](const VerbSlot& slot) { return dependsOnTarget(slot.show); });
    // If the step has no target, or the project does not find the object, the kind stays empty,
    // which shows treats as W::targetIsOther.
    if (needsTarget && step.targetObjectID)
        if (const KelvasterObjectPtr target = project.object(*step.targetObjectID))
            targetKind = target->kind();
    QList<VerbSlot> result;
    for (const VerbSlot& slot : verbSlots)
        if (shows(slot, step, targetKind)) result.append(slot);
    return result;
}

// Gives the first slot in display order that writes the field, without testing its condition. For
// setValue and stringValue that is the "Option" row, even when the target is a date picker, whose
// "Date" row writes the same field. The pointer leads into perVerb and stays valid; it is null if
// no slot writes the field.
const VerbSlot* VerbSlots::find(ActionVerb verb, StepField field)
{
    for (const VerbSlot& slot : of(verb))
        if (slot.writesField(field)) return &slot;
    return nullptr;
}

// Takes the default of the first slot with a menu: "One sentence" for ask, "device" for translate.
// A verb whose slots have no menu gives an empty string.
QString VerbSlots::optionDefault(ActionVerb verb)
{
    for (const VerbSlot& slot : of(verb))
        if (slot.menu) return staticText(menu(*slot.menu).byDefault);
    return QString();
}

// Uses the menu's value as an index without a range check, so it has to be a menu with a row in
// optionMenus. The reference stays valid, as the table is constant.
const OptionMenuRow& VerbSlots::menu(OptionMenu menu)
{
    return optionMenus[static_cast<std::size_t>(menu)];
}

// Returns the texts as an option holds them, in menu order. For languages these are the codes;
// optionTitle gives the name for each.
QStringList VerbSlots::optionTexts(OptionMenu menu)
{
    QStringList texts;
    // The class name is needed because the parameter hides the function called menu.
    for (const std::u16string_view text : VerbSlots::menu(menu).texts)
        texts.append(staticText(text));
    return texts;
}

// Turns an option text into what is displayed. With languages, "de" is found at index 2 and gives
// "German"; a text that is not in the menu comes back unchanged.
QString VerbSlots::optionTitle(OptionMenu menu, const QString& text)
{
    std::span<const std::u16string_view> titles;
    if (menu == M::languages) titles = languageNames;
    if (menu == M::modelView) titles = modelViewTitles;
    const auto texts = VerbSlots::menu(menu).texts;
    // For menus without titles the list is empty and the lengths differ, so the search is skipped
    // and the text serves as its own title. Equal lengths also keep titles[i] within bounds.
    if (titles.size() == texts.size())
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (toView(texts[i]) == text) return staticText(titles[i]);
    return text;
}

// Returns what a new step with this verb is filled with: for translate, the target from the object
// and the option "en". An empty span comes back both for a verb that starts empty and for a value
// outside the enum, so the caller cannot tell these apart.
std::span<const FreshFill> VerbSlots::freshFills(ActionVerb verb)
{
    const auto index = static_cast<std::size_t>(verb);
    if (index >= verbCount) return {};
    return freshRows[index].fills;
}

} // namespace kv
