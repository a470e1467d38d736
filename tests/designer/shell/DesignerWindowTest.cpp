#include "designer/shell/DesignerWindow.h"

#include "platform/AppDataFolders.h"

#include "designer/DesignerFixtures.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "designer/ManualTimer.h"
#include "designer/ShellDoubles.h"
#include "support/Eventually.h"
#include "designer/find/FindPanel.h"
#include "designer/kit/ChromeButton.h"
#include "designer/console/ConsoleView.h"
#include "designer/kit/Pane.h"
#include "designer/kit/PaneLayout.h"
#include "designer/kit/ResizeHandle.h"
#include "designer/kit/StatusPill.h"
#include "designer/canvas/PaletteView.h"
#include "designer/inspector/InspectorView.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/kit/FieldKit.h"
#include "designer/navigator/NavigatorView.h"
#include "designer/settings/SettingsSheet.h"
#include "designer/sheets/AppSheetView.h"
#include "designer/shell/CanvasArea.h"
#include "designer/shell/DesignerToolbar.h"
#include "designer/shell/RunMenu.h"
#include "designer/shell/SidebarView.h"
#include "support/StoreMarks.h"
#include "support/TaskResult.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kv;

namespace {

struct Fixture
{
    QTemporaryDir folder;
    test::StoreSeams seams{folder.path()};
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    QList<test::ManualTimer*> timers;
    std::shared_ptr<MemoryCredentialStore> keychain = std::make_shared<MemoryCredentialStore>();
    DesignerSettings settings{
        std::make_unique<QSettings>(folder.filePath(u"designer.ini"_qs), QSettings::IniFormat),
        KeychainItem(keychain)};
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<DesignerWindow> window;

    explicit Fixture(KelvasterProjectPtr project = test::projectWith({{u"Home"_qs, {}}, {u"Detail"_qs, {}}}),
                     std::optional<QString> documentURL = std::nullopt)
    {
        store = std::make_unique<ProjectStore>(project, documentURL, seams.services());
        DesignerWindow::Context context;
        context.settings = seams.settings;
        context.designerSettings = &settings;
        context.makeTimer = [this] {
            auto made = std::make_unique<test::ManualTimer>(clock);
            timers << made.get();
            return made;
        };
        window = std::make_unique<DesignerWindow>(*store, context);
        window->resize(1180, 720);
    }
};

} // namespace

TEST(DesignerWindowTest, SidePanesShowTheirStoredSizeUpToTwentyEightPercent)
{
    struct Case
    {
        double stored, width, minimum, shown;
    };
    const Case cases[] = {{224, 1180, 224, 224},
                          {420, 1180, 224, 330.4},
                          {420, 1500, 224, 420},
                          {520, 1600, 304, 448},
                          {520, 800, 304, 304}};
    for (const auto& c : cases)
        EXPECT_NEAR(DesignerWindow::shownWidth(c.stored, c.width, c.minimum), c.shown, 1e-9);

    Fixture f;
    EXPECT_EQ(f.window->navigator()->width(), 224);
    EXPECT_EQ(f.window->sidebar()->width(), 304);
    EXPECT_EQ(f.window->bottomPanel()->height(), 220);
    f.window->paneLayout().setNavigatorWidth(420);
    EXPECT_EQ(f.window->navigator()->width(), 330);
}

TEST(DesignerWindowTest, ShowsTheCurrentScreenAndTheConsole)
{
    Fixture f;
    EXPECT_EQ(f.window->windowTitle(), u"Orders"_qs);
    EXPECT_EQ(f.window->subtitle(), u"Home"_qs);
    EXPECT_EQ(f.window->canvas()->shownText(), u"Home"_qs);
    f.store->setCurrentScreenID(f.store->project()->screens[1]->id);
    EXPECT_EQ(f.window->canvas()->shownText(), u"Detail"_qs);
    EXPECT_EQ(f.window->subtitle(), u"Detail"_qs);
    EXPECT_EQ(f.window->bottomPanel()->shownTitle(), u"CONSOLE"_qs);
}

