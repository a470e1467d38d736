#pragma once

// A Messages API on this computer for tests: it reads one whole HTTP request per connection and
// answers each with the same real HTTP, the body sent in chunks a few milliseconds apart, so that lines and
// characters arrive split across reads. It can also drop the connection before the body ends,
// or keep it open without ending the body.

#include "storage/DesignerSettings.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QList>
#include <QSet>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace kv::test {

struct CannedAnswer
{
    QByteArray status = "200 OK";
    QList<QByteArray> pieces; // each one chunk of the body
    enum class End { finish, drop, hold } end = End::finish;
    QByteArray headers; // more header lines, each ending in "\r\n"
};

class MessagesServer
{
public:
    explicit MessagesServer(CannedAnswer answer) : m_answer(std::move(answer))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            ++m_connections;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }

    QString endpoint() const { return u"http://127.0.0.1:%1"_qs.arg(m_server.serverPort()); }
    int connections() const { return m_connections; }
    const QByteArray& head() const { return m_head; }
    QJsonObject body() const { return QJsonDocument::fromJson(m_body).object(); }
    // Whether the client went away before the answer was finished.
    bool sawClientLeave() const { return m_clientLeft; }
    // Whether a whole request has arrived and its answer begun.
    bool answering() const { return m_answering; }

    // One header of the request as it arrived, by its lower-case name; empty when absent.
    QByteArray header(const QByteArray& name) const { return headerIn(m_head, name); }

private:
    static QByteArray headerIn(const QByteArray& head, const QByteArray& name)
    {
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

    void read(QTcpSocket* socket)
    {
        QByteArray& received = m_received[socket];
        received += socket->readAll();
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0 || m_answered.contains(socket)) return;
        const QByteArray head = received.left(end);
        const qsizetype length = headerIn(head, "content-length").toLongLong();
        if (received.size() < end + 4 + length) return;
        // Every connection gets the same answer; the last request is the one kept.
        m_head = head;
        m_body = received.mid(end + 4, length);
        m_answered.insert(socket);
        m_answering = true;
        m_done = false;
        QObject::connect(socket, &QTcpSocket::disconnected, &m_server, [this] {
            if (!m_done) m_clientLeft = true;
        });
        QObject::connect(socket, &QObject::destroyed, &m_server, [this, socket] {
            m_received.remove(socket);
            m_answered.remove(socket);
        });
        socket->write(
            "HTTP/1.1 " + m_answer.status +
            "\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n" +
            m_answer.headers + "\r\n");
        sendPiece(socket, 0);
    }

    void sendPiece(QTcpSocket* socket, qsizetype index)
    {
        if (index < m_answer.pieces.size()) {
            const QByteArray& piece = m_answer.pieces[index];
            socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
            socket->flush();
            QTimer::singleShot(5, socket, [this, socket, index] { sendPiece(socket, index + 1); });
            return;
        }
        switch (m_answer.end) {
        case CannedAnswer::End::finish:
            m_done = true;
            socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
            break;
        case CannedAnswer::End::drop:
            m_done = true;
            socket->abort();
            break;
        case CannedAnswer::End::hold:
            break;
        }
    }

    CannedAnswer m_answer;
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_received;
    QSet<QTcpSocket*> m_answered;
    QByteArray m_head;
    QByteArray m_body;
    int m_connections = 0;
    bool m_answering = false;
    bool m_done = false;
    bool m_clientLeft = false;
};

// Designer settings over a temporary file and a keychain in memory that holds `key` (nothing when
// the key is null), pointed at `endpoint`, with a network manager of their own.
struct ClientSettings
{
    QTemporaryDir dir;
    std::shared_ptr<MemoryCredentialStore> keychain = std::make_shared<MemoryCredentialStore>();
    DesignerSettings settings{std::make_unique<QSettings>(dir.filePath(u"s.ini"_qs), QSettings::IniFormat),
                              KeychainItem(keychain)};
    QNetworkAccessManager network;

    ClientSettings(const QString& endpoint, const QString& key)
    {
        settings.setEndpoint(endpoint);
        if (!key.isNull()) keychain->write(u"anthropic.apiKey"_qs, key);
    }
};

} // namespace kv::test
