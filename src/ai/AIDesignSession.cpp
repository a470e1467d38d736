/*
 * Drives a conversation with the model in rounds, one at a time, and keeps its state between them.
 * design(), change() and answer() prepare their input and hand runRound() a function that builds
 * the messages; runRound() marks the session as working and starts a coroutine. That coroutine
 * sends the messages, feeds partial results to the glimpse and ends in apply() or a failure. Each
 * round has its own cancel flag, and m_work holds the flag of the round in charge, so a late
 * result of a stopped round is dropped.
 */
#include "ai/AIDesignSession.h"

#include "core/values/TextRules.h"
#include "storage/DesignerSettings.h"

#include <cmath>

namespace kv {

namespace {

using Glimpse = AIDesigner::Glimpse;

QJsonObject message(const QString& role, const QString& content)
{
    return QJsonObject{{u"role"_qs, role}, {u"content"_qs, content}};
}

// Change and answers rounds close their last message alike.
QString changeAsk(const QString& what)
{
    return u"Change it: "_qs + what + u"\n\nAnswer with the whole plan again, changed."_qs;
}

// Adds a plain "s" unless the count is exactly 1: "1 table", "3 tables". A noun with another
// plural does not fit here.
QString counted(qint64 count, QStringView noun)
{
    return QString::number(count) + u' ' + noun.toString() + (count == 1 ? u""_qs : u"s"_qs);
}

} // namespace

// Without a check, plans go through checkPlan(), so m_check can be called without testing it. A
// null network is passed on as it is, and the request then uses the shared one.
AIDesignSession::AIDesignSession(DesignerSettings& settings, QNetworkAccessManager* network, PlanCheck check,
                                 std::optional<Timing> timing, QObject* parent)
    : QObject(parent), m_settings(settings), m_network(network),
      m_check(check ? std::move(check) : PlanCheck(&AIDesignSession::checkPlan)),
      m_timing(timing.value_or(Timing{}))
{
}

AIDesignSession::~AIDesignSession()
{
    // Tasks still running hold the session weakly and end at their next check.
    if (m_work) m_work->cancel();
    // The tasks share ownership of their flags, so a flag set here can still be read after the
    // session is gone.
    if (m_ticker) m_ticker->cancel();
}

AIDesignSession& AIDesignSession::shared()
{
    // Kept for the life of the process.
    static AIDesignSession* session = new AIDesignSession(DesignerSettings::shared());
    return *session;
}

void AIDesignSession::setDescription(const QString& text)
{
    assign(m_description, text, &AIDesignSession::descriptionChanged);
}

void AIDesignSession::setRequest(const QString& text)
{
    assign(m_request, text, &AIDesignSession::requestChanged);
}

void AIDesignSession::setAnswers(const QMap<QString, QString>& answers)
{
    assign(m_answers, answers, &AIDesignSession::answersChanged);
}

void AIDesignSession::setGlimpse(const Glimpse& glimpse)
{
    assign(m_glimpse, glimpse, &AIDesignSession::glimpseChanged);
}

void AIDesignSession::setFailure(const std::optional<QString>& failure)
{
    assign(m_failure, failure, &AIDesignSession::failureChanged);
}

void AIDesignSession::setWorking(bool working)
{
    assign(m_isWorking, working, &AIDesignSession::isWorkingChanged);
}

void AIDesignSession::setWork(std::shared_ptr<CancelFlag> work)
{
    assign(m_work, work, &AIDesignSession::workChanged);
}

void AIDesignSession::design()
{
    const QString ask = m_description.trimmed();
    if (ask.isEmpty()) return;
    // The task gets its own copy of the text, so edits made while the round runs do not reach it.
    // A plan that already exists does not matter here: the new design replaces it.
    runRound(Round::Kind::describe, ask, [ask]() { return describeMessages(ask); });
}

void AIDesignSession::change()
{
    if (!m_plan) return;
    const QString ask = trimSpacesAndTabs(m_request);
    if (ask.isEmpty()) return;
    // The plan is copied into the function because m_plan may be reset before the task calls it.
    runRound(Round::Kind::change, ask, [plan = *m_plan, ask]() { return changeMessages(plan, ask); });
    setRequest(QString());
}

void AIDesignSession::answer()
{
    if (!m_plan || m_answers.isEmpty()) return;
    // The round records only these lines as its ask; the sentence around them is added just for
    // the model.
    const QString lines = answerLines(m_answers);
    runRound(Round::Kind::answers, lines,
             [plan = *m_plan, lines]() { return changeMessages(plan, answersAsk(lines)); });
    setAnswers({});
}

void AIDesignSession::runRound(Round::Kind kind, const QString& ask, MessageSource messages)
{
    // Replays set the same working state, so this also keeps a round from starting during a
    // replay.
    if (m_isWorking) return;
    auto cancel = startWork();
    roundTask(QPointer<AIDesignSession>(this), kind, ask, std::move(messages), std::move(cancel));
}

std::shared_ptr<CancelFlag> AIDesignSession::startWork()
{
    setWorking(true);
    setFailure(std::nullopt);
    setGlimpse({});
    assign(m_elapsed, qint64(0), &AIDesignSession::elapsedChanged);
    // The old ticker must be cancelled before its flag is replaced, or two tickers would count
    // into m_elapsed.
    if (m_ticker) m_ticker->cancel();
    m_ticker = std::make_shared<CancelFlag>();
    tickerTask(QPointer<AIDesignSession>(this), m_ticker, m_timing.tick);
    auto work = std::make_shared<CancelFlag>();
    setWork(work);
    return work;
}

QCoro::Task<> AIDesignSession::roundTask(QPointer<AIDesignSession> session, Round::Kind kind, QString ask,
                                         MessageSource messages, std::shared_ptr<CancelFlag> cancel)
{
    // The round's task starts once the caller has gone on.
    co_await PauseUnlessCancelled(cancel, std::chrono::milliseconds(0));
    // The session may have been destroyed or stopped during the pause, so both are checked before
    // anything is read from it.
    if (!session || cancel->isCancelled()) co_return;

    // The flag is checked as well as the session: a stopped round must not write its glimpse over
    // that of a newer one.
    AIDesigner::ProgressCallback progress = [session, cancel](const Glimpse& glimpse) {
        if (session && !cancel->isCancelled()) session->setGlimpse(glimpse);
    };
    // The messages are built only here, after the caller has returned. Passing a progress callback
    // is what makes send() ask for a streamed reply.
    const auto reply = co_await AIDesigner::send(messages(), session->m_settings, std::move(progress), cancel,
                                                 session->m_network);
    if (!session) co_return;
    if (reply) {
        // A whole reply can still arrive after a stop; it is dropped so that the plan stays as it
        // was.
        if (cancel->isCancelled()) co_return;
        // The session still counts as working while apply() emits its signals, so a slot that
        // tries to start a round from them is turned away.
        session->apply(*reply, kind, ask);
        session->finishWork();
        co_return;
    }
    if (std::holds_alternative<AIDesigner::Cancelled>(reply.error())) {
        // Only the round still in charge ends the working state; a stop or a reset already did.
        if (session->m_work == cancel) session->finishWork();
        co_return;
    }
    if (cancel->isCancelled()) co_return;
    session->setFailure(std::get<AIDesigner::Failure>(reply.error()).message());
    session->finishWork();
}

QCoro::Task<> AIDesignSession::tickerTask(QPointer<AIDesignSession> session,
                                          std::shared_ptr<CancelFlag> cancel, std::chrono::milliseconds tick)
{
    while (!cancel->isCancelled()) {
        co_await PauseUnlessCancelled(cancel, tick);
        // Checked again after the wait, so that a cancelled ticker adds no further second to a
        // round that has ended or been replaced.
        if (cancel->isCancelled() || !session) co_return;
        ++session->m_elapsed;
        emit session->elapsedChanged();
    }
}

void AIDesignSession::stop()
{
    // Cancel comes before the flag is let go, since m_work is the session's only hold on it. With
    // m_work empty, the ending task no longer matches and leaves the working state alone.
    if (m_work) m_work->cancel();
    setWork(nullptr);
    finishWork();
}

// Leaves m_work, m_elapsed and the glimpse standing, so the figures of the last round can still be
// read.
void AIDesignSession::finishWork()
{
    setWorking(false);
    if (m_ticker) m_ticker->cancel();
    m_ticker.reset();
}

void AIDesignSession::reset()
{
    // Stopping comes first, so that a reply on its way cannot fill the emptied conversation again.
    // m_lastOutputTokens is kept and still scales the progress of the next round.
    stop();
    if (m_plan) {
        m_plan.reset();
        emit planChanged();
    }
    m_rounds.clear();
    emit roundsChanged();
    assign(m_notes, QStringList(), &AIDesignSession::notesChanged);
    assign(m_problems, QStringList(), &AIDesignSession::problemsChanged);
    assign(m_changes, QStringList(), &AIDesignSession::changesChanged);
    setAnswers({});
    setRequest(QString());
    m_previousShape = {};
    emit previousShapeChanged();
    setFailure(std::nullopt);
    assign(m_usage, AIDesigner::Usage{}, &AIDesignSession::usageChanged);
    setGlimpse({});
}

void AIDesignSession::requestWindow()
{
    ++m_windowRequests;
    emit windowRequestsChanged();
}

bool AIDesignSession::canDesign() const
{
    return !m_isWorking && !m_description.trimmed().isEmpty();
}

// Trims the request just as change() does, so both agree on what counts as empty.
bool AIDesignSession::canChange() const
{
    return !m_isWorking && m_plan && !trimSpacesAndTabs(m_request).isEmpty();
}

double AIDesignSession::progress() const
{
    return progressFraction(m_glimpse, m_lastOutputTokens);
}

QString AIDesignSession::progressPhrase() const
{
    return phraseFor(m_glimpse, m_elapsed);
}

QStringList AIDesignSession::glimpseParts() const
{
    return partsOf(m_glimpse);
}

double AIDesignSession::progressFraction(const Glimpse& glimpse, qint64 lastOutputTokens)
{
    if (glimpse.isDone) return 1.0;
    // The size of the last reply is the best guess for the next one; 9000 tokens stand in until
    // there is one.
    const double expected = lastOutputTokens >= 1 ? double(lastOutputTokens) : 9000.0;
    // Four characters count as one token while the reported token count lags behind the text.
    const qint64 arrived = std::max<qint64>(glimpse.outputTokens, glimpse.characters / 4);
    if (arrived < 1) return 0.0;
    // The curve rises fast, then flattens, and never reaches the end by itself. With 9000
    // expected, 12000 characters make 3000 tokens and give about 0.54; 9000 tokens give about
    // 0.90. The cap of 0.96 takes hold at about 1.4 times the expected size.
    return std::min(1.0 - std::exp(-2.3 * double(arrived) / expected), 0.96);
}

QString AIDesignSession::phraseFor(const Glimpse& glimpse, qint64 elapsed)
{
    if (glimpse.isDone) return u"Reading the plan…"_qs;
    // Tested from the latest stage back to the earliest, so screens win over tables once both have
    // appeared.
    if (glimpse.characters != 0 && !glimpse.screens.isEmpty()) return u"Laying out the screens…"_qs;
    if (glimpse.characters != 0 && glimpse.tableCount > 0) return u"Working out the tables…"_qs;
    if (glimpse.characters != 0) return u"Starting to write…"_qs;
    if (elapsed < 6) return u"Thinking about the job…"_qs;
    return u"Still thinking — a big design takes a while…"_qs;
}

QStringList AIDesignSession::partsOf(const Glimpse& glimpse)
{
    QStringList parts;
    if (glimpse.tableCount >= 1) parts.append(counted(glimpse.tableCount, u"table"));
    if (!glimpse.screens.isEmpty()) parts.append(counted(glimpse.screens.size(), u"screen"));
    if (glimpse.steps > 0) parts.append(counted(glimpse.steps, u"step"));
    if (glimpse.areas > 0) parts.append(counted(glimpse.areas, u"area"));
    if (glimpse.questions > 0) parts.append(counted(glimpse.questions, u"question"));
    return parts;
}

QJsonArray AIDesignSession::describeMessages(const QString& ask)
{
    return QJsonArray{message(u"user"_qs, u"Design this app:\n\n"_qs + ask)};
}

// Sends three messages however many rounds there were: the plan text stands for all earlier ones,
// and its name takes the place of the first description.
QJsonArray AIDesignSession::changeMessages(const AIDesigner::Plan& plan, const QString& change)
{
    return QJsonArray{message(u"user"_qs, u"Design this app:\n\n"_qs + plan.name),
                      message(u"assistant"_qs, AIDesigner::planTextForModel(plan)),
                      message(u"user"_qs, changeAsk(change))};
}

QString AIDesignSession::answerLines(const QMap<QString, QString>& answers)
{
    QStringList lines;
    for (auto it = answers.begin(); it != answers.end(); ++it)
        lines.append(it.key() + u" — "_qs + it.value());
    // Code-point order: upper-case letters before lower-case ones.
    std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        // Whole lines are compared, not just questions, so the order can differ from the map's: "A
        // b — y" comes before "A — x", because "b" is lower than the dash.
        return QStringView(a).toUcs4() < QStringView(b).toUcs4();
    });
    return lines.join(u'\n');
}

QString AIDesignSession::answersAsk(const QString& lines)
{
    return u"Here are the answers to what you asked. Change the design to match them. Do not ask new "
           u"questions "
           u"unless one of these answers forces a decision only they can make — otherwise `questions` is "
           u"empty:\n\n"_qs +
           lines;
}

} // namespace kv
