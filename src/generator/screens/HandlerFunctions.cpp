/*
 * Turns the event handlers of a screen and its objects into Swift: methods on the model, the calls
 * that reach them, the task run when the screen shows, and the check of required fields. Method
 * names come from the analysis both where a handler is declared and where it is called, which
 * keeps the two matched. A handler with a confirming step becomes two methods, the first asking
 * and the second doing the work. An object without a handler, or with one that has no steps, gets
 * no call.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KPicker.h"
#include "core/models/objects/KTextField.h"

namespace kv::swiftgen {

namespace {

// The parameter of a handler method and the name it passes on; no name for "()".
std::pair<QString, QString> parameterOf(ActionTrigger trigger)
{
    // The pair keeps the declaration and the bare name together, so a method can hand its own
    // argument on. An index trigger gives "(_ index: Int)" and "index".
    if (carriesIndex(trigger)) return {u"(_ index: Int)"_qs, u"index"_qs};
    if (turnsFact(trigger)) {
        // The fact's new value, named after it: "sideways", "dark", "online".
        const QString name = SwiftGenerator::lowerCamel(turnedFact(trigger));
        return {u"(_ "_qs + name + u": Bool)"_qs, name};
    }
    return {u"()"_qs, QString()};
}

// The method's statements and its closing brace, then the methods of the parts its long step
// lists run in.
void stepStatements(Code& code, const EventHandler& handler, const KScreen& screen, const ScreenOptions& options,
                    StepParts parts)
{
    // The caller wrote the func line without indenting after it, so the body's depth is taken here
    // and given back by the closing brace.
    code.indent();
    // stepListLines wins when both callbacks are set, since it sees the whole list and can move
    // long parts into methods of their own. With neither set the Swift method has an empty body.
    if (options.stepListLines)
        code.addLines(options.stepListLines(handler.steps, screen, parts));
    else if (options.stepLines)
        for (const auto& step : handler.steps)
            code.addLines(options.stepLines(*step, screen));
    code.close(u"}"_qs);
    // Besides skipping the blank line, this return keeps removeLast below from running on an empty
    // list.
    if (parts.methods.isEmpty()) return;
    code.line({});
    parts.methods.removeLast(); // the empty line after the last part
    // Written at this depth already (StepParts::depth).
    code.lines.append(parts.methods);
}

} // namespace

// The empty result tells callers to leave the call out altogether. The argument is pasted in as
// Swift text, so it must name something in scope where the call is written, such as index or
// position.
std::optional<QString> handlerCall(const SwiftGenerator& analysis, const KelvasterObject& object, ActionTrigger trigger,
                                   const QString& argument)
{
    const EventHandlerPtr handler = object.handler(trigger);
    if (!handler || handler->steps.isEmpty()) return std::nullopt;
    return u"model."_qs + analysis.handlerMethod(object, trigger) + u'(' + argument + u')';
}

// One doc comment line a note, in the order the handler holds them; without notes the list is
// empty and adds nothing.
QStringList handlerNotes(const EventHandler& handler)
{
    QStringList lines;
    for (const auto& note : handler.notes)
        lines.append(u"/// Asked for on "_qs + note.dateLine() + u": "_qs +
                     SwiftGenerator::literal(note.text));
    return lines;
}

// Writes into a fresh Code, for callers that want the lines alone. The overload below continues at
// the depth of the Code it is given.
QStringList handlerFunction(const SwiftGenerator& analysis, const KelvasterObject& object, const EventHandler& handler, const KScreen& screen,
                            const ScreenOptions& options)
{
    Code code;
    handlerFunction(code, analysis, object, handler, screen, options);
    return code.lines;
}

void handlerFunction(Code& code, const SwiftGenerator& analysis, const KelvasterObject& object,
                     const EventHandler& handler, const KScreen& screen, const ScreenOptions& options)
{
    const QString name = analysis.handlerMethod(object, handler);
    const auto [parameter, argument] = parameterOf(handler.trigger);
    const QString title = u"/// "_qs + object.name + u" · "_qs + rawText(handler.trigger);
    // Carries what a part split off from a long step list needs: a label, the same parameter and
    // argument as the handler, and the current depth, at which such methods must already be
    // written.
    const StepParts parts{object.name + u" · "_qs + rawText(handler.trigger), parameter, argument, {}, nullptr,
                          code.depth};
    // Only the first confirming step shapes the question. Later ones add no second question here,
    // because a single answer covers the whole flow.
    const auto confirming =
        std::ranges::find_if(handler.steps, [](const ActionRulePtr& step) { return step->confirms; });
    if (confirming == handler.steps.end()) {
        code.line(title);
        code.addLines(handlerNotes(handler));
        code.line(u"func "_qs + name + parameter + u" async {"_qs);
        stepStatements(code, handler, screen, options, parts);
        return;
    }
    const ActionRule& step = **confirming;
    // The step's own text wins. A deleting step without one asks "Delete this record?" under the
    // title "Delete" and is marked destructive; another verb without text asks "Are you sure?"
    // under "Continue".
    const QString message = !step.stringValue.isEmpty() ? step.stringValue
                            : deletesRows(step.verb)    ? u"Delete this record?"_qs
                                                        : u"Are you sure?"_qs;
    code.explain(
        u"Asks before doing anything. The work is in the method below, which the answer calls."_qs,
        u"The question is about the whole flow, not one step. Stopping in the middle of a flow to "
        u"wait for an answer would mean keeping half a flow somewhere and picking it up again later — "
        u"far too much machinery for a yes or a no."_qs,
        std::nullopt,
        u"Confirming inside the deleting step would let the steps before it run first — usually "
        u"harmless, occasionally not."_qs);
    code.line(title + u" — asks first"_qs);
    code.addLines(handlerNotes(handler));
    code.open(u"func "_qs + name + parameter + u" async {"_qs);
    code.line(u"confirmation = Confirmation("_qs);
    code.line(u"    message: "_qs + SwiftGenerator::literal(message) + u","_qs);
    code.line(u"    title: "_qs +
              SwiftGenerator::literal(deletesRows(step.verb) ? u"Delete"_qs : u"Continue"_qs) + u","_qs);
    code.line(u"    isDestructive: "_qs + (deletesRows(step.verb) ? u"true"_qs : u"false"_qs) + u","_qs);
    // The closure captures the argument, so the answer works on the same index or value the
    // question was asked about. The weak self keeps the stored closure from holding the model
    // alive.
    code.line(u"    run: { [weak self] in await self?."_qs + name + u"Confirmed("_qs + argument + u") })"_qs);
    code.close(u"}"_qs);
    code.line({});
    code.line(u"/// What happens once the question is answered."_qs);
    // Name and parameter must match the call in the run closure above. The steps are written only
    // into this method, so none of them runs before the answer.
    code.line(u"func "_qs + name + u"Confirmed"_qs + parameter + u" async {"_qs);
    stepStatements(code, handler, screen, options, parts);
}

QStringList screenTask(const SwiftGenerator& analysis, const KScreen& screen)
{
    // The tables its pickers take their options from are read first, as the preview reads them:
    // the pickers have their options whenever the screen shows, and its opening steps see them.
    QStringList calls;
    for (const QString& table : KPicker::tablesReadOnShowing(screen.scrollForm->fields, analysis.project.schema))
        calls.append(u"await model.database.load"_qs + analysis.tableSuffix(table) + u"()"_qs);
    // Calls are written with empty brackets, so this suits only triggers for which parameterOf
    // gives no parameter.
    const auto collect = [&calls, &analysis](const KelvasterObject& object, ActionTrigger trigger) {
        if (const auto handler = object.handler(trigger); handler && !handler->steps.isEmpty())
            calls.append(u"await model."_qs + analysis.handlerMethod(object, trigger) + u"()"_qs);
    };
    // The awaits run one after another in this order: picker tables, the screen's opening steps,
    // its appearing steps, then those of each field in form order.
    collect(screen, ActionTrigger::opening);
    collect(screen, ActionTrigger::appears);
    for (const auto& field : screen.scrollForm->fields)
        collect(*field, ActionTrigger::appears);
    // With nothing to await, the view gets no task modifier at all.
    if (calls.isEmpty()) return {};
    Code code;
    code.open(u".task {"_qs);
    code.addLines(calls);
    code.close(u"}"_qs);
    return code.lines;
}

QStringList requireFunction(const SwiftGenerator& analysis, const KScreen& screen, const QList<const KTextField*>& required)
{
    const QString state = statePath(analysis, screen, false);
    Code code;
    code.line(u"/// True when every required field on "_qs + screen.name + u" has something in it."_qs);
    code.line(u"///"_qs);
    code.line(u"/// A save that quietly does nothing is the worst outcome, so a refusal"_qs);
    code.line(u"/// is loud: every empty field turns red and the alert names them all."_qs);
    code.line(u"/// Callers return straight after a false, so whatever the save was to"_qs);
    code.line(u"/// be followed by — clearing the form, closing the sheet — does not run"_qs);
    code.line(u"/// and take the values typed so far with it."_qs);
    code.open(u"func "_qs + analysis.requireFunction(screen) + u"() -> Bool {"_qs);
    code.line(u"var missing: [String] = []"_qs);
    // Each field's flag is assigned whether it is empty or not, so a field filled in since the
    // last refusal loses its mark. Text of spaces alone counts as empty.
    for (const auto* field : required) {
        const QString path = state + u'.' + analysis.objectName(*field);
        code.line(path + u"Invalid = "_qs + path + u".trimmingCharacters(in: .whitespaces).isEmpty"_qs);
        // The alert names a field by its caption, or by its object name when it has none. With
        // Name and Email missing it reads "Please fill in Name, Email."
        code.line(u"if "_qs + path + u"Invalid { missing.append("_qs +
                  SwiftGenerator::literal(field->caption.isEmpty() ? field->name : field->caption) +
                  u") }"_qs);
    }
    code.open(u"guard missing.isEmpty else {"_qs);
    code.line(u"alert = \"Please fill in \" + missing.joined(separator: \", \") + \".\""_qs);
    code.line(u"return false"_qs);
    code.close(u"}"_qs);
    code.line(u"return true"_qs);
    code.close(u"}"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
