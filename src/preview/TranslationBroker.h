#pragma once

// The one place translation steps hand their texts to: each job waits in a queue until a
// translation host (one per project window that shows one) takes the jobs of its language, or until
// its guard answers it with nothing twelve seconds later. Every job is answered exactly once.

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kv {

class TranslationBroker final : public QObject
{
    Q_OBJECT

public:
    struct Job
    {
        QString text;
        QString target;
        // Called once with the translation, or with none.
        std::function<void(std::optional<QString>)> continuation;
    };
    // What a host translates with: the platform's translation session for one target language.
    class Session
    {
    public:
        virtual ~Session() = default;
        virtual QString target() const = 0;
        virtual QCoro::Task<std::optional<QString>> translate(QString text) = 0;
        // Whether the text can be translated into the language (installed or supported).
        virtual QCoro::Task<bool> canTranslate(QString text, QString language) = 0;
    };

    static constexpr int guardMilliseconds = 12000;

    static TranslationBroker& shared();

    // Whether some window shows a host now. Hosts are counted: one window closing leaves the
    // others serving.
    bool hasHost() const { return m_hosts > 0; }
    void hostAppeared(std::shared_ptr<Session> session);
    void hostDisappeared();
    const QList<Job>& jobs() const { return m_jobs; }
    // The language the hosts' sessions are configured for; none before the first job.
    const std::optional<QString>& configuredTarget() const { return m_target; }

    QCoro::Task<bool> canTranslate(QString text, QString language);
    QCoro::Task<std::optional<QString>> translate(QString text, QString language);

    // Queues the job, points the hosts at its language and arms its guard.
    void enqueue(Job job);
    // Answers with nothing the first queued job with this text.
    void expire(const QString& text);
    // Takes the queued jobs of the session's language and answers each with its translation.
    QCoro::Task<> drain(std::shared_ptr<Session> session);

signals:
    // The configuration changed or was renewed: a host runs its session for `target` again.
    void configurationChanged(QString target);

private:
    int m_hosts = 0;
    std::shared_ptr<Session> m_session;
    QList<Job> m_jobs;
    std::optional<QString> m_target;
};

} // namespace kv
