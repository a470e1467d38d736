// A picker whose options are a column of a table the app reads from one of its data files has them
// as its screen shows, though no step reads the table: the preview reads the table as the screen
// comes up, and the exported screen's view does the same in its task. The exported Database, the
// screen's state and the options the model reads are built with a driver of this test's own that
// runs the lines of the view's task, as FileTableChangesRunTest runs the Database beside the
// preview; both must offer the same options before and after the screen shows.

#include "GeneratorSupport.h"

#include "core/models/objects/KPicker.h"
#include "generator/screens/ScreenEmitters.h"
#include "preview/PreviewRuntime.h"
#include "support/ExportCheck.h"
#include "support/TaskResult.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// The same person twice, and a row without a number: the options are each number once.
const QByteArray staffFile = "Number,Name\nE1,Ann\nE2,Bob\nE1,Ann again\n,Nobody\n";

// A start screen that shows nothing of the staff, and the clock with the picker of who stamps.
struct ClockApp
{
    KScreenPtr home = screen(u"Home"_qs);
    KScreenPtr clock = screen(u"Clock"_qs);
    std::shared_ptr<KPicker> who = place<KPicker>(clock, u"Who"_qs, QStringList(), u"Who"_qs);
    KelvasterProjectPtr app = project(u"Clock"_qs, {home, clock});

    ClockApp()
    {
        DatabaseTable staff = table(u"Staff"_qs, {u"Number"_qs, u"Name"_qs}, TableSource::Kind::file);
        staff.source.fileName = u"staff.csv"_qs;
        app->schema.tables = {staff};
        who->optionsTable = u"Staff"_qs;
        who->optionsColumn = u"Number"_qs;
    }
};

QString optionsJson(const QStringList& options)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{QJsonArray::fromStringList(options)}).toJson(QJsonDocument::Compact));
}

// The driver: a model of the database and the clock's state, as the app's model holds them, which
// prints the picker's options, runs what the clock's view runs as it shows, and prints them again.
QString clockDriver(const SwiftGenerator& analysis, const ClockApp& design, const QStringList& task)
{
    QString text = uR"swift(import Foundation

@MainActor
final class AppModel {
    let database = Database()
    var ROUTE = STATE()
}

func json(_ value: [String]) -> String {
    String(data: try! JSONSerialization.data(withJSONObject: [value], options: [.withoutEscapingSlashes]),
           encoding: .utf8)!
}

@MainActor
func show() async {
    let model = AppModel()
    print(json(model.OPTIONS))
TASK    print(json(model.OPTIONS))
}

await show()
)swift"_qs;
    // The body of the view's `.task { … }`, as it stands.
    QString body;
    for (const QString& line : task.mid(1, task.size() - 2)) body += u"    "_qs + line.trimmed() + u'\n';
    text.replace(u"TASK"_qs, body);
    text.replace(u"ROUTE"_qs, analysis.route(*design.clock));
    text.replace(u"STATE"_qs, analysis.screenBaseOf(*design.clock) + u"State"_qs);
    text.replace(u"OPTIONS"_qs, analysis.optionsProperty(*design.who, *design.clock, false));
    return text;
}

TEST(PickerOptionsRun, APickerOverADataFileHasItsOptionsAsItsScreenShowsInThePreviewAndTheExport)
{
    const ClockApp design;

    // The preview: the same file in the project's data folder; nothing reads it before the clock shows.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"data"_qs));
    {
        QFile data(folder.filePath(u"data/staff.csv"_qs));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write(staffFile);
    }
    const auto runtime = playing(design.app, design.home->id);
    runtime->setProjectURL(folder.path());
    const QString before = optionsJson(runtime->pickerOptions(*design.who));
    test::finish(runtime->openScreen(design.clock->id, design.app));
    const QString shown = optionsJson(runtime->pickerOptions(*design.who));
    EXPECT_EQ(before, uR"([[]])"_qs);
    EXPECT_EQ(shown, uR"([["E1","E2"]])"_qs);

    // The view's task reads the table first; the screen has no handler of its own.
    const SwiftGenerator analysis(*design.app);
    const QStringList task = swiftgen::screenTask(analysis, *design.clock);
    ASSERT_EQ(task.size(), 3) << task.join(u'\n').toStdString();
    EXPECT_EQ(task.at(1).trimmed(), u"await model.database.load"_qs + analysis.tableSuffix(u"Staff"_qs) + u"()"_qs);

    if (!test::swiftCompilerFound()) GTEST_SKIP() << test::swiftCompilerAbsence().toStdString();

    // The export: the Database and its reader, the clock's state and the options it reads, the
    // driver, and the file beside the program, where the app's bundle keeps it.
    QTemporaryDir build;
    const QList<GeneratedFile> files = swiftgen::files(analysis);
    const auto write = [&](const QString& name, const QString& contents) {
        QFile out(build.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << name.toStdString();
        out.write(contents.toUtf8());
    };
    for (const QString& name : {u"Database.swift"_qs, u"BulkRows.swift"_qs}) {
        ASSERT_FALSE(contentsOf(files, name).isEmpty()) << "the export holds no " << name.toStdString();
        write(name, contentsOf(files, name));
    }
    if (const QString tracked = contentsOf(files, u"Tracked.swift"_qs); !tracked.isEmpty())
        write(u"Tracked.swift"_qs, tracked);
    write(u"ClockState.swift"_qs, u"import Foundation\n\n"_qs + swiftgen::screenState(analysis, *design.clock).join(u'\n') +
                                      u"\n\n"_qs + swiftgen::databaseOptions(analysis, *design.clock).join(u'\n'));
    write(u"main.swift"_qs, clockDriver(analysis, design, task));
    const test::SwiftProgram program = test::buildSwiftProgram(build.path(), u"Clock"_qs);
    ASSERT_TRUE(program.faults.isEmpty()) << program.faults.join(u'\n').toStdString();
    {
        QFile data(build.filePath(u"staff.csv"_qs));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write(staffFile);
    }
    const QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(u"Documents"_qs));
    const test::SwiftProgramRun run = test::runSwiftProgram(program.path, {}, home.path());
    ASSERT_EQ(run.failure, QString());
    EXPECT_EQ(run.output.split(u'\n', Qt::SkipEmptyParts), (QStringList{before, shown}));
}

} // namespace
