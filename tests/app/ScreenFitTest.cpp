// No window of the designer is larger than the screen's available area or lies outside it, first
// opened or brought back at relaunch from a place remembered on a larger screen. The cases run on a
// 1280 x 800 screen, a 1920 x 1080 screen and a 1280 x 720 screen at a device pixel ratio of 2
// (the fixture files of tests/fixtures/screens, given to the offscreen platform by CTest).

#include "app/AppWindowsFixture.h"
#include "app/MenuSupport.h"

#include "app/ScreenKeeper.h"
#include "platform/WindowPlacement.h"
#include "designer/canvas/DevicePicker.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PreviewMenus.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/ElidedLabel.h"
#include "designer/shell/DesignerToolbar.h"
#include "designer/shell/DesignerWindow.h"
#include "designer/flow/WireBoardView.h"
#include "designer/steps/StepPickerView.h"
#include "samples/SampleProject.h"
#include "storage/ProjectIO.h"
#include "support/Eventually.h"
#include "support/WidgetFit.h"

#include <QDialog>
#include <QLabel>
#include <QExposeEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kv;

namespace {

QString shown(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every shown window or sheet whose frame is larger than the available area or reaches outside it.
QStringList windowsOutside()
{
    QStringList outside;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog) continue;
        const QRect available = window->screen()->availableGeometry();
        if (!available.contains(window->frameGeometry()))
            outside << QStringLiteral("\"%1\" (%2) at %3 on %4")
                           .arg(window->windowTitle(), QString::fromLatin1(window->metaObject()->className()),
                                shown(window->frameGeometry()), shown(available));
    }
    return outside;
}

ProjectWindow* openExample(test::AppWindowsFixture& f)
{
    f.app->openProjectWindow(f.sessions.enqueue(
        ProjectSessions::Launch{ProjectSessions::Launch::Project{SampleProject::build(QDate(2026, 3, 2))}}));
    f.settle();
    return f.app->lastOpened();
}

class ScreenFit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        ASSERT_LE(screen.width(), 1920) << "run with QT_QPA_PLATFORM=offscreen:configfile=<tests/fixtures/screens/"
                                           "laptop-1280x800.json> or another of its screens";
    }
};

// The project window, its side windows, its sheets and the program's single windows, each as it
// first opens.
TEST_F(ScreenFit, EveryWindowFirstOpenedLiesInsideTheScreen)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->designer(), nullptr);
    QStringList outside = windowsOutside();
    ProjectStore& store = window->store();
    const auto opened = [&](auto open) {
        open();
        test::settleApp();
        outside << windowsOutside();
    };
    opened([&] { store.setWantsDataWindow(true); });
    opened([&] { store.setWantsVariableWindow(true); });
    opened([&] { store.setWantsModuleWindow(true); });
    opened([&] { store.setWantsPaperWindow(true); });
    opened([&] {
        for (const auto& screen : store.project()->screens)
            for (const auto& object : screen->allObjects())
                for (const auto& handler : object->handlers)
                    if (!handler->steps.isEmpty() && !store.flowTarget()) {
                        store.setCurrentScreenID(screen->id);
                        store.showFlow(object, handler->trigger);
                    }
    });
    for (const QString& identifier : {u"classes"_qs, u"about"_qs})
        opened([&] { f.app->openWindow(identifier); });
    opened([&] { store.setActiveSheet(ProjectStore::ActiveSheet::app); });
    opened([&] { store.setActiveSheet(ProjectStore::ActiveSheet::settings); });
    outside.removeDuplicates();
    EXPECT_EQ(test::lines(outside), "");
}

