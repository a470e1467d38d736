/*
 * Plays one app twice, in the preview's runtime and as a compiled Swift program made from the
 * exported sources, and reports in sentences where the two states part. compareExportedModel has
 * buildProgram compile the model and its driver, then hands scripts of ModelStep to a Comparison.
 * That object performs each step on PreviewSide, sends the same step as a line of JSON to
 * ModelProcess, and lets differences compare the two JSON snapshots. Scripts come from the
 * project's app tests, from a walk over its screens and from the caller, and steps whose handlers
 * would need a phone are left out beforehand. Comparison::start has to come before any play,
 * because it makes the preview's runtime and gives the program its "start" command.
 */
#include "ExportedModel.h"

#include "ExportCheck.h"
#include "ExportedModelDriver.h"
#include "TaskResult.h"

#include "analysis/SwiftGenerator.h"
#include "generator/SwiftEmitters.h"

#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/behaviour/ActionVerb.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/CellText.h"
#include "platform/Clock.h"
#include "preview/AppTestRunner.h"
#include "preview/PreviewDefaults.h"
#include "preview/PreviewRuntime.h"
#include "preview/PreviewStepPerformer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kv::test {

namespace {

// The moment both sides play at: the preview's clock and the exported program's wall clock.
const QDateTime playedAt(QDate(2025, 3, 3), QTime(9, 30), QTimeZone::utc());

QString quoted(const QString& text)
{
    return u"\u201C"_qs + text + u"\u201D"_qs;
}

// Upper case without braces, as in "6F9619FF-8B86-D011-B42D-00C04FC964FF". The text is the target
// in a command and also the key of a control's value in the snapshot. Keys are matched as plain
// strings in differences, so both sides have to spell an id the same way down to its case.
QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// --- Building -------------------------------------------------------------------------------------

struct Program
{
    // Owns the folder that holds the program, its library and its data files. The folder goes when
    // the Program does, so `path` is good for only as long as this object lives.
    std::unique_ptr<QTemporaryDir> folder;
    QString path;
    // Empty exactly when buildProgram got to its end and set `path`; callers look here before they
    // use the path.
    QStringList faults;
};

// Boils a compiler's output down to what a fault can carry: the lines with "error:", trimmed,
// without repeats and at most twenty. Output that has text but no such line, as from a crash or a
// linker, is cut to its first 2000 characters instead, so the fault still says something. Blank
// output gives an empty list.
QStringList compilerErrors(const QString& output)
{
    QStringList errors;
    for (const QString& line : output.split(u'\n'))
        if (line.contains(u"error:"_qs) && !errors.contains(line.trimmed())) errors << line.trimmed();
    if (errors.isEmpty() && !output.trimmed().isEmpty()) errors << output.trimmed().left(2000);
    return errors.mid(0, 20);
}

// What one call of the compiler left: its two output channels as one text, and whether it ended
// normally with exit code 0.
struct Run
{
    QString output;
    bool ok = false;
};

// Blocks until the compiler ends, for at most 15 minutes (900'000 ms). Its temporary files go to
// `scratch`, which buildProgram sets to the program's own folder, so they are removed along with
// it. A compiler that could not be started is reported with the same sentence as one that took too
// long, since the wait fails for both.
Run compile(const QStringList& arguments, const QString& scratch)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_qs, scratch);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(swiftCompilerPath(), arguments);
    if (!process.waitForFinished(900'000)) {
        process.kill();
        // The second wait lets the killed process be collected before the QProcess goes out of
        // scope; destroying one that still runs makes Qt warn and block there.
        process.waitForFinished();
        return {u"the Swift compiler did not finish"_qs, false};
    }
    // The exit code means something only after a normal exit, so a compiler that crashed has to be
    // caught by its exit status.
    return {QString::fromUtf8(process.readAll()),
            process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0};
}

// Works in three stages, each of which returns early with its faults: pick the exported sources
// that hold no views, compile them into a static library, then compile the driver and link it
// against that library. The project decides which files are meant, through the generator's own
// file list, while their text is read from the export folder, so what is tested is what was
// written there.
Program buildProgram(const KelvasterProject& project, const QString& exportFolder)
{
    Program program;
    program.folder = std::make_unique<QTemporaryDir>();
    const QString into = program.folder->path();

    // Two folders fixed when the tests are built. The first gives the modules to import (-I) and
    // the static libraries to link, the second the shared libraries the compiler loads as plugins.
    const QString runnable = QStringLiteral(KV_SWIFT_RUNNABLE);
    const QString interfaces = QStringLiteral(KV_SWIFT_INTERFACES);
    const SwiftGenerator analysis(project);
    const swiftgen::FileList list = swiftgen::fileList(analysis);
    const QString sources = exportFolder + u"/Sources/"_qs;
    // The files that ship, as the export wrote them, but those that only draw.
    QStringList files;
    for (const GeneratedFile& file : list.files) {
        if (!file.path.endsWith(u".swift"_qs) || list.views.contains(file.path)) continue;
        if (!QFileInfo::exists(sources + file.path)) {
            program.faults << u"the export holds no "_qs + file.path;
            continue;
        }
        files << sources + file.path;
    }
    // The loop gathers every absent source before this return, so one run names them all instead
    // of the first alone.
    if (!program.faults.isEmpty()) return program;
    // What the app carries beside its code (the starting rows, the data files) lies beside the
    // program, where Bundle.main finds it.
    for (QDirIterator it(sources, QDir::Files); it.hasNext();) {
        // The iterator is given no Subdirectories flag, so it yields just the files lying directly
        // in Sources. That is why the bare file name is enough for the copy's path.
        const QString file = it.next();
        if (!file.endsWith(u".swift"_qs)) QFile::copy(file, into + u'/' + QFileInfo(file).fileName());
    }
    // The name appears as the module's name, in its .swiftmodule file and in its lib….a file. The
    // driver's compile finds the module by that file name through `-I into`, so the spellings have
    // to stay together. The sources themselves go in unedited: FoundationOnApple is imported for
    // them by a frontend flag, and -enable-testing leaves their internal declarations open to a
    // testable import.
    const QString module = exportedModelModule.toString();
    // Becomes a flat list of flag and path pairs, one pair for each shared library; with no such
    // library it stays empty and the compile goes on without plugins.
    QStringList plugins;
    for (const QFileInfo& plugin : QDir(interfaces).entryInfoList({u"lib*.so"_qs}, QDir::Files))
        plugins << u"-load-plugin-library"_qs << plugin.filePath();
    // Unoptimised: the program plays a few hundred steps, and optimising would cost more than it saves.
    const Run model = compile(QStringList{u"-emit-library"_qs, u"-static"_qs, u"-wmo"_qs, u"-Onone"_qs,
                                          u"-parse-as-library"_qs, u"-enable-testing"_qs, u"-swift-version"_qs, u"5"_qs,
                                          u"-module-name"_qs, module, u"-I"_qs, runnable, u"-Xfrontend"_qs,
                                          u"-import-module"_qs, u"-Xfrontend"_qs, u"FoundationOnApple"_qs,
                                          u"-diagnostic-style"_qs, u"llvm"_qs, u"-emit-module"_qs,
                                          u"-emit-module-path"_qs, into + u'/' + module + u".swiftmodule"_qs,
                                          u"-o"_qs, into + u"/lib"_qs + module + u".a"_qs} +
                                  plugins + files,
                              into);
    if (!model.ok) {
        program.faults << u"the app model does not build: "_qs + compilerErrors(model.output).join(u"; "_qs);
        return program;
    }
    // The file name matters: Swift takes the top-level code of main.swift as the program's entry
    // point. The driver is written only once the model compiles, so a fault in the exported code
    // is not buried under errors of the driver.
    QFile driver(into + u"/main.swift"_qs);
    if (!driver.open(QIODevice::WriteOnly) || driver.write(exportedModelDriver(analysis, playedAt).toUtf8()) < 0) {
        program.faults << u"the driver could not be written"_qs;
        return program;
    }
    // Closing flushes the text to disk; the compiler is another process and reads the file right
    // after this.
    driver.close();
    // Static libraries are normally searched once, in the order given. Between --start-group and
    // --end-group the linker goes round them until nothing more resolves, so libraries that refer
    // to each other, and the app's own, can stand in whatever order the folder lists them.
    QStringList libraries{u"-Xlinker"_qs, u"--start-group"_qs};
    for (const QFileInfo& library : QDir(runnable).entryInfoList({u"lib*.a"_qs}, QDir::Files))
        libraries << u"-Xlinker"_qs << library.filePath();
    libraries << u"-Xlinker"_qs << into + u"/lib"_qs + module + u".a"_qs << u"-Xlinker"_qs << u"--end-group"_qs;
    const Run linked = compile(QStringList{u"-Onone"_qs, u"-swift-version"_qs, u"5"_qs, u"-I"_qs, runnable, u"-I"_qs,
                                           into, u"-diagnostic-style"_qs, u"llvm"_qs, u"-Xlinker"_qs,
                                           u"--export-dynamic"_qs, u"-o"_qs, into + u"/model"_qs,
                                           into + u"/main.swift"_qs} +
                                   libraries,
                               into);
    if (!linked.ok) {
        program.faults << u"the driver does not build: "_qs + compilerErrors(linked.output).join(u"; "_qs);
        return program;
    }
    // Set last, so a path stands for a program that compiled and linked.
    program.path = into + u"/model"_qs;
    // With KV_KEEP_MODELS naming a folder, the program, its driver and what it carries are copied there
    // (under the export's name), to be run by hand.
    if (const QString keep = qEnvironmentVariable("KV_KEEP_MODELS"); !keep.isEmpty()) {
        const QString kept = keep + u'/' + QFileInfo(exportFolder).fileName();
        QDir().mkpath(kept);
        for (const QFileInfo& file : QDir(into).entryInfoList(QDir::Files)) {
            // QFile::copy refuses to overwrite, so the copy left by an earlier run has to go
            // first.
            QFile::remove(kept + u'/' + file.fileName());
            QFile::copy(file.filePath(), kept + u'/' + file.fileName());
        }
    }
    return program;
}

