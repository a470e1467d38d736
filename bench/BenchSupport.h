#pragma once

// What the benchmark programs of the designer share: a main that runs the benchmarks inside an
// application (offscreen unless a platform is chosen, numbers written the English way), a store
// over a project whose settings and samples live in a temporary folder, and a left-button mouse
// event sent straight to a widget.

#include "core/models/project/KelvasterProject.h"
#include "store/ProjectStore.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <ctime>
#include <memory>

namespace kv::bench {

// The processor time of the calling thread, in milliseconds.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Every benchmark registered in the program, run as its command line asks. A program whose work
// draws nothing runs them inside a core application of its own and then tells its own table.
inline void runRegistered(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

inline int runBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    runRegistered(argc, argv);
    return 0;
}

// A store over the project, with its settings file and samples folder in `folder`.
inline std::unique_ptr<ProjectStore> storeIn(const QTemporaryDir& folder, KelvasterProjectPtr project)
{
    ProjectStore::Services services;
    services.settings = std::make_shared<QSettings>(folder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    services.samplesFolder = folder.filePath(u"Samples"_qs);
    return std::make_unique<ProjectStore>(std::move(project), std::nullopt, services);
}

// A press, move or release of the left button at a point of the widget.
inline void sendMouse(QWidget& widget, QEvent::Type type, QPointF at)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace kv::bench

// The program's main: runs every benchmark registered in it.
#define KV_BENCHMARK_MAIN()                                                                                        \
    int main(int argc, char** argv)                                                                                \
    {                                                                                                              \
        return kv::bench::runBenchmarks(argc, argv);                                                               \
    }
