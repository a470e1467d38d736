// Opening the trading-business example as the designer does, against a bare Qt window that reads and
// parses the same files: ours opens the saved project in a store and shows its project window to
// the first frame; the peer reads every file of the folder, parses each as JSON and shows a bare
// window with a tree of the screens, to its first frame too. The two take turns, so a busy machine
// slows both alike, and the medians and their ratio are printed with the goal. What the designer
// puts off until after the first frame (writing the state its first undo step goes back to) runs
// untimed before its window closes.
//
// Each side runs in a function of its own, so that instruction counts can be taken over exactly
// one of them: valgrind --tool=callgrind --toggle-collect='*openAsTheDesignerDoes*' (or
// '*openAsABareWindowDoes*', or '*writeHistoryBase*' for the work put off) b_ExampleOpenBench 1.
// Under callgrind the designer's side runs some fifty times slower, so the waits it starts (the
// state of its first undo step at 100 ms, the screen's fit on the device sizes at 700 ms, the
// export checks at 400 ms) end inside its first turn, where at full speed they end after its first
// frame; to count the first frame alone, leave them out by toggling them off again:
// --toggle-collect='*DevicePicker::refreshNow*' --toggle-collect='*StoreCore::writeHistoryBase*'
// --toggle-collect='*DesignerToolbar::checkProblems*'. The toggles act on the thread that enters the
// function, so the threads that read the screens' files and their handlers beside the designer's
// are counted by toggling their entry too: --toggle-collect='std::thread::_State_impl*eachSideBySide*_M_run*'.
// The example's folder is then written beforehand by the run that starts callgrind (its path in
// KV_EXAMPLE_FOLDER), so that the threads writing it are not counted with those reading it. Had
// only some of the reading threads been counted, a screen decoded on another would go uncounted,
// and the count would fall by as many screens as those threads happened to take.
//
// `b_ExampleOpenBench --instructions` does exactly that in one run: it starts itself twice under
// callgrind (one round each, the designer's side with the toggles above, the peer's alone) and
// prints the two counts, their ratio and the goal.

#include "designer/shell/DesignerWindow.h"
#include "samples/VidozoExampleBuilder.h"
#include "storage/ProjectIO.h"
#include "store/ProjectStore.h"

#include "ToolRace.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <optional>
#include <string_view>

using namespace kv;

namespace {

// The designer's window on the example, kept past its first frame so that what it puts off until
// then (the state its first undo step goes back to) runs untimed before it closes.
struct OpenedExample
{
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<DesignerWindow> window;

