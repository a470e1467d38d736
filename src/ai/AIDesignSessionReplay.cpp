/*
 * Feeds a saved reply text through the session in growing pieces, without any request, and then
 * decodes and applies it. It shares startWork() and finishWork() with real rounds, so stop() and
 * the ticker work on it alike.
 */
#include "ai/AIDesignSession.h"

#include "core/values/TextRules.h"

namespace kv {

void AIDesignSession::replay(const QString& text, const QString& ask, bool paced)
{
    if (m_isWorking) return;
    auto cancel = startWork();
    replayTask(QPointer<AIDesignSession>(this), text, ask, paced, std::move(cancel), m_timing);
}

QCoro::Task<> AIDesignSession::replayTask(QPointer<AIDesignSession> session, QString text, QString ask,
                                          bool paced, std::shared_ptr<CancelFlag> cancel, Timing timing)
{
    // The replay's task starts once the caller has gone on.
    co_await PauseUnlessCancelled(cancel, std::chrono::milliseconds(0));
    const qsizetype count = characterCount(text);
    // Long texts take about 40 steps, shorter ones 200 characters each: 20000 characters go in
    // steps of 500, and 450 end at 200, 400 and 450.
    const qsizetype step = count >= 8000 ? count / 40 : 200;
    if (paced) co_await PauseUnlessCancelled(cancel, timing.replayStart);

    qsizetype position = 0;
    while (position < count && !cancel->isCancelled()) {
        position = std::min(position + step, count);
        if (session)
            session->setGlimpse(AIDesigner::glimpse(leadingCharacters(text, position), position / 4));
        if (paced) co_await PauseUnlessCancelled(cancel, timing.replayStep);
    }
    if (cancel->isCancelled() || !session) co_return;

    // The closing glimpse is marked done, which takes the progress to 1.0 before decoding.
    AIDesigner::Glimpse last = AIDesigner::glimpse(text, count / 4);
    last.isDone = true;
    session->setGlimpse(last);

    // A text that cannot be decoded sets the failure and leaves the plan and rounds untouched.
    const auto plan = AIDesigner::decodePlan(text);
    if (plan)
        session->apply(AIDesigner::Answer{*plan, AIDesigner::Usage{}}, Round::Kind::describe, ask);
    else
        session->setFailure(plan.error().message());
    session->finishWork();
}

} // namespace kv