// Places remembered on a 2560 x 1440 screen, the title bar above this screen's top and the
// Variables window beyond its corner, come back whole inside this screen.
TEST_F(ScreenFit, WindowsRestoredFromALargerScreenLieInsideThisOne)
{
    QTemporaryDir projects;
    const QString shop = projects.filePath(u"Shop.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*SampleProject::build(QDate(2026, 3, 2)), shop).has_value());
    const QString stateFile = projects.filePath(u"state.ini"_qs);
    {
        test::AppWindowsFixture first(std::make_shared<QSettings>(stateFile, QSettings::IniFormat));
        first.app->openProjectWindow(first.sessions.enqueue({ProjectSessions::Launch::Folder{shop}}));
        first.settle();
        ProjectWindow* window = first.app->lastOpened();
        ASSERT_NE(window, nullptr);
        window->store().setWantsVariableWindow(true);
        first.settle();
        ASSERT_TRUE(first.app->quit());
    }
    {
        QSettings state(stateFile, QSettings::IniFormat);
        ASSERT_TRUE(state.contains(u"OpenWindows/projects/1/geometry"_qs)) << test::lines(state.allKeys());
        ASSERT_TRUE(state.contains(u"OpenWindows/variables/1/geometry"_qs)) << test::lines(state.allKeys());
        state.setValue(u"OpenWindows/projects/1/geometry"_qs, QRect(-30, -20, 2560, 1440));
        state.setValue(u"OpenWindows/variables/1/geometry"_qs, QRect(2000, 1300, 900, 1000));
        state.sync();
    }
    test::AppWindowsFixture second(std::make_shared<QSettings>(stateFile, QSettings::IniFormat));
    ASSERT_TRUE(second.app->restoreWindows());
    second.settle();
    ASSERT_EQ(second.app->projectWindows().size(), 1);
    ProjectWindow* window = second.app->projectWindows().first();
    ASSERT_NE(second.app->sideWindow(Shell::SideWindow::variables, window->sessionID()), nullptr);
    EXPECT_TRUE(test::eventuallyEq([] { return windowsOutside(); }, QStringList()));
}

// A window the window manager frames where it stands, without moving it (its title bar then lies
// above where the window was placed), is fitted again with its frame when it is first drawn; a
// window shown after it, whose frame the window system does not know yet, is fitted at once with
// the frame the first one got. (The frames are the platform's own plus a title bar.)
TEST_F(ScreenFit, AWindowFramedWhereItStandsIsFittedAgainWithItsFrame)
{
    const QMargins titleBar(1, 24, 1, 1);
    QSet<const QWidget*> framed; // none until the window manager has framed it
    const auto frameOf = [&](const QWidget& window) {
        return framed.contains(&window) ? ScreenKeeper::systemFrame(window) + titleBar : QMargins();
    };
    const ScreenKeeper keeper(nullptr, frameOf);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget first;
    first.resize(available.width() - 40, available.height() + 20);
    first.show();
    test::settleApp();
    EXPECT_LE(first.height(), available.height());

    framed.insert(&first);
    const QMargins frame = frameOf(first);
    ASSERT_NE(first.windowHandle(), nullptr);
    QExposeEvent drawn{QRegion(QRect(QPoint(), first.size()))};
    QCoreApplication::sendEvent(first.windowHandle(), &drawn);
    EXPECT_TRUE(available.contains(first.geometry().marginsAdded(frame))) << shown(first.geometry()).toStdString();
    EXPECT_EQ(first.size(), QSize(available.width() - 40, available.height() - frame.top() - frame.bottom()));

    QWidget second;
    second.resize(available.width() + 100, available.height() + 100);
    second.show();
    test::settleApp();
    EXPECT_TRUE(available.contains(second.geometry().marginsAdded(frame))) << shown(second.geometry()).toStdString();
    const QSize whole = available.size().shrunkBy(frame);
    EXPECT_EQ(second.size(), whole);
    // Its own frame, once known and the same, changes nothing.
    framed.insert(&second);
    QCoreApplication::sendEvent(second.windowHandle(), &drawn);
    EXPECT_EQ(second.size(), whole);
}

// A window whose frame the window system learns only after it was first drawn, where it did not
// move (so no move, resize or drawing tells of it), is fitted with its frame once it is activated.
TEST_F(ScreenFit, AWindowFramedAfterItWasDrawnIsFittedWhenItIsActivated)
{
    const QMargins titleBar(1, 24, 1, 1);
    bool framed = false;
    const auto frameOf = [&](const QWidget& window) {
        return framed ? ScreenKeeper::systemFrame(window) + titleBar : QMargins();
    };
    const ScreenKeeper keeper(nullptr, frameOf);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(QRect(available.topLeft(), available.size()));
    window.show();
    test::settleApp();
    ASSERT_NE(window.windowHandle(), nullptr);
    QExposeEvent drawn{QRegion(QRect(QPoint(), window.size()))};
    QCoreApplication::sendEvent(window.windowHandle(), &drawn);
    framed = true;
    ASSERT_FALSE(available.contains(window.geometry().marginsAdded(frameOf(window))));
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activated);
    const QRect withFrame = window.geometry().marginsAdded(frameOf(window));
    EXPECT_TRUE(available.contains(withFrame)) << shown(withFrame).toStdString() << " on " << shown(available).toStdString();
    EXPECT_EQ(window.geometry().top(), available.top() + titleBar.top() + ScreenKeeper::systemFrame(window).top());
}