TEST(DesignerWindowTest, AStatusMessageStandsAboveTheConsole)
{
    Fixture f;
    f.window->show();
    f.store->setStatusMessage(u"Imported Sales."_qs);
    QWidget* pill = f.window->statusPill();
    ASSERT_TRUE(pill->isVisible());
    const QRect console(f.window->bottomPanel()->mapTo(f.window.get(), QPoint(0, 0)), f.window->bottomPanel()->size());
    ASSERT_TRUE(f.window->bottomPanel()->isVisible());
    EXPECT_FALSE(pill->geometry().intersects(console))
        << pill->geometry().y() << "+" << pill->height() << " over the console at " << console.y();
}

// A long sentence stands over the canvas, wrapped inside its width, covering neither the navigator
// nor the inspector.
TEST(DesignerWindowTest, ALongStatusMessageStaysOverTheCanvas)
{
    Fixture f;
    f.window->resize(1280, 760);
    f.window->show();
    f.store->setStatusMessage(u"No file manager answered. The folder is /home/ann/Projects/Clients and their "
                              "orders/Spring catalogue/Wholesale prices/Shop.kelvaster."_qs);
    QWidget* pill = f.window->statusPill();
    ASSERT_TRUE(pill->isVisible());
    const auto placed = [&](QWidget* part) { return QRect(part->mapTo(f.window.get(), QPoint(0, 0)), part->size()); };
    const QRect canvas = placed(f.window->canvas());
    EXPECT_TRUE(canvas.contains(pill->geometry()))
        << pill->geometry().x() << "+" << pill->width() << " beside the canvas at " << canvas.x() << "+"
        << canvas.width();
    EXPECT_FALSE(pill->geometry().intersects(placed(f.window->sidebar())));
    // The whole sentence is there, in lines of the pill's width.
    auto* text = pill->findChild<QLabel*>(u"statusText"_qs);
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->fontMetrics().boundingRect(QRect(0, 0, text->width(), 10000), Qt::TextWordWrap, text->text())
                  .height(),
              text->height());
}

TEST(DesignerWindowTest, AStatusMessageClearsItselfAfterItsTime)
{
    Fixture f;
    f.store->setStatusMessage(u"Saved Orders"_qs, ProjectStore::StatusKind::success);
    EXPECT_TRUE(f.window->statusPill()->isVisibleTo(f.window.get()));
    EXPECT_EQ(f.window->statusPill()->systemImage(), u"checkmark.circle.fill"_qs);
    f.clock->now = 1000;
    f.store->setStatusMessage(u"Undo"_qs);
    // Every wait of the window moves on, whichever of them is the status line's.
    for (test::ManualTimer* each : f.timers) each->advanceTo(2400);
    EXPECT_EQ(f.store->statusMessage(), u"Undo"_qs);
    for (test::ManualTimer* each : f.timers) each->advanceTo(3400);
    EXPECT_EQ(f.store->statusMessage(), std::nullopt);
    EXPECT_FALSE(f.window->statusPill()->isVisibleTo(f.window.get()));
}

TEST(DesignerWindowTest, TheFindCommandTogglesAFreshPanel)
{
    Fixture f;
    auto* find = f.window->toolbar()->button(u"find"_qs);
    find->click();
    ASSERT_NE(f.window->findPanel(), nullptr);
    f.store->setStatusMessage(u"Undo"_qs);
    EXPECT_TRUE(f.window->statusPill()->isVisibleTo(f.window.get()));
    find->click();
    EXPECT_EQ(f.window->findPanel(), nullptr);
    EXPECT_FALSE(f.store->isFinding());
}

