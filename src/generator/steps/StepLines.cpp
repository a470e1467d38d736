// The step-list emitter: the control flow of a handler or module (if, depending on a value, for
// each row of a list) is written here, and every other step goes to the step compiler inside its condition.

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KelvasterObjectFactory.h"

namespace kv::swiftgen {

namespace {

// The lines of a list of steps, each step's lines in order.
QStringList linesOf(const SwiftGenerator& analysis, const QList<ActionRulePtr>& steps, const KScreen& screen,
                    const QStringList& inputs)
{
    QStringList lines;
    for (const auto& step : steps) lines.append(stepLines(analysis, *step, screen, inputs).lines);
    return lines;
}

void branch(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
            const QStringList& inputs, Code& code)
{
    if (!step.condition) return;
    const auto condition = conditionExpression(analysis, *step.condition, inputs, step.id);
    if (!condition) return;
    const QStringList yes = linesOf(analysis, step.thenSteps, screen, inputs);
    const QStringList no = linesOf(analysis, step.elseSteps, screen, inputs);
    if (yes.isEmpty() && no.isEmpty()) return;
    code.open(u"if "_qs + *condition + u" {"_qs);
    if (yes.isEmpty())
        code.line(u"// nothing under yes"_qs);
    else
        code.addLines(yes);
    if (!no.isEmpty()) {
        code.close(u"} else {"_qs);
        code.indent();
        code.addLines(no);
    }
    code.close(u"}"_qs);
}

void choose(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
            const QStringList& inputs, Code& code)
{
    struct Arm
    {
        QString value;
        QStringList body;
    };
    QList<Arm> arms;
    std::optional<QStringList> fallback;
    QStringList seen;
    for (const auto& arm : step.thenSteps) {
        if (arm->verb != ActionVerb::whenValue) continue;
        const QString value = arm->stringValue.toLower();
        if (value.isEmpty()) {
            if (!fallback) fallback = linesOf(analysis, arm->thenSteps, screen, inputs);
            continue;
        }
        if (seen.contains(value)) continue;
        seen.append(value);
        arms.append({value, linesOf(analysis, arm->thenSteps, screen, inputs)});
    }
    const bool anyBody = std::ranges::any_of(arms, [](const Arm& arm) { return !arm.body.isEmpty(); }) ||
                         (fallback && !fallback->isEmpty());
    if (!anyBody) return;
    const auto body = [&code](const QStringList& lines) {
        code.indent();
        if (lines.isEmpty())
            code.line(u"break"_qs);
        else
            code.addLines(lines);
        code.outdent();
    };
    code.line(u"switch "_qs + valueText(analysis, step, inputs) + u".lowercased() {"_qs);
    for (const Arm& arm : arms) {
        code.line(u"case "_qs + SwiftGenerator::literal(arm.value) + u':');
        body(arm.body);
    }
    code.line(u"default:"_qs);
    body(fallback.value_or(QStringList{}));
    code.line(u"}"_qs);
}

// The loop makes each row in turn the list's selection, so steps inside that read the selected row
// see the row of the current pass; the person's own selection is put back afterwards.
void forEachRow(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                const QStringList& inputs, Code& code)
{
    KelvasterObjectPtr list = analysis.object(step.targetObjectID);
    if (!list)
        for (const auto& field : screen.scrollForm->fields)
            if (boundTable(*field) == step.targetTable) {
                list = field;
                break;
            }
    if (!list) return;
    const auto path = analysis.controlPath(list->id);
    const auto table = analysis.project.schema.table(boundTable(*list));
    const auto rows = shownRows(analysis, *list);
    if (!path || !table || !rows) return;
    const QStringList body = linesOf(analysis, step.thenSteps, screen, inputs);
    if (body.isEmpty()) return;

    const bool everyRow = step.option == u"Every row in the table"_qs && listsTableRows(list->kind());
    const QString member = rowsMember(*list, *path);
    // A loop inside the body keeps its own in a scope of its own, hiding these while it runs.
    code.line(u"let keptSelection = "_qs + *path + u"Selection"_qs);
    if (everyRow) {
        code.line(u"let keptRows = "_qs + member);
        code.line(member + u" = database."_qs + analysis.tableProperty(table->name));
    }
    code.open(u"for index in "_qs + *rows + u".indices {"_qs);
    code.line(*path + u"Selection = index"_qs);
    code.addLines(body);
    code.close(u"}"_qs);
    code.line(*path + u"Selection = keptSelection"_qs);
    if (everyRow) code.line(member + u" = keptRows"_qs);
}

// A step's own names (the record it builds, the form it reads, a kept selection) stay inside a block
// of their own, so that two steps of one handler may each declare the same name.
Code scoped(Code code)
{
    const bool declares = std::ranges::any_of(
        code.lines, [](const QString& line) { return line.startsWith(u"let "_qs) || line.startsWith(u"var "_qs); });
    if (!declares) return code;
    Code block;
    block.open(u"do {"_qs);
    block.addLines(code.lines);
    block.close(u"}"_qs);
    return block;
}

} // namespace

Code stepLines(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
               const QStringList& inputs)
{
    Code code;
    switch (step.verb) {
    case ActionVerb::branch:
        branch(analysis, step, screen, inputs, code);
        return code;
    case ActionVerb::choose:
        choose(analysis, step, screen, inputs, code);
        return code;
    case ActionVerb::forEachRow:
        forEachRow(analysis, step, screen, inputs, code);
        return scoped(std::move(code));
    default:
        break;
    }
    const Code statements = stepCode(analysis, step, screen, inputs);
    if (statements.lines.isEmpty()) return code;
    const auto condition = step.condition ? conditionExpression(analysis, *step.condition, inputs, step.id) : std::nullopt;
    if (!condition) return scoped(statements);
    code.open(u"if "_qs + *condition + u" {"_qs);
    code.addLines(statements.lines);
    code.close(u"}"_qs);
    return code;
}

} // namespace kv::swiftgen
