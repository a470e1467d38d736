/*
 * Plays a test's steps in order on a fresh preview runtime and turns the first failure into a
 * sentence for the person. run() starts the app, then playStep() sorts each step by phase and
 * hands it to a function that acts on the app or checks what it shows; an empty Outcome is a pass,
 * a text is the reason for a failure. The steps of a run share the runtime, the project and a Met,
 * which gathers alerts and notices and remembers whether the app is put away. outdated() plays
 * nothing: it compares a test's names with the project.
 */
#include "preview/AppTestRunner.h"
#include "preview/AppTestRunnerPrivate.h"

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/TextRules.h"
#include "preview/PreviewStepPerformer.h"
#include "preview/TestSentenceParser.h"
#include "core/models/project/ProjectWalk.h"
#include "platform/LaterResult.h"
#include "platform/LongWork.h"

#include <QtConcurrent/QtConcurrentRun>

namespace kv {

using apptest::bringUp;
using apptest::holds;
using apptest::same;
using apptest::withoutBlanks;

namespace {

// The count with its noun: 1 gives "1 row", while 0 and 5 give "0 rows" and "5 rows".
QString rowsWord(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" row"_qs : u" rows"_qs);
}

QString quoted(const QString& text)
{
    return u"\u201C"_qs + text + u"\u201D"_qs;
}

} // namespace

QCoro::Task<> apptest::bringUp(std::shared_ptr<PreviewRuntime> runtime, std::shared_ptr<KelvasterProject> project,
                               std::shared_ptr<KScreen> screen)
{
    // A sheet does not go through openScreen: its id becomes the modal screen first, and then the
    // runtime is told that the screen has opened.
    if (AppTestRunner::isShownAsSheet(*project, *screen)) {
        runtime->setModalScreenID(screen->id);
        auto opened = runtime->screenOpened(screen);
        co_await opened;
    } else {
        auto opened = runtime->openScreen(screen->id, project);
        co_await opened;
    }
}

AppTestRunner::AppTestRunner(PreviewRuntime::Services services) : m_services(std::move(services))
{
    // A performer handed in by the caller is kept; an empty one is replaced by the preview's own.
    if (!m_services.performer) m_services.performer = PreviewStepPerformer::make();
}

// Quotes at most three alerts but counts them all: five alerts A to E give "the app showed 5
// alerts", the quotes of A, B and C, and an ellipsis. The count is of different texts, because
// Met::take drops repeats.
QString AppTestRunner::metSentence(const QStringList& alerts)
{
    if (alerts.isEmpty()) return QString();
    QStringList shown;
    for (qsizetype i = 0; i < std::min<qsizetype>(alerts.size(), 3); ++i)
        shown.append(quoted(alerts.at(i)));
    QString list = shown.join(u", "_qs);
    if (alerts.size() > 3) list += u", \u2026"_qs;
    if (alerts.size() == 1) return u"On the way the app showed an alert: "_qs + list + u"."_qs;
    return u"On the way the app showed "_qs + QString::number(alerts.size()) + u" alerts: "_qs + list + u"."_qs;
}

// The test and the project pointer come by value because a coroutine keeps its own copies of such
// parameters across every co_await, whatever the caller does with its own meanwhile.
QCoro::Task<TestResult> AppTestRunner::run(AppTest test, std::shared_ptr<KelvasterProject> project,
                                           std::optional<QString> projectFolder) const
{
    const auto runtime = PreviewRuntime::make(m_services);
    runtime->setProjectURL(projectFolder);

    // The project's chosen start screen comes first, then the first screen of its list. With
    // neither, the test fails before any step, so the result names no step.
    std::optional<QUuid> start = project->startScreenID;
    if (!start && !project->screens.isEmpty()) start = project->screens.first()->id;
    if (!start)
        co_return TestResult{
            TestResult::Verdict::failed, std::nullopt, u"The app has no screen to start on."_qs, {}};

    // What the play shows on its way, from its start on: a test that fails after an alert says
    // what stopped the app, which the person saw and the reason would otherwise leave out.
    const auto met = std::make_shared<Met>();
    // Play::said cuts the person's own spelling of a name out of this sentence.
    met->sentence = test.sentence;
    // Connected before the start, so that alerts raised while the first screen opens are gathered
    // too. The lambda holds a plain pointer: the runtime is sender and context at once, so the
    // connection ends with it, while a shared pointer held here would keep the runtime alive
    // through its own connection.
    QObject::connect(runtime.get(), &PreviewRuntime::changed, runtime.get(),
                     [raw = runtime.get(), met](PreviewRuntime::Field field) { met->take(*raw, field); });

    // The budget holds the whole test, its start included; a play that spends it stops there.
    const auto budgetSpent = [&] { return runtime->stepsSpent() >= stepBudget; };
    // Set before start(), so that the steps run by the start count against it.
    runtime->setStepBudget(stepBudget);
    auto starting = runtime->start(project, *start);
    co_await starting;
    const auto spentSentence = [&] {
        return u"The app ran more than "_qs + QString::number(stepBudget) +
               u" steps without coming to rest \u2014 a screen or a module probably opens itself again and again."_qs;
    };

    // A test that expects nothing is still started, so an app that spends its budget at the start
    // is reported as failed. Its steps are not played, as there is nothing to judge them by.
    if (!test.hasExpectation()) {
        if (budgetSpent())
            co_return TestResult{TestResult::Verdict::failed, std::nullopt, spentSentence(), trail(*runtime)};
        co_return TestResult::checksNothing();
    }
    if (budgetSpent())
        co_return TestResult{TestResult::Verdict::failed, std::nullopt, spentSentence(), trail(*runtime)};

    // Reads the alerts and the trail at the moment of failure, so what the failing step itself
    // brought up is told as well.
    const auto failed = [&](const TestStep& step, QString reason) {
        // An alert step quotes the alert itself.
        const bool aboutAlerts = step.kind == TestStep::Kind::expectAlert || step.kind == TestStep::Kind::expectNoAlert;
        if (!aboutAlerts && !met->alerts.isEmpty()) reason += u' ' + metSentence(met->alerts);
        return TestResult{TestResult::Verdict::failed, step.id, std::move(reason), trail(*runtime)};
    };
    for (const TestStep& step : test.steps) {
        // Notices belong to the latest action: they are cleared before a step that acts and kept
        // before one that checks. After a tap, two notice expectations in a row therefore look at
        // the same notices. Alerts are not cleared, since the failure sentence tells of the whole
        // run.
        if (!isExpectation(step.kind)) met->notices.clear();
        auto playing = playStep(step, runtime, project, met);
        const auto failure = co_await playing;
        if (failure) co_return failed(step, *failure);
        // Asked after the step's own failure, so that a more exact reason wins. A step that went
        // well still fails the test here when it used up the budget, because later steps would
        // judge an app that was stopped on its way.
        if (budgetSpent()) co_return failed(step, spentSentence());
    }
    co_return TestResult{TestResult::Verdict::passed, std::nullopt, QString(), trail(*runtime)};
}

