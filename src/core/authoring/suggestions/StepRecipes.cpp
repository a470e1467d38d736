/*
 * Builds the recipe offers for one screen. It first picks the objects and the table that the
 * recipes will aim at, then appends the offers one after another, each with a closure that holds
 * those picks and builds the steps on demand. A missing object usually leaves a step without a
 * target instead of removing the recipe, so the user can still take it and aim it. Column names
 * are read from the project when the steps are made, not when the offers are listed.
 */
#include "core/authoring/suggestions/StepRecipes.h"

#include "core/authoring/suggestions/StepBuilders.h"
#include "core/authoring/suggestions/StepSuggestions.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

namespace {

using RecipeSteps = QList<ActionRulePtr>;

// Lets a recipe go on without its object: a null pointer becomes an empty id, and the step is left
// without a target.
std::optional<QUuid> recipeIdOf(const StepSuggestions::ObjectPtr& object)
{
    if (!object) return std::nullopt;
    return object->id;
}

// An absent name and a name with no matching table both give an empty list, so callers test the
// size before they take a column.
QStringList recipeTableColumns(const KelvasterProject& project, const std::optional<QString>& tableName)
{
    if (!tableName) return {};
    const auto table = StepSuggestions::tableNamed(*tableName, project);
    return table ? table->columnNames() : QStringList{};
}

// Takes the first match in the order of the fields, or null when there is none. The entries
// themselves must not be null, as each is dereferenced.
StepSuggestions::ObjectPtr recipeFirstOfKind(const QList<StepSuggestions::ObjectPtr>& fields, ObjectKind kind)
{
    for (const auto& field : fields)
        if (field->kind() == kind) return field;
    return nullptr;
}

} // namespace