// Typing into the Go-to panel keeps its field and its matches at their full height.
TEST(DesignerWindowTest, TheGoToPanelGrowsWithItsMatches)
{
    Fixture f;
    f.window->resize(1280, 760);
    f.window->show();
    f.window->toolbar()->button(u"find"_qs)->click();
    FindPanel* panel = f.window->findPanel();
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    QTest::keyClicks(panel->field(), u"o"_qs);
    QApplication::processEvents();
    EXPECT_GE(panel->field()->height(), panel->field()->sizeHint().height());
    EXPECT_GE(panel->height(), panel->sizeHint().height());
}

TEST(DesignerWindowTest, EscapeInGoToObjectPutsThePanelAway)
{
    Fixture f;
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    QTest::keyClick(f.window.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(f.window->findPanel(), nullptr);
    auto* field = f.window->findPanel()->field();
    field->setFocus();
    QTest::keyClicks(field, u"Ho"_qs);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(f.store->isFinding());
    EXPECT_EQ(f.window->findPanel(), nullptr);
}

// The App Settings sheet stands inside the screen with room for its frame: on a screen lower than
// the sheet's 760 points with a title bar (a laptop's 768), it gives up height, and its tabs scroll.
TEST(DesignerWindowTest, TheAppSettingsSheetFitsTheScreensHeightWithItsFrame)
{
    Fixture f;
    // The window stands low on the screen, leaving less than the sheet's height below its menus.
    const QRect available = f.window->screen()->availableGeometry();
    f.window->window()->move(available.left(), available.top() + available.height() / 2);
    ASSERT_TRUE(test::eventually([&] { return f.window->mapToGlobal(QPoint(0, 0)).y() >= available.height() / 2; }));
    f.store->setActiveSheet(ProjectStore::ActiveSheet::app);
    QDialog* sheet = f.window->sheet();
    ASSERT_NE(sheet, nullptr);
    const int below = available.bottom() - f.window->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_LE(sheet->height(), std::max(below, available.height() / 2));
    EXPECT_LT(sheet->height(), AppSheetView::sheetSize.height());
    auto* view = sheet->findChild<AppSheetView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_LT(view->minimumHeight(), view->maximumHeight()) << "the sheet can give up height";
    EXPECT_EQ(view->width(), AppSheetView::sheetSize.width());
}

TEST(DesignerWindowTest, TheSettingsSheetActsOnThisWindowsLayout)
{
    Fixture f;
    f.window->paneLayout().setNavigatorWidth(400);
    f.store->setActiveSheet(ProjectStore::ActiveSheet::settings);
    ASSERT_NE(f.window->sheet(), nullptr);
    auto* sheet = f.window->sheet()->findChild<SettingsSheet*>();
    ASSERT_NE(sheet, nullptr);
    sheet->resetWindowLayout();
    EXPECT_EQ(f.window->paneLayout().navigatorWidth(), 224);
    sheet->done();
    EXPECT_EQ(f.store->activeSheet(), std::nullopt);
    // Closing the sheet by the platform's dismissal leaves no sheet either.
    f.store->setActiveSheet(ProjectStore::ActiveSheet::settings);
    f.window->sheet()->reject();
    EXPECT_EQ(f.store->activeSheet(), std::nullopt);
}

TEST(DesignerWindowTest, ToolbarFollowsTheStore)
{
    Fixture f;
    auto* toolbar = f.window->toolbar();
    EXPECT_FALSE(toolbar->button(u"undo"_qs)->isEnabled());
    EXPECT_EQ(toolbar->button(u"save"_qs)->title(), u"Save…"_qs);
    EXPECT_FALSE(toolbar->unsavedMark()->isVisibleTo(toolbar));
    EXPECT_FALSE(toolbar->remoteMark()->isVisibleTo(toolbar));
    f.store->addScreen();
    EXPECT_TRUE(toolbar->button(u"undo"_qs)->isEnabled());
    EXPECT_TRUE(toolbar->unsavedMark()->isVisibleTo(toolbar));
    toolbar->button(u"undo"_qs)->click();
    EXPECT_TRUE(toolbar->button(u"redo"_qs)->isEnabled());

    f.seams.picker->answers.push_back(f.folder.filePath(u"Orders.kelvaster"_qs));
    toolbar->button(u"save"_qs)->click();
    EXPECT_EQ(toolbar->button(u"save"_qs)->title(), u"Save"_qs);
    EXPECT_FALSE(toolbar->unsavedMark()->isVisibleTo(toolbar));
}

// The toolbar's marks speak of this machine: the remote control's folder where it is here, and the
// key that saves here.
TEST(DesignerWindowTest, TheToolbarsMarksNameThisMachinesFolderAndKeys)
{
    Fixture f;
    auto* toolbar = f.window->toolbar();
    QString remote = QDir::toNativeSeparators(AppDataFolders::path(AppDataFolders::Folder::remote));
    if (remote.startsWith(QDir::homePath() + u'/')) remote = u"~"_qs + remote.mid(QDir::homePath().size());
    EXPECT_EQ(toolbar->remoteMark()->toolTip(),
              u"Kelvaster can be driven from a script: drop a JSON command into "_qs + remote +
                  u"/in and read the answer from out. Nothing else uses it — it is how the app is tested."_qs);
    EXPECT_FALSE(toolbar->remoteMark()->toolTip().contains(u"Application Support"_qs));
    EXPECT_EQ(toolbar->unsavedMark()->toolTip(), u"This project has changes that are not on disk. Ctrl+S saves it."_qs);
}

TEST(DesignerWindowTest, AProjectOpenedFromItsFolderReadsSaveAtEverySizeOfTheWindow)
{
    // Reopened from the recent card or at relaunch: the window takes its size after the project.
    const QString folder = QDir::temp().filePath(u"Orders.kelvaster"_qs);
    Fixture f(test::projectWith({{u"Home"_qs, {}}}), folder);
    f.window->show();
    ASSERT_TRUE(test::settled());
    auto* toolbar = f.window->toolbar();
    for (const QSize size : {QSize(1180, 720), QSize(1440, 900), QSize(700, 600), QSize(1280, 800)}) {
        f.window->resize(size);
        ASSERT_TRUE(test::settled());
        SCOPED_TRACE(size.width());
        const QString shown = toolbar->button(u"save"_qs)->title();
        // A row too narrow for words shows the symbol, the word in the tooltip.
        if (shown.isEmpty())
            EXPECT_EQ(toolbar->button(u"save"_qs)->toolTip(), u"Save"_qs);
        else
            EXPECT_EQ(shown, u"Save"_qs);
    }
    EXPECT_EQ(toolbar->button(u"save"_qs)->title(), u"Save"_qs);
}

// Where each of the toolbar's controls stands (the problem badge aside, which comes and goes).
static QMap<QString, QRect> toolbarPlaces(DesignerToolbar& toolbar)
{
    QMap<QString, QRect> rects;
    for (auto* control : toolbar.findChildren<QAbstractButton*>())
        if (control != toolbar.problemsButton()) rects.insert(control->objectName(), control->geometry());
    rects.insert(u"run"_qs, toolbar.findChild<RunMenu*>()->geometry());
    return rects;
}

TEST(DesignerWindowTest, TheToolbarsControlsStayInPlaceWhenSaveLosesItsDots)
{
    Fixture f;
    f.window->show();
    ASSERT_TRUE(test::settled());
    auto* toolbar = f.window->toolbar();
    const auto places = [toolbar] { return toolbarPlaces(*toolbar); };
    ASSERT_EQ(toolbar->button(u"save"_qs)->title(), u"Save…"_qs);
    const auto before = places();
    f.seams.picker->answers.push_back(f.folder.filePath(u"Orders.kelvaster"_qs));
    QTest::mouseClick(toolbar->button(u"save"_qs), Qt::LeftButton);
    ASSERT_TRUE(test::settled());
    ASSERT_EQ(toolbar->button(u"save"_qs)->title(), u"Save"_qs);
    EXPECT_EQ(places(), before);
}

TEST(DesignerWindowTest, TheToolbarsControlsStayInPlaceAsTheUnsavedAndProblemMarksComeAndGo)
{
    Fixture f;
    f.window->show();
    ASSERT_TRUE(test::settled());
    auto* toolbar = f.window->toolbar();
    const auto places = [toolbar] { return toolbarPlaces(*toolbar); };
    ASSERT_FALSE(toolbar->unsavedMark()->isVisibleTo(toolbar));
    ASSERT_FALSE(toolbar->problemsButton()->isVisibleTo(toolbar));
    const auto clean = places();
    const QRect badge = toolbar->problemsButton()->geometry();

    // A button whose step opens no screen: the project is unsaved and cannot be exported.
    const auto button = f.store->addObject(ObjectKind::button);
    ASSERT_TRUE(button);
    f.store->addStep(ActionVerb::openScreen, StepOwner::handler(button->id, ActionTrigger::tapped));
    ASSERT_TRUE(test::settled());
    ASSERT_TRUE(toolbar->unsavedMark()->isVisibleTo(toolbar));
    // The export checks run once the changes pause.
    const auto pause = [&] {
        const int until = f.clock->now + DesignerToolbar::checkPauseMilliseconds;
        for (test::ManualTimer* each : f.timers) each->advanceTo(until);
        return test::settled();
    };
    ASSERT_TRUE(pause());
    ASSERT_TRUE(toolbar->problemsButton()->isVisibleTo(toolbar));
    EXPECT_EQ(places(), clean);
    EXPECT_EQ(toolbar->problemsButton()->geometry(), badge);

    f.store->undo();
    ASSERT_TRUE(test::settled());
    ASSERT_TRUE(pause());
    ASSERT_FALSE(toolbar->problemsButton()->isVisibleTo(toolbar));
    EXPECT_EQ(places(), clean);
}

TEST(DesignerWindowTest, ExportProblemsAreListedHeadlineFirstAndAtMostTwenty)
{
    EXPECT_EQ(DesignerToolbar::problemsHeadline(1), u"1 thing to clear up before this can be exported"_qs);
    ProjectStore store;
    QList<ExportProblem> problems;
    for (int i = 1; i <= 25; ++i)
        problems << ExportProblem::make(u"Screen"_qs + QString::number(i), u"has no name"_qs);
    DesignerToolbar::listProblems(store.log(), problems);
    const auto& entries = store.log().entries();
    ASSERT_EQ(entries.size(), 21);
    EXPECT_EQ(entries.last().message, u"25 things to clear up before this can be exported"_qs);
    EXPECT_EQ(entries.first().message, u"Screen20: has no name"_qs);
    EXPECT_EQ(entries.first().kind, ActivityLog::Kind::failure);
}

// A project opened with something that stops its export comes up before the checks run: the badge
// stays hidden, keeping its room, through the first frames, and shows the count once the pause has
// passed.
TEST(DesignerWindowTest, TheChecksOfAProjectJustOpenedRunAfterThePauseAndShowTheirBadge)
{
    const auto clashing = [] {
        auto project = test::projectWith({{u"Home"_qs, {{ObjectKind::label, u"Total"_qs}}}});
        project->name = u"SwiftUI"_qs;
        return project;
    };
    const QString clash = u"“SwiftUI” clashes with a system framework"_qs;
    const auto clashes = [&](const DesignerToolbar& toolbar) {
        return std::ranges::count_if(toolbar.problems(),
                                     [&](const ExportProblem& problem) { return problem.reason.contains(clash); });
    };
    Fixture f(clashing());
    f.window->show();
    ASSERT_TRUE(test::settled());
    DesignerToolbar* toolbar = f.window->toolbar();
    EXPECT_TRUE(toolbar->problems().isEmpty()) << "not checked before the pause";
    EXPECT_FALSE(toolbar->problemsButton()->isVisibleTo(toolbar));
    const QRect badge = toolbar->problemsButton()->geometry();
    EXPECT_FALSE(badge.isEmpty()) << "the badge keeps its room while hidden";

    for (test::ManualTimer* each : f.timers) each->advanceTo(DesignerToolbar::checkPauseMilliseconds - 1);
    EXPECT_TRUE(toolbar->problems().isEmpty());
    for (test::ManualTimer* each : f.timers) each->advanceTo(DesignerToolbar::checkPauseMilliseconds);
    ASSERT_TRUE(test::settled());
    EXPECT_EQ(clashes(*toolbar), 1);
    ASSERT_TRUE(toolbar->problemsButton()->isVisibleTo(toolbar));
    EXPECT_EQ(toolbar->problemsButton()->geometry(), badge);
    auto* button = qobject_cast<QPushButton*>(toolbar->problemsButton());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->text().endsWith(u' ' + QString::number(toolbar->problems().size())));
}

