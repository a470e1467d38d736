// The project's variables and the designed app's own settings page: adding, renaming with the
// steps that name them, removing, and the fields of one variable.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

#include "core/models/objects/KSettingsList.h"

#include <QSet>

namespace kv {

// --- Variables

void ProjectStore::addVariable(const ProjectVariable::Scope& scope)
{
    // Compares with sameText, as renameVariable does when it turns down a duplicate, so a
    // generated name is never one that a rename would refuse.
    const auto taken = [&](const QString& name) {
        return std::any_of(d->project->variables.begin(), d->project->variables.end(),
                           [&](const ProjectVariable& v) { return sameText(v.name, name); });
    };
    QString name = u"Value"_qs;
    // The bare name counts as the first, so numbering starts at 2 and the lowest free number wins:
    // with "Value" and "Value3" present the new variable is "Value2".
    for (qint64 number = 2; taken(name); ++number)
        name = u"Value"_qs + QString::number(number);
    ProjectVariable variable;
    variable.id = QUuid::createUuid();
    variable.name = name;
    variable.scope = scope;
    d->project->variables.append(variable);
    markChanged();
}

void ProjectStore::removeVariable(const QUuid& id)
{
    // Only the variable goes. Steps that name it keep the name, and the project is marked changed
    // even when no variable has the id.
    d->project->variables.removeIf([&](const ProjectVariable& v) { return v.id == id; });
    markChanged();
}

// The setters below all pass through here: it finds the stored variable by id, lets the callback
// edit it in place and marks the project once. An unknown id runs no callback and leaves no mark.
void ProjectStore::changeVariable(const QUuid& id, const std::function<void(ProjectVariable&)>& change)
{
    for (auto& variable : d->project->variables) {
        if (variable.id != id) continue;
        // The callback runs before the scope rule so that the rule has the last word: asking to
        // remember a variable of another scope still ends with isRemembered false.
        change(variable);
        // Only what the whole app shares can outlive a run of it.
        if (variable.scope.kind != ProjectVariable::Scope::Kind::app) variable.isRemembered = false;
        markChanged();
        return;
    }
}

void ProjectStore::renameVariable(const ProjectVariable& variable, const QString& name)
{
    const QString trimmed = trimBlanks(name).toString();
    // A name sameText holds equal to the present one is no rename, so neither the variable nor its
    // steps are touched.
    if (trimmed.isEmpty() || sameText(trimmed, variable.name)) return;
    for (const auto& other : d->project->variables)
        if (other.id != variable.id && sameText(other.name, trimmed)) return;
    // Taken before the rename: the caller may have named the stored variable itself.
    const QString old = variable.name;
    setVariableName(variable.id, trimmed);
    // An absent name never matches. Since sameText decides, a step whose spelling differs from the
    // variable's but counts as the same also takes the new spelling.
    const auto named = [&](const std::optional<QString>& text) { return text && sameText(*text, old); };
    for (const auto& step : topLevelSteps()) {
        if (step->valueRef && named(step->valueRef->variableName)) step->valueRef->variableName = trimmed;
        // columnName is compared only for setVariable steps, where it holds a variable's name.
        // Without the verb check, a column that happens to share the old name would be renamed in
        // other steps.
        if (step->verb == ActionVerb::setVariable && named(step->columnName)) step->columnName = trimmed;
        if (step->condition && named(step->condition->variableName)) step->condition->variableName = trimmed;
    }
    // setVariableName has already marked its own change; this mark comes after the steps have been
    // rewritten.
    markChanged();
}

void ProjectStore::setVariableName(const QUuid& id, const QString& name)
{
    changeVariable(id, [&](ProjectVariable& v) { v.name = name; });
}

void ProjectStore::setVariableType(const QUuid& id, ColumnType type)
{
    changeVariable(id, [&](ProjectVariable& v) { v.type = type; });
}

void ProjectStore::setVariableStartValue(const QUuid& id, const QString& text)
{
    changeVariable(id, [&](ProjectVariable& v) { v.startValue = text; });
}

void ProjectStore::setVariableScale(const QUuid& id, qint64 scale)
{
    // Keeps the scale within 0 to 6: -3 becomes 0 and 9 becomes 6.
    changeVariable(id, [&](ProjectVariable& v) { v.scale = scale < 1 ? 0 : std::min<qint64>(scale, 6); });
}

void ProjectStore::setVariableScale(const QUuid& id, double scale)
{
    const double cut = std::trunc(scale);
    // The fraction is cut, not rounded, so 2.9 gives 2. The bounds are tested before the cast
    // because converting a double too large for qint64 is undefined: 1e30 gives 6 without reaching
    // it.
    setVariableScale(id, cut < 1 ? qint64(0) : cut > 6 ? qint64(6) : static_cast<qint64>(cut));
}

void ProjectStore::setVariableRemembered(const QUuid& id, bool remembered)
{
    changeVariable(id, [&](ProjectVariable& v) { v.isRemembered = remembered; });
}

void ProjectStore::toggleVariableRemembered(const QUuid& id)
{
    // For a variable outside the app scope the flip is undone by changeVariable, so it stays
    // false.
    changeVariable(id, [&](ProjectVariable& v) { v.isRemembered = !v.isRemembered; });
}

// --- The app's own settings

QString ProjectStore::addPreferenceGroup()
{
    // The groups are gathered from the text each preference carries; a QSet compares exactly,
    // unlike the sameText used for variables.
    QSet<QString> groups;
    for (const auto& preference : d->project->preferences)
        groups.insert(preference.group);
    QString name = u"New Group"_qs;
    for (qint64 number = 2; groups.contains(name); ++number)
        name = u"New Group "_qs + QString::number(number);
    // The new group gets its first setting at once, since a group with no preference would not be
    // found by the loop above.
    addPreference(name);
    return name;
}

AppPreference ProjectStore::addPreference(const QString& group)
{
    // Names are unique across all groups, not just within one, because renamePreference finds a
    // setting by its name alone.
    QSet<QString> names;
    for (const auto& preference : d->project->preferences)
        names.insert(preference.name);
    QString name = u"Setting"_qs;
    for (qint64 number = 2; names.contains(name); ++number)
        name = u"Setting"_qs + QString::number(number);
    AppPreference preference;
    preference.id = QUuid::createUuid();
    preference.name = name;
    preference.group = group;
    auto& list = d->project->preferences;
    // The new setting goes right after the last one of its group, or to the end when the group has
    // none. With groups A, A, B, a setting added to A lands at index 2, before B.
    qsizetype at = list.size();
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].group == group) {
            at = i + 1;
            break;
        }
    list.insert(at, preference);
    markChanged();
    return preference;
}

