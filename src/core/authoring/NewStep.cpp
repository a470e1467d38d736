/*
 * Makes a new step for a verb with its fields already filled from the surroundings: the object it
 * is added to, that object's table, the screen's first text field, or another screen. VerbSlots
 * lists which fields a verb wants filled and from which source, and freshStep carries out that
 * list, mostly through two setters that skip a field the step does not have. The remaining
 * functions look up system sounds and answer questions about steps that work on tables.
 */
#include "core/authoring/NewStep.h"

#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"

#include <array>

namespace kv {

namespace {

// The first text field (or text area) among the form's own fields.
KelvasterObjectPtr firstTextField(const KScreen& screen)
{
    // A screen without a form counts as one without text fields.
    if (!screen.scrollForm) return nullptr;
    for (const KelvasterObjectPtr& field : screen.scrollForm->fields)
        if (field && isTextField(*field)) return field;
    return nullptr;
}

std::optional<QUuid> idOf(const KelvasterObjectPtr& object)
{
    if (!object) return std::nullopt;
    return object->id;
}

ValueRef textOf(const QUuid& objectID)
{
    ValueRef ref;
    ref.objectID = objectID;
    ref.property = ValueRef::Property::text;
    return ref;
}

// The screen a row's details are most likely filled into: another screen with a text field that is
// not the screen for making a new record.
KScreenPtr detailScreen(const KelvasterProject& project, const KScreenPtr& current)
{
    // The first match in project order wins. The word "new" is looked for anywhere in the name and
    // in any case, so a screen called Newsletter is passed over as well.
    for (const KScreenPtr& candidate : project.screens) {
        if (!candidate || candidate == current) continue;
        if (!firstTextField(*candidate)) continue;
        if (candidate->name.toLower().contains(u"new")) continue;
        return candidate;
    }
    return nullptr;
}

struct SystemSound
{
    std::u16string_view name;
    int id;
};

// The order matters: systemSoundNames lists the sounds in this order, and the first entry is the
// one used for an unknown name.
constexpr auto systemSounds = std::to_array<SystemSound>({
    {u"Tap", 1104},
    {u"Tock", 1105},
    {u"Tink", 1057},
    {u"Received", 1003},
    {u"Sent", 1004},
    {u"Alert", 1005},
    {u"Mail", 1000},
    {u"Message", 1013},
});

} // namespace

ActionRulePtr freshStep(ActionVerb verb, const KelvasterObject& object, const KScreenPtr& screen,
                        const KelvasterProject& project)
{
    using S = FreshSource;
    auto step = ActionRule::make(verb);
    const std::optional<QString> table = boundTable(object);
    // Stays null when there is no screen or no text field, so each use below has to allow for
    // that.
    const KelvasterObjectPtr textField = screen ? firstTextField(*screen) : nullptr;

    const auto setID = [&](StepField field, std::optional<QUuid> id) {
        // idField gives a null pointer when the step has no such field, and the fill is then
        // ignored.
        if (auto* slot = step->idField(field)) *slot = id;
    };
    const auto setText = [&](StepField field, std::optional<QString> text) {
        // stringValue is a plain string, not an optional, so a missing text is stored there as an
        // empty one.
        if (field == StepField::stringValue)
            step->stringValue = text.value_or(QString());
        else if (auto* slot = step->optionalTextField(field))
            *slot = std::move(text);
    };

    for (const FreshFill& fill : VerbSlots::freshFills(verb)) {
        switch (fill.source) {
        case S::object:
            setID(fill.field, object.id);
            break;
        case S::boundTable:
            setText(fill.field, table);
            break;
        case S::firstTable:
            if (!project.schema.tables.isEmpty()) setText(fill.field, project.schema.tables.first().name);
            break;
        case S::textFieldOrFirst:
            // The object itself is preferred if it can be typed into. Failing both, the empty
            // optional is written to the field.
            setID(fill.field, isTextField(object) ? std::optional<QUuid>(object.id) : idOf(textField));
            break;
        case S::firstTextField:
            setID(fill.field, idOf(textField));
            break;
        case S::detailScreen:
            // With no suitable screen the field keeps what ActionRule::make gave it.
            if (const KScreenPtr details = detailScreen(project, screen)) setID(fill.field, details->id);
            break;
        case S::objectText:
            // Goes straight into the step's valueRef; fill.field is not consulted for this source.
            step->valueRef = textOf(object.id);
            break;
        case S::firstTextFieldText:
            if (textField) step->valueRef = textOf(textField->id);
            break;
        case S::keyColumn:
            // Needs both a text field and a bound table; with either missing, the field is left
            // alone.
            if (textField && table) setText(fill.field, firstColumnName(*table, project));
            break;
        case S::text:
            setText(fill.field, staticText(fill.text));
            break;
        case S::metres:
            // The starting number is taken from the verb's own numberValue slot, not from the
            // fill.
            if (const VerbSlot* radius = VerbSlots::find(verb, StepField::numberValue))
                step->numberValue = radius->metres;
            break;
        }
    }
    return step;
}

std::optional<QString> firstColumnName(const QString& tableName, const KelvasterProject& project)
{
    const std::optional<DatabaseTable> table = project.schema.table(tableName);
    if (!table) return std::nullopt;
    const QStringList names = table->columnNames();
    if (names.isEmpty()) return std::nullopt;
    return names.first();
}

int systemSoundID(const QString& name)
{
    for (const SystemSound& sound : systemSounds)
        if (toView(sound.name) == name) return sound.id;
    // A name not in the table gets the first sound, so "Chime" gives 1104, the id of Tap.
    return systemSounds.front().id;
}

QStringList systemSoundNames()
{
    QStringList names;
    for (const SystemSound& sound : systemSounds)
        names.append(staticText(sound.name));
    return names;
}

bool walksWholeTable(const ActionRule& step)
{
    // A step with no option set gives false, since the comparison runs only when there is a value
    // to read.
    return step.option && toView(everyRowInTable) == *step.option;
}

std::optional<QString> fetchedTable(const ActionRule& step, const KelvasterProject& project)
{
    // Gives a name only for steps that load or sort records from a table whose source is not
    // local; otherwise there is none.
    if (step.verb != ActionVerb::loadRecords && step.verb != ActionVerb::sortList) return std::nullopt;
    // A table named on the step wins; the target object's bound table is looked up only when the
    // step names none.
    std::optional<QString> name = step.targetTable;
    if (!name) {
        if (!step.targetObjectID) return std::nullopt;
        const KelvasterObjectPtr target = project.object(*step.targetObjectID);
        if (!target) return std::nullopt;
        name = boundTable(*target);
    }
    const std::optional<DatabaseTable> table = project.schema.table(name);
    if (!table || table->source.kind == TableSource::Kind::local) return std::nullopt;
    // Returns the name as the schema holds it, not the text that was looked up.
    return table->name;
}

} // namespace kv
