#pragma once

// Helpers of the step performer's tests: a play whose steps the preview's own performer carries
// out, a loopback web server that records what it is sent, and waiting for a condition.

#include "PreviewSupport.h"

#include "core/models/objects/KTextField.h"
#include "preview/PreviewStepPerformer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

namespace kv::test {

PreviewRuntime::Services withPerformer(const std::shared_ptr<PreviewStepPerformer>& performer);

struct Performing : Play
{
    std::shared_ptr<PreviewStepPerformer> steps;
    std::shared_ptr<KScreen> screen;

    explicit Performing(std::shared_ptr<PreviewStepPerformer> made = PreviewStepPerformer::make());
    // Performs one step as the runner would, with the step running.
    bool perform(const ActionRulePtr& step, std::optional<qint64> row = std::nullopt);
    // Runs a list of steps for the screen.
    bool run(QList<ActionRulePtr> list);
    std::shared_ptr<KTextField> addField(const QString& name, const QString& caption, bool required = false);
};

// Lets the event loop run until the condition holds (the tests' one wait, test::eventually).
::testing::AssertionResult waitUntil(const std::function<bool()>& condition);

// Answers every request with the next canned answer (the last one again when they run out).
class Loopback : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;
    };
    struct Answer
    {
        int status = 200;
        QByteArray body;
    };

    explicit Loopback(QList<Answer> answers = {{200, {}}});
    QString url(const QString& path) const;
    QList<Request> requests;

private:
    QTcpServer m_server;
    QList<Answer> m_answers;
};

} // namespace kv::test