// A window the program makes larger than the screen after it was shown (a size asked for before
// the window knew its screen) is cut to the screen and moved inside it.
TEST_F(ScreenFit, AWindowTheProgramMakesLargerThanTheScreenIsCutToIt)
{
    const ScreenKeeper keeper;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(400, 300);
    window.show();
    test::settleApp();
    window.setGeometry(QRect(available.topLeft() + QPoint(229, 259), available.size() + QSize(160, 119)));
    test::settleApp();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << shown(window.frameGeometry()).toStdString() << " on " << shown(available).toStdString();
    // Dragged partly off the screen at a size it holds, it stays where it was put.
    window.setGeometry(QRect(available.topLeft() + QPoint(available.width() - 100, 40), QSize(300, 200)));
    test::settleApp();
    EXPECT_EQ(window.geometry().topLeft(), available.topLeft() + QPoint(available.width() - 100, 40));
}

// A sheet taller than the room below its window's menus stands as low as the screen lets it, over
// as little of the menus as it can, rather than in the screen's corner over all of them.
TEST_F(ScreenFit, ASheetTooTallForTheRoomBelowTheMenusStandsAsLowAsItCan)
{
    const ScreenKeeper keeper;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow owner;
    owner.menuBar()->addMenu(u"File"_qs);
    owner.setCentralWidget(new QWidget);
    owner.setGeometry(QRect(available.topLeft() + QPoint(40, 100), QSize(600, 200)));
    owner.show();
    test::settleApp();
    QDialog sheet(&owner);
    sheet.setFixedSize(400, available.height() - 50);
    sheet.show();
    test::settleApp();
    ASSERT_EQ(owner.geometry().top(), available.top() + 100);
    EXPECT_EQ(sheet.frameGeometry().bottom(), available.bottom()) << shown(sheet.frameGeometry()).toStdString();
    EXPECT_TRUE(available.contains(sheet.frameGeometry()));
}

// The designer's least size is its content's, below the menu bar; where the screen is smaller, the
// content takes what the screen offers.
TEST_F(ScreenFit, TheDesignersLeastSizeIsThatOfItsContent)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->menuWidget(), nullptr);
    window->resize(300, 200);
    test::settleApp();
    const QRect available = window->screen()->availableGeometry();
    const QSize room = available.size() - QSize(0, window->menuWidget()->height());
    // On a screen narrower than that, the window's frame and all.
    const int width = std::min(1180, available.width() - (window->frameGeometry().width() - window->width()));
    if (room.height() >= 720)
        EXPECT_EQ(window->centralWidget()->size(), QSize(width, 720));
    else
        EXPECT_EQ(window->centralWidget()->width(), width);
    EXPECT_EQ(test::lines(windowsOutside()), "");
}

