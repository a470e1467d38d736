/*
 * Builds ready-made step lists for common flows such as saving a form, opening a detail screen or
 * leaving a screen. Most builders make one ActionRule, fill the fields its verb works with and
 * return it in a list; the longer flows append several steps in a deliberate order. Objects are
 * referred to by id, tables and columns by name, and values to be read later as a ValueRef. The
 * steps are made anew on each call and nothing is kept between calls.
 */
#include "core/authoring/suggestions/StepBuilders.h"

#include "core/authoring/suggestions/StepSuggestions.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

namespace {

// Null gives none, so a builder called without an object still returns its step, with the target
// or source left unset.
std::optional<QUuid> builderIdOf(const StepBuilders::ObjectPtr& object)
{
    if (!object) return std::nullopt;
    return object->id;
}

// The one place that decides how a screen is left, so the flows that end by leaving agree: a sheet
// is dismissed, another screen goes back.
ActionRulePtr builderLeaveStep(bool isSheet)
{
    return ActionRule::make(isSheet ? ActionVerb::dismissModal : ActionVerb::goBack);
}

} // namespace

// Records where a value is to be read, not the value itself. The column stays unset;
// rememberTappedRow adds it for a cell.
ValueRef StepBuilders::readingOf(const KelvasterObject& object, ValueRef::Property property)
{
    ValueRef ref;
    ref.objectID = object.id;
    ref.property = property;
    return ref;
}

StepBuilders::Steps StepBuilders::stepOn(const ObjectPtr& object, ActionVerb verb)
{
    auto step = ActionRule::make(verb);
    step->targetObjectID = builderIdOf(object);
    return {step};
}

StepBuilders::Steps StepBuilders::stepOnWithOption(const ObjectPtr& object, ActionVerb verb, const QString& option)
{
    auto step = ActionRule::make(verb);
    step->targetObjectID = builderIdOf(object);
    step->option = option;
    return {step};
}

StepBuilders::Steps StepBuilders::stepOnTable(const ObjectPtr& object, const std::optional<QString>& table,
                                              ActionVerb verb)
{
    auto step = ActionRule::make(verb);
    step->targetObjectID = builderIdOf(object);
    step->targetTable = table;
    return {step};
}

StepBuilders::Steps StepBuilders::stepWithText(ActionVerb verb, const QString& text)
{
    auto step = ActionRule::make(verb);
    step->stringValue = text;
    return {step};
}

// Without a source the step comes back with no reading, and no target is set in either case.
StepBuilders::Steps StepBuilders::stepReadingText(const ObjectPtr& source, ActionVerb verb)
{
    auto step = ActionRule::make(verb);
    if (source) step->valueRef = readingOf(*source, ValueRef::Property::text);
    return {step};
}

StepBuilders::Steps StepBuilders::stepOnReadingText(const ObjectPtr& target, const ObjectPtr& source,
                                                    ActionVerb verb, const QString& option)
{
    auto step = ActionRule::make(verb);
    step->targetObjectID = builderIdOf(target);
    if (source) step->valueRef = readingOf(*source, ValueRef::Property::text);
    step->option = option;
    return {step};
}

// The text is set whether or not there is a source, so with one the step carries both the text and
// the reading.
StepBuilders::Steps StepBuilders::stepOnReadingValue(const ObjectPtr& target, const ObjectPtr& source,
                                                     ValueRef::Property property, ActionVerb verb,
                                                     const QString& text)
{
    auto step = ActionRule::make(verb);
    step->targetObjectID = builderIdOf(target);
    step->stringValue = text;
    if (source) step->valueRef = readingOf(*source, property);
    return {step};
}

StepBuilders::Steps StepBuilders::filterListByField(const ObjectPtr& list, const DatabaseTable& table,
                                                    const ObjectPtr& field, const QString& column)
{
    auto step = ActionRule::make(ActionVerb::filterList);
    step->targetObjectID = builderIdOf(list);
    step->targetTable = table.name;
    step->columnName = column;
    if (field) step->valueRef = readingOf(*field, ValueRef::Property::text);
    return {step};
}

// Differs from filterListByField in taking the table's first column. A table without columns
// leaves the column name unset.
StepBuilders::Steps StepBuilders::filterListByFirstColumn(const ObjectPtr& list, const DatabaseTable& table,
                                                          const ObjectPtr& field)
{
    auto step = ActionRule::make(ActionVerb::filterList);
    step->targetObjectID = builderIdOf(list);
    step->targetTable = table.name;
    const auto columns = table.columnNames();
    if (!columns.isEmpty()) step->columnName = columns.first();
    if (field) step->valueRef = readingOf(*field, ValueRef::Property::text);
    return {step};
}

StepBuilders::Steps StepBuilders::clearForm()
{
    return stepWithText(ActionVerb::clearForm, QString());
}

// Sets just the condition and fills neither inner list. Without a field the condition names no
// object.
StepBuilders::Steps StepBuilders::branchOnEmpty(const ObjectPtr& field)
{
    auto step = ActionRule::make(ActionVerb::branch);
    step->condition = std::make_shared<ActionCondition>(builderIdOf(field), ActionCondition::Test::isEmpty, QString());
    return {step};
}

