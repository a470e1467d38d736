/*
 * Resolves the names and words in a remote command to objects, screens, triggers, verbs, tests and
 * variables of the project, and builds the conditions, value references and module parameters a
 * command describes. Some lookups answer a miss with null or nullopt, and others fall back to a
 * usable choice: resolveTrigger to the first offered trigger, screenNamed to the current screen,
 * pickHolder to the last candidate. A caller has to know which kind it is using before it treats a
 * result as proof of a match.
 */
#include "core/models/project/DataSituation.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteControl.h"

namespace kv {

namespace {

QString withoutSpaces(QString text)
{
    // The text is taken by value because remove changes it in place; the caller's string stays as
    // it was.
    return text.remove(u' ');
}

QString lettersOf(const QString& text)
{
    QString letters;
    for (const QChar c : text)
        if (c.isLetter()) letters.append(c);
    return letters;
}

} // namespace

KelvasterObjectPtr remote::objectNamed(const QJsonValue& value, const ProjectStore& store)
{
    if (!value.isString()) return nullptr;
    const QString name = value.toString();
    const auto& project = *store.project();
    // The app is tried before the screens and ignores case, while objects on screens must match
    // exactly. An object that shares the app's name is therefore not reached by it.
    if (project.app && project.app->name.compare(name, Qt::CaseInsensitive) == 0) return project.app;
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            if (object->name == name) return object;
    return nullptr;
}

std::optional<ActionTrigger> remote::resolveTrigger(const QJsonValue& value, const KelvasterObject& object)
{
    const QList<ActionTrigger> offered = object.offeredTriggers();
    // This is the one path to nullopt, so callers read it as "this object has no events".
    if (offered.isEmpty()) return std::nullopt;
    if (value.isString()) {
        // Case and spaces are dropped so that a title can be typed loosely: "Value Changed"
        // becomes "valuechanged", the same as the lowered stored word valueChanged.
        const QString wanted = withoutSpaces(value.toString().toLower());
        for (const ActionTrigger trigger : offered)
            if (rawText(trigger).toLower() == wanted || withoutSpaces(title(trigger).toLower()) == wanted)
                return trigger;
    }
    // A missing, non-string or unknown trigger ends here and means the first one the object
    // offers, not an error.
    return offered.first();
}

KScreenPtr remote::screenNamed(const std::optional<QString>& name, const ProjectStore& store)
{
    // A name that matches no screen is treated like no name at all and gives the current screen.
    // Use screenExactlyNamed where a miss must be noticed.
    if (name)
        if (auto screen = screenExactlyNamed(store.project()->screens, *name)) return screen;
    return store.currentScreen();
}

KScreenPtr remote::screenExactlyNamed(const QList<KScreenPtr>& screens, const QString& name)
{
    for (const auto& screen : screens)
        if (screen->name == name) return screen;
    return nullptr;
}

std::optional<ActionVerb> remote::verbNamed(const QString& text)
{
    const QString wanted = text.toLower();
    // Both the stored word and the title are accepted, without regard to case; unlike in
    // resolveTrigger, spaces count.
    for (const ActionVerb verb : allCases<ActionVerb>())
        if (rawText(verb).toLower() == wanted || title(verb).toLower() == wanted) return verb;
    return std::nullopt;
}

std::optional<ActionCondition::Test> remote::testNamed(const QString& text)
{
    // The phrases a person says for each test, beside the stored words.
    static const std::array<QString, enumCount<ActionCondition::Test>()> phrases{u"is empty"_qs,
                                                                                 u"is not empty"_qs,
                                                                                 u"is"_qs,
                                                                                 u"is not"_qs,
                                                                                 u"is on"_qs,
                                                                                 u"is off"_qs,
                                                                                 u"is greater than"_qs,
                                                                                 u"is less than"_qs,
                                                                                 u"has a selected row"_qs,
                                                                                 u"has no selected row"_qs,
                                                                                 u"contains"_qs};
    // The phrases are indexed by the enum value, so they must stand in the order of the
    // enumerators. "IS NOT" is lowered to "is not", which sits at index 3 and so names the test
    // with value 3. A case added in the middle of the enum needs its phrase at the same place, or
    // the later phrases name the wrong tests.
    const QString wanted = text.toLower();
    for (const auto test : allCases<ActionCondition::Test>())
        if (rawText(test).toLower() == wanted || phrases[std::size_t(test)] == wanted) return test;
    return std::nullopt;
}

std::optional<ProjectVariable> remote::variableNamed(const std::optional<QString>& name,
                                                     const ProjectStore& store)
{
    if (!name) return std::nullopt;
    for (const auto& variable : store.project()->variables)
        if (variable.name.compare(*name, Qt::CaseInsensitive) == 0) return variable;
    return std::nullopt;
}

bool remote::situationMatches(DataSituation situation, const QString& text)
{
    const QString situationTitle = rawText(situation);
    if (situationTitle.compare(text, Qt::CaseInsensitive) == 0) return true;
    // The second try compares letters alone, so "empty-list" would match a stored word "Empty
    // list". Text without letters, such as "12", is turned away before the comparison.
    const QString letters = lettersOf(text);
    return !letters.isEmpty() && lettersOf(situationTitle).compare(letters, Qt::CaseInsensitive) == 0;
}

ActionRulePtr remote::pickHolder(std::optional<qint64> index, const QList<ActionRulePtr>& candidates)
{
    if (candidates.isEmpty()) return nullptr;
    // With three candidates, index 1 picks the second; no index, -1 or 3 picks the last.
    if (index && *index >= 0 && *index < candidates.size()) return candidates[*index];
    return candidates.last();
}

ValueRef remote::valueSource(const KelvasterObject& source, ValueRef::Property property, const QJsonObject& arguments)
{
    ValueRef ref;
    ref.objectID = source.id;
    ref.property = property;
    ref.column = text(arguments, u"column"_qs);
    return ref;
}

ActionCondition remote::conditionFrom(const std::optional<ProjectVariable>& variable, const KelvasterObjectPtr& subject,
                                      ActionCondition::Test test, const QJsonObject& arguments)
{
    std::optional<QUuid> subjectID;
    // A variable takes precedence: when one is given, the subject's id is left out, so the
    // condition never names both.
    if (!variable && subject) subjectID = subject->id;
    return ActionCondition(subjectID, test, text(arguments, u"value"_qs).value_or(QString()),
                           text(arguments, u"column"_qs),
                           variable ? std::optional<QString>(variable->name) : std::nullopt);
}

void remote::setCondition(ActionRule& step, const std::optional<ProjectVariable>& variable,
                          const KelvasterObjectPtr& subject, ActionCondition::Test test,
                          const QJsonObject& arguments)
{
    // Puts a new condition object in place of the old one; nothing of the earlier condition is
    // merged in.
    step.condition = std::make_shared<ActionCondition>(conditionFrom(variable, subject, test, arguments));
}

ModuleParameterPtr remote::moduleInput(const QJsonValue& value)
{
    // A plain string is short for a parameter with that name and the constructor's defaults. An
    // object must have a "name", or the result is null.
    if (value.isString()) return std::make_shared<ModuleParameter>(value.toString());
    if (!value.isObject()) return nullptr;
    const QJsonObject entry = value.toObject();
    const auto name = text(entry, u"name"_qs);
    if (!name) return nullptr;
    // Text is the kind when none is given and also when the word matches no kind, so a misspelt
    // kind is not reported.
    auto kind = ModuleParameter::Kind::text;
    if (const auto word = text(entry, u"kind"_qs))
        for (const auto candidate : allCases<ModuleParameter::Kind>())
            if (rawText(candidate).compare(*word, Qt::CaseInsensitive) == 0) kind = candidate;
    return std::make_shared<ModuleParameter>(*name, kind, text(entry, u"default"_qs).value_or(QString()));
}

} // namespace kv
