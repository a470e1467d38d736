// Every window of the designer can be read at its smallest, its first and a large size: the texts
// of its widgets fit their room, nothing lies over its neighbour, rows are as tall as their text,
// and no placeholder or internal name is shown. The same cases run again at a device pixel ratio of
// 2 (QT_SCALE_FACTOR=2, which the offscreen platform honours).

#include "app/AppWindowsFixture.h"

#include "ai/AIDesignSession.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/behaviour/StepOwner.h"
#include "core/models/objects/KScreen.h"
#include "designer/about/AboutWindow.h"
#include "designer/apptests/TestsView.h"
#include "designer/ai/AIDesignWindow.h"
#include "designer/classes/ClassSheetView.h"
#include "designer/data/DataSheetView.h"
#include "designer/data/DataWindow.h"
#include "designer/data/ImportSheetView.h"
#include "designer/flow/FlowWindow.h"
#include "designer/kit/ChromeButton.h"
#include "designer/papers/PaperControlsRow.h"
#include "designer/papers/PaperEditor.h"
#include "designer/papers/PaperWindow.h"
#include "designer/shell/RunMenu.h"
#include "designer/steps/StepPickerView.h"
#include "designer/kit/SymbolBrowser.h"
#include "samples/AddressBookExample.h"
#include "samples/SampleProject.h"
#include "samples/VidozoExampleBuilder.h"
#include "support/ComesToRest.h"
#include "support/Eventually.h"
#include "support/WidgetFit.h"

#include <QFile>
#include <QMenu>
#include <QPdfView>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

namespace {

const QSize largeSize{2560, 1440};

QString ratioName()
{
    return QStringLiteral("dpr%1").arg(qApp->devicePixelRatio());
}

// The window's faults at one size, each line led by the size; a picture is saved when any.
QStringList faultsAt(QWidget& window, QSize size, const QString& name, const test::WidgetFit& fit = {})
{
    QStringList faults;
    if (const auto rest = test::comesToRestAt(window, size.expandedTo(window.minimumSize())); !rest)
        faults << QString::fromStdString(rest.message());
    test::settleApp();
    faults << fit.faults(window);
    if (faults.isEmpty()) return {};
    const QString shownSize = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
    const QString picture =
        test::WidgetFit::saveFailurePicture(window, name + u"-"_qs + shownSize + u"-"_qs + ratioName());
    for (QString& fault : faults)
        fault = shownSize + u": "_qs + fault;
    faults << u"picture: "_qs + picture;
    return faults;
}

// The window at its minimum, the size it opened with and the large size.
QStringList faultsAtThreeSizes(QWidget& window, const QString& name, const test::WidgetFit& fit = {})
{
    const QSize opened = window.size();
    QSize least = window.minimumSize();
    if (least.isEmpty()) least = window.minimumSizeHint();
    QStringList faults;
    for (const QSize size : {least, opened, largeSize})
        faults << faultsAt(window, size, name, fit);
    // Between them, at widths a person drags the window through, it comes to rest.
    constexpr int steps = 12;
    for (int step = 1; step < steps; ++step) {
        const QSize size(least.width() + (largeSize.width() - least.width()) * step / steps, opened.height());
        if (const auto rest = test::comesToRestAt(window, size.expandedTo(window.minimumSize())); !rest)
            faults << QString::fromStdString(rest.message());
    }
    window.resize(opened);
    test::settleApp();
    return faults;
}

KelvasterProjectPtr sample(const QString& name)
{
    if (name == u"Example"_qs) return SampleProject::build(QDate(2026, 3, 2));
    if (name == u"AddressBook"_qs) return AddressBookExample::build(QDate(2026, 3, 2));
    return VidozoExample::build(true);
}

struct Samples : test::AppWindowsFixture
{
    ProjectWindow* open(KelvasterProjectPtr project)
    {
        app->openProjectWindow(
            sessions.enqueue(ProjectSessions::Launch{ProjectSessions::Launch::Project{project}}));
        settle();
        ProjectWindow* window = app->lastOpened();
        if (window) {
            window->show();
            settle();
        }
        return window;
    }

    // The example's data window.
    QWidget* openDataWindow()
    {
        ProjectWindow* window = open(sample(u"Example"_qs));
        if (!window) return nullptr;
        window->store().setWantsDataWindow(true);
        test::settleApp();
        return app->sideWindow(Shell::SideWindow::data, window->sessionID());
    }

