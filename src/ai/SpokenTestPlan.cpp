/*
 * Turns a spoken sentence about testing an app into test steps, first by fixed rules and then, for
 * what the rules left unclear, with the on-device model. The model gets the project's names, the
 * unclear parts and a JSON schema; its reply is read strictly and then matched against the
 * project, so a name it made up ends among the unclear parts and not in a step. Matching needs a
 * started preview runtime, because controls are looked for by reaching them in the app. The rules'
 * steps and the matched ones are joined at the end. Reading and matching are coroutines, since the
 * model and the runtime are both awaited.
 */
#include "ai/SpokenTestPlan.h"

#include "ai/SpokenPlan.h"

#include "core/authoring/Narration.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/AppTestRunner.h"
#include "preview/PreviewRuntime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kv::SpokenTestPlan {

namespace {

using K = TestStep::Kind;

// One step as the model answered it.
struct SpokenTestStep
{
    // Kept as the raw word the model wrote. It is checked against the real kinds only when the
    // steps are matched, so one unknown word costs that step and not the whole answer.
    QString kind;
    QString target;
    QString text;
    qint64 count = 0;
};

// The reply after its form has been checked but before its names have been looked up in the
// project.
struct Answer
{
    QList<SpokenTestStep> steps;
    // What the model itself gave up on; parts that fail in matching are collected separately and
    // added later.
    QStringList unclear;
};

// The shape of the answer with what each property means, as the model is shown it.
QString schemaText()
{
    // Filled from the same enum that later decodes the answer, so the kinds offered here and the
    // kinds accepted there can't drift apart.
    QJsonArray kinds;
    for (const QString& kind : allowedKinds())
        kinds.append(kind);
    // Each of the four properties is required, so the descriptions tell the model which empty
    // value to write where a property has no use.
    const QJsonObject step{
        {u"type"_qs, u"object"_qs},
        {u"properties"_qs,
         QJsonObject{
             {u"kind"_qs,
              QJsonObject{{u"type"_qs, u"string"_qs},
                          {u"enum"_qs, kinds},
                          {u"description"_qs, u"One of the allowed kinds, exactly as listed."_qs}}},
             {u"target"_qs,
              QJsonObject{
                  {u"type"_qs, u"string"_qs},
                  {u"description"_qs,
                   u"The screen, control, list or table the step is about, by its name from the lists "
                   u"given; empty for back, dismiss, confirm, expectAlert, expectNoAlert."_qs}}},
             {u"text"_qs,
              QJsonObject{{u"type"_qs, u"string"_qs},
                          {u"description"_qs, u"The text typed, picked, or expected; 'on' or 'off' for "
                                              u"toggle; else empty."_qs}}},
             {u"count"_qs,
              QJsonObject{{u"type"_qs, u"integer"_qs},
                          {u"description"_qs, u"A row number or an expected count, else 0."_qs}}},
         }},
        {u"required"_qs, QJsonArray{u"kind"_qs, u"target"_qs, u"text"_qs, u"count"_qs}},
    };
    const QJsonObject plan{
        {u"type"_qs, u"object"_qs},
        {u"properties"_qs,
         QJsonObject{
             {u"steps"_qs,
              QJsonObject{{u"type"_qs, u"array"_qs},
                          {u"items"_qs, step},
                          {u"description"_qs, u"The test steps in order: first what is done, then what "
                                              u"has to be true. Empty when nothing in the sentence is "
                                              u"a step."_qs}}},
             {u"unclear"_qs,
              QJsonObject{{u"type"_qs, u"array"_qs},
                          {u"items"_qs, QJsonObject{{u"type"_qs, u"string"_qs}}},
                          {u"description"_qs, u"Parts of the sentence that did not become a step, "
                                              u"quoted as the person said them."_qs}}},
         }},
        {u"required"_qs, QJsonArray{u"steps"_qs, u"unclear"_qs}},
    };
    // Compact form leaves out line breaks and indentation, which would only lengthen the prompt.
    return QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact));
}