// The export checks wait for the changes to pause: keys typed in a row are checked once, when the
// burst ends, on the project as it then stands; every change starts the wait again, and nothing
// queued on the event loop runs them sooner.
TEST(DesignerWindowTest, ExportChecksRunOnceTheChangesPause)
{
    ProjectStore store(test::projectWith({{u"Home"_qs, {{ObjectKind::label, u"Total"_qs}}}}), std::nullopt);
    const auto clock = std::make_shared<test::ManualClock>();
    test::ManualTimer* timer = nullptr;
    DesignerToolbar toolbar(store, {{}, {}, [&] {
                                        auto made = std::make_unique<test::ManualTimer>(clock);
                                        timer = made.get();
                                        return made;
                                    }});
    ASSERT_NE(timer, nullptr);
    const int pause = DesignerToolbar::checkPauseMilliseconds;
    // The project as opened is checked after the same pause; the keys come after that.
    const int opened = pause;
    timer->advanceTo(opened);
    const QList<ExportProblem> before = toolbar.problems();
    const auto clashes = [&] {
        return std::ranges::count_if(toolbar.problems(), [](const ExportProblem& problem) {
            return problem.reason.contains(u"“SwiftUI” clashes with a system framework"_qs);
        });
    };

    StoreCore::of(store).editSettings([](KelvasterProject& project) { project.name = u"Swift"_qs; });
    QApplication::processEvents();
    timer->advanceTo(opened + pause - 100);
    StoreCore::of(store).editSettings([](KelvasterProject& project) { project.name = u"SwiftUI"_qs; });
    QApplication::processEvents();
    timer->advanceTo(opened + pause + 50);
    EXPECT_EQ(toolbar.problems(), before) << "the second key started the wait again";

    timer->advanceTo(opened + 2 * pause - 100);
    EXPECT_EQ(clashes(), 1);
    EXPECT_EQ(toolbar.problems().size(), before.size() + 1);
    EXPECT_TRUE(toolbar.problemsButton()->isVisibleTo(&toolbar));
    auto* button = qobject_cast<QPushButton*>(toolbar.problemsButton());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->text().endsWith(u' ' + QString::number(before.size() + 1)));

    store.undo();
    QApplication::processEvents();
    EXPECT_EQ(clashes(), 1) << "an undo is checked after the pause too";
    timer->advanceTo(opened + 3 * pause);
    EXPECT_EQ(toolbar.problems(), before);
}

