/*
 * Opens a real data window on the fixture's store and photographs it by remote command, once as
 * the window and once as the import sheet attached to it. Each shot is checked twice: by the JSON
 * answer, and by the image file left in the fixture's out folder. The store drives the second
 * half, since setting a pending import on it is what makes the sheet appear.
 */
#include "remote/RemoteSupport.h"

#include "designer/data/DataSheetView.h"
#include "designer/data/DataWindow.h"
#include "designer/data/ImportSheetView.h"
#include "designer/sessions/ProjectSessions.h"
#include "storage/CredentialStore.h"

#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

TEST(RemoteDataWindowTest, TheDataWindowAndItsImportSheetArePhotographedByName)
{
    RemoteFixture f;
    ProjectSessions sessions;
    const QUuid session = QUuid::createUuid();
    // The window receives a session id and the registry, not the store itself, so the store is
    // registered under that id before the window is built.
    sessions.registerStore(f.store.get(), session);
    DataWindow window(DataWindow::Target{session}, sessions, std::make_shared<MemoryCredentialStore>());
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QJsonObject data = f.send(R"({"cmd": "screenshot", "settle": 0, "window": "data", "name": "data.png"})");
    EXPECT_TRUE(containsSubset(data, parse(R"({"ok": true, "result": {"width": 900, "height": 600,
        "isSheet": false}})")))
        << compact(data);
    EXPECT_EQ(data.value(u"result"_qs).toObject().value(u"window"_qs).toString(),
              u"Data — "_qs + f.store->project()->name);
    EXPECT_FALSE(QImage(f.outPath(u"data.png"_qs)).isNull());

    ProjectStore::PendingImport pending;
    pending.reading.fileName = u"book.xlsx"_qs;
    pending.reading.kind = TableImport::Kind::excel;
    f.store->setPendingImport(pending);
    // Fatal, because the next line dereferences the sheet.
    ASSERT_NE(window.sheet()->importSheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.sheet()->importSheet()));
    const QJsonObject sheet = f.send(R"({"cmd": "screenshot", "settle": 0, "window": "sheet", "name": "sheet.png"})");
    EXPECT_TRUE(containsSubset(sheet, parse(R"({"ok": true, "result": {"width": 760, "height": 520,
        "isSheet": true, "window": "Import book.xlsx"}})")))
        << compact(sheet);
    EXPECT_TRUE(QFileInfo::exists(f.outPath(u"sheet.png"_qs)));
    f.store->setPendingImport(std::nullopt);
}
