// The fixed rules that answer common questions about the running app from its trace and state.

#include "preview/RunningAppAnswers.h"

#include "core/authoring/Narration.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/PreviewRuntime.h"
#include "preview/TestSentenceParser.h"
#include "core/models/project/ProjectWalk.h"

namespace kv {

namespace {

// Entries ending in a blank match only a whole word followed by a blank or the end of the question.
const QStringList buildRequestWords{
    u"ich m\u00f6chte"_qs, u"ich will"_qs, u"mach mir"_qs, u"mache mir"_qs, u"leg "_qs,
    u"lege "_qs,           u"erstell"_qs,  u"baue "_qs,    u"bau "_qs,      u"f\u00fcge"_qs,
    u"i want"_qs,          u"make me"_qs,  u"add a"_qs,    u"create a"_qs,  u"build "_qs,
};
// The question mark counts here, so it keeps a build phrase from being read as a build request:
// "Build a shop" gets the build answer, while "Can you build a shop?" goes on to the later rules.
const QStringList whyWords{
    u"warum"_qs,        u"wieso"_qs,    u"weshalb"_qs,   u"was passiert"_qs, u"warum nicht"_qs, u"why"_qs,
    u"what happens"_qs, u"how many"_qs, u"wie viele"_qs, u"wieviele"_qs,     u"?"_qs,
};
// Paired with a tap word these look for a tap target; without one they still answer when the
// question names a control.
const QStringList whatHappensWords{
    u"was passiert"_qs, u"what happens"_qs, u"was macht"_qs, u"what does"_qs,
    u"was tut"_qs,      u"wenn ich"_qs,     u"when i"_qs,    u"if i"_qs,
};
const QStringList tapWords{
    u"tap"_qs,   u"tipp"_qs,           u"press"_qs, u"click"_qs,
    u"klick"_qs, u"dr\u00fcck"_qs, u"touch"_qs, u"ber\u00fchr"_qs,
};
// These are tested without a why word, so a plain "is the list empty" also reaches whyEmpty. They
// come before notWorkingWords, so a question that matches both gets the answer about the list.
const QStringList emptyListWords{
    u"leer"_qs,         u"empty"_qs,   u"nichts drin"_qs,         u"nothing in"_qs,
    u"keine zeilen"_qs, u"no rows"_qs, u"keine eintr\u00e4ge"_qs, u"no entries"_qs,
};
const QStringList notWorkingWords{
    u"nicht zu"_qs,     u"nicht geschlossen"_qs, u"blieb offen"_qs,        u"bleibt offen"_qs,
    u"not close"_qs,    u"didn't close"_qs,      u"did not close"_qs,      u"stayed open"_qs,
    u"stays open"_qs,   u"still open"_qs,        u"nicht gespeichert"_qs,  u"not saved"_qs,
    u"didn't save"_qs,  u"did not save"_qs,      u"nicht funktioniert"_qs, u"didn't work"_qs,
    u"did not work"_qs, u"nichts passiert"_qs,   u"nothing happen"_qs,
};

// The why words that ask for a reason; a question mark alone asks nothing in particular.
const QStringList reasonWords{
    u"warum"_qs, u"wieso"_qs, u"weshalb"_qs, u"why"_qs, u"how come"_qs, u"how many"_qs, u"wie viele"_qs, u"wieviele"_qs,
};
// A question about why the screen shown is shown.
const QStringList screenWords{
    u"screen"_qs, u"bildschirm"_qs, u"seite"_qs, u"sheet"_qs, u"page"_qs,
};
// whyThisScreen is tried only when a reason word, a screen word and one of these all occur in the
// question.
const QStringList openedWords{
    u"open"_qs,   u"öffne"_qs, u"geöffnet"_qs, u"auf "_qs,  u"show"_qs,
    u"appear"_qs, u"came up"_qs,    u"come up"_qs,       u"erschien"_qs, u"erscheint"_qs, u"zeigt"_qs,
};
// A question about how many rows a list shows.
const QStringList listWords{
    u"list"_qs, u"liste"_qs, u"rows"_qs, u"zeilen"_qs, u"only "_qs, u"nur "_qs, u"just "_qs,
};

// The verbs whose step opens a screen, and those that shape what a list shows.
const QStringList openingVerbs{u"OpenScreen"_qs, u"PresentModal"_qs, u"GoToTab"_qs, u"OpenArea"_qs,
                               u"FillFormFromRow"_qs, u"GoBack"_qs, u"DismissModal"_qs};
// The verb alone is not enough in whyTheseRows: the entry's text must also contain the list's
// name.
const QStringList listShapingVerbs{u"FilterList"_qs, u"SortList"_qs, u"LoadRecords"_qs, u"LoadRelated"_qs,
                                   u"AddRow"_qs, u"DeleteSelectedRow"_qs, u"DeleteRecord"_qs, u"SaveRecord"_qs};

// Gives for example "SaveButton on Orders: Save the record [ran]". The outcome is part of it, so a
// step that was skipped or refused is not mistaken for one that ran.
QString entryWords(const StepTrace& entry)
{
    return entry.owner + u" on "_qs + entry.screen + u": "_qs + entry.text + u" ["_qs + outcomeWords(entry.outcome) +
           u']';
}

// The array must stay null-terminated, because QString::fromUtf16 is called on it without a
// length.
constexpr char16_t buildRequestAnswer[] =
    u"That is something to build, and this row only answers what the app just did \u2014 it reads the "
    u"trace, and what has not been built has no trace.\n"
    u"\u2022 One screen's worth: open the object's flow and say it there (the same microphone, on the "
    u"board).\n"
    u"\u2022 A whole app: File \u25b8 Design with AI.\n"
    u"\u2022 A table with the right columns: the control's own Inspector offers to make one \u2014 a "
    u"calendar has Make an Appointments table, a map Make a Places table.";

QString rowCount(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" row"_qs : u" rows"_qs);
}

// A kind that falls to the default is passed over when the rules look for a list on the screen, so
// a new control that shows rows has to be added here to be found.
bool isListKind(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::listBox:
    case ObjectKind::photoGrid:
    case ObjectKind::calendar:
    case ObjectKind::canvas:
    case ObjectKind::gantt:
    case ObjectKind::map:
        return true;
    default:
        return false;
    }
}