// The answer's JSON object, also when the model wrapped it in a code fence or words.
std::optional<Answer> readAnswer(const QString& text)
{
    const std::optional<QJsonObject> object = SpokenPlan::answerObject(text);
    if (!object) return std::nullopt;
    const QJsonObject& root = *object;
    // A missing property reads as undefined, which is no array, so an answer lacking either list
    // is refused as a whole.
    if (!root.value(u"steps"_qs).isArray() || !root.value(u"unclear"_qs).isArray()) return std::nullopt;
    Answer answer;
    for (const QJsonValue& value : root.value(u"steps"_qs).toArray()) {
        if (!value.isObject()) return std::nullopt;
        const QJsonObject step = value.toObject();
        // The kind must be a string, while the other three are lenient: a missing or wrongly typed
        // target or text becomes an empty string, and a count that is missing or not a whole
        // number, such as 2.5, becomes 0.
        if (!step.value(u"kind"_qs).isString()) return std::nullopt;
        answer.steps.append(
            SpokenTestStep{step.value(u"kind"_qs).toString(), step.value(u"target"_qs).toString(),
                           step.value(u"text"_qs).toString(), step.value(u"count"_qs).toInteger()});
    }
    for (const QJsonValue& value : root.value(u"unclear"_qs).toArray()) {
        // One entry that isn't a string refuses the whole answer; it is not skipped.
        if (!value.isString()) return std::nullopt;
        answer.unclear.append(value.toString());
    }
    return answer;
}

QString controlLine(const KelvasterObject& object)
{
    // The four spaces set the control beneath its screen's line, which is how the model can tell
    // which screen it belongs to.
    QString line = u"    - "_qs + object.name + u" \u2014 "_qs + object.kindName();
    const QString caption = AppTestRunner::visibleLabel(object);
    if (!caption.isEmpty()) line += u" \u2014 "_qs + caption;
    const bool isField = object.kind() == ObjectKind::textField || object.kind() == ObjectKind::textArea;
    // isField has to be tested first, since the cast is valid only for the two field kinds. The
    // word "required" lets the model work out cases such as saving with a needed field left empty.
    if (isField && static_cast<const KTextField&>(object).isRequired) line += u" \u2014 required"_qs;
    if (const auto table = SpokenPlan::contextTable(object)) line += u" \u2014 shows the table "_qs + *table;
    return line;
}

// The answered steps matched against the project, and what could not be matched.
QCoro::Task<Reading> stepsOfAnswer(QList<SpokenTestStep> answered, std::shared_ptr<KelvasterProject> project)
{
    // One runtime serves the whole list of steps. It is started before the loop because the
    // control lookups in the default case work on it.
    const auto runtime = PreviewRuntime::make();
    std::optional<QUuid> start = project->startScreenID;
    // Without a chosen start screen the first one is used. A project with no screens leaves start
    // empty, and the runtime is then not started.
    if (!start && !project->screens.isEmpty()) start = project->screens.first()->id;
    if (start) {
        auto starting = runtime->start(project, *start);
        co_await starting;
    }

    QList<TestStep> steps;
    QStringList unclear;
    for (const SpokenTestStep& step : answered) {
        const auto kind = enumFromRaw<K>(step.kind);
        if (!kind) {
            // Only the unknown word is recorded, and the loop moves on to the next step.
            unclear.append(step.kind);
            continue;
        }
        const std::optional<qint64> count =
            step.count >= 1 ? std::optional<qint64>(step.count) : std::nullopt;
        // What the person sees when a lookup fails, for example "tap Save" for kind tap and target
        // Save.
        const QString unresolved = step.kind + u' ' + step.target;
        switch (*kind) {
        case K::open:
        case K::expectScreen:
            // The step takes the name from the screen that was found, not the model's spelling of
            // it. The control and table cases do the same.
            if (const auto screen = AppTestRunner::screenNamed(*project, step.target))
                steps.append(TestSentenceParser::makeStep(*kind, screen->name));
            else
                unclear.append(unresolved);
            break;
        case K::back:
        case K::dismiss:
        case K::confirm:
        case K::expectNoAlert:
        case K::putAway:
        case K::bringBack:
            // These kinds act on whatever is on show, so a target or text the model added is
            // dropped.
            steps.append(TestSentenceParser::makeStep(*kind));
            break;
        case K::expectAlert:
        case K::expectNotice:
            // The target is left empty on purpose, as an alert or notice has no name to look up;
            // only the expected text is kept.
            steps.append(TestSentenceParser::makeStep(*kind, QString(), step.text));
            break;
        case K::expectScreenText:
            // An empty target means the screen on show at that moment. A target that was given
            // must match a screen, or else the step is unclear.
            if (step.target.isEmpty())
                steps.append(TestSentenceParser::makeStep(*kind, QString(), step.text));
            else if (const auto screen = AppTestRunner::screenNamed(*project, step.target))
                steps.append(TestSentenceParser::makeStep(*kind, screen->name, step.text));
            else
                unclear.append(unresolved);
            break;
        case K::tapArea: {
            // The search goes by the text, which holds the area's name, and not by the target. A
            // match without an area is not enough, because the step stores both the object's name
            // and the area's.
            const auto tile = TestSentenceParser::findTapTarget(step.text, nullptr, *project);
            if (tile && tile->area)
                steps.append(TestSentenceParser::makeStep(*kind, tile->object->name, tile->area->name));
            else
                unclear.append(unresolved);
            break;
        }
        case K::expectTableCount:
        case K::expectTableContains: {
            const auto& tables = project->schema.tables;
            // The whole name must match, but case doesn't matter: "orders" finds the table Orders,
            // and the step then says Orders.
            const auto table = std::find_if(tables.begin(), tables.end(), [&](const DatabaseTable& t) {
                return t.name.compare(step.target, Qt::CaseInsensitive) == 0;
            });
            if (table != tables.end())
                steps.append(TestSentenceParser::makeStep(*kind, table->name, step.text, count));
            else
                unclear.append(unresolved);
            break;
        }
        // Kinds without a case above are taken to be about a control, so a new kind that names
        // something else needs its own case. The control is reached through the shared runtime,
        // one step after another.
        default: {
            auto reaching = AppTestRunner::reachControlNamed(step.target, runtime, project);
            const auto reached = co_await reaching;
            if (reached)
                steps.append(TestSentenceParser::makeStep(*kind, reached->control->name, step.text, count));
            else
                unclear.append(unresolved);
            break;
        }
        }
    }
    co_return Reading{steps, unclear};
}

} // namespace