// Keys typed into the inspector change one control: the navigator and the palette, which do not
// show it, stay as they were (the same rows, the same picture) and the field keeps its focus;
// what they do show still reaches them.
TEST(DesignerWindowTest, TypingIntoAControlLeavesTheViewsThatDoNotShowItStanding)
{
    Fixture f(test::projectWith({{u"Home"_qs, {{ObjectKind::label, u"Total"_qs}}}, {u"Detail"_qs, {}}}));
    f.window->show();
    const KelvasterObjectPtr label = f.store->project()->screens[0]->scrollForm->fields.first();
    f.store->select(label);
    f.store->setSidebarTab(ProjectStore::SidebarTab::inspector);
    auto* inspector = f.window->findChild<InspectorView*>();
    ASSERT_TRUE(inspector);
    QApplication::setActiveWindow(f.window.get());
    QCoreApplication::processEvents();
    // The navigator's rows: the project's parts and the screens (a row going loses its name).
    const auto rows = [](QWidget* view) {
        QList<QWidget*> found;
        for (auto* child : view->findChildren<QWidget*>())
            if (child->objectName().startsWith(u"project:"_qs) || child->objectName().startsWith(u"screen:"_qs))
                found.append(child);
        return found;
    };
    NavigatorView* navigator = f.window->navigator();
    const QList<QWidget*> navigatorRows = rows(navigator);
    ASSERT_EQ(navigatorRows.size(), 7);
    const QImage navigatorPicture = navigator->grab().toImage();
    const QImage canvasPicture = f.window->canvas()->grab().toImage();

    QLineEdit* edit = inspector->row(u"text"_qs)->textField()->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, u"Sum"_qs);
    EXPECT_EQ(std::static_pointer_cast<KLabel>(label)->text, u"Sum");
    EXPECT_EQ(inspector->row(u"text"_qs)->textField()->edit(), edit);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(rows(navigator), navigatorRows);
    EXPECT_EQ(navigator->grab().toImage(), navigatorPicture);
    EXPECT_NE(f.window->canvas()->grab().toImage(), canvasPicture) << "the canvas shows the label";

    f.store->setSidebarTab(ProjectStore::SidebarTab::palette);
    auto* palette = f.window->findChild<PaletteView*>();
    ASSERT_TRUE(palette);
    const QList<PaletteRow*> paletteRows = palette->findChildren<PaletteRow*>();
    f.store->setObjectProperty(label, u"text", PropertyValue(u"Sums"_qs));
    StoreCore::of(*f.store).editObject(label, [](KelvasterObject& object) { static_cast<KLabel&>(object).text = u"Total"_qs; });
    EXPECT_EQ(palette->findChildren<PaletteRow*>(), paletteRows);
    EXPECT_EQ(rows(navigator), navigatorRows);

    // What they show: a new module is a palette row, a renamed screen a navigator row.
    f.store->addModule(u"Tax"_qs);
    EXPECT_EQ(palette->findChildren<PaletteRow*>().size(), paletteRows.size() + 1);
    f.store->renameObject(f.store->project()->screens[0], u"Start"_qs);
    QCoreApplication::processEvents();
    EXPECT_NE(rows(navigator), navigatorRows);
    EXPECT_NE(navigator->grab().toImage(), navigatorPicture);
}

