// What the played phone shows of its alerts and its bars. A module that runs on its own at the
// first play and saves a record for every row of a list (the trading example's nightly tally)
// raises the same alert once for each row: one click on OK answers them all, and the screen behind
// takes taps again. An alert's title wraps; a back button names the screen behind it.

#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvaModule.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "preview/PreviewScheduler.h"
#include "preview/PreviewStepPerformer.h"
#include "store/RuntimePreview.h"
#include "support/ProjectFixtures.h"
#include "support/TaskResult.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(PlayedPhone, ANightlySaveForEveryRowIsAnsweredByOneOK)
{
    QTemporaryDir dir;
    const auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 4), QTime(8, 15), QTimeZone::utc()));
    const KScreenPtr balances = screen(u"Balances"_qs);
    const auto people = place<KListBox>(balances, u"ListBoxPeople"_qs);
    people->boundTable = u"Employees"_qs;
    const auto name = place<KTextField>(balances, u"TextFieldName"_qs, QString(), u"Name"_qs);
    const auto tap = place<KButton>(balances, u"ButtonThanks"_qs, u"Thanks"_qs);
    handle(*tap, ActionTrigger::tapped,
           {step(ActionVerb::showAlert, [](ActionRule& r) { r.stringValue = u"Thank you"_qs; })});
    DatabaseTable employees = table(u"Employees"_qs, {u"Name"_qs});
    employees.sampleRows = {{u"Ann"_qs}, {u"Bob"_qs}, {u"Cy"_qs}, {u"Dee"_qs}};
    const KelvaModulePtr tally = KelvaModule::make(u"TallyTheBalances"_qs);
    tally->parameters.clear();
    tally->homeScreenID = balances->id;
    tally->schedule = ModuleSchedule::daily(3, 0);
    auto each = step(ActionVerb::forEachRow, [&](ActionRule& r) { r.targetObjectID = people->id; });
    auto copy = step(ActionVerb::setText, [&](ActionRule& r) {
        r.targetObjectID = name->id;
        r.valueRef = ValueRef{.objectID = people->id, .property = ValueRef::Property::cell, .column = u"Name"_qs};
    });
    each->thenSteps = {copy, step(ActionVerb::saveRecord, [](ActionRule& r) { r.targetTable = u"Balances"_qs; })};
    tally->steps = {step(ActionVerb::loadRecords,
                         [&](ActionRule& r) {
                             r.targetObjectID = people->id;
                             r.targetTable = u"Employees"_qs;
                         }),
                    each};
    const auto project = KelvasterProject::make(
        u"Vidozo"_qs, u"com.example.vidozo"_qs,
        {.screens = {balances}, .modules = {tally}, .startScreenID = balances->id});
    project->schema.tables = {employees, table(u"Balances"_qs, {u"Name"_qs})};

    const auto runtime = PreviewRuntime::make(
        {.performer = PreviewStepPerformer::make(), .defaults = std::make_shared<MemoryPreviewDefaults>(), .clock = clock});
    ProjectStore::Services services;
    services.clock = clock;
    services.preview = std::make_shared<RuntimePreview>(runtime);
    services.settings = std::make_shared<QSettings>(dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    services.samplesFolder = dir.filePath(u"Samples"_qs);
    ProjectStore store(project, std::nullopt, services);
    PhoneCanvasView view(store);
    view.resize(600, 1000);
    view.show();
    bool started = false;
    auto switching = store.switchMode(DesignerMode::preview).then([&] { started = true; });
    ASSERT_TRUE(runUntil([&] { return started; }));
    settle();

    // The first tick of the play: never run before, the tally is due.
    PreviewScheduler::runDueModules(runtime, project, clock->now());
    ASSERT_TRUE(runUntil([&] { return runtime->database().value(u"Balances"_qs).size() == 4; }));
    ASSERT_TRUE(runUntil([&] { return !runtime->runningStep(); }));
    settle();
    ASSERT_EQ(runtime->alertMessage(), u"TallyTheBalances, on its schedule, 4 times: Saved 1 record to Balances."_qs);
    EXPECT_TRUE(runtime->alertsWaiting().isEmpty());

    PhoneStage& stage = *view.stage();
    const auto hitOf = [&](CanvasHit::Action action) -> std::optional<CanvasHit> {
        stage.refresh();
        for (const auto& h : stage.hits())
            if (h.action == action) return h;
        return std::nullopt;
    };
    const auto ok = hitOf(CanvasHit::Action::alertOK);
    ASSERT_TRUE(ok);
    stage.clickAt(ok->rect.center());
    settle();
    EXPECT_FALSE(runtime->alertMessage().has_value());
    EXPECT_FALSE(hitOf(CanvasHit::Action::alertOK));
    // The phone takes the next tap.
    const auto thanks = hitOf(CanvasHit::Action::button);
    ASSERT_TRUE(thanks);
    stage.clickAt(thanks->rect.center());
    ASSERT_TRUE(runUntil([&] { return runtime->alertMessage() == u"Thank you"_qs; }));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A played alert's title is the app's name, whole: a long one wraps onto a second line as the
// phone's alert wraps it, and the alert grows for it, rather than being cut ("Wag & Whisker's Groomi…").
TEST(PlayedPhone, ALongAppNameWrapsInTheAlertsTitle)
{
    const auto okTop = [](const QString& name) {
        Played p;
        p.f.project->name = name;
        p.start();
        p.f.runtime->setAlertMessage(u"Saved."_qs);
        settle();
        p.stage().refresh();
        for (const auto& hit : p.stage().hits())
            if (hit.action == CanvasHit::Action::alertOK) return std::optional(hit.rect);
        return std::optional<QRectF>();
    };
    const auto shortName = okTop(u"Wag"_qs);
    const auto longName = okTop(u"Wag & Whisker's Grooming Salon and Spa"_qs);
    ASSERT_TRUE(shortName && longName);
    // The card is centred: a second line of title puts its OK half a line lower.
    EXPECT_GT(longName->top(), shortName->top() + 5);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A detail screen's back button names the screen it goes back to, in play as in design ("‹ Orders"
// both times, where the play read "‹ Back").
TEST(PlayedPhone, TheBackButtonNamesTheScreenBehindInPlayAsInDesign)
{
    Played p;
    p.f.screen->navigationBar->title = u"Orders"_qs;
    const KScreenPtr detail = KScreen::make(u"Detail"_qs, u"Order"_qs);
    detail->navigationBar->showsBackButton = true;
    auto open = p.f.add(ObjectKind::button);
    CanvasFixture::wire(*open, ActionTrigger::tapped, ActionVerb::openScreen);
    open->handlers.first()->steps.first()->targetObjectID = detail->id;
    p.f.project->screens.append(detail);
    const auto backWidth = [&]() -> std::optional<double> {
        p.stage().refresh();
        for (const auto& hit : p.stage().hits())
            if (hit.action == CanvasHit::Action::back) return hit.rect.width();
        return std::nullopt;
    };
    p.f.store->setCurrentScreenID(detail->id);
    p.view = std::make_unique<PhoneCanvasView>(*p.f.store);
    p.view->resize(600, 1000);
    p.view->show();
    settle();
    const auto designed = backWidth();
    ASSERT_TRUE(designed);
    p.f.store->setCurrentScreenID(p.f.screen->id);
    p.view.reset();
    p.start();
    finish(p.f.runtime->openScreen(detail->id, p.f.project));
    settle();
    const auto played = backWidth();
    ASSERT_TRUE(played);
    EXPECT_DOUBLE_EQ(*played, *designed);
}

} // namespace
} // namespace kv::test
