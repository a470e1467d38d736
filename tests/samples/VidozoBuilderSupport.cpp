/*
 * Gives tests a shared trading example and short texts for its objects and steps, so that
 * expectations can be written as lists of strings. Ids are looked up as names within the project
 * passed in, and a step's branch is written through the same functions that write a whole list.
 */
#include "VidozoBuilderSupport.h"

#include "samples/VidozoExampleBuilder.h"

namespace kv::test {

// Built on the first call and shared by all later ones in the same process, so ids stay the same
// between calls.
const KelvasterProject& vidozoExample()
{
    static const KelvasterProjectPtr project = VidozoExample::build(true);
    return *project;
}

KScreenPtr screenNamed(const KelvasterProject& project, const QString& name)
{
    for (const auto& s : project.screens)
        if (s->name == name) return s;
    return nullptr;
}

// The screen must have a scroll form; it is used without a check.
QStringList fieldNames(const KScreen& screen)
{
    QStringList names;
    for (const auto& field : screen.scrollForm->fields)
        names.append(field->name);
    return names;
}

// A dash stands for an id that is not set, a question mark for one that no screen's objects have.
QString nameOf(const KelvasterProject& project, const std::optional<QUuid>& id)
{
    if (!id) return u"-"_qs;
    for (const auto& s : project.screens)
        if (auto o = s->object(*id)) return o->name;
    return u"?"_qs;
}

// The first six parts have fixed places, so a step with nothing but a verb reads: verb - - '' - -.
// Later parts appear only when set.
QString stepText(const KelvasterProject& project, const ActionRule& step)
{
    QString text = rawText(step.verb) + u' ' + nameOf(project, step.targetObjectID) + u' ' +
                   step.targetTable.value_or(u"-"_qs) + u" '"_qs + step.stringValue + u"' "_qs +
                   step.columnName.value_or(u"-"_qs) + u' ' + step.resultColumn.value_or(u"-"_qs);
    if (step.valueRef)
        text += u" ref="_qs + nameOf(project, step.valueRef->objectID) + u'.' +
                rawText(step.valueRef->property) +
                (step.valueRef->column ? u'.' + *step.valueRef->column : QString());
    if (step.condition)
        text += u" if "_qs + nameOf(project, step.condition->subjectObjectID) + u' ' +
                rawText(step.condition->test) + u' ' + step.condition->value +
                (step.condition->column ? u" in "_qs + *step.condition->column : QString());
    if (step.option) text += u" option="_qs + *step.option;
    if (step.paperName) text += u" paper="_qs + *step.paperName;
    if (step.sourceObjectID) text += u" from="_qs + nameOf(project, step.sourceObjectID);
    if (!step.thenSteps.isEmpty())
        text += u" ["_qs + stepTexts(project, step.thenSteps).join(u"; "_qs) + u']';
    return text;
}

QStringList stepTexts(const KelvasterProject& project, const QList<ActionRulePtr>& steps)
{
    QStringList out;
    for (const auto& s : steps)
        out.append(stepText(project, *s));
    return out;
}

// No handler and a handler without steps both give an empty list.
QStringList steps(const KelvasterProject& project, const KelvasterObject& object, ActionTrigger trigger)
{
    const auto handler = object.handler(trigger);
    return handler ? stepTexts(project, handler->steps) : QStringList{};
}

} // namespace kv::test