// On every screen, a laptop's at 150 % and 200 % among them (smaller than the designer's least
// size), the window lies inside the screen and the canvas bar shows the phone menu, the zoom and
// the mode picker whole, each text of the mode picker ("Preview" too) in full: the panes give the
// canvas room, and the bar's parts take their compact forms where it is narrow.
TEST_F(ScreenFit, TheCanvasBarKeepsThePhoneTheZoomAndTheModeWhole)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->designer(), nullptr);
    EXPECT_EQ(test::lines(windowsOutside()), "");
    auto* canvas = window->findChild<PhoneCanvasView*>();
    ASSERT_NE(canvas, nullptr);
    const bool strip = canvas->zoomPicker()->isVisibleTo(window);
    EXPECT_NE(strip, canvas->zoomMenu()->isVisibleTo(window)) << "the zoom is shown once";
    QWidget* zoom = strip ? static_cast<QWidget*>(canvas->zoomPicker()) : canvas->zoomMenu();
    for (QWidget* part : {static_cast<QWidget*>(canvas->devicePicker()), zoom,
                          static_cast<QWidget*>(canvas->modePicker())}) {
        SCOPED_TRACE(part->metaObject()->className());
        ASSERT_TRUE(test::fitdetail::shownOnScreen(part, *window));
        EXPECT_EQ(test::fitdetail::unclippedRect(part, *window), part->rect());
        const bool picker = qobject_cast<SegmentedPicker*>(part) != nullptr;
        EXPECT_GE(part->width(), picker ? part->minimumSizeHint().width() : part->sizeHint().width());
    }
    QStringList modes;
    for (const PaintedText& drawn : canvas->modePicker()->paintedTexts()) {
        modes << drawn.shown;
        EXPECT_LE(QFontMetricsF(drawn.font).horizontalAdvance(drawn.shown) * drawn.scale, drawn.room.width() + 1)
            << drawn.shown.toStdString();
        EXPECT_TRUE(QRectF(canvas->modePicker()->rect()).contains(drawn.room)) << drawn.shown.toStdString();
    }
    EXPECT_EQ(modes, (QStringList{u"Design"_qs, u"Preview"_qs}));
    // The canvas lies between the panes, inside the window.
    const QRect inWindow(canvas->mapTo(window, QPoint(0, 0)), canvas->size());
    EXPECT_TRUE(window->rect().contains(inWindow)) << shown(inWindow).toStdString();
    EXPECT_GE(canvas->width(), int(DesignerWindow::canvasLeastWidth) - 1);
}

// The canvas bar names the screen shown, in the design and in the preview: on every screen the name
// is whole, or else the preview's menus and the phone menu show their symbols alone before it is
// shortened.
TEST_F(ScreenFit, TheCanvasBarShortensTheScreensNameAfterTheMenus)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    auto* canvas = window->findChild<PhoneCanvasView*>();
    ASSERT_NE(canvas, nullptr);
    auto* name = qobject_cast<ElidedLabel*>(canvas->screenLabel());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), u"ScreenDashboard"_qs);
    const auto check = [&](const char* mode) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(test::fitdetail::shownOnScreen(name, *window));
        if (name->isShortened()) {
            EXPECT_TRUE(canvas->devicePicker()->isCompact());
            for (const BarMenuButton* menu : {canvas->situationMenu(), canvas->appMenu()})
                EXPECT_TRUE(menu->isHidden() || menu->isCompact());
        } else {
            EXPECT_EQ(name->shownText(), u"ScreenDashboard"_qs);
            EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()));
        }
    };
    check("design");
    bool started = false;
    auto switching = window->store().switchMode(DesignerMode::preview).then([&] { started = true; });
    ASSERT_TRUE(test::eventually([&] { return started; }));
    test::settleApp();
    ASSERT_TRUE(canvas->situationMenu()->isVisibleTo(window));
    check("preview");
}

// On every screen the toolbar shows each of its parts whole, inside the window: where it is narrow,
// Open, Save and Export show their symbols alone, each word in its tooltip.
TEST_F(ScreenFit, TheToolbarKeepsItsPartsWhole)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    auto* toolbar = window->findChild<DesignerToolbar*>();
    ASSERT_NE(toolbar, nullptr);
    for (QWidget* part : toolbar->findChildren<QWidget*>()) {
        if (!test::fitdetail::shownOnScreen(part, *window)) continue;
        SCOPED_TRACE(test::WidgetFit::describe(part).toStdString());
        EXPECT_EQ(test::fitdetail::unclippedRect(part, *window), part->rect());
        EXPECT_GE(part->width(), part->minimumSizeHint().width());
    }
    // The words go only where the room lacks: a window of the designer's least width keeps them.
    const bool compact = toolbar->button(u"save"_qs)->title().isEmpty();
    if (window->width() >= ProjectWindow::designerLeastSize.width()) {
        EXPECT_FALSE(compact);
    }
    for (const QString& name : {u"open"_qs, u"save"_qs, u"export"_qs}) {
        const ChromeButton* button = toolbar->button(name);
        ASSERT_NE(button, nullptr);
        if (compact) {
            EXPECT_TRUE(button->toolTip().startsWith(name, Qt::CaseInsensitive)) << button->toolTip().toStdString();
        }
    }
}

} // namespace

