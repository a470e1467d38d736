/*
 * Drives the remote export command from JSON in to JSON out, plain and with the build check,
 * inside the fixture's temporary folder. A successful export writes an Xcode project, answers with
 * its paths, file count and build number, and raises the project's build number, so values read
 * from the store before and after a command differ. With the build check the exported project goes
 * to xcodebuild, replaced by fake tooling in one test, and the tool's text is boiled down to error
 * lines by remote::buildErrors, which also has its own table of cases.
 */
#include "remote/RemoteSupport.h"
#include "support/FakeDeviceTooling.h"
#include "support/ScopedEnv.h"

#include "analysis/SwiftGenerator.h"
#include "generator/export/ProjectExporter.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Serialising through QJsonDocument escapes the paths put into a command, so a quote or backslash
// in the temporary folder's path cannot break the JSON.
QByteArray commandWith(const QJsonObject& command)
{
    return QJsonDocument(command).toJson(QJsonDocument::Compact);
}

// The folder an export of the fixture's project into `to` is written as.
QString exportedFolder(const RemoteFixture& f, const QString& to)
{
    return to + u'/' + *ProjectExporter::folderName(SwiftGenerator::upperCamel(f.store->project()->name));
}

} // namespace

TEST(RemoteExportTest, ExportWritesTheXcodeProjectAndMovesTheBuildOn)
{
    RemoteFixture f;
    const QString to = f.dir.filePath(u"exports"_qs);
    const QString folder = exportedFolder(f, to);
    // Read before the first command, because a successful export raises the build number and with
    // it the store's revision.
    const QString build = f.store->project()->appSettings.build;
    const qint64 revision = f.store->revision();

    const QJsonObject answer = f.send(commandWith({{u"cmd"_qs, u"export"_qs}, {u"to"_qs, to}}));
    ASSERT_TRUE(answer.value(u"ok"_qs).toBool()) << compact(answer);
    const QJsonObject result = answer.value(u"result"_qs).toObject();
    // QJsonObject hands its keys out sorted, hence the alphabetical list; it also shows that a
    // plain export carries no built, seconds or errors.
    EXPECT_EQ(result.keys(), (QStringList{u"build"_qs, u"files"_qs, u"folder"_qs, u"project"_qs}));
    EXPECT_EQ(result.value(u"folder"_qs), folder);
    EXPECT_EQ(result.value(u"project"_qs), folder + u'/' + QFileInfo(folder).fileName() + u".xcodeproj"_qs);
    EXPECT_EQ(result.value(u"build"_qs), build);
    EXPECT_GT(result.value(u"files"_qs).toInteger(), 0);
    EXPECT_TRUE(QFileInfo(result.value(u"project"_qs).toString() + u"/project.pbxproj"_qs).isFile());
    EXPECT_GT(f.store->revision(), revision) << "the raised build number is a change of the project";

    const QString next = f.store->project()->appSettings.build;
    EXPECT_NE(next, build);
    // The command word is matched without regard to case, and exporting over the existing folder
    // succeeds. An answer gives the number from before its own raise, so the second one reports
    // what the first raised it to.
    const QJsonObject again = f.send(commandWith({{u"cmd"_qs, u"EXPORT"_qs}, {u"to"_qs, to}}));
    EXPECT_EQ(again.value(u"result"_qs).toObject().value(u"build"_qs), next) << compact(again);
}

TEST(RemoteExportTest, WithoutADestinationTheDownloadsFolderIsUsed)
{
    RemoteFixture f;
    // Both variables point into the fixture's folder, so the Downloads folder that is looked up
    // lies there and not in the person's own home.
    const ScopedEnv home("HOME", QFile::encodeName(f.dir.filePath(u"home"_qs)));
    const ScopedEnv config("XDG_CONFIG_HOME",
                                     QFile::encodeName(f.dir.filePath(u"home/.config"_qs)));
    const QString downloads = f.dir.filePath(u"home/Downloads"_qs);
    // A "to" that is no text counts as none, for the plain export and the build check alike.
    for (const QByteArray& command :
         {QByteArray(R"({"cmd": "export", "to": 7})"), QByteArray(R"({"cmd": "export", "build": true})")}) {
        const QJsonObject answer = f.sendAndWait(command);
        EXPECT_EQ(answer.value(u"result"_qs).toObject().value(u"folder"_qs), exportedFolder(f, downloads))
            << compact(answer);
    }
}