// Running the app's tests makes and lets go of a phone's worth of views for every test without a
// change to the project: once a run ends, what it freed goes back to the system a while later, as
// after an edit. Both runs: Run All, and one test's own.
TEST(DesignerWindowTest, TheMemoryATestRunFreedIsHandedBackAfterIt)
{
    auto project = test::projectWith({{u"Home"_qs, {}}});
    for (const QString& sentence : {u"It opens"_qs, u"It opens on Home"_qs, u"It still opens"_qs}) {
        AppTest made;
        made.id = QUuid::createUuid();
        made.sentence = sentence;
        TestStep step;
        step.id = QUuid::createUuid();
        step.kind = TestStep::Kind::expectScreen;
        step.target = u"Home"_qs;
        made.steps = {step};
        project->tests.append(made);
    }
    Fixture f(project);
    const auto passTime = [&](int milliseconds) {
        const int until = f.clock->now + milliseconds;
        for (test::ManualTimer* timer : f.timers)
            timer->advanceTo(until);
    };
    struct Run
    {
        const char* what;
        std::function<void(ProjectStore&)> run;
    };
    const Run runs[] = {
        {"Run All", [](ProjectStore& store) { (void)test::finish(store.runAllTests()); }},
        {"one test", [](ProjectStore& store) { (void)test::finish(store.runTest(store.project()->tests.first())); }},
    };
    for (const Run& run : runs) {
        passTime(60000);
        ASSERT_FALSE(f.window->handsBackFreedMemorySoon()) << run.what;
        const qint64 revision = f.store->revision();
        run.run(*f.store);
        ASSERT_EQ(f.store->revision(), revision) << run.what << ": the run changed the project";
        EXPECT_TRUE(f.window->handsBackFreedMemorySoon()) << run.what;
        passTime(2000);
        EXPECT_FALSE(f.window->handsBackFreedMemorySoon()) << run.what << ": handed back";
    }
}

