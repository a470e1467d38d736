// The facts of the running app handed to the model with a question, and the model's answer.

#include "core/authoring/Narration.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/TextRules.h"
#include "preview/AppTestRunner.h"
#include "preview/DeviceIntelligence.h"
#include "preview/PreviewRuntime.h"
#include "preview/RunningAppAnswers.h"
#include "preview/TestSentenceParser.h"

namespace kv {

namespace {

// The quoted refusal repeats the text of dontKnowAnswer by hand, so the two must be changed
// together. When the model replies with it, the answer still counts as the model's and not as a
// rule's.
constexpr char16_t answerInstructions[] =
    u"You are the running app answering a question about itself. Answer only from the facts given, in at "
    u"most three short sentences, in the language of the question. Keep every name that starts with a "
    u"capital letter exactly as written. Never guess and never add knowledge of your own: when the facts "
    u"do not answer the question, answer exactly \"I don't know \u2014 the trace and the state say nothing "
    u"about that.\" Answer with the sentences only.";

// Bounds the part of the prompt that would otherwise grow with each step the app runs.
constexpr qsizetype tracedFacts = 20;

QString factsRowCount(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" row"_qs : u" rows"_qs);
}

// Puts the rows shown beside the rows held, so that the model can tell a filtered list from an
// empty table.
void addListLine(const KelvasterObject& field, const QList<QStringList>& rows, const RunningApp& app,
                 QStringList& lines)
{
    QString line = field.name + u" shows "_qs + factsRowCount(rows.size());
    if (const auto table = boundTable(field)) {
        // A table present in the database with no rows must count as 0, which is why the entry is
        // looked up instead of read with a default. Only when it is absent do the sample rows of
        // the design count: with 3 samples, an emptied table gives 0 and an absent one 3.
        const auto held = app.runtime->database().constFind(*table);
        const auto designed = app.project->schema.table(*table);
        qsizetype count = 0;
        if (held != app.runtime->database().constEnd())
            count = held->size();
        else if (designed)
            count = designed->sampleRows.size();
        line += u"; its table "_qs + *table + u" holds "_qs + factsRowCount(count);
        if (designed && designed->source.kind != TableSource::Kind::local)
            line += u" and comes from "_qs +
                    (designed->source.kind == TableSource::Kind::file ? u"a file"_qs : u"the web"_qs);
    }
    lines.append(line + u'.');
}

// Adds up to two lines for a field: its content if it is a list or a text field, then whether it
// is hidden or disabled. A visible, enabled field of another kind adds none.
void addFieldLines(const KelvasterObject& field, const RunningApp& app, QStringList& lines)
{
    const PreviewRuntime& rt = *app.runtime;
    if (const auto rows = rowsOfListControl(field, rt)) {
        addListLine(field, *rows, app, lines);
    } else if (const auto* text = dynamic_cast<const KTextField*>(&field)) {
        // Typed text replaces the design's text even when it is empty, so a field the person has
        // cleared is not reported with its old text.
        const auto typed = rt.textValues().constFind(field.id);
        const QString value = typed != rt.textValues().constEnd() ? *typed : text->text;
        // Spaces and tabs alone do not fill a required field, so "  " is reported as empty. In an
        // optional field the same text is quoted as it stands.
        if (text->isRequired && trimSpacesAndTabs(value).isEmpty())
            lines.append(field.name + u" ("_qs +
                         (text->caption.isEmpty() ? text->placeholder : text->caption) +
                         u") is required and empty."_qs);
        else if (!value.isEmpty())
            lines.append(field.name + u" reads \""_qs + value + u"\"."_qs);
    }
    // The runtime's override wins over the design. A hidden field ends here, so it is not also
    // reported as disabled.
    const bool visible = rt.visibleOverrides().value(field.id, field.isVisible);
    if (!visible) {
        lines.append(field.name + u" is hidden."_qs);
        return;
    }
    if (!rt.enabledOverrides().value(field.id, field.isEnabled))
        lines.append(field.name + u" is disabled."_qs);
}

} // namespace

// The words go both into the answers of the rules and into the facts for the model. The switch has
// no default, so compilers can warn about an outcome added later; until it is handled it reads as
// an empty text.
QString outcomeWords(StepTrace::Outcome outcome)
{
    switch (outcome) {
    case StepTrace::Outcome::ran:
        return u"ran"_qs;
    case StepTrace::Outcome::skipped:
        return u"skipped \u2014 its condition was false"_qs;
    case StepTrace::Outcome::refused:
        return u"refused \u2014 the rest of the flow was dropped"_qs;
    }
    return {};
}

// Takes the rows from AppTestRunner, so answers and facts count the same rows as the test runner
// does.
std::optional<QList<QStringList>> rowsOfListControl(const KelvasterObject& control,
                                                    const PreviewRuntime& runtime)
{
    return AppTestRunner::shownRows(runtime, control);
}

