/*
 * Answers the remote control's "design" command and turns design sessions and built projects into
 * JSON. design() tries its ways in a fixed order: a replay, a round of the session, a plan file,
 * and last a request of its own. The first two hand the work to the shared session and return
 * without waiting, so their outcome is read later through designState(). The other two end in
 * builtDesignAnswer(), which builds the plan, summarises the project with designSummary() and, if
 * asked, gives it to the store.
 */
#include "remote/RemoteDesign.h"
#include "remote/RemoteAnswers.h"

#include "ai/AIDesigner.h"
#include "ai/AIDesignerRequest.h"
#include "ai/AIPlanBuilder.h"
#include "analysis/ExportProblem.h"
#include "analysis/SwiftGenerator.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "platform/RegularFile.h"
#include "remote/RemoteControl.h"
#include "store/ProjectStore.h"

#include <QFile>
#include <QTextBoundaryFinder>

namespace kv::RemoteDesign {

namespace {

// The first characters of a text as a person counts them, never inside one.
QString firstCharacters(const QString& text, int count)
{
    // Walks grapheme boundaries, not QChars, so a cut can't split a surrogate pair or part a
    // letter from its combining accent.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype at = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        // toNextBoundary() gives -1 when no boundary is left, so a text with fewer characters than
        // `count`, or an empty one, comes back whole.
        if (next < 0) return text;
        at = next;
        ++seen;
    }
    // `at` is an index in UTF-16 units and can exceed `count`: two emoji of two units each, with a
    // count of 2, leave it at 4.
    return text.left(at);
}

// The words are read by callers as part of the JSON, so they have to stay as they are even if an
// enumerator is renamed. Having no default lets a compiler warn when a new kind gets no word here.
QString roundKindName(AIDesignSession::Round::Kind kind)
{
    switch (kind) {
    case AIDesignSession::Round::Kind::describe:
        return u"describe"_qs;
    case AIDesignSession::Round::Kind::change:
        return u"change"_qs;
    case AIDesignSession::Round::Kind::answers:
        return u"answers"_qs;
    }
    return {};
}

} // namespace

QJsonArray roundList(const QList<AIDesignSession::Round>& rounds)
{
    QJsonArray list;
    for (const auto& round : rounds)
        list.append(QJsonObject{{u"kind"_qs, roundKindName(round.kind)},
                                {u"ask"_qs, firstCharacters(round.ask, 80)},
                                {u"summary"_qs, round.summary}});
    return list;
}

QJsonObject designState(const AIDesignSession& session, bool hasKey)
{
    const auto& usage = session.usage();
    const auto& glimpse = session.glimpse();
    QJsonObject state{
        {u"isWorking"_qs, session.isWorking()},
        {u"elapsed"_qs, session.elapsed()},
        {u"rounds"_qs, roundList(session.rounds())},
        {u"hasKey"_qs, hasKey},
        {u"notes"_qs, QJsonArray::fromStringList(session.notes())},
        {u"problems"_qs, QJsonArray::fromStringList(session.problems())},
        {u"usage"_qs, QJsonObject{{u"input"_qs, usage.input},
                                  {u"output"_qs, usage.output},
                                  {u"cacheRead"_qs, usage.cacheRead},
                                  {u"cacheWrite"_qs, usage.cacheWrite}}},
        {u"glimpse"_qs, QJsonObject{{u"screens"_qs, glimpse.screens.size()},
                                    {u"tables"_qs, glimpse.tableCount},
                                    {u"steps"_qs, glimpse.steps},
                                    {u"characters"_qs, glimpse.characters}}},
    };
    // "failure" and "plan" are present just when the session has them, so a caller tests for the
    // key.
    if (session.failure()) state.insert(u"failure"_qs, *session.failure());
    if (const auto& plan = session.plan()) {
        QStringList areas;
        for (const auto& area : plan->areas)
            areas << area.name;
        state.insert(u"plan"_qs,
                     QJsonObject{{u"name"_qs, plan->name},
                                 {u"summary"_qs, plan->summary},
                                 {u"screens"_qs, plan->screens.size()},
                                 {u"tables"_qs, plan->tables.size()},
                                 {u"areas"_qs, QJsonArray::fromStringList(areas)},
                                 {u"capabilities"_qs, QJsonArray::fromStringList(plan->capabilities)}});
    }
    return state;
}

QJsonObject screenSummary(const KelvasterProject& project, const KScreen& screen)
{
    QJsonArray fields;
    // A screen without a scroll form still gets "fields", as an empty array.
    if (screen.scrollForm)
        for (const auto& field : screen.scrollForm->fields)
            fields.append(field->kindName() + u' ' + field->name);
    QJsonArray handlers;
    for (const auto& object : screen.allObjects())
        for (const auto& handler : std::as_const(object->handlers)) {
            // Verbs keep the order of the steps. A handler with two steps reads "Object.Trigger:
            // first → second"; one without steps ends after the colon and its space.
            QStringList verbs;
            for (const auto& step : handler->steps)
                verbs << rawText(step->verb);
            handlers.append(object->name + u'.' + rawText(handler->trigger) + u": "_qs +
                            verbs.join(u" \u2192 "_qs));
        }
    // The optional is tested before it is read, so a project without a start screen reports false
    // here.
    return {{u"name"_qs, screen.name},
            {u"title"_qs, screen.title},
            {u"isStart"_qs, project.startScreenID.has_value() && *project.startScreenID == screen.id},
            {u"fields"_qs, fields},
            {u"handlers"_qs, handlers}};
}

