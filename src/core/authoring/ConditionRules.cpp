/*
 * Turns an ActionCondition into menu choices and writes a choice back into it. Each subject
 * travels as a text key made of a prefix and a name or id: subjects builds the keys on offer,
 * subjectKey gives the key of the current subject, and setSubject takes a key apart and checks it
 * against what is on offer now. A condition is about one subject at a time, so setting one clears
 * the others. No state is kept here; everything is read from the project, the screen and the
 * condition passed in.
 */
#include "core/authoring/ConditionRules.h"

#include "core/authoring/GapRules.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KelvasterObject.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ModuleParameter.h"

#include <array>

namespace kv {

namespace {

using Test = ActionCondition::Test;

// testTitle uses the enum value as the index, so the order here must follow Test. Too many titles
// fail to compile, but too few leave empty ones at the end without an error.
constexpr std::array<std::u16string_view, enumCount<Test>()> conditionTestTitles{
    u"is empty",        u"is not empty", u"is",      u"is not",  u"is on",  u"is off", u"is greater than",
    u"is less than",    u"has a selected row",       u"has no selected row", u"contains"};

// The prefixes keep the kinds of subject apart, so that a variable and a setting that share a name
// still get different keys. subjects, subjectKey and setSubject must use the same ones, or a
// current subject no longer matches its menu entry.
constexpr QStringView conditionObjectPrefix = u"object:";
constexpr QStringView conditionVariablePrefix = u"variable:";
constexpr QStringView conditionInputPrefix = u"input:";
constexpr QStringView conditionSettingPrefix = u"setting:";

bool conditionOnVariable(const ActionCondition& condition)
{
    return condition.variableName && !condition.variableName->isEmpty();
}

// A subject that is a value of its own, without rows: a variable, a module's input or a setting.
bool conditionOnValue(const ActionCondition& condition)
{
    const auto named = [](const std::optional<QString>& name) { return name && !name->isEmpty(); };
    return named(condition.variableName) || named(condition.parameterName) || named(condition.preferenceName);
}

// Without a module, or with an id the project does not know, the list is empty, so callers need no
// check of their own.
QStringList moduleInputs(const KelvasterProject& project, const std::optional<QUuid>& module)
{
    QStringList names;
    if (const KelvaModulePtr found = project.module(module))
        for (const ModuleParameterPtr& parameter : found->parameters) names.append(parameter->name);
    return names;
}

// Reads the id out of an object key. Another prefix gives none, and so does malformed text, for
// which QUuid::fromString returns a null id.
std::optional<QUuid> conditionKeyObject(const QString& key)
{
    if (!key.startsWith(conditionObjectPrefix)) return std::nullopt;
    const QUuid id = QUuid::fromString(QStringView(key).mid(conditionObjectPrefix.size()));
    if (id.isNull()) return std::nullopt;
    return id;
}

} // namespace

QString ConditionRules::testTitle(Test test)
{
    return staticText(conditionTestTitles[static_cast<std::size_t>(test)]);
}

QList<Test> ConditionRules::offeredTests(const ActionCondition& condition)
{
    QList<Test> tests;
    // Goes through the cases in the enum's order. A condition on a variable, an input or a setting
    // skips hasSelection and hasNoSelection, because such a value has no rows to select.
    for (const Test test : allCases<Test>()) {
        if (conditionOnValue(condition) && (test == Test::hasSelection || test == Test::hasNoSelection))
            continue;
        tests.append(test);
    }
    return tests;
}

QString ConditionRules::header(ActionVerb verb)
{
    return verb == ActionVerb::branch ? u"THE QUESTION"_qs : u"ONLY IF"_qs;
}

ActionConditionPtr ConditionRules::fresh(const KScreenPtr& screen)
{
    const QList<KelvasterObjectPtr> fields = GapRules::formFields(screen);
    // A screen without form fields leaves the subject unset; the condition is still created and
    // waits for a choice.
    std::optional<QUuid> subject;
    if (!fields.isEmpty()) subject = fields.first()->id;
    return std::make_shared<ActionCondition>(subject, Test::isNotEmpty, QString());
}

QList<ConditionSubject> ConditionRules::subjects(const KelvasterProject& project, const KScreenPtr& screen,
                                                 const std::optional<QUuid>& module)
{
    QList<ConditionSubject> subjects;
    // An object key carries the id and not the name, so renaming a field does not break it.
    // Variables, inputs and settings are keyed by name: a variable called total gets the key
    // "variable:total".
    for (const KelvasterObjectPtr& field : GapRules::formFields(screen))
        subjects.append({conditionObjectPrefix.toString() + field->id.toString(QUuid::WithoutBraces), field->name,
                         symbolOf(field->kind()), {}});
    const QList<ProjectVariable> variables = GapRules::visibleVariables(project, screen, module);
    for (const ProjectVariable& variable : variables) {
        // Two variables of one name share a key: the first of them gives its symbols.
        const auto first = std::ranges::find_if(
            variables, [&](const ProjectVariable& other) { return other.name == variable.name; });
        subjects.append({conditionVariablePrefix.toString() + variable.name, variable.name, symbol(first->type),
                         GapRules::variableScopeSymbol(*first)});
    }
    for (const QString& input : moduleInputs(project, module))
        subjects.append({conditionInputPrefix.toString() + input, input, {}, u"shippingbox"_qs});
    for (const AppPreference& preference : project.preferences)
        subjects.append(
            {conditionSettingPrefix.toString() + preference.name, preference.name, {}, u"gearshape"_qs});
    return subjects;
}

QString ConditionRules::subjectKey(const ActionCondition& condition)
{
    // The names are looked at before the object, in the order variable, input, setting. An empty
    // name counts as unset and falls through to the next kind; a condition without any subject
    // gives an empty key.
    if (conditionOnVariable(condition)) return conditionVariablePrefix.toString() + *condition.variableName;
    if (condition.parameterName && !condition.parameterName->isEmpty())
        return conditionInputPrefix.toString() + *condition.parameterName;
    if (condition.preferenceName && !condition.preferenceName->isEmpty())
        return conditionSettingPrefix.toString() + *condition.preferenceName;
    if (condition.subjectObjectID)
        return conditionObjectPrefix.toString() + condition.subjectObjectID->toString(QUuid::WithoutBraces);
    return {};
}

void ConditionRules::setSubject(ActionCondition& condition, const QString& key, const KelvasterProject& project,
                                const KScreenPtr& screen, const std::optional<QUuid>& module)
{
    // A value of its own (a variable, an input, a setting) has no rows: the row tests become "is
    // not empty" and the column goes.
    const auto onValue = [&condition] {
        condition.subjectObjectID.reset();
        condition.column.reset();
        if (condition.test == Test::hasSelection || condition.test == Test::hasNoSelection)
            condition.test = Test::isNotEmpty;
    };
    // Gives the name behind the prefix, but only if it is on offer now: "variable:total" yields
    // total while a visible variable has that name, and none otherwise.
    const auto offered = [&key](QStringView prefix, const QStringList& names) -> std::optional<QString> {
        if (!key.startsWith(prefix)) return std::nullopt;
        const QString name = key.mid(prefix.size());
        if (!names.contains(name)) return std::nullopt;
        return name;
    };
    QStringList variableNames;
    for (const ProjectVariable& variable : GapRules::visibleVariables(project, screen, module))
        variableNames.append(variable.name);
    QStringList settingNames;
    for (const AppPreference& preference : project.preferences) settingNames.append(preference.name);
    const auto variable = offered(conditionVariablePrefix, variableNames);
    const auto input = offered(conditionInputPrefix, moduleInputs(project, module));
    const auto setting = offered(conditionSettingPrefix, settingNames);
    // All three are written before the object is considered, and a key matches one prefix at most.
    // Choosing an object therefore clears an old variable name, which subjectKey would otherwise
    // go on reporting ahead of the object.
    condition.variableName = variable;
    condition.parameterName = input;
    condition.preferenceName = setting;
    if (variable || input || setting) return onValue();
    // Cleared first, so that a key naming no field of this screen leaves no object behind. The
    // test and the column are not touched on this path.
    condition.subjectObjectID.reset();
    if (const auto id = conditionKeyObject(key))
        for (const KelvasterObjectPtr& field : GapRules::formFields(screen))
            if (field->id == *id) condition.subjectObjectID = id;
}

std::optional<QStringList> ConditionRules::columns(const KelvasterProject& project, const ActionCondition& condition)
{
    if (!condition.subjectObjectID) return std::nullopt;
    const KelvasterObjectPtr subject = project.object(*condition.subjectObjectID);
    if (!subject) return std::nullopt;
    // The app object is tested first because its choices are facts of the app and not the columns
    // of a bound table.
    if (project.app && subject->id == project.app->id) return KApp::factNames();
    const QStringList names = GapRules::boundTableColumns(project, *subject);
    // No table, or a table without columns, gives none instead of an empty list, which is how the
    // caller knows to show no column menu.
    if (names.isEmpty()) return std::nullopt;
    return names;
}

std::optional<QString> ConditionRules::columnOfChoice(const QString& choice)
{
    if (choice.isEmpty()) return std::nullopt;
    return choice;
}

} // namespace kv
