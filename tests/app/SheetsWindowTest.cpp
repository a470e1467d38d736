// A project window's request for its sheets opens the paper window on its own store.

#include "app/AppWindowsFixture.h"

#include "designer/papers/PaperWindow.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(SheetsWindowTest, AProjectWindowOpensItsSheets)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = f.openEmptyProject(u"Shop"_qs);
    ASSERT_NE(window, nullptr);
    window->store().setWantsPaperWindow(true);
    test::AppWindowsFixture::settle();
    auto* sheets = qobject_cast<PaperWindow*>(f.app->sideWindow(Shell::SideWindow::sheets, window->sessionID()));
    ASSERT_NE(sheets, nullptr);
    EXPECT_FALSE(window->store().wantsPaperWindow());
    EXPECT_EQ(sheets->store(), &window->store());
    EXPECT_EQ(sheets->windowTitle(), u"Sheets — "_qs + window->store().project()->name);
    EXPECT_TRUE(sheets->isVisible());
}