    ~OpenedExample()
    {
        QElapsedTimer waited;
        waited.start();
        while (store && !store->lastSnapshot() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

// The designer's side: the saved project opened in a store and its window shown to its first frame.
[[gnu::noinline]] bool openAsTheDesignerDoes(const QString& folder, const QTemporaryDir& home, OpenedExample& opened)
{
    ProjectStore::Services services;
    services.settings = std::make_shared<QSettings>(home.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    services.samplesFolder = home.filePath(u"Samples"_qs);
    opened.store = std::make_unique<ProjectStore>(services);
    if (!opened.store->openProject(folder, false)) return false;
    DesignerWindow::Context context;
    context.settings = std::make_shared<QSettings>(home.filePath(u"panes.ini"_qs), QSettings::IniFormat);
    opened.window = std::make_unique<DesignerWindow>(*opened.store, context);
    opened.window->resize(1600, 1000);
    opened.window->show();
    QCoreApplication::processEvents();
    return opened.window->isVisible();
}

// The peer: every file of the folder read and parsed, and a bare window listing the screens.
[[gnu::noinline]] bool openAsABareWindowDoes(const QString& folder)
{
    QMainWindow window;
    auto* tree = new QTreeWidget;
    int parsed = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (document.isNull()) continue;
        ++parsed;
        if (file.fileName().endsWith(u"/screen.json"_qs))
            new QTreeWidgetItem(tree, {document.object().value(u"name"_qs).toString()});
    }
    window.setCentralWidget(tree);
    window.resize(1600, 1000);
    window.show();
    QCoreApplication::processEvents();
    return parsed > 0 && window.isVisible();
}

// What the first window of a process pays once, whichever it is (fonts, styles, the platform's
// first frame): paid here first, so that neither side is timed paying it. Each side is warmed by
// the window it had before the example was opened: the peer by a bare window, the designer by its
// window on a new project (where a person stands when they open the example), whose fonts the
// example's window uses too. Every round after the first reuses them anyway, so that a count taken
// over one round is a count of what each round's median times.
[[gnu::noinline]] void warmUpTheProcess(const QTemporaryDir& home)
{
    QMainWindow window;
    auto* tree = new QTreeWidget;
    new QTreeWidgetItem(tree, {u"Warming up"_qs});
    window.setCentralWidget(tree);
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();

    ProjectStore::Services services;
    services.settings = std::make_shared<QSettings>(home.filePath(u"warm.ini"_qs), QSettings::IniFormat);
    services.samplesFolder = home.filePath(u"Samples"_qs);
    ProjectStore store(services);
    DesignerWindow::Context context;
    context.settings = std::make_shared<QSettings>(home.filePath(u"warmPanes.ini"_qs), QSettings::IniFormat);
    DesignerWindow designer(store, context);
    designer.resize(1600, 1000);
    designer.show();
    QCoreApplication::processEvents();
}

// The instructions one side of one round costs, counted by callgrind over this very program; none
// without valgrind or when the run failed.
std::optional<double> instructionsOf(const QString& valgrind, const QString& side, const QStringList& toggles,
                                     const QTemporaryDir& dir)
{
    const QString out = dir.filePath(side + u".callgrind"_qs);
    QStringList arguments{u"-q"_qs, u"--tool=callgrind"_qs, u"--callgrind-out-file="_qs + out};
    for (const QString& toggle : toggles) arguments.append(u"--toggle-collect="_qs + toggle);
    arguments << QCoreApplication::applicationFilePath() << u"1"_qs;
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(valgrind, arguments);
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) return std::nullopt;
    QFile counts(out);
    if (!counts.open(QIODevice::ReadOnly)) return std::nullopt;
    // Callgrind ends its file with the instructions collected: "totals: N" (or "summary: N").
    const auto found = QRegularExpression(u"^(?:totals|summary): (\\d+)"_qs, QRegularExpression::MultilineOption)
                           .match(QString::fromLatin1(counts.readAll()));
    if (!found.hasMatch()) return std::nullopt;
    return found.captured(1).toDouble();
}

int countInstructions()
{
    const QString valgrind = QStandardPaths::findExecutable(u"valgrind"_qs);
    if (valgrind.isEmpty()) {
        std::fprintf(stderr, "valgrind is not installed\n");
        return 1;
    }
    const QTemporaryDir dir;
    const QString folder = dir.filePath(u"Vidozo.kelvaster"_qs);
    if (!ProjectIO::save(*VidozoExample::build(true), folder)) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    qputenv("KV_EXAMPLE_FOLDER", folder.toUtf8());
    const auto ours = instructionsOf(valgrind, u"ours"_qs,
                                     {u"*openAsTheDesignerDoes*"_qs, u"*DevicePicker::refreshNow*"_qs,
                                      u"*StoreCore::writeHistoryBase*"_qs, u"*DesignerToolbar::checkProblems*"_qs,
                                      u"std::thread::_State_impl*eachSideBySide*_M_run*"_qs},
                                     dir);
    const auto peer = instructionsOf(valgrind, u"peer"_qs, {u"*openAsABareWindowDoes*"_qs}, dir);
    if (!ours || !peer) {
        std::fprintf(stderr, "a count under callgrind failed\n");
        return 1;
    }
    const double ratio = *ours / *peer;
    std::printf("\n%-44s %9s %9s %7s  %s\n", "operation", "ours (M)", "tool (M)", "ratio", "goal");
    std::printf("%-44s %9.1f %9.1f %7.2f  <= 1.8x %s\n", "open the example, instructions (callgrind)", *ours / 1e6,
                *peer / 1e6, ratio, ratio <= 1.8 ? "met" : "NOT MET");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "--instructions") {
        QCoreApplication app(argc, argv);
        return countInstructions();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QTemporaryDir dir;
    const QString written = qEnvironmentVariable("KV_EXAMPLE_FOLDER");
    const QString folder = written.isEmpty() ? dir.filePath(u"Vidozo.kelvaster"_qs) : written;
    if (written.isEmpty() && !ProjectIO::save(*VidozoExample::build(true), folder)) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    int count = 0;
    for (QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories); files.hasNext(); files.next())
        ++count;
    bool ok = true;
    warmUpTheProcess(dir);
    // Ours and the peer's in turns; ours timed to its first frame, its window closed untimed.
    std::vector<double> ours;
    std::vector<double> peers;
    for (int i = 0; i < rounds; ++i) {
        {
            OpenedExample opened;
            ours.push_back(bench::secondsOf([&] { ok = openAsTheDesignerDoes(folder, dir, opened) && ok; }));
        }
        peers.push_back(bench::secondsOf([&] { ok = openAsABareWindowDoes(folder) && ok; }));
    }
    const bench::RaceResult result{bench::median(ours), bench::median(peers)};
    std::printf("the example's folder: %d files\n", count);
    bench::printHeader();
    bench::printRow("open the example (tool: bare read + window)", result, "<= 2x",
                    result.ratio() > 0 && result.ratio() <= 2);
    if (!ok) std::printf("an open failed\n");
    return ok ? 0 : 1;
}