    // Vidozo's paper editor with its invoice chosen.
    QWidget* openInvoiceSheets()
    {
        ProjectWindow* window = open(sample(u"Vidozo"_qs));
        if (!window) return nullptr;
        ProjectStore& store = window->store();
        for (const auto& paper : store.project()->papers)
            if (paper->name.contains(u"Invoice"_qs)) store.setCurrentPaperID(paper->id);
        if (!store.currentPaperID()) return nullptr;
        store.setWantsPaperWindow(true);
        test::settleApp();
        return app->sideWindow(Shell::SideWindow::sheets, window->sessionID());
    }
};

// The windows are measured on a screen that holds the large size (the fixture files of
// tests/fixtures/screens, given to the offscreen platform by CTest).
class WindowFit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_GE(screen.width(), largeSize.width())
            << "run with QT_QPA_PLATFORM=offscreen:configfile=<tests/fixtures/screens/large-ratio1.json>";
        ASSERT_GE(screen.height(), largeSize.height());
    }
};

// The project windows of the three samples, each at the three sizes.
TEST_F(WindowFit, ProjectWindowOfEachSample)
{
    for (const QString& name : {u"Example"_qs, u"AddressBook"_qs, u"Vidozo"_qs}) {
        Samples f;
        ProjectWindow* window = f.open(sample(name));
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->designer(), nullptr);
        EXPECT_EQ(test::lines(faultsAtThreeSizes(*window, u"project-"_qs + name)), "") << name.toStdString();
        // The palette, with every kind, step and module of the project.
        window->store().setSidebarTab(ProjectStore::SidebarTab::palette);
        test::settleApp();
        EXPECT_EQ(test::lines(faultsAtThreeSizes(*window, u"palette-"_qs + name)), "") << name.toStdString();
    }
}

// The inspector with one object of every kind the samples hold selected in turn.
TEST_F(WindowFit, InspectorForEveryKind)
{
    Samples f;
    ProjectWindow* window = f.open(sample(u"Vidozo"_qs));
    ASSERT_NE(window, nullptr);
    ProjectStore& store = window->store();
    QSet<ObjectKind> seen;
    QStringList faults;
    for (const auto& screen : store.project()->screens)
        for (const auto& object : screen->allObjects()) {
            if (seen.contains(object->kind())) continue;
            seen << object->kind();
            store.setCurrentScreenID(screen->id);
            store.setSelectedObjectID(object->id);
            test::settleApp();
            faults << faultsAt(*window, window->size(), u"inspector-"_qs + object->kindName());
        }
    EXPECT_GE(seen.size(), 15);
    EXPECT_EQ(test::lines(faults), "");
}

TEST_F(WindowFit, AppSheetTabs)
{
    Samples f;
    ProjectWindow* window = f.open(sample(u"Vidozo"_qs));
    ASSERT_NE(window, nullptr);
    QStringList faults;
    for (const QString& tab :
         {u"App"_qs, u"Events"_qs, u"Areas"_qs, u"Settings"_qs, u"Access"_qs, u"Cloud"_qs}) {
        window->store().setShowsAppSheet(true);
        window->store().setAppSheetTab(tab);
        test::settleApp();
        faults << faultsAt(*window, window->size(), u"app-sheet-"_qs + tab);
    }
    EXPECT_EQ(test::lines(faults), "");
}

TEST_F(WindowFit, DataWindow)
{
    Samples f;
    QWidget* data = f.openDataWindow();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(test::lines(faultsAtThreeSizes(*data, u"data"_qs)), "");
}

// The import sheet with a real file read: its candidates, their counts and the preview of rows.
TEST_F(WindowFit, ImportSheetWithAFile)
{
    Samples f;
    QWidget* data = f.openDataWindow();
    ASSERT_NE(data, nullptr);
    auto* sheet = data->findChild<DataSheetView*>();
    ASSERT_NE(sheet, nullptr);
    const QString path = f.folder.filePath(u"Customer orders of the spring season.csv"_qs);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray csv = "Customer name,Amount paid,Delivered on,Notes for the driver\n";
        for (int i = 0; i < 40; ++i)
            csv += "Customer number " + QByteArray::number(i) + "," + QByteArray::number(i * 7 % 97) +
                   ".50,2026-03-" + QByteArray::number(10 + i % 18) +
                   ",Leave it at the back door by the garden\n";
        file.write(csv);
    }
    ASSERT_TRUE(sheet->dropFiles({path}));
    ASSERT_TRUE(test::eventually([&] { return sheet->importSheet() && sheet->importSheet()->isVisible(); }));
    ImportSheetView* import = sheet->importSheet();
    test::settleApp();
    EXPECT_EQ(test::lines(faultsAtThreeSizes(*import, u"import-sheet"_qs)), "");
}

