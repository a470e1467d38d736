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
// function, so the threads that read the screens' files beside the designer's are counted by
// toggling their entry too: --toggle-collect='std::thread::_State_impl*ProjectIO::load*_M_run*'.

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
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Vidozo.kelvaster"_qs);
    if (!ProjectIO::save(*VidozoExample::build(true), folder)) {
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