// Runs on each change the runtime reports and looks at three of its fields. A message that has
// just been taken away is empty and adds nothing, so its text stays in the list after it has left
// the screen.
void AppTestRunner::Met::take(const PreviewRuntime& runtime, PreviewRuntime::Field field)
{
    using Field = PreviewRuntime::Field;
    // Each text is kept once, so an alert that waits first and is shown later does not count
    // twice.
    const auto add = [](QStringList& list, const QString& text) {
        if (!list.contains(text)) list.append(text);
    };
    if (field == Field::alertMessage && runtime.alertMessage()) add(alerts, *runtime.alertMessage());
    if (field == Field::alertsWaiting)
        for (const QString& waiting : runtime.alertsWaiting())
            add(alerts, waiting);
    if (field == Field::notice && runtime.notice()) add(notices, *runtime.notice());
}

QStringList AppTestRunner::trail(const PreviewRuntime& runtime)
{
    const auto& trace = runtime.trace();
    QStringList lines;
    // The last six entries, oldest first: with 10 entries i runs from 4 to 9, and with 3 entries
    // the lower bound of 0 keeps it from starting at -3.
    for (qsizetype i = std::max<qsizetype>(0, trace.size() - 6); i < trace.size(); ++i)
        lines.append(trace.at(i).text + u" ["_qs + rawText(trace.at(i).outcome) + u"]"_qs);
    return lines;
}

namespace {

using Kind = TestStep::Kind;
using Outcome = std::optional<QString>;

// The steps fall into five phases, each with its own way of finding what it acts on.
enum class Phase {
    move,           // a move of the whole app: screens, sheets, questions, areas, put away
    appExpectation, // what the app shows beside its controls: screen, alerts, notice, texts
    table,          // what a table holds
    controlAction,  // something done to a control
    control,        // what a control shows
};

// Both playStep and outdated go by this table, so a new kind needs its place here. The switch has
// no default, which lets the compiler warn about a kind left out; the return after it serves a
// value that is none of the listed kinds.
Phase phaseOf(Kind kind)
{
    switch (kind) {
    case Kind::open:
    case Kind::back:
    case Kind::dismiss:
    case Kind::confirm:
    // Tapping an area acts on a control, yet it is counted among the moves; outdated() has to take
    // it out of its check of screen names for that reason.
    case Kind::tapArea:
    case Kind::putAway:
    case Kind::bringBack:
        return Phase::move;
    case Kind::expectScreen:
    case Kind::expectAlert:
    case Kind::expectNoAlert:
    case Kind::expectNotice:
    case Kind::expectScreenText:
        return Phase::appExpectation;
    case Kind::expectTableCount:
    case Kind::expectTableContains:
        return Phase::table;
    case Kind::tap:
    case Kind::type:
    case Kind::pick:
    case Kind::toggle:
    case Kind::selectRow:
        return Phase::controlAction;
    case Kind::expectText:
    case Kind::expectWholeText:
    case Kind::expectEmpty:
    case Kind::expectRowContains:
    case Kind::expectRowMissing:
    case Kind::expectRowCount:
    case Kind::expectVisible:
    case Kind::expectHidden:
    case Kind::expectEnabled:
    case Kind::expectDisabled:
        return Phase::control;
    }
    return Phase::control;
}

// One step as it is played: what it needs of the run.
struct Play
{
    // A reference to playStep's own parameter, which lives until the phase that playStep awaits
    // has ended. A Play must not be kept longer than that.
    const TestStep& step;
    std::shared_ptr<PreviewRuntime> runtime;
    std::shared_ptr<KelvasterProject> project;
    std::shared_ptr<AppTestRunner::Met> met;