const QStringList& allowedKinds()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList kinds = [] {
        QStringList out;
        for (const K kind : allCases<K>())
            out.append(rawText(kind));
        return out;
    }();
    return kinds;
}

QString instructions()
{
    // The kinds are spelled out by hand here, while the schema takes them from the enum. Adding or
    // renaming a kind therefore means editing this text as well, or the model is offered a word
    // that is not explained. The worked scenarios show how a loose sentence becomes an ordered
    // list of actions and checks.
    return u"You turn one sentence a person says about testing an app into test steps: first the things to "
           u"do, "
           u"then what must be true. The person writes in English or German. The kind of every step must be "
           u"one of "
           u"the allowed kinds, spelled exactly. Doing: open (a screen), tap (a button, bar button or tab), "
           u"type "
           u"(text into a field), pick (an option in a picker), toggle (a switch; text on/off), selectRow (a "
           u"list; "
           u"count is the row number or text is what the row holds), back, dismiss (close the sheet), "
           u"confirm, tapArea (an area's tile on the hub: target the area grid, text the area's name), putAway "
           u"(the app put away), bringBack (the app brought back). "
           u"Checking: expectWholeText (a label or field shows exactly the text), expectText (it shows the "
           u"text among more), expectEmpty, expectRowContains, "
           u"expectRowMissing, expectRowCount (count), expectScreen, expectAlert (text is what it mentions), "
           u"expectNotice (the preview's notice line mentions the text), expectScreenText (the text is "
           u"somewhere on the screen on show), "
           u"expectNoAlert, expectVisible, expectHidden, expectEnabled, expectDisabled, expectTableCount "
           u"(count), "
           u"expectTableContains. Point every step at names from the lists given \u2014 never invent a name; "
           u"a "
           u"control that is not in the lists makes the part unclear. A scenario is spelled out: \"a contact "
           u"without a name must not be saved\" means open the screen where a contact is made (through the "
           u"button "
           u"that opens it, or open it directly), leave the required field empty, tap the save button, "
           u"expectAlert "
           u"mentioning the field's caption, and expectTableCount with the table's row count unchanged. "
           u"\"after "
           u"saving, Ada is in the list\" means open the making screen, type Ada into the name field, tap "
           u"save, "
           u"expectRowContains on the list with Ada. \"searching for Boston shows three contacts\" means "
           u"type "
           u"Boston into the search field, expectRowCount 3 on the list. Keep the order the sentence gives; "
           u"put "
           u"only the parts you could not turn into steps into unclear."_qs;
}

