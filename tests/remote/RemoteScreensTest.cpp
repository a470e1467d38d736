/*
 * Exercises the screenshot command, checking the JSON answer and the picture file that should or
 * should not be left in the out folder. Each test sends commands through a RemoteFixture; window
 * tests first put real widgets on screen, while phone pictures go through the device tooling,
 * which one test replaces with a fake that records its runs. Expected widths and heights in
 * answers are logical sizes, so picture files are compared after multiplying by the device pixel
 * ratio. Commands here pass a settle of 0.
 */
#include "ai/AIDesignSession.h"
#include "designer/ai/AIDesignWindow.h"
#include "designer/sessions/ProjectSessions.h"
#include "remote/RemoteSupport.h"

#include "ai/MessagesServer.h"
#include "support/FakeDeviceTooling.h"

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
    // The caller owns the window; once the pointer goes, the window leaves the screen and can no
    // longer be photographed by a later command.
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

    // Two windows are on screen, and "Wire" is just the start of the wanted title, so this shows
    // that part of a title is enough to choose between them.
    const QJsonObject named =
        f.send(R"({"cmd": "screenshot", "settle": 0, "window": "Wire", "name": "wire.png"})");
    EXPECT_TRUE(containsSubset(named, parse(R"({"ok": true, "result": {"width": 120, "height": 90,
        "window": "Wire — ButtonSaveContact", "isSheet": false}})")))
        << compact(named);
    const QString path = named.value(u"result"_qs).toObject().value(u"path"_qs).toString();
    EXPECT_EQ(path, f.outPath(u"wire.png"_qs));
    const QImage picture(path);
    // The answer gives logical pixels and the file holds device pixels: at a ratio of 2, the 120
    // by 90 window makes a picture of 240 by 180.
    EXPECT_EQ(picture.size(), QSize(120, 90) * main->devicePixelRatio());
    // Other windows are on screen, yet a name that fits none of them is refused instead of being
    // answered with whichever window is there.
    EXPECT_EQ(f.send(R"({"cmd": "screenshot", "settle": 0, "window": "ai"})"),
              parse(R"({"ok": false, "error": "No window on screen"})"));

    // The sheet is a window-modal child of the main window. It is declared after its parent, so it
    // is destroyed first and the parent never deletes this stack object.
    QDialog sheet(main.get());
    sheet.setWindowTitle(u"Settings"_qs);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.resize(160, 100);
    sheet.show();
    // No window called "variable" is open, but unlike the "ai" request above this one succeeds,
    // because an open sheet is what gets photographed.
    const QJsonObject automatic = f.send(R"({"cmd": "screenshot", "settle": 0, "window": "variable"})");
    EXPECT_TRUE(
        containsSubset(automatic, parse(R"({"ok": true, "result": {"window": "Settings", "isSheet": true,
        "width": 160, "height": 100}})")))
        << compact(automatic);
    // The command gave no name, so the picture takes the default one, screenshot.png.
    EXPECT_EQ(automatic.value(u"result"_qs).toObject().value(u"path"_qs), f.outPath(u"screenshot.png"_qs));
    EXPECT_TRUE(QFileInfo::exists(f.outPath(u"screenshot.png"_qs)));
}

TEST(RemoteScreensTest, AFileNameStaysBelowTheOutFolder)
{
    RemoteFixture f;
    const auto main = shownWindow(u"Cardlane"_qs, 100, 80);
    // Nothing creates a "shots" folder beforehand, and the command is expected to fail rather than
    // make it. The wording of the error is left open; it just must not be empty.
    const QJsonObject missingFolder = f.send(R"({"cmd": "screenshot", "settle": 0, "name": "shots/a.png"})");
    EXPECT_EQ(missingFolder.value(u"ok"_qs), false);
    EXPECT_FALSE(missingFolder.value(u"error"_qs).toString().isEmpty());
    // A name that climbs out with ".." must fail and also leave no file in the folder that was
    // handed to the remote control.
    const QJsonObject outside = f.send(R"({"cmd": "screenshot", "settle": 0, "name": "../a.png"})");
    EXPECT_EQ(outside.value(u"ok"_qs), false) << compact(outside);
    EXPECT_FALSE(QFileInfo::exists(f.folder() + u"/a.png"_qs));
}

