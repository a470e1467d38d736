// The step-list emitter: the control flow of a handler or module (if, depending on a value, for
// each row of a list) is written here, and every other step goes to the step compiler inside its condition.

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KelvasterObjectFactory.h"

#include <QRegularExpression>

namespace kv::swiftgen {

namespace {

// ---- Parts of long step lists ----
//
// A part runs some steps of a list in a method of its own. A step that stops the handler (a refused
// required-field check, a failed guard) must still stop it there: inside a part its `return` would
// end only the part, so the part answers false instead and its caller returns. Only a `return` whose
// place is plain is read so: one on a line of its own or closing a one-line guard or if, under
// nothing but if, else, for, while, do, switch and case. Any other bare `return` may be a closure's
// own, and the steps it stands in stay in the handler itself.

// Walks the string literals of the line, calling `inside` with the place of every code unit in one;
// false when a literal does not end on the line.
template <class Inside> bool eachQuoted(QStringView line, const Inside& inside)
{
    if (Code::holds(line, u"\"\"\"")) return false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!quoted) {
            quoted = c == u'"';
            continue;
        }
        if (c == u'"') {
            quoted = false;
        } else {
            inside(i);
            if (c == u'\\' && i + 1 < line.size()) inside(++i);
        }
    }
    return !quoted;
}

// The line with the contents of its string literals blanked, so that nothing quoted reads as code;
// none when a literal does not end on the line.
std::optional<QString> codeOnly(const QString& line)
{
    QString code = line;
    if (!eachQuoted(line, [&code](qsizetype i) { code[i] = u' '; })) return std::nullopt;
    return code;
}

qsizetype indentOf(const QString& line)
{
    qsizetype n = 0;
    while (n < line.size() && line.at(n) == u' ') ++n;
    return n;
}

// The head of a block whose statements are the method's own: if, else, for, while, do, switch, case.
bool opensStatements(const QString& code)
{
    static const QRegularExpression head(
        u"^(\\}\\s*)?(else\\s*\\{|(if|else if|guard|for|while|switch) [^{}]*\\{|do\\s*\\{|repeat\\s*\\{)$"_qs);
    static const QRegularExpression arm(u"^(case .*|default):$"_qs);
    return head.match(code).hasMatch() || arm.match(code).hasMatch();
}

// The head of a closure written over several lines: one that names what it takes ("{ value in",
// "{ [weak self] data in", "Task { @MainActor in"), a task, or a closure called where it is made.
bool opensClosure(const QString& code)
{
    static const QRegularExpression head(
        u"(\\{ *(@MainActor +)?(\\[[\\w ,]*\\] *)?[\\w, ]*\\bin|^Task(\\.detached)? *\\{|^(let|var) [^{}]*= *\\{)$"_qs);
    return head.match(code).hasMatch();
}

enum class Stops { none, method, unclear };

struct StopScan
{
    Stops stops = Stops::none;
    // Per line that holds one, where its method-ending `return` starts.
    QHash<qsizetype, qsizetype> at;
};

StopScan stopsIn(const QStringList& lines)
{
    static const QRegularExpression bare(u"\\breturn(?=\\s*(\\}|;|$))"_qs);
    static const QRegularExpression plain(
        u"^(return|(guard [^{}]* else|if [^{}]*) \\{ ([^{}]*; )?return \\})$"_qs);
    StopScan scan;
    // Most parts hold no return at all, and a line without the word holds none as code either: then
    // only whether every literal ends on its line is asked, and no line is copied.
    static constexpr QStringView word = u"return";
    if (std::ranges::none_of(lines, [](const QString& line) { return Code::holds(line, word); })) {
        const bool closed =
            std::ranges::all_of(lines, [](const QString& line) { return eachQuoted(line, [](qsizetype) {}); });
        return {closed ? Stops::none : Stops::unclear, {}};
    }
    QList<std::optional<QString>> codes;
    for (const QString& line : lines) codes.append(codeOnly(line));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!codes.at(i)) return {Stops::unclear, {}};
        const QString& code = *codes.at(i);
        // Most lines hold no return at all: they are not put to the expression.
        if (!Code::holds(code, word)) continue;
        const auto found = bare.match(code);
        if (!found.hasMatch()) continue;
        // Every block around it must be one of the method's own statements, up to a closure, which
        // the `return` then ends.
        qsizetype indent = indentOf(code);
        bool closure = false;
        for (qsizetype j = i - 1; j >= 0 && indent > 0 && !closure; --j) {
            const QString& outer = *codes.at(j);
            if (outer.trimmed().isEmpty() || indentOf(outer) >= indent) continue;
            closure = opensClosure(outer.trimmed());
            if (!closure && !opensStatements(outer.trimmed())) return {Stops::unclear, {}};
            indent = indentOf(outer);
        }
        if (closure) continue;
        if (indent > 0 || !plain.match(code.trimmed()).hasMatch() || code.count(u"return"_qs) != 1)
            return {Stops::unclear, {}};
        scan.stops = Stops::method;
        scan.at.insert(i, found.capturedStart());
    }
    return scan;
}