QString contextText(const KelvasterProject& project)
{
    QStringList lines{appSentence(project)};

    KScreenPtr start = project.screen(project.startScreenID);
    // Also covers a start screen id that finds no screen. With no screens at all the name stays
    // empty, and the null test below keeps the line from reading through a null pointer.
    if (!start && !project.screens.isEmpty()) start = project.screens.first();
    lines.append(u"The app starts on the screen "_qs + (start ? start->name : QString()) + u'.');

    if (!project.tests.isEmpty()) {
        QStringList sentences;
        // Quotes at most the last five tests, oldest first: with 7 tests it runs from 2 to 6, with
        // 3 it starts at 0.
        for (qsizetype i = std::max<qsizetype>(0, project.tests.size() - 5); i < project.tests.size(); ++i)
            sentences.append(u'"' + project.tests.at(i).sentence + u'"');
        lines.append(u"Tests that already exist, as sentences: "_qs + sentences.join(u", "_qs));
    }

    // The instructions allow only names from these lists, and matching looks the answer up by
    // name, so a control left out here is one the model is told to treat as unclear.
    lines.append(u"Screens, with their controls (name \u2014 kind \u2014 caption):"_qs);
    for (const auto& screen : project.screens) {
        lines.append(u"- "_qs + screen->name + u" ("_qs + screen->title + u')');
        for (const auto& object : screen->allObjects()) {
            // Frame objects are left out of the list, as they only hold or surround the controls.
            if (!isScreenFrame(object->kind())) lines.append(controlLine(*object));
        }
    }

    // The row count matters for checks that nothing was saved: if a table has 3 rows now, the
    // model can expect a count of 3 afterwards.
    lines.append(u"Tables (name: columns, rows now):"_qs);
    for (const auto& table : project.schema.tables)
        lines.append(u"- "_qs + table.name + u": "_qs + table.columnNames().join(u", "_qs) + u" ("_qs +
                     QString::number(table.sampleRows.size()) + u" rows)"_qs);

    lines.append(u"Flows, so you know what a tap does:"_qs);
    // Headlines from all screens are listed, since a test may move from one screen to another by
    // tapping.
    for (const auto& screen : project.screens)
        for (const auto& [object, narration] : Narration::forScreen(*screen, project))
            lines.append(u"- "_qs + narration.headline);
    return lines.join(u'\n');
}

QString prompt(const KelvasterProject& project, const QStringList& unclear)
{
    // Only the parts the rules could not read are sent, joined by commas into one quoted sentence;
    // the steps already found are not mentioned.
    return contextText(project) + u"\n\nThe sentence: \""_qs + unclear.join(u", "_qs) + u'"';
}

// The parameters are taken by value so that the coroutine owns the sentence and shares the project
// and model while it is suspended; references could outlive what the caller passed.
QCoro::Task<std::expected<Reading, QString>> read(QString sentence, std::shared_ptr<KelvasterProject> project,
                                                  std::shared_ptr<OnDeviceModel> model)
{
    const Reading rules = TestSentenceParser::parse(sentence, *project);
    // When the rules understood everything the model is not asked, so such sentences work without
    // one.
    if (rules.unclear.isEmpty()) co_return Reading{rules.steps, {}};
    // A missing or unavailable model is not an error: the caller gets the rules' steps along with
    // the parts still unclear.
    if (!model || model->availability() != OnDeviceModel::Availability::available) co_return rules;

    // The answer's shape goes into the prompt, after what the model is asked.
    auto asking = model->respond(SpokenPlan::withAnswerShape(prompt(*project, rules.unclear), schemaText()),
                                 instructions());
    const std::optional<QString> text = co_await asking;
    // From here on a failure returns only the error text, without the steps the rules had found.
    if (!text) co_return std::unexpected(u"The on-device model gave no answer."_qs);
    const auto answer = readAnswer(*text);
    if (!answer) co_return std::unexpected(u"The on-device model's answer could not be read."_qs);

    // The model's steps are still unchecked words at this point; matching turns them into real
    // steps or into unclear parts.
    auto resolving = stepsOfAnswer(answer->steps, project);
    const Reading matched = co_await resolving;

    // The rules' steps come first and the model's follow, each group in its own order.
    Reading reading{rules.steps + matched.steps, answer->unclear + matched.unclear};
    // Once the model has produced at least one usable step, a part that merely repeats the
    // sentence or something sent to it no longer counts as unclear. With "it saves" sent, an
    // unclear "it saves" is removed, while a shorter "saves" stays because the comparison is
    // exact. With no matched step everything is kept, so the person learns that nothing was
    // understood.
    if (!matched.steps.isEmpty())
        reading.unclear.removeIf(
            [&](const QString& part) { return part == sentence || rules.unclear.contains(part); });
    co_return reading;
}

} // namespace kv::SpokenTestPlan
