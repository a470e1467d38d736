// Web pages on the document board with the web engine loaded as the designer program loads it: as a
// module opened with the first page, after the application object was made, under what the program
// sets up before that (this program's tests run under it). A page served on this computer is painted
// into the board, alone and on a project window's phone.

#include "app/AppWindowsFixture.h"
#include "core/models/objects/KDocument.h"
#include "designer/boards/WebPageView.h"
#include "storage/ProjectIO.h"
#include "support/Eventually.h"
#include "support/ProjectFixtures.h"
#include "web/WebBoardSupport.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

class RedPage final : public LoopbackServer
{
public:
    RedPage()
        : LoopbackServer({{u"/red.html"_qs, [](QTcpSocket& socket) {
                               page(socket, "<html><body style='margin:0;height:100vh;background:#ff0000'>"
                                            "</body></html>");
                           }}})
    {
    }
};

bool holdsColour(const QImage& picture, const QColor& colour)
{
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            if (picture.pixelColor(x, y) == colour) return true;
    return false;
}

} // namespace

TEST(WebPagesTest, APageOnADocumentBoardIsPaintedWithTheEngineOpenedAsTheProgramOpensIt)
{
    ASSERT_TRUE(WebPageView::canMake()) << "the program's web page maker is installed before the application";
    RedPage served;
    DocumentBoardView board;
    board.resize(300, 400);
    DocumentBoardView::Inputs inputs;
    inputs.url = served.url(u"/red.html"_qs);
    inputs.kind = KDocument::kindForAddress(inputs.url->toString());
    QList<qint64> opened;
    inputs.onOpened = [&](qint64 n) { opened << n; };
    board.setInputs(inputs);
    ASSERT_TRUE(eventually([&] { return board.webPage() != nullptr; })) << board.notice().toStdString();
    ASSERT_TRUE(eventuallyEq([&] { return opened; }, QList<qint64>{1}));
    EXPECT_TRUE(eventuallyEq([&] { return paintedBoardCentre(board); }, QColor(0xFF, 0, 0)));
    EXPECT_EQ(served.asked, QStringList{u"/red.html"_qs});
}

TEST(WebPagesTest, AProjectWindowShowsTheWebPageOfADocumentOnItsScreen)
{
    RedPage served;
    QTemporaryDir projects;
    const QString folder = projects.filePath(u"Web.kelvaster"_qs);
    {
        const auto start = screen(u"Home"_qs);
        place<KDocument>(start, u"DocumentPage"_qs, KDocument::Source::web, QString(),
                         served.url(u"/red.html"_qs).toString());
        KelvasterProject::Parts parts;
        parts.screens = {start};
        const auto project = KelvasterProject::make(u"Web"_qs, u"com.example.web"_qs, parts);
        ASSERT_TRUE(ProjectIO::save(*project, folder).has_value());
    }
    AppWindowsFixture f;
    f.app->openProjectWindow(f.sessions.enqueue({ProjectSessions::Launch::Folder{folder}}));
    f.settle();
    ProjectWindow* window = f.app->lastOpened();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->showsStartSheet());
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(eventuallyEq([&] { return served.asked; }, QStringList{u"/red.html"_qs}));
    EXPECT_TRUE(eventually([&] { return holdsColour(window->grab().toImage(), QColor(0xFF, 0, 0)); }))
        << "the page's red on the phone";
}