namespace {

// Where the window's menu bar ends, on the screen.
int menusEnd(QMainWindow& window)
{
    return window.centralWidget()->mapToGlobal(QPoint(0, 0)).y();
}

} // namespace

// A second project window (New Empty Window, an example opened beside a project) opens a step down
// and to the right of the first, inside the screen, also where the first fills the screen.
TEST_F(ScreenFit, ASecondProjectWindowStepsOffTheFirstInsideTheScreen)
{
    test::AppWindowsFixture f;
    ProjectWindow* first = openExample(f);
    ASSERT_NE(first, nullptr);
    ProjectWindow* second = f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ProjectWindow* third = openExample(f);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(test::lines(windowsOutside()), "");
    const QPoint a = first->frameGeometry().topLeft();
    const QPoint b = second->frameGeometry().topLeft();
    const QPoint c = third->frameGeometry().topLeft();
    EXPECT_GT(b.x(), a.x());
    EXPECT_GT(b.y(), a.y());
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

// Side windows, single windows and sheets open over their project window, never over its menu bar:
// a sheet over the middle of the window it belongs to, a side window over its project window.
TEST_F(ScreenFit, SideWindowsAndSheetsOpenOverTheirProjectWindowBelowItsMenus)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->designer(), nullptr);
    ProjectStore& store = window->store();
    const QUuid session = window->sessionID();
    QStringList wrong;
    const auto check = [&](const char* what, QWidget* opened, QWidget* owner) {
        if (!opened || !opened->isVisible()) {
            wrong << QString::fromLatin1(what) + u" did not open"_qs;
            return false;
        }
        const QRect frame = opened->frameGeometry();
        const int menus = menusEnd(*window);
        // A screen too small to hold the window below the menus (a laptop's at 200 %) leaves it
        // only the whole screen.
        const QRect available = opened->screen()->availableGeometry();
        const int least = std::max(opened->minimumHeight(), opened->minimumSizeHint().height()) +
                          (frame.height() - opened->height());
        const bool room = available.bottom() - menus - WindowPlacement::cascadeStep >= least;
        if (room && frame.top() < menus)
            wrong << QStringLiteral("%1 at %2 covers the menus ending at %3").arg(QLatin1String(what), shown(frame)).arg(menus);
        if (!frame.intersects(owner->frameGeometry()))
            wrong << QStringLiteral("%1 at %2 is not over its window at %3")
                         .arg(QLatin1String(what), shown(frame), shown(owner->frameGeometry()));
        return room;
    };
    for (const auto& [what, kind] : {std::pair{"Data", Shell::SideWindow::data},
                                     std::pair{"Variables", Shell::SideWindow::variables},
                                     std::pair{"Modules", Shell::SideWindow::modules},
                                     std::pair{"Sheets", Shell::SideWindow::sheets},
                                     std::pair{"Tests", Shell::SideWindow::tests}}) {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(f.app->openSideWindow(kind, session));
        test::settleApp();
        check(what, f.app->sideWindow(kind, session), window);
    }
    QApplication::setActiveWindow(window);
    store.setActiveSheet(ProjectStore::ActiveSheet::app);
    test::settleApp();
    auto* sheet = window->findChild<QDialog*>(u"sheet"_qs);
    if (check("App Settings", sheet, window)) {
        const QPoint middle = sheet->frameGeometry().center() - window->frameGeometry().center();
        EXPECT_LE(std::abs(middle.x()), 1);
    }
    EXPECT_EQ(test::lines(wrong), "");
    EXPECT_EQ(test::lines(windowsOutside()), "");
}

