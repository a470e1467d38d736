// Web pages on the document board through Qt WebEngine: a page served on this computer is loaded,
// painted into a picture as the phone paints its boards (the board is never put on the screen), and
// a link followed on it does what the board's link setting says.

#include "web/WebEnginePageView.h"

#include "designer/boards/DocumentBoardView.h"
#include "support/Eventually.h"
#include "web/WebBoardSupport.h"

#include <QGuiApplication>
#include <QWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Serves two pages on the loopback address: "/" is one red link across the whole page to "/two",
// which is green.
class LoopbackPages final : public test::LoopbackServer
{
public:
    LoopbackPages()
        : test::LoopbackServer({
              {u"/"_qs,
               [](QTcpSocket& socket) {
                   page(socket, "<html><body style='margin:0'><a href='/two' style='display:block;width:100%;"
                                "height:100vh;background:#ff0000'>two</a></body></html>");
               }},
              {u"/two"_qs,
               [](QTcpSocket& socket) {
                   page(socket, "<html><body style='margin:0;background:#00ff00'></body></html>");
               }},
              // Red where the page is drawn at one pixel a point, blue where it is drawn at one
              // and a half or more.
              {u"/pixels"_qs,
               [](QTcpSocket& socket) {
                   page(socket, "<html><head><style>body{margin:0;height:100vh;background:#ff0000}"
                                "@media (min-resolution: 1.4dppx){body{background:#0000ff}}</style></head>"
                                "<body></body></html>");
               }},
          })
    {
    }
};

struct Followed
{
    QList<qint64> opened;
    QStringList links;
    QList<QUrl> browser;
};

} // namespace

TEST(WebEnginePageView, APageServedHereIsShownAndItsLinksDoWhatTheBoardSays)
{
    WebEnginePageView::install();
    LoopbackPages pages;
    const QColor red(0xFF, 0, 0);
    const QColor green(0, 0xFF, 0);
    const KDocument::LinkBehaviour behaviours[] = {
        KDocument::LinkBehaviour::viewer, KDocument::LinkBehaviour::safari, KDocument::LinkBehaviour::app};
    for (const auto links : behaviours) {
        SCOPED_TRACE(int(links));
        pages.asked.clear();
        Followed followed;
        DocumentBoardView board;
        board.setBrowserOpener([&](const QUrl& link) { followed.browser << link; });
        DocumentBoardView::Inputs inputs;
        inputs.url = pages.url(u"/"_qs);
        inputs.kind = KDocument::kindForAddress(inputs.url->toString());
        inputs.links = links;
        inputs.onOpened = [&](qint64 n) { followed.opened << n; };
        inputs.onLink = [&](QString link) { followed.links << link; };
        board.resize(300, 400);
        board.setInputs(inputs);
        ASSERT_TRUE(test::eventually([&] { return board.webPage() != nullptr; }));
        EXPECT_TRUE(board.notice().isEmpty());
        ASSERT_TRUE(test::eventuallyEq([&] { return followed.opened; }, QList<qint64>{1}));
        ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board); }, red))
            << "the page in the picture";
        EXPECT_EQ(pages.asked, QStringList{u"/"_qs});

        test::clickBoardMiddle(board);
        const QString two = pages.url(u"/two"_qs).toString();
        switch (links) {
        case KDocument::LinkBehaviour::viewer:
            // The board follows the link and reports itself open again.
            ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board); }, green));
            EXPECT_TRUE(test::eventuallyEq([&] { return followed.opened; }, QList<qint64>{1, 1}));
            EXPECT_EQ(board.webPage()->url().toString(), two);
            EXPECT_TRUE(followed.links.isEmpty());
            EXPECT_TRUE(followed.browser.isEmpty());
            break;
        case KDocument::LinkBehaviour::safari:
            ASSERT_TRUE(test::eventuallyEq([&] { return followed.browser; }, QList<QUrl>{QUrl(two)}));
            EXPECT_TRUE(followed.links.isEmpty());
            break;
        case KDocument::LinkBehaviour::app:
            ASSERT_TRUE(test::eventuallyEq([&] { return followed.links; }, QStringList{two}));
            EXPECT_TRUE(followed.browser.isEmpty());
            break;
        }
        if (links != KDocument::LinkBehaviour::viewer) {
            // The page stays as it was: the navigation was refused when the link was followed.
            EXPECT_EQ(test::paintedBoardCentre(board), red);
            EXPECT_EQ(followed.opened, QList<qint64>{1});
            EXPECT_EQ(pages.asked, QStringList{u"/"_qs});
        }
    }
}

