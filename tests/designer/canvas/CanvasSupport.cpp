/*
 * Builds a project, a preview runtime and a store that canvas tests play through, and gives them
 * ways to start the play, find what lies on the stage and click it. CanvasFixture owns the model
 * side; Played and LiveBoardCanvas put a PhoneCanvasView over its store. A view has to be made
 * before the stage is asked for, and objects and handlers are best set up before the play starts.
 * Hits are looked up after a refresh, so they match the current state. Waiting goes through
 * runUntil for a condition and settle for work already queued.
 */
#include "designer/canvas/CanvasSupport.h"

#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/RichBoardControls.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTimer.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/AppPreference.h"
#include "store/RuntimePreview.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kv::test {

// Performs nothing: it notes the verb's raw text, such as ShowAlert, and finishes at once with
// true, so a test can compare the recorded list with the steps it expects.
QCoro::Task<bool> RecordingPerformer::performStep(std::shared_ptr<PreviewRuntime>, StepRequest request)
{
    performed.append(rawText(request.step->verb));
    co_return true;
}

// The screen is in the project and set as its start before the store is made. The store and the
// runtime share one fixed clock, and the settings go to a file in the temporary folder, so a test
// neither reads nor changes the user's own.
CanvasFixture::CanvasFixture()
{
    screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    project->screens = {screen};
    project->startScreenID = screen->id;
    runtime = PreviewRuntime::make({.performer = performer, .defaults = defaults, .clock = clock});
    ProjectStore::Services services;
    services.clock = clock;
    services.preview = std::make_shared<RuntimePreview>(runtime);
    services.settings = std::make_shared<QSettings>(dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    services.samplesFolder = dir.filePath(u"Samples"_qs);
    store = std::make_unique<ProjectStore>(project, std::nullopt, services);
}

// The object goes straight into the screen's form and not through the store, so a canvas that is
// already showing needs a refresh before its board can be looked up.
KelvasterObjectPtr CanvasFixture::add(ObjectKind kind)
{
    auto object = KelvasterObjectFactory::makeNew(kind, project->newObjectName(kind));
    screen->scrollForm->append(object);
    return object;
}

// Goes through the store's own commands. The checks are expectations, which let the function run
// on, so the null bar is guarded and the caller gets nullptr when fewer than two items came out.
std::shared_ptr<KTabBar> CanvasFixture::addTwoTabs()
{
    store->addTabBar();
    store->addTabItem();
    const auto bar = screen->tabBar;
    EXPECT_NE(bar, nullptr);
    if (bar) {
        EXPECT_GE(bar->items.size(), 2);
    }
    return bar && bar->items.size() >= 2 ? bar : nullptr;
}

void CanvasFixture::wire(KelvasterObject& object, ActionTrigger trigger, ActionVerb verb)
{
    object.setHandler(EventHandler::make(trigger, {ActionRule::make(verb)}));
}

// Objects refer to tables by name, so the names given here must match the boundTable strings set
// in the loop below.
void CanvasFixture::addEveryKind()
{
    const auto column = [](const QString& name, ColumnType type = ColumnType::text) {
        DatabaseColumn made;
        made.name = name;
        made.type = type;
        return made;
    };
    DatabaseTable sales;
    sales.name = u"Sales"_qs;
    sales.columns = {column(u"Month"_qs), column(u"Amount"_qs, ColumnType::decimal)};
    sales.sampleRows = {{u"Jan"_qs, u"3"_qs}, {u"Feb"_qs, u"5"_qs}};
    DatabaseTable shapes;
    shapes.name = u"Shapes"_qs;
    shapes.columns = {column(u"Kind"_qs), column(u"X"_qs), column(u"Y"_qs),
                      column(u"W"_qs),    column(u"H"_qs), column(u"Fill"_qs)};
    shapes.sampleRows = {{u"rect"_qs, u"100"_qs, u"100"_qs, u"300"_qs, u"200"_qs, u"FF9500"_qs}};
    DatabaseTable plan;
    plan.name = u"Plan"_qs;
    plan.columns = {column(u"Title"_qs), column(u"Start"_qs), column(u"End"_qs)};
    // The fixture's clock stands at 09:00 UTC on 2 March 2026, so this task starts on the clock's
    // own day and the visit below lies half an hour ahead.
    plan.sampleRows = {{u"Build"_qs, u"2026-03-02"_qs, u"2026-03-05"_qs}};
    DatabaseTable visits;
    visits.name = u"Visits"_qs;
    visits.columns = {column(u"Date"_qs), column(u"Time"_qs), column(u"Subject"_qs)};
    visits.sampleRows = {{u"2026-03-02"_qs, u"09:30"_qs, u"Dentist"_qs}};
    project->schema.tables = {sales, shapes, plan, visits};
    AppPreference sound;
    sound.name = u"sound"_qs;
    sound.title = u"Sound"_qs;
    sound.kind = AppPreference::Kind::toggle;
    sound.defaultValue = u"yes"_qs;
    project->preferences = {sound};
    project->areas = {std::make_shared<AppArea>(QUuid::createUuid(), u"Sales"_qs, u"Orders and invoices"_qs,
                                                u"cart"_qs, u"FF9500"_qs, QList<AreaTab>{}, u"Sales"_qs)};

    for (ObjectKind kind :
         {ObjectKind::label,         ObjectKind::textField, ObjectKind::textArea,     ObjectKind::button,
          ObjectKind::switchControl, ObjectKind::slider,    ObjectKind::datePicker,   ObjectKind::picker,
          ObjectKind::imageView,     ObjectKind::divider,   ObjectKind::spacer,       ObjectKind::listBox,
          ObjectKind::calendar,      ObjectKind::chart,     ObjectKind::photoGrid,    ObjectKind::canvas,
          ObjectKind::gantt,         ObjectKind::camera,    ObjectKind::document,     ObjectKind::map,
          ObjectKind::model,         ObjectKind::timer,     ObjectKind::settingsList, ObjectKind::areaGrid}) {
        auto object = add(kind);
        // A cast that does not fit gives null and its line is skipped, so a kind without a line
        // here stays as the factory made it.
        if (auto chart = std::dynamic_pointer_cast<KChart>(object)) chart->boundTable = u"Sales"_qs;
        if (auto grid = std::dynamic_pointer_cast<KPhotoGrid>(object)) grid->boundTable = u"Sales"_qs;
        if (auto canvas = std::dynamic_pointer_cast<KCanvas>(object)) canvas->boundTable = u"Shapes"_qs;
        if (auto gantt = std::dynamic_pointer_cast<KGantt>(object)) gantt->boundTable = u"Plan"_qs;
        if (auto calendar = std::dynamic_pointer_cast<KCalendar>(object)) calendar->boundTable = u"Visits"_qs;
        if (auto list = std::dynamic_pointer_cast<KListBox>(object)) {
            list->boundTable = u"Sales"_qs;
            list->columnHeadings = {u"Month"_qs, u"Amount"_qs};
        }
        if (auto timer = std::dynamic_pointer_cast<KTimer>(object)) timer->face = KTimer::Face::elapsed;
    }
}

// The switch is static, so it applies to every stage in the process and not to one canvas.
Moving::Moving()
{
    PhoneStage::setAnimates(true);
}

// Clears the override instead of restoring an earlier one, so an inner Moving would also end the
// effect of an outer one.
Moving::~Moving()
{
    PhoneStage::setAnimates(std::nullopt);
}

// The connections last as long as the animations and point back to this record, so it must stay
// alive and in place while they can still change state.
StartedAnimations::StartedAnimations(const QList<QAbstractAnimation*>& watched)
{
    for (auto* animation : watched)
        QObject::connect(animation, &QAbstractAnimation::stateChanged, animation,
                         [this, animation](QAbstractAnimation::State now) {
                             // The signal also reports pausing and stopping; only a change to
                             // Running counts, and an animation that starts twice is listed twice.
                             if (now == QAbstractAnimation::Running) started.append(animation);
                         });
}

// The image has the stage's size and a pixel ratio of 1, so a stage point is also the pixel to
// look at.
QImage wholePicture(PhoneStage& stage, bool still)
{
    QImage image(stage.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const bool moving = PhoneStage::animates();
    if (still) PhoneStage::setAnimates(false);
    {
        // The inner block ends the painter before the image is returned.
        QPainter painter(&image);
        stage.render(painter);
    }
    if (still) PhoneStage::setAnimates(moving);
    return image;
}

::testing::AssertionResult runUntil(const std::function<bool()>& condition)
{
    return eventually(condition);
}

// Handling one event can queue another, hence several passes. It does not wait for timers or
// workers still to come; use runUntil for those.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The zoom is set before the view exists, so the view starts with it. The flag is captured by
// reference, which is why the function waits for the mode switch before it returns; the last
// refresh then draws the playing screen.
void Played::start(std::optional<double> zoom, QSize size)
{
    if (zoom) f.store->setZoom(zoom);
    view = std::make_unique<PhoneCanvasView>(*f.store);
    view->resize(size);
    view->show();
    bool started = false;
    auto switching = f.store->switchMode(DesignerMode::preview).then([&] { started = true; });
    EXPECT_TRUE(runUntil([&] { return started; }));
    settle();
    stage().refresh();
}

PhoneStage& Played::stage()
{
    return *view->stage();
}

// Returns a copy of the first hit that matches action, object and index, or none.
std::optional<CanvasHit> Played::hit(CanvasHit::Action action, const KelvasterObjectPtr& object, qint64 index)
{
    stage().refresh();
    for (const auto& h : stage().hits())
        if (h.action == action && h.object == object && h.index == index) return h;
    return std::nullopt;
}

// The assertion leaves only this function, so a calling test runs on after a missed tap, with the
// failure recorded.
void Played::tap(CanvasHit::Action action, const KelvasterObjectPtr& object, qint64 index)
{
    const auto found = hit(action, object, index);
    ASSERT_TRUE(found) << "nothing to tap";
    stage().clickAt(found->rect.center());
}

// Owners come in trace order, and one that ran several steps appears once for each.
QStringList Played::tracedOwners() const
{
    QStringList owners;
    for (const auto& step : f.runtime->trace())
        owners.append(step.owner);
    return owners;
}

// The canvas has the window as its Qt parent but belongs to the caller's unique_ptr, so the view
// must be destroyed before the window; otherwise both would delete it.
QLineEdit* playBelowAField(QWidget& window, CanvasFixture& f, std::unique_ptr<PhoneCanvasView>& view)
{
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    column->addWidget(before);
    view = std::make_unique<PhoneCanvasView>(*f.store, &window);
    column->addWidget(view.get(), 1);
    window.resize(600, 1040);
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus needs an active window, so the function gives up here where the platform
    // grants none.
    if (!QTest::qWaitForWindowActive(&window)) return nullptr;
    bool started = false;
    auto switching = f.store->switchMode(DesignerMode::preview).then([&] { started = true; });
    if (!runUntil([&] { return started; })) return nullptr;
    settle();
    return before;
}

// Defined here because the header only declares PhoneCanvasView, and destroying the unique_ptr
// needs the complete type.
LiveBoardCanvas::LiveBoardCanvas() = default;
LiveBoardCanvas::~LiveBoardCanvas() = default;

void LiveBoardCanvas::show(int width, int height)
{
    view = std::make_unique<PhoneCanvasView>(*f.store);
    view->resize(width, height);
    view->show();
}

// Needs show() first, since the stage belongs to the view.
void LiveBoardCanvas::play()
{
    bool started = false;
    auto switching = f.store->switchMode(DesignerMode::preview).then([&] { started = true; });
    EXPECT_TRUE(runUntil([&] { return started; }));
    settle();
    stage().refresh();
}

PhoneStage& LiveBoardCanvas::stage()
{
    return *view->stage();
}

std::optional<CanvasHit> LiveBoardCanvas::boardHit(const KelvasterObjectPtr& object)
{
    stage().refresh();
    for (const auto& h : stage().hits())
        if (h.action == CanvasHit::Action::liveBoard && h.object == object) return h;
    return std::nullopt;
}

// Looks the board up by the object's id without refreshing. The result may be null, which board()
// passes on through its cast, as it does for a board of another type.
QWidget* LiveBoardCanvas::boardWidget(const KelvasterObjectPtr& object)
{
    return stage().viewState().boards->find(object->id);
}

} // namespace kv::test