// At the flow window's minimum (760 x 520) the header's name and summary give way, and its buttons
// keep their whole titles.
TEST_F(WindowFit, WiringBoardWithAFlow)
{
    Samples f;
    ProjectWindow* window = f.open(sample(u"Example"_qs));
    ASSERT_NE(window, nullptr);
    auto* wire = test::openFirstLongFlow(*f.app, *window);
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(test::lines(faultsAtThreeSizes(*wire, u"wire"_qs)), "");
}

TEST_F(WindowFit, PaperEditorWithTheInvoice)
{
    Samples f;
    QWidget* sheets = f.openInvoiceSheets();
    ASSERT_NE(sheets, nullptr);
    EXPECT_EQ(test::lines(faultsAtThreeSizes(*sheets, u"paper-invoice"_qs)), "");
}

// At the window's first width of 1040 px the density picker's titles are whole, and after "Try"
// the page is shown at a readable width beside the sheet, with the controls wrapped, not cut.
TEST_F(WindowFit, PaperEditorTriesTheInvoiceAtItsFirstWidth)
{
    Samples f;
    auto* sheets = qobject_cast<PaperWindow*>(f.openInvoiceSheets());
    ASSERT_NE(sheets, nullptr);
    ASSERT_NE(sheets->editor(), nullptr);
    ASSERT_EQ(sheets->width(), PaperWindow::defaultSize.width());
    QStringList faults = faultsAt(*sheets, sheets->size(), u"paper-invoice-first"_qs);
    QTest::mouseClick(sheets->editor()->controls()->tryButton(), Qt::LeftButton);
    test::settleApp();
    QPdfView* page = sheets->editor()->pdfView();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    EXPECT_GE(page->width(), sheets->width() * 40 / 100);
    faults << faultsAtThreeSizes(*sheets, u"paper-invoice-tried"_qs);
    EXPECT_EQ(test::lines(faults), "");
}

TEST_F(WindowFit, PaperEditorWithoutSheets)
{
    Samples f;
    ProjectWindow* window = f.open(sample(u"AddressBook"_qs));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->store().project()->papers.isEmpty());
    window->store().setWantsPaperWindow(true);
    test::settleApp();
    auto* sheets = f.app->sideWindow(Shell::SideWindow::sheets, window->sessionID());
    ASSERT_NE(sheets, nullptr);
    EXPECT_EQ(test::lines(faultsAtThreeSizes(*sheets, u"paper-empty"_qs)), "");
}

// The module window's schedule sentence wraps inside its row, the module list's subtitles stay
// inside the list, and a finding beside its symbol is as tall as its wrapped lines.
TEST_F(WindowFit, VariablesAndModules)
{
    Samples f;
    ProjectWindow* window = f.open(sample(u"Vidozo"_qs));
    ASSERT_NE(window, nullptr);
    QStringList faults;
    window->store().setWantsVariableWindow(true);
    window->store().setWantsModuleWindow(true);
    test::settleApp();
    for (const auto kind : {Shell::SideWindow::variables, Shell::SideWindow::modules}) {
        QWidget* side = f.app->sideWindow(kind, window->sessionID());
        ASSERT_NE(side, nullptr);
        test::WidgetFit fit;
        // The modules' folder hint names the file pattern on purpose.
        fit.allowedTexts = {u"modules/<Name>.module.json"_qs};
        faults << faultsAtThreeSizes(
            *side, kind == Shell::SideWindow::modules ? u"modules"_qs : u"variables"_qs, fit);
    }
    EXPECT_EQ(test::lines(faults), "");
}

