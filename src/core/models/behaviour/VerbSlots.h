#pragma once

// Which fields of a step each verb uses and in what role, in one table: the gaps a person fills in
// for the verb (their labels, the step fields they write, the kinds of control they offer, and
// when each is shown), the fixed choices of the option menus, and what a new step of the verb
// takes from the object it is added on. The step editor, the step sentence, the new step, the
// performer, the export checks and the generator all read it, so that what a verb means by its
// fields is said once.
//
// Verbs that need the same gaps share one fill-in form (`gapForm`); the table is written per form,
// and a row that only some verbs of the form have names them. `VerbSlots::of` gives a verb its own
// rows, in display order.

#include "core/models/behaviour/ActionVerb.h"
#include "core/models/behaviour/StepField.h"
#include "core/models/objects/ObjectKind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <string_view>

namespace kv {

class ActionRule;
class KelvasterProject;

// The field that fills a gap, each edits the step as its name says.
enum class GapField {
    controlPicker,        // a control of the step's screen, by identifier, of the slot's kinds
    screenPicker,         // a screen of the project, by identifier
    valueSourceGap,       // a typed text, or a value wired from elsewhere
    choiceSwitch,         // the flag, between the slot's two choices
    numberField,          // the number
    pickerOptionPicker,   // one of the options of the target picker control
    settingPicker,        // one of the app's settings, by name
    variablePicker,       // a variable visible to the step, by name
    areaPicker,           // one of the app's areas
    soundPicker,          // one of the built-in sounds, by name
    tableGap,             // a table of the project, by name
    columnPicker,         // a column of the step's table
    likenessColumnPicker, // a column of the table bound to the step's target control
    formulaGap,           // a formula over the screen's fields
    casesGap,             // the arms of a Depending On step, added one by one
    caseValueField,       // the value an arm matches
    optionPicker,         // one text of the slot's option menu
    moduleCallEditor,     // the module and what is handed to its inputs
    paperPicker,          // a paper of the project, or the screen itself
    paperScopePicker,     // which rows a paper is printed over
    paperNotes,           // two captions on the printing choice; they write nothing
    addressField,         // an address or a coordinate, typed
    placeField,           // an address or a coordinate, typed, as the option says
    radiusRow             // a distance in metres
};

template <> struct EnumTable<GapField>
{
    static constexpr auto rows = std::to_array<EnumRow<GapField>>({
        {GapField::controlPicker, u"controlPicker"},
        {GapField::screenPicker, u"screenPicker"},
        {GapField::valueSourceGap, u"valueSourceGap"},
        {GapField::choiceSwitch, u"choiceSwitch"},
        {GapField::numberField, u"numberField"},
        {GapField::pickerOptionPicker, u"pickerOptionPicker"},
        {GapField::settingPicker, u"settingPicker"},
        {GapField::variablePicker, u"variablePicker"},
        {GapField::areaPicker, u"areaPicker"},
        {GapField::soundPicker, u"soundPicker"},
        {GapField::tableGap, u"tableGap"},
        {GapField::columnPicker, u"columnPicker"},
        {GapField::likenessColumnPicker, u"likenessColumnPicker"},
        {GapField::formulaGap, u"formulaGap"},
        {GapField::casesGap, u"casesGap"},
        {GapField::caseValueField, u"caseValueField"},
        {GapField::optionPicker, u"optionPicker"},
        {GapField::moduleCallEditor, u"moduleCallEditor"},
        {GapField::paperPicker, u"paperPicker"},
        {GapField::paperScopePicker, u"paperScopePicker"},
        {GapField::paperNotes, u"paperNotes"},
        {GapField::addressField, u"addressField"},
        {GapField::placeField, u"placeField"},
        {GapField::radiusRow, u"radiusRow"},
    });
};
static_assert(tableIsInDeclarationOrder<GapField>());

// The menus of fixed texts a step keeps in its `option`. Each has its texts in menu order and the
// text the option reads as while the step has none.
enum class OptionMenu {
    rows,
    addUp,
    modelView,
    languages,
    summaryLength,
    tone,
    answerKind,
    unsure,
    locationPart,
    travelMode,
    mapFocus,
    distanceUnit,
    placeSource,
    pins,
    zoom,
    nearbyCentre,
    follow,
    watchCentre,
    tagContent
};

struct OptionMenuRow
{
    OptionMenu value;
    std::span<const std::u16string_view> texts;
    std::u16string_view byDefault;
};

// When a slot is shown beyond the verb having it. Decided each time the gaps are built, from the
// step as it is then; a hidden slot's field keeps its value.
enum class SlotShow {
    always,
    targetIsSlider,     // the target control is exactly a slider
    targetIsPicker,     // ... exactly a picker
    targetIsDatePicker, // ... exactly a date picker
    targetIsOther,      // ... anything else, none, or not found
    paperChosen,        // the step names a paper (not empty)
    noPaperChosen,      // the step names none, or an empty one
    optionIs            // the step's option is exactly the slot's `showOption`
};

// The titles of a choice switch for the flag on and off.
struct ChoicePair
{
    std::u16string_view whenOn;
    std::u16string_view whenOff;
};

// One gap of a verb: a labelled row with the field that fills it.
struct VerbSlot
{
    int form = 0;
    // Shown upper-cased above the field; empty for a field placed by itself, without a row.
    std::u16string_view label;
    GapField gap = GapField::controlPicker;
    // The step fields the gap writes: a wired value gap writes the text or the reference, the module
    // call the module and its inputs; the captions write nothing.
    std::span<const StepField> writes;
    // The kinds of control a control picker offers; only membership counts.
    std::span<const ObjectKind> kinds;
    // A control picker that also offers the controls of the other screens (the list a form is
    // filled from may stand on the screen that opened it).
    bool acrossScreens = false;
    // What a screen picker shows while no screen is chosen, or a place field while it is empty.
    std::u16string_view placeholder;
    ChoicePair choices;
    std::optional<OptionMenu> menu;
    // The distance a radius row shows while the step's number is not above 0; never stored.
    double metres = 0;
    SlotShow show = SlotShow::always;
    std::u16string_view showOption;
    // The verbs of the form that have this slot; empty for all of them.
    std::span<const ActionVerb> verbs;

