#include "remote/RemoteSupport.h"

#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A window of that title and size, put on screen.
std::unique_ptr<QWidget> shownWindow(const QString& title, int width, int height)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(title);
    window->resize(width, height);
    window->show();
    return window;
}

} // namespace

TEST(RemoteScreensTest, WithoutAWindowOnScreenNothingIsPhotographed)
{
    RemoteFixture f;
    EXPECT_EQ(f.send(R"({"cmd": "screenshot", "settle": 0})"),
              parse(R"({"ok": false, "error": "No window on screen"})"));
}

TEST(RemoteScreensTest, PhotographsTheSheetFirstAndAnyWindowByName)
{
    RemoteFixture f;
    const auto main = shownWindow(u"Cardlane"_qs, 300, 200);
    const auto wire = shownWindow(u"Wire — ButtonSaveContact"_qs, 120, 90);

    const QJsonObject named =
        f.send(R"({"cmd": "screenshot", "settle": 0, "window": "Wire", "name": "wire.png"})");
    EXPECT_TRUE(containsSubset(named, parse(R"({"ok": true, "result": {"width": 120, "height": 90,
        "window": "Wire — ButtonSaveContact", "isSheet": false}})")))
        << compact(named);
    const QString path = named.value(u"result"_qs).toObject().value(u"path"_qs).toString();
    EXPECT_EQ(path, f.outPath(u"wire.png"_qs));
    const QImage picture(path);
    EXPECT_EQ(picture.size(), QSize(120, 90) * main->devicePixelRatio());
    EXPECT_EQ(f.send(R"({"cmd": "screenshot", "settle": 0, "window": "ai"})"),
              parse(R"({"ok": false, "error": "No window on screen"})"));

    QDialog sheet(main.get());
    sheet.setWindowTitle(u"Settings"_qs);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.resize(160, 100);
    sheet.show();
    const QJsonObject automatic = f.send(R"({"cmd": "screenshot", "settle": 0, "window": "variable"})");
    EXPECT_TRUE(
        containsSubset(automatic, parse(R"({"ok": true, "result": {"window": "Settings", "isSheet": true,
        "width": 160, "height": 100}})")))
        << compact(automatic);
    EXPECT_EQ(automatic.value(u"result"_qs).toObject().value(u"path"_qs), f.outPath(u"screenshot.png"_qs));
    EXPECT_TRUE(QFileInfo::exists(f.outPath(u"screenshot.png"_qs)));
}

TEST(RemoteScreensTest, AFileNameStaysBelowTheOutFolder)
{
    RemoteFixture f;
    const auto main = shownWindow(u"Cardlane"_qs, 100, 80);
    const QJsonObject missingFolder = f.send(R"({"cmd": "screenshot", "settle": 0, "name": "shots/a.png"})");
    EXPECT_EQ(missingFolder.value(u"ok"_qs), false);
    EXPECT_FALSE(missingFolder.value(u"error"_qs).toString().isEmpty());
    const QJsonObject outside = f.send(R"({"cmd": "screenshot", "settle": 0, "name": "../a.png"})");
    EXPECT_EQ(outside.value(u"ok"_qs), false) << compact(outside);
    EXPECT_FALSE(QFileInfo::exists(f.folder() + u"/a.png"_qs));
}

TEST(RemoteScreensTest, APhonePictureNeedsTheSimulatorTool)
{
    RemoteFixture f;
    QFile stale(f.outPath(u"phone.png"_qs));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    const QJsonObject answer = f.send(R"({"cmd": "screenshot", "settle": 0, "target": "Phone"})");
    if (QFileInfo::exists(u"/usr/bin/xcrun"_qs)) GTEST_SKIP() << "a simulator tool is installed here";
    EXPECT_TRUE(answer.value(u"error"_qs)
                    .toString()
                    .startsWith(u"Could not photograph the phone — is a simulator booted? "_qs))
        << compact(answer);
    EXPECT_FALSE(QFileInfo::exists(f.outPath(u"phone.png"_qs))) << "the stale picture is removed first";
}