// Two project windows remembered at one place come back a step apart, neither hiding the other.
TEST_F(ScreenFit, TwoWindowsRememberedAtOnePlaceComeBackAStepApart)
{
    QTemporaryDir projects;
    const QString shop = projects.filePath(u"Shop.kelvaster"_qs);
    const QString bar = projects.filePath(u"Bar.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*SampleProject::build(QDate(2026, 3, 2)), shop).has_value());
    ASSERT_TRUE(ProjectIO::save(*SampleProject::build(QDate(2026, 3, 2)), bar).has_value());
    const QString stateFile = projects.filePath(u"state.ini"_qs);
    {
        QSettings state(stateFile, QSettings::IniFormat);
        state.beginGroup(u"OpenWindows"_qs);
        state.beginWriteArray(u"projects"_qs);
        const QRect spot(0, 0, 1180, 740);
        for (int i = 0; i < 2; ++i) {
            state.setArrayIndex(i);
            state.setValue(u"folder"_qs, i == 0 ? shop : bar);
            state.setValue(u"geometry"_qs, spot);
        }
        state.endArray();
        state.endGroup();
    }
    test::AppWindowsFixture f(std::make_shared<QSettings>(stateFile, QSettings::IniFormat));
    ASSERT_TRUE(f.app->restoreWindows());
    f.settle();
    const auto windows = f.app->projectWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_NE(windows[0]->frameGeometry().topLeft(), windows[1]->frameGeometry().topLeft());
    EXPECT_EQ(test::lines(windowsOutside()), "");
}

// A frame no window manager draws (the old frame of a window just made smaller, reported a moment
// longer: it seems to reach far below the window) is no frame: neither that window nor a sheet
// shown after it is fitted with it. The app settings had opened as a strip 45 points high.
TEST_F(ScreenFit, AFrameNoWindowManagerDrawsShrinksNoWindow)
{
    const QMargins titleBar(1, 24, 1, 1);
    QHash<const QWidget*, QMargins> frames;
    const auto frameOf = [&](const QWidget& window) { return frames.value(&window); };
    const ScreenKeeper keeper(nullptr, frameOf);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow owner;
    owner.menuBar()->addMenu(u"File"_qs);
    owner.setCentralWidget(new QWidget);
    owner.setGeometry(QRect(available.topLeft() + QPoint(0, 24), QSize(available.width() - 2, 300)));
    owner.show();
    test::settleApp();
    frames.insert(&owner, titleBar);

    // A side window made smaller while the window manager still reports its old, larger frame.
    QWidget side;
    side.resize(available.width() - 100, available.height() - 60);
    side.show();
    test::settleApp();
    const QSize before = side.size();
    frames.insert(&side, QMargins(1, 24, 1, available.height() - 60));
    ASSERT_NE(side.windowHandle(), nullptr);
    QExposeEvent drawn{QRegion(QRect(QPoint(), side.size()))};
    QCoreApplication::sendEvent(side.windowHandle(), &drawn);
    test::settleApp();
    EXPECT_EQ(side.size(), before);

    // A sheet as tall as the screen holds opens whole, its content in sight.
    QDialog sheet(&owner);
    auto* content = new QWidget(&sheet);
    const QSize wanted(620, std::min(760, available.height() - 100));
    content->setFixedSize(wanted);
    auto* box = new QVBoxLayout(&sheet);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(content);
    sheet.show();
    test::settleApp();
    EXPECT_EQ(sheet.size(), wanted) << shown(sheet.geometry()).toStdString();
    EXPECT_TRUE(content->isVisible());
    EXPECT_TRUE(available.contains(sheet.frameGeometry()))
        << shown(sheet.frameGeometry()).toStdString() << " on " << shown(available).toStdString();
}

// The start window, a project window as it first opens, and a window whose content File ▸ Rebuild
// Sample Project makes into the designer (from the start window and from a project), each with its
// frame wholly inside the screen's available area.
TEST_F(ScreenFit, TheStartWindowAndTheProjectWindowLieInsideTheScreen)
{
    struct Case
    {
        const char* name;
        std::optional<ProjectSessions::Launch> launch;
        bool rebuild;
    };
    const ProjectSessions::Launch empty{ProjectSessions::Launch::Starter{ProjectStarter::empty, u"Club"_qs}};
    const std::vector<Case> cases{
        {"start window", std::nullopt, false},
        {"start window rebuilt as the sample", std::nullopt, true},
        {"empty project", empty, false},
        {"empty project rebuilt as the sample", empty, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppWindowsFixture f;
        f.app->openProjectWindow(c.launch ? std::optional<QUuid>(f.sessions.enqueue(*c.launch)) : std::nullopt);
        f.settle();
        ProjectWindow* window = f.app->lastOpened();
        ASSERT_NE(window, nullptr);
        if (c.rebuild) {
            QAction* rebuild = test::menuAction(window, u"Re&build Sample Project"_qs);
            ASSERT_NE(rebuild, nullptr);
            f.seams.last()->prompter->answers = {1, 1}; // "Discard", whenever asked
            rebuild->trigger();
            f.settle();
            ASSERT_NE(window->designer(), nullptr);
        }
        EXPECT_TRUE(test::eventuallyEq([] { return windowsOutside(); }, QStringList()));
    }
}

// The wiring board's header holds its buttons side by side inside the window on every screen, a
// laptop's at 200 % among them: none is drawn over another or cut, and each is as wide as it asks.
TEST_F(ScreenFit, TheWiringBoardsHeaderKeepsItsButtonsApart)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    QWidget* wire = test::openFirstLongFlow(*f.app, *window);
    ASSERT_NE(wire, nullptr);
    ASSERT_TRUE(test::settled());
    EXPECT_EQ(test::lines(windowsOutside()), "");
    auto* header = wire->findChild<QWidget*>(u"sheetHeader"_qs);
    ASSERT_NE(header, nullptr);
    QStringList wrong;
    QList<QWidget*> shownParts;
    for (QWidget* part : header->findChildren<QWidget*>()) {
        if (!test::fitdetail::shownOnScreen(part, *wire) || part->children().size() > 1) continue;
        const QString name = test::WidgetFit::describe(part);
        if (test::fitdetail::unclippedRect(part, *wire) != part->rect()) wrong << name + u" is cut"_qs;
        if (qobject_cast<ChromeButton*>(part) && part->width() < part->minimumSizeHint().width())
            wrong << name + QStringLiteral(" is %1 wide of the %2 it needs").arg(part->width()).arg(part->minimumSizeHint().width());
        shownParts << part;
    }
    for (int i = 0; i < shownParts.size(); ++i)
        for (int j = i + 1; j < shownParts.size(); ++j) {
            const QRect a(shownParts[i]->mapTo(wire, QPoint()), shownParts[i]->size());
            const QRect b(shownParts[j]->mapTo(wire, QPoint()), shownParts[j]->size());
            if ((a & b).width() > 1 && (a & b).height() > 1)
                wrong << test::WidgetFit::describe(shownParts[i]) + u" lies over "_qs +
                             test::WidgetFit::describe(shownParts[j]);
        }
    wrong << test::WidgetFit{}.faults(*header);
    EXPECT_EQ(test::lines(wrong), "");
}

// The catalogue of steps a double click on the board opens lies inside the screen, near its
// bottom edge too, on every screen, and its rows can be read.
TEST_F(ScreenFit, TheBoardsStepCatalogueLiesInsideTheScreen)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    QWidget* wire = test::openFirstLongFlow(*f.app, *window);
    ASSERT_NE(wire, nullptr);
    auto* board = wire->findChild<WireBoardView*>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(test::settled());
    const QRect available = board->screen()->availableGeometry();
    // Opened at the bottom of what the board shows, and at its top.
    for (const QPoint at : {QPoint(board->viewport()->width() / 2, board->viewport()->height() - 4), QPoint(4, 4)}) {
        SCOPED_TRACE(at.y());
        const QPointF point = QPointF(at + QPoint(board->horizontalScrollBar()->value(), board->verticalScrollBar()->value())) / board->zoom();
        board->openDrop(point, std::nullopt);
        ASSERT_TRUE(test::settled());
        StepPickerView* picker = board->dropCatalogue();
        ASSERT_NE(picker, nullptr);
        QWidget* popup = picker->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_TRUE(available.contains(popup->frameGeometry()))
            << shown(popup->frameGeometry()).toStdString() << " (" << shown(popup->geometry()).toStdString() << ") on " << shown(available).toStdString();
        EXPECT_TRUE(popup->rect().contains(QRect(picker->mapTo(popup, QPoint()), picker->size())));
        EXPECT_EQ(test::lines(test::WidgetFit{}.faults(*popup)), "");
        board->closeDrop();
        ASSERT_TRUE(test::settled());
    }
}