// On a screen magnified to 200 % the window holds 720 points: the console gives way below the
// height a new window starts with, so that the canvas gets the room; it keeps its title and box.
TEST(DesignerWindowTest, TheConsoleDividerGivesTheCanvasRoomOnASmallScreen)
{
    Fixture f;
    f.window->resize(1280, 720);
    f.window->show();
    QApplication::processEvents();
    ResizeHandle* handle = f.window->handle(2);
    const auto drag = [&](int by) {
        const QPoint from = handle->rect().center();
        const QPoint to = from + QPoint(0, by);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), handle->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        QApplication::processEvents();
    };
    const int standard = int(PaneLayout::bottomRange.standard);
    const int lower = int(PaneLayout::bottomRange.lower);
    const int canvas = f.window->canvas()->height();
    ASSERT_EQ(f.window->bottomPanel()->height(), standard);
    drag(60);
    EXPECT_EQ(f.window->bottomPanel()->height(), standard - 60);
    EXPECT_EQ(f.window->canvas()->height(), canvas + 60);
    // Down to the console's title and question box, and no further.
    drag(300);
    EXPECT_EQ(f.window->bottomPanel()->height(), lower);
    EXPECT_EQ(f.window->canvas()->height(), canvas + standard - lower);
    EXPECT_EQ(f.window->paneLayout().bottomHeight(), lower);
    QLineEdit* question = f.window->console()->questionField();
    const QRect box(question->mapTo(f.window->bottomPanel(), QPoint()), question->size());
    EXPECT_TRUE(f.window->bottomPanel()->rect().contains(box)) << "the question box stays whole";
    // Up again, and a double click gives back the height a new window starts with.
    drag(-80);
    EXPECT_EQ(f.window->bottomPanel()->height(), lower + 80);
    QTest::mouseDClick(handle, Qt::LeftButton, {}, handle->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(f.window->bottomPanel()->height(), standard);
}