    QString labelText() const { return staticText(label); }
    bool offers(ObjectKind kind) const;
    bool writesField(StepField field) const;
};

// Where a new step takes a field's value from when a person picks its verb on an object.
enum class FreshSource {
    object,             // the object's identifier
    boundTable,         // the name of the table the object is bound to; none when unbound
    firstTable,         // the name of the project's first table
    textFieldOrFirst,   // the object when it is a text field or area, else the screen's first one
    firstTextField,     // the first text field or area of the screen's form
    detailScreen,       // another screen with a text field in its form, not one for new records
    objectText,         // a reference to the object's text
    firstTextFieldText, // a reference to the text of the screen's first text field
    keyColumn,          // the first column of the bound table, when the screen has a text field
    text,               // the fill's own text
    metres              // the default of the verb's radius row
};

struct FreshFill
{
    StepField field;
    FreshSource source;
    std::u16string_view text = {};
};

class VerbSlots
{
public:
    // The verb's slots in display order: every one the verb can show, the conditional ones among
    // them. Empty for a verb without gaps.
    static std::span<const VerbSlot> of(ActionVerb verb);

    // Whether the slot is shown for the step, given the kind of the step's target control (none
    // when it has no target or the target is not found).
    static bool shows(const VerbSlot& slot, const ActionRule& step, std::optional<ObjectKind> targetKind);

    // The slots the step shows now, its target looked up in the project when a slot depends on it.
    static QList<VerbSlot> shown(const ActionRule& step, const KelvasterProject& project);

    // The verb's first slot that writes the field; null when none does.
    static const VerbSlot* find(ActionVerb verb, StepField field);

    // What the verb's option reads as while the step has none; empty for a verb without an option
    // menu.
    static QString optionDefault(ActionVerb verb);

    static const OptionMenuRow& menu(OptionMenu menu);
    static QStringList optionTexts(OptionMenu menu);
    // The title a menu shows for one of its texts: a language's name for its code, a model view's
    // words for its raw text, the text itself otherwise (also for a text the menu does not have).
    static QString optionTitle(OptionMenu menu, const QString& text);

    // What a new step of the verb fills in, in order; every other field keeps its starting value.
    static std::span<const FreshFill> freshFills(ActionVerb verb);
};

} // namespace kv