TEST(RemoteExportTest, AFailedExportAnswersTheExportersSentenceAndChangesNothing)
{
    RemoteFixture f;
    const QString blocked = f.dir.filePath(u"a-file"_qs);
    writeFile(blocked, "not a folder");
    const QString to = blocked + u"/exports"_qs;
    // A regular file stands where a parent folder is needed, so the folder cannot be created.
    // Asking the exporter directly yields the exact sentence to expect, without copying its
    // wording here.
    const auto expected = ProjectExporter::exportProject(*f.store->project(), to, std::nullopt);
    ASSERT_FALSE(expected.has_value());
    const qint64 revision = f.store->revision();
    const QString build = f.store->project()->appSettings.build;

    for (const bool builds : {false, true}) {
        const QJsonObject answer =
            f.sendAndWait(commandWith({{u"cmd"_qs, u"export"_qs}, {u"to"_qs, to}, {u"build"_qs, builds}}));
        EXPECT_EQ(answer, RemoteControl::errorAnswer(expected.error().description())) << compact(answer);
    }
    EXPECT_EQ(f.store->revision(), revision);
    EXPECT_EQ(f.store->project()->appSettings.build, build);
}

TEST(RemoteExportTest, TheBuildCheckRunsXcodebuildOnTheExportedProject)
{
    auto tooling = std::make_shared<FakeDeviceTooling>();
    RemoteFixture f(std::nullopt, true, false, tooling);
    const QString to = f.dir.filePath(u"exports"_qs);
    const QString folder = exportedFolder(f, to);
    const QString name = QFileInfo(folder).fileName();
    // The canned run holds one error with its full path, a progress line and a closing line in the
    // error text. Only the first contains "error:", so it alone is expected back, with the folder
    // and its slash cut off.
    tooling->toolAnswer = {65,
                           (folder +
                            u"/Sources/ContactsView.swift:12:9: error: cannot find 'x' in scope\n"_qs +
                            u"Compiling ContactsView.swift\n"_qs)
                               .toUtf8(),
                           u"** BUILD FAILED **\n"_qs, false};
    const QString build = f.store->project()->appSettings.build;

    // "build" must be the JSON value true; anything else is the plain export.
    for (const QByteArray& plain : {QByteArray(R"({"cmd": "export", "build": "yes", "to": "%1"})"),
                                    QByteArray(R"({"cmd": "export", "build": false, "to": "%1"})")}) {
        const QJsonObject answer = f.sendAndWait(QString::fromUtf8(plain).arg(to).toUtf8());
        EXPECT_FALSE(answer.value(u"result"_qs).toObject().contains(u"built"_qs)) << compact(answer);
    }
    EXPECT_TRUE(tooling->toolRuns.isEmpty());

    const QJsonObject answer =
        f.sendAndWait(commandWith({{u"cmd"_qs, u"export"_qs}, {u"to"_qs, to}, {u"build"_qs, true}}));
    ASSERT_EQ(tooling->toolRuns.size(), 1);
    const QString project = folder + u'/' + name + u".xcodeproj"_qs;
    EXPECT_EQ(
        tooling->toolRuns.first(),
        (QStringList{u"/usr/bin/xcrun"_qs, u"xcodebuild"_qs, u"-project"_qs, project, u"-scheme"_qs, name,
                     u"-sdk"_qs, u"iphonesimulator"_qs, u"-destination"_qs,
                     u"generic/platform=iOS Simulator"_qs, u"CODE_SIGNING_ALLOWED=NO"_qs, u"build"_qs}));
    EXPECT_EQ(tooling->toolLimits.first(), std::nullopt);
    // The build number and file count are copied from the answer, since the plain exports above
    // have already moved the former and the latter depends on the generator. The command still
    // answers ok when the build fails: ok speaks for the export, built for the compiler.
    QJsonObject expected{
        {u"project"_qs, project},
        {u"folder"_qs, folder},
        {u"build"_qs, answer.value(u"result"_qs).toObject().value(u"build"_qs)},
        {u"files"_qs, answer.value(u"result"_qs).toObject().value(u"files"_qs)},
        {u"built"_qs, false},
        {u"seconds"_qs, 0},
        {u"errors"_qs, QJsonArray{u"Sources/ContactsView.swift:12:9: error: cannot find 'x' in scope"_qs}}};
    EXPECT_EQ(answer, QJsonObject({{u"ok"_qs, true}, {u"result"_qs, expected}})) << compact(answer);
    EXPECT_NE(build, f.store->project()->appSettings.build);
}

