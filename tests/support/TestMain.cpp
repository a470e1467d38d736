// Runs every test inside a Qt application object with a pinned English locale, so that
// texts which follow the locale are the same on every machine.
#include "support/Fixtures.h"

#include "platform/LongWork.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QString>
#include <QThreadPool>
#include <QTimeZone>

#include <cstdio>
#include <cstdlib>

#ifdef KV_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#ifdef KV_TEST_GUI
// Qt's fallback font engines keep fontconfig patterns that are not all given back when an engine
// leaves the font cache; those blocks belong to the font library, not to the code under test.
// Qt's PDF viewer leaves its page renderer and its scroller behind when it is destroyed. Chromium,
// inside Qt WebEngine, keeps its process-wide parts until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libQt6Pdf.so\nleak:QScroller::grabGesture\nleak:libQt6WebEngineCore."
           "so\n";
}
#endif

// A test program whose tests need the application made as the designer program makes it defines this;
// it runs before the application object is made.
extern "C" void kv_before_test_application() __attribute__((weak));

namespace {

QtMessageHandler qtHandler = nullptr;

// The store says when an undo step it wrote missed a change (a command that marked less than it
// changed): the test that made the edit fails, wherever it is.
void failOnMissedUndoChange(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(u"An undo snapshot missed a change")) ADD_FAILURE() << message.toStdString();
    if (qtHandler)
        qtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

QString kv::test::fixtures(QStringView below)
{
    return QStringLiteral(KV_FIXTURES_DIR).append(below);
}

int main(int argc, char** argv)
{
    qtHandler = qInstallMessageHandler(failOnMissedUndoChange);
    // Tests run side by side, one process each, and the designer's private temporary folder is one
    // per user: each test process gets a temporary folder of its own, removed when it ends.
    QByteArray own = QFile::encodeName(QDir::tempPath()) + "/kv-test-XXXXXX";
    const bool separate = ::mkdtemp(own.data()) != nullptr;
    if (separate) qputenv("TMPDIR", own);
    // The software rasteriser writes compiled shaders to the user's cache on a thread of its own,
    // which can still be running when the leak checker stops every thread at exit; tests compile
    // their few shaders afresh and leave the user's cache alone.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    if (kv_before_test_application) kv_before_test_application();
    TestApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The shared pool's threads, and the program's own for long work, are joined before the process
    // ends, so that the leak checker, which stops every thread to look, never meets one halfway out
    // nor a piece of work still running.
    QThreadPool::globalInstance()->waitForDone();
    kv::longWork()->waitForDone();
    if (separate) QDir(QFile::decodeName(own)).removeRecursively();
    return result;
}