// The last entries of the trace (fewer when it is shorter), oldest first.
QList<StepTrace> lastEntries(const QList<StepTrace>& trace, qsizetype count)
{
    // With 5 entries and a count of 3 the start is 2; with 2 entries it would be -1, which the max
    // lifts to 0, so the whole trace is returned.
    return trace.mid(std::max<qsizetype>(0, trace.size() - count));
}

// Joins two sources: what the design says the control does, with the steps of the modules it
// calls, and then what the trace says happened last. A control that has not run yet gets the
// design part only.
std::optional<QString> whatItDoes(const KelvasterObject& control, const KScreen& screen,
                                  const RunningApp& app)
{
    const KelvasterProject& project = *app.project;
    QString out = Narration::objectSummary(control, screen, project);
    for (const auto& handler : control.handlers)
        for (const auto& step : handler->steps) {
            // Only calls in the handler's own list are expanded, and only one level deep. A call
            // inside the module stays a single narrated line, so modules that call each other
            // cannot make this loop.
            if (step->verb != ActionVerb::callModule) continue;
            const auto module = project.module(step->moduleID);
            // A call whose module the project cannot find adds nothing. Narration needs a screen,
            // and as a module has none of its own, moduleContext supplies it.
            if (!module) continue;
            QStringList texts;
            for (const NarratedStep& narrated :
                 Narration::stepsOf(module->steps, project, *project.moduleContext(*module)))
                texts.append(narrated.text);
            if (!texts.isEmpty()) out += u' ' + module->name + u" does: "_qs + texts.join(u"; "_qs) + u'.';
        }
    // Read from the newest entry back, so the first match is the latest step of this control. The
    // match is by the owner's name.
    const QList<StepTrace>& trace = app.runtime->trace();
    for (auto entry = trace.crbegin(); entry != trace.crend(); ++entry)
        if (entry->owner == control.name) {
            out += u" Last time it ran, the last step was: "_qs + entry->text + u" ["_qs +
                   outcomeWords(entry->outcome) + u"]."_qs;
            break;
        }
    return out;
}