QString variableFactText(const ProjectVariable& variable, const PreviewRuntime& runtime)
{
    // A variable with no stored value and one that holds an empty text both read as "empty".
    const QString value = runtime.variableValues().value(variable.name);
    QString out = variable.name + u" = "_qs + (value.isEmpty() ? u"empty"_qs : u'"' + value + u'"');
    if (variable.isRemembered) out += u" (kept between runs)"_qs;
    return out;
}

std::optional<std::pair<KelvasterObjectPtr, KScreenPtr>> controlNamedInQuestion(const QString& question,
                                                                                const RunningApp& app)
{
    // The search starts from the screen in the preview and falls back to the one in the designer,
    // so questions about the design work while nothing is running.
    KScreenPtr search = app.project->screen(app.runtime->currentScreenID());
    if (!search) search = app.designerScreen;
    const auto found = TestSentenceParser::findControl(question, search, *app.project, false,
                                                       TestSentenceParser::Preference::askPreferred);
    if (!found) return std::nullopt;
    // The control found may lie on another screen than the one searched from, so its own screen is
    // looked up for the callers that narrate it.
    return std::pair{found->object, TestSentenceParser::screenOf(*found->object, *app.project, search)};
}

// The order of the lines matters beyond the prompt: when the model gives no reply, the first three
// are shown to the person. The general facts therefore stand at the top and the trace near the
// end.
QStringList runningAppFacts(const RunningApp& app, const QString& question)
{
    const KelvasterProject& project = *app.project;
    const PreviewRuntime& rt = *app.runtime;
    QStringList lines{appSentence(project)};
    if (!app.previewing)
        lines.append(
            u"The app is not running \u2014 Preview is off, so the facts are about the design only."_qs);

    const auto shownID = rt.currentScreenID();
    QStringList variables;
    for (const ProjectVariable& variable : ProjectVariable::visible(shownID, std::nullopt, project.variables))
        variables.append(variableFactText(variable, rt));
    if (!variables.isEmpty()) lines.append(u"Variables right now: "_qs + variables.join(u", "_qs) + u'.');

    // Without a screen on show, its title and fields are left out and the facts go on with the
    // alert and the trace.
    if (const auto shown = project.screen(shownID)) {
        lines.append(u"The screen on show is "_qs + shown->name + u" (\""_qs + shown->title + u"\")."_qs);
        if (rt.modalScreenID() == shown->id) lines.append(shown->name + u" is up as a sheet."_qs);
        if (shown->scrollForm)
            for (const auto& field : shown->scrollForm->fields)
                addFieldLines(*field, app, lines);
    }
    if (const auto& alert = rt.alertMessage()) lines.append(u"An alert is up: \""_qs + *alert + u"\"."_qs);
    if (const auto& notice = rt.notice()) lines.append(u"A notice says: \""_qs + *notice + u"\"."_qs);
    if (rt.pendingConfirmation()) lines.append(u"The app is asking a question and waits for an answer."_qs);
    if (rt.situation() != DataSituation::designed)
        lines.append(u"The data situation is "_qs + rawText(rt.situation()) + u'.');

    const QList<StepTrace>& trace = rt.trace();
    if (trace.isEmpty()) {
        lines.append(u"No step has run yet."_qs);
    } else {
        lines.append(u"The last steps that ran, oldest first:"_qs);
        // With 25 entries the loop starts at 5, with 4 at 0. The sizes are signed, so 4 - 20 is a
        // negative number that the max can catch. Skipped and refused steps are listed too, each
        // with its outcome.
        for (qsizetype i = std::max<qsizetype>(0, trace.size() - tracedFacts); i < trace.size(); ++i) {
            const StepTrace& entry = trace.at(i);
            lines.append(u"- "_qs + entry.owner + u" on "_qs + entry.screen + u": "_qs + entry.text +
                         u" ["_qs + outcomeWords(entry.outcome) + u']');
        }
    }

    // Says what the control is designed to do, which the trace cannot show before it has run.
    if (const auto named = controlNamedInQuestion(question, app))
        lines.append(u"What "_qs + named->first->name + u" does by design: "_qs +
                     Narration::objectSummary(*named->first, *named->second, project));
    return lines;
}

QCoro::Task<AppAnswer> modelAnswerAboutRunningApp(QString question, RunningApp app,
                                                  std::shared_ptr<DeviceIntelligence> intelligence)
{
    // The facts are taken now; the preview may change while the model thinks.
    const QStringList facts = runningAppFacts(app, question);
    const QString prompt = u"Facts:\n"_qs + facts.join(u'\n') + u"\n\nQuestion: "_qs + question;
    std::optional<QString> reply;
    // Without a model there is no reply, and an empty reply is treated the same way, so both end
    // in the fixed answer below.
    if (intelligence) reply = co_await intelligence->respond(prompt, QString::fromUtf16(answerInstructions));
    if (reply && !reply->isEmpty()) co_return AppAnswer{*reply, false};
    // The fixed answer with the first facts in brackets; it counts as written by rule because no
    // model text is in it.
    co_return AppAnswer{QString::fromUtf16(dontKnowAnswer) + u" ("_qs + facts.mid(0, 3).join(u' ') + u')',
                        true};
}

} // namespace kv
