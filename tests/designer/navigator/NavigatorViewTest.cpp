#include "designer/navigator/NavigatorView.h"

#include "designer/DesignerFixtures.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/PaneLayout.h"
#include "designer/kit/Theme.h"
#include "designer/shell/DesignerWindow.h"
#include "support/FocusMarks.h"
#include "support/PlatformDoubleClick.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kv;

namespace {

QString detailOf(const NavigatorView& navigator, const QString& row)
{
    auto* widget = navigator.findChild<QWidget*>(u"project:"_qs + row);
    return widget ? widget->findChild<QLabel*>(u"detail"_qs)->text() : QString();
}

} // namespace

TEST(NavigatorViewTest, ProjectRowsCountWhatTheProjectHolds)
{
    auto project = test::projectWith({{u"Home"_qs, {}}, {u"Detail"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    NavigatorView navigator(store);
    EXPECT_EQ(detailOf(navigator, u"App"_qs), u"Home"_qs);
    EXPECT_EQ(detailOf(navigator, u"Modules"_qs), u"0 modules"_qs);
    EXPECT_EQ(detailOf(navigator, u"Variables"_qs), u"0 values"_qs);
    EXPECT_EQ(detailOf(navigator, u"Data"_qs), u"0 tables"_qs);
    EXPECT_EQ(detailOf(navigator, u"Sheets"_qs), u"0 sheets"_qs);
    EXPECT_EQ(NavigatorView::countText(1, u"module"_qs), u"1 module"_qs);
    EXPECT_EQ(NavigatorView::countText(12, u"table"_qs), u"12 tables"_qs);

    // App events count only handlers that hold steps.
    project->app->setHandler(std::make_shared<EventHandler>(ActionTrigger::launched));
    EXPECT_EQ(NavigatorView::appDetail(*project), u"Home"_qs);
    project->app->setHandler(std::make_shared<EventHandler>(
        ActionTrigger::launched, QList<ActionRulePtr>{ActionRule::make(ActionVerb::showAlert)}));
    EXPECT_EQ(NavigatorView::appDetail(*project), u"Home · 1 event"_qs);
    // A start screen id that names no screen counts as none.
    project->startScreenID = QUuid::createUuid();
    EXPECT_EQ(NavigatorView::appDetail(*project), u"— · 1 event"_qs);
    project->app->handlers.clear();
    EXPECT_EQ(NavigatorView::appDetail(*project), project->appSettings.shownName(project->name));

    // The rows raise the store's requests for the side windows.
    auto* modules = navigator.findChild<QWidget*>(u"project:Modules"_qs);
    ASSERT_NE(modules, nullptr);
    QTest::mouseClick(modules, Qt::LeftButton);
    EXPECT_TRUE(store.wantsModuleWindow());
    QTest::mouseClick(navigator.findChild<QWidget*>(u"project:App"_qs), Qt::LeftButton);
    EXPECT_EQ(store.activeSheet(), ProjectStore::ActiveSheet::app);
}

TEST(NavigatorViewTest, ShowingAScreenKeepsASelectionOnItAndOtherwiseSelectsTheScreen)
{
    auto project = test::projectWith({{u"Home"_qs, {{ObjectKind::button, u"Go"_qs}}}, {u"Detail"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    NavigatorView navigator(store);
    const auto& home = project->screens[0];
    const auto& detail = project->screens[1];
    const auto button = home->scrollForm->fields.first();

    // Brought to the canvas, a screen keeps a selection on one of its controls (one found from
    // elsewhere while another screen was shown).
    store.setCurrentScreenID(detail->id);
    store.setSelectedObjectID(button->id);
    navigator.showScreen(home);
    EXPECT_EQ(store.currentScreenID(), home->id);
    EXPECT_EQ(store.selectedObjectID(), button->id);
    // A click on the row of the screen on show selects the screen itself.
    QWidget* homeRow = navigator.revealRow(u"screen:"_qs + home->id.toString(QUuid::WithoutBraces));
    ASSERT_NE(homeRow, nullptr);
    QTest::mouseClick(homeRow, Qt::LeftButton);
    EXPECT_EQ(store.selectedObjectID(), home->id);
    navigator.showScreen(detail);
    EXPECT_EQ(store.currentScreenID(), detail->id);
    EXPECT_EQ(store.selectedObjectID(), detail->id);
    store.setSelectedObjectID(std::nullopt);
    navigator.showScreen(home);
    EXPECT_EQ(store.selectedObjectID(), std::nullopt);
}

TEST(NavigatorViewTest, ADraggedScreenIsCarriedByItsIdAmongScreensOfOneName)
{
    auto project = test::projectWith({{u"Form"_qs, {}}, {u"Form"_qs, {}}, {u"List"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    NavigatorView navigator(store);
    const QString group = store.addScreenFolder();
    const auto second = project->screens[1];

    std::unique_ptr<QMimeData> dragged(NavigatorView::dragData(*second));
    EXPECT_EQ(dragged->text(), u"kelvaster.screen:Form"_qs);
    EXPECT_TRUE(navigator.dropScreen(dragged.get(), group));
    EXPECT_EQ(project->screens[0]->folder, QString());
    EXPECT_EQ(second->folder, group);

    // Dropped on a row of the ungrouped section, it leaves its group again.
    EXPECT_TRUE(navigator.dropScreen(dragged.get(), project->screens[2]->folder));
    EXPECT_EQ(second->folder, QString());

    // Text from elsewhere names the screen only by its name: the first of that name moves.
    QMimeData named;
    named.setText(u"kelvaster.screen:Form"_qs);
    EXPECT_TRUE(navigator.dropScreen(&named, group));
    EXPECT_EQ(project->screens[0]->folder, group);

    // A control from the palette is taken and changes nothing; no text is not taken at all.
    const qint64 revision = store.revision();
    QMimeData control;
    control.setText(ProjectStore::DragPayload{ProjectStore::DragPayload::Kind{ObjectKind::button}}.text());
    EXPECT_TRUE(navigator.dropScreen(&control, group));
    EXPECT_EQ(store.revision(), revision);
    QMimeData empty;
    EXPECT_FALSE(navigator.dropScreen(&empty, group));
}

TEST(NavigatorViewTest, GroupsAreRenamedTrimmedAndCollapsedByName)
{
    auto project = test::projectWith({{u"Home"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    NavigatorView navigator(store);
    navigator.newGroup();
    navigator.newGroup();
    EXPECT_EQ(project->screenFolders, (QStringList{u"Group"_qs, u"Group2"_qs}));
    EXPECT_EQ(navigator.renaming(), u"Group2"_qs);
    ASSERT_NE(navigator.findChild<QWidget*>(u"renameField"_qs), nullptr);

    navigator.finishRenaming(u"Group2"_qs, u"  Archive\t"_qs);
    EXPECT_EQ(project->screenFolders, (QStringList{u"Group"_qs, u"Archive"_qs}));
    EXPECT_EQ(navigator.renaming(), std::nullopt);
    // Blank or clashing names change nothing.
    navigator.finishRenaming(u"Archive"_qs, u"   "_qs);
    navigator.finishRenaming(u"Archive"_qs, u"Group"_qs);
    EXPECT_EQ(project->screenFolders, (QStringList{u"Group"_qs, u"Archive"_qs}));

    navigator.toggleCollapsed(u"Archive"_qs);
    EXPECT_TRUE(navigator.collapsed().contains(u"Archive"_qs));
    navigator.finishRenaming(u"Archive"_qs, u"Old"_qs);
    EXPECT_FALSE(navigator.collapsed().contains(u"Old"_qs));

    // Hovering one target and leaving another keeps the first lit.
    navigator.setDropTarget(u"Group"_qs, true);
    navigator.setDropTarget(u"Old"_qs, false);
    EXPECT_EQ(navigator.dropTarget(), u"Group"_qs);
}

TEST(NavigatorViewTest, ASecondNewGroupKeepsItsRenameFieldAndTakesTheTypedName)
{
    auto project = test::projectWith({{u"Home"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    NavigatorView navigator(store);
    navigator.resize(260, 600);
    navigator.show();
    QApplication::setActiveWindow(&navigator);
    ChromeButton* newGroup = nullptr;
    for (auto* button : navigator.findChildren<ChromeButton*>())
        if (button->toolTip() == u"New group") newGroup = button;
    ASSERT_TRUE(newGroup);
    const auto field = [&] { return navigator.findChild<QLineEdit*>(u"renameField"_qs); };
    for (const QString& group : {u"Group"_qs, u"Group2"_qs}) {
        QTest::mouseClick(newGroup, Qt::LeftButton, Qt::NoModifier, newGroup->rect().center());
        ASSERT_TRUE(test::eventually([&] { return field() && field()->hasFocus(); }));
        ASSERT_TRUE(test::settled());
        EXPECT_EQ(navigator.renaming(), group);
        ASSERT_TRUE(field());
        EXPECT_EQ(field()->text(), group);
    }
    field()->selectAll();
    QTest::keyClicks(field(), u"Archive"_qs);
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_TRUE(test::settled());
    EXPECT_EQ(project->screenFolders, (QStringList{u"Group"_qs, u"Archive"_qs}));
    EXPECT_EQ(navigator.renaming(), std::nullopt);
}

TEST(NavigatorViewTest, ADoubleClickOnAGroupHeaderRenamesItAndLeavesItOpenOrClosed)
{
    auto project = test::projectWith({{u"Home"_qs, {}}, {u"Detail"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    const QString group = store.addScreenFolder();
    store.moveScreenToFolder(project->screens[1], group);
    NavigatorView navigator(store);
    navigator.resize(260, 600);
    navigator.show();
    const auto header = [&] { return navigator.findChild<QWidget*>(u"group:"_qs + group); };
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        if (navigator.renaming()) navigator.setRenaming(std::nullopt);
        if (navigator.collapsed().contains(group) != closed) navigator.toggleCollapsed(group);
        test::doubleClickAsDelivered(header);
        EXPECT_EQ(navigator.renaming(), group);
        EXPECT_EQ(navigator.collapsed().contains(group), closed);
    }
    // A single click still opens and closes it.
    navigator.setRenaming(std::nullopt);
    QTest::mouseClick(header(), Qt::LeftButton, Qt::NoModifier, header()->rect().center());
    EXPECT_FALSE(navigator.collapsed().contains(group));
}

TEST(NavigatorViewTest, MakeStartScreenMarksTheProjectChanged)
{
    auto project = test::projectWith({{u"Home"_qs, {}}, {u"Detail"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    NavigatorView navigator(store);
    const qint64 revision = store.revision();
    navigator.makeStartScreen(project->screens[1]);
    EXPECT_EQ(project->startScreenID, project->screens[1]->id);
    EXPECT_GT(store.revision(), revision);
    // The start screen made the start again is no change.
    const qint64 after = store.revision();
    navigator.makeStartScreen(project->screens[1]);
    EXPECT_EQ(store.revision(), after);
    auto* row =
        navigator.findChild<QWidget*>(u"screen:"_qs + project->screens[1]->id.toString(QUuid::WithoutBraces));
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->findChild<QLabel*>(u"startFlag"_qs), nullptr);
}

// At the width the designer window gives the column by default (on its default and on its smallest
// size), every count of the project rows is shown whole, inside the column: long screen and group
// names give way instead.
TEST(NavigatorViewTest, CountsStayWholeAtTheDefaultAndTheSmallestWindowWidth)
{
    QList<std::pair<QString, QList<std::pair<ObjectKind, QString>>>> screens;
    screens.append({u"ScreenCustomerOrdersWithDeliveryNotesAndInvoices"_qs, {}});
    for (int index = 0; index < 40; ++index)
        screens.append({u"ScreenNumber"_qs + QString::number(index) + u"WithAVeryLongNameIndeed"_qs, {}});
    auto project = test::projectWith(screens);
    project->app->setHandler(std::make_shared<EventHandler>(
        ActionTrigger::launched, QList<ActionRulePtr>{ActionRule::make(ActionVerb::showAlert)}));
    project->modules = {KelvaModule::make(u"Totals"_qs), KelvaModule::make(u"Taxes"_qs),
                        KelvaModule::make(u"Mail"_qs), KelvaModule::make(u"Print"_qs)};
    project->screenFolders = {u"Everything about customers and their orders"_qs};
    project->screens[3]->folder = project->screenFolders.first();
    ProjectStore store(project, std::nullopt);

    for (const double window : {1440.0, 1180.0}) {
        SCOPED_TRACE(window);
        NavigatorView navigator(store);
        const double stored = PaneLayout::navigatorRange.lower;
        navigator.setFixedSize(
            int(DesignerWindow::shownWidth(stored, window, PaneLayout::navigatorRange.lower)), 600);
        navigator.show();
        QCoreApplication::processEvents();
        auto* scroll = navigator.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        const QRect shown = scroll->viewport()->rect();
        for (const QString& row : {u"App"_qs, u"Modules"_qs, u"Variables"_qs, u"Data"_qs, u"Sheets"_qs}) {
            SCOPED_TRACE(row.toStdString());
            auto* detail =
                navigator.findChild<QWidget*>(u"project:"_qs + row)->findChild<QLabel*>(u"detail"_qs);
            const QRect place(detail->mapTo(scroll->viewport(), QPoint(0, 0)), detail->size());
            EXPECT_TRUE(shown.contains(place)) << place.right() << " beyond " << shown.right();
            // The App row may shorten the start screen's name, never its count of events.
            const QString text = detail->text();
            const QString whole = row == u"App"_qs ? text.mid(text.lastIndexOf(u" · "_qs)) : text;
            EXPECT_EQ(whole.isEmpty(), false);
            EXPECT_GE(detail->width(), detail->fontMetrics().horizontalAdvance(whole)) << text.toStdString();
        }
        EXPECT_EQ(detailOf(navigator, u"Modules"_qs), u"4 modules"_qs);
    }
}

// A long list makes the rows in sight when it is shown and the others as they are scrolled to:
// at every step of the way down, each line of the viewport shows a row, and a screen far below is
// shown, chosen and marked as the current one like any other.
TEST(NavigatorViewTest, ALongListShowsEveryRowItIsScrolledTo)
{
    QList<std::pair<QString, QList<std::pair<ObjectKind, QString>>>> screens;
    for (int index = 0; index < 120; ++index)
        screens.append({u"Screen"_qs + QString::number(index), {}});
    auto project = test::projectWith(screens);
    project->screenFolders = {u"Archive"_qs, u"Empty"_qs};
    for (int index = 60; index < 70; ++index)
        project->screens[index]->folder = u"Archive"_qs;
    ProjectStore store(project, std::nullopt);
    NavigatorView navigator(store);
    navigator.resize(260, 600);
    navigator.show();
    QCoreApplication::processEvents();
    auto* scroll = navigator.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* list = scroll->widget();
    const auto rowOf = [&](int index) {
        return navigator.findChild<QWidget*>(u"screen:"_qs +
                                             project->screens[index]->id.toString(QUuid::WithoutBraces));
    };
    const auto made = [&] {
        int count = 0;
        for (int index = 0; index < 120; ++index)
            count += rowOf(index) != nullptr;
        return count;
    };
    EXPECT_LT(made(), 120 / 2) << "rows out of sight are made before they are seen";
    // Every line in sight shows a row (or the list's bottom margin, at its end).
    const auto everyLineShowsARow = [&] {
        const int top = scroll->verticalScrollBar()->value();
        const int bottom = std::min(top + scroll->viewport()->height(), list->height() - 10);
        for (int y = top; y < bottom; ++y)
            if (!list->childAt(list->width() / 2, y)) return ::testing::AssertionFailure() << "nothing at " << y;
        return ::testing::AssertionSuccess();
    };
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_TRUE(everyLineShowsARow());
    for (int step = 0; step < 100 && bar->value() < bar->maximum(); ++step) {
        QTest::keyClick(scroll, Qt::Key_PageDown);
        ASSERT_TRUE(everyLineShowsARow()) << "at " << bar->value();
    }
    ASSERT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(scroll, Qt::Key_Up);
    EXPECT_TRUE(everyLineShowsARow());

    // The last screen, at the end of the list, is chosen with a click and stays in sight as current.
    QWidget* last = rowOf(119);
    ASSERT_NE(last, nullptr);
    const QRect inSight = scroll->viewport()->rect();
    EXPECT_TRUE(inSight.contains(QRect(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size())));
    EXPECT_TRUE(last->isVisible());
    QTest::mouseClick(last, Qt::LeftButton, Qt::NoModifier, last->rect().center());
    EXPECT_EQ(store.currentScreenID(), project->screens[119]->id);
    last = rowOf(119);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(last->findChild<QLabel*>(u"name"_qs)->font().weight(), QFont::Medium);
    EXPECT_TRUE(everyLineShowsARow());

    // A screen chosen elsewhere (as Find does) is brought into sight by its name, and marked.
    bar->setValue(0);
    store.setCurrentScreenID(project->screens[65]->id);
    QWidget* found = navigator.revealRow(u"screen:"_qs + project->screens[65]->id.toString(QUuid::WithoutBraces));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isVisible());
    EXPECT_TRUE(inSight.contains(QRect(found->mapTo(scroll->viewport(), QPoint(0, 0)), found->size())));
    EXPECT_EQ(found->findChild<QLabel*>(u"name"_qs)->font().weight(), QFont::Medium);
    EXPECT_TRUE(everyLineShowsARow());
    // The group's header and the empty group's strip far below are reached the same way.
    QWidget* header = navigator.revealRow(u"group:Empty"_qs);
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, header->rect().center());
    EXPECT_TRUE(navigator.collapsed().contains(u"Empty"_qs));
    EXPECT_EQ(navigator.revealRow(u"screen:nothing"_qs), nullptr);

    // A list not shown yet makes its rows as far as a screen's height, and the others when asked.
    NavigatorView hidden(store);
    EXPECT_NE(hidden.findChild<QWidget*>(u"screen:"_qs + project->screens[0]->id.toString(QUuid::WithoutBraces)),
              nullptr);
    EXPECT_NE(hidden.revealRow(u"screen:"_qs + project->screens[119]->id.toString(QUuid::WithoutBraces)), nullptr);
}

// The list shows nothing of the app tests: a test added leaves every row as it is, and an Undo,
// which may bring back anything, shows the project's rows and screens again.
TEST(NavigatorViewTest, AnAddedTestLeavesTheRowsAsTheyAreAndUndoShowsThemAgain)
{
    auto project = test::projectWith({{u"Home"_qs, {}}, {u"Detail"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    NavigatorView navigator(store);
    const auto screenRow = [&](const KScreenPtr& screen) {
        return navigator.revealRow(u"screen:"_qs + screen->id.toString(QUuid::WithoutBraces));
    };
    QWidget* app = navigator.findChild<QWidget*>(u"project:App"_qs);
    QWidget* detail = screenRow(project->screens[1]);
    ASSERT_NE(app, nullptr);
    ASSERT_NE(detail, nullptr);

    std::optional<bool> added;
    QCoro::Task<> adding = store.addTest(u"Open Detail and it is on show"_qs, false).then([&](auto result) {
        added = result.has_value();
    });
    ASSERT_TRUE(test::eventually([&] { return added.has_value(); }));
    ASSERT_TRUE(*added);
    ASSERT_EQ(store.project()->tests.size(), 1);
    EXPECT_EQ(navigator.findChild<QWidget*>(u"project:App"_qs), app);
    EXPECT_EQ(screenRow(project->screens[1]), detail);

    store.undo();
    EXPECT_TRUE(store.project()->tests.isEmpty());
    EXPECT_EQ(detailOf(navigator, u"App"_qs), u"Home"_qs);
    EXPECT_EQ(detailOf(navigator, u"Sheets"_qs), u"0 sheets"_qs);
    for (const auto& screen : store.project()->screens) {
        QWidget* row = screenRow(screen);
        ASSERT_NE(row, nullptr) << screen->name.toStdString();
        const auto* name = row->findChild<QLabel*>(u"name"_qs);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), screen->name);
    }
}

namespace {

struct NavigatorKeysWindow
{
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    NavigatorView* navigator;

    explicit NavigatorKeysWindow(ProjectStore& store) : navigator(new NavigatorView(store, &window))
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(navigator, 1);
        window.resize(260, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : navigator, key, modifiers);
        QApplication::processEvents();
    }
    // Moves the mark with the arrows to the row of that name; false when they never come to it.
    bool markRow(const QString& name)
    {
        for (const auto direction : {Qt::Key_Home, Qt::Key_Down})
            for (int i = 0; i < 40 && navigator->keyRow() != name; ++i) key(direction);
        return navigator->keyRow() == name;
    }
};

// Whether the row's left edge, left of its symbol, is drawn in the accent of the ring.
bool navigatorRowShowsRing(QWidget* row)
{
    const QImage picture = row->grab().toImage();
    return test::accentPixels(picture, QRect(2, picture.height() / 4, 6, picture.height() / 2)) > 0;
}

} // namespace

// Tab reaches the column at the current screen's row, the arrows move the marked row, and Return
// or Space does what a click on it does: each project row asks for its window or sheet.
TEST(NavigatorViewTest, TheArrowsMarkARowAndReturnOrSpaceOpensWhatItStandsFor)
{
    auto project = test::projectWith({{u"Home"_qs, {}}, {u"Detail"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    NavigatorKeysWindow w(store);
    store.setCurrentScreenID(project->screens[1]->id);
    w.before->setFocus();
    w.key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.navigator);
    const QString detail = u"screen:"_qs + project->screens[1]->id.toString(QUuid::WithoutBraces);
    EXPECT_EQ(w.navigator->keyRow(), detail);
    EXPECT_TRUE(navigatorRowShowsRing(w.navigator->revealRow(detail)));
    EXPECT_FALSE(navigatorRowShowsRing(w.navigator->revealRow(u"project:App"_qs)));

    struct Case
    {
        const char* row;
        std::function<bool()> asked;
        std::function<void()> reset;
    };
    const Case cases[] = {
        {"App", [&] { return store.activeSheet() == ProjectStore::ActiveSheet::app; },
         [&] { store.setActiveSheet(std::nullopt); }},
        {"Modules", [&] { return store.wantsModuleWindow(); }, [&] { store.setWantsModuleWindow(false); }},
        {"Variables", [&] { return store.wantsVariableWindow(); }, [&] { store.setWantsVariableWindow(false); }},
        {"Data", [&] { return store.wantsDataWindow(); }, [&] { store.setWantsDataWindow(false); }},
        {"Sheets", [&] { return store.wantsPaperWindow(); }, [&] { store.setWantsPaperWindow(false); }},
    };
    for (const auto key : {Qt::Key_Return, Qt::Key_Space})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.row) + (key == Qt::Key_Return ? " by Return" : " by Space"));
            ASSERT_TRUE(w.markRow(u"project:"_qs + QString::fromUtf8(c.row)));
            ASSERT_FALSE(c.asked());
            w.key(key);
            EXPECT_TRUE(c.asked());
            c.reset();
        }

    // A screen's row shows the screen; the mark stays on it as the column is made again.
    const QString home = u"screen:"_qs + project->screens[0]->id.toString(QUuid::WithoutBraces);
    ASSERT_TRUE(w.markRow(home));
    w.key(Qt::Key_Return);
    EXPECT_EQ(store.currentScreenID(), project->screens[0]->id);
    EXPECT_EQ(w.navigator->keyRow(), home);
    w.key(Qt::Key_Down);
    EXPECT_EQ(w.navigator->keyRow(), detail);
}

// The Menu key opens the marked screen's menu; Left and Right close and open a group.
TEST(NavigatorViewTest, TheMenuKeyOpensTheRowsMenuAndTheSideArrowsFoldAGroup)
{
    auto project = test::projectWith({{u"Home"_qs, {}}, {u"Detail"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    store.addScreenFolder(u"Orders"_qs);
    store.moveScreenToFolder(project->screens[1], u"Orders"_qs);
    NavigatorKeysWindow w(store);
    w.navigator->setFocus(Qt::TabFocusReason);
    const QString home = u"screen:"_qs + project->screens[0]->id.toString(QUuid::WithoutBraces);
    ASSERT_TRUE(w.markRow(home));
    QStringList offered;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (auto* action : menu->actions())
                if (!action->isSeparator()) offered << action->text();
            menu->close();
        }
    });
    w.key(Qt::Key_Menu);
    EXPECT_EQ(offered, (QStringList{u"Show"_qs, u"Duplicate"_qs, u"Make Start Screen"_qs, u"Move to Group"_qs,
                                    u"Delete"_qs}));

    ASSERT_TRUE(w.markRow(u"group:Orders"_qs));
    w.key(Qt::Key_Left);
    EXPECT_TRUE(w.navigator->collapsed().contains(u"Orders"_qs));
    w.key(Qt::Key_Left);
    EXPECT_TRUE(w.navigator->collapsed().contains(u"Orders"_qs));
    w.key(Qt::Key_Right);
    EXPECT_FALSE(w.navigator->collapsed().contains(u"Orders"_qs));
    EXPECT_EQ(w.navigator->keyRow(), u"group:Orders"_qs);
}

// The mark stays on the row whose window opened, while that window has the keyboard and after it
// closed: Return then opens the same window again, not the first row's.
TEST(NavigatorViewTest, TheMarkStaysOnItsRowWhileTheWindowItOpenedComesAndGoes)
{
    auto project = test::projectWith({{u"Home"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    NavigatorKeysWindow w(store);
    w.navigator->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(w.markRow(u"project:Data"_qs));
    w.key(Qt::Key_Return);
    ASSERT_TRUE(store.wantsDataWindow());
    store.setWantsDataWindow(false);

    QWidget opened;
    opened.show();
    QApplication::setActiveWindow(&opened);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opened));
    opened.close();
    QApplication::setActiveWindow(&w.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    ASSERT_EQ(QApplication::focusWidget(), w.navigator);
    EXPECT_EQ(w.navigator->keyRow(), u"project:Data"_qs);
    w.key(Qt::Key_Return);
    EXPECT_TRUE(store.wantsDataWindow());
    EXPECT_NE(store.activeSheet(), ProjectStore::ActiveSheet::app);

    // Left by Tab and come back to by Shift+Tab, it is still there.
    store.setWantsDataWindow(false);
    w.before->setFocus(Qt::TabFocusReason);
    w.navigator->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(w.navigator->keyRow(), u"project:Data"_qs);
}

// Undo shows what it takes back: a control renamed on one screen, then another screen shown from
// the navigator, and Undo brings the renamed control's screen back to the canvas with its old name.
TEST(NavigatorViewTest, UndoShowsTheScreenOfTheChangeItTakesBack)
{
    auto project = test::projectWith({{u"Home"_qs, {}}, {u"Detail"_qs, {{ObjectKind::button, u"Save"_qs}}}});
    ProjectStore store(project, std::nullopt);
    NavigatorView navigator(store);
    navigator.show();
    const auto homeID = project->screens[0]->id;
    const auto detailID = project->screens[1]->id;
    const auto rowOf = [&](const QUuid& id) {
        return navigator.revealRow(u"screen:"_qs + id.toString(QUuid::WithoutBraces));
    };
    QTest::mouseClick(rowOf(detailID), Qt::LeftButton);
    ASSERT_EQ(store.currentScreenID(), detailID);
    const auto save = store.project()->screen(detailID)->scrollForm->fields.first();
    store.select(save);
    ASSERT_TRUE(store.renameObject(save, u"ButtonKeep"_qs));
    QTest::mouseClick(rowOf(homeID), Qt::LeftButton);
    ASSERT_EQ(store.currentScreenID(), homeID);
    store.undo();
    EXPECT_EQ(store.currentScreenID(), detailID);
    const auto restored = store.project()->screen(detailID)->scrollForm->fields.first();
    EXPECT_EQ(restored->name, u"Save"_qs);
    // What was selected before lay on the other screen: the screen shown is selected instead.
    EXPECT_EQ(store.selectedObjectID(), detailID);
    // Redo shows it again too, with the new name.
    QTest::mouseClick(rowOf(homeID), Qt::LeftButton);
    store.redo();
    EXPECT_EQ(store.currentScreenID(), detailID);
    EXPECT_EQ(store.project()->screen(detailID)->scrollForm->fields.first()->name, u"ButtonKeep"_qs);
}
