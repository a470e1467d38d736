/*
 * Offers steps for controls such as switches, pickers, maps, models and cameras, and builds many
 * of the steps behind those offers. appendControlOffers picks one family by the kind of the
 * object; the family then narrows by trigger and by the fields, labels, lists and tables in the
 * context. Each offer joins a title to a lambda that calls a StepBuilders method, several of which
 * are defined in the lower half. Titles and builders repeat some of the same facts, such as a
 * radius or a column, so they have to change together. The lambdas copy the pointers and values
 * they need and hold no reference to the context.
 */
#include "core/authoring/suggestions/StepBuilders.h"
#include "core/authoring/suggestions/SuggestionContext.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KelvasterObjectFactory.h"

namespace kv {

namespace {

using ControlOffers = QList<StepOffer>;
using ControlObject = StepSuggestions::ObjectPtr;

// Lets the builders accept a null object: the step is then made without a target instead of
// dereferencing the pointer.
std::optional<QUuid> controlIdOf(const ControlObject& object)
{
    if (!object) return std::nullopt;
    return object->id;
}

// Makes a step with its verb, target and option. A null QString leaves the option as
// ActionRule::make set it, while an empty but non-null string would overwrite it; callers pass
// QString() to mean "no option".
ActionRulePtr controlStep(ActionVerb verb, const ControlObject& target, const QString& option)
{
    auto step = ActionRule::make(verb);
    step->targetObjectID = controlIdOf(target);
    if (!option.isNull()) step->option = option;
    return step;
}

// Shortens the calls below by taking the symbol as a UTF-16 literal. An empty `why` means the
// offer has no explanatory line.
StepOffer controlOffer(const QString& title, const QString& why, const char16_t* symbol, ActionVerbGroup group,
                       std::function<QList<ActionRulePtr>()> make)
{
    return StepOffer::build(title, why, QString::fromUtf16(symbol), group, std::move(make));
}

// Makes up to three offers: keep the switch as a setting, and show or enable a field by it. The
// first depends only on the project's settings, so it comes before the test for a screen.
void appendSwitchFamily(const SuggestionContext& c, ControlOffers& offers)
{
    const auto theSwitch = c.object;
    // The cast is unchecked and holds only because appendControlOffers calls this family for the
    // kind switchControl alone.
    const QString caption = static_cast<const KSwitch&>(*theSwitch).caption;
    std::optional<QString> preference;
    // Looks for a setting named like the switch, ignoring case: the caption "dark mode" finds the
    // setting "Dark Mode".
    for (const auto& each : c.project.preferences)
        if (each.name.compare(caption, Qt::CaseInsensitive) == 0) {
            // The setting's own spelling is kept, not the caption's, because the step refers to
            // the setting by name.
            preference = each.name;
            break;
        }
    // With no match the first setting of the project is proposed; with no settings at all the
    // offer is dropped.
    if (!preference && !c.project.preferences.isEmpty()) preference = c.project.preferences.first().name;
    if (preference)
        offers.append(controlOffer(QStringLiteral("Remember this switch as the setting ") + *preference, QString(),
                                   u"gearshape", ActionVerbGroup::feedback, [theSwitch, name = *preference] {
                                       return StepBuilders::rememberSwitch(theSwitch, name);
                                   }));
    if (!c.screen) return;
    // One field serves both offers that follow, so they differ only in the verb.
    const auto field = StepSuggestions::fieldForSwitch(c.formFields, *theSwitch);
    if (!field) return;
    offers.append(controlOffer(QStringLiteral("Show ") + field->name + QStringLiteral(" only while this is on"), QString(),
                               u"eye", ActionVerbGroup::feedback, [field, theSwitch] {
                                   // The field is the target and the switch the source of the
                                   // value. The order of the two arguments decides which is which.
                                   return StepBuilders::stepOnReadingValue(field, theSwitch, ValueRef::Property::value,
                                                                           ActionVerb::setVisible, QString());
                               }));
    offers.append(controlOffer(QStringLiteral("Enable ") + field->name + QStringLiteral(" only while this is on"), QString(),
                               u"checkmark.circle", ActionVerbGroup::feedback, [field, theSwitch] {
                                   return StepBuilders::stepOnReadingValue(field, theSwitch, ValueRef::Property::value,
                                                                           ActionVerb::setEnabled, QString());
                               }));
}

// Makes two independent offers: look up the picked value, and filter a list by it. The lookup is
// nested in conditions while the filter leaves by early returns, so anything added after the
// filter would be skipped whenever one of them fires.
void appendPickerFamily(const SuggestionContext& c, ControlOffers& offers)
{
    const auto picker = c.object;
    const auto& control = static_cast<const KPicker&>(*picker);
    std::optional<DatabaseTable> table;
    // The table may be named on the picker and yet not be found in the project. In that case, as
    // when none is named, the first table with several columns steps in.
    if (control.optionsTable) table = StepSuggestions::tableNamed(*control.optionsTable, c.project);
    if (!table) table = StepSuggestions::firstMultiColumnTable(c.tables);
    if (table) {
        const auto columns = table->columnNames();
        // The column the picker takes its options from is the key; without one the first column of
        // the table is used. A table without columns leaves the key empty and ends the lookup
        // part.
        std::optional<QString> key = control.optionsColumn;
        if (!key && !columns.isEmpty()) key = columns.first();
        if (key) {
            // The result must come from another column than the key. With the columns Name and
            // Price and the key Name the offer puts Price into the field; a table holding only
            // Name gives no offer.
            const auto result = StepSuggestions::firstOtherColumn(columns, *key);
            if (result && !c.textFields.isEmpty()) {
                // The lookup writes into the first text field of the screen.
                const ControlObject field = c.textFields.first();
                offers.append(controlOffer(QStringLiteral("Look the picked ") + *key + QStringLiteral(" up in ") + table->name
                                               + QStringLiteral(" and put its ") + *result + QStringLiteral(" into ")
                                               + field->name,
                                           QString(), u"text.magnifyingglass", ActionVerbGroup::data,
                                           [field, t = *table, picker, k = *key, r = *result] {
                                               return StepBuilders::lookupPicked(field, t, picker, k, r);
                                           }));
            }
        }
    }
    if (c.listBoxes.isEmpty()) return;
    const auto list = c.listBoxes.first();
    // A list bound to no table, or to one the project does not know, cannot be filtered by a
    // column.
    if (!list->boundTable) return;
    const auto listTable = StepSuggestions::tableNamed(*list->boundTable, c.project);
    if (!listTable) return;
    const auto columns = listTable->columnNames();
    QString column;
    // A column that bears the picker's caption is the best guess for the filter, compared without
    // regard to case: the caption "city" finds the column "City", and the column's spelling is
    // used.
    for (const auto& each : columns)
        if (each.compare(control.caption, Qt::CaseInsensitive) == 0) {
            column = each;
            break;
        }
    // Falls back to the first column, or to "Name" when the table has no columns, so the title and
    // the step have a column name to use.
    if (column.isEmpty()) column = columns.isEmpty() ? QStringLiteral("Name") : columns.first();
    const ControlObject shown = list;
    offers.append(controlOffer(QStringLiteral("Show in ") + list->name + QStringLiteral(" only rows whose ") + column
                                   + QStringLiteral(" is the picked value"),
                               QString(), u"line.3.horizontal.decrease", ActionVerbGroup::data,
                               [shown, t = *listTable, picker, column] {
                                   return StepBuilders::filterListByField(shown, t, picker, column);
                               }));
}

// Each of the two triggers has a single offer. On any other trigger nothing is added, though the
// dispatcher still reports the kind as handled.
void appendDocumentFamily(const SuggestionContext& c, ControlOffers& offers)
{
    const auto document = c.object;
    if (c.trigger == ActionTrigger::linkTapped)
        offers.append(controlOffer(QStringLiteral("Open the tapped link"), QString(), u"link", ActionVerbGroup::feedback,
                                   [document] { return StepBuilders::stepReadingText(document, ActionVerb::openURL); }));
    else if (c.trigger == ActionTrigger::documentOpened)
        offers.append(controlOffer(QStringLiteral("Share the file it is showing"), QString(),
                                   u"square.and.arrow.up.on.square", ActionVerbGroup::feedback,
                                   [document] { return StepBuilders::stepOn(document, ActionVerb::shareFile); }));
}

// Offers to look up what the camera recognised. It needs the matching trigger, a table with a
// second column and somewhere to put the result, and it gives up at the first one missing.
void appendCameraFamily(const SuggestionContext& c, ControlOffers& offers)
{
    if (c.trigger != ActionTrigger::recognized) return;
    const auto camera = c.object;
    // The table the camera itself is bound to is passed over, so the lookup goes to a different
    // one.
    const auto table = StepSuggestions::firstOtherMultiColumnTable(c.tables, StepSuggestions::boundTable(*camera));
    if (!table) return;
    ControlObject target;
    // A text field is preferred over a label for the result. The map family below chooses its
    // readout the other way round.
    if (!c.textFields.isEmpty())
        target = c.textFields.first();
    else if (!c.labels.isEmpty())
        target = c.labels.first();
    if (!target) return;
    // at(1) relies on firstOtherMultiColumnTable returning only tables with two or more columns.
    // The title names that second column because lookupRecognised takes its result from there.
    offers.append(controlOffer(QStringLiteral("Look the recognised value up in ") + table->name + QStringLiteral(" and put its ")
                                   + table->columnNames().at(1) + QStringLiteral(" into ") + target->name,
                               QString(), u"text.magnifyingglass", ActionVerbGroup::data, [target, t = *table, camera] {
                                   return StepBuilders::lookupRecognised(target, t, camera);
                               }));
}

void appendModelFamily(const SuggestionContext& c, ControlOffers& offers)
{
    const auto model = c.object;
    // May be empty. The trigger cases below check it or hand it on as it is.
    const auto bound = kv::boundTable(*model);
    switch (c.trigger) {
    case ActionTrigger::rowSelected: {
        offers.append(controlOffer(QStringLiteral("Show only the part that was tapped"), QString(), u"eye",
                                   ActionVerbGroup::feedback, [model] {
                                       // The last argument is the view set after the part has been
                                       // singled out; here it is the selection.
                                       return StepBuilders::modelPartsView(model, ActionVerb::showOnlyPart,
                                                                           QStringLiteral("selection"));
                                   }));
        // Four things must hold before a cell can be shown: a label, a bound table name, that
        // table in the project, and at least one column in it.
        if (!c.labels.isEmpty() && bound)
            if (const auto parts = StepSuggestions::tableNamed(*bound, c.project); parts && !parts->columnNames().isEmpty()) {
                const auto label = c.labels.first();
                const auto column = parts->columnNames().first();
                offers.append(controlOffer(QStringLiteral("Put the tapped part's ") + column + QStringLiteral(" into ")
                                               + label->name,
                                           QString(), u"text.alignleft", ActionVerbGroup::feedback, [label, model, column] {
                                               // The label receives the text and the model supplies
                                               // it, read from the same first column that the title
                                               // names.
                                               return StepBuilders::putTappedPart(label, model, column);
                                           }));
            }
        if (auto detail = StepSuggestions::detailOffer(model, bound, c.project, c.screen)) offers.append(*detail);
        break;
    }
    case ActionTrigger::rowHeld:
        offers.append(controlOffer(QStringLiteral("Show every part again"), QString(), u"eye.fill",
                                   ActionVerbGroup::feedback, [model] {
                                       // Undoes the effect of the tap offer above: all parts
                                       // return, and the view goes to "iso" instead of the
                                       // selection.
                                       return StepBuilders::modelPartsView(model, ActionVerb::showAllParts,
                                                                           QStringLiteral("iso"));
                                   }));
        offers.append(controlOffer(QStringLiteral("Send the picked part's file"), QString(),
                                   u"square.and.arrow.up.on.square", ActionVerbGroup::feedback,
                                   [model] { return StepBuilders::stepOn(model, ActionVerb::shareFile); }));
        break;
    case ActionTrigger::appears:
        // Loading needs a bound table; without one a model that appears gets no offer.
        if (bound)
            offers.append(controlOffer(QStringLiteral("Load the parts from ") + *bound, QString(), u"arrow.down.circle",
                                       ActionVerbGroup::data, [model, bound] {
                                           return StepBuilders::stepOnTable(model, bound, ActionVerb::loadRecords);
                                       }));
        break;
    default:
        break;
    }
}

// Chooses offers by what happened on the map. The small lambdas hold offers that several triggers
// share, and the order in which a case calls them is the order of the list. They may capture by
// reference because they run only inside this call, while the step lambdas within them copy the
// map pointer because the offer keeps them.
void appendMapFamily(const SuggestionContext& c, ControlOffers& offers)
{
    const auto map = c.object;
    // Where a distance or an address can be shown: the first label, else the first text field,
    // else null.
    ControlObject readout;
    if (!c.labels.isEmpty())
        readout = c.labels.first();
    else if (!c.textFields.isEmpty())
        readout = c.textFields.first();
    const auto zoom = [&] {
        offers.append(controlOffer(QStringLiteral("Zoom ") + map->name + QStringLiteral(" to the street"), QString(),
                                   u"plus.magnifyingglass", ActionVerbGroup::feedback, [map] {
                                       return StepBuilders::stepOnWithOption(map, ActionVerb::zoomMap, QStringLiteral("Street"));
                                   }));
    };
    const auto distance = [&] {
        // distanceToPinOffer reads the name of the readout at once, so a null must be stopped
        // here.
        if (readout) offers.append(StepSuggestions::distanceToPinOffer(readout, map));
    };
    const auto buzz = [&] {
        // Needs neither the map nor any other object, so it can be offered on every screen.
        offers.append(controlOffer(QStringLiteral("Buzz"), QString(), u"iphone.radiowaves.left.and.right",
                                   ActionVerbGroup::feedback,
                                   [] { return StepBuilders::stepWithText(ActionVerb::playHaptic, QString()); }));
    };
    const auto centre = [&](const QString& why) {
        offers.append(controlOffer(QStringLiteral("Center ") + map->name + QStringLiteral(" on my location"), why, u"scope",
                                   ActionVerbGroup::feedback, [map] {
                                       return StepBuilders::stepOnWithOption(map, ActionVerb::centerMap,
                                                                             QStringLiteral("My location"));
                                   }));
    };
    switch (c.trigger) {
    case ActionTrigger::rowSelected:
        // A tapped pin is treated like a selected row: if the map's table leads to a detail
        // screen, that offer comes first.
        if (auto detail = StepSuggestions::detailOffer(map, kv::boundTable(*map), c.project, c.screen))
            offers.append(*detail);
        zoom();
        offers.append(controlOffer(QStringLiteral("Open directions to the tapped pin"), QString(),
                                   u"arrow.triangle.turn.up.right.diamond", ActionVerbGroup::system, [map] {
                                       return StepBuilders::stepOnWithOption(map, ActionVerb::openDirections,
                                                                             QStringLiteral("Driving"));
                                   }));
        distance();
        offers.append(controlOffer(QStringLiteral("Remove the tapped pin"), QString(), u"mappin.slash",
                                   ActionVerbGroup::data, [map] { return StepBuilders::removeSelectedPin(map); }));
        break;
    case ActionTrigger::rowMoved:
        // With nothing to write the address into, moving a pin leaves only the buzz.
        if (readout)
            offers.append(controlOffer(QStringLiteral("Put the moved pin's address into ") + readout->name, QString(),
                                       u"magnifyingglass.circle", ActionVerbGroup::data, [readout, map] {
                                           return StepBuilders::stepOnReadingText(readout, map, ActionVerb::lookUpPlace,
                                                                                  QStringLiteral("Address"));
                                       }));
        buzz();
        break;
    case ActionTrigger::mapTapped:
    case ActionTrigger::mapHeld:
        // Tapping and holding share one case. Only the word in the title differs; the step that
        // gets built is the same.
        offers.append(StepSuggestions::dropPinOffer(
            map, c.trigger == ActionTrigger::mapTapped ? QStringLiteral("tapped") : QStringLiteral("held")));
        // The address goes into a text field only, so a screen with labels alone does not get this
        // offer although it has a readout.
        if (!c.textFields.isEmpty()) {
            const ControlObject field = c.textFields.first();
            offers.append(controlOffer(QStringLiteral("Put the tapped place's address into ") + field->name, QString(),
                                       u"magnifyingglass.circle", ActionVerbGroup::data, [field, map] {
                                           return StepBuilders::stepOnReadingText(field, map, ActionVerb::lookUpPlace,
                                                                                  QStringLiteral("Address"));
                                       }));
        }
        zoom();
        break;
    case ActionTrigger::locationChanged:
        distance();
        centre(QString());
        // The 200 m in this title repeats the number set in watchSelectedPin. Changing one without
        // the other would make the title untrue.
        offers.append(controlOffer(QStringLiteral("Fire Near a Pin within 200 m of the selected pin"), QString(),
                                   u"circle.dashed", ActionVerbGroup::feedback,
                                   [map] { return StepBuilders::watchSelectedPin(map); }));
        break;
    case ActionTrigger::regionChanged:
        offers.append(controlOffer(QStringLiteral("Search cafés around what the map shows"),
                                   QStringLiteral("Every find is a pin; change the word on the card"),
                                   u"magnifyingglass.circle.fill", ActionVerbGroup::data,
                                   [map] { return StepBuilders::searchCafes(map); }));
        offers.append(controlOffer(QStringLiteral("Remove every pin"), QString(), u"mappin.slash", ActionVerbGroup::data,
                                   [map] {
                                       return StepBuilders::stepOnWithOption(map, ActionVerb::removePins,
                                                                             QStringLiteral("All pins"));
                                   }));
        break;
    case ActionTrigger::nearby:
        offers.append(controlOffer(QStringLiteral("Show a message: you are near the pin"), QString(), u"bubble.left",
                                   ActionVerbGroup::feedback, [] { return StepBuilders::nearPinMessage(); }));
        buzz();
        distance();
        break;
    case ActionTrigger::appears: {
        // Only this call gives a reason under the title; the other uses of `centre` pass an empty
        // one.
        centre(QStringLiteral("Asks for the location the first time"));
        offers.append(controlOffer(QStringLiteral("Set a pin where the phone is"), QString(), u"mappin.and.ellipse",
                                   ActionVerbGroup::data, [map] { return StepBuilders::dropPinAtPhone(map); }));
        offers.append(controlOffer(QStringLiteral("Follow the phone on ") + map->name, QString(), u"location.north.line",
                                   ActionVerbGroup::feedback, [map] {
                                       return StepBuilders::stepOnWithOption(map, ActionVerb::followMe, QStringLiteral("On"));
                                   }));
        // A map bound to a table gets five offers on appearing, an unbound one four, since only
        // this offer depends on the table.
        if (const auto bound = kv::boundTable(*map))
            offers.append(controlOffer(QStringLiteral("Load the rows of ") + *bound + QStringLiteral(" into ") + map->name,
                                       QString(), u"arrow.down.doc", ActionVerbGroup::data, [map, bound] {
                                           return StepBuilders::stepOnTable(map, bound, ActionVerb::loadRecords);
                                       }));
        offers.append(controlOffer(QStringLiteral("Take in every pin"), QString(), u"arrow.up.left.and.arrow.down.right",
                                   ActionVerbGroup::feedback, [map] {
                                       return StepBuilders::stepOnWithOption(map, ActionVerb::centerMap,
                                                                             QStringLiteral("All pins"));
                                   }));
        break;
    }
    default:
        // For every trigger without a case of its own, centring on the phone's location is the
        // single offer.
        centre(QString());
        break;
    }
}

// Handles two triggers on the chart: a selected bar may open its detail screen, and a moved bar
// may write its dates back. The second needs a bound table, because there is otherwise nothing to
// write to.
void appendGanttFamily(const SuggestionContext& c, ControlOffers& offers)
{
    const auto chart = c.object;
    const auto bound = kv::boundTable(*chart);
    if (c.trigger == ActionTrigger::rowSelected) {
        if (auto detail = StepSuggestions::detailOffer(chart, bound, c.project, c.screen)) offers.append(*detail);
    } else if (c.trigger == ActionTrigger::rowMoved && bound) {
        offers.append(controlOffer(QStringLiteral("Write the moved bar's dates back into ") + *bound, QString(),
                                   u"square.and.arrow.down", ActionVerbGroup::data, [chart, bound] {
                                       return StepBuilders::stepOnTable(chart, bound, ActionVerb::updateRecord);
                                   }));
    }
}

// Makes one offer, to show in the first list only the rows of the picked day. It needs a list, a
// known table behind it and a column that holds dates, and leaves silently when one is missing.
void appendDatePickerFamily(const SuggestionContext& c, ControlOffers& offers)
{
    if (c.listBoxes.isEmpty()) return;
    const auto list = c.listBoxes.first();
    if (!list->boundTable) return;
    const auto table = StepSuggestions::tableNamed(*list->boundTable, c.project);
    if (!table) return;
    std::optional<QString> column;
    // A column typed as a date wins over one that is merely named like a date, wherever the two
    // stand in the table.
    if (const auto date = StepSuggestions::firstDateColumn(table->columns))
        column = date->name;
    else
        column = StepSuggestions::firstDateLikeName(table->columnNames());
    // Without a date column the filter would have nothing to compare the picked day with.
    if (!column) return;
    const ControlObject shown = list;
    const auto picker = c.object;
    offers.append(controlOffer(QStringLiteral("Show in ") + list->name + QStringLiteral(" only rows whose ") + *column
                                   + QStringLiteral(" is this day"),
                               QString(), u"calendar", ActionVerbGroup::data, [shown, t = *table, picker, name = *column] {
                                   return StepBuilders::filterListByField(shown, t, picker, name);
                               }));
}

} // namespace

// Sends the object to its family. The result tells whether the kind is handled here, not whether
// an offer was added: a slider on a screen without labels returns true and leaves the list as it
// was. The object of the context must not be null, as its kind is read straight away.
bool appendControlOffers(const SuggestionContext& c, QList<StepOffer>& offers)
{
    switch (c.object->kind()) {
    case ObjectKind::switchControl:
        appendSwitchFamily(c, offers);
        return true;
    case ObjectKind::picker:
        appendPickerFamily(c, offers);
        return true;
    case ObjectKind::datePicker:
        appendDatePickerFamily(c, offers);
        return true;
    case ObjectKind::slider:
        // The value needs a label to be shown in; a text field is not considered.
        if (!c.labels.isEmpty()) {
            const auto label = c.labels.first();
            const auto slider = c.object;
            offers.append(controlOffer(QStringLiteral("Show the value in ") + label->name, QString(), u"textformat",
                                       ActionVerbGroup::feedback, [label, slider] {
                                           return StepBuilders::stepOnReadingValue(label, slider, ValueRef::Property::value,
                                                                                   ActionVerb::setText, QStringLiteral("{}"));
                                       }));
        }
        return true;
    // Offered whatever the trigger is, since the image view itself is both the object and the
    // target.
    case ObjectKind::imageView: {
        const auto image = c.object;
        offers.append(controlOffer(QStringLiteral("Pick a photo into ") + image->name, QString(), u"photo",
                                   ActionVerbGroup::system,
                                   [image] { return StepBuilders::stepOn(image, ActionVerb::pickPhoto); }));
        return true;
    }
    case ObjectKind::map:
        appendMapFamily(c, offers);
        return true;
    case ObjectKind::gantt:
        appendGanttFamily(c, offers);
        return true;
    case ObjectKind::model:
        appendModelFamily(c, offers);
        return true;
    case ObjectKind::camera:
        appendCameraFamily(c, offers);
        return true;
    case ObjectKind::document:
        appendDocumentFamily(c, offers);
        return true;
    default:
        // The list is untouched at this point, so a caller can still add its own offers for the
        // kind.
        return false;
    }
}

// Finds the field a switch could show or enable: the first one that is neither this switch, nor
// another switch, nor a label. From a label, a switch and a text field it returns the text field;
// null means there is none.
StepSuggestions::ObjectPtr StepSuggestions::fieldForSwitch(const QList<ObjectPtr>& fields,
                                                           const KelvasterObject& theSwitch)
{
    for (const auto& field : fields)
        if (field.get() != &theSwitch && field->kind() != ObjectKind::switchControl && field->kind() != ObjectKind::label)
            return field;
    return nullptr;
}

// Compares exactly, with case, so "name" counts as another column than "Name". Callers should pass
// the spelling the table uses.
std::optional<QString> StepSuggestions::firstOtherColumn(const QStringList& columns, const QString& name)
{
    for (const auto& column : columns)
        if (column != name) return column;
    return std::nullopt;
}

// Returns the first table with at least two columns, skipping the one named by `cameraTable` if
// there is a name. The lower bound of two is what lets the camera family and lookupRecognised use
// the second column.
std::optional<DatabaseTable> StepSuggestions::firstOtherMultiColumnTable(const QList<DatabaseTable>& tables,
                                                                         const std::optional<QString>& cameraTable)
{
    for (const auto& table : tables)
        if (table.columnNames().size() >= 2 && (!cameraTable || table.name != *cameraTable)) return table;
    return std::nullopt;
}

// Goes by the declared type alone; names are left to firstDateLikeName.
std::optional<DatabaseColumn> StepSuggestions::firstDateColumn(const QList<DatabaseColumn>& columns)
{
    for (const auto& column : columns)
        if (column.type == ColumnType::date) return column;
    return std::nullopt;
}

// Used when no column is typed as a date. It lowers each name for the test but returns the
// original, so "Startdatum" is found through "datum" and handed back with its capital.
std::optional<QString> StepSuggestions::firstDateLikeName(const QStringList& names)
{
    for (const auto& name : names) {
        const auto lower = name.toLower();
        if (lower.contains(u"date") || lower.contains(u"datum")) return name;
    }
    return std::nullopt;
}

// The word goes into the title only and does not reach the step, so any trigger that passes
// another word still builds the same pin.
StepOffer StepSuggestions::dropPinOffer(const ObjectPtr& map, const QString& word)
{
    return controlOffer(QStringLiteral("Set a pin where the map was ") + word, QString(), u"mappin.and.ellipse",
                        ActionVerbGroup::data, [map] { return StepBuilders::dropPinAtTouch(map); });
}

// The readout must not be null, because its name goes into the title here. The builder below would
// accept a null.
StepOffer StepSuggestions::distanceToPinOffer(const ObjectPtr& readout, const ObjectPtr& map)
{
    return controlOffer(QStringLiteral("Put the distance to the pin into ") + readout->name, QString(), u"ruler",
                        ActionVerbGroup::system, [readout, map] { return StepBuilders::distanceToPin(readout, map); });
}

// The setting is addressed by name and the switch is only the source of the value, so the step has
// no target object. With a null switch the step is still returned, without a value to read.
StepBuilders::Steps StepBuilders::rememberSwitch(const ObjectPtr& theSwitch, const QString& preference)
{
    auto step = ActionRule::make(ActionVerb::setSetting);
    step->targetPreference = preference;
    if (theSwitch) step->valueRef = readingOf(*theSwitch, ValueRef::Property::value);
    return {step};
}

// Builds a single lookup: `key` is the column searched, `result` the column whose value goes into
// the field.
StepBuilders::Steps StepBuilders::lookupPicked(const ObjectPtr& field, const DatabaseTable& table, const ObjectPtr& picker,
                                               const QString& key, const QString& result)
{
    auto step = ActionRule::make(ActionVerb::lookupValue);
    step->targetObjectID = controlIdOf(field);
    step->targetTable = table.name;
    // Reads the picker's text, not its value, so the lookup compares what the user sees with the
    // key column.
    if (picker) step->valueRef = readingOf(*picker, ValueRef::Property::text);
    step->columnName = key;
    step->resultColumn = result;
    return {step};
}

// Like lookupPicked, but with fixed columns: the first is searched and the second delivers the
// result.
StepBuilders::Steps StepBuilders::lookupRecognised(const ObjectPtr& target, const DatabaseTable& table,
                                                   const ObjectPtr& camera)
{
    auto step = ActionRule::make(ActionVerb::lookupValue);
    step->targetObjectID = controlIdOf(target);
    step->targetTable = table.name;
    if (camera) {
        // The camera's reading is a cell, which needs a column name besides the object, so "Value"
        // is set before the reference is stored.
        auto ref = readingOf(*camera, ValueRef::Property::cell);
        ref.column = QStringLiteral("Value");
        step->valueRef = ref;
    }
    const auto columns = table.columnNames();
    // The sizes are checked because at() must not go past the end. A table with one column gives a
    // step that has a search column but no result column.
    if (columns.size() > 0) step->columnName = columns.at(0);
    if (columns.size() > 1) step->resultColumn = columns.at(1);
    return {step};
}

StepBuilders::Steps StepBuilders::modelPartsView(const ObjectPtr& model, ActionVerb verb, const QString& view)
{
    // Returns two steps on the same model, and the order matters: the parts are shown or hidden
    // first, then the view is set to suit what is left. The first step passes a null option so
    // that only the second carries the view name.
    return {controlStep(verb, model, QString()), controlStep(ActionVerb::setModelView, model, view)};
}

// Sets the label's text from a cell of the model. The column is filled in after readingOf, which
// is given only the object and the kind of reading.
StepBuilders::Steps StepBuilders::putTappedPart(const ObjectPtr& label, const ObjectPtr& model, const QString& column)
{
    auto step = controlStep(ActionVerb::setText, label, QString());
    if (model) {
        auto ref = readingOf(*model, ValueRef::Property::cell);
        ref.column = column;
        step->valueRef = ref;
    }
    return {step};
}

// The option says where the pin goes and stringValue carries the text "New place". The map is the
// target of the step.
StepBuilders::Steps StepBuilders::dropPinAtTouch(const ObjectPtr& map)
{
    auto step = controlStep(ActionVerb::addPin, map, QStringLiteral("Where the map was tapped"));
    step->stringValue = QStringLiteral("New place");
    return {step};
}

// The target is the object that shows the distance and the map is the source, the reverse of the
// other map steps here, where the map is the target.
StepBuilders::Steps StepBuilders::distanceToPin(const ObjectPtr& target, const ObjectPtr& map)
{
    auto step = controlStep(ActionVerb::distanceTo, target, QStringLiteral("As read"));
    step->sourceObjectID = controlIdOf(map);
    return {step};
}

// Uses the same verb as dropPinAtTouch; only the option moves the pin to the phone. The words "My
// location" appear twice for two purposes, once as the option and once as the pin's text.
StepBuilders::Steps StepBuilders::dropPinAtPhone(const ObjectPtr& map)
{
    auto step = controlStep(ActionVerb::addPin, map, QStringLiteral("My location"));
    step->stringValue = QStringLiteral("My location");
    return {step};
}

// Shares its verb with the offer to remove every pin; the option alone limits it to the selected
// one, so dropping the option would change what is removed.
StepBuilders::Steps StepBuilders::removeSelectedPin(const ObjectPtr& map)
{
    return {controlStep(ActionVerb::removePins, map, QStringLiteral("The selected pin"))};
}

// Sets up a place search on the map, with the word to look for in stringValue. The title of the
// offer names cafés, so word and title belong together.
StepBuilders::Steps StepBuilders::searchCafes(const ObjectPtr& map)
{
    auto step = controlStep(ActionVerb::searchPlaces, map, QStringLiteral("Around the map's centre"));
    step->stringValue = QStringLiteral("Café");
    step->numberValue = 2000;
    return {step};
}

// Watches the surroundings of the selected pin. The number has to agree with the 200 m promised in
// the title of the offer made in the map family.
StepBuilders::Steps StepBuilders::watchSelectedPin(const ObjectPtr& map)
{
    auto step = controlStep(ActionVerb::watchRadius, map, QStringLiteral("Around the selected pin"));
    step->numberValue = 200;
    return {step};
}

// Takes no object: the message is fixed text and does not name the pin.
StepBuilders::Steps StepBuilders::nearPinMessage()
{
    return stepWithText(ActionVerb::showAlert, QStringLiteral("You are near the pin."));
}

} // namespace kv