// Name and summary are taken from the plan, screens and tables from the built project, so the
// answer shows what the builder really made of the plan.
QJsonObject designSummary(const AIDesigner::Plan& plan, const KelvasterProject& project,
                          const QStringList& notes, const AIDesigner::Usage& usage)
{
    QJsonArray screens;
    for (const auto& screen : project.screens)
        screens.append(screenSummary(project, *screen));
    const auto problems = exportProblems(project, SwiftGenerator(project));
    // The token keys differ from those of designState(): cache reads are "cached" here and
    // "cacheRead" there, and cache writes are left out.
    return {{u"name"_qs, plan.name},
            {u"summary"_qs, plan.summary},
            {u"screens"_qs, screens},
            {u"tables"_qs, QJsonArray::fromStringList(tableSummaries(project.schema.tables))},
            {u"notes"_qs, QJsonArray::fromStringList(notes)},
            {u"problems"_qs, QJsonArray::fromStringList(problemLines(problems))},
            {u"usage"_qs, QJsonObject{{u"input"_qs, usage.input},
                                      {u"output"_qs, usage.output},
                                      {u"cached"_qs, usage.cacheRead}}}};
}

namespace {

// Nothing comes back just when the file can't be opened. An empty file gives an empty text, which
// the callers pass on like any other.
std::optional<QString> readDesignFile(const QString& path)
{
    QFile file(path);
    if (!RegularFile::open(file)) return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

QJsonObject builtDesignAnswer(const AIDesigner::Plan& plan, const AIDesigner::Usage& usage, bool adopt,
                              ProjectStore* store)
{
    auto built = AIPlanBuilder::build(plan);
    // The summary is of the built project itself, whether or not it is adopted.
    const QJsonObject summary = designSummary(plan, *built.project, built.notes, usage);
    // Comes after the summary, so the answer describes the project as built, before the store gets
    // hold of it. Without a store, `adopt` has no effect.
    if (adopt && store) store->useDesign(built.project);
    return RemoteControl::okAnswer(summary);
}

} // namespace

// The command is taken by value because the coroutine may outlive its caller's statement. The
// session, settings and network behind `tools`, and the store, are not owned and must live until
// the task ends.
QCoro::Task<QJsonObject> design(QJsonObject command, ProjectStore* store, DesignTools tools)
{
    // `file` stays optional, while a missing prompt or refine becomes an empty text and is treated
    // like one given empty.
    const auto file = text(command, u"file"_qs);
    const QString prompt = text(command, u"prompt"_qs).value_or(QString());
    const QString refine = text(command, u"refine"_qs).value_or(QString());
    if (!file && prompt.isEmpty() && refine.isEmpty())
        co_return RemoteControl::errorAnswer(u"design needs a prompt, a refine, or a file to replay"_qs);
    const bool adopt = flag(command, u"adopt"_qs).value_or(false);
    auto showWindow = [&] {
        tools.session.requestWindow();
        // An empty std::function throws when called, hence the test.
        if (tools.openWindow) tools.openWindow();
    };

    // A stored reply replayed through the window.
    if (file && flag(command, u"show"_qs).value_or(false)) {
        // Read before the window is shown, so an unreadable file opens nothing. The local `text`
        // hides the reader function of that name for the rest of the block.
        const auto text = readDesignFile(*file);
        if (!text) co_return RemoteControl::errorAnswer(u"Could not read "_qs + *file);
        showWindow();
        tools.session.replay(*text, u"Replayed from disk"_qs, flag(command, u"paced"_qs).value_or(true));
        co_return RemoteControl::okAnswer(QJsonObject{{u"replaying"_qs, *file}});
    }

    // A round of the shared session, streamed in its window; the caller polls "designstate".
    if (flag(command, u"session"_qs).value_or(false)) {
        showWindow();
        if (const auto limit = integer(command, u"maxTokens"_qs)) AIDesigner::maxTokensOverride() = *limit;
        // A refine wins over a prompt when the command carries both, and it needs a plan to
        // change.
        if (!refine.isEmpty()) {
            if (!tools.session.plan()) co_return RemoteControl::errorAnswer(u"No plan to refine yet"_qs);
            tools.session.setRequest(refine);
            tools.session.change();
            co_return RemoteControl::okAnswer(QJsonObject{{u"started"_qs, u"refine"_qs}});
        }
        tools.session.setDescription(prompt);
        // Not awaited: "started" says that the round was set off, not that it succeeded.
        tools.session.design();
        co_return RemoteControl::okAnswer(QJsonObject{{u"started"_qs, u"design"_qs}});
    }

    // A plan file: no request at all.
    if (file) {
        const auto text = readDesignFile(*file);
        if (!text) co_return RemoteControl::errorAnswer(u"Could not read "_qs + *file);
        const auto plan = AIDesigner::decodePlan(*text);
        if (!plan) co_return RemoteControl::errorAnswer(plan.error().message());
        // The usage is a default one, since no request was sent.
        co_return builtDesignAnswer(*plan, {}, adopt, store);
    }

    // Straight from the description: one request.
    const QJsonArray messages{
        QJsonObject{{u"role"_qs, u"user"_qs}, {u"content"_qs, u"Design this app:\n\n"_qs + prompt}}};
    const auto answer = co_await AIDesigner::send(messages, tools.settings, {},
                                                  std::make_shared<CancelFlag>(), tools.network);
    if (!answer) {
        // The error is a variant. Any alternative other than Failure gives a null pointer here and
        // is reported as a stopped request.
        const auto* failure = std::get_if<AIDesigner::Failure>(&answer.error());
        co_return RemoteControl::errorAnswer(failure ? failure->message() : u"The request was stopped."_qs);
    }
    co_return builtDesignAnswer(answer->plan, answer->usage, adopt, store);
}

} // namespace kv::RemoteDesign