// The caller must have checked that the target has an area, since it is dereferenced at once. The
// opening of the area comes first and any steps of the tile itself follow.
QString whatATileDoes(const TestSentenceParser::TapTarget& tile, const RunningApp& app)
{
    const KelvasterProject& project = *app.project;
    QString out = u"Tapping "_qs + tile.area->name + u" opens the area "_qs + tile.area->name;
    // An area without a first screen that can be found still gets a full sentence: "Tapping Shop
    // opens the area Shop." instead of "Tapping Shop opens the area Shop on Home."
    if (const auto first = project.screen(tile.area->firstScreenID())) out += u" on "_qs + first->name;
    out += u'.';
    // A handler can exist with an empty step list, so the steps are tested and not the number of
    // handlers. Without steps the summary is left out.
    const bool hasSteps = std::ranges::any_of(tile.object->handlers, [](const auto& h) { return !h->steps.isEmpty(); });
    if (hasSteps) out += u' ' + Narration::objectSummary(*tile.object, *tile.screen, project);
    return out;
}

// Tries the causes from the nearest to the list to the farthest: a filter, no table, rows in the
// table that the list does not show, a source not loaded, the data situation, and last a table
// that is just empty. The first that fits is the answer, so the order decides what the person
// reads.
std::optional<QString> whyEmpty(const std::optional<std::pair<KelvasterObjectPtr, KScreenPtr>>& named,
                                const RunningApp& app)
{
    const KelvasterProject& project = *app.project;
    const PreviewRuntime& rt = *app.runtime;
    const KScreenPtr shown = project.screen(rt.currentScreenID());

    KelvasterObjectPtr list;
    // A named control is taken whatever its kind. When it turns out to have no rows to show, the
    // rule gives no answer instead of talking about a different list.
    if (named) list = named->first;
    if (!list && shown && shown->scrollForm)
        for (const auto& field : shown->scrollForm->fields)
            if (isListKind(field->kind())) {
                list = field;
                break;
            }
    // Reached when the question named nothing and the screen shown has no list among its fields,
    // or when no screen is shown at all.
    if (!list) list = TestSentenceParser::listToCheck(shown, project);
    if (!list) return std::nullopt;

    // No value means that the control is not a list; an empty value means a list with zero rows,
    // and only that needs a cause.
    const auto rows = rowsOfListControl(*list, rt);
    if (!rows) return std::nullopt;
    if (!rows->isEmpty())
        return list->name + u" shows "_qs + rowCount(rows->size()) + u" right now \u2014 it is not empty."_qs;

    const QString first = list->name + u" shows 0 rows."_qs;
    const QList<StepTrace>& trace = rt.trace();
    // The newest filter that mentions the list wins. It is checked before the table, because a
    // filter can leave a full table with no visible row.
    for (auto entry = trace.crbegin(); entry != trace.crend(); ++entry)
        if (entry->verb == u"FilterList" && entry->text.contains(list->name))
            return first + u" The last thing that touched it was a filter: "_qs + entry->text +
                   u" \u2014 and no row matched."_qs;

    const auto table = boundTable(*list);
    if (!table) return first + u" It is bound to no table, so nothing can fill it."_qs;

    // A table missing from the database gives an empty default and so counts as 0 rows, which
    // leads on to the checks of its source.
    const qsizetype held = rt.database().value(*table).size();
    if (held > 0) {
        QStringList shownEntries;
        // These are the last three steps of the whole trace, not only those that touched the list.
        // With 4 rows held the answer reads "Its table Orders holds 4 rows, so the list was
        // emptied by a step", followed by them.
        for (const StepTrace& entry : lastEntries(trace, 3))
            shownEntries.append(entry.text + u" ["_qs + outcomeWords(entry.outcome) + u']');
        return first + u" Its table "_qs + *table + u" holds "_qs + rowCount(held) +
               u", so the list was emptied by a step \u2014 the trace shows: "_qs +
               (shownEntries.isEmpty() ? u"nothing yet"_qs : shownEntries.join(u"; "_qs)) + u'.';
    }

    const auto designed = project.schema.table(*table);
    // A local table needs no loading, so only the other sources are checked for a LoadRecords
    // entry. If one is found and the table is still empty, the cause is sought in the data
    // situation below.
    if (designed && designed->source.kind != TableSource::Kind::local) {
        const bool loaded = std::any_of(trace.cbegin(), trace.cend(), [&](const StepTrace& entry) {
            return entry.verb == u"LoadRecords" && entry.text.contains(*table);
        });
        if (!loaded)
            return first + u" Its table "_qs + *table + u" comes from "_qs +
                   (designed->source.kind == TableSource::Kind::file ? u"a file"_qs : u"the web"_qs) +
                   u" and nothing has loaded it yet \u2014 no Load Records has run."_qs;
    }
    // The designed situation is the normal one and explains nothing, so only a different one is
    // named as the cause.
    if (rt.situation() != DataSituation::designed)
        return first + u" Its table "_qs + *table + u" holds no rows because the data situation is "_qs +
               rawText(rt.situation()) + u'.';
    return first + u" Its table "_qs + *table + u" holds no rows."_qs;
}