// --- The exported side --------------------------------------------------------------------------

// The program, running: one step written, one answer read.
class ModelProcess
{
public:
    explicit ModelProcess(const QString& program)
    {
        // The folder has to exist before the environment is put together, as three variables name
        // it, and it stays for the life of the process. What the app saves thus lands in a place
        // of this run's own and is still there when a later script begins in the same process.
        home.emplace();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Foundation on Linux takes the home from the user database, not from HOME, unless told by
        // CFFIXED_USER_HOME: the app's Documents and defaults are then this run's own.
        environment.insert(u"HOME"_qs, home->path());
        environment.insert(u"CFFIXED_USER_HOME"_qs, home->path());
        environment.insert(u"TMPDIR"_qs, home->path());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QFileInfo(program).path());
        process.start(program, {});
        // The result is not looked at here. A program that failed to start is no longer in the
        // Running state, so the first call of ask reports it through ended().
        process.waitForStarted(60'000);
    }
    ~ModelProcess()
    {
        // Closing its input gives the program the end of file, after which it has ten seconds to
        // leave by itself before it is killed. The process has to be over before the home folder
        // it writes to is removed.
        process.closeWriteChannel();
        if (!process.waitForFinished(10'000)) {
            process.kill();
            process.waitForFinished();
        }
    }

    // The answer to the step, or why there is none.
    std::expected<QJsonObject, QString> ask(const QStringList& command)
    {
        // One exchange is one line each way: a JSON array of texts out, a JSON object back.
        // Compact JSON holds no line break of its own, and one inside a text is escaped as \n, so
        // the newline added after it ends the command unmistakably. The call blocks, which keeps
        // each answer matched to its step.
        if (process.state() != QProcess::Running) return std::unexpected(ended());
        QJsonArray line;
        for (const QString& part : command) line.append(part);
        process.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        process.waitForBytesWritten(10'000);
        // Data can arrive in pieces, so the wait is repeated until a whole line is there. The five
        // minutes (300'000 ms) count anew for each wait, not for the answer as a whole.
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(300'000)) {
                if (process.state() != QProcess::Running) return std::unexpected(ended());
                return std::unexpected(u"the app model gave no answer within five minutes"_qs);
            }
        }
        const QByteArray answer = process.readLine();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
        // Whatever is not a JSON object, such as a stray line printed by the app's code, is quoted
        // in the fault; taking it for a state would compare against an empty object.
        if (!document.isObject()) return std::unexpected(u"the app model answered “"_qs + QString::fromUtf8(answer).trimmed() + u"”"_qs);
        if (document.object().contains(u"error"_qs))
            return std::unexpected(u"the app model says: "_qs + document.object().value(u"error"_qs).toString());
        return document.object();
    }

private:
    QString ended()
    {
        process.waitForFinished(10'000);
        const QString errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
        // Of a crash's report, the sentence that says why, not the registers and images after it.
        QString why = errors;
        // Takes the whole line around the words. From "start\nModel.swift:5: Fatal error: Index
        // out of range\n0 libswift" it keeps "Model.swift:5: Fatal error: Index out of range": the
        // last line break before the match marks the beginning, and if there is none, -1 + 1 gives
        // the start of the text. A report marked by "*** " instead gives up to three lines from
        // the marker on.
        if (const qsizetype fatal = errors.indexOf(u"Fatal error"_qs); fatal >= 0)
            why = errors.mid(std::max<qsizetype>(0, errors.lastIndexOf(u'\n', fatal) + 1)).section(u'\n', 0, 0);
        else if (const qsizetype crash = errors.indexOf(u"*** "_qs); crash >= 0)
            why = errors.mid(crash).section(u'\n', 0, 2);
        // compareExportedModel looks for the words "the app model stopped" to decide that no
        // further script can be played. Change them in both places or in neither.
        return u"the app model stopped"_qs + (why.isEmpty() ? QString() : u": "_qs + why.left(1500));
    }

    // Declared before the process, so it is destroyed after it, when nothing runs in the folder
    // any more.
    std::optional<QTemporaryDir> home;
    QProcess process;
};

// Four texts in a fixed order: kind, target, text, index. A tap on the third row becomes {"row",
// the list's id, "", "2"}.
QStringList commandOf(const ModelStep& step)
{
    // Looked up by the numeric value of ModelStep::Kind, so the order here has to follow the
    // enumerators. A new kind needs its word at the matching place here and in the list of
    // stepWords.
    static const QStringList kinds{u"open"_qs,   u"tap"_qs,   u"doubleTap"_qs, u"type"_qs,    u"submit"_qs,
                                   u"toggle"_qs, u"pick"_qs,  u"slide"_qs,     u"date"_qs,    u"row"_qs,
                                   u"heading"_qs, u"refresh"_qs, u"back"_qs,   u"confirm"_qs, u"alertSeen"_qs};
    return {kinds.at(qsizetype(step.kind)), idText(step.target), step.text, QString::number(step.index)};
}

// --- The preview's side -------------------------------------------------------------------------

QString shortestNumber(double value)
{
    // Whole values are written without a fraction, so 3.0 gives "3" and 3.5 goes on to the code
    // below. The bound of 1e15 keeps the cast within qint64 and within the whole numbers a double
    // holds exactly.
    if (std::isfinite(value) && value == std::round(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    // to_chars without a precision writes the shortest text that reads back as the same double, so
    // 0.1 gives "0.1" and no tail of digits. 64 characters are ample for that form.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

// Plays the steps on the project itself through PreviewRuntime, and describes the resulting state
// in the JSON shape the exported program answers with.
class PreviewSide
{
public:
    PreviewSide(std::shared_ptr<KelvasterProject> played, const std::optional<QString>& folder, const SwiftGenerator& names)
        : project(std::move(played)), projectFolder(folder), analysis(names)
    {
    }

    // Makes a new runtime with new defaults and a clock fixed at `playedAt`, so a script does not
    // inherit what the one before it left in the preview. Without a start screen the first screen
    // is opened, a fallback compareExportedModel repeats when it looks at what runs at the start.
    // A project without screens gets a runtime in which nothing was started.
    void start()
    {
        PreviewRuntime::Services services;
        services.performer = PreviewStepPerformer::make();
        services.defaults = std::make_shared<MemoryPreviewDefaults>();
        services.clock = std::make_shared<FixedClock>(playedAt);
        runtime = PreviewRuntime::make(std::move(services));
        runtimes.append(runtime);
        runtime->setProjectURL(projectFolder);
        std::optional<QUuid> start = project->startScreenID;
        if (!start && !project->screens.isEmpty()) start = project->screens.first()->id;
        if (start) finish(runtime->start(project, *start));
    }

    void perform(const ModelStep& step)
    {
        act(step);
        // What the step set going goes on beside it (a tap's handler, a sort or a load of a big table
        // on a worker thread): the step is over once that has come back.
        QElapsedTimer clock;
        clock.start();
        // The loop turns the event loop because results from worker threads are delivered there;
        // merely sleeping would wait in vain. After two minutes (120'000 ms) it gives up, and the
        // comparison takes the state as it then is.
        while ((runtime->tapsRunning() || !runtime->sorting().isEmpty() || !runtime->loading().isEmpty()) &&
               clock.elapsed() < 120'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    // Translates a step into calls on the runtime. For the kinds that set a value, pick a row or
    // fire a list's event, the target has to name an object of the project of the fitting kind,
    // since `control` is dereferenced and cast without a check. Back, confirm and alertSeen use no
    // target.
    void act(const ModelStep& step)
    {
        PreviewRuntime& rt = *runtime;
        const KelvasterObjectPtr control = project->object(step.target);
        const std::shared_ptr<KScreen> screen = control ? screenOf(*control) : nullptr;
        using Kind = ModelStep::Kind;
        switch (step.kind) {
        case Kind::open: {
            const auto shown = project->screen(step.target);
            if (!shown) return;
            // The preview decides here between a sheet and a pushed screen. The exported side is
            // told by the text "sheet", which Comparison::play sets from the same isShownAsSheet,
            // so both have to keep asking that one function.
            if (AppTestRunner::isShownAsSheet(*project, *shown)) {
                rt.setModalScreenID(shown->id);
                finish(rt.screenOpened(shown));
            } else {
                finish(rt.openScreen(shown->id, project));
            }
            return;
        }
        case Kind::tap:
        case Kind::doubleTap:
            if (!control) return;
            // Tab items take another way than buttons: the runtime selects a tab by its place in
            // the bar, which tapTab finds.
            if (control->kind() == ObjectKind::tabItem) {
                tapTab(*control);
                if (step.kind == Kind::doubleTap) tapTab(*control);
                return;
            }
            rt.tap(control, screen);
            if (step.kind == Kind::doubleTap) rt.tap(control, screen);
            return;
        // From here to the row case the new value is stored first and the event fired after it,
        // because the handler reads the control's value. In the other order it would work with the
        // old one.
        case Kind::type:
            // As the canvas keeps what a person types.
            rt.setTextValue(static_cast<const KTextField&>(*control).storedText(step.text), *control);
            finish(rt.fire(ActionTrigger::textChanged, control, screen));
            return;
        case Kind::submit:
            finish(rt.fire(ActionTrigger::editingEnded, control, screen));
            return;
        case Kind::toggle:
            rt.setBoolValue(step.text == u"on"_qs, *control);
            finish(rt.fire(ActionTrigger::valueChanged, control, screen));
            return;
        case Kind::pick:
            rt.setIndexValue(step.index, *control);
            finish(rt.fire(ActionTrigger::valueChanged, control, screen));
            return;
        case Kind::slide:
            rt.setNumberValue(step.text.toDouble(), *control);
            finish(rt.fire(ActionTrigger::valueChanged, control, screen));
            return;
        case Kind::date: {
            const auto& picker = static_cast<const KDatePicker&>(*control);
            rt.setDateValue(dateOf(step.text, picker.mode, rt.dateValue(picker)), picker);
            finish(rt.fire(ActionTrigger::valueChanged, control, screen));
            return;
        }
        case Kind::row:
            rt.selectRow(*control, step.index);
            finish(rt.fire(ActionTrigger::rowSelected, control, screen, step.index));
            return;
        case Kind::heading:
            finish(rt.fire(ActionTrigger::headerTapped, control, screen, step.index));
            return;
        case Kind::refresh:
            finish(rt.fire(ActionTrigger::pulledToRefresh, control, screen));
            return;
        case Kind::back:
            // A sheet lies over the stack, so going back closes it first; the stack is popped only
            // when no sheet is up.
            if (rt.modalScreenID()) finish(rt.dismissModal(project));
            else finish(rt.goBack(project));
            return;
        case Kind::confirm:
            finish(rt.confirm());
            return;
        case Kind::alertSeen:
            rt.dismissAlert();
            return;
        }
    }

public:
    // The state as five parts: the tables' rows, the alerts, the stacked screens, the sheet and
    // the controls' values. Cells follow the order of the table's columns and screens are given by
    // the generator's route names, to match what the program answers. The runtime has to have been
    // started.
    QJsonObject snapshot() const
    {
        const PreviewRuntime& rt = *runtime;
        QJsonObject tables;
        for (const DatabaseTable& table : project->schema.tables) {
            QJsonArray rows;
            for (const Record& record : rt.database().value(table.name)) {
                QJsonArray cells;
                for (const auto& column : table.columns) cells.append(record.value(column.name));
                rows.append(cells);
            }
            tables.insert(table.name, rows);
        }
        QJsonArray alerts;
        // The alert on show comes first and those waiting behind it follow in their order, so a
        // difference in order counts as one in content.
        if (rt.alertMessage()) {
            alerts.append(*rt.alertMessage());
            for (const QString& waiting : rt.alertsWaiting()) alerts.append(waiting);
        }
        QJsonArray stack;
        for (const QUuid& id : rt.navigationStack())
            if (const auto shown = project->screen(id)) stack.append(analysis.route(*shown));
        const auto sheet = project->screen(rt.modalScreenID());
        QJsonObject values;
        for (const auto& screen : project->screens)
            for (const auto& control : screen->allObjects()) addValues(values, *control);
        return QJsonObject{{u"tables"_qs, tables},
                           {u"alerts"_qs, alerts},
                           {u"stack"_qs, stack},
                           {u"sheet"_qs, sheet ? analysis.route(*sheet) : QString()},
                           {u"values"_qs, values}};
    }

    // Null until start() is called, and replaced by each later start().
    std::shared_ptr<PreviewRuntime> runtime;
    std::shared_ptr<KelvasterProject> project;
    // Every play started, held weakly: work a play set going that outlives its steps keeps it.
    QList<std::weak_ptr<PreviewRuntime>> runtimes;

private:
    std::shared_ptr<KScreen> screenOf(const KelvasterObject& control) const
    {
        for (const auto& screen : project->screens)
            if (screen->object(control.id)) return screen;
        return nullptr;
    }

    // Only the bar of the project's tab holder is searched; an item that is not in it does
    // nothing. The screen passed along is the one on show, or the holder while the runtime names
    // none.
    void tapTab(const KelvasterObject& item)
    {
        const KScreenPtr holder = swiftgen::tabHolder(*project);
        if (!holder) return;
        const auto& items = holder->tabBar->items;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items.at(i)->id == item.id) {
                const auto shown = project->screen(runtime->currentScreenID());
                finish(runtime->selectTab(i, holder->tabBar, shown ? shown : holder, project));
            }
    }

    // Puts the typed words over the value the picker held, so the part not named stays. With
    // 2025-03-03 09:30 before, "14:30" in time mode gives 2025-03-03 14:30, and "2025-03-14" in
    // date mode gives 2025-03-14 09:30. In the mode with both, the first word is the day and the
    // second the time. The result is in UTC, as `playedAt` is.
    static QDateTime dateOf(const QString& text, KDatePicker::Mode mode, const QDateTime& before)
    {
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        QDate day = before.date();
        QTime time = before.time();
        if (mode != KDatePicker::Mode::time && !words.isEmpty()) day = QDate::fromString(words.first(), Qt::ISODate);
        const QString clock = mode == KDatePicker::Mode::time ? words.value(0) : words.value(1);
        if (mode != KDatePicker::Mode::date && !clock.isEmpty()) time = QTime::fromString(clock, u"HH:mm"_qs);
        return QDateTime(day, time, QTimeZone::utc());
    }

    // Writes a control's value as text under its id, with extra keys such as "…#selection" or
    // "…#enabled" for its further state. The keys have to be the ones the exported program uses,
    // since differences reports a key found on one side alone. That is why labels and the enabled
    // and visible states are added just where the generator's sets list the control.
    void addValues(QJsonObject& values, const KelvasterObject& control) const
    {
        const PreviewRuntime& rt = *runtime;
        const QString id = idText(control.id);
        switch (control.kind()) {
        case ObjectKind::textField:
        case ObjectKind::textArea: {
            // A field of a number, an amount or a date keeps what is typed as the column stores it in
            // the exported app; the preview keeps the typing, which means the same.
            const auto& field = static_cast<const KTextField&>(control);
            const QString text = rt.textValue(field);
            // A text the column's type cannot take is kept as it was typed, as canonicalText then
            // gives nothing. Text areas and plain text fields skip the conversion altogether.
            values.insert(id, control.kind() == ObjectKind::textField && field.type != ColumnType::text
                                  ? canonicalText(field.type, text, field.scale).value_or(text)
                                  : text);
            break;
        }
        case ObjectKind::switchControl:
            values.insert(id, rt.boolValue(static_cast<const KSwitch&>(control)) ? u"on"_qs : u"off"_qs);
            break;
        case ObjectKind::slider:
            values.insert(id, shortestNumber(rt.numberValue(static_cast<const KSlider&>(control))));
            break;
        case ObjectKind::picker:
            // The runtime's map answers for a picker it holds an index for; otherwise the index
            // set in the project counts. The date picker below falls back in the same manner.
            values.insert(id, QString::number(
                                  rt.indexValues().value(control.id, static_cast<const KPicker&>(control).selectedIndex)));
            break;
        case ObjectKind::datePicker: {
            const auto shown = rt.pickerText().constFind(control.id);
            values.insert(id, shown != rt.pickerText().constEnd() ? *shown
                                                                   : static_cast<const KDatePicker&>(control).valueText());
            break;
        }
        case ObjectKind::label:
            if (analysis.writtenLabels.contains(control.id))
                values.insert(id, rt.labelText(static_cast<const KLabel&>(control)));
            break;
        case ObjectKind::listBox: {
            const auto& list = static_cast<const KListBox&>(control);
            const auto table = project->schema.table(list.boundTable);
            QJsonArray rows;
            for (QStringList cells : rt.rows(list)) {
                // The preview fills a row out to the list's headings; what lies past the table's
                // columns is the row's only where it holds something.
                if (table)
                    while (cells.size() > table->columns.size() && cells.last().isEmpty()) cells.removeLast();
                // A short row is filled up to the table's width. With three columns, {"a"} becomes
                // {"a", "", ""} and {"a", "b", "c", ""} loses its last cell, while {"a", "b", "c",
                // "x"} keeps all four. Both loops leave the rows alone when the list is bound to
                // no table.
                if (table)
                    while (cells.size() < table->columns.size()) cells.append(QString());
                rows.append(QJsonArray::fromStringList(cells));
            }
            // The rows go in as one compact JSON text, not as an array, so a list's value is a
            // string like the other values; differences parses it again to name the row that
            // differs.
            values.insert(id, QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
            const auto selected = rt.selectedRows().constFind(control.id);
            // No selection is an empty text, whether the map has no entry for the list or holds a
            // negative row.
            values.insert(id + u"#selection"_qs,
                          selected != rt.selectedRows().constEnd() && *selected >= 0 ? QString::number(*selected) : QString());
            break;
        }
        default:
            break;
        }
        if (analysis.toggledEnabled.contains(control.id))
            values.insert(id + u"#enabled"_qs, rt.isEnabled(control) ? u"yes"_qs : u"no"_qs);
        if (analysis.toggledVisible.contains(control.id))
            values.insert(id + u"#visible"_qs, rt.isVisible(control) ? u"yes"_qs : u"no"_qs);
    }

    std::optional<QString> projectFolder;
    const SwiftGenerator& analysis;
};

// --- Comparing ------------------------------------------------------------------------------------

QString compact(const QJsonValue& value)
{
    // Texts are put in quotation marks so that an empty one still shows, as “”, and can be told
    // from "nothing", which stands for a value that is not there at all.
    if (value.isString()) return quoted(value.toString());
    if (value.isArray()) return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject()) return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isUndefined()) return u"nothing"_qs;
    return value.toVariant().toString();
}

// The control a value's key names, in words: its screen and its name.
QString controlWords(const KelvasterProject& project, const QString& key)
{
    // A key such as "6F96…#enabled" is split at the "#" and becomes "Orders · Save (enabled)". A
    // key whose id no screen holds is given back as it is.
    const QString id = key.section(u'#', 0, 0);
    const QString part = key.section(u'#', 1);
    for (const auto& screen : project.screens)
        if (const auto control = screen->object(QUuid::fromString(id)))
            return screen->name + u" · "_qs + control->name + (part.isEmpty() ? QString() : u" ("_qs + part + u')');
    return key;
}

// Where a list of rows first differs, in words.
QString rowsDifference(const QJsonArray& preview, const QJsonArray& exported)
{
    // Runs to the longer of the two lists. QJsonArray::at gives an undefined value past the end,
    // so with two rows against three the answer reads "row 3 is nothing in the preview and … in
    // the export (2 rows against 3)". Rows are counted from 1 in the sentence.
    for (qsizetype i = 0; i < std::max(preview.size(), exported.size()); ++i)
        if (preview.at(i) != exported.at(i))
            return u"row "_qs + QString::number(i + 1) + u" is "_qs + compact(preview.at(i)) + u" in the preview and "_qs +
                   compact(exported.at(i)) + u" in the export ("_qs + QString::number(preview.size()) + u" rows against "_qs +
                   QString::number(exported.size()) + u')';
    return {};
}

// One sentence for each part that differs; an empty list means the two sides agree. Both objects
// need the shape of PreviewSide::snapshot, with the tables keyed by name, which
// Comparison::compare sees to for the program's answer.
QStringList differences(const KelvasterProject& project, const QJsonObject& preview, const QJsonObject& exported)
{
    QStringList found;
    const QJsonObject previewTables = preview.value(u"tables"_qs).toObject();
    const QJsonObject exportedTables = exported.value(u"tables"_qs).toObject();
    for (const QString& table : previewTables.keys())
        if (previewTables.value(table) != exportedTables.value(table))
            found << u"the table "_qs + table + u": "_qs +
                         rowsDifference(previewTables.value(table).toArray(), exportedTables.value(table).toArray());
    for (const QString& part : {u"alerts"_qs, u"stack"_qs, u"sheet"_qs})
        if (preview.value(part) != exported.value(part))
            found << (part == u"alerts"_qs ? u"the alerts: "_qs : part == u"stack"_qs ? u"the screens stacked: "_qs : u"the sheet: "_qs) +
                         compact(preview.value(part)) + u" in the preview, "_qs + compact(exported.value(part)) + u" in the export"_qs;
    const QJsonObject previewValues = preview.value(u"values"_qs).toObject();
    const QJsonObject exportedValues = exported.value(u"values"_qs).toObject();
    for (const QString& key : previewValues.keys()) {
        const QJsonValue a = previewValues.value(key);
        const QJsonValue b = exportedValues.value(key);
        if (a == b) continue;
        QString said = controlWords(project, key) + u": "_qs;
        const auto rows = [](const QJsonValue& v) { return QJsonDocument::fromJson(v.toString().toUtf8()).array(); };
        // A value without "#" that starts with "[" on both sides is taken for a list's rows and
        // parsed again, so the sentence names the first row that differs and not two whole lists.
        if (!key.contains(u'#') && a.toString().startsWith(u'[') && b.toString().startsWith(u'['))
            said += rowsDifference(rows(a), rows(b));
        else
            said += compact(a) + u" in the preview, "_qs + compact(b) + u" in the export"_qs;
        found << said;
    }
    // The loop before this one went by the preview's keys, so a value that just the export holds
    // would go unnoticed without this second pass.
    for (const QString& key : exportedValues.keys())
        if (!previewValues.contains(key)) found << controlWords(project, key) + u": the preview holds no such value"_qs;
    return found;
}

// --- What is left to the phone --------------------------------------------------------------------

// A step of the verb asks what the tests cannot play alike on both sides: the camera, the
// microphone, the phone's position and maps, reminders that ring later, an NFC tag, the 3D model
// board, the on-device language services, the network, which the tests do not reach, and a picture
// drawn of a board, since nothing is drawn here. Read off the verb table: the capability the verb
// needs, its group, and whether it reaches places or works on a model.
bool needsThePhone(ActionVerb verb)
{
    if (verb == ActionVerb::fetchURL || verb == ActionVerb::shareImage) return true;
    using Kind = AppCapability::Kind;
    // A capability other than these five does not hold a verb back by itself; such a verb still
    // goes through the tests of the last line.
    if (const auto capability = neededCapability(verb))
        if (*capability == Kind::camera || *capability == Kind::microphone || *capability == Kind::location ||
            *capability == Kind::notifications || *capability == Kind::nfc)
            return true;
    return groupOf(verb) == ActionVerbGroup::intelligence || reachesPlaces(verb) || worksOnModel(verb);
}

// The first step of the list (in a branch, a choice or a module it calls included) that needs the
// phone, named by its verb; none when every step plays here.
std::optional<QString> phoneStep(const KelvasterProject& project, const QList<ActionRulePtr>& steps, int depth = 0)
{
    // Ends the search in modules that call themselves or each other. Each branch and each module
    // call adds one to the depth, so steps nested deeper than twelve levels count as not needing
    // the phone.
    if (depth > 12) return std::nullopt;
    for (const ActionRulePtr& step : steps) {
        if (needsThePhone(step->verb)) return title(step->verb);
        for (const auto* inner : {&step->thenSteps, &step->elseSteps})
            if (auto found = phoneStep(project, *inner, depth + 1)) return found;
        if (step->verb == ActionVerb::callModule)
            if (const auto module = project.module(step->moduleID))
                if (auto found = phoneStep(project, module->steps, depth + 1)) return found;
    }
    return std::nullopt;
}

std::optional<QString> handlerPhoneStep(const KelvasterProject& project, const KelvasterObject& object, ActionTrigger trigger)
{
    const auto handler = object.handler(trigger);
    return handler ? phoneStep(project, handler->steps) : std::nullopt;
}

// What a screen runs as it comes up: its own Opening and Appears and each field's Appears.
std::optional<QString> screenPhoneStep(const KelvasterProject& project, const KScreen& screen)
{
    // Disappears is looked at as well, so a screen whose handler for leaving it asks the phone is
    // not brought up in the first place.
    for (const ActionTrigger trigger : {ActionTrigger::opening, ActionTrigger::appears, ActionTrigger::disappears})
        if (auto found = handlerPhoneStep(project, screen, trigger)) return found;
    if (screen.scrollForm)
        for (const auto& field : screen.scrollForm->fields)
            if (auto found = handlerPhoneStep(project, *field, ActionTrigger::appears)) return found;
    return std::nullopt;
}

// The handler a step fires on its control, with the screens it opens: left to the phone when any of
// them asks the phone.
std::optional<QString> stepPhoneStep(const KelvasterProject& project, const ModelStep& step)
{
    // Decides by the events a kind of step can fire. Open, back, confirm and alertSeen give none
    // here, so a caller about to open a screen has to ask screenPhoneStep as well, as playAppTest
    // does.
    const auto object = project.object(step.target);
    if (!object) return std::nullopt;
    using Kind = ModelStep::Kind;
    QList<ActionTrigger> triggers;
    switch (step.kind) {
    case Kind::tap:
    // A tap stands for two events, one of buttons and one of tab items; whichever the object has
    // no handler for is passed over below.
    case Kind::doubleTap:
        triggers = {ActionTrigger::tapped, ActionTrigger::tabSelected};
        break;
    case Kind::type:
        triggers = {ActionTrigger::textChanged};
        break;
    case Kind::submit:
        triggers = {ActionTrigger::editingEnded};
        break;
    case Kind::toggle:
    case Kind::pick:
    case Kind::slide:
    case Kind::date:
        triggers = {ActionTrigger::valueChanged};
        break;
    case Kind::row:
        triggers = {ActionTrigger::rowSelected};
        break;
    case Kind::heading:
        triggers = {ActionTrigger::headerTapped};
        break;
    case Kind::refresh:
        triggers = {ActionTrigger::pulledToRefresh};
        break;
    default:
        return std::nullopt;
    }
    for (const ActionTrigger trigger : triggers) {
        const auto handler = object->handler(trigger);
        if (!handler) continue;
        if (auto found = phoneStep(project, handler->steps)) return found;
        // The screens the handler opens come up and run their own handlers too.
        std::function<std::optional<QString>(const QList<ActionRulePtr>&, int)> opened =
            [&](const QList<ActionRulePtr>& steps, int depth) -> std::optional<QString> {
            if (depth > 12) return std::nullopt;
            for (const auto& each : steps) {
                // phoneStep looks at the verbs themselves, not at the screens they lead to, so the
                // steps are walked a second time for their targets. The search stops at the
                // handlers of the screens opened: what those handlers open in turn is not
                // followed. The depth is bounded as in phoneStep.
                if (opensScreen(each->verb) || each->verb == ActionVerb::goToTab)
                    if (const auto screen = project.screen(each->targetObjectID))
                        if (auto found = screenPhoneStep(project, *screen)) return found;
                for (const auto* inner : {&each->thenSteps, &each->elseSteps})
                    if (auto found = opened(*inner, depth + 1)) return found;
                if (each->verb == ActionVerb::callModule)
                    if (const auto module = project.module(each->moduleID))
                        if (auto found = opened(module->steps, depth + 1)) return found;
            }
            return std::nullopt;
        };
        if (auto found = opened(handler->steps, 0)) return found;
    }
    // A tab item leads to its linked screen even without a handler of its own, so that screen's
    // handlers are looked at too.
    if (object->kind() == ObjectKind::tabItem)
        if (const auto item = std::static_pointer_cast<KTabItem>(object); item->linkedScreenID)
            if (const auto screen = project.screen(item->linkedScreenID)) return screenPhoneStep(project, *screen);
    return std::nullopt;
}

// --- Scripts --------------------------------------------------------------------------------------

QString stepWords(const KelvasterProject& project, const ModelStep& step)
{
    // In the order of ModelStep::Kind, like the words in commandOf.
    static const QStringList verbs{u"open"_qs,  u"tap"_qs,     u"tap twice"_qs, u"type"_qs, u"press return in"_qs,
                                   u"turn"_qs,  u"pick"_qs,    u"slide"_qs,     u"set"_qs,  u"tap row"_qs,
                                   u"tap heading"_qs, u"pull down"_qs, u"go back"_qs, u"answer yes"_qs, u"close the alert"_qs};
    QString words = verbs.at(qsizetype(step.kind));
    if (const auto screen = project.screen(step.target)) words += u' ' + screen->name;
    else if (const auto control = project.object(step.target)) words += u' ' + control->name;
    // Indices count from 0 in a step and from 1 in words: a pick with index 1 on a picker named
    // Size reads "pick Size 2".
    if (step.kind == ModelStep::Kind::row || step.kind == ModelStep::Kind::heading || step.kind == ModelStep::Kind::pick)
        words += u' ' + QString::number(step.index + 1);
    // The text of an open step is left out because it is no typed text but the mark "sheet" that
    // Comparison::play puts there.
    if (!step.text.isEmpty() && step.kind != ModelStep::Kind::open) words += u' ' + quoted(step.text);
    return words;
}

// A text a person would type into a field of the type.
QString typicalText(ColumnType type)
{
    // The date differs from the day of `playedAt`, so typing it changes a field that shows the
    // current day. The name in the default case is known to `changing` too, which swaps it for
    // another when the field already holds it.
    switch (type) {
    case ColumnType::integer:
        return u"12"_qs;
    case ColumnType::decimal:
        return u"3.5"_qs;
    case ColumnType::amount:
        return u"12.50"_qs;
    case ColumnType::date:
        return u"2025-03-14"_qs;
    case ColumnType::time:
        return u"09:45"_qs;
    case ColumnType::boolean:
        return u"yes"_qs;
    default:
        return u"Anna Berg"_qs;
    }
}

// The steps that fire the control's events with typical values; none for a control without any.
QList<ModelStep> controlSteps(const KelvasterObject& control, const KScreenPtr& holder)
{
    using Kind = ModelStep::Kind;
    const auto make = [&](Kind kind, QString text = {}, qint64 index = 0) {
        return ModelStep{kind, control.id, std::move(text), index, {}};
    };
    // A handler without steps counts as none, so no step is spent on an event that would do
    // nothing.
    const auto handles = [&](ActionTrigger trigger) {
        const auto handler = control.handler(trigger);
        return handler && !handler->steps.isEmpty();
    };
    switch (control.kind()) {
    case ObjectKind::button:
    case ObjectKind::barButton:
        // Two taps in one step: `act` calls the runtime's tap twice with no wait between, so the
        // second meets whatever the first has set going. A single tap would leave that case
        // unplayed.
        return {make(Kind::doubleTap)};
    case ObjectKind::tabItem:
        // Only items of the holder's bar are tapped, the same bar in which tapTab looks them up.
        if (holder && std::ranges::any_of(holder->tabBar->items, [&](const auto& item) { return item->id == control.id; }))
            return {make(Kind::tap)};
        return {};
    case ObjectKind::textField:
    case ObjectKind::textArea: {
        const auto& field = static_cast<const KTextField&>(control);
        QList<ModelStep> steps{make(Kind::type, typicalText(field.type))};
        if (handles(ActionTrigger::editingEnded)) steps.append(make(Kind::submit));
        return steps;
    }
    case ObjectKind::switchControl:
        return {make(Kind::toggle, static_cast<const KSwitch&>(control).value ? u"off"_qs : u"on"_qs)};
    case ObjectKind::slider: {
        const auto& slider = static_cast<const KSlider&>(control);
        // Aims at the middle of the range, rounded down to a whole number of steps so that the
        // value is one the slider can take. From 0 to 100 in steps of 10 it is 5 steps, hence 50;
        // from 0 to 5 in steps of 1 it is floor(2.5) = 2. A step of 0 gives the minimum and avoids
        // the division.
        const double steps = slider.step > 0 ? std::floor((slider.maximum - slider.minimum) / slider.step / 2) : 0;
        return {make(Kind::slide, shortestNumber(slider.minimum + steps * slider.step))};
    }
    case ObjectKind::picker:
        return {make(Kind::pick, {}, 1)};
    case ObjectKind::datePicker: {
        // Looked up by the picker's mode, so the order has to follow the enumerators. The texts
        // have the form PreviewSide::dateOf reads, and `changing` replaces these very dates and
        // times.
        static const QStringList typical{u"2025-03-14"_qs, u"14:30"_qs, u"2025-03-14 14:30"_qs};
        return {make(Kind::date, typical.at(qsizetype(static_cast<const KDatePicker&>(control).mode)))};
    }
    case ObjectKind::listBox: {
        const auto& list = static_cast<const KListBox&>(control);
        QList<ModelStep> steps{make(Kind::row, {}, 0)};
        if (list.showsHeader || handles(ActionTrigger::headerTapped)) steps.append(make(Kind::heading, {}, 0));
        if (handles(ActionTrigger::pulledToRefresh)) steps.append(make(Kind::refresh));
        return steps;
    }
    case ObjectKind::photoGrid:
        // A tile is picked as a list's row is.
        return {make(Kind::row, {}, 0)};
    default:
        return {};
    }
}

// The comparison of one app: its program running, the preview beside it.
class Comparison
{
public:
    Comparison(std::shared_ptr<KelvasterProject> played, const std::optional<QString>& folder, const QString& program)
        : project(played), analysis(*played), preview(played, folder, analysis), model(program)
    {
    }

    // Starts both sides; a fault when the exported side does not start.
    std::optional<QString> start()
    {
        // The preview gets a new runtime, while the exported program stays the same process and is
        // sent the command "start", in the four parts commandOf gives to other steps. The states
        // are compared at once, so a difference at the start is reported before a step is played.
        // The start is not counted in `steps`.
        QElapsedTimer t;
        t.start();
        preview.start();
        previewTime += t.elapsed();
        return compare({u"start"_qs, QString(), QString(), u"0"_qs}, u"the start"_qs);
    }

    // Plays the step on both sides and compares them; the fault when they differ.
    std::optional<QString> play(ModelStep step)
    {
        // A screen shown as a sheet comes up as one on both sides.
        if (step.kind == ModelStep::Kind::open)
            if (const auto screen = project->screen(step.target))
                step.text = AppTestRunner::isShownAsSheet(*project, *screen) ? u"sheet"_qs : QString();
        QElapsedTimer t;
        t.start();
        preview.perform(step);
        previewTime += t.elapsed();
        // Counts what was played, including the steps playScript adds to reach a screen or close
        // an alert. Steps that are passed over do not come this far.
        ++steps;
        return compare(commandOf(step), step.said.isEmpty() ? stepWords(*project, step) : step.said);
    }

    // The exported model's answer to the last step.
    const std::optional<QJsonObject>& lastAnswer() const { return last; }

    std::shared_ptr<KelvasterProject> project;
    // Has to stay declared before `preview`, which keeps a reference to it: members are built in
    // the order of their declaration and destroyed in the reverse one.
    SwiftGenerator analysis;
    PreviewSide preview;
    qsizetype steps = 0;
    // Milliseconds spent on each side over the life of the object, for the trace; no result
    // depends on them.
    qint64 previewTime = 0;
    qint64 modelTime = 0;

private:
    std::optional<QString> compare(const QStringList& command, const QString& said)
    {
        // Cleared first, so a step the program gives no answer to leaves no older answer behind in
        // lastAnswer. An answer that differs from the preview is kept.
        last.reset();
        QElapsedTimer t;
        t.start();
        const auto answer = model.ask(command);
        modelTime += t.elapsed();
        if (!answer) return said + u": "_qs + answer.error();
        // The program answers the tables in the project's order; they are compared by name.
        QJsonObject answered = *answer;
        const QJsonArray tableRows = answered.value(u"tables"_qs).toArray();
        QJsonObject tables;
        // Row lists are matched to the project's tables by position. If the answer holds fewer
        // lists than the project has tables, the rest stay without an entry and come out as
        // differences.
        for (qsizetype i = 0; i < std::min(tableRows.size(), project->schema.tables.size()); ++i)
            tables.insert(project->schema.tables.at(i).name, tableRows.at(i));
        answered.insert(u"tables"_qs, tables);
        last = answered;
        const QStringList found = differences(*project, preview.snapshot(), answered);
        if (qEnvironmentVariableIsSet("KV_MODEL_TRACE"))
            std::fprintf(stderr, "TRACE %s | notice %s | %s\n", qPrintable(said), qPrintable(preview.runtime->notice().value_or(QString())), qPrintable(found.join(u"; "_qs).left(300)));
        if (found.isEmpty()) return std::nullopt;
        return u"after “"_qs + said + u"” the preview and the export differ: "_qs + found.join(u"; "_qs);
    }

    ModelProcess model;
    std::optional<QJsonObject> last;
};

// The screen the preview shows now.
KScreenPtr shownScreen(const PreviewSide& preview)
{
    return preview.project->screen(preview.runtime->currentScreenID());
}

// Null for a control that no screen holds; playScript then plays its step wherever the app happens
// to be.
KScreenPtr screenHolding(const KelvasterProject& project, const QUuid& control)
{
    for (const auto& screen : project.screens)
        if (screen->object(control)) return screen;
    return nullptr;
}

// The walk's step with a value the control does not hold already: a control set to the value it
// holds changes nothing, and so runs no handler on a phone. None where there is no other value.
std::optional<ModelStep> changing(Comparison& comparison, ModelStep step)
{
    // Looks at what the preview holds at this moment, so it has to be called right before the step
    // is played. Extra scripts pass through here too: the text of a toggle and the index of a pick
    // are replaced whatever the script said, other kinds only when their value is already in
    // place.
    const PreviewRuntime& rt = *comparison.preview.runtime;
    const auto control = comparison.project->object(step.target);
    if (!control) return step;
    switch (step.kind) {
    case ModelStep::Kind::toggle:
        step.text = rt.boolValue(static_cast<const KSwitch&>(*control)) ? u"off"_qs : u"on"_qs;
        break;
    case ModelStep::Kind::pick: {
        // A picker of one option cannot be changed: it is left as it is.
        const auto& picker = static_cast<const KPicker&>(*control);
        const qsizetype count = rt.pickerOptions(picker).size();
        const qint64 now = rt.indexValues().value(picker.id, picker.selectedIndex);
        // Goes to the next option and round to the first: of three options, 2 leads to (2 + 1) % 3
        // = 0. The clamp brings a stored index outside the options into range first, so 7 is
        // treated as 2 and -1 as 0.
        step.index = count > 0 ? (std::clamp<qint64>(now, 0, count - 1) + 1) % count : 0;
        if (count < 2 || step.index == now) return std::nullopt;
        break;
    }
    case ModelStep::Kind::type:
        // A field that already holds "12" gets "121", while the typical name is swapped for
        // another name.
        if (rt.textValue(static_cast<const KTextField&>(*control)) == step.text)
            step.text = step.text == u"Anna Berg"_qs ? u"Bea Stone"_qs : step.text + u'1';
        break;
    case ModelStep::Kind::slide: {
        const auto& slider = static_cast<const KSlider&>(*control);
        // The minimum is the second choice: a slider from 0 to 100 already at 50 is moved to 0.
        if (shortestNumber(rt.numberValue(slider)) == step.text) step.text = shortestNumber(slider.minimum);
        break;
    }
    case ModelStep::Kind::date: {
        // Both parts are replaced where they occur, so "2025-03-14 14:30" becomes "2025-04-01
        // 08:15" and a text with one part changes in that part. A text with neither stays as it
        // is.
        const auto shown = rt.pickerText().value(control->id, static_cast<const KDatePicker&>(*control).valueText());
        if (shown == step.text) step.text = step.text.replace(u"2025-03-14"_qs, u"2025-04-01"_qs).replace(u"14:30"_qs, u"08:15"_qs);
        break;
    }
    default:
        break;
    }
    return step;
}

// Plays the walk's or an extra script; the first fault.
std::optional<QString> playScript(Comparison& comparison, const ModelScript& script)
{
    // A step that cannot be played is passed over and the script goes on with the next, unlike
    // playAppTest, which ends its test there.
    for (const ModelStep& step : script.steps) {
        // What asks the phone is played on a phone only.
        if (stepPhoneStep(*comparison.project, step)) continue;
        // A control lies on its screen: the walk brings the screen up again when a step took the app
        // elsewhere, as an app test reaches a control.
        if (step.kind != ModelStep::Kind::open && !step.target.isNull())
            if (const auto screen = screenHolding(*comparison.project, step.target)) {
                // Asked before the app is moved, so no sheet is closed and no screen opened for a
                // control that is not going to be reached.
                if (screenPhoneStep(*comparison.project, *screen)) continue;
                // A person closes the sheet on show before going elsewhere.
                if (comparison.preview.runtime->modalScreenID() && *comparison.preview.runtime->modalScreenID() != screen->id)
                    if (auto fault = comparison.play({ModelStep::Kind::back, {}, {}, 0, {}})) return fault;
                const auto shown = shownScreen(comparison.preview);
                if (!shown || shown->id != screen->id)
                    if (auto fault = comparison.play({ModelStep::Kind::open, screen->id, {}, 0, {}})) return fault;
                // Looked at only now that the screen is up, because the handlers that run as it
                // opens may hide, show or disable the control.
                const auto control = comparison.project->object(step.target);
                if (!comparison.preview.runtime->isVisible(*control) || !comparison.preview.runtime->isEnabled(*control))
                    continue;
                // A list's first row is tapped only where the list holds one.
                if (step.kind == ModelStep::Kind::row && control->kind() == ObjectKind::listBox &&
                    comparison.preview.runtime->rows(static_cast<const KListBox&>(*control)).isEmpty())
                    continue;
            }
        // Comes after the screen was opened for the same reason: its handlers may have set the
        // control's value.
        const auto changed = changing(comparison, step);
        if (!changed) continue;
        if (auto fault = comparison.play(*changed)) return fault;
        // A person reads each alert and answers each question before the next step.
        for (int i = 0; i < 8 && comparison.preview.runtime->pendingConfirmation(); ++i)
            if (auto fault = comparison.play({ModelStep::Kind::confirm, {}, {}, 0, {}})) return fault;
        // Questions were answered first, as a confirmed action may bring up an alert. Both loops
        // stop after eight, so an app that answers each closed alert with a new one cannot hold
        // the walk for ever.
        for (int i = 0; i < 8 && comparison.preview.runtime->alertMessage(); ++i)
            if (auto fault = comparison.play({ModelStep::Kind::alertSeen, {}, {}, 0, {}})) return fault;
    }
    return std::nullopt;
}

// Plays an app test: each of its sentence's steps made into steps of the harness as the test runner
// plays it, the control reached on the screen on show first.
std::optional<QString> playAppTest(Comparison& comparison, const AppTest& test)
{
    const auto project = comparison.project;
    PreviewRuntime& rt = *comparison.preview.runtime;
    using Kind = TestStep::Kind;
    for (const TestStep& said : test.steps) {
        const QString words = said.sentence();
        // Carries the test's own sentence into the step, so that a fault quotes the words of the
        // test. The extra open step made to reach a control carries it too.
        const auto as = [&](ModelStep step) {
            step.said = words;
            return step;
        };
        switch (said.kind) {
        case Kind::open:
            if (const auto screen = AppTestRunner::screenNamed(*project, said.target)) {
                // Ends the test without a fault; the steps up to here have been compared.
                if (screenPhoneStep(*project, *screen)) return std::nullopt;
                if (auto fault = comparison.play(as({ModelStep::Kind::open, screen->id, {}, 0, {}}))) return fault;
            }
            continue;
        case Kind::back:
        case Kind::dismiss:
            // Going back needs a sheet to close or a screen beneath the current one, hence at
            // least two on the stack. A dismiss goes by the sheet alone. Where there is nothing to
            // leave, the step is played on neither side.
            if (rt.modalScreenID() || (said.kind == Kind::back && rt.navigationStack().size() >= 2))
                if (auto fault = comparison.play(as({ModelStep::Kind::back, {}, {}, 0, {}}))) return fault;
            continue;
        case Kind::confirm:
            if (rt.pendingConfirmation())
                if (auto fault = comparison.play(as({ModelStep::Kind::confirm, {}, {}, 0, {}}))) return fault;
            continue;
        case Kind::tap:
        case Kind::type:
        case Kind::pick:
        case Kind::toggle:
        case Kind::selectRow:
            break;
        default:
            continue; // what a test expects is held by the comparison after every step
        }
        // The control as the runner reaches it: on the screen on show first, else on the first screen
        // that has it, which is brought up.
        KelvasterObjectPtr control;
        KScreenPtr screen;
        QList<KScreenPtr> order;
        if (const auto shown = shownScreen(comparison.preview)) order.append(shown);
        // The screen on show is already first and is not added again. With no screen on show the
        // list is empty, and the project's first screen takes that place.
        for (const auto& each : project->screens)
            if (order.isEmpty() || each != order.first()) order.append(each);
        for (const auto& each : order)
            if ((control = AppTestRunner::controlNamed(*each, said.target))) {
                screen = each;
                break;
            }
        if (!control) continue;
        if (const auto shown = shownScreen(comparison.preview); !shown || shown->id != screen->id) {
            // A test that goes where the phone is asked goes on on a phone only.
            if (screenPhoneStep(*project, *screen)) return std::nullopt;
            if (auto fault = comparison.play(as({ModelStep::Kind::open, screen->id, {}, 0, {}}))) return fault;
        }
        // A control that is hidden or disabled is not acted on; the test goes on with its next
        // sentence.
        if (!rt.isVisible(*control) || !rt.isEnabled(*control)) continue;
        ModelStep step{ModelStep::Kind::tap, control->id, {}, 0, words};
        if (said.kind == Kind::tap) {
            if (control->kind() == ObjectKind::listBox) {
                // The sentence counts rows from 1, and a tap on a list without a number means the
                // first. A count of 3 becomes index 2; a number beyond the rows the list holds
                // skips the step.
                const qint64 n = said.count.value_or(1);
                if (n < 1 || n > rt.rows(static_cast<const KListBox&>(*control)).size()) continue;
                step.kind = ModelStep::Kind::row;
                step.index = n - 1;
            } else if (control->kind() != ObjectKind::button && control->kind() != ObjectKind::barButton &&
                       control->kind() != ObjectKind::tabItem) {
                continue;
            }
        } else if (said.kind == Kind::type) {
            if (control->kind() != ObjectKind::textField && control->kind() != ObjectKind::textArea) continue;
            step.kind = ModelStep::Kind::type;
            step.text = said.text;
        } else if (said.kind == Kind::pick) {
            if (control->kind() != ObjectKind::picker) continue;
            const QStringList options = rt.pickerOptions(static_cast<const KPicker&>(*control));
            std::optional<qsizetype> chosen;
            // An exact match, letter case aside, goes before one that merely contains the text.
            // For "large" among "Extra large" and "Large" the first pass picks "Large"; a single
            // pass by containing would have stopped at "Extra large".
            for (qsizetype i = 0; i < options.size() && !chosen; ++i)
                if (options.at(i).compare(said.text, Qt::CaseInsensitive) == 0) chosen = i;
            for (qsizetype i = 0; i < options.size() && !chosen; ++i)
                if (options.at(i).contains(said.text, Qt::CaseInsensitive)) chosen = i;
            if (!chosen) continue;
            step.kind = ModelStep::Kind::pick;
            step.index = *chosen;
        } else if (said.kind == Kind::toggle) {
            if (control->kind() != ObjectKind::switchControl) continue;
            step.kind = ModelStep::Kind::toggle;
            // Whatever is not "off" turns the switch on, an empty text included.
            step.text = said.text == u"off"_qs ? u"off"_qs : u"on"_qs;
        } else {
            if (control->kind() != ObjectKind::listBox) continue;
            const QList<QStringList> rows = rt.rows(static_cast<const KListBox&>(*control));
            qint64 row = -1;
            // Without a number the first row that holds the text is meant; with one, the row of
            // that number counted from 1. A number outside the list, or a text no row holds,
            // leaves -1 and skips the step.
            if (!said.count) {
                for (qsizetype i = 0; i < rows.size() && row < 0; ++i)
                    if (AppTestRunner::rowHolds(rows.at(i), said.text)) row = i;
            } else if (*said.count >= 1 && *said.count <= rows.size()) {
                row = *said.count - 1;
            }
            if (row < 0) continue;
            step.kind = ModelStep::Kind::row;
            step.index = row;
        }
        if (stepPhoneStep(*project, step)) return std::nullopt;
        // The step goes as the test says it: its value is not passed through `changing`, and no
        // question or alert is answered on the test's behalf, as playScript would do.
        if (auto fault = comparison.play(step)) return fault;
    }
    return std::nullopt;
}

} // namespace

// One script for each screen, with the steps of its controls in the order allObjects gives. A
// screen whose controls yield no step still gets its script, which then comes down to one more
// start compared. The screens are not opened by steps here; playScript sees to that when a control
// needs it.
QList<ModelScript> walkScripts(const KelvasterProject& project)
{
    QList<ModelScript> scripts;
    const KScreenPtr holder = swiftgen::tabHolder(project);
    for (const auto& screen : project.screens) {
        ModelScript script{u"the walk over "_qs + screen->name, {}, std::nullopt};
        for (const auto& control : screen->allObjects())
            script.steps.append(controlSteps(*control, holder));
        scripts.append(script);
    }
    return scripts;
}

// Has three outcomes: `skipped` says why nothing was played, `faults` says what differs or did not
// build, and both empty means the sides agreed in what was played. The caller's project is played
// itself, not a copy.
ModelComparison compareExportedModel(std::shared_ptr<KelvasterProject> project, const QString& exportFolder,
                                     const std::optional<QString>& projectFolder, const QList<ModelScript>& extra,
                                     ModelScripts which)
{
    ModelComparison result;
    if (!swiftCompilerFound()) {
        result.skipped = swiftCompilerAbsence();
        return result;
    }
    const QString name = QFileInfo(exportFolder).fileName();
    // An app that asks the phone as it starts is played on a phone only; it is still built.
    std::optional<QString> atStart = project->app ? handlerPhoneStep(*project, *project->app, ActionTrigger::launched)
                                                  : std::nullopt;
    if (!project->screens.isEmpty() && !atStart) {
        // The same choice of screen as in PreviewSide::start; the two have to stay alike, or the
        // wrong screen's handlers are examined.
        KScreenPtr start = project->screen(project->startScreenID);
        if (!start) start = project->screens.first();
        atStart = screenPhoneStep(*project, *start);
    }
    QElapsedTimer phases;
    phases.start();
    // Owns the folder the program runs from, so it is declared outside the block in which
    // Comparison lives and outlasts the running process.
    const Program program = buildProgram(*project, exportFolder);
    if (qEnvironmentVariableIsSet("KV_MODEL_TRACE")) std::fprintf(stderr, "TIME build %lld ms\n", phases.restart());
    if (!program.faults.isEmpty()) {
        for (const QString& fault : program.faults) result.faults << name + u": "_qs + fault;
        return result;
    }
    if (atStart) {
        result.skipped = name + u" asks the phone as it starts ("_qs + *atStart +
                         u"), so its app model is built and not played beside the preview"_qs;
        return result;
    }
    QList<ModelScript> scripts;
    // Decides on the app tests and the walk; the caller's extra scripts are played in either case,
    // after them.
    const bool derived = which == ModelScripts::derivedAndExtra;
    if (derived)
        for (qsizetype i = 0; i < project->tests.size(); ++i)
            scripts.append({u"the app test “"_qs + project->tests.at(i).sentence + u"”"_qs, {}, i});
    if (derived) scripts << walkScripts(*project);
    scripts << extra;
    // Work the preview set going that outlives a step (a load, a timer) holds its play and the
    // project; it is let come to its end before the project is handed back, which may be gone then.
    QList<std::weak_ptr<PreviewRuntime>> plays;
    {
        // One program for the app, played from a fresh start for each script.
        Comparison comparison(project, projectFolder, program.path);
        for (const ModelScript& script : scripts) {
            ++result.scripts;
            // A script is not played when the start already differs, since what follows would only
            // repeat that difference.
            std::optional<QString> fault = comparison.start();
            if (!fault)
                fault = script.appTest ? playAppTest(comparison, project->tests.at(*script.appTest))
                                       : playScript(comparison, script);
            // The first fault of a script is the one kept. The final state goes into `endedWith`
            // only for a script without a fault.
            if (fault) result.faults << name + u", "_qs + script.name + u": "_qs + *fault;
            else if (const auto ended = comparison.lastAnswer()) result.endedWith.insert(script.name, *ended);
            // The process is not started again, so after it stopped the remaining scripts would
            // each fail for the same reason. Other faults leave it running, and the next script
            // begins with a new start.
            if (fault && fault->contains(u"the app model stopped"_qs)) break;
        }
        result.steps = comparison.steps;
        // Taken out before the block ends and the Comparison goes. With it goes the preview's own
        // hold on its latest runtime, so from then on a play that has not expired is held by work
        // still under way.
        plays = comparison.preview.runtimes;
        if (qEnvironmentVariableIsSet("KV_MODEL_TRACE"))
            std::fprintf(stderr, "TIME preview %lld ms, model %lld ms\n", comparison.previewTime, comparison.modelTime);
    }
    if (qEnvironmentVariableIsSet("KV_MODEL_TRACE")) std::fprintf(stderr, "TIME play %lld ms\n", phases.restart());
    const auto playing = [&plays] {
        return std::ranges::any_of(plays, [](const std::weak_ptr<PreviewRuntime>& play) { return !play.expired(); });
    };
    QElapsedTimer clock;
    clock.start();
    // Events have to be processed for that work to finish and let go of its runtime. The loop ends
    // as soon as the plays are gone, and after 30 seconds a play still held is a fault.
    while (playing() && clock.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (playing()) result.faults << name + u": the preview still plays the app after its scripts"_qs;
    if (qEnvironmentVariableIsSet("KV_MODEL_TRACE")) std::fprintf(stderr, "TIME drain %lld ms\n", phases.restart());
    return result;
}

// A short form for tests that want a plain list of faults. A comparison that was skipped gives an
// empty list, as a passed one does; the reason goes to standard error so that it can be seen.
QStringList exportedModelFaults(std::shared_ptr<KelvasterProject> project, const QString& exportFolder,
                                const std::optional<QString>& projectFolder)
{
    const ModelComparison comparison = compareExportedModel(std::move(project), exportFolder, projectFolder);
    if (!comparison.skipped.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(comparison.skipped));
    return comparison.faults;
}

} // namespace kv::test
