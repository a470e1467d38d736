/*
 * Tells in English what step lists do, for one handler, a module, a whole screen or a single
 * object. A StepSentence, bound to a project and a screen, words the steps; the code here numbers
 * them, adds headlines and joins the results. The overloads that take a project and a screen make
 * a StepSentence and pass it on, while those that take one let a caller reuse it over many lists.
 * Numbered narrations go through stepsOf, and object summaries reuse its lines as running text.
 * Nothing is kept between calls.
 */
#include "core/authoring/Narration.h"

#include "core/authoring/StepsByKind.h"
#include "core/authoring/TriggerPhrase.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

namespace {

QString handlerEmptyText()
{
    return u"Nothing yet. Pick an action and it will read out here."_qs;
}

} // namespace

// Gives one line for each step directly in the list, in order. A step nested inside another gets
// no line of its own here.
QList<NarratedStep> Narration::stepsOf(const QList<ActionRulePtr>& steps, const StepSentence& sentences)
{
    QList<NarratedStep> narrated;
    narrated.reserve(steps.size());
    qint64 number = 0;
    for (const auto& step : steps) {
        NarratedStep line;
        line.id = step->id;
        // Incremented before use, so the first line is number 1.
        line.number = ++number;
        line.text = sentences.sentence(*step);
        // A branch's sentence already asks its question.
        if (step->verb != ActionVerb::branch && step->condition)
            line.condition = sentences.conditionPhrase(*step->condition);
        narrated.append(std::move(line));
    }
    return narrated;
}

QList<NarratedStep> Narration::stepsOf(const QList<ActionRulePtr>& steps, const KelvasterProject& project,
                                       const KScreen& screen)
{
    // One StepSentence serves the whole list, rather than one for each step.
    return stepsOf(steps, StepSentence(project, screen));
}

QString Narration::headlineOf(ActionTrigger trigger, const KelvasterObject& object)
{
    // Wording particular to the object's kind wins; the trigger's general phrase is used when the
    // kind has none.
    const QString words = phraseForKind(trigger, object.kind()).value_or(narrationPhrase(trigger));
    return u"When "_qs + object.name + u' ' + words + u':';
}

QList<std::pair<KelvasterObjectPtr, Narration>> Narration::forScreen(const KScreen& screen,
                                                                     const StepSentence& sentences)
{
    QList<std::pair<KelvasterObjectPtr, Narration>> narrations;
    for (const auto& object : screen.allObjects()) {
        // as_const keeps the loop from detaching, and so copying, the implicitly shared Qt list.
        for (const auto& handler : std::as_const(object->handlers)) {
            // An object whose three handlers include one without steps appears twice in the
            // result, once for each of the other two.
            if (handler->steps.isEmpty()) continue;
            narrations.append({object, Narration{headlineOf(handler->trigger, *object),
                                                 stepsOf(handler->steps, sentences), handlerEmptyText()}});
        }
    }
    return narrations;
}

QList<std::pair<KelvasterObjectPtr, Narration>> Narration::forScreen(const KScreen& screen,
                                                                     const KelvasterProject& project)
{
    return forScreen(screen, StepSentence(project, screen));
}

Narration Narration::ofHandler(ActionTrigger trigger, const KelvasterObject& object,
                               const QList<ActionRulePtr>& steps, const KelvasterProject& project,
                               const KScreen& screen)
{
    // The steps come separately from the object, so they need not be the ones stored in its
    // handler. An empty list still gives a narration, whose emptyText then stands in for the
    // steps.
    return Narration{headlineOf(trigger, object), stepsOf(steps, project, screen), handlerEmptyText()};
}

Narration Narration::ofModule(const KelvaModule& module, const KelvasterProject& project,
                              const KScreen& screen)
{
    return ofModule(module, StepSentence(project, screen));
}

Narration Narration::ofModule(const KelvaModule& module, const StepSentence& sentences)
{
    QString headline = module.name;
    // A module Save with inputs amount and name is headed "Save(amount, name) does:"; without
    // inputs the brackets are left out and it reads "Save does:".
    if (!module.parameters.isEmpty()) {
        QStringList names;
        for (const auto& parameter : module.parameters)
            names.append(parameter->name);
        headline += u'(' + names.join(u", "_qs) + u')';
    }
    headline += u" does:"_qs;
    return Narration{headline, stepsOf(module.steps, sentences), u"This module does nothing yet."_qs};
}

namespace {

// " Orders then shows 4 controls, with fields to fill." for a step that opens a screen.
QString openedScreenClause(const ActionRule& step, const KelvasterProject& project)
{
    // An empty string comes back when the step opens no screen or the screen is not found, so the
    // caller can append the result without checking.
    if (!opensScreen(step.verb)) return {};
    const KScreenPtr opened = project.screen(step.targetObjectID);
    if (!opened) return {};
    // Counts the form's own fields, leaving out dividers and spacers. A text field, a divider and
    // two other controls give 3 controls, with fields to fill.
    qsizetype controls = 0;
    bool hasTextField = false;
    for (const auto& field : opened->scrollForm->fields) {
        const ObjectKind kind = field->kind();
        if (kind != ObjectKind::divider && kind != ObjectKind::spacer) ++controls;
        hasTextField = hasTextField || kind == ObjectKind::textField || kind == ObjectKind::textArea;
    }
    return u' ' + opened->name + u" then shows "_qs + QString::number(controls) + u" controls"_qs +
           (hasTextField ? u", with fields to fill."_qs : u"."_qs);
}

} // namespace

