#include "core/authoring/NewStep.h"

#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"

#include <array>

namespace kv {

namespace {

bool isTextField(const KelvasterObject& object)
{
    return dynamic_cast<const KTextField*>(&object) != nullptr; // a text area is one too
}

// The first text field (or text area) among the form's own fields.
KelvasterObjectPtr firstTextField(const KScreen& screen)
{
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
    using V = ActionVerb;
    auto step = ActionRule::make(verb);
    const std::optional<QString> table = boundTable(object);
    const KelvasterObjectPtr textField = screen ? firstTextField(*screen) : nullptr;
    const std::optional<QUuid> textFieldTarget =
        isTextField(object) ? std::optional<QUuid>(object.id) : idOf(textField);

    switch (verb) {
    case V::addRow:
    case V::deleteSelectedRow:
    case V::deleteRecord:
    case V::loadRecords:
    case V::sortList:
    case V::findSimilar:
    case V::addToCalendar:
    case V::loadCalendar:
        step->targetObjectID = object.id;
        step->targetTable = table;
        break;
    case V::filterList:
        step->targetObjectID = object.id;
        step->targetTable = table;
        if (textField) {
            step->valueRef = textOf(textField->id);
            if (table) step->columnName = firstColumnName(*table, project);
        }
        break;
    case V::saveRecord:
    case V::updateRecord:
        if (!project.schema.tables.isEmpty()) step->targetTable = project.schema.tables.first().name;
        break;
    case V::loadRelated:
        step->sourceObjectID = object.id;
        break;
    case V::fillFormFromRow:
        step->targetObjectID = object.id;
        if (const KScreenPtr details = detailScreen(project, screen)) step->sourceObjectID = details->id;
        break;
    case V::translate:
        step->targetObjectID = object.id;
        step->option = QStringLiteral("en");
        break;
    case V::lookupValue:
    case V::calculate:
    case V::setText:
    case V::setValue:
    case V::clearText:
    case V::toggleValue:
    case V::summarize:
    case V::rewrite:
    case V::extract:
    case V::classify:
    case V::ask:
    case V::sentiment:
    case V::detectLanguage:
    case V::dictate:
    case V::fetchURL:
    case V::shareImage:
    case V::takePhoto:
    case V::startScanning:
    case V::stopScanning:
    case V::clearCaptures:
    case V::startTimer:
    case V::stopTimer:
    case V::resetTimer:
    case V::showDocument:
    case V::goToPage:
    case V::findInDocument:
    case V::printDocument:
    case V::pickPhoto:
    case V::removePins:
        step->targetObjectID = object.id;
        break;
    case V::useLocation:
        step->targetObjectID = textFieldTarget;
        step->option = QStringLiteral("Address");
        break;
    case V::readTag:
    case V::lookUpPlace:
        step->targetObjectID = textFieldTarget;
        break;
    case V::openDirections:
        step->targetObjectID = object.id;
        step->option = QStringLiteral("Driving");
        break;
    case V::centerMap:
        step->targetObjectID = object.id;
        step->option = QStringLiteral("My location");
        break;
    case V::distanceTo:
        step->sourceObjectID = object.id;
        step->targetObjectID = idOf(textField);
        step->option = QStringLiteral("Kilometres");
        break;
    case V::addPin:
        step->targetObjectID = object.id;
        step->stringValue = QStringLiteral("New place");
        step->option = QStringLiteral("Where the map was tapped");
        break;
    case V::zoomMap:
        step->targetObjectID = object.id;
        step->option = QStringLiteral("City");
        break;
    case V::searchPlaces:
        step->targetObjectID = object.id;
        step->option = QStringLiteral("Around me");
        step->stringValue = QStringLiteral("Café");
        step->numberValue = 2000;
        break;
    case V::followMe:
        step->targetObjectID = object.id;
        step->option = QStringLiteral("On");
        break;
    case V::watchRadius:
        step->targetObjectID = object.id;
        step->option = QStringLiteral("Around the selected pin");
        step->numberValue = 200;
        break;
    case V::speak:
        step->valueRef = textOf(object.id);
        break;
    default:
        // Navigation, alerts, settings, the model verbs, variables, branches and the like start empty:
        // nothing about the object tells what they should point at.
        break;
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
    return step.option && toView(everyRowInTable) == *step.option;
}

std::optional<QString> fetchedTable(const ActionRule& step, const KelvasterProject& project)
{
    if (step.verb != ActionVerb::loadRecords && step.verb != ActionVerb::sortList) return std::nullopt;
    std::optional<QString> name = step.targetTable;
    if (!name) {
        if (!step.targetObjectID) return std::nullopt;
        const KelvasterObjectPtr target = project.object(*step.targetObjectID);
        if (!target) return std::nullopt;
        name = boundTable(*target);
    }
    const std::optional<DatabaseTable> table = project.schema.table(name);
    if (!table || table->source.kind == TableSource::Kind::local) return std::nullopt;
    return table->name;
}

} // namespace kv
