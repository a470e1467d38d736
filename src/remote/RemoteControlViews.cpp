/*
 * Describes the open project as JSON, from its whole state down to single objects, flows,
 * variables, modules and areas. The state view is built from screen views, and an object's view
 * from its property view, with one helper turning property values into JSON for both shared and
 * class rows. Ids are looked up in the project as each answer is made, so the answers carry
 * current names. The functions only read the store, and a part that is absent mostly shows as an
 * empty text or list so that its key stays in place.
 */
#include "core/authoring/Narration.h"
#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "remote/RemoteAnswers.h"

#include "analysis/UsageSite.h"
#include "remote/RemoteControl.h"

namespace kv {

namespace {

QJsonArray texts(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

QJsonArray rowsArray(const QList<QStringList>& rows)
{
    QJsonArray array;
    for (const auto& row : rows)
        array.append(texts(row));
    return array;
}

// Keeps the order of the list and any duplicate names. The pointers are followed unchecked, so the
// list must hold no null.
template <class T> QStringList namesOf(const QList<std::shared_ptr<T>>& objects)
{
    QStringList names;
    for (const auto& object : objects)
        names.append(object->name);
    return names;
}

// Empty both when nothing is selected and when the selected id matches no object, so a caller
// cannot tell the two apart.
QString selectionName(const ProjectStore& store)
{
    const auto& id = store.selectedObjectID();
    if (!id) return {};
    const auto& project = *store.project();
    // The app is compared on its own, since the loop below goes only through the objects of the
    // screens.
    if (project.app && project.app->id == *id) return project.app->name;
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            if (object->id == *id) return object->name;
    return {};
}

// A property's value as a script reads it: a whole number as one, a list as a list of texts.
QJsonValue reportedValue(const ObjectProperty& row, const PropertyValue& value)
{
    // The lambda names its return type because the branches return different types, and std::visit
    // needs the same one for every alternative.
    return std::visit(
        [&row](const auto& held) -> QJsonValue {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, double>) {
                // Numbers are held as doubles, and the row says which of them are whole: 12.0 is
                // reported as the integer 12. The cast cuts a fraction off and does not round it,
                // so 12.7 would also read 12.
                if (row.field == PropertyField::wholeNumber) return qint64(held);
                return held;
            } else if constexpr (std::is_same_v<Held, QStringList>) {
                return texts(held);
            } else if constexpr (std::is_same_v<Held, QDate>) {
                // Written as year, month and day with dashes. An invalid date gives an empty text.
                return held.toString(Qt::ISODate);
            } else {
                // Whatever is left must convert to a JSON value by itself. A type added to
                // PropertyValue that does not will fail to compile here until it gets a branch of
                // its own.
                return held;
            }
        },
        value);
}

} // namespace

QJsonObject remote::stateView(const ProjectStore& store)
{
    const auto& project = *store.project();
    QJsonArray screens;
    for (const auto& screen : project.screens)
        screens.append(screenView(*screen, store));
    QJsonArray tables;
    for (const auto& table : project.schema.tables)
        tables.append(QJsonObject{{u"name"_qs, table.name}, {u"columns"_qs, texts(table.columnNames())}});
    // There may be no current screen; the answer then holds an empty name. In the same way, the
    // path is empty for a project without a document URL.
    const KScreenPtr current = store.currentScreen();
    return QJsonObject{
        {u"project"_qs, project.name},
        {u"bundleIdentifier"_qs, project.bundleIdentifier},
        {u"path"_qs, store.documentURL().value_or(QString())},
        {u"mode"_qs, store.isPreviewing() ? u"Preview"_qs : u"Design"_qs},
        {u"device"_qs, displayName(store.deviceSize())},
        {u"currentScreen"_qs, current ? current->name : QString()},
        {u"selection"_qs, selectionName(store)},
        {u"screens"_qs, screens},
        {u"tables"_qs, tables},
    };
}

QJsonObject remote::screenView(const KScreen& screen, const ProjectStore& store)
{
    const auto& project = *store.project();
    // Left buttons come before right ones in a single list, so the answer does not show which side
    // a button is on.
    QStringList barButtons;
    if (screen.navigationBar)
        barButtons = namesOf(screen.navigationBar->leftButtons) + namesOf(screen.navigationBar->rightButtons);
    QStringList fields;
    if (screen.scrollForm)
        for (const auto& field : screen.scrollForm->fields)
            fields.append(field->kindName() + u" "_qs + field->name);
    // The two show flags are reported apart from the bars themselves, so a bar can be named here
    // while its flag is false. In a project without a start screen, isStart is false for every
    // screen.
    return QJsonObject{
        {u"name"_qs, screen.name},
        {u"title"_qs, screen.title},
        {u"showNavigationBar"_qs, screen.showNavigationBar},
        {u"showTabBar"_qs, screen.showTabBar},
        {u"isStart"_qs, project.startScreenID && *project.startScreenID == screen.id},
        {u"navigationBar"_qs, screen.navigationBar ? screen.navigationBar->name : QString()},
        {u"barButtons"_qs, texts(barButtons)},
        {u"tabs"_qs, texts(screen.tabBar ? namesOf(screen.tabBar->items) : QStringList())},
        {u"fields"_qs, texts(fields)},
    };
}

QJsonObject remote::objectView(const KelvasterObject& object, const ProjectStore& store)
{
    // Lists the triggers the object offers, whether or not they have a handler; the handlers that
    // exist are listed further down.
    QJsonArray triggers;
    for (const auto trigger : object.offeredTriggers())
        triggers.append(title(trigger));
    const auto& project = *store.project();
    QJsonObject view{
        {u"name"_qs, object.name},
        {u"kind"_qs, object.kindName()},
        {u"properties"_qs, propertiesView(object, project)},
        {u"triggers"_qs, triggers},
    };
    // Visible and Enabled, which every object has.
    for (const ObjectProperty* row : ObjectProperties::sharedRows())
        if (row->remote != PropertyRemote::none)
            view.insert(row->key, reportedValue(*row, row->reportedIn(project, object)));
    const KScreenPtr screen = project.screenContaining(object.id);
    // Narration needs the screen an object is on, so an object on none is answered without the
    // "screen" and "handlers" keys, where other views would give an empty value.
    if (!screen) return view;
    view.insert(u"screen"_qs, screen->name);
    QJsonArray handlers;
    for (const auto& handler : object.handlers) {
        QJsonArray lines;
        // Only the text of each step is taken. A step's condition is not shown in this view;
        // remote::readout adds it.
        for (const auto& step : Narration::stepsOf(handler->steps, project, *screen))
            lines.append(step.text);
        // The verb is that of the first step alone, with a dash for a handler that has no steps,
        // since there is no first step to ask. The count is taken from the handler's own list, not
        // from the narrated lines.
        handlers.append(QJsonObject{
            {u"trigger"_qs, title(handler->trigger)},
            {u"verb"_qs, handler->steps.isEmpty() ? u"—"_qs : title(handler->steps.first()->verb)},
            {u"steps"_qs, qint64(handler->steps.size())},
            {u"readout"_qs, lines},
        });
    }
    view.insert(u"handlers"_qs, handlers);
    return view;
}

// Rows marked as not remote are left out here, so a property reaches scripts only if its row
// allows it. The extra keys are inserted after the rows and would replace a row of the same name.
// Each cast relies on the kind check in front of it.
QJsonObject remote::propertiesView(const KelvasterObject& object, const KelvasterProject& project)
{
    QJsonObject view;
    for (const ObjectProperty* row : ObjectProperties::classRows(object))
        if (row->remote != PropertyRemote::none)
            view.insert(row->key, reportedValue(*row, row->reportedIn(project, object)));
    // What the object holds beside its properties: a form's fields, a list box's design rows.
    if (object.kind() == ObjectKind::scrollForm)
        view.insert(u"fields"_qs, texts(namesOf(static_cast<const KScrollForm&>(object).fields)));
    if (object.kind() == ObjectKind::listBox)
        view.insert(u"rows"_qs, rowsArray(static_cast<const KListBox&>(object).rows));
    return view;
}

// One line per narrated step, with the condition in brackets behind it: text A under condition B
// reads "A (B)". The list is empty when the object is on no screen, when the trigger has no
// handler and when the handler has no steps, without telling these cases apart.
QJsonArray remote::readout(const KelvasterObject& object, ActionTrigger trigger, const ProjectStore& store)
{
    const auto& project = *store.project();
    const KScreenPtr screen = project.screenContaining(object.id);
    const EventHandlerPtr handler = object.handler(trigger);
    QJsonArray lines;
    if (!screen || !handler) return lines;
    for (const auto& step : Narration::stepsOf(handler->steps, project, *screen))
        lines.append(step.condition ? step.text + u" ("_qs + *step.condition + u")"_qs : step.text);
    return lines;
}

// --- List entries

QJsonArray remote::variableList(const ProjectStore& store)
{
    QJsonArray list;
    for (const auto& variable : store.project()->variables)
        list.append(variableEntry(variable, store));
    return list;
}

QJsonObject remote::variableEntry(const ProjectVariable& variable, const ProjectStore& store)
{
    // Stays "app" unless the variable belongs to a screen that the project still finds, so a
    // variable whose screen is gone also reads "app".
    QString scope = u"app"_qs;
    if (variable.scope.kind == ProjectVariable::Scope::Kind::screen)
        if (const auto screen = store.project()->screen(variable.scope.id)) scope = screen->name;
    return QJsonObject{
        {u"name"_qs, variable.name},    {u"type"_qs, rawText(variable.type)},
        {u"scope"_qs, scope},           {u"starts"_qs, variable.startValue},
        {u"places"_qs, variable.scale}, {u"remembered"_qs, variable.isRemembered},
    };
}

QJsonObject remote::moduleEntry(const KelvaModule& module, const ProjectStore& store)
{
    QJsonArray inputs;
    for (const auto& parameter : module.parameters)
        inputs.append(QJsonObject{{u"name"_qs, parameter->name}, {u"kind"_qs, rawText(parameter->kind)}});
    QJsonArray usedBy;
    const auto& project = *store.project();
    // Every flow that calls it, wherever the call stands in it (a loop, a branch, the app's own
    // handlers): the flows the Modules window counts and a removal names.
    for (const StepOwner& owner : UsageSite::flowsCallingModule(project, module.id)) {
        // A flow belongs to a module or to an object's event. A calling module is listed by its
        // name, and an event as object name, underscore and trigger, so an object Save with the
        // trigger text tap gives "Save_tap". A fixed word stands in where the owner cannot be
        // found, so that the call is still listed.
        if (owner.isModule()) {
            const auto caller = project.module(owner.id);
            usedBy.append(caller ? caller->name : u"Module"_qs);
        } else {
            const auto object = project.object(owner.id);
            usedBy.append((object ? object->name : u"Object"_qs) + u"_"_qs + rawText(owner.trigger));
        }
    }
    QJsonArray lines;
    // Narration speaks from the point of view of a screen, and a module is kept by the project and
    // not by a screen, so the project supplies one for it.
    const KScreenPtr context = project.moduleContext(module);
    for (const auto& step : Narration::ofModule(module, project, *context).steps)
        lines.append(step.text);
    return QJsonObject{
        {u"name"_qs, module.name}, {u"summary"_qs, module.summary},
        {u"inputs"_qs, inputs},    {u"steps"_qs, qint64(module.steps.size())},
        {u"usedBy"_qs, usedBy},    {u"readout"_qs, lines},
    };
}

QJsonObject remote::areaEntry(const AppArea& area, const ProjectStore& store)
{
    QJsonArray tabs;
    for (const auto& tab : area.tabs) {
        // A tab stores only the id of its screen. If no screen has that id, the tab is still
        // listed with an empty screen name, so the number and order of tabs match the area.
        const auto screen = store.project()->screen(tab.screenID);
        tabs.append(QJsonObject{{u"caption"_qs, tab.caption},
                                {u"icon"_qs, tab.icon},
                                {u"screen"_qs, screen ? screen->name : QString()}});
    }
    return QJsonObject{
        {u"name"_qs, area.name}, {u"subtitle"_qs, area.subtitle},     {u"symbol"_qs, area.symbol},
        {u"tint"_qs, area.tint}, {u"badgeTable"_qs, area.badgeTable}, {u"tabs"_qs, tabs},
    };
}

} // namespace kv
