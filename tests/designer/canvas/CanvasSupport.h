#pragma once

// A store that plays through a real preview runtime, with a performer that records the steps it
// is handed, a fixed clock and its settings in a temporary folder; and a screen that holds one
// control of every kind that can stand in a form.

#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/CanvasHit.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewRuntime.h"
#include "preview/StepPerformer.h"
#include "store/ProjectStore.h"
#include "support/Eventually.h"
#include "support/QStringPrinting.h"

#include <QAbstractAnimation>
#include <QLineEdit>
#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <ostream>

namespace kv {
class PhoneCanvasView;
class PhoneStage;
}

namespace kv::test {

class RecordingPerformer final : public StepPerformer
{
public:
    QCoro::Task<bool> performStep(std::shared_ptr<PreviewRuntime> runtime, StepRequest request) override;
    QStringList performed;
};

struct CanvasFixture
{
    QTemporaryDir dir;
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
    std::shared_ptr<RecordingPerformer> performer = std::make_shared<RecordingPerformer>();
    std::shared_ptr<MemoryPreviewDefaults> defaults = std::make_shared<MemoryPreviewDefaults>();
    std::shared_ptr<PreviewRuntime> runtime;
    KelvasterProjectPtr project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs);
    KScreenPtr screen;
    std::unique_ptr<ProjectStore> store;

    CanvasFixture();
    // A control of the kind, named by the project's next free name, appended to the screen's form.
    KelvasterObjectPtr add(ObjectKind kind);
    // One control of every form kind and a timer, with the tables they read.
    void addEveryKind();
    // The screen's tab bar, added as the Add menu adds it, with a second tab; nullptr (the failure
    // said) where it does not have two.
    std::shared_ptr<KTabBar> addTwoTabs();
    // Gives the object a handler for the trigger with one step of the verb.
    static void wire(KelvasterObject& object, ActionTrigger trigger, ActionVerb verb = ActionVerb::showAlert);
};

// Switches the canvas's motion on while it lives, and back to the platform's choice after.
struct Moving
{
    Moving();
    ~Moving();
    Moving(const Moving&) = delete;
    Moving& operator=(const Moving&) = delete;
};

// Records every animation that starts running, whenever it ends.
struct StartedAnimations
{
    explicit StartedAnimations(const QList<QAbstractAnimation*>& watched);
    QList<QAbstractAnimation*> started;
};

// The stage drawn whole, as a first paint of the widget would draw it; `still` draws it without
// any motion.
QImage wholePicture(PhoneStage& stage, bool still = false);

// A phone canvas over the fixture's store, and the ways to play it and to find its live boards.
struct LiveBoardCanvas
{
    CanvasFixture f;
    std::unique_ptr<PhoneCanvasView> view;

    LiveBoardCanvas();
    ~LiveBoardCanvas();
    // Makes the canvas view at that size and shows it.
    void show(int width, int height);
    // Switches the store to the preview and waits until the play has started.
    void play();
    PhoneStage& stage();
    // Where the object's live board lies on the stage; none when it has none.
    std::optional<CanvasHit> boardHit(const KelvasterObjectPtr& object);
    QWidget* boardWidget(const KelvasterObjectPtr& object);
    template <class Board> Board* board(const KelvasterObjectPtr& object)
    {
        return qobject_cast<Board*>(boardWidget(object));
    }
};

// Lets the event loop run until the condition holds (the tests' one wait, test::eventually).
::testing::AssertionResult runUntil(const std::function<bool()>& condition);
// Lets queued work run.
void settle();

// A canvas in preview mode, with the play started on the fixture's screen.
struct Played
{
    CanvasFixture f;
    std::unique_ptr<PhoneCanvasView> view;

    // Plays on a canvas of the size, at the zoom where one is given.
    void start(std::optional<double> zoom = std::nullopt, QSize size = QSize(600, 1000));
    PhoneStage& stage();
    std::optional<CanvasHit> hit(CanvasHit::Action action, const KelvasterObjectPtr& object, qint64 index = 0);
    void tap(CanvasHit::Action action, const KelvasterObjectPtr& object, qint64 index = 0);
    QStringList tracedOwners() const;
};

// Plays the fixture's project on a canvas laid out in an active window below a text field, which
// the keyboard starts in (the canvas goes first among the window's children): the field, or none
// when the window or the play did not start.
QLineEdit* playBelowAField(QWidget& window, CanvasFixture& f, std::unique_ptr<PhoneCanvasView>& view);

} // namespace kv::test