    PreviewRuntime& rt() const { return *runtime; }
    QString shownScreen() const { return AppTestRunner::shownScreenName(*runtime, *project); }
    QString notFound(const QString& opening) const
    {
        return opening + step.target + u" on "_qs + shownScreen() + u"."_qs;
    }
    // The words of the sentence as the person wrote them; the words themselves when it does not
    // hold them.
    QString said(const QString& words) const
    {
        // The words are looked for in the lowered sentence, so they have to be in lower case to be
        // found. For "Tap Save" and the words "save" the position is 4, and the four characters
        // from there give "Save" as it was written.
        const qsizetype at = met->sentence.toLower().indexOf(words);
        // Lowering makes some letters longer, and a position in the lowered text would then cut
        // the original at the wrong place. When the lengths differ, the words are quoted as they
        // came.
        if (at < 0 || met->sentence.toLower().size() != met->sentence.size()) return quoted(words);
        return quoted(met->sentence.mid(at, words.size()));
    }
    // Why the control the step reached is no longer the one its sentence names: its words name it
    // no more (a caption renamed under the test). None while they do, or without such words.
    std::optional<QString> renamed(const KelvasterObject& control) const
    {
        // The step finds its control by its target, so it would go on working after the caption
        // had changed. This check makes such a step fail, because its sentence no longer describes
        // what is on the screen.
        if (step.named.isEmpty() || TestSentenceParser::namesOf(control).contains(step.named)) return std::nullopt;
        QString reason = said(step.named) + u" no longer names "_qs + control.name;
        if (const QString label = AppTestRunner::visibleLabel(control); !label.isEmpty())
            reason += u", which reads "_qs + quoted(label) + u" now"_qs;
        return reason + u". Read the test again to take its sentence as the app stands."_qs;
    }
    // No control of the step's name: the sentence's own words for it say what was meant.
    QString missing(const QString& opening) const
    {
        QString reason = notFound(opening);
        if (!step.named.isEmpty()) reason += u" The sentence calls it "_qs + said(step.named) + u"."_qs;
        return reason;
    }
    // An app put away takes no taps: the person has to bring it back first.
    std::optional<QString> away() const
    {
        if (!met->away) return std::nullopt;
        return u"The app is put away \u2014 bring it back before "_qs +
               (step.kind == Kind::type ? u"typing."_qs : u"touching it."_qs);
    }
};

// Finds the grid by the step's target and the tile by the step's text, then taps the tile by its
// position.
QCoro::Task<Outcome> tapTile(Play play)
{
    PreviewRuntime& rt = play.rt();
    const TestStep& step = play.step;
    auto reaching = AppTestRunner::reachControlNamed(step.target, play.runtime, play.project);
    const auto reached = co_await reaching;
    // The kind has to be settled here, because the static cast below checks nothing itself.
    if (!reached || reached->control->kind() != ObjectKind::areaGrid)
        co_return play.notFound(u"There is no area grid called "_qs);
    const auto grid = std::static_pointer_cast<KAreaGrid>(reached->control);
    if (!rt.isVisible(*grid)) co_return grid->name + u" is hidden, so its tiles cannot be tapped."_qs;
    const auto tiles = grid->shownAreas(play.project->areas);
    // Stays -1 until a tile matches, and the loop ends at the first match, so of two areas with
    // the same name the first is tapped. The position counts the tiles the grid shows, which may
    // differ from the position in the project's list of areas.
    qsizetype index = -1;
    for (qsizetype i = 0; i < tiles.size() && index < 0; ++i)
        if (same(tiles.at(i)->name, trimSpacesAndTabs(step.text))) index = i;
    if (index < 0) {
        QStringList names;
        for (const auto& tile : tiles)
            names.append(tile->name);
        co_return grid->name + u" shows the areas "_qs + names.join(u", "_qs) + u" \u2014 not "_qs +
            quoted(step.text) + u"."_qs;
    }
    auto tapping = rt.tapAreaTile(index, grid, reached->screen, play.project);
    co_await tapping;
    co_return std::nullopt;
}

QCoro::Task<Outcome> move(Play play)
{
    PreviewRuntime& rt = play.rt();
    const TestStep& step = play.step;
    const auto& project = play.project;
    // Bringing the app back is the one move open to an app that is put away. Putting it away a
    // second time is refused like the others.
    if (step.kind != Kind::bringBack)
        if (auto away = play.away()) co_return away;
    switch (step.kind) {
    case Kind::open: {
        const auto screen = AppTestRunner::screenNamed(*project, step.target);
        if (!screen) co_return u"There is no screen called "_qs + step.target + u"."_qs;
        auto opening = bringUp(play.runtime, project, screen);
        co_await opening;
        co_return std::nullopt;
    }
    case Kind::back:
        // Going back takes an entry to leave and one to return to, hence at least two.
        if (rt.navigationStack().size() >= 2) {
            auto back = rt.goBack(project);
            co_await back;
            co_return std::nullopt;
        }
        co_return u"There is nowhere to go back to from "_qs + play.shownScreen() + u"."_qs;
    case Kind::dismiss:
        if (rt.modalScreenID()) {
            auto dismissing = rt.dismissModal(project);
            co_await dismissing;
            co_return std::nullopt;
        }
        co_return u"No sheet is open on "_qs + play.shownScreen() + u"."_qs;
    case Kind::confirm:
        // With no question pending the step fails, so a test notices when the app did not ask.
        if (rt.pendingConfirmation()) {
            auto confirming = rt.confirm();
            co_await confirming;
            co_return std::nullopt;
        }
        co_return u"Nothing asked a question."_qs;
    case Kind::tapArea: {
        auto tapping = tapTile(play);
        co_return co_await tapping;
    }
    case Kind::putAway: {
        // The mark is kept in Met because it has to last from step to step, while a Play is made
        // anew for each.
        play.met->away = true;
        auto told = rt.systemEvent(ActionTrigger::putAway);
        co_await told;
        co_return std::nullopt;
    }
    case Kind::bringBack: {
        // Checked first, so that cameBack is not sent to an app that was in front all along.
        if (!play.met->away) co_return u"The app is in front \u2014 put it away before bringing it back."_qs;
        play.met->away = false;
        auto told = rt.systemEvent(ActionTrigger::cameBack);
        co_await told;
        co_return std::nullopt;
    }
    // Each kind that phaseOf counts as a move has its case above, so this is not reached by them.
    default:
        co_return std::nullopt;
    }
}

// The words the screen on show gives to read: its title, what its controls show and are called,
// the rows of its lists. Hidden controls give none.
QStringList screenTexts(const PreviewRuntime& rt, const KScreen& screen)
{
    QStringList texts;
    // Blank texts are dropped and repeats kept once, so the few texts quoted in a failure sentence
    // all say something different.
    const auto add = [&](const QString& text) {
        if (!trimSpacesAndTabs(text).isEmpty() && !texts.contains(text)) texts.append(text);
    };
    add(screen.title);
    for (const auto& object : screen.allObjects()) {
        // A screen frame or a hidden control is passed over whole, its label and rows included.
        if (isScreenFrame(object->kind()) || !rt.isVisible(*object)) continue;
        // A switch gives its label below but not its shown text.
        if (object->kind() != ObjectKind::switchControl) add(AppTestRunner::shownText(rt, *object));
        add(AppTestRunner::visibleLabel(*object));
        // Each cell is added on its own, so a text that runs over two cells of a row is not found.
        if (const auto rows = AppTestRunner::shownRows(rt, *object))
            for (const QStringList& row : *rows)
                for (const QString& cell : row)
                    add(cell);
    }
    return texts;
}

// A plain function and no coroutine: it reads the state of the runtime and has nothing to wait
// for.
Outcome expectOfApp(const Play& play)
{
    const PreviewRuntime& rt = play.rt();
    const TestStep& step = play.step;
    switch (step.kind) {
    case Kind::expectScreen: {
        // The name is turned into a screen first and then compared by id, so a name the project
        // does not have is told apart from a screen that is merely not on show.
        const auto screen = AppTestRunner::screenNamed(*play.project, step.target);
        if (!screen) return u"There is no screen called "_qs + step.target + u"."_qs;
        if (rt.currentScreenID() == screen->id) return std::nullopt;
        return u"The screen on show is "_qs + play.shownScreen() + u", not "_qs + screen->name + u"."_qs;
    }
    // Without a text in the step, any alert on show is enough. With one, the alert on show or one
    // waiting behind it has to hold the text; the waiting ones are not looked at while no alert is
    // on show.
    case Kind::expectAlert: {
        const auto message = rt.alertMessage();
        if (!message) return u"No alert is up."_qs;
        // An alert waiting behind the one on show is up too: the person sees it next.
        if (step.text.isEmpty() || holds(*message, step.text) ||
            std::ranges::any_of(rt.alertsWaiting(), [&](const QString& waiting) { return holds(waiting, step.text); }))
            return std::nullopt;
        return u"The alert says "_qs + quoted(*message) + u" and does not mention "_qs + quoted(step.text) + u"."_qs;
    }
    // Asks about the present moment: an alert that came and went earlier is still in met->alerts
    // but does not fail this step.
    case Kind::expectNoAlert:
        if (!rt.alertMessage()) return std::nullopt;
        return u"An alert is up: "_qs + quoted(*rt.alertMessage()) + u"."_qs;
    case Kind::expectNotice: {
        // The notice on show, or one the last action showed and then took away again: the person
        // saw it go by.
        QStringList seen = play.met->notices;
        // The notice on show can be absent from the list: the list is cleared before each action,
        // and a notice that was up by then may still be there.
        if (rt.notice() && !seen.contains(*rt.notice())) seen.append(*rt.notice());
        if (seen.isEmpty()) return u"No notice was shown on "_qs + play.shownScreen() + u"."_qs;
        if (step.text.isEmpty() ||
            std::ranges::any_of(seen, [&](const QString& notice) { return holds(notice, step.text); }))
            return std::nullopt;
        QStringList said;
        for (const QString& notice : seen)
            said.append(quoted(notice));
        // One notice gives "The notice says A and does not mention B.", two give "The notices say
        // A, C and do not mention B."
        return (seen.size() == 1 ? u"The notice says "_qs : u"The notices say "_qs) + said.join(u", "_qs) +
               u" and do"_qs + (seen.size() == 1 ? u"es"_qs : QString()) + u" not mention "_qs +
               quoted(step.text) + u"."_qs;
    }
    case Kind::expectScreenText: {
        const auto shown = play.project->screen(rt.currentScreenID());
        if (!shown) return u"No screen is on show."_qs;
        // The target is optional. Without it the text is looked for on whatever screen is on show;
        // with it that screen has to be the one on show, or else the same words on another screen
        // would pass.
        if (!step.target.isEmpty()) {
            const auto screen = AppTestRunner::screenNamed(*play.project, step.target);
            if (!screen) return u"There is no screen called "_qs + step.target + u"."_qs;
            if (screen->id != shown->id)
                return u"The screen on show is "_qs + shown->name + u", not "_qs + screen->name + u"."_qs;
        }
        const QStringList texts = screenTexts(rt, *shown);
        if (std::ranges::any_of(texts, [&](const QString& text) { return holds(text, step.text); }))
            return std::nullopt;
        // Quotes at most four texts, in the order screenTexts gathered them, so the title comes
        // first when there is one. Of six texts the sentence shows four and an ellipsis.
        QStringList firsts;
        for (qsizetype i = 0; i < std::min<qsizetype>(texts.size(), 4); ++i)
            firsts.append(quoted(texts.at(i)));
        QString summary = firsts.isEmpty() ? u"nothing"_qs : firsts.join(u", "_qs);
        if (texts.size() > 4) summary += u", \u2026"_qs;
        return u"Nothing on "_qs + shown->name + u" reads "_qs + quoted(step.text) + u" \u2014 it shows "_qs +
               summary + u"."_qs;
    }
    default:
        return std::nullopt;
    }
}

QCoro::Task<Outcome> expectOfTable(Play play)
{
    const TestStep& step = play.step;
    std::optional<DatabaseTable> table;
    // An exact match of the name wins. The looser comparison runs in a second pass after the first
    // found nothing, so two tables whose names it takes for equal are still told apart by their
    // exact spelling.
    for (const DatabaseTable& each : play.project->schema.tables)
        if (each.name == step.target) {
            table = each;
            break;
        }
    if (!table)
        for (const DatabaseTable& each : play.project->schema.tables)
            if (same(each.name, step.target)) {
                table = each;
                break;
            }
    if (!table) co_return u"There is no table called "_qs + step.target + u"."_qs;
    // Looked up by the name of the table that was found, since the step may spell it differently.
    const QList<Record> records = play.rt().database().value(table->name);
    if (step.kind == Kind::expectTableCount) {
        // A step without a count is taken to expect an empty table.
        const qint64 expected = step.count.value_or(0);
        if (records.size() == expected) co_return std::nullopt;
        co_return u"The table "_qs + table->name + u" holds "_qs + rowsWord(records.size()) + u", not "_qs +
            QString::number(expected) + u"."_qs;
    }
    // A table read from its data file holds up to 20,000 records: they are looked through on a
    // worker, which the window's thread would take longer than a frame over.
    const auto anyHolds = [](const QList<Record>& all, const QStringList& columns, const QString& text) {
        // The lambda captures nothing and gets its data as arguments. QtConcurrent::run copies
        // those, so the worker does not depend on locals of this coroutine or on the runtime's own
        // list.
        return std::ranges::any_of(all, [&](const Record& record) {
            return std::ranges::any_of(columns, [&](const QString& column) { return holds(record.value(column), text); });
        });
    };
    // Fewer than bigRows records are searched right here; from bigRows on the coroutine waits for
    // the worker's answer. Both ways run the same lambda, so the size of a table does not change
    // the result.
    const bool found =
        records.size() >= PreviewRuntime::bigRows
            ? co_await resultInALaterTurn(QtConcurrent::run(longWork(), anyHolds, records, table->columnNames(), step.text))
            : anyHolds(records, table->columnNames(), step.text);
    if (found) co_return std::nullopt;
    co_return u"No row of the table "_qs + table->name + u" holds "_qs + quoted(step.text) + u"."_qs;
}

// The kind of control decides what a tap means: a list selects a row, an item of the tab bar
// switches the tab, another control fires one of its events. Hidden and disabled controls are
// refused first, because the calls below act on the runtime directly, where no person's finger
// would be stopped.
QCoro::Task<Outcome> tap(Play play, AppTestRunner::Reached reached)
{
    PreviewRuntime& rt = play.rt();
    const KelvasterObjectPtr& control = reached.control;
    if (!rt.isVisible(*control)) co_return control->name + u" is hidden, so it cannot be tapped."_qs;
    if (!rt.isEnabled(*control)) co_return control->name + u" is disabled, so the tap does nothing."_qs;
    if (control->kind() == ObjectKind::listBox) {
        // A test counts rows from 1 and the runtime from 0, so a count of 3 selects index 2.
        // Without a count the first row is tapped; on an empty list that fails with "has 0 rows,
        // so there is no row 1 to tap."
        const qint64 n = play.step.count.value_or(1);
        const qsizetype count = rt.rows(static_cast<const KListBox&>(*control)).size();
        if (n < 1 || n > count)
            co_return control->name + u" has "_qs + rowsWord(count) + u", so there is no row "_qs +
                QString::number(n) + u" to tap."_qs;
        // The row is selected before the event fires, so the actions of the event find the
        // selection in place.
        rt.selectRow(*control, n - 1);
        auto firing = rt.fire(ActionTrigger::rowSelected, control, reached.screen, n - 1);
        co_await firing;
        co_return std::nullopt;
    }
    // selectTab wants a position, which is found by comparing ids in the screen's tab bar. An item
    // that is not in that bar goes on to the events below like any other control.
    if (control->kind() == ObjectKind::tabItem && reached.screen->tabBar) {
        const auto& items = reached.screen->tabBar->items;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items.at(i)->id == control->id) {
                auto selecting = rt.selectTab(i, reached.screen->tabBar, reached.screen, play.project);
                co_await selecting;
                co_return std::nullopt;
            }
    }
    const QList<ActionTrigger> offered = control->offeredTriggers();
    if (offered.isEmpty())
        co_return control->name + u" is a "_qs + control->kindName() + u" \u2014 it has no event to tap."_qs;
    // A tap fires "tapped" where the control offers it and otherwise the first event offered.
    // first() needs a list with something in it, which the check above sees to.
    const ActionTrigger trigger = offered.contains(ActionTrigger::tapped) ? ActionTrigger::tapped : offered.first();
    auto firing = rt.fire(trigger, control, reached.screen);
    co_await firing;
    co_return std::nullopt;
}

