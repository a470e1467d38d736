/*
 * Supplies what tests of the real step performer need: a play that uses it in place of the
 * recording one, and a small HTTP server on this machine. Performing either hands one step
 * straight to the performer or sends a list through the runtime's runner. Loopback works from
 * socket signals, so it answers while the event loop of its thread runs, and it keeps each parsed
 * request for the test to compare.
 */
#include "PerformerSupport.h"

#include "core/models/objects/KScrollForm.h"

#include <QTcpSocket>

namespace kv::test {

// The other services stay unset here; the constructor of Play fills them with the test defaults.
PreviewRuntime::Services withPerformer(const std::shared_ptr<PreviewStepPerformer>& performer)
{
    PreviewRuntime::Services made;
    made.performer = performer;
    return made;
}

// The same performer goes to the runtime and into steps, so perform and run exercise one object.
// The play is not started here.
Performing::Performing(std::shared_ptr<PreviewStepPerformer> made) : Play(withPerformer(made)), steps(made)
{
    screen = addScreen(u"Home"_qs);
}

bool Performing::perform(const ActionRulePtr& step, std::optional<qint64> row)
{
    // The runner is bypassed here, so the running step is set by hand and cleared once the task
    // has finished, whatever its result.
    runtime->setRunningStep(step->id);
    const bool ran = finish(steps->performStep(runtime, StepRequest{step, screen, project, row, {}, {}}));
    runtime->setRunningStep(std::nullopt);
    return ran;
}

bool Performing::run(QList<ActionRulePtr> list)
{
    return finish(runtime->runSteps(std::move(list), screen, screen, project, std::nullopt, {}, 0));
}

std::shared_ptr<KTextField> Performing::addField(const QString& name, const QString& caption, bool required)
{
    auto field = std::make_shared<KTextField>(name, QString(), caption);
    field->isRequired = required;
    screen->scrollForm->append(field);
    return field;
}

::testing::AssertionResult waitUntil(const std::function<bool()>& condition)
{
    return eventually(condition);
}

Loopback::Loopback(QList<Answer> answers) : m_answers(std::move(answers))
{
    // Port 0 lets the system pick a free port, so tests running side by side do not collide; url
    // reads the chosen number back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // One buffer per connection, shared with the handler below, because a request may
            // arrive in several pieces.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                // The headers are not complete yet; the next readyRead tries again with more
                // bytes.
                if (end < 0) return;
                Request request;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                const QList<QByteArray> first = lines.first().trimmed().split(' ');
                request.method = first.value(0);
                request.path = first.value(1);
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines.at(i).indexOf(':');
                    if (colon > 0)
                        request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                               lines.at(i).mid(colon + 1).trimmed());
                }
                const qint64 length = request.headers.value("content-length", "0").toLongLong();
                // The 4 is the length of the blank-line mark. With the mark at 50 and a content
                // length of 10, parsing goes on once 64 bytes are there. A missing length counts
                // as 0.
                if (buffer->size() - end - 4 < length) return;
                request.body = buffer->mid(end + 4, length);
                buffer->clear();
                // The answer is chosen before the request is appended, so the first request takes
                // index 0. With two answers the third request gets min(2, 1) = 1, the last one.
                // The list of answers must not be empty.
                const Answer answer =
                    m_answers.at(std::min<qsizetype>(requests.size(), m_answers.size() - 1));
                requests.append(request);
                socket->write("HTTP/1.1 " + QByteArray::number(answer.status) +
                              " Answer\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + answer.body);
                // Closes once the pending bytes are written, so the answer still goes out in full.
                socket->disconnectFromHost();
            });
            // Deletion is deferred because the socket is still emitting this signal.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString Loopback::url(const QString& path) const
{
    return u"http://127.0.0.1:"_qs + QString::number(m_server.serverPort()) + path;
}

} // namespace kv::test
