// The paper window is photographed by its name "sheets".

#include "remote/RemoteSupport.h"

#include "designer/papers/PaperWindow.h"
#include "designer/sessions/ProjectSessions.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

TEST(RemotePaperWindow, TheScreenshotCommandFindsTheSheetsWindowByName)
{
    RemoteFixture f;
    ProjectSessions sessions;
    const QUuid session = QUuid::createUuid();
    // The store is registered under the same fresh id that the window is opened on. That shared id
    // is the only link the test sets up between the two, and the window's title ends with the
    // project's name.
    sessions.registerStore(f.store.get(), session);
    PaperWindow window(sessions, PaperWindow::Target{session});
    window.resize(PaperWindow::defaultSize);
    window.show();
    const QString title = u"Sheets — "_qs + f.store->project()->name;
    ASSERT_EQ(window.windowTitle(), title);

    const QJsonObject answer =
        f.send(R"({"cmd": "screenshot", "settle": 0, "window": "sheets", "name": "sheets.png"})");
    const QJsonObject result = answer.value(u"result"_qs).toObject();
    EXPECT_EQ(answer.value(u"ok"_qs), true) << compact(answer);
    EXPECT_EQ(result.value(u"window"_qs).toString(), title);
    EXPECT_EQ(result.value(u"width"_qs).toInt(), 1040);
    EXPECT_EQ(result.value(u"height"_qs).toInt(), 720);
    // Width and height in the answer are logical, while the saved image is counted in device
    // pixels: at a ratio of 2 the file is 2080 by 1440.
    EXPECT_EQ(QImage(f.outPath(u"sheets.png"_qs)).size(), QSize(1040, 720) * window.devicePixelRatio());
}