// Nine recipes are added whatever the screen holds. "New record", "Take a photo" and "Center the
// map on me" need their screen, image or map, so the result has nine to twelve offers.
QList<StepOffer> StepRecipes::recipes(const StepOwner&, const std::shared_ptr<KScreen>& screen,
                                      const KelvasterProject& project)
{
    const auto fields = StepSuggestions::formFieldsOf(screen);
    const auto textFields = StepSuggestions::textFieldObjects(fields);
    const auto listBoxes = StepSuggestions::listBoxObjects(fields);
    // The binding of the first list box wins, then the first table of the project. If that list
    // box is unbound, a second one is not asked. With no tables at all the name stays empty and
    // the steps carry no table.
    std::optional<QString> tableName;
    if (!listBoxes.isEmpty() && listBoxes.first()->boundTable)
        tableName = listBoxes.first()->boundTable;
    else if (!project.schema.tables.isEmpty())
        tableName = project.schema.tables.first().name;
    const StepSuggestions::ObjectPtr firstListBox = listBoxes.isEmpty() ? nullptr : listBoxes.first();
    StepSuggestions::ObjectPtr formScreen, newRecordScreen;
    // One pass finds two separate targets, and one screen may serve as both. The edited screen is
    // skipped so that a recipe does not open the screen it starts from. The name test ignores case
    // and position, so "Add New Client" counts as a new record screen.
    for (const auto& each : project.screens) {
        if (each == screen) continue;
        if (!formScreen && !StepSuggestions::textFieldObjects(StepSuggestions::formFieldsOf(each)).isEmpty())
            formScreen = each;
        if (!newRecordScreen && each->name.toLower().contains(u"new")) newRecordScreen = each;
    }
    const StepSuggestions::ObjectPtr firstTextField = textFields.isEmpty() ? nullptr : textFields.first();
    const StepSuggestions::ObjectPtr secondTextField = textFields.size() >= 2 ? textFields.at(1) : nullptr;
    const auto firstLabel = recipeFirstOfKind(fields, ObjectKind::label);
    const auto firstMap = recipeFirstOfKind(fields, ObjectKind::map);
    const auto firstImage = recipeFirstOfKind(fields, ObjectKind::imageView);
    // The closures capture this pointer because capturing the reference by value would copy the
    // whole project into each of them.
    const KelvasterProject* projectPtr = &project;

    // Turns a missing field into an empty optional, which leaves the step's value unset; readingOf
    // itself needs an existing object.
    const auto textOf = [](const StepSuggestions::ObjectPtr& object) -> std::optional<ValueRef> {
        if (!object) return std::nullopt;
        return StepBuilders::readingOf(*object, ValueRef::Property::text);
    };

    QList<StepOffer> result;
    // Appends straight to the result, so the order of the calls below is the order of the offers.
    // The UTF-16 literals carry characters such as "…" and "·" unchanged into QString.
    const auto add = [&](const char16_t* title, const char16_t* why, const char16_t* symbol, ActionVerbGroup group,
                         std::function<RecipeSteps()> make) {
        result.append(StepOffer::build(QString::fromUtf16(title), QString::fromUtf16(why), QString::fromUtf16(symbol),
                                       group, std::move(make)));
    };

    add(u"If … Otherwise", u"Ask once, two ways on", u"arrow.triangle.branch", ActionVerbGroup::flow, [firstTextField] {
        if (firstTextField) return StepBuilders::branchOnEmpty(firstTextField);
        return RecipeSteps{ActionRule::make(ActionVerb::branch)};
    });
    add(u"Save and close", u"Save · buzz · clear · close", u"square.and.arrow.down", ActionVerbGroup::data, [tableName] {
        // The save stands before the clear so that the fields still hold their text when it runs;
        // closing comes last.
        auto save = ActionRule::make(ActionVerb::saveRecord);
        save->targetTable = tableName;
        return RecipeSteps{save, ActionRule::make(ActionVerb::playHaptic), ActionRule::make(ActionVerb::clearForm),
                           ActionRule::make(ActionVerb::dismissModal)};
    });
    add(u"Open the detail from the row", u"Fill the form · open", u"arrow.right.doc.on.clipboard",
        ActionVerbGroup::navigation, [firstListBox, formScreen] { return StepBuilders::openDetail(firstListBox, formScreen); });
    add(u"Search", u"Filter the list by this text", u"magnifyingglass", ActionVerbGroup::data,
        [firstListBox, tableName, firstTextField, projectPtr, textOf] {
            auto step = ActionRule::make(ActionVerb::filterList);
            step->targetObjectID = recipeIdOf(firstListBox);
            step->targetTable = tableName;
            const auto columns = recipeTableColumns(*projectPtr, tableName);
            // The filter works on the first column: for a table with Name and City it is set to
            // Name. Without columns the step leaves the column unset.
            if (!columns.isEmpty()) step->columnName = columns.first();
            step->valueRef = textOf(firstTextField);
            return RecipeSteps{step};
        });
    if (newRecordScreen)
        add(u"New record", u"Open the form as a sheet", u"plus", ActionVerbGroup::navigation,
            [newRecordScreen] { return StepBuilders::stepOn(newRecordScreen, ActionVerb::presentModal); });
    add(u"Delete, asking first", u"Ask · delete · back", u"trash", ActionVerbGroup::data, [firstListBox, tableName] {
        auto remove = ActionRule::make(ActionVerb::deleteRecord);
        remove->targetObjectID = recipeIdOf(firstListBox);
        remove->targetTable = tableName;
        // The question is a flag on the delete step itself, so no separate step has to ask before
        // it.
        remove->confirms = true;
        return RecipeSteps{remove, ActionRule::make(ActionVerb::goBack)};
    });
    add(u"Look a value up", u"Find a row by this text, take one of its cells", u"text.magnifyingglass",
        ActionVerbGroup::data, [secondTextField, firstLabel, firstTextField, tableName, projectPtr, textOf] {
            auto step = ActionRule::make(ActionVerb::lookupValue);
            // The second text field is preferred so that the result does not overwrite the first
            // one, which holds the text to look for. Without a second field the first label takes
            // the result, and without a label the target stays empty.
            step->targetObjectID = recipeIdOf(secondTextField ? secondTextField : firstLabel);
            step->targetTable = tableName;
            step->valueRef = textOf(firstTextField);
            const auto columns = recipeTableColumns(*projectPtr, tableName);
            // The first column is the key and the second the result: with Name and Price, the row
            // is found by Name and its Price is taken. A table with one column sets the key alone.
            if (columns.size() > 0) step->columnName = columns.at(0);
            if (columns.size() > 1) step->resultColumn = columns.at(1);
            return RecipeSteps{step};
        });
    add(u"Work something out", u"A formula over the fields", u"function", ActionVerbGroup::data,
        [firstLabel, firstTextField] {
            auto step = ActionRule::make(ActionVerb::calculate);
            step->targetObjectID = recipeIdOf(firstLabel ? firstLabel : firstTextField);
            // A fixed sample formula; its names are not taken from the fields of this screen.
            step->stringValue = QStringLiteral("Quantity * Rate");
            return RecipeSteps{step};
        });
    if (firstImage)
        add(u"Take a photo", u"Pick a picture into an image", u"camera", ActionVerbGroup::system,
            [firstImage] { return StepBuilders::stepOn(firstImage, ActionVerb::pickPhoto); });
    add(u"Check in here", u"My location · save · buzz", u"location", ActionVerbGroup::system,
        [firstTextField, tableName] {
            // The location goes first so that the field is filled before the save step stores the
            // form.
            auto steps = StepBuilders::stepOnWithOption(firstTextField, ActionVerb::useLocation,
                                                        QStringLiteral("Coordinates"));
            auto save = ActionRule::make(ActionVerb::saveRecord);
            save->targetTable = tableName;
            steps.append(save);
            steps.append(ActionRule::make(ActionVerb::playHaptic));
            return steps;
        });
    add(u"Remind me", u"A notification at the time in a field", u"bell.badge", ActionVerbGroup::system,
        [firstTextField] {
            auto step = ActionRule::make(ActionVerb::scheduleReminder);
            step->targetObjectID = recipeIdOf(firstTextField);
            step->stringValue = QStringLiteral("Reminder");
            return RecipeSteps{step};
        });
    if (firstMap)
        add(u"Center the map on me", u"For a map on this screen", u"scope", ActionVerbGroup::feedback, [firstMap] {
            return StepBuilders::stepOnWithOption(firstMap, ActionVerb::centerMap, QStringLiteral("My location"));
        });
    return result;
}

} // namespace kv