// A refusal is looked for first, since it drops the rest of its flow; then a false condition, then
// a sheet still up. The newest refusal wins even when a later step was skipped.
std::optional<QString> whyItDidNotWork(const RunningApp& app)
{
    const PreviewRuntime& rt = *app.runtime;
    const QList<StepTrace>& trace = rt.trace();
    for (auto refused = trace.crbegin(); refused != trace.crend(); ++refused) {
        if (refused->outcome != StepTrace::Outcome::refused) continue;
        QString out = refused->owner + u" was stopped at: "_qs + refused->text + u" \u2014 it refused"_qs;
        // The alert is the one the runtime holds now, not one stored with the entry. With none,
        // the sentence ends at "it refused".
        if (const auto& alert = rt.alertMessage()) out += u" (\""_qs + *alert + u"\")"_qs;
        out += u'.';
        QStringList skipped;
        // Relies on ids that rise along the trace: with the refusal at id 7, skipped entries 8 and
        // 9 are listed and a skipped entry 3 is not.
        for (const StepTrace& entry : trace)
            if (entry.id > refused->id && entry.outcome == StepTrace::Outcome::skipped)
                skipped.append(entry.text);
        if (!skipped.isEmpty())
            return out + u" Everything after it was skipped: "_qs + skipped.join(u"; "_qs) + u'.';
        // No later skip was traced, so the steps that did not run are read from the design. When
        // the step is not found, or was the last of its list, the general sentence below is used.
        const auto after = narratedStepsAfterTracedStep(*refused, app);
        if (after && !after->isEmpty())
            return out + u" The steps after it did not run: "_qs + after->join(u"; "_qs) + u'.';
        return out + u" The steps after it did not run."_qs;
    }
    for (auto skipped = trace.crbegin(); skipped != trace.crend(); ++skipped)
        if (skipped->outcome == StepTrace::Outcome::skipped)
            return skipped->text + u" was skipped \u2014 its condition was false."_qs;
    // Nothing was refused or skipped, so a sheet still on show is taken as what did not work. This
    // precedes the test for an empty trace, because a sheet can be up with no step traced; the
    // answer then says "none".
    if (const auto sheet = app.project->screen(rt.modalScreenID())) {
        QStringList texts;
        for (const StepTrace& entry : lastEntries(trace, 3))
            texts.append(entry.text);
        return u"The sheet "_qs + sheet->name + u" is still up. The last steps that ran: "_qs +
               (texts.isEmpty() ? u"none"_qs : texts.join(u"; "_qs)) + u" \u2014 none of them closes it."_qs;
    }
    if (trace.isEmpty()) return u"No step has run yet, so nothing was refused or skipped."_qs;
    // Steps ran, none was refused or skipped and no sheet is up: the rules have no cause to give,
    // so the question is left to the model.
    return std::nullopt;
}

