// Web pages that work against the person, served on the loopback address: the board shows no dialog
// of theirs, never goes to a file of this computer, and stays answerable while a page never ends,
// runs a script for ever or sends more than any page holds.

#include "web/WebEnginePageView.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include "designer/boards/DocumentBoardView.h"
#include "support/Eventually.h"
#include "web/WebBoardSupport.h"

#include <QApplication>
#include <QDir>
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

// Answers with a page of that size, its head and then the block again and again, written as the
// connection takes it; `sent` counts the bytes of the blocks written so far.
void hostileStream(QTcpSocket& socket, qint64 size, const QByteArray& head, const QByteArray& block,
                   const std::shared_ptr<qint64>& sent)
{
    socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(size) + "\r\n\r\n" + head);
    const auto more = [&socket, size, sent, block] {
        while (*sent < size && socket.bytesToWrite() < 4 * block.size()) {
            socket.write(block);
            *sent += block.size();
        }
        if (*sent >= size) socket.disconnectFromHost();
    };
    QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, more);
    more();
}

// The resident memory of this process, or of another one by its number (zero once it has gone).
qint64 hostileResidentBytes(qint64 process = 0)
{
    QFile statm(process > 0 ? u"/proc/"_qs + QString::number(process) + u"/statm"_qs
                            : u"/proc/self/statm"_qs);
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}

const QColor hostileGreen(0, 0xFF, 0);
const QColor hostileRed(0xFF, 0, 0);

// A red page whose answer promises far more than is ever sent: it never finishes loading.
void neverFinishedRedPage(QTcpSocket& socket)
{
    socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000000\r\n\r\n<html>"
                 "<body style='margin:0;background:#ff0000'>");
}

struct HostileBoard
{
    QList<qint64> opened;
    DocumentBoardView view;

    explicit HostileBoard(const QUrl& url)
    {
        view.resize(300, 400);
        show(url);
    }
    void show(const QUrl& url, KDocument::LinkBehaviour links = KDocument::LinkBehaviour::viewer)
    {
        DocumentBoardView::Inputs inputs;
        inputs.url = url;
        inputs.kind = KDocument::kindForAddress(url.toString());
        inputs.links = links;
        inputs.onOpened = [this](qint64 n) { opened << n; };
        inputs.onLink = [this](const QString& link) { handed << link; };
        view.setInputs(inputs);
    }
    QStringList handed;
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
        {u"/never"_qs, neverFinishedRedPage},
        {u"/endless"_qs,
         [](QTcpSocket& socket) {
             HostileServer::page(socket, hostileFilled("#ff0000", "<script>for (;;) {}</script>"));
         }},
        {u"/huge"_qs,
         [](QTcpSocket& socket) {
             // Written as the connection takes it, a block at a time.
             const QByteArray block = QByteArray("<p>") + QByteArray(64 * 1024 - 7, 'a') + "</p>\n";
             hostileStream(socket, hugeSize, {}, block, std::make_shared<qint64>(0));
         }},
        {u"/green"_qs, [](QTcpSocket& socket) { HostileServer::page(socket, hostileFilled("#00ff00")); }},
    });
    HostileBoard board(server.url(u"/green"_qs));
    ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileGreen));
    const qint64 before = hostileResidentBytes();
    for (const QString& path : {u"/never"_qs, u"/endless"_qs, u"/huge"_qs}) {
        board.show(server.url(path));
        ASSERT_TRUE(test::eventually([&] { return server.asked.contains(path); })) << path.toStdString();
        // The window turns: turns of the event loop come back while the page is held.
        for (int i = 0; i < 20; ++i)
            test::turnEventLoop();
        board.show(server.url(u"/green"_qs));
        ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileGreen))
            << path.toStdString();
        EXPECT_LT(hostileResidentBytes() - before, qint64(200) * 1024 * 1024) << path.toStdString();
        server.asked.removeAll(u"/green"_qs);
    }
}

// A page that never finishes loading still draws what came: the host that paints the board into a
// picture of its own is told, as for a page that finished.
TEST(HostilePages, APageThatNeverFinishesTellsTheHostItDrew)
{
    WebEnginePageView::install();
    HostileServer server({
        {u"/never"_qs, neverFinishedRedPage},
        {u"/green"_qs, [](QTcpSocket& socket) { HostileServer::page(socket, hostileFilled("#00ff00")); }},
    });
    HostileBoard board(server.url(u"/green"_qs));
    ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileGreen));
    int told = 0;
    QObject::connect(&board.view, &DocumentBoardView::changed, [&] { ++told; });
    board.show(server.url(u"/never"_qs));
    // Only news after the address was given counts.
    told = 0;
    ASSERT_TRUE(test::eventually([&] { return server.asked.contains(u"/never"_qs); }));
    ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileRed));
    EXPECT_TRUE(test::eventually([&] { return told > 0; }));
}

