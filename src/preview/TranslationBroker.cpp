/*
 * Queues texts for translation and brings the answers back to the coroutines that asked. translate
 * suspends its caller and enqueues a job; enqueue announces the language and, when a session is
 * held, posts a drain that takes the jobs of that session's language. The session's result, or
 * nothing from the guard timer, goes to the job's continuation, which wakes the asker through the
 * event loop. A host must have appeared first: without one, translate answers nothing and
 * canTranslate answers false at once.
 */
#include "preview/TranslationBroker.h"

#include "preview/PostTask.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <coroutine>

namespace kv {

TranslationBroker& TranslationBroker::shared()
{
    // Made on the first call and not deleted, so no destructor runs for it while static objects
    // are torn down at exit.
    static TranslationBroker* broker = new TranslationBroker;
    return *broker;
}

void TranslationBroker::hostAppeared(std::shared_ptr<Session> session)
{
    ++m_hosts;
    // A host without a session still counts but leaves the earlier session in place; a later
    // session replaces it.
    if (session) m_session = std::move(session);
}

void TranslationBroker::hostDisappeared()
{
    if (m_hosts > 0) --m_hosts;
    // With two hosts, the first to go leaves a count of 1 and the session in place; the second
    // lets go of it.
    if (m_hosts == 0) m_session.reset();
}

QCoro::Task<bool> TranslationBroker::canTranslate(QString text, QString language)
{
    if (!hasHost() || !m_session) co_return false;
    // This copy keeps the session alive during the wait, even if the last host disappears
    // meanwhile.
    const auto session = m_session;
    auto asking = session->canTranslate(text, language);
    co_return co_await asking;
}

QCoro::Task<std::optional<QString>> TranslationBroker::translate(QString text, QString language)
{
    if (!hasHost()) co_return std::nullopt;
    struct Answer
    {
        std::optional<QString> text;
        bool done = false;
        std::coroutine_handle<> waiting;
    };
    auto answer = std::make_shared<Answer>();
    struct Awaiter
    {
        TranslationBroker* broker;
        std::shared_ptr<Answer> answer;
        QString text;
        QString language;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            answer->waiting = handle;
            broker->enqueue(Job{text, language, [answer = answer](std::optional<QString> translated) {
                                    // The handle may be resumed once; a second answer would wake a
                                    // coroutine that has already gone on.
                                    if (answer->done) return;
                                    answer->done = true;
                                    answer->text = std::move(translated);
                                    // The asking task goes on in a turn of its own, after whoever
                                    // answered has let go of the job.
                                    QMetaObject::invokeMethod(
                                        QCoreApplication::instance(), [answer] { answer->waiting.resume(); },
                                        Qt::QueuedConnection);
                                }});
        }
        std::optional<QString> await_resume() { return answer->text; }
    };
    // A named awaiter: a temporary one in the co_await expression is destroyed twice by this compiler.
    Awaiter awaiter{this, answer, text, language};
    std::optional<QString> translated = co_await awaiter;
    co_return translated;
}

void TranslationBroker::enqueue(Job job)
{
    // Copied first, because the job is moved into the queue. It is queued before the signal so
    // that a directly connected host already finds it there.
    const QString text = job.text;
    const QString target = job.target;
    m_jobs.append(std::move(job));
    // The same language renews the configuration, another one replaces it; either way the hosts
    // run their session again.
    m_target = target;
    emit configurationChanged(target);
    if (m_session) {
        postTask(this, [this, session = m_session] { drain(session); });
    }
    QTimer::singleShot(guardMilliseconds, this, [this, text] { expire(text); });
}

void TranslationBroker::expire(const QString& text)
{
    for (qsizetype i = 0; i < m_jobs.size(); ++i)
        if (m_jobs.at(i).text == text) {
            const Job job = m_jobs.takeAt(i);
            job.continuation(std::nullopt);
            return;
        }
}

QCoro::Task<> TranslationBroker::drain(std::shared_ptr<Session> session)
{
    const QString target = session->target();
    // The jobs leave the queue before the first wait, so another drain running meanwhile cannot
    // translate them again.
    QList<Job> taken;
    for (qsizetype i = 0; i < m_jobs.size();) {
        if (!target.isEmpty() && m_jobs.at(i).target == target)
            taken.append(m_jobs.takeAt(i));
        else
            ++i;
    }
    for (const Job& job : taken) {
        auto translating = session->translate(job.text);
        job.continuation(co_await translating);
    }
}

} // namespace kv