// The order matters: the record is saved while the form is still filled, the form is cleared after
// that, and leaving the screen comes last. The result has four steps, or five when a list gets the
// new row.
StepBuilders::Steps StepBuilders::saveForm(const DatabaseTable& table, const QList<std::shared_ptr<KListBox>>& listBoxes,
                                           const KelvasterProject& project, const std::shared_ptr<KScreen>& screen,
                                           bool isSheet)
{
    Steps steps;
    auto save = ActionRule::make(ActionVerb::saveRecord);
    save->targetTable = table.name;
    steps.append(save);
    const auto list = StepSuggestions::sourceList(listBoxes, project, screen);
    // The row is added only to a list bound to the table being saved; one bound to another table
    // would receive a row that is not its own.
    if (list && list->boundTable == table.name) {
        auto add = ActionRule::make(ActionVerb::addRow);
        add->targetObjectID = list->id;
        steps.append(add);
    }
    steps.append(ActionRule::make(ActionVerb::playHaptic));
    steps.append(ActionRule::make(ActionVerb::clearForm));
    steps.append(builderLeaveStep(isSheet));
    return steps;
}

// Unlike saveForm, this neither adds a row to a list nor clears the form before leaving.
StepBuilders::Steps StepBuilders::writeBack(const DatabaseTable& table, bool isSheet)
{
    auto update = ActionRule::make(ActionVerb::updateRecord);
    update->targetTable = table.name;
    return {update, ActionRule::make(ActionVerb::playHaptic), builderLeaveStep(isSheet)};
}

StepBuilders::Steps StepBuilders::deleteRecord(const ObjectPtr& list, const QString& table,
                                               const QList<std::shared_ptr<KListBox>>& listBoxes, bool isSheet)
{
    auto remove = ActionRule::make(ActionVerb::deleteRecord);
    remove->targetObjectID = builderIdOf(list);
    remove->targetTable = table;
    remove->confirms = true;
    Steps steps{remove};
    // A screen with a list box stays open after the deletion. Without one the leave step follows,
    // so the result has one step or two.
    if (listBoxes.isEmpty()) steps.append(builderLeaveStep(isSheet));
    return steps;
}

// The form is filled before the screen opens. In the fill step the target is the tapped object
// that gives the row and the source is the screen whose form is filled; fillFormFromList uses the
// two fields the same way.
StepBuilders::Steps StepBuilders::openDetail(const ObjectPtr& tapped, const ObjectPtr& detailScreen)
{
    auto fill = ActionRule::make(ActionVerb::fillFormFromRow);
    fill->targetObjectID = builderIdOf(tapped);
    fill->sourceObjectID = builderIdOf(detailScreen);
    auto open = ActionRule::make(ActionVerb::openScreen);
    open->targetObjectID = builderIdOf(detailScreen);
    return {fill, open};
}

StepBuilders::Steps StepBuilders::leaveScreen(const QList<std::shared_ptr<KTextField>>& fields, bool isSheet)
{
    Steps steps;
    // The form is cleared only where there are text fields; closeScreen leaves without this step
    // in any case.
    if (!fields.isEmpty()) steps.append(ActionRule::make(ActionVerb::clearForm));
    steps.append(builderLeaveStep(isSheet));
    return steps;
}

StepBuilders::Steps StepBuilders::closeScreen(bool isSheet)
{
    return {builderLeaveStep(isSheet)};
}

StepBuilders::Steps StepBuilders::shareText(const ObjectPtr& object)
{
    auto step = ActionRule::make(ActionVerb::share);
    // The step carries either the object's text as a reading or the fixed sentence, never both.
    if (object)
        step->valueRef = readingOf(*object, ValueRef::Property::text);
    else
        step->stringValue = QStringLiteral("Shared from the app");
    return {step};
}

StepBuilders::Steps StepBuilders::openContact(bool isMail, const ObjectPtr& field)
{
    auto step = ActionRule::make(ActionVerb::openURL);
    // The {} stays in the address as it is; nothing here puts a value in its place. The field's
    // text goes along separately as a reading.
    step->stringValue = isMail ? QStringLiteral("mailto:{}") : QStringLiteral("tel:{}");
    if (field) step->valueRef = readingOf(*field, ValueRef::Property::text);
    return {step};
}

StepBuilders::Steps StepBuilders::rememberTappedRow(const ProjectVariable& variable, const ObjectPtr& list,
                                                    const QString& column)
{
    auto step = ActionRule::make(ActionVerb::setVariable);
    // For this verb columnName holds the variable's name. The list column to read goes into the
    // reference instead, and is dropped when there is no list.
    step->columnName = variable.name;
    if (list) {
        auto ref = readingOf(*list, ValueRef::Property::cell);
        ref.column = column;
        step->valueRef = ref;
    }
    return {step};
}

StepBuilders::Steps StepBuilders::loadRelated(const ObjectPtr& target, const ObjectPtr& source,
                                              const DatabaseTable& table)
{
    auto step = ActionRule::make(ActionVerb::loadRelated);
    step->targetObjectID = builderIdOf(target);
    step->sourceObjectID = builderIdOf(source);
    step->targetTable = table.name;
    return {step};
}

StepBuilders::Steps StepBuilders::fillFormFromList(const ObjectPtr& list, const ObjectPtr& screen)
{
    auto step = ActionRule::make(ActionVerb::fillFormFromRow);
    step->targetObjectID = builderIdOf(list);
    step->sourceObjectID = builderIdOf(screen);
    return {step};
}

StepBuilders::Steps StepBuilders::lookUpIntoField(const ObjectPtr& field, const DatabaseTable& table)
{
    auto step = ActionRule::make(ActionVerb::lookupValue);
    step->targetObjectID = builderIdOf(field);
    step->targetTable = table.name;
    const auto columns = table.columnNames();
    // The first column becomes columnName and the second resultColumn. With columns Code, Name and
    // Price, those are Code and Name; a table of one column leaves resultColumn unset.
    if (columns.size() > 0) step->columnName = columns.at(0);
    if (columns.size() > 1) step->resultColumn = columns.at(1);
    return {step};
}

} // namespace kv
