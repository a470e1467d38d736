// A project window's request for a flow opens a flow window of its own for that flow, on the
// window's own store; the flow window outlives its project window and then shows the empty state.

#include "app/AppWindowsFixture.h"

#include "platform/WindowPlacement.h"

#include "core/models/objects/KelvasterObject.h"
#include "designer/flow/FlowSheet.h"
#include "designer/flow/FlowWindow.h"

#include <QScreen>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// A new project window with one button, whose Tapped flow is shown: the flow window it opened.
struct ButtonFlow
{
    ProjectWindow* window = nullptr;
    KelvasterObjectPtr button;
    StoreFlowTarget tapped;
    WireWindow* wire = nullptr;
};

ButtonFlow showButtonFlow(test::AppWindowsFixture& f)
{
    ButtonFlow made;
    made.window = f.openEmptyProject(u"Shop"_qs);
    EXPECT_NE(made.window, nullptr);
    if (!made.window) return made;
    made.button = made.window->store().addObject(ObjectKind::button);
    EXPECT_NE(made.button, nullptr);
    if (!made.button) return made;
    made.window->store().showFlow(made.button, ActionTrigger::tapped);
    test::AppWindowsFixture::settle();
    made.tapped = StoreFlowTarget{made.window->sessionID(), made.button->id, ActionTrigger::tapped};
    made.wire = qobject_cast<WireWindow*>(
        f.app->sideWindow(Shell::SideWindow::wire, KelvasterZoruriApp::wireWindowKey(made.tapped)));
    return made;
}

} // namespace

TEST(WireWindowOpeningTest, EachFlowOpensInAWindowOfItsOwnThatFollowsItsProjectWindow)
{
    test::AppWindowsFixture f;
    const ButtonFlow shown = showButtonFlow(f);
    ASSERT_NE(shown.wire, nullptr);
    ProjectWindow* window = shown.window;
    ProjectStore& store = window->store();
    const auto& button = shown.button;
    const StoreFlowTarget& tapped = shown.tapped;
    auto* wire = shown.wire;
    EXPECT_EQ(store.flowTarget(), std::nullopt);
    EXPECT_TRUE(wire->isVisible());
    EXPECT_EQ(wire->store(), &store);
    EXPECT_EQ(wire->target(), tapped);
    EXPECT_EQ(wire->windowTitle(), u"Wire \u2014 "_qs + button->name + u" \u00B7 Tapped"_qs);
    // Its own size, as far as the screen holds it with the window's frame below the project
    // window's menus and the top of its toolbar.
    const QSize framed = wire->frameGeometry().size() - wire->size();
    QRect room = wire->screen()->availableGeometry();
    room.setTop(std::max(room.top(), window->centralWidget()->mapToGlobal(QPoint(0, 0)).y() +
                                         WindowPlacement::cascadeStep));
    EXPECT_EQ(wire->size(), (QSize(1240, 820) + framed).boundedTo(room.size()) - framed);
    EXPECT_GE(wire->frameGeometry().top(), room.top());

    // The same flow again raises the same window; another flow gets its own.
    store.showFlow(button, ActionTrigger::tapped);
    test::AppWindowsFixture::settle();
    EXPECT_EQ(f.app->sideWindow(Shell::SideWindow::wire, KelvasterZoruriApp::wireWindowKey(tapped)), wire);
    store.showFlow(button, ActionTrigger::valueChanged);
    test::AppWindowsFixture::settle();
    const StoreFlowTarget changed{window->sessionID(), button->id, ActionTrigger::valueChanged};
    auto* second = f.app->sideWindow(Shell::SideWindow::wire, KelvasterZoruriApp::wireWindowKey(changed));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, wire);

    // Close from the sheet closes the window.
    QPointer<QWidget> secondWindow(second);
    emit qobject_cast<WireWindow*>(second)->sheet()->dismissed();
    test::AppWindowsFixture::settle();
    EXPECT_TRUE(!secondWindow || !secondWindow->isVisible());

    // The project window goes; the flow window stays on the empty state.
    window->closeWithoutAsking();
    test::AppWindowsFixture::settle();
    ASSERT_NE(f.app->sideWindow(Shell::SideWindow::wire, KelvasterZoruriApp::wireWindowKey(tapped)), nullptr);
    EXPECT_FALSE(wire->showsSheet());
    EXPECT_EQ(wire->windowTitle(), u"Wire"_qs);
}

TEST(WireWindowOpeningTest, TheApplicationGoesWithAFlowWindowStillShowingItsSheet)
{
    test::AppWindowsFixture f;
    QPointer<WireWindow> wire = showButtonFlow(f).wire;
    ASSERT_NE(wire, nullptr);
    ASSERT_TRUE(wire->showsSheet());
    // The flow window's sheet works on the project window's store to its end: the application
    // takes the flow window down before the project window and its store.
    f.app.reset();
    test::AppWindowsFixture::settle();
    EXPECT_TRUE(wire.isNull());
}