// On every screen, a laptop's at 200 % among them, the console ends inside the window below the
// canvas, and its empty line is shown whole, whatever height the console was given before.
TEST_F(ScreenFit, TheConsoleEndsInsideTheWindowBelowTheCanvas)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    auto* designer = window->findChild<DesignerWindow*>();
    ASSERT_NE(designer, nullptr);
    window->store().log().clear();
    ASSERT_TRUE(test::settled());
    auto* console = window->findChild<QWidget*>(u"console"_qs);
    auto* canvas = window->findChild<PhoneCanvasView*>();
    ASSERT_NE(console, nullptr);
    ASSERT_NE(canvas, nullptr);
    QWidget* pane = console->parentWidget();
    while (pane && pane->objectName() != u"bottomPanel"_qs)
        pane = pane->parentWidget();
    ASSERT_NE(pane, nullptr);
    QWidget* column = pane->parentWidget();
    const QRect inColumn = pane->geometry();
    EXPECT_TRUE(column->rect().contains(inColumn))
        << shown(inColumn).toStdString() << " in a column of " << column->width() << " x " << column->height();
    const QRect inWindow(pane->mapTo(window, QPoint()), pane->size());
    EXPECT_TRUE(window->rect().contains(inWindow)) << shown(inWindow).toStdString();
    const QRect canvasInWindow(canvas->mapTo(window, QPoint()), canvas->size());
    EXPECT_LE(canvasInWindow.bottom(), inWindow.top());
    EXPECT_GE(canvas->height(), canvas->minimumSizeHint().height());
    auto* empty = console->findChild<QLabel*>(u"empty"_qs);
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(empty->isVisibleTo(window));
    EXPECT_EQ(test::lines(test::WidgetFit{}.faults(*console)), "");
}

