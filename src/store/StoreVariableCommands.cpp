// The project's variables and the designed app's own settings page: adding, renaming with the
// steps that name them, removing, and the fields of one variable.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"
#include "store/PropertyWrites.h"
#include "store/ProjectReferences.h"

#include "core/authoring/PreferenceProperties.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/project/ProjectWalk.h"
#include "core/values/JsonTextBounds.h"
#include "core/values/DecimalText.h"

#include <QSet>

namespace kv {

namespace {

// The first of base, base + separator + "2", + "3", … that `taken` does not hold.
template <class Taken> QString firstFreeName(const QString& base, const QString& separator, Taken taken)
{
    // The bare base is tried first and numbering starts at 2, so the lowest free number wins: with
    // "Value" and "Value3" taken the result is "Value2". The loop ends only when `taken` says no,
    // so `taken` must answer from a finite set of names.
    QString name = base;
    for (qint64 number = 2; taken(name); ++number)
        name = base + separator + QString::number(number);
    return name;
}

} // namespace

// --- Variables

void StoreVariableCommands::addVariable(const ProjectVariable::Scope& scope)
{
    const auto taken = [&](const QString& name) {
        return std::any_of(self().project()->variables.begin(), self().project()->variables.end(),
                           [&](const ProjectVariable& v) { return sameText(v.name, name); });
    };
    // With an empty separator the names run Value, Value2, Value3.
    const QString name = firstFreeName(u"Value"_qs, QString(), taken);
    ProjectVariable variable;
    // The id is what the other commands find the variable by, so it stays the same through every
    // rename.
    variable.id = QUuid::createUuid();
    variable.name = name;
    variable.scope = scope;
    self().project()->variables.append(variable);
    core().markChangedBesideScreens();
}

void StoreVariableCommands::removeVariable(const QUuid& id)
{
    self().project()->variables.removeIf([&](const ProjectVariable& v) { return v.id == id; });
    core().markChangedBesideScreens();
}

void StoreVariableCommands::changeVariable(const QUuid& id, const std::function<void(ProjectVariable&)>& change)
{
    // Iterates by reference, so `change` works on the stored variable. The loop returns after the
    // first match, and an id that no variable has ends here without a change being marked.
    for (auto& variable : self().project()->variables) {
        if (variable.id != id) continue;
        // Runs before the scope check below, so whatever the callback sets is corrected in the
        // same call: switching remembering on for a variable that is not app-wide ends with
        // isRemembered false.
        change(variable);
        // Only what the whole app shares can outlive a run of it.
        if (variable.scope.kind != ProjectVariable::Scope::Kind::app) variable.isRemembered = false;
        core().markChanged();
        return;
    }
}

std::optional<QString> StoreVariableCommands::renameVariable(const ProjectVariable& variable, const QString& name)
{
    const QString trimmed = trimBlanks(name).toString();
    // None is returned both for a finished rename and for a name that needs no work; only a
    // refusal gives text back.
    if (trimmed.isEmpty() || sameText(trimmed, variable.name)) return std::nullopt;
    // The variable's own id is passed so that its present name does not count as a clash with the
    // new one.
    if (auto refused = variableNameRefusal(trimmed, variable.id)) {
        self().setStatusMessage(*refused, ProjectStore::StatusKind::warning);
        return refused;
    }
    // Taken before the rename: the caller may have named the stored variable itself.
    const QString old = variable.name;
    self().setVariableName(variable.id, trimmed);
    // Through the one walk of every step list, so steps nested in a branch or a loop, the app
    // object's handlers and a module call's arguments follow the name too.
    ProjectReferences::renameVariable(*self().project(), old, trimmed);
    // setVariableName has already marked a change, but before the steps were rewritten; this
    // second mark covers the steps as well.
    core().markChanged();
    return std::nullopt;
}

std::optional<QString> StoreVariableCommands::variableNameRefusal(const QString& name,
                                                                  const std::optional<QUuid>& id) const
{
    const QString trimmed = trimBlanks(name).toString();
    if (auto refused = JsonTextBounds::nameRefusal(trimmed)) return refused;
    // Without an id the comparison with an empty optional is true for every variable, so a new
    // variable is checked against all of them.
    for (const auto& other : self().project()->variables)
        if (other.id != id && oneName(other.name, trimmed))
            // Names that differ only in letter case become one name in the exported app.
            return other.name == trimmed ? u"There is already a variable called "_qs + other.name + u'.'
                                         : u"There is already a variable called "_qs + other.name +
                                               u": names that differ only in letter case are one name in the app."_qs;
    return std::nullopt;
}

// Writes the name exactly as given, with no trimming or refusal, and leaves the steps alone.
// renameVariable does that work around this call.
void StoreVariableCommands::setVariableName(const QUuid& id, const QString& name)
{
    self().changeVariable(id, [&](ProjectVariable& v) { v.name = name; });
}

void StoreVariableCommands::setVariableType(const QUuid& id, ColumnType type)
{
    self().changeVariable(id, [&](ProjectVariable& v) { v.type = type; });
}

void StoreVariableCommands::setVariableStartValue(const QUuid& id, const QString& text)
{
    // Checked before changeVariable, so a refused text leaves both the variable and the change
    // mark untouched.
    if (core().refusesText(text)) return;
    self().changeVariable(id, [&](ProjectVariable& v) { v.startValue = text; });
}

void StoreVariableCommands::setVariableScale(const QUuid& id, qint64 scale)
{
    self().changeVariable(id, [&](ProjectVariable& v) { v.scale = clampedScale(scale); });
}

void StoreVariableCommands::setVariableScale(const QUuid& id, double scale)
{
    // A number that scaleOfPlaces gives no scale for changes nothing; otherwise the qint64
    // overload clamps and stores it.
    if (const auto places = scaleOfPlaces(scale)) self().setVariableScale(id, *places);
}

void StoreVariableCommands::setVariableRemembered(const QUuid& id, bool remembered)
{
    self().changeVariable(id, [&](ProjectVariable& v) { v.isRemembered = remembered; });
}

void StoreVariableCommands::toggleVariableRemembered(const QUuid& id)
{
    // The flip reads the stored value inside the change, so it does not depend on what the caller
    // last saw.
    self().changeVariable(id, [&](ProjectVariable& v) { v.isRemembered = !v.isRemembered; });
}

// --- The app's own settings


QString StoreVariableCommands::addPreferenceGroup()
{
    // A group has no record of its own: it exists through the settings that carry its name. A new
    // group is therefore made by adding a first setting to it.
    QSet<QString> groups;
    for (const auto& preference : self().project()->preferences)
        groups.insert(preference.group);
    const QString name = firstFreeName(u"New Group"_qs, u" "_qs, [&](const QString& n) { return groups.contains(n); });
    self().addPreference(name);
    return name;
}

AppPreference StoreVariableCommands::addPreference(const QString& group)
{
    // Names are gathered across every group, not just this one, because steps refer to a setting
    // by its name alone.
    QSet<QString> names;
    for (const auto& preference : self().project()->preferences)
        names.insert(preference.name);
    const QString name = firstFreeName(u"Setting"_qs, QString(), [&](const QString& n) { return names.contains(n); });
    AppPreference preference;
    preference.id = QUuid::createUuid();
    preference.name = name;
    preference.group = group;
    auto& list = self().project()->preferences;
    // The new setting goes after the last one of its group, found by searching from the back. With
    // groups A, A, B, adding to A stops at index 1 and inserts at 2; a group not found, or an
    // empty list, keeps the end position.
    qsizetype at = list.size();
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].group == group) {
            at = i + 1;
            break;
        }
    list.insert(at, preference);
    core().markChangedBesideScreens();
    return preference;
}