// The Tests tab with a green test, a red one whose failure wraps and one that proves nothing with
// its unclear parts, at its own sizes and at the two common screens.
TEST_F(WindowFit, TestsTab)
{
    Samples f;
    auto project = sample(u"Example"_qs);
    const auto step = [](TestStep::Kind kind, const QString& target) {
        TestStep made;
        made.id = QUuid::createUuid();
        made.kind = kind;
        made.target = target;
        return made;
    };
    const auto appTest = [](const QString& sentence, QList<TestStep> steps, QStringList unclear = {}) {
        AppTest made;
        made.id = QUuid::createUuid();
        made.sentence = sentence;
        made.date = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
        made.steps = std::move(steps);
        made.unclear = std::move(unclear);
        return made;
    };
    const QString first = project->screens.first()->name;
    project->tests = {
        appTest(u"The app opens on its first screen"_qs, {step(TestStep::Kind::expectScreen, first)}),
        appTest(u"After opening the app the screen with all the open orders of this week is on show"_qs,
                {step(TestStep::Kind::open, first), step(TestStep::Kind::expectScreen, u"Open orders of this week"_qs)}),
        appTest(u"Open it and the weather is fine, and the sun shines on every customer we have"_qs,
                {step(TestStep::Kind::open, first)},
                {u"the weather is fine"_qs, u"the sun shines on every customer we have"_qs}),
    };
    ProjectWindow* window = f.open(project);
    ASSERT_NE(window, nullptr);
    window->store().setWantsTestWindow(true);
    test::settleApp();
    QWidget* tab = f.app->sideWindow(Shell::SideWindow::tests, window->sessionID());
    ASSERT_NE(tab, nullptr);
    auto* view = tab->findChild<TestsView*>();
    ASSERT_NE(view, nullptr);
    view->runAll();
    ASSERT_TRUE(test::eventually([&] { return !view->isRunning(); }));
    ASSERT_EQ(window->store().testResults().size(), 3);
    QStringList faults = faultsAtThreeSizes(*tab, u"tests"_qs);
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)})
        faults << faultsAt(*tab, size, u"tests"_qs);
    EXPECT_EQ(test::lines(faults), "");
}

TEST_F(WindowFit, SingleWindows)
{
    Samples f;
    ProjectWindow* window = f.open(sample(u"Example"_qs));
    ASSERT_NE(window, nullptr);
    QStringList faults;
    for (const QString& identifier : {u"about"_qs, u"classes"_qs}) {
        f.app->openWindow(identifier);
        test::settleApp();
        QWidget* single = f.app->singleWindow(identifier);
        ASSERT_NE(single, nullptr) << identifier.toStdString();
        test::WidgetFit fit;
        // "What can what" names each kind's class on purpose ("KListBox · 12 steps offered here").
        fit.allowedTexts = {u" offered here"_qs};
        faults << faultsAtThreeSizes(*single, identifier, fit);
    }
    EXPECT_EQ(test::lines(faults), "");
}

TEST_F(WindowFit, RunMenu)
{
    Samples f;
    ProjectWindow* window = f.open(sample(u"Example"_qs));
    ASSERT_NE(window, nullptr);
    auto* run = window->findChild<RunMenu*>();
    ASSERT_NE(run, nullptr);
    QStringList faults = faultsAt(*window, window->size(), u"run-button"_qs);
    QMenu* menu = run->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    menu->popup(run->mapToGlobal(QPoint(0, run->height())));
    test::settleApp();
    faults << test::WidgetFit().faults(*menu);
    // A menu makes itself as wide as its items; a section's title is drawn in bold and must fit
    // too.
    QFont bold = menu->font();
    bold.setBold(true);
    for (QAction* action : menu->actions()) {
        if (action->text().isEmpty()) continue;
        const QFont font = action->isSeparator() ? bold : menu->font();
        const int needed = QFontMetrics(font).horizontalAdvance(action->text()) + 16;
        const QRect room = menu->actionGeometry(action);
        if (needed > room.width())
            faults << QStringLiteral("menu item \"%1\" needs %2 px, has %3")
                          .arg(action->text())
                          .arg(needed)
                          .arg(room.width());
    }
    if (!faults.isEmpty())
        faults << u"picture: "_qs + test::WidgetFit::saveFailurePicture(*menu, u"run-menu-"_qs + ratioName());
    menu->hide();
    EXPECT_EQ(test::lines(faults), "");
}

