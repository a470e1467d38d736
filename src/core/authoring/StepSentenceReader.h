#pragma once

// Reading the sentences steps are told in back into steps: the forms of `StepPhrases`, in English
// or German, each hole read from the words in it. A reading is kept only when the narration would
// tell the step read in those very words (the same form, every hole saying what was written), so
// a sentence that reads is read surely, and one that does not is left to the caller.

#include "core/authoring/SentenceText.h"
#include "core/authoring/StepSentence.h"

#include <QHash>
#include <QSet>

namespace kv {

class KelvasterProject;

class StepSentenceReader
{
public:
    // `masked` is the sentence with its quoted texts masked; every span is a range of its text.
    // Steps are made only of the allowed verbs (a Depending On's arms aside). The event's object,
    // when given, is what "the row this event gave" comes from.
    StepSentenceReader(const KelvasterProject& project, const KScreen& screen, QSet<ActionVerb> allowed,
                       const SentenceText::Masked& masked, KelvasterObjectPtr eventObject = nullptr);

    // The steps the whole text tells, joined as a flow is told ("…, then …", "…, dann …"); none
    // when any part of it is not a step sentence.
    std::optional<QList<ActionRulePtr>> flow() const;
    std::optional<QList<ActionRulePtr>> flow(qsizetype from, qsizetype to) const;
    // One step with what it asks first ("Ask “…”, if yes …") and the condition it runs under
    // ("…, only if …"); none when the span tells no step.
    ActionRulePtr element(qsizetype from, qsizetype to) const;
    // The condition told in the span, without its "only if"; none when it tells none.
    ActionConditionPtr condition(qsizetype from, qsizetype to) const;

    const QString& text() const { return m_masked.text; }
    const QStringList& quotes() const { return m_masked.quotes; }

private:
    struct Span
    {
        qsizetype from = 0;
        qsizetype to = 0;
    };
    using Holes = QList<std::pair<StepPhrases::Hole, Span>>;

    ActionRulePtr step(qsizetype from, qsizetype to, bool arm) const;
    ActionRulePtr stepOfForm(const StepPhrases::Form& form, Tongue tongue, Span span) const;
    bool matchParts(const QList<StepPhrases::Part>& parts, qsizetype part, qsizetype at, qsizetype to,
                    Holes& holes, const std::function<bool(const Holes&)>& accept) const;
    std::optional<QList<ActionRulePtr>> stepList(qsizetype from, qsizetype to, const QStringList& joints,
                                                 bool arms) const;

    bool readHole(StepPhrases::Hole hole, Span span, Tongue tongue, ActionRule& step) const;
    bool holeSays(StepPhrases::Hole hole, const StepPhrases::Part& part, Span span, Tongue tongue,
                  const ActionRule& step) const;
    std::optional<QUuid> objectNamed(QStringView name, ActionVerb verb, StepField field) const;
    std::optional<ValueRef> reference(QStringView words, Tongue tongue) const;
    bool readValue(Span span, Tongue tongue, ActionRule& step) const;
    bool readArguments(Span span, Tongue tongue, ActionRule& step) const;
    ActionConditionPtr conditionIn(Span span, Tongue tongue) const;

    QStringView spanText(Span span) const;
    QString written(Span span) const;
    Span trimmed(Span span) const;
    const StepSentence& sentences(Tongue tongue) const;

    const KelvasterProject& m_project;
    const KScreen& m_screen;
    QSet<ActionVerb> m_allowed;
    SentenceText::Masked m_masked;
    KelvasterObjectPtr m_eventObject;
    StepSentence m_english;
    StepSentence m_german;
    mutable QHash<std::pair<qsizetype, qsizetype>, ActionRulePtr> m_steps;
    mutable QHash<std::pair<qsizetype, qsizetype>, ActionRulePtr> m_arms;
    mutable QHash<std::pair<qsizetype, qsizetype>, ActionRulePtr> m_elements;
};

} // namespace kv
