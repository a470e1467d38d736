// The built program starts offscreen, opens its first window and quits cleanly when asked to.

#include "core/models/objects/KDocument.h"
#include "core/models/objects/KScreen.h"
#include "storage/ProjectIO.h"
#include "support/Eventually.h"
#include "support/ProjectFixtures.h"
#include "web/WebBoardSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The program, started offscreen over a home of its own, its first window open.
struct RunningProgram
{
    QTemporaryDir home;
    QProcess program;
    QByteArray said;

    // `prepare` readies the home before the program starts (a settings file of its own).
    explicit RunningProgram(const std::function<void(const QTemporaryDir& home)>& prepare = {})
    {
        if (prepare) prepare(home);
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        environment.insert(u"XDG_DATA_HOME"_qs, home.filePath(u"data"_qs));
        environment.insert(u"XDG_CONFIG_HOME"_qs, home.filePath(u"config"_qs));
        program.setProcessEnvironment(environment);
        program.start(QString::fromUtf8(KV_PROGRAM), {});
        if (!program.waitForStarted(30000)) return;
        while (!said.contains('\n') && program.state() == QProcess::Running) {
            // The event loop turns meanwhile: the program may ask this process for something (a page).
            test::turnEventLoop();
            said += program.readAllStandardOutput();
        }
    }
    QString designerFolder(const QString& name) const
    {
        return home.filePath(u"data/Kelvaster Zoruri/"_qs + name);
    }

    // Drops the command into the remote-control folder and waits for its answer: the answer file
    // appearing in "out", which the folder's watcher reports, or the program ending first. None
    // when no answer came within a generous bound (a program that hangs).
    std::optional<QJsonObject> command(const QString& name, const QJsonObject& command)
    {
        const QDir remote(designerFolder(u"Remote"_qs));
        const QString answer = remote.filePath(u"out/"_qs + name + u".json"_qs);
        QFileSystemWatcher watcher({remote.filePath(u"out"_qs)});
        QEventLoop loop;
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
            if (QFileInfo::exists(answer)) loop.quit();
        });
        QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Written aside and moved in whole, as a client writes it.
        QFile file(remote.filePath(u"in/."_qs + name + u".tmp"_qs));
        if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
        file.write(QJsonDocument(command).toJson());
        file.close();
        if (!file.rename(remote.filePath(u"in/"_qs + name + u".json"_qs))) return std::nullopt;
        if (!QFileInfo::exists(answer)) {
            bound.start(120000);
            loop.exec();
        }
        QFile read(answer);
        if (!read.open(QIODevice::ReadOnly)) return std::nullopt;
        return QJsonDocument::fromJson(read.readAll()).object();
    }
};

} // namespace

TEST(RunTest, TheProgramOpensItsFirstWindowAndQuitsCleanly)
{
    RunningProgram run;
    ASSERT_EQ(run.program.state(), QProcess::Running);
    EXPECT_EQ(run.said, QByteArray("Kelvaster Zoruri is open: Kelvaster Zoruri\n"));
    run.program.terminate();
    ASSERT_TRUE(run.program.waitForFinished(30000));
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.program.exitCode(), 0) << run.program.readAllStandardError().toStdString();
}

// A termination request (a session logging out, a system shutting down) ends the program after an
// edit and after an export, where quitting would ask about the unsaved changes and nobody would
// answer; the changes are kept in the "Unsaved" folder. The wait for the end is generous: a program
// that hangs on a question never ends at all.
TEST(RunTest, ATerminationRequestEndsTheProgramAfterAnEditAndAnExportKeepingTheChanges)
{
    for (const bool exporting : {false, true}) {
        SCOPED_TRACE(exporting ? "after an export" : "after an edit");
        RunningProgram run;
        ASSERT_EQ(run.program.state(), QProcess::Running);
        const auto edited = run.command(u"edit"_qs, {{u"cmd"_qs, u"set"_qs},
                                                     {u"name"_qs, u"Screen1"_qs},
                                                     {u"property"_qs, u"title"_qs},
                                                     {u"value"_qs, u"Kept at the end"_qs}});
        ASSERT_TRUE(edited.has_value());
        ASSERT_TRUE(edited->value(u"ok"_qs).toBool()) << QJsonDocument(*edited).toJson().toStdString();
        if (exporting) {
            const auto exported = run.command(
                u"export"_qs, {{u"cmd"_qs, u"export"_qs}, {u"to"_qs, run.home.filePath(u"exported"_qs)}});
            ASSERT_TRUE(exported.has_value());
            ASSERT_TRUE(exported->value(u"ok"_qs).toBool()) << QJsonDocument(*exported).toJson().toStdString();
        }

        run.program.terminate();
        ASSERT_TRUE(run.program.waitForFinished(60000)) << "the program did not end";
        EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.program.exitCode(), 0) << run.program.readAllStandardError().toStdString();

        const QDir unsaved(run.designerFolder(u"Unsaved"_qs));
        const QStringList kept = unsaved.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(kept.size(), 1);
        const auto project = kv::ProjectIO::load(unsaved.filePath(kept[0]));
        ASSERT_TRUE(project.has_value());
        ASSERT_FALSE(project->project->screens.isEmpty());
        EXPECT_EQ(project->project->screens[0]->title, u"Kept at the end"_qs);
    }
}

