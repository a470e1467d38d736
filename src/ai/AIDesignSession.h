#pragma once

// The one design conversation of the designer: the description of an app, the change being
// typed and the answers to the model's questions; the current plan with what building it left
// out and what the export would refuse; the rounds so far, the tokens spent, the last failure and
// the live progress of the request that is running. The "Design with AI" window and the remote
// control both drive the one shared session. Nothing of it is saved.

#include "ai/AIDesigner.h"

#include <QJsonArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace kv {

class DesignerSettings;

class AIDesignSession final : public QObject
{
    Q_OBJECT
public:
    struct Round
    {
        enum class Kind { describe, change, answers };

        QUuid id;
        QString ask;     // what the round was started with
        QString summary; // the summary of the plan that came back
        Kind kind = Kind::describe;

        bool operator==(const Round&) const = default;
    };

    // The screen and table names of the current plan, for telling what the next round changed.
    struct Shape
    {
        QStringList screens;
        QStringList tables;

        bool operator==(const Shape&) const = default;
    };

    // What building a plan once tells: the builder's notes and one line per export problem.
    struct BuildReport
    {
        QStringList notes;
        QStringList problems;
    };
    using PlanCheck = std::function<BuildReport(const AIDesigner::Plan&)>;

    // How long the waits are: the elapsed-seconds tick and the pacing of a replay.
    struct Timing
    {
        std::chrono::milliseconds tick{1000};
        std::chrono::milliseconds replayStart{1500};
        std::chrono::milliseconds replayStep{120};
    };

    // Tests give their own settings, network, plan check and timing; the designer uses shared().
    explicit AIDesignSession(DesignerSettings& settings, QNetworkAccessManager* network = nullptr,
                             PlanCheck check = {}, std::optional<Timing> timing = std::nullopt,
                             QObject* parent = nullptr);
    ~AIDesignSession() override;

    // The one session of the designer, made on first use.
    static AIDesignSession& shared();

    const QString& description() const { return m_description; }
    void setDescription(const QString& text);
    const QString& request() const { return m_request; }
    void setRequest(const QString& text);
    const QMap<QString, QString>& answers() const { return m_answers; }
    void setAnswers(const QMap<QString, QString>& answers);

    const std::optional<AIDesigner::Plan>& plan() const { return m_plan; }
    const QStringList& notes() const { return m_notes; }
    const QStringList& problems() const { return m_problems; }
    const QList<Round>& rounds() const { return m_rounds; }
    const QStringList& changes() const { return m_changes; }
    const AIDesigner::Usage& usage() const { return m_usage; }
    const std::optional<QString>& failure() const { return m_failure; }
    bool isWorking() const { return m_isWorking; }
    qint64 elapsed() const { return m_elapsed; }
    const AIDesigner::Glimpse& glimpse() const { return m_glimpse; }
    qint64 lastOutputTokens() const { return m_lastOutputTokens; }
    const Shape& previousShape() const { return m_previousShape; }
    qint64 windowRequests() const { return m_windowRequests; }
    // The running (or last) round's stop flag; none after a stop or a reset.
    const std::shared_ptr<CancelFlag>& work() const { return m_work; }

    // Start a round; each returns at once and does nothing when its input is empty or a round
    // is running (change and answer still empty their input then).
    void design();
    void change();
    void answer();
    // Plays a saved reply text as if it were arriving, then applies it like a first design.
    void replay(const QString& text, const QString& ask, bool paced);

    // The stop control: the round ends without a failure and without a new round.
    void stop();
    void finishWork();
    // Stops a running round and empties the conversation; the description stays.
    void reset();
    void requestWindow();

    bool canDesign() const;
    bool canChange() const;
    double progress() const;
    QString progressPhrase() const;
    QStringList glimpseParts() const;

    // Takes a successful reply: works out the changes, builds the plan once for its notes and
    // export problems, records the round and adds up the tokens.
    void apply(const AIDesigner::Answer& reply, Round::Kind kind, const QString& ask);

    // The pieces of the figures above, for any glimpse.
    static double progressFraction(const AIDesigner::Glimpse& glimpse, qint64 lastOutputTokens);
    static QString phraseFor(const AIDesigner::Glimpse& glimpse, qint64 elapsed);
    static QStringList partsOf(const AIDesigner::Glimpse& glimpse);
    // The conversation of a round: a first design from its ask, or a change of the plan.
    static QJsonArray describeMessages(const QString& ask);
    static QJsonArray changeMessages(const AIDesigner::Plan& plan, const QString& change);
    // The answer lines of answers, sorted by question.
    static QString answerLines(const QMap<QString, QString>& answers);
    // The sentence that asks for a plan changed to match the answers.
    static QString answersAsk(const QString& lines);
    // The shared building and export check of a plan.
    static BuildReport checkPlan(const AIDesigner::Plan& plan);

signals:
    void descriptionChanged();
    void requestChanged();
    void answersChanged();
    void planChanged();
    void notesChanged();
    void problemsChanged();
    void roundsChanged();
    void changesChanged();
    void usageChanged();
    void failureChanged();
    void isWorkingChanged();
    void elapsedChanged();
    void glimpseChanged();
    void lastOutputTokensChanged();
    void previousShapeChanged();
    void windowRequestsChanged();
    void workChanged();

private:
    // Writes a property; a value equal to the current one is kept without telling anybody.
    template <class T> void assign(T& member, const T& value, void (AIDesignSession::*signal)())
    {
        if (member == value) return;
        member = value;
        emit(this->*signal)();
    }

    // The step a round's message list comes from: built inside the round's task.
    using MessageSource = std::function<QJsonArray()>;

    void runRound(Round::Kind kind, const QString& ask, MessageSource messages);
    // Sets the working state and a new ticker; gives the new round's stop flag.
    std::shared_ptr<CancelFlag> startWork();
    void setWork(std::shared_ptr<CancelFlag> work);
    void setGlimpse(const AIDesigner::Glimpse& glimpse);
    void setFailure(const std::optional<QString>& failure);
    void setWorking(bool working);

    static QCoro::Task<> roundTask(QPointer<AIDesignSession> session, Round::Kind kind, QString ask,
                                   MessageSource messages, std::shared_ptr<CancelFlag> cancel);
    static QCoro::Task<> tickerTask(QPointer<AIDesignSession> session, std::shared_ptr<CancelFlag> cancel,
                                    std::chrono::milliseconds tick);
    static QCoro::Task<> replayTask(QPointer<AIDesignSession> session, QString text, QString ask, bool paced,
                                    std::shared_ptr<CancelFlag> cancel, Timing timing);

    DesignerSettings& m_settings;
    QNetworkAccessManager* m_network = nullptr;
    PlanCheck m_check;
    Timing m_timing;

    QString m_description;
    QString m_request;
    QMap<QString, QString> m_answers;
    std::optional<AIDesigner::Plan> m_plan;
    QStringList m_notes;
    QStringList m_problems;
    QList<Round> m_rounds;
    QStringList m_changes;
    AIDesigner::Usage m_usage;
    std::optional<QString> m_failure;
    bool m_isWorking = false;
    qint64 m_elapsed = 0;
    AIDesigner::Glimpse m_glimpse;
    qint64 m_lastOutputTokens = 0;
    std::shared_ptr<CancelFlag> m_work;
    std::shared_ptr<CancelFlag> m_ticker;
    Shape m_previousShape;
    qint64 m_windowRequests = 0;
};

} // namespace kv