// On every screen the project column's title row is whole or shortened on purpose, beside its two
// buttons: the column is narrowed on a small screen, never its title cut through.
TEST_F(ScreenFit, TheProjectColumnsTitleIsWholeOrShortened)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    auto* navigator = window->findChild<QWidget*>(u"navigator"_qs);
    ASSERT_NE(navigator, nullptr);
    ASSERT_TRUE(test::settled());
    QWidget* titleRow = nullptr;
    for (auto* label : navigator->findChildren<QLabel*>())
        if (label->text() == u"PROJECT"_qs) titleRow = label->parentWidget();
    ASSERT_NE(titleRow, nullptr);
    EXPECT_EQ(test::lines(test::WidgetFit{}.faults(*titleRow)), "");
    for (auto* button : titleRow->findChildren<ChromeButton*>()) {
        EXPECT_EQ(test::fitdetail::unclippedRect(button, *window), button->rect());
        EXPECT_GE(button->width(), button->sizeHint().width());
    }
}

// On every screen, a laptop's at 200 % among them, the Data window shows its header's buttons, its
// source rows and the buttons under its list of tables whole inside the window.
TEST_F(ScreenFit, TheDataWindowCanBeReadOnEveryScreen)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = openExample(f);
    ASSERT_NE(window, nullptr);
    window->store().setWantsDataWindow(true);
    test::settleApp();
    QWidget* data = f.app->sideWindow(Shell::SideWindow::data, window->sessionID());
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(test::settled());
    EXPECT_EQ(test::lines(windowsOutside()), "");
    QStringList cut = test::WidgetFit{}.faults(*data);
    for (auto* button : data->findChildren<ChromeButton*>())
        if (test::fitdetail::shownOnScreen(button, *data) && !test::fitdetail::isScrolledAway(button, *data) &&
            (test::fitdetail::unclippedRect(button, *data) != button->rect() ||
             button->width() < button->sizeHint().width()))
            cut << test::WidgetFit::describe(button) + u" is cut"_qs;
    EXPECT_EQ(test::lines(cut), "");
}
