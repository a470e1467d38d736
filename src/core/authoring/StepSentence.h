#pragma once

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvaModule.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace kv {

class KelvasterProject;

// Tells one step as an English sentence in the context of a project and the screen the step
// belongs to: objects are looked for on that screen first, then on every screen in order.
// Sentences never end with a full stop; what a step still lacks is said between em dashes.
class StepSentence
{
public:
    // Look-ups that would otherwise walk the whole project for every step. Built once for a run
    // of many sentences over one unchanged project; the answers are those of the walks.
    class Index
    {
    public:
        explicit Index(const KelvasterProject& project);

    private:
        friend class StepSentence;
        // The first object with each id, screens in project order.
        QHash<QUuid, KelvasterObjectPtr> objects;
        // The verb of the first step with each id: screens' handlers, then modules, then the app.
        QHash<QUuid, ActionVerb> stepVerbs;
    };

    StepSentence(const KelvasterProject& project, const KScreen& screen, const Index* index = nullptr);

    // The sentence of the step, nested steps told inside it.
    QString sentence(const ActionRule& step) const;

    KelvasterObjectPtr findObject(const std::optional<QUuid>& id) const;
    std::optional<QString> objectName(const std::optional<QUuid>& id) const;

    // Where a value comes from, in words ("the variable customer", "Volume.Value").
    QString wording(const ValueRef& ref) const;
    // The step's value: its quoted text, the reference's wording, or the text with the reference
    // standing in for its "{}"; none for no text and no reference.
    std::optional<QString> valueWording(const ActionRule& step) const;
    // The value wording, preceded by "from " when it comes from a reference.
    std::optional<QString> fromWording(const ActionRule& step) const;
    // The value handed to one parameter of the module the step calls; none when nothing is handed.
    std::optional<QString> argumentWording(const ModuleParameter& parameter, const ActionRule& step) const;
    QStringList argumentWordings(const QList<ModuleParameterPtr>& parameters, const ActionRule& step) const;
    // The sentences of the steps with their first letters lowered, to read on inside a parent's.
    QStringList nestedSentences(const QList<ActionRulePtr>& steps) const;
    // "only if Amount is greater than 100"; none without a subject that can be found.
    std::optional<QString> conditionPhrase(const ActionCondition& condition) const;

    // "— part is still missing —".
    static QString missing(const QString& part);
    // The title of the project's screen with that id.
    static std::optional<QString> screenTitle(const std::optional<QUuid>& id,
                                              const KelvasterProject& project);
    // " whose column is value"; none without a column.
    static std::optional<QString> whoseClause(const std::optional<QString>& column,
                                              const std::optional<QString>& valueWording);
    // The arms of a Depending On step: its steps that are When It Is steps, in order.
    static QList<ActionRulePtr> arms(const QList<ActionRulePtr>& steps);

private:
    QString nestedSentence(const ActionRule& step) const;
    QString innerOf(const QList<ActionRulePtr>& steps, const QString& whenEmpty) const;
    QString stepResultWording(const QUuid& stepID) const;

    const KelvasterProject& project;
    const KScreen& screen;
    const Index* index;
    QList<KelvasterObjectPtr> screenObjects;
};

} // namespace kv