TEST(RemoteExportTest, BuildErrorsAreTheFirstEightErrorLinesRelativeToTheFolder)
{
    const QString folder = u"/work/out/Cardlane"_qs;
    struct Case
    {
        const char* what;
        ProcessRunner::Result built;
        QStringList errors;
    };
    QByteArray many;
    QStringList firstEight;
    for (int line = 1; line <= 10; ++line) {
        many += "/work/out/Cardlane/Sources/A.swift:" + QByteArray::number(line) + ":1: error: e\n";
        if (line <= 8) firstEight.append(u"Sources/A.swift:%1:1: error: e"_qs.arg(line));
    }
    // The output is searched before the error text, and a line counts when it contains "error:"
    // anywhere, so "terror:s.swift" matches while "Error:" does not. The folder is stripped only
    // together with its slash: /work/out/Cardlane/Sources/B.swift becomes Sources/B.swift, but
    // /work/out/Cardlane.swift stays whole.
    const Case cases[] = {
        {"warnings only", {0, "/work/out/Cardlane/Sources/A.swift:3:1: warning: unused\n", {}, false}, {}},
        {"errors in the output and the error text",
         {65, "Compiling\n/work/out/Cardlane/Sources/B.swift:7:2: error: no 'y'\n\n",
          u"xcodebuild: error: Unable to find a destination\n"_qs, false},
         {u"Sources/B.swift:7:2: error: no 'y'"_qs, u"xcodebuild: error: Unable to find a destination"_qs}},
        {"more than eight", {65, many, {}, false}, firstEight},
        {"only the lower-case word counts, anywhere in the line",
         {65, "Error: upper case\nnote: see terror:s.swift\n", {}, false},
         {u"note: see terror:s.swift"_qs}},
        {"output that is not UTF-8 is left out",
         {65, "\xff\xfe error: garbled\n", u"error: said"_qs, false},
         {u"error: said"_qs}},
        {"a tool that did not start", {-1, {}, u"execve: No such file or directory"_qs, false}, {}},
        {"the folder's name without its slash stays",
         {65, "/work/out/Cardlane.swift: error: near miss\n", {}, false},
         {u"/work/out/Cardlane.swift: error: near miss"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(remote::buildErrors(c.built, folder), c.errors);
    }
}

TEST(RemoteExportTest, WithoutXcodeTheBuildCheckSaysItDidNotBuild)
{
    // This fixture gets no fake tooling, so an installed xcrun would be started for real.
    if (QFileInfo::exists(u"/usr/bin/xcrun"_qs)) GTEST_SKIP() << "the build tool is installed here";
    RemoteFixture f;
    const QString to = f.dir.filePath(u"exports"_qs);
    const QJsonObject answer =
        f.sendAndWait(commandWith({{u"cmd"_qs, u"export"_qs}, {u"to"_qs, to}, {u"build"_qs, true}}));
    ASSERT_TRUE(answer.value(u"ok"_qs).toBool()) << compact(answer);
    const QJsonObject result = answer.value(u"result"_qs).toObject();
    // An empty errors list beside a false built is what a tool that did not start leaves, while ok
    // stays true for the export.
    EXPECT_EQ(result.value(u"built"_qs), false);
    EXPECT_EQ(result.value(u"errors"_qs), QJsonArray());
    EXPECT_TRUE(QFileInfo(result.value(u"project"_qs).toString()).isDir()) << "the export itself stays";
}
