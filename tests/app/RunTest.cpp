// The built program starts offscreen, opens its first window and quits cleanly when asked to.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RunTest, TheProgramOpensItsFirstWindowAndQuitsCleanly)
{
    QTemporaryDir home;
    QProcess program;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    environment.insert(u"XDG_DATA_HOME"_qs, home.filePath(u"data"_qs));
    environment.insert(u"XDG_CONFIG_HOME"_qs, home.filePath(u"config"_qs));
    program.setProcessEnvironment(environment);
    program.start(QString::fromUtf8(KV_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    QByteArray said;
    while (!said.contains('\n') && program.waitForReadyRead(60000))
        said += program.readAllStandardOutput();
    EXPECT_EQ(said, QByteArray("Kelvaster Zoruri is open: Kelvaster Zoruri\n"));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}