// A remembered window whose screen shows a web page on a document board comes back at the start: the
// program loads its web engine as it always does (a module opened with the first page) and shows the
// page, rather than ending at every start.
TEST(RunTest, ARememberedWindowShowingAWebPageComesBackAndThePageIsShown)
{
    kv::test::LoopbackServer served({{u"/red.html"_qs, [](QTcpSocket& socket) {
                                          kv::test::LoopbackServer::page(
                                              socket, "<html><body style='margin:0;height:100vh;"
                                                      "background:#ff0000'></body></html>");
                                      }}});
    RunningProgram run([&](const QTemporaryDir& home) {
        const QString folder = home.filePath(u"Web.kelvaster"_qs);
        const auto start = kv::test::screen(u"Home"_qs);
        kv::test::place<kv::KDocument>(start, u"DocumentPage"_qs, kv::KDocument::Source::web, QString(),
                                       served.url(u"/red.html"_qs).toString());
        kv::KelvasterProject::Parts parts;
        parts.screens = {start};
        ASSERT_TRUE(kv::ProjectIO::save(*kv::KelvasterProject::make(u"Web"_qs, u"com.example.web"_qs, parts), folder)
                        .has_value());
        QSettings state(home.filePath(u"config/Kelvaster Zoruri/Kelvaster Zoruri.conf"_qs), QSettings::IniFormat);
        state.setValue(u"OpenWindows/projects/1/folder"_qs, folder);
        state.setValue(u"OpenWindows/projects/size"_qs, 1);
    });
    ASSERT_EQ(run.program.state(), QProcess::Running) << run.program.readAllStandardError().toStdString();
    EXPECT_EQ(run.said, QByteArray("Kelvaster Zoruri is open: Web\n"));
    ASSERT_TRUE(kv::test::eventuallyEq([&] { return served.asked; }, QStringList{u"/red.html"_qs}))
        << run.program.readAllStandardError().toStdString();
    // The page is painted once the engine has drawn it: the designer's picture is taken until it shows.
    int taken = 0;
    QString lastPicture;
    const auto showsPage = [&] {
        const QString name = u"picture"_qs + QString::number(++taken);
        const auto picture = run.command(name, {{u"cmd"_qs, u"screenshot"_qs}, {u"name"_qs, name + u".png"_qs}});
        if (!picture) return false;
        lastPicture = QString::fromUtf8(QJsonDocument(*picture).toJson());
        const QImage shown(picture->value(u"result"_qs).toObject().value(u"path"_qs).toString());
        for (int y = 0; y < shown.height(); y += 2)
            for (int x = 0; x < shown.width(); x += 2)
                if (shown.pixelColor(x, y) == QColor(0xFF, 0, 0)) return true;
        return false;
    };
    const bool red = kv::test::eventually(showsPage);
    ASSERT_EQ(run.program.state(), QProcess::Running) << run.program.readAllStandardError().toStdString();
    EXPECT_TRUE(red) << "the page on the phone in the designer's picture: " << lastPicture.toStdString();
    run.program.terminate();
    ASSERT_TRUE(run.program.waitForFinished(60000));
    EXPECT_EQ(run.program.exitCode(), 0) << run.program.readAllStandardError().toStdString();
}