QCoro::Task<Outcome> actOn(Play play)
{
    // Asked before the control is reached, so that nothing is done to an app that is put away.
    if (auto away = play.away()) co_return away;
    PreviewRuntime& rt = play.rt();
    const TestStep& step = play.step;
    auto reaching = AppTestRunner::reachControlNamed(step.target, play.runtime, play.project);
    const auto reached = co_await reaching;
    // Null when no control was reached. Each case below words that failure itself, so that the
    // sentence can speak of a field, a picker, a switch or a list.
    const KelvasterObjectPtr control = reached ? reached->control : nullptr;
    // Runs before any case, so a control that the sentence no longer names is left untouched.
    if (control)
        if (auto renamed = play.renamed(*control)) co_return renamed;
    switch (step.kind) {
    case Kind::tap: {
        if (!control) co_return play.missing(u"There is nothing called "_qs);
        auto tapping = tap(play, *reached);
        co_return co_await tapping;
    }
    case Kind::type: {
        if (!control) co_return play.missing(u"There is no field called "_qs);
        // Comes before the static cast below, which is valid for a text field alone.
        if (!isTextField(*control))
            co_return control->name + u" is a "_qs + control->kindName() + u", not a field to type into."_qs;
        // What the field keeps of the typing, as it keeps it when a person types on the canvas.
        rt.setTextValue(static_cast<const KTextField&>(*control).storedText(step.text), *control);
        // Fired after the value is set, so that the actions read the new text.
        auto firing = rt.fire(ActionTrigger::textChanged, control, reached->screen);
        co_await firing;
        co_return std::nullopt;
    }
    case Kind::pick: {
        if (!control || control->kind() != ObjectKind::picker) co_return play.missing(u"There is no picker called "_qs);
        const QStringList options = rt.pickerOptions(static_cast<const KPicker&>(*control));
        std::optional<qsizetype> chosen;
        // Two passes: an option equal to the text wins over one that merely contains it. With the
        // options "Red wine" and "Red" and the text "Red", the first pass picks index 1; a single
        // pass looking for containment would have stopped at index 0.
        for (qsizetype i = 0; i < options.size() && !chosen; ++i)
            if (same(options.at(i), step.text)) chosen = i;
        for (qsizetype i = 0; i < options.size() && !chosen; ++i)
            if (holds(options.at(i), step.text)) chosen = i;
        if (!chosen)
            co_return control->name + u" offers "_qs + options.join(u", "_qs) + u" \u2014 not "_qs + step.text +
                u"."_qs;
        // The picker's value is the position of the option, so it has to come from the same list
        // that was searched.
        rt.setIndexValue(*chosen, *control);
        auto firing = rt.fire(ActionTrigger::valueChanged, control, reached->screen);
        co_await firing;
        co_return std::nullopt;
    }
    case Kind::toggle: {
        if (!control || control->kind() != ObjectKind::switchControl)
            co_return play.missing(u"There is no switch called "_qs);
        // Just the text "off" turns the switch off; any other text, an empty one included, turns
        // it on. The switch is set and not flipped, so a step that asks for the state it already
        // has leaves it there, and valueChanged fires all the same.
        rt.setBoolValue(step.text != u"off", *control);
        auto firing = rt.fire(ActionTrigger::valueChanged, control, reached->screen);
        co_await firing;
        co_return std::nullopt;
    }
    case Kind::selectRow: {
        if (!control || control->kind() != ObjectKind::listBox) co_return play.missing(u"There is no list called "_qs);
        const QList<QStringList> rows = rt.rows(static_cast<const KListBox&>(*control));
        qint64 row = -1;
        // Without a count the first row that holds the text is taken. With a count the text is not
        // looked at, and 1 stands for the row at index 0.
        if (!step.count) {
            for (qsizetype i = 0; i < rows.size() && row < 0; ++i)
                if (AppTestRunner::rowHolds(rows.at(i), step.text)) row = i;
            if (row < 0) co_return u"No row of "_qs + control->name + u" holds "_qs + quoted(step.text) + u"."_qs;
        } else {
            const qint64 n = *step.count;
            if (n < 1 || n > rows.size())
                co_return control->name + u" has "_qs + rowsWord(rows.size()) + u", so there is no row "_qs +
                    QString::number(n) + u"."_qs;
            row = n - 1;
        }
        // As with a tap, the selection is in place before rowSelected fires, and the event is
        // given the same row index.
        rt.selectRow(*control, row);
        auto firing = rt.fire(ActionTrigger::rowSelected, control, reached->screen, row);
        co_await firing;
        co_return std::nullopt;
    }
    default:
        co_return std::nullopt;
    }
}

