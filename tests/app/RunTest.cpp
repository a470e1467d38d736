// The built program starts offscreen, opens its first window and quits cleanly when asked to.

#include "core/models/objects/KScreen.h"
#include "storage/ProjectIO.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>

namespace {

// The program, started offscreen over a home of its own, its first window open.
struct RunningProgram
{
    QTemporaryDir home;
    QProcess program;
    QByteArray said;

    RunningProgram()
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        environment.insert(u"XDG_DATA_HOME"_qs, home.filePath(u"data"_qs));
        environment.insert(u"XDG_CONFIG_HOME"_qs, home.filePath(u"config"_qs));
        program.setProcessEnvironment(environment);
        program.start(QString::fromUtf8(KV_PROGRAM), {});
        if (!program.waitForStarted(30000)) return;
        while (!said.contains('\n') && program.waitForReadyRead(60000))
            said += program.readAllStandardOutput();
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

// A program the designer starts (a device tool, the player, an opened document's program) inherits
// no descriptor of the designer's but its standard streams: every other one is closed on exec, the
// socket pair that carries a termination request among them.
TEST(RunTest, TheProgramsDescriptorsAreClosedForTheProgramsItStarts)
{
    RunningProgram run;
    ASSERT_EQ(run.program.state(), QProcess::Running);
    const QString process = u"/proc/"_qs + QString::number(run.program.processId());
    const QStringList descriptors = QDir(process + u"/fd"_qs).entryList(QDir::Files | QDir::System);
    ASSERT_FALSE(descriptors.isEmpty());
    qsizetype sockets = 0;
    for (const QString& descriptor : descriptors) {
        if (descriptor.toInt() <= 2) continue;
        const QString target = QFileInfo(process + u"/fd/"_qs + descriptor).symLinkTarget();
        QFile info(process + u"/fdinfo/"_qs + descriptor);
        if (!info.open(QIODevice::ReadOnly)) continue; // closed since it was listed
        qulonglong flags = 0;
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("flags:")) flags = line.mid(6).trimmed().toULongLong(nullptr, 8);
        sockets += target.startsWith(u"socket:"_qs);
        EXPECT_TRUE(flags & O_CLOEXEC) << descriptor.toStdString() << " " << target.toStdString();
    }
    EXPECT_GE(sockets, 2) << "the termination request's pair";
    run.program.terminate();
    EXPECT_TRUE(run.program.waitForFinished(30000));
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