// The texts after the step in one narrated list, when the list holds the step at its top level.
std::optional<QStringList> stepsAfter(const QList<ActionRulePtr>& steps, const QUuid& id,
                                      const KelvasterProject& project, const KScreen& screen)
{
    // The raw list decides whether the step belongs here. Without a value the caller goes on to
    // the next list, whereas an empty result means that the step was found and was the last.
    const auto at =
        std::find_if(steps.cbegin(), steps.cend(), [&](const ActionRulePtr& s) { return s->id == id; });
    if (at == steps.cend()) return std::nullopt;
    const QList<NarratedStep> narrated = Narration::stepsOf(steps, project, screen);
    auto found =
        std::find_if(narrated.cbegin(), narrated.cend(), [&](const NarratedStep& s) { return s.id == id; });
    // Starts one past the step. Its place in the narrated list is preferred, since narration need
    // not keep one sentence per step; if no sentence carries the id, the place in the raw list
    // serves, so index 1 gives 2.
    const qsizetype from =
        found != narrated.cend() ? found - narrated.cbegin() + 1 : (at - steps.cbegin()) + 1;
    QStringList texts;
    for (qsizetype i = from; i < narrated.size(); ++i)
        texts.append(narrated.at(i).text);
    return texts;
}

// Why the screen shown is shown: the step of the trace that opened it, as the trace lists it.
std::optional<QString> whyThisScreen(const RunningApp& app)
{
    const KelvasterProject& project = *app.project;
    const PreviewRuntime& rt = *app.runtime;
    const KScreenPtr shown = project.screen(rt.currentScreenID());
    if (!shown) return std::nullopt;
    const QList<StepTrace>& trace = rt.trace();
    for (auto entry = trace.crbegin(); entry != trace.crend(); ++entry) {
        // A step that was skipped or refused opened nothing, so it cannot be the reason.
        if (entry->outcome != StepTrace::Outcome::ran || !openingVerbs.contains(entry->verb)) continue;
        const bool names = entry->text.contains(shown->name);
        // Going back or putting a sheet away shows the screen beneath, which the entry does not name.
        const bool back = entry->verb == u"GoBack"_qs || entry->verb == u"DismissModal"_qs;
        // An entry that opened some other screen is passed over and the search goes on to older
        // ones, while a step back ends it at once.
        if (names || back) return shown->name + u" is shown because this step ran: "_qs + entryWords(*entry) + u'.';
    }
    // Only after the whole trace gave no reason is the start screen offered. Any other screen
    // without an opening step gets no answer.
    if (project.startScreenID == shown->id)
        return shown->name + u" is the screen the app starts on (App Settings ▸ Events ▸ Start screen); "
                             u"no step has opened another since."_qs;
    return std::nullopt;
}

// How many rows the list shows, and the last step of the trace that shaped them.
std::optional<QString> whyTheseRows(const std::optional<std::pair<KelvasterObjectPtr, KScreenPtr>>& named,
                                    const RunningApp& app)
{
    const KelvasterProject& project = *app.project;
    const PreviewRuntime& rt = *app.runtime;
    const KScreenPtr shown = project.screen(rt.currentScreenID());
    // Unlike in whyEmpty, a named control that is not a list is dropped, and the first list on the
    // screen shown is used in its place.
    KelvasterObjectPtr list = named && isListKind(named->first->kind()) ? named->first : nullptr;
    if (!list && shown && shown->scrollForm)
        for (const auto& field : shown->scrollForm->fields)
            if (isListKind(field->kind())) {
                list = field;
                break;
            }
    if (!list) return std::nullopt;
    const auto rows = rowsOfListControl(*list, rt);
    if (!rows) return std::nullopt;
    QString out = list->name + u" shows "_qs + rowCount(rows->size());
    if (const auto table = boundTable(*list)) {
        const qsizetype held = rt.database().value(*table).size();
        // The table's count is added only when it holds more than is shown, as in "shows 2 rows of
        // the 5 its table Orders holds". With equal counts it would say nothing new.
        if (held > rows->size()) out += u" of the "_qs + QString::number(held) + u" its table "_qs + *table + u" holds"_qs;
    }
    out += u'.';
    const QList<StepTrace>& trace = rt.trace();
    // Runs from the newest entry, as an older step may have been overtaken by a later one.
    for (auto entry = trace.crbegin(); entry != trace.crend(); ++entry)
        if (listShapingVerbs.contains(entry->verb) && entry->text.contains(list->name))
            return out + u" The last step that shaped it: "_qs + entryWords(*entry) + u'.';
    return out + u" No step of the trace has touched it: it shows its table's rows as they are."_qs;
}

} // namespace

