// Trying a sheet shows its page beside the cards, and the window comes to rest once it shows.

#include "app/AppWindowsFixture.h"

#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ChromeButton.h"
#include "designer/papers/PaperControlsRow.h"
#include "designer/papers/PaperEditor.h"
#include "designer/papers/PaperWindow.h"
#include "support/ComesToRest.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QPdfDocument>
#include <QPdfView>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Copies a fixture's project folder into `into`; false when a file could not be copied.
bool copyProject(const QString& from, const QString& into)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(into).filePath(QDir(from).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target)) return false;
    }
    return true;
}

} // namespace

// The bakery's invoice (an address, a heading, a value line, a paragraph, a repetition holding a
// table row and a sum), tried in its sheets window on a laptop's screen at the size the window
// opens at, then at every width from there to the screen's under sheet names of 1 to 40
// characters, which move the controls row's wrapping: the page shows and the window comes to rest.
TEST(SheetsTry, TheTriedPageShowsAndTheWindowComesToRest)
{
    test::AppWindowsFixture f;
    const QString folder = f.folder.filePath(u"bakery.kelvaster"_qs);
    ASSERT_TRUE(copyProject(test::fixtures(u"/papers/bakery.kelvaster"), folder));
    f.app->openProjectWindow(f.sessions.enqueue(ProjectSessions::Launch{ProjectSessions::Launch::Folder{folder}}));
    test::AppWindowsFixture::settle();
    ProjectWindow* window = f.app->lastOpened();
    ASSERT_NE(window, nullptr);
    ProjectStore& store = window->store();
    ASSERT_EQ(store.documentURL(), folder);
    KelvasterPaperPtr invoice;
    for (const auto& paper : store.project()->papers)
        if (paper->name == u"Invoice"_qs) invoice = paper;
    ASSERT_TRUE(invoice);
    store.setCurrentPaperID(invoice->id);
    store.setWantsPaperWindow(true);
    test::AppWindowsFixture::settle();
    auto* sheets = qobject_cast<PaperWindow*>(f.app->sideWindow(Shell::SideWindow::sheets, window->sessionID()));
    ASSERT_NE(sheets, nullptr);
    sheets->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheets));
    const int screenWidth = sheets->screen()->availableGeometry().width();
    ASSERT_GE(screenWidth, 1366) << "run on a laptop's screen (tests/fixtures/screens/laptop-1366x768.json)";
    const QSize first = sheets->size();
    EXPECT_EQ(first.width(), PaperWindow::defaultSize.width());
    PaperEditor* editor = sheets->editor();
    ASSERT_NE(editor, nullptr);

    test::ScrollBarFlips flips(*sheets);
    QTest::mouseClick(editor->controls()->tryButton(), Qt::LeftButton);
    ASSERT_TRUE(test::eventually([&] { return editor->pdfDocument()->status() == QPdfDocument::Status::Ready; }));
    ASSERT_NE(editor->pdfView(), nullptr);
    EXPECT_TRUE(editor->pdfView()->isVisible());
    ASSERT_TRUE(test::settled(std::chrono::seconds(10))) << "the window did not come to rest after Try";
    EXPECT_LT(flips.flips, test::kRestlessFlips) << "a scroll bar was shown and hidden over and over";

    for (const int nameLength : {1, 7, 13, 20, 27, 33, 40}) {
        store.renamePaper(invoice, QString(nameLength, u'N'));
        for (int width = first.width(); width <= screenWidth; width += 23)
            ASSERT_TRUE(test::comesToRestAt(*sheets, {width, first.height()}))
                << "under a sheet name of " << nameLength << " characters";
    }
}