// The phone paints the board into itself at the board's place, zoomed and clipped to the board's
// rounded corners, in design and in the preview alike: the whole page shows there, and no window of
// the engine's comes onto the screen.
TEST(WebEnginePageView, APageIsPaintedWholeWhereThePhoneHasTheBoard)
{
    WebEnginePageView::install();
    LoopbackPages pages;
    DocumentBoardView board;
    board.resize(300, 400);
    DocumentBoardView::Inputs inputs;
    inputs.url = pages.url(u"/two"_qs);
    inputs.kind = KDocument::kindForAddress(inputs.url->toString());
    QList<qint64> opened;
    inputs.onOpened = [&](qint64 n) { opened << n; };
    board.setInputs(inputs);
    ASSERT_TRUE(test::eventuallyEq([&] { return opened; }, QList<qint64>{1}));
    const QColor green(0, 0xFF, 0);
    struct Placed
    {
        QPointF place;
        double zoom;
    };
    const Placed placings[] = {{{0, 0}, 1.0}, {{40, 130}, 1.0}, {{40, 130}, 0.47}, {{16, 300}, 1.5}};
    for (const Placed& placed : placings) {
        SCOPED_TRACE(testing::Message() << "at " << placed.place.x() << "," << placed.place.y() << ", zoom "
                                        << placed.zoom);
        const QRectF box = QRectF(placed.place, QSizeF(board.size()));
        // Points well inside the rounded corners: the middle and near each corner.
        const QPointF inside[] = {box.center(), box.topLeft() + QPointF(20, 20), box.topRight() + QPointF(-20, 20),
                                  box.bottomLeft() + QPointF(20, -20), box.bottomRight() + QPointF(-20, -20)};
        const auto colours = [&] {
            const QImage picture = test::paintedBoardInPhone(board, placed.place, placed.zoom);
            QList<QColor> seen;
            for (const QPointF& point : inside) seen << picture.pixelColor((point * placed.zoom).toPoint());
            return seen;
        };
        EXPECT_TRUE(test::eventuallyEq(colours, QList<QColor>(std::size(inside), green)));
    }
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        EXPECT_FALSE(window->isVisible()) << "a window on the screen, " << window->width() << "x" << window->height()
                                          << ": " << window->title().toStdString();
}

// An address typed key by key, as the inspector hands each new text to the board: no key starts the
// web engine or asks for a page, and once the address has stood only that address is asked for.
TEST(WebEnginePageView, TypingAnAddressStaysLiveAndLoadsOnlyTheLastOne)
{
    WebEnginePageView::install();
    LoopbackPages pages;
    DocumentBoardView board;
    board.resize(300, 400);
    // The person is still typing: however slowly this machine hands over the keys, none stands long
    // enough to be loaded.
    board.setWebSettleInterval(std::chrono::hours(1));
    QList<qint64> opened;
    const QString address = pages.url(u"/two"_qs).toString();
    for (qsizetype typed = 1; typed <= address.size(); ++typed) {
        DocumentBoardView::Inputs inputs;
        const QString text = address.left(typed);
        if (QUrl(text).scheme().startsWith(u"http"_qs)) inputs.url = QUrl(text);
        inputs.kind = KDocument::kindForAddress(text);
        inputs.onOpened = [&](qint64 n) { opened << n; };
        board.setInputs(inputs);
        QCoreApplication::processEvents();
        ASSERT_EQ(board.webPage(), nullptr) << "typing " << text.toStdString() << " started the web engine";
    }
    EXPECT_TRUE(pages.asked.isEmpty());
    // The person stops typing: the address stands.
    board.setWebSettleInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(test::eventuallyEq([&] { return opened; }, QList<qint64>{1}));
    EXPECT_EQ(pages.asked, QStringList{u"/two"_qs});
    EXPECT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board); }, QColor(0, 0xFF, 0)));
}

// A board zoomed to 150 % on the phone shows a page drawn for that many pixels, as sharp as the
// PDF beside it, not the page of 100 % blown up; at 100 % the page is drawn at one pixel a point.
TEST(WebEnginePageView, APageZoomedOnThePhoneIsDrawnAtThePixelsItTakes)
{
    WebEnginePageView::install();
    LoopbackPages pages;
    DocumentBoardView board;
    board.resize(300, 400);
    DocumentBoardView::Inputs inputs;
    inputs.url = pages.url(u"/pixels"_qs);
    inputs.kind = KDocument::kindForAddress(inputs.url->toString());
    QList<qint64> opened;
    inputs.onOpened = [&](qint64 n) { opened << n; };
    board.setInputs(inputs);
    ASSERT_TRUE(test::eventuallyEq([&] { return opened; }, QList<qint64>{1}));
    const QColor red(0xFF, 0, 0), blue(0, 0, 0xFF);
    const auto middle = [&](double zoom) {
        const QImage picture = test::paintedBoardInPhone(board, QPointF(16, 30), zoom);
        return picture.pixelColor(((QPointF(16, 30) + QPointF(150, 200)) * zoom).toPoint());
    };
    EXPECT_TRUE(test::eventuallyEq([&] { return middle(1.0); }, red));
    EXPECT_TRUE(test::eventuallyEq([&] { return middle(1.5); }, blue));
    // The page is laid out as wide as the board all the same.
    auto* web = dynamic_cast<WebEnginePageView*>(board.webPage());
    ASSERT_NE(web, nullptr);
    EXPECT_DOUBLE_EQ(web->renderScale(), 1.5);
    EXPECT_EQ(web->engineView()->size(), QSize(450, 600));
}