void StoreVariableCommands::renamePreferenceGroup(const QString& oldName, const QString& newName)
{
    const QString trimmed = trimBlanks(newName).toString();
    if (trimmed == oldName) return;
    if (core().refusesName(trimmed)) return;
    for (auto& preference : self().project()->preferences)
        if (preference.group == oldName) preference.group = trimmed;
    // Settings lists on the screens hold group names as copies of their own, so they must follow,
    // or they would go on naming a group that no setting carries.
    for (const auto& screen : self().project()->screens)
        for (const auto& object : screen->allObjects())
            if (object->kind() == ObjectKind::settingsList)
                for (auto& group : static_cast<KSettingsList&>(*object).groups)
                    if (group == oldName) group = trimmed;
    // Screen objects may have been rewritten above, so this is not the markChangedBesideScreens
    // used where only the list of settings changes.
    core().markChanged();
}

void StoreVariableCommands::movePreference(const QUuid& id, qint64 offset)
{
    auto& list = self().project()->preferences;
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const AppPreference& p) { return p.id == id; });
    if (at == list.end()) return;
    const qint64 from = std::distance(list.begin(), at);
    // The offset counts places in the whole list, not within the group. The two settings trade
    // places and those between stay put: in A, B, C, moving A by 2 gives C, B, A.
    const qint64 to = from + offset;
    // A move past either end is dropped rather than shortened: index 0 with offset -1 gives -1 and
    // nothing changes.
    if (to < 0 || to >= list.size()) return;
    list.swapItemsAt(from, to);
    core().markChangedBesideScreens();
}

void StoreVariableCommands::removePreference(const QUuid& id)
{
    self().project()->preferences.removeIf([&](const AppPreference& p) { return p.id == id; });
    core().markChangedBesideScreens();
}

bool StoreVariableCommands::renamePreference(const QString& oldName, const QString& newName)
{
    const QString trimmed = trimBlanks(newName).toString();
    if (trimmed.isEmpty() || trimmed == oldName) return false;
    if (core().refusesName(trimmed)) return false;
    // Two settings with one name could not be told apart by the steps, so a name already in use
    // ends the rename before anything is written.
    if (self().project()->preference(trimmed)) return false;
    auto& list = self().project()->preferences;
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const AppPreference& p) { return p.name == oldName; });
    if (at == list.end()) return false;
    at->name = trimmed;
    // Every step that reads the setting follows it, nested steps and the app's handlers included.
    forEachStep(*self().project(), [&](ActionRule& step, const StepContext&) {
        // A step can name a setting in three places: its value, its condition and the value of
        // each argument. All are compared with the old name, and any of them may be absent.
        if (step.valueRef && step.valueRef->preferenceName == oldName) step.valueRef->preferenceName = trimmed;
        if (step.condition && step.condition->preferenceName == oldName) step.condition->preferenceName = trimmed;
        for (auto& argument : step.arguments)
            if (argument.valueRef && argument.valueRef->preferenceName == oldName)
                argument.valueRef->preferenceName = trimmed;
    });
    core().markChanged();
    return true;
}

bool StoreVariableCommands::setPreferenceProperty(const QUuid& preferenceID, QStringView key,
                                                  const PropertyValue& value)
{
    auto& project = *self().project();
    // Found by reference in the project's own list, so the write below lands in the stored setting
    // and not in a copy.
    const auto setting = std::ranges::find(project.preferences, preferenceID, &AppPreference::id);
    if (setting == project.preferences.end()) return false;
    return PropertyWrites::write(self(), PreferenceProperties::rows(), *setting, key, value,
                                 StoreEdit::ofProjectParts().writing(PropertyTarget::preference, preferenceID, key.toString()),
                                 {.missing = u"A setting has no field “%1”."_qs});
}

} // namespace kv