// At its lowest the console still holds its question row whole, also when a line more stands above
// it (what the microphone said) or the fonts take more room than the least height allows for: the
// console is as high as its header and question need, the log giving way.
TEST(DesignerWindowTest, AtItsLowestTheConsoleKeepsTheQuestionRowWhole)
{
    Fixture f;
    f.window->resize(1280, 720);
    f.window->show();
    QApplication::processEvents();
    auto* mic = f.window->console()->findChild<QPushButton*>(u"microphone"_qs);
    ASSERT_NE(mic, nullptr);
    QTest::mouseClick(mic, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(f.window->console()->findChild<QLabel*>(u"problem"_qs)->isVisible());
    ResizeHandle* handle = f.window->handle(2);
    const QPoint from = handle->rect().center();
    const QPoint to = from + QPoint(0, 400);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), handle->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    QApplication::processEvents();
    EXPECT_EQ(f.window->paneLayout().bottomHeight(), PaneLayout::bottomRange.lower);
    QLineEdit* question = f.window->console()->questionField();
    EXPECT_GE(question->height(), question->minimumSizeHint().height());
    const QRect box(question->mapTo(f.window->bottomPanel(), QPoint()), question->size());
    EXPECT_TRUE(f.window->bottomPanel()->rect().contains(box)) << "the question box stays whole";
}
