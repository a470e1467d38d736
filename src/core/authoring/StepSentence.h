#pragma once

#include "core/authoring/StepPhrases.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvaModule.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace kv {

class KelvasterProject;

// Tells one step as a sentence in the context of a project and the screen the step belongs to:
// objects are looked for on that screen first, then on every screen in order. The words are the
// forms of the verb in `StepPhrases`, in English unless told otherwise. Sentences never end with
// a full stop; what a step still lacks is said between em dashes.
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

    StepSentence(const KelvasterProject& project, const KScreen& screen, const Index* index = nullptr,
                 Tongue tongue = Tongue::english);

    // The sentence of the step, nested steps told inside it; a step that asks before its flow runs
    // says so first ("Ask “Delete this dog?”, if yes delete …").
    QString sentence(const ActionRule& step) const;
    // The sentence followed by the condition the step runs under: the step's whole sentence, as a
    // flow of many is told and read back.
    QString told(const ActionRule& step) const;
    // The steps' whole sentences joined as a flow: "…, then …".
    QString flow(const QList<ActionRulePtr>& steps) const;

    // The first form of the step's verb that tells the step; null for a verb without forms.
    const StepPhrases::Form* formOf(const ActionRule& step) const;
    // The step told by one form of its verb, without its asking.
    QString formSentence(const StepPhrases::Form& form, const ActionRule& step) const;
    // What a hole of a form says of the step; none while the step lacks that value.
    std::optional<QString> holeWords(StepPhrases::Hole hole, const ActionRule& step) const;
    // What the forms ask of the step.
    StepPhrases::StepLook lookAt(const ActionRule& step) const;
    // "Ask “…”, if yes " for a step that asks first, empty for one that does not.
    QString asking(const ActionRule& step) const;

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
    // What is handed to each parameter that gets something, in the parameters' order: "“Ann” as name".
    QStringList argumentWordings(const QList<ModuleParameterPtr>& parameters, const ActionRule& step) const;
    // The whole sentences of the steps with their first letters lowered, to read on inside a parent's.
    QStringList nestedSentences(const QList<ActionRulePtr>& steps) const;
    // "Amount is greater than 100"; none without a subject that can be found.
    std::optional<QString> conditionWords(const ActionCondition& condition) const;
    // "only if Amount is greater than 100"; none without a subject that can be found.
    std::optional<QString> conditionPhrase(const ActionCondition& condition) const;
    // A text between the tongue's quotes.
    QString quoted(const QString& text) const;

    Tongue tongue() const { return m_tongue; }
    const KelvasterProject& project() const { return m_project; }
    const KScreen& screen() const { return m_screen; }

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
    QString lacking(const QString& part) const;
    QString stepResultWording(const QUuid& stepID) const;
    std::optional<QString> placeWords(const ActionRule& step, bool watching) const;
    std::optional<QString> sortColumnWords(const ActionRule& step) const;
    std::optional<QString> scopeWords(const ActionRule& step) const;

    const KelvasterProject& m_project;
    const KScreen& m_screen;
    const Index* m_index;
    Tongue m_tongue;
    QList<KelvasterObjectPtr> m_screenObjects;
};

} // namespace kv