// The call that runs the part, its method put into `parts`; the steps themselves when a `return`
// among them may not be the method's own.
QStringList partCall(const QString& name, QStringList body, StepParts& parts)
{
    if (body.isEmpty()) return {};
    const StopScan scan = stopsIn(body);
    if (scan.stops == Stops::unclear) return body;
    for (auto it = scan.at.cbegin(); it != scan.at.cend(); ++it)
        body[it.key()].insert(it.value() + qsizetype(std::char_traits<char16_t>::length(u"return")), u" false"_qs);
    const bool stops = scan.stops == Stops::method;
    Code code;
    code.depth = parts.depth;
    code.line(u"/// Steps of "_qs + parts.title + u", in a method of their own so that each part type-checks quickly."_qs);
    code.open(u"private func "_qs + name + parts.parameter + u" async"_qs + (stops ? u" -> Bool"_qs : QString()) + u" {"_qs);
    code.addLines(body);
    if (stops) code.line(u"return true"_qs);
    code.close(u"}"_qs);
    code.line({});
    parts.methods.append(code.lines);
    const QString call = u"await "_qs + name + u'(' + parts.argument + u')';
    return {stops ? u"guard "_qs + call + u" else { return }"_qs : call};
}

void branch(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
            const QStringList& inputs, Code& code, StepParts* parts)
{
    if (!step.condition) return;
    const auto condition = conditionExpression(analysis, *step.condition, inputs, step.id);
    if (!condition) return;
    const QStringList yes = stepListLines(analysis, step.thenSteps, screen, inputs, parts);
    const QStringList no = stepListLines(analysis, step.elseSteps, screen, inputs, parts);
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
            const QStringList& inputs, Code& code, StepParts* parts)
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
            if (!fallback) fallback = stepListLines(analysis, arm->thenSteps, screen, inputs, parts);
            continue;
        }
        if (seen.contains(value)) continue;
        seen.append(value);
        arms.append({value, stepListLines(analysis, arm->thenSteps, screen, inputs, parts)});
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
    const QStringList body = stepListLines(analysis, step.thenSteps, screen, inputs);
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

QStringList stepListLines(const SwiftGenerator& analysis, const QList<ActionRulePtr>& steps, const KScreen& screen,
                          const QStringList& inputs, StepParts* parts)
{
    QStringList lines;
    const QHash<const ActionRule*, QString>& names = parts && parts->names ? *parts->names : analysis.stepParts;
    for (qsizetype i = 0; i < steps.size();) {
        const auto name = names.constFind(steps.at(i).get());
        if (!parts || name == names.cend()) {
            lines.append(stepLines(analysis, *steps.at(i), screen, inputs, parts).lines);
            ++i;
            continue;
        }
        QStringList body;
        for (const qsizetype end = std::min(i + SwiftGenerator::stepsPerPart, steps.size()); i < end; ++i)
            body.append(stepLines(analysis, *steps.at(i), screen, inputs, parts).lines);
        lines.append(partCall(*name, body, *parts));
    }
    return lines;
}

Code stepLines(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
               const QStringList& inputs, StepParts* parts)
{
    Code code;
    switch (step.verb) {
    case ActionVerb::branch:
        branch(analysis, step, screen, inputs, code, parts);
        return code;
    case ActionVerb::choose:
        choose(analysis, step, screen, inputs, code, parts);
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