// A link on a page to another host: with links "Open in the viewer" the board follows it and shows
// that host's page, as it follows any link; "Open in Safari" hands it to the desktop's browser and
// "Ask the app" to the app, and the other host is never asked. No file of this computer is read.
TEST(HostilePages, ALinkToAnotherHostGoesWhereTheBoardsLinksSay)
{
    WebEnginePageView::install();
    HostileServer other({{u"/elsewhere"_qs,
                          [](QTcpSocket& socket) { HostileServer::page(socket, hostileFilled("#00ff00")); }}},
                        QHostAddress(u"127.0.0.2"_qs));
    const QUrl elsewhere = other.url(u"/elsewhere"_qs);
    ASSERT_EQ(elsewhere.host(), u"127.0.0.2"_qs);
    HostileServer server({{u"/link"_qs, [&](QTcpSocket& socket) {
                               HostileServer::page(
                                   socket, hostileFilled("#ff0000", "<a href='" + elsewhere.toEncoded() +
                                                                        "' style='display:block;width:100%;"
                                                                        "height:100vh'>away</a>"));
                           }}});
    const KDocument::LinkBehaviour behaviours[] = {
        KDocument::LinkBehaviour::viewer, KDocument::LinkBehaviour::safari, KDocument::LinkBehaviour::app};
    for (const auto links : behaviours) {
        SCOPED_TRACE(int(links));
        other.asked.clear();
        QList<QUrl> browser;
        HostileBoard board(server.url(u"/link"_qs));
        board.view.setBrowserOpener([&](const QUrl& link) { browser << link; });
        board.show(server.url(u"/link"_qs), links);
        ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileRed));
        test::clickBoardMiddle(board.view);
        if (links == KDocument::LinkBehaviour::viewer) {
            ASSERT_TRUE(
                test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileGreen));
            EXPECT_EQ(board.view.webPage()->url(), elsewhere);
            EXPECT_EQ(other.asked, QStringList{u"/elsewhere"_qs});
            EXPECT_TRUE(browser.isEmpty());
            EXPECT_TRUE(board.handed.isEmpty());
            continue;
        }
        if (links == KDocument::LinkBehaviour::safari)
            ASSERT_TRUE(test::eventuallyEq([&] { return browser; }, QList<QUrl>{elsewhere}));
        else
            ASSERT_TRUE(test::eventuallyEq([&] { return board.handed; }, QStringList{elsewhere.toString()}));
        // The page stays as it was and the other host heard nothing.
        EXPECT_EQ(test::paintedBoardCentre(board.view), hostileRed);
        EXPECT_EQ(board.view.webPage()->url(), server.url(u"/link"_qs));
        EXPECT_TRUE(other.asked.isEmpty());
    }
}

// A page of 500 MB, sent as the connection takes it, grows the process that draws it: the page is
// taken down at the bound a page may hold, the board says so, the designer turns meanwhile, the rest
// of the page is never fetched, and the next page shows.
TEST(HostilePages, APageOfFiveHundredMegabytesIsTakenDownAtTheBound)
{
    WebEnginePageView::install();
    constexpr qint64 pageSize = qint64(500) * 1024 * 1024;
    // Above what the process holds for a small page, well below what the whole page would take.
    constexpr qint64 bound = qint64(256) * 1024 * 1024;
    WebEnginePageView::setPageMemoryLimit(bound);
    const std::shared_ptr<qint64> sent = std::make_shared<qint64>(0);
    HostileServer server({
        {u"/huge"_qs,
         [sent](QTcpSocket& socket) {
             // Small elements, each a node of the page: the page grows fast as it is read.
             hostileStream(socket, pageSize, "<html><body>", QByteArray("<span>a</span>").repeated(4 * 1024),
                           sent);
         }},
        {u"/green"_qs, [](QTcpSocket& socket) { HostileServer::page(socket, hostileFilled("#00ff00")); }},
    });
    HostileBoard board(server.url(u"/green"_qs));
    ASSERT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileGreen));
    const qint64 before = hostileResidentBytes();
    const auto* web = qobject_cast<WebEnginePageView*>(board.view.webPage());
    ASSERT_NE(web, nullptr);

    const QUrl huge = server.url(u"/huge"_qs);
    board.show(huge);
    qint64 drawing = 0;
    qint64 process = 0;
    ASSERT_TRUE(test::eventuallyEq(
        [&] {
            if (const qint64 pid = web->engineView()->page()->renderProcessPid(); pid > 0) process = pid;
            drawing = std::max(drawing, hostileResidentBytes(process));
            return board.view.notice();
        },
        huge.toString() + u"\nThis page is too large to be shown on the board."_qs, std::chrono::minutes(3)));
    EXPECT_GT(drawing, 0);
    // The process that drew the page ends with it: its memory is watched until it has gone.
    ASSERT_GT(process, 0);
    EXPECT_TRUE(test::eventuallyThat(
        [&] {
            const qint64 now = hostileResidentBytes(process);
            drawing = std::max(drawing, now);
            return now;
        },
        [](qint64 bytes) { return bytes == 0; }, std::chrono::seconds(20)));
    // The bound is checked a few times a second: the process passes it by little.
    EXPECT_LT(drawing, bound + qint64(160) * 1024 * 1024);
    EXPECT_LT(*sent, pageSize);
    EXPECT_LT(hostileResidentBytes() - before, qint64(200) * 1024 * 1024);

    board.show(server.url(u"/green"_qs));
    EXPECT_TRUE(test::eventuallyEq([&] { return test::paintedBoardCentre(board.view); }, hostileGreen));
    WebEnginePageView::setPageMemoryLimit(0);
}
