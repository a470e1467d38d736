/*
 * Declares static functions that turn objects, tables and options into lists of action steps.
 * Nothing here holds state, so the functions can be called in any order. The suggestions and
 * recipes wrap these calls in the maker of a StepOffer, so the steps come into being when an offer
 * is made, not when it is listed. Callers that assemble a step by hand use the value reference
 * helper at the end, which takes its object by reference and therefore needs a null check first.
 */
#pragma once

// The step shapes the suggestions and recipes share: one step aimed at an object, saving a form,
// writing a form back, deleting with a question, opening the detail of a row. Every call makes new
// steps with fresh ids; a builder reads the project where it says so and changes nothing.

#include "core/models/behaviour/ActionRule.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace kv {

// Forward declarations are enough while these types stay behind references and shared pointers. A
// source that passes a shared KListBox where ObjectPtr is expected must include the full class, or
// the conversion to the base does not compile.
class KelvasterObject;
class KelvasterProject;
class KScreen;
class KTextField;
class KListBox;
struct DatabaseTable;
struct ProjectVariable;

struct StepBuilders
{
    using Steps = QList<ActionRulePtr>;
    using ObjectPtr = std::shared_ptr<KelvasterObject>;

    static Steps stepOn(const ObjectPtr& object, ActionVerb verb);
    // The object can arrive null: the "Check in here" recipe passes the first text field even when
    // the screen has none.
    static Steps stepOnWithOption(const ObjectPtr& object, ActionVerb verb, const QString& option);
    // The table can be empty, since the app offers pass on whatever binding the object has when
    // the steps are made.
    static Steps stepOnTable(const ObjectPtr& object, const std::optional<QString>& table, ActionVerb verb);
    static Steps stepWithText(ActionVerb verb, const QString& text);
    static Steps stepReadingText(const ObjectPtr& source, ActionVerb verb);
    static Steps stepOnReadingText(const ObjectPtr& target, const ObjectPtr& source, ActionVerb verb,
                                   const QString& option);
    static Steps stepOnReadingValue(const ObjectPtr& target, const ObjectPtr& source, ValueRef::Property property,
                                    ActionVerb verb, const QString& text);
    static Steps filterListByField(const ObjectPtr& list, const DatabaseTable& table, const ObjectPtr& field,
                                   const QString& column);
    static Steps filterListByFirstColumn(const ObjectPtr& list, const DatabaseTable& table,
                                         const ObjectPtr& field);
    static Steps clearForm();
    // Callers check the field for null first; without a field the recipe uses a bare branch step
    // instead.
    static Steps branchOnEmpty(const ObjectPtr& field);
    static Steps saveForm(const DatabaseTable& table, const QList<std::shared_ptr<KListBox>>& listBoxes,
                          const KelvasterProject& project, const std::shared_ptr<KScreen>& screen, bool isSheet);
    static Steps writeBack(const DatabaseTable& table, bool isSheet);
    static Steps deleteRecord(const ObjectPtr& list, const QString& table,
                              const QList<std::shared_ptr<KListBox>>& listBoxes, bool isSheet);
    // Both arguments can be null, because the recipe passes the first list box and the form screen
    // unchecked.
    static Steps openDetail(const ObjectPtr& tapped, const ObjectPtr& detailScreen);
    static Steps leaveScreen(const QList<std::shared_ptr<KTextField>>& fields, bool isSheet);
    static Steps closeScreen(bool isSheet);
    static Steps shareText(const ObjectPtr& object);
    static Steps openContact(bool isMail, const ObjectPtr& field);
    static Steps rememberTappedRow(const ProjectVariable& variable, const ObjectPtr& list, const QString& column);
    // Mind the order, as both objects have the same type: the list to fill comes first, the tapped
    // list second, and the table is the one shown by the list to fill.
    static Steps loadRelated(const ObjectPtr& target, const ObjectPtr& source, const DatabaseTable& table);
    static Steps fillFormFromList(const ObjectPtr& list, const ObjectPtr& screen);
    static Steps lookUpIntoField(const ObjectPtr& field, const DatabaseTable& table);

    // The control families' own shapes.
    static Steps rememberSwitch(const ObjectPtr& theSwitch, const QString& preference);
    static Steps lookupPicked(const ObjectPtr& field, const DatabaseTable& table, const ObjectPtr& picker,
                              const QString& key, const QString& result);
    static Steps lookupRecognised(const ObjectPtr& target, const DatabaseTable& table, const ObjectPtr& camera);
    static Steps modelPartsView(const ObjectPtr& model, ActionVerb verb, const QString& view);
    static Steps putTappedPart(const ObjectPtr& label, const ObjectPtr& model, const QString& column);
    static Steps dropPinAtTouch(const ObjectPtr& map);
    static Steps distanceToPin(const ObjectPtr& target, const ObjectPtr& map);
    static Steps dropPinAtPhone(const ObjectPtr& map);
    static Steps removeSelectedPin(const ObjectPtr& map);
    static Steps searchCafes(const ObjectPtr& map);
    static Steps watchSelectedPin(const ObjectPtr& map);
    static Steps nearPinMessage();

    // A value reference that reads a property of the object; nothing else set.
    static ValueRef readingOf(const KelvasterObject& object, ValueRef::Property property);
};

} // namespace kv
