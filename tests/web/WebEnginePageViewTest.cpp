// Web pages on the document board through Qt WebEngine: a page served on this computer is loaded,
// painted into a picture as the phone paints its boards (the board is never put on the screen), and
// a link followed on it does what the board's link setting says.

#include "web/WebEnginePageView.h"

#include "designer/boards/DocumentBoardView.h"
#include "support/Eventually.h"

#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Serves two pages on the loopback address: "/" is one red link across the whole page to "/two",
// which is green.
class LoopbackPages final : public QObject
{
public:
    LoopbackPages()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QUrl url(const QString& path) const
    {
        return QUrl(u"http://127.0.0.1:%1%2"_qs.arg(m_server.serverPort()).arg(path));
    }

    QStringList asked; // the paths asked for, in order

private:
    void serve(QTcpSocket* socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray& request = m_requests[socket];
            request += socket->readAll();
            if (!request.contains("\r\n\r\n")) return;
            const QString path = QString::fromLatin1(request.split(' ').value(1));
            if (path == u"/favicon.ico"_qs) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            asked << path;
            const QByteArray body =
                path == u"/two"_qs
                    ? QByteArray("<html><body style='margin:0;background:#00ff00'></body></html>")
                    : QByteArray(
                          "<html><body style='margin:0'><a href='/two' style='display:block;width:100%;"
                          "height:100vh;background:#ff0000'>two</a></body></html>");
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_requests;
};

// The board painted into a picture the way the phone canvas paints it.
QColor paintedCentre(DocumentBoardView& board)
{
    QImage picture(board.size(), QImage::Format_ARGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    board.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

// A click in the middle of the board, as the canvas hands it the pointer: to the part under it.
void clickMiddle(DocumentBoardView& board)
{
    const QPoint middle(board.width() / 2, board.height() / 2);
    QWidget* part = board.childAt(middle);
    ASSERT_NE(part, nullptr);
    QTest::mouseClick(part, Qt::LeftButton, {}, part->mapFrom(&board, middle));
}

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
        ASSERT_NE(board.webPage(), nullptr);
        EXPECT_TRUE(board.notice().isEmpty());
        ASSERT_TRUE(test::eventuallyEq([&] { return followed.opened; }, QList<qint64>{1}));
        ASSERT_TRUE(test::eventuallyEq([&] { return paintedCentre(board); }, red))
            << "the page in the picture";
        EXPECT_EQ(pages.asked, QStringList{u"/"_qs});

        clickMiddle(board);
        const QString two = pages.url(u"/two"_qs).toString();
        switch (links) {
        case KDocument::LinkBehaviour::viewer:
            // The board follows the link and reports itself open again.
            ASSERT_TRUE(test::eventuallyEq([&] { return paintedCentre(board); }, green));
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
            EXPECT_EQ(paintedCentre(board), red);
            EXPECT_EQ(followed.opened, QList<qint64>{1});
            EXPECT_EQ(pages.asked, QStringList{u"/"_qs});
        }
    }
}
