#include "core/authoring/Narration.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextArea.h"
#include "remote/RemoteAnswers.h"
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

template <class T> QStringList namesOf(const QList<std::shared_ptr<T>>& objects)
{
    QStringList names;
    for (const auto& object : objects)
        names.append(object->name);
    return names;
}

QString selectionName(const ProjectStore& store)
{
    const auto& id = store.selectedObjectID();
    if (!id) return {};
    const auto& project = *store.project();
    if (project.app && project.app->id == *id) return project.app->name;
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            if (object->id == *id) return object->name;
    return {};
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
    QStringList barButtons;
    if (screen.navigationBar)
        barButtons = namesOf(screen.navigationBar->leftButtons) + namesOf(screen.navigationBar->rightButtons);
    QStringList fields;
    if (screen.scrollForm)
        for (const auto& field : screen.scrollForm->fields)
            fields.append(field->kindName() + u" "_qs + field->name);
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
    QJsonArray triggers;
    for (const auto trigger : object.offeredTriggers())
        triggers.append(title(trigger));
    QJsonObject view{
        {u"name"_qs, object.name},
        {u"kind"_qs, object.kindName()},
        {u"isVisible"_qs, object.isVisible},
        {u"isEnabled"_qs, object.isEnabled},
        {u"properties"_qs, propertiesView(object)},
        {u"triggers"_qs, triggers},
    };
    const auto& project = *store.project();
    const KScreenPtr screen = project.screenContaining(object.id);
    if (!screen) return view;
    view.insert(u"screen"_qs, screen->name);
    QJsonArray handlers;
    for (const auto& handler : object.handlers) {
        QJsonArray lines;
        for (const auto& step : Narration::stepsOf(handler->steps, project, *screen))
            lines.append(step.text);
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

QJsonObject remote::propertiesView(const KelvasterObject& object)
{
    switch (object.kind()) {
    case ObjectKind::screen: {
        const auto& o = static_cast<const KScreen&>(object);
        return {{u"title"_qs, o.title},
                {u"showNavigationBar"_qs, o.showNavigationBar},
                {u"showTabBar"_qs, o.showTabBar}};
    }
    case ObjectKind::navigationBar: {
        const auto& o = static_cast<const KNavigationBar&>(object);
        return {{u"title"_qs, o.title}, {u"tintColor"_qs, o.tintColor}};
    }
    case ObjectKind::barButton: {
        const auto& o = static_cast<const KBarButton&>(object);
        return {{u"caption"_qs, o.caption},
                {u"icon"_qs, o.icon.value_or(QString())},
                {u"style"_qs, rawText(o.style)}};
    }
    case ObjectKind::tabBar:
        return {{u"selectedIndex"_qs, static_cast<const KTabBar&>(object).selectedIndex}};
    case ObjectKind::tabItem: {
        const auto& o = static_cast<const KTabItem&>(object);
        return {{u"caption"_qs, o.caption}, {u"icon"_qs, o.icon}};
    }
    case ObjectKind::scrollForm: {
        const auto& o = static_cast<const KScrollForm&>(object);
        return {{u"spacing"_qs, o.spacing}, {u"fields"_qs, texts(namesOf(o.fields))}};
    }
    case ObjectKind::label: {
        const auto& o = static_cast<const KLabel&>(object);
        return {{u"text"_qs, o.text}, {u"isHeading"_qs, o.style == KLabel::Style::heading}};
    }
    case ObjectKind::textArea: {
        const auto& o = static_cast<const KTextArea&>(object);
        return {{u"text"_qs, o.text},
                {u"placeholder"_qs, o.placeholder},
                {u"caption"_qs, o.caption},
                {u"height"_qs, o.height}};
    }
    case ObjectKind::textField: {
        const auto& o = static_cast<const KTextField&>(object);
        return {{u"text"_qs, o.text}, {u"placeholder"_qs, o.placeholder}, {u"caption"_qs, o.caption}};
    }
    case ObjectKind::button: {
        const auto& o = static_cast<const KButton&>(object);
        return {{u"caption"_qs, o.caption}, {u"style"_qs, rawText(o.style)}};
    }
    case ObjectKind::switchControl: {
        const auto& o = static_cast<const KSwitch&>(object);
        return {{u"caption"_qs, o.caption}, {u"value"_qs, o.value}};
    }
    case ObjectKind::slider: {
        const auto& o = static_cast<const KSlider&>(object);
        return {{u"caption"_qs, o.caption},
                {u"value"_qs, o.value},
                {u"minimum"_qs, o.minimum},
                {u"maximum"_qs, o.maximum}};
    }
    case ObjectKind::datePicker: {
        const auto& o = static_cast<const KDatePicker&>(object);
        return {{u"caption"_qs, o.caption}, {u"date"_qs, o.date.toUTC().toString(Qt::ISODate)}};
    }
    case ObjectKind::picker: {
        const auto& o = static_cast<const KPicker&>(object);
        return {{u"caption"_qs, o.caption},
                {u"options"_qs, texts(o.options)},
                {u"selectedIndex"_qs, o.selectedIndex}};
    }
    case ObjectKind::imageView: {
        const auto& o = static_cast<const KImageView&>(object);
        return {{u"imageName"_qs, o.imageName}, {u"height"_qs, o.height}};
    }
    case ObjectKind::spacer:
        return {{u"height"_qs, static_cast<const KSpacer&>(object).height}};
    case ObjectKind::listBox: {
        const auto& o = static_cast<const KListBox&>(object);
        return {{u"columnHeadings"_qs, texts(o.columnHeadings)},
                {u"boundTable"_qs, o.boundTable.value_or(QString())},
                {u"rows"_qs, rowsArray(o.rows)},
                {u"height"_qs, o.height},
                {u"showsHeader"_qs, o.showsHeader}};
    }
    case ObjectKind::map: {
        const auto& o = static_cast<const KMap&>(object);
        return {{u"boundTable"_qs, o.boundTable.value_or(QString())},
                {u"titleColumn"_qs, o.titleColumn},
                {u"showsRoute"_qs, o.showsRoute},
                {u"height"_qs, o.height}};
    }
    case ObjectKind::canvas: {
        const auto& o = static_cast<const KCanvas&>(object);
        return {{u"boundTable"_qs, o.boundTable.value_or(QString())},
                {u"keepsAspect"_qs, o.keepsAspect},
                {u"height"_qs, o.height}};
    }
    case ObjectKind::gantt: {
        const auto& o = static_cast<const KGantt&>(object);
        return {{u"boundTable"_qs, o.boundTable.value_or(QString())},
                {u"titleColumn"_qs, o.titleColumn},
                {u"startColumn"_qs, o.startColumn},
                {u"endColumn"_qs, o.endColumn},
                {u"groupColumn"_qs, o.groupColumn},
                {u"scale"_qs, rawText(o.scale)},
                {u"height"_qs, o.height}};
    }
    default:
        return {};
    }
}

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
    for (const auto& owner : store.stepOwners()) {
        const auto steps = store.ownerSteps(owner);
        const bool calls = std::any_of(steps.begin(), steps.end(), [&](const ActionRulePtr& step) {
            return step->verb == ActionVerb::callModule && step->moduleID == module.id;
        });
        if (!calls) continue;
        if (owner.isModule()) {
            const auto caller = project.module(owner.id);
            usedBy.append(caller ? caller->name : u"Module"_qs);
        } else {
            const auto object = project.object(owner.id);
            usedBy.append((object ? object->name : u"Object"_qs) + u"_"_qs + rawText(owner.trigger));
        }
    }
    QJsonArray lines;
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
