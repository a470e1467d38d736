#pragma once

// The sentences steps are told in, one table for every verb: each verb's forms, in English and in
// German, with holes for what the step works on. The narration tells a step by the first form of
// its verb that tells it; the sentence reader reads a sentence back by the same forms and keeps a
// reading only when the narration would tell the step it read in those very words, so that every
// step's own sentence reads back as that step.
//
// A form is written as its words with holes in braces: "Open {target!a screen}". What follows the
// hole's name says what the hole reads while the step lacks its value: `!part` makes the whole
// sentence "— part is still missing —", `?part` puts those words in the hole's place, `~words`
// puts the words there (no reader takes them for a value), and `=words` puts words there that
// read back as the value left empty. A hole without a mark reads "—".

#include "core/models/behaviour/ActionCondition.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/ObjectKind.h"

#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace kv {

// The language a sentence is told or written in.
enum class Tongue { english, german };

namespace StepPhrases {

// What a hole of a form tells of the step.
enum class Hole {
    target,       // the target object or screen, by name
    source,       // the source object or screen, by name
    table,        // the step's table
    column,       // the step's column
    result,       // the column the step takes
    variable,     // the variable the step keeps its value in
    value,        // its text or where the value comes from
    from,         // the same, with "from" before a reference
    option,       // its option, in the words of the verb's menu
    number,       // its number as a value
    place,        // its address, quoted
    coordinate,   // its coordinate, as written
    setting,      // the setting it writes, quoted
    area,         // the area, by name
    module,       // the module, by name
    arguments,    // what the call hands to the module's inputs
    steps,        // its nested steps
    elseSteps,    // the steps of its "otherwise"
    arms,         // the arms of a Depending On step
    question,     // the condition of a branch
    paper,        // the paper printed, quoted
    scope,        // the rows the paper runs over
    screenTitle,  // the screen printed, by title
    formula,      // the formula, in words
    formulaError, // why the formula does not read
    sound,        // the sound, by name
    apart,        // how far a model is pulled apart
    centre,       // around what places are searched
    radius,       // how far places are searched, in whole metres
    metres,       // the radius a pin is watched within, in whole metres
    watchCentre,  // what the radius is around
    sortColumn,   // the column a list is sorted by
    whenText,     // the value an arm matches, quoted
    subject,      // what a condition is about
    comparedText, // the text a condition compares with, quoted
    comparedWords // the number or words a condition compares with, as written
};

// What a hole says while the step lacks its value.
enum class Lacking { dash, sentence, part, words, none };

struct Part
{
    QString literal;
    std::optional<Hole> hole;
    Lacking lacking = Lacking::dash;
    QString lackingWords;
};

// What the forms ask of a step to tell it, looked up once for the step.
struct StepLook
{
    const ActionRule& step;
    bool target = false; // the target is found in the project
    bool source = false;
    bool value = false;  // it has a text or a reference
    std::optional<ObjectKind> targetKind;
    bool switchTarget = false; // the target is exactly a switch
    bool arguments = false;    // a module call hands something to an input
};

struct Form
{
    ActionVerb verb;
    std::u16string_view english;
    std::u16string_view german;
    // Whether the form tells the step; none: every step of the verb.
    bool (*tells)(const StepLook&) = nullptr;
    // What the form's own words set on a step read from it.
    void (*sets)(ActionRule&) = nullptr;
    // Whether a sentence in the form is read back at all: not for a step still lacking a part.
    bool readable = true;
};

// The forms of the verb, the one that tells a step first.
std::span<const Form> forms(ActionVerb verb);
// The form's words and holes in the tongue.
const QList<Part>& parts(const Form& form, Tongue tongue);

// One way a condition is told: its test, in both tongues.
struct ConditionForm
{
    ActionCondition::Test test;
    std::u16string_view english;
    std::u16string_view german;
};
std::span<const ConditionForm> conditionForms();
const QList<Part>& parts(const ConditionForm& form, Tongue tongue);

// The menu a verb keeps its option from; none for a verb without one.
std::optional<OptionMenu> menuOf(ActionVerb verb);
// The words a menu's text is told in; a text the menu lacks is told lower-cased.
QString optionWords(OptionMenu menu, const QString& text, Tongue tongue);
// The menu's text the words tell, letter case ignored; none when they tell none.
std::optional<QString> optionNamed(OptionMenu menu, QStringView words, Tongue tongue);

// The words that join steps into a flow and tell what a step asks first and when it runs.
struct Joints
{
    QString then;        // between the steps of a flow: ", then "
    QString nested;      // between nested steps: ", "
    QString onlyIf;      // before a step's condition: "only if "
    QString askFirst;    // before a step that asks without a text of its own: "Ask first, if yes "
    QString ask;         // "Ask "
    QString ifYes;       // after the question: ", if yes "
    QString with;        // a value with a reference in place of …: ", with "
    QString inPlaceOf;   // " in place of …"
    QString variable;    // "the variable "
    QString setting;     // "Setting "
    QString from;        // "from "
    QString as;          // " as " between an argument and its input
    QString openQuote;
    QString closeQuote;
};
const Joints& joints(Tongue tongue);

} // namespace StepPhrases

} // namespace kv