void ProjectStore::renamePreferenceGroup(const QString& oldName, const QString& newName)
{
    const QString trimmed = trimBlanks(newName).toString();
    if (trimmed == oldName) return;
    for (auto& preference : d->project->preferences)
        if (preference.group == oldName) preference.group = trimmed;
    // Settings lists on the screens refer to groups by name, so they must follow the rename or
    // they would still ask for the old one. The kind check is what makes the static_cast valid.
    for (const auto& screen : d->project->screens)
        for (const auto& object : screen->allObjects())
            if (object->kind() == ObjectKind::settingsList)
                for (auto& group : static_cast<KSettingsList&>(*object).groups)
                    if (group == oldName) group = trimmed;
    markChanged();
}

void ProjectStore::movePreference(const QUuid& id, qint64 offset)
{
    auto& list = d->project->preferences;
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const AppPreference& p) { return p.id == id; });
    if (at == list.end()) return;
    const qint64 from = std::distance(list.begin(), at);
    // The offset counts places in the whole list, not within the group, and a target outside the
    // list is refused rather than clamped.
    const qint64 to = from + offset;
    if (to < 0 || to >= list.size()) return;
    // This is a swap, not a shift: moving A by 2 in A, B, C, D gives C, B, A, D.
    list.swapItemsAt(from, to);
    markChanged();
}

void ProjectStore::removePreference(const QUuid& id)
{
    d->project->preferences.removeIf([&](const AppPreference& p) { return p.id == id; });
    markChanged();
}

bool ProjectStore::renamePreference(const QString& oldName, const QString& newName)
{
    const QString trimmed = trimBlanks(newName).toString();
    // False tells the caller that nothing was changed or marked: the name is blank or unchanged,
    // already in use, or oldName is not found.
    if (trimmed.isEmpty() || trimmed == oldName) return false;
    if (d->project->preference(trimmed)) return false;
    auto& list = d->project->preferences;
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const AppPreference& p) { return p.name == oldName; });
    if (at == list.end()) return false;
    at->name = trimmed;
    // Steps refer to a preference by name, so those holding exactly the old name are rewritten
    // along with it.
    for (const auto& step : topLevelSteps())
        if (step->valueRef && step->valueRef->preferenceName == oldName)
            step->valueRef->preferenceName = trimmed;
    markChanged();
    return true;
}

} // namespace kv
