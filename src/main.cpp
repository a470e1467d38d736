// Kelvaster Zoruri: the designer's program entry. It reads no arguments; the project windows open at
// the last quit come back, or else the first project window opens on the new-project sheet.

#include "app/KelvasterZoruriApp.h"
#include "app/ProgramStart.h"
#include "app/TerminationRequests.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// Chromium, inside Qt WebEngine, frees some of its own objects through a base of another size; a
// sanitized build of the program would stop at that, in code that is not ours.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
// Blocks of the libraries, not of ours, that a sanitized program would otherwise end on: Chromium
// keeps its process-wide parts until the process ends, the font library some of its patterns, and
// Qt's PDF view its page renderer and scroller.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\nleak:libQt6Pdf.so\nleak:QScroller::grabGesture\n";
}
#endif

int main(int argc, char** argv)
{
    kv::ProgramStart::beforeApplication();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(u"Kelvaster Zoruri"_qs);
    QApplication::setApplicationName(u"Kelvaster Zoruri"_qs);
    QApplication::setApplicationDisplayName(u"Kelvaster Zoruri"_qs);
    // The desktop finds the program's menu entry and icon under this name.
    QGuiApplication::setDesktopFileName(u"kelvaster"_qs);
    // Without a menu bar of its own on screen the program would be out of reach once its last window
    // closed, so it ends then (each window has asked about its unsaved changes before closing).
    QApplication::setQuitOnLastWindowClosed(true);

    kv::KelvasterZoruriApp::Services services;
    // The project and Variables windows open at the last quit come back where they were.
    services.windowState = std::make_shared<QSettings>();
    kv::KelvasterZoruriApp app(std::move(services));

    // A termination request (from a terminal or a session ending) quits without asking anything,
    // since nobody may be there to answer: unsaved changes are kept on disk.
    kv::TerminationRequests termination([&app] { return app.quitOnRequest(); });
    termination.handleSignals();

    if (!app.restoreWindows()) app.openProjectWindow(std::nullopt);
    QTimer::singleShot(0, &app, [&app] {
        if (auto* window = app.lastOpened()) {
            std::printf("Kelvaster Zoruri is open: %s\n", qPrintable(window->windowTitle()));
            std::fflush(stdout);
        }
        // For measuring how long the program takes to start: it ends on its first turn of the event
        // loop, its window shown.
        if (qEnvironmentVariableIsSet("KELVASTER_QUIT_ON_FIRST_TURN")) QCoreApplication::exit(0);
    });
    return application.exec();
}
