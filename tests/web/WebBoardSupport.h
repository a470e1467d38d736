#pragma once

// What the web board tests share: pages served on the loopback address, and the board painted into a
// picture as the phone canvas paints it.

#include "designer/boards/DocumentBoardView.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace kv::test {

// Pages served on the loopback address (no other network exists where the tests run; 127.0.0.2 and
// the like stand for other hosts): each path is answered by what its handler writes to the
// connection; a path without a handler, the page icon among them, gets "404 Not Found". The paths
// asked for are kept in order, the icon left out.
class LoopbackServer : public QObject
{
public:
    using Handler = std::function<void(QTcpSocket&)>;

    explicit LoopbackServer(QHash<QString, Handler> handlers,
                            const QHostAddress& host = QHostAddress::LocalHost)
        : m_handlers(std::move(handlers))
    {
        EXPECT_TRUE(m_server.listen(host)) << host.toString().toStdString();
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://%1:%2%3")
                        .arg(m_server.serverAddress().toString())
                        .arg(m_server.serverPort())
                        .arg(path));
    }

    // Answers with a whole HTML page and closes the connection.
    static void page(QTcpSocket& socket, const QByteArray& body)
    {
        socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket.disconnectFromHost();
    }

    QStringList asked;

private:
    void serve(QTcpSocket* socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray& request = m_requests[socket];
            const bool answered = request.contains("\r\n\r\n");
            request += socket->readAll();
            if (answered || !request.contains("\r\n\r\n")) return;
            const QString path = QString::fromLatin1(request.split(' ').value(1));
            const auto handler = m_handlers.constFind(path);
            if (path != QStringLiteral("/favicon.ico")) asked << path;
            if (handler == m_handlers.constEnd()) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            (*handler)(*socket);
        });
    }

    QTcpServer m_server;
    QHash<QString, Handler> m_handlers;
    QHash<QTcpSocket*, QByteArray> m_requests;
};

// The colour in the middle of the board painted into a picture the way the phone canvas paints it.
inline QColor paintedBoardCentre(DocumentBoardView& board)
{
    QImage picture(board.size(), QImage::Format_ARGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    board.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

// The board painted into a picture the way the phone canvas paints it in design and in the preview:
// moved to its place on the phone, zoomed, clipped to its rounded corners. Outside the board the
// picture stays black.
inline QImage paintedBoardInPhone(DocumentBoardView& board, QPointF place, double zoom)
{
    QImage picture(((place + QPointF(board.width(), board.height())) * zoom).toPoint().x() + 40,
                   ((place + QPointF(board.width(), board.height())) * zoom).toPoint().y() + 40, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.scale(zoom, zoom);
    QPainterPath corners;
    const QRectF box(place, QSizeF(board.size()));
    corners.addRoundedRect(box, 12, 12);
    painter.setClipPath(corners, Qt::IntersectClip);
    painter.translate(box.topLeft());
    board.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return picture;
}

// A click in the middle of the board, as the canvas hands it the pointer: to the part under it.
inline void clickBoardMiddle(DocumentBoardView& board)
{
    const QPoint middle(board.width() / 2, board.height() / 2);
    QWidget* part = board.childAt(middle);
    ASSERT_NE(part, nullptr);
    QTest::mouseClick(part, Qt::LeftButton, {}, part->mapFrom(&board, middle));
}

} // namespace kv::test
