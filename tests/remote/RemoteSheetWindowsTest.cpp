/*
 * Opens a designer window, a modules window and a variables window on one project and photographs
 * them through the remote control by short names. It then has the remote control open the app
 * sheet and photographs that too. The side windows reach the project through a session id, so the
 * store is registered under it before they are made.
 */
#include "remote/RemoteSupport.h"

#include "designer/sessions/ProjectSessions.h"
#include "designer/sheets/ModuleWindow.h"
#include "designer/sheets/VariableWindow.h"
#include "designer/shell/DesignerWindow.h"

#include <QDialog>
#include <QImage>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

TEST(RemoteSheetWindowsTest, TheModulesVariablesAndAppSheetArePhotographedByTheirNames)
{
    RemoteFixture f;
    // Set before the windows are made, because their expected titles end with the project's name.
    f.store->project()->name = u"Cardlane"_qs;
    ProjectSessions sessions;
    const QUuid session = QUuid::createUuid();
    sessions.registerStore(f.store.get(), session);
    DesignerWindow::Context context;
    // The pane settings go to a file in the fixture's own folder, so the test neither reads nor
    // changes the settings of the person running it.
    context.settings = std::make_shared<QSettings>(f.dir.filePath(u"panes.ini"_qs), QSettings::IniFormat);
    DesignerWindow designer(*f.store, context);
    designer.resize(1180, 720);
    designer.show();
    ModuleWindow modules(SideWindowTarget{session}, sessions);
    modules.show();
    VariableWindow variables(SideWindowTarget{session}, sessions);
    variables.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&variables));

    const std::pair<QByteArray, QString> windows[] = {
        {R"({"cmd": "screenshot", "settle": 0, "window": "modules", "name": "modules.png"})", u"Modules — Cardlane"_qs},
        {R"({"cmd": "screenshot", "settle": 0, "window": "variables", "name": "variables.png"})",
         u"Variables — Cardlane"_qs},
    };
    // A picture must also load from the path in the answer; a null image would mean that the file
    // is missing or unreadable.
    for (const auto& [command, title] : windows) {
        const QJsonObject answer = f.send(command);
        EXPECT_EQ(answer.value(u"result"_qs).toObject().value(u"window"_qs).toString(), title) << compact(answer);
        EXPECT_FALSE(QImage(answer.value(u"result"_qs).toObject().value(u"path"_qs).toString()).isNull());
    }

    const QJsonObject opened = f.send(R"({"cmd": "sheet", "value": "app", "tab": "Cloud"})");
    EXPECT_EQ(opened.value(u"ok"_qs), true) << compact(opened);
    // Asserted, not just expected, as the next line waits on this pointer.
    ASSERT_NE(designer.sheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(designer.sheet()));
    const QJsonObject sheet = f.send(R"({"cmd": "screenshot", "settle": 0, "window": "sheet", "name": "sheet.png"})");
    EXPECT_TRUE(containsSubset(sheet, parse(R"({"ok": true, "result": {"window": "App Settings", "isSheet": true,
        "width": 620, "height": 760}})")))
        << compact(sheet);
}