// Checks what one control shows. The control is null when none was reached, which fails every kind
// of step here before anything is read from it.
Outcome expectOf(const Play& play, const KelvasterObjectPtr& control)
{
    const PreviewRuntime& rt = play.rt();
    const TestStep& step = play.step;
    // Decides the wording when the control is missing: steps about rows speak of a list, the
    // others of a thing.
    const bool aboutRows = step.kind == Kind::expectRowContains || step.kind == Kind::expectRowMissing ||
                           step.kind == Kind::expectRowCount;
    if (!control) return play.missing(aboutRows ? u"There is no list called "_qs : u"There is nothing called "_qs);
    if (auto renamed = play.renamed(*control)) return renamed;
    switch (step.kind) {
    case Kind::expectWholeText: {
        // "Shows" means the control shows that text, blanks around it and letter case aside; a text
        // it only contains is asked for with "contains".
        const QString shown = AppTestRunner::shownText(rt, *control);
        // A sentence's own full stop is no part of the text ("LabelNote shows Saved." for "Saved").
        const auto whole = [](const QString& text) {
            // Takes one closing full stop away but leaves a text that ends in two or more, so
            // "Saved." becomes "Saved" while "Loading..." stays. The second trim drops a blank
            // before the stop. It is applied to both sides, so it does not matter which of them
            // carries the stop.
            const QString trimmed = trimSpacesAndTabs(text);
            return trimmed.endsWith(u'.') && !trimmed.endsWith(u".."_qs) ? trimSpacesAndTabs(trimmed.chopped(1)) : trimmed;
        };
        if (same(whole(shown), whole(step.text))) return std::nullopt;
        return control->name + u" reads "_qs + quoted(shown) + u", not "_qs + quoted(step.text) + u"."_qs;
    }
    case Kind::expectText: {
        const QString shown = AppTestRunner::shownText(rt, *control);
        if (holds(shown, step.text)) return std::nullopt;
        return control->name + u" reads "_qs + quoted(shown) + u", which does not contain "_qs + quoted(step.text) +
               u"."_qs;
    }
    case Kind::expectEmpty: {
        const QString shown = AppTestRunner::shownText(rt, *control);
        // A text of nothing but spaces and tabs counts as empty.
        if (trimSpacesAndTabs(shown).isEmpty()) return std::nullopt;
        return control->name + u" reads "_qs + quoted(shown) + u", not nothing."_qs;
    }
    case Kind::expectRowContains:
    case Kind::expectRowMissing:
    case Kind::expectRowCount: {
        // No value means that the control is no list, and the step fails. A list without rows is a
        // value of its own: it passes a count of 0 and an expectation that a row is missing.
        const auto rows = AppTestRunner::shownRows(rt, *control);
        if (!rows) return control->name + u" is a "_qs + control->kindName() + u", not a list."_qs;
        const bool found =
            std::ranges::any_of(*rows, [&](const QStringList& row) { return AppTestRunner::rowHolds(row, step.text); });
        // The same search serves both questions: a row that was found passes "contains" and fails
        // "missing".
        if (step.kind == Kind::expectRowContains) {
            if (found) return std::nullopt;
            return u"No row of "_qs + control->name + u" holds "_qs + quoted(step.text) + u" \u2014 it shows "_qs +
                   AppTestRunner::rowsSummary(*rows) + u"."_qs;
        }
        if (step.kind == Kind::expectRowMissing) {
            if (!found) return std::nullopt;
            return u"A row of "_qs + control->name + u" holds "_qs + quoted(step.text) + u"."_qs;
        }
        // As for tables, a step without a count expects no rows.
        const qint64 expected = step.count.value_or(0);
        if (rows->size() == expected) return std::nullopt;
        return control->name + u" has "_qs + rowsWord(rows->size()) + u", not "_qs + QString::number(expected) +
               u" \u2014 it shows "_qs + AppTestRunner::rowsSummary(*rows) + u"."_qs;
    }
    case Kind::expectVisible:
        return rt.isVisible(*control) ? Outcome() : Outcome(control->name + u" is hidden."_qs);
    // Asked of a control that was found; a name that fits no control has failed above, so a
    // misspelt name does not pass for a hidden control.
    case Kind::expectHidden:
        return rt.isVisible(*control) ? Outcome(control->name + u" is visible."_qs) : Outcome();
    case Kind::expectEnabled:
        return rt.isEnabled(*control) ? Outcome() : Outcome(control->name + u" is disabled."_qs);
    case Kind::expectDisabled:
        return rt.isEnabled(*control) ? Outcome(control->name + u" is enabled."_qs) : Outcome();
    default:
        return std::nullopt;
    }
}

} // namespace

