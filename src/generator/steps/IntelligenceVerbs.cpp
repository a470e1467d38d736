// The verbs of the phone's language services: translating, summarising, rewriting, answering,
// filling a form from a text, choosing an option, sentiment, language, similarity, dictation and
// speech.

#include "generator/steps/StepVerbs.h"

#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KPicker.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"

namespace kv::swiftgen {

namespace {

// True for the one project setting under which a missing model ends the step. guardReady is the
// sole place that asks, so the verbs that never call it (sentiment, language, similarity,
// dictation, speech) are not affected by this setting.
bool stops(const SwiftGenerator& analysis)
{
    return analysis.project.appSettings.intelligenceFallback == IntelligenceFallback::stop;
}

// Without the model the app stops here with an alert, when the project says so.
void guardReady(const SwiftGenerator& analysis, const QString& title, Code& code)
{
    // The emitted return leaves the generated function, so the steps written after this one do not
    // run either. Under the other settings no guard is written, and the verb's own code has to
    // cope with an answer that does not come.
    if (stops(analysis))
        code.line(u"guard Intelligence.ready(for: "_qs + SwiftGenerator::literal(title) +
                  u", alert: { alert = $0 }) else { return }"_qs);
}

// The step's language: the chosen one, else the phone's own.
QString language(const ActionRule& step)
{
    return SwiftGenerator::literal(step.option.value_or(u"device"_qs));
}

// Four verbs share one shape: a text goes in, and an outcome comes back with an optional text and
// an optional note. For a translation to French the lines are a let for the text, an await on
// Intelligence.translate(text, to: "French"), and one if let for each half of the outcome. The
// calls name text and context as Swift variables, so those two names must match the let lines
// written below.
void textVerb(const SwiftGenerator& analysis, const ActionRule& step, const QString& path,
              const QStringList& inputs, Code& code)
{
    const QString value = valueText(analysis, step, inputs);
    const QString option = SwiftGenerator::literal(step.option.value_or(QString()));
    // A step without usable rows gives the model an empty text as context, so the ask call keeps
    // the same arguments either way.
    const QString context = rowsForModel(analysis, step.targetTable).value_or(u"\"\""_qs);
    QString call;
    switch (step.verb) {
    case ActionVerb::translate:
        call = u"Intelligence.translate(text, to: "_qs + language(step) + u')';
        break;
    case ActionVerb::summarize:
        call = u"Intelligence.summarize(text, length: "_qs + option + u')';
        break;
    case ActionVerb::rewrite:
        call = u"Intelligence.rewrite(text, tone: "_qs + option + u')';
        break;
    // This branch stands for ask, as intelligenceVerbCode sends just four verbs here. A further
    // verb routed to this function needs its own case, or it would be written out as a question.
    default:
        call = u"Intelligence.ask(text, about: context, form: "_qs + option + u')';
        break;
    }
    guardReady(analysis, title(step.verb), code);
    // The steps after this one wait for the answer, as they do in the preview: they read what it
    // wrote, and an alert they raise comes after it.
    code.line(u"let text = "_qs + value);
    // The other three calls never mention context, and Swift warns about a constant that is not
    // used.
    if (step.verb == ActionVerb::ask) code.line(u"let context = "_qs + context);
    code.line(u"let outcome = await "_qs + call);
    // The inner text hides the outer one and holds the answer. Without an answer the control keeps
    // what it showed, and the note can still tell why.
    code.line(u"if let text = outcome.text { "_qs + path + u" = text }"_qs);
    code.line(u"if let note = outcome.note { notice = note }"_qs);
}

// Lets the model fill the text fields of a form in one call: the answer is a value of the form's
// extraction type, with one property per field, and each property is copied into the screen's
// state. What happens without an answer depends on the project's fallback, settled partly here and
// partly in the running app.
void extract(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
             const QStringList& inputs, Code& code)
{
    // The step may name another screen to fill. The state, the extraction type and the fields are
    // then all taken from that screen, while the text is still read for this step.
    const auto named = stepScreen(analysis, step.sourceObjectID);
    const KScreen& form = named ? *named : screen;
    const QString state = analysis.route(form);
    const QString value = valueText(analysis, step, inputs);
    QList<const KTextField*> fields;
    // The cast relies on every kind that isTextEntry accepts being a KTextField.
    for (const auto& field : form.scrollForm->fields)
        if (isTextEntry(field->kind())) fields.append(static_cast<const KTextField*>(field.get()));
    // The same label is used to ask for a field and to look up its answer in the simple way below,
    // so both must come from here.
    const auto label = [](const KTextField& field) {
        return SwiftGenerator::literal(field.caption.isEmpty() ? field.name : field.caption);
    };
    // A form without text fields has nothing to fill, and no form type (extractionFormType).
    if (fields.isEmpty()) return;

    guardReady(analysis, u"Extract"_qs, code);
    code.line(u"let text = "_qs + value);
    code.open(u"if let filled = await Intelligence.extract(text, as: "_qs +
              analysis.extractionType(form) + u".self) {"_qs);
    for (const auto* field : fields) {
        const QString name = analysis.objectName(*field);
        // An empty property means that nothing was found for the field, so what was typed there
        // stays.
        code.line(u"if let value = filled."_qs + name + u", !value.isEmpty { "_qs + state + u'.' + name +
                  u" = value }"_qs);
    }
    // The project setting decides here which else branch is generated. The simple way searches the
    // text by label; otherwise the branch is a check of Intelligence.fallback that the app makes
    // when it runs, so a stop project gets no skipped notice from it.
    if (analysis.project.appSettings.intelligenceFallback == IntelligenceFallback::simple) {
        code.close(u"} else {"_qs);
        // Closing the block has taken the indentation back one level; it is raised again so that
        // the final close matches.
        code.indent();
        QStringList labels;
        for (const auto* field : fields)
            labels.append(label(*field));
        code.line(u"let simple = Intelligence.simpleFields(in: text, wanted: ["_qs +
                  labels.join(u", "_qs) + u"])"_qs);
        for (const auto* field : fields)
            code.line(u"if let value = simple["_qs + label(*field) + u"] { "_qs + state + u'.' +
                      analysis.objectName(*field) + u" = value }"_qs);
        code.line(u"notice = \"Extract ran the simple way — phone, e-mail, date and address only.\""_qs);
        code.close(u"}"_qs);
    } else {
        code.close(u"} else if Intelligence.fallback == .skip {"_qs);
        code.line(u"    notice = \"Extract skipped — the device's model is not available.\""_qs);
        code.line(u"}"_qs);
    }
}

// Has the model choose one of a picker's options. A picker's state is the index of its option, so
// the answer's text must be turned back into a position before it is stored.
void classify(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterObject& object,
              const QString& path, const QStringList& inputs, Code& code)
{
    if (object.kind() != ObjectKind::picker) return;
    const auto placed = analysis.objectsByID.value(object.id);
    if (!placed.screen) return;
    // The options are read for the screen the picker is placed on, which need not be the screen of
    // the step.
    const QString options =
        analysis.optionsProperty(static_cast<const KPicker&>(object), *placed.screen, false);
    guardReady(analysis, u"Classify"_qs, code);
    code.line(u"let text = "_qs + valueText(analysis, step, inputs));
    // The list is bound once, so the index found below belongs to the same options the model was
    // given.
    code.line(u"let options = "_qs + options);
    code.line(u"let outcome = await Intelligence.classify(text, into: options)"_qs);
    // Letter case is ignored because the model may not repeat an option exactly: with the options
    // Low and Urgent, the answer "urgent" gives index 1. Of two equal options the first is taken.
    code.open(u"if let answer = outcome.text, let index = options"_qs
              u".firstIndex(where: { $0.compare(answer, options: .caseInsensitive) == .orderedSame }) {"_qs);
    code.line(path + u" = index"_qs);
    // This choice covers both a missing answer and one that matches no option; an empty list is
    // left alone, as index 0 would point at nothing. With any other choice the picker keeps its
    // selection.
    if (step.option == u"First option") {
        code.close(u"} else if !options.isEmpty {"_qs);
        code.line(u"    "_qs + path + u" = 0"_qs);
        code.line(u"}"_qs);
    } else {
        code.close(u"}"_qs);
    }
    code.line(u"if let note = outcome.note { notice = note }"_qs);
}

// Orders the rows of a control by how near one column's text is to the step's text. Nothing is
// generated when the control has no known table, no screen or no rows to read.
void findSimilar(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterObject& object,
                 const QString& path, const QStringList& inputs, Code& code)
{
    const auto table = analysis.project.schema.table(boundTable(object));
    const auto placed = analysis.objectsByID.value(object.id);
    if (!table || !placed.screen) return;
    const auto rows = rowsExpression(analysis, object, *placed.screen, QString());
    if (!rows || rows->isEmpty()) return;
    // Without a chosen column the table's first one is compared.
    QString column = step.columnName.value_or(QString());
    if (column.isEmpty() && !table->columns.isEmpty()) column = table->columns.first().name;
    // A list box keeps its rows directly at its path, other controls in a separate Rows property
    // beside it.
    const QString shown = object.kind() == ObjectKind::listBox ? path : path + u"Rows"_qs;
    code.line(u"let sorting = "_qs + *rows);
    // The doubled backslash leaves a single one in the Swift text, where it begins a key path.
    code.line(u"let ranking = Intelligence.similar(to: "_qs + valueText(analysis, step, inputs) +
              u", among: sorting.map(\\."_qs + analysis.columnProperty(table->name, column) + u"))"_qs);
    // The ranking is a list of positions: 2, 0 shows the third row, then the first, and a row it
    // leaves out is not shown. A position outside the rows is dropped instead of stopping the app.
    code.line(shown + u" = ranking.compactMap { sorting.indices.contains($0) ? sorting[$0] : nil }"_qs);
    // The selection is a position too, and after the new order it would mark a different row.
    code.line(path + u"Selection = nil"_qs);
}

} // namespace

// The result says whether the verb belongs to this group, not whether code was written: a step
// whose target is missing still returns true with no lines added. False leaves the verb to the
// caller.
bool intelligenceVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                          const QStringList& inputs, Code& code)
{
    const auto object = analysis.object(step.targetObjectID);
    const auto path = analysis.controlPath(step.targetObjectID);
    switch (step.verb) {
    case ActionVerb::translate:
    case ActionVerb::summarize:
    case ActionVerb::rewrite:
    case ActionVerb::ask:
        if (path) textVerb(analysis, step, *path, inputs, code);
        return true;
    case ActionVerb::extract:
        extract(analysis, step, screen, inputs, code);
        return true;
    case ActionVerb::classify:
        if (object && path) classify(analysis, step, *object, *path, inputs, code);
        return true;
    case ActionVerb::sentiment:
        if (path)
            code.line(*path + u" = Intelligence.sentiment(of: "_qs + valueText(analysis, step, inputs) +
                      u')');
        return true;
    case ActionVerb::detectLanguage:
        if (path)
            code.line(*path + u" = Intelligence.language(of: "_qs + valueText(analysis, step, inputs) + u')');
        return true;
    case ActionVerb::findSimilar:
        if (object && path) findSimilar(analysis, step, *object, *path, inputs, code);
        return true;
    case ActionVerb::dictate:
        if (!path) return true;
        // The spoken words arrive in the closure's argument, not in an outcome, so there is no
        // note to show; when nothing was heard the control is left as it was.
        code.open(u"Intelligence.dictate(language: "_qs + language(step) + u") { said in"_qs);
        code.line(u"if let said { self."_qs + *path + u" = said }"_qs);
        code.close(u"}"_qs);
        return true;
    case ActionVerb::speak:
        // Speaking writes to no control, so unlike most verbs here it needs no target.
        code.line(u"Intelligence.speak("_qs + valueText(analysis, step, inputs) + u", language: "_qs +
                  language(step) + u')');
        return true;
    default:
        return false;
    }
}

} // namespace kv::swiftgen
