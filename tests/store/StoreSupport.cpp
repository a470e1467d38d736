/*
 * Answers for the store's outside services in tests, builds the store over those doubles, and
 * supplies the waits and the nested project that tests share. StoreFixture passes its doubles to
 * the store through services() and keeps its own references, so a test can script answers
 * beforehand and read the records afterwards. The waits run the event loop until a condition holds
 * or report a failure. NestedFixture builds its flows from the deepest step outwards and keeps
 * pointers to those steps, so a test can address them directly.
 */
#include "store/StoreSupport.h"

#include "support/Eventually.h"
#include "support/ProjectFixtures.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KListBox.h"

#include <QCoreApplication>
#include <QFile>

namespace kv::test {

std::optional<qsizetype> ScriptedPrompter::ask(const Question& question)
{
    // Noted before the script is looked at, so a question that finds no answer left is still on
    // record. Running out gives the same result as a scripted nullopt.
    asked.append(question);
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPicker::choose(const Request& request)
{
    // As with the prompter, a script that is too short looks like a cancelled panel; the number of
    // requests tells the two apart.
    requests.append(request);
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

QCoro::Task<> RecordingPreview::start(KelvasterProjectPtr project, QUuid screenID)
{
    // Only notes the call; the co_return makes this a coroutine that finishes without waiting for
    // anything.
    starts.append({project, screenID});
    co_return;
}

StoreFixture::StoreFixture(KelvasterProjectPtr project, std::optional<QString> folder, bool plays)
    : plays(plays),
      clock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc())))
{
    // The store is built in the body because services() reads the folder, the clock and the
    // doubles, which must exist by then. Without a project the folder argument goes unused.
    if (project)
        store = std::make_unique<ProjectStore>(project, folder, services());
    else
        store = std::make_unique<ProjectStore>(services());
}

ProjectStore::Services StoreFixture::services()
{
    ProjectStore::Services s;
    s.clock = clock;
    s.prompter = prompter;
    s.filePicker = picker;
    s.desktop = desktop;
    // With `plays` the slot stays unset and the `preview` double records nothing.
    if (!plays) s.preview = preview;
    s.live = live;
    s.deviceTooling = devices;
    // A settings file in the fixture's own temporary folder keeps tests from reading or changing
    // the user's settings, or each other's.
    s.settings = std::make_shared<QSettings>(dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    s.samplesFolder = dir.filePath(u"Samples"_qs);
    return s;
}

::testing::AssertionResult spinUntil(const std::function<bool()>& done)
{
    return eventually(done);
}

::testing::AssertionResult finish(QCoro::Task<> task)
{
    // Shared with the continuation, because the wait can give up before the task ends; a plain
    // local would then be written after it is gone.
    auto done = std::make_shared<bool>(false);
    auto finished = task.then([done] { *done = true; });
    return eventually([&done] { return *done; });
}

QStringList logMessages(const ProjectStore& store)
{
    QStringList messages;
    for (const auto& entry : store.log().entries())
        messages.append(entry.message);
    return messages;
}

DatabaseTable makeTable(const QString& name, const QStringList& columns, QList<QStringList> rows)
{
    DatabaseTable made = table(name, columns);
    made.sampleRows = std::move(rows);
    return made;
}

namespace {

// A branch whose then-list holds a loop whose then-list holds `deep`.
ActionRulePtr nest(const ActionRulePtr& deep)
{
    auto loop = ActionRule::make(ActionVerb::forEachRow);
    loop->targetTable = u"Orders"_qs;
    loop->thenSteps = {deep};
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->thenSteps = {loop};
    return branch;
}

// A step that names the Orders table and its Customer column, aims at a screen and reads and tests
// the variable "Filter".
ActionRulePtr deepStep(const QUuid& target)
{
    auto step = ActionRule::make(ActionVerb::saveRecord);
    step->targetTable = u"Orders"_qs;
    step->columnName = u"Customer"_qs;
    step->targetObjectID = target;
    // "Filter" is named twice in the step, here and in the condition below, so a command that
    // follows a variable's name has two places to find.
    ValueRef ref;
    ref.variableName = u"Filter"_qs;
    step->valueRef = ref;
    step->condition = std::make_shared<ActionCondition>(std::nullopt, ActionCondition::Test::isNotEmpty,
                                                        QString(), std::nullopt, u"Filter"_qs);
    return step;
}

} // namespace

NestedFixture::NestedFixture()
{
    // Both screens come first because the deep steps need the id of `detail` as their target.
    orders = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    detail = KScreen::make(u"Detail"_qs, u"Detail"_qs);
    detail->navigationBar->name = u"NavigationBarDetail"_qs;
    detail->scrollForm->name = u"ScrollFormDetail"_qs;
    auto list = std::make_shared<KListBox>(u"ListOrders"_qs, u"Orders"_qs);
    list->columnHeadings = {u"Customer"_qs, u"Total"_qs};
    auto chart = std::make_shared<KChart>(u"ChartOrders"_qs, u"Orders"_qs, u"Customer"_qs, u"Total"_qs);
    button = std::make_shared<KButton>(u"ButtonSave"_qs, u"Save"_qs);
    buttonDeep = deepStep(detail->id);
    button->setHandler(EventHandler::make(ActionTrigger::tapped, {nest(buttonDeep)}));
    orders->scrollForm->fields = {list, chart, button};

    KelvasterProject::Parts parts;
    parts.screens = {orders, detail};
    parts.schema.tables = {makeTable(u"Orders"_qs, {u"Customer"_qs, u"Total"_qs}),
                           makeTable(u"Items"_qs, {u"Name"_qs})};
    ProjectVariable filter;
    filter.name = u"Filter"_qs;
    // The variable belongs to the Detail screen, while the steps that name it sit in a button on
    // Orders, in a module and in the app object.
    filter.scope = ProjectVariable::Scope::screen(detail->id);
    parts.variables = {filter};
    project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);

    auto module = KelvaModule::make(u"Refresh"_qs);
    module->homeScreenID = detail->id;
    moduleDeep = deepStep(detail->id);
    module->steps = {nest(moduleDeep)};
    // The module and the app's handler are attached once the project is made; the app object is
    // reached through the project.
    project->modules = {module};

    appDeep = deepStep(detail->id);
    project->app->setHandler(EventHandler::make(ActionTrigger::launched, {nest(appDeep)}));
}

} // namespace kv::test
