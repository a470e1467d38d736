/*
 * Works out which steps to suggest for one object and one trigger. The main entry collects what
 * the screen and project contain into a SuggestionContext, hands it to one append function chosen
 * by the kind of the object, and then drops repeats and cuts the list to six. Because of that cut,
 * the order in which the append functions add offers is their ranking. The search for a next step
 * runs the same path and builds the steps of the leading offers to compare their verbs. Makers
 * capture single values rather than the context, which is a local that ends with the call.
 */
#include "core/authoring/suggestions/StepSuggestions.h"

#include "core/authoring/suggestions/StepBuilders.h"
#include "core/authoring/suggestions/SuggestionContext.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KMap.h"

namespace kv {

namespace {

using Offers = QList<StepOffer>;
using ObjectPtr = StepSuggestions::ObjectPtr;

// Each handled trigger has its own case. For the rest nothing is added, and the caller then falls
// back to its message offer.
void appendAppOffers(const SuggestionContext& c, Offers& offers)
{
    const auto outside = StepSuggestions::outsideTables(c.tables);
    // Returns a maker for the given object. The shared pointer is held by value, and the binding
    // is read when the maker runs, so a table bound in the meantime is the one loaded.
    const auto loadStep = [](const ObjectPtr& object) {
        return [object] { return StepBuilders::stepOnTable(object, StepSuggestions::boundTable(*object), ActionVerb::loadRecords); };
    };
    switch (c.trigger) {
    case ActionTrigger::launched: {
        const auto objects = StepSuggestions::objectsShowingOutsideTables(c.project.screens, outside);
        if (!objects.isEmpty()) {
            // At launch one load is offered, for the first object found; coming back to the app
            // offers up to two.
            const auto& object = objects.first();
            offers.append(StepOffer::build(QStringLiteral("Load ") + object->name + QStringLiteral(" as the app starts"),
                                           QStringLiteral("A screen bound to a file or the web opens empty until something loads it."),
                                           QStringLiteral("arrow.down.circle"), ActionVerbGroup::data, loadStep(object)));
        }
        break;
    }
    case ActionTrigger::putAway: {
        const auto table = StepSuggestions::formTable(c.textFields, c.tables);
        // Both tests are needed: a table to save into, and at least one field on this screen with
        // something to keep.
        if (table && !c.textFields.isEmpty())
            offers.append(StepOffer::build(QStringLiteral("Keep what is typed in ") + table->name,
                                           QStringLiteral("Put Away always arrives, and early — Ended does not."),
                                           QStringLiteral("tray.and.arrow.down"), ActionVerbGroup::data,
                                           [name = table->name] {
                                               // A save alone, with no clearing or closing, since
                                               // the user may return to the same form. Only the
                                               // table's name is captured, not the table.
                                               auto step = ActionRule::make(ActionVerb::saveRecord);
                                               step->targetTable = name;
                                               return QList<ActionRulePtr>{step};
                                           }));
        break;
    }
    case ActionTrigger::cameBack: {
        const auto objects = StepSuggestions::objectsShowingOutsideTables(c.project.screens, outside);
        // mid copes with a shorter list, so one object gives one offer and none gives none.
        for (const auto& object : objects.mid(0, 2))
            offers.append(StepOffer::build(QStringLiteral("Load ") + object->name + QStringLiteral(" again"),
                                           QStringLiteral("It came from somewhere else and may have moved on while the app was away."),
                                           QStringLiteral("arrow.clockwise"), ActionVerbGroup::data, loadStep(object)));
        break;
    }
    case ActionTrigger::networkChanged: {
        // The maker needs the project later, so it takes a pointer. This holds only while
        // c.project refers to the caller's project and not to a copy inside the context.
        const KelvasterProject* project = &c.project;
        offers.append(StepOffer::build(
            QStringLiteral("Say so when the network is gone"),
            QStringLiteral("Only when it changes — what it is at the start is a fact Launched can ask."),
            QStringLiteral("wifi.slash"), ActionVerbGroup::feedback, [project] {
                auto step = ActionRule::make(ActionVerb::showAlert);
                step->stringValue = QStringLiteral("No network — showing what was last loaded.");
                std::optional<QUuid> app;
                if (project->app) app = project->app->id;
                // The trigger fires on a change in either direction, so the step is tied to
                // "Online" being off; without the condition the alert would also appear when the
                // network returns. If the project has no app object, the condition carries an
                // empty id.
                step->condition = std::make_shared<ActionCondition>(app, ActionCondition::Test::isOff, QString(),
                                                                    QStringLiteral("Online"));
                return QList<ActionRulePtr>{step};
            }));
        break;
    }
    default:
        break;
    }
}

// Loading and deleting both need a table, so an unbound list gets neither offer.
void appendRecordOffers(const SuggestionContext& c, const StepSuggestions::ListBoxPtr& list, Offers& offers)
{
    if (!list->boundTable) return;
    const QString table = *list->boundTable;
    offers.append(StepOffer::build(QStringLiteral("Load the rows of ") + table + QStringLiteral(" into ") + list->name,
                                   QString(), QStringLiteral("arrow.down.doc"), ActionVerbGroup::data, [list, table] {
                                       return StepBuilders::stepOnTable(list, table, ActionVerb::loadRecords);
                                   }));
    offers.append(StepSuggestions::deleteRecordOffer(list, table, c.listBoxes, c.isSheet));
}

void appendListOffers(const SuggestionContext& c, Offers& offers)
{
    // The cast is unchecked and relies on the switch in offers(), which sends only the listBox
    // kind here.
    const auto list = std::static_pointer_cast<KListBox>(c.object);
    if (c.trigger == ActionTrigger::rowSelected) {
        // The binding is passed on even when empty; detailOffer decides whether there is an offer
        // at all.
        if (auto detail = StepSuggestions::detailOffer(list, list->boundTable, c.project, c.screen))
            offers.append(*detail);
        if (!c.textFields.isEmpty()) {
            const auto screen = c.screen;
            offers.append(StepOffer::build(QStringLiteral("Fill this screen's fields from the tapped row"), QString(),
                                           QStringLiteral("arrow.down.doc"), ActionVerbGroup::data, [list, screen] {
                                               return StepBuilders::fillFormFromList(list, screen);
                                           }));
        }
        // The row offers.
        std::optional<QUuid> screenID;
        // The screen may be null. The id then stays empty and the variables are asked for without
        // a screen.
        if (c.screen) screenID = c.screen->id;
        const auto variables = ProjectVariable::visible(screenID, std::nullopt, c.project.variables);
        // The offers below need the bound table. Leaving here also skips appendRecordOffers at the
        // end, which adds nothing for an unbound list.
        if (!list->boundTable) return;
        const QString bound = *list->boundTable;
        if (!variables.isEmpty()) {
            const auto table = StepSuggestions::firstTableNamed(c.tables, bound);
            // The columns are tested before first() is called, which must not be used on an empty
            // list.
            if (table && !table->columnNames().isEmpty()) {
                // The first visible variable and the first column are taken. With a variable
                // LastClient and a table whose first column is Name, the title reads "Remember the
                // tapped row's Name in LastClient".
                const auto variable = variables.first();
                const auto column = table->columnNames().first();
                offers.append(StepOffer::build(QStringLiteral("Remember the tapped row's ") + column + QStringLiteral(" in ")
                                                   + variable.name,
                                               QStringLiteral("So a later step, or another screen, knows which row this was."),
                                               QStringLiteral("shippingbox"), ActionVerbGroup::data, [variable, list, column] {
                                                   return StepBuilders::rememberTappedRow(variable, list, column);
                                               }));
            }
        }
        // If childTable gives Invoices for a list bound to Clients, the loop looks for another
        // list box on this screen bound to Invoices and takes the first. The tapped list is left
        // out so that it does not replace its own rows. Without such a list there is nowhere to
        // show the rows, and no offer is made.
        if (const auto child = StepSuggestions::childTable(c.tables, bound)) {
            StepSuggestions::ListBoxPtr related;
            for (const auto& each : c.listBoxes)
                if (each != list && each->boundTable == child->name) {
                    related = each;
                    break;
                }
            if (related)
                offers.append(StepOffer::build(QStringLiteral("Load the ") + child->name
                                                   + QStringLiteral(" rows that belong to the tapped ") + bound
                                                   + QStringLiteral(" row into ") + related->name,
                                               QString(), QStringLiteral("arrow.down.doc.fill"), ActionVerbGroup::data,
                                               [related, list, table = *child] {
                                                   return StepBuilders::loadRelated(related, list, table);
                                               }));
        }
    } else if (c.trigger == ActionTrigger::headerTapped) {
        offers.append(StepOffer::build(QStringLiteral("Sort ") + list->name + QStringLiteral(" by the tapped heading"),
                                       QStringLiteral("Sorting by a heading is what a table is"),
                                       QStringLiteral("arrow.up.arrow.down"), ActionVerbGroup::data,
                                       [list] { return StepBuilders::stepOn(list, ActionVerb::sortList); }));
    }
    // Comes after the offers for the trigger, so those keep the better places when the list is cut
    // to six.
    appendRecordOffers(c, list, offers);
}

void appendTextFieldOffers(const SuggestionContext& c, Offers& offers)
{
    // Text areas arrive here as well as text fields, so objects of both kinds must be KTextField
    // for this unchecked cast to hold.
    const auto field = std::static_pointer_cast<KTextField>(c.object);
    if (!c.listBoxes.isEmpty()) {
        const auto list = c.listBoxes.first();
        if (list->boundTable) {
            // A list can name a table that the project does not have; the search offer is then
            // left out.
            if (const auto table = StepSuggestions::tableNamed(*list->boundTable, c.project)) {
                const auto columns = table->columnNames();
                // A table without columns still gets an offer, with "Name" standing in for the
                // column in both the title and the step.
                const QString column = columns.isEmpty() ? QStringLiteral("Name") : columns.first();
                offers.append(StepOffer::build(
                    QStringLiteral("Show in ") + list->name + QStringLiteral(" only rows whose ") + column
                        + QStringLiteral(" contains this text"),
                    field->isSearch ? QStringLiteral("A search field above a list")
                                    : QStringLiteral("A field above a list is a search"),
                    QStringLiteral("line.3.horizontal.decrease"), ActionVerbGroup::data,
                    [list, table = *table, field, column] {
                        return StepBuilders::filterListByField(list, table, field, column);
                    }));
            }
        }
    }
    if (const auto table = StepSuggestions::firstMultiColumnTable(c.tables)) {
        const auto columns = table->columnNames();
        // The result goes into another text field so that the text being looked up is not
        // overwritten. If this is the only one, it serves as both source and target.
        StepSuggestions::ObjectPtr target = StepSuggestions::firstOther(c.textFields, field);
        if (!target) target = field;
        // at(1) depends on firstMultiColumnTable returning a table with at least two columns.
        const QString key = columns.at(0), result = columns.at(1), name = table->name;
        offers.append(StepOffer::build(QStringLiteral("Find the ") + name + QStringLiteral(" row whose ") + key
                                           + QStringLiteral(" is this text and put its ") + result + QStringLiteral(" into ")
                                           + target->name,
                                       QString(), QStringLiteral("text.magnifyingglass"), ActionVerbGroup::data,
                                       [target, field, name, key, result] {
                                           auto step = ActionRule::make(ActionVerb::lookupValue);
                                           step->targetObjectID = target->id;
                                           step->targetTable = name;
                                           step->columnName = key;
                                           step->resultColumn = result;
                                           step->valueRef = StepBuilders::readingOf(*field, ValueRef::Property::text);
                                           return QList<ActionRulePtr>{step};
                                       }));
    }
    // Three fields are needed so that the result has a place apart from the two factors, and the
    // last field gets no offer to work itself out from its own steps. With Quantity, Rate and
    // Total, the steps of Quantity or Rate offer to put "Quantity * Rate" into Total.
    if (c.textFields.size() >= 3 && c.textFields.last() != field) {
        const auto last = c.textFields.last();
        // Both labels are read by position, so fieldLabels has to return one entry for each of the
        // two fields. The title shows them joined by "×", while the formula uses "*".
        const auto labels = StepSuggestions::fieldLabels(c.textFields.mid(0, 2));
        const auto a = labels.at(0), b = labels.at(1);
        offers.append(StepOffer::build(QStringLiteral("Work ") + last->name + QStringLiteral(" out as ") + a
                                           + QStringLiteral(" × ") + b,
                                       QString(), QStringLiteral("function"), ActionVerbGroup::data, [last, a, b] {
                                           auto step = ActionRule::make(ActionVerb::calculate);
                                           step->targetObjectID = last->id;
                                           step->stringValue = a + QStringLiteral(" * ") + b;
                                           return QList<ActionRulePtr>{step};
                                       }));
    }
    // Added without a condition, so a text field has at least one offer before repeats are
    // dropped.
    offers.append(StepOffer::build(QStringLiteral("Put my location into ") + field->name, QString(),
                                   QStringLiteral("location"), ActionVerbGroup::system, [field] {
                                       return StepBuilders::stepOnWithOption(field, ActionVerb::useLocation,
                                                                             QStringLiteral("Coordinates"));
                                   }));
}

// Closing a screen, and opening or showing it, are the two cases handled; other triggers add
// nothing. The offers for an opening screen run from loading data to handling the fields, and a
// full screen uses up the six places early. With one bound list, one label, two text fields and a
// first table of two columns, the places go to one load, one row count, two texts, one fill and
// one lookup; the branch, the clearing and the map are cut unless a repeat drops out.
void appendScreenOffers(const SuggestionContext& c, Offers& offers)
{
    if (c.trigger == ActionTrigger::disappears) {
        if (!c.textFields.isEmpty())
            offers.append(StepOffer::build(QStringLiteral("Clear every field when the screen closes"), QString(),
                                           QStringLiteral("eraser"), ActionVerbGroup::feedback,
                                           [] { return StepBuilders::clearForm(); }));
        // Returns so that a closing screen is not offered loads or fills that nobody would see.
        return;
    }
    if (c.trigger != ActionTrigger::opening && c.trigger != ActionTrigger::appears) return;
    for (const auto& object : c.boundObjects) {
        const auto name = StepSuggestions::boundTable(*object);
        if (!name) continue;
        const auto table = c.project.schema.table(*name);
        // Affects only the reason shown to the user; the load step is the same for either kind of
        // source.
        const bool isLocal = table && table->source.kind == TableSource::Kind::local;
        offers.append(StepOffer::build(QStringLiteral("Load the rows of ") + *name + QStringLiteral(" into ") + object->name,
                                       isLocal ? QStringLiteral("So the list shows what was saved since")
                                               : *name + QStringLiteral(" comes from a file or the web; nothing shows until it is loaded"),
                                       QStringLiteral("arrow.down.doc"), ActionVerbGroup::data, [object, name] {
                                           return StepBuilders::stepOnTable(object, name, ActionVerb::loadRecords);
                                       }));
    }
    if (!c.labels.isEmpty() && !c.listBoxes.isEmpty()) {
        const auto label = c.labels.first();
        const StepSuggestions::ObjectPtr list = c.listBoxes.first();
        offers.append(StepOffer::build(QStringLiteral("Set ") + label->name + QStringLiteral(" to how many rows ")
                                           + list->name + QStringLiteral(" has"),
                                       QString(), QStringLiteral("textformat"), ActionVerbGroup::feedback, [label, list] {
                                           // The label's text is built from the list's row count
                                           // and the pattern "{} rows".
                                           return StepBuilders::stepOnReadingValue(label, list, ValueRef::Property::rowCount,
                                                                                   ActionVerb::setText,
                                                                                   QStringLiteral("{} rows"));
                                       }));
    }
    // Capped at two so that a long form does not crowd out the offers below.
    for (const auto& field : c.textFields.mid(0, 2)) {
        // The caption names the field, the placeholder stands in for an empty caption, and with
        // both empty the offer gives no reason.
        const QString subject = field->caption.isEmpty() ? field->placeholder : field->caption;
        const StepSuggestions::ObjectPtr target = field;
        offers.append(StepOffer::build(QStringLiteral("Put a text into ") + field->name,
                                       subject.isEmpty() ? QString() : QStringLiteral("The field for ") + subject,
                                       QStringLiteral("textformat"), ActionVerbGroup::feedback,
                                       [target] { return StepBuilders::stepOn(target, ActionVerb::setText); }));
    }
    // A list box on this screen comes first, then the first one found on any screen. The second
    // choice matters for a detail screen, which often has no list of its own and is filled from
    // the row picked elsewhere.
    StepSuggestions::ObjectPtr picked;
    if (!c.listBoxes.isEmpty())
        picked = c.listBoxes.first();
    else if (const auto all = StepSuggestions::listBoxObjects(StepSuggestions::allFormFields(c.project.screens));
             !all.isEmpty())
        picked = all.first();
    if (picked && !c.textFields.isEmpty()) {
        const StepSuggestions::ObjectPtr screen = c.screen;
        offers.append(StepOffer::build(QStringLiteral("Fill this screen's fields from the row picked in ") + picked->name,
                                       QStringLiteral("What makes a detail screen a detail screen"),
                                       QStringLiteral("arrow.down.doc"), ActionVerbGroup::data,
                                       [picked, screen] { return StepBuilders::fillFormFromList(picked, screen); }));
    }
    // Only the first table is considered, and it needs two columns: one to search by and one to
    // take the value from. The table is copied into the maker.
    if (!c.tables.isEmpty() && !c.textFields.isEmpty() && c.tables.first().columnNames().size() >= 2) {
        const auto table = c.tables.first();
        const StepSuggestions::ObjectPtr field = c.textFields.last();
        offers.append(StepOffer::build(QStringLiteral("Look a value up in ") + table.name + QStringLiteral(" and put it into ")
                                           + field->name,
                                       QString(), QStringLiteral("text.magnifyingglass"), ActionVerbGroup::data,
                                       [field, table] { return StepBuilders::lookUpIntoField(field, table); }));
    }
    // A field marked as required is the best one to test for emptiness; otherwise the first text
    // field is used. Without text fields there is no branch offer.
    StepSuggestions::ObjectPtr required = StepSuggestions::firstRequiredField(c.textFields);
    if (!required && !c.textFields.isEmpty()) required = c.textFields.first();
    if (required)
        offers.append(StepOffer::build(QStringLiteral("If ") + required->name + QStringLiteral(" is empty …"),
                                       QStringLiteral("Two ways on: the steps under yes, the ones under no"),
                                       QStringLiteral("arrow.triangle.branch"), ActionVerbGroup::flow,
                                       [required] { return StepBuilders::branchOnEmpty(required); }));
    if (!c.textFields.isEmpty())
        offers.append(StepOffer::build(QStringLiteral("Clear every field on this screen"), QString(),
                                       QStringLiteral("eraser"), ActionVerbGroup::feedback,
                                       [] { return StepBuilders::clearForm(); }));
    if (c.screen) {
        if (const StepSuggestions::ObjectPtr map = StepSuggestions::firstMap(c.formFields))
            offers.append(StepOffer::build(QStringLiteral("Center ") + map->name + QStringLiteral(" on my location"),
                                           QString(), QStringLiteral("scope"), ActionVerbGroup::feedback, [map] {
                                               return StepBuilders::stepOnWithOption(map, ActionVerb::centerMap,
                                                                                     QStringLiteral("My location"));
                                           }));
    }
}

// Handles the calendar, the photo grid and the canvas, which share the row selection trigger. The
// object is not null here, because offers() returns early when it finds none.
void appendCollectionOffers(const SuggestionContext& c, Offers& offers)
{
    if (c.trigger != ActionTrigger::rowSelected) return;
    if (auto detail = StepSuggestions::detailOffer(c.object, StepSuggestions::boundTable(*c.object), c.project, c.screen))
        offers.append(*detail);
}

} // namespace

StepOffer SuggestionContext::saveFormOffer(const DatabaseTable& table) const
{
    // Only chooses the words of the reason. The maker passes the list boxes on to saveForm instead
    // of this result, so the text and the steps must be kept in agreement. For a sheet with a
    // source list the reason ends in "save · add the row to the list · buzz · clear · close the
    // sheet".
    const bool hasList = StepSuggestions::sourceList(listBoxes, project, screen) != nullptr;
    const KelvasterProject* projectPtr = &project;
    return StepOffer::build(QStringLiteral("Save this form into ") + table.name + QStringLiteral(", then close"),
                            QStringLiteral("The form's fields match ") + table.name + QStringLiteral("'s columns: save · ")
                                + (hasList ? QStringLiteral("add the row to the list · ") : QString())
                                + QStringLiteral("buzz · clear · ")
                                + (isSheet ? QStringLiteral("close the sheet") : QStringLiteral("go back")),
                            QStringLiteral("square.and.arrow.down"), ActionVerbGroup::data,
                            [table, lists = listBoxes, projectPtr, screen = screen, sheet = isSheet] {
                                // Everything but the project is copied into the closure. Capturing
                                // this would leave it pointing at a context that is gone once
                                // offers() returns.
                                return StepBuilders::saveForm(table, lists, *projectPtr, screen, sheet);
                            });
}

// Returns the first of the leading three offers that brings at least one verb the given steps do
// not use yet, or nothing.
std::optional<StepOffer> StepSuggestions::nextOffer(const QList<ActionRulePtr>& steps, const StepOwner& owner,
                                                    const ScreenPtr& screen, const KelvasterProject& project)
{
    // The empty test has to come first, as last() must not be called on an empty list. After a
    // step that ends the flow, a further step would have no use.
    if (steps.isEmpty() || endsFlow(steps.last()->verb)) return std::nullopt;
    QSet<ActionVerb> used;
    // The steps are flattened first so that verbs nested inside branches count as used too.
    for (const auto& step : flattenSteps(steps)) used.insert(step->verb);
    const auto offered = offers(owner, screen, project);
    // Looks no further than the third offer, so a weakly ranked one is not pushed forward. With
    // two offers the bound is two.
    for (qsizetype i = 0; i < std::min<qsizetype>(offered.size(), 3); ++i) {
        // Calling an empty std::function throws, so an offer without a maker is passed over.
        if (!offered[i].make) continue;
        // An offer does not list its verbs, so its steps are built just to read them and then
        // discarded; whoever accepts the offer calls make again.
        const auto made = offered[i].make();
        // One new verb is enough. If only saveRecord is used, an offer of saveRecord and clearForm
        // passes, while one with saveRecord alone is skipped. An offer that makes no steps is
        // skipped as well.
        if (std::any_of(made.begin(), made.end(), [&](const ActionRulePtr& step) { return !used.contains(step->verb); }))
            return offered[i];
    }
    return std::nullopt;
}

// Gives at most six offers, best first. Modules and owners whose object is not in the project get
// an empty list.
QList<StepOffer> StepSuggestions::offers(const StepOwner& owner, const ScreenPtr& screen, const KelvasterProject& project)
{
    if (owner.isModule()) return {};
    const auto object = project.object(owner.id);
    if (!object) return {};

    // The four leading members are set here and the others below. The form fields must be filled
    // first, because the text fields, list boxes, bound objects and labels are all drawn from
    // them.
    SuggestionContext c{project, screen, object, owner.trigger};
    c.formFields = formFieldsOf(screen);
    c.textFields = textFieldObjects(c.formFields);
    c.listBoxes = listBoxObjects(c.formFields);
    c.boundObjects = boundObjects(c.formFields);
    c.labels = labelObjects(c.formFields);
    c.tables = project.schema.tables;
    c.isSheet = isShownAsSheet(project, screen);
    c.buttonWords = buttonWords(*object);
    // Either source is enough: a handler on some screen or a module may be what fills this screen.
    c.isFilledFromRow = handlersFillScreen(project.screens, screen) || modulesFillScreen(project.modules, screen);

    Offers list;
    // Exactly one family of offers is appended for each object. A new kind lands in the default
    // branch until it gets a case of its own.
    switch (object->kind()) {
    case ObjectKind::app:
        appendAppOffers(c, list);
        break;
    case ObjectKind::button:
    case ObjectKind::barButton:
        appendButtonOffers(c, list);
        break;
    case ObjectKind::listBox:
        appendListOffers(c, list);
        break;
    case ObjectKind::textField:
    case ObjectKind::textArea:
        appendTextFieldOffers(c, list);
        break;
    case ObjectKind::calendar:
    case ObjectKind::photoGrid:
    case ObjectKind::canvas:
        appendCollectionOffers(c, list);
        break;
    case ObjectKind::screen:
        appendScreenOffers(c, list);
        break;
    default:
        appendControlOffers(c, list);
        break;
    }

    // Tested before repeats are dropped, so the final list can still be empty when the handler
    // already contains this very message.
    if (list.isEmpty())
        list.append(StepOffer::build(QStringLiteral("Show a message"), QString(), QStringLiteral("bubble.left"),
                                     ActionVerbGroup::feedback,
                                     [] { return StepBuilders::stepWithText(ActionVerb::showAlert, QStringLiteral("Hello.")); }));
    // Only the handler for the same trigger is compared; the same step under another trigger of
    // this object does not hold an offer back.
    QSet<QString> existing;
    if (const auto handler = object->handler(owner.trigger))
        for (const auto& key : stepSignatures(handler->steps)) existing.insert(key);
    // Repeats go before the cut so that later offers can move up. With eight offers, two of them
    // repeats among the first six, six remain; cutting first would leave four.
    return dropRepeats(list, existing).mid(0, 6);
}

} // namespace kv