// Plays one step and gives the reason it failed, or nothing when it went well. The step is taken
// by value, because the Play below refers to it for as long as the awaited phase runs.
QCoro::Task<std::optional<QString>> AppTestRunner::playStep(TestStep step,
                                                            std::shared_ptr<PreviewRuntime> runtime,
                                                            std::shared_ptr<KelvasterProject> project,
                                                            std::shared_ptr<Met> met)
{
    // The phases read through this pointer without asking, so a caller who passes none gets a new
    // Met. That one ends with the step: an app put away by such a call is not known to be away in
    // the next.
    if (!met) met = std::make_shared<Met>();
    const Play play{step, runtime, project, met};
    switch (phaseOf(step.kind)) {
    case Phase::move: {
        auto moving = move(play);
        co_return co_await moving;
    }
    case Phase::appExpectation:
        co_return expectOfApp(play);
    case Phase::table: {
        auto checking = expectOfTable(play);
        co_return co_await checking;
    }
    case Phase::controlAction: {
        auto acting = actOn(play);
        co_return co_await acting;
    }
    case Phase::control: {
        // Expectations about a control are reached here, while actOn reaches its control itself.
        // There is no check for an app that is put away, so what a control shows can be asked then
        // as well.
        auto reaching = reachControlNamed(step.target, runtime, project);
        const auto reached = co_await reaching;
        co_return expectOf(play, reached ? reached->control : nullptr);
    }
    }
    co_return std::nullopt;
}