TEST_F(WindowFit, StepPickerAndSymbolBrowser)
{
    Samples f;
    ProjectWindow* window = f.open(sample(u"Example"_qs));
    ASSERT_NE(window, nullptr);
    ProjectStore& store = window->store();
    const KScreenPtr screen = store.project()->screens.first();
    KelvasterObjectPtr owner = screen->allObjects().isEmpty() ? nullptr : screen->allObjects().first();
    ASSERT_NE(owner, nullptr);
    StepPickerView picker(store, StepOwner::handler(owner->id, ActionTrigger::tapped), screen, owner->kind(),
                          {}, false);
    picker.resize(picker.sizeHint());
    picker.show();
    test::settleApp();
    QStringList faults = faultsAtThreeSizes(picker, u"step-picker"_qs);
    QString symbol = u"star"_qs;
    SymbolBrowser browser([&] { return symbol; }, [&](const QString& s) { symbol = s; }, [] {});
    browser.resize(browser.sizeHint());
    browser.show();
    test::settleApp();
    faults << faultsAtThreeSizes(browser, u"symbol-browser"_qs);
    EXPECT_EQ(test::lines(faults), "");
}

// A plan as the designer service answers it: two screens, a table and two questions.
const QString aiPlan =
    uR"({"name":"Visit Log","summary":"Visits for a care service, with the clients visited and who signed each visit.",
        "tables":[{"name":"Clients","columns":[{"name":"Name"},{"name":"Phone"}],"rows":[["Ann","1"]]}],
        "screens":[{"name":"ScreenClients","title":"Clients","start":true,"tab":"Visits",
                    "fields":[{"kind":"Label"},{"kind":"ListBox"}],"barButtons":[{"name":"Add"}]},
                   {"name":"ScreenVisit","title":"A visit"}],
        "capabilities":["Photos"],
        "questions":[{"question":"Do carers work nights?","options":["Yes","No"]},
                     {"question":"Who signs a visit, the carer or the client being visited?","options":["The carer","The client"]}]})"_qs;

// The window as it first opens, while an answer is awaited, with a proposal shown, and with the
// sentence of a failed answer. The answers are replayed through the session, never sent.
TEST_F(WindowFit, DesignWithAI)
{
    Samples f;
    f.open(sample(u"Example"_qs));
    AIDesignSession session(f.settings, nullptr, {},
                            AIDesignSession::Timing{std::chrono::milliseconds(1000), std::chrono::hours(1),
                                                    std::chrono::milliseconds(1)});
    AIDesignWindow ai(session, f.settings, f.sessions, {});
    ai.resize(ai.sizeHint());
    ai.show();
    test::settleApp();
    QStringList faults = faultsAtThreeSizes(ai, u"design-with-ai"_qs);

    session.setDescription(u"A visit log for a care service"_qs);
    session.replay(aiPlan, session.description(), true);
    test::settleApp();
    ASSERT_TRUE(session.isWorking());
    // The banner that tells of the wait slides in over a moment: it is read once it is in.
    auto* banner = ai.findChild<QWidget*>(u"writingBanner"_qs);
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(test::eventually([&] { return banner->isVisibleTo(&ai) && banner->y() >= 0; }));
    faults << faultsAtThreeSizes(ai, u"design-with-ai-waiting"_qs);
    session.stop();

    session.replay(aiPlan, session.description(), false);
    ASSERT_TRUE(test::eventually([&] { return !session.isWorking(); }));
    test::settleApp();
    ASSERT_TRUE(session.plan().has_value());
    ASSERT_TRUE(test::eventually([&] { return !banner->isVisibleTo(&ai); }));
    faults << faultsAtThreeSizes(ai, u"design-with-ai-proposal"_qs);

    session.reset();
    session.replay(u"{\"name\": \"Visit Log\", \"screens\": ["_qs, session.description(), false);
    ASSERT_TRUE(test::eventually([&] { return !session.isWorking(); }));
    test::settleApp();
    ASSERT_TRUE(session.failure().has_value());
    ASSERT_TRUE(test::eventually([&] { return !banner->isVisibleTo(&ai); }));
    const QString failure = ai.columnTexts().join(u'\n');
    EXPECT_TRUE(failure.contains(*session.failure())) << failure.toStdString();
    faults << faultsAtThreeSizes(ai, u"design-with-ai-failure"_qs);
    EXPECT_EQ(test::lines(faults), "");
}

} // namespace
