// Web pages that work against the person, served on the loopback address: the board shows no dialog
// of theirs, never goes to a file of this computer, and stays answerable while a page never ends,
// runs a script for ever or sends more than any page holds.

#include "web/WebEnginePageView.h"

#include "designer/boards/DocumentBoardView.h"
#include "support/Eventually.h"
#include "web/WebBoardSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kv;

namespace {

using HostileServer = test::LoopbackServer;

QByteArray hostileFilled(const char* colour, const QByteArray& inside = {})
{
    return "<html><body style='margin:0;background:" + QByteArray(colour) + "'>" + inside + "</body></html>";
}

// Counts the modal dialogs that come up and closes each, as a person pressing OK would.
class HostileDialogs
{
public:
    HostileDialogs()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++count;
                modal->close();
            }
        });
        m_timer.start();
    }
    int count = 0;

private:
    QTimer m_timer;
};

qint64 hostileResidentBytes()
{
    QFile statm(u"/proc/self/statm"_qs);
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}

const QColor hostileGreen(0, 0xFF, 0);
const QColor hostileRed(0xFF, 0, 0);

struct HostileBoard
{
    QList<qint64> opened;
    DocumentBoardView view;

    explicit HostileBoard(const QUrl& url)
    {
        view.resize(300, 400);
        show(url);
    }
    void show(const QUrl& url)
    {
        DocumentBoardView::Inputs inputs;
        inputs.url = url;
        inputs.kind = KDocument::kindForAddress(url.toString());
        inputs.links = KDocument::LinkBehaviour::viewer;
        inputs.onOpened = [this](qint64 n) { opened << n; };
        view.setInputs(inputs);
    }
};

} // namespace

// A script that raises alert after alert, a question and a prompt: none of them holds the designer
// in a dialog, and the script runs on to its end.
TEST(HostilePages, AScriptsDialogsAreNeverShown)
{
    WebEnginePageView::install();
    HostileServer server({{u"/alerts"_qs, [](QTcpSocket& socket) {
                               HostileServer::page(
                                   socket,
                                   hostileFilled("#ff0000", "<script>for (let i = 0; i < 30; ++i) alert(i);"
                                                            "confirm('sure?'); prompt('name?', 'x');"
                                                            "document.body.style.background = '#00ff00';"
                                                            "</script>"));
                           }}});
    HostileDialogs dialogs;
    HostileBoard board(server.url(u"/alerts"_qs));
    ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileGreen));
    EXPECT_EQ(dialogs.count, 0);
}

// Links and redirects to files of this computer lead nowhere: the page stays as it was and the board
// never shows a file address.
TEST(HostilePages, NoLinkOrRedirectReachesAFileOfThisComputer)
{
    WebEnginePageView::install();
    const QByteArray secret = QUrl::fromLocalFile(QDir::homePath() + u"/.bashrc"_qs).toEncoded();
    HostileServer server({
        {u"/link"_qs,
         [&](QTcpSocket& socket) {
             HostileServer::page(
                 socket, hostileFilled("#ff0000", "<a href='" + secret +
                                                      "' style='display:block;width:100%;height:100vh'>"
                                                      "secret</a>"));
         }},
        {u"/redirect"_qs,
         [&](QTcpSocket& socket) {
             socket.write("HTTP/1.1 302 Found\r\nLocation: " + secret +
                          "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
             socket.disconnectFromHost();
         }},
        {u"/scripted"_qs,
         [&](QTcpSocket& socket) {
             HostileServer::page(
                 socket, hostileFilled("#ff0000", "<script>location.href = '" + secret + "';</script>"));
         }},
        {u"/green"_qs, [](QTcpSocket& socket) { HostileServer::page(socket, hostileFilled("#00ff00")); }},
    });
    HostileBoard board(server.url(u"/link"_qs));
    ASSERT_TRUE(test::eventually([&] { return board.view.webPage() != nullptr; }));
    QList<QUrl> shown;
    QObject::connect(board.view.webPage(), &WebPageView::finished,
                     [&] { shown << board.view.webPage()->url(); });
    ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileRed));
    test::clickBoardMiddle(board.view);
    for (const QString& path : {u"/redirect"_qs, u"/scripted"_qs}) {
        board.show(server.url(path));
        ASSERT_TRUE(test::eventually([&] { return server.asked.contains(path); })) << path.toStdString();
    }
    // A page asked for after them is shown: everything before has been decided.
    board.show(server.url(u"/green"_qs));
    ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileGreen));
    ASSERT_FALSE(shown.isEmpty());
    for (const QUrl& url : shown)
        EXPECT_EQ(url.scheme(), u"http"_qs) << url.toString().toStdString();
}

// A page that never finishes, one whose script never ends and one far larger than any page: the
// designer keeps turning meanwhile, its memory stays bounded, and the next page shows.
TEST(HostilePages, APageThatNeverEndsLeavesTheBoardAnswerable)
{
    WebEnginePageView::install();
    constexpr qint64 hugeSize = qint64(64) * 1024 * 1024;
    HostileServer server({
        {u"/never"_qs,
         [](QTcpSocket& socket) {
             socket.write(
                 "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000000\r\n\r\n<html>"
                 "<body style='margin:0;background:#ff0000'>");
         }},
        {u"/endless"_qs,
         [](QTcpSocket& socket) {
             HostileServer::page(socket, hostileFilled("#ff0000", "<script>for (;;) {}</script>"));
         }},
        {u"/huge"_qs,
         [](QTcpSocket& socket) {
             socket.write(
                 "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(hugeSize) + "\r\n\r\n");
             // Written as the connection takes it, a block at a time.
             auto sent = std::make_shared<qint64>(0);
             const QByteArray block = QByteArray("<p>") + QByteArray(64 * 1024 - 7, 'a') + "</p>\n";
             const auto more = [&socket, sent, block] {
                 while (*sent < hugeSize && socket.bytesToWrite() < 4 * block.size()) {
                     socket.write(block);
                     *sent += block.size();
                 }
                 if (*sent >= hugeSize) socket.disconnectFromHost();
             };
             QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, more);
             more();
         }},
        {u"/green"_qs, [](QTcpSocket& socket) { HostileServer::page(socket, hostileFilled("#00ff00")); }},
    });
    HostileBoard board(server.url(u"/green"_qs));
    ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileGreen));
    const qint64 before = hostileResidentBytes();
    for (const QString& path : {u"/never"_qs, u"/endless"_qs, u"/huge"_qs}) {
        board.show(server.url(path));
        ASSERT_TRUE(test::eventually([&] { return server.asked.contains(path); })) << path.toStdString();
        // The window turns: a turn of the event loop comes back at once.
        QElapsedTimer turn;
        turn.start();
        for (int i = 0; i < 20; ++i)
            test::turnEventLoop();
        EXPECT_LT(turn.elapsed(), 5000) << path.toStdString();
        board.show(server.url(u"/green"_qs));
        ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileGreen))
            << path.toStdString();
        EXPECT_LT(hostileResidentBytes() - before, qint64(200) * 1024 * 1024) << path.toStdString();
        server.asked.removeAll(u"/green"_qs);
    }
}