// Finds the names in a test that the project no longer has, without starting the app. An empty
// list means that none of the names checked here is lost.
QStringList AppTestRunner::outdated(const AppTest& test, const KelvasterProject& project)
{
    QStringList found;
    // Keeps each sentence once, so three steps on the same lost control are reported in one.
    const auto add = [&](const QString& sentence) {
        if (!found.contains(sentence)) found.append(sentence);
    };
    // Works as Play::said does, lengths check included, but on the test's own sentence, since
    // there is no Met without a run.
    const auto said = [&](const QString& words) {
        const qsizetype at = test.sentence.toLower().indexOf(words);
        return quoted(at >= 0 && test.sentence.toLower().size() == test.sentence.size() ? test.sentence.mid(at, words.size())
                                                                                        : words);
    };
    for (const TestStep& step : test.steps) {
        // A step without a target names nothing that could have gone from the project.
        if (step.target.isEmpty()) continue;
        switch (phaseOf(step.kind)) {
        case Phase::move:
        case Phase::appExpectation:
            // This break leaves the switch, so the area grid is looked up as a control below; the
            // continue further down goes on to the next step instead.
            if (step.kind == Kind::tapArea) break;
            // Back, dismiss and confirm act on whatever is open, so their targets are not checked
            // against the screens.
            if (step.kind != Kind::back && step.kind != Kind::dismiss && step.kind != Kind::confirm &&
                !screenNamed(project, step.target))
                add(u"There is no screen called "_qs + step.target + u" any more."_qs);
            continue;
        case Phase::table:
            // The looser comparison is enough here, because the play falls back on it too when no
            // table has the exact name.
            if (!std::ranges::any_of(project.schema.tables,
                                     [&](const DatabaseTable& table) { return same(table.name, step.target); }))
                add(u"There is no table called "_qs + step.target + u" any more."_qs);
            continue;
        case Phase::controlAction:
        case Phase::control:
            break;
        }
        KelvasterObjectPtr control;
        // The first screen in the project's order that has a control of this name gives it; once
        // one is found, the later screens are not searched.
        for (const auto& screen : project.screens)
            if (!control) control = controlNamed(*screen, step.target);
        if (!control) {
            add(u"Nothing is called "_qs + step.target + u" any more"_qs +
                (step.named.isEmpty() ? u"."_qs : u" \u2014 the sentence calls it "_qs + said(step.named) + u"."_qs));
            continue;
        }
        if (step.kind == Kind::tapArea) {
            // The kind is tested first, so the cast is not evaluated for a control of another
            // kind. The tile's name is then looked for among the areas the grid shows, so an area
            // the project still has counts as gone when this grid does not show it.
            const bool shown = control->kind() == ObjectKind::areaGrid &&
                               std::ranges::any_of(static_cast<const KAreaGrid&>(*control).shownAreas(project.areas),
                                                   [&](const auto& area) { return same(area->name, step.text); });
            if (!shown) add(control->name + u" shows no area called "_qs + quoted(step.text) + u" any more."_qs);
            continue;
        }
        // The same test as in Play::renamed, so a change of caption is reported before the test is
        // run and not just when it fails on it.
        if (!step.named.isEmpty() && !TestSentenceParser::namesOf(*control).contains(step.named)) {
            QString sentence = said(step.named) + u" no longer names "_qs + control->name;
            if (const QString label = visibleLabel(*control); !label.isEmpty())
                sentence += u", which reads "_qs + quoted(label) + u" now"_qs;
            add(sentence + u"."_qs);
        }
    }
    return found;
}

} // namespace kv