// Screens are searched before modules, and the first list that holds the id decides. An entry
// without a step id cannot be placed in the design and gives none.
std::optional<QStringList> narratedStepsAfterTracedStep(const StepTrace& entry, const RunningApp& app)
{
    if (!entry.stepID) return std::nullopt;
    const KelvasterProject& project = *app.project;
    std::optional<QStringList> found;
    // The visitor returns true as soon as a list holds the step, and found then has the texts of
    // that list, even if they are empty.
    if (walkScreenHandlers(project.screens, [&](const KScreenPtr& screen, const KelvasterObjectPtr&, const EventHandlerPtr& handler) {
            return (found = stepsAfter(handler->steps, *entry.stepID, project, *screen)).has_value();
        }))
        return found;
    for (const auto& module : project.modules)
        if (auto texts = stepsAfter(module->steps, *entry.stepID, project, *project.moduleContext(*module)))
            return texts;
    return std::nullopt;
}

// The first rule whose words match decides, even when it then returns none: the later rules are
// not tried and the caller turns to the model. Only the tap rule falls through, when it finds no
// target. Moving a rule therefore changes which answer a mixed question gets.
std::optional<QString> ruleAnswerAboutRunningApp(const QString& question, const RunningApp& app)
{
    // The word lists are in lower case, so the question must be too. The added blanks let an entry
    // such as "auf " match the last word of a question.
    const QString q = u' ' + question.toLower() + u' ';
    if (containsAnyWord(buildRequestWords, q) && !containsAnyWord(whyWords, q))
        return QString::fromUtf16(buildRequestAnswer);

    if (containsAnyWord(whatHappensWords, q) && containsAnyWord(tapWords, q)) {
        // A tap lands on something that takes taps, and first on the screen in sight.
        KScreenPtr shown = app.project->screen(app.runtime->currentScreenID());
        // With no screen in the preview, the search for a tap target starts from the one open in
        // the designer.
        if (!shown) shown = app.designerScreen;
        if (const auto target = TestSentenceParser::findTapTarget(question, shown, *app.project))
            return target->area ? whatATileDoes(*target, app)
                                : whatItDoes(*target->object, *target->screen, app);
    }
    // Looked up once, after the tap rule, and shared by the rules below, which treat a missing
    // control each in their own way.
    const auto named = controlNamedInQuestion(question, app);
    if (containsAnyWord(whatHappensWords, q) && named) return whatItDoes(*named->first, *named->second, app);
    if (containsAnyWord(emptyListWords, q)) return whyEmpty(named, app);
    if (containsAnyWord(notWorkingWords, q)) return whyItDidNotWork(app);
    // The trace the console lists answers why a screen is up and what shaped a list's rows.
    if (containsAnyWord(reasonWords, q) && containsAnyWord(screenWords, q) && containsAnyWord(openedWords, q))
        return whyThisScreen(app);
    // A list word is enough on its own, and so is naming a list: "why does OrderCalendar show
    // this" needs no word such as "rows".
    if (containsAnyWord(reasonWords, q) && (containsAnyWord(listWords, q) || (named && isListKind(named->first->kind()))))
        return whyTheseRows(named, app);
    return std::nullopt;
}

// The parameters are taken by value because the coroutine can be suspended while the model works.
// The copies, with their shared pointers, keep the project and the runtime alive until it resumes.
QCoro::Task<AppAnswer> answerAboutRunningApp(QString question, RunningApp app, bool modelAllowed,
                                             std::shared_ptr<DeviceIntelligence> intelligence)
{
    // The rules come first even when the model is allowed, so the model gets only questions for
    // which they return nothing.
    if (auto rule = ruleAnswerAboutRunningApp(question, app)) co_return AppAnswer{*rule, true};
    if (modelAllowed) co_return co_await modelAnswerAboutRunningApp(question, app, std::move(intelligence));
    co_return AppAnswer{QString::fromUtf16(dontKnowAnswer), true};
}

} // namespace kv
