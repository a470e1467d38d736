// The flow window is photographed by its name "wire".

#include "remote/RemoteSupport.h"

#include "core/models/project/KelvasterProject.h"
#include "designer/flow/FlowWindow.h"
#include "designer/sessions/ProjectSessions.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

// Opens a flow window on a real handler of the demo, then asks for a picture of "wire" and checks
// that the answer carries the full title and the picture its full size.
TEST(RemoteWireWindow, TheScreenshotCommandFindsTheFlowWindowByName)
{
    RemoteFixture f;
    ProjectSessions sessions;
    const QUuid session = QUuid::createUuid();
    sessions.registerStore(f.store.get(), session);
    // The loops run on to the end, but the !button test keeps the first button that has a handler.
    KelvasterObjectPtr button;
    for (const auto& screen : f.store->project()->screens)
        for (const auto& object : screen->allObjects())
            if (!button && object->kind() == ObjectKind::button && !object->handlers.isEmpty()) button = object;
    ASSERT_NE(button, nullptr);
    // The target holds the session's ID, not the store, so the store must be registered under that
    // ID beforehand.
    WireWindow window(sessions, StoreFlowTarget{session, button->id, ActionTrigger::tapped});
    window.show();
    const QString title = window.windowTitle();
    ASSERT_TRUE(title.startsWith(u"Wire \u2014 "_qs + button->name + u" \u00B7 "_qs)) << title.toStdString();

    const QJsonObject answer = f.send(R"({"cmd": "screenshot", "settle": 0, "window": "wire", "name": "wire.png"})");
    const QJsonObject result = answer.value(u"result"_qs).toObject();
    EXPECT_EQ(answer.value(u"ok"_qs), true) << compact(answer);
    EXPECT_EQ(result.value(u"window"_qs).toString(), title);
    EXPECT_EQ(result.value(u"width"_qs).toInt(), 1240);
    EXPECT_EQ(result.value(u"height"_qs).toInt(), 820);
    // The answer gives logical pixels and the file holds device pixels: at a ratio of 2 the
    // picture is 2480 by 1640.
    EXPECT_EQ(QImage(f.outPath(u"wire.png"_qs)).size(), QSize(1240, 820) * window.devicePixelRatio());
}