namespace {

// One sentence per handler with steps, in the object's order, with the trigger each tells of.
QList<std::pair<ActionTrigger, QString>> handlerSentences(const KelvasterObject& object, const KScreen& screen,
                                                          const KelvasterProject& project);

} // namespace

QString Narration::objectSummary(const KelvasterObject& object, const KScreen& screen,
                                 const KelvasterProject& project)
{
    QStringList sentences;
    for (const auto& [trigger, sentence] : handlerSentences(object, screen, project)) sentences.append(sentence);
    if (sentences.isEmpty()) return object.name + u" does nothing yet."_qs;
    return sentences.join(u' ');
}

QString Narration::objectSummary(const KelvasterObject& object, const KScreen& screen,
                                 const KelvasterProject& project, ActionTrigger pickedFirst)
{
    QStringList picked;
    QStringList others;
    // The conditional chooses which list to append to. The sentences keep the handlers' order
    // within each list, and the picked event's sentences go ahead of the others.
    for (const auto& [trigger, sentence] : handlerSentences(object, screen, project))
        (trigger == pickedFirst ? picked : others).append(sentence);
    // This has to be tested before the picked list is given its "nothing yet" line, after which it
    // would no longer be empty.
    if (picked.isEmpty() && others.isEmpty()) return object.name + u" does nothing yet."_qs;
    // An event with no steps yet says so before the object's other flows are told.
    if (picked.isEmpty())
        picked.append(u"When "_qs + object.name + u' ' + phrase(pickedFirst, object.kind()) + u": nothing yet."_qs);
    return (picked + others).join(u'\n');
}

namespace {

// Declared further up so that objectSummary can call it. Both signatures have to change together,
// or those calls refer to a function that is never defined.
QList<std::pair<ActionTrigger, QString>> handlerSentences(const KelvasterObject& object, const KScreen& screen,
                                                          const KelvasterProject& project)
{
    QList<std::pair<ActionTrigger, QString>> sentences;
    for (const auto& handler : object.handlers) {
        if (handler->steps.isEmpty()) continue;
        QStringList texts;
        for (const auto& narrated : Narration::stepsOf(handler->steps, project, screen)) {
            QString text = narrated.text;
            // Only the condition's first letter is lowered: the names in it stay as the person wrote them.
            if (narrated.condition) {
                QString condition = *narrated.condition;
                // The empty check guards at(0), which requires at least one character.
                if (!condition.isEmpty()) condition.replace(0, 1, condition.at(0).toLower());
                text += u" ("_qs + condition + u')';
            }
            // The sentence continues after a colon, so its capital goes. "Open Orders" with the
            // condition "Only if Amount is 5" becomes "open Orders (only if Amount is 5)".
            if (!text.isEmpty()) text.replace(0, 1, text.at(0).toLower());
            texts.append(text);
        }
        QString sentence = u"When "_qs + object.name + u' ' + phrase(handler->trigger, object.kind()) +
                           u": "_qs + texts.join(u", "_qs) + u'.';
        // Goes through the flattened steps, not just the top-level ones narrated above, so a
        // screen opened from a nested step is described too. Each clause brings its own leading
        // space and full stop.
        for (const auto& step : flattenSteps(handler->steps))
            sentence += openedScreenClause(*step, project);
        sentences.append({handler->trigger, sentence});
    }
    return sentences;
}

} // namespace

QString Narration::summaryLine(const QList<ActionRulePtr>& steps, const KelvasterProject& project,
                               const KScreen& screen)
{
    // Has to come first, because first() needs a list with at least one step.
    if (steps.isEmpty()) return u"Empty"_qs;
    QString line = narrateSteps(*steps.first(), project, screen);
    // Three steps read as the first sentence followed by " + 2 more"; a single step gets no
    // suffix.
    if (steps.size() > 1) line += u" + "_qs + QString::number(steps.size() - 1) + u" more"_qs;
    return line;
}

void Narration::appendLines(const Narration& narration, QStringList& lines)
{
    lines.append(QString());
    lines.append(narration.headline);
    if (narration.steps.isEmpty()) {
        lines.append(u"  "_qs + narration.emptyText);
        return;
    }
    // A README narrates every step of every screen: each line is made in one piece.
    for (const auto& step : narration.steps) {
        const QString number = QString::number(step.number);
        QString line;
        // The 4 covers the two leading spaces and the ". " after the number. Step 12 with a text
        // of 20 characters reserves 4 + 2 + 20 = 26, exactly what the appends below use. Change it
        // along with them.
        line.reserve(4 + number.size() + step.text.size());
        line += u"  ";
        line += number;
        line += u". ";
        line += step.text;
        lines.append(std::move(line));
        // Five spaces line the condition up with the sentence above it for step numbers of one
        // digit, as "  1. " is five characters wide.
        if (step.condition) lines.append(u"     "_qs + *step.condition);
    }
}

QString Narration::narrateSteps(const ActionRule& step, const KelvasterProject& project,
                                const KScreen& screen)
{
    // Makes a StepSentence for this one call; for a list of steps, stepsOf shares a single one.
    return StepSentence(project, screen).sentence(step);
}

KelvasterObjectPtr Narration::findObject(const std::optional<QUuid>& id, const KelvasterProject& project,
                                         const KScreen& screen)
{
    return StepSentence(project, screen).findObject(id);
}

std::optional<QString> Narration::objectName(const std::optional<QUuid>& id, const KelvasterProject& project,
                                             const KScreen& screen)
{
    return StepSentence(project, screen).objectName(id);
}

std::optional<QString> phrase(const ActionCondition& condition, const KelvasterProject& project,
                              const KScreen& screen)
{
    return StepSentence(project, screen).conditionPhrase(condition);
}

} // namespace kv