TEST(RemoteScreensTest, APhonePictureNeedsTheSimulatorTool)
{
    RemoteFixture f;
    // An old picture is planted under the default phone name, so its absence at the end proves
    // that a failed attempt does not leave yesterday's picture to be taken for a new one.
    QFile stale(f.outPath(u"phone.png"_qs));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    const QJsonObject answer = f.send(R"({"cmd": "screenshot", "settle": 0, "target": "Phone"})");
    // With the real tool present the outcome depends on whether a simulator is booted, so the
    // expectations below hold just on machines without it.
    if (QFileInfo::exists(u"/usr/bin/xcrun"_qs)) GTEST_SKIP() << "a simulator tool is installed here";
    EXPECT_TRUE(answer.value(u"error"_qs)
                    .toString()
                    .startsWith(u"Could not photograph the phone — is a simulator booted? "_qs))
        << compact(answer);
    EXPECT_FALSE(QFileInfo::exists(f.outPath(u"phone.png"_qs))) << "the stale picture is removed first";
}

TEST(RemoteScreensTest, APhonePictureIsTakenByTheSimulatorToolWithinATimeLimit)
{
    struct Case
    {
        const char* what;
        // What the fake reports in place of a real run: a status, two texts and a flag that is
        // true just for the tool that hangs.
        ProcessRunner::Result tool;
        // Whether the fake leaves a file at the picture's path, set apart from the status so that
        // a good status without a picture can be tried.
        bool toolWritesPicture;
        const char* answer; // "%1" stands for the picture's path
    };
    const Case cases[] = {
        {"a picture", {0, {}, {}, false}, true, R"({"ok": true, "result": {"file": "%1"}})"},
        {"no booted simulator",
         {164, {}, u"No devices are booted."_qs, false},
         false,
         R"({"ok": false, "error": "Could not photograph the phone — is a simulator booted? No devices are booted."})"},
        {"a good status but no picture",
         {0, {}, {}, false},
         false,
         R"({"ok": false, "error": "Could not photograph the phone — is a simulator booted? "})"},
        {"a tool that hangs",
         {-1, {}, u"/usr/bin/xcrun did not end within 30 seconds and was stopped."_qs, true},
         true,
         R"({"ok": false, "error": "Could not photograph the phone — the simulator gave no picture within 30 seconds."})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto tooling = std::make_shared<FakeDeviceTooling>();
        // The fixture gets a copy of the shared pointer, so the answer set on the fake afterwards
        // is still the one the command sees.
        RemoteFixture f(std::nullopt, true, false, tooling);
        const QString path = f.outPath(u"sim.png"_qs);
        tooling->toolAnswer = c.tool;
        if (c.toolWritesPicture) tooling->writesFile = path;
        const QJsonObject answer =
            f.send(R"({"cmd": "screenshot", "settle": 0, "target": "phone", "name": "sim.png"})");
        // The path differs with each fixture, so it is put into the expected text before parsing;
        // answers without a "%1" pass through unchanged.
        EXPECT_EQ(answer, parse(QString::fromUtf8(c.answer).replace(u"%1"_qs, path).toUtf8()))
            << compact(answer);
        ASSERT_EQ(tooling->toolRuns.size(), 1);
        // The complete argument list is pinned, ending with the out path: the tool writes straight
        // to the place where the picture is expected.
        EXPECT_EQ(tooling->toolRuns.first(), (QStringList{u"/usr/bin/xcrun"_qs, u"simctl"_qs, u"io"_qs,
                                                          u"booted"_qs, u"screenshot"_qs, path}));
        EXPECT_EQ(tooling->toolLimits.first(),
                  std::optional<std::chrono::milliseconds>(std::chrono::seconds(30)));
        // The hanging tool is the telling case: it does write a file, but the answer is a failure,
        // so that file must be gone.
        EXPECT_EQ(QFileInfo::exists(path), answer.value(u"ok"_qs).toBool())
            << "a picture left by a stopped tool is not kept";
    }
}

TEST(RemoteScreensTest, TheDesignWindowIsPhotographedByItsName)
{
    RemoteFixture f;
    kv::test::ClientSettings client(u"http://127.0.0.1:1"_qs, QString());
    AIDesignSession session(client.settings, &client.network);
    ProjectSessions sessions;
    AIDesignWindow window(session, client.settings, sessions, {});
    window.show();
    const QJsonObject answer = f.send(R"({"cmd": "screenshot", "settle": 0, "window": "ai", "name": "ai.png"})");
    // The test never resizes the window, so 1080 by 700 is the size the design window gives
    // itself.
    EXPECT_TRUE(containsSubset(answer, parse(R"({"ok": true, "result": {"width": 1080, "height": 700,
        "window": "Design with AI", "isSheet": false}})")))
        << compact(answer);
    EXPECT_EQ(QImage(f.outPath(u"ai.png"_qs)).size(), QSize(1080, 700) * window.devicePixelRatio());
}
